// A block of several lines of plain or rich text, shown with a toolkit
// label. Besides the text the screen file gets its main colour and the
// pixel records of the rendered text, which is what the runtime core draws.
#ifndef MULTILINETEXT_H
#define MULTILINETEXT_H

#include "qhmiwidget.h"

class QLabel;

class MultilineText : public QHmiWidget
{
    Q_OBJECT
public:
    explicit MultilineText(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The colour word (red | green << 8 | blue << 16) of the first
    // "color:#RRGGBB" of a text; black for a text without one. A pair that
    // is not hexadecimal reads as 0.
    static unsigned int mainColorWord(const QString &text);
    // The pixel records of the text as the widget renders it at its size,
    // the main colour drawn black; none for a widget without an area.
    QString renderBitmap(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};

#endif
