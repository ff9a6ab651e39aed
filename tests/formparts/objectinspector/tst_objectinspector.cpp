// The object inspector: its model over the objects of a screen (rows,
// order, kinds, in-place refresh and rebuild, renaming through an
// undoable command) and its window (selection carried in both directions,
// the find bar, the name editors, Space, the context menu).
#include "formeditortest.h"

#include "itemviewfindwidget.h"
#include "objectinspector.h"
#include "objectinspectormodel.h"
#include "qdesignermetadatabaseinterface.h"
#include "taskmenu_component.h"
#include "textpropertyeditor.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <new>

using fetest::Editor;
using fetest::WidgetSpec;
using qdesigner_internal::FormWindow;
using qdesigner_internal::InspectorEntry;
using qdesigner_internal::ObjectInspector;
using qdesigner_internal::ObjectInspectorModel;

// Class names the inspector shortens.
class QDesignerPanel : public QWidget
{
    Q_OBJECT
};

class QDesigner : public QWidget
{
    Q_OBJECT
};

namespace {

const QString rect = QStringLiteral("rectangle");

QString screen()
{
    return fetest::screenXml({ { rect, QStringLiteral("b2"), QRect(10, 10, 40, 30) },
                               { rect, QStringLiteral("B1"), QRect(60, 10, 40, 30) },
                               { rect, QStringLiteral("a3"), QRect(110, 10, 40, 30) } });
}

QStringList childNames(const ObjectInspectorModel &model, int column = 0, int role = Qt::DisplayRole)
{
    QStringList names;
    const QModelIndex root = model.index(0, 0);
    for (int r = 0; r < model.rowCount(root); ++r)
        names.append(model.index(r, column, root).data(role).toString());
    return names;
}

QModelIndex rowOf(const ObjectInspectorModel &model, QObject *object)
{
    return model.indexesOfObject(object).value(0);
}

QList<QWidget *> formSelection(FormWindow *fw)
{
    QList<QWidget *> widgets;
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    for (int i = 0; i < cursor->selectedWidgetCount(); ++i)
        widgets.append(cursor->selectedWidget(i));
    return widgets;
}

QButtonGroup *addGroup(Editor &e, FormWindow *fw, const QString &name)
{
    auto *group = new QButtonGroup(fw->mainContainer());
    group->setObjectName(name);
    e.core->metaDataBase()->add(group);
    return group;
}

} // namespace

class tst_ObjectInspector : public QObject
{
    Q_OBJECT

private slots:
    void rowsAndOrder();
    void classNames_data();
    void classNames();
    void refreshOrRebuild();
    void reusedAddressIsANewObject();
    void renameThroughModel();
    void selectionFollowsForm();
    void treeSelectionReachesForm();
    void groupRowSelection();
    void findBar();
    void nameEditorsAndSpace();
    void contextMenu();
    void treeInput();
    void nestedWidgets();
    void formWindowDestroyed();
};

void tst_ObjectInspector::rowsAndOrder()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("aaGroup"));
    auto *action = new QAction(QStringLiteral("act"), fw->mainContainer());
    action->setObjectName(QStringLiteral("act"));
    auto *separator = new QAction(fw->mainContainer());
    separator->setSeparator(true);
    e.core->metaDataBase()->add(action);
    e.core->metaDataBase()->add(separator);
    fw->mainContainer()->addAction(action);
    fw->mainContainer()->addAction(separator);
    // Not in the meta database: not listed.
    new QButtonGroup(fw->mainContainer());

    ObjectInspectorModel model;
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Object"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Class"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.objectOfIndex(model.index(0, 0)), fw->mainContainer());
    // Widgets by name (capitals first), then groups, then actions.
    QCOMPARE(childNames(model), QStringList({ "B1", "a3", "b2", "aaGroup", "act", "separator" }));
    QCOMPARE(childNames(model, 1).first(), rect);
    QCOMPARE(model.objectOfIndex(rowOf(model, group)), group);
    QCOMPARE(model.objectOfIndex(rowOf(model, group).siblingAtColumn(1)), group);
    QCOMPARE(model.flags(rowOf(model, group)), Qt::ItemFlags(43));
    QCOMPARE(model.flags(rowOf(model, group).siblingAtColumn(1)), Qt::ItemFlags(41));
    QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole), model.index(0, 1).data());
    QVERIFY(!model.objectOfIndex(QModelIndex()));
    QVERIFY(model.indexesOfObject(new QObject(&model)).isEmpty());

    // An unnamed object shows "<noname>" but is edited from an empty text.
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    a3->setObjectName(QString());
    // The empty name sorts first: a new shape.
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model).first(), QStringLiteral("<noname>"));
    const QModelIndex unnamed = rowOf(model, a3);
    QCOMPARE(unnamed.data().toString(), QStringLiteral("<noname>"));
    QCOMPARE(unnamed.data(Qt::EditRole).toString(), QString());
}

