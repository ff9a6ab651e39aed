// guides, the guide structure: design-time widget and plug-in class.
#include "guides_runtime.h"
#include "procsymwidget.h"
#include "symplugin.h"

namespace {

// Rows appear in declaration order, which differs from the field order of guides_record_t; the two
// are matched by name, so either can be reordered alone. Colours are written 0xRRGGBB here, while
// the drawing word keeps red in the low byte: 0xFFD700 corresponds to the word 0x00D7FF.
const SymbolProperty kProperties[] = {
    {SymbolProperty::Colour, "guidescolor", "Lower Beam Color", 0xFFD700},
    {SymbolProperty::Colour, "upcolor", "Upper Beam Color", 0xFFD700},
    {SymbolProperty::Colour, "s_color", "Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "e_color", "End Color", 0x000000},
    {SymbolProperty::Number, "line_width", "Beam Width", 3},
    {SymbolProperty::Number, "count", "Count", 10},
};

// Every word is read as the unsigned number or colour word it holds.
const switch_word_t kWords[] = {
    SWITCH_WORD(guides_record_t, guidescolor, 0), SWITCH_WORD(guides_record_t, upcolor, 0),
    SWITCH_WORD(guides_record_t, s_color, 0),     SWITCH_WORD(guides_record_t, e_color, 0),
    SWITCH_WORD(guides_record_t, line_width, 0),  SWITCH_WORD(guides_record_t, count, 0),
};

// No field of the record serves as a state.
const switch_layout_t kLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};

} // namespace

// Holds no data of its own; what it shows comes from the six properties.
class guides : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit guides(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        // The array overload deduces the count, 6, so a new row needs no other change in this
        // call, but it does need a field in the record and an entry in kWords.
        declareSymbol(staticMetaObject.className(), "Guides", kProperties);
    }

protected:
    // The record starts zeroed and each of its six fields has an entry in kWords.
    void paintEvent(QPaintEvent *) override { paintRecord(gui_guides, kLayout, guides_record_t{}); }
};

class GuidesPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        // Static, as info() hands out a reference to it.
        static const HmiWidgetPluginInfo info = {"guides", QT_TRANSLATE_NOOP("GuidesPlugin", "Others"),
                                                 QT_TRANSLATE_NOOP("GuidesPlugin", "Guides"), nullptr,
                                                 wpCreate<guides>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(guides_init)

#include "guides.moc"
