#ifndef QTGRADIENTMANAGER_H
#define QTGRADIENTMANAGER_H

#include "panelforge4_global.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QGradient>

// The designer's store of named gradients. Names are unique keys kept in
// the toolkit's string order; every walk over the store goes in that order.
class PANELFORGE4_EXPORT QtGradientManager : public QObject
{
    Q_OBJECT
public:
    explicit QtGradientManager(QObject *parent = nullptr);
    ~QtGradientManager() override;

    QMap<QString, QGradient> gradients() const;

    // The name under which a gradient asked for as "name" would be stored:
    // the name itself when free, else its base (trailing digits removed)
    // followed by the first free counter.
    QString makeUniqueName(const QString &name) const;

signals:
    void gradientAdded(const QString &name, const QGradient &gradient);
    void gradientRenamed(const QString &name, const QString &newName);
    void gradientChanged(const QString &name, const QGradient &newGradient);
    void gradientRemoved(const QString &name);

public slots:
    QString addGradient(const QString &name, const QGradient &gradient);
    void renameGradient(const QString &name, const QString &newName);
    void changeGradient(const QString &name, const QGradient &newGradient);
    void removeGradient(const QString &name);
    void clear();

private:
    QMap<QString, QGradient> m_gradients;
};

#endif
