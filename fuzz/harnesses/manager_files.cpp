// The project files of the designer's managers and the installed
// catalogues they read, each read as the designer reads it: the file is
// put into the open project's folder (or given by path), the manager loads
// the project, and what it took is written back through its own save.
// Messages and modal dialogs are recorded and answered, never shown.
#include "fuzz_qt.h"
#include "fuzz_support.h"
#include "managerfixture.h"


#include <memory>

#if defined(MANAGER_ALARM)
#include "alarmmanagerdialog.h"
#elif defined(MANAGER_DATALOG)
#include "datalogmodel.h"
#include "realtimedatarecorddialog.h"
#elif defined(MANAGER_HISTORY)
#include "historydialog.h"
#include "historymodel.h"
#elif defined(MANAGER_PARAMS)
#include "paramer.h"
#elif defined(MANAGER_PRINTER)
#include "printer.h"
#elif defined(MANAGER_REDUNDANCY)
#include "redundancy.h"
#elif defined(MANAGER_MODULES)
#include "expansionmodule.h"
#elif defined(MANAGER_FBD)
#include "blockdialog.h"
#elif defined(MANAGER_DEVICES)
#include "devicemodel.h"
#elif defined(MANAGER_SCREENS)
#include "projecthost.h"
#include "qhmiscreenmgr.h"
#elif defined(CATALOGUE_DEVICES)
#include "systemdeviceinfo.h"
#elif defined(CATALOGUE_PRINTERS)
#include "printercatalog.h"
#elif defined(CATALOGUE_BLOCKS)
#include "blockcatalog.h"
#elif defined(CATALOGUE_PANELS)
#include "panelmodelcatalog.h"
#include <QtCore/QBuffer>
#else
#error "which file?"
#endif

namespace {

// Built once in LLVMFuzzerInitialize and not deleted here, so one project and one set of recorders
// serve every input of the run. Whatever an input leaves in them is still there for the next one,
// unless it is cleared at the end of LLVMFuzzerTestOneInput.
ManagerFixture *g_fixture = nullptr;

// Manager must be default-constructible and offer loadProject and saveProject. It is a local, so
// each input starts with a new manager, while the project handed to it is the shared one.
template <typename Manager>
void loadAndSave(const char *fileName, const uint8_t *data, size_t size)
{
    // The file has to be in place before loadProject, which is given the project and no path. So
    // fileName must be the name the manager itself looks for in the project folder; with another
    // name the input would go unread.
    fuzz::writeScratch(fileName, data, size);
    Manager manager;
    manager.loadProject(g_fixture->project);
    manager.saveProject(g_fixture->project);
}

#if defined(MANAGER_SCREENS)
// A designer without screen windows.
class NoScreensHost : public ProjectHost
{
public:
    // The one override with something real behind it, so the fixture must exist before a host is
    // used. The others answer null, empty or false, or do nothing.
    QDesignerFormEditorInterface *core() const override { return &g_fixture->core; }
    QWidget *dialogParent() const override { return nullptr; }
    QList<QDesignerFormWindowInterface *> screenWindows() const override { return {}; }
    QDesignerFormWindowInterface *activeScreenWindow() const override { return nullptr; }
    void activateScreenWindow(QDesignerFormWindowInterface *) override {}
    // Null for every name, and the error text is left unset, so a screen listed in the input never
    // gets a window.
    QDesignerFormWindowInterface *openScreenWindow(const QString &, QString *) override { return nullptr; }
    QDesignerFormWindowInterface *findScreenWindow(const QString &) const override { return nullptr; }
    void closeScreenWindow(QDesignerFormWindowInterface *) override {}
    QString screenWindowTitle(QDesignerFormWindowInterface *) const override { return {}; }
    void setScreenWindowSaved(QDesignerFormWindowInterface *) override {}
    void removeFormBackup(QDesignerFormWindowInterface *) override {}
    void setBackupFileList(const QMap<QString, QString> &) override {}
    void closeProject() override {}
    void showNewFormDialog() override {}
    void showStatusMessage(const QString &) override {}
    void addRecentProject(const QString &) override {}
    void updateRecentProjectActions() override {}
    QString mainWindowTitle() const override { return {}; }
    void setMainWindowTitle(const QString &) override {}
    void setProjectCommandsEnabled(bool, bool, bool) override {}
    QString makeBackupCopy(const QString &) override { return {}; }
    bool runAboutDialog(const QString &) override { return false; }
    QString documentationUrl(const QString &) const override { return {}; }
    bool showHelpSource(const QString &, QString *) override { return false; }
};
#endif

} // namespace

