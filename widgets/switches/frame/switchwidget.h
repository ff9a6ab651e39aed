// The design-time side that the switch widgets share: their HMI properties
// declared from a table, and the preview, painted by the member's own
// drawing routine from a drawing record filled out of those properties.
#ifndef SWITCHWIDGET_H
#define SWITCHWIDGET_H

#include "guibridge.h"
#include "qhmiwidget.h"
#include "switchframe.h"
#include "wppreview.h"

#include <QtGui/QPainter>

#include <cstddef>

// One HMI property of a switch, declared after the basic properties and
// events, in group "Switch".
struct SwitchProperty {
    enum Kind {
        Variable,  // the bound variable, a variable property
        Colour,    // value: 0xRRGGBB
        Number,    // value: the number
        UpDown,    // "direction" with "BUTTON_UP", "BUTTON_DOWN"; value: the index
        CloseOpen  // "direction" with "ClOSE", "OPEN"; value: the index
    };
    Kind kind;
    const char *name;
    const char *caption;
    unsigned value;
};

// The properties of the press-and-release switches (Switch2, Switch3,
// Switch5 to Switch7) and of the plain bevel switches (Switch4, Switch11,
// Switch12).
extern const SwitchProperty switchPressReleaseProperties[8];
extern const SwitchProperty switchPlainBevelProperties[6];

// Base of the design-time switch widgets. It adds no meta-object of its own:
// each member's class derives its meta-object straight from QHmiWidget's.
class SwitchWidget : public QHmiWidget
{
public:
    // Every switch property is saved and loaded by the generic means.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    explicit SwitchWidget(QWidget *parent);

    // Declares the base's events (Init) and then the properties, with
    // captions, the group and the choices translated in context, the
    // member's class name.
    void declareSwitch(const char *context, const SwitchProperty *properties, int count);
    template <std::size_t N>
    void declareSwitch(const char *context, const SwitchProperty (&properties)[N])
    {
        declareSwitch(context, properties, static_cast<int>(N));
    }

    // Fills the record's words from the properties the widget has (colours
    // as colour words, numbers as ints) and its state word from
    // "direction"; words without a property keep their values.
    void readRecord(const switch_layout_t &layout, void *record) const;

    // Paints the preview: the routine fills the widget, with the corners
    // (0, 0) and (width - 1, height - 1).
    template <class Record>
    void paintRecord(int (*routine)(void *, uint32_t, uint32_t, Record *), const switch_layout_t &layout,
                     Record record)
    {
        readRecord(layout, &record);
        QPainter painter(this);
        _qt_gui_desc_t desc = {this, &painter};
        routine(&desc, 0, previewCorner2(this), &record);
    }
};

#endif
