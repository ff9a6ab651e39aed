/*
 * Edits a string property in a line edit and keeps the unescaped value beside it in m_cachedText.
 * setText encodes a value for display; a change in the line edit comes back through
 * slotTextChanged, which decodes it, updates the cached value and emits textChanged. The
 * validation mode decides whether the two conversions use escapes and which validator and
 * completer are installed, so a mode change has to write the cached value again. Input that is not
 * yet acceptable is shown in red.
 */
#include "textpropertyeditor.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QResizeEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QMenu>

namespace {

const char newLineEscape[] = "\\n";

// Entries offered while a URL is typed; one list for the whole program.
const QStringList &urlCompletions()
{
    static const QStringList completions{
        QStringLiteral("about:blank"),
        QStringLiteral("http://"),
        QStringLiteral("http://www."),
        QStringLiteral("http://www.orvane.com/"),
        QStringLiteral("file://"),
        QStringLiteral("ftp://"),
        QStringLiteral("data:"),
        QStringLiteral("data:text/html,"),
        QStringLiteral("qrc:/"),
    };
    return completions;
}

// Replaces one text by another in everything typed or pasted, so that a
// line break never reaches a single-line edit.
class ReplacementValidator : public QValidator
{
public:
    ReplacementValidator(QObject *parent, const QString &replaced, const QString &replacement)
        : QValidator(parent), m_replaced(replaced), m_replacement(replacement)
    {
    }

    void fixup(QString &input) const override
    {
        input.replace(m_replaced, m_replacement, Qt::CaseSensitive);
    }

    // The line edit takes over the text as changed here. In multi-line modes a pasted break
    // becomes the two-character escape, which editorStringToString later turns back into a break;
    // in single-line mode it becomes a space. Neither replacement contains a break, so validating
    // again changes nothing.
    State validate(QString &input, int & /*pos*/) const override
    {
        fixup(input);
        return Acceptable;
    }

private:
    const QString m_replaced;
    const QString m_replacement;
};

// Marks incomplete URLs as intermediate and completes a typed address on
// fix-up. Nothing typed is ever refused.
class UrlValidator : public QValidator
{
public:
    UrlValidator(QCompleter *completer, QObject *parent)
        : QValidator(parent), m_completer(completer)
    {
    }

    // Intermediate input can be typed but is shown in red, and the line edit tries fixup on it
    // when editing ends. "http:" has neither host nor path and "index.html" has no scheme, so both
    // are intermediate; "about:blank" passes because its path is "blank".
    State validate(QString &input, int & /*pos*/) const override
    {
        if (input.isEmpty())
            return Acceptable;
        const QUrl url(input, QUrl::StrictMode);
        if (!url.isValid() || url.isEmpty())
            return Intermediate;
        if (url.scheme().isEmpty())
            return Intermediate;
        if (url.host().isEmpty() && url.path().isEmpty())
            return Intermediate;
        return Acceptable;
    }

    void fixup(QString &input) const override
    {
        // The user is still choosing a completion.
        if (m_completer && m_completer->popup() && m_completer->popup()->isVisible())
            return;
        input = guessUrlFromString(input).toString(QUrl::None);
    }

private:
    // Tries several readings in order and takes the first that fits: text with a scheme, a
    // resource path, an existing file, then a host name with a dot. The file test must come before
    // the host test, because a file called "index.html" also has a dot and would become an http
    // address.
    static QUrl guessUrlFromString(const QString &input)
    {
        const QString trimmed = input.trimmed();

        static const QRegularExpression schemePattern(
            QRegularExpression::anchoredPattern(QStringLiteral("^[a-zA-Z]+\\:.*")));
        const bool hasScheme = schemePattern.match(trimmed).hasMatch();
        if (hasScheme) {
            const QUrl url(trimmed, QUrl::TolerantMode);
            if (url.isValid())
                return url;
        }

        if (input.startsWith(QLatin1String(":/")))
            return QUrl(QLatin1String("qrc") + input);

        if (QFile::exists(trimmed))
            return QUrl::fromLocalFile(trimmed);

        if (!hasScheme) {
            const int dotIndex = trimmed.indexOf(QLatin1Char('.'));
            if (dotIndex != -1) {
                const QString prefix = trimmed.left(dotIndex).toLower();
                const QString scheme = prefix == QLatin1String("ftp") ? prefix : QStringLiteral("http");
                const QUrl url(scheme + QLatin1String("://") + trimmed, QUrl::TolerantMode);
                if (url.isValid())
                    return url;
            }
        }

        return QUrl(input, QUrl::TolerantMode);
    }

