/*
 * Builds the in-place widgets for text and string-list properties, and the dialog that edits a
 * string list. TextEditor joins a text field and a tool button: the validation mode decides how
 * the button looks and which dialog a click opens, and a result that differs goes into the field
 * and out as one textChanged(). StringListEditorButton keeps a list and runs StringListEditor on a
 * copy of it. In that dialog the string model holds the data and the view's current row ties the
 * value field and the buttons to it. Moves, insertions and removals end in setCurrentIndex() and
 * updateUi(), which bring all of them back in step.
 */
#include "texteditor.h"

#include "iconloader.h"
#include "plaintexteditor.h"
#include "propertyeditordialogs.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "richtexteditor.h"
#include "screenfit.h"
#include "textpropertyeditor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtCore/QStringListModel>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace qdesigner_internal {

// ---------------------------------------------------------------- TextEditor

TextEditor::TextEditor(QDesignerFormEditorInterface *core, QWidget *parent)
    : QWidget(parent),
      m_lineEditor(new TextPropertyEditor(this, TextPropertyEditor::NoEmbedding, MultiLineValidation)),
      m_richTextDefaultFont(QApplication::font()),
      m_button(new QToolButton(this)),
      m_menu(new QMenu(this)),
      m_fileAction(new QAction(tr("Choose File..."), this)),
      m_layout(new QHBoxLayout(this)),
      m_core(core)
{
    m_layout->addWidget(m_lineEditor);
    m_button->setText(tr("..."));
    // The Ignored height lets the layout stretch or shrink the button to the height of the row,
    // whatever its size hint.
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_button->setFixedWidth(20);
    m_layout->addWidget(m_button);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    connect(m_fileAction, &QAction::triggered, this, &TextEditor::fileActionActivated);
    // Edits in the field leave as this widget's own signal, so listeners connect to TextEditor
    // alone.
    connect(m_lineEditor, &TextPropertyEditor::textChanged, this, &TextEditor::textChanged);
    connect(m_button, &QToolButton::clicked, this, &TextEditor::buttonClicked);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hidden until setTextPropertyValidationMode() is called, even though the field starts in
    // MultiLineValidation, a mode that shows the button.
    m_button->setVisible(false);
    // Focus given to this widget lands in the text field.
    setFocusProxy(m_lineEditor);
    m_menu->addAction(m_fileAction);
}

TextEditor::~TextEditor() = default;

TextPropertyValidationMode TextEditor::textPropertyValidationMode() const
{
    return m_lineEditor->textPropertyValidationMode();
}

// The field and the button must agree on the mode, so both change here; buttonClicked() later
// reads the mode back from the field.
void TextEditor::setTextPropertyValidationMode(TextPropertyValidationMode mode)
{
    m_lineEditor->setTextPropertyValidationMode(mode);
    switch (mode) {
    case UrlValidation:
        // A URL gets the "Choose File..." menu behind a separate arrow, and the button grows from
        // 20 to 30 pixels to hold it.
        m_button->setMenu(m_menu);
        m_button->setFixedWidth(30);
        m_button->setPopupMode(QToolButton::MenuButtonPopup);
        m_button->setVisible(true);
        break;
    case MultiLineValidation:
    case RichTextValidation:
    case StyleSheetValidation:
        // The same button serves each mode in turn, so menu, width and popup mode are reset in
        // case UrlValidation was set before.
        m_button->setMenu(nullptr);
        m_button->setFixedWidth(20);
        m_button->setPopupMode(QToolButton::DelayedPopup);
        m_button->setVisible(true);
        break;
    // The remaining modes are edited in the field alone.
    default:
        m_button->setMenu(nullptr);
        m_button->setFixedWidth(20);
        m_button->setPopupMode(QToolButton::DelayedPopup);
        m_button->setVisible(false);
        break;
    }
}

void TextEditor::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

QString TextEditor::text() const
{
    return m_lineEditor->text();
}

void TextEditor::setText(const QString &text)
{
    m_lineEditor->setText(text);
}

