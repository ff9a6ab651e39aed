/*
 * Declares the circle meter's editable properties with their defaults and paints its design-time
 * preview. The constructor registers each property by name; paintEvent reads the values back under
 * the same names into a circle_meter_params record and hands it to gui_circleMeter. The runtime
 * block's circleMeter_draw looks up the same strings, so a renamed property has to change in all
 * three places. The record is built afresh for each paint.
 */
#include "circlemeter.h"
#include "circlemeter_runtime.h"

circleMeter::circleMeter(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("Meter");
    const QString ulong = QStringLiteral("ulong"), real = QStringLiteral("float");
    // The runtime block fills the box and the dial's face only when this property is 1.
    addProperty(QStringLiteral("backcolorstyle"), tr("BackGround Style"), group, ulong,
                QStringList{tr("TRANSPARECE"), tr("UNTRANSPARECE")}, 0, 0, true);
    // CIRCLE_FASTDRAW is 0 and CIRCLE_SLOWDRAW is 1, the order in which the two texts stand here.
    addProperty(QStringLiteral("drawstyle"), tr("Draw Style"), group, ulong,
                QStringList{tr("FASTDRAW"), tr("SLOWDRAW")}, 0, 0, true);
    // Both end marks count: 11 marks make 10 intervals, so the default range 0 to 100 is labelled
    // in steps of 10.
    addProperty(QStringLiteral("mainscalenum"), tr("Number of Primary Scales"), group, ulong, 11, true);
    // Counted per interval between major marks, not per dial: 1 puts a single mark halfway, at 5,
    // 15, 25 and so on under the defaults.
    addProperty(QStringLiteral("subscalenum"), tr("Number of Secondary Scales"), group, ulong, 1, true);
    addProperty(QStringLiteral("innerbackcolor"), tr("Inner Background Color"), group, ulong, QColor(255, 255, 255),
                true);
    addProperty(QStringLiteral("backcolor"), tr("Outer Background Color"), group, ulong, QColor(192, 192, 192), true);
    addProperty(QStringLiteral("scalecolor"), tr("Scale Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("textcolor"), tr("Text Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("arccolor"), tr("Arc Color"), group, ulong, QColor(255, 0, 0), true);
    addProperty(QStringLiteral("pointcolor"), tr("Hand Color"), group, ulong, QColor(255, 0, 0), true);
    addProperty(QStringLiteral("normalcolor"), tr("Color of Normal Interval"), group, ulong, QColor(0, 255, 128), true);
    addProperty(QStringLiteral("abnormalcolor"), tr("Color of Abnormal Interval"), group, ulong, QColor(255, 0, 0),
                true);
    addProperty(QStringLiteral("alarmcolor"), tr("Color of Warning Interval"), group, ulong, QColor(255, 255, 0), true);
    addProperty(QStringLiteral("arcwidth"), tr("Arc Width"), group, ulong, 15, true);
    // Degrees run clockwise from 9 o'clock, so 300 lies at the lower left and 240 at the lower
    // right. The sweep is 240 - 300 + 360 = 300 degrees and leaves a gap of 60 at the bottom.
    addProperty(QStringLiteral("startAngle"), tr("Start Angle"), group, ulong, 300, true);
    addProperty(QStringLiteral("endAngle"), tr("End Angle"), group, ulong, 240, true);
    addProperty(QStringLiteral("minvalue"), tr("Minimum Value"), group, real, 0.0f, true);
    addProperty(QStringLiteral("maxvalue"), tr("Maximum Value"), group, real, 100.0f, true);
    addProperty(QStringLiteral("scaledec"), tr("Number of Scale Decimal"), group, ulong, 0, true);
    addProperty(QStringLiteral("value"), tr("Data Value"), group, real, 0.0f, true);
    // The five default intervals join without gaps: abnormal to 20, warning to 40, normal to 60,
    // warning to 80, abnormal to 100. The runtime block leaves out an interval with a bound above
    // maxvalue, so lowering maxvalue to 90 alone removes the last one.
    addProperty(QStringLiteral("abnormalStart1"), tr("Abnormal Interval Range Start 1"), group, real, 0.0f, true);
    addProperty(QStringLiteral("abnormalEnd1"), tr("Abnormal Interval Range End 1"), group, real, 20.0f, true);
    addProperty(QStringLiteral("alarmStart1"), tr("Warning Interval Range Start 1"), group, real, 20.0f, true);
    addProperty(QStringLiteral("alarmEnd1"), tr("Warning Interval Range End 1"), group, real, 40.0f, true);
    addProperty(QStringLiteral("normalStart"), tr("Normal Interval Range Start"), group, real, 40.0f, true);
    addProperty(QStringLiteral("normalEnd"), tr("Normal Interval Range End"), group, real, 60.0f, true);
    addProperty(QStringLiteral("alarmStart2"), tr("Warning Interval Range Start 2"), group, real, 60.0f, true);
    addProperty(QStringLiteral("alarmEnd2"), tr("Warning Interval Range End 2"), group, real, 80.0f, true);
    addProperty(QStringLiteral("abnormalStart2"), tr("Abnormal Interval Range Start 2"), group, real, 80.0f, true);
    addProperty(QStringLiteral("abnormalEnd2"), tr("Abnormal Interval Range End 2"), group, real, 100.0f, true);
}

circleMeter::~circleMeter() = default;

void circleMeter::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    // Zeroed so that the fields the layout fills in later also start defined.
    circle_meter_params p{};
    int value = 0;
    getPropertyValue(QStringLiteral("backcolorstyle"), value);
    p.backcolorstyle = value;
    getPropertyValue(QStringLiteral("drawstyle"), value);
    p.drawstyle = value;
    getPropertyValue(QStringLiteral("mainscalenum"), value);
    p.mainscalenum = value;
    getPropertyValue(QStringLiteral("subscalenum"), value);
    p.subscalenum = value;
    // Pairs each colour property with the field it fills; a further colour needs a row here and an
    // addProperty call in the constructor.
    const struct {
        const char *name;
        uint32_t *field;
    } colours[] = {{"innerbackcolor", &p.innerbackcolor}, {"backcolor", &p.backcolor},
                   {"scalecolor", &p.scalecolor},         {"textcolor", &p.textcolor},
                   {"arccolor", &p.arccolor},             {"pointcolor", &p.pointcolor},
                   {"normalcolor", &p.normalcolor},       {"abnormalcolor", &p.abnormalcolor},
                   {"alarmcolor", &p.alarmcolor}};
    for (const auto &c : colours)
        *c.field = word(c.name);
    getPropertyValue(QStringLiteral("arcwidth"), value);
    p.arcwidth = value;
    getPropertyValue(QStringLiteral("startAngle"), value);
    p.startAngle = value;
    getPropertyValue(QStringLiteral("endAngle"), value);
    p.endAngle = value;
    getPropertyValue(QStringLiteral("minvalue"), p.minvalue);
    getPropertyValue(QStringLiteral("maxvalue"), p.maxvalue);
    getPropertyValue(QStringLiteral("scaledec"), value);
    p.scaledec = value;
    const struct {
        const char *name;
        float *field;
    } reals[] = {{"value", &p.value},
                 {"normalStart", &p.normalStart},       {"normalEnd", &p.normalEnd},
                 {"abnormalStart1", &p.abnormalStart1}, {"abnormalEnd1", &p.abnormalEnd1},
                 {"abnormalStart2", &p.abnormalStart2}, {"abnormalEnd2", &p.abnormalEnd2},
                 {"alarmStart1", &p.alarmStart1},       {"alarmEnd1", &p.alarmEnd1},
                 {"alarmStart2", &p.alarmStart2},       {"alarmEnd2", &p.alarmEnd2}};
    for (const auto &r : reals)
        getPropertyValue(QString::fromLatin1(r.name), *r.field);
    const _hmi_rect_t rect = preview.rect();
    // Without a widget there is nowhere to keep a dial copy, so both draw styles paint the
    // complete dial each time.
    gui_circleMeter(preview.gc(), &rect, &p, nullptr);
}
