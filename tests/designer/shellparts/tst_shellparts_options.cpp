/*
 * Checks the font panel on its own and then the preferences dialog that hosts it, working the real
 * child widgets and reading results back from the panel, the settings and a call log. For the
 * dialog tests a helper builds a core, gives it two options pages and opens the dialog on them;
 * one page is the real appearance page, the other only logs its calls. Settings are cleared before
 * each test function, but carry over between dialogs created within one, and some tests rely on
 * that. Several checks concern timing: preview updates and change signals are delayed until the
 * event loop runs.
 */
#include "fonts/fontpanel.h"
#include "options/preferencesdialog.h"
#include "options/qdesigner_appearanceoptions.h"
#include "qdesigner_settings.h"
#include "shellpartstest.h"

#include "qdesigneroptionspageinterface.h"

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// An options page that only counts what the dialog asks of it.
class CountingPage : public QDesignerOptionsPageInterface
{
public:
    // The log is borrowed, so the caller must keep the list alive for as long as the page can be
    // called.
    explicit CountingPage(QStringList *log) : m_log(log) { }
    QString name() const override { return QStringLiteral("Counting"); }
    QWidget *createPage(QWidget *parent) override
    {
        m_log->append(QStringLiteral("create"));
        // Parented to the widget passed in, which thereby owns it; the page keeps no pointer.
        return new QWidget(parent);
    }
    void apply() override { m_log->append(QStringLiteral("apply")); }
    void finish() override { m_log->append(QStringLiteral("finish")); }

private:
    QStringList *m_log;
};

// Counts the font changes of a widget.
class FontChangeCounter : public QObject
{
public:
    int count = 0;
    // Returning false lets the event go on to the watched widget, so counting does not alter its
    // behaviour.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            ++count;
        return false;
    }
};

// Finds a combo box by object name, at any depth below the panel; the result is null if the name
// does not match.
QComboBox *combo(QWidget *panel, const char *name)
{
    return panel->findChild<QComboBox *>(QLatin1String(name));
}

} // namespace

class tst_ShellPartsOptions : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first init(), so the clearing there works on the private store.
    void initTestCase() { shellparts::usePrivateSettingsStore(); }
    void init() { shellparts::clearSettings(); }

    void fontPanelShowsAndReadsFont();
    void fontPanelClosestSize_data();
    void fontPanelClosestSize();
    void fontPanelStyleFollowsFamily();
    void fontPanelSwitchesWritingSystem();
    void fontPanelOnePreviewUpdate();

    void dialogTabsAndModeCombo();
    void applyWritesOnlyChanges();
    void okAndCancel();
    void unknownStoredMode();

private:
    // Holds what a dialog test needs. The raw pointers are shortcuts into objects that belong to
    // others and become stale once those are destroyed.
    struct Dialog {
        QScopedPointer<QDesignerFormEditorInterface> core;
        QDesignerAppearanceOptionsPage *page = nullptr;
        QStringList log;
        QScopedPointer<PreferencesDialog> dialog;
        QDesignerAppearanceOptionsWidget *widget = nullptr;

        Dialog()
        {
            core.reset(shellparts::createCore());
            page = new QDesignerAppearanceOptionsPage(core.data());
            // The pages must be set before the dialog is built, because it creates its tabs from
            // them; a page added later would miss the "create" call.
            core->setOptionsPages({ page, new CountingPage(&log) });
            dialog.reset(new PreferencesDialog(core.data()));
            widget = dialog->findChild<QDesignerAppearanceOptionsWidget *>();
        }
        // Destroys the dialog first, while the core and the log it may reach through the pages
        // still exist.
        ~Dialog() { dialog.reset(); }
        QComboBox *modeCombo() const { return widget->findChild<QComboBox *>(QStringLiteral("m_uiModeCombo")); }
        FontPanel *fontPanel() const { return widget->findChild<FontPanel *>(QStringLiteral("m_fontPanel")); }
        QPushButton *button(QDialogButtonBox::StandardButton which) const
        {
            return dialog->findChild<QDialogButtonBox *>()->button(which);
        }
    };
};