    // Guarded because the line edit deletes its old completer when a new one is set. If URL mode
    // is set twice in a row, that happens while the old validator is still installed.
    QPointer<QCompleter> m_completer;
};

} // namespace

namespace qdesigner_internal {

// ---------------- PropertyLineEdit

PropertyLineEdit::PropertyLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool PropertyLineEdit::event(QEvent *e)
{
    // Let Ctrl+A select the text instead of triggering an application shortcut.
    if (e->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->modifiers() & Qt::ControlModifier) && ke->key() == Qt::Key_A) {
            ke->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

// Inserts the escape, not a real break; the owner decodes it when the line edit reports the
// change. setText moves the cursor to the end, so it is put back behind the two new characters:
// with the cursor at 2 in "abcd", the text becomes "ab\ncd" and the cursor goes to 4.
void PropertyLineEdit::insertNewLine()
{
    const int position = cursorPosition();
    QString t = text();
    t.insert(position, QLatin1String(newLineEscape));
    setText(t);
    setCursorPosition(position + 2);
    setFocus(Qt::OtherFocusReason);
}

void PropertyLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (m_wantNewLine) {
        menu->addSeparator();
        QAction *nlAction = menu->addAction(tr("Insert line break"));
        connect(nlAction, &QAction::triggered, this, &PropertyLineEdit::insertNewLine);
    }
    menu->exec(event->globalPos());
    delete menu;
}

// ---------------- TextPropertyEditor

TextPropertyEditor::TextPropertyEditor(QWidget *parent, EmbeddingMode embeddingMode,
                                       TextPropertyValidationMode validationMode)
    : QWidget(parent),
      m_validationMode(SingleLineValidation),
      m_lineEdit(new PropertyLineEdit(this))
{
    switch (embeddingMode) {
    case NoEmbedding:
        break;
    case TreeViewEmbedding:
        m_lineEdit->setFrame(false);
        break;
    case InPlaceEmbedding:
        m_lineEdit->setFrame(false);
        if (parentWidget())
            m_lineEdit->setBackgroundRole(parentWidget()->backgroundRole());
        break;
    }

    setFocusProxy(m_lineEdit);

    connect(m_lineEdit, &QLineEdit::editingFinished, this, &TextPropertyEditor::editingFinished);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &TextPropertyEditor::slotTextChanged);

    // Comes last because it writes to the line edit. The value is still empty, so no textChanged
    // goes out.
    setTextPropertyValidationMode(validationMode);
}

TextPropertyEditor::~TextPropertyEditor()
{
    // The line edit is deleted after this part of the object is gone, and
    // losing the focus on its way out would report to it.
    m_lineEdit->disconnect(this);
}

void TextPropertyEditor::replaceValidator(QValidator *validator)
{
    // Validators made here are children of the line edit; drop the one replaced.
    const QValidator *old = m_lineEdit->validator();
    m_lineEdit->setValidator(validator);
    if (old && old != validator && old->parent() == m_lineEdit)
        delete old;
}

void TextPropertyEditor::replaceCompleter(QCompleter *completer)
{
    // The line edit deletes a replaced completer that is its child.
    m_lineEdit->setCompleter(completer);
}

void TextPropertyEditor::setTextPropertyValidationMode(TextPropertyValidationMode vm)
{
    m_validationMode = vm;
    m_lineEdit->setWantNewLine(multiLine(vm));
    switch (vm) {
    case MultiLineValidation:
    case RichTextValidation:
        replaceValidator(new ReplacementValidator(m_lineEdit, QStringLiteral("\n"), QLatin1String(newLineEscape)));
        replaceCompleter(nullptr);
        break;
    case StyleSheetValidation:
        break;
    case SingleLineValidation:
        replaceValidator(new ReplacementValidator(m_lineEdit, QStringLiteral("\n"), QStringLiteral(" ")));
        replaceCompleter(nullptr);
        break;
    case ObjectNameValidation:
        // One leading letter or underscore plus at most 1023 more characters limits a name to
        // 1024. "_a9" passes, while "9a" is refused.
        setRegExpValidator(QStringLiteral("[_a-zA-Z][_a-zA-Z0-9]{0,1023}"));
        replaceCompleter(nullptr);
        break;
    case ScopedObjectNameValidation:
        setRegExpValidator(QStringLiteral("[_a-zA-Z:][_a-zA-Z0-9:]{0,1023}"));
        replaceCompleter(nullptr);
        break;
    case UrlValidation: {
        auto *completer = new QCompleter(urlCompletions(), m_lineEdit);
        replaceCompleter(completer);
        replaceValidator(new UrlValidator(completer, m_lineEdit));
        break;
    }
    }

    setFocusProxy(m_lineEdit);
    // Shows the same value under the new mode. It has to come from the cache, since the text in
    // the line edit is still encoded for the old mode.
    setText(m_cachedText);
    markIntermediateState();
}

