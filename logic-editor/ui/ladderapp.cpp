/*
 * Starts the editor, or passes its file to one that already runs. InitInstance first tries
 * HandOver; only when nobody answers does it listen on the same socket path, make the document and
 * the window, and open the file. A message on the socket is two little-endian 32-bit words, kind
 * and data length, then the data, and the end of the connection marks it complete. The recent
 * files live in the settings store, while the print page layout lives in memory and is shared
 * between the setup dialog and PrintPageLayout.
 */
#include "ladderapp.h"

#include "aboutbox.h"
#include "laddermonitor.h"
#include "ladderresources.h"
#include "mainframe.h"
#include "messages.h"
#include "plcelement.h"
#include "projectfiles.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPageLayout>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>

namespace {

constexpr int kRecentFiles = 4;
// Longest copy-data message taken from a second start.
constexpr quint32 kHandOverMax = 64 * 1024;

// The version resource of the program: file version per translation.
const char *const kFileVersion = "1, 4, 0, 0";

// Changed only by OnFilePrintSetup. PrintPageLayout hands out a reference to this object, so a
// holder of it sees later changes.
QPageLayout g_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));

} // namespace

const QPageLayout &PrintPageLayout()
{
    return g_pageLayout;
}

QSettings *LadderSettings()
{
    // The caller deletes the object; its destruction also writes pending changes to the store.
    return new QSettings(QStringLiteral("Tovalix"), QStringLiteral("ZQPLCDEV"));
}

CZQPLCDevApp::CZQPLCDevApp(QObject *parent) : QObject(parent) {}

CZQPLCDevApp::~CZQPLCDevApp()
{
    // The window was made with a pointer to the document, so it goes first; the element types go
    // last, after the document.
    delete m_frame;
    delete m_doc;
    FreeElementTypes();
}

QString CZQPLCDevApp::ConvertArgument(const QString &argument, QString *directory)
{
    if (!argument.startsWith(QLatin1Char('*')))
        return argument;
    const qsizetype second = argument.indexOf(QLatin1Char('*'), 1);
    if (second < 0)
        return argument;
    const QString name = argument.mid(second + 1);
    QString dir;
    QString file;
    if (second == 1) {
        dir = QStringLiteral(".");
        file = name;
    } else {
        dir = argument.mid(1, second - 1);
        file = dir + QLatin1Char('/') + name;
    }
    if (directory) {
        // A directory that already ends in either kind of slash gets no second one.
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            dir += QLatin1Char('/');
        *directory = dir;
    }
    return file;
}

QString CZQPLCDevApp::FormatVersion(const QStringList &fileVersions)
{
    QString text = fileVersions.join(QString());
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.remove(QLatin1Char(' '));
    return text;
}

QString CZQPLCDevApp::VersionText()
{
    return FormatVersion({ QString::fromLatin1(kFileVersion) });
}

// Both sides of the hand-over call this, so serverName must be settled before the first call; an
// absolute path is used as given.
QString CZQPLCDevApp::ServerPath() const
{
    if (QDir::isAbsolutePath(serverName))
        return serverName;
    // A local socket's path must fit the address of a Unix socket (108 bytes
    // with its terminator); a deep runtime folder falls back to the temporary
    // folder so that a second start still finds the running editor.
    constexpr int kMaxSocketPath = 100;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The length is counted in UTF-8 bytes, since a folder name may take more bytes than
    // characters.
    if (dir.isEmpty() || QDir(dir).filePath(serverName).toUtf8().size() > kMaxSocketPath)
        dir = QDir::tempPath();
    return QDir(dir).filePath(serverName);
}

bool CZQPLCDevApp::HandOver(const QString &file)
{
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(handOverTimeout))
        return false;
    // Without a file the connection alone is the message: the running editor sees it end with no
    // data and just comes to the front.
    if (!file.isEmpty()) {
        QByteArray data = file.toUtf8();
        // The closing zero counts in the length: "/p/a" makes 5 data bytes and a message of 13.
        data.append('\0');
        QByteArray message(8, '\0');
        qToLittleEndian<quint32>(1, message.data());
        qToLittleEndian<quint32>(quint32(data.size()), message.data() + 4);
        socket.write(message + data);
    }
    // The running editor opens the file and comes to the front; a hanging
    // one is given up after the time-out.
    socket.waitForBytesWritten(handOverTimeout);
    socket.disconnectFromServer();
    // A socket that is already closed has no disconnection left to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(handOverTimeout);
    // The connection decides the answer: once it stood, this start ends, even if the writing timed
    // out.
    return true;
}

bool CZQPLCDevApp::StartServer()
{
    m_server = new QLocalServer(this);
    // Takes effect only when set before listen(); it limits the socket to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = ServerPath();
    if (!m_server->listen(path)) {
        // A socket left by an editor that ended without closing it.
        QLocalServer::removeServer(path);
        // InitInstance has tried HandOver before this, so a path that is taken but not answered is
        // cleared and tried once more.
        if (!m_server->listen(path))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &CZQPLCDevApp::onConnection);
    return true;
}

