// A text with eight states, each with its own font, colour, text and
// alignment; "index" chooses the state shown. The screen file describes
// each state's font element by element and carries the pixel records of
// each state's rendered text, which is what the runtime core draws.
#ifndef BMPTEXT_H
#define BMPTEXT_H

#include "qhmiwidget.h"

#include <QtGui/QFont>

class bmptext : public QHmiWidget
{
    Q_OBJECT
public:
    static constexpr int StateCount = 8;

    explicit bmptext(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The suffix of state n's property names: none for state 0, else the
    // digit n.
    static QString stateSuffix(int state);
    // The state a property or element name belongs to: its last character
    // as a digit, 0 when it is not one.
    static int stateOf(const QString &name);
    // The painter flags of an "align" index.
    static int textFlags(int align);
    // The pixel records of a state's text rendered black on white.
    QString renderBitmap(int n) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct State {
        QFont font;
        QColor color;
        QString text;
        int align = 0;
    };
    // What state n shows; a state that does not exist has no text.
    State state(int n) const;

    // The font being put together while a screen file is read; each font
    // element read changes it and stores it as its state's font.
    QFont m_readFont;
};

#endif
