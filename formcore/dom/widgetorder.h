#ifndef WIDGETORDER_H
#define WIDGETORDER_H

#include "panelforge4_global.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// Container widgets keep the order of their children in two object
// properties, each a QWidgetList in a variant of the meta-type "QWidgetList":
// "_q_widgetOrder" (the children in the order added) and "_q_zOrder" (the
// children bottom-most first).

// The list stored under `name`; an empty list when the property is missing
// or holds anything else.
PANELFORGE4_EXPORT QWidgetList widgetListProperty(const QObject *object, const char *name);
PANELFORGE4_EXPORT void setWidgetListProperty(QObject *object, const char *name,
                                              const QWidgetList &list);

// Records children newly made in their containers: each goes to the front of
// its container's "_q_widgetOrder" and on top of its "_q_zOrder". Outside a
// batch a record is written at once. Between begin() and the matching end()
// the records are held and each container's two lists are then read and
// written once, however many children it gained: building a screen of
// thousands of widgets does not copy a container's lists once per child.
// The lists come out as if each child had been written when recorded.
class PANELFORGE4_EXPORT WidgetOrderRecorder
{
public:
    WidgetOrderRecorder() = default;
    ~WidgetOrderRecorder();

    void add(QWidget *container, QWidget *child);

    // Batches nest; the outermost end() writes what was held.
    void begin();
    void end();

    // Holds the records for its lifetime.
    class Batch
    {
    public:
        explicit Batch(WidgetOrderRecorder &recorder) : m_recorder(recorder) { m_recorder.begin(); }
        ~Batch() { m_recorder.end(); }

    private:
        Q_DISABLE_COPY(Batch)
        WidgetOrderRecorder &m_recorder;
    };

private:
    Q_DISABLE_COPY(WidgetOrderRecorder)
    void flush();

    struct Pending
    {
        QPointer<QWidget> container;
        QWidgetList children; // in the order recorded
    };
    int m_depth = 0;
    QList<Pending> m_pending; // containers in the order first recorded
    QHash<QWidget *, qsizetype> m_pendingIndex;
};

#endif
