// A picture from an image file of the project, optionally with one colour
// made transparent. A newly chosen image gives the widget its natural size;
// the runtime core shows pictures itself from the stored values.
#ifndef PICTURE_H
#define PICTURE_H

#include "qhmiwidget.h"

#include <QtCore/QSize>

class picture : public QHmiWidget
{
    Q_OBJECT
public:
    explicit picture(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The image file of a file name: the name taken relative to the open
    // project's directory; empty without an open project.
    static QString imagePath(const QString &fileName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the widget last showed: the file name and the image's size.
    QString m_fileName;
    QSize m_pictureSize{-1, -1};
};

#endif
