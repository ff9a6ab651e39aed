// The tree browser under the offscreen platform: rows, in-place editors by
// click and key, the marker column, painting and the current-item link.

#include "qtpropertymanager.h"
#include "qttreepropertybrowser.h"

#include <QtTest/QtTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <functional>

namespace {

// A text manager whose properties can carry a dynamic property; editing it
// flips the marker and can run a test's own action, as a dialog would.
class HookManager : public QtStringPropertyManager
{
public:
    bool supports = true;
    QSet<const QtProperty *> set;
    int edits = 0;
    std::function<void(QtProperty *)> onEdit;

    bool supportsDynamicProperty(const QtProperty *) const override { return supports; }
    bool isDynamicPropertyEmpty(const QtProperty *p) const override { return !set.contains(p); }
    void editDynamicProperty(QtProperty *p) override
    {
        ++edits;
        if (set.contains(p))
            set.remove(p);
        else
            set.insert(p);
        if (onEdit)
            onEdit(p);
    }
};

class HookGroupManager : public QtGroupPropertyManager
{
public:
    bool supports = false;
    int edits = 0;
    bool supportsDynamicProperty(const QtProperty *) const override { return supports; }
    void editDynamicProperty(QtProperty *) override { ++edits; }
};

// Line edits that hand their text to the manager on Return.
class LineEditFactory : public QtAbstractEditorFactory<QtStringPropertyManager>
{
public:
    int created = 0;

protected:
    void connectPropertyManager(QtStringPropertyManager *) override {}
    void disconnectPropertyManager(QtStringPropertyManager *) override {}
    QWidget *createEditor(QtStringPropertyManager *manager, QtProperty *property, QWidget *parent) override
    {
        ++created;
        auto *edit = new QLineEdit(manager->value(property), parent);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit, property] {
            if (QtStringPropertyManager *m = managerOf(property))
                m->setValue(property, edit->text());
        });
        return edit;
    }
};

QRgb gridSafePixel(const QImage &image, const QRect &cell)
{
    return image.pixel(cell.right() - 4, cell.center().y()) | 0xff000000u;
}

struct Fixture
{
    Fixture()
    {
        group = groups.addProperty(QStringLiteral("Group"));
        for (const char *name : {"alpha", "beta", "gamma"}) {
            QtProperty *p = strings.addProperty(QLatin1String(name));
            strings.setValue(p, QStringLiteral("v"));
            group->addSubProperty(p);
            props << p;
        }
        other = strings.addProperty(QStringLiteral("other"));
        browser.setFactory(&strings, &factory);
        groupItem = browser.addProperty(group);
        otherItem = browser.addProperty(other);
        browser.resize(420, 300);
        browser.show();
        view = browser.findChild<QTreeWidget *>();
    }

    QTreeWidgetItem *row(const QString &name) const
    {
        const QList<QTreeWidgetItem *> found = view->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.value(0);
    }

    QRect cell(QTreeWidgetItem *item, int column) const { return view->visualRect(view->indexFromItem(item, column)); }

    void click(QTreeWidgetItem *item, int column, Qt::MouseButton button = Qt::LeftButton, int x = -1)
    {
        QRect r = cell(item, column);
        const QPoint pos(x >= 0 ? x : r.center().x(), r.center().y());
        QTest::mouseClick(view->viewport(), button, Qt::NoModifier, pos);
    }

    QLineEdit *openEditor() const
    {
        const QList<QLineEdit *> editors = view->viewport()->findChildren<QLineEdit *>();
        for (QLineEdit *e : editors) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }

    HookGroupManager groups;
    HookManager strings;
    LineEditFactory factory;
    QtTreePropertyBrowser browser;
    QTreeWidget *view = nullptr;
    QtProperty *group = nullptr;
    QtProperty *other = nullptr;
    QList<QtProperty *> props;
    QtBrowserItem *groupItem = nullptr;
    QtBrowserItem *otherItem = nullptr;
};

} // namespace