void CZQPLCDevApp::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Freed with the socket's connections, whether or not it ends well.
        auto buffer = std::make_shared<QByteArray>();
        // Data may arrive in several pieces, so they are only gathered here. Past 65536 + 8 bytes
        // the connection is cut, and the length test below then drops what was gathered.
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (quint32(buffer->size()) > kHandOverMax + 8)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            // Picks up bytes that arrived together with the end of the connection.
            buffer->append(socket->readAll());
            const QByteArray message = *buffer;
            socket->deleteLater();
            // Until the window exists there is nobody to give the message to.
            if (!m_frame)
                return;
            if (message.size() >= 8) {
                const quint32 kind = qFromLittleEndian<quint32>(message.constData());
                // The stated length must match the bytes that came: 13 bytes in all must state 5.
                // With a short or mismatched message the window is still raised.
                const quint32 length = qFromLittleEndian<quint32>(message.constData() + 4);
                // A message whose data cannot be read is ignored.
                if (length <= kHandOverMax && qsizetype(length) == message.size() - 8)
                    m_frame->OnCopyData(kind, message.mid(8));
            }
            m_frame->raise();
            m_frame->activateWindow();
        });
    }
}

bool CZQPLCDevApp::InitInstance(const QStringList &arguments)
{
    QString file;
    for (int i = 1; i < arguments.size(); ++i) {
        // Index 0 is the program itself; the first non-empty argument after it is the file and
        // later ones are ignored.
        if (!arguments[i].isEmpty()) {
            file = arguments[i];
            break;
        }
    }
    // A running editor takes the file over.
    if (HandOver(ConvertArgument(file, nullptr)))
        return false;
    // The result is not used: an editor that cannot listen still starts, but later starts do not
    // reach it.
    StartServer();
    RegisterLadderResources();
    // Converted a second time, now to fill projectDirectory, which the lines below and the address
    // file depend on. It stays empty for a plain file name.
    file = ConvertArgument(file, &projectDirectory);
    SetProjectDirectory(projectDirectory);
    RegisterElementTypes();
    m_doc = new CZQPLCDevDoc;
    m_frame = new CMainFrame(this, m_doc);
    m_frame->UpdateRecentFiles(RecentFiles());
    // Comes before the file is opened, so a document is there when no file was given.
    m_doc->OnNewDocument();
    if (!file.isEmpty())
        OpenDocumentFile(file);
    std::string address;
    // With an empty projectDirectory the name is relative to the current directory. The panel
    // address is set only if the file could be read.
    if (ReadProjectAddress(projectDirectory + QStringLiteral("zqrun.xml"), address))
        SetPanelAddress(address);
    // A usable size even where the window system leaves the window as
    // made: the size of the last run, or most of the screen, maximised.
    m_frame->RestoreWindowGeometry();
    m_frame->show();
    return true;
}

void CZQPLCDevApp::OnFileNew()
{
    if (m_doc->SaveModified())
        m_doc->OnNewDocument();
}

void CZQPLCDevApp::OnFileOpen()
{
    // The file is chosen first, so backing out of the chooser never asks about unsaved changes.
    const QString path = ChooseFile(false, m_doc->PathName());
    if (!path.isEmpty() && m_doc->SaveModified())
        OpenDocumentFile(path);
}

bool CZQPLCDevApp::OpenDocumentFile(const QString &path)
{
    // Made absolute so that the recent list works from any directory and finds the same file again
    // as a duplicate.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!m_doc->OnOpenDocument(full))
        return false;
    AddToRecentFileList(full);
    return true;
}

QStringList CZQPLCDevApp::RecentFiles() const
{
    QSettings *s = LadderSettings();
    QStringList files;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString f = s->value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        // Empty slots are skipped, so a gap in the store closes up in the list.
        if (!f.isEmpty())
            files << f;
    }
    delete s;
    return files;
}

void CZQPLCDevApp::AddToRecentFileList(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList files = RecentFiles();
    // Removed before it is put in front, so a file appears once: with a, b, c, d stored, opening c
    // gives c, a, b, d and opening e gives e, a, b, c.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles)
        files.removeLast();
    QSettings *s = LadderSettings();
    // All four slots are written; value() gives an empty string past the end, which wipes a slot
    // no longer in use.
    for (int i = 1; i <= kRecentFiles; ++i)
        s->setValue(QStringLiteral("Recent File List/File%1").arg(i), files.value(i - 1));
    delete s;
    if (m_frame)
        m_frame->UpdateRecentFiles(files);
}

void CZQPLCDevApp::OnFilePrintSetup()
{
    QDialog d(DialogParent());
    d.setObjectName(QStringLiteral("printSetup"));
    d.setWindowTitle(QStringLiteral("Print Setup"));
    auto *form = new QFormLayout(&d);
    auto *size = new QComboBox(&d);
    size->setObjectName(QStringLiteral("pageSize"));
    const QPageSize::PageSizeId sizes[] = { QPageSize::A4, QPageSize::A3, QPageSize::Letter, QPageSize::Legal };
    for (QPageSize::PageSizeId id : sizes) {
        size->addItem(QPageSize::name(id), int(id));
        // A page size outside these four matches nothing and leaves the first entry chosen.
        if (g_pageLayout.pageSize().id() == id)
            size->setCurrentIndex(size->count() - 1);
    }
    auto *orientation = new QComboBox(&d);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItems({ QStringLiteral("Portrait"), QStringLiteral("Landscape") });
    orientation->setCurrentIndex(g_pageLayout.orientation() == QPageLayout::Landscape ? 1 : 0);
    form->addRow(QStringLiteral("Size:"), size);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(buttons);
    if (RunDialog(d) != QDialog::Accepted)
        return;
    // Reached only after OK, so Cancel leaves the layout as it was.
    g_pageLayout.setPageSize(QPageSize(QPageSize::PageSizeId(size->currentData().toInt())));
    g_pageLayout.setOrientation(orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CZQPLCDevApp::OnAppAbout()
{
    toolwindows::showAboutBox(m_frame, QStringLiteral("About"),
                              QStringLiteral("Kestrol Ladder Editor\nVersion: ") + VersionText(),
                              [](QDialog &d) { return RunDialog(d); });
}
