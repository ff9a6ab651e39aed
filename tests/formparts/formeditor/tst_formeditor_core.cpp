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

#include <QtCore/QFile>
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

class FormEditorCoreTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void coreHasItsServicesInstalled();
    void extensionsOfAnyObject();
    void resourcesStayReadable_data();
    void resourcesStayReadable();
    void fontMappingExpandsItsEntity();
    void toolWindowFactories();
    void coreWithoutParentBelongsToCaller();

    void formsPageShowsAndStoresSettings();
    void defaultGridReachesFormsWithoutGridOfTheirOwn();
    void templatePathsPage();
    void formSettingsDialog();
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
    Editor e;
    QDesignerFormEditorInterface *core = e.core;
    QVERIFY(core->introspection());
    QVERIFY(core->dialogGui());
    QVERIFY(core->pluginManager());
    QVERIFY(core->widgetDataBase());
    QVERIFY(core->metaDataBase());
    QVERIFY(core->widgetFactory());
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
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0)->name(), QStringLiteral("Template Paths"));
    QCOMPARE(pages.at(1)->name(), QStringLiteral("Forms"));

    // The plug-ins of the modules folder are in the widget database.
    QVERIFY(core->widgetDataBase()->indexOfClassName(QStringLiteral("rectangle")) != -1);
}

