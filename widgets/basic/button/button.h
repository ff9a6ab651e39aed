// A bevelled push button with a caption. What a press does is the runtime
// core's; the design-time widget offers the project's screens as the
// windows a press may open, and stores the font size in points and the
// window by name.
#ifndef BUTTON_H
#define BUTTON_H

#include "qhmiwidget.h"

class button : public QHmiWidget
{
    Q_OBJECT
public:
    explicit button(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The window choices: an empty text (no window), then the names of the
    // open project's screens in the screen manager's order. Without an open
    // project or a screen manager only the empty text.
    static QStringList windowNameList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Brings the choices of "pic_name" in line with windowNameList(). The
    // chosen window stays chosen by name; one the project no longer has
    // falls back to the empty choice.
    void updateWindowChoices();
    void declareWindowProperty(int index);

    QStringList m_windowNames;
};

#endif
