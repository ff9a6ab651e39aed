/*
 * Gives the gradient widgets their common properties and their preview. A widget calls declare()
 * in its constructor and paint() in its paint event, and must pass the same base to both.
 */
#include "gradient.h"

#include "guibridge.h"

#include <QtGui/QPainter>

namespace gradients {

void declare(QHmiWidget *widget, const Captions &captions, const QStringList &choices, int base)
{
    const QString type = QStringLiteral("ulong");
    widget->addProperty(QStringLiteral("startcolor"), captions.start, captions.group, type, QColor(255, 255, 255),
                        true);
    widget->addProperty(QStringLiteral("endcolor"), captions.end, captions.group, type, QColor(0, 0, 0), true);
    // The base comes first, then the index chosen at the start.
    widget->addProperty(QStringLiteral("direction"), captions.direction, captions.group, type, choices, base, 0,
                        true);
}

void paint(QHmiWidget *widget, Primitive primitive, int base)
{
    QPainter painter(widget);
    unsigned int startWord = 0, endWord = 0, direction = 0;
    widget->getPropertyValue(QStringLiteral("startcolor"), startWord);
    widget->getPropertyValue(QStringLiteral("endcolor"), endWord);
    widget->getPropertyValue(QStringLiteral("direction"), direction);
    _qt_gui_desc_t desc = {widget, &painter};
    const _hmi_color_t start = hmi_color_from_word(startWord);
    const _hmi_color_t end = hmi_color_from_word(endWord);
    // The property gives the bare index, so the base is added here: index 2 with base 32 draws
    // kind 34. The corners are inclusive, hence the - 1.
    primitive(&desc, 0, 0, widget->width() - 1, widget->height() - 1, &start, &end, direction + unsigned(base));
}

} // namespace gradients
