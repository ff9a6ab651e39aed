// The group-box browser: rows of a grid, group boxes for properties with
// sub-properties, and the rebuild of a plain row once a group empties.

#include "qtgroupboxpropertybrowser.h"
#include "qtpropertymanager.h"

#include <QtTest/QtTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Fills a line edit with the value at the time it is made. Both connection hooks are empty, so
// later value changes do not reach an existing editor.
class LineEditFactory : public QtAbstractEditorFactory<QtStringPropertyManager>
{
protected:
    void connectPropertyManager(QtStringPropertyManager *) override {}
    void disconnectPropertyManager(QtStringPropertyManager *) override {}
    QWidget *createEditor(QtStringPropertyManager *manager, QtProperty *property, QWidget *parent) override
    {
        return new QLineEdit(manager->value(property), parent);
    }
};

// Row and column of a widget in a grid, or (-1, -1).
QPoint cellOf(QGridLayout *layout, QWidget *w)
{
    // Looks through the direct items of this one grid, so a widget inside a nested group box's
    // layout gives (-1, -1).
    const int idx = layout->indexOf(w);
    if (idx < 0)
        return QPoint(-1, -1);
    int r, c, rs, cs;
    layout->getItemPosition(idx, &r, &c, &rs, &cs);
    // getItemPosition() fills the row first, but QPoint takes x first. The column becomes x:
    // QPoint(1, 0) is the second column of the first row.
    return QPoint(c, r);
}

// Compares the whole text and searches nested widgets too, so a label inside a group box is found
// from the browser. Texts within one test must differ, or the first match hides the other.
QLabel *labelWithText(QWidget *parent, const QString &text)
{
    const QList<QLabel *> labels = parent->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (l->text() == text)
            return l;
    }
    return nullptr;
}

} // namespace

// A browser local to a slot is declared after its manager and factory, so it is destroyed first,
// while the properties it shows still exist.
class tst_QtGroupBoxPropertyBrowser : public QObject
{
    Q_OBJECT
private slots:
    void rowsAboveTheSpacer();
    void subPropertyMakesGroupBox();
    void emptiedGroupBecomesRowAgain();
    void modifiedNameIsUnderlined();
    void destroyedEditorIsForgotten();
};

void tst_QtGroupBoxPropertyBrowser::rowsAboveTheSpacer()
{
    QtStringPropertyManager strings;
    QtGroupBoxPropertyBrowser browser;
    auto *layout = qobject_cast<QGridLayout *>(browser.layout());
    QVERIFY(layout);
    QList<QtProperty *> props;
    QtProperty *after = nullptr;
    for (const char *name : {"one", "two", "three"}) {
        QtProperty *p = strings.addProperty(QLatin1String(name));
        strings.setValue(p, QStringLiteral("value of ") + QLatin1String(name));
        // The previous property is the anchor, which yields rows 0, 1 and 2 in creation order. No
        // factory is bound, so each value appears as a label in column 1.
        browser.insertProperty(p, after);
        after = p;
        props << p;
    }
    for (int i = 0; i < 3; ++i) {
        QLabel *name = labelWithText(&browser, props.at(i)->propertyName());
        QLabel *value = labelWithText(&browser, strings.value(props.at(i)));
        QVERIFY(name && value);
        QCOMPARE(cellOf(layout, name), QPoint(0, i));
        QCOMPARE(cellOf(layout, value), QPoint(1, i));
    }
    // spacerItem() is null for items that hold widgets. With three rows at 0 to 2 the spacer
    // belongs in row 3; -1 would mean that there is none.
    int spacerRow = -1;
    for (int i = 0; i < layout->count(); ++i) {
        if (layout->itemAt(i)->spacerItem()) {
            int r, c, rs, cs;
            layout->getItemPosition(i, &r, &c, &rs, &cs);
            spacerRow = r;
        }
    }
    QCOMPARE(spacerRow, 3);

    strings.setValue(props.at(1), QStringLiteral("new text"));
    QVERIFY(labelWithText(&browser, QStringLiteral("new text")));
    // Taking away row 0 must pull the rows below it up, so "two" moves from row 1 to row 0.
    browser.removeProperty(props.at(0));
    QCOMPARE(cellOf(layout, labelWithText(&browser, QStringLiteral("two"))), QPoint(0, 0));
}

