#ifndef QDESIGNER_DNDITEM_H
#define QDESIGNER_DNDITEM_H

#include "panelforge4_global.h"
#include "qdesignerdnditeminterface.h"

#include <QtCore/QList>
#include <QtCore/QMimeData>
#include <QtCore/QPoint>
#include <QtGui/QPixmap>

class DomUI;
class QDrag;
class QDropEvent;
class QImage;
class QWidget;

namespace qdesigner_internal {

// Base of the drag items of the form editor: a dragged form widget or a
// widget-box entry. The item owns its document and its decoration.
class PANELFORGE4_EXPORT QDesignerDnDItem : public QDesignerDnDItemInterface
{
public:
    explicit QDesignerDnDItem(DropType type, QWidget *source = nullptr);
    ~QDesignerDnDItem() override;

    DomUI *domUi() const override;
    QWidget *decoration() const override;
    QWidget *widget() const override;
    QPoint hotSpot() const override;
    QWidget *source() const override;
    DropType type() const override;

protected:
    // The hot spot is the mouse position relative to the decoration.
    void init(DomUI *ui, QWidget *widget, QWidget *decoration, const QPoint &global_mouse_pos);
    // Replaces (and deletes) the document held.
    void setDomUi(DomUI *dom_ui);

private:
    Q_DISABLE_COPY(QDesignerDnDItem)

    QWidget *m_source;
    const DropType m_type;
    DomUI *m_dom_ui = nullptr;
    QWidget *m_widget = nullptr;
    QWidget *m_decoration = nullptr;
    QPoint m_hot_spot;
};

using QDesignerDnDItems = QList<QDesignerDnDItemInterface *>;

// The data of a drag inside the designer: no formats, only the items,
// which a drop target reaches by casting the event's mime data to this
// class. It owns the items.
class PANELFORGE4_EXPORT QDesignerMimeData : public QMimeData
{
    Q_OBJECT
public:
    ~QDesignerMimeData() override;

    const QDesignerDnDItems &items() const { return m_items; }

    // Runs a drag of the items (taking them over) and returns the action
    // it ended with; a refused or cancelled move shows the moved widgets
    // again.
    static Qt::DropAction execDrag(const QDesignerDnDItems &items, QWidget *dragSource);

    // The picture a drag of the items shows, and the top-left corner of
    // the decorations it covers.
    static QPixmap dragPixmap(const QDesignerDnDItems &items, QPoint *decorationTopLeft);

    // Moves every decoration by the distance from the drag's start.
    void moveDecoration(const QPoint &globalPos) const;

    // Deletes the moved widgets from the form windows they came from: one
    // undoable macro per form window.
    static void removeMovedWidgetsFromSourceForm(const QDesignerDnDItems &items);

    // Accepts the event with the items' drop action.
    void acceptEvent(QDropEvent *e) const;
    static void acceptEventWithAction(Qt::DropAction desiredAction, QDropEvent *e);

private:
    QDesignerMimeData(const QDesignerDnDItems &items, QDrag *drag);
    Qt::DropAction proposedDropAction() const;
    static void setImageTransparency(QImage &image, int alpha);

    const QDesignerDnDItems m_items;
    QPoint m_globalStartPos;
    QPoint m_hotSpot;
};

} // namespace qdesigner_internal

#endif
