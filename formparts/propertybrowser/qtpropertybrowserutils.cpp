/*
 * Draws small previews and texts for brushes, colours and fonts, keeps a table of cursor shapes,
 * and implements two in-place editors, one for booleans and one for key sequences. The cursor
 * table is filled once, in its constructor, and then answers look-ups in both directions between
 * shape and value. Both editors wrap a standard child widget: the boolean editor forwards the
 * check box's signal, while the key editor keeps its line edit read-only, records key presses
 * itself and writes the resulting text back.
 */
#include "qtpropertybrowserutils.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

// ------------------------------------------------------- QtPropertyBrowserUtils

QPixmap QtPropertyBrowserUtils::brushValuePixmap(const QBrush &brush)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared to transparent before painting.
    img.fill(0);

    QPainter painter(&img);
    // Source mode writes the brush's alpha into the image instead of blending it with what is
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, img.width(), img.height(), brush);
    QColor color = brush.color();
    // A translucent colour gets an opaque square in the middle, pixels 4 to 11 both ways, so the
    // preview shows the colour with and without its transparency.
    if (color.alpha() != 255) {
        QBrush opaqueBrush = brush;
        color.setAlpha(255);
        opaqueBrush.setColor(color);
        painter.fillRect(img.width() / 4, img.height() / 4, img.width() / 2, img.height() / 2, opaqueBrush);
    }
    painter.end();
    return QPixmap::fromImage(img);
}

QIcon QtPropertyBrowserUtils::brushValueIcon(const QBrush &brush)
{
    return QIcon(brushValuePixmap(brush));
}

