// The panel programs: the probe responder over loopback TCP on a port the
// system picks, and the update screen drawn on the GUI library stand-in.
#include "bmpfixture.h"
#include "minigui.h"
#include "probe_responder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace bmpfixture;

namespace {

// Returns a connected blocking socket that the caller has to close, or -1 with the socket already
// closed. The connection succeeds as soon as the port is listening, even if the responder thread
// has not reached its accept yet.
int connectLocal(int port)
{
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    if (::connect(sock, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// Everything the peer sends until it closes (or ten seconds pass).
QByteArray readToEnd(int sock)
{
    // The stream may deliver one reply in several pieces, so they are gathered until the peer
    // closes.
    QByteArray all;
    for (;;) {
        pollfd p { sock, POLLIN, 0 };
        // The ten seconds start again for each piece. On a time-out or a poll error the marker is
        // added to what has arrived, so the comparison with the expected reply fails instead of
        // the test hanging.
        if (::poll(&p, 1, 10000) <= 0)
            return all + "<time-out>";
        char buf[64];
        const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
        // Zero is the peer's orderly close, a negative value an error such as a reset; both end
        // the reading with the bytes received so far.
        if (n <= 0)
            return all;
        all += QByteArray(buf, int(n));
    }
}

} // namespace

// The probe tests run the responder in a thread of this process. The splash tests write their
// pictures into the one temporary directory, which lives as long as the test object.
class TestPanelPrograms : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void probe_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("answered");
        // The length is given because the data contains zero bytes; without it the array would end
        // after the first byte.
        const QByteArray answer("\x02\0\0\0\x01\0", 6);
        QTest::newRow("probe") << QByteArray("\x02\0\0\0\0", 5) << answer << 1;
        // The first five bytes differ from the row above only in the last one, 3 instead of 0, and
        // three more bytes follow; the answer must be the same six bytes.
        QTest::newRow("length and payload are not read") << QByteArray("\x02\0\0\0\x03xyz", 8) << answer << 1;
        QTest::newRow("other type") << QByteArray("\x05\0\0\0\0", 5) << QByteArray() << 0;
        QTest::newRow("head cut short") << QByteArray("\x02\0\0", 3) << QByteArray() << 0;
        QTest::newRow("nothing sent") << QByteArray() << QByteArray() << 0;
    }

    // One connection, one answer (or none), then the connection closes.
    void probe()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(int, answered);
        int port = 0;
        // Listening starts before the thread and the client do, so connecting cannot come too
        // early.
        const int listening = probe_listen(0, &port);
        QVERIFY(listening >= 0);
        QVERIFY(port > 0);
        // The start value is neither 0 nor 1, so a result that was not set matches no row. The
        // thread writes it, and it is read only after the join.
        int result = -1;
        std::thread responder([&] { result = probe_answer_one(listening, 20); });
        const int sock = connectLocal(port);
        QVERIFY(sock >= 0);
        // With MSG_NOSIGNAL, a peer that has already closed makes the send fail instead of ending
        // the test with SIGPIPE.
        if (!request.isEmpty())
            QCOMPARE(::send(sock, request.constData(), size_t(request.size()), MSG_NOSIGNAL), ssize_t(request.size()));
        ::shutdown(sock, SHUT_WR);
        // Only the sending direction is shut by now: a responder waiting for the rest of a short
        // head sees the end of the data, while an answer can still come back.
        const QByteArray got = readToEnd(sock);
        // The thread uses the listening socket, so it is joined before that socket is closed.
        responder.join();
        ::close(sock);
        ::close(listening);
        QCOMPARE(got, reply);
        QCOMPARE(result, answered);
    }

    // The first socket stays open during the second call, since closing it would free the port.
    void probePortInUse()
    {
        int port = 0;
        const int first = probe_listen(0, &port);
        QVERIFY(first >= 0);
        QCOMPARE(probe_listen(port, nullptr), -1);
        ::close(first);
    }

