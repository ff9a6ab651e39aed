/*
 * Previews a rectangle filled with a colour gradient in one of sixteen directions. The constructor
 * hands the direction names to the shared declare(), and painting passes the rectangle primitive
 * to the shared paint(), both with the same base.
 */
#include "gradrectangle.h"
#include "gradient.h"

#include "guibridge.h"

namespace {

// The kind number of the first direction.
constexpr int kBase = 32;

} // namespace

gradrectangle::gradrectangle(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    // The position in this list decides the kind number, 32 to 47: "Left to right" at index 2 is
    // kind 34. Inserting or moving an entry would change what existing screens show.
    const QStringList directions{
        tr("Horizontal center to sides"), tr("Vertical center to sides"), tr("Left to right"), tr("Right to left"),
        tr("Horizontal sides to center"), tr("Vertical sides to center"), tr("Top to bottom"), tr("Bottom to top"),
        tr("Right bottom to left top"), tr("Left bottom to right top"), tr("Left top to right bottom"),
        tr("Right top to left bottom"), tr("Center to left top & right bottom"),
        tr("Left top & right bottom to center"), tr("Center to left bottom & right top"),
        tr("Left bottom & right top to center")};
    const gradients::Captions captions{tr("gradrectangle"), tr("start color"), tr("end color"), tr("direction")};
    gradients::declare(this, captions, directions, kBase);
}

bool gradrectangle::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool gradrectangle::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void gradrectangle::paintEvent(QPaintEvent *)
{
    gradients::paint(this, hmi_gui_gradrectangle, kBase);
}
