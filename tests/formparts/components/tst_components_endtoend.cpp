// The components library entered the way the designer enters it: the core,
// the task menus, the plug-ins and the three tool windows made through the
// library's entry points, then a screen opened through the form window
// manager. Selecting widgets on the screen must reach the property editor
// and the object inspector, and the widget box must offer the plug-ins.

#include "componentstest.h"
#include "formeditorhooks.h"
#include "formwindow.h"
#include "formwindowmanager.h"
#include "pluginmanager.h"
#include "propertyeditor.h"
#include "qhmiwidget.h"
#include "qtvariantproperty.h"
#include "qdesigner_components.h"
#include "qdesigner_integration.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_taskmenu.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "qdesigner_dnditem.h"
#include "qextensionmanager.h"
#include "taskmenu_component.h"
#include "widgetbox.h"
#include "widgetboxcategorylistview.h"
#include "widgetboxtreewidget.h"

#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QUndoStack>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <memory>

using namespace qdesigner_internal;
using namespace cotest;

namespace {

QString screen()
{
    const QString label =
        widgetXml(QStringLiteral("text"), QStringLiteral("label"), QRect(QPoint(150, 40), QPoint(229, 69)));
    const QString box =
        widgetXml(QStringLiteral("rectangle"), QStringLiteral("box"), QRect(QPoint(20, 30), QPoint(119, 79)));
    return screenXml(label + box, QSize(400, 300));
}

} // namespace

class ComponentsEndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void toolWindowsFollowTheSelection();
    void taskMenusOfScreenWidgets();
    void placeAWidgetFromTheWidgetBox();
};

void ComponentsEndToEndTest::toolWindowsFollowTheSelection()
{
    Designer d;
    QVERIFY(d.core->widgetBox());
    QVERIFY(d.core->objectInspector());
    QVERIFY(d.core->propertyEditor());
    QCOMPARE(d.core->integration(), d.integration);
    QCOMPARE(d.propertyEditor->core(), d.core);
    QCOMPARE(d.objectInspector->core(), d.core);

    FormWindow *fw = d.openScreen(screen());
    QWidget *box = managedNamed(fw, "box");
    QWidget *label = managedNamed(fw, "label");
    QVERIFY(box);
    QVERIFY(label);
    // An active screen without selection shows its window.
    QTRY_COMPARE(d.propertyEditor->object(), fw->mainContainer());

    click(fw->mainContainer(), QPoint(60, 50));
    QTRY_COMPARE(d.propertyEditor->object(), box);
    QCOMPARE(inspectorSelection(d.core), QList<QWidget *>{ box });

    click(fw->mainContainer(), QPoint(190, 55));
    QTRY_COMPARE(d.propertyEditor->object(), label);
    QCOMPARE(inspectorSelection(d.core), QList<QWidget *>{ label });

    // A press on the empty screen gives the property editor the window.
    click(fw->mainContainer(), QPoint(300, 250));
    QTRY_COMPARE(d.propertyEditor->object(), fw->mainContainer());
    const QList<QWidget *> none = inspectorSelection(d.core);
    QVERIFY(none.isEmpty() || none == QList<QWidget *>{ fw->mainContainer() });

    // A row chosen in the object inspector selects its widget on the screen.
    auto *inspector = qobject_cast<QDesignerObjectInspector *>(d.objectInspector.get());
    QVERIFY(inspector);
    QVERIFY(inspector->selectObject(label));
    QTRY_COMPARE(fw->selectedWidgetList(), QList<QWidget *>{ label });
    QTRY_COMPARE(d.propertyEditor->object(), label);

    // A property changed through the cursor is one undo step on the screen,
    // and the property editor shows the values as they change.
    fw->selectWidget(box);
    QTRY_COMPARE(d.propertyEditor->object(), box);
    auto *editor = qobject_cast<PropertyEditor *>(d.propertyEditor.get());
    QVERIFY(editor);
    QtVariantProperty *left = editor->browserProperty(QStringLiteral("hmi_left"));
    QVERIFY(left);
    QCOMPARE(left->value().toInt(), 20);
    const int before = fw->commandHistory()->count();
    fw->cursor()->setProperty(QStringLiteral("geometry"), QRect(30, 40, 90, 40));
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(box->geometry(), QRect(30, 40, 90, 40));
    QCOMPARE(editor->browserProperty(QStringLiteral("hmi_left"))->value().toInt(), 30);
    fw->commandHistory()->undo();
    QCOMPARE(box->geometry(), QRect(20, 30, 100, 50));
    QCOMPARE(editor->browserProperty(QStringLiteral("hmi_left"))->value().toInt(), 20);

    // An edit in the property editor becomes an undo step of the screen.
    editor->browserProperty(QStringLiteral("hmi_top"))->setValue(60);
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QHmiProperty top;
    QVERIFY(qobject_cast<QHmiWidget *>(box)->getHmiProperty(QStringLiteral("top"), top));
    QCOMPARE(top.value.toInt(), 60);
    fw->commandHistory()->undo();
    QVERIFY(qobject_cast<QHmiWidget *>(box)->getHmiProperty(QStringLiteral("top"), top));
    QCOMPARE(top.value.toInt(), 30);

    // Closing the screen leaves the tools without it.
    delete fw;
    QTRY_COMPARE(d.propertyEditor->object(), nullptr);
}

