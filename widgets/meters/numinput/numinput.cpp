/*
 * Declares what a designer can set on a number entry field and paints its placeholder. The
 * constructor runs Init, then adds its own width, precision, range and type properties between the
 * sets inherited from InputFieldWidget. Painting is left to the base class's paintField.
 */
#include "numinput.h"

numinput::numinput(QWidget *parent)
    : InputFieldWidget(parent)
{
    Init();
    const QString group = tr("Number input");
    const QString ulong = QStringLiteral("ulong"), real = QStringLiteral("float");
    declareBinding(group);
    addProperty(QStringLiteral("intwidth"), tr("intwidth"), group, ulong, 0, true);
    addProperty(QStringLiteral("precision"), tr("precision"), group, ulong, 2, true);
    addProperty(QStringLiteral("minvalue"), tr("minvalue"), group, real, 0.0f, true);
    addProperty(QStringLiteral("maxvalue"), tr("maxvalue"), group, real, 100.0f, true);
    declareEntry(group);
    addProperty(QStringLiteral("inttype"), tr("int type"), group, ulong,
                QStringList{tr("Normal(no decimal place)"), tr("auto add decimal place")}, 0, 0, true);
    declareFace(group);
}

numinput::~numinput() = default;

void numinput::paintEvent(QPaintEvent *)
{
    paintField("##", 3);
}
