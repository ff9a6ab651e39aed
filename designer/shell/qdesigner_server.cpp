/*
 * Passes file names between two programs on one machine by turning lines received over a local TCP
 * connection into file-open events. The server side holds one peer in m_socket and leaves later
 * ones in the listener's queue; when that peer disconnects, the slot is emptied and the queue is
 * looked at again. The client side reads in the same way from a socket it opened itself, but drops
 * names that are empty or lead to no existing file.
 */
#include "qdesigner_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QFileOpenEvent>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace {

// The name carried by one line, line ends removed wherever they stand.
QString nameOfLine(const QByteArray &line)
{
    QString name = QString::fromUtf8(line);
    name.remove(QLatin1Char('\n'));
    name.remove(QLatin1Char('\r'));
    return name;
}

// A peer that sends an endless line is cut off instead of filling memory.
bool lineTooLong(const QTcpSocket *socket)
{
    // Exactly 32768 waiting bytes without a line feed are still accepted; one more ends the
    // connection.
    return !socket->canReadLine() && socket->bytesAvailable() > maxHandOverLineLength;
}

void postFileOpen(const QString &name)
{
    // postEvent() takes ownership of the event and delivers it from the event loop, so no file is
    // opened while a socket is still being read.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(name));
}

} // namespace

QDesignerServer::QDesignerServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    if (m_server->listen(QHostAddress::LocalHost, 0))
        connect(m_server, &QTcpServer::newConnection, this, &QDesignerServer::handleNewConnection);
}

QDesignerServer::~QDesignerServer() = default;

quint16 QDesignerServer::serverPort() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

void QDesignerServer::handleNewConnection()
{
    // The new peer stays queued in m_server until socketClosed() asks for it.
    if (m_socket)
        return;
    m_socket = m_server->nextPendingConnection();
    if (!m_socket)
        return;
    connect(m_socket, &QTcpSocket::readyRead, this, &QDesignerServer::readFromClient);
    connect(m_socket, &QTcpSocket::disconnected, this, &QDesignerServer::socketClosed);
    // Names that arrived with the connection.
    if (m_socket->bytesAvailable() > 0)
        readFromClient();
}

void QDesignerServer::readFromClient()
{
    if (!m_socket)
        return;
    while (m_socket->canReadLine())
        postFileOpen(nameOfLine(m_socket->readLine()));
    if (lineTooLong(m_socket))
        m_socket->abort();
}

void QDesignerServer::socketClosed()
{
    if (QTcpSocket *socket = m_socket.data()) {
        // Complete lines that came with the close are still handed over.
        while (socket->canReadLine())
            postFileOpen(nameOfLine(socket->readLine()));
        // Emptied before handleNewConnection() runs below, which returns at once while m_socket is
        // set. The socket goes by deleteLater() because this slot answers one of its own signals.
        m_socket = nullptr;
        socket->deleteLater();
    }
    // A peer that connected meanwhile is served now.
    if (m_server->hasPendingConnections())
        handleNewConnection();
}

QDesignerClient::QDesignerClient(quint16 port, QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port, QIODevice::ReadWrite);
    connect(m_socket, &QTcpSocket::readyRead, this, &QDesignerClient::readFromSocket);
}

QDesignerClient::~QDesignerClient()
{
    m_socket->close();
    m_socket->flush();
}

void QDesignerClient::readFromSocket()
{
    while (m_socket->canReadLine()) {
        const QString name = nameOfLine(m_socket->readLine());
        if (!name.isEmpty() && QFileInfo::exists(name))
            postFileOpen(name);
    }
    if (lineTooLong(m_socket))
        m_socket->abort();
}
