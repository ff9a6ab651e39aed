/*
 * Turns signal emissions into text lines and gathers them in one list, in the order in which they
 * arrive, whichever connected object sent them. record() connects a signal to a lambda that runs
 * the arguments through the describe() overloads and appends the joined result, and
 * recordManager() does so for four signals at once. A test connects first, then acts, then
 * compares what take() returns, which also leaves the list empty for the next step.
 */
#ifndef SIGNALLOG_H
#define SIGNALLOG_H

// One ordered log of the signals of several objects, each entry the signal's
// given name followed by its arguments, so that a test can compare the
// whole sequence of notifications at once.

#include "qtpropertybrowser.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QColor>

inline QString describe(QtProperty *property)
{
    return property ? property->propertyName() : QStringLiteral("-");
}

inline QString describe(int v) { return QString::number(v); }
inline QString describe(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString describe(double v) { return QString::number(v); }
inline QString describe(const QString &v) { return v; }
inline QString describe(const QStringList &v) { return v.join(QLatin1Char(',')); }
inline QString describe(const QSize &v) { return QStringLiteral("%1x%2").arg(v.width()).arg(v.height()); }
inline QString describe(const QSizeF &v) { return QStringLiteral("%1x%2").arg(v.width()).arg(v.height()); }
inline QString describe(const QPoint &v) { return QStringLiteral("(%1,%2)").arg(v.x()).arg(v.y()); }
inline QString describe(const QPointF &v) { return QStringLiteral("(%1,%2)").arg(v.x()).arg(v.y()); }

inline QString describe(const QRect &v)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(v.x()).arg(v.y()).arg(v.width()).arg(v.height());
}

inline QString describe(const QRectF &v)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(v.x()).arg(v.y()).arg(v.width()).arg(v.height());
}

inline QString describe(const QDate &v) { return v.toString(Qt::ISODate); }
inline QString describe(const QColor &v) { return v.name(QColor::HexArgb); }
inline QString describe(const QRegularExpression &v) { return v.pattern(); }

// Catches the types without an overload above, such as fonts and locales, by printing them through
// QDebug. The temporary stream is gone at the end of its statement, so s is complete when it is
// returned.
template <class T>
QString describe(const T &v)
{
    QString s;
    QDebug(&s).nospace().noquote() << v;
    return s;
}

class SignalLog
{
public:
    template <class Sender, class Obj, class... Args>
    void record(Sender *sender, void (Obj::*signal)(Args...), const QString &name)
    {
        QStringList *entries = &m_entries;
        // The lambda holds a pointer to the list, so the log must stay where it is; its QObject
        // member already forbids copying it.
        QObject::connect(sender, signal, &m_context, [entries, name](Args... args) {
            // For the name "value", a property p and the number 3 this gives "value p 3". An empty
            // last argument still leaves its separating blank, as in "value p ".
            QStringList parts{name};
            (parts << ... << describe(args));
            entries->append(parts.join(QLatin1Char(' ')));
        });
    }

    // Follows the four signals every property manager has.
    void recordManager(QtAbstractPropertyManager *manager, const QString &prefix = QString())
    {
        record(manager, &QtAbstractPropertyManager::propertyInserted, prefix + QStringLiteral("inserted"));
        record(manager, &QtAbstractPropertyManager::propertyChanged, prefix + QStringLiteral("changed"));
        record(manager, &QtAbstractPropertyManager::propertyRemoved, prefix + QStringLiteral("removed"));
        record(manager, &QtAbstractPropertyManager::propertyDestroyed, prefix + QStringLiteral("destroyed"));
    }

    QStringList take()
    {
        const QStringList out = m_entries;
        m_entries.clear();
        return out;
    }

    const QStringList &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    // Declared before m_context and so destroyed after it: the connections are gone before the
    // list they append to.
    QStringList m_entries;
    // Ends the connections when the log goes, whichever object lives longer.
    QObject m_context;
};

#endif