class tst_QtTreePropertyBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void newBrowser();
    void resizeModeAppliesToEverySection();
    void rowsFollowProperties();
    void longValuesAreShownCut_data();
    void longValuesAreShownCut();
    void markerShowsAndEdits();
    void markerOnRowsWithoutValue();
    void markerEditMayRemoveTheRow();
    void markerEditMayDestroyTheBrowser();
    void editorOpensOnSinglePressInValueColumn();
    void editorOpensByKey();
    void editCommitsAndCancels();
    void disablingClosesEditorAndCascades();
    void modifiedNameIsBold();
    void backgroundColours();
    void markedGroups();
    void resizeKeepsSplit();
    void currentItemLink();
    void expansionAndVisibility();
};

void tst_QtTreePropertyBrowser::newBrowser()
{
    QtTreePropertyBrowser browser;
    auto *view = browser.findChild<QTreeWidget *>();
    QVERIFY(view);
    QCOMPARE(view->columnCount(), 3);
    QCOMPARE(view->headerItem()->text(0), QStringLiteral("Property"));
    QCOMPARE(view->headerItem()->text(1), QStringLiteral("Value"));
    QVERIFY(view->headerItem()->text(2).isEmpty());
    QCOMPARE(view->header()->sectionSize(2), 20);
    QCOMPARE(view->header()->sectionResizeMode(2), QHeaderView::Fixed);
    QCOMPARE(view->header()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(browser.resizeMode(), QtTreePropertyBrowser::Stretch);
    QVERIFY(browser.isHeaderVisible());
    QVERIFY(browser.alternatingRowColors());
    QVERIFY(!browser.propertiesWithoutValueMarked());
    QCOMPARE(view->editTriggers(), QAbstractItemView::EditKeyPressed);
    QCOMPARE(browser.property("resizeMode").toInt(), int(QtTreePropertyBrowser::Stretch));

    browser.setHeaderVisible(false);
    QVERIFY(!browser.isHeaderVisible());
    browser.setIndentation(7);
    QCOMPARE(browser.indentation(), 7);
    browser.setSplitterPosition(123);
    QCOMPARE(browser.splitterPosition(), 123);
}

void tst_QtTreePropertyBrowser::resizeModeAppliesToEverySection()
{
    QtTreePropertyBrowser browser;
    auto *header = browser.findChild<QTreeWidget *>()->header();
    browser.setResizeMode(QtTreePropertyBrowser::Interactive);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(header->sectionResizeMode(i), QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    browser.setResizeMode(QtTreePropertyBrowser::Interactive);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Fixed);
    browser.setResizeMode(QtTreePropertyBrowser::ResizeToContents);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::ResizeToContents);
}

void tst_QtTreePropertyBrowser::rowsFollowProperties()
{
    Fixture f;
    QCOMPARE(f.view->topLevelItemCount(), 2);
    QTreeWidgetItem *groupRow = f.view->topLevelItem(0);
    QCOMPARE(groupRow->text(0), QStringLiteral("Group"));
    QCOMPARE(groupRow->childCount(), 3);
    QVERIFY(groupRow->isExpanded());
    QCOMPARE(groupRow->columnCount(), 1);
    QTreeWidgetItem *beta = f.row(QStringLiteral("beta"));
    QCOMPARE(beta->text(1), QStringLiteral("v"));
    QCOMPARE(beta->toolTip(1), QStringLiteral("v"));
    QVERIFY(beta->flags() & Qt::ItemIsEditable);

    f.props.at(1)->setPropertyCaption(QStringLiteral("Beta caption"));
    f.props.at(1)->setToolTip(QStringLiteral("tip"));
    f.strings.setValue(f.props.at(1), QStringLiteral("changed"));
    QCOMPARE(beta->text(0), QStringLiteral("Beta caption"));
    QCOMPARE(beta->text(1), QStringLiteral("changed"));
    QCOMPARE(beta->toolTip(1), QStringLiteral("tip"));

    QtProperty *late = f.strings.addProperty(QStringLiteral("late"));
    f.group->insertSubProperty(late, f.props.at(0));
    QCOMPARE(groupRow->child(1)->text(0), QStringLiteral("late"));
    delete late;
    QCOMPARE(groupRow->childCount(), 3);
    f.browser.removeProperty(f.other);
    QCOMPARE(f.view->topLevelItemCount(), 1);
}

