// CZQPLCDevApp: start-up of the logic editor. Only one editor runs: a
// second start hands its file to the first over a local socket and ends.
// The command line names the file in plain or in star form; the project
// file gives the panel address.
#ifndef LADDERAPP_H
#define LADDERAPP_H

#include <QObject>
#include <QString>
#include <QStringList>

class CMainFrame;
class CZQPLCDevDoc;
class QLocalServer;

class CZQPLCDevApp : public QObject
{
    Q_OBJECT

public:
    explicit CZQPLCDevApp(QObject *parent = nullptr);
    ~CZQPLCDevApp() override;

    // Converts the star form "*dir*name" ("**name": the current directory)
    // to a file; sets directory (ending in "/") when it is one.
    static QString ConvertArgument(const QString &argument, QString *directory);
    // "1, 4, 0, 0" → "1.4.0.0": the file versions joined, "," made ".",
    // spaces removed.
    static QString FormatVersion(const QStringList &fileVersions);
    static QString VersionText();

    // The start-up; false when the program ends at once (the file went to
    // the running editor, or the window could not be made).
    bool InitInstance(const QStringList &arguments);

    // The local socket of the single instance; in the user's runtime
    // folder unless a path is given.
    QString serverName = QStringLiteral("ZQPLCDEV_Main");
    int handOverTimeout = 5000;
    // Sends the file (none: just brings the editor to the front) to a
    // running editor; false when none answers.
    bool HandOver(const QString &file);
    bool StartServer();
    QString ServerPath() const;

    CMainFrame *Frame() const { return m_frame; }
    CZQPLCDevDoc *Document() const { return m_doc; }
    QString projectDirectory;

    void OnFileNew();
    void OnFileOpen();
    bool OpenDocumentFile(const QString &path);
    void OnFilePrintSetup();
    void OnAppAbout();

    QStringList RecentFiles() const;
    void AddToRecentFileList(const QString &path);

private:
    void onConnection();

    CZQPLCDevDoc *m_doc = nullptr;
    CMainFrame *m_frame = nullptr;
    QLocalServer *m_server = nullptr;
};

// The settings store of the editor (organisation "Tovalix").
class QSettings;
QSettings *LadderSettings();

// The page size and orientation of "Print Setting", used by printing.
class QPageLayout;
const QPageLayout &PrintPageLayout();

#endif
