/*
 * Compares the room a widget gives its text with the space that text needs in the widget's font,
 * and collects a line for each one that does not fit. cutTexts() walks the descendants of a
 * window, measures simple widgets itself and hands buttons and item views to helpers, which append
 * to the same list. Sizes are read as they stand, so the window's layout must be settled before
 * the call. An empty list means that no measured text was cut.
 */
#ifndef TEXTCHECK_H
#define TEXTCHECK_H

// Whether the texts a window shows fit the room its widgets give them, as
// the style draws them: labels, button captions, group box titles, the
// text of line edits and combo boxes, the items of trees, tables and lists
// in their columns, and the titles of dock widgets.

#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

namespace textcheck {

// "window: Class "text" (room of needed pixels)".
inline QString cut(const QWidget *window, const QWidget *widget, const QString &text, int room, int needed)
{
    // className() gives the nearest class with its own meta-object, so a window class without
    // Q_OBJECT is reported under its base's name.
    return QStringLiteral("%1: %2 \"%3\" (%4 of %5 pixels)")
        .arg(QString::fromLatin1(window->metaObject()->className()),
             QString::fromLatin1(widget->metaObject()->className()), text)
        .arg(room)
        .arg(needed);
}

// The caption as drawn: an ampersand marks the next character.
inline QString shownCaption(QString text)
{
    // After a removal `at` is the index of the marked character, and the search resumes behind it,
    // so a doubled ampersand leaves one: "A && B" becomes "A & B" and "Save &As" becomes "Save
    // As". An ampersand at the very end marks nothing and stays.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);
    return text;
}

// The title rectangle of a dock widget, as its title bar paints it.
inline QRect dockTitleRect(QDockWidget *dock)
{
    // initStyleOption() is protected; naming it through a derived class yields a member pointer
    // that can be called on a plain QDockWidget. No Access object is ever made.
    struct Access : QDockWidget {
        static void init(const QDockWidget *d, QStyleOptionDockWidget *o)
        {
            (d->*(&Access::initStyleOption))(o);
        }
    };
    QStyleOptionDockWidget option;
    Access::init(dock, &option);
    return dock->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, dock);
}

inline void checkButton(const QWidget *window, QAbstractButton *button, QStringList &cuts)
{
    const QString text = shownCaption(button->text());
    if (text.isEmpty())
        return;
    QStyle::SubElement contents;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (qobject_cast<QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<QPushButton *>(button)) {
        contents = QStyle::SE_PushButtonContents;
    } else {
        // Other buttons, tool buttons among them, are not measured.
        return;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    int needed = button->fontMetrics().horizontalAdvance(text);
    // An icon shares the contents rectangle with the caption: a 50 pixel caption beside a 16 pixel
    // icon needs 50 + 16 + 4 = 70.
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (room.width() < needed)
        cuts.append(cut(window, button, text, room.width(), needed));
}

inline void checkView(const QWidget *window, QAbstractItemView *view, QStringList &cuts)
{
    const QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    // Views without columns stop here, and so do the header views, which are item views themselves
    // and turn up in the window's children.
    if (!header || !view->model())
        return;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // The hint covers the items, not the heading. It is asked through the base class because
        // the tree and table classes declare their override protected.
        const int needed = view->sizeHintForColumn(column);
        if (header->sectionSize(column) < needed) {
            // The first row's text only helps to recognise the column; the item that is too wide
            // may be in another row.
            const QString first = view->model()->rowCount() > 0
                ? view->model()->index(0, column).data().toString()
                : QString();
            cuts.append(cut(window, view, QStringLiteral("column %1 (%2...)").arg(column).arg(first),
                            header->sectionSize(column), needed));
        }
    }
}

// Every shown text of the window that its room cuts, one line each.
inline QStringList cutTexts(QWidget *window)
{
    QStringList cuts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // This asks whether the widget would show along with the window, so the hidden pages of a
        // tab widget are passed over.
        if (!widget->isVisibleTo(window))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
                continue;
            // A label treats an ampersand as a mnemonic only when it has a buddy; otherwise the
            // character is drawn and has to be counted.
            const QString text = label->buddy() ? shownCaption(label->text()) : label->text();
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            // With no flags set, line breaks count: the width is that of the longest line and the
            // height that of all lines. The report gives widths only, so a label that is merely
            // too low can show a room larger than the need.
            const QSize needed = metrics.size(0, text);
            if (room.width() < needed.width() || room.height() < needed.height())
                cuts.append(cut(window, label, text, room.width(), needed.width()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            checkButton(window, button, cuts);
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            if (group->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            const QString text = shownCaption(group->title());
            // The title is judged by where its rectangle lies, not by its width. The room reported
            // is the whole box, so it can exceed the need when the style's indentation pushes the
            // title over the edge.
            if (label.right() > group->rect().right() || label.left() < 0)
                cuts.append(cut(window, group, text, group->width(), metrics.horizontalAdvance(text)));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
                continue;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                                                : 0;
            const QMargins margins = edit->textMargins();
            // The edit keeps two pixels each side free, and the cursor
            // takes one.
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
                - margins.left() - margins.right() - 4;
            // With contents 100 pixels wide and no text margins the room is 96: a text of 95 needs
            // 96 and fits, one of 96 needs 97 and is reported.
            const int needed = metrics.horizontalAdvance(edit->text()) + 1;
            if (room < needed)
                cuts.append(cut(window, edit, edit->text(), room, needed));
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // An editable combo box shows its text in a child line edit, which this loop meets as
            // a widget of its own.
            if (combo->currentText().isEmpty() || combo->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            option.editable = false;
            const QRect room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            const int needed = metrics.horizontalAdvance(combo->currentText());
            if (room.width() < needed)
                cuts.append(cut(window, combo, combo->currentText(), room.width(), needed));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            checkView(window, view, cuts);
        } else if (auto *dock = qobject_cast<QDockWidget *>(widget)) {
            // A dock widget with its own title bar widget does not paint the title itself.
            if (dock->windowTitle().isEmpty() || dock->titleBarWidget())
                continue;
            const int room = dockTitleRect(dock).width();
            const int needed = metrics.horizontalAdvance(dock->windowTitle());
            if (room < needed)
                cuts.append(cut(window, dock, dock->windowTitle(), room, needed));
        }
    }
    return cuts;
}

} // namespace textcheck

#endif // TEXTCHECK_H
