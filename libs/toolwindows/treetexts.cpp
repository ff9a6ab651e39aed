#include "treetexts.h"

#include "followmodel.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {

const char ObjectName[] = "keepTreeTextsWhole";

class TreeWidth : public QObject
{
public:
    TreeWidth(QTreeView *tree, QSplitter *splitter) : QObject(tree), m_tree(tree), m_splitter(splitter)
    {
        setObjectName(QLatin1String(ObjectName));
        tree->installEventFilter(this);
        connect(tree, &QTreeView::expanded, this, &TreeWidth::schedule);
        watchModel();
        schedule();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tree) {
            switch (event->type()) {
            case QEvent::Show:
                // At once, on the screen it is shown on, so that the window
                // is drawn first as it stays.
                fit();
                break;
            case QEvent::FontChange:
            case QEvent::StyleChange:
                schedule();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    // The items are the model's; a view may be given another.
    void watchModel()
    {
        if (!toolwindows::followModel(m_model, m_tree->model(), this))
            return;
        QAbstractItemModel *model = m_model;
        connect(model, &QAbstractItemModel::rowsInserted, this, &TreeWidth::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &TreeWidth::schedule);
        connect(model, &QAbstractItemModel::modelReset, this, &TreeWidth::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TreeWidth::schedule);
    }

    // Many items come one by one: the width is measured once, after them.
    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &TreeWidth::fit, Qt::QueuedConnection);
    }

    void fit()
    {
        m_scheduled = false;
        watchModel();
        if (!m_splitter)
            return;
        QWidget *pane = m_tree;
        while (pane && pane->parentWidget() != m_splitter)
            pane = pane->parentWidget();
        if (!pane)
            return;
        const int scrollBar = m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
        // The tree's own measure of its shown items (protected in the tree,
        // public in the view it derives from).
        const int items = static_cast<const QAbstractItemView *>(m_tree)->sizeHintForColumn(0);
        int needed = items + 2 * m_tree->frameWidth() + scrollBar + (pane->width() - m_tree->width());
        // A very long name is cut rather than the window made wider than
        // its screen.
        if (const QScreen *screen = m_tree->screen())
            needed = std::min(needed, screen->availableGeometry().width() / 2);
        if (pane->minimumWidth() != needed)
            pane->setMinimumWidth(needed);
    }

    QTreeView *m_tree;
    QPointer<QSplitter> m_splitter;
    QPointer<QAbstractItemModel> m_model;
    bool m_scheduled = false;
};

} // namespace

void toolwindows::keepTreeTextsWhole(QTreeView *tree, QSplitter *splitter)
{
    if (tree && splitter && !tree->findChild<QObject *>(QLatin1String(ObjectName), Qt::FindDirectChildrenOnly))
        new TreeWidth(tree, splitter);
}