// The order matters: the application has to exist before the fixture's widgets, and the fixture
// before its project can be given a path.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv);
    g_fixture = new ManagerFixture;
    // Ties the project to the folder writeScratch fills, which is how loadAndSave can pass a bare
    // file name.
    g_fixture->project->setProjectPath(QString::fromStdString(fuzz::scratchDir()));
    return 0;
}

// One branch is compiled in, chosen by the same macro as the includes above. A new target needs a
// branch in both chains: this one has no #else, so a macro known only above would build a harness
// that reads nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if defined(MANAGER_ALARM)
    loadAndSave<AlarmManagerDialog>("alarm.xml", data, size);
#elif defined(MANAGER_DATALOG)
    loadAndSave<RealTimeDataRecordDialog>("datalog.xml", data, size);
#elif defined(MANAGER_HISTORY)
    loadAndSave<HistoryDialog>("history.xml", data, size);
#elif defined(MANAGER_PARAMS)
    loadAndSave<paramer>("param.xml", data, size);
#elif defined(MANAGER_PRINTER)
    loadAndSave<Printer>("printer.xml", data, size);
#elif defined(MANAGER_REDUNDANCY)
    loadAndSave<Redundancy>("redundancy.xml", data, size);
#elif defined(MANAGER_MODULES)
    loadAndSave<ExpansionModule>("modules.xml", data, size);
#elif defined(MANAGER_FBD)
    loadAndSave<blockDialog>("fbd.xml", data, size);
#elif defined(MANAGER_SCREENS)
    // The steps of loadAndSave written out, since this manager takes a host in its constructor.
    // The host is declared first so that it outlives the manager pointing to it.
    fuzz::writeScratch("hmiwindow.xml", data, size);
    NoScreensHost host;
    QHmiScreenMgr screens(&host);
    screens.loadProject(g_fixture->project);
    screens.saveProject(g_fixture->project);
#elif defined(MANAGER_DEVICES)
    // Works by path and leaves the shared project alone. The copy is saved under a second name,
    // and only when load reports success.
    const QString path = QString::fromStdString(fuzz::writeScratch("device.xml", data, size));
    DeviceSerialize devices;
    if (devices.load(path))
        devices.save(QString::fromStdString(fuzz::scratchDir() + "/device-saved.xml"));
#elif defined(CATALOGUE_DEVICES)
    // The instance outlives the input, unlike the local catalogues in the branches below.
    SystemDeviceInfo::instance()->readFile(QString::fromStdString(fuzz::writeScratch("iodevdrv.xml", data, size)));
#elif defined(CATALOGUE_PRINTERS)
    PrinterCatalog catalogue;
    catalogue.read(QString::fromStdString(fuzz::writeScratch("printerconf.xml", data, size)), nullptr);
#elif defined(CATALOGUE_BLOCKS)
    FunctionBlockCatalog catalogue;
    catalogue.read(QString::fromStdString(fuzz::writeScratch("fbdtree.xml", data, size)), nullptr);
#elif defined(CATALOGUE_PANELS)
    // Read from memory with no scratch file. QBuffer keeps a pointer to the array, so bytes must
    // be declared before buffer and stay alive while it is read. With size 0 the reader gets an
    // empty device.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    (void)readPanelModelCatalog(&buffer);
#endif
    // Every branch ends here. Without the clearing, both lists could grow over a long run and
    // carry entries from one input into the next.
    g_fixture->gui->shown.clear();
    g_fixture->actions.clear();
    return 0;
}
