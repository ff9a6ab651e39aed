#ifndef QDESIGNER_SERVER_H
#define QDESIGNER_SERVER_H

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QTcpServer;
class QTcpSocket;

// Hand-over of file names from another program over the loopback address:
// one UTF-8 path per line, ended by a line feed (a carriage return before
// it is allowed), never answered. Every name becomes a file-open event
// posted to the application object.

// Lines longer than this without their line feed end the connection.
constexpr qint64 maxHandOverLineLength = 32768;

// "-server": listens on a port the system chooses; the other program
// connects to it. One peer is read at a time; the next one waiting is read
// as soon as the first goes away.
class QDesignerServer : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerServer(QObject *parent = nullptr);
    ~QDesignerServer() override;

    // 0 when listening failed.
    quint16 serverPort() const;

private slots:
    void handleNewConnection();
    void readFromClient();
    void socketClosed();

private:
    QTcpServer *m_server;
    QPointer<QTcpSocket> m_socket;
};

// "-client": connects to a port on which the other program listens and
// opens the existing files whose names arrive.
class QDesignerClient : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerClient(quint16 port, QObject *parent = nullptr);
    ~QDesignerClient() override;

private slots:
    void readFromSocket();

private:
    QTcpSocket *m_socket;
};

#endif // QDESIGNER_SERVER_H
