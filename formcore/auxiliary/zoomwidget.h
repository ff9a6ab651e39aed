/*
 * Declares a graphics view that shows its scene at a zoom percentage, a menu object that offers
 * percentages as actions, and a view for one real widget embedded through a proxy item. ZoomView
 * holds the zoom both as a percentage and as a factor, and its virtual applyZoom() is the hook
 * that ZoomWidget overrides. ZoomWidget also has to relate two sizes, its own and that of the
 * embedded widget, and carries a blocking flag for each. The context menu switches start off, so
 * an owner has to enable them.
 */
#ifndef ZOOMWIDGET_H
#define ZOOMWIDGET_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QGraphicsProxyWidget>
#include <QtWidgets/QGraphicsView>

class QActionGroup;
class QMenu;

namespace qdesigner_internal {

// The zoom percentages offered to the user, as checkable actions.
class PANELFORGE4_EXPORT ZoomMenu : public QObject
{
    Q_OBJECT
public:
    explicit ZoomMenu(QObject *parent = nullptr);

    void addActions(QMenu *menu);
    int zoom() const;

    static QList<int> zoomValues();
    static int zoomOf(const QAction *action);

public slots:
    void setZoom(int percent);

signals:
    void zoomChanged(int percent);

private slots:
    void slotZoomMenu(QAction *action);

private:
    QActionGroup *m_menuActions;
};

// A graphics view that shows its scene at a zoom percentage.
class PANELFORGE4_EXPORT ZoomView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(int zoom READ zoom WRITE setZoom DESIGNABLE true SCRIPTABLE true)
    Q_PROPERTY(bool zoomContextMenuEnabled READ isZoomContextMenuEnabled WRITE setZoomContextMenuEnabled
                   DESIGNABLE true SCRIPTABLE true)
public:
    explicit ZoomView(QWidget *parent = nullptr);

    int zoom() const { return m_zoom; }
    qreal zoomFactor() const { return m_zoomFactor; }

    bool isZoomContextMenuEnabled() const { return m_zoomContextMenuEnabled; }
    void setZoomContextMenuEnabled(bool e) { m_zoomContextMenuEnabled = e; }

    // Hides QGraphicsView::scene() and returns a reference instead of a pointer. It dereferences
    // m_scene unchecked, so m_scene has to be set from construction on.
    QGraphicsScene &scene() { return *m_scene; }
    const QGraphicsScene &scene() const { return *m_scene; }

    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &pos);
    void scrollToOrigin();

    ZoomMenu *zoomMenu();

public slots:
    // Non-positive percentages are ignored: the view divides by the factor.
    void setZoom(int percent);
    void showContextMenu(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Virtual dispatch does not reach ZoomWidget's override while the ZoomView constructor runs,
    // so a call made there gets the base version.
    virtual void applyZoom();

private:
    QGraphicsScene *m_scene;
    // This and m_zoomFactor describe one zoom in two units and have to change together: 100
    // percent goes with 1.0, 150 percent with 1.5.
    int m_zoom = 100;
    qreal m_zoomFactor = 1.0;
    bool m_zoomContextMenuEnabled = false;
    ZoomMenu *m_zoomMenu = nullptr;
};

// Proxy item of the zoomed widget; it stays at the scene origin.
class PANELFORGE4_EXPORT ZoomProxyWidget : public QGraphicsProxyWidget
{
    Q_OBJECT
public:
    explicit ZoomProxyWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags wFlags = {});

protected:
    // For a position change the item takes the value returned here, not the one proposed, which is
    // how an override can hold it in place.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};

// Shows one real widget, scaled, and keeps the view's size and the
// widget's size in step.
class PANELFORGE4_EXPORT ZoomWidget : public ZoomView
{
    Q_OBJECT
    Q_PROPERTY(bool widgetZoomContextMenuEnabled READ isWidgetZoomContextMenuEnabled
                   WRITE setWidgetZoomContextMenuEnabled DESIGNABLE true SCRIPTABLE true)
    Q_PROPERTY(bool itemAcceptDrops READ itemAcceptDrops WRITE setItemAcceptDrops DESIGNABLE true SCRIPTABLE true)
public:
    explicit ZoomWidget(QWidget *parent = nullptr);
    ~ZoomWidget() override;

    void setWidget(QWidget *w, Qt::WindowFlags wFlags = {});

    QSize widgetSize() const;
    QSize viewPortMargin() const;
    QSizeF widgetDecorationSizeF() const;
    QSize widgetSizeToViewSize(const QSize &size, bool *valid = nullptr) const;

    void resizeToWidgetSize();

    bool isWidgetZoomContextMenuEnabled() const { return m_widgetZoomContextMenuEnabled; }
    void setWidgetZoomContextMenuEnabled(bool e) { m_widgetZoomContextMenuEnabled = e; }

    bool itemAcceptDrops() const;
    void setItemAcceptDrops(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // This is not QObject::eventFilter(), so installing the object as an event filter does not
    // call it; the events have to be passed on explicitly.
    bool zoomedEventFilter(QObject *watched, QEvent *event);

public slots:
    void dump() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void applyZoom() override;
    virtual void doResize(const QSize &s);
    virtual QGraphicsProxyWidget *createProxyWidget(QGraphicsItem *parent = nullptr,
                                                    Qt::WindowFlags wFlags = {}) const;

private:
    static void detachRedirector(QWidget *w);

    QGraphicsProxyWidget *m_proxy = nullptr;
    // Replaced proxies awaiting their deferred deletion.
    QList<QPointer<QGraphicsProxyWidget>> m_replacedProxies;
    bool m_viewResizeBlocked = false;
    bool m_widgetResizeBlocked = false;
    // Independent of m_zoomContextMenuEnabled in the base class: setting one leaves the other as
    // it is.
    bool m_widgetZoomContextMenuEnabled = false;
};

} // namespace qdesigner_internal

#endif
