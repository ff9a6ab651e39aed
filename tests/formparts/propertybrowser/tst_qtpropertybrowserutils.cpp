// The editor registry, the value texts and pictures, the cursor table and
// the boolean and key-sequence editors.

#include "qteditorregistry.h"
#include "qtpropertybrowserutils.h"
#include "qtpropertymanager.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

// Counts pixels whose alpha is above zero, whatever their colour, by adding each comparison as 0
// or 1. A fully transparent or null image gives 0, an opaque 8 by 8 one gives 64.
int countInk(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 0;
    return ink;
}

// Delivers the press straight to the widget with sendEvent, which runs the handler before
// returning. The widget therefore needs neither focus nor a visible window, and the event can live
// on the stack. No release follows. Callers pass the text where the handling of Shift may depend
// on the typed character.
void pressKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

} // namespace

// Qt Test runs the private slots as separate test functions, and cursorTable_data supplies the
// rows for cursorTable. The class has no data members, so each test builds its own objects and
// none relies on another having run.
class tst_QtPropertyBrowserUtils : public QObject
{
    Q_OBJECT
private slots:
    void registryFollowsEditors();
    void registryForgetsProperty();

    void cursorTable_data();
    void cursorTable();
    void cursorIconsAreDrawn();
    void colourAndFontTexts();
    void brushPixmap();
    void fontPixmap();

    void boolEditClicks();
    void boolEditCaption();

    void keySequenceRecording();
    void keySequenceShift();
    void keySequenceRestartsAfterFocusLoss();
    void setKeySequenceIsQuiet();
    void clearShortcutFromContextMenu();
};

void tst_QtPropertyBrowserUtils::registryFollowsEditors()
{
    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtProperty *q = manager.addProperty(QStringLiteral("q"));
    // Declared before the parent widget so that it is destroyed after it. If a check fails early,
    // the parent still deletes the remaining editors, and their destroyed signals reach a registry
    // that is alive.
    QtEditorRegistry<QLineEdit> registry;
    QWidget parent;
    auto *first = new QLineEdit(&parent);
    auto *second = new QLineEdit(&parent);
    auto *third = new QLineEdit(&parent);
    for (QLineEdit *e : {first, second, third}) {
        // The signal comes from the QObject destructor, when the QLineEdit part is already gone,
        // so the registry can only match the object by its address.
        QObject::connect(e, &QObject::destroyed, [&registry](QObject *o) { registry.slotEditorDestroyed(o); });
    }
    registry.registerEditor(p, first);
    registry.registerEditor(p, second);
    registry.registerEditor(q, third);
    QCOMPARE(registry.editorsByProperty.value(p), (QList<QLineEdit *>{first, second}));
    QCOMPARE(registry.propertyByEditor.value(third), q);

    // An object that was never registered must leave all three entries alone.
    QObject stranger;
    registry.slotEditorDestroyed(&stranger);
    QCOMPARE(registry.propertyByEditor.count(), 3);

    // Deletion emits destroyed synchronously, so both maps are already updated on the next line.
    // The old pointer serves only as a lookup key afterwards and is never dereferenced.
    delete first;
    QCOMPARE(registry.editorsByProperty.value(p), QList<QLineEdit *>{second});
    QVERIFY(!registry.propertyByEditor.contains(first));
    // Once its last editor goes, the property's key must go too. Checking contains matters here,
    // because value would return an empty list for a leftover key as well.
    delete second;
    QVERIFY(!registry.editorsByProperty.contains(p));
    delete third;
    QVERIFY(registry.editorsByProperty.isEmpty());
    QVERIFY(registry.propertyByEditor.isEmpty());
}

