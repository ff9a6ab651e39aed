/*
 * Pins down how QDesignerAppSettings and the settings store fit together. Most tests write through
 * a QDesignerAppSettings and read the keys back through a plain QSettings on the same store, or
 * plant raw values and look at what the class makes of them. The window tests go one step further:
 * they restore real widgets from stored, missing or unusable geometry and check place, size and
 * visibility. The form editor core behind the settings objects is built once and shared, while the
 * store is cleared before each test and each data row, so rows don't depend on one another.
 */
#include "qdesigner_settings.h"
#include "savedgeometry.h"
#include "shelltestsupport.h"

#include <QtCore/QSettings>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

class tst_ShellSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once ahead of the other slots, so the store is chosen before the first
    // QSettings is opened and before core() builds anything.
    void initTestCase() { shelltest::privateSettingsStore(); }
    // Runs before each data row too: the "visible" key that one row of restoreFallbacks() writes
    // must be gone when the next row starts.
    void init() { shelltest::clearSettings(); }

    void emptyStoreDefaults();
    void uiModeAndFontKeys();
    void fontValueThatIsNoFont();
    void layoutStatesPerMode();
    void widgetGeometryRoundTrip();
    void restoreFallbacks_data();
    void restoreFallbacks();
    void restoredGeometryWithinTheScreen_data();
    void restoredGeometryWithinTheScreen();
    void backupMap();

private:
    // Owned by the test object and reused by all its tests; freed with it, while the application
    // object still exists.
    QScopedPointer<QDesignerFormEditorInterface> m_core;
    QDesignerFormEditorInterface *core()
    {
        // Built on first use, not in the constructor: the test object is constructed before
        // initTestCase() has picked the store.
        if (!m_core)
            m_core.reset(shelltest::createSettingsCore());
        return m_core.data();
    }
};

void tst_ShellSettings::emptyStoreDefaults()
{
    QDesignerAppSettings settings(core());
    QCOMPARE(settings.uiMode(), int(DockedMode));
    const ToolWindowFont font = settings.toolWindowFont();
    QCOMPARE(font.useFont, false);
    QCOMPARE(font.writingSystem, 0);
    // With no font stored, the getter gives what a default-constructed QFont is, and useFont stays
    // false, so that font is not taken for a choice.
    QCOMPARE(font.font, QFont());
    QVERIFY(settings.recentFilesList().isEmpty());
    QVERIFY(settings.backupFileList().isEmpty());
    QVERIFY(settings.mainWindowState(DockedMode).isEmpty());
    QCOMPARE(settings.showNewFormOnStartup(), false);
}

void tst_ShellSettings::uiModeAndFontKeys()
{
    QDesignerAppSettings settings(core());
    settings.setUiMode(TopLevelMode);
    ToolWindowFont font;
    font.font = QFont(QStringLiteral("DejaVu Sans"), 13);
    font.useFont = true;
    font.writingSystem = 25;
    settings.setToolWindowFont(font);

    // QSettings objects on the same file share their data within a process, so this one sees the
    // values just set without a sync().
    QSettings raw;
    QCOMPARE(raw.value(QStringLiteral("UI/currentMode")).toInt(), 1);
    QCOMPARE(raw.value(QStringLiteral("UI/useFont")).toBool(), true);
    QCOMPARE(raw.value(QStringLiteral("UI/writingSystem")).toInt(), 25);
    QCOMPARE(raw.value(QStringLiteral("UI/font")).value<QFont>(), font.font);

    QCOMPARE(settings.uiMode(), 1);
    QVERIFY(settings.toolWindowFont() == font);
    ToolWindowFont other = font;
    // Changes one member only, which shows that the comparison looks at the writing system and so
    // that the equality above covers it as well.
    other.writingSystem = 0;
    QVERIFY(settings.toolWindowFont() != other);

    // A mode that is no number reads as 0, which the workbench ignores.
    raw.setValue(QStringLiteral("UI/currentMode"), QStringLiteral("docked"));
    // The settings object was made before the raw write and still reports the new value: the mode
    // is read from the store at each call.
    QCOMPARE(settings.uiMode(), 0);
}

