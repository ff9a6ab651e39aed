// Saving texts that carry pixel records: 50 multi-line texts of 400 x 200
// and 20 bitmap texts of 300 x 80 with all eight states filled, as one
// screen would hold them; prints the time of a save and the size written,
// and the time of the record scan alone.
#include "bitmaprecords.h"
#include "qdesignercustomwidgetinterface.h"
#include "qhmiwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPluginLoader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Returns null after printing the reason when the library does not load or has another interface.
// The loader may go out of scope here: its destructor does not unload the library, so the returned
// interface stays valid.
QDesignerCustomWidgetInterface *plugin(const char *library)
{
    QPluginLoader loader(QStringLiteral(MODULES_DIR "/") + QLatin1String(library) + QStringLiteral(".so"));
    auto *iface = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    if (!iface)
        std::fprintf(stderr, "%s: %s\n", library, qPrintable(loader.errorString()));
    return iface;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDesignerCustomWidgetInterface *multiline = plugin("wp_multiline_text");
    QDesignerCustomWidgetInterface *bitmap = plugin("wp_bitmap_text");
    if (!multiline || !bitmap)
        return 1;

    // The widgets are created without a parent, so this vector owns them. Declared after app, it
    // is destroyed first, as widgets must not outlive the application object.
    std::vector<std::unique_ptr<QHmiWidget>> texts;
    const QString rich = QStringLiteral(
        "<p><span style=\"color:#202020\">Tank 1 level high.</span> Check the inlet valve and the pump "
        "<span style=\"color:#c00000\">P-101</span> before restarting the line.</p><p>Second paragraph with "
        "more words to wrap across the width of the block.</p>");
    for (int i = 0; i < 50; ++i) {
        texts.emplace_back(qobject_cast<QHmiWidget *>(multiline->createWidget(nullptr)));
        // The width of 400 also marks these as multi-line texts for the save loop below; the
        // bitmap texts get 300.
        texts.back()->resize(400, 200);
        texts.back()->setPropertyValue(QStringLiteral("multilinetext"), rich);
    }
    for (int i = 0; i < 20; ++i) {
        texts.emplace_back(qobject_cast<QHmiWidget *>(bitmap->createWidget(nullptr)));
        texts.back()->resize(300, 80);
        // The first state has no number in its property name: "text", then "text1" to "text7".
        for (int n = 0; n < 8; ++n)
            texts.back()->setPropertyValue(QStringLiteral("text") + (n ? QString::number(n) : QString()),
                                           QStringLiteral("State %1: motor running").arg(n));
    }

    // Each round starts with an empty string and a new writer and prints its own line, so a
    // costlier first save stays visible.
    for (int round = 0; round < 3; ++round) {
        QString out;
        QXmlStreamWriter writer(&out);
        QElapsedTimer timer;
        timer.start();
        for (const auto &w : texts) {
            const bool multi = w->width() == 400;
            if (multi) {
                w->saveProperty(writer, QStringLiteral("multilinetext"));
            } else {
                // Eight saves per bitmap text: with 20 of them and 50 multi-line texts a round
                // makes 210 calls of saveProperty.
                for (int n = 0; n < 8; ++n)
                    w->saveProperty(writer, QStringLiteral("font") + (n ? QString::number(n) : QString()));
            }
        }
        std::printf("save of 70 texts: %8.1f ms, %lld characters written\n", timer.nsecsElapsed() / 1e6,
                    static_cast<long long>(out.size()));
    }

    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Sets every second pixel of every third row. In odd rows x + y is odd, so all of these are
    // black; in even rows grey and black alternate (x = 0 grey, x = 2 black). The scan thus meets
    // many short runs in two colours.
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 400; x += 2)
            image.setPixel(x, y, (x + y) % 4 ? qRgb(0, 0, 0) : qRgb(90, 90, 90));
    QElapsedTimer timer;
    timer.start();
    // Adds up the lengths, so the printed line also shows how much text the scan made.
    qsizetype total = 0;
    for (int i = 0; i < 50; ++i)
        total += wp::bitmapRecordString(image, 400, 200).size();
    std::printf("record scan of 50 images of 400 x 200: %8.1f ms (%lld characters)\n", timer.nsecsElapsed() / 1e6,
                static_cast<long long>(total));
    return 0;
}