void tst_QtPropertyBrowserUtils::registryForgetsProperty()
{
    QtIntPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("p"));
    QtEditorRegistry<QLineEdit> registry;
    QWidget parent;
    auto *editor = new QLineEdit(&parent);
    QObject::connect(editor, &QObject::destroyed, [&registry](QObject *o) { registry.slotEditorDestroyed(o); });
    registry.registerEditor(p, editor);
    // Forgetting a property hands back its editors and clears both maps, but does not delete the
    // editors: this one is still alive and is deleted below.
    QCOMPARE(registry.forgetProperty(p), QList<QLineEdit *>{editor});
    QVERIFY(registry.editorsByProperty.isEmpty());
    QVERIFY(registry.propertyByEditor.isEmpty());
    // The destroyed signal now arrives for an editor the registry no longer knows, and must not
    // bring an entry back.
    delete editor;
    QVERIFY(registry.propertyByEditor.isEmpty());
}

void tst_QtPropertyBrowserUtils::cursorTable_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("name");
    const struct
    {
        Qt::CursorShape shape;
        const char *name;
    } table[] = {
        {Qt::ArrowCursor, "Arrow"},
        {Qt::UpArrowCursor, "Up Arrow"},
        {Qt::CrossCursor, "Cross"},
        {Qt::WaitCursor, "Wait"},
        {Qt::IBeamCursor, "IBeam"},
        {Qt::SizeVerCursor, "Size Vertical"},
        {Qt::SizeHorCursor, "Size Horizontal"},
        {Qt::SizeFDiagCursor, "Size Backslash"},
        {Qt::SizeBDiagCursor, "Size Slash"},
        {Qt::SizeAllCursor, "Size All"},
        {Qt::BlankCursor, "Blank"},
        {Qt::SplitVCursor, "Split Vertical"},
        {Qt::SplitHCursor, "Split Horizontal"},
        {Qt::PointingHandCursor, "Pointing Hand"},
        {Qt::ForbiddenCursor, "Forbidden"},
        {Qt::OpenHandCursor, "Open Hand"},
        {Qt::ClosedHandCursor, "Closed Hand"},
        {Qt::WhatsThisCursor, "What's This"},
        {Qt::BusyCursor, "Busy"},
    };
    // The expected value is simply the position in the table, so the order of the rows is part of
    // what is tested: Arrow is 0, Blank 10, Open Hand 15 and Busy 18. Inserting or moving a row
    // also affects the literal numbers in cursorIconsAreDrawn.
    int value = 0;
    for (const auto &row : table) {
        QTest::newRow(row.name) << value << int(row.shape) << QString::fromLatin1(row.name);
        ++value;
    }
    // Shapes outside the table are expected to give -1 and an empty name.
    QTest::newRow("bitmap") << -1 << int(Qt::BitmapCursor) << QString();
    QTest::newRow("drag copy") << -1 << int(Qt::DragCopyCursor) << QString();
}

void tst_QtPropertyBrowserUtils::cursorTable()
{
    QFETCH(int, value);
    QFETCH(int, shape);
    QFETCH(QString, name);
    const QtCursorDatabase db;
    QCOMPARE(db.shapeNames().count(), 19);
    QCursor cursor;
    // A bitmap cursor gets its shape from being built with a bitmap and a mask, so it cannot be
    // made from the shape value like the others.
    if (shape == Qt::BitmapCursor) {
        QBitmap bits(8, 8);
        bits.fill(Qt::color1);
        cursor = QCursor(bits, bits);
    } else {
        cursor = QCursor(Qt::CursorShape(shape));
    }
    QCOMPARE(db.valueForCursor(cursor), value);
    QCOMPARE(db.cursorToValue(cursor), value);
    QCOMPARE(db.cursorToShapeName(cursor), name);
    // Only listed shapes can make the round trip from value back to shape. Among them the blank
    // cursor alone has a null icon.
    if (value >= 0) {
        QCOMPARE(db.shapeNames().at(value), name);
        QCOMPARE(int(db.cursorForValue(value).shape()), shape);
        QCOMPARE(db.cursorToShapeIcon(cursor).isNull(), shape == Qt::BlankCursor);
    } else {
        QVERIFY(db.cursorToShapeIcon(cursor).isNull());
    }
}

