// The button and the check box: the button's preview (bevelled face and
// caption), its window choices that follow the project's screen list, and
// its two properties stored in their own form; the check box's child.
#include "wptest.h"

#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QCheckBox>
#include <QTest>

using namespace wptest;

namespace {

// Only the screen list matters here; the other members do nothing or return a fixed value. The
// list is public so that a test can change it between two paints, without the widget being told.
class FakeScreens : public QHmiScreenManager
{
public:
    QString name() override { return QStringLiteral("screen_manager"); }
    void createNewProject(QHmiProject *) override {}
    void loadProject(QHmiProject *) override {}
    void saveProject(QHmiProject *) override {}
    void closeProject(QHmiProject *) override {}
    int show(int) override { return 0; }
    int addScreen(const QString &, const QString &, const QString &, bool, bool) override { return 1; }
    QString selectedScreen() override { return QString(); }
    QStringList screenNames() override { return names; }

    QStringList names;
};

// The property's integer value is an index into this list, in which 0 is the empty choice.
QStringList choices(const QHmiWidget *widget)
{
    return hmiProperty(widget, QStringLiteral("pic_name")).enumNames;
}

} // namespace

// A test either opens a project through openProject or sets up the core by hand, then drives a
// widget through properties, paints and saves. The project's static pointers are shared by all
// tests, so cleanup has to clear them each time.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowChoicesFollowTheProject();
    void withoutAProjectOnlyTheEmptyChoice();
    void chosenWindowStaysWithItsScreen_data();
    void chosenWindowStaysWithItsScreen();
    void windowReadBeforeTheFirstPaint();
    void buttonPreview();

    void checkBoxChildFollowsAtThePaint();

private:
    void openProject(const QStringList &screens);

    // Null unless the test has made a core; cleanup deletes it, and deleting null does nothing.
    QDesignerFormEditorInterface *m_core = nullptr;
    // Only lent to the project's static pointer. It outlives the single test, so each test that
    // uses it sets the names first.
    FakeScreens m_screens;
};

// Runs before each test function and before each data row.
void TestControls::init()
{
    zq_reset();
}

void TestControls::cleanup()
{
    // Undoes what buttonPreview forces. Cleanup also runs after a failed check, so a test that
    // stops half way does not pass its host on to the next one.
    guibridge_force_host(-1);
    // Cleared before the core is deleted, so nothing that runs during the deletion finds the
    // manager.
    QHmiProject::m_screenManager = nullptr;
    delete m_core;
    m_core = nullptr;
    // Must not keep pointing to the deleted core, which the next test could otherwise take for an
    // open one.
    QHmiProject::m_core = nullptr;
}

void TestControls::openProject(const QStringList &screens)
{
    m_core = new QDesignerFormEditorInterface;
    m_core->setHmiProject(new QHmiProject(m_core));
    m_screens.names = screens;
    QHmiProject::m_screenManager = &m_screens;
}

void TestControls::windowChoicesFollowTheProject()
{
    openProject({QStringLiteral("main"), QStringLiteral("alarm")});
    auto widget = create(QStringLiteral("wp_button"));
    // Creating the widget does not fetch the screens; the paint below does.
    QCOMPARE(choices(widget.get()), QStringList{QString()});
    render(widget.get());
    QCOMPARE(choices(widget.get()), QStringList({QString(), "main", "alarm"}));

    // Index 2 is alarm, as the empty choice takes index 0 and main index 1.
    widget->setPropertyValue(QStringLiteral("pic_name"), 2);
    bool handled = false;
    // The window is saved by name, not by index, with the length of the name plus one: 5 + 1 = 6.
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name"), &handled),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("alarm"), 6));
    QVERIFY(handled);

    // The length given here is that of alarm, not of main, which would be 5; the name alone
    // decides, and main is index 1.
    QVERIFY(widget->loadProperty(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("6"),
                                 QStringLiteral("main")));
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), 1);
    // A name that is not among the screens is still accepted, but selects the empty choice. That
    // is saved as an empty text with length 0 + 1 = 1.
    QVERIFY(widget->loadProperty(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("5"),
                                 QStringLiteral("gone")));
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), 0);
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name")),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), QString(), 1));
}

