// The debug output window fed with UDP datagrams on a port the system
// picks: text cut and line ends, stop and restart, the field's limit,
// saving, and the runtime's own sender.
#include "debugwindow.h"
#include "zqrun.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Answers {
    QStringList messages;
    QString saveAs;

    DebugServices services()
    {
        DebugServices s;
        s.message = [this](QWidget *, const QString &text) { messages << text; };
        s.chooseSaveFile = [this](QWidget *) { return saveAs; };
        s.run = [](QDialog &) { return int(QDialog::Rejected); };
        return s;
    }
};

void send(int port, const QByteArray &datagram)
{
    QUdpSocket sock;
    QCOMPARE(sock.writeDatagram(datagram, QHostAddress::LocalHost, quint16(port)), qint64(datagram.size()));
}

// Sends the datagram and waits until the window has shown it.
void sendAndWait(DebugWindow &w, const QByteArray &datagram)
{
    QSignalSpy shown(&w, &DebugWindow::datagramShown);
    send(w.listener().port(), datagram);
    QVERIFY(shown.wait(10000));
}

QPushButton *button(DebugWindow &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestZqDebug : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void datagramsAreShownAndSaved_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("two lines") << QByteArray("a\nb") << "a\nb" << QByteArray("a\r\nb");
        QTest::newRow("ends at a NUL") << QByteArray("ab\0cd", 5) << "ab" << QByteArray("ab");
        QTest::newRow("3000 bytes") << QByteArray(3000, 'x') << QString(2047, 'x') << QByteArray(2047, 'x');
        QTest::newRow("2047 bytes and a line feed")
            << QByteArray(2047, 'y') + '\n' << QString(2047, 'y') << QByteArray(2047, 'y');
    }

    // What arrives is shown; saving writes the text with carriage returns,
    // byte for byte.
    void datagramsAreShownAndSaved()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        Answers answers;
        answers.saveAs = m_dir.filePath(QString("saved-%1.txt").arg(QTest::currentDataTag()));
        DebugWindow w(nullptr, answers.services(), 0);
        QVERIFY(w.listener().isListening());
        QVERIFY(!button(w, "saveButton")->isEnabled());
        sendAndWait(w, "first\n");
        sendAndWait(w, datagram);
        QCOMPARE(w.shownText(), "first\n" + shown);
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(button(w, "saveButton")->isEnabled());
        QTest::mouseClick(button(w, "saveButton"), Qt::LeftButton);
        QCOMPARE(readFile(answers.saveAs), "first\r\n" + saved);
        QVERIFY(answers.messages.isEmpty());
    }

    // While stopped nothing is kept: after Restart only later datagrams
    // appear, on the same port.
    void stopDropsRestartResumes()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        const int port = w.listener().port();
        sendAndWait(w, "one\n");
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(w.isStopped());
        QVERIFY(!w.listener().isListening());
        QCOMPARE(button(w, "stopButton")->text(), QString("Restart"));
        send(port, "two\n");
        // A datagram already on its way to the window is ignored too.
        w.appendDatagram("late\n");
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(!w.isStopped());
        QCOMPARE(button(w, "stopButton")->text(), QString("Stop"));
        QVERIFY(!button(w, "saveButton")->isEnabled());
        QCOMPARE(w.listener().port(), port);
        sendAndWait(w, "three\n");
        QCOMPARE(w.shownText(), QString("one\nthree\n"));
    }

    // A datagram that would reach the field's limit is shown alone.
    void fullFieldIsClearedFirst()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        // 16 datagrams of 2000 bytes fit (32000); the 17th would reach the
        // limit of 32767.
        for (int i = 0; i < 16; ++i)
            sendAndWait(w, QByteArray(2000, char('a' + i)));
        QCOMPARE(w.text().size(), 32000);
        sendAndWait(w, QByteArray(2000, 'z'));
        QCOMPARE(w.text(), QByteArray(2000, 'z'));
        QCOMPARE(w.shownText(), QString(2000, 'z'));
    }

    void cancelEmptiesTheField()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        sendAndWait(w, "text\n");
        QTest::mouseClick(button(w, "clearButton"), Qt::LeftButton);
        QCOMPARE(w.shownText(), QString());
        QCOMPARE(w.text(), QByteArray());
        sendAndWait(w, "again");
        QCOMPARE(w.text(), QByteArray("again"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled") << QString() << QStringList();
        QTest::newRow("folder missing") << m_dir.filePath("missing/out.txt") << QStringList { "Can't create file!" };
    }

    void saveFailures()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        Answers answers;
        answers.saveAs = path;
        DebugWindow w(nullptr, answers.services(), 0);
        w.toggleStopped();
        w.save();
        QCOMPARE(answers.messages, messages);
    }

    // A port in use leaves the window empty and silent.
    void portInUse()
    {
        int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        getsockname(sock, reinterpret_cast<sockaddr *>(&a), &len);
        Answers answers;
        {
            DebugWindow w(nullptr, answers.services(), ntohs(a.sin_port));
            QVERIFY(!w.listener().isListening());
            QCOMPARE(w.shownText(), QString());
        }
        ::close(sock);
        QVERIFY(answers.messages.isEmpty());
    }

    // The runtime's debug output reaches the window.
    void runtimeDebugOutput()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        QSignalSpy shown(&w, &DebugWindow::datagramShown);
        zq_debug_set_port(w.listener().port());
        debug_output("driver: link up\n");
        zq_debug_set_port(-1);
        QVERIFY(shown.wait(10000));
        QCOMPARE(w.shownText(), QString("driver: link up\n"));
    }
};

QTEST_MAIN(TestZqDebug)
#include "tst_zqdebug.moc"
