#ifndef QHMIWINDOW_H
#define QHMIWINDOW_H

#include "panelforge4_global.h"
#include "qhmiwidget.h"

#include <QtCore/QPointer>

class QDesignerFormWindowInterface;

namespace qdesigner_internal {
class FormWindowBase;
}

// The top-level widget of a screen: the container of all widgets of one
// panel screen while it is edited. Besides the basic properties it carries
// the window properties (caption and centring, background colour, security,
// status variable) and the events "open" and "close". It paints its
// background and, while its form window shows the grid, the grid.
//
// In a screen file "hascaption" and "centerwnd" travel as the bits 1 and 4
// of one "style" property.
class PANELFORGE4_EXPORT QHmiWindow : public QHmiWidget
{
    Q_OBJECT
public:
    QHmiWindow(QDesignerFormWindowInterface *formWindow, QWidget *parent = nullptr);
    ~QHmiWindow() override;

    QSize minimumSizeHint() const override;

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;
    void addAllEvents() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Null unless the window was made for a form window of this library.
    QPointer<qdesigner_internal::FormWindowBase> formWindow;
    // The style bits gathered while the window is saved.
    qint32 m_style = 0;
};

#endif
