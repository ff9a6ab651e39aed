// The components library's entry points and the form-editor core they
// build; the option pages and the two dialogs of single screens.

#include "formeditortest.h"

#include "formeditor_optionspage.h"
#include "formwindowsettings.h"
#include "gridpanel.h"
#include "propertyeditor.h"
#include "qdesigner_propertysheet.h"
#include "qdesigner_taskmenu.h"
#include "qdesignercontainerextension.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesigneroptionspageinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "qdesignersharedsettings.h"
#include "qdesignertaskmenuextension.h"
#include "qdesignerwidgetboxinterface.h"
#include "templateoptionspage.h"
#include "zoomwidgetform.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace fetest;
using namespace qdesigner_internal;

// Checks the form editor's entry points from outside: what a freshly built core offers, whether
// the compiled-in resources can be read and are unambiguous, and how the option pages and screen
// dialogs move settings between widgets, stored settings and open forms. Most tests build their
// own Editor on the stack, drive the real page or dialog widgets, then read the result back
// through the form, the shared settings or the static default grid. Stored settings are cleared
// before each test, but the default grid is static and outlives an Editor, so tests that change it
// put it back themselves.
class FormEditorCoreTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot of this name before each test function, and again before each row of a
    // data-driven one, so rows do not see each other's settings either.
    void init();

    void coreHasItsServicesInstalled();
    void extensionsOfAnyObject();
    // A slot ending in _data fills the table for the test of the same name without the suffix; the
    // two names must be changed together.
    void resourcesStayReadable_data();
    void resourcesStayReadable();
    void fontMappingExpandsItsEntity();
    void everyResourceHasOneContent();
    void toolWindowFactories();
    void coreWithoutParentBelongsToCaller();

    void formsPageShowsAndStoresSettings();
    void defaultGridReachesFormsWithoutGridOfTheirOwn();
    void templatePathsPage();
    void formSettingsDialog();
    void formSettingsShowTheScreensGrid_data();
    void formSettingsShowTheScreensGrid();
    void widgetZoomDialog_data();
    void widgetZoomDialog();
};

void FormEditorCoreTest::init()
{
    // Settings written by one test do not reach the next.
    QSettings().clear();
}

void FormEditorCoreTest::coreHasItsServicesInstalled()
{
    // The fixture has already installed its recording dialogs and loaded the plug-ins, so the
    // dialogGui check below sees the recorder.
    Editor e;
    QDesignerFormEditorInterface *core = e.core;
    QVERIFY(core->introspection());
    QVERIFY(core->dialogGui());
    QVERIFY(core->pluginManager());
    QVERIFY(core->widgetDataBase());
    QVERIFY(core->metaDataBase());
    QVERIFY(core->widgetFactory());
    // The fixture fills this with a qobject_cast, so it is null when the core has no manager and
    // also when the manager is not a FormWindowManager.
    QVERIFY(e.manager);
    QVERIFY(core->extensionManager());
    QVERIFY(core->settingsManager());
    QCOMPARE(e.manager->core(), core);
    // The tool windows and the project come later, from the designer.
    QVERIFY(!core->widgetBox());
    QVERIFY(!core->propertyEditor());
    QVERIFY(!core->objectInspector());
    QVERIFY(!core->hmiProject());

    const QList<QDesignerOptionsPageInterface *> pages = core->optionsPages();
    // The order matters as well as the number, because the pages are read by index below.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0)->name(), QStringLiteral("Template Paths"));
    QCOMPARE(pages.at(1)->name(), QStringLiteral("Forms"));

    // The plug-ins of the modules folder are in the widget database.
    QVERIFY(core->widgetDataBase()->indexOfClassName(QStringLiteral("rectangle")) != -1);
}

