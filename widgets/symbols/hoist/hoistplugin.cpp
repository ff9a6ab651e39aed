// The plug-in of the hoist "hoisting".
#include "hoist_runtime.h"
#include "symplugin.h"
#include "symwidget.h"

// Offers the hoist in the designer and previews it with gui_hoisting, the routine behind the
// runtime draw callback. The constructor adds three colours and a direction, and paintEvent copies
// them by name into a hoisting_block_t. The preview keeps no phase of its own, so it does not
// turn.
class hoisting : public SymbolWidget
{
    Q_OBJECT
public:
    explicit hoisting(QWidget *parent = nullptr)
        : SymbolWidget(parent)
    {
        Init();
        const QString group = tr("Windlass");
        const QString type = QStringLiteral("ulong");
        // These defaults are the designer's own: hoisting_draw falls back to 0 for a missing
        // colour, not to this grey or the red below.
        addProperty(QStringLiteral("fancolor"), tr("Fan Color"), group, type, QColor(192, 192, 192), true);
        addProperty(QStringLiteral("backcolor"), tr("Background Color"), group, type, QColor(255, 0, 0), true);
        addProperty(QStringLiteral("e_color"), tr("Frame Color"), group, type, QColor(0, 0, 0), true);
        addProperty(QStringLiteral("direction"), tr("Direction"), group, type, 0, true);
    }

protected:
    // The designer shows the blades of the phase equal to the direction.
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        hoisting_block_t block;
        block.fan_color = word("fancolor");
        block.back_color = word("backcolor");
        block.frame_color = word("e_color");
        // Direction 1 shows row 1 of kBlades; 3 shows the drum and hub without blades. Only the
        // low 16 bits count, so 65537 shows row 1 too.
        block.phase = word("direction");
        gui_hoisting(preview.gc(), preview.topLeft(), preview.bottomRight(), &block);
    }
};

class HoistingPlugin : public HmiWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

protected:
    const HmiWidgetPluginInfo &info() const override
    {
        static const HmiWidgetPluginInfo info = {"hoisting", QT_TRANSLATE_NOOP("HoistingPlugin", "Others"),
                                                 QT_TRANSLATE_NOOP("HoistingPlugin", "Windlass"), nullptr,
                                                 wpCreate<hoisting>};
        return info;
    }
};

SYM_RUNTIME_EXPORTS(hoisting_init)

#include "hoistplugin.moc"
