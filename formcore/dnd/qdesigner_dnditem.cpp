/*
 * Carries widgets through a drag and drop. Each item holds a description of the widget, the
 * decoration shown for it and the grab point. execDrag() wraps the items in mime data, which draws
 * the decorations into one translucent pixmap, and runs the drag. The mime data owns the items and
 * deletes them with itself, so the items must not be used once it is gone.
 */
#include "qdesigner_dnditem.h"

#include "domui.h"
#include "formwindowbase.h"

#include <QtCore/QMap>
#include <QtGui/QBitmap>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

// ---------------------------------------------------------------- item

QDesignerDnDItem::QDesignerDnDItem(DropType type, QWidget *source) : m_source(source), m_type(type) { }

// Call it once on a new item: it takes over the DomUI without deleting an earlier one, whereas
// setDomUi() replaces it.
void QDesignerDnDItem::init(DomUI *ui, QWidget *widget, QWidget *decoration, const QPoint &global_mouse_pos)
{
    m_dom_ui = ui;
    m_widget = widget;
    m_decoration = decoration;
    // With the mouse at (130, 90) and the decoration at (100, 80), the hot spot is (30, 10).
    m_hot_spot = decoration ? global_mouse_pos - decoration->geometry().topLeft() : QPoint();
}

QDesignerDnDItem::~QDesignerDnDItem()
{
    // The item owns the decoration and the DomUI; the widget and the source are left alone.
    if (m_decoration)
        m_decoration->deleteLater();
    delete m_dom_ui;
}

DomUI *QDesignerDnDItem::domUi() const { return m_dom_ui; }
QWidget *QDesignerDnDItem::decoration() const { return m_decoration; }
QWidget *QDesignerDnDItem::widget() const { return m_widget; }
QPoint QDesignerDnDItem::hotSpot() const { return m_hot_spot; }
QWidget *QDesignerDnDItem::source() const { return m_source; }
QDesignerDnDItemInterface::DropType QDesignerDnDItem::type() const { return m_type; }

void QDesignerDnDItem::setDomUi(DomUI *dom_ui)
{
    // Without this test, setting the same pointer again would delete the tree that is to be kept.
    if (dom_ui == m_dom_ui)
        return;
    delete m_dom_ui;
    m_dom_ui = dom_ui;
}

// ---------------------------------------------------------------- mime data

namespace {

constexpr int DecorationAlpha = 200;

} // namespace

