// The XY trend chart's design-time widget. Its preview is the runtime
// block's chart frame; the data log it reads is chosen among the project's
// data logs and kept in the screen file by name.
#ifndef XYCURVE_H
#define XYCURVE_H

#include "qhmiwidget.h"

class xycurve : public QHmiWidget
{
    Q_OBJECT
public:
    explicit xycurve(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The names of the project's data logs (empty without a project or a
    // data-log manager).
    static QStringList logNames();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_logNames;
};

#endif