void tst_QtTreePropertyBrowser::longValuesAreShownCut_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("as long as a row shows") << QString(1000, u'a') << QString(1000, u'a');
    QTest::newRow("longer") << QString(10000, u'b') << QString(1000, u'b') + ellipsis;
    // A character of two code units is not cut in two.
    QTest::newRow("cut in a pair") << QString(999, u'c') + QStringLiteral("\U0001F600") + QString(50, u'c')
                                   << QString(999, u'c') + ellipsis;
}

// A row shows no more of a value than a row can hold, its tool tip neither:
// laying out a long text whole at every change (each key typed into it)
// would hold the window in proportion to its length.
void tst_QtTreePropertyBrowser::longValuesAreShownCut()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    Fixture f;
    f.strings.setValue(f.props.at(1), value);
    QTreeWidgetItem *beta = f.row(QStringLiteral("beta"));
    QCOMPARE(beta->text(1), shown);
    QCOMPARE(beta->toolTip(1), shown);
    f.props.at(1)->setToolTip(value);
    QCOMPARE(beta->toolTip(1), shown);
    QCOMPARE(f.strings.value(f.props.at(1)), value);
}

void tst_QtTreePropertyBrowser::markerShowsAndEdits()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QTreeWidgetItem *alpha = f.row(QStringLiteral("alpha"));
    const auto markerColour = [&](QTreeWidgetItem *item) {
        const QIcon icon = item->icon(2);
        const QSize size = icon.availableSizes().value(0);
        return icon.pixmap(size).toImage().pixelColor(size.width() / 2, size.height() / 2);
    };
    QCOMPARE(markerColour(alpha), QColor(192, 192, 192));

    f.click(alpha, 2);
    QCOMPARE(f.strings.edits, 1);
    QCOMPARE(markerColour(alpha), QColor(255, 0, 0));
    f.click(alpha, 2);
    QCOMPARE(f.strings.edits, 2);
    QCOMPARE(markerColour(alpha), QColor(192, 192, 192));

    // Clicks elsewhere in the row do not edit the dynamic property.
    f.click(alpha, 0);
    QCOMPARE(f.strings.edits, 2);

    f.strings.supports = false;
    f.click(alpha, 2);
    QCOMPARE(f.strings.edits, 2);
}

void tst_QtTreePropertyBrowser::markerOnRowsWithoutValue()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QTreeWidgetItem *groupRow = f.row(QStringLiteral("Group"));
    f.groups.supports = true;
    f.group->setToolTip(QStringLiteral("refresh"));
    QVERIFY(groupRow->icon(2).isNull());
    f.groups.supports = false;
    f.click(groupRow, 2);
    QCOMPARE(f.groups.edits, 0);
    f.groups.supports = true;
    f.click(groupRow, 2);
    QCOMPARE(f.groups.edits, 1);
    QVERIFY(groupRow->icon(2).isNull());
}

void tst_QtTreePropertyBrowser::markerEditMayRemoveTheRow()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QTreeWidgetItem *gamma = f.row(QStringLiteral("gamma"));
    f.strings.onEdit = [](QtProperty *p) { delete p; };
    f.click(gamma, 2);
    QCOMPARE(f.strings.edits, 1);
    QVERIFY(!f.row(QStringLiteral("gamma")));
    QCOMPARE(f.row(QStringLiteral("Group"))->childCount(), 2);

    // A rebuild of the whole sheet during the edit is survived too.
    f.strings.onEdit = [&f](QtProperty *) {
        f.browser.clear();
        f.browser.addProperty(f.other);
    };
    f.click(f.row(QStringLiteral("alpha")), 2);
    QCOMPARE(f.view->topLevelItemCount(), 1);
    QCOMPARE(f.view->topLevelItem(0)->text(0), QStringLiteral("other"));
}

