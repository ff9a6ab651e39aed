/*
 * Declares the digital clock's editable properties and paints its preview in the designer. The
 * constructor registers each property with its caption and default; paintEvent reads them back by
 * the same names into a clock2_info_t and has gui_clock2 draw it. The runtime block's clock2_draw
 * reads these names too, so a renamed property must change in all three places.
 */
#include "clock2.h"
#include "clock2_runtime.h"

clock2::clock2(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("clock");
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("digitledwidth"), tr("LED Width"), group, ulong, 4, true);
    addProperty(QStringLiteral("edgewidth"), tr("Edge Width"), group, ulong, 5, true);
    addProperty(QStringLiteral("framewidth"), tr("Rim Width"), group, ulong, 5, true);
    addProperty(QStringLiteral("backcolor"), tr("Background Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("digitcolor"), tr("Digital Display Color"), group, ulong, QColor(255, 215, 0), true);
    addProperty(QStringLiteral("digitbackcolor"), tr("Digital Background Color"), group, ulong, QColor(100, 0, 0),
                true);
    addProperty(QStringLiteral("framestartcolor"), tr("Frame Start Color"), group, ulong, QColor(255, 255, 255), true);
    addProperty(QStringLiteral("frameendcolor"), tr("Frame End Color"), group, ulong, QColor(0, 0, 0), true);
}

clock2::~clock2() = default;

void clock2::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    // The designer has no panel time: the preview shows 00:00:00.
    clock2_info_t info{};
    // One int serves the three widths in turn, so each is copied out before the next read.
    int value = 0;
    getPropertyValue(QStringLiteral("digitledwidth"), value);
    info.seg.width = value;
    getPropertyValue(QStringLiteral("edgewidth"), value);
    info.edgewidth = value;
    getPropertyValue(QStringLiteral("framewidth"), value);
    info.framewidth = value;
    info.backcolor = word("backcolor");
    info.digitcolor = word("digitcolor");
    info.digitbackcolor = word("digitbackcolor");
    info.framestartcolor = word("framestartcolor");
    info.frameendcolor = word("frameendcolor");
    const _hmi_rect_t rect = preview.rect();
    // gui_clock2 writes into the record, so it must be filled anew for each paint.
    gui_clock2(preview.gc(), &rect, &info);
}