void tst_QtPropertyBrowserUtils::cursorIconsAreDrawn()
{
    const QtCursorDatabase db;
    // Values just outside the range 0 to 18, on either side, fall back to the arrow. The
    // conversion is thus not reversible for them: -1 becomes an arrow, whose own value is 0.
    QCOMPARE(db.cursorForValue(19).shape(), Qt::ArrowCursor);
    QCOMPARE(db.valueToCursor(-1).shape(), Qt::ArrowCursor);
    QCOMPARE(db.cursorForValue(15).shape(), Qt::OpenHandCursor);
    const QMap<int, QIcon> icons = db.shapeIcons();
    QCOMPARE(icons.count(), 19);
    // Every shape but the blank one has a picture of its own.
    QSet<QByteArray> pictures;
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        // Position 10 is the blank cursor, which has an entry in the map but a null icon.
        if (it.key() == 10) {
            QVERIFY(it.value().isNull());
            continue;
        }
        const QImage image = it.value().pixmap(32, 32).toImage();
        // Guards against pictures that exist but are empty or nearly so; on failure the message
        // names the shape.
        QVERIFY2(countInk(image) > 20, qPrintable(db.shapeNames().at(it.key())));
        // QByteArray copies the pixels, so the entry outlives the image. The set merges identical
        // pictures, so two shapes sharing one would bring the final count down from 18 to 17.
        pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())));
    }
    QCOMPARE(pictures.count(), 18);
}

void tst_QtPropertyBrowserUtils::colourAndFontTexts()
{
    // Alpha does not show up in the text, and the trailing space is part of the expected value.
    for (int alpha : {255, 100, 0})
        QCOMPARE(QtPropertyBrowserUtils::colorValueText(QColor(255, 128, 0, alpha)), QStringLiteral("[255, 128, 0] "));
    QCOMPARE(QtPropertyBrowserUtils::colorValueText(QColor(Qt::black)), QStringLiteral("[0, 0, 0] "));
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    QCOMPARE(QtPropertyBrowserUtils::fontValueText(font), QStringLiteral("[DejaVu Sans, 8]"));
    // Setting a pixel size makes QFont report a point size of -1, and that is the number that
    // appears in the text.
    font.setPixelSize(12);
    QCOMPARE(QtPropertyBrowserUtils::fontValueText(font), QStringLiteral("[DejaVu Sans, -1]"));
}

void tst_QtPropertyBrowserUtils::brushPixmap()
{
    const QImage opaque = QtPropertyBrowserUtils::brushValuePixmap(QBrush(Qt::red)).toImage();
    QCOMPARE(opaque.size(), QSize(16, 16));
    for (const QPoint &pt : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)})
        QCOMPARE(opaque.pixelColor(pt), QColor(Qt::red));

    const QImage translucent = QtPropertyBrowserUtils::brushValuePixmap(QBrush(QColor(255, 0, 0, 100))).toImage();
    // The outer ring keeps the brush's alpha; the centre square from (4, 4)
    // to (11, 11) is opaque.
    for (const QPoint &pt : {QPoint(0, 0), QPoint(3, 3), QPoint(12, 12), QPoint(15, 0)})
        QCOMPARE(translucent.pixelColor(pt).alpha(), 100);
    // These points include two opposite corners of the centre square, while (3, 3) and (12, 12)
    // above lie diagonally just outside them, so a shift of one pixel would be noticed.
    for (const QPoint &pt : {QPoint(4, 4), QPoint(11, 11), QPoint(7, 8)})
        QCOMPARE(translucent.pixelColor(pt), QColor(Qt::red));
    QVERIFY(!QtPropertyBrowserUtils::brushValueIcon(QBrush(Qt::red)).isNull());
}

void tst_QtPropertyBrowserUtils::fontPixmap()
{
    const QImage image = QtPropertyBrowserUtils::fontValuePixmap(QFont(QStringLiteral("DejaVu Sans"), 30)).toImage();
    // The picture stays 16 by 16 even for a 30 point font. The transparent corner checked below
    // shows that the letters are not drawn on a filled background.
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(countInk(image) > 10);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(!QtPropertyBrowserUtils::fontValueIcon(QFont()).isNull());
}