void tst_QtTreePropertyBrowser::markerEditMayDestroyTheBrowser()
{
    HookManager strings;
    QtProperty *p = strings.addProperty(QStringLiteral("p"));
    auto *browser = new QtTreePropertyBrowser;
    browser->addProperty(p);
    browser->resize(300, 200);
    browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    auto *view = browser->findChild<QTreeWidget *>();
    QPointer<QtTreePropertyBrowser> guard(browser);
    // A dialog that closes the whole editor schedules its deletion.
    strings.onEdit = [browser](QtProperty *) { browser->deleteLater(); };
    const QRect r = view->visualRect(view->indexFromItem(view->topLevelItem(0), 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QCOMPARE(strings.edits, 1);
    QTRY_VERIFY(!guard);
    strings.setValue(p, QStringLiteral("after"));
    delete p;
}

void tst_QtTreePropertyBrowser::editorOpensOnSinglePressInValueColumn()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QTreeWidgetItem *beta = f.row(QStringLiteral("beta"));
    f.click(beta, 0);
    QVERIFY(!f.openEditor());
    f.click(beta, 2);
    QVERIFY(!f.openEditor());
    QCOMPARE(f.factory.created, 0);
    f.click(beta, 1, Qt::RightButton);
    QCOMPARE(f.factory.created, 0);

    QTest::mousePress(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(beta, 1).center());
    QLineEdit *editor = f.openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("v"));
    QCOMPARE(f.factory.created, 1);
    QVERIFY(editor->autoFillBackground());
    QCOMPARE(editor->geometry().bottom(), f.cell(beta, 1).bottom() - 1);
    QTest::mouseRelease(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(beta, 1).center());

    // Rows without value have no editor.
    f.click(f.row(QStringLiteral("Group")), 1);
    QCOMPARE(f.factory.created, 1);
}

void tst_QtTreePropertyBrowser::editorOpensByKey()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    f.view->setFocus();
    QTreeWidgetItem *gamma = f.row(QStringLiteral("gamma"));
    f.view->setCurrentItem(gamma, 0);
    QTest::keyClick(f.view, Qt::Key_Return);
    QVERIFY(f.openEditor());
    QCOMPARE(f.view->currentColumn(), 1);
    QCOMPARE(f.factory.created, 1);

    // A row without value is never opened by a key.
    QTest::keyClick(f.openEditor(), Qt::Key_Escape);
    QTRY_VERIFY(!f.openEditor());
    f.view->setCurrentItem(f.row(QStringLiteral("Group")), 0);
    QTest::keyClick(f.view, Qt::Key_Space);
    QCOMPARE(f.factory.created, 1);
}

void tst_QtTreePropertyBrowser::editCommitsAndCancels()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QtProperty *alpha = f.props.at(0);
    QTreeWidgetItem *row = f.row(QStringLiteral("alpha"));
    f.browser.editItem(f.browser.items(alpha).value(0));
    QLineEdit *editor = f.openEditor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.strings.value(alpha), QStringLiteral("typed"));
    QCOMPARE(row->text(1), QStringLiteral("typed"));
    QTRY_VERIFY(!f.openEditor());

    f.browser.editItem(f.browser.items(alpha).value(0));
    editor = f.openEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral(" more"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(f.strings.value(alpha), QStringLiteral("typed"));
    QCOMPARE(row->text(1), QStringLiteral("typed"));
}

void tst_QtTreePropertyBrowser::disablingClosesEditorAndCascades()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QtProperty *beta = f.props.at(1);
    QtProperty *child = f.strings.addProperty(QStringLiteral("child"));
    beta->addSubProperty(child);
    f.browser.editItem(f.browser.items(child).value(0));
    QPointer<QLineEdit> editor = f.openEditor();
    QVERIFY(editor);

    f.group->setEnabled(false);
    QTRY_VERIFY(!editor);
    for (const char *name : {"Group", "alpha", "beta", "child"})
        QVERIFY2(!(f.row(QLatin1String(name))->flags() & Qt::ItemIsEnabled), name);
    f.click(f.row(QStringLiteral("alpha")), 1);
    QVERIFY(!f.openEditor());

    // Enabling again leaves a still-disabled sub-property and its subtree off.
    beta->setEnabled(false);
    f.group->setEnabled(true);
    QVERIFY(f.row(QStringLiteral("alpha"))->flags() & Qt::ItemIsEnabled);
    QVERIFY(!(f.row(QStringLiteral("beta"))->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(f.row(QStringLiteral("child"))->flags() & Qt::ItemIsEnabled));
    beta->setEnabled(true);
    QVERIFY(f.row(QStringLiteral("child"))->flags() & Qt::ItemIsEnabled);
}

