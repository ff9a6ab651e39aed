// The faces of the widgets whose preview draws a rectangle over the whole
// widget: on the four edges the preview shows the face's border wherever
// the panel's drawing of the same instance does. The panel side draws
// through the runtime core stand-in's screen (the MiniGUI stand-in's
// drawing): the primitives the widget's routine calls, forwarded there, or
// for a face the runtime core draws itself (button, input fields, the
// rectangle) the rectangle of its edge and face colours. Texts are left
// out: the panel's font is not the designer's.
#include "wptest.h"

#include "../symbols/symtest.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace wptest;

namespace {

const QSize kSize(120, 60);
const QRgb kGround = qRgb(255, 0, 255);

// The widgets whose face the runtime core draws itself, a rectangle of its
// edge and face colours (bevelled inside for the button and the input
// fields); the input fields are opaque only on request.
struct CoreFace {
    const char *library, *edge, *face;
};
const CoreFace kCoreFaces[] = {{"wp_button", "edge_color", "back_color"},
                               {"wp_number_input", "edgecolor", "backcolor"},
                               {"wp_text_input", "edgecolor", "backcolor"},
                               {"wp_rectangle", "edgecolor", "fillcolor"}};

const CoreFace *coreFace(const QString &library)
{
    for (const CoreFace &f : kCoreFaces)
        if (library == QLatin1String(f.library))
            return &f;
    return nullptr;
}

// The border colour of the rectangle over the whole widget among a
// preview's primitives; invalid when there is none.
QColor wholeRectangleBorder(const QByteArrayList &lines)
{
    const QByteArray whole = "gui_rectangle(0,0," + QByteArray::number(kSize.width() - 1) + "," +
                             QByteArray::number(kSize.height() - 1) + ",";
    for (const QByteArray &l : lines)
        if (l.startsWith(whole))
            return QColor(QString::fromLatin1(l.mid(whole.size(), 7)));
    return QColor();
}

QImage panelScreen()
{
    int w = 0, h = 0;
    const uint32_t *bits = zq_screen_bits(&w, &h);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, 0xFF000000u | (bits[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu));
    return out;
}

// The boxes of the texts among a preview's primitives.
QList<QRect> textBoxes(const QByteArrayList &lines)
{
    static const QRegularExpression box(QStringLiteral("^gui_text(?:_ex)?\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),"));
    QList<QRect> out;
    for (const QByteArray &l : lines) {
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(l));
        if (m.hasMatch())
            out << QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                         QPoint(m.captured(3).toInt(), m.captured(4).toInt()))
                       .normalized();
    }
    return out;
}

// The pixels of the four edges where the panel shows the face's border and
// the preview does not.
QStringList missingBorder(const QImage &preview, const QImage &panel, QRgb border, const QList<QRect> &texts)
{
    QStringList out;
    const int right = panel.width() - 1, bottom = panel.height() - 1;
    const auto inText = [&texts](int x, int y) {
        for (const QRect &r : texts)
            if (r.contains(x, y))
                return true;
        return false;
    };
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            if ((x == 0 || y == 0 || x == right || y == bottom) && panel.pixel(x, y) == border &&
                preview.pixel(x, y) != border && !inText(x, y))
                out << QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(preview.pixel(x, y) & 0xFFFFFF, 6, 16,
                                                                        QLatin1Char('0'));
    return out;
}

} // namespace

class TestFaces : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        zq_screen_close();
        guibridge_force_host(-1);
    }
    void edgesAreThePanels_data();
    void edgesAreThePanels();
};

void TestFaces::edgesAreThePanels_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QColor>("border");          // invalid: the face's own edge colour
    const QStringList files = QDir(QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/modules"))
                                  .entryList({QStringLiteral("wp_*.so")}, QDir::Files, QDir::Name);
    QStringList faces;
    for (const QString &file : files) {
        const QString library = file.chopped(3);
        auto widget = create(library, kSize);
        if (!widget)
            continue;
        QColor border;
        if (!coreFace(library)) {
            border = wholeRectangleBorder(symtest::previewed(widget.get()));
            if (!border.isValid())
                continue;
        }
        faces << library;
        QTest::newRow(qPrintable(library)) << library << border;
    }
    guibridge_force_host(-1);
    // The faces named in the bug reports are among them.
    for (const char *named : {"wp_button", "wp_number_input", "wp_text_input", "wp_panel"})
        QVERIFY2(faces.contains(QLatin1String(named)), named);
}

// Wherever the panel draws the border of the face on the widget's first or
// last row or column, so does the preview.
void TestFaces::edgesAreThePanels()
{
    QFETCH(QString, library);
    QFETCH(QColor, border);
    auto widget = create(library, kSize);
    QVERIFY(widget);
    const CoreFace *core = coreFace(library);
    const QColor edge(0, 0, 255), face(0, 160, 0);
    if (core) {
        widget->setPropertyValue(QStringLiteral("transparent"), 0);
        // The sample text in the middle, clear of the edge.
        widget->setPropertyValue(QStringLiteral("align"), 2);
        widget->setPropertyValue(QString::fromLatin1(core->edge), edge);
        widget->setPropertyValue(QString::fromLatin1(core->face), face);
        border = edge;
    }

    guibridge_force_host(0);
    const QImage preview = render(widget.get(), kGround);

    QVERIFY(zq_screen_open(kSize.width(), kSize.height()));
    zq_screen_fill(kGround & 0xFFFFFF);
    const symtest::Box box{0, 0, kSize.width() - 1, kSize.height() - 1};
    QList<QRect> texts;
    if (core) {
        const _hmi_color_t e = {0, 0, 255}, f = {0, 160, 0};
        gui_rectangle(nullptr, box.x1, box.y1, box.x2, box.y2, &e, &f);
        // The core's face has its border on all four edges.
        const QImage drawn = panelScreen();
        for (const QPoint corner : {QPoint(0, 0), QPoint(box.x2, 0), QPoint(0, box.y2), QPoint(box.x2, box.y2)})
            QCOMPARE(drawn.pixel(corner), edge.rgb());
    } else {
        // The primitives of the preview, drawn on the panel's screen.
        texts = textBoxes(symtest::previewed(widget.get()));
    }
    const QImage panel = panelScreen();
    const QStringList missing = missingBorder(preview, panel, border.rgb(), texts);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 8).join(QLatin1Char(' '))));
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
