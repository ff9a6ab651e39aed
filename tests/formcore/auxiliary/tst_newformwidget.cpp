/*
 * Tests the widget that offers form templates in a tree, with categories at the top level and
 * templates below them. Each test prepares a Fixture with in-memory settings, a recording template
 * source and a temporary folder, and then builds the widget, which takes its folders, remembered
 * template and size from those settings. Results are read from the tree, the returned template
 * text, the calls the source recorded and, after destruction, the settings.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QPainter>
#include <QTreeWidget>

#include "memorysettings.h"
#include "newformwidget.h"
#include "sheet_delegate.h"
#include "qdesignerformeditorinterface.h"

using namespace qdesigner_internal;

namespace {

// Class templates and scaling recorded instead of built.
class FakeSource : public NewFormTemplateSource
{
public:
    QStringList classes;
    // Mutable because the const overrides below append to it; tests compare the whole list, so a
    // superfluous call fails them as well.
    mutable QStringList calls;

    QStringList formWidgetClasses(const QDesignerFormEditorInterface *) const override { return classes; }
    QStringList customFormWidgetClasses(const QDesignerFormEditorInterface *) const override { return {}; }
    QString formTemplate(const QDesignerFormEditorInterface *, const QString &className,
                         const QString &objectName) const override
    {
        calls << QStringLiteral("template %1 %2").arg(className, objectName);
        return QStringLiteral("<form class=\"%1\"/>").arg(className);
    }
    QString scaleFormTemplate(const QString &xml, const QSize &size, bool fixed) const override
    {
        calls << QStringLiteral("scale %1x%2 %3").arg(size.width()).arg(size.height()).arg(fixed);
        return xml + QStringLiteral(" scaled");
    }
    // The file content decides the outcome: exactly "good" gives a 100 x 50 widget, while other
    // content gives null, as a form that fails to load would. The widget has no parent, so the
    // caller has to dispose of it.
    QWidget *loadForm(QDesignerFormEditorInterface *, QIODevice &file, const QString &) const override
    {
        if (file.readAll() != "good")
            return nullptr;
        auto *w = new QWidget;
        w->resize(100, 50);
        return w;
    }
};

// Shared surroundings for one test. It must be created before the widget under test, so that the
// widget is destroyed first and can still reach the core and settings while storing its choice.
// Tests change the settings and source.classes before they build the widget, because the tree is
// filled on construction.
struct Fixture
{
    QDesignerFormEditorInterface core;
    MemorySettings *settings = new MemorySettings;
    FakeSource source;
    QTemporaryDir dir;

    Fixture()
    {
        core.setSettingsManager(settings);
        // An empty list leaves just the built-in category in the tree unless a test sets its own
        // folders.
        settings->setValue("FormTemplatePaths", QStringList());
        NewFormTemplateSource::setInstance(&source);
    }
    // The registered pointer refers to a member of this object, so it is withdrawn before that
    // member is destroyed.
    ~Fixture() { NewFormTemplateSource::setInstance(nullptr); }

    // Creates a folder below the temporary directory and returns its path. Keys of files are
    // relative paths and may contain a subfolder: "640x480/screen.ui" makes the folder 640x480
    // first, because QFile::open does not create missing directories.
    QString folder(const QString &name, const QMap<QString, QByteArray> &files)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString filePath = path + QLatin1Char('/') + it.key();
            QDir().mkpath(QFileInfo(filePath).path());
            QFile f(filePath);
            if (f.open(QIODevice::WriteOnly))
                f.write(it.value());
        }
        return path;
    }
};

QTreeWidget *treeOf(NewFormWidget &w)
{
    return w.findChild<QTreeWidget *>("treeWidget");
}

// Flattens the tree to one string per category, such as "Widgets: Panel, QHmiWindow". Children are
// sorted so that comparisons do not depend on their order, while the order of the categories is
// kept and therefore tested.
QStringList treeTexts(NewFormWidget &w)
{
    QStringList rc;
    QTreeWidget *tree = treeOf(w);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < top->childCount(); ++c)
            children << top->child(c)->text(0);
        children.sort();
        rc << top->text(0) + ": " + children.join(", ");
    }
    return rc;
}

// Finds a template by its exact text within the category at index top, which must exist. Returns
// null when no child matches.
QTreeWidgetItem *entry(NewFormWidget &w, int top, const QString &text)
{
    QTreeWidgetItem *category = treeOf(w)->topLevelItem(top);
    for (int c = 0; c < category->childCount(); ++c) {
        if (category->child(c)->text(0) == text)
            return category->child(c);
    }
    return nullptr;
}

} // namespace

class tst_NewFormWidget : public QObject
{
    Q_OBJECT
private slots:
    void builtInTemplateOnly();
    void foldersAndRememberedName();
    void sizedVariantsAndScaling();
    void classEntries();
    void treeReactions();
    void categoriesDrawnAsBars();
    void destructionStoresChoice();
    void unreadableTemplate();
    void previewPicture();
};

void tst_NewFormWidget::builtInTemplateOnly()
{
    Fixture f;
    // Created without a parent, so the scoped pointer is what deletes it.
    QScopedPointer<QDesignerNewFormWidgetInterface> chooser(
        QDesignerNewFormWidgetInterface::createNewFormWidget(&f.core, nullptr));
    auto *w = qobject_cast<NewFormWidget *>(chooser.data());
    QVERIFY(w);
    QCOMPARE(treeTexts(*w), QStringList{QDir::toNativeSeparators("templates/forms") + ": Widget"});
    QVERIFY(w->hasCurrentTemplate());
    QCOMPARE(treeOf(*w)->currentItem()->text(0), QString("Widget"));
    // Categories are headings: they cannot be selected, and so the current item after construction
    // is the template below.
    QVERIFY(!(treeOf(*w)->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
    QCOMPARE(treeOf(*w)->topLevelItem(0)->toolTip(0), QString(":/quillsoft/designer/templates/forms"));

    QString error;
    const QString text = w->currentTemplate(&error);
    QVERIFY(error.isEmpty());
    QVERIFY(text.contains("hmiwidget"));
    // The text is expected with plain line feeds, whatever line endings the stored template has.
    QVERIFY(!text.contains('\r'));
    QCOMPARE(w->templateSize(), QSize(0, 0));
    QCOMPARE(w->profileComboIndex(), 0);
    QVERIFY(!w->findChild<QComboBox *>("profileComboBox")->isEnabled());
    // Previews of entries are not built.
    QCOMPARE(w->findChild<QLabel *>("lblPreview")->text(), QString("Error loading form"));
}

void tst_NewFormWidget::foldersAndRememberedName()
{
    Fixture f;
    // Entry names come from file names: underscores become spaces, so my_form.ui is "my form", and
    // the name ends at the first dot, so two.dots.ui is "two". notes.txt is left out because it is
    // not a .ui file.
    const QString a = f.folder("first_set", {{"my_form.ui", "A"}, {"two.dots.ui", "B"}, {"notes.txt", "C"}});
    const QString b = f.folder("second", {{"my_form.ui", "D"}});
    const QString empty = f.folder("empty", {{"readme.txt", "x"}});
    // A folder without .ui files and a folder that does not exist both produce no category, so two
    // of these four paths appear in the tree.
    f.settings->setValue("FormTemplatePaths", QStringList{a, b, empty, f.dir.filePath("missing")});
    f.settings->setValue("FormTemplate", "my form");

    NewFormWidget w(&f.core, nullptr);
    // A category is labelled with the last two parts of its path, underscores replaced by spaces.
    // The first of them is the temporary directory's own random name, so the expected prefix has
    // to be computed.
    const QString prefix = QFileInfo(f.dir.path()).fileName().replace('_', ' ') + QDir::separator();
    QCOMPARE(treeTexts(w), (QStringList{QDir::toNativeSeparators("templates/forms") + ": Widget",
                                        prefix + "first set: my form, two", prefix + "second: my form"}));
    // The first entry in tree order with the remembered text wins.
    QCOMPARE(treeOf(w)->currentItem(), entry(w, 1, "my form"));
    // Both folders hold a my_form.ui; the content "A" proves that the file from first_set was read
    // and not the "D" from second.
    QCOMPARE(w.currentTemplate(), QString("A"));
}

void tst_NewFormWidget::sizedVariantsAndScaling()
{
    Fixture f;
    // screen.ui exists twice, once as the base file and once in a subfolder named after a size.
    // The different contents show which of them was used.
    const QString path = f.folder("t", {{"screen.ui", "base"}, {"640x480/screen.ui", "sized"}, {"plain.ui", "p"}});
    f.settings->setValue("FormTemplatePaths", QStringList{path});
    f.settings->setValue("FormTemplate", "screen");
    NewFormWidget w(&f.core, nullptr);

    w.setTemplateSize(QSize(640, 480));
    QCOMPARE(w.templateSize(), QSize(640, 480));
    QCOMPARE(w.currentTemplate(), QString("sized"));
    // A file made for the chosen size is used as it is, so no scaling may have been requested.
    QVERIFY(f.source.calls.isEmpty());

    // There is no 240x320 subfolder, so the base file is read and passed to the source for
    // scaling. The trailing 0 in the recorded call is the fixed argument, false.
    w.setTemplateSize(QSize(240, 320));
    QCOMPARE(w.currentTemplate(), QString("base scaled"));
    QCOMPARE(f.source.calls, QStringList{"scale 240x320 0"});

    // A size not in the list leaves the choice alone.
    w.setTemplateSize(QSize(1, 2));
    QCOMPARE(w.templateSize(), QSize(240, 320));
    // Unlike 1 x 2, the zero size is one of the listed choices; it stands for the template's own
    // size.
    w.setTemplateSize(QSize(0, 0));
    QCOMPARE(w.templateSize(), QSize(0, 0));
}

void tst_NewFormWidget::classEntries()
{
    Fixture f;
    f.source.classes = QStringList{"QHmiWindow", "Panel"};
    f.settings->setValue("FormTemplate", "Panel");
    NewFormWidget w(&f.core, nullptr);
    QCOMPARE(treeTexts(w).last(), QString("Widgets: Panel, QHmiWindow"));
    QCOMPARE(w.currentTemplate(), QString("<form class=\"Panel\"/>"));
    QCOMPARE(w.itemToTemplate(entry(w, 1, "QHmiWindow"), nullptr), QString("<form class=\"QHmiWindow\"/>"));
    // The log holds exactly one call per requested text, so building the tree fetched no class
    // templates. It also shows the object names passed on: QHmiWindow loses its leading Q, while
    // Panel gets the name Form.
    QCOMPARE(f.source.calls, (QStringList{"template Panel Form", "template QHmiWindow HmiWindow"}));
}

void tst_NewFormWidget::treeReactions()
{
    Fixture f;
    f.source.classes = QStringList{"QFrame"};
    NewFormWidget w(&f.core, nullptr);
    // The spies are attached after construction, so selecting the initial template is not counted.
    QSignalSpy activated(&w, &QDesignerNewFormWidgetInterface::templateActivated);
    QSignalSpy changed(&w, &QDesignerNewFormWidgetInterface::currentTemplateChanged);
    QTreeWidget *tree = treeOf(w);
    QTreeWidgetItem *category = tree->topLevelItem(1);

    const bool expanded = category->isExpanded();
    // The signals are emitted directly to reach the widget's handlers without simulating mouse
    // events. A press on a category toggles it, while a press on a template must leave the
    // category as it is.
    emit tree->itemPressed(category, 0);
    QCOMPARE(category->isExpanded(), !expanded);
    emit tree->itemPressed(category->child(0), 0);
    QCOMPARE(category->isExpanded(), !expanded);

    emit tree->itemActivated(category, 0);
    QCOMPARE(activated.size(), 0);
    emit tree->itemActivated(category->child(0), 0);
    QCOMPARE(activated.size(), 1);

    // A category never becomes current template.
    tree->setCurrentItem(category);
    QCOMPARE(changed.size(), 0);
    tree->setCurrentItem(category->child(0));
    QCOMPARE(changed.size(), 1);
    // The argument is false here, where the fake source cannot load the class template because its
    // text is not "good".
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QCOMPARE(w.currentTemplate(), QString("<form class=\"QFrame\"/>"));
}

// The categories are bars across the whole row, as in the widget box; the
// templates under them are drawn as plain rows.
void tst_NewFormWidget::categoriesDrawnAsBars()
{
    Fixture f;
    f.source.classes = QStringList{"QFrame"};
    NewFormWidget w(&f.core, nullptr);
    QTreeWidget *tree = treeOf(w);
    QAbstractItemDelegate *delegate = tree->itemDelegate();
    QVERIFY(qobject_cast<SheetDelegate *>(delegate));
    QCOMPARE(delegate->parent(), &w);

    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = QRect(0, 0, 300, 24);
    // Paints one row onto a transparent image, so a nonzero alpha afterwards means that the
    // delegate drew on that pixel.
    const auto render = [&](const QModelIndex &index) {
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        delegate->paint(&painter, option, index);
        // Painting has to be finished before the image is handed out, since the painter is still
        // active on it until then.
        painter.end();
        return image;
    };
    const QModelIndex category = tree->model()->index(1, 0);
    const QImage bar = render(category);
    // In a row of 300 x 24, the pixels at x 1 and x 298 lie next to the left and right edges at
    // half height. Both being painted shows that the bar spans the row.
    QVERIFY(qAlpha(bar.pixel(1, 12)) != 0);
    QVERIFY(qAlpha(bar.pixel(298, 12)) != 0);
    const QImage plain = render(tree->model()->index(0, 0, category));
    // The right edge of a template row stays transparent, since its short text does not reach that
    // far and no background is drawn.
    QCOMPARE(qAlpha(plain.pixel(298, 12)), 0);
}

void tst_NewFormWidget::destructionStoresChoice()
{
    Fixture f;
    f.settings->setValue("NewFormSize", QSize(320, 240));
    f.settings->setValue("FormTemplate", "Earlier");
    {
        // The inner scope matters: the widget writes its settings in the destructor, so they can
        // be checked only after it closes.
        NewFormWidget w(&f.core, nullptr);
        QCOMPARE(w.templateSize(), QSize(320, 240));
        // Nothing accepted: the earlier name stays.
    }
    QCOMPARE(f.settings->value("FormTemplate", QVariant()).toString(), QString("Earlier"));
    QCOMPARE(f.settings->value("NewFormSize", QVariant()).toSize(), QSize(320, 240));
    {
        NewFormWidget w(&f.core, nullptr);
        w.setTemplateSize(QSize(0, 0));
        // Fetching the template counts as accepting it. "Earlier" matches no entry, so the
        // built-in Widget is current, and that name replaces the stored one on destruction.
        QVERIFY(!w.currentTemplate().isEmpty());
    }
    QCOMPARE(f.settings->value("FormTemplate", QVariant()).toString(), QString("Widget"));
    // The zero size is stored by removing the key, not by writing an empty size.
    QVERIFY(!f.settings->contains("NewFormSize"));
}

void tst_NewFormWidget::unreadableTemplate()
{
    Fixture f;
    const QString path = f.folder("t", {{"gone.ui", "x"}});
    f.settings->setValue("FormTemplatePaths", QStringList{path});
    f.settings->setValue("FormTemplate", "gone");
    NewFormWidget w(&f.core, nullptr);
    // The file must exist while the tree is filled and vanish afterwards; otherwise there would be
    // no entry whose reading could fail.
    QVERIFY(QFile::remove(path + "/gone.ui"));
    QString error;
    QCOMPARE(w.currentTemplate(&error), QString());
    QVERIFY(error.startsWith("Unable to open the form template file '"));
    QVERIFY(error.contains("gone.ui"));

    // Without an error string to fill, the same message goes out as a warning. The expectation has
    // to be registered before the call that triggers it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to open the form template file"));
    QCOMPARE(w.currentTemplate(), QString());
}

void tst_NewFormWidget::previewPicture()
{
    Fixture f;
    NewFormWidget w(&f.core, nullptr);
    QBuffer bad;
    bad.setData("bad");
    // QBuffer::setData has no effect on an open buffer, so the content is set first.
    bad.open(QIODevice::ReadOnly);
    QVERIFY(w.formPreviewPixmap(bad).isNull());

    QBuffer good;
    good.setData("good");
    good.open(QIODevice::ReadOnly);
    const QImage preview = w.formPreviewPixmap(good).toImage();
    QCOMPARE(preview.size(), QSize(256, 256));
    // 100 x 50 scaled to fit 242 x 242: 242 x 121 at (7, 7).
    QCOMPARE(preview.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(preview.pixelColor(255, 255).alpha(), 0);
    // The picture covers x 7 to 248 and y 7 to 127. So (100, 60) is inside it, x 6 is just left of
    // it, x 250 just right of it, and y 140 well below it.
    QVERIFY(preview.pixelColor(100, 60).alpha() == 255); // the picture
    QVERIFY(preview.pixelColor(6, 60).alpha() == 255);   // the frame
    QVERIFY(preview.pixelColor(250, 60).alpha() > 0);    // right shadow strip
    QCOMPARE(preview.pixelColor(100, 140).alpha(), 0);   // below the bottom shadow

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be opened"));
    // This overload takes a path; a file that cannot be opened gives a warning and a null pixmap.
    QVERIFY(w.formPreviewPixmap(f.dir.filePath("none.ui")).isNull());
}

QTEST_MAIN(tst_NewFormWidget)
#include "tst_newformwidget.moc"
