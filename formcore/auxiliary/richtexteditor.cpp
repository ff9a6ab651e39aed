/*
 * Builds a dialog for editing rich text from an editor, a tool bar that acts on it, and OK and
 * Cancel buttons. The controls call the editor directly or through tool bar slots; in return the
 * editor's textChanged and stateChanged signals run updateActions(), which copies the format at
 * the cursor into the controls. The actions and combo boxes are connected through signals that
 * only a user's choice emits, so this refresh does not send their formats back to the editor.
 * Callers set the text, run showDialog() and then read text().
 */
#include "richtexteditor.h"
#include "dialoggeometry.h"
#include "resourceicon.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Names the group both for restoring and for saving the geometry; with two different names the
// saved geometry would not be found again.
const char settingsGroup[] = "RichTextDialog";

// The icon of an image of the form editor's resources.
QIcon formEditorIcon(const QString &name)
{
    // The last prefix ends in the start of a file name, not in a folder: "textbold.png" is looked
    // up there as designer_textbold.png.
    return qdesigner_internal::firstExistingIcon({":/quillsoft/formeditor/images/",
                                                  ":/quillsoft/formeditor/images/win/",
                                                  ":/quillsoft/formeditor/images/designer_"},
                                                 name);
}

// With a QActionGroup as parent the action joins that group by itself; the alignment actions rely
// on this to exclude each other.
QAction *makeCheckableAction(const QString &iconName, const QString &text, QObject *parent)
{
    auto *action = new QAction(parent);
    action->setIcon(formEditorIcon(iconName));
    action->setText(text);
    action->setCheckable(true);
    action->setChecked(false);
    return action;
}

} // namespace

namespace qdesigner_internal {

// ---------------- ColorAction

ColorAction::ColorAction(QObject *parent)
    : QAction(parent)
{
    setText(tr("Text Color"));
    setSwatchColor(Qt::black);
    connect(this, &QAction::triggered, this, &ColorAction::chooseColor);
}

// Shows a colour without emitting colorChanged(), so updateActions() can follow the cursor without
// recolouring the text. The early return also saves drawing the icon again while the colour stays
// the same.
void ColorAction::setSwatchColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    QPixmap pm(24, 24);
    QPainter painter(&pm);
    painter.fillRect(0, 0, 24, 24, c);
    // darker(200) halves the brightness, so a white swatch gets a grey rim, while the rim of a
    // black one stays black.
    painter.setPen(c.darker(200));
    painter.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(pm);
}

void ColorAction::chooseColor()
{
    const QColor col = QColorDialog::getColor(m_color, nullptr);
    if (col.isValid() && col != m_color) {
        setSwatchColor(col);
        emit colorChanged(m_color);
    }
}

// ---------------- RichTextEditorToolBar

RichTextEditorToolBar::RichTextEditorToolBar(QDesignerFormEditorInterface *core, RichTextEditor *editor,
                                             QWidget *parent)
    : QToolBar(parent),
      m_color_action(new ColorAction(this)),
      m_font_size_input(new QComboBox),
      m_font_family_input(new QFontComboBox),
      m_line_space_label(new QLabel),
      m_line_space_input(new QSpinBox),
      m_core(core),
      m_editor(editor)
{
    // textActivated fires only when the user picks an entry, so setCurrentIndex() in
    // updateActions() does not apply a font to the text. addWidget() gives the tool bar ownership
    // of the box, which was made without a parent.
    connect(m_font_family_input, &QFontComboBox::textActivated, this, &RichTextEditorToolBar::textFamily);
    addWidget(m_font_family_input);

    m_font_size_input->setEditable(false);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_font_size_input->addItem(QString::number(size));
    connect(m_font_size_input, &QComboBox::textActivated, this, &RichTextEditorToolBar::sizeInputActivated);
    addWidget(m_font_size_input);

    addSeparator();

    m_line_space_label->setText(tr("Line Space:"));
    addWidget(m_line_space_label);
    connect(m_line_space_input, &QSpinBox::valueChanged, this, &RichTextEditorToolBar::setLineSpace);
    addWidget(m_line_space_input);

    addSeparator();

    m_bold_action = makeCheckableAction(QStringLiteral("textbold.png"), tr("Bold"), this);
    // triggered, unlike toggled, is silent when updateActions() calls setChecked(), so moving the
    // cursor does not reformat the text.
    connect(m_bold_action, &QAction::triggered, editor, &RichTextEditor::setFontBold);
    m_bold_action->setShortcut(QKeySequence(tr("CTRL+B")));
    addAction(m_bold_action);

    m_italic_action = makeCheckableAction(QStringLiteral("textitalic.png"), tr("Italic"), this);
    connect(m_italic_action, &QAction::triggered, editor, &QTextEdit::setFontItalic);
    m_italic_action->setShortcut(QKeySequence(tr("CTRL+I")));
    addAction(m_italic_action);

    m_underline_action = makeCheckableAction(QStringLiteral("textunder.png"), tr("Underline"), this);
    connect(m_underline_action, &QAction::triggered, editor, &QTextEdit::setFontUnderline);
    m_underline_action->setShortcut(QKeySequence(tr("CTRL+U")));
    addAction(m_underline_action);

    addSeparator();

    auto *alignGroup = new QActionGroup(this);
    alignGroup->setExclusive(true);
    connect(alignGroup, &QActionGroup::triggered, this, &RichTextEditorToolBar::alignmentActionTriggered);
    m_align_left_action = makeCheckableAction(QStringLiteral("textleft.png"), tr("Left Align"), alignGroup);
    addAction(m_align_left_action);
    m_align_center_action = makeCheckableAction(QStringLiteral("textcenter.png"), tr("Center"), alignGroup);
    addAction(m_align_center_action);
    m_align_right_action = makeCheckableAction(QStringLiteral("textright.png"), tr("Right Align"), alignGroup);
    addAction(m_align_right_action);
    m_align_justify_action = makeCheckableAction(QStringLiteral("textjustify.png"), tr("Justify"), alignGroup);
    addAction(m_align_justify_action);

    addSeparator();

    // Superscript and subscript stay outside any exclusive group, because both may be off for
    // normal text; their slots uncheck each other instead.
    m_valign_sup_action = makeCheckableAction(QStringLiteral("textsuperscript.png"), tr("Superscript"), this);
    connect(m_valign_sup_action, &QAction::triggered, this, &RichTextEditorToolBar::setVAlignSuper);
    addAction(m_valign_sup_action);

    m_valign_sub_action = makeCheckableAction(QStringLiteral("textsubscript.png"), tr("Subscript"), this);
    connect(m_valign_sub_action, &QAction::triggered, this, &RichTextEditorToolBar::setVAlignSub);
    addAction(m_valign_sub_action);

    addSeparator();

    connect(m_color_action, &ColorAction::colorChanged, this, &RichTextEditorToolBar::colorChanged);
    addAction(m_color_action);

    connect(editor, &QTextEdit::textChanged, this, &RichTextEditorToolBar::updateActions);
    connect(editor, &RichTextEditor::stateChanged, this, &RichTextEditorToolBar::updateActions);

    updateActions();
}