void tst_QtPropertyBrowserUtils::boolEditClicks()
{
    QtBoolEdit edit;
    edit.resize(120, 24);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy toggled(&edit, &QtBoolEdit::toggled);
    // Three pixels from the right edge, well away from a check mark at the left, so the test shows
    // that a click on the empty part toggles too. The point is computed after the window is
    // exposed, from the size it really has.
    const QPoint farRight(edit.width() - 3, edit.height() / 2);
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, farRight);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(edit.isChecked());
    QTest::mouseClick(&edit, Qt::RightButton, Qt::NoModifier, farRight);
    QCOMPARE(toggled.count(), 1);

    // A left press while another button is held does nothing.
    QMouseEvent both(QEvent::MouseButtonPress, QPointF(farRight), edit.mapToGlobal(QPointF(farRight)), Qt::LeftButton,
                     Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    // The event is built by hand because mouseClick presses a single button. Its button state
    // holds both left and right, and the count must stay at 1.
    QApplication::sendEvent(&edit, &both);
    QCOMPARE(toggled.count(), 1);

    // The call returns the previous setting, hence false here and true when blocking is lifted.
    QCOMPARE(edit.blockToggleSignals(true), false);
    edit.setChecked(false);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(edit.blockToggleSignals(false), true);
    // The second signal also proves that the blocked change took effect: had the box still been
    // checked, setting it to true would have changed nothing and emitted nothing.
    edit.setChecked(true);
    QCOMPARE(toggled.count(), 2);
}

void tst_QtPropertyBrowserUtils::boolEditCaption()
{
    QtBoolEdit edit;
    QVERIFY(edit.textVisible());
    edit.setChecked(true);
    QCOMPARE(edit.checkBox()->text(), QStringLiteral("True"));
    edit.setChecked(false);
    QCOMPARE(edit.checkBox()->text(), QStringLiteral("False"));
    edit.setTextVisible(false);
    QVERIFY(edit.checkBox()->text().isEmpty());
    // A change of state while the caption is hidden must not bring the text back. Showing it again
    // then has to use the current state, so it reads True and not the False from before.
    edit.setChecked(true);
    QVERIFY(edit.checkBox()->text().isEmpty());
    edit.setTextVisible(true);
    QCOMPARE(edit.checkBox()->text(), QStringLiteral("True"));
    edit.setCheckState(Qt::Unchecked);
    QCOMPARE(edit.checkState(), Qt::Unchecked);
}

