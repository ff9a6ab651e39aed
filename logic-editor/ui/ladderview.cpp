/*
 * Shows the document's current rung as a scrolling grid and turns clicks and menu commands into
 * changes of that rung. A point passes from viewport coordinates through the scroll offset and the
 * grid origin to a cell, and the cell decides whether a click selects an element or places one of
 * the current tool. Changes go to the document between BeginEdit and, when dropped, CancelEdit.
 * The selection holds bare pointers, so an element has to leave it before it is freed. Signals of
 * the document and its monitor cause repaints, and screen, image and printer share Render.
 */
#include "ladderview.h"

#include "elements.h"
#include "ladderdialogs.h"
#include "laddermonitor.h"
#include "messages.h"
#include "plcdc.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Element copies of the clipboard, freed at exit.
struct ClipboardList {
    ElementList elements;
    ~ClipboardList()
    {
        // The list holds bare pointers, so its own destruction would free none of the copies.
        for (CPLCElement *e : elements)
            e->Delete();
    }
};

// Frees the copies before emptying the list, which holds the pointers needed to free them.
void clearClipboard(ElementList &clip)
{
    for (CPLCElement *e : clip)
        e->Delete();
    clip.clear();
}

// OnForce casts an element to CPLCElementInput on the strength of this test, so a type added here
// must belong to that class.
bool isContact(const CPLCElement *e)
{
    return e->type == "input" || e->type == "input_not" || e->type == "input_rising" || e->type == "input_falling";
}

} // namespace

// A status outside 1 to 5 gives an empty text, which Render takes as no banner.
QString MonitorStatusText(int status)
{
    switch (status) {
    case 1: return QStringLiteral("Don't connect to HMI!");
    case 2: return QStringLiteral("Communication error!");
    case 3: return QStringLiteral("System error!");
    case 4: return QStringLiteral("Section or rung not exist!");
    case 5: return QStringLiteral("Rung not run!");
    default: return QString();
    }
}

// The list is made at the first call and shared by the views of the process, so copies outlive the
// rung and the view they came from.
ElementList &CZQPLCDevView::Clipboard()
{
    static ClipboardList clip;
    return clip.elements;
}

// The cell size starts as a copy of the global grid size. Hit tests and grid lines use the copy,
// so OnGridSetting changes both together.
CZQPLCDevView::CZQPLCDevView(CZQPLCDevDoc *doc, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_origin(gridOrigin), m_cellWidth(gridCellWidth),
      m_cellHeight(gridCellHeight)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only while a button is held, and the mouse position
    // would not be reported.
    viewport()->setMouseTracking(true);
    // Render fills the clip with white itself, so a background fill would be painted over at once.
    viewport()->setAutoFillBackground(false);
    connect(doc, &CZQPLCDevDoc::viewUpdate, this, &CZQPLCDevView::onViewUpdate);
    connect(doc, &CZQPLCDevDoc::rungViewRefresh, this, &CZQPLCDevView::refreshRungView);
    connect(doc, &CZQPLCDevDoc::programCleared, this, &CZQPLCDevView::dropSelection);
    connect(doc->Monitor(), &LadderMonitor::cycleFinished, this, &CZQPLCDevView::OnMonitorStatus);
    connect(doc->Monitor(), &LadderMonitor::monitorEnded, this, &CZQPLCDevView::OnMonitorEnded);
    connect(doc->Monitor(), &LadderMonitor::forceFinished, this, [this](bool ok) {
        // The rung's states are polled again: the banner goes back to the
        // monitor's status.
        viewport()->update();
        if (!ok)
            Messages().error(QStringLiteral("force variable failed!"));
    });
    updateScrollBars();
}

CZQPLCDevView::~CZQPLCDevView() = default;

// The range ends at the extent less the page: an extent of 3000 and a page of 800 would give 0 to
// 2200. A viewport larger than the extent gives 0 to 0.
void CZQPLCDevView::updateScrollBars()
{
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, kExtent - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, kExtent - page.height()));
    verticalScrollBar()->setPageStep(page.height());
}