void tst_QtTreePropertyBrowser::modifiedNameIsBold()
{
    HookManager strings;
    strings.supports = false;
    QtProperty *plain = strings.addProperty(QStringLiteral("Same"));
    QtProperty *modified = strings.addProperty(QStringLiteral("Same"));
    strings.setValue(plain, QStringLiteral("Value"));
    strings.setValue(modified, QStringLiteral("Value"));
    modified->setModified(true);
    QtTreePropertyBrowser browser;
    browser.setAlternatingRowColors(false);
    browser.addProperty(plain);
    browser.addProperty(modified);
    browser.resize(400, 200);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *view = browser.findChild<QTreeWidget *>();
    const QImage image = view->viewport()->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    const auto ink = [&](QTreeWidgetItem *item, int column) {
        const QRect r = view->visualRect(view->indexFromItem(item, column));
        int count = 0;
        for (int y = r.top() + 1; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 1; x < r.right() - 1; ++x)
                count += qGray(image.pixel(int(x * dpr), int(y * dpr))) < 128;
        return count;
    };
    QTreeWidgetItem *plainRow = view->topLevelItem(0);
    QTreeWidgetItem *modifiedRow = view->topLevelItem(1);
    QVERIFY(ink(plainRow, 0) > 0);
    QVERIFY(ink(modifiedRow, 0) > ink(plainRow, 0));
    QCOMPARE(ink(modifiedRow, 1), ink(plainRow, 1));
}

void tst_QtTreePropertyBrowser::backgroundColours()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    const QColor base(40, 160, 90);
    f.browser.setBackgroundColor(f.groupItem, base);
    QCOMPARE(f.browser.backgroundColor(f.groupItem), base);
    QtBrowserItem *alphaItem = f.browser.items(f.props.at(0)).value(0);
    QVERIFY(!f.browser.backgroundColor(alphaItem).isValid());
    QCOMPARE(f.browser.calculatedBackgroundColor(alphaItem), base);
    QVERIFY(!f.browser.calculatedBackgroundColor(f.otherItem).isValid());
    f.browser.setCurrentItem(f.otherItem);

    const QImage image = f.view->viewport()->grab().toImage();
    // Rows 1 to 3 are the group's children; odd rows are the alternate ones.
    int alternates = 0;
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = f.row(f.props.at(i)->propertyName());
        const bool alternate = (i + 1) % 2 == 1;
        alternates += alternate;
        QCOMPARE(gridSafePixel(image, f.cell(row, 1)), (alternate ? base.lighter(112) : base).rgb());
    }
    QCOMPARE(alternates, 2);

    f.browser.setBackgroundColor(f.groupItem, QColor());
    QVERIFY(!f.browser.calculatedBackgroundColor(alphaItem).isValid());
    // An item that has no row here is ignored.
    QtTreePropertyBrowser elsewhere;
    QtBrowserItem *foreign = elsewhere.addProperty(f.strings.addProperty(QStringLiteral("x")));
    f.browser.setBackgroundColor(foreign, base);
    QVERIFY(!f.browser.backgroundColor(foreign).isValid());
    QVERIFY(!f.browser.isExpanded(foreign));
    QVERIFY(!f.browser.isItemVisible(foreign));
}

