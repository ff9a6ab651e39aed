#include "debugwindow.h"

#include "aboutbox.h"
#include "paneltext.h"
#include "screenfit.h"
#include "wholefile.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>

namespace {

const char kTitle[] = "Debug Output Window";
const char kCreateFailed[] = "Can't create file!";

// The text of one datagram as the field keeps it: it ends at its first NUL
// and after 2047 bytes in any case; when what is cut off held the end of
// its line (a line feed after the NUL, or bytes past the 2047th), the text
// still ends its line, so that the next one starts a line of its own. Line
// feeds become carriage return and line feed, unless the sender gave them
// so; `afterReturn` tells that the field ends in a carriage return.
QByteArray fieldText(const QByteArray &datagram, bool afterReturn)
{
    const qsizetype count = std::min<qsizetype>(datagram.size(), qsizetype(debugwindow::kDatagramMax));
    const qsizetype shownMax = qsizetype(debugwindow::kDatagramMax) - 1;
    const qsizetype length =
        std::min<qsizetype>(qsizetype(strnlen(datagram.constData(), size_t(count))), shownMax);
    const QByteArrayView cut = QByteArrayView(datagram).sliced(length, count - length);
    const QByteArrayView text = QByteArrayView(datagram).first(length);
    const bool lineCut = cut.contains('\n') || (!cut.isEmpty() && cut.front() != '\0');
    // Whether the byte before `at` is a carriage return.
    const auto returnBefore = [&](qsizetype at) { return at > 0 ? text[at - 1] == '\r' : afterReturn; };
    QByteArray out;
    out.reserve(2 * length + 2);
    qsizetype from = 0;
    for (qsizetype feed = text.indexOf('\n'); feed >= 0; feed = text.indexOf('\n', from)) {
        out += text.sliced(from, feed - from);
        out += returnBefore(feed) ? "\n" : "\r\n";
        from = feed + 1;
    }
    out += text.sliced(from);
    if (lineCut && !text.endsWith('\n'))
        out += returnBefore(length) ? "\n" : "\r\n";
    return out;
}

} // namespace

