/*
 * Declares the scale's properties for the designer and previews them. The constructor sets names,
 * choices and defaults; paintEvent reads the same names back into a zeroed scale_params and hands
 * it to gui_scale. A property name must therefore match in both places, and in the runtime block's
 * own table too.
 */
#include "scale.h"
#include "scale_runtime.h"

scale::scale(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("Meter");
    const QString ulong = QStringLiteral("ulong"), real = QStringLiteral("float");
    addProperty(QStringLiteral("backcolorstyle"), tr("BackGround Style"), group, ulong,
                QStringList{tr("TRANSPARECE"), tr("UNTRANSPARECE")}, 0, 1, true);
    addProperty(QStringLiteral("scalestyle"), tr("Scale Style"), group, ulong, QStringList{tr("SCALE"), tr("NONSCALE")},
                0, 0, true);
    // gui_scale tests only for 1, horizontal; any other number is drawn vertical.
    addProperty(QStringLiteral("direction"), tr("Data Bar Direction"), group, ulong,
                QStringList{tr("Vertical"), tr("Horizontally")}, 0, 0, true);
    addProperty(QStringLiteral("scalepos"), tr("Scale Location"), group, ulong,
                QStringList{tr("Left/Top"), tr("Right/Bottom")}, 0, 0, true);
    // Counts the numbered marks, both ends included, while subscalenum counts the minor marks in
    // each gap: 5 and 3 give 5 + 4 * 3 = 17 marks.
    addProperty(QStringLiteral("mainscalenum"), tr("Number of Primary Scales"), group, ulong, 5, true);
    addProperty(QStringLiteral("subscalenum"), tr("Number of Secondary Scales"), group, ulong, 3, true);
    addProperty(QStringLiteral("backcolor"), tr("Background Color"), group, ulong, QColor(192, 192, 192), true);
    addProperty(QStringLiteral("scalecolor"), tr("Scale Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("textcolor"), tr("Text Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("barbackcolor"), tr("Background Color of Data Bar"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("barforecolor"), tr("Filling Color of Data Bar"), group, ulong, QColor(255, 0, 0), true);
    addProperty(QStringLiteral("barwidth"), tr("Width of Data Bar"), group, ulong, 10, true);
    addProperty(QStringLiteral("minvalue"), tr("Minimum Value"), group, real, 0.0f, true);
    addProperty(QStringLiteral("maxvalue"), tr("Maximum Value"), group, real, 100.0f, true);
    // With the default limits 0 and 100, the default 50 fills half of the bar.
    addProperty(QStringLiteral("value"), tr("Data Value"), group, real, 50.0f, true);
}

scale::~scale() = default;

void scale::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    scale_params p{};
    // Pairs each integer property with its record field, so a new one needs just a row here. The
    // colours and floats are read separately below.
    const struct {
        const char *name;
        int32_t *field;
    } ints[] = {{"backcolorstyle", &p.backcolorstyle}, {"scalestyle", &p.scalestyle}, {"direction", &p.direction},
                {"scalepos", &p.scalepos},             {"mainscalenum", &p.mainscalenum},
                {"subscalenum", &p.subscalenum},       {"barwidth", &p.barwidth}};
    for (const auto &i : ints) {
        // Starts at 0 for each row, so no value carries over from the previous property.
        int value = 0;
        getPropertyValue(QString::fromLatin1(i.name), value);
        *i.field = value;
    }
    p.backcolor = word("backcolor");
    p.scalecolor = word("scalecolor");
    p.textcolor = word("textcolor");
    p.barbackcolor = word("barbackcolor");
    p.barforecolor = word("barforecolor");
    // The floats are read straight into the record, which already holds 0 in them.
    getPropertyValue(QStringLiteral("minvalue"), p.minvalue);
    getPropertyValue(QStringLiteral("maxvalue"), p.maxvalue);
    getPropertyValue(QStringLiteral("value"), p.value);
    const _hmi_rect_t rect = preview.rect();
    gui_scale(preview.gc(), &rect, &p);
}