void tst_ObjectInspector::classNames_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prefix and more") << 0 << "QPanel";
    QTest::newRow("prefix alone") << 1 << "Q";
    QTest::newRow("plain") << 2 << "QWidget";
}

void tst_ObjectInspector::classNames()
{
    QFETCH(int, which);
    QFETCH(QString, shown);
    Editor e;
    QDesignerPanel panel;
    QDesigner bare;
    QWidget plain;
    QWidget *widgets[] = { &panel, &bare, &plain };
    const InspectorEntry::BuildContext ctx(e.core);
    const InspectorEntry entry(nullptr, widgets[which], ctx);
    QCOMPARE(entry.className(), shown);
    QCOMPARE(entry.kind(), InspectorEntry::PlainWidget);
}

void tst_ObjectInspector::refreshOrRebuild()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::RowsUpdated);

    // A new name that keeps the order only refreshes the texts.
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    const QModelIndex row = rowOf(model, b2);
    b2->setObjectName(QStringLiteral("zzz"));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::RowsUpdated);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(rowOf(model, b2), row);
    QCOMPARE(row.data().toString(), QStringLiteral("zzz"));
    // One that changes the order is a new shape.
    b2->setObjectName(QStringLiteral("A0"));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model), QStringList({ "A0", "B1", "a3" }));
    b2->setObjectName(QStringLiteral("zzz"));

    // A new widget rebuilds.
    QWidget *w = e.core->widgetFactory()->createWidget(rect, fw->mainContainer());
    w->setObjectName(QStringLiteral("c9"));
    fw->manageWidget(w);
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model), QStringList({ "B1", "a3", "c9", "zzz" }));

    // A widget destroyed before the next walk is never handed out.
    const QModelIndex c9 = rowOf(model, w);
    fw->unmanageWidget(w);
    delete w;
    QVERIFY(!model.objectOfIndex(c9));

    QCOMPARE(model.syncWithForm(nullptr), ObjectInspectorModel::FormCleared);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Class"));
}

// A widget destroyed and another object made at the very same address: the
// next walk describes the new object (its class), not the entry the old one
// left at that address.
void tst_ObjectInspector::reusedAddressIsANewObject()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    alignas(QFrame) unsigned char storage[std::max(sizeof(QWidget), sizeof(QFrame))];
    // Whatever lives in the storage leaves the form and goes before it.
    QWidget *living = nullptr;
    const auto release = qScopeGuard([&]() {
        if (living) {
            fw->unmanageWidget(living);
            living->~QWidget();
        }
    });
    living = new (storage) QWidget(fw->mainContainer());
    living->setObjectName(QStringLiteral("b5"));
    fw->manageWidget(living);
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, living).siblingAtColumn(1).data().toString(), QStringLiteral("QWidget"));

    fw->unmanageWidget(living);
    living->~QWidget();
    living = nullptr;
    auto *frame = new (storage) QFrame(fw->mainContainer());
    living = frame;
    QCOMPARE(static_cast<void *>(frame), static_cast<void *>(storage));
    frame->setObjectName(QStringLiteral("b5"));
    fw->manageWidget(frame);
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, frame).siblingAtColumn(1).data().toString(), QStringLiteral("QFrame"));
}

void tst_ObjectInspector::renameThroughModel()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x")));
    model.syncWithForm(fw);
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QUndoStack *stack = fw->commandHistory();
    const int commands = stack->count();

    QVERIFY(!model.setData(rowOf(model, a3), QStringLiteral("x"), Qt::DisplayRole));
    QVERIFY(model.setData(rowOf(model, a3), QStringLiteral("renamed")));
    QCOMPARE(stack->count(), commands + 1);
    QCOMPARE(a3->objectName(), QStringLiteral("renamed"));
    QCOMPARE(fetest::hmiValue(a3, QStringLiteral("name")).toString(), QStringLiteral("renamed"));
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, a3).data().toString(), QStringLiteral("renamed"));
    stack->undo();
    QCOMPARE(a3->objectName(), QStringLiteral("a3"));

    // A name in use is made unique.
    model.syncWithForm(fw);
    QVERIFY(model.setData(rowOf(model, a3), QStringLiteral("b2")));
    QVERIFY(a3->objectName() != QLatin1String("b2"));
    QVERIFY(a3->objectName().startsWith(QLatin1String("b")));

    // Without form window nothing happens.
    model.syncWithForm(nullptr);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("y")));
}