void TestControls::withoutAProjectOnlyTheEmptyChoice()
{
    auto widget = create(QStringLiteral("wp_button"));
    // A core without an open project, then a project without a screen
    // manager: still no window to choose.
    m_core = new QDesignerFormEditorInterface;
    // Set by hand because no project is opened yet. The manager already has a screen to offer, so
    // only the absence of the project can keep it out of the choices.
    QHmiProject::m_core = m_core;
    QHmiProject::m_screenManager = &m_screens;
    m_screens.names = QStringList{QStringLiteral("main")};
    render(widget.get());
    QCOMPARE(choices(widget.get()), QStringList{QString()});
    // The other way round: now there is a project, but no manager to ask for names.
    m_core->setHmiProject(new QHmiProject(m_core));
    QHmiProject::m_screenManager = nullptr;
    render(widget.get());
    QCOMPARE(choices(widget.get()), QStringList{QString()});

    // The hook handles the property even with no screens to look in, and the value becomes 0.
    QVERIFY(widget->loadProperty(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("5"),
                                 QStringLiteral("main")));
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), 0);
    // The list has one entry, so index 3 names nothing; saving must give the empty window and not
    // read past the end.
    widget->setPropertyValue(QStringLiteral("pic_name"), 3);   // beyond the choices
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name")),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), QString(), 1));
}

// The index is the expected position after the change, counted with the empty choice at 0.
void TestControls::chosenWindowStaysWithItsScreen_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("index");
    QTest::newRow("unchanged position") << QStringList{"main", "alarm"} << "alarm"
                                        << QStringList{"main", "alarm", "trend"} << 2;
    // The choice moves along with its screen, from index 2 to index 3.
    QTest::newRow("screen added in front") << QStringList{"main", "alarm"} << "alarm"
                                           << QStringList{"start", "main", "alarm"} << 3;
    QTest::newRow("screen removed in front") << QStringList{"main", "alarm"} << "alarm" << QStringList{"alarm"} << 1;
    // With its screen gone, the choice falls back to the empty one instead of sliding to a
    // neighbour.
    QTest::newRow("chosen screen removed") << QStringList{"main", "alarm"} << "alarm" << QStringList{"main"} << 0;
    QTest::newRow("no window chosen") << QStringList{"main", "alarm"} << QString() << QStringList{"alarm"} << 0;
}

void TestControls::chosenWindowStaysWithItsScreen()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);
    QFETCH(int, index);
    openProject(before);
    auto widget = create(QStringLiteral("wp_button"));
    render(widget.get());
    // The property takes an index, so the name is looked up in the painted list; this needs the
    // paint above, before which only the empty choice exists. The empty name gives 0.
    widget->setPropertyValue(QStringLiteral("pic_name"), int(choices(widget.get()).indexOf(chosen)));

    m_screens.names = after;
    // Nothing announces the new list; this paint picks it up and moves the index.
    render(widget.get());
    QCOMPARE(choices(widget.get()), QStringList{QString()} + after);
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), index);
    // Index 0 is saved as an empty text of length 1, alarm as its name with length 6.
    const QString window = index ? chosen : QString();
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name")),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), window, int(window.toUtf8().size()) + 1));

    // Saving right after the screens changed, before any paint, names the
    // same window.
    m_screens.names = QStringList{"first"} + after;
    // The stored index still belongs to the list of the last paint. In the first row it is 2 for
    // alarm, but in the new list 2 is main, so looking it up there would save the wrong window.
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name")),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), window, int(window.toUtf8().size()) + 1));
}

