/*
 * Brings the whole designer up inside the QDesigner constructor and sends the form editor's
 * warnings to a dialog. Behind a splash screen, initialize() reads the command line, installs
 * translations, builds the workbench, hooks in the Qt message handler, opens the named files, and
 * then shows either the collected warnings or, after a short delay, the new-form dialog. Prefixed
 * warnings travel from the handler through showErrorMessage() to showWarningDialog(); while no
 * main window is set they gather in m_initializationErrors. The destructor undoes this in order,
 * workbench first and message handler last.
 */
#include "qdesigner.h"

#include "qdesigner_actions.h"
#include "qdesigner_server.h"
#include "qdesigner_settings.h"
#include "qdesigner_workbench.h"
#include "installationdirectory.h"
#include "mainwindow.h"
#include "panelmodel/panelmodelcatalog.h"
#include "qdesigner_components.h"
#include "qdesigner_propertysheet.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QCloseEvent>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QErrorMessage>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSplashScreen>

#include <cstdio>
#include <cstring>
#include <memory>

static QtMessageHandler previousMessageHandler = nullptr;
static bool messageHandlerInstalled = false;

static void warningMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Passes one message on to the output that was there before the
// designer's handler. The handler stays installed: taking it out and back
// would race with messages of worker threads.
static void passToDefaultOutput(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

static void warningMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray bytes = message.toLocal8Bit();
    const char *prefix = QDesigner::designerWarningPrefix();
    auto *designer = qobject_cast<QDesigner *>(QCoreApplication::instance());
    // Both the type and the prefix must match: a qWarning of "Designer: no layout" goes to the
    // dialog, while the same text from qCritical goes to the default output.
    if (type == QtWarningMsg && designer && std::strncmp(bytes.constData(), prefix, std::strlen(prefix)) == 0) {
        // Widgets are made on the GUI thread only.
        if (QThread::currentThread() == designer->thread()) {
            designer->showErrorMessage(bytes.constData());
        } else {
            // The lambda holds its own QByteArray, because the local one is gone by the time the
            // GUI thread's event loop runs it.
            QMetaObject::invokeMethod(
                designer, [designer, bytes]() { designer->showErrorMessage(bytes.constData()); },
                Qt::QueuedConnection);
        }
        return;
    }
    passToDefaultOutput(type, context, message);
}

QDesigner::QDesigner(int &argc, char **argv)
    : QApplication(argc, argv)
{
    auto splash = std::make_unique<QSplashScreen>(splashPicture(installation::directory()), Qt::WindowStaysOnTopHint);
    splash->show();

    setOrganizationName(QStringLiteral("OrVane"));
    setApplicationName(QStringLiteral("PanelForge"));
    QDesignerComponents::initializeResources();
    setWindowIcon(QIcon(QStringLiteral(":/orvane/designer/images/designer.png")));

    initialize();
}

QDesigner::~QDesigner()
{
    // The widgets must go while the QApplication base is still whole. The client is a child of
    // this object, but deleting it here takes it off the child list, so it is not deleted twice.
    delete m_workbench;
    m_workbench = nullptr;
    delete m_server;
    m_server = nullptr;
    delete m_client;
    m_client = nullptr;
    if (messageHandlerInstalled) {
        qInstallMessageHandler(previousMessageHandler);
        previousMessageHandler = nullptr;
        messageHandlerInstalled = false;
    }
}

QPixmap QDesigner::splashPicture(const QString &directory)
{
    return QPixmap(directory + QStringLiteral("/splash.png"));
}

QList<QTranslator *> QDesigner::installTranslations(QCoreApplication *app, const QString &directory,
                                                    const QString &translationDirectory)
{
    // With the language "de" the loop loads "designer_de" and "qt_de". Qt searches the translator
    // installed last first, so a text found in both comes from the "qt_" file.
    const QSettings languageSettings(directory + QStringLiteral("/lang.ini"), QSettings::IniFormat);
    const QString language = languageSettings.value(QStringLiteral("language/name")).toString();
    QList<QTranslator *> translators;
    for (const QString &prefix : { QStringLiteral("designer_"), QStringLiteral("qt_") }) {
        auto *translator = new QTranslator(app);
        // A missing translation leaves its translator empty.
        (void)translator->load(prefix + language, translationDirectory);
        app->installTranslator(translator);
        translators.append(translator);
    }
    return translators;
}

QMainWindow *QDesigner::activeMainWindow() const
{
    return m_mainWindow;
}

void QDesigner::setActiveMainWindow(QMainWindow *window)
{
    m_mainWindow = window;
}

bool QDesigner::parseCommandLine(QStringList &fileNames, QString &resourceDir)
{
    return parseArguments(arguments(), fileNames, resourceDir);
}