DebugServices DebugServices::interactive()
{
    DebugServices s;
    s.message = [](QWidget *parent, const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ZQDebug"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    s.chooseSaveFile = [](QWidget *parent) { return QFileDialog::getSaveFileName(parent); };
    s.run = [](QDialog &dialog) { return dialog.exec(); };
    return s;
}

DebugWindow::DebugWindow(QWidget *parent, DebugServices services, int port)
    : QDialog(parent),
      m_services(std::move(services)),
      m_listener([this](const char *data, size_t count) { keepDatagram(data, count); }, port)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("outputEdit"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setUndoRedoEnabled(false);

    auto button = [this](const char *text, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_stopButton = button("Stop", "stopButton");
    m_clearButton = button("Cancel", "clearButton");
    m_saveButton = button("Save", "saveButton");
    m_saveButton->setEnabled(false);
    m_okButton = button("OK", "okButton");
    m_okButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_stopButton);
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);
    toolwindows::resizeWithinScreen(this, QSize(560, 420));

    // The desktop program kept its About entry in the system menu; here it
    // is the window's context menu.
    auto *about = new QAction(QStringLiteral("About ZQDebug(&A)..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(about, &QAction::triggered, this, &DebugWindow::showAbout);
    connect(m_stopButton, &QPushButton::clicked, this, &DebugWindow::toggleStopped);
    connect(m_clearButton, &QPushButton::clicked, this, &DebugWindow::clearText);
    connect(m_saveButton, &QPushButton::clicked, this, &DebugWindow::save);
    connect(m_okButton, &QPushButton::clicked, this, &DebugWindow::accept);

    // A port in use leaves the window empty, without a message.
    m_listener.start();
}

DebugWindow::~DebugWindow()
{
    stopListener();
}

void DebugWindow::keepDatagram(const char *data, size_t count)
{
    std::unique_lock<std::mutex> lock(m_waitingLock);
    m_waitingRoom.wait(lock, [this] { return !m_taking || m_waiting.size() < size_t(kWaitingMax); });
    if (!m_taking)
        return;
    // The bytes are copied before the listener goes on.
    m_waiting.emplace_back(data, qsizetype(count));
    // One call waits in the window's event loop for all that came.
    if (!m_showPosted) {
        m_showPosted = true;
        QMetaObject::invokeMethod(this, &DebugWindow::showWaiting, Qt::QueuedConnection);
    }
}

void DebugWindow::showWaiting()
{
    QByteArrayList taken;
    {
        std::lock_guard<std::mutex> lock(m_waitingLock);
        const size_t count = std::min(m_waiting.size(), size_t(kTakenPerTurn));
        taken.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            taken.append(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        // The rest is shown in a later turn, after what else has come.
        m_showPosted = !m_waiting.empty();
        if (m_showPosted)
            QMetaObject::invokeMethod(this, &DebugWindow::showWaiting, Qt::QueuedConnection);
    }
    m_waitingRoom.notify_all();
    if (!taken.isEmpty())
        appendDatagrams(taken);
}

void DebugWindow::stopListener()
{
    // A listener waiting for room gives up its datagram, so that it ends.
    {
        std::lock_guard<std::mutex> lock(m_waitingLock);
        m_taking = false;
    }
    m_waitingRoom.notify_all();
    m_listener.stop();
    std::lock_guard<std::mutex> lock(m_waitingLock);
    m_waiting.clear();
    m_taking = true;
}

QString DebugWindow::shownText() const
{
    return m_edit->toPlainText();
}

void DebugWindow::appendDatagram(const QByteArray &datagram)
{
    appendDatagrams({ datagram });
}

void DebugWindow::appendDatagrams(const QByteArrayList &datagrams)
{
    if (m_stopped || datagrams.isEmpty())
        return;
    bool cleared = false;
    // The texts since the field was last cleared, as they are shown.
    QByteArrayList shown;
    for (const QByteArray &datagram : datagrams) {
        const qsizetype count = std::min<qsizetype>(datagram.size(), qsizetype(debugwindow::kDatagramMax));
        if (m_text.size() + count >= kTextLimit) {
            m_text.clear();
            shown.clear();
            cleared = true;
        }
        const QByteArray text = fieldText(datagram, m_text.endsWith('\r'));
        m_text += text;
        shown.append(text);
    }
    // The field shows the lines without their carriage returns; it is
    // changed and scrolled once for all the texts.
    QString added;
    for (QByteArray &text : shown)
        added += paneltext::decode(text.replace('\r', QByteArray()).toStdString());
    if (cleared)
        m_edit->clear();
    QTextCursor cursor = m_edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_edit->setTextCursor(cursor);
    cursor.insertText(added);
    m_edit->ensureCursorVisible();
    emit datagramShown();
}

void DebugWindow::toggleStopped()
{
    if (!m_stopped) {
        m_stopped = true;
        m_stopButton->setText(QStringLiteral("Restart"));
        m_saveButton->setEnabled(true);
        stopListener();
    } else {
        m_stopped = false;
        m_stopButton->setText(QStringLiteral("Stop"));
        m_saveButton->setEnabled(false);
        m_listener.start();
    }
}

void DebugWindow::clearText()
{
    m_text.clear();
    m_edit->clear();
}

void DebugWindow::save()
{
    const QString path = m_services.chooseSaveFile(this);
    if (path.isEmpty())
        return;
    // Written whole: a failure leaves whatever stood under the name.
    if (WholeFile::write(path, m_text) != WholeFile::Written)
        m_services.message(this, QString::fromLatin1(kCreateFailed));
}

void DebugWindow::showAbout()
{
    toolwindows::showAboutBox(this, QStringLiteral("About"), QString::fromLatin1(kTitle), m_services.run);
}
