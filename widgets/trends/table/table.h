// The table's design-time widget; its preview is drawn by the runtime
// block's own grid routine.
#ifndef TABLE_H
#define TABLE_H

#include "qhmiwidget.h"

class table : public QHmiWidget
{
    Q_OBJECT
public:
    explicit table(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
