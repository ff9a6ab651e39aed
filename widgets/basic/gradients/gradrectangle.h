/*
 * Declares the gradient rectangle widget, which overrides the save, load and paint hooks of the
 * common widget base.
 */
#ifndef GRADRECTANGLE_H
#define GRADRECTANGLE_H

#include "qhmiwidget.h"

class gradrectangle : public QHmiWidget
{
    Q_OBJECT
public:
    explicit gradrectangle(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