void tst_ShellSettings::fontValueThatIsNoFont()
{
    QSettings raw;
    // A list of two strings has no conversion to a font, so the read has to end at the default
    // font, just as for a missing key.
    raw.setValue(QStringLiteral("UI/font"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QDesignerAppSettings settings(core());
    QCOMPARE(settings.toolWindowFont().font, QFont());
}

void tst_ShellSettings::layoutStatesPerMode()
{
    QDesignerAppSettings settings(core());
    settings.setMainWindowState(DockedMode, QByteArray("main-2"));
    settings.setToolBarsState(DockedMode, QByteArray("bars-2"));
    QSettings raw;
    // The mode is part of the key: the docked layout goes to the keys ending in 452, and those
    // ending in 451 must stay absent, so saving one mode leaves the layout of the other alone.
    QCOMPARE(raw.value(QStringLiteral("MainWindowState452")).toByteArray(), QByteArray("main-2"));
    QCOMPARE(raw.value(QStringLiteral("ToolBarsState452")).toByteArray(), QByteArray("bars-2"));
    QVERIFY(!raw.contains(QStringLiteral("MainWindowState451")));
    QVERIFY(!raw.contains(QStringLiteral("ToolBarsState451")));
    QCOMPARE(settings.mainWindowState(DockedMode), QByteArray("main-2"));
    QCOMPARE(settings.toolBarsState(DockedMode), QByteArray("bars-2"));
    QVERIFY(settings.toolBarsState(TopLevelMode).isEmpty());
}

void tst_ShellSettings::widgetGeometryRoundTrip()
{
    QWidget window;
    window.setObjectName(QStringLiteral("MDIWindow"));
    window.setGeometry(40, 50, 320, 200);
    window.show();
    // The window system may still place or size the window until it is exposed; saving earlier
    // could record a passing geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QDesignerAppSettings settings(core());
    settings.saveWidgetGeometry(&window);
    QSettings raw;
    // The object name is the group name. The second widget below carries the same name, which is
    // how it finds what the first one saved.
    raw.beginGroup(QStringLiteral("MDIWindow"));
    // childKeys() returns the keys sorted, and the whole list is compared, so a further key in the
    // group would fail here.
    QCOMPARE(raw.childKeys(), (QStringList{QStringLiteral("geometry"), QStringLiteral("visible")}));
    QCOMPARE(raw.value(QStringLiteral("visible")).toBool(), true);
    raw.endGroup();

    QWidget restored;
    restored.setObjectName(QStringLiteral("MDIWindow"));
    // The 10 x 10 fall-back differs from the saved size, so 320 x 200 can only come from the
    // store. The call also shows the widget; the test itself doesn't.
    settings.restoreWidgetGeometry(&restored, QRect(0, 0, 10, 10));
    QVERIFY(restored.isVisible());
    QCOMPARE(restored.size(), QSize(320, 200));
}

void tst_ShellSettings::restoreFallbacks_data()
{
    QTest::addColumn<QRect>("fallBack");
    QTest::addColumn<bool>("storedVisible");
    QTest::addColumn<bool>("expectMaximised");
    QTest::addColumn<QRect>("expectGeometry"); // null: the widget's size hint at (0, 0)
    QTest::addColumn<bool>("expectVisible");

    QTest::newRow("null fallback takes the size hint") << QRect() << true << false << QRect() << true;
    // Both sides must be QWIDGETSIZE_MAX to mean "maximised"; the next row has only the width at
    // that value and is taken literally. The expected rectangle is not looked at here, since the
    // test returns once the window is maximised.
    QTest::newRow("largest size maximises")
        << QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << true << true << QRect() << true;
    QTest::newRow("largest width only is a plain rectangle")
        << QRect(5, 6, QWIDGETSIZE_MAX, 300) << true << false << QRect(5, 6, QWIDGETSIZE_MAX, 300) << true;
    QTest::newRow("stored as hidden stays unshown")
        << QRect(10, 20, 200, 100) << false << false << QRect(10, 20, 200, 100) << false;
}

void tst_ShellSettings::restoreFallbacks()
{
    QFETCH(QRect, fallBack);
    QFETCH(bool, storedVisible);
    QFETCH(bool, expectMaximised);
    QFETCH(QRect, expectGeometry);
    QFETCH(bool, expectVisible);

    // Only the hidden case writes a key. In the other rows "visible" is missing, which must count
    // as visible, and no row stores a geometry, so the fall-back is what places the widget.
    if (!storedVisible) {
        QSettings raw;
        raw.setValue(QStringLiteral("qt_designer_objectinspector/visible"), false);
    }
    // A label with text has a usable size hint, which the null fall-back needs.
    QLabel widget(QStringLiteral("tool window"));
    widget.setObjectName(QStringLiteral("qt_designer_objectinspector"));
    QDesignerAppSettings settings(core());
    settings.restoreWidgetGeometry(&widget, fallBack);

    QCOMPARE(widget.isVisible(), expectVisible);
    QCOMPARE(bool(widget.windowState() & Qt::WindowMaximized), expectMaximised);
    // Place and size of a maximised window are up to the window system, so there is nothing fixed
    // to compare.
    if (expectMaximised)
        return;
    if (expectGeometry.isNull()) {
        QCOMPARE(widget.pos(), QPoint(0, 0));
        QCOMPARE(widget.size(), widget.sizeHint());
    } else {
        QCOMPARE(widget.pos(), expectGeometry.topLeft());
        QCOMPARE(widget.size(), expectGeometry.size().boundedTo(widget.maximumSize()));
    }
}

void tst_ShellSettings::restoredGeometryWithinTheScreen_data()
{
    QTest::addColumn<QSize>("savedScreen");
    QTest::addColumn<qreal>("savedScale");
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QByteArray>("stored"); // empty: what was saved

    const QSize large(2560, 1600);
    // Fits the screen it was saved on, with its right edge at 100 + 2200 = 2300 of 2560, but has
    // to shrink on a smaller one.
    QTest::newRow("larger than the screen") << large << 1.0 << QRect(100, 80, 2200, 1400) << false << QByteArray();
    // Ends at 2500 of 2560 and 1500 of 1600, so it was fully visible when saved; on a smaller
    // screen it has to move.
    QTest::newRow("past the right and bottom edges") << large << 1.0 << QRect(2000, 1200, 500, 300) << false
                                                     << QByteArray();
    QTest::newRow("maximised") << large << 1.0 << QRect(100, 80, 2200, 1400) << true << QByteArray();
    QTest::newRow("saved at 200 %") << QSize(1600, 1000) << 2.0 << QRect(300, 200, 480, 280) << false << QByteArray();
    // An empty size: this screen's own; the window was moved past its edges.
    QTest::newRow("this screen, past its edges") << QSize() << 1.0 << QRect(-260, -190, 520, 380) << false << QByteArray();
    // What is no geometry takes the fall-back place.
    QTest::newRow("no geometry") << large << 1.0 << QRect(10, 20, 200, 100) << false << QByteArray("no geometry");
}

// The main window and the tool windows come back from the settings within
// the available area of the screen they open on, whatever screen their
// geometry was saved on; one saved maximised comes back maximised.
void tst_ShellSettings::restoredGeometryWithinTheScreen()
{
    QFETCH(QSize, savedScreen);
    QFETCH(qreal, savedScale);
    QFETCH(QRect, saved);
    QFETCH(bool, maximised);
    QFETCH(QByteArray, stored);

    // Stands ahead of savedWindow() and the checks below, which all work from these two values.
    placeOnThisScreen(savedScreen, saved);
    QSettings raw;
    // Only the geometry is planted; the window still has to show, because a missing "visible" key
    // counts as true.
    raw.setValue(QStringLiteral("MDIWindow/geometry"),
                 stored.isEmpty() ? savedWindow(savedScreen, savedScale, saved, maximised).geometry : stored);
    QWidget window;
    window.setObjectName(QStringLiteral("MDIWindow"));
    QDesignerAppSettings settings(core());
    // The fall-back equals the rectangle of the "no geometry" row, so comparing with `saved` there
    // proves that the fall-back was used.
    settings.restoreWidgetGeometry(&window, QRect(10, 20, 200, 100));
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(window.isMaximized(), maximised);
    // A maximised window fills the area anyway, so the rectangle it would return to is checked
    // instead. Otherwise the frame counts too, since a title bar outside the area could not be
    // reached.
    const QRect shown = maximised ? window.normalGeometry() : window.frameGeometry();
    QVERIFY2(area.contains(shown), qPrintable(frameInArea(shown, area)));
    if (!stored.isEmpty()) {
        QCOMPARE(window.pos(), saved.topLeft());
        QCOMPARE(window.size(), saved.size());
    } else if (!maximised) {
        // Each side is cut on its own to the area less the frame. On a frameless 1280 x 800 area,
        // 2200 x 1400 becomes 1280 x 800, while 500 x 300 keeps its size and is only moved.
        QCOMPARE(window.size(), saved.size().boundedTo(area.size().shrunkBy(window.windowHandle()->frameMargins())));
    }
}

void tst_ShellSettings::backupMap()
{
    QDesignerAppSettings settings(core());
    QMap<QString, QString> map;
    map.insert(QStringLiteral("b"), QStringLiteral("/backup/1.bak"));
    map.insert(QStringLiteral("a"), QStringLiteral("/backup/0.bak"));
    settings.setBackupFileList(map);

    QSettings raw;
    // The map is stored as two parallel lists, paired by index. QMap iterates in key order, so "a"
    // comes first although it was inserted last.
    QCOMPARE(raw.value(QStringLiteral("backup/fileListOrg")).toStringList(),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(raw.value(QStringLiteral("backup/fileListBak")).toStringList(),
             (QStringList{QStringLiteral("/backup/0.bak"), QStringLiteral("/backup/1.bak")}));
    QCOMPARE(settings.backupFileList(), map);

    // Lists of unequal length pair up as far as both go.
    raw.setValue(QStringLiteral("backup/fileListOrg"),
                 QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    // Three originals against two backups: x pairs with 1, y with 2, and z is dropped.
    raw.setValue(QStringLiteral("backup/fileListBak"), QStringList{QStringLiteral("1"), QStringLiteral("2")});
    QCOMPARE(settings.backupFileList().size(), 2);
    // A repeated key keeps its last copy.
    raw.setValue(QStringLiteral("backup/fileListOrg"), QStringList{QStringLiteral("x"), QStringLiteral("x")});
    // The backup list still holds 1 and 2, so x is first given 1 and then overwritten with 2.
    QCOMPARE(settings.backupFileList().value(QStringLiteral("x")), QStringLiteral("2"));

    settings.clearBackup();
    // Clearing removes the keys themselves; empty lists left behind would fail here.
    QVERIFY(!raw.contains(QStringLiteral("backup/fileListOrg")));
    QVERIFY(!raw.contains(QStringLiteral("backup/fileListBak")));
}

QTEST_MAIN(tst_ShellSettings)

#include "tst_shell_settings.moc"
