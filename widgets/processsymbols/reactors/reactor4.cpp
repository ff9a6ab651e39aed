// reactor4, the reactor vessel with open top and conical bottom:
// design-time widget and plug-in class.
#include "procsymwidget.h"
#include "symplugin.h"
#include "vessels_runtime.h"

namespace {

// The names must match those that reactor4_draw looks up at run time. The defaults hold for the
// design-time widget only: a colour missing at run time is black, not the grey or white given
// here.
const SymbolProperty kProperties[] = {
    {SymbolProperty::Colour, "bodystartcolor", "Reactor Body Start Color", 0xFFFFFF},
    {SymbolProperty::Colour, "bodyendcolor", "Reactor Body End Color", 0x000000},
    {SymbolProperty::Colour, "innercirclecolor", "Reactor Inner Circle Color", 0x282828},
    {SymbolProperty::Colour, "outcirclecolor", "Reactor Outer Circle Color", 0x666666},
};

// One entry for each field of reactor4_record_t, so none is left at the zero of the empty record.
// The property and its field share one name here; rename them together.
const switch_word_t kWords[] = {
    SWITCH_WORD(reactor4_record_t, bodystartcolor, 0),
    SWITCH_WORD(reactor4_record_t, bodyendcolor, 0),
    SWITCH_WORD(reactor4_record_t, innercirclecolor, 0),
    SWITCH_WORD(reactor4_record_t, outcirclecolor, 0),
};

// The count is taken from the array itself, so a new row in kWords needs no change here.
const switch_layout_t kLayout = {kWords, SWITCH_COUNT(kWords), SWITCH_NO_STATE};

} // namespace

class reactor4 : public ProcessSymbolWidget
{
    Q_OBJECT
public:
    explicit reactor4(QWidget *parent = nullptr)
        : ProcessSymbolWidget(parent)
    {
        declareSymbol(staticMetaObject.className(), "Reactor", kProperties);
    }

protected:
    // gui_reactor4 paints the outer ellipse before the inner one, so "outcirclecolor" remains
    // visible only as the rim around "innercirclecolor".
    void paintEvent(QPaintEvent *) override { paintRecord(gui_reactor4, kLayout, reactor4_record_t{}); }
};

class reactor4Plugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"reactor4", QT_TRANSLATE_NOOP("reactor4Plugin", "Reactor"),
                                                 QT_TRANSLATE_NOOP("reactor4Plugin", "Reactor4"), nullptr,
                                                 wpCreate<reactor4>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(reactor4_init)

#include "reactor4.moc"
