/*
 * Tests the dialog that lists loaded and failed plugins. A fake information source, registered
 * globally by Fixture, supplies paths, components, failure reasons and a widget count, and the
 * dialog turns them into a tree. The refresh tests plant results in the source, click the button
 * and check how the tree, label and message follow.
 */
#include <QtTest>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "plugindialog.h"
#include "qdesignerformeditorinterface.h"

using namespace qdesigner_internal;

namespace {

// Serves canned data from public members. Tests fill it before building the dialog, and for a
// refresh they set newFiles and newWidgets before the click.
class FakeSource : public PluginInformationSource
{
public:
    QStringList registered;
    QMap<QString, QString> failed;
    QMap<QString, QList<Component>> componentsOf;
    bool refreshable = true;
    int widgets = 3;
    // What a rescan finds: new files and the number of new widgets.
    QStringList newFiles;
    int newWidgets = 0;
    int rescans = 0;

    QStringList registeredPlugins(QDesignerFormEditorInterface *) const override { return registered; }
    // QMap returns its keys sorted, so the failed paths come in alphabetical order and not in
    // order of insertion.
    QStringList failedPlugins(QDesignerFormEditorInterface *) const override { return failed.keys(); }
    QString failureReason(QDesignerFormEditorInterface *, const QString &path) const override
    {
        return failed.value(path);
    }
    QList<Component> components(QDesignerFormEditorInterface *, const QString &path) const override
    {
        return componentsOf.value(path);
    }
    bool canUpdateCustomWidgetPlugins(QDesignerFormEditorInterface *) const override { return refreshable; }
    // Moves the planted finds into the current state and clears them, so each find is reported
    // once and a further rescan without new input changes nothing but the counter.
    void updateCustomWidgetPlugins(QDesignerFormEditorInterface *) override
    {
        ++rescans;
        registered += newFiles;
        widgets += newWidgets;
        newFiles.clear();
        newWidgets = 0;
    }
    int widgetCount(QDesignerFormEditorInterface *) const override { return widgets; }
};

// Has to be created before the dialog, so that the source is registered when the dialog asks for
// it and outlives the dialog.
struct Fixture
{
    QDesignerFormEditorInterface core;
    FakeSource source;
    Fixture() { PluginInformationSource::setInstance(&source); }
    ~Fixture() { PluginInformationSource::setInstance(nullptr); }
};

// Looks the button up by its text among those of the button box. Null means that the dialog offers
// no refresh, which tests use as a result in its own right.
QPushButton *refreshButton(PluginDialog &dialog)
{
    for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons()) {
        if (b->text() == "Refresh")
            return qobject_cast<QPushButton *>(b);
    }
    return nullptr;
}

// Writes the tree as text, one item per line and two spaces of indentation per level, so one
// comparison covers content, order and nesting.
QString dump(QTreeWidget *tree)
{
    QStringList lines;
    // A std::function, because the lambda calls itself by name and an auto variable could not be
    // used within its own initializer.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines.join('\n');
}

} // namespace

class tst_PluginDialog : public QObject
{
    Q_OBJECT
private slots:
    void loadedAndFailed();
    void noPlugins();
    void refresh();
    void refreshFindsFirstPlugin();
};