void tst_ObjectInspector::selectionFollowsForm()
{
    Editor e;
    ObjectInspector inspector(e.core);
    e.core->setObjectInspector(&inspector);
    FormWindow *fw = e.newForm(screen());
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));

    QSignalSpy formSelection(fw, &QDesignerFormWindowInterface::selectionChanged);
    fw->clearSelection(false);
    fw->selectWidget(b2);
    fw->selectWidget(a3);
    inspector.setFormWindow(fw);
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();
    const QModelIndexList rows = selection->selectedRows(0);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(inspector.model()->objectOfIndex(selection->currentIndex()), fw->cursor()->current());
    // Taking over the form's selection sends nothing back.
    formSelection.clear();
    inspector.setFormWindow(fw);
    QCOMPARE(formSelection.size(), 0);
    QCOMPARE(selection->selectedRows(0).size(), 2);

    QVERIFY(inspector.selectObject(b2));
    QVERIFY(!inspector.selectObject(new QObject(&inspector)));

    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    QCOMPARE(s.managedWidgets, QList<QWidget *>({ b2 }));
    QVERIFY(s.unmanagedWidgets.isEmpty() && s.objects.isEmpty());

    // The main container changing drops the form.
    QVERIFY(inspector.model()->rowCount() > 0);
    emit fw->mainContainerChanged(fw->mainContainer());
    QCOMPARE(inspector.model()->rowCount(), 0);
    e.core->setObjectInspector(nullptr);
}

void tst_ObjectInspector::treeSelectionReachesForm()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    QWidget *B1 = fetest::widgetNamed(fw, QStringLiteral("B1"));
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();

    QSignalSpy changed(fw, &QDesignerFormWindowInterface::selectionChanged);
    selection->select(rowOf(*inspector.model(), b2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw), QList<QWidget *>({ b2 }));
    QTRY_VERIFY(changed.size() >= 1);
    selection->select(rowOf(*inspector.model(), B1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw).size(), 2);

    // Deselecting everything clears the form; within clearSelection() the
    // form is not told.
    selection->select(rowOf(*inspector.model(), B1), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw), QList<QWidget *>({ b2 }));
    inspector.clearSelection();
    QVERIFY(!formSelection(fw).contains(b2));
}

void tst_ObjectInspector::groupRowSelection()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("group1"));
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    inspector.setFormWindow(fw);
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();

    // A group row with a widget row: only the widget stays selected.
    selection->select(rowOf(*inspector.model(), b2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(rowOf(*inspector.model(), group), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(selection->selectedRows(0).size(), 1);
    QCOMPARE(inspector.model()->objectOfIndex(selection->selectedRows(0).first()), b2);

    // The group row alone: the form's selection is cleared.
    selection->select(rowOf(*inspector.model(), group), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(!formSelection(fw).contains(b2));
    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    QCOMPARE(s.objects, QList<QObject *>({ group }));

    // A refresh while only the form is current keeps the group selected.
    inspector.setFormWindow(fw);
    QCOMPARE(inspector.model()->objectOfIndex(selection->selectedRows(0).value(0)), group);
}

void tst_ObjectInspector::findBar()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    ItemViewFindWidget *find = inspector.findWidget();
    QVERIFY(!find->isVisible());

    // The Find action opens the bar.
    QAction *findAction = nullptr;
    for (QAction *a : inspector.actions()) {
        if (a->shortcut() == QKeySequence(QKeySequence::Find))
            findAction = a;
    }
    QVERIFY(findAction);
    QCOMPARE(findAction->text(), QStringLiteral("&Find in Text..."));
    findAction->trigger();
    QVERIFY(find->isVisible());

    auto *edit = find->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText(QStringLiteral("A3"));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QCOMPARE(inspector.model()->objectOfIndex(inspector.treeView()->currentIndex()), a3);
    // The tree's selection follows the current row, and so does the form.
    QCOMPARE(formSelection(fw), QList<QWidget *>({ a3 }));

    a3->setObjectName(QString());
    inspector.setFormWindow(fw);
    edit->setText(QStringLiteral("noname"));
    QCOMPARE(inspector.model()->objectOfIndex(inspector.treeView()->currentIndex()), a3);
}

void tst_ObjectInspector::nameEditorsAndSpace()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    ObjectInspectorModel *model = inspector.model();
    QAbstractItemDelegate *delegate = inspector.treeView()->itemDelegate();
    QStyleOptionViewItem option;

    std::unique_ptr<QWidget> rootEditor(delegate->createEditor(nullptr, option, model->index(0, 0)));
    auto *root = qobject_cast<qdesigner_internal::TextPropertyEditor *>(rootEditor.get());
    QVERIFY(root);
    QCOMPARE(root->textPropertyValidationMode(), qdesigner_internal::ScopedObjectNameValidation);
    const QModelIndex child = model->index(0, 0, model->index(0, 0));
    std::unique_ptr<QWidget> childEditor(delegate->createEditor(nullptr, option, child));
    auto *name = qobject_cast<qdesigner_internal::TextPropertyEditor *>(childEditor.get());
    QVERIFY(name);
    QCOMPARE(name->textPropertyValidationMode(), qdesigner_internal::ObjectNameValidation);
    std::unique_ptr<QWidget> classEditor(delegate->createEditor(nullptr, option, child.siblingAtColumn(1)));
    QVERIFY(!qobject_cast<qdesigner_internal::TextPropertyEditor *>(classEditor.get()));

    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    inspector.treeView()->setCurrentIndex(child);
    QTest::keyClick(inspector.treeView(), Qt::Key_Space);
    QVERIFY(inspector.treeView()->findChild<qdesigner_internal::TextPropertyEditor *>());
}

void tst_ObjectInspector::contextMenu()
{
    Editor e;
    qdesigner_internal::TaskMenuComponent taskMenus(e.core);
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("group1"));
    inspector.setFormWindow(fw);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));

    QStringList shown;
    int menus = 0;
    qdesigner_internal::FormEditorHooks::setMenuRunner([&](QMenu *menu, const QPoint &) {
        ++menus;
        shown.clear();
        for (const QAction *a : menu->actions())
            shown.append(a->text());
        return static_cast<QAction *>(nullptr);
    });
    // A managed widget gets the form's menu; a group its own task menu.
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    emit inspector.treeView()->customContextMenuRequested(
        inspector.treeView()->visualRect(rowOf(*inspector.model(), b2)).center());
    QCOMPARE(menus, 1);
    QVERIFY(!shown.isEmpty());
    emit inspector.treeView()->customContextMenuRequested(
        inspector.treeView()->visualRect(rowOf(*inspector.model(), group)).center());
    QCOMPARE(menus, 2);
    QCOMPARE(shown, QStringList({ "Break", "Select members" }));
    // Nowhere near a row: nothing.
    emit inspector.treeView()->customContextMenuRequested(QPoint(-5, -5));
    QCOMPARE(menus, 2);
    qdesigner_internal::FormEditorHooks::setMenuRunner(nullptr);
}

