/*
 * Checks a grid settings panel by writing Grid values into it, reading them back, and finding its
 * child controls by object name. Values pass through the controls themselves, so what comes back
 * is limited to what the spin boxes accept. The remaining checks cover the reset button and the
 * group box that frames the controls.
 */
#include <QtTest>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include "designergrid.h"
#include "gridpanel.h"

using namespace qdesigner_internal;

// QTest::addColumn and QFETCH carry a Grid through QVariant, which needs the type declared here.
Q_DECLARE_METATYPE(qdesigner_internal::Grid)

namespace {

Grid makeGrid(bool visible, bool snapX, bool snapY, int dx, int dy)
{
    Grid g;
    g.visible = visible;
    g.snapX = snapX;
    g.snapY = snapY;
    g.deltaX = dx;
    g.deltaY = dy;
    return g;
}

} // namespace

class tst_GridPanel : public QObject
{
    Q_OBJECT
private slots:
    void freshPanelAndReset();
    void roundTrip_data();
    void roundTrip();
    void groupBoxAndResetButton();
};

void tst_GridPanel::freshPanelAndReset()
{
    GridPanel panel;
    QCOMPARE(panel.objectName(), QString("qdesigner_internal__GridPanel"));
    QCOMPARE(panel.grid(), makeGrid(false, false, false, 2, 2));

    // These values differ from the defaults, so the click has visible work to do: deltaX goes from
    // 17 to 5 and snapY from false to true.
    panel.setGrid(makeGrid(false, true, false, 17, 33));
    panel.findChild<QPushButton *>("m_resetButton")->click();
    QCOMPARE(panel.grid(), Grid());
    QCOMPARE(panel.findChild<QSpinBox *>("m_deltaXSpinBox")->value(), 5);
    QVERIFY(panel.findChild<QCheckBox *>("m_snapYCheckBox")->isChecked());
}

void tst_GridPanel::roundTrip_data()
{
    QTest::addColumn<Grid>("given");
    QTest::addColumn<Grid>("expected");

    QTest::newRow("in range") << makeGrid(true, false, true, 2, 100) << makeGrid(true, false, true, 2, 100);
    QTest::newRow("flags apart") << makeGrid(false, true, false, 50, 7) << makeGrid(false, true, false, 50, 7);
    // Steps are clamped to 2 through 100, so 1 comes back as 2 and 200 as 100.
    QTest::newRow("clamped") << makeGrid(true, true, true, 1, 200) << makeGrid(true, true, true, 2, 100);
}

void tst_GridPanel::roundTrip()
{
    QFETCH(Grid, given);
    QFETCH(Grid, expected);
    GridPanel panel;
    panel.setGrid(given);
    QCOMPARE(panel.grid(), expected);
}

void tst_GridPanel::groupBoxAndResetButton()
{
    GridPanel panel;
    panel.show();
    // isVisible() is true only when the ancestors are shown too, so the reset button check below
    // depends on this.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *box = panel.findChild<QGroupBox *>("m_gridGroupBox");
    QCOMPARE(box->title(), QString("Grid"));
    panel.setTitle("Default Grid");
    QCOMPARE(box->title(), QString("Default Grid"));

    QVERIFY(!panel.isCheckable());
    panel.setCheckable(true);
    panel.setChecked(false);
    QVERIFY(panel.isCheckable());
    QVERIFY(!panel.isChecked());
    // An unchecked checkable QGroupBox disables its children, which is how the spin box becomes
    // disabled without being addressed itself.
    QVERIFY(!panel.findChild<QSpinBox *>("m_deltaXSpinBox")->isEnabled());
    panel.setChecked(true);
    QVERIFY(panel.findChild<QSpinBox *>("m_deltaXSpinBox")->isEnabled());

    auto *reset = panel.findChild<QPushButton *>("m_resetButton");
    QVERIFY(reset->isVisible());
    panel.setResetButtonVisible(false);
    QVERIFY(!reset->isVisible());
}

QTEST_MAIN(tst_GridPanel)
#include "tst_gridpanel.moc"
