// The design-time side of the process symbols on the switch frame: their
// HMI properties declared from a table in a group of their family, and
// the preview, painted by the symbol's own drawing routine.
#ifndef PROCSYMWIDGET_H
#define PROCSYMWIDGET_H

#include "switchwidget.h"

#include <QtGui/QPainter>

#include <cstddef>
#include <cstdint>

// One HMI property of a process symbol: type word "ulong", read by the
// compiled project.
struct SymbolProperty {
    enum Kind {
        Colour,  // value: 0xRRGGBB
        Number,  // value: the number
        Choice   // value: the index of the initial entry; choices and the first number
    };
    Kind kind;
    const char *name;
    const char *caption;
    unsigned value;
    const char *const *choices = nullptr;  // null-terminated
    int base = 0;
};

// Base of the design-time process symbols. Like every widget of the
// switch frame it adds no meta-object of its own and no data: the state of
// a symbol is its HMI properties, saved and loaded by the generic means.
class ProcessSymbolWidget : public SwitchWidget
{
protected:
    explicit ProcessSymbolWidget(QWidget *parent);

    // Declares the base's events (Init) and then the properties in table
    // order, all in `group`; captions, the group and the choices are
    // translated in context, the widget class's name.
    void declareSymbol(const char *context, const char *group, const SymbolProperty *properties, int count);
    template <std::size_t N>
    void declareSymbol(const char *context, const char *group, const SymbolProperty (&properties)[N])
    {
        declareSymbol(context, group, properties, static_cast<int>(N));
    }

    // A property's value as a 32-bit word: a colour as red | green << 8 |
    // blue << 16, a number as it is, a choice as its entry's number (index
    // plus first number); 0 for a property the widget lacks.
    uint32_t word(const char *name) const;

    // Paints the preview with draw(gc, top-left, bottom-right): the
    // drawing routine fills the widget, corners (0, 0) and
    // (width - 1, height - 1).
    template <class Draw>
    void paintPreview(Draw draw)
    {
        QPainter painter(this);
        _qt_gui_desc_t desc = {this, &painter};
        draw(static_cast<void *>(&desc), uint32_t(0), previewCorner2(this));
    }
};

#endif