bool QDesigner::parseArguments(const QStringList &args, QStringList &fileNames, QString &resourceDir)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &argument = args.at(i);
        if (!argument.startsWith(QLatin1Char('-'))) {
            if (!fileNames.contains(argument))
                fileNames.append(argument);
            continue;
        }
        if (argument == QLatin1String("-server")) {
            // A repeated option replaces the earlier server. The port is flushed at once, since a
            // piped stdout would otherwise hold it back in its buffer.
            delete m_server;
            m_server = new QDesignerServer;
            std::printf("%d\n", int(m_server->serverPort()));
            std::fflush(stdout);
        } else if (argument == QLatin1String("-client")) {
            if (i + 1 >= args.size()) {
                qWarning("** WARNING The option -client requires an argument");
                return false;
            }
            bool ok = false;
            // The increment consumes the value, so the loop does not take it for a file name.
            // Ports run from 0 to 65535; "70000" fails the conversion just as "abc" does.
            const quint16 port = args.at(++i).toUShort(&ok);
            if (!ok) {
                qWarning("** WARNING Non-numeric argument specified for -client");
                return false;
            }
            delete m_client;
            m_client = new QDesignerClient(port, this);
        } else if (argument == QLatin1String("-resourcedir")) {
            if (i + 1 >= args.size()) {
                qWarning("** WARNING The option -resourcedir requires an argument");
                return false;
            }
            resourceDir = QFile::decodeName(args.at(++i).toLocal8Bit());
        } else if (argument == QLatin1String("-enableinternaldynamicproperties")) {
            QDesignerPropertySheet::setInternalDynamicPropertiesEnabled(true);
        } else {
            qWarning("%s", qPrintable(tr("** WARNING Unknown option %1").arg(argument)));
        }
    }
    return true;
}

void QDesigner::initialize()
{
    // The installation's translations, unless "-resourcedir" names another
    // folder on the command line.
    const QString installed = installation::directory();
    QString resourceDir = installed + QStringLiteral("/translations");
    QStringList files;
    // The result is not used: after a bad option start-up goes on with the files and the folder
    // read so far. Translators are installed after this call because it can change their folder.
    parseCommandLine(files, resourceDir);

    installTranslations(this, installed, resourceDir);

    loadPanelModelCatalog();

    m_workbench = new QDesignerWorkbench;
    emit initialized();

    // Hooked in after the workbench is built, so messages from its construction take the old path,
    // while those from opening the files below can reach the dialog.
    previousMessageHandler = qInstallMessageHandler(warningMessageHandler);
    messageHandlerInstalled = true;

    m_suppressNewFormShow = false;
    for (QString fileName : std::as_const(files)) {
        const QFileInfo info(fileName);
        if (info.exists() && info.isRelative())
            fileName = info.absoluteFilePath();
        m_workbench->openFormFile(fileName);
    }
    if (m_workbench->formWindowCount() > 0)
        m_suppressNewFormShow = true;

    if (!m_initializationErrors.isEmpty()) {
        showWarningDialog(m_initializationErrors);
        m_initializationErrors.clear();
    } else if (!m_suppressNewFormShow && QDesignerAppSettings(m_workbench->core()).showNewFormOnStartup()) {
        // The delay lets the constructor return and the event loop start. A FileOpen event that
        // arrives in between can still cancel the dialog, which is why callCreateForm() tests the
        // flag again.
        QTimer::singleShot(100, this, &QDesigner::callCreateForm);
    }
}

void QDesigner::callCreateForm()
{
    if (!m_suppressNewFormShow)
        m_workbench->designerActions()->createForm();
}

void QDesigner::showErrorMessage(const char *message)
{
    // The message must start with the prefix: its ten characters are skipped unchecked, which
    // would run past the end of a shorter text.
    const QString text = QString::fromUtf8(message + std::strlen(designerWarningPrefix()));
    if (m_mainWindow) {
        showWarningDialog(text);
        return;
    }
    passToDefaultOutput(QtWarningMsg, QMessageLogContext(), QString::fromLocal8Bit(message));
    m_initializationErrors += text;
    m_initializationErrors += QLatin1Char('\n');
}

void QDesigner::showWarningDialog(const QString &message)
{
    // An immediate repeat is dropped: of the messages A, A, B, A the second is skipped and the
    // last one is passed to the dialog again.
    if (m_errorMessageDialog) {
        if (message == m_lastErrorMessage)
            return;
        m_errorMessageDialog->showMessage(message);
        m_lastErrorMessage = message;
        return;
    }
    m_lastErrorMessage.clear();
    m_errorMessageDialog = new QErrorMessage(m_mainWindow);
    m_errorMessageDialog->setWindowTitle(tr("%1 - warning").arg(QStringLiteral("PanelForge")));
    m_errorMessageDialog->setMinimumSize(QSize(600, 250));
    m_errorMessageDialog->setWindowFlags(m_errorMessageDialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_errorMessageDialog->showMessage(message);
    m_lastErrorMessage = message;
}

bool QDesigner::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close: {
        auto *closeEvent = static_cast<QCloseEvent *>(event);
        // Without a workbench the close is refused. QDesignerActions::shutdown() reads the
        // accepted flag afterwards to decide whether to quit.
        closeEvent->setAccepted(m_workbench && m_workbench->prepareToClose());
        if (!closeEvent->isAccepted())
            return true;
        if (auto *base = qobject_cast<MainWindowBase *>(m_mainWindow.data()))
            base->closePolicy = MainWindowBase::AcceptCloseEvents;
        QApplication::event(event);
        return true;
    }
    case QEvent::FileOpen: {
        // Set before opening, because a dialog shown during the open would run an event loop in
        // which the start-up timer can fire. A failed open lifts the block again.
        m_suppressNewFormShow = true;
        if (m_workbench && !m_workbench->openFormFile(static_cast<QFileOpenEvent *>(event)->file()))
            m_suppressNewFormShow = false;
        return true;
    }
    default:
        break;
    }
    return QApplication::event(event);
}