void CZQPLCDevView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QPoint CZQPLCDevView::ScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CZQPLCDevView::SetScrollPosition(const QPoint &p)
{
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void CZQPLCDevView::SetActive(bool active)
{
    if (active == m_active)
        return;
    // InvalidateElement adds room for the selection marks only while the view is active. The call
    // before the change covers marks about to vanish, the one after it marks about to appear.
    if (!m_selection.empty())
        invalidateSelection();
    m_active = active;
    if (!m_selection.empty())
        invalidateSelection();
}

// With the origin at 20, cells 60 wide and the view scrolled by 100, client x 90 gives (90 - 20 +
// 100) / 60 = column 2. The result is not clamped to the rung.
QPoint CZQPLCDevView::CellFromPoint(const QPoint &client) const
{
    const QPoint s = ScrollPosition();
    return QPoint((client.x() - m_origin.x + s.x()) / m_cellWidth, (client.y() - m_origin.y + s.y()) / m_cellHeight);
}

void CZQPLCDevView::invalidateSelection()
{
    for (CPLCElement *e : m_selection)
        InvalidateElement(e);
}

// A null element with add false just clears the selection. An element already selected is not
// added twice, and the order of adding is kept, since Render marks the last one differently and
// OnProperty edits the first.
void CZQPLCDevView::SelectElement(CPLCElement *element, bool add)
{
    if (!add) {
        // Has to come before the clearing: InvalidateElement looks in the selection to decide
        // whether the marks need repainting too.
        invalidateSelection();
        m_selection.clear();
    }
    if (element && std::find(m_selection.begin(), m_selection.end(), element) == m_selection.end()) {
        m_selection.push_back(element);
        InvalidateElement(element);
        setFocus();
    }
}

// Bounds are in rung coordinates and are moved by the scroll offset into the viewport. A selected
// element with bounds from (100, 50) to (160, 90) repaints (95, 44) to (166, 95): 4, 5, 5 and 4
// pixels for the marks and one more on each side.
void CZQPLCDevView::InvalidateElement(CPLCElement *element)
{
    if (!element)
        return;
    const QPoint s = ScrollPosition();
    QRect r = QRect(QPoint(element->bounds.left, element->bounds.top),
                    QPoint(element->bounds.right, element->bounds.bottom))
                  .normalized()
                  .translated(-s);
    if (m_active && std::find(m_selection.begin(), m_selection.end(), element) != m_selection.end())
        r.adjust(-4, -5, 5, 4);
    r.adjust(-1, -1, 1, 1);
    viewport()->update(r);
}

void CZQPLCDevView::onViewUpdate(QObject *, int hint, CPLCElement *element, const ElementList *list)
{
    switch (hint) {
    case CZQPLCDevDoc::RepaintAll:
        viewport()->update();
        break;
    case CZQPLCDevDoc::OneElement:
        InvalidateElement(element);
        break;
    case CZQPLCDevDoc::SelectionOrList:
        // Without a list the view's own selection is repainted.
        for (CPLCElement *e : list ? *list : m_selection)
            InvalidateElement(e);
        break;
    case CZQPLCDevDoc::DropFromSelection:
        // Erasing from the selection while walking through it would break the loop, so a view
        // handed its own selection leaves it alone; OnCut sends exactly that list.
        if (!list || list == &m_selection)
            break;
        for (CPLCElement *e : *list) {
            auto it = std::find(m_selection.begin(), m_selection.end(), e);
            if (it == m_selection.end())
                continue;
            // Repainted before it is erased, while the marks still count for the rectangle.
            InvalidateElement(e);
            m_selection.erase(it);
        }
        break;
    }
}

// The elements selected so far must still exist here, since SelectElement reads their bounds to
// repaint them.
void CZQPLCDevView::refreshRungView()
{
    m_cursor = QPoint();
    SelectElement(nullptr, false);
    viewport()->update();
}

// Drops the pointers without reading the elements, unlike refreshRungView, so it also works when
// these have already been freed.
void CZQPLCDevView::dropSelection()
{
    m_selection.clear();
    viewport()->update();
}

void CZQPLCDevView::DrawRung(PlcDC &dc)
{
    CLadderRung *rung = m_doc->currentRung;
    if (!rung)
        return;
    // The grid is drawn first so that the elements lie over it. The loops run up to and including
    // the last index because n cells need n + 1 lines.
    if (m_showGrid && !dc.IsPrinting()) {
        const PlcPen old = dc.SelectPen(PlcPen { 1, QColor(192, 192, 192) });
        const int ox = m_origin.x, oy = m_origin.y, W = m_cellWidth, H = m_cellHeight;
        for (int i = 0; i <= rung->rows; ++i) {
            dc.MoveTo(ox, oy + i * H);
            dc.LineTo(ox + rung->columns * W, oy + i * H);
        }
        for (int j = 0; j <= rung->columns; ++j) {
            dc.MoveTo(ox + j * W, oy);
            dc.LineTo(ox + j * W, oy + rung->rows * H);
        }
        dc.SelectPen(old);
    }
    for (CPLCElement *e : rung->elements)
        e->Draw(dc, m_doc);
}

void CZQPLCDevView::Render(QPainter &painter, const QRect &clip, bool printing)
{
    painter.fillRect(clip, Qt::white);
    PlcDC dc(&painter, printing);
    DrawRung(dc);
    const QString banner = BannerText();
    if (!banner.isEmpty()) {
        // The painter works in rung coordinates, so the scroll offset is added to hold the banner
        // in the visible area. Scrolled to (200, 50), its box runs from x 200 to 500 and from y 60
        // to 160.
        const QPoint s = ScrollPosition();
        const QColor oldText = dc.TextColor(), oldBk = dc.BkColor();
        const bool oldMode = dc.BkOpaque();
        dc.SetTextColor(Qt::white);
        dc.SetBkColor(QColor(255, 0, 0));
        dc.SetBkOpaque(true);
        dc.SelectDefaultFont();
        dc.DrawText(banner, s.x(), s.y() + 10, s.x() + 300, s.y() + 110, PlcDC::CenterTop);
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
        dc.SetBkOpaque(oldMode);
    }
    if (m_active && !printing) {
        // The element added last gets marks of kind 2 and those before it kind 1; a single
        // selected element therefore gets kind 2.
        for (size_t i = 0; i < m_selection.size(); ++i)
            m_selection[i]->DrawSelectionMarks(dc, i + 1 == m_selection.size() ? 2 : 1);
    }
}

QImage CZQPLCDevView::RenderViewport()
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    QPainter p(&image);
    const QPoint s = ScrollPosition();
    p.translate(-s);
    Render(p, QRect(s, viewport()->size()), false);
    return image;
}

