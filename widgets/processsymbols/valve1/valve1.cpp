// valve1, the two-way valve: design-time widget and plug-in class.
#include "procsymwidget.h"
#include "symplugin.h"
#include "valve1_runtime.h"

namespace {

// Choice values count from 0, so the first entry is the 0 that a missing runtime "direction" also
// yields: actuator on top. nullptr ends the list, and reordering the entries would change what
// stored values mean.
const char *const kSides[] = {"VALVE_DIR_TOP", "VALVE_DIR_BOTTOM", "VALVE_DIR_LEFT", "VALVE_DIR_RIGHT", nullptr};

const SymbolProperty kProperties[] = {
    {SymbolProperty::Colour, "openstartcolor", "Valve Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "openendcolor", "Valve End Color", 0x4D4DFF},
    {SymbolProperty::Choice, "direction", "Valve Direction", 0, kSides, 0},
};

// The two colours are spelled out because their property names differ from the field names,
// "openstartcolor" going to startcolor; "direction" has one name for both.
const switch_word_t kWords[] = {
    {"openstartcolor", offsetof(valve1_record_t, startcolor), 0},
    {"openendcolor", offsetof(valve1_record_t, endcolor), 0},
    SWITCH_WORD(valve1_record_t, direction, 1),
};

const switch_layout_t kLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};

} // namespace

class valve1 : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit valve1(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        declareSymbol(staticMetaObject.className(), "Valve", kProperties);
    }

protected:
    // The preview and the runtime's valve1_draw both end in gui_valve1, so a change to the
    // geometry there shows in both.
    void paintEvent(QPaintEvent *) override { paintRecord(gui_valve1, kLayout, valve1_record_t{}); }
};

class Valve1Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"valve1", QT_TRANSLATE_NOOP("Valve1Plugin", "Valve"),
                                                 QT_TRANSLATE_NOOP("Valve1Plugin", "Valve1"), nullptr,
                                                 wpCreate<valve1>};
        return info;
    }
};

// The registering function is valve_init, without the 1, although the class it registers is
// "valve1".
SYM_RUNTIME_EXPORTS(valve_init)

#include "valve1.moc"
