// Variant properties edited in a tree browser under the offscreen platform:
// every kind opens its editor, edits come back as the variant manager's
// value changes, and attributes reach the open editors.

#include "displayfieldeditor.h"
#include "editortesthelpers.h"
#include "qteditorfactory.h"
#include "qteditorwidgets.h"
#include "qtpropertybrowserutils.h"
#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

using qdesigner_internal::DisplayFieldEditorButton;

namespace {

// Members are destroyed in reverse order of declaration, so the browser goes first, then the
// factory, then the manager. A test that uses this struct adds a property to the manager, shows it
// in the browser and calls openEditor().
struct Fixture
{
    Fixture()
    {
        // This attaches the factory to the manager. Without it createEditor() gives null, as
        // noEditorsWhileUnattached() checks.
        browser.setFactory(&manager, &factory);
        browser.resize(500, 800);
        browser.show();
        // The tree is a widget the browser makes for itself. The pointer has to be set here
        // because editors() dereferences it without a check.
        view = browser.findChild<QTreeWidget *>();
    }

    // Opens the in-place editor of a property shown in the browser; null
    // when the property gets none.
    QWidget *openEditor(QtProperty *property)
    {
        // A property that was never added to the browser has no item and gives the same null as
        // one without an editor, so callers must add it first.
        const QList<QtBrowserItem *> items = browser.items(property);
        if (items.isEmpty())
            return nullptr;
        // editItem() does not hand back the widget it opens. The children of the viewport are
        // therefore listed before and after the call, and the first widget missing from the
        // earlier list is the new editor.
        const QList<QWidget *> before = editors();
        browser.editItem(items.first());
        const QList<QWidget *> after = editors();
        for (QWidget *w : after) {
            if (!before.contains(w))
                return w;
        }
        return nullptr;
    }

    QList<QWidget *> editors() const
    {
        // The search stops at direct children, so the inner parts of a compound editor, such as
        // the check box of a QtBoolEdit, are not taken for editors themselves.
        return view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QtVariantPropertyManager manager;
    QtVariantEditorFactory factory;
    QtTreePropertyBrowser browser;
    QTreeWidget *view = nullptr;
};

// Makes an edit as a user would in the given editor, so that the editor
// reports it; the value says what to enter.
void editThrough(QWidget *editor, const QVariant &value)
{
    // The chain picks the way of entering by widget class, so the meaning of the value depends on
    // the editor: a number for a spin box, an index for a combo box, a colour or font for the
    // dialogs.
    if (auto *e = qobject_cast<QSpinBox *>(editor)) {
        e->setValue(value.toInt());
    } else if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) {
        e->setValue(value.toDouble());
    } else if (auto *e = qobject_cast<QtBoolEdit *>(editor)) {
        // The click toggles the box and ignores the value. A row for this editor must therefore
        // start at false and expect true.
        e->checkBox()->click();
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // Selecting everything first makes the typed characters replace the old text instead of
        // being inserted into it.
        e->selectAll();
        QTest::keyClicks(e, value.toString());
    } else if (auto *e = qobject_cast<QDateEdit *>(editor)) {
        // QDateEdit and QTimeEdit derive from QDateTimeEdit, so both must be tried before the cast
        // to QDateTimeEdit, which would match them too.
        e->setDate(value.toDate());
    } else if (auto *e = qobject_cast<QTimeEdit *>(editor)) {
        e->setTime(value.toTime());
    } else if (auto *e = qobject_cast<QDateTimeEdit *>(editor)) {
        e->setDateTime(value.toDateTime());
    } else if (auto *e = qobject_cast<QtKeySequenceEdit *>(editor)) {
        // Just the first combination of the sequence is pressed, so a row can hold a single one:
        // Ctrl+K is sent as Key_K with the control modifier.
        const QKeyCombination key = value.value<QKeySequence>()[0];
        QTest::keyClick(e, key.key(), key.keyboardModifiers());
    } else if (auto *e = qobject_cast<QtCharEdit *>(editor)) {
        QTest::keyClicks(e, QString(value.toChar()));
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        e->setCurrentIndex(value.toInt());
    } else if (auto *e = qobject_cast<QtColorEditWidget *>(editor)) {
        const QColor color = value.value<QColor>();
        // The answer has to be arranged before the click, because a modal dialog keeps the click
        // from returning until it is closed. The lambda holds its own copy of the colour.
        answerNextDialog<QColorDialog>([color](QColorDialog *d) {
            d->setCurrentColor(color);
            d->accept();
        });
        e->findChild<QToolButton *>()->click();
    } else if (auto *e = qobject_cast<QtFontEditWidget *>(editor)) {
        const QFont font = value.value<QFont>();
        answerNextDialog<QFontDialog>([font](QFontDialog *d) {
            d->setCurrentFont(font);
            d->accept();
        });
        e->findChild<QToolButton *>()->click();
    } else if (auto *e = qobject_cast<DisplayFieldEditorButton *>(editor)) {
        answerNextDialog<QDialog>([](QDialog *d) {
            // Every field in the list gets checked and the value passed in is not used. A row for
            // this editor must therefore expect the full set of available fields, here f1 and f2.
            auto *list = d->findChild<QListWidget *>(QStringLiteral("fieldView"));
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setCheckState(Qt::Checked);
            d->accept();
        });
        QTest::mouseClick(e, Qt::LeftButton);
    } else {
        // QFAIL returns from this helper and not from the test that called it. The caller carries
        // on and finds no reported change.
        QFAIL(editor->metaObject()->className());
    }
}

// Values compared as far as the editors set them.
QVariant comparable(const QVariant &v)
{
    // A cursor is reduced to its shape and a font to its point size, so QFont("DejaVu Sans", 23)
    // compares as 23 whichever family the font dialog settles on. Other values pass through
    // unchanged.
    if (v.userType() == QMetaType::QCursor)
        return int(v.value<QCursor>().shape());
    if (v.userType() == QMetaType::QFont)
        return v.value<QFont>().pointSize();
    return v;
}

// A property of the given type and the one to edit: the property itself, or
// its sub-property of the given index. The type's attributes are set first
// where it needs them.
std::pair<QtVariantProperty *, QtProperty *> makeProperty(QtVariantPropertyManager &manager, int type, int sub)
{
    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("p"));
    if (type == QtVariantPropertyManager::enumTypeId())
        p->setAttribute(QStringLiteral("enumNames"), QStringList{"a", "b", "c"});
    // The sub-properties of a flag come from its names, so the names must be set before
    // subProperties() is read below. With x and y, index 1 is y.
    if (type == QtVariantPropertyManager::flagTypeId())
        p->setAttribute(QStringLiteral("flagNames"), QStringList{"x", "y"});
    if (type == QtVariantPropertyManager::displayFieldTypeId())
        p->setAttribute(QStringLiteral("displayField"), QStringList{"f1", "f2"});
    // A negative index means the property itself. QList::value() gives null for an index out of
    // range, which the caller catches with QVERIFY. Both pointers are returned because the browser
    // is given the top property while the edit may go to a part of it.
    return {p, sub < 0 ? p : p->subProperties().value(sub)};
}

} // namespace

