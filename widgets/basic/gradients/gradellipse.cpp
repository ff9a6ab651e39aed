/*
 * Previews an ellipse filled with a colour gradient, leaving its properties and painting to the
 * shared gradient helpers.
 */
#include "gradellipse.h"
#include "gradient.h"

#include "guibridge.h"

namespace {

// The kind number of the first direction.
constexpr int kBase = 0;

} // namespace

gradellipse::gradellipse(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    // The order is fixed by the primitive's kind numbers: with base 0, "Center to edge" at index 2
    // is kind 2.
    const QStringList directions{
        tr("Horizontal center to sides"), tr("Vertical center to sides"), tr("Center to edge")};
    const gradients::Captions captions{tr("gradellipse"), tr("start color"), tr("end color"), tr("direction")};
    gradients::declare(this, captions, directions, kBase);
}

bool gradellipse::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool gradellipse::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void gradellipse::paintEvent(QPaintEvent *)
{
    gradients::paint(this, hmi_gui_gradellipse, kBase);
}