void TextPropertyEditor::setRegExpValidator(const QString &pattern)
{
    // The validator matches the pattern against the whole input, so the pattern needs no anchors.
    const QRegularExpression regExp(pattern);
    replaceValidator(new QRegularExpressionValidator(regExp, m_lineEdit));
}

QString TextPropertyEditor::text() const
{
    return m_cachedText;
}

void TextPropertyEditor::markIntermediateState()
{
    // An empty palette drops the red and brings back the inherited colours. Red is set for the
    // active colour group only, so it does not show in an inactive window.
    if (m_lineEdit->hasAcceptableInput()) {
        m_lineEdit->setPalette(QPalette());
    } else {
        QPalette palette = m_lineEdit->palette();
        palette.setColor(QPalette::Active, QPalette::Text, Qt::red);
        m_lineEdit->setPalette(palette);
    }
}

void TextPropertyEditor::setText(const QString &text)
{
    // Stored directly because the line edit reports nothing when its displayed text stays the
    // same. When the text does change, slotTextChanged runs inside the next call, so textChanged
    // is also emitted for values set by code.
    m_cachedText = text;
    m_lineEdit->setText(stringToEditorString(text, m_validationMode));
    markIntermediateState();
}

void TextPropertyEditor::slotTextChanged(const QString &text)
{
    m_cachedText = editorStringToString(text, m_validationMode);
    markIntermediateState();
    emit textChanged(m_cachedText);
}

void TextPropertyEditor::selectAll()
{
    m_lineEdit->selectAll();
}

void TextPropertyEditor::clear()
{
    // The cached value is emptied through slotTextChanged, not here.
    m_lineEdit->clear();
}

void TextPropertyEditor::setAlignment(Qt::Alignment alignment)
{
    m_lineEdit->setAlignment(alignment);
}

bool TextPropertyEditor::hasAcceptableInput() const
{
    return m_lineEdit->hasAcceptableInput();
}

void TextPropertyEditor::installEventFilter(QObject *filterObject)
{
    if (m_lineEdit)
        m_lineEdit->installEventFilter(filterObject);
}

QSize TextPropertyEditor::sizeHint() const
{
    return m_lineEdit->sizeHint();
}

QSize TextPropertyEditor::minimumSizeHint() const
{
    return m_lineEdit->minimumSizeHint();
}

void TextPropertyEditor::resizeEvent(QResizeEvent *event)
{
    // No layout manages the line edit, so it is made to fill the widget by hand.
    m_lineEdit->resize(event->size());
}

// Values of these modes may hold real line breaks and are shown with escapes. In the other modes
// both conversions return the text unchanged, so a backslash stays single.
bool TextPropertyEditor::multiLine(TextPropertyValidationMode validationMode)
{
    return validationMode == MultiLineValidation || validationMode == RichTextValidation
        || validationMode == StyleSheetValidation;
}

// A value of a\b, a line break and c is shown as a\\b\nc. If breaks were replaced first, their
// backslash would be doubled too, and decoding would give a backslash and an n instead of a break.
QString TextPropertyEditor::stringToEditorString(const QString &s, TextPropertyValidationMode validationMode)
{
    if (s.isEmpty() || !multiLine(validationMode))
        return s;
    QString rc = s;
    // Protect the backslashes already there before introducing new ones.
    rc.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    rc.replace(QLatin1Char('\n'), QLatin1String(newLineEscape));
    return rc;
}

// Undoes stringToEditorString in one pass from left to right. In \\n the first backslash is
// removed and the second stepped over, so the n stays a letter, while a plain \n becomes a break.
// Before any other character the backslash is dropped: \t gives t.
QString TextPropertyEditor::editorStringToString(const QString &s, TextPropertyValidationMode validationMode)
{
    if (s.isEmpty() || !multiLine(validationMode))
        return s;
    QString rc = s;
    int pos = 0;
    while (true) {
        pos = rc.indexOf(QLatin1Char('\\'), pos);
        // A single backslash at the very end has nothing to escape and is kept, as happens while
        // an escape is being typed.
        if (pos < 0 || pos == rc.size() - 1)
            break;
        if (rc.at(pos + 1) == QLatin1Char('n'))
            rc[pos + 1] = QLatin1Char('\n');
        rc.remove(pos, 1);
        ++pos; // past the character that followed the backslash
    }
    return rc;
}

} // namespace qdesigner_internal
