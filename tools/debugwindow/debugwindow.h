// The window of ZQDebug ("Debug Output Window"): shows the debug text that
// the runtime sends as UDP datagrams; the display can be stopped and
// restarted, cleared and saved.
#ifndef DEBUGWINDOW_H
#define DEBUGWINDOW_H

#include "debuglistener.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDialog>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QPlainTextEdit;
class QPushButton;

// What the window asks of the user. Tests replace the members so that no
// modal window stays open; the defaults show the real ones.
struct DebugServices {
    std::function<void(QWidget *parent, const QString &text)> message;
    // The file to save to (the chooser asks before replacing a file), or
    // an empty text when the user cancels.
    std::function<QString(QWidget *parent)> chooseSaveFile;
    // Runs a modal dialog and returns its result.
    std::function<int(QDialog &dialog)> run;

    static DebugServices interactive();
};

class DebugWindow : public QDialog
{
    Q_OBJECT
public:
    // The field holds at most this many characters; a datagram that would
    // reach it clears the field first.
    static constexpr int kTextLimit = 32767;
    // The datagrams shown in one turn of the event loop at most: a burst
    // is taken in turns, so that the window answers between them.
    static constexpr int kTakenPerTurn = 256;
    // The datagrams that wait for the window at most; while so many wait,
    // the listener waits too, and the system drops what it cannot hold.
    static constexpr int kWaitingMax = 4096;

    explicit DebugWindow(QWidget *parent = nullptr, DebugServices services = DebugServices::interactive(),
                         int port = debugwindow::kPort);
    ~DebugWindow() override;

    bool isStopped() const { return m_stopped; }
    // The field's text as it is saved: lines end in a carriage return and
    // a line feed.
    QByteArray text() const { return m_text; }
    // The shown text.
    QString shownText() const;
    debugwindow::Listener &listener() { return m_listener; }

public slots:
    // "Stop" / "Restart".
    void toggleStopped();
    // "Cancel": empties the field.
    void clearText();
    void save();
    void showAbout();
    // Appends one datagram's bytes, unless the window is stopped.
    void appendDatagram(const QByteArray &datagram);
    // Appends the datagrams' bytes in turn and shows them at once.
    void appendDatagrams(const QByteArrayList &datagrams);

signals:
    // Datagrams were shown.
    void datagramShown();

private:
    // Called on the listener thread: keeps a copy of the datagram for the
    // window's thread.
    void keepDatagram(const char *data, size_t count);
    // On the window's thread: shows what waits, kTakenPerTurn at a time.
    void showWaiting();
    // Stops the listener; what waits is dropped.
    void stopListener();

    DebugServices m_services;
    QPlainTextEdit *m_edit;
    QPushButton *m_stopButton;
    QPushButton *m_clearButton;
    QPushButton *m_saveButton;
    QPushButton *m_okButton;
    QByteArray m_text;
    bool m_stopped = false;
    // Shared with the listener thread.
    std::mutex m_waitingLock;
    std::condition_variable m_waitingRoom;
    std::deque<QByteArray> m_waiting;
    bool m_showPosted = false;
    bool m_taking = true;
    debugwindow::Listener m_listener;
};

#endif
