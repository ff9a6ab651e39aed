// Basic widgets written into a screen file by the form builder and read
// back from it: the generic elements of widgets that leave their properties
// to the builder, and the elements that widgets write and read themselves.
#include "wptest.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "formbuilder.h"
#include "qsimpleresource.h"

#include <QBuffer>
#include <QTest>

using namespace wptest;

namespace {

// A screen window of the fewest properties, class word "window".
class window : public QHmiWidget
{
    Q_OBJECT
public:
    explicit window(QWidget *parent = nullptr)
        : QHmiWidget(parent)
    {
        Init();
    }
};

// The form builder with the screen window built in and the widgets of the
// plug-ins, created through their interface. It writes a screen the way the
// editor does: the HMI widgets of the screen under their object names, each
// with its HMI properties, and not the toolkit children some of them show.
class ScreenBuilder : public QFormBuilder
{
public:
    bool save(QIODevice *device, QWidget *screen) override
    {
        m_excluded.clear();
        for (QWidget *child : screen->findChildren<QWidget *>()) {
            if (!qobject_cast<QHmiWidget *>(child))
                m_excluded.insert(child);
        }
        return QFormBuilder::save(device, screen);
    }

protected:
    DomWidget *createDom(QWidget *widget, DomWidget *parentNode, bool recursive = true) override
    {
        DomWidget *node = QFormBuilder::createDom(widget, parentNode, recursive);
        node->setAttributeName(widget->objectName());
        return node;
    }

    QList<DomProperty *> computeProperties(QObject *object) override
    {
        return qdesigner_internal::QSimpleResource::hmiPropertySlots(object);
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *widget = nullptr;
        if (className == QLatin1String("window")) {
            widget = new window(parent);
        } else {
            for (const char *library : {"wp_line", "wp_text", "wp_multiline_text", "wp_bitmap_text"}) {
                QDesignerCustomWidgetInterface *component = plugin(QLatin1String(library));
                if (component && component->name() == className)
                    widget = component->createWidget(parent);
            }
        }
        if (!widget)
            return QFormBuilder::createWidget(className, parent, name);
        widget->setObjectName(name);
        return widget;
    }
};

} // namespace

class TestScreenFile : public QObject
{
    Q_OBJECT

private slots:
    void widgetsReadBackAsWritten();

private:
    QWidget *add(QWidget *screen, const QString &library, const QString &name);
};

QWidget *TestScreenFile::add(QWidget *screen, const QString &library, const QString &name)
{
    QWidget *widget = plugin(library)->createWidget(screen);
    widget->setObjectName(name);
    widget->setGeometry(10, 10, 120, 40);
    auto *hmi = qobject_cast<QHmiWidget *>(widget);
    hmi->setPropertyValue(QStringLiteral("name"), name);
    return widget;
}

void TestScreenFile::widgetsReadBackAsWritten()
{
    window screen;
    screen.setObjectName(QStringLiteral("screen1"));
    screen.resize(320, 240);
    auto *line = qobject_cast<QHmiWidget *>(add(&screen, QStringLiteral("wp_line"), QStringLiteral("line1")));
    line->setPropertyValue(QStringLiteral("style"), 2);
    line->setPropertyValue(QStringLiteral("color"), QColor(1, 2, 3));
    auto *text = qobject_cast<QHmiWidget *>(add(&screen, QStringLiteral("wp_text"), QStringLiteral("text1")));
    text->setPropertyValue(QStringLiteral("fontsize"), 4);
    text->setPropertyValue(QStringLiteral("text"), QStringLiteral("Pressure"));
    auto *multi = qobject_cast<QHmiWidget *>(add(&screen, QStringLiteral("wp_multiline_text"), QStringLiteral("m1")));
    multi->setPropertyValue(QStringLiteral("multilinetext"), QStringLiteral("<b>two</b><br>lines"));
    auto *states = qobject_cast<QHmiWidget *>(add(&screen, QStringLiteral("wp_bitmap_text"), QStringLiteral("b1")));
    QFont font(QStringLiteral("DejaVu Sans"), 17);
    font.setBold(true);
    states->setPropertyValue(QStringLiteral("font6"), font);
    states->setPropertyValue(QStringLiteral("text6"), QStringLiteral("Six"));
    states->setPropertyValue(QStringLiteral("align6"), 2);

    ScreenBuilder builder;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QVERIFY2(builder.save(&buffer, &screen), qPrintable(builder.errorString()));
    const QByteArray file = buffer.data();

    // Generic elements: an enumeration of base 1 holds index + 1; the
    // widgets' own: the font size in points, the multi-line text's colour
    // and pixels, the bitmap text's font elements.
    QVERIFY(file.contains("<property name=\"style\" type=\"ulong\" value=\"3\"/>"));
    QVERIFY(file.contains("<property name=\"color\" type=\"ulong\" value=\"197121\"/>"));
    QVERIFY(file.contains("<property name=\"fontsize\" type=\"ulong\" value=\"24\"/>"));
    QVERIFY(file.contains("<property name=\"multilinetext\" type=\"string\" length=\"20\""));
    QVERIFY(file.contains("<property name=\"bitmap\" type=\"string\""));
    QVERIFY(file.contains("<property name=\"pointsize6\" type=\"long\" value=\"17\"/>"));
    QVERIFY(file.contains("<property name=\"fontweight6\" type=\"long\" value=\"700\"/>"));
    QVERIFY(file.contains("<property name=\"align6\" type=\"ulong\" value=\"3\"/>"));
    QVERIFY(!file.contains("name=\"font6\""));

    buffer.seek(0);
    std::unique_ptr<QWidget> loaded(builder.load(&buffer));
    QVERIFY2(loaded, qPrintable(builder.errorString()));
    const auto find = [&loaded](const char *name) {
        return qobject_cast<QHmiWidget *>(QFormBuilder::widgetByName(loaded.get(), QLatin1String(name)));
    };
    QHmiWidget *line2 = find("line1");
    QHmiWidget *text2 = find("text1");
    QHmiWidget *multi2 = find("m1");
    QHmiWidget *states2 = find("b1");
    QVERIFY(line2 && text2 && multi2 && states2);
    QCOMPARE(intValue(line2, QStringLiteral("style")), 2);
    QColor color;
    line2->getPropertyValue(QStringLiteral("color"), color);
    QCOMPARE(color, QColor(1, 2, 3));
    QCOMPARE(intValue(text2, QStringLiteral("fontsize")), 4);
    QString value;
    text2->getPropertyValue(QStringLiteral("text"), value);
    QCOMPARE(value, QStringLiteral("Pressure"));
    multi2->getPropertyValue(QStringLiteral("multilinetext"), value);
    QCOMPARE(value, QStringLiteral("<b>two</b><br>lines"));
    QFont back;
    states2->getPropertyValue(QStringLiteral("font6"), back);
    QCOMPARE(back.pointSize(), 17);
    QCOMPARE(back.weight(), QFont::Bold);
    QCOMPARE(back.family(), font.family());
    QCOMPARE(intValue(states2, QStringLiteral("align6")), 2);
    states2->getPropertyValue(QStringLiteral("text6"), value);
    QCOMPARE(value, QStringLiteral("Six"));
}

QTEST_MAIN(TestScreenFile)
#include "tst_screenfile.moc"
