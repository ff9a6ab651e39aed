// Every widget plug-in of the build's modules folder, dropped on a screen of
// the designer the way the widget box drops it: its properties all reach the
// property editor (single-precision ones too, edited and undone), and a
// click anywhere on it - on an embedded table, its header or its scroll
// bars too - selects it, so that Delete then removes it and no other widget.

#include "componentstest.h"

#include "propertyeditor.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"
#include "qtvariantproperty.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QUndoStack>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>

using namespace qdesigner_internal;
using namespace cotest;

namespace {

// A screen with one other widget, far from where the plug-ins land.
QString screenWithMeter()
{
    return screenXml(widgetXml(QStringLiteral("rectangle"), QStringLiteral("meter"),
                               QRect(QPoint(900, 700), QPoint(999, 759))),
                     QSize(1024, 768));
}

QDesignerPropertySheetExtension *sheetOf(QDesignerFormEditorInterface *core, QObject *object)
{
    return qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object);
}

QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QHmiProperty>() ? value.value<QHmiProperty>().value : value;
}

// The visible entries of a sheet that hold a single-precision value.
QStringList floatProperties(QDesignerPropertySheetExtension *sheet)
{
    QStringList names;
    for (int i = 0; i < sheet->count(); ++i) {
        if (sheet->isVisible(i) && plain(sheet->property(i)).typeId() == QMetaType::Float)
            names.append(sheet->propertyName(i));
    }
    return names;
}

// Places inside a widget where a user clicks it: the middle, the corners
// (an embedded table's header sits at the top, its scroll bars at the right
// and the bottom) and the middles of the edges.
QList<QPoint> clickPlaces(const QRect &r)
{
    const int in = std::min({ 3, r.width() / 2, r.height() / 2 });
    const QRect inner = r.adjusted(in, in, -in, -in);
    return { inner.center(),
             inner.topLeft(),
             inner.topRight(),
             inner.bottomLeft(),
             inner.bottomRight(),
             QPoint(inner.center().x(), inner.top()),
             QPoint(inner.right(), inner.center().y()),
             QPoint(inner.center().x(), inner.bottom()) };
}

QString describe(QDesignerCustomWidgetInterface *plugin, const QPoint &place, QWidget *hit)
{
    return QStringLiteral("%1 at %2,%3 (on a %4)")
        .arg(plugin->name())
        .arg(place.x())
        .arg(place.y())
        .arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"));
}

} // namespace

class ComponentsPluginsTest : public QObject
{
    Q_OBJECT
private slots:
    void floatPropertiesAreShownAndEdited();
    void clickOnAnyPluginSelectsIt();
};

void ComponentsPluginsTest::floatPropertiesAreShownAndEdited()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("is not supported yet")));
    Designer d;
    FormWindow *fw = d.openScreen(screenWithMeter(), QSize(1024, 768));
    auto *editor = qobject_cast<PropertyEditor *>(d.propertyEditor.get());
    QVERIFY(editor);

    QStringList withFloats;
    for (QDesignerCustomWidgetInterface *plugin : plugins(d.core)) {
        QWidget *widget = drop(fw, plugin, QPoint(100, 100));
        QVERIFY2(widget, qPrintable(plugin->name()));
        QDesignerPropertySheetExtension *sheet = sheetOf(d.core, widget);
        QVERIFY(sheet);
        const QStringList floats = floatProperties(sheet);
        if (floats.isEmpty()) {
            fw->deleteWidgets();
            continue;
        }
        withFloats.append(plugin->name());
        QTRY_COMPARE(editor->object(), widget);

        // Every entry the sheet shows has its row.
        for (int i = 0; i < sheet->count(); ++i) {
            if (!sheet->isVisible(i))
                continue;
            const QString name = sheet->propertyName(i);
            QVERIFY2(editor->browserProperty(name),
                     qPrintable(plugin->name() + QStringLiteral(": no row for ") + name));
        }

        // A single-precision row is a number row showing the value; an edit
        // writes a float back as one undo step, and undo gives the old one.
        for (const QString &name : floats) {
            const QString what = plugin->name() + QLatin1Char(' ') + name;
            const int index = sheet->indexOf(name);
            const float old = plain(sheet->property(index)).toFloat();
            QtVariantProperty *row = editor->browserProperty(name);
            QCOMPARE(row->propertyType(), int(QMetaType::Double));
            QVERIFY2(std::abs(row->value().toDouble() - double(old)) < 0.01, qPrintable(what));

            const int steps = fw->commandHistory()->index();
            const double wanted = old > 10.5f ? 3.25 : 12.75;
            row->setValue(wanted);
            QCOMPARE(fw->commandHistory()->index(), steps + 1);
            const QVariant written = plain(sheet->property(index));
            QVERIFY2(written.typeId() == QMetaType::Float, qPrintable(what + QLatin1Char(' ') + written.typeName()));
            QCOMPARE(written.toFloat(), float(wanted));
            QCOMPARE(editor->browserProperty(name)->value().toDouble(), wanted);

            fw->commandHistory()->undo();
            const QVariant restored = plain(sheet->property(index));
            QCOMPARE(restored.typeId(), int(QMetaType::Float));
            QCOMPARE(restored.toFloat(), old);
            QVERIFY2(std::abs(editor->browserProperty(name)->value().toDouble() - double(old)) < 0.01,
                     qPrintable(what));
        }
        fw->deleteWidgets();
    }
    // The meters are among them: the value, range and colour limits of a
    // circle meter are single-precision.
    QVERIFY2(withFloats.size() >= 3, qPrintable(withFloats.join(QLatin1String(", "))));
}

void ComponentsPluginsTest::clickOnAnyPluginSelectsIt()
{
    Designer d;
    FormWindow *fw = d.openScreen(screenWithMeter(), QSize(1024, 768));
    QWidget *screen = fw->mainContainer();
    QWidget *meter = managedNamed(fw, "meter");
    QVERIFY(meter);

    for (QDesignerCustomWidgetInterface *plugin : plugins(d.core)) {
        QWidget *widget = drop(fw, plugin, QPoint(60, 60));
        QVERIFY2(widget, qPrintable(plugin->name()));
        QCoreApplication::processEvents();
        const QRect place = widget->geometry();
        QVERIFY2(!place.intersects(meter->geometry()), qPrintable(plugin->name()));

        for (const QPoint &at : clickPlaces(place)) {
            // Another widget is selected, as the meter was in the field.
            fw->clearSelection(false);
            fw->selectWidget(meter, true);
            QWidget *hit = screen->childAt(at);
            click(screen, at);
            QVERIFY2(fw->selectedWidgetList() == QList<QWidget *>{ widget },
                     qPrintable(describe(plugin, at, hit)));
            // A second click on the widget now selected keeps it selected.
            click(screen, at);
            QVERIFY2(fw->isWidgetSelected(widget), qPrintable(describe(plugin, at, hit)));
        }

        // Delete after the click removes the clicked widget, not the meter.
        fw->clearSelection(false);
        fw->selectWidget(meter, true);
        const QPoint middle = place.center();
        QWidget *hit = screen->childAt(middle);
        click(screen, middle);
        const int before = fw->widgetCount();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(hit ? hit : screen, &press);
        QVERIFY2(fw->widgetCount() == before - 1, qPrintable(describe(plugin, middle, hit)));
        QVERIFY2(!fw->isManaged(widget), qPrintable(describe(plugin, middle, hit)));
        QVERIFY(fw->isManaged(meter));
    }
}

QTEST_MAIN(ComponentsPluginsTest)
#include "tst_components_plugins.moc"