    void splash_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<bool>("cursorHidden");
        // The 4 x 2 picture has black (transparent) in its top-left corner.
        QTest::newRow("centred") << QSize(11, 7) << QStringList { "pic.bmp" } << QPoint(3, 2) << true;
        // Half of the difference is rounded towards zero: (2 - 4) / 2 = -1 across and (1 - 2) / 2
        // = 0 down. In the row above, (11 - 4) / 2 = 3 and (7 - 2) / 2 = 2.
        QTest::newRow("larger than the screen") << QSize(2, 1) << QStringList { "pic.bmp" } << QPoint(-1, 0) << true;
        // The cursor is hidden even though no picture appears; the position is not used in this
        // row.
        QTest::newRow("file that does not load") << QSize(11, 7) << QStringList { "missing.bmp" } << QPoint() << true;
        QTest::newRow("no argument") << QSize(11, 7) << QStringList() << QPoint() << false;
    }

    void splash()
    {
        QFETCH(QSize, screen);
        QFETCH(QStringList, arguments);
        QFETCH(QPoint, topLeft);
        QFETCH(bool, cursorHidden);
        // Stored row by row, so pixel (x, y) is at y * 4 + x. All values differ, which makes a
        // shifted or mirrored picture show up.
        const QList<quint32> picture { 0, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777 };
        QVERIFY(write(m_dir.filePath("pic.bmp"), bmp(4, 2, picture)));
        QVERIFY(minigui_init(screen.width(), screen.height()));
        minigui_fill(0x0000FF);
        QList<QByteArray> args { "update_splash" };
        for (const QString &a : arguments)
            args << QFile::encodeName(m_dir.filePath(a));
        // The pointers refer to the bytes held by args, which must stay unchanged until the call
        // has returned.
        std::vector<const char *> argv;
        for (const QByteArray &a : args)
            argv.push_back(a.constData());
        // The closing null is not part of the count: with one picture, argc is 2 and argv has
        // three entries.
        argv.push_back(nullptr);
        QCOMPARE(MiniGUIMain(int(args.size()), argv.data()), 1);
        QCOMPARE(minigui_cursor() == 0, cursorHidden);
        const bool drawn = arguments.value(0) == "pic.bmp";
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                // From screen to picture coordinates: with the corner at (-1, 0), screen pixel (0,
                // 0) is picture pixel (1, 0), 0x111111. Pixels outside the picture and its black
                // ones keep the blue fill.
                const int px = x - topLeft.x(), py = y - topLeft.y();
                quint32 expected = 0x0000FF;
                if (drawn && px >= 0 && px < 4 && py >= 0 && py < 2 && picture[py * 4 + px] != 0)
                    expected = picture[py * 4 + px];
                QCOMPARE(minigui_pixel(x, y), gal_pixel(expected));
            }
        }
        minigui_term();
        CustomizeDesktopMenu(0, 0);
        QCOMPARE(CustomDesktopCommand(3), 0);
    }

    // The program on the library's own entry leaves the picture on the
    // screen and ends with 1.
    void splashProgram()
    {
        QVERIFY(write(m_dir.filePath("white.bmp"), bmp(2, 2, { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF })));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MINIGUI_SCREEN", "4x2");
        env.insert("MINIGUI_SCREEN_DUMP", m_dir.filePath("screen.ppm"));
        p.setProcessEnvironment(env);
        p.start(QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + "/update_splash", { m_dir.filePath("white.bmp") });
        QVERIFY(p.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QFile f(m_dir.filePath("screen.ppm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray black(3, '\0'), white(3, '\xff');
        // The 2 x 2 picture is centred on the 4 x 2 screen, (4 - 2) / 2 = 1 column in, so both
        // rows read black, white, white, black at three bytes a pixel.
        QCOMPARE(f.readAll(), "P6\n4 2\n255\n" + black + white + white + black + black + white + white + black);
    }
};

QTEST_GUILESS_MAIN(TestPanelPrograms)
#include "tst_panelprograms.moc"
