#include "debugwindow.h"

#include "aboutbox.h"
#include "paneltext.h"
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
      m_listener(
          [this](const char *data, size_t count) {
              // The bytes are copied before the listener goes on.
              const QByteArray datagram(data, qsizetype(count));
              QMetaObject::invokeMethod(this, [this, datagram] { appendDatagram(datagram); }, Qt::QueuedConnection);
          },
          port)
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
    resize(560, 420);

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
    m_listener.stop();
}

QString DebugWindow::shownText() const
{
    return m_edit->toPlainText();
}

void DebugWindow::appendDatagram(const QByteArray &datagram)
{
    if (m_stopped)
        return;
    const qsizetype count = std::min<qsizetype>(datagram.size(), qsizetype(debugwindow::kDatagramMax));
    // The text ends at its first NUL, and after 2047 characters in any case.
    qsizetype length = qsizetype(strnlen(datagram.constData(), size_t(count)));
    length = std::min<qsizetype>(length, qsizetype(debugwindow::kDatagramMax) - 1);
    QByteArray text = datagram.left(length);
    if (m_text.size() + count >= kTextLimit)
        clearText();
    text.replace("\n", "\r\n");
    m_text += text;
    // The field shows the lines without their carriage returns.
    QByteArray shown = text;
    shown.replace('\r', QByteArray());
    QTextCursor cursor = m_edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    cursor.insertText(paneltext::decode(shown.toStdString()));
    m_edit->ensureCursorVisible();
    emit datagramShown();
}

void DebugWindow::toggleStopped()
{
    if (!m_stopped) {
        m_stopped = true;
        m_stopButton->setText(QStringLiteral("Restart"));
        m_saveButton->setEnabled(true);
        m_listener.stop();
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
