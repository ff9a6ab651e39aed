// Typing into the property editor as a user does, key by key, with the
// designer's parts around it: each key answers while the text is long.

#include "componentstest.h"
#include "designereditorfactory.h"
#include "propertyeditor.h"
#include "qhmiwidget.h"
#include "qtvariantproperty.h"
#include "texteditor.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <memory>

using namespace qdesigner_internal;
using namespace cotest;

class ComponentsTypingTest : public QObject
{
    Q_OBJECT
private slots:
    void eachKeyAnswersAtTenThousandCharacters_data();
    void eachKeyAnswersAtTenThousandCharacters();
};

void ComponentsTypingTest::eachKeyAnswersAtTenThousandCharacters_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::newRow("text") << "text" << "hmi_text";
    QTest::newRow("multi-line text") << "MultilineText" << "hmi_multilinetext";
}

void ComponentsTypingTest::eachKeyAnswersAtTenThousandCharacters()
{
    QFETCH(QString, className);
    QFETCH(QString, property);

    Designer d;
    FormWindow *fw = d.openScreen(
        screenXml(widgetXml(className, QStringLiteral("t1"), QRect(QPoint(10, 10), QPoint(309, 209))), QSize(400, 300)));
    QWidget *widget = managedNamed(fw, "t1");
    QVERIFY(widget);
    auto *editor = qobject_cast<PropertyEditor *>(d.propertyEditor.get());
    editor->resize(300, 600);
    editor->show();
    fw->clearSelection(false);
    fw->selectWidget(widget);
    QTRY_COMPARE(d.propertyEditor->object(), widget);
    QtVariantProperty *text = editor->browserProperty(property);
    QVERIFY(text);

    // The text as it stands after 9,990 keys, then ten more typed.
    const int keys = 10;
    QString typed;
    for (int i = 0; typed.size() < 10000 - keys; ++i)
        typed += QStringLiteral("word%1 ").arg(i % 100);
    typed.truncate(10000 - keys);
    text->setValue(typed);
    QApplication::processEvents();
    std::unique_ptr<QWidget> field(editor->treeFactory()->createEditor(text, editor));
    auto *line = field->findChild<QLineEdit *>();
    QVERIFY(line);
    QCOMPARE(line->text().size(), typed.size());
    line->end(false);

    qint64 slowest = 0;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(line, Qt::Key_A);
        QApplication::processEvents();
        slowest = std::max(slowest, timer.elapsed());
    }
    QHmiProperty held;
    QVERIFY(qobject_cast<QHmiWidget *>(widget)->getHmiProperty(property, held));
    QCOMPARE(held.value.toString().size(), 10000);
    // A key answers within 100 ms in the optimised build (5 to 7 ms there
    // on a quiet machine); the bound leaves room for a sanitizer build on a
    // loaded one.
    qInfo("slowest key at 10,000 characters: %lld ms", slowest);
    QVERIFY2(slowest < 1000, qPrintable(QStringLiteral("%1 ms").arg(slowest)));
}

QTEST_MAIN(ComponentsTypingTest)
#include "tst_components_typing.moc"
