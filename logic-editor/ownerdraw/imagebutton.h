// CImageButton: the push button of the logic editor's dialogs, painted by
// itself: an icon beside a centred caption, a raised or flat frame, a
// pressed look, hover tracking in the flat look, a focus rectangle, a
// default-button frame and an embossed caption when disabled. It can toggle
// as a check button and drop down a CImageMenu.
#ifndef IMAGEBUTTON_H
#define IMAGEBUTTON_H

#include "imagemenu.h"

#include <QColor>
#include <QPixmap>
#include <QPushButton>

#include <functional>

class CImageButton : public QPushButton
{
    Q_OBJECT

public:
    // The icon resources of the dialogs' buttons.
    enum { IconOk = 151, IconCancel = 150, IconBrowse = 152 };
    // An out resource or handle standing for a grey copy of the in icon.
    static constexpr int kGreyIcon = -2;

    explicit CImageButton(QWidget *parent = nullptr);
    CImageButton(const QString &caption, QWidget *parent);
    ~CImageButton() override;

    // Takes over the control: type bits as the dialog gives them (1 the
    // default push button, bit 1 a check button).
    void TakeOver(uint32_t buttonType);

    void SetImageIcons(int iconIn, int iconOut);
    // 0, or 1 when an icon cannot be used (the button then has no image).
    int SetImageIconHandles(const QPixmap &iconIn, const QPixmap &iconOut, bool greyOut = false);
    int SetFlatLook(bool flat, bool repaint = true);
    int SetCheckedState(bool checked, bool repaint = true);
    bool IsCheckedState() const { return m_checked; }
    void ResetColours(bool repaint = true);
    void SetLinkTarget(const char *target);
    QString LinkTarget() const { return QString::fromLocal8Bit(m_link); }
    void ReleaseImages(bool destroy = true);
    // A set-check message: 1 or 2 checks, anything else unchecks.
    void SetCheck(int value);

    static QPixmap MakeGreyIcon(const QPixmap &icon);
    // The look of an image on the button while it is disabled.
    QPixmap DisabledPixmap(const QPixmap &pm) const;

    bool IsFlat() const { return m_flat; }
    bool IsHovering() const { return m_hovering; }
    bool IsCheckMode() const { return m_checkMode; }
    QPixmap IconIn() const { return m_iconIn; }
    QPixmap IconOut() const { return m_iconOut; }
    CImageMenu &Menu() { return m_menu; }
    // Runs the drop-down menu at a screen point (tests answer it).
    using MenuTracker = std::function<uint32_t(winmenu::HMENU popup, const QPoint &screenPoint)>;
    void SetMenuTracker(MenuTracker tracker) { m_tracker = std::move(tracker); }
    void SetMenuCommandTarget(std::function<void(uint32_t)> target) { m_commandTarget = std::move(target); }

    // The place of the icon in a button of the given size.
    QRect PlaceImage(const QRect &item, const QSize &image, bool hasCaption, bool pressed) const;
    // Where the caption is centred in a button of the given size, while not
    // pressed: right of the image, when there is one.
    QRect CaptionRect(const QRect &item) const;
    // Room for the image and, right of it, the whole caption clear of the
    // frame, at the button's font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void DrawItem(QPainter &p, const QRect &item);
    virtual void PaintFace(QPainter &p, const QRect &r);
    virtual void PaintHoverBorder(QPainter &p, const QRect &r);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void nextCheckState() override;

private:
    void init();
    void onClicked();
    void EndHover();

    bool m_greyBitmaps = true;
    bool m_flat = true;
    bool m_hovering = false;
    bool m_transparent = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_disabled = false;
    bool m_checkMode = false;
    uint8_t m_alignment = 0;
    bool m_drawBorder = true;
    bool m_focusRectInFlat = false;
    QColor m_faceIn, m_textIn, m_faceOut, m_textOut, m_faceFocus, m_textFocus;
    bool m_menuShowing = false;
    CImageMenu m_menu;
    bool m_trackAlways = true;
    bool m_checked = false;
    uint32_t m_buttonType = 31;
    char m_link[260] = {};
    QPixmap m_iconIn, m_iconOut;
    QPixmap m_bitmapIn, m_bitmapOut;
    MenuTracker m_tracker;
    std::function<void(uint32_t)> m_commandTarget;
};

#endif
