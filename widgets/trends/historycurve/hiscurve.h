// The history curve's design-time widget: the trend chart frame, one of the
// project's history records (kept in the screen file by name) and a start
// and an end time. The runtime core draws the curve itself.
#ifndef HISCURVE_H
#define HISCURVE_H

#include "qhmiwidget.h"

class hiscurve : public QHmiWidget
{
    Q_OBJECT
public:
    explicit hiscurve(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The names of the project's history records.
    static QStringList recordChoiceList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_recordNames;
};

#endif