void CZQPLCDevView::paintEvent(QPaintEvent *event)
{
    // The toolkit paints into a back buffer, so the screen never shows a
    // partial drawing.
    QPainter p(viewport());
    const QPoint s = ScrollPosition();
    p.translate(-s);
    // The event's rectangle is in viewport coordinates, while the shifted painter expects rung
    // coordinates, so the clip moves the opposite way.
    Render(p, event->rect().translated(s), false);
}

// Looks for an existing element first and places a new one only where none was found, so one click
// never does both.
void CZQPLCDevView::OnLButtonDown(const QPoint &client)
{
    CLadderRung *rung = m_doc->currentRung;
    if (!m_active || !rung)
        return;
    const QPoint s = ScrollPosition();
    const int x = client.x() - m_origin.x + s.x();
    const int y = client.y() - m_origin.y + s.y();
    const int c = x / m_cellWidth, r = y / m_cellHeight;
    // The sign is tested on the pixel offset because integer division cuts toward zero: x = -10
    // with cells 60 wide would give column 0.
    if (x < 0 || y < 0 || c >= rung->columns || r >= rung->rows) {
        SelectElement(nullptr, false);
        viewport()->update();
        return;
    }
    m_cursor = QPoint(c, r);
    const std::string tool = currentToolType;
    const std::pair<int, int> span = DefaultElementSpan(tool);
    const int w = span.first, h = span.second;
    // Distance from the cell's left edge: with cells 60 wide, x = 122 lies in column 2 with d = 2,
    // which falls in the strip kept for vertical links.
    const int d = x - c * m_cellWidth;
    if (d >= 3 && tool != "connect_to_top") {
        // The search covers the tool's whole span, not just the clicked cell, so an element
        // standing in the room the new one needs is selected instead.
        if (CPLCElement *e = m_doc->FindElementInArea(c, r, w, h)) {
            SelectElement(e, false);
            return;
        }
    } else {
        // At the cell's left edge only its vertical link can be picked.
        if (CPLCElement *link = m_doc->FindElementInRung(c, r, nullptr, true)) {
            SelectElement(link, false);
            return;
        }
        if (tool != "connect_to_top")
            return;
        CPLCElement *e = m_doc->FindElementInRung(c, r, nullptr, false);
        if (!e)
            e = m_doc->FindElementInRung(c, r - 1, nullptr, false);
        // A link may not cut through a wide element. One that starts at column 2 and spans 3 stops
        // a link at column 3, but not at column 2, its own left edge.
        if (e && c > e->column && e->spanColumns > 1) {
            SelectElement(e, false);
            return;
        }
    }
    // The whole span must fit: in a rung of 10 columns a tool 3 wide can start at column 7 at the
    // latest.
    if (c + w > rung->columns || r + h > rung->rows)
        return;
    // Selecting works while monitoring, as OnForce needs it, but placing does not: a click on a
    // free cell just clears the selection.
    if (m_doc->isMonitoring) {
        SelectElement(nullptr, false);
        viewport()->update();
        return;
    }
    // Fills the row with connections from the clicked cell to the first occupied cell or the
    // rung's end.
    if (tool == "connect_full") {
        for (int k = c; k < rung->columns; ++k) {
            if (m_doc->FindElementInArea(k, r, w, h))
                break;
            CPLCElement *line = CreateElementAt(k, r, rung->rows, rung->columns, "connection", std::string());
            if (!line)
                break;
            // One edit is opened for the whole run, and only after the first line was made, so a
            // failed creation opens none.
            if (k == c)
                m_doc->BeginEdit();
            m_doc->AddElement(line);
        }
        viewport()->update();
        return;
    }
    CPLCElement *e = CreateElementAt(c, r, rung->rows, rung->columns, tool, currentToolSubtype);
    // The element is made before the edit is opened, so a null result leaves no empty edit behind.
    if (e) {
        m_doc->BeginEdit();
        m_doc->AddElement(e);
        SelectElement(e, false);
    } else {
        SelectElement(nullptr, false);
    }
    viewport()->update();
}

