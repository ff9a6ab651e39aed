// Every dialog of the variable monitor as the user meets it: its window,
// every button and the pop-up of the window, and every button of the
// dialogs they open, walked through the monitor's dialog seam. Each dialog
// with a text field, the window itself included, opens with the focus on
// its first one, so that what is typed first goes there; no dialog class of
// the monitor is left out of the walk.
#include "dialogwalk.h"
#include "monitorwindow.h"

#include <QTest>

using dialogwalk::DialogWalk;

class TestZqMonitorWalk : public QObject
{
    Q_OBJECT

private slots:
    void everyDialogTakesTheFirstTypedText()
    {
        DialogWalk walk;
        QStringList messages;
        MonitorServices services;
        services.message = [&messages](QWidget *, const QString &text) { messages << text; };
        services.run = [&walk](QDialog &dialog) { return walk.run(&dialog); };
        walk.walk(QStringLiteral("the monitor's window"), [&] {
            MonitorWindow window(nullptr, services);
            walk.run(&window);
            QVERIFY(window.finishWork(5000));
        });
        qInfo("checked: %s; told: %s", qPrintable(walk.checked.join(QStringLiteral(", "))),
              qPrintable(messages.join(QStringLiteral(", "))));
        QVERIFY(!walk.checked.isEmpty());
        QVERIFY(dialogwalk::noFaults(walk));
    }
};

QTEST_MAIN(TestZqMonitorWalk)
#include "tst_zqmonitorwalk.moc"
