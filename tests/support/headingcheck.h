#ifndef HEADINGCHECK_H
#define HEADINGCHECK_H

// Whether the column headings of a window's tables and trees fit their
// text, as the header draws it, and whether the items of its trees do.

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <functional>

namespace headingcheck {

// "window: heading (section width of needed pixels)" for every shown heading
// of a horizontal header in `window` that its section cuts. The heading is
// measured in the header's font made bold, as a highlighted section (one
// of a selected row) draws it, within the style's margins.
inline QStringList cutHeadings(const QWidget *window)
{
    QStringList cuts;
    for (const QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisible() || !header->model())
            continue;
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            const int needed = metrics.horizontalAdvance(text) + margins;
            if (header->sectionSize(section) < needed)
                cuts.append(QStringLiteral("%1: %2 (%3 of %4 pixels)")
                                    .arg(QString::fromLatin1(window->metaObject()->className()), text)
                                    .arg(header->sectionSize(section))
                                    .arg(needed));
        }
    }
    return cuts;
}

// What `measure` finds in a shown window as it is, and again after each
// item of each of its trees was made current in turn (which fills the
// tables that show the current item's rows, and selects a row).
inline QStringList measureAtEveryItem(QWidget *window, const std::function<QStringList(QWidget *)> &measure)
{
    QCoreApplication::processEvents();
    QStringList found = measure(window);
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            QCoreApplication::processEvents();
            found.append(measure(window));
        }
    }
    return found;
}

// cutHeadings() of a shown window as it is, and again after each item of
// each of its trees was made current in turn.
inline QStringList cutHeadingsOfEveryItem(QWidget *window)
{
    return measureAtEveryItem(window, cutHeadings);
}

// "window: text (width of needed pixels)" for every item of a shown tree
// in `window` (those whose parents are expanded) whose text the tree cuts
// as it draws it: the text's room within its row, as the style lays out
// the row (indentation, icon, the margins the text keeps) and as far as
// the tree's viewport shows it, against the text's width in its font.
inline QStringList cutTreeTexts(const QWidget *window)
{
    QStringList cuts;
    for (const QTreeView *tree : window->findChildren<QTreeView *>()) {
        const QAbstractItemModel *model = tree->model();
        if (!tree->isVisible() || !model)
            continue;
        const QStyle *style = tree->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int small = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        const QSize iconSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(small, small);
        const std::function<void(const QModelIndex &)> check = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                QStyleOptionViewItem option;
                option.initFrom(tree);
                option.rect = tree->visualRect(index);
                const QVariant font = index.data(Qt::FontRole);
                option.font = font.isValid() ? font.value<QFont>() : tree->font();
                option.fontMetrics = QFontMetrics(option.font);
                option.text = index.data(Qt::DisplayRole).toString();
                option.features = QStyleOptionViewItem::HasDisplay;
                const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
                if (!icon.isNull()) {
                    option.features |= QStyleOptionViewItem::HasDecoration;
                    option.icon = icon;
                    option.decorationSize = iconSize;
                }
                option.decorationPosition = QStyleOptionViewItem::Left;
                option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
                option.index = index;
                option.widget = tree;
                QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
                text.setRight(std::min(text.right(), tree->viewport()->width() - 1));
                const int room = text.width() - 2 * margin;
                const int needed = option.fontMetrics.horizontalAdvance(option.text);
                if (room < needed)
                    cuts.append(QStringLiteral("%1: %2 (%3 of %4 pixels)")
                                        .arg(QString::fromLatin1(window->metaObject()->className()), option.text)
                                        .arg(room)
                                        .arg(needed));
                if (tree->isExpanded(index))
                    check(index);
            }
        };
        check(tree->rootIndex());
    }
    return cuts;
}

// Whether the window shows a horizontal header with at least one heading.
inline bool hasHeadings(const QWidget *window)
{
    for (const QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() == Qt::Horizontal && header->isVisible() && header->model() && header->count() > 0)
            return true;
    }
    return false;
}

// The fonts the headings are measured at, as rows of the columns
// "windowPointSize" and "applicationPointSize": the tests' font, a larger
// font given to each window once it is shown, and windows made while the
// application's font is larger.
inline void addFontRows()
{
    QTest::addColumn<int>("windowPointSize");
    QTest::addColumn<int>("applicationPointSize");
    QTest::newRow("tests' font") << 0 << 0;
    QTest::newRow("larger font on each shown window") << 20 << 0;
    QTest::newRow("windows made under a larger application font") << 0 << 16;
}

// The row of the running test function: while it lives the application's
// font is the row's (the tests' font again after it); enlarge() gives a
// shown window the row's window font.
class FontRow
{
public:
    FontRow() : m_testsFont(QApplication::font())
    {
        QFETCH(int, windowPointSize);
        QFETCH(int, applicationPointSize);
        m_windowPointSize = windowPointSize;
        if (applicationPointSize > 0) {
            QFont larger = m_testsFont;
            larger.setPointSize(applicationPointSize);
            QApplication::setFont(larger);
        }
    }
    ~FontRow() { QApplication::setFont(m_testsFont); }
    FontRow(const FontRow &) = delete;
    FontRow &operator=(const FontRow &) = delete;

    void enlarge(QWidget *window) const
    {
        if (m_windowPointSize > 0) {
            QFont larger = window->font();
            larger.setPointSize(m_windowPointSize);
            window->setFont(larger);
        }
    }

private:
    int m_windowPointSize = 0;
    QFont m_testsFont;
};

} // namespace headingcheck

#endif // HEADINGCHECK_H
