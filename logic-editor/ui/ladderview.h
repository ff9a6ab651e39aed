// CZQPLCDevView: the current rung as a grid in a scrolling view, where
// elements are placed, selected, edited and deleted, and where the result
// of online monitoring shows as a banner.
#ifndef LADDERVIEW_H
#define LADDERVIEW_H

#include "ladderdoc.h"

#include <QAbstractScrollArea>

#include <functional>

class QMenu;
class PlcDC;

class CZQPLCDevView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CZQPLCDevView(CZQPLCDevDoc *doc, QWidget *parent = nullptr);
    ~CZQPLCDevView() override;

    CZQPLCDevDoc *GetDocument() const { return m_doc; }

    // Scroll extent in pixels.
    static constexpr int kExtent = kLadderExtent;

    const ElementList &Selection() const { return m_selection; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    int MonitorStatus() const { return m_monitorStatus; }
    // What the banner shows: that a force waits for the panel, or the text
    // of the monitor status; empty for none.
    QString BannerText() const;
    QPoint ContextPoint() const { return m_contextPoint; }
    // The cell from which Paste looks for free cells: the cell last clicked
    // or where the context menu was opened, (0, 0) for a rung just shown.
    QPoint Cursor() const { return m_cursor; }
    QPoint ScrollPosition() const;
    void SetScrollPosition(const QPoint &p);

    // (column, row) of a point of the view's client area.
    QPoint CellFromPoint(const QPoint &client) const;
    void SelectElement(CPLCElement *element, bool add);
    void InvalidateElement(CPLCElement *element);
    void DrawRung(PlcDC &dc);
    // Draws the part of the rung in the rectangle (in rung coordinates, the
    // scroll offset already applied to the painter).
    void Render(QPainter &painter, const QRect &clip, bool printing);
    // The visible area as the screen shows it.
    QImage RenderViewport();

    // Commands of the view.
    void OnLButtonDown(const QPoint &client);
    void OnProperty();
    void DeleteSelection();
    void OnInsertRow();
    void OnDeleteRow();
    void OnInsertColumn();
    void OnDeleteColumn();
    void OnAppendRow();
    bool CanForce() const;
    void OnForce(uint8_t value);
    void OnGridSetting();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnContextMenu(const QPoint &screen);
    void OnMonitorStatus(int status);
    void OnMonitorEnded();

    // The pop-ups of the view: "Operation(&O)" and, while monitoring,
    // "Forced". The runner shows one at a screen point.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &screen)>;
    void SetContextMenus(QMenu *operation, QMenu *forced);
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // The process-wide clipboard of element copies.
    static ElementList &Clipboard();

signals:
    // Client coordinates of the mouse, as "%d,%d".
    void mousePositionChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onViewUpdate(QObject *sender, int hint, CPLCElement *element, const ElementList *list);
    void refreshRungView();
    void dropSelection();
    void updateScrollBars();
    void invalidateSelection();
    QPoint contextCell() const;

    CZQPLCDevDoc *m_doc;
    ElementList m_selection;
    bool m_active = false;
    bool m_showGrid = true;
    GridPoint m_origin;
    int m_cellWidth;
    int m_cellHeight;
    QPoint m_contextPoint;
    QPoint m_cursor;
    int m_monitorStatus = 0;
    QMenu *m_operationMenu = nullptr;
    QMenu *m_forcedMenu = nullptr;
    MenuRunner m_menuRunner;
};

// The banner text of a monitor status (1 to 5); empty for 0.
QString MonitorStatusText(int status);

#endif