// The first three tests work through Fixture and a visible tree. The last two call the factory's
// createEditor() directly, because there attaching and detaching managers is what is being tested.
class tst_QtVariantEditorFactory : public QObject
{
    Q_OBJECT
private slots:
    // The style is set once before any test creates a widget, so the editors do not depend on the
    // default style of the platform.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
    void editsFlowBack_data();
    void editsFlowBack();
    void attributesReachOpenEditors_data();
    void attributesReachOpenEditors();
    void subPropertyEditChangesTheComposite();
    void noEditorsWhileUnattached();
    void twoManagersShareTheInnerFactories();
};

// The type and sub columns go to makeProperty() and the entered value to editThrough(). An empty
// editor class means that no editor may open, and the test stops there. An entered value must
// differ from the property's starting value, since an edit that changes nothing reports nothing.
void tst_QtVariantEditorFactory::editsFlowBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QByteArray>("editorClass");
    QTest::addColumn<QVariant>("entered");

    const int enumId = QtVariantPropertyManager::enumTypeId();
    QTest::newRow("int") << int(QMetaType::Int) << -1 << QByteArray("QSpinBox") << QVariant(17);
    QTest::newRow("double") << int(QMetaType::Double) << -1 << QByteArray("QDoubleSpinBox") << QVariant(2.5);
    QTest::newRow("bool") << int(QMetaType::Bool) << -1 << QByteArray("QtBoolEdit") << QVariant(true);
    QTest::newRow("string") << int(QMetaType::QString) << -1 << QByteArray("QLineEdit") << QVariant("typed");
    QTest::newRow("date") << int(QMetaType::QDate) << -1 << QByteArray("QDateEdit") << QVariant(QDate(2001, 2, 3));
    QTest::newRow("time") << int(QMetaType::QTime) << -1 << QByteArray("QTimeEdit") << QVariant(QTime(4, 5, 6));
    QTest::newRow("datetime") << int(QMetaType::QDateTime) << -1 << QByteArray("QDateTimeEdit")
                              << QVariant(QDateTime(QDate(2002, 3, 4), QTime(5, 6)));
    QTest::newRow("keysequence") << int(QMetaType::QKeySequence) << -1 << QByteArray("QtKeySequenceEdit")
                                 << QVariant::fromValue(QKeySequence(Qt::CTRL | Qt::Key_K));
    QTest::newRow("char") << int(QMetaType::QChar) << -1 << QByteArray("QtCharEdit") << QVariant(QChar('q'));
    // The value is the index into the names set by makeProperty(), so 2 selects "c".
    QTest::newRow("enum") << enumId << -1 << QByteArray("QComboBox") << QVariant(2);
    // The shape is passed as an int because it is entered as a combo box index. What gets stored
    // is a QCursor, so the test checks this row in a branch of its own.
    QTest::newRow("cursor") << int(QMetaType::QCursor) << -1 << QByteArray("QComboBox")
                            << QVariant(int(Qt::CrossCursor));
    QTest::newRow("color") << int(QMetaType::QColor) << -1 << QByteArray("QtColorEditWidget")
                           << QVariant(QColor(10, 20, 30));
    QTest::newRow("font") << int(QMetaType::QFont) << -1 << QByteArray("QtFontEditWidget")
                          << QVariant(QFont(QStringLiteral("DejaVu Sans"), 23));
    QTest::newRow("display field") << QtVariantPropertyManager::displayFieldTypeId() << -1
                                   << QByteArray("qdesigner_internal::DisplayFieldEditorButton")
                                   << QVariant(QStringList{"f1", "f2"});
    QTest::newRow("point x") << int(QMetaType::QPoint) << 0 << QByteArray("QSpinBox") << QVariant(-3);
    // The parts of a rectangle come in the order X, Y, Width, Height, so index 2 is the width.
    QTest::newRow("rectf width") << int(QMetaType::QRectF) << 2 << QByteArray("QDoubleSpinBox") << QVariant(1.5);
    QTest::newRow("flag bit") << QtVariantPropertyManager::flagTypeId() << 1 << QByteArray("QtBoolEdit")
                              << QVariant(true);
    QTest::newRow("colour red") << int(QMetaType::QColor) << 0 << QByteArray("QSpinBox") << QVariant(200);
    // The family list needs an entry at index 1, and the default font must not already be using
    // it, or there is no change to report.
    QTest::newRow("font family") << int(QMetaType::QFont) << 0 << QByteArray("QComboBox") << QVariant(1);
    QTest::newRow("font bold") << int(QMetaType::QFont) << 2 << QByteArray("QtBoolEdit") << QVariant(true);
    QTest::newRow("size policy kind") << int(QMetaType::QSizePolicy) << 0 << QByteArray("QComboBox") << QVariant(1);
    QTest::newRow("locale language") << int(QMetaType::QLocale) << 0 << QByteArray("QComboBox") << QVariant(3);
    // These kinds open no editor on their own line; those with sub-properties are edited through
    // them. Colour and font are left out because they have both an editor of their own and
    // editable parts, as the rows above show.
    for (int type : {int(QMetaType::QPoint), int(QMetaType::QPointF), int(QMetaType::QSize),
                     int(QMetaType::QSizeF), int(QMetaType::QRect), int(QMetaType::QRectF),
                     int(QMetaType::QLocale), int(QMetaType::QSizePolicy), QtVariantPropertyManager::flagTypeId(),
                     QtVariantPropertyManager::groupTypeId()}) {
        QTest::addRow("no editor for %s", QMetaType(type).name()) << type << -1 << QByteArray() << QVariant();
    }
}

