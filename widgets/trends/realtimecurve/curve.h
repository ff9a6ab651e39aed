// The real-time curve's design-time widget: the trend chart frame, one of
// the project's real-time data logs (kept in the screen file by name) and
// the data source with its file settings. The runtime core draws the curve
// itself.
#ifndef REALTIME_CURVE_H
#define REALTIME_CURVE_H

#include "qhmiwidget.h"

class curve : public QHmiWidget
{
    Q_OBJECT
public:
    explicit curve(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The names of the project's real-time data logs.
    static QStringList recordChoiceList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_recordNames;
};

#endif