void tst_ShellPartsOptions::fontPanelShowsAndReadsFont()
{
    FontPanel panel;
    QCOMPARE(panel.title(), QStringLiteral("Font"));
    QCOMPARE(combo(&panel, "writingSystemComboBox")->currentIndex(), 0); // Any
    QCOMPARE(panel.writingSystem(), QFontDatabase::Any);

    QFont font(QStringLiteral("DejaVu Serif"), 14);
    font.setBold(true);
    font.setItalic(true);
    panel.setSelectedFont(font);
    // The expected text comes from QFontDatabase, so the check does not depend on how the
    // installed font names its bold italic style.
    QCOMPARE(combo(&panel, "styleComboBox")->currentText(), QFontDatabase::styleString(font));
    const QFont chosen = panel.selectedFont();
    QCOMPARE(chosen.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(chosen.pointSize(), 14);
    QVERIFY(chosen.italic());
    QCOMPARE(chosen.weight(), QFont::Bold);
    // Shown at once, not through the timer.
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("previewLineEdit"))->font(), chosen);

    // A style the family does not have leaves no style chosen.
    QFont odd(QStringLiteral("DejaVu Serif"), 12);
    odd.setStyleName(QStringLiteral("Wobbly"));
    panel.setSelectedFont(odd);
    // With no style chosen the panel still has to return a usable font, here one that is not
    // italic.
    QCOMPARE(combo(&panel, "styleComboBox")->currentIndex(), -1);
    QVERIFY(!panel.selectedFont().italic());
}

void tst_ShellPartsOptions::fontPanelClosestSize_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("shown");
    const QList<int> sizes = QFontDatabase::standardSizes();
    // The rows below hold only if 12 and 14 are offered and 13 is not, so the Qt size list is
    // checked first.
    QVERIFY(sizes.contains(12) && sizes.contains(14) && !sizes.contains(13));
    QTest::newRow("exact") << 14 << 14;
    // 12 and 14 are both 1 away from 13; the tie goes to the smaller size.
    QTest::newRow("between, equally near") << 13 << 12;
    // With 28 and 36 as the neighbours, 34 is 6 away from one and 2 from the other, so 36 is
    // shown.
    QTest::newRow("nearer to the larger") << 34 << 36;
    QTest::newRow("beyond the largest") << 500 << sizes.last();
    // Here -1 tells the test to set a pixel size instead. QFont::pointSize() returns -1 for such a
    // font, and the smallest offered size is the closest to that.
    QTest::newRow("pixel-sized font") << -1 << sizes.first();
}

void tst_ShellPartsOptions::fontPanelClosestSize()
{
    QFETCH(int, wanted);
    QFETCH(int, shown);
    FontPanel panel;
    QFont font(QStringLiteral("DejaVu Sans"));
    if (wanted > 0)
        font.setPointSize(wanted);
    else
        font.setPixelSize(20);
    panel.setSelectedFont(font);
    QCOMPARE(combo(&panel, "pointSizeComboBox")->currentText(), QString::number(shown));
    // The panel reports the size it shows, not the one it was given: a font set with 13 points is
    // read back with 12.
    QCOMPARE(panel.selectedFont().pointSize(), shown);
}

void tst_ShellPartsOptions::fontPanelStyleFollowsFamily()
{
    FontPanel panel;
    QFontComboBox *families = panel.findChild<QFontComboBox *>(QStringLiteral("familyComboBox"));
    QComboBox *styles = combo(&panel, "styleComboBox");
    // 13 is not an offered size, so the panel turns it into 12, which must then survive the change
    // of family below.
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    panel.setSelectedFont(font);
    QCOMPARE(styles->currentText(), QStringLiteral("Bold"));

    // Kept where the new family has it.
    families->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    QCOMPARE(styles->currentText(), QStringLiteral("Bold"));
    QCOMPARE(combo(&panel, "pointSizeComboBox")->currentText(), QStringLiteral("12"));

    // Otherwise the first style of the family (none is called "Normal").
    styles->setCurrentIndex(styles->findText(QStringLiteral("Bold Italic")));
    families->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
    const QStringList sansStyles = QFontDatabase::styles(QStringLiteral("DejaVu Sans"));
    // Guards the case itself: if the sans family had this style, it would be kept and the fallback
    // would not be tested.
    QVERIFY(!sansStyles.contains(QStringLiteral("Bold Italic")));
    QCOMPARE(styles->currentText(), sansStyles.first());
    QVERIFY(styles->isEnabled());
    QVERIFY(combo(&panel, "pointSizeComboBox")->isEnabled());
}

