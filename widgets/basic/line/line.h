// A straight line along one diagonal of the widget's rectangle. The runtime
// core draws lines itself from the stored values.
#ifndef LINE_H
#define LINE_H

#include "qhmiwidget.h"

class line : public QHmiWidget
{
    Q_OBJECT
public:
    explicit line(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
