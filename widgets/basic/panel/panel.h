// The panel's design-time widget; its preview is drawn by the runtime
// block's own routine.
#ifndef PANEL_H
#define PANEL_H

#include "qhmiwidget.h"

class panel : public QHmiWidget
{
    Q_OBJECT
public:
    explicit panel(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
