// The file list's design-time widget: the properties from which the runtime
// core lists the files of one storage location, and a fixed preview.
#ifndef FILELIST_H
#define FILELIST_H

#include "qhmiwidget.h"

class filelist : public QHmiWidget
{
    Q_OBJECT
public:
    explicit filelist(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