void tst_PluginDialog::loadedAndFailed()
{
    Fixture f;
    QIcon icon(QPixmap(8, 8));
    f.source.registered = QStringList{"/opt/pf/modules/libwidgets.so", "/opt/pf/modules/libempty.so"};
    // The three components differ on purpose: Gauge is complete, Lamp has a null icon and Valve
    // has no help text. libempty.so gets no entry, so its component list is empty and it appears
    // without children.
    f.source.componentsOf.insert("/opt/pf/modules/libwidgets.so",
                                 {{"Gauge", "gauge tip", "gauge help", icon},
                                  {"Lamp", "lamp tip", "lamp help", QIcon()},
                                  {"Valve", "valve tip", "", icon}});
    f.source.failed.insert("/opt/pf/modules/libbroken.so", "undefined symbol: foo");

    PluginDialog dialog(&f.core);
    QCOMPARE(dialog.windowTitle(), QString("Plugin Information"));
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    // A loaded plugin is shown by its file name, a failed one by its full path with the reason as
    // its child.
    QCOMPARE(dump(tree), QString("Loaded Plugins\n  libwidgets.so\n    Gauge\n    Lamp\n    Valve\n  libempty.so\n"
                                 "Failed Plugins\n  /opt/pf/modules/libbroken.so\n    undefined symbol: foo"));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString("Panel Forge found the following plugins"));
    // The dialog has not been shown yet, so isVisible() would be false for every child. isHidden()
    // tells whether the widget itself was hidden.
    QVERIFY(!tree->isHidden());
    QVERIFY(tree->header()->isHidden());
    QVERIFY(dialog.findChild<QLabel *>("message")->isHidden());

    QTreeWidgetItem *loaded = tree->topLevelItem(0);
    QCOMPARE(loaded->font(0).weight(), int(QFont::Bold));
    QVERIFY(loaded->isExpanded());
    QTreeWidgetItem *plugin = loaded->child(0);
    QCOMPARE(plugin->font(0).weight(), int(QFont::Bold));
    QTreeWidgetItem *gauge = plugin->child(0);
    QCOMPARE(gauge->toolTip(0), QString("gauge tip"));
    QCOMPARE(gauge->whatsThis(0), QString("gauge help"));
    // Copies of a QIcon share their cache key, so equal keys show that the component's own icon
    // was used.
    QCOMPARE(gauge->icon(0).cacheKey(), icon.cacheKey());
    QVERIFY(plugin->child(1)->icon(0).cacheKey() != icon.cacheKey()); // the default picture

    QTreeWidgetItem *reason = tree->topLevelItem(1)->child(0)->child(0);
    QCOMPARE(reason->toolTip(0), QString("undefined symbol: foo"));
    QVERIFY(reason->whatsThis(0).isEmpty());

    // Run modally, the Close button ends it rejected.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&dialog));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void tst_PluginDialog::noPlugins()
{
    Fixture f;
    // With a source that cannot rescan, the dialog is expected to leave out the Refresh button
    // altogether.
    f.source.refreshable = false;
    PluginDialog dialog(&f.core);
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString("Panel Forge couldn't find any plugins"));
    QVERIFY(dialog.findChild<QTreeWidget *>("treeWidget")->isHidden());
    QVERIFY(!refreshButton(dialog));

    // The library's default source has no plug-in manager to ask.
    PluginInformationSource::setInstance(nullptr);
    PluginDialog plain(&f.core);
    QVERIFY(!refreshButton(plain));
    QVERIFY(plain.findChild<QTreeWidget *>("treeWidget")->isHidden());
}

void tst_PluginDialog::refresh()
{
    Fixture f;
    f.source.registered = QStringList{"/m/liba.so"};
    PluginDialog dialog(&f.core);
    QPushButton *button = refreshButton(dialog);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QString("Scan for newly installed custom widget plugins."));
    QCOMPARE(button->whatsThis(), button->toolTip());
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    auto *message = dialog.findChild<QLabel *>("message");
    // Kept to show that a rescan without finds leaves the tree as it was.
    const QString before = dump(tree);

    button->click();
    QCOMPARE(f.source.rescans, 1);
    QCOMPARE(message->text(), QString());
    QVERIFY(message->isHidden());
    QCOMPARE(dump(tree), before);

    f.source.newFiles = QStringList{"/m/libnew.so"};
    // The widget count rises from 3 to 5 during the rescan, whereas the first click left it at 3
    // and gave no message.
    f.source.newWidgets = 2;
    button->click();
    QCOMPARE(message->text(), QString("New custom widget plugins have been found."));
    QVERIFY(!message->isHidden());
    QCOMPARE(dump(tree), QString("Loaded Plugins\n  liba.so\n  libnew.so"));
}

void tst_PluginDialog::refreshFindsFirstPlugin()
{
    Fixture f;
    PluginDialog dialog(&f.core);
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    // The tree starts hidden because the source has no plugins, so this test covers the change
    // from the empty to the filled state within one dialog.
    QVERIFY(tree->isHidden());
    f.source.newFiles = QStringList{"/m/libfirst.so"};
    f.source.newWidgets = 1;
    refreshButton(dialog)->click();
    QVERIFY(!tree->isHidden());
    // The heading must change along with the tree, from the text for no plugins to the one for
    // found plugins.
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString("Panel Forge found the following plugins"));
}

QTEST_MAIN(tst_PluginDialog)
#include "tst_plugindialog.moc"
