/*
 * Runs the dialog in which display fields are ticked and ordered, and the button that opens it.
 * setDisplayFields() turns the two lists into checkable rows, the user ticks rows and moves them
 * with Up and Down, and displayFields() reads the ticked rows back from top to bottom. The list
 * widget thus holds the state while the dialog is open. The button passes its two lists and its
 * kind to getDisplayFields() and reports an accepted result by signal.
 */
#include "displayfieldeditor.h"

#include "iconloader.h"
#include "propertyeditordialogs.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace qdesigner_internal {

namespace {
// The translation context is "displayFieldEditorDlg", not the class name, so tr() would not find
// these texts.
QString dialogText(const char *text)
{
    return QCoreApplication::translate("displayFieldEditorDlg", text);
}
} // namespace

// ---------------------------------------------------------- DisplayFieldEditor

DisplayFieldEditor::DisplayFieldEditor(QWidget *parent)
    : QDialog(parent),
      m_fieldGroupBox(new QGroupBox(this)),
      m_fieldView(new QListWidget(m_fieldGroupBox)),
      m_upButton(new QToolButton(m_fieldGroupBox)),
      m_downButton(new QToolButton(m_fieldGroupBox))
{
    setObjectName(QStringLiteral("displayFieldEditorDlg"));
    resize(400, 300);
    setWindowTitle(dialogText("Field Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(9, 9, 9, 9);

    m_fieldGroupBox->setObjectName(QStringLiteral("fieldGroupBox"));
    auto *gridLayout = new QGridLayout(m_fieldGroupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    m_fieldView->setObjectName(QStringLiteral("fieldView"));
    gridLayout->addWidget(m_fieldView, 0, 0);

    auto *vboxLayout1 = new QVBoxLayout;
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    // Equal expanding spacers above and below keep the two buttons centred beside the list.
    vboxLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_upButton->setObjectName(QStringLiteral("upButton"));
    m_upButton->setText(dialogText("Up"));
    m_upButton->setToolTip(dialogText("Move String Up"));
    vboxLayout1->addWidget(m_upButton);
    m_downButton->setObjectName(QStringLiteral("downButton"));
    m_downButton->setText(dialogText("Down"));
    m_downButton->setToolTip(dialogText("Move String Down"));
    vboxLayout1->addWidget(m_downButton);
    vboxLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(vboxLayout1, 0, 1);
    vboxLayout->addWidget(m_fieldGroupBox);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    vboxLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The slot names follow the on_<object>_<signal> form and the object names match, so a call of
    // QMetaObject::connectSlotsByName() would connect them a second time and move a field two rows
    // per click.
    connect(m_upButton, &QToolButton::clicked, this, &DisplayFieldEditor::on_upButton_clicked);
    connect(m_downButton, &QToolButton::clicked, this, &DisplayFieldEditor::on_downButton_clicked);
    // updateUi() takes none of the signal's arguments and reads the current row from the list
    // itself.
    connect(m_fieldView, &QListWidget::currentItemChanged, this, &DisplayFieldEditor::updateUi);
    m_upButton->setIcon(createIconSet(QStringLiteral("up.png")));
    m_downButton->setIcon(createIconSet(QStringLiteral("down.png")));
    updateUi();
}

QString DisplayFieldEditor::titleForKind(int kind)
{
    switch (kind) {
    case AlarmDisplayFields:
        return dialogText("Setting Alarm Field");
    case HistoryDisplayFields:
        return dialogText("History Data Variable");
    default:
        return dialogText("Field Editor");
    }
}

QStringList DisplayFieldEditor::getDisplayFields(QWidget *parent, int kind, const QStringList &chosen,
                                                 const QStringList &available, int *result)
{
    DisplayFieldEditor dlg(parent);
    dlg.setWindowTitle(titleForKind(kind));
    // The rows must be filled before the dialog runs, as displayFields() builds its answer from
    // them.
    dlg.setDisplayFields(kind, chosen, available);
    const int code = PropertyEditorDialogs::exec(&dlg);
    if (result)
        *result = code;
    return code == QDialog::Accepted ? dlg.displayFields() : chosen;
}

void DisplayFieldEditor::setDisplayFields(int kind, const QStringList &chosen, const QStringList &available)
{
    // The group box is titled by kind; another kind leaves its title as it is.
    if (kind == AlarmDisplayFields)
        m_fieldGroupBox->setTitle(dialogText("Alarm Field"));
    else if (kind == HistoryDisplayFields)
        m_fieldGroupBox->setTitle(dialogText("History Data Field"));

    // Deletes the rows of an earlier call, so the lists replace each other instead of adding up.
    m_fieldView->clear();
    auto addRow = [this](const QString &text, Qt::CheckState state) {
        // Constructing the item with the list as parent appends it, and the list then owns it.
        auto *item = new QListWidgetItem(text, m_fieldView);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(state);
    };
    // A chosen field is listed even if it is missing from the available ones, so it is not lost on
    // OK.
    for (const QString &field : chosen)
        addRow(field, Qt::Checked);
    for (const QString &field : available) {
        // Skips fields already listed as ticked. With B chosen from A, B, C the rows are B ticked,
        // then A and C unticked.
        if (!chosen.contains(field))
            addRow(field, Qt::Unchecked);
    }
    // Makes the first row current so that Down can be used at once; in an empty list there is
    // still no current row.
    m_fieldView->setCurrentRow(0);
    m_fields = chosen;
    m_allFields = available;
    updateUi();
}

// Builds the answer anew on each call from the ticked rows in row order. If the rows are B ticked,
// A unticked and C ticked, it returns B, C. With nothing ticked the list is empty.
QStringList DisplayFieldEditor::displayFields()
{
    m_fields.clear();
    for (int row = 0; row < m_fieldView->count(); ++row) {
        const QListWidgetItem *item = m_fieldView->item(row);
        if (item->checkState() == Qt::Checked)
            m_fields.append(item->text());
    }
    return m_fields;
}

// Up needs a row above and Down a row below: with three rows, Up works on 1 and 2, Down on 0 and
// 1. Without a current row the index is -1 and both are off.
void DisplayFieldEditor::updateUi()
{
    const int count = m_fieldView->count();
    const int row = m_fieldView->currentRow();
    m_upButton->setEnabled(count >= 2 && row >= 1);
    m_downButton->setEnabled(count >= 2 && row >= 0 && row < count - 1);
}

// Rows keep their place; their texts and ticks change places, and the moved
// field stays current.
void DisplayFieldEditor::swapRows(int a, int b)
{
    QListWidgetItem *itemA = m_fieldView->item(a);
    QListWidgetItem *itemB = m_fieldView->item(b);
    // item() returns null for a row outside the list, so a move past either end does nothing.
    if (!itemA || !itemB)
        return;
    // A's text and tick are saved first because the next two lines overwrite them. Only these two
    // properties travel; other data put on an item would stay with its row.
    const QString textA = itemA->text();
    const Qt::CheckState stateA = itemA->checkState();
    itemA->setText(itemB->text());
    itemA->setCheckState(itemB->checkState());
    itemB->setText(textA);
    itemB->setCheckState(stateA);
    // The current row follows the field to b, so repeated clicks keep moving the same field.
    m_fieldView->setCurrentRow(b);
    updateUi();
}

void DisplayFieldEditor::on_upButton_clicked()
{
    const int row = m_fieldView->currentRow();
    swapRows(row, row - 1);
}

void DisplayFieldEditor::on_downButton_clicked()
{
    const int row = m_fieldView->currentRow();
    swapRows(row, row + 1);
}

// ---------------------------------------------------- DisplayFieldEditorButton

DisplayFieldEditorButton::DisplayFieldEditorButton(QWidget *parent)
    : DisplayFieldEditorButton(QStringList(), parent)
{
}

// The list given here is the available fields. The chosen list starts empty, so without
// setSelectedField() the dialog opens with nothing ticked.
DisplayFieldEditorButton::DisplayFieldEditorButton(const QStringList &displayField, QWidget *parent)
    : QToolButton(parent), m_displayField(displayField)
{
    setFocusPolicy(Qt::NoFocus);
    setText(tr("Change Display Field"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // pressed, not clicked: the dialog opens as the mouse button goes down.
    connect(this, &QToolButton::pressed, this, &DisplayFieldEditorButton::showDisplayFieldEditor);
}

void DisplayFieldEditorButton::setDisplayField(const QStringList &fields)
{
    m_displayField = fields;
}

// Sets the fields that start out ticked, in this order. Nothing is emitted, as with
// setDisplayField().
void DisplayFieldEditorButton::setSelectedField(const QStringList &fields)
{
    m_selectedField = fields;
}

void DisplayFieldEditorButton::showDisplayFieldEditor()
{
    int result = QDialog::Rejected;
    // Mind the order of the lists: m_selectedField holds the chosen fields and m_displayField the
    // available ones.
    const QStringList fields = DisplayFieldEditor::getDisplayFields(parentWidget(), displayFieldKind, m_selectedField,
                                                                    m_displayField, &result);
    // The result code decides, since a cancelled run also returns a list, namely the chosen fields
    // unchanged.
    if (result == QDialog::Accepted)
        emit displayFieldChanged(fields);
}

} // namespace qdesigner_internal