void TestControls::windowReadBeforeTheFirstPaint()
{
    openProject({QStringLiteral("main"), QStringLiteral("alarm")});
    auto widget = create(QStringLiteral("wp_button"));
    QVERIFY(widget->loadProperty(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("6"),
                                 QStringLiteral("alarm")));
    // The name is resolved while reading, without waiting for a paint to fetch the list, and the
    // paint that follows must not move it.
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), 2);
    render(widget.get());
    QCOMPARE(intValue(widget.get(), QStringLiteral("pic_name")), 2);
    QCOMPARE(saved(widget.get(), QStringLiteral("pic_name")),
             element(QStringLiteral("pic_name"), QStringLiteral("string"), QStringLiteral("alarm"), 6));
}

void TestControls::buttonPreview()
{
    auto widget = create(QStringLiteral("wp_button"), QSize(100, 50));
    widget->setPropertyValue(QStringLiteral("caption"), QStringLiteral("Start"));
    widget->setPropertyValue(QStringLiteral("font_color"), QColor(255, 0, 0));
    widget->setPropertyValue(QStringLiteral("font_size"), 4);
    widget->setPropertyValue(QStringLiteral("shadow_width"), 3);

    // The face is painted in every host; the caption goes through the
    // drawing library, here forwarded to the trace.
    guibridge_force_host(1);
    QImage image = render(widget.get());
    // The corners are inclusive, so a widget of 100 x 50 gives 0,0,99,49. Comparing the whole
    // trace also shows that the caption is the only call in it.
    QCOMPARE(trace(), QByteArrayList{"gui_text_ex(0,0,99,49,\"Start\",5,#ff0000,7,\"\",0,0,24,\"\")"});
    const QRgb edge = qRgb(0, 0, 0), face = qRgb(192, 192, 192), light = qRgb(255, 255, 255),
               dark = qRgb(128, 128, 128);
    QCOMPARE(image.pixel(0, 25), edge);
    QCOMPARE(image.pixel(50, 0), edge);
    // With a shadow width of 3, column 2 and row 2 lie in the light bevel. The dark one is probed
    // at the mirrored places, 99 - 2 = 97 and 49 - 2 = 47.
    QCOMPARE(image.pixel(2, 25), light);
    QCOMPARE(image.pixel(50, 2), light);
    QCOMPARE(image.pixel(97, 25), dark);
    QCOMPARE(image.pixel(50, 47), dark);
    // The middle is plain face because the caption went to the trace and not into the image.
    QCOMPARE(image.pixel(50, 25), face);

    // Painted, the caption shows red in the middle; an empty one leaves
    // the face alone.
    guibridge_force_host(0);
    image = render(widget.get());
    // Any red will do, since the shape of the letters depends on the font.
    QVERIFY(count(image.copy(20, 10, 60, 30), qRgb(255, 0, 0)) > 0);
    widget->setPropertyValue(QStringLiteral("caption"), QString());
    image = render(widget.get());
    // The area lies inside the edge and the bevel, so all its 3600 pixels must be face; one pixel
    // left from a caption would fail the test.
    QCOMPARE(count(image.copy(5, 5, 90, 40), face), 90 * 40);
}

void TestControls::checkBoxChildFollowsAtThePaint()
{
    auto widget = create(QStringLiteral("wp_check_box"), QSize(120, 30));
    QVERIFY(widget->autoFillBackground());
    auto *box = widget->findChild<QCheckBox *>();
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), widget.get());
    // The child gets its text and geometry at a paint, so the checks below need this one first.
    render(widget.get());
    QCOMPARE(box->text(), QString());
    QCOMPARE(box->geometry(), QRect(0, 0, 120, 30));
    QVERIFY(!box->isChecked());

    widget->setPropertyValue(QStringLiteral("caption"), QStringLiteral("Pump on"));
    // Neither the caption nor the new size reaches the child here; both follow together at the
    // next paint.
    widget->resize(150, 40);
    QCOMPARE(box->text(), QString());   // not before the next paint
    render(widget.get());
    QCOMPARE(box->text(), QStringLiteral("Pump on"));
    QCOMPARE(box->geometry(), QRect(0, 0, 150, 40));
    // The child draws itself: something beside the box carries the text.
    const QImage image = render(widget.get(), qRgb(255, 0, 255));
    QVERIFY(count(image, qRgb(255, 0, 255)) < 150 * 40);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
