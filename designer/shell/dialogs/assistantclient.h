#ifndef ASSISTANTCLIENT_H
#define ASSISTANTCLIENT_H

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

class QProcess;

// Shows manual pages in the toolkit's help viewer, which runs as a process
// of its own started with remote control and driven by one text command
// per line on its standard input.
class AssistantClient
{
    Q_DECLARE_TR_FUNCTIONS(AssistantClient)
public:
    AssistantClient();
    ~AssistantClient();

    bool setSource(const QString &url, QString *errorMessage);
    bool activateIdentifier(const QString &identifier, QString *errorMessage);
    bool activateKeyword(const QString &keyword, QString *errorMessage);

    // "qthelp://com.quillsoft.<manual>.<major><minor><patch>/qdoc/"; the
    // version is major << 16 | minor << 8 | patch, 0 standing for 4.6.0.
    static QString documentationUrl(const QString &manual, int qtVersion = 0);
    static QString qtDocumentationUrl(int qtVersion = 0);
    static QString designerDocumentationUrl(int qtVersion = 0);

    // The viewer program; by default "assistant" in the toolkit's folder of
    // programs.
    void setViewerExecutable(const QString &path) { m_viewerExecutable = path; }

private:
    Q_DISABLE_COPY(AssistantClient)

    bool sendCommand(const QString &command, QString *errorMessage);
    bool ensureRunning(QString *errorMessage);
    bool isRunning() const;
    QString viewerExecutable() const;

    QProcess *m_process = nullptr;
    QString m_viewerExecutable;
};

#endif // ASSISTANTCLIENT_H
