/*
 * Checks what a form window keeps about its grid, features and save settings, and the menu and
 * default action it takes from task-menu extensions. Grid and features are linked: setting one
 * updates the other. The default grid is shared by the whole class, so it is saved and restored
 * around each test. For menus, a test fills the fixture's factories per object, and the form
 * reaches them through the core's extension manager. The default action runs from the event loop,
 * so its test has to wait for it.
 */
#include "taskmenufixture.h"
#include "testformwindow.h"

#include <QtTest>
#include <QMenu>

using qdesigner_internal::FormWindowBase;
using qdesigner_internal::Grid;

class tst_FormWindowBase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsFromDefaultGrid();
    void featuresDriveGrid();
    void designerGridDrivesFeature();
    void gridVisibleNeedsFirstTool();
    void formData();
    void plainAccessors();
    void extensionTaskMenu();
    void defaultActionFromEventLoop();

private:
    // The class-wide default grid as it was before the current test function.
    Grid m_savedDefault;
};

void tst_FormWindowBase::init()
{
    m_savedDefault = FormWindowBase::defaultDesignerGrid();
}

// Qt Test calls this even when a failed check has left the test function early, so a changed
// default cannot leak into the next test.
void tst_FormWindowBase::cleanup()
{
    FormWindowBase::setDefaultDesignerGrid(m_savedDefault);
}

// A new form takes over the default grid at construction and derives its features from it.
void tst_FormWindowBase::startsFromDefaultGrid()
{
    Grid g;
    g.deltaX = 8;
    FormWindowBase::setDefaultDesignerGrid(g);
    TestFormWindow before;
    QCOMPARE(before.designerGrid(), g);
    // The spacing as a point: 8 as set above, 5 from the default.
    QCOMPARE(before.grid(), QPoint(8, 5));
    QCOMPARE(int(before.features()), 0x3);
    QVERIFY(!before.hasFormGrid());
    QCOMPARE(before.lineTerminatorMode(), FormWindowBase::CRLFLineTerminator);

    // Later default changes do not reach open form windows.
    FormWindowBase::setDefaultDesignerGrid(Grid());
    QCOMPARE(before.designerGrid(), g);

    // This grid stays visible but does not snap. That alone removes the grid bit, so the features
    // fall from 0x3 to 0x1.
    Grid noSnap;
    noSnap.snapX = noSnap.snapY = false;
    FormWindowBase::setDefaultDesignerGrid(noSnap);
    TestFormWindow after;
    QCOMPARE(int(after.features()), 0x1);
}

void tst_FormWindowBase::featuresDriveGrid()
{
    TestFormWindow form;
    QSignalSpy changed(&form, &QDesignerFormWindowInterface::featureChanged);
    form.setFeatures(QDesignerFormWindowInterface::EditFeature);
    QCOMPARE(changed.count(), 1);
    // This has to refer to the form's own grid: a copy would still hold the switched-off values
    // when the last line checks it again.
    const Grid &g = form.designerGrid();
    QVERIFY(!g.visible && !g.snapX && !g.snapY);
    QVERIFY(form.hasFeature(QDesignerFormWindowInterface::EditFeature));
    QVERIFY(!form.hasFeature(QDesignerFormWindowInterface::GridFeature));
    QVERIFY(form.hasFeature(QDesignerFormWindowInterface::DefaultFeature)); // any bit

    form.setFeatures(QDesignerFormWindowInterface::DefaultFeature);
    QVERIFY(g.visible && g.snapX && g.snapY);
}

// The grid feature follows snapping, not visibility, and one axis is enough. The first grid is
// visible without snapping and lacks the feature; the second is hidden but snaps on y and has it.
void tst_FormWindowBase::designerGridDrivesFeature()
{
    TestFormWindow form;
    Grid g;
    g.snapX = g.snapY = false; // still visible
    form.setDesignerGrid(g);
    QVERIFY(!form.hasFeature(QDesignerFormWindowInterface::GridFeature));
    g.snapY = true;
    g.visible = false;
    form.setDesignerGrid(g);
    QVERIFY(form.hasFeature(QDesignerFormWindowInterface::GridFeature));

    form.setGrid(QPoint(7, 9));
    QCOMPARE(form.designerGrid().deltaX, 7);
    QCOMPARE(form.designerGrid().deltaY, 9);
    QVERIFY(!form.designerGrid().visible); // nothing else changes
}

// Two conditions must hold together: the grid's own visible flag and tool 0 being current.
void tst_FormWindowBase::gridVisibleNeedsFirstTool()
{
    TestFormWindow form;
    QVERIFY(form.gridVisible());
    form.setCurrentTool(1);
    QVERIFY(!form.gridVisible());
    form.setCurrentTool(0);
    Grid g;
    g.visible = false;
    form.setDesignerGrid(g);
    QVERIFY(!form.gridVisible());
}

