// The picture widget: images of the open project, their natural size taken
// when a new one is chosen, the transparent colour, and screens read back
// with their stored geometry.
#include "wptest.h"

#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace wptest;

namespace {

// The test image holds only red and black, so a pixel of this colour in a rendering is one the
// picture did not cover.
const QRgb kBackground = qRgb(255, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

} // namespace

// Init and cleanup run around each test and each data row, so every case starts with a new core
// and project, while the temporary directory is shared by all.
class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutAFileNameSaysSo();
    void newImageGivesItsNaturalSize();
    void sizeSetByHandIsKept();
    void transparentColourShowsWhatLiesBehind();
    void screenReadBackKeepsItsGeometry_data();
    void screenReadBackKeepsItsGeometry();
    void withoutAProjectNothingIsShown();

private:
    QString m_dir;
    QTemporaryDir m_tmp;
    QDesignerFormEditorInterface *m_core = nullptr;
};

void TestPicture::init()
{
    QVERIFY(m_tmp.isValid());
    m_dir = m_tmp.path();
    // Also succeeds when the directory exists, as it does from the second run of init on.
    QVERIFY(QDir(m_dir).mkpath(QStringLiteral("images")));
    // 100 x 50, red, with a black square at the top left.
    QImage image(100, 50, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before the square is drawn.
    image.fill(kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, kBlack);
    // PNG keeps the colours exactly, so the tests can compare single pixels.
    QVERIFY(image.save(m_dir + QStringLiteral("/images/tank.png")));

    m_core = new QDesignerFormEditorInterface;
    auto *project = new QHmiProject(m_core);
    // The file names in the tests are relative, such as images/tank.png, and are found below this
    // path.
    project->setProjectPath(m_dir);
    m_core->setHmiProject(project);
}

void TestPicture::cleanup()
{
    delete m_core;
    m_core = nullptr;
    // The static pointer would otherwise still refer to the deleted core.
    QHmiProject::m_core = nullptr;
}

void TestPicture::withoutAFileNameSaysSo()
{
    auto widget = create(QStringLiteral("wp_picture"), QSize(120, 60));
    const QImage image = render(widget.get(), qRgb(255, 255, 255));
    // Counted so that a blank widget fails too; the position check inside the loop would pass
    // without a single dark pixel.
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++dark;
                QVERIFY(x < 100 && y < 30);   // at the top left
            }
    QVERIFY(dark > 0);
    QCOMPARE(widget->size(), QSize(120, 60));
}

void TestPicture::newImageGivesItsNaturalSize()
{
    auto widget = create(QStringLiteral("wp_picture"), QSize(40, 40));
    widget->move(10, 20);
    widget->setPropertyValue(QStringLiteral("filename"), QStringLiteral("images/tank.png"));
    render(widget.get());
    QCOMPARE(widget->size(), QSize(100, 50));
    // Edges are inclusive: 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69. The width and height
    // properties are the differences of the edges, 99 and 49, one less than the size in pixels.
    QCOMPARE(intValue(widget.get(), QStringLiteral("right")), 109);
    QCOMPARE(intValue(widget.get(), QStringLiteral("bottom")), 69);
    QCOMPARE(intValue(widget.get(), QStringLiteral("width")), 99);
    QCOMPARE(intValue(widget.get(), QStringLiteral("height")), 49);

    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(5, 5), kBlack);
    QCOMPARE(image.pixel(50, 25), kRed);
    QCOMPARE(image.pixel(99, 49), kRed);
}

void TestPicture::sizeSetByHandIsKept()
{
    auto widget = create(QStringLiteral("wp_picture"), QSize(40, 40));
    widget->setPropertyValue(QStringLiteral("filename"), QStringLiteral("images/tank.png"));
    // This first paint takes the natural size of 100 x 50. The file name does not change
    // afterwards, so the next paint must leave the new size alone.
    render(widget.get());
    widget->resize(200, 100);
    const QImage image = render(widget.get());
    QCOMPARE(widget->size(), QSize(200, 100));
    // Scaled into the widget: the black square now covers 20 x 20.
    QCOMPARE(image.pixel(15, 15), kBlack);
    // At twice the size the square ends at pixel 19, so 15 lies inside it and 25 outside.
    QCOMPARE(image.pixel(25, 25), kRed);
    QCOMPARE(image.pixel(199, 99), kRed);
}

void TestPicture::transparentColourShowsWhatLiesBehind()
{
    auto widget = create(QStringLiteral("wp_picture"), QSize(100, 50));
    widget->setPropertyValue(QStringLiteral("filename"), QStringLiteral("images/tank.png"));
    // Shows that the square is drawn while transparency is off, so its absence below comes from
    // the key colour.
    QCOMPARE(render(widget.get()).pixel(5, 5), kBlack);
    widget->setPropertyValue(QStringLiteral("transparent"), 1);
    widget->setPropertyValue(QStringLiteral("transparentcolor"), QColor(0, 0, 0));
    QImage image = render(widget.get());
    QCOMPARE(image.pixel(5, 5), kBackground);
    QCOMPARE(image.pixel(50, 25), kRed);
    // Another key colour: the black stays.
    widget->setPropertyValue(QStringLiteral("transparentcolor"), QColor(0, 0, 1));
    image = render(widget.get());
    // The key differs from black by a single step of blue, so the match has to be exact.
    QCOMPARE(image.pixel(5, 5), kBlack);
}

void TestPicture::screenReadBackKeepsItsGeometry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shown");
    QTest::newRow("image present") << "images/tank.png" << true;
    QTest::newRow("image missing") << "images/gone.png" << false;
    // This is the directory made in init: the path exists but holds no image data.
    QTest::newRow("not an image") << "images" << false;
}

void TestPicture::screenReadBackKeepsItsGeometry()
{
    QFETCH(QString, file);
    QFETCH(bool, shown);
    // As the screen reader does: the hook sees the value first and leaves
    // it to the common reader, then the stored geometry is applied.
    auto widget = create(QStringLiteral("wp_picture"), QSize(40, 40));
    // False leaves storing the value to the caller, which the next line does. The hook has still
    // noted that the name was read and not newly chosen, so the paint keeps 30 x 20 instead of
    // taking 100 x 50.
    QVERIFY(!widget->loadProperty(QStringLiteral("filename"), QStringLiteral("string"), QString(), file));
    widget->setPropertyValue(QStringLiteral("filename"), file);
    widget->resize(30, 20);
    const QImage image = render(widget.get());
    QCOMPARE(widget->size(), QSize(30, 20));
    QCOMPARE(intValue(widget.get(), QStringLiteral("width")), 0);
    // Compares two truth values: without a usable image all 600 pixels stay background, with one
    // at least some are covered.
    QCOMPARE(count(image, kBackground) == 30 * 20, !shown);
}

void TestPicture::withoutAProjectNothingIsShown()
{
    // Takes away what init has set up before the widget exists; cleanup then deletes a null
    // pointer, which is harmless.
    delete m_core;
    m_core = nullptr;
    QHmiProject::m_core = nullptr;
    auto widget = create(QStringLiteral("wp_picture"), QSize(40, 40));
    widget->setPropertyValue(QStringLiteral("filename"), QStringLiteral("images/tank.png"));
    QCOMPARE(count(render(widget.get()), kBackground), 40 * 40);
    // With no image found there is no natural size to take, so the widget keeps its own.
    QCOMPARE(widget->size(), QSize(40, 40));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