QPixmap QDesignerMimeData::dragPixmap(const QDesignerDnDItems &items, QPoint *decorationTopLeft)
{
    *decorationTopLeft = QPoint();
    QList<QWidget *> decorations;
    for (const QDesignerDnDItemInterface *item : items) {
        if (QWidget *decoration = item->decoration())
            decorations.append(decoration);
    }
    if (decorations.isEmpty())
        return QPixmap();

    if (decorations.size() == 1) {
        QWidget *decoration = decorations.first();
        *decorationTopLeft = decoration->pos();
        const QPixmap grab = decoration->grab();
        QImage image(grab.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawPixmap(QPoint(0, 0), grab);
        // Painting must end before the pixels are changed directly.
        painter.end();
        setImageTransparency(image, DecorationAlpha);
        return QPixmap::fromImage(image);
    }

    // Several decorations: one picture over their union in which only the
    // decorations' own rectangles show.
    QRect united;
    for (const QWidget *decoration : std::as_const(decorations))
        united |= decoration->geometry();
    *decorationTopLeft = united.topLeft();
    // For two 50 by 20 decorations at (10, 10) and (100, 40), the union is 140 by 50 and the
    // second is drawn at (90, 30).
    QImage image(united.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The mask is needed because setImageTransparency() gives the gaps between decorations the
    // same alpha, which would make them visible.
    QBitmap mask(united.size());
    mask.clear();
    QPainter imagePainter(&image);
    QPainter maskPainter(&mask);
    for (QWidget *decoration : std::as_const(decorations)) {
        const QPixmap grab = decoration->grab();
        const QPoint at = decoration->geometry().topLeft() - united.topLeft();
        imagePainter.drawPixmap(at, grab);
        maskPainter.fillRect(QRect(at, grab.size()), Qt::color1);
    }
    imagePainter.end();
    maskPainter.end();
    setImageTransparency(image, DecorationAlpha);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(mask);
    return pixmap;
}

// The list must not be empty; execDrag() checks this beforehand.
QDesignerMimeData::QDesignerMimeData(const QDesignerDnDItems &items, QDrag *drag) : m_items(items)
{
    QPoint decorationTopLeft;
    drag->setPixmap(dragPixmap(m_items, &decorationTopLeft));
    // The global mouse position at the start of the drag.
    const QDesignerDnDItemInterface *first = m_items.first();
    // Reverses the subtraction in init() to recover the mouse position.
    if (const QWidget *decoration = first->decoration())
        m_globalStartPos = decoration->pos() + first->hotSpot();
    // Relative to the whole picture, so with several decorations it can differ from the first
    // item's own hot spot.
    m_hotSpot = m_globalStartPos - decorationTopLeft;
    drag->setHotSpot(m_hotSpot);
    // The drag takes ownership of the mime data, and with it of the items.
    drag->setMimeData(this);
}

QDesignerMimeData::~QDesignerMimeData()
{
    qDeleteAll(m_items);
}

Qt::DropAction QDesignerMimeData::proposedDropAction() const
{
    // The first item decides for the whole list.
    return m_items.first()->type() == QDesignerDnDItemInterface::CopyDrop ? Qt::CopyAction : Qt::MoveAction;
}

Qt::DropAction QDesignerMimeData::execDrag(const QDesignerDnDItems &items, QWidget *dragSource)
{
    if (items.isEmpty())
        return Qt::IgnoreAction;

    auto *drag = new QDrag(dragSource);
    auto *mimeData = new QDesignerMimeData(items, drag);

    // The source form hid the moved widgets when the drag began.
    QList<QWidget *> reshowWidgets;
    // Collected before exec(), since the items may have been deleted with the mime data when it
    // returns.
    for (const QDesignerDnDItemInterface *item : items) {
        if (QWidget *w = item->widget()) {
            if (item->type() == QDesignerDnDItemInterface::MoveDrop)
                reshowWidgets.append(w);
        }
    }

    const Qt::DropAction executedAction =
        drag->exec(Qt::CopyAction | Qt::MoveAction, mimeData->proposedDropAction());
    if (executedAction == Qt::IgnoreAction) {
        for (QWidget *w : std::as_const(reshowWidgets))
            w->show();
    }
    return executedAction;
}

void QDesignerMimeData::moveDecoration(const QPoint &globalPos) const
{
    // The start position is not updated, so a second call would add its distance to the first
    // move.
    const QPoint delta = globalPos - m_globalStartPos;
    for (const QDesignerDnDItemInterface *item : m_items) {
        if (QWidget *decoration = item->decoration())
            decoration->move(decoration->pos() + delta);
    }
}

void QDesignerMimeData::removeMovedWidgetsFromSourceForm(const QDesignerDnDItems &items)
{
    QMap<FormWindowBase *, QList<QWidget *>> formWidgets;
    for (const QDesignerDnDItemInterface *item : items) {
        if (item->type() != QDesignerDnDItemInterface::MoveDrop)
            continue;
        QWidget *w = item->widget();
        auto *form = qobject_cast<FormWindowBase *>(item->source());
        // Grouping gives each form a single call. Prepending reverses the item order within it.
        if (w && form)
            formWidgets[form].prepend(w);
    }
    for (auto it = formWidgets.cbegin(); it != formWidgets.cend(); ++it)
        it.key()->deleteWidgetList(it.value());
}

void QDesignerMimeData::acceptEventWithAction(Qt::DropAction desiredAction, QDropEvent *e)
{
    if (e->proposedAction() == desiredAction) {
        e->acceptProposedAction();
    } else {
        // The action must be set before the event is accepted.
        e->setDropAction(desiredAction);
        e->accept();
    }
}

void QDesignerMimeData::acceptEvent(QDropEvent *e) const
{
    acceptEventWithAction(proposedDropAction(), e);
}

void QDesignerMimeData::setImageTransparency(QImage &image, int alpha)
{
    const int height = image.height();
    const int width = image.width();
    // Alpha must lie within 0 to 255: 200 is 0xC8 and gives 0xC8000000.
    const QRgb alphaBits = QRgb(alpha) << 24;
    for (int l = 0; l < height; ++l) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(l));
        for (int c = 0; c < width; ++c)
            line[c] = alphaBits | (line[c] & 0x00ffffffu);
    }
}

} // namespace qdesigner_internal