void RichTextEditorToolBar::alignmentActionTriggered(QAction *action)
{
    if (!m_editor)
        return;
    Qt::Alignment newAlignment;
    if (action == m_align_left_action)
        newAlignment = Qt::AlignLeft;
    else if (action == m_align_center_action)
        newAlignment = Qt::AlignCenter;
    else if (action == m_align_right_action)
        newAlignment = Qt::AlignRight;
    else
        newAlignment = Qt::AlignJustify;
    m_editor->setAlignment(newAlignment);
}

void RichTextEditorToolBar::colorChanged(const QColor &color)
{
    if (!m_editor)
        return;
    m_editor->selectAll();
    m_editor->setTextColor(color);
    m_editor->setFocus();
}

void RichTextEditorToolBar::sizeInputActivated(const QString &size)
{
    if (!m_editor)
        return;
    bool ok;
    const int value = size.toInt(&ok);
    if (!ok)
        return;
    m_editor->setFontPointSize(value);
    m_editor->setFocus();
}

void RichTextEditorToolBar::setVAlignSuper(bool super)
{
    if (!m_editor)
        return;
    // The format holds the vertical alignment alone, so merging it leaves font, size and colour as
    // they are. Switching the action off merges AlignNormal.
    QTextCharFormat charFormat;
    charFormat.setVerticalAlignment(super ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
    m_editor->mergeCurrentCharFormat(charFormat);
    // setChecked() does not emit triggered, so setVAlignSub() does not run and cannot undo the
    // alignment just merged.
    m_valign_sub_action->setChecked(false);
}

void RichTextEditorToolBar::setVAlignSub(bool sub)
{
    if (!m_editor)
        return;
    QTextCharFormat charFormat;
    charFormat.setVerticalAlignment(sub ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
    m_editor->mergeCurrentCharFormat(charFormat);
    m_valign_sup_action->setChecked(false);
}

void RichTextEditorToolBar::textFamily(const QString &family)
{
    if (!m_editor)
        return;
    m_editor->setFontFamily(family);
    m_editor->setFocus();
}

void RichTextEditorToolBar::setLineSpace(int value)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Starts from the block's present format, since setBlockFormat() replaces the whole format and
    // would otherwise drop alignment and indents. The value is stored as the top margin, the space
    // above the paragraph, and updateActions() reads it back from there.
    QTextBlockFormat blockFormat = cursor.blockFormat();
    blockFormat.setTopMargin(qreal(value));
    cursor.setBlockFormat(blockFormat);
    m_editor->setTextCursor(cursor);
}

void RichTextEditorToolBar::updateActions()
{
    if (!m_editor) {
        setEnabled(false);
        return;
    }

    const Qt::Alignment alignment = m_editor->alignment();
    const QTextCursor cursor = m_editor->textCursor();
    const QTextCharFormat charFormat = cursor.charFormat();
    const QFont font = charFormat.font();
    const QTextCharFormat::VerticalAlignment valign = charFormat.verticalAlignment();

    // The alignment is a set of flags, so bits are tested: AlignCenter, as set by
    // alignmentActionTriggered(), contains AlignHCenter. Checking one action unchecks the others
    // through the exclusive group.
    if (alignment & Qt::AlignLeft)
        m_align_left_action->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_align_right_action->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_align_center_action->setChecked(true);
    else
        m_align_justify_action->setChecked(true);

    // Any weight above normal counts as bold, so a medium or demi-bold font checks the action as
    // well.
    m_bold_action->setChecked(font.weight() > QFont::Normal);
    m_italic_action->setChecked(font.style() != QFont::StyleNormal);
    m_underline_action->setChecked(font.underline());
    m_valign_sup_action->setChecked(valign == QTextCharFormat::AlignSuperScript);
    m_valign_sub_action->setChecked(valign == QTextCharFormat::AlignSubScript);

    const int familyIndex = m_font_family_input->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (familyIndex != -1)
        m_font_family_input->setCurrentIndex(familyIndex);
    // A font sized in pixels has a point size of -1, which matches no entry. The box then keeps
    // its last value, as the family box does for a family it does not list.
    const int sizeIndex = m_font_size_input->findText(QString::number(font.pointSize()),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (sizeIndex != -1)
        m_font_size_input->setCurrentIndex(sizeIndex);

    m_line_space_input->setValue(int(cursor.blockFormat().topMargin()));

    m_color_action->setSwatchColor(m_editor->textColor());
}

// ---------------- RichTextEditor

RichTextEditor::RichTextEditor(QWidget *parent)
    : QTextEdit(parent)
{
    // Both signals are needed: the format can change without a cursor move, and a move to another
    // paragraph can change alignment or margin while the character format stays the same.
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RichTextEditor::stateChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::stateChanged);
}

// With a null parent the tool bar belongs to the caller; RichTextEditorDialog hands it to its
// layout, which reparents it.
QToolBar *RichTextEditor::makeToolBar(QDesignerFormEditorInterface *core, QWidget *parent)
{
    return new RichTextEditorToolBar(core, this, parent);
}

void RichTextEditor::setFontBold(bool b)
{
    setFontWeight(b ? QFont::Bold : QFont::Normal);
}

void RichTextEditor::setFontPointSize(double d)
{
    QTextEdit::setFontPointSize(qreal(d));
}

void RichTextEditor::setText(const QString &text)
{
    // mightBeRichText() only guesses from the look of the text: "<b>x</b>" is loaded as HTML,
    // while "a < b" stays plain.
    if (Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
}

void RichTextEditor::applyDefaultFont(const QFont &font)
{
    document()->setDefaultFont(font);
    // pointSize() is -1 for a font sized in pixels; QFontInfo then supplies the point size of the
    // font really in use.
    if (font.pointSize() > 0)
        setFontPointSize(font.pointSize());
    else
        setFontPointSize(QFontInfo(font).pointSize());
    // Runs updateActions() through its connection, so the tool bar shows the new font.
    emit textChanged();
}

QString RichTextEditor::text(Qt::TextFormat format) const
{
    // 3 was the toolkit's logical text format: plain text as well.
    switch (int(format)) {
    case Qt::PlainText:
    case 3:
        return toPlainText();
    default:
        break;
    }
    return toHtml();
}

// ---------------- RichTextEditorDialog

RichTextEditorDialog::RichTextEditorDialog(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDialog(parent), m_editor(new RichTextEditor), m_core(core)
{
    setWindowTitle(tr("Edit text"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Pasted or dropped rich text arrives as plain text. setHtml() is not affected, so setText()
    // can still load formatted text.
    m_editor->setAcceptRichText(false);

    QToolBar *tools = m_editor->makeToolBar(core);
    tools->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto *editorWidget = new QWidget;
    auto *editorLayout = new QVBoxLayout(editorWidget);
    // The tool bar and the editor were made without a parent; the layouts make them descendants of
    // the dialog, which then deletes them.
    editorLayout->addWidget(tools);
    editorLayout->addWidget(m_editor);

    auto *buttonBox = new QDialogButtonBox(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
    ok->setText(tr("&OK"));
    ok->setDefault(true);
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(editorWidget);
    layout->addWidget(buttonBox);

    m_editor->setFocus();

    restoreDialogGeometry(m_core, this, QLatin1String(settingsGroup));
}

RichTextEditorDialog::~RichTextEditorDialog()
{
    // This body runs before QWidget's destructor, so the geometry is still there to read.
    saveDialogGeometry(m_core, this, QLatin1String(settingsGroup));
}

int RichTextEditorDialog::showDialog()
{
    // With everything selected, the first typed character replaces the text. Text and font must be
    // set before this call, because exec() returns only when the dialog is closed; its result
    // tells OK from Cancel.
    m_editor->selectAll();
    m_editor->setFocus();
    return exec();
}

void RichTextEditorDialog::setDefaultFont(const QFont &font)
{
    m_editor->applyDefaultFont(font);
}

void RichTextEditorDialog::setText(const QString &text)
{
    m_editor->setText(text);
}

QString RichTextEditorDialog::text(Qt::TextFormat format) const
{
    return m_editor->text(format);
}

} // namespace qdesigner_internal
