// The test widget's plug-in: the designer side paints its preview with the
// same drawing routine the runtime block uses.
#include "testbar.h"

#include <QImage>
#include <QObject>
#include <QPainter>

class TestBarPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidget")

public:
    Q_INVOKABLE QImage preview(int width, int height, int percent) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        _qt_gui_desc_t desc = {nullptr, &painter};
        const _hmi_color_t frame = {0, 0, 0}, bar = {0, 0, 255};
        gui_testbar(&desc, 0, (uint32_t(height - 1) << 16) | uint32_t(width - 1), &frame, &bar, percent);
        return image;
    }
};

extern "C" __attribute__((visibility("default"))) int module_init(void)
{
    return testbar_init();
}

extern "C" __attribute__((visibility("default"))) void module_exit(void)
{
}

#include "testbarplugin.moc"