void tst_QtVariantEditorFactory::editsFlowBack()
{
    QFETCH(int, type);
    QFETCH(int, sub);
    QFETCH(QByteArray, editorClass);
    QFETCH(QVariant, entered);

    Fixture f;
    const auto [top, property] = makeProperty(f.manager, type, sub);
    QVERIFY(property);
    // Adding the top property also puts its sub-properties into the tree, which gives a
    // sub-property the item that openEditor() looks for.
    f.browser.addProperty(top);
    QWidget *editor = f.openEditor(property);
    if (editorClass.isEmpty()) {
        QVERIFY(!editor);
        return;
    }
    QVERIFY(editor);
    QCOMPARE(QByteArray(editor->metaObject()->className()), editorClass);

    // The spy starts after the editor is open, so anything reported while the property was being
    // set up is not counted.
    QSignalSpy changes(&f.manager, &QtVariantPropertyManager::valueChanged);
    editThrough(editor, entered);
    // One edit can give several changes: text is typed key by key, and editing X of a point also
    // reports the point. The loop skips changes of other properties and keeps the last one for the
    // edited property.
    QVariant reported;
    for (const QList<QVariant> &change : changes) {
        if (change.at(0).value<QtProperty *>() == property)
            reported = change.at(1);
    }
    QVERIFY2(reported.isValid(), "no value change for the edited property");
    const QVariant stored = f.manager.value(property);
    // The value carried by the signal has to match the one the manager returns afterwards, so a
    // listener can rely on the signal's argument.
    QCOMPARE(comparable(reported), comparable(stored));
    if (type == int(QMetaType::QCursor))
        QCOMPARE(stored.value<QCursor>().shape(), Qt::CrossCursor);
    else
        QCOMPARE(comparable(stored), comparable(entered));
}