// Pure red gives "[255, 0, 0] ", trailing space included. Alpha is not part of the text.
QString QtPropertyBrowserUtils::colorValueText(const QColor &color)
{
    return QCoreApplication::translate("QtPropertyBrowserUtils", "[%1, %2, %3] ")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QPixmap QtPropertyBrowserUtils::fontValuePixmap(const QFont &font)
{
    QFont f = font;
    // The fixed size is set on a copy, so previews differ by typeface and style and not by the
    // font's own size.
    f.setPointSize(13);
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(f);
    QTextOption t;
    t.setAlignment(Qt::AlignCenter);
    p.drawText(QRect(0, 0, 16, 16), QString(QLatin1Char('A')), t);
    p.end();
    return QPixmap::fromImage(img);
}

QIcon QtPropertyBrowserUtils::fontValueIcon(const QFont &font)
{
    return QIcon(fontValuePixmap(font));
}

// A font sized in pixels reports a point size of -1, and that number then appears in the text.
QString QtPropertyBrowserUtils::fontValueText(const QFont &font)
{
    return QCoreApplication::translate("QtPropertyBrowserUtils", "[%1, %2]")
        .arg(font.family())
        .arg(font.pointSize());
}

// ------------------------------------------------------------ QtCursorDatabase

QtCursorDatabase::QtCursorDatabase()
{
    struct Entry
    {
        Qt::CursorShape shape;
        const char *name;
    };
    // Row order defines the values: Arrow gets 0, Up Arrow 1, Cross 2. A row inserted in the
    // middle renumbers the rows after it. The macro merely marks the names for translation.
    static const Entry entries[] = {
        {Qt::ArrowCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Arrow")},
        {Qt::UpArrowCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Up Arrow")},
        {Qt::CrossCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Cross")},
        {Qt::WaitCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Wait")},
        {Qt::IBeamCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "IBeam")},
        {Qt::SizeVerCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Size Vertical")},
        {Qt::SizeHorCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Size Horizontal")},
        {Qt::SizeFDiagCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Size Backslash")},
        {Qt::SizeBDiagCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Size Slash")},
        {Qt::SizeAllCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Size All")},
        {Qt::BlankCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Blank")},
        {Qt::SplitVCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Split Vertical")},
        {Qt::SplitHCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Split Horizontal")},
        {Qt::PointingHandCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Pointing Hand")},
        {Qt::ForbiddenCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Forbidden")},
        {Qt::OpenHandCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Open Hand")},
        {Qt::ClosedHandCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Closed Hand")},
        {Qt::WhatsThisCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "What's This")},
        {Qt::BusyCursor, QT_TRANSLATE_NOOP("QtCursorDatabase", "Busy")},
    };
    for (const Entry &e : entries) {
        const QPixmap pixmap = shapePixmap(e.shape);
        // The names are translated at this point, so the table keeps the language in force when it
        // was built. A shape with a null pixmap still gets its entry, with a null icon.
        addShape(e.shape, QCoreApplication::translate("QtCursorDatabase", e.name),
                 pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
}

// A shape that is already present keeps its first entry; the repeated call changes nothing.
void QtCursorDatabase::addShape(Qt::CursorShape shape, const QString &name, const QIcon &icon)
{
    if (m_valueByShape.contains(shape))
        return;
    // Taken before the append, so the value equals the index of the name in m_names.
    // cursorToShapeName() indexes the list by it.
    const int value = int(m_names.count());
    m_names.append(name);
    m_icons.insert(value, icon);
    m_shapeByValue.insert(value, shape);
    m_valueByShape.insert(shape, value);
}

QStringList QtCursorDatabase::shapeNames() const { return m_names; }
QMap<int, QIcon> QtCursorDatabase::shapeIcons() const { return m_icons; }

// An unknown value gives a default QCursor, which is the arrow.
QCursor QtCursorDatabase::cursorForValue(int value) const
{
    const auto it = m_shapeByValue.constFind(value);
    return it != m_shapeByValue.cend() ? QCursor(it.value()) : QCursor();
}

// Returns -1 for a shape outside the table, such as a bitmap cursor. The two look-ups below turn
// that into an empty name or a null icon.
int QtCursorDatabase::valueForCursor(const QCursor &cursor) const
{
    return m_valueByShape.value(cursor.shape(), -1);
}

QString QtCursorDatabase::cursorToShapeName(const QCursor &cursor) const
{
    const int value = valueForCursor(cursor);
    return value >= 0 ? m_names.at(value) : QString();
}

QIcon QtCursorDatabase::cursorToShapeIcon(const QCursor &cursor) const
{
    const int value = valueForCursor(cursor);
    return value >= 0 ? m_icons.value(value) : QIcon();
}

// ------------------------------------------------------------------ QtBoolEdit

QtBoolEdit::QtBoolEdit(QWidget *parent)
    : QWidget(parent), m_checkBox(new QCheckBox(this))
{
    auto *lt = new QHBoxLayout;
    // The 4-pixel gap sits on the side where reading starts, hence on the right in a right-to-left
    // application.
    if (QApplication::layoutDirection() == Qt::LeftToRight)
        lt->setContentsMargins(4, 0, 0, 0);
    else
        lt->setContentsMargins(0, 0, 4, 0);
    lt->addWidget(m_checkBox);
    setLayout(lt);
    // Since toggled() is only passed on from the check box, blocking the check box's signals
    // silences it too.
    connect(m_checkBox, &QCheckBox::toggled, this, &QtBoolEdit::toggled);
    setFocusProxy(m_checkBox);
}

void QtBoolEdit::updateText()
{
    m_checkBox->setText(m_checkBox->isChecked() ? tr("True") : tr("False"));
}

void QtBoolEdit::setTextVisible(bool textVisible)
{
    if (m_textVisible == textVisible)
        return;
    m_textVisible = textVisible;
    if (m_textVisible)
        updateText();
    else
        m_checkBox->setText(QString());
}

Qt::CheckState QtBoolEdit::checkState() const { return m_checkBox->checkState(); }
void QtBoolEdit::setCheckState(Qt::CheckState state) { m_checkBox->setCheckState(state); }
bool QtBoolEdit::isChecked() const { return m_checkBox->isChecked(); }

// Refreshes the caption directly and not through the signal, so it also works while toggle signals
// are blocked.
void QtBoolEdit::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
    if (m_textVisible)
        updateText();
}

bool QtBoolEdit::blockToggleSignals(bool block)
{
    return m_checkBox->blockSignals(block);
}

// Extends the click area to the whole widget. The test is for the left button alone: with another
// button held as well, the event goes to the base class. click() acts like a user's click, so
// toggled() is emitted.
void QtBoolEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton) {
        m_checkBox->click();
        event->accept();
    } else {
        QWidget::mousePressEvent(event);
    }
}

// ------------------------------------------------------------ QtKeySequenceEdit

QtKeySequenceEdit::QtKeySequenceEdit(QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_lineEdit);
    layout->setContentsMargins(0, 0, 0, 0);
    // The filter lets eventFilter() replace the line edit's context menu.
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setReadOnly(true);
    // Clicking the line edit focuses this widget instead, because keyPressEvent() here does the
    // recording.
    m_lineEdit->setFocusProxy(this);
    setFocusPolicy(m_lineEdit->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
}

bool QtKeySequenceEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_lineEdit && e->type() == QEvent::ContextMenu) {
        auto *c = static_cast<QContextMenuEvent *>(e);
        QMenu *menu = m_lineEdit->createStandardContextMenu();
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            // Keys are data in this editor, so the menu's edit actions lose their shortcuts and
            // the hint after the tab: "&Copy\tCtrl+C" becomes "&Copy".
            action->setShortcut(QKeySequence());
            QString actionString = action->text();
            const int pos = int(actionString.lastIndexOf(QLatin1Char('\t')));
            if (pos > 0)
                actionString.truncate(pos);
            action->setText(actionString);
        }
        // Both insertions go before the former first entry, giving Clear Shortcut, separator, old
        // entries. With a null action they are appended.
        QAction *actionBefore = actions.isEmpty() ? nullptr : actions.first();
        auto *clearAction = new QAction(tr("Clear Shortcut"), menu);
        menu->insertAction(actionBefore, clearAction);
        menu->insertSeparator(actionBefore);
        clearAction->setEnabled(!m_keySequence.isEmpty());
        connect(clearAction, &QAction::triggered, this, &QtKeySequenceEdit::slotClearShortcut);
        menu->exec(c->globalPos());
        // The menu belongs to the caller, and clearAction goes with it as its child.
        delete menu;
        e->accept();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// setKeySequence() emits nothing, so the user's clearing is announced here.
void QtKeySequenceEdit::slotClearShortcut()
{
    if (m_keySequence.isEmpty())
        return;
    setKeySequence(QKeySequence());
    emit keySequenceChanged(m_keySequence);
}

void QtKeySequenceEdit::handleKeyEvent(QKeyEvent *e)
{
    // A modifier pressed alone is not recorded; it counts once another key arrives with it.
    int nextKey = e->key();
    if (nextKey == Qt::Key_Control || nextKey == Qt::Key_Shift || nextKey == Qt::Key_Meta
        || nextKey == Qt::Key_Alt || nextKey == Qt::Key_Super_L || nextKey == Qt::Key_AltGr)
        return;

    nextKey |= translateModifiers(e->modifiers(), e->text());
    int k0 = m_keySequence[0].toCombined();
    int k1 = m_keySequence[1].toCombined();
    int k2 = m_keySequence[2].toCombined();
    int k3 = m_keySequence[3].toCombined();
    // m_num is the slot for the next key, and the slots after it are cleared. Ctrl+K then Ctrl+C
    // fills slots 0 and 1; after a fourth key m_num wraps to 0, so a fifth starts a new sequence.
    switch (m_num) {
    case 0:
        k0 = nextKey;
        k1 = 0;
        k2 = 0;
        k3 = 0;
        break;
    case 1:
        k1 = nextKey;
        k2 = 0;
        k3 = 0;
        break;
    case 2:
        k2 = nextKey;
        k3 = 0;
        break;
    default:
        k3 = nextKey;
        break;
    }
    ++m_num;
    if (m_num > 3)
        m_num = 0;
    m_keySequence = QKeySequence(k0, k1, k2, k3);
    m_lineEdit->setText(m_keySequence.toString(QKeySequence::NativeText));
    e->accept();
    emit keySequenceChanged(m_keySequence);
}

// Meant for changes from outside: no signal is emitted, and recording restarts at the first slot.
// An equal sequence returns early and leaves a recording in progress undisturbed.
void QtKeySequenceEdit::setKeySequence(const QKeySequence &sequence)
{
    if (sequence == m_keySequence)
        return;
    m_num = 0;
    m_keySequence = sequence;
    m_lineEdit->setText(m_keySequence.toString(QKeySequence::NativeText));
}

int QtKeySequenceEdit::translateModifiers(Qt::KeyboardModifiers state, const QString &text) const
{
    int result = 0;
    // Shift is dropped when it already shaped the character: Shift+1 may arrive as "!", which
    // needs no Shift, while Shift+A keeps it because "A" is a letter. The empty test must come
    // first, as at(0) needs a character.
    if ((state & Qt::ShiftModifier)
        && (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isLetter() || text.at(0).isSpace()))
        result |= int(Qt::SHIFT);
    if (state & Qt::ControlModifier)
        result |= int(Qt::CTRL);
    if (state & Qt::MetaModifier)
        result |= int(Qt::META);
    if (state & Qt::AltModifier)
        result |= int(Qt::ALT);
    return result;
}

// The line edit does not hold the focus itself, so it is handed the event to draw its focused
// state.
void QtKeySequenceEdit::focusInEvent(QFocusEvent *e)
{
    m_lineEdit->event(e);
    m_lineEdit->selectAll();
    QWidget::focusInEvent(e);
}

void QtKeySequenceEdit::focusOutEvent(QFocusEvent *e)
{
    // Leaving the editor ends the recording; the next key after returning starts a new sequence.
    m_num = 0;
    m_lineEdit->event(e);
    QWidget::focusOutEvent(e);
}

void QtKeySequenceEdit::keyPressEvent(QKeyEvent *e)
{
    handleKeyEvent(e);
    // Accepts lone modifiers too, which handleKeyEvent() leaves untouched, so they do not travel
    // on to the parent.
    e->accept();
}

void QtKeySequenceEdit::keyReleaseEvent(QKeyEvent *e)
{
    m_lineEdit->event(e);
}

bool QtKeySequenceEdit::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut || e->type() == QEvent::ShortcutOverride
        || e->type() == QEvent::KeyRelease) {
        // Accepting a shortcut override tells Qt that the key is wanted here, so it arrives as a
        // key press to record instead of triggering a shortcut elsewhere.
        e->accept();
        return true;
    }
    return QWidget::event(e);
}
