/*
 * Keeps the settings of an HMI project in a private record and passes project-wide operations on
 * to the registered managers. The setters change the record and raise its modified flag; creating,
 * loading, saving and closing touch neither themselves but hand the project to each manager in
 * turn. The registry and the cached manager pointers are static, so all project objects share
 * them, and a manager has to be registered before an operation starts to take part in it.
 */
#include "qhmiproject.h"

class QHmiProjectPrivate
{
public:
    QString projectName;
    QString projectDesp;
    QString hmiType;
    QString projectPath;
    QString defaultIPAddr;
    QString projectPassword;
    QString compileDefines;
    QString compileLibraries;
    QString compilePanelLibraries;
    QString compileIncludes;
    qint32 displayMode = 0;
    bool modified = false;
};

// The list does not own its managers: nothing here deletes or removes an entry, so each must
// outlive every use of the registry.
QList<QHmiProjectManager *> QHmiProject::m_managers;
QHmiRtdbManager *QHmiProject::m_rtdbManager = nullptr;
QHmiScreenManager *QHmiProject::m_screenManager = nullptr;
QDesignerFormEditorInterface *QHmiProject::m_core = nullptr;

int QHmiRtdbManager::show(int mode)
{
    return execMode(mode);
}

QStringList QHmiRtdbManager::bareReferences(const QString &)
{
    return QStringList();
}

QHmiProject::QHmiProject(QDesignerFormEditorInterface *core, QObject *parent)
    : QObject(parent), d(new QHmiProjectPrivate)
{
    // The pointer is static, so constructing another project replaces it for all of them.
    m_core = core;
}

QHmiProject::~QHmiProject()
{
    delete d;
}

QString QHmiProject::projectName() const { return d->projectName; }
QString QHmiProject::projectDesp() const { return d->projectDesp; }
QString QHmiProject::hmiType() const { return d->hmiType; }
QString QHmiProject::projectPath() const { return d->projectPath; }
QString QHmiProject::defaultIPAddr() const { return d->defaultIPAddr; }
QString QHmiProject::projectPassword() const { return d->projectPassword; }
int QHmiProject::displayMode() const { return d->displayMode; }
bool QHmiProject::isModified() const { return d->modified; }

void QHmiProject::getCompileInfo(QString &defines, QString &libraries, QString &panelLibraries,
                                 QString &includes) const
{
    defines = d->compileDefines;
    libraries = d->compileLibraries;
    panelLibraries = d->compilePanelLibraries;
    includes = d->compileIncludes;
}

void QHmiProject::setProjectName(const QString &name)
{
    d->projectName = name;
    d->modified = true;
}

void QHmiProject::setProjectDesp(const QString &description)
{
    d->projectDesp = description;
    d->modified = true;
}

void QHmiProject::setHmiType(const QString &hmiType)
{
    d->hmiType = hmiType;
    d->modified = true;
}

void QHmiProject::setProjectPath(const QString &path)
{
    d->projectPath = path;
    d->modified = true;
}

void QHmiProject::setDefaultIPAddr(const QString &address)
{
    d->defaultIPAddr = address;
    d->modified = true;
}

void QHmiProject::setProjectPassword(const QString &password)
{
    d->projectPassword = password;
    d->modified = true;
}

void QHmiProject::setDisplayMode(int mode)
{
    d->displayMode = mode;
    d->modified = true;
}

void QHmiProject::setCompileInfo(const QString &defines, const QString &libraries,
                                 const QString &panelLibraries, const QString &includes)
{
    d->compileDefines = defines;
    d->compileLibraries = libraries;
    d->compilePanelLibraries = panelLibraries;
    d->compileIncludes = includes;
    d->modified = true;
}

// saveProject() does not lower the flag by itself; it stays up until a manager or the caller does
// so through this method.
void QHmiProject::setModified(bool modified)
{
    d->modified = modified;
}

void QHmiProject::addManager(QHmiProjectManager *manager)
{
    if (!manager)
        return;
    m_managers.append(manager);
    if (manager->name() == QLatin1String("rtdb_manager")) {
        // A manager with this name but another class gives null here, and that null replaces a
        // pointer cached earlier. The manager still stays in the list, where getManager() can find
        // it.
        m_rtdbManager = dynamic_cast<QHmiRtdbManager *>(manager);
        return;
    }
    if (manager->name() == QLatin1String("screen_manager"))
        m_screenManager = dynamic_cast<QHmiScreenManager *>(manager);
}

QHmiProjectManager *QHmiProject::getManager(QString name)
{
    // Iterating over a copy keeps the loop valid even if a name() call were to register a manager.
    const QList<QHmiProjectManager *> managers = m_managers;
    for (QHmiProjectManager *manager : managers) {
        if (manager && manager->name() == name)
            return manager;
    }
    return nullptr;
}

namespace {

// Walks a copy of the registry, so that a manager registering another one
// from inside its operation leaves the broadcast under way undisturbed.
template <typename Operation>
void broadcast(Operation operation)
{
    // The copy is cheap: QList shares its data until addManager() appends, and only then does the
    // registry get storage of its own.
    const QList<QHmiProjectManager *> managers = QHmiProject::m_managers;
    for (QHmiProjectManager *manager : managers) {
        if (manager)
            operation(manager);
    }
}

} // namespace

void QHmiProject::createNewProject()
{
    broadcast([this](QHmiProjectManager *m) { m->createNewProject(this); });
}

void QHmiProject::loadProject()
{
    broadcast([this](QHmiProjectManager *m) { m->loadProject(this); });
}

void QHmiProject::saveProject()
{
    // The managers run one after another and return nothing, so a failure in one neither stops the
    // rest nor shows here.
    broadcast([this](QHmiProjectManager *m) { m->saveProject(this); });
}

void QHmiProject::closeProject()
{
    // The managers stay registered and the settings stay in the record, so a project opened later
    // reaches the same managers.
    broadcast([this](QHmiProjectManager *m) { m->closeProject(this); });
}
