/*
 * Tests passing file names between processes over a local TCP connection, where each name is a
 * line ended by a line feed and arrives as a file-open event on the application object. The server
 * tests write raw bytes through a plain socket, while the client tests put a plain listening
 * server at the other end. A recorder filters the application's events and is created before the
 * server or client under test, so that it misses none. Delivery needs the event loop, so results
 * are awaited with the QTRY macros, which keep it running.
 */
#include "qdesigner_server.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QFileOpenEvent>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

// Collects the file-open events posted to the application.
class FileOpenRecorder : public QObject
{
public:
    // A filter on the application object sees the events of every object in the main thread, hence
    // the check of the watched object in eventFilter().
    FileOpenRecorder() { qApp->installEventFilter(this); }
    ~FileOpenRecorder() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::FileOpen)
            names.append(static_cast<QFileOpenEvent *>(event)->file());
        // Returning false lets the event travel on, so recording changes nothing for other
        // receivers.
        return false;
    }
};

class tst_ShellHandOver : public QObject
{
    Q_OBJECT
private slots:
    void serverPostsEveryLine_data();
    void serverPostsEveryLine();
    void serverHoldsIncompleteLine();
    void serverServesWaitingPeerAfterFirstLeaves();
    void serverCutsOffEndlessLine();
    void clientOpensOnlyExistingFiles();
    void clientWithoutPeer();

private:
    // Returns null if no connection stands within five seconds. The socket belongs to the parent
    // in either case, so one left by a failed check is still freed with it. Success only means
    // that the system completed the connection; the server may not have accepted it yet.
    static QTcpSocket *connectTo(quint16 port, QObject *parent)
    {
        auto *socket = new QTcpSocket(parent);
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        return socket->waitForConnected(5000) ? socket : nullptr;
    }
};

void tst_ShellHandOver::serverPostsEveryLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("carriage return and line feed")
        << QByteArray("/p/s1.xml\r\n") << QStringList{QStringLiteral("/p/s1.xml")};
    QTest::newRow("two names in one packet")
        << QByteArray("/p/a.xml\n/p/b.xml\n") << QStringList{QStringLiteral("/p/a.xml"), QStringLiteral("/p/b.xml")};
    // The escapes spell two characters of three bytes each, independent of the source encoding.
    // The dot ends the last escape, which would otherwise swallow a following hex digit.
    QTest::newRow("utf-8 name") << QByteArray("/p/\xe7\x94\xbb\xe9\x9d\xa2.xml\n")
                                << QStringList{QString::fromUtf8("/p/\xe7\x94\xbb\xe9\x9d\xa2.xml")};
    // The server passes an empty line on as an empty name, whereas the client drops it, see
    // clientOpensOnlyExistingFiles().
    QTest::newRow("empty line is an empty name") << QByteArray("\n/p/c.xml\n")
                                                 << QStringList{QString(), QStringLiteral("/p/c.xml")};
}

void tst_ShellHandOver::serverPostsEveryLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    FileOpenRecorder recorder;
    QDesignerServer server;
    QVERIFY(server.serverPort() != 0);
    QTcpSocket *peer = connectTo(server.serverPort(), this);
    QVERIFY(peer);
    peer->write(bytes);
    // Waiting for the count first lets the next line report the differing names themselves.
    QTRY_COMPARE(recorder.names.size(), expected.size());
    QCOMPARE(recorder.names, expected);
    delete peer;
}

void tst_ShellHandOver::serverHoldsIncompleteLine()
{
    FileOpenRecorder recorder;
    QDesignerServer server;
    QTcpSocket *peer = connectTo(server.serverPort(), this);
    QVERIFY(peer);
    // The unfinished second name travels with the first one but is not handed
    // over until its line feed arrives.
    peer->write("/p/first.xml\n/p/sec");
    QTRY_COMPARE(recorder.names, QStringList{QStringLiteral("/p/first.xml")});
    peer->write("ond.xml\n");
    QTRY_COMPARE(recorder.names.size(), 2);
    QCOMPARE(recorder.names.last(), QStringLiteral("/p/second.xml"));
    delete peer;
}

void tst_ShellHandOver::serverServesWaitingPeerAfterFirstLeaves()
{
    FileOpenRecorder recorder;
    QDesignerServer server;
    QTcpSocket *first = connectTo(server.serverPort(), this);
    QVERIFY(first);
    first->write("/p/one.xml\n");
    QTRY_COMPARE(recorder.names.size(), 1);

    QTcpSocket *second = connectTo(server.serverPort(), this);
    QVERIFY(second);
    // Flushed before the first peer writes again, yet three.xml must be recorded second: the
    // server serves one peer at a time, and two.xml waits until the first disconnects.
    second->write("/p/two.xml\n");
    second->flush();
    first->write("/p/three.xml\n");
    QTRY_COMPARE(recorder.names.size(), 2);
    QCOMPARE(recorder.names.at(1), QStringLiteral("/p/three.xml"));

    first->disconnectFromHost();
    QTRY_COMPARE(recorder.names.size(), 3);
    QCOMPARE(recorder.names.at(2), QStringLiteral("/p/two.xml"));
    delete first;
    delete second;
}

void tst_ShellHandOver::serverCutsOffEndlessLine()
{
    FileOpenRecorder recorder;
    QDesignerServer server;
    QTcpSocket *peer = connectTo(server.serverPort(), this);
    QVERIFY(peer);
    // No line feed is sent, so the line exceeds the limit by 1024 bytes and the server must drop
    // the connection without posting a name.
    peer->write(QByteArray(maxHandOverLineLength + 1024, 'a'));
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 10000);
    QVERIFY(recorder.names.isEmpty());

    // The server takes the next peer.
    QTcpSocket *next = connectTo(server.serverPort(), this);
    QVERIFY(next);
    next->write("/p/after.xml\n");
    QTRY_COMPARE(recorder.names, QStringList{QStringLiteral("/p/after.xml")});
    delete peer;
    delete next;
}

void tst_ShellHandOver::clientOpensOnlyExistingFiles()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("s1.xml"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    FileOpenRecorder recorder;
    QDesignerClient client(peer.serverPort());
    QVERIFY(peer.waitForNewConnection(5000));
    QTcpSocket *connection = peer.nextPendingConnection();
    QVERIFY(connection);
    // The existing name comes last, so an event for the empty or missing one would already stand
    // in the list and the comparison would fail.
    connection->write("\n" + dir.filePath(QStringLiteral("missing.xml")).toUtf8() + "\n" + existing.toUtf8() + "\r\n");
    connection->flush();
    QTRY_COMPARE(recorder.names, QStringList{existing});
}

void tst_ShellHandOver::clientWithoutPeer()
{
    // The system picks a free port, and the end of the inner block closes the probe, so that
    // nothing listens there when the client connects.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    FileOpenRecorder recorder;
    QDesignerClient client(port);
    // The spy catches only errors signalled from here on, so the refusal has to be reported from
    // the event loop, not within the constructor.
    QSignalSpy errors(client.findChild<QTcpSocket *>(), &QAbstractSocket::errorOccurred);
    QTRY_VERIFY(!errors.isEmpty());
    QVERIFY(recorder.names.isEmpty());
}

QTEST_MAIN(tst_ShellHandOver)

#include "tst_shell_handover.moc"