void FormEditorCoreTest::extensionsOfAnyObject()
{
    // Declared before the objects it serves: locals are destroyed in reverse order, so the
    // extension manager outlives the widget, its layout and the plain object.
    Editor e;
    QWidget widget;
    QObject plain;
    QHBoxLayout *layout = new QHBoxLayout(&widget);
    // The casts give the braced list a single element type; without them the three different
    // pointer types would not compile as one list.
    for (QObject *o : { static_cast<QObject *>(&widget), static_cast<QObject *>(&plain),
                        static_cast<QObject *>(layout) }) {
        // Looked up by its interface string and cast to the concrete class, which proves that the
        // default sheet answers for a widget, a bare QObject and a layout alike.
        QVERIFY(qobject_cast<QDesignerPropertySheet *>(
            e.core->extensionManager()->extension(o, QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"))));
        // None of the three is a multi-page container, so a container extension here would mean
        // that the lookup answers for too much.
        QVERIFY(!qt_extension<QDesignerContainerExtension *>(e.core->extensionManager(), o));
    }
    // One sheet per object.
    QCOMPARE(e.sheet(&widget), e.sheet(&widget));
    // Widgets answer the internal task menu, plain objects do not.
    QObject *taskMenu = e.core->extensionManager()->extension(&widget, QStringLiteral("QDesignerInternalTaskMenuExtension"));
    // The cast also rejects a null pointer, so this covers both that an extension exists and that
    // it is the designer's own task menu class.
    QVERIFY(qobject_cast<QDesignerTaskMenu *>(taskMenu));
    QVERIFY(!e.core->extensionManager()->extension(&plain, QStringLiteral("QDesignerInternalTaskMenuExtension")));
}

void FormEditorCoreTest::resourcesStayReadable_data()
{
    // One path per kind of resource, drawn from several prefixes, so that a resource list dropped
    // from the build shows up as a named failing row.
    QTest::addColumn<QString>("path");
    QTest::newRow("lock") << QStringLiteral(":/quillsoft/formeditor/lock");
    QTest::newRow("unlock") << QStringLiteral(":/quillsoft/formeditor/unlock");
    QTest::newRow("action icon") << QStringLiteral(":/quillsoft/formeditor/images/align_middle.png");
    QTest::newRow("tool icon") << QStringLiteral(":/quillsoft/formeditor/images/win/widgettool.png");
    QTest::newRow("catalogue") << QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml");
    QTest::newRow("font mapping") << QStringLiteral(":/quillsoft/propertyeditor/fontmapping.xml");
    QTest::newRow("cursor") << QStringLiteral(":/quillsoft/qtpropertybrowser/images/cursor-closedhand.png");
}

void FormEditorCoreTest::resourcesStayReadable()
{
    QFETCH(QString, path);
    // Registered when the library was loaded, and again and again.
    QDesignerComponents::initializeResources();
    // The repeated call must neither fail nor unregister anything, since each Editor built in this
    // program makes the same call again.
    QDesignerComponents::initializeResources();
    QFile file(path);
    // The path is given as the failure message because a plain QVERIFY would only show the
    // expression.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(file.size() > 0);
}

void FormEditorCoreTest::fontMappingExpandsItsEntity()
{
    QFile file(QStringLiteral(":/quillsoft/propertyeditor/fontmapping.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList displays;
    // atEnd() also becomes true after a parse error, so the loop stops on broken XML instead of
    // spinning; the hasError() check after it tells the two endings apart.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("display"))
            displays.append(reader.readElementText());
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(displays.size(), 6);
    // The comparison is with the text after entity expansion, so a suffix left unexpanded or
    // dropped by the reader fails here even if the number of entries is right.
    QCOMPARE(displays.first(), QStringLiteral("DejaVu Sans [Qt Embedded]"));
}

// Each resource path of the designer program (the two form-editor
// libraries, the designer's own libraries and the widget plug-ins it loads)
// is given by one source file: a path that two resource lists register
// with different files reads whichever list was registered first, and the
// other picture never shows. The two form-editor libraries' resources,
// registered in this test, read as their files.
void FormEditorCoreTest::everyResourceHasOneContent()
{
    // Maps a resource path, without the leading colon, to the source files that claim it. The two
    // sets below hold different things: registeredHere has the paths of .qrc files, checkedHere
    // has resource paths.
    QMap<QString, QStringList> sources;
    QStringList listPaths;
    QSet<QString> registeredHere;
    QSet<QString> checkedHere;
    for (const char *folder : { "/formcore", "/formparts", "/designer", "/widgets" }) {
        QDirIterator lists(qEnvironmentVariable("PF_SOURCE_DIR") + QLatin1String(folder),
                           QStringList() << QStringLiteral("*.qrc"), QDir::Files, QDirIterator::Subdirectories);
        // Wrapped in QByteArray so that the text is compared; comparing the bare char pointers
        // would compare addresses.
        const bool here = QByteArray(folder) == "/formcore" || QByteArray(folder) == "/formparts";
        while (lists.hasNext()) {
            listPaths.append(lists.next());
            if (here)
                registeredHere.insert(listPaths.last());
        }
    }
    // The lists are parsed only after the whole search is done, so two lists in different folders
    // that claim one path end up under the same key.
    for (const QString &listPath : std::as_const(listPaths)) {
        QFile list(listPath);
        QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(listPath));
        QXmlStreamReader reader(&list);
        // Kept outside the loop because it is set by a qresource element and must last for the
        // file elements that follow, until the next qresource replaces it.
        QString prefix;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("qresource")) {
                prefix = reader.attributes().value(QLatin1String("prefix")).toString();
            } else if (reader.name() == QLatin1String("file")) {
                // The attributes must be read first: readElementText() moves the reader on to the
                // closing tag, where the alias is no longer available.
                const QString alias = reader.attributes().value(QLatin1String("alias")).toString();
                const QString file = reader.readElementText();
                // An alias replaces the file name in the resource path. A prefix of
                // /quillsoft/formeditor with the file images/plus.png gives
                // /quillsoft/formeditor/images/plus.png; a prefix of / would give a double slash,
                // which the next line folds into one.
                QString path = prefix + QLatin1Char('/') + (alias.isEmpty() ? file : alias);
                path.replace(QLatin1String("//"), QLatin1String("/"));
                // File names in a list are relative to the folder of that list, and the alias
                // plays no part here: this is the file on disk, not the name it is read under.
                sources[path].append(QFileInfo(listPath).dir().filePath(file));
                if (registeredHere.contains(listPath))
                    checkedHere.insert(path);
            }
        }
        // A list that breaks off in the middle would otherwise just contribute fewer paths and
        // hide a clash.
        QVERIFY2(!reader.hasError(), qPrintable(listPath + QLatin1Char(' ') + reader.errorString()));
    }
    // These three guard against an empty search. If the source folder variable were unset or the
    // lists had moved, the loop below would have nothing to check and would pass.
    QVERIFY(sources.contains(QStringLiteral("/quillsoft/propertyeditor/fontmapping.xml")));
    QVERIFY(sources.contains(QStringLiteral("/quillsoft/formeditor/images/plus.png")));
    QVERIFY(sources.contains(QStringLiteral("/orvane/designer/Download")));

    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        QStringList files = it.value();
        // The same file listed twice under one path is harmless, since both registrations have the
        // same content; only different files count as a clash.
        files.removeDuplicates();
        QVERIFY2(files.size() == 1, qPrintable(it.key() + QStringLiteral(" is given by ") + files.join(QLatin1String(", "))));
        // Paths that come only from the designer or widget folders are checked for a single
        // source, but not opened, as this program need not have them registered.
        if (!checkedHere.contains(it.key()))
            continue;
        QFile source(files.first());
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(files.first()));
        // The key already starts with a slash, so adding the colon gives the usual :/ form.
        QFile resource(QLatin1Char(':') + it.key());
        QVERIFY2(resource.open(QIODevice::ReadOnly), qPrintable(it.key()));
        // Compares whole contents, so a path that resolves to some other file's data fails even
        // though it opens without error.
        QVERIFY2(resource.readAll() == source.readAll(), qPrintable(it.key()));
    }
}

