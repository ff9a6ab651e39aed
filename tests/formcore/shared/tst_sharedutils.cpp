/*
 * Tests four free-standing helpers: turning a class name into an object name, the prefixed warning
 * channel, the scoped guard that stops widget updates, and the choice of a widget's preferred edit
 * action. The last one builds up a fixture step by step, so each comparison there depends on the
 * menus and actions set before it.
 */
#include "shared_utils.h"
#include "taskmenufixture.h"

#include <QtTest>
#include <QWidget>

using namespace qdesigner_internal;

class tst_SharedUtils : public QObject
{
    Q_OBJECT
private slots:
    void qtify_data();
    void qtify();
    void warningChannel();
    void updateBlocker();
    void preferredEditAction();
};

void tst_SharedUtils::qtify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("objectName");
    // A leading Q or K is dropped only when a capital follows, then the run of capitals at the
    // start is lowered. QHMIButton becomes HMIButton, whose run HMIB gives hmibutton. Qt and
    // K3View keep their first letter because a small letter or a digit comes next.
    QTest::newRow("QFrame") << "QFrame" << "frame";
    QTest::newRow("QHmiWindow") << "QHmiWindow" << "hmiWindow";
    QTest::newRow("QLineEdit") << "QLineEdit" << "lineEdit";
    QTest::newRow("QHMIButton") << "QHMIButton" << "hmibutton";
    QTest::newRow("Qt") << "Qt" << "qt";
    QTest::newRow("KPart") << "KPart" << "part";
    QTest::newRow("K3View") << "K3View" << "k3View";
    QTest::newRow("Q") << "Q" << "q";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("lower start") << "myWidget" << "myWidget";
    QTest::newRow("non-ASCII capital") << QStringLiteral("Q\u00c4rger") << QStringLiteral("\u00e4rger");
}

void tst_SharedUtils::qtify()
{
    QFETCH(QString, name);
    QFETCH(QString, objectName);
    QCOMPARE(qdesigner_internal::qtify(name), objectName);
}

void tst_SharedUtils::warningChannel()
{
    // Must come before the call. The test fails if this exact text, with the prefix that
    // designerWarning() adds, never arrives.
    QTest::ignoreMessage(QtWarningMsg, "Designer: Something odd: 42 \u00e9");
    designerWarning(QStringLiteral("Something odd: 42 \u00e9"));
}

void tst_SharedUtils::updateBlocker()
{
    QWidget w;
    // The guard acts only on a visible widget, so the window has to be shown first; the hidden
    // widget below covers the other case.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    {
        UpdateBlocker outer(&w);
        QVERIFY(!w.updatesEnabled());
        {
            UpdateBlocker inner(&w);
            QVERIFY(!w.updatesEnabled());
        }
        QVERIFY(!w.updatesEnabled()); // the inner guard restores only what it changed
    }
    QVERIFY(w.updatesEnabled());

    QWidget hidden;
    {
        UpdateBlocker guard(&hidden);
        QVERIFY(hidden.updatesEnabled());
        hidden.setUpdatesEnabled(false);
    }
    QVERIFY(!hidden.updatesEnabled()); // not touched on the way out either
}

void tst_SharedUtils::preferredEditAction()
{
    TaskMenuCore fixture;
    QWidget widget;
    QAction preferred("preferred"), first("first"), internalFirst("internal");
    QCOMPARE(qdesigner_internal::preferredEditAction(&fixture.core, &widget), nullptr);

    // The order of choice is the public menu's preferred action, then its first action, then the
    // internal menu's first action. Each step below adds a stronger candidate and expects it to
    // win.
    TestTaskMenu *internal = fixture.internalMenus->menuFor(&widget);
    internal->actions = { &internalFirst };
    QCOMPARE(qdesigner_internal::preferredEditAction(&fixture.core, &widget), &internalFirst);

    TestTaskMenu *menu = fixture.publicMenus->menuFor(&widget);
    QCOMPARE(qdesigner_internal::preferredEditAction(&fixture.core, &widget), &internalFirst); // nothing offered yet
    menu->actions = { &first };
    QCOMPARE(qdesigner_internal::preferredEditAction(&fixture.core, &widget), &first);
    menu->preferred = &preferred;
    QCOMPARE(qdesigner_internal::preferredEditAction(&fixture.core, &widget), &preferred);

    // A core with nothing set up and a null core both give null, so callers may ask without
    // checking first.
    QDesignerFormEditorInterface bare;
    QCOMPARE(qdesigner_internal::preferredEditAction(&bare, &widget), nullptr);
    QCOMPARE(qdesigner_internal::preferredEditAction(nullptr, &widget), nullptr);
}

QTEST_MAIN(tst_SharedUtils)
#include "tst_sharedutils.moc"
