#ifndef ITEMVIEWFINDWIDGET_H
#define ITEMVIEWFINDWIDGET_H

#include "abstractfindwidget.h"

#include <QtCore/QModelIndex>

class QAbstractItemView;

// Find bar over the display texts of an item view's model, walked in tree
// order: each row's cells, then the levels below its cells from the last
// column to the first. The view is not owned and must outlive the bar while
// it is watched.
class PANELFORGE4_EXPORT ItemViewFindWidget : public AbstractFindWidget
{
    Q_OBJECT
public:
    explicit ItemViewFindWidget(FindBarOptions flags = FindBarOptions(), QWidget *parent = nullptr);

    QAbstractItemView *itemView() const { return m_itemView; }
    void watchItemView(QAbstractItemView *itemView);
    void setTargetView(QAbstractItemView *itemView) { watchItemView(itemView); }

    // Order of selected indexes: a cell sorts before the cells it hangs below.
    static bool indexLessThan(const QModelIndex &a, const QModelIndex &b);

protected:
    void deactivate() override;
    void searchStep(const QString &text, bool skipAhead, bool backward, bool *found, bool *wrapped) override;

private:
    QModelIndex walkModel(const QString &text, bool skipAhead, bool backward, const QModelIndex &parent,
                          int row, int column) const;
    bool cellMatches(const QModelIndex &index, const QString &text) const;

    QAbstractItemView *m_itemView = nullptr;
};

#endif
