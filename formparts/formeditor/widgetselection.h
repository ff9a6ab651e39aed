#ifndef WIDGETSELECTION_H
#define WIDGETSELECTION_H

#include "panelforgecomponents4_global.h"
#include "invisible_widget.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSet>

class QDesignerFormWindowInterface;

namespace qdesigner_internal {

class WidgetSelection;

// One of the eight small squares around a selected widget. Dragging it with
// the left button resizes the widget, snapped to the form's grid and kept
// within the widget's minimum and maximum size; the release records the
// change as one "geometry" command.
class PANELFORGECOMPONENTS4_EXPORT WidgetHandle : public InvisibleWidget
{
    Q_OBJECT
public:
    enum Type {
        HandleTopLeft = 0,
        HandleTop = 1,
        HandleTopRight = 2,
        HandleRight = 3,
        HandleBottomRight = 4,
        HandleBottom = 5,
        HandleBottomLeft = 6,
        HandleLeft = 7,
        TypeCount = 8
    };

    static constexpr int HandleSize = 6;

    WidgetHandle(QDesignerFormWindowInterface *formWindow, Type type, WidgetSelection *selection);

    void setWidget(QWidget *w);
    QWidget *widget() const { return m_widget; }
    Type type() const { return m_type; }
    // The background and cursor of the handle's type.
    void updateCursor();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool editingEnabled() const;
    void tryResize(QWidget *w, int width, int height) const;
    void trySetGeometry(QWidget *w, int x, int y, int width, int height) const;

    QPointer<QWidget> m_widget;
    const Type m_type;
    QPoint m_origPressPos;
    QDesignerFormWindowInterface *m_formWindow;
    WidgetSelection *m_sel;
    QRect m_geom;
    QRect m_origGeom;
};

// The eight handles of one selected widget. The handles follow every move
// and resize of the widget and stay above it when it is raised.
class PANELFORGECOMPONENTS4_EXPORT WidgetSelection : public QObject
{
    Q_OBJECT
public:
    explicit WidgetSelection(QDesignerFormWindowInterface *formWindow);
    ~WidgetSelection() override;

    void setWidget(QWidget *w);
    QWidget *widget() const { return m_widget; }
    bool isInUse() const { return !m_widget.isNull(); }

    void showHandles();
    void hideHandles();
    void repaintHandles();
    void placeHandles();
    void refreshHandles();

    WidgetHandle *handle(int type) const { return m_handles[type]; }
    // The top-left corner of a handle of the given type for a widget whose
    // top-left corner stands at `topLeft` in form coordinates.
    static QPoint handlePosition(int type, const QPoint &topLeft, const QSize &size);

    QDesignerFormWindowInterface *formWindow() const { return m_formWindow; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool handlesOnTop() const;

    QPointer<WidgetHandle> m_handles[WidgetHandle::TypeCount];
    QPointer<QWidget> m_widget;
    QDesignerFormWindowInterface *m_formWindow;
    // The handles stand outside the parent, out of sight.
    bool m_parked = true;
};

class SelectionMarks;

// The selection objects of one form window. Objects are recycled: a freed
// selection keeps its handles, hidden, for the next widget selected. The
// selected widgets keep the order in which they were selected.
//
// Handle widgets are made for the first InteractiveLimit selected widgets
// only; the others of a large selection show the same squares painted by
// one layer above the screen's widgets (no resizing through them). When a
// widget with handles leaves the selection, a painted one takes its
// handles. Look-ups go through a hash, so that selecting, deselecting and
// asking about one widget costs the same whatever the selection's size.
class PANELFORGECOMPONENTS4_EXPORT WidgetSelectionPool
{
public:
    static constexpr int InteractiveLimit = 50;
    static constexpr int WideChangeCount = 64;

    WidgetSelectionPool() = default;
    ~WidgetSelectionPool();

    WidgetSelection *addWidget(QDesignerFormWindowInterface *fw, QWidget *w);
    // The widget that should become current: the first one still selected,
    // null when none is left, or `w` itself when it was not selected.
    QWidget *removeWidget(QWidget *w);
    void clear();
    void clearSelectionPool();

    void showWidget(QWidget *w);
    void hideWidget(QWidget *w);
    void repaintWidget(QWidget *w);
    void placeWidget(QWidget *w);
    void raiseList(const QList<QWidget *> &l);
    void raiseWidget(QWidget *w);
    void repaint();
    // Counts the widgets changed in this turn of the event loop; from
    // WideChangeCount on, the whole main container is marked for repainting
    // as one area (see FormWindowBase::noteWidgetChanges).
    void noteWidgetChanges(QDesignerFormWindowInterface *fw, int count);

    bool isWidgetSelected(QWidget *w) const { return m_entries.contains(w); }
    QList<QWidget *> selectedWidgets() const;
    int poolSize() const { return int(m_selectionPool.size()); }

private:
    Q_DISABLE_COPY(WidgetSelectionPool)
    struct Entry
    {
        WidgetSelection *selection = nullptr; // null: painted
        quint64 serial = 0;
    };

    WidgetSelection *selectionOf(QWidget *w) const;
    void forgetWidget(QWidget *w);
    WidgetSelection *takeSelection(QDesignerFormWindowInterface *fw);
    void giveHandles(QWidget *w, Entry &entry, QDesignerFormWindowInterface *fw);
    SelectionMarks *marks(QDesignerFormWindowInterface *fw);

    QList<WidgetSelection *> m_selectionPool;
    QList<WidgetSelection *> m_freeSelections;
    QHash<QWidget *, Entry> m_entries;
    QMap<quint64, QWidget *> m_order;
    // The order as a list, made again after a change when it is asked for.
    mutable QList<QWidget *> m_ordered;
    mutable bool m_orderedValid = true;
    QSet<QWidget *> m_painted;
    quint64 m_nextSerial = 0;
    QPointer<SelectionMarks> m_marks;
    // Widgets changed in this turn of the event loop, and whether the
    // screen is marked whole for it already.
    int m_changeCount = 0;
    bool m_changeCountArmed = false;
    bool m_wholeMarked = false;
    QDesignerFormWindowInterface *m_formWindow = nullptr;
};

} // namespace qdesigner_internal

#endif
