/*
 * Previews a triangle filled with a colour gradient, leaving its properties and painting to the
 * shared gradient helpers.
 */
#include "gradtriangle.h"
#include "gradient.h"

#include "guibridge.h"

namespace {

// The kind number of the first direction.
constexpr int kBase = 1;

} // namespace

gradtriangle::gradtriangle(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    // The kind numbers start at 1 here, so the order gives kinds 1 to 4: "Vertical to left" at
    // index 3 is kind 4.
    const QStringList directions{
        tr("Horizontal to top"), tr("Horizontal to bottom"), tr("Vertical to right"), tr("Vertical to left")};
    const gradients::Captions captions{tr("gradtriangle"), tr("start color"), tr("end color"), tr("direction")};
    gradients::declare(this, captions, directions, kBase);
}

bool gradtriangle::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool gradtriangle::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void gradtriangle::paintEvent(QPaintEvent *)
{
    gradients::paint(this, hmi_gui_gradtriangle, kBase);
}
