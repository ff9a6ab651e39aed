#ifndef HMIEVENTEDITOR_H
#define HMIEVENTEDITOR_H

// The editor of event scripts: a button in the property tree that opens a
// dialog in which the script is edited as plain text, with buttons that
// insert a variable reference, a script function or a screen name.

#include "panelforgecomponents4_global.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

class QTextEdit;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT HmiEventEditorDlg : public QDialog
{
    Q_OBJECT
public:
    explicit HmiEventEditorDlg(const QString &eventCode, QWidget *parent = nullptr);

    // The script given, replaced by the edited text on OK.
    QString eventCode;

public Q_SLOTS:
    void slotSelectVar();
    void slotSelectFunc();
    void slotSelectScreen();
    void accept() override;

private:
    QTextEdit *m_textEditEventCode;
};

class PANELFORGECOMPONENTS4_EXPORT HmiEventEditorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HmiEventEditorButton(const QString &eventCode, QWidget *parent = nullptr);

    QString eventCode() const { return m_eventCode; }

public Q_SLOTS:
    void setEventCode(const QString &eventCode);

Q_SIGNALS:
    // The script of an accepted dialog, changed or not.
    void eventCodeChanged(const QString &eventCode);

private Q_SLOTS:
    void showHmiEventEditor();

private:
    QString m_eventCode;
};

} // namespace qdesigner_internal

#endif