void FormEditorCoreTest::toolWindowFactories()
{
    Editor e;
    // Declared after the Editor and therefore destroyed before it, taking the widget box along
    // while the core still exists.
    QWidget parent;
    QDesignerWidgetBoxInterface *box = QDesignerComponents::createWidgetBox(e.core, &parent);
    QCOMPARE(box->parentWidget(), &parent);
    QCOMPARE(box->fileName(), QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml"));
    // The box already names its catalogue before loading; load() has to succeed on that built-in
    // file without a file name being set first.
    QVERIFY(box->load());

    // Created without a parent, so this and the inspector belong to the test, which deletes both
    // at the end while the core is still alive.
    QDesignerPropertyEditorInterface *editor = QDesignerComponents::createPropertyEditor(e.core, nullptr);
    QDesignerObjectInspectorInterface *inspector = QDesignerComponents::createObjectInspector(e.core, nullptr);
    QObject owner;
    // The task menu becomes a child of the owner and goes with it, which is why it is not deleted
    // below.
    QObject *taskMenu = QDesignerComponents::createTaskMenu(e.core, &owner);
    QCOMPARE(taskMenu->parent(), &owner);
    QVERIFY(qobject_cast<qdesigner_internal::PropertyEditor *>(editor));
    QCOMPARE(editor->core(), e.core);
    QCOMPARE(inspector->core(), e.core);
    // A plain QObject is enough here: the editor must accept an object that is neither a widget
    // nor part of a form.
    editor->setObject(&owner);
    QCOMPARE(editor->object(), &owner);
    delete editor;
    delete inspector;
}

void FormEditorCoreTest::coreWithoutParentBelongsToCaller()
{
    // Built directly rather than through Editor, whose destructor would delete the core a second
    // time. The QPointers turn null when their objects die, which makes the deletion observable.
    QPointer<QDesignerFormEditorInterface> core = QDesignerComponents::createFormEditor(nullptr);
    QVERIFY(!core->parent());
    QPointer<QObject> manager = core->formWindowManager();
    delete core.data();
    // The form window manager must not outlive its core; a pointer that is still set would mean it
    // had leaked.
    QVERIFY(!manager);
}

// ---------------------------------------------------------------- options pages

void FormEditorCoreTest::formsPageShowsAndStoresSettings()
{
    Editor e;
    // A second view of the core's stored settings. It is kept through the test so that values
    // written by the page can be read back from it.
    QDesignerSharedSettings settings(e.core);
    settings.setZoomEnabled(true);
    settings.setZoom(60);

    FormEditorOptionsPage page(e.core);
    // The page is created without a parent, so the test owns the widget and can destroy it before
    // the page object, as it does below.
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto *zoom = widget->findChild<ZoomSettingsWidget *>();
    QVERIFY(zoom);
    QVERIFY(zoom->isChecked());
    // 60 is not offered: 100 % is shown.
    QCOMPARE(zoom->zoomCombo()->currentText(), QStringLiteral("100 %"));
    QCOMPARE(zoom->zoomCombo()->count(), 8);
    // Checks the data and not the label: index 1 holds the number 25, and it is this number, not
    // the text, that the search for 150 below relies on.
    QCOMPARE(zoom->zoomCombo()->itemData(1).toInt(), 25);

    zoom->setChecked(false);
    // Picked by value, so the test does not depend on the position of 150 in the list; a missing
    // entry would give index -1 and the stored zoom would not become 150.
    zoom->zoomCombo()->setCurrentIndex(zoom->zoomCombo()->findData(150));
    page.apply();
    QCOMPARE(settings.zoomEnabled(), false);
    QCOMPARE(settings.zoom(), 150);

    // Once the page's widgets are gone, apply touches nothing.
    settings.setZoom(200);
    // The combo last held 150 while the stored zoom is now 200. If apply() still wrote the page's
    // values, the zoom would fall back to 150, and if it used the deleted widgets it could crash.
    widget.reset();
    page.apply();
    QCOMPARE(settings.zoom(), 200);
}

void FormEditorCoreTest::defaultGridReachesFormsWithoutGridOfTheirOwn()
{
    Editor e;
    // Two open forms with the same content, differing only in whether they have a grid of their
    // own; that alone decides which one follows the new default.
    FormWindow *plain = e.newForm(screenXml({}));
    FormWindow *own = e.newForm(screenXml({}));
    Grid ownGrid;
    ownGrid.deltaX = ownGrid.deltaY = 7;
    own->setHasFormGrid(true);
    own->setDesignerGrid(ownGrid);

    FormEditorOptionsPage page(e.core);
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto *panel = widget->findChild<GridPanel *>();
    QVERIFY(panel);
    Grid newDefault;
    // The two spacings differ, so that an exchange of x and y on the way through the panel would
    // be noticed.
    newDefault.deltaX = 20;
    newDefault.deltaY = 15;
    panel->setGrid(newDefault);
    page.apply();

    // The form was opened before the default changed, so apply() has to reach forms already open
    // and not just later ones.
    QCOMPARE(plain->designerGrid(), newDefault);
    QCOMPARE(own->designerGrid(), ownGrid);
    QCOMPARE(FormWindowBase::defaultDesignerGrid(), newDefault);
    // Read through a new settings object, which shows that the default was stored and not merely
    // kept in the static value checked above.
    QCOMPARE(QDesignerSharedSettings(e.core).defaultGrid(), newDefault);
    // The default grid is static, so neither the end of the Editor nor the clearing of the
    // settings resets it; later tests expect the standard one.
    FormWindowBase::setDefaultDesignerGrid(Grid());
}

void FormEditorCoreTest::templatePathsPage()
{
    Editor e;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/extra");
    // The folder is really created, below a temporary directory that removes itself when the test
    // ends.
    QVERIFY(QDir().mkpath(folder));

    TemplateOptionsPage page(e.core);
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto *options = qobject_cast<TemplateOptionsWidget *>(widget.get());
    QVERIFY(options);
    QCOMPARE(options->objectName(), QStringLiteral("qdesigner_internal__TemplateOptionsWidget"));
    auto *list = options->findChild<QListWidget *>(QStringLiteral("m_templatePathListWidget"));
    auto *add = options->findChild<QToolButton *>(QStringLiteral("m_addTemplatePathButton"));
    auto *remove = options->findChild<QToolButton *>(QStringLiteral("m_removeTemplatePathButton"));
    QVERIFY(list && add && remove);
    QVERIFY(!remove->isEnabled());

    // Nothing changed: nothing is written.
    page.apply();
    // Tests for the key rather than an empty list, since writing an empty list would also count as
    // a change.
    QVERIFY(!e.core->settingsManager()->contains(QStringLiteral("FormTemplatePaths")));

    // A trailing separator goes; the same folder twice is one entry; an
    // empty answer adds nothing.
    e.gui->directories << folder + QLatin1Char('/') << folder << QString();
    // Each click takes one answer from the queue: the folder with a slash is added, the same
    // folder without it is dropped as a duplicate, and the empty answer stands for a cancelled
    // chooser. Three clicks leave one entry.
    add->click();
    add->click();
    add->click();
    QCOMPARE(options->templatePaths(), QStringList() << folder);
    QCOMPARE(e.gui->captions.first(), QStringLiteral("Pick a directory to save templates in"));
    QVERIFY(remove->isEnabled());

    page.apply();
    QCOMPARE(QDesignerSharedSettings(e.core).additionalFormTemplatePaths(), QStringList() << folder);

    // Without a selection the remove button must leave the list alone; the size of 1 afterwards
    // shows that it does not fall back to the first or current entry.
    list->clearSelection();
    remove->click();
    QCOMPARE(options->templatePaths().size(), 1);
    list->item(0)->setSelected(true);
    remove->click();
    QVERIFY(options->templatePaths().isEmpty());
}

void FormEditorCoreTest::formSettingsDialog()
{
    // One form goes through the steps in order, each starting from what the step before left on
    // it. A new dialog is built for each step so that it shows the form's current grid.
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    Grid ownGrid;
    ownGrid.deltaX = ownGrid.deltaY = 8;

    // OK without a change leaves the form unmodified.
    {
        FormWindowSettings dialog(fw);
        QVERIFY(!dialog.data().hasFormGrid);
        QCOMPARE(dialog.data().grid, FormWindowBase::defaultDesignerGrid());
        // accept() is called directly, without exec(), so no modal loop runs and the effect on the
        // form can be checked at once.
        dialog.accept();
        QVERIFY(!fw->isDirty());
    }
    // A grid of its own.
    {
        FormWindowSettings dialog(fw);
        auto *panel = dialog.findChild<GridPanel *>(QStringLiteral("gridPanel"));
        QVERIFY(panel);
        panel->setChecked(true);
        panel->setGrid(ownGrid);
        dialog.accept();
        QVERIFY(fw->hasFormGrid());
        QCOMPARE(fw->designerGrid(), ownGrid);
        QVERIFY(fw->isDirty());
    }
    // Cleared so that the modified mark checked in the next step can only come from that step.
    fw->setDirty(false);
    // Unchecking turns the screen's grid off (neither shown nor snapping)
    // and marks the form modified; the default grid is still drawn on
    // other screens, so the screen keeps the switched-off grid as its own.
    {
        FormWindowSettings dialog(fw);
        QVERIFY(dialog.data().hasFormGrid);
        dialog.findChild<GridPanel *>()->setChecked(false);
        dialog.accept();
        // The expected grid differs from the form's own only in the three switches; the spacings
        // of 8 must survive being switched off.
        Grid off = ownGrid;
        off.visible = off.snapX = off.snapY = false;
        QVERIFY(fw->hasFormGrid());
        QCOMPARE(fw->designerGrid(), off);
        QVERIFY(!fw->gridVisible());
        // Neither 3 nor 13 is a multiple of 8, so a grid that still snapped would move the point;
        // getting it back unchanged proves that snapping is off on both axes.
        QCOMPARE(fw->designerGrid().snapPoint(QPoint(3, 13)), QPoint(3, 13));
        QVERIFY(fw->isDirty());
    }
    // Choosing the default grid again makes the screen follow the default.
    {
        FormWindowSettings dialog(fw);
        QVERIFY(!dialog.findChild<GridPanel *>()->isChecked());
        dialog.findChild<GridPanel *>()->setGrid(FormWindowBase::defaultDesignerGrid());
        dialog.findChild<GridPanel *>()->setChecked(true);
        dialog.accept();
        // A ticked grid equal to the default is not stored as the screen's own, so the screen will
        // also take part in later changes of the default.
        QVERIFY(!fw->hasFormGrid());
        QCOMPARE(fw->designerGrid(), FormWindowBase::defaultDesignerGrid());
    }
    // The action below needs a change to announce: the screen's grid off.
    {
        FormWindowSettings dialog(fw);
        dialog.findChild<GridPanel *>()->setChecked(false);
        dialog.accept();
        QVERIFY(!fw->gridVisible());
    }

    // Through the manager's action: the title names the screen's file, and
    // a change is announced.
    fw->setFileName(QStringLiteral("/tmp/screens/main.xml"));
    fw->setDirty(false);
    QString title;
    // Stands in for the modal loop: the action hands its dialog to this function, which records
    // the title, ticks the grid and presses OK, then returns the result as exec() would. The
    // fixture's destructor removes the runner again.
    FormEditorHooks::setDialogRunner([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<GridPanel *>()->setChecked(true);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    QSignalSpy changed(e.manager, &FormWindowManager::formWindowSettingsChanged);
    e.manager->actionShowFormWindowSettingsDialog()->trigger();
    // Only the last part of the path appears in the title, without the folders.
    QCOMPARE(title, QStringLiteral("Window Settings - main.xml"));
    QCOMPARE(changed.count(), 1);
}

// The dialog shows the grid the screen really draws and snaps to: "Grid"
// ticked while it is shown or snapping, whether the grid is the screen's own
// or the default one; ticking a grid that is off turns it on.
void FormEditorCoreTest::formSettingsShowTheScreensGrid_data()
{
    QTest::addColumn<bool>("ownGrid");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("snap");
    // The expected state of the box when the dialog opens, written out for each row. It equals
    // visible or snap: the row that only snaps has false and true, and so is ticked.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("default grid shown and snapping") << false << true << true << true;
    QTest::newRow("default grid off") << false << false << false << false;
    QTest::newRow("default grid snapping only") << false << false << true << true;
    QTest::newRow("own grid shown and snapping") << true << true << true << true;
    QTest::newRow("own grid shown only") << true << true << false << true;
    QTest::newRow("own grid off") << true << false << false << false;
}

void FormEditorCoreTest::formSettingsShowTheScreensGrid()
{
    QFETCH(bool, ownGrid);
    QFETCH(bool, visible);
    QFETCH(bool, snap);
    QFETCH(bool, ticked);

    Editor e;
    const Grid savedDefault = FormWindowBase::defaultDesignerGrid();
    // The check macros leave the function on failure, so the default grid is restored by a guard,
    // which also runs on such an early return.
    const auto restoreDefault = qScopeGuard([&]() { FormWindowBase::setDefaultDesignerGrid(savedDefault); });
    Grid grid;
    // Spacings of 7 and 9 are unequal, so mixing up the axes shows, and they are small enough for
    // the snapping check at the end to move the point on both.
    grid.deltaX = 7;
    grid.deltaY = 9;
    grid.visible = visible;
    grid.snapX = grid.snapY = snap;
    // Set before the form is created, so the form has this default from the start and remains
    // unmodified.
    if (!ownGrid)
        FormWindowBase::setDefaultDesignerGrid(grid);
    FormWindow *fw = e.newForm(screenXml({}));
    if (ownGrid) {
        fw->setHasFormGrid(true);
        fw->setDesignerGrid(grid);
    }
    QCOMPARE(fw->gridVisible(), visible);

    {
        FormWindowSettings dialog(fw);
        auto *panel = dialog.findChild<GridPanel *>(QStringLiteral("gridPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->isChecked(), ticked);
        QCOMPARE(panel->grid().deltaX, 7);
        QCOMPARE(panel->grid().deltaY, 9);
        // With the box unticked the panel's own switches are not compared; that the grid is off is
        // still covered by the comparison of the dialog's whole grid below.
        if (ticked) {
            QCOMPARE(panel->grid().visible, visible);
            QCOMPARE(panel->grid().snapX, snap);
        }
        // Unchanged, it changes nothing.
        QCOMPARE(dialog.data().hasFormGrid, ownGrid);
        // Compares the full grid, including the switches, so opening the dialog on a grid that is
        // off must not silently report it as on.
        QCOMPARE(dialog.data().grid, grid);
        dialog.accept();
        QVERIFY(!fw->isDirty());
        QCOMPARE(fw->hasFormGrid(), ownGrid);
    }
    // Flipping "Grid" turns the screen's grid off, or on: shown and
    // snapping with the spacings kept.
    {
        FormWindowSettings dialog(fw);
        // The row that only snaps starts ticked, so flipping it turns snapping off; the rows that
        // start unticked gain both display and snapping at once.
        dialog.findChild<GridPanel *>()->setChecked(!ticked);
        dialog.accept();
        QVERIFY(fw->isDirty());
        QCOMPARE(fw->gridVisible(), !ticked);
        QCOMPARE(fw->designerGrid().snapX, !ticked);
        QCOMPARE(fw->designerGrid().snapY, !ticked);
        QCOMPARE(fw->designerGrid().deltaX, 7);
        // Switched off, the point stays at (3, 13). Switched on, 3 goes to 0 on the spacing of 7,
        // and 13 goes to 9 on the spacing of 9.
        QCOMPARE(fw->designerGrid().snapPoint(QPoint(3, 13)), ticked ? QPoint(3, 13) : QPoint(0, 9));
        // The default grid is not touched; the screen keeps its own.
        QVERIFY(fw->hasFormGrid());
        // In the rows without a grid of their own the default was replaced by the test grid, so
        // that is the value to find; in the others it is still the saved one.
        QCOMPARE(FormWindowBase::defaultDesignerGrid(), ownGrid ? savedDefault : grid);
    }
    // And the dialog opened again shows what the screen now does.
    FormWindowSettings dialog(fw);
    QCOMPARE(dialog.findChild<GridPanel *>()->isChecked(), !ticked);
}

void FormEditorCoreTest::widgetZoomDialog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom");
    QTest::newRow("number") << QStringLiteral("150") << 150;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    // The number is passed on without a range limit, so -20 comes back as it is, and text that is
    // no number comes back as 0. Callers get these values even though the dialog was accepted.
    QTest::newRow("negative") << QStringLiteral("-20") << -20;
}

void FormEditorCoreTest::widgetZoomDialog()
{
    QFETCH(QString, text);
    QFETCH(int, zoom);
    ZoomWidgetForm dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("windowZoomDlg"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("zoomEdit"));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("100"));
    // The starting value is available before anything is entered or accepted.
    QCOMPARE(dialog.zoom(), 100);
    edit->setText(text);
    // Accepting must succeed for the unusable texts too; the result checked below is Accepted in
    // each row.
    dialog.accept();
    QCOMPARE(dialog.zoom(), zoom);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(FormEditorCoreTest)
#include "tst_formeditor_core.moc"
