/*
 * Searches the document of one watched text edit on behalf of a find bar. watchTextEdit picks the
 * edit and moves the event filter to it; searchStep then searches from that edit's cursor and
 * stores the match back as the new cursor. That cursor is the only record of where the last step
 * ended.
 */
#include "texteditfindwidget.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTextEdit>

TextEditFindWidget::TextEditFindWidget(FindBarOptions flags, QWidget *parent)
    : AbstractFindWidget(flags, parent)
{
}

void TextEditFindWidget::watchTextEdit(QTextEdit *textEdit)
{
    if (m_textEdit)
        m_textEdit->removeEventFilter(this);
    m_textEdit = textEdit;
    if (m_textEdit)
        m_textEdit->installEventFilter(this);
}

void TextEditFindWidget::deactivate()
{
    if (m_textEdit)
        m_textEdit->setFocus(Qt::OtherFocusReason);
    AbstractFindWidget::deactivate();
}

void TextEditFindWidget::searchStep(const QString &text, bool skipAhead, bool backward, bool *found,
                                    bool *wrapped)
{
    if (!m_textEdit)
        return;

    QTextCursor cursor = m_textEdit->textCursor();
    QTextDocument *doc = m_textEdit->document();
    if (!doc || cursor.isNull())
        return;

    // A match is selected with its anchor at the start. With a match from 4 to 6, the next forward
    // step starts at 6, or it would find the same match again; otherwise it starts at 4, so longer
    // search text can still match there.
    if (cursor.hasSelection())
        cursor.setPosition((skipAhead && !backward) ? cursor.position() : cursor.anchor());

    *found = true;
    QTextCursor newCursor = cursor;

    if (!text.isEmpty()) {
        QTextDocument::FindFlags options;
        if (backward)
            options |= QTextDocument::FindBackward;
        if (caseBoxChecked())
            options |= QTextDocument::FindCaseSensitively;
        if (wholeWordsBoxChecked())
            options |= QTextDocument::FindWholeWords;

        newCursor = doc->find(text, cursor, options);
        if (newCursor.isNull()) {
            QTextCursor ac(doc);
            ac.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
            newCursor = doc->find(text, ac, options);
            if (newCursor.isNull()) {
                *found = false;
                // Nothing matched from either end, so the cursor stays at the starting point,
                // without a selection.
                newCursor = cursor;
            } else {
                *wrapped = true;
            }
        }
    }

    if (!isVisible())
        show();

    m_textEdit->setTextCursor(newCursor);
}
