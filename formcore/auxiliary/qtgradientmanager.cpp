/*
 * Keeps named gradients in a map and announces each change by signal. Added and renamed entries
 * pass through makeUniqueName(), which swaps a taken name for a free one, so callers must go on
 * with the name that was really used. An addition is announced after the map has changed, the
 * other changes before it, so their listeners can still look up the old entry.
 */
#include "qtgradientmanager.h"

QtGradientManager::QtGradientManager(QObject *parent)
    : QObject(parent)
{
}

QtGradientManager::~QtGradientManager() = default;

QMap<QString, QGradient> QtGradientManager::gradients() const
{
    return m_gradients;
}

QString QtGradientManager::makeUniqueName(const QString &name) const
{
    if (!m_gradients.contains(name))
        return name;

    QString base = name;
    while (!base.isEmpty() && base.at(base.size() - 1).isDigit())
        base.chop(1);

    // The bare base is tried before any counter: when "Red" and "Red2" are taken, asking for
    // "Red2" tries "Red" and then settles on "Red1".
    QString candidate = base;
    // A store holds at most as many names as it has entries, so the loop
    // ends after at most size() + 1 candidates.
    for (qint64 counter = 1; m_gradients.contains(candidate); ++counter)
        candidate = base + QString::number(counter);
    return candidate;
}

QString QtGradientManager::addGradient(const QString &name, const QGradient &gradient)
{
    const QString used = makeUniqueName(name);
    m_gradients.insert(used, gradient);
    emit gradientAdded(used, gradient);
    return used;
}

void QtGradientManager::renameGradient(const QString &name, const QString &newName)
{
    if (name == newName || !m_gradients.contains(name))
        return;

    const QString used = makeUniqueName(newName);
    const QGradient gradient = m_gradients.value(name);
    emit gradientRenamed(name, used);
    // A listener may have changed the store while the rename was announced.
    m_gradients.remove(name);
    m_gradients.insert(used, gradient);
}

void QtGradientManager::changeGradient(const QString &name, const QGradient &newGradient)
{
    const auto it = m_gradients.constFind(name);
    if (it == m_gradients.constEnd() || it.value() == newGradient)
        return;

    emit gradientChanged(name, newGradient);
    m_gradients.insert(name, newGradient);
}

void QtGradientManager::removeGradient(const QString &name)
{
    if (!m_gradients.contains(name))
        return;

    emit gradientRemoved(name);
    m_gradients.remove(name);
}

void QtGradientManager::clear()
{
    // Walks a copy, because removeGradient() erases from m_gradients and would invalidate an
    // iterator over it.
    const QMap<QString, QGradient> copy = m_gradients;
    for (auto it = copy.constBegin(); it != copy.constEnd(); ++it)
        removeGradient(it.key());
}
