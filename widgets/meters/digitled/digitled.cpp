/*
 * Declares the digit LED's properties with their defaults and paints the designer preview. The
 * constructor registers the names, and paintEvent gathers their values in a digitled_info_t, which
 * gui_digitled draws between two packed corners. In the runtime block digitled_draw reads the same
 * names, so the three lists must agree.
 */
#include "digitled.h"
#include "digitled_runtime.h"

digitled::digitled(QWidget *parent)
    : SymbolWidget(parent)
{
    Init();
    const QString group = tr("digitron");
    const QString ulong = QStringLiteral("ulong");
    // The defaults fit together: -100.0 needs three integral digits and one decimal, and the minus
    // sign has a cell of its own, so the preview shows five cells.
    addProperty(QStringLiteral("value"), tr("Value"), group, QStringLiteral("float"), -100.0, true);
    addProperty(QStringLiteral("intdigitcount"), tr("Integral Digits"), group, ulong, 3, true);
    addProperty(QStringLiteral("digitledwidth"), tr("LED Width"), group, ulong, 8, true);
    addProperty(QStringLiteral("decimaldigits"), tr("Decimal Digits"), group, ulong, 1, true);
    addProperty(QStringLiteral("edgewidth"), tr("Edge Width"), group, ulong, 5, true);
    addProperty(QStringLiteral("framewidth"), tr("Frame width"), group, ulong, 10, true);
    addProperty(QStringLiteral("backcolor"), tr("Background Color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("digitcolor"), tr("Digital Display Color"), group, ulong, QColor(255, 215, 0), true);
    addProperty(QStringLiteral("digitbackcolor"), tr("Digital Background Color"), group, ulong, QColor(100, 0, 0),
                true);
    addProperty(QStringLiteral("framestartcolor"), tr("Frame Start Color"), group, ulong, QColor(255, 255, 255), true);
    addProperty(QStringLiteral("frameendcolor"), tr("Frame End Color"), group, ulong, QColor(0, 0, 0), true);
}

digitled::~digitled() = default;

void digitled::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    digitled_info_t info{};
    // Receives each integer property in turn; the displayed number is a float and goes straight
    // into the record.
    int value = 0;
    getPropertyValue(QStringLiteral("value"), info.value);
    getPropertyValue(QStringLiteral("intdigitcount"), value);
    info.intdigitcount = value;
    getPropertyValue(QStringLiteral("digitledwidth"), value);
    info.seg.width = value;
    getPropertyValue(QStringLiteral("decimaldigits"), value);
    info.decimaldigits = value;
    getPropertyValue(QStringLiteral("edgewidth"), value);
    info.edgewidth = value;
    getPropertyValue(QStringLiteral("framewidth"), value);
    info.framewidth = value;
    info.backcolor = word("backcolor");
    info.digitcolor = word("digitcolor");
    info.digitbackcolor = word("digitbackcolor");
    info.framestartcolor = word("framestartcolor");
    info.frameendcolor = word("frameendcolor");
    // gui_digitled limits the digit counts and recolours seg inside info, so the record serves one
    // paint only.
    gui_digitled(preview.gc(), preview.topLeft(), preview.bottomRight(), &info);
}