void tst_ShellPartsOptions::fontPanelSwitchesWritingSystem()
{
    FontPanel panel;
    const QList<QFontDatabase::WritingSystem> own = QFontDatabase::writingSystems(QStringLiteral("DejaVu Sans"));
    QVERIFY(!own.isEmpty());
    // A writing system that no family of this machine has hides them all.
    QFontDatabase::WritingSystem foreign = QFontDatabase::Any;
    const QList<QFontDatabase::WritingSystem> present = QFontDatabase::writingSystems();
    for (int i = QFontDatabase::Latin; i < QFontDatabase::WritingSystemsCount; ++i) {
        const auto system = static_cast<QFontDatabase::WritingSystem>(i);
        // Checks the list of the family as well as that of the whole machine, so the chosen system
        // is sure to be one DejaVu Sans does not report.
        if (!own.contains(system) && !present.contains(system)) {
            foreign = system;
            break;
        }
    }
    if (foreign == QFontDatabase::Any)
        QSKIP("this machine has fonts for every writing system");
    panel.setWritingSystem(foreign);
    QCOMPARE(panel.findChild<QFontComboBox *>(QStringLiteral("familyComboBox"))->count(), 0);
    // The family is hidden under the current writing system, so the panel must switch to one the
    // family supports, the first it lists, before it can select the font.
    panel.setSelectedFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QCOMPARE(panel.writingSystem(), own.first());
    QCOMPARE(panel.selectedFont().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("previewLineEdit"))->text(),
             QFontDatabase::writingSystemSample(own.first()));
}

void tst_ShellPartsOptions::fontPanelOnePreviewUpdate()
{
    FontPanel panel;
    // Done before the filter is installed, so this immediate preview update is not counted.
    panel.setSelectedFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QLineEdit *preview = panel.findChild<QLineEdit *>(QStringLiteral("previewLineEdit"));
    FontChangeCounter counter;
    preview->installEventFilter(&counter);
    QFontComboBox *families = panel.findChild<QFontComboBox *>(QStringLiteral("familyComboBox"));
    // Family, style and size change in a row without returning to the event loop; the three
    // changes must end in a single preview update.
    families->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    combo(&panel, "styleComboBox")->setCurrentIndex(1);
    combo(&panel, "pointSizeComboBox")->setCurrentIndex(3);
    QCOMPARE(counter.count, 0); // nothing before the event loop runs
    QTRY_COMPARE(preview->font().family(), QStringLiteral("DejaVu Serif"));
    // Gives a surplus second update the chance to arrive, so that the count of 1 below means
    // something.
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 1);
    QCOMPARE(preview->font(), panel.selectedFont());
}

void tst_ShellPartsOptions::dialogTabsAndModeCombo()
{
    Dialog d;
    QTabWidget *tabs = d.dialog->findChild<QTabWidget *>(QStringLiteral("m_optionTabWidget"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Appearance"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Counting"));
    // The tab holds the page's widget directly, with no container around it.
    QCOMPARE(tabs->widget(0), d.widget);
    QCOMPARE(d.dialog->windowTitle(), QStringLiteral("Preferences"));
    QVERIFY(!(d.dialog->windowFlags() & Qt::WindowContextHelpButtonHint));

    QComboBox *mode = d.modeCombo();
    QCOMPARE(mode->count(), 2);
    QCOMPARE(mode->currentText(), QStringLiteral("Docked Window"));
    QVERIFY(d.fontPanel()->isCheckable());
    QCOMPARE(d.fontPanel()->title(), QStringLiteral("Toolwindow Font"));
    QVERIFY(d.dialog->applyButton()->isEnabled());
    mode->setCurrentIndex(mode->findText(QStringLiteral("Multiple Top-Level Windows")));
    // Picking the other mode disables Apply and going back enables it again, so a mode change made
    // here is stored through OK, as okAndCancel() does.
    QVERIFY(!d.dialog->applyButton()->isEnabled());
    QCOMPARE(d.widget->uiMode(), int(TopLevelMode));
    mode->setCurrentIndex(mode->findText(QStringLiteral("Docked Window")));
    QVERIFY(d.dialog->applyButton()->isEnabled());
}