void tst_QtTreePropertyBrowser::markedGroups()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QTreeWidgetItem *groupRow = f.row(QStringLiteral("Group"));
    f.browser.setRootIsDecorated(false);
    f.browser.setPropertiesWithoutValueMarked(true);
    f.browser.setCurrentItem(f.otherItem);
    QVERIFY(!groupRow->icon(0).isNull());
    const QImage image = f.view->viewport()->grab().toImage();
    QCOMPARE(gridSafePixel(image, f.cell(groupRow, 1)), f.view->palette().color(QPalette::Dark).rgb());

    QVERIFY(groupRow->isExpanded());
    f.click(groupRow, 0, Qt::LeftButton, 5);
    QVERIFY(!groupRow->isExpanded());
    f.click(groupRow, 0, Qt::RightButton, 5);
    QVERIFY(groupRow->isExpanded());
    f.click(groupRow, 0, Qt::LeftButton, 60);
    QVERIFY(groupRow->isExpanded());

    f.browser.setRootIsDecorated(true);
    QVERIFY(groupRow->icon(0).isNull());
    f.click(groupRow, 0, Qt::LeftButton, f.view->indentation() + 5);
    QVERIFY(groupRow->isExpanded());
}

void tst_QtTreePropertyBrowser::resizeKeepsSplit()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QHeaderView *header = f.view->header();
    // The first resize split the width less the marker column evenly.
    QCOMPARE(header->sectionSize(0), header->sectionSize(1));
    header->resizeSection(0, 200);
    header->resizeSection(1, 200);
    f.browser.resize(620, 300);
    QTRY_VERIFY(header->sectionSize(0) != 200);
    QCOMPARE(header->sectionSize(0), header->sectionSize(1));
    QVERIFY(qAbs(header->sectionSize(0) + header->sectionSize(1) + 20 - f.view->viewport()->width()) <= 4);
    QCOMPARE(header->sectionSize(2), 20);

    header->resizeSection(0, 300);
    header->resizeSection(1, 100);
    f.browser.resize(420, 300);
    QTRY_VERIFY(header->sectionSize(1) != 100);
    QVERIFY(qAbs(header->sectionSize(0) - 3 * header->sectionSize(1)) <= 3);
}

void tst_QtTreePropertyBrowser::currentItemLink()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.browser));
    QSignalSpy spy(&f.browser, &QtAbstractPropertyBrowser::currentItemChanged);
    QtBrowserItem *beta = f.browser.items(f.props.at(1)).value(0);
    f.browser.setCurrentItem(beta);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.view->currentItem(), f.row(QStringLiteral("beta")));

    spy.clear();
    f.click(f.row(QStringLiteral("gamma")), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QtBrowserItem *>(), f.browser.items(f.props.at(2)).value(0));
    QCOMPARE(f.browser.currentItem()->property(), f.props.at(2));

    // Removing the current row leaves no current item.
    spy.clear();
    f.group->removeSubProperty(f.props.at(2));
    QCOMPARE(f.browser.currentItem(), static_cast<QtBrowserItem *>(nullptr));
    QCOMPARE(spy.count(), 1);
}

void tst_QtTreePropertyBrowser::expansionAndVisibility()
{
    Fixture f;
    QSignalSpy collapsed(&f.browser, &QtTreePropertyBrowser::collapsed);
    QSignalSpy expanded(&f.browser, &QtTreePropertyBrowser::expanded);
    QVERIFY(f.browser.isExpanded(f.groupItem));
    f.browser.setExpanded(f.groupItem, false);
    QVERIFY(!f.browser.isExpanded(f.groupItem));
    QCOMPARE(collapsed.count(), 1);
    QCOMPARE(collapsed.at(0).at(0).value<QtBrowserItem *>(), f.groupItem);
    f.browser.setExpanded(f.groupItem, true);
    QCOMPARE(expanded.count(), 1);

    QVERIFY(f.browser.isItemVisible(f.otherItem));
    f.browser.setItemVisible(f.otherItem, false);
    QVERIFY(!f.browser.isItemVisible(f.otherItem));
    QVERIFY(f.row(QStringLiteral("other"))->isHidden());
    f.browser.setItemVisible(f.otherItem, true);
    QVERIFY(f.browser.isItemVisible(f.otherItem));
}

QTEST_MAIN(tst_QtTreePropertyBrowser)
#include "tst_qttreepropertybrowser.moc"