void tst_QtGroupBoxPropertyBrowser::subPropertyMakesGroupBox()
{
    QtStringPropertyManager strings;
    LineEditFactory factory;
    QtGroupBoxPropertyBrowser browser;
    browser.setFactory(&strings, &factory);
    QtProperty *parent = strings.addProperty(QStringLiteral("parent"));
    QtProperty *child = strings.addProperty(QStringLiteral("child"));
    browser.addProperty(parent);
    // Fetched while the property is still a plain row. The same pointer is looked up in the
    // group's grid below, which proves that the editor moves instead of being made anew.
    auto *editor = browser.findChild<QLineEdit *>();
    QVERIFY(editor);

    parent->addSubProperty(child);
    auto *box = browser.findChild<QGroupBox *>();
    QVERIFY(box);
    QCOMPARE(box->title(), QStringLiteral("parent"));
    // The box title is not a QLabel, and a hidden label would still be found, so the row's name
    // label has to be gone altogether.
    QVERIFY(!labelWithText(&browser, QStringLiteral("parent")));
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    QCOMPARE(cellOf(grid, editor), QPoint(0, 0));
    QList<QFrame *> frames;
    for (QFrame *f : box->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly)) {
        // QLabel derives from QFrame, so the search returns labels as well; the shape picks out
        // the separator. It takes row 1, between the editor in row 0 and the child in row 2.
        if (f->frameShape() == QFrame::HLine)
            frames << f;
    }
    QCOMPARE(frames.count(), 1);
    QCOMPARE(frames.first()->frameShadow(), QFrame::Sunken);
    QCOMPARE(cellOf(grid, frames.first()), QPoint(0, 1));
    QCOMPARE(cellOf(grid, labelWithText(box, QStringLiteral("child"))), QPoint(0, 2));
}

void tst_QtGroupBoxPropertyBrowser::emptiedGroupBecomesRowAgain()
{
    QtStringPropertyManager strings;
    LineEditFactory factory;
    auto *browser = new QtGroupBoxPropertyBrowser;
    browser->setFactory(&strings, &factory);
    QtProperty *parent = strings.addProperty(QStringLiteral("parent"));
    QtProperty *child = strings.addProperty(QStringLiteral("child"));
    browser->addProperty(parent);
    auto *editor = browser->findChild<QLineEdit *>();
    parent->addSubProperty(child);
    parent->removeSubProperty(child);
    // The box goes at once, but the row's label comes back later from the event loop. That is why
    // its absence is checked first and its return awaited with QTRY_VERIFY.
    QVERIFY(!browser->findChild<QGroupBox *>());
    // While it waits for the rebuild the editor stays inside the browser.
    QCOMPARE(editor->parentWidget(), browser);
    QVERIFY(!labelWithText(browser, QStringLiteral("parent")));
    QTRY_VERIFY(labelWithText(browser, QStringLiteral("parent")));
    auto *layout = qobject_cast<QGridLayout *>(browser->layout());
    QCOMPARE(cellOf(layout, labelWithText(browser, QStringLiteral("parent"))), QPoint(0, 0));
    QCOMPARE(cellOf(layout, editor), QPoint(1, 0));

    // A browser that goes while a rebuild is pending takes the editor along.
    parent->addSubProperty(child);
    parent->removeSubProperty(child);
    // QPointer turns null when the editor is destroyed, so it can be tested after the browser has
    // gone, where the raw pointer could not.
    QPointer<QLineEdit> guard(editor);
    delete browser;
    QVERIFY(!guard);
    // Lets events that are still queued run, so a rebuild that outlived its browser would show
    // here.
    QCoreApplication::processEvents();
}

void tst_QtGroupBoxPropertyBrowser::modifiedNameIsUnderlined()
{
    QtStringPropertyManager strings;
    LineEditFactory factory;
    QtGroupBoxPropertyBrowser browser;
    browser.setFactory(&strings, &factory);
    QtProperty *p = strings.addProperty(QStringLiteral("name"));
    p->setPropertyCaption(QStringLiteral("caption"));
    browser.addProperty(p);
    // Name and caption differ on purpose: finding the label by "name" shows that the row uses the
    // property name, not the caption.
    QLabel *label = labelWithText(&browser, QStringLiteral("name"));
    QVERIFY(label);
    QVERIFY(!label->font().underline());
    p->setModified(true);
    QVERIFY(label->font().underline());
    QVERIFY(!browser.findChild<QLineEdit *>()->font().underline());
    p->setEnabled(false);
    QVERIFY(!label->isEnabled());
    QVERIFY(!browser.findChild<QLineEdit *>()->isEnabled());
}

void tst_QtGroupBoxPropertyBrowser::destroyedEditorIsForgotten()
{
    QtStringPropertyManager strings;
    LineEditFactory factory;
    QtGroupBoxPropertyBrowser browser;
    browser.setFactory(&strings, &factory);
    QtProperty *p = strings.addProperty(QStringLiteral("p"));
    browser.addProperty(p);
    // Destroys the editor without telling the browser. The tool tip change then refreshes the row
    // and the removal takes it down; neither may touch the dead widget.
    delete browser.findChild<QLineEdit *>();
    p->setToolTip(QStringLiteral("refresh"));
    browser.removeProperty(p);
    QVERIFY(!labelWithText(&browser, QStringLiteral("p")));
}

QTEST_MAIN(tst_QtGroupBoxPropertyBrowser)
#include "tst_qtgroupboxpropertybrowser.moc"