void FormEditorCoreTest::extensionsOfAnyObject()
{
    Editor e;
    QWidget widget;
    QObject plain;
    QHBoxLayout *layout = new QHBoxLayout(&widget);
    for (QObject *o : { static_cast<QObject *>(&widget), static_cast<QObject *>(&plain),
                        static_cast<QObject *>(layout) }) {
        QVERIFY(qobject_cast<QDesignerPropertySheet *>(
            e.core->extensionManager()->extension(o, QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"))));
        QVERIFY(!qt_extension<QDesignerContainerExtension *>(e.core->extensionManager(), o));
    }
    // One sheet per object.
    QCOMPARE(e.sheet(&widget), e.sheet(&widget));
    // Widgets answer the internal task menu, plain objects do not.
    QObject *taskMenu = e.core->extensionManager()->extension(&widget, QStringLiteral("QDesignerInternalTaskMenuExtension"));
    QVERIFY(qobject_cast<QDesignerTaskMenu *>(taskMenu));
    QVERIFY(!e.core->extensionManager()->extension(&plain, QStringLiteral("QDesignerInternalTaskMenuExtension")));
}

void FormEditorCoreTest::resourcesStayReadable_data()
{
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
    QDesignerComponents::initializeResources();
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(file.size() > 0);
}

void FormEditorCoreTest::fontMappingExpandsItsEntity()
{
    QFile file(QStringLiteral(":/quillsoft/propertyeditor/fontmapping.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList displays;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("display"))
            displays.append(reader.readElementText());
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(displays.size(), 6);
    QCOMPARE(displays.first(), QStringLiteral("DejaVu Sans [Qt Embedded]"));
}

void FormEditorCoreTest::toolWindowFactories()
{
    Editor e;
    QWidget parent;
    QDesignerWidgetBoxInterface *box = QDesignerComponents::createWidgetBox(e.core, &parent);
    QCOMPARE(box->parentWidget(), &parent);
    QCOMPARE(box->fileName(), QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml"));
    QVERIFY(box->load());

    QDesignerPropertyEditorInterface *editor = QDesignerComponents::createPropertyEditor(e.core, nullptr);
    QDesignerObjectInspectorInterface *inspector = QDesignerComponents::createObjectInspector(e.core, nullptr);
    QObject owner;
    QObject *taskMenu = QDesignerComponents::createTaskMenu(e.core, &owner);
    QCOMPARE(taskMenu->parent(), &owner);
    QVERIFY(qobject_cast<qdesigner_internal::PropertyEditor *>(editor));
    QCOMPARE(editor->core(), e.core);
    QCOMPARE(inspector->core(), e.core);
    editor->setObject(&owner);
    QCOMPARE(editor->object(), &owner);
    delete editor;
    delete inspector;
}

void FormEditorCoreTest::coreWithoutParentBelongsToCaller()
{
    QPointer<QDesignerFormEditorInterface> core = QDesignerComponents::createFormEditor(nullptr);
    QVERIFY(!core->parent());
    QPointer<QObject> manager = core->formWindowManager();
    delete core.data();
    QVERIFY(!manager);
}

// ---------------------------------------------------------------- options pages

void FormEditorCoreTest::formsPageShowsAndStoresSettings()
{
    Editor e;
    QDesignerSharedSettings settings(e.core);
    settings.setZoomEnabled(true);
    settings.setZoom(60);

    FormEditorOptionsPage page(e.core);
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto *zoom = widget->findChild<ZoomSettingsWidget *>();
    QVERIFY(zoom);
    QVERIFY(zoom->isChecked());
    // 60 is not offered: 100 % is shown.
    QCOMPARE(zoom->zoomCombo()->currentText(), QStringLiteral("100 %"));
    QCOMPARE(zoom->zoomCombo()->count(), 8);
    QCOMPARE(zoom->zoomCombo()->itemData(1).toInt(), 25);

    zoom->setChecked(false);
    zoom->zoomCombo()->setCurrentIndex(zoom->zoomCombo()->findData(150));
    page.apply();
    QCOMPARE(settings.zoomEnabled(), false);
    QCOMPARE(settings.zoom(), 150);

    // Once the page's widgets are gone, apply touches nothing.
    settings.setZoom(200);
    widget.reset();
    page.apply();
    QCOMPARE(settings.zoom(), 200);
}

void FormEditorCoreTest::defaultGridReachesFormsWithoutGridOfTheirOwn()
{
    Editor e;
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
    newDefault.deltaX = 20;
    newDefault.deltaY = 15;
    panel->setGrid(newDefault);
    page.apply();

    QCOMPARE(plain->designerGrid(), newDefault);
    QCOMPARE(own->designerGrid(), ownGrid);
    QCOMPARE(FormWindowBase::defaultDesignerGrid(), newDefault);
    QCOMPARE(QDesignerSharedSettings(e.core).defaultGrid(), newDefault);
    FormWindowBase::setDefaultDesignerGrid(Grid());
}

void FormEditorCoreTest::templatePathsPage()
{
    Editor e;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/extra");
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
    QVERIFY(!e.core->settingsManager()->contains(QStringLiteral("FormTemplatePaths")));

    // A trailing separator goes; the same folder twice is one entry; an
    // empty answer adds nothing.
    e.gui->directories << folder + QLatin1Char('/') << folder << QString();
    add->click();
    add->click();
    add->click();
    QCOMPARE(options->templatePaths(), QStringList() << folder);
    QCOMPARE(e.gui->captions.first(), QStringLiteral("Pick a directory to save templates in"));
    QVERIFY(remove->isEnabled());

    page.apply();
    QCOMPARE(QDesignerSharedSettings(e.core).additionalFormTemplatePaths(), QStringList() << folder);

    list->clearSelection();
    remove->click();
    QCOMPARE(options->templatePaths().size(), 1);
    list->item(0)->setSelected(true);
    remove->click();
    QVERIFY(options->templatePaths().isEmpty());
}

void FormEditorCoreTest::formSettingsDialog()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    Grid ownGrid;
    ownGrid.deltaX = ownGrid.deltaY = 8;

    // OK without a change leaves the form unmodified.
    {
        FormWindowSettings dialog(fw);
        QVERIFY(!dialog.data().hasFormGrid);
        QCOMPARE(dialog.data().grid, FormWindowBase::defaultDesignerGrid());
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
    fw->setDirty(false);
    // Unchecking gives the default grid back and marks the form modified.
    {
        FormWindowSettings dialog(fw);
        QVERIFY(dialog.data().hasFormGrid);
        dialog.findChild<GridPanel *>()->setChecked(false);
        dialog.accept();
        QVERIFY(!fw->hasFormGrid());
        QCOMPARE(fw->designerGrid(), FormWindowBase::defaultDesignerGrid());
        QVERIFY(fw->isDirty());
    }

    // Through the manager's action: the title names the screen's file, and
    // a change is announced.
    fw->setFileName(QStringLiteral("/tmp/screens/main.xml"));
    fw->setDirty(false);
    QString title;
    FormEditorHooks::setDialogRunner([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<GridPanel *>()->setChecked(true);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    QSignalSpy changed(e.manager, &FormWindowManager::formWindowSettingsChanged);
    e.manager->actionShowFormWindowSettingsDialog()->trigger();
    QCOMPARE(title, QStringLiteral("Window Settings - main.xml"));
    QCOMPARE(changed.count(), 1);
}

void FormEditorCoreTest::widgetZoomDialog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom");
    QTest::newRow("number") << QStringLiteral("150") << 150;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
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
    QCOMPARE(dialog.zoom(), 100);
    edit->setText(text);
    dialog.accept();
    QCOMPARE(dialog.zoom(), zoom);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(FormEditorCoreTest)
#include "tst_formeditor_core.moc"