// Runs the modal dialog of the current mode on the field's text. The text is read before the
// dialog opens, so the later comparison is against what the user started from.
void TextEditor::buttonClicked()
{
    const QString oldText = m_lineEditor->text();
    QString newText;
    switch (textPropertyValidationMode()) {
    case RichTextValidation: {
        RichTextEditorDialog dialog(m_core, this);
        dialog.setDefaultFont(m_richTextDefaultFont);
        dialog.setText(oldText);
        // A dialog that is not accepted returns here, before the field or any listener is touched.
        if (PropertyEditorDialogs::exec(&dialog, [&dialog] { return dialog.showDialog(); }) != QDialog::Accepted)
            return;
        newText = dialog.text(Qt::AutoText);
        break;
    }
    case MultiLineValidation: {
        PlainTextEditorDialog dialog(m_core, this);
        dialog.setDefaultFont(m_richTextDefaultFont);
        dialog.setText(oldText);
        if (PropertyEditorDialogs::exec(&dialog, [&dialog] { return dialog.showDialog(); }) != QDialog::Accepted)
            return;
        newText = dialog.text();
        break;
    }
    default:
        return;
    }
    // Pressing OK on an unchanged text must not look like an edit to the listeners.
    if (newText == oldText)
        return;
    {
        // The field's textChanged is chained to this widget's signal, so setting the text
        // unblocked could announce the change twice. The blocker's scope closes before the single
        // emit below.
        const QSignalBlocker blocker(m_lineEditor);
        m_lineEditor->setText(newText);
    }
    emit textChanged(newText);
}

void TextEditor::fileActionActivated()
{
    // A URL of a local file starts the chooser at that file, and choosing
    // the very file again changes nothing.
    QString oldPath = m_lineEditor->text();
    if (oldPath.startsWith(QLatin1String("file:"))) {
        const QString local = QUrl(oldPath).toLocalFile();
        // When the URL yields no local path, the text after the five characters of "file:" is
        // taken instead.
        oldPath = local.isEmpty() ? oldPath.mid(5) : local;
    }
    // The form editor's own dialog interface has precedence; with no core, or a core without that
    // interface, PropertyEditorDialogs asks for the file.
    QDesignerDialogGuiInterface *dialogGui = m_core ? m_core->dialogGui() : nullptr;
    const QString newPath = dialogGui ? dialogGui->getOpenFileName(this, tr("Choose a File"), oldPath)
                                      : PropertyEditorDialogs::getOpenFileName(this, tr("Choose a File"), oldPath);
    // An empty path means that nothing was chosen.
    if (newPath.isEmpty() || newPath == oldPath)
        return;
    const QString newText = QUrl::fromLocalFile(newPath).toString();
    {
        const QSignalBlocker blocker(m_lineEditor);
        m_lineEditor->setText(newText);
    }
    emit textChanged(newText);
}

// ---------------------------------------------------------------- StringListEditorButton