void CZQPLCDevView::OnProperty()
{
    if (m_selection.empty())
        return;
    CPLCElement *e = m_selection.front();
    // EditProperties works on the element itself, so the edit has to be open before it runs; a
    // false result takes that edit back.
    m_doc->BeginEdit();
    if (e->EditProperties())
        m_doc->SetModifiedFlag(true);
    else
        m_doc->CancelEdit();
    InvalidateElement(e);
    viewport()->update();
}

void CZQPLCDevView::DeleteSelection()
{
    if (m_doc->isMonitoring)
        return;
    // The copy keeps the pointers after the selection is cleared. Other views are told and the old
    // marks invalidated before the first element is freed.
    const ElementList gone = m_selection;
    if (!gone.empty())
        m_doc->BeginEdit();
    m_doc->UpdateAllViews(this, CZQPLCDevDoc::DropFromSelection, nullptr, &gone);
    invalidateSelection();
    m_selection.clear();
    for (CPLCElement *e : gone) {
        m_doc->RemoveElement(e);
        e->Delete();
    }
}

// Maps the stored screen point when the command runs. The cell can lie outside the rung, unlike
// m_cursor.
QPoint CZQPLCDevView::contextCell() const
{
    return CellFromPoint(viewport()->mapFromGlobal(m_contextPoint));
}

void CZQPLCDevView::OnInsertRow()
{
    const QPoint cell = contextCell();
    m_doc->InsertRow(cell.x(), cell.y());
}

void CZQPLCDevView::OnDeleteRow()
{
    const QPoint cell = contextCell();
    m_doc->DeleteRow(cell.x(), cell.y());
}

void CZQPLCDevView::OnInsertColumn()
{
    const QPoint cell = contextCell();
    m_doc->InsertColumn(cell.x(), cell.y());
}

void CZQPLCDevView::OnDeleteColumn()
{
    const QPoint cell = contextCell();
    m_doc->DeleteColumn(cell.x(), cell.y());
}

void CZQPLCDevView::OnAppendRow()
{
    m_doc->AppendRow();
}

// Only the first selected element counts, and a force still waiting rules out a second one.
bool CZQPLCDevView::CanForce() const
{
    return !m_selection.empty() && isContact(m_selection.front()) && !m_doc->Monitor()->IsForcing();
}

void CZQPLCDevView::OnForce(uint8_t value)
{
    if (!CanForce())
        return;
    const auto *contact = static_cast<const CPLCElementInput *>(m_selection.front());
    m_doc->Monitor()->ForceBit(contact->variable, value);
    // The banner says that the force waits.
    viewport()->update();
}