// The properties are made without makeProperty(), so the enumeration and the display field start
// with no names, and what their editors show afterwards comes from the row's value.
void tst_QtVariantEditorFactory::attributesReachOpenEditors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("int maximum") << int(QMetaType::Int) << "maximum" << QVariant(5);
    QTest::newRow("int single step") << int(QMetaType::Int) << "singleStep" << QVariant(4);
    QTest::newRow("double decimals") << int(QMetaType::Double) << "decimals" << QVariant(5);
    QTest::newRow("double minimum") << int(QMetaType::Double) << "minimum" << QVariant(0.25);
    QTest::newRow("string pattern") << int(QMetaType::QString) << "regExp"
                                    << QVariant(QRegularExpression(QStringLiteral("[0-9]*")));
    QTest::newRow("date minimum") << int(QMetaType::QDate) << "minimum" << QVariant(QDate(2020, 5, 6));
    QTest::newRow("enum names") << QtVariantPropertyManager::enumTypeId() << "enumNames"
                                << QVariant(QStringList{"one", "two"});
    QTest::newRow("available fields") << QtVariantPropertyManager::displayFieldTypeId() << "displayField"
                                      << QVariant(QStringList{"f9"});
}

// The open editor shows the attribute as the typed manager now holds it.
void tst_QtVariantEditorFactory::attributesReachOpenEditors()
{
    QFETCH(int, type);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);

    Fixture f;
    QtVariantProperty *p = f.manager.addProperty(type, QStringLiteral("p"));
    f.browser.addProperty(p);
    QWidget *editor = f.openEditor(p);
    QVERIFY(editor);
    // The attribute is set after the editor has opened, so the editor cannot have picked it up on
    // creation and must be told of the change.
    p->setAttribute(attribute, value);

    if (auto *e = qobject_cast<QSpinBox *>(editor)) {
        // For a spin box, any attribute name other than "maximum" is compared with the single
        // step, so a new integer row for another attribute needs its own case here.
        QCOMPARE(attribute == "maximum" ? e->maximum() : e->singleStep(), value.toInt());
    } else if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) {
        if (attribute == "decimals")
            QCOMPARE(e->decimals(), value.toInt());
        else
            QCOMPARE(e->minimum(), value.toDouble());
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        auto *validator = qobject_cast<const QRegularExpressionValidator *>(e->validator());
        QVERIFY(validator);
        QCOMPARE(validator->regularExpression().pattern(), value.toRegularExpression().pattern());
    } else if (auto *e = qobject_cast<QDateEdit *>(editor)) {
        QCOMPARE(e->minimumDate(), value.toDate());
        // A new minimum can move the value as well, so the editor's date is compared with what the
        // property now holds and not with the minimum.
        QCOMPARE(e->date(), p->value().toDate());
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        QStringList items;
        for (int i = 0; i < e->count(); ++i)
            items << e->itemText(i);
        QCOMPARE(items, value.toStringList());
    } else if (auto *e = qobject_cast<DisplayFieldEditorButton *>(editor)) {
        QCOMPARE(e->displayField(), value.toStringList());
    } else {
        QFAIL(editor->metaObject()->className());
    }
}

