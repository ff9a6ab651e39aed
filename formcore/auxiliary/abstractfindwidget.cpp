/*
 * Builds a find bar and turns user input into search requests, leaving the search itself to the
 * subclass's searchStep. Typing and toggling a box search again without skipping the current
 * match, while Return and the two buttons move past it. All of these go through runSearch, which
 * shows the outcome as the field's colour and the wrap notice. The bar starts hidden, appears with
 * activate() and goes away on the close button or Escape.
 */
#include "abstractfindwidget.h"
#include "resourceicon.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

namespace {

QSpacerItem *rowEndSpacer()
{
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

QIcon AbstractFindWidget::loadSharedIcon(const QString &fileName)
{
    return qdesigner_internal::firstExistingIcon({":/quillsoft/shared/images/", ":/quillsoft/shared/images/win/"},
                                                 fileName);
}

QIcon AbstractFindWidget::findBarIcon()
{
    return loadSharedIcon(QStringLiteral("searchfind.png"));
}

AbstractFindWidget::AbstractFindWidget(FindBarOptions flags, QWidget *parent)
    : QWidget(parent)
{
    QBoxLayout *topLayout;
    QBoxLayout *layout;
    // With two rows, topLayout stacks the rows and layout is the row being filled. With one row
    // both point to the same layout.
    if (flags & TwoRowLayout) {
        topLayout = new QVBoxLayout(this);
        layout = new QHBoxLayout;
        topLayout->addLayout(layout);
    } else {
        topLayout = layout = new QHBoxLayout(this);
    }
    topLayout->setSpacing(6);
    topLayout->setContentsMargins(0, 0, 0, 0);

    m_toolClose = new QToolButton(this);
    m_toolClose->setIcon(loadSharedIcon(QStringLiteral("closetab.png")));
    m_toolClose->setAutoRaise(true);
    layout->addWidget(m_toolClose);
    connect(m_toolClose, &QToolButton::clicked, this, &AbstractFindWidget::deactivate);

    m_editFind = new QLineEdit(this);
    layout->addWidget(m_editFind);
    connect(m_editFind, &QLineEdit::returnPressed, this, &AbstractFindWidget::findNext);
    // Qt calls slots in the order of connection, so each edit searches first and then updates the
    // buttons.
    connect(m_editFind, &QLineEdit::textChanged, this, &AbstractFindWidget::findCurrentText);
    connect(m_editFind, &QLineEdit::textChanged, this, &AbstractFindWidget::updateButtons);

    m_toolPrevious = new QToolButton(this);
    m_toolPrevious->setAutoRaise(true);
    m_toolPrevious->setText(tr("&Previous"));
    m_toolPrevious->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolPrevious->setIcon(loadSharedIcon(QStringLiteral("previous.png")));
    layout->addWidget(m_toolPrevious);
    connect(m_toolPrevious, &QToolButton::clicked, this, &AbstractFindWidget::findPrevious);

    m_toolNext = new QToolButton(this);
    m_toolNext->setAutoRaise(true);
    m_toolNext->setText(tr("&Next"));
    m_toolNext->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolNext->setIcon(loadSharedIcon(QStringLiteral("next.png")));
    layout->addWidget(m_toolNext);
    connect(m_toolNext, &QToolButton::clicked, this, &AbstractFindWidget::findNext);

    if (flags & TwoRowLayout) {
        for (QToolButton *button : {m_toolPrevious, m_toolNext}) {
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // The minimum width is taken from the height hint, so a button can shrink to about a
            // square: a hint 24 high allows a width of 24.
            button->setMinimumWidth(button->minimumSizeHint().height());
        }
        layout->addSpacerItem(rowEndSpacer());
        // From here layout is the second row, so the boxes and the wrap notice below land there.
        layout = new QHBoxLayout;
        topLayout->addLayout(layout);
    } else {
        m_editFind->setMinimumWidth(150);
    }

    // A box that is left out keeps its null pointer from the class definition, which
    // caseBoxChecked() and wholeWordsBoxChecked() read as unchecked.
    if (!(flags & HideCaseBox)) {
        m_checkCase = new QCheckBox(tr("&Case sensitive"), this);
        layout->addWidget(m_checkCase);
        connect(m_checkCase, &QCheckBox::toggled, this, &AbstractFindWidget::findCurrentText);
    }
    if (!(flags & HideWholeWordsBox)) {
        m_checkWholeWords = new QCheckBox(tr("Whole &words"), this);
        layout->addWidget(m_checkWholeWords);
        connect(m_checkWholeWords, &QCheckBox::toggled, this, &AbstractFindWidget::findCurrentText);
    }

    m_labelWrapped = new QLabel(this);
    m_labelWrapped->setTextFormat(Qt::RichText);
    m_labelWrapped->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labelWrapped->setText(tr("<img src=\":/quillsoft/shared/images/wrap.png\">&nbsp;Search wrapped"));
    m_labelWrapped->hide();
    layout->addWidget(m_labelWrapped);

    layout->addSpacerItem(rowEndSpacer());

    setMinimumWidth(minimumSizeHint().width());

    // No textChanged signal has come yet, so the buttons are disabled for the empty field by hand.
    updateButtons();
    hide();
}

AbstractFindWidget::~AbstractFindWidget() = default;

void AbstractFindWidget::activate()
{
    show();
    // Selecting the old text lets the user type over it or press Return to search for it again.
    m_editFind->selectAll();
    m_editFind->setFocus(Qt::ShortcutFocusReason);
}

void AbstractFindWidget::deactivate()
{
    hide();
}

void AbstractFindWidget::findNext()
{
    runSearch(m_editFind->text(), true, false);
}

void AbstractFindWidget::findPrevious()
{
    runSearch(m_editFind->text(), true, true);
}

// Does not skip ahead, so a match that still fits the longer text can stay current while the user
// types.
void AbstractFindWidget::findCurrentText()
{
    runSearch(m_editFind->text(), false, false);
}

// Escape returns without calling the base class, which would ignore the event and let it travel on
// to the parent.
void AbstractFindWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        deactivate();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only the buttons are blocked for an empty field; Return still reaches findNext with an empty
// text.
void AbstractFindWidget::updateButtons()
{
    const bool enable = !m_editFind->text().isEmpty();
    m_toolNext->setEnabled(enable);
    m_toolPrevious->setEnabled(enable);
}

void AbstractFindWidget::runSearch(const QString &text, bool skipAhead, bool backward)
{
    // Both start as false, so a searchStep that sets neither counts as not found and not wrapped.
    // The text may be empty, and searchStep decides whether that counts as found.
    bool found = false;
    bool wrapped = false;
    searchStep(text, skipAhead, backward, &found, &wrapped);

    QPalette p;
    p.setColor(QPalette::Active, QPalette::Base, found ? QColor(Qt::white) : QColor(255, 102, 102));
    m_editFind->setPalette(p);

    m_labelWrapped->setVisible(wrapped);
}

bool AbstractFindWidget::caseBoxChecked() const
{
    return m_checkCase && m_checkCase->isChecked();
}

bool AbstractFindWidget::wholeWordsBoxChecked() const
{
    return m_checkWholeWords && m_checkWholeWords->isChecked();
}

// For objects on which this bar is installed as an event filter: Escape pressed there closes a
// visible bar, and returning true keeps the key from the object. While the bar is hidden, Escape
// passes through.
bool AbstractFindWidget::eventFilter(QObject *object, QEvent *e)
{
    if (isVisible() && e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(object, e);
}
