// The window of ZQDebug ("Debug Output Window"): shows the debug text that
// the runtime sends as UDP datagrams; the display can be stopped and
// restarted, cleared and saved.
#ifndef DEBUGWINDOW_H
#define DEBUGWINDOW_H

#include "debuglistener.h"

#include <QByteArray>
#include <QDialog>

#include <functional>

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

signals:
    // A datagram was shown.
    void datagramShown();

private:
    DebugServices m_services;
    QPlainTextEdit *m_edit;
    QPushButton *m_stopButton;
    QPushButton *m_clearButton;
    QPushButton *m_saveButton;
    QPushButton *m_okButton;
    QByteArray m_text;
    bool m_stopped = false;
    debugwindow::Listener m_listener;
};

#endif
