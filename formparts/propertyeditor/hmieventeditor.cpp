/*
 * Edits an event script as plain text in a dialog opened by a button of the property tree. The
 * button holds the script in force; each press starts a dialog on a copy of it, and only an
 * accepted dialog writes its text back and emits the change. Within the dialog the text edit is
 * the working copy, filled at construction and read back in accept(), so cancelling leaves both
 * strings as they were. The three picking buttons go through the shared pickers and insert at the
 * cursor.
 */
#include "hmieventeditor.h"

#include "hmipickers.h"
#include "propertyeditordialogs.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace qdesigner_internal {

namespace {

// The translation context is the dialog's object name, not the class name tr() would use, so
// translations must be stored under that name to be found.
QString formText(const char *text)
{
    return QCoreApplication::translate("eventEditorDlg", text);
}

QPushButton *addButton(const char *text, const char *name, QWidget *parent, QHBoxLayout *layout)
{
    auto *button = new QPushButton(formText(text), parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

} // namespace

// ---------------------------------------------------------------- HmiEventEditorDlg

HmiEventEditorDlg::HmiEventEditorDlg(const QString &code, QWidget *parent)
    : QDialog(parent), eventCode(code)
{
    setObjectName(QStringLiteral("eventEditorDlg"));
    resize(522, 480);
    setWindowTitle(formText("Event edit"));

    auto *groupBox = new QGroupBox(formText("Event Code"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(20, 10, 491, 401);
    m_textEditEventCode = new QTextEdit(groupBox);
    m_textEditEventCode->setObjectName(QStringLiteral("textEditEventCode"));
    m_textEditEventCode->setGeometry(10, 20, 471, 371);

    auto *layoutWidget = new QWidget(this);
    layoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    layoutWidget->setGeometry(20, 420, 491, 51);
    auto *layout = new QHBoxLayout(layoutWidget);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *btnVar = addButton("Variable", "btnVar", layoutWidget, layout);
    QPushButton *btnFunction = addButton("Function", "btnFunction", layoutWidget, layout);
    QPushButton *btnScreen = addButton("Window", "btnScreen", layoutWidget, layout);
    QPushButton *btnOK = addButton("OK", "btnOK", layoutWidget, layout);
    QPushButton *btnCancel = addButton("Cancel", "btnCancel", layoutWidget, layout);
    connect(btnOK, &QPushButton::clicked, this, &HmiEventEditorDlg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &HmiEventEditorDlg::reject);

    // Plain text is set explicitly: a script containing "<" must not be taken for rich text.
    m_textEditEventCode->setPlainText(eventCode);
    connect(btnVar, &QPushButton::clicked, this, &HmiEventEditorDlg::slotSelectVar);
    connect(btnFunction, &QPushButton::clicked, this, &HmiEventEditorDlg::slotSelectFunc);
    connect(btnScreen, &QPushButton::clicked, this, &HmiEventEditorDlg::slotSelectScreen);
}

void HmiEventEditorDlg::slotSelectVar()
{
    QString name;
    // A picked "db.level" goes in as "$db.level"; a cancelled pick leaves the text alone.
    if (pickVariable(&name))
        insertAtCursor(m_textEditEventCode, QLatin1Char('$') + name);
}

void HmiEventEditorDlg::slotSelectFunc()
{
    QString text;
    if (pickFunction(this, &text))
        insertAtCursor(m_textEditEventCode, text);
}

void HmiEventEditorDlg::slotSelectScreen()
{
    QString name;
    // An accepted pick may still have an empty name, and inserting an empty text would delete the
    // current selection.
    if (pickScreen(&name) && !name.isEmpty())
        insertAtCursor(m_textEditEventCode, name);
}

void HmiEventEditorDlg::accept()
{
    // Stored before the base accept() announces acceptance, so whoever is told finds the new
    // script.
    eventCode = m_textEditEventCode->toPlainText();
    QDialog::accept();
}

// ---------------------------------------------------------------- HmiEventEditorButton

HmiEventEditorButton::HmiEventEditorButton(const QString &eventCode, QWidget *parent)
    : QToolButton(parent), m_eventCode(eventCode)
{
    setFocusPolicy(Qt::NoFocus);
    setText(tr("Change Event Code"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QToolButton::pressed, this, &HmiEventEditorButton::showHmiEventEditor);
}

void HmiEventEditorButton::setEventCode(const QString &eventCode)
{
    // Sets the script silently; only an accepted dialog emits eventCodeChanged().
    m_eventCode = eventCode;
}

void HmiEventEditorButton::showHmiEventEditor()
{
    HmiEventEditorDlg dialog(m_eventCode, this);
    if (PropertyEditorDialogs::exec(&dialog) != QDialog::Accepted)
        return;
    // Stored before the signal, so a slot that asks eventCode() gets the same script as the
    // argument.
    m_eventCode = dialog.eventCode;
    emit eventCodeChanged(m_eventCode);
}

} // namespace qdesigner_internal