void ComponentsEndToEndTest::taskMenusOfScreenWidgets()
{
    Designer d;
    FormWindow *fw = d.openScreen(screen());
    QWidget *box = managedNamed(fw, "box");
    QVERIFY(qobject_cast<TaskMenuComponent *>(d.taskMenu));
    // The form editor's own task menu answers for any widget.
    QObject *internal = d.core->extensionManager()->extension(box, QStringLiteral("QDesignerInternalTaskMenuExtension"));
    QVERIFY(qobject_cast<QDesignerTaskMenu *>(internal));
    QCOMPARE(qobject_cast<QDesignerTaskMenu *>(internal)->widget(), box);
}

void ComponentsEndToEndTest::placeAWidgetFromTheWidgetBox()
{
    Designer d;
    FormWindow *fw = d.openScreen(screen());
    auto *box = qobject_cast<WidgetBox *>(d.widgetBox.get());
    QVERIFY(box);

    // The plug-ins of the modules folder are entries of the box.
    int category = -1;
    int row = -1;
    for (int c = 0; c < box->categoryCount() && category < 0; ++c) {
        for (int w = 0; w < box->widgetCount(c); ++w) {
            if (box->widget(c, w).xml().contains(QLatin1String("class=\"rectangle\""))) {
                category = c;
                row = w;
                break;
            }
        }
    }
    QVERIFY(category >= 0);

    box->resize(300, 600);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    WidgetBoxCategoryListView *view = box->treeWidget()->viewOfCategory(category);
    QVERIFY(view);
    const QPoint entry = view->visualRect(view->model()->index(row, 0)).center();

    // The drag the box starts ends over the screen.
    QWidget *screen = fw->mainContainer();
    const QPoint dropPos(200, 150);
    bool dropped = false;
    FormEditorHooks::setDragRunner([&](const QDesignerDnDItems &items, QWidget *source) {
        QDesignerMimeData::execDrag(items, source);
        const QList<QDrag *> drags = source->findChildren<QDrag *>();
        if (drags.isEmpty())
            return Qt::IgnoreAction;
        const QMimeData *data = drags.last()->mimeData();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(dropPos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen, &enter);
        QDropEvent drop(QPointF(dropPos), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen, &drop);
        dropped = drop.isAccepted();
        return dropped ? Qt::CopyAction : Qt::IgnoreAction;
    });
    const int widgetsBefore = fw->widgetCount();
    const int stepsBefore = fw->commandHistory()->count();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    FormEditorHooks::setDragRunner(nullptr);

    QVERIFY(dropped);
    QCOMPARE(fw->widgetCount(), widgetsBefore + 1);
    QCOMPARE(fw->commandHistory()->count(), stepsBefore + 1);
    QCOMPARE(fw->commandHistory()->text(stepsBefore), QStringLiteral("Drop widget"));
    const QList<QWidget *> selection = fw->selectedWidgetList();
    QCOMPARE(selection.size(), 1);
    QWidget *placed = selection.first();
    QCOMPARE(placed->parentWidget(), screen);
    QVERIFY(placed->geometry().intersects(QRect(dropPos - QPoint(20, 20), QSize(40, 40))));
    QHmiProperty left;
    QVERIFY(qobject_cast<QHmiWidget *>(placed)->getHmiProperty(QStringLiteral("left"), left));
    QCOMPARE(left.value.toInt(), placed->x());
    QTRY_COMPARE(d.propertyEditor->object(), placed);

    // One undo takes it off the screen again.
    fw->commandHistory()->undo();
    QCOMPARE(fw->widgetCount(), widgetsBefore);
}

QTEST_MAIN(ComponentsEndToEndTest)
#include "tst_components_endtoend.moc"