// This follows one edit in both directions: from the X editor up to the point, then from the point
// back down to the X editor.
void tst_QtVariantEditorFactory::subPropertyEditChangesTheComposite()
{
    Fixture f;
    QtVariantProperty *point = f.manager.addProperty(QMetaType::QPoint, QStringLiteral("pos"));
    f.browser.addProperty(point);
    QVERIFY(!f.openEditor(point));
    auto *x = qobject_cast<QSpinBox *>(f.openEditor(point->subProperties().at(0)));
    QVERIFY(x);
    QSignalSpy changes(&f.manager, &QtVariantPropertyManager::valueChanged);
    // X goes from 0 to 12 while Y stays at 0, so the point becomes (12, 0) and Y reports nothing.
    x->setValue(12);
    // The point manager reports the point first, then its coordinate.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).value<QtProperty *>(), static_cast<QtProperty *>(point));
    QCOMPARE(changes.at(0).at(1), QVariant(QPoint(12, 0)));
    QCOMPARE(changes.at(1).at(0).value<QtProperty *>(), point->subProperties().at(0));
    QCOMPARE(changes.at(1).at(1), QVariant(12));

    // A change made in the manager reaches the open editor.
    point->setValue(QPoint(30, 40));
    QCOMPARE(x->value(), 30);
}

// This walks one factory through three states: never attached, attached and detached. An editor
// may be created only in the middle one.
void tst_QtVariantEditorFactory::noEditorsWhileUnattached()
{
    QtVariantPropertyManager manager;
    QtVariantEditorFactory factory;
    QWidget parent;
    QtVariantProperty *number = manager.addProperty(QMetaType::Int, QStringLiteral("n"));
    QtVariantProperty *point = manager.addProperty(QMetaType::QPoint, QStringLiteral("p"));
    QtAbstractEditorFactoryBase *base = &factory;
    QVERIFY(!base->createEditor(number, &parent));

    QtTreePropertyBrowser browser;
    // The browser is never shown here. It serves to attach the factory to the manager.
    browser.setFactory(&manager, &factory);
    QWidget *editor = base->createEditor(number, &parent);
    QVERIFY(qobject_cast<QSpinBox *>(editor));
    // Index 1 is Y, an integer held by the point manager's own integer manager and not by the one
    // behind "n". Both have to be attached, and both have to be released below.
    QVERIFY(base->createEditor(point->subProperties().at(1), &parent));

    base->detachManager(&manager);
    QVERIFY(!base->createEditor(number, &parent));
    QVERIFY(!base->createEditor(point->subProperties().at(1), &parent));
    // The editor made before stays, but no longer edits the property.
    qobject_cast<QSpinBox *>(editor)->setValue(9);
    QCOMPARE(number->value(), QVariant(0));
}

void tst_QtVariantEditorFactory::twoManagersShareTheInnerFactories()
{
    // This manager is on the heap so that it can be destroyed while the factory and the second
    // manager live on.
    auto *first = new QtVariantPropertyManager;
    QtVariantPropertyManager second;
    QtVariantEditorFactory factory;
    QtTreePropertyBrowser browser;
    browser.setFactory(first, &factory);
    browser.setFactory(&second, &factory);
    // The count is taken after both managers are attached. A separate set of inner factories for
    // each manager would give 28.
    const int innerFactories = factory.findChildren<QtAbstractEditorFactoryBase *>(QString(),
                                                                                   Qt::FindDirectChildrenOnly).size();
    QCOMPARE(innerFactories, 14);

    QWidget parent;
    QtVariantProperty *a = first->addProperty(QMetaType::Int, QStringLiteral("a"));
    QtVariantProperty *b = second.addProperty(QMetaType::Int, QStringLiteral("b"));
    QtAbstractEditorFactoryBase *base = &factory;
    auto *editorA = qobject_cast<QSpinBox *>(base->createEditor(a, &parent));
    auto *editorB = qobject_cast<QSpinBox *>(base->createEditor(b, &parent));
    QVERIFY(editorA && editorB);

    // Detaching one manager must not cut off the other, although both use the same inner
    // factories: editor B still changes b to 4, while editor A leaves a at 0.
    base->detachManager(first);
    editorB->setValue(4);
    QCOMPARE(b->value(), QVariant(4));
    editorA->setValue(4);
    QCOMPARE(a->value(), QVariant(0));
    QVERIFY(!base->createEditor(a, &parent));

    // A manager destroyed while attached is forgotten by the inner factories.
    auto *third = new QtVariantPropertyManager;
    browser.setFactory(third, &factory);
    QtVariantProperty *c = third->addProperty(QMetaType::QString, QStringLiteral("c"));
    QVERIFY(base->createEditor(c, &parent));
    // This manager is deleted without being detached first, whereas the first one was detached
    // before its deletion. Creating an editor for b afterwards shows that the shared factories
    // still work after both kinds of departure.
    delete third;
    delete first;
    QVERIFY(base->createEditor(b, &parent));
}

// The test class with Q_OBJECT is declared in a source file, so the generated moc code has to be
// included after it; without that the build fails at link time.
QTEST_MAIN(tst_QtVariantEditorFactory)
#include "tst_qtvarianteditorfactory.moc"
