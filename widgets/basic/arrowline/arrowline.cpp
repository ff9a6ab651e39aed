/*
 * Declares the editable properties of an arrow line and paints its preview in the designer. The
 * constructor registers each property under a text key with a default, and paintEvent reads the
 * same keys back on each repaint. The values then go to gui_arrowline, the drawing routine that
 * the runtime block also uses, with the widget and its painter wrapped as the drawing context.
 */
#include "arrowline.h"
#include "arrowline_runtime.h"

#include "guibridge.h"
#include "wppreview.h"

#include <QtGui/QPainter>

arrowline::arrowline(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Arrow");
    const QString type = QStringLiteral("ulong");
    addProperty(QStringLiteral("color"), tr("Color"), group, type, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("arrowlinewidth"), tr("Line width"), group, type, 1, true);
    // Choices are kept as indices from 0, so the order of the entries matters: paintEvent adds 1
    // to the style, while gui_arrowline takes direction and arrow as they are.
    addProperty(QStringLiteral("style"), tr("Line style"), group, type,
                QStringList{tr("Solid"), tr("Dot"), tr("Dash")}, 0, 0, true);
    addProperty(QStringLiteral("direction"), tr("Direction"), group, type,
                QStringList{tr("LeftTop to RightBottom"), tr("LeftBottom to RightTop"), tr("Horizontal"),
                            tr("Vertical")},
                0, 0, true);
    addProperty(QStringLiteral("arrow"), tr("Arrow type"), group, type,
                QStringList{tr("Start"), tr("End"), tr("Pair")}, 0, 0, true);
    // The key is spelled "arrowlenth" here, in paintEvent and in arrowline_draw; changing it in
    // one place would break the lookup in the others.
    addProperty(QStringLiteral("arrowlenth"), tr("Arrow lenth"), group, type, 22, true);
    // In the preview the default of 45 degrees puts each barb 22.5 degrees off the shaft.
    addProperty(QStringLiteral("arrowangle"), tr("Arrow angle"), group, QStringLiteral("float"), 45.0f, true);
}

bool arrowline::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool arrowline::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void arrowline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _qt_gui_desc_t desc = {this, &painter};
    unsigned int color = 0;
    int width = 0, length = 0, direction = 0, style = 0, arrow = 0;
    float angle = 0.0f;
    getPropertyValue(QStringLiteral("color"), color);
    getPropertyValue(QStringLiteral("arrowlinewidth"), width);
    getPropertyValue(QStringLiteral("arrowlenth"), length);
    getPropertyValue(QStringLiteral("arrowangle"), angle);
    getPropertyValue(QStringLiteral("direction"), direction);
    getPropertyValue(QStringLiteral("style"), style);
    getPropertyValue(QStringLiteral("arrow"), arrow);
    // The preview opens the head by the arrow angle in all, half of it to
    // each side of the shaft.
    gui_arrowline(&desc, 0, previewCorner2(this), color, width, length, 0.5f * angle, direction, style + 1, arrow);
}
