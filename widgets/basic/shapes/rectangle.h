/*
 * Declares a widget that shows a filled rectangle; it keeps no members of its own, as its colours
 * are stored as properties.
 */
#ifndef RECTANGLE_H
#define RECTANGLE_H

#include "qhmiwidget.h"

class rectangle : public QHmiWidget
{
    Q_OBJECT
public:
    explicit rectangle(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
