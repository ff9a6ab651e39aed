/*
 * Represents the window being designed: it declares the window's properties, paints its background
 * and grid, and packs two flags into one "style" number for the screen file. Saving spreads over
 * two saveProperty() calls that share m_style, while loadProperty() turns the number back into the
 * two booleans. Painting takes its size from the edge properties, not from the widget's own
 * geometry.
 */
#include "qhmiwindow.h"

#include "formwindowbase.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace {

constexpr qint32 CaptionStyle = 1;
constexpr qint32 CenterStyle = 4;

} // namespace

// The cast reads the parameter, which hides the member of the same name. A null pointer or another
// form window class leaves the member null, and paintEvent() then draws no grid.
QHmiWindow::QHmiWindow(QDesignerFormWindowInterface *formWindow, QWidget *parent)
    : QHmiWidget(parent), formWindow(qobject_cast<qdesigner_internal::FormWindowBase *>(formWindow))
{
    // Within this constructor the virtual call already reaches QHmiWindow::addAllEvents(), so
    // "open" and "close" precede the properties below.
    Init();
    const QString group = tr("window");
    addProperty(QStringLiteral("hascaption"), tr("HasCaption"), group, QStringLiteral("ulong"), QVariant(false),
                false);
    addProperty(QStringLiteral("centerwnd"), tr("Center Window"), group, QStringLiteral("ulong"), QVariant(false),
                false);
    addProperty(QStringLiteral("bkcolor"), tr("Backcolor"), group, QStringLiteral("ulong"),
                QVariant(QColor(255, 255, 255)), true);
    addProperty(QStringLiteral("security_level"), tr("Security Level"), group, QStringLiteral("ushort"), QVariant(0),
                true);
    addProperty(QStringLiteral("security_mode"), tr("Security Mode"), group, QStringLiteral("uchar"),
                QStringList{ tr("No prompt"), tr("Prompt no permission"), tr("Prompt password window") }, 0, 0,
                false);
    addVarProperty(QStringLiteral("statusvar"), tr("Status variable"), group, QString(), false);
}

QHmiWindow::~QHmiWindow() = default;

// The base version is not called, so a window has no "click" or "buttonup" event.
void QHmiWindow::addAllEvents()
{
    addEvent(QStringLiteral("open"), tr("Open"), QString());
    addEvent(QStringLiteral("close"), tr("Close"), QString());
}

QSize QHmiWindow::minimumSizeHint() const
{
    return QHmiWidget::minimumSizeHint().expandedTo(QSize(16, 16));
}

bool QHmiWindow::saveProperty(QXmlStreamWriter &writer, QString name)
{
    // The writer offers "hascaption" before "centerwnd".
    if (name == QLatin1String("hascaption")) {
        // The reset starts a new number for each save. Nothing is written yet; true merely
        // suppresses the generic element.
        m_style = 0;
        int caption = 0;
        getPropertyValue(name, caption);
        if (caption != 0)
            m_style += CaptionStyle;
        return true;
    }
    if (name == QLatin1String("centerwnd")) {
        int centered = 0;
        getPropertyValue(name, centered);
        if (centered != 0)
            m_style += CenterStyle;
        // Both flags give 1 + 4 = 5; centring alone gives 4.
        writeDomProperty(writer, QStringLiteral("style"), QStringLiteral("ulong"), QString::number(m_style), 0);
        return true;
    }
    return false;
}

bool QHmiWindow::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name != QLatin1String("style"))
        return false;
    bool ok = false;
    qint32 bits = value.toInt(&ok, 10);
    if (!ok)
        bits = 0;
    // Bits are only ever switched on: 4 sets "centerwnd" and leaves "hascaption" as it was. Text
    // that is no number counts as 0 and changes nothing, yet the element is still taken.
    if (bits & CaptionStyle)
        setPropertyValue(QStringLiteral("hascaption"), QVariant(true));
    if (bits & CenterStyle)
        setPropertyValue(QStringLiteral("centerwnd"), QVariant(true));
    return true;
}

void QHmiWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);

    QColor background;
    getPropertyValue(QStringLiteral("bkcolor"), background);
    int left = 0, right = 0, top = 0, bottom = 0;
    getPropertyValue(QStringLiteral("left"), left);
    getPropertyValue(QStringLiteral("right"), right);
    getPropertyValue(QStringLiteral("top"), top);
    getPropertyValue(QStringLiteral("bottom"), bottom);

    // QRect includes both corner points, so left 0 and right 799 give a width of 800. Subtracting
    // left and top moves the area to the widget's own origin.
    const QRect area(QPoint(0, 0), QPoint(right - left, bottom - top));
    painter.fillRect(area, background);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    if (formWindow && formWindow->gridVisible()) {
        // The grid gets an event covering the full area, not just the region being repainted.
        QPaintEvent gridEvent(area);
        formWindow->designerGrid().paint(painter, this, &gridEvent);
    }
}

void QHmiWindow::resizeEvent(QResizeEvent *event)
{
    QHmiWidget::resizeEvent(event);
}
