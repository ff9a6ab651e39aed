/*
 * Declares the clock's colour and arc-width properties and paints its design-time preview. The
 * constructor registers them with defaults; paintEvent reads them back by the same names into a
 * clock1_info_t, adds a fixed time and passes the record to gui_clock1 for drawing.
 */
#include "clock1.h"
#include "clock1_runtime.h"

clock1::clock1(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("clock");
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("hourhandcolor"), tr("Hour Hand Color"), group, ulong, QColor(0, 0, 255), true);
    addProperty(QStringLiteral("minutehandcolor"), tr("Minute Hand Color"), group, ulong, QColor(0, 255, 0), true);
    addProperty(QStringLiteral("secondhandcolor"), tr("Second Hand Color"), group, ulong, QColor(255, 0, 0), true);
    addProperty(QStringLiteral("circlebackcolor"), tr("Disk Background Color"), group, ulong, QColor(200, 200, 200),
                true);
    addProperty(QStringLiteral("arccolor"), tr("Arc Color"), group, ulong, QColor(170, 255, 0), true);
    addProperty(QStringLiteral("arcwidth"), tr("Arc Width"), group, ulong, 10, true);
}

clock1::~clock1() = default;

void clock1::paintEvent(QPaintEvent *)
{
    // Supplies both the drawing context and the rectangle, so it has to live until gui_clock1
    // returns.
    SymbolPreview preview(this);
    // The designer has no panel time: the preview shows 10:10:30.
    clock1_info_t info{};
    info.hour = 10;
    info.minute = 10;
    info.second = 30;
    // The names passed to word have to match the addProperty calls in the constructor.
    info.hourhandcolor = word("hourhandcolor");
    info.minutehandcolor = word("minutehandcolor");
    info.secondhandcolor = word("secondhandcolor");
    info.circlebackcolor = word("circlebackcolor");
    info.arccolor = word("arccolor");
    int width = 0;
    getPropertyValue(QStringLiteral("arcwidth"), width);
    info.arcwidth = width;
    const _hmi_rect_t rect = preview.rect();
    gui_clock1(preview.gc(), &rect, &info);
}
