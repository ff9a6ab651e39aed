/*
 * Declares the colours, directions and inset of a two-level panel and previews them. paintEvent
 * copies the properties into a gui_panel_param_t and hands it to gui_panel with a descriptor of
 * widget and painter in place of a runtime context. The property names are the link to the runtime
 * block: panel_draw looks up the same ones.
 */
#include "panel.h"
#include "panel_runtime.h"

#include "guibridge.h"
#include "wppreview.h"

#include <QtGui/QPainter>

panel::panel(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Panel");
    const QString type = QStringLiteral("ulong");
    const QColor light(255, 255, 255), shadow(0, 0, 0), fill(192, 192, 192);
    // Base 0 makes the list positions equal PANEL_RAISED and PANEL_EMBEDDED, so paintEvent passes
    // them on without conversion.
    addProperty(QStringLiteral("outerdirection"), tr("External Panel Status"), group, type,
                QStringList{tr("Raised"), tr("Embedded")}, 0, 0, true);
    addProperty(QStringLiteral("outerlightcolor"), tr("External Panel Highlight Color"), group, type, light, true);
    addProperty(QStringLiteral("outershadowcolor"), tr("External Panel Shadow Color"), group, type, shadow, true);
    // The spelling "outerfillcolr" is the key itself and is repeated in paintEvent and panel_draw;
    // all three have to agree.
    addProperty(QStringLiteral("outerfillcolr"), tr("External Panel Filling Color"), group, type, fill, true);
    addProperty(QStringLiteral("innerdirection"), tr("External Panel Status"), group, type,
                QStringList{tr("Raised"), tr("Embedded"), tr("Transparent")}, 0, 0, true);
    addProperty(QStringLiteral("innerlightcolor"), tr("Internal Panel Highlight Color"), group, type, light, true);
    addProperty(QStringLiteral("innershadowcolor"), tr("Internal Panel Shadow Color"), group, type, shadow, true);
    addProperty(QStringLiteral("innerfillcolr"), tr("Internal Panel Filling Color"), group, type, fill, true);
    addProperty(QStringLiteral("space"), tr("Panel Space"), group, type, 10, true);
}

bool panel::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool panel::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _qt_gui_desc_t desc = {this, &painter};
    int outerDirection = 0, innerDirection = 0, space = 0;
    gui_panel_param_t param;
    getPropertyValue(QStringLiteral("outerdirection"), outerDirection);
    getPropertyValue(QStringLiteral("innerdirection"), innerDirection);
    getPropertyValue(QStringLiteral("space"), space);
    getPropertyValue(QStringLiteral("outerlightcolor"), param.outer_light);
    getPropertyValue(QStringLiteral("outershadowcolor"), param.outer_shadow);
    getPropertyValue(QStringLiteral("outerfillcolr"), param.outer_fill);
    getPropertyValue(QStringLiteral("innerlightcolor"), param.inner_light);
    getPropertyValue(QStringLiteral("innershadowcolor"), param.inner_shadow);
    getPropertyValue(QStringLiteral("innerfillcolr"), param.inner_fill);
    param.outer_direction = uint32_t(outerDirection);
    param.inner_direction = uint32_t(innerDirection);
    // A negative space survives the cast: -3 becomes 0xFFFFFFFD, and gui_panel turns it back into
    // -3.
    param.space = uint32_t(space);
    // The record is filled anew on each paint, so colours that gui_panel swaps in it do not carry
    // over to the next one.
    gui_panel(&desc, 0, previewCorner2(this), &param);
}
