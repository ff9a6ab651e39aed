// usrcar1, the feeder car: design-time widget and plug-in class.
#include "car_runtime.h"
#include "procsymwidget.h"
#include "symplugin.h"

namespace {

// The names here must match those in kWords and those usrcar1_draw asks for. The last column is
// the default, so a new car previews with blade position 0.
const SymbolProperty kProperties[] = {
    {SymbolProperty::Colour, "fancolor", "Fan Color", 0xC0C0C0},
    {SymbolProperty::Colour, "backcolor", "Background Color", 0x40E0D0},
    {SymbolProperty::Colour, "lightcolor", "Light Color", 0x00FF00},
    {SymbolProperty::Colour, "beltscolor", "Belts Color", 0x00008B},
    {SymbolProperty::Colour, "bearingcolor", "Bearing Color", 0x005151},
    {SymbolProperty::Colour, "sendhoppercolor", "Send Hopper Color", 0xAFEEEE},
    {SymbolProperty::Colour, "e_color", "Frame color", 0x000000},
    {SymbolProperty::Number, "direction", "Direction", 0},
};

// The preview shows the blades in the position "direction" names.
const switch_word_t kWords[] = {
    SWITCH_WORD(usrcar1_record_t, fancolor, 0),     SWITCH_WORD(usrcar1_record_t, backcolor, 0),
    SWITCH_WORD(usrcar1_record_t, lightcolor, 0),   SWITCH_WORD(usrcar1_record_t, beltscolor, 0),
    SWITCH_WORD(usrcar1_record_t, bearingcolor, 0), SWITCH_WORD(usrcar1_record_t, sendhoppercolor, 0),
    SWITCH_WORD(usrcar1_record_t, e_color, 0),      {"direction", offsetof(usrcar1_record_t, phase), 0},
};

// The count is taken from the table itself, so an added row needs no other edit.
const switch_layout_t kLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};

} // namespace

// Previews the car through gui_usrcar1, the routine the runtime uses too.
class usrcar1 : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit usrcar1(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        // The class name comes from the meta-object that Q_OBJECT supplies. It is "usrcar1", the
        // same string the plug-in info and the runtime class use, so renaming the class means
        // changing those as well.
        declareSymbol(staticMetaObject.className(), "Car", kProperties);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        usrcar1_record_t record = {};
        // These three are not designer properties. The constants are the ones usrcar1_draw falls
        // back on when an instance lacks "line_width", "s_color" or "black", so preview and panel
        // agree.
        record.line_width = USRCAR1_LINE_WIDTH;
        record.lampbase = USRCAR1_LAMP_BASE;
        record.dark = USRCAR1_DARK;
        paintRecord(gui_usrcar1, kLayout, record);
    }
};

// Lists the car in the designer; the class, the widget and the registration routine each have a
// different name.
class CarPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // A static record, as info returns a reference to it.
        static const HmiWidgetPluginInfo info = {"usrcar1", QT_TRANSLATE_NOOP("CarPlugin", "Others"),
                                                 QT_TRANSLATE_NOOP("CarPlugin", "Car"), nullptr, wpCreate<usrcar1>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(hmicar_init)

#include "car.moc"
