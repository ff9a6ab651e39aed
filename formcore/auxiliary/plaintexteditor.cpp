/*
 * Lets the user edit a string in a plain text field with OK and Cancel, restoring the window
 * geometry on construction and saving it on destruction; the caller sets the text, runs
 * showDialog() and reads text() back if accepted.
 */
#include "plaintexteditor.h"
#include "dialoggeometry.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const char settingsGroup[] = "PlainTextDialog";

} // namespace

namespace qdesigner_internal {

PlainTextEditorDialog::PlainTextEditorDialog(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDialog(parent), m_editor(new QPlainTextEdit), m_core(core)
{
    setWindowTitle(tr("Edit text"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *vlayout = new QVBoxLayout(this);
    vlayout->addWidget(m_editor);

    auto *buttonBox = new QDialogButtonBox;
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Return starts a new line while the editor has focus, so the default button answers it only
    // from elsewhere in the dialog.
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    vlayout->addWidget(buttonBox);

    restoreDialogGeometry(m_core, this, QLatin1String(settingsGroup));
}

PlainTextEditorDialog::~PlainTextEditorDialog()
{
    // Runs after Cancel as well as OK, and uses the constructor's group so that the next dialog
    // finds the geometry.
    saveDialogGeometry(m_core, this, QLatin1String(settingsGroup));
}

int PlainTextEditorDialog::showDialog()
{
    m_editor->setFocus(Qt::OtherFocusReason);
    return exec();
}

void PlainTextEditorDialog::setDefaultFont(const QFont &font)
{
    m_editor->setFont(font);
}

void PlainTextEditorDialog::setText(const QString &text)
{
    m_editor->setPlainText(text);
}

QString PlainTextEditorDialog::text() const
{
    return m_editor->toPlainText();
}

} // namespace qdesigner_internal