QString CZQPLCDevView::BannerText() const
{
    // While a force waits for the panel, the rung is not polled: the states
    // drawn are no longer current.
    if (m_doc->Monitor()->IsForcing())
        return QString::fromLatin1(monitor::kWriteWaiting);
    return MonitorStatusText(m_monitorStatus);
}

void CZQPLCDevView::OnGridSetting()
{
    GridDialog d(gridCellWidth, gridCellHeight);
    if (RunDialog(d) != QDialog::Accepted)
        return;
    // The dialog's length is the cell's width and its width the cell's height, in the order of the
    // constructor's arguments.
    gridCellWidth = d.length();
    gridCellHeight = d.width();
    m_cellWidth = gridCellWidth;
    m_cellHeight = gridCellHeight;
    m_doc->UpdateAllElementBounds();
    viewport()->update();
}

// An empty selection leaves the clipboard as it was.
void CZQPLCDevView::OnCopy()
{
    if (m_selection.empty())
        return;
    ElementList &clip = Clipboard();
    clearClipboard(clip);
    for (CPLCElement *e : m_selection)
        if (CPLCElement *copy = e->Clone())
            clip.push_back(copy);
}

void CZQPLCDevView::OnCut()
{
    // While monitoring the view deletes nothing.
    if (m_doc->isMonitoring)
        return;
    m_doc->UpdateAllViews(this, CZQPLCDevDoc::DropFromSelection, nullptr, &m_selection);
    invalidateSelection();
    if (!m_selection.empty()) {
        ElementList &clip = Clipboard();
        clearClipboard(clip);
        const ElementList cut = m_selection;
        m_selection.clear();
        m_doc->BeginEdit();
        for (CPLCElement *e : cut) {
            // An element that cannot be cloned stays in the rung, so a cut loses nothing.
            if (CPLCElement *copy = e->Clone()) {
                clip.push_back(copy);
                m_doc->RemoveElement(e);
                e->Delete();
            }
        }
    }
    m_selection.clear();
    viewport()->update();
}

void CZQPLCDevView::OnPaste()
{
    const ElementList &clip = Clipboard();
    if (clip.empty() || m_doc->isMonitoring)
        return;
    SelectElement(nullptr, false);
    // The elements that PasteElements returns become the new selection. The clipboard keeps its
    // copies, so they can be pasted again.
    for (CPLCElement *e : m_doc->PasteElements(clip, m_cursor.x(), m_cursor.y()))
        SelectElement(e, true);
    viewport()->update();
}

void CZQPLCDevView::SetContextMenus(QMenu *operation, QMenu *forced)
{
    m_operationMenu = operation;
    m_forcedMenu = forced;
}

void CZQPLCDevView::OnContextMenu(const QPoint &screen)
{
    // Must be stored first, since contextCell reads it. The paste cell follows only when the point
    // lies within the rung.
    m_contextPoint = screen;
    const QPoint cell = contextCell();
    if (const CLadderRung *rung = m_doc->currentRung)
        if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < rung->columns && cell.y() < rung->rows)
            m_cursor = cell;
    QMenu *menu = m_doc->isMonitoring ? m_forcedMenu : m_operationMenu;
    if (!menu)
        return;
    if (m_menuRunner)
        m_menuRunner(menu, screen);
    else
        menu->exec(screen);
}

void CZQPLCDevView::OnMonitorStatus(int status)
{
    m_monitorStatus = status;
    viewport()->update();
}

// Without this the banner of the last reported status would stay over the rung.
void CZQPLCDevView::OnMonitorEnded()
{
    m_monitorStatus = 0;
    viewport()->update();
}

void CZQPLCDevView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else
        QAbstractScrollArea::mousePressEvent(event);
}

void CZQPLCDevView::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

// The first press of the double click has already gone through OnLButtonDown, so the element under
// the mouse is the one selected.
void CZQPLCDevView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnProperty();
}

void CZQPLCDevView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_active) {
        const QPoint p = event->position().toPoint();
        emit mousePositionChanged(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CZQPLCDevView::contextMenuEvent(QContextMenuEvent *event)
{
    OnContextMenu(event->globalPos());
}

void CZQPLCDevView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        viewport()->releaseMouse();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CZQPLCDevView::scrollContentsBy(int, int)
{
    // The banner stays at the top of the visible area: everything is
    // repainted while it shows, and the toolkit repaints the rest anyway.
    viewport()->update();
}