void tst_QtPropertyBrowserUtils::keySequenceRecording()
{
    QtKeySequenceEdit edit;
    QSignalSpy changed(&edit, &QtKeySequenceEdit::keySequenceChanged);
    // A QKeySequence holds at most four keys, so these presses fill it, with one signal for each.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D})
        pressKey(&edit, key, Qt::ControlModifier);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_B, Qt::CTRL | Qt::Key_C,
                                               Qt::CTRL | Qt::Key_D));
    // With all four places taken, the fifth key starts a new sequence instead of being dropped or
    // replacing only the last one.
    pressKey(&edit, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(changed.last().at(0).value<QKeySequence>(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(edit.findChild<QLineEdit *>()->text(), QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText));

    // Modifier keys on their own record nothing: the count stays at five, four from the loop and
    // one from Ctrl+E.
    pressKey(&edit, Qt::Key_Shift, Qt::ShiftModifier);
    pressKey(&edit, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(changed.count(), 5);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

void tst_QtPropertyBrowserUtils::keySequenceShift()
{
    QtKeySequenceEdit edit;
    // Shift is kept for a letter and for a key without text such as F2, but dropped for the
    // exclamation mark, where the character itself already implies it.
    pressKey(&edit, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::SHIFT | Qt::Key_A));
    // Setting a different sequence moves recording back to the first place; otherwise the next key
    // would be appended to the previous one.
    edit.setKeySequence(QKeySequence());
    pressKey(&edit, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::Key_Exclam));
    edit.setKeySequence(QKeySequence());
    pressKey(&edit, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
}

void tst_QtPropertyBrowserUtils::keySequenceRestartsAfterFocusLoss()
{
    QtKeySequenceEdit edit;
    pressKey(&edit, Qt::Key_A, Qt::ControlModifier);
    // Focus events are sent by hand since the editor is never shown. After losing and regaining
    // focus, Ctrl+B replaces Ctrl+A instead of becoming the second key.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &in);
    pressKey(&edit, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_B));

    // While the editor has focus no shortcut of the application fires.
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    // Events start out accepted, so without this the final check would pass even if the editor did
    // nothing. Accepting an override tells Qt to deliver the key as an ordinary press.
    overrideEvent.ignore();
    QApplication::sendEvent(&edit, &overrideEvent);
    QVERIFY(overrideEvent.isAccepted());
}

void tst_QtPropertyBrowserUtils::setKeySequenceIsQuiet()
{
    QtKeySequenceEdit edit;
    QSignalSpy changed(&edit, &QtKeySequenceEdit::keySequenceChanged);
    pressKey(&edit, Qt::Key_A, Qt::ControlModifier);
    // The same sequence leaves the position of the next key alone ...
    edit.setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_A));
    pressKey(&edit, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_B));
    // ... another one starts over.
    edit.setKeySequence(QKeySequence(Qt::Key_F1));
    QCOMPARE(edit.findChild<QLineEdit *>()->text(), QKeySequence(Qt::Key_F1).toString(QKeySequence::NativeText));
    pressKey(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The three signals belong to the key presses A, B and C; neither call of setKeySequence adds
    // one.
    QCOMPARE(changed.count(), 3);
}

void tst_QtPropertyBrowserUtils::clearShortcutFromContextMenu()
{
    QtKeySequenceEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    auto *line = edit.findChild<QLineEdit *>();
    QSignalSpy changed(&edit, &QtKeySequenceEdit::keySequenceChanged);

    // Opens the context menu, answers it from inside its event loop and
    // tells whether "Clear Shortcut" was offered enabled.
    const auto runMenu = [&](bool trigger) {
        bool enabled = false;
        bool seen = false;
        // Has to be queued before the event is sent, because sendEvent does not return while the
        // menu is open. The timer fires inside the menu's own event loop, and writing to the
        // locals by reference works because runMenu is still waiting.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu) {
                // Yields a null pointer if the menu has no entries, which is why the uses of clear
                // check it first.
                QAction *clear = menu->actions().value(0);
                seen = clear && clear->text() == QStringLiteral("Clear Shortcut");
                enabled = clear && clear->isEnabled();
                // No entry may advertise a shortcut, neither as a property nor as text after a
                // tab, which is how menu labels carry one.
                const QList<QAction *> actions = menu->actions();
                for (QAction *a : actions)
                    QVERIFY(a->shortcut().isEmpty() && !a->text().contains(QLatin1Char('\t')));
                if (trigger && clear)
                    clear->trigger();
                // Closing the menu ends its event loop and lets sendEvent return.
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(line, &event);
        // Gives 1 for enabled, 0 for disabled, and -1 if no menu appeared or its first entry had
        // another label, so a missing entry cannot pass for a disabled one.
        return seen ? (enabled ? 1 : 0) : -1;
    };

    // With nothing recorded the entry is disabled, and triggering a disabled action has no effect,
    // so no signal is expected.
    QCOMPARE(runMenu(true), 0);
    QCOMPARE(changed.count(), 0);
    pressKey(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(runMenu(true), 1);
    // One signal comes from the key press and the second from clearing, which carries an empty
    // sequence.
    QCOMPARE(changed.count(), 2);
    QVERIFY(changed.last().at(0).value<QKeySequence>().isEmpty());
    QVERIFY(line->text().isEmpty());
}

// Generates a main function that creates the application object the widgets need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_QtPropertyBrowserUtils)
#include "tst_qtpropertybrowserutils.moc"
