// Repaints 100 gradient widgets of 200 x 200 in the designer's painter for
// every kind of the three shapes and prints the time per repaint.
#include "guibridge.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    guibridge_force_host(0);
    QImage image(200, 200, QImage::Format_RGB32);
    const _hmi_color_t start = {20, 40, 200}, end = {250, 220, 10};
    struct Shape {
        const char *name;
        unsigned first, last;
        int (*paint)(void *, int, int, int, int, const _hmi_color_t *, const _hmi_color_t *, unsigned);
    } shapes[] = {{"rectangle", 32, 47, hmi_gui_gradrectangle},
                  {"triangle", 1, 4, hmi_gui_gradtriangle},
                  {"ellipse", 0, 2, hmi_gui_gradellipse}};
    for (const Shape &s : shapes) {
        for (unsigned kind = s.first; kind <= s.last; ++kind) {
            QElapsedTimer timer;
            timer.start();
            for (int widget = 0; widget < 100; ++widget) {
                QPainter painter(&image);
                _qt_gui_desc_t desc = {nullptr, &painter};
                s.paint(&desc, 0, 0, 199, 199, &start, &end, kind);
            }
            std::printf("%-9s kind %2u: %8.2f ms per 100 widgets\n", s.name, kind, timer.nsecsElapsed() / 1e6);
        }
    }
    return 0;
}
