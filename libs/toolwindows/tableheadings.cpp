/*
 * Widens header sections that are narrower than their headings by means of a helper object
 * attached to the header. The helper listens to the header's events and signals and to its model's
 * signals, and each of them leads to fit(), which first follows a changed model and then measures
 * the sections. The header owns the helper, whose object name marks the header as already served.
 */
#include "tableheadings.h"

#include "followmodel.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QHeaderView>

namespace {

const char ObjectName[] = "keepHeadingsWhole";

class HeadingWidths : public QObject
{
public:
    explicit HeadingWidths(QHeaderView *header) : QObject(header), m_header(header)
    {
        setObjectName(QLatin1String(ObjectName));
        header->installEventFilter(this);
        connect(header, &QHeaderView::sectionCountChanged, this, &HeadingWidths::fit);
        watchModel();
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_header) {
            switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::Polish:
                fit();
                break;
            default:
                break;
            }
        }
        // The event is only observed, so the header still handles it itself.
        return false;
    }

private:
    // The headings are the model's; a table widget keeps one model, a view
    // may be given another.
    void watchModel()
    {
        // Past this return the connections are made, so fit() can call here each time without
        // connecting twice to one model.
        if (!toolwindows::followModel(m_model, m_header->model(), this))
            return;
        QAbstractItemModel *model = m_model;
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation) {
                    // The model reports row and column headings by the same signal; only this
                    // header's direction matters.
                    if (orientation == m_header->orientation())
                        fit();
                });
        connect(model, &QAbstractItemModel::modelReset, this, &HeadingWidths::fit);
    }

    void fit()
    {
        watchModel();
        for (int section = 0; section < m_header->count(); ++section) {
            if (m_header->isSectionHidden(section))
                continue;
            // The hint measures the heading in bold, as it is drawn when
            // its section is highlighted.
            const int needed = m_header->sectionSizeHint(section);
            // Sections only grow: with a hint of 65, a width of 40 becomes 65 and a width of 90
            // stays.
            if (m_header->sectionSize(section) < needed)
                m_header->resizeSection(section, needed);
        }
    }

    QHeaderView *m_header;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace

void toolwindows::keepHeadingsWhole(QHeaderView *header)
{
    if (header && !header->findChild<QObject *>(QLatin1String(ObjectName), Qt::FindDirectChildrenOnly))
        new HeadingWidths(header);
}

