// The image button: where icon and caption go, the pressed, default,
// focused and disabled looks, the check mode, double clicks, the grey icon,
// the link text, hover tracking and the drop-down menu.
#include "imagebutton.h"
#include "syscolors.h"
#include "winres.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A 32 x 32 icon: opaque red inside a transparent border.
QPixmap redIcon()
{
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined until it is filled, so the border is transparent only
    // because of this fill.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Red covers columns and rows 2 to 29, so an icon placed at x shows red from x + 2 to x + 29.
    // The spans expected in the tests are sums of this kind.
    p.fillRect(2, 2, 28, 28, Qt::red);
    return pm;
}

// The first and last x of red pixels on a row.
QPair<int, int> redSpan(const QImage &img, int y)
{
    // Both stay -1 on a row without red; disabledLook() compares against that pair.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        // The limits accept shades close to pure red. Just the outermost matches are kept, so a
        // gap between them does not show in the result.
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return { first, last };
}

// Compares the 8-bit red, green and blue values alone; rgb() leaves the alpha out.
bool same(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

// The button need not be shown, but the image takes its current size, so a caller resizes the
// button first.
QImage paint(CImageButton &b)
{
    QImage img(b.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    b.render(&img);
    return img;
}

// The tab order follows the order of creation: edit, button, after. disablingMovesTheFocus() needs
// a widget on each side of the button.
class Dialog : public QDialog
{
public:
    Dialog()
    {
        auto *row = new QHBoxLayout(this);
        edit = new QLineEdit(this);
        button = new CImageButton(QStringLiteral("OK"), this);
        after = new QLineEdit(this);
        row->addWidget(edit);
        row->addWidget(button);
        row->addWidget(after);
    }
    QLineEdit *edit;
    CImageButton *button;
    QLineEdit *after;
};

} // namespace

class TestImageButton : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, which all fetch their icon by the number 151.
    void initTestCase() { winres::RegisterIcon(151, redIcon()); }

    void imagePlace()
    {
        CImageButton b;
        b.SetImageIcons(151, 0);
        QCOMPARE(b.IconIn().size(), QSize(32, 32));
        const QRect item(0, 0, 100, 40);
        // With a caption the icon stands 3 from the left and is centred in height: (40 - 32) / 2 =
        // 4. Without one it is centred in width too: (100 - 32) / 2 = 34. The last argument,
        // pressed, moves it by one pixel right and down.
        QCOMPARE(b.PlaceImage(item, QSize(32, 32), true, false), QRect(3, 4, 32, 32));
        QCOMPARE(b.PlaceImage(item, QSize(32, 32), false, false), QRect(34, 4, 32, 32));
        QCOMPARE(b.PlaceImage(item, QSize(32, 32), true, true), QRect(4, 5, 32, 32));
        // After this call the pressed place equals the unpressed one, (3, 4) instead of (4, 5).
        b.TakeOver(2);
        QCOMPARE(b.PlaceImage(item, QSize(32, 32), true, true), QRect(3, 4, 32, 32));
    }

    void paintedIcon()
    {
        CImageButton b(QStringLiteral("OK"), nullptr);
        b.SetImageIcons(151, 0);
        // A new button has the flat look, as hoverInTheFlatLook() relies on; the edge colours
        // checked below belong to the other look.
        b.SetFlatLook(false);
        b.resize(100, 40);
        // The red of the icon from 3 + 2 to 3 + 29, pressed one further.
        QCOMPARE(redSpan(paint(b), 20), qMakePair(5, 32));
        // setDown() gives the pressed look without a mouse event, and emits no click.
        b.setDown(true);
        const QImage pressed = paint(b);
        QCOMPARE(redSpan(pressed, 21), qMakePair(6, 33));
        // Pressed: one shadow-coloured frame instead of the raised edges.
        QVERIFY(same(pressed.pixelColor(0, 20), GetSysColor(COLOR_BTNSHADOW)));
        b.setDown(false);
        QVERIFY(same(paint(b).pixelColor(0, 20), GetSysColor(COLOR_BTNHIGHLIGHT)));
        // A button without caption centres its icon.
        CImageButton plain;
        plain.SetImageIcons(151, 0);
        // The icon starts at (60 - 32) / 2 = 14, which puts its red at 16 to 43.
        plain.resize(60, 40);
        QCOMPARE(redSpan(paint(plain), 20), qMakePair(14 + 2, 14 + 29));
        // An icon resource that does not exist leaves the caption alone.
        CImageButton none(QStringLiteral("X"), nullptr);
        none.SetImageIcons(999, 0);
        QVERIFY(none.IconIn().isNull());
    }

    // A button at the size it asks for shows its icon and, right of it, the
    // whole caption clear of the frame, at a small font and at large ones.
    void sizeHoldsIconAndCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("icon");
        QTest::newRow("Cancel") << "Cancel" << 9 << true;
        QTest::newRow("Cancel, large") << "Cancel" << 20 << true;
        QTest::newRow("Cancel, very large") << "Cancel" << 36 << true;
        QTest::newRow("OK") << "OK" << 9 << true;
        // The ampersand marks the mnemonic and is not drawn, so it must not count towards the
        // caption's columns.
        QTest::newRow("mnemonic") << "&Browse..." << 14 << true;
        QTest::newRow("no icon") << "Cancel" << 20 << false;
    }

    void sizeHoldsIconAndCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, pointSize);
        QFETCH(bool, icon);
        CImageButton b(caption, nullptr);
        if (icon)
            b.SetImageIcons(151, 0);
        b.SetFlatLook(false);
        QFont font = b.font();
        font.setPointSize(pointSize);
        b.setFont(font);
        b.resize(b.sizeHint());
        // With both hints equal, a layout that respects the minimum cannot squeeze the button
        // until its caption is cut.
        QCOMPARE(b.minimumSizeHint(), b.sizeHint());
        const QImage img = paint(b);
        // The caption alone, drawn where nothing cuts it.
        QImage whole(b.width() * 4, b.height() * 2, QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            QPainter p(&whole);
            // A painter on an image does not know the button's font; without this the two captions
            // would differ in size and their column counts could not be compared.
            p.setFont(b.font());
            p.setPen(Qt::black);
            p.drawText(whole.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
        }
        // The columns holding dark caption pixels, frame left out.
        const auto darkColumns = [](const QImage &image, const QRect &area) {
            // A column counts once however many dark pixels it holds. The count does not depend on
            // where the text stands, so a caption beside an icon can be compared with one centred
            // in a larger image.
            int count = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y)
                    if (qGray(image.pixel(x, y)) < 100) {
                        ++count;
                        break;
                    }
            return count;
        };
        // Where the text falls between pixels may differ by one column.
        const int inside = 3;
        // Three pixels are cut from the top, right and bottom so that the frame's lines are not
        // counted as caption.
        const QRect room = b.CaptionRect(b.rect()).adjusted(0, inside, -inside, -inside);
        const int shown = darkColumns(img, room), all = darkColumns(whole, whole.rect());
        QVERIFY2(qAbs(shown - all) <= 1, qPrintable(QStringLiteral("%1 of %2 columns").arg(shown).arg(all)));
        // Nothing of it touches the frame.
        QCOMPARE(darkColumns(img, QRect(b.width() - inside - 1, inside, 1, b.height() - 2 * inside)), 0);
        // The icon keeps its place at every font size. The button is at least as high as the icon,
        // and its middle row therefore crosses the red.
        if (icon) {
            QCOMPARE(redSpan(img, b.height() / 2), qMakePair(3 + 2, 3 + 29));
            QVERIFY(b.height() >= 32);
        }
    }

    // A disabled button draws its icon in the style's disabled look (no red
    // left, yet not the bare face) and its caption embossed, in either look.
    void disabledLook()
    {
        for (bool flat : { false, true }) {
            CImageButton b(QStringLiteral("OK"), nullptr);
            b.SetImageIcons(151, 0);
            b.SetFlatLook(flat);
            b.resize(100, 40);
            b.setEnabled(false);
            const QImage img = paint(b);
            QCOMPARE(redSpan(img, 20), qMakePair(-1, -1));
            // Of the 28 columns that were red, 5 to 32, more than 20 must differ from the button
            // face. The emboss is recognised by its two colours, highlight and shadow, both
            // present right of the icon.
            int drawn = 0, highlight = 0, shadow = 0;
            for (int x = 5; x <= 32; ++x)
                drawn += !same(img.pixelColor(x, 20), GetSysColor(COLOR_BTNFACE));
            QVERIFY(drawn > 20);
            // Inside the frame: the caption only.
            for (int y = 3; y < img.height() - 3; ++y)
                for (int x = 40; x < img.width() - 3; ++x) {
                    highlight += same(img.pixelColor(x, y), GetSysColor(COLOR_BTNHIGHLIGHT));
                    shadow += same(img.pixelColor(x, y), GetSysColor(COLOR_BTNSHADOW));
                }
            QVERIFY(highlight > 0);
            QVERIFY(shadow > 0);
            // Enabling brings the red back, which shows that the disabled drawing did not change
            // the stored icon.
            b.setEnabled(true);
            QCOMPARE(redSpan(paint(b), 20), qMakePair(5, 32));
        }
    }

    void defaultAndFocusFrames()
    {
        CImageButton b(QStringLiteral("OK"), nullptr);
        b.SetFlatLook(false);
        b.resize(80, 30);
        QVERIFY(paint(b).pixelColor(0, 15) != QColor(Qt::black));
        // TakeOver(1) makes the button the default one. The black frame takes column 0 and the
        // raised edge moves in to column 1.
        b.TakeOver(1);
        QVERIFY(b.isDefault());
        QCOMPARE(paint(b).pixelColor(0, 15), QColor(Qt::black));
        QVERIFY(same(paint(b).pixelColor(1, 15), GetSysColor(COLOR_BTNHIGHLIGHT)));
        // The flat look has no such frame.
        b.SetFlatLook(true);
        QVERIFY(paint(b).pixelColor(0, 15) != QColor(Qt::black));
    }

    void disablingMovesTheFocus()
    {
        Dialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The focus is on the edit before the button, not on the button; disabling the button
        // still has to send it to the widget after it. The comparison polls, because the focus may
        // arrive late.
        d.edit->setFocus();
        d.button->setEnabled(false);
        QTRY_COMPARE(QApplication::focusWidget(), d.after);
    }

    void checkMode()
    {
        CImageButton b(QStringLiteral("C"), nullptr);
        b.SetFlatLook(false);
        b.resize(60, 30);
        QVERIFY(!b.IsCheckMode());
        // Has no effect until TakeOver(3) has switched the check mode on.
        b.SetCheckedState(true);
        QVERIFY(!b.IsCheckedState());
        b.TakeOver(3);
        QVERIFY(b.IsCheckMode());
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(b.IsCheckedState());
        // A checked button is drawn pressed.
        QVERIFY(same(paint(b).pixelColor(0, 15), GetSysColor(COLOR_BTNSHADOW)));
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(!b.IsCheckedState());
        // 2 checks the button and 5 unchecks it, so not every value other than zero means checked.
        b.SetCheck(2);
        QVERIFY(b.IsCheckedState());
        b.SetCheck(5);
        QVERIFY(!b.IsCheckedState());
    }

    void doubleClickIsTwoPresses()
    {
        CImageButton b(QStringLiteral("D"), nullptr);
        b.resize(60, 30);
        QSignalSpy clicked(&b, &QAbstractButton::clicked);
        // The platform's order: press, release, double click, release.
        QTest::mousePress(&b, Qt::LeftButton);
        QTest::mouseRelease(&b, Qt::LeftButton);
        // A click is emitted at a release that follows a press. The double click has to act as the
        // second press, or the last release would add nothing and the count would stay at 1.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b, &twice);
        QTest::mouseRelease(&b, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
    }

    void greyIcon()
    {
        QPixmap pm(4, 1);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.fillRect(0, 0, 1, 1, Qt::red);
            p.fillRect(1, 0, 1, 1, QColor(0, 0, 0));
            p.fillRect(2, 0, 1, 1, QColor(10, 200, 30));
        }
        const QImage grey = CImageButton::MakeGreyIcon(pm).toImage();
        // The greys fit the weights 0.299, 0.587 and 0.114, cut to whole numbers: red gives 255 *
        // 0.299 = 76.2, so 76, and (10, 200, 30) gives 2.99 + 117.4 + 3.42 = 123.81, so 123. Qt's
        // qGray() weighs differently and would give 87 for red.
        QCOMPARE(grey.pixelColor(0, 0), QColor(76, 76, 76));
        QCOMPARE(grey.pixelColor(1, 0), QColor(0, 0, 0));
        QCOMPARE(grey.pixelColor(2, 0), QColor(123, 123, 123));
        QCOMPARE(grey.pixelColor(3, 0).alpha(), 0);
        CImageButton b;
        b.SetImageIcons(151, CImageButton::kGreyIcon);
        // Pixel (10, 10) lies in the icon's red part, so the second icon was made from the first
        // one by the same conversion.
        QCOMPARE(b.IconOut().toImage().pixelColor(10, 10), QColor(76, 76, 76));
        QVERIFY(CImageButton::MakeGreyIcon(QPixmap()).isNull());
    }

    void linkTarget()
    {
        CImageButton b;
        const std::string longText(300, 'a');
        b.SetLinkTarget(longText.c_str());
        // Of 300 characters 259 are kept. A null pointer then clears the text already set.
        QCOMPARE(b.LinkTarget().size(), 259);
        b.SetLinkTarget(nullptr);
        QVERIFY(b.LinkTarget().isEmpty());
    }

    void hoverInTheFlatLook()
    {
        CImageButton b(QStringLiteral("H"), nullptr);
        b.resize(60, 30);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The events are sent straight to the button, so the result does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&b, &enter);
        QVERIFY(b.IsHovering());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&b, &leave);
        QVERIFY(!b.IsHovering());
        // The leave event has already ended the hovering, so a true result after the second enter
        // could come from that event alone.
        b.SetFlatLook(false);
        QCoreApplication::sendEvent(&b, &enter);
        QVERIFY(!b.IsHovering());
    }

    void dropDownMenu()
    {
        CImageButton b(QStringLiteral("M"), nullptr);
        b.resize(60, 30);
        CImageMenu &menu = b.Menu();
        QVERIFY(menu.Attach(winmenu::CreateMenu()));
        auto *sub = new CImageMenu;
        sub->Attach(winmenu::CreatePopupMenu());
        sub->AppendOwnerDrawnItem(u"First", 0, 4001, -1);
        // With MF_POPUP the third argument carries the submenu's handle in place of a command
        // number, so the submenu must have its handle by now.
        menu.AppendOwnerDrawnItem(u"Menu", winmenu::MF_POPUP, reinterpret_cast<uintptr_t>(sub->Handle()), -1);
        winmenu::HMENU tracked = nullptr;
        // The tracker stands in for showing the popup, which would wait for a user. It notes the
        // handle it is given and returns 4001 as the chosen command.
        b.SetMenuTracker([&tracked](winmenu::HMENU popup, const QPoint &) {
            tracked = popup;
            return 4001u;
        });
        uint32_t chosen = 0;
        b.SetMenuCommandTarget([&chosen](uint32_t c) { chosen = c; });
        // The click passes the submenu's handle, not that of the attached menu, to the tracker,
        // and hands the returned number to the command target.
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(tracked, sub->Handle());
        QCOMPARE(chosen, 4001u);
    }
};

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
