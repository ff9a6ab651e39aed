#ifndef HEADINGCHECK_H
#define HEADINGCHECK_H

// Whether the column headings of a window's tables and trees fit their
// text, as the header draws it.

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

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

// What check() finds in a shown window as it is, and again after each item
// of each of its trees was made current in turn (which fills the tables
// that show the current item's rows, and selects a row).
inline QStringList ofEveryItem(QWidget *window, const std::function<QStringList(QWidget *)> &check)
{
    QCoreApplication::processEvents();
    QStringList found = check(window);
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            QCoreApplication::processEvents();
            found.append(check(window));
        }
    }
    return found;
}

// cutHeadings() of a shown window with each item of its trees current.
inline QStringList cutHeadingsOfEveryItem(QWidget *window)
{
    return ofEveryItem(window, [](QWidget *w) { return cutHeadings(w); });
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