StringListEditorButton::StringListEditorButton(const QStringList &stringList, QWidget *parent)
    : QToolButton(parent), m_stringList(stringList)
{
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setText(tr("Change String List"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected to pressed, not clicked, so the dialog opens when the mouse button goes down.
    connect(this, &QToolButton::pressed, this, &StringListEditorButton::showStringListEditor);
}

void StringListEditorButton::setStringList(const QStringList &stringList)
{
    // No signal is sent: stringListChanged() is kept for lists that come from the dialog.
    m_stringList = stringList;
}

void StringListEditorButton::showStringListEditor()
{
    // Starts as Rejected, so only a result code written by getStringList() can let the list
    // through.
    int result = QDialog::Rejected;
    const QStringList list = StringListEditor::getStringList(parentWidget(), m_stringList, &result);
    if (result != QDialog::Accepted)
        return;
    // Stored before the signal goes out, so a slot that calls stringList() already sees the new
    // list.
    m_stringList = list;
    emit stringListChanged(m_stringList);
}

// ---------------------------------------------------------------- StringListEditor

namespace {

// The texts are looked up under the context "qdesigner_internal::Dialog", not under the class name
// as tr() would do; changing the context would lose their translations.
QString formText(const char *text)
{
    return QCoreApplication::translate("qdesigner_internal::Dialog", text);
}

// Makes a button whose text and tool tip are translated here, so callers pass the untranslated
// literals. The parent owns the button.
QToolButton *makeToolButton(QWidget *parent, const char *name, const char *text, const char *toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(formText(text));
    button->setToolTip(formText(toolTip));
    return button;
}

} // namespace

StringListEditor::StringListEditor(QWidget *parent)
    : QDialog(parent), m_model(new QStringListModel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("qdesigner_internal__Dialog"));
    toolwindows::resizeWithinScreen(this, QSize(400, 300));
    setWindowTitle(formText("String List"));

    auto *vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(9, 9, 9, 9);
    auto *groupBox = new QGroupBox(formText("StringList"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    m_listView = new QListView(groupBox);
    m_listView->setObjectName(QStringLiteral("listView"));
    gridLayout->addWidget(m_listView, 0, 0);

    auto *vboxLayout2 = new QVBoxLayout;
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    vboxLayout2->setSpacing(6);
    vboxLayout2->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin below the buttons expand equally, which centres Up and Down beside
    // the list.
    vboxLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_upButton = makeToolButton(groupBox, "upButton", "Up", "Move String Up");
    vboxLayout2->addWidget(m_upButton);
    m_downButton = makeToolButton(groupBox, "downButton", "Down", "Move String Down");
    vboxLayout2->addWidget(m_downButton);
    vboxLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(vboxLayout2, 0, 1);

    auto *vboxLayout1 = new QVBoxLayout;
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    auto *hboxLayout = new QHBoxLayout;
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    m_newButton = makeToolButton(groupBox, "newButton", "&New", "New String");
    m_newButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hboxLayout->addWidget(m_newButton);
    m_deleteButton = makeToolButton(groupBox, "deleteButton", "&Delete", "Delete String");
    m_deleteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hboxLayout->addWidget(m_deleteButton);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout1->addLayout(hboxLayout);
    auto *hboxLayout1 = new QHBoxLayout;
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(formText("&Value:"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    hboxLayout1->addWidget(label);
    m_valueEdit = new QLineEdit(groupBox);
    m_valueEdit->setObjectName(QStringLiteral("valueEdit"));
    // The buddy makes the mnemonic of "&Value:" move the focus to the field.
    label->setBuddy(m_valueEdit);
    hboxLayout1->addWidget(m_valueEdit);
    vboxLayout1->addLayout(hboxLayout1);
    // The lower row spans both columns, so it runs under the list and the Up and Down buttons.
    gridLayout->addLayout(vboxLayout1, 1, 0, 1, 2);
    vboxLayout->addWidget(groupBox);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    vboxLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // These slots have names of the on_<object>_<signal> form and the widgets have matching object
    // names. A call of QMetaObject::connectSlotsByName() on this dialog would therefore connect
    // them again, and each click would act twice.
    connect(m_upButton, &QToolButton::clicked, this, &StringListEditor::on_upButton_clicked);
    connect(m_downButton, &QToolButton::clicked, this, &StringListEditor::on_downButton_clicked);
    connect(m_newButton, &QToolButton::clicked, this, &StringListEditor::on_newButton_clicked);
    connect(m_deleteButton, &QToolButton::clicked, this, &StringListEditor::on_deleteButton_clicked);
    // textEdited fires for the user's typing only. With textChanged, the setText() in
    // setCurrentIndex() would write back into the model.
    connect(m_valueEdit, &QLineEdit::textEdited, this, &StringListEditor::on_valueEdit_textEdited);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The model must be set before the next connect: setModel() creates the selection model, and
    // setting another model later would leave the connection on the old one.
    m_listView->setModel(m_model);
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StringListEditor::currentIndexChanged);
    // Fires when in-place editing of a row ends, committed or cancelled; the value field then
    // reads the row's text again.
    connect(m_listView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &StringListEditor::currentValueChanged);

    m_upButton->setIcon(createIconSet(QStringLiteral("up.png")));
    m_downButton->setIcon(createIconSet(QStringLiteral("down.png")));
    m_newButton->setIcon(createIconSet(QStringLiteral("plus.png")));
    m_deleteButton->setIcon(createIconSet(QStringLiteral("minus.png")));
    // The model is still empty, so this leaves New as the only enabled editing button.
    updateUi();
}

// The dialog lives on the stack for one run and edits its own model, so dropping it discards the
// edits of a cancelled run.
QStringList StringListEditor::getStringList(QWidget *parent, const QStringList &initial, int *result)
{
    StringListEditor dialog(parent);
    dialog.setStringList(initial);
    const int code = PropertyEditorDialogs::exec(&dialog);
    if (result)
        *result = code;
    return code == QDialog::Accepted ? dialog.stringList() : initial;
}

void StringListEditor::setStringList(const QStringList &stringList)
{
    // Replacing the list resets the model, which clears the current row without a currentChanged
    // signal; updateUi() has to be called by hand.
    m_model->setStringList(stringList);
    updateUi();
}

QStringList StringListEditor::stringList() const
{
    return m_model->stringList();
}

int StringListEditor::count() const
{
    return m_model->rowCount();
}

// Row of the current item, or -1 when there is none, as in an empty list. updateUi() and the New
// button rely on the -1.
int StringListEditor::currentIndex() const
{
    const QModelIndex index = m_listView->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// A row outside the list gives an invalid index and so an empty string; setCurrentIndex(-1) uses
// this to empty the value field.
QString StringListEditor::stringAt(int row) const
{
    return m_model->data(m_model->index(row, 0), Qt::DisplayRole).toString();
}

void StringListEditor::setStringAt(int row, const QString &text)
{
    m_model->setData(m_model->index(row, 0), text, Qt::EditRole);
}

// The model first inserts an empty string at the row, then the text is written over it. A row
// equal to count() appends.
void StringListEditor::insertString(int row, const QString &text)
{
    m_model->insertRows(row, 1);
    setStringAt(row, text);
}

void StringListEditor::removeString(int row)
{
    m_model->removeRows(row, 1);
}

void StringListEditor::editString(int row)
{
    m_listView->edit(m_model->index(row, 0));
}

// Makes a row current and shows its text in the value field. Setting the view's index triggers
// currentIndexChanged(), which calls this method again; the comparison ends that loop, because by
// then the index is already current.
void StringListEditor::setCurrentIndex(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (m_listView->currentIndex() != index)
        m_listView->setCurrentIndex(index);
    // Runs even when the row was already current, since the text in that row may have changed.
    m_valueEdit->setText(stringAt(row));
}

// Sets the enabled state from the row count and the current row. With three strings, Up works on
// rows 1 and 2, and Down on rows 0 and 1. Without a current row, all but New are disabled, so the
// slots of the others can count on a valid row.
void StringListEditor::updateUi()
{
    const int n = count();
    const int row = currentIndex();
    m_upButton->setEnabled(n >= 2 && row >= 1);
    m_downButton->setEnabled(n >= 2 && row >= 0 && row <= n - 2);
    m_deleteButton->setEnabled(row != -1);
    m_valueEdit->setEnabled(row != -1);
}

void StringListEditor::on_upButton_clicked()
{
    const int from = currentIndex();
    const int to = from - 1;
    // The text has to be read before its row goes. Moving C up in A, B, C: from is 2 and to is 1,
    // removal leaves A, B, and insertion at 1 gives A, C, B.
    const QString text = stringAt(from);
    removeString(from);
    insertString(to, text);
    // Removing the current row made a neighbour current; this returns to the moved string.
    setCurrentIndex(to);
    updateUi();
}

void StringListEditor::on_downButton_clicked()
{
    const int from = currentIndex();
    // The target needs no correction for the removed row. Moving A down in A, B, C leaves B, C,
    // and insertion at 1 gives B, A, C. From the last but one row, the target equals the shortened
    // count, so the string is appended.
    const int to = from + 1;
    const QString text = stringAt(from);
    removeString(from);
    insertString(to, text);
    setCurrentIndex(to);
    updateUi();
}

void StringListEditor::on_newButton_clicked()
{
    // The new string goes below the current row, or at the end without one. With row 1 current it
    // lands at 2; in an empty list, to runs from -1 to 0.
    int to = currentIndex();
    if (to == -1)
        to = count() - 1;
    ++to;
    insertString(to, QString());
    setCurrentIndex(to);
    updateUi();
    // Editing starts last, when the new row is already current and the buttons fit it.
    editString(to);
}

void StringListEditor::on_deleteButton_clicked()
{
    removeString(currentIndex());
    // After the removal the view has chosen another current row, whose text is loaded here. If the
    // last string went, the row is -1 and the value field becomes empty.
    setCurrentIndex(currentIndex());
    updateUi();
}

void StringListEditor::on_valueEdit_textEdited(const QString &text)
{
    // Each keystroke goes straight into the model, so the list follows the typing. Row and count
    // stay the same, so no updateUi() is needed.
    setStringAt(currentIndex(), text);
}

// Follows moves of the current row by mouse, keyboard or model change. An invalid index has row
// -1, which empties and disables the value field.
void StringListEditor::currentIndexChanged(const QModelIndex &current, const QModelIndex &)
{
    setCurrentIndex(current.row());
    updateUi();
}

void StringListEditor::currentValueChanged()
{
    setCurrentIndex(currentIndex());
    updateUi();
}

} // namespace qdesigner_internal
