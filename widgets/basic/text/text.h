// One text with a colour, a horizontal alignment and a font size from a
// short list, previewed through the drawing library. The screen file holds
// the font size in points; the runtime core draws the text itself.
#ifndef TEXT_H
#define TEXT_H

#include "qhmiwidget.h"

class text : public QHmiWidget
{
    Q_OBJECT
public:
    explicit text(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