void tst_ShellPartsOptions::applyWritesOnlyChanges()
{
    Dialog d;
    QSignalSpy changed(d.page, &QDesignerAppearanceOptionsPage::settingsChangedDelayed);
    d.button(QDialogButtonBox::Apply)->click();
    // Lets a delayed signal through if one was queued; without this a count of 0 would prove
    // nothing.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    {
        QSettings settings;
        QVERIFY(settings.allKeys().isEmpty());
    }
    // Apply reaches the pages even when nothing has changed; it is the appearance page that
    // decides not to write.
    QCOMPARE(d.log, (QStringList{ "create", "apply" }));

    // One changed value is enough to write the whole group: mode, font switch, font and writing
    // system.
    d.fontPanel()->setChecked(true);
    d.button(QDialogButtonBox::Apply)->click();
    QCOMPARE(changed.count(), 0); // only once back in the event loop
    // Returns as soon as the signal arrives; the 5 seconds are only the upper limit.
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.count(), 1);
    {
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("UI/currentMode")).toInt(), int(DockedMode));
        QCOMPARE(settings.value(QStringLiteral("UI/useFont")).toBool(), true);
        QVERIFY(settings.contains(QStringLiteral("UI/font")));
        QVERIFY(settings.contains(QStringLiteral("UI/writingSystem")));
    }
    const ToolWindowFont stored = QDesignerAppSettings(d.core.data()).toolWindowFont();
    QCOMPARE(stored.font, d.fontPanel()->selectedFont());

    // A second Apply without a further change writes nothing.
    QSettings().remove(QStringLiteral("UI/useFont"));
    d.button(QDialogButtonBox::Apply)->click();
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!QSettings().contains(QStringLiteral("UI/useFont")));
}

void tst_ShellPartsOptions::okAndCancel()
{
    {
        Dialog d;
        d.fontPanel()->setChecked(true);
        d.button(QDialogButtonBox::Apply)->click();
        // Changed after Apply and then cancelled, so this must not reach the settings: the stored
        // value stays true.
        d.fontPanel()->setChecked(false);
        d.button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
        // There is one "apply", from the button, and Cancel adds just "finish". OK gives the same
        // log in the next block, so the dialog result tells the two apart.
        QCOMPARE(d.log, (QStringList{ "create", "apply", "finish" }));
        QCOMPARE(QSettings().value(QStringLiteral("UI/useFont")).toBool(), true); // Apply's write stays
    }
    {
        Dialog d;
        // Read from what the first dialog stored, since init() does not run between the two
        // blocks.
        QVERIFY(d.fontPanel()->isChecked());
        QComboBox *mode = d.modeCombo();
        // The combo items carry the mode number as their data, so the lookup does not depend on
        // the visible text.
        mode->setCurrentIndex(mode->findData(int(TopLevelMode)));
        d.button(QDialogButtonBox::Ok)->click();
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(d.log, (QStringList{ "create", "apply", "finish" }));
        QCOMPARE(QDesignerAppSettings(d.core.data()).uiMode(), int(TopLevelMode));
    }
}

void tst_ShellPartsOptions::unknownStoredMode()
{
    // Written before the dialog is created, because the page loads the stored mode while it is
    // being set up.
    QSettings().setValue(QStringLiteral("UI/currentMode"), 5);
    Dialog d;
    // No item carries 5, so nothing is selected; the widget reports mode 0 in that case, and Apply
    // replaces the stored 5 with 0.
    QCOMPARE(d.modeCombo()->currentIndex(), -1);
    QCOMPARE(d.widget->appearance().uiMode, 0);
    d.button(QDialogButtonBox::Apply)->click();
    QCOMPARE(QSettings().value(QStringLiteral("UI/currentMode")).toInt(), 0);
}

QTEST_MAIN(tst_ShellPartsOptions)
#include "tst_shellparts_options.moc"