void tst_ObjectInspector::treeInput()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    QTreeView *tree = inspector.treeView();
    const QModelIndex first = inspector.model()->index(0, 0, inspector.model()->index(0, 0));
    tree->setCurrentIndex(first);
    tree->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Shift with the arrow keys does not extend the selection.
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(tree->selectionModel()->selectedRows(0).size(), 1);
    QCOMPARE(tree->currentIndex(), first);
    // Space on a row with children (the screen) does not edit it.
    tree->setCurrentIndex(inspector.model()->index(0, 0));
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(!tree->findChild<qdesigner_internal::TextPropertyEditor *>());

    // A double click on a header section fits the column to its contents.
    tree->setColumnWidth(0, 5);
    emit tree->header()->sectionDoubleClicked(0);
    QVERIFY(tree->columnWidth(0) > 5);
}

void tst_ObjectInspector::nestedWidgets()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    QWidget *frame = fetest::addFrame(e, fw, fw->mainContainer(), QStringLiteral("frame"), QRect(10, 60, 200, 100));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    fetest::moveInto(e, a3, frame, QRect(5, 5, 40, 30));
    ObjectInspectorModel model;
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    // The container's children hang below its row.
    QCOMPARE(childNames(model), QStringList({ "B1", "b2", "frame" }));
    const QModelIndex frameRow = rowOf(model, frame);
    QCOMPARE(model.rowCount(frameRow), 1);
    QCOMPARE(model.objectOfIndex(model.index(0, 0, frameRow)), a3);
    const InspectorEntry::BuildContext ctx(e.core);
    QCOMPARE(InspectorEntry(fw->mainContainer(), frame, ctx).kind(), InspectorEntry::ContainerWidget);
    QCOMPARE(InspectorEntry(frame, a3, ctx).kind(), InspectorEntry::PlainWidget);
    // Moving a widget to another parent is a new shape.
    fetest::moveInto(e, a3, fw->mainContainer(), QRect(110, 10, 40, 30));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(model.rowCount(rowOf(model, frame)), 0);
}

void tst_ObjectInspector::formWindowDestroyed()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    const QModelIndex row = rowOf(*inspector.model(), b2);
    inspector.treeView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    delete fw;
    // The rows stay until the next refresh, but hand out no dead object.
    QVERIFY(!inspector.model()->objectOfIndex(row));
    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    QVERIFY(s.empty());
    QVERIFY(!inspector.model()->setData(row, QStringLiteral("x")));
    emit inspector.treeView()->customContextMenuRequested(inspector.treeView()->visualRect(row).center());
    inspector.treeView()->selectionModel()->clearSelection();
    inspector.setFormWindow(nullptr);
    QCOMPARE(inspector.model()->rowCount(), 0);
}

QTEST_MAIN(tst_ObjectInspector)
#include "tst_objectinspector.moc"