void tst_FormWindowBase::formData()
{
    TestFormWindow form;
    QVERIFY(form.formData().isEmpty());
    // The map is turned down as a whole, so its "gridVisible" value does not reach the grid
    // either.
    form.setFormData(QVariantMap{ { "gridVisible", false } }); // no "gridDeltaY": not a form grid
    QVERIFY(!form.hasFormGrid());
    QVERIFY(form.designerGrid().visible);

    form.setFormData(QVariantMap{ { "gridDeltaY", 10 } });
    QVERIFY(form.hasFormGrid());
    QCOMPARE(form.designerGrid().deltaY, 10);
    const QVariantMap data = form.formData();
    // Five entries although one was given: a form grid is written in full, defaults included.
    QCOMPARE(data.size(), 5);
    QCOMPARE(data.value("gridDeltaY"), QVariant(10));

    form.setHasFormGrid(false);
    QVERIFY(form.formData().isEmpty());
    QCOMPARE(form.designerGrid().deltaY, 10); // the flag alone
}

void tst_FormWindowBase::plainAccessors()
{
    TestFormWindow form;
    form.setLineTerminatorMode(FormWindowBase::LFLineTerminator);
    QCOMPARE(form.lineTerminatorMode(), FormWindowBase::LFLineTerminator);
    form.setSaveResourcesBehaviour(FormWindowBase::DontSaveQrcFiles);
    QCOMPARE(form.saveResourcesBehaviour(), FormWindowBase::DontSaveQrcFiles);
    // Just an address to store and compare; no resource set lives there, so nothing may
    // dereference it.
    auto *handle = reinterpret_cast<QtResourceSet *>(&form);
    form.setResourceSet(handle);
    QCOMPARE(form.resourceSet(), handle);
    QVERIFY(form.styleName().isEmpty());
    QCOMPARE(form.initializePopupMenu(&form), nullptr);

    QSignalSpy removed(&form, &QDesignerFormWindowInterface::widgetRemoved);
    QSignalSpy objectRemoved(&form, &QDesignerFormWindowInterface::objectRemoved);
    form.emitWidgetRemoved(&form);
    form.emitObjectRemoved(&form);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(objectRemoved.count(), 1);
}

// The menu lists the public actions, a separator, then the internal ones. The last argument asks
// for a separator at the end. The caller owns the menu, hence the unique_ptr in each block.
void tst_FormWindowBase::extensionTaskMenu()
{
    TaskMenuCore fixture;
    TestFormWindow form(&fixture.core);
    QWidget target;
    // Neither factory has a menu for the target yet, so both lookups give null and no menu is
    // built.
    QCOMPARE(FormWindowBase::createExtensionTaskMenu(&form, &target), nullptr);

    QAction a("a"), b("b"), c("c");
    fixture.internalMenus->menuFor(&target)->actions = { &c };
    {
        std::unique_ptr<QMenu> menu(FormWindowBase::createExtensionTaskMenu(&form, &target, true));
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 2); // no leading separator, a trailing one
        QCOMPARE(actions.at(0), &c);
        QVERIFY(actions.at(1)->isSeparator());
        // The form is the separator's parent, so deleting the menu does not delete the separator.
        QCOMPARE(actions.at(1)->parent(), &form);
    }
    // The two factories keep separate maps, so the same target now has one menu in each.
    fixture.publicMenus->menuFor(&target)->actions = { &a, &b };
    {
        std::unique_ptr<QMenu> menu(FormWindowBase::createExtensionTaskMenu(&form, &target, false));
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0), &a);
        QCOMPARE(actions.at(1), &b);
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3), &c);
    }
    QAction separator;
    separator.setSeparator(true);
    // menuFor() returns the menu made earlier, so the new list replaces the old one. The result is
    // a, b, a separator, c and this separator, five in all.
    fixture.internalMenus->menuFor(&target)->actions = { &c, &separator };
    {
        std::unique_ptr<QMenu> menu(FormWindowBase::createExtensionTaskMenu(&form, &target, true));
        QCOMPARE(menu->actions().size(), 5); // ends on a separator already
        QCOMPARE(menu->actions().last(), &separator);
    }
}

// Activating a widget triggers its task menu's preferred action, but through the event loop: the
// count is still 0 right after the emit.
void tst_FormWindowBase::defaultActionFromEventLoop()
{
    TaskMenuCore fixture;
    TestFormWindow form(&fixture.core);
    FormWindowBase::setupDefaultAction(&form);
    QWidget widget;
    QAction edit("edit");
    fixture.publicMenus->menuFor(&widget)->preferred = &edit;
    QSignalSpy triggered(&edit, &QAction::triggered);

    emit form.activated(&widget);
    QCOMPARE(triggered.count(), 0); // not at once
    QVERIFY(triggered.wait(1000));
    QCOMPARE(triggered.count(), 1);

    // No task menu: nothing is queued. A zero timer started afterwards runs
    // after anything the activation could have queued.
    QWidget plain;
    emit form.activated(&plain);
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy passed(&marker, &QTimer::timeout);
    marker.start(0);
    QVERIFY(passed.wait(1000));
    // Still the one trigger from the first widget.
    QCOMPARE(triggered.count(), 1);
}

QTEST_MAIN(tst_FormWindowBase)
#include "tst_formwindowbase.moc"
