/*
 * Shows one of eight text states in the designer and turns each state's font into screen-file
 * elements and back. The constructor declares a font, colour, text and alignment for each state,
 * and state() gathers them for painting and for rendering. Saving a font writes its attributes one
 * by one, then the pixel records of that state's text; loading puts the attributes together again
 * in m_readFont. Both directions rely on the name suffix that stateSuffix makes and stateOf reads.
 */
#include "bmptext.h"

#include "bitmaprecords.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <climits>
#include <cstdlib>

namespace {

// State 0 keeps the bare name: "font" for state 0, "font3" for state 3.
QString stateName(const char *base, int state)
{
    return QLatin1String(base) + bmptext::stateSuffix(state);
}

// The area the text is drawn in: one pixel narrower and lower than the
// widget.
QRect textArea(const QWidget *widget)
{
    // QRect counts both corner points as inside, so a widget 100 wide gives x from 0 to 98, which
    // is 99 pixels.
    return QRect(QPoint(0, 0), QPoint(widget->width() - 2, widget->height() - 2));
}

} // namespace

bmptext::bmptext(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Text display");
    addProperty(QStringLiteral("index"), tr("current index"), group, QStringLiteral("uchar"), 0, true);
    const QStringList alignments{tr("Align left"), tr("Align right"), tr("Align center")};
    // Captions count from 1 but names from 0: the property "font2" gets the caption number 3.
    for (int n = 0; n < StateCount; ++n) {
        const QString number = QString::number(n + 1);
        addProperty(stateName("font", n), tr("font") + number, group, QStringLiteral("font"), QFont(), false);
        addProperty(stateName("color", n), tr("color") + number, group, QStringLiteral("ulong"), QColor(0, 0, 0),
                    false);
        addProperty(stateName("text", n), tr("text") + number, group, QStringLiteral("string"),
                    n == 0 ? QStringLiteral("text") : QString(), false);
        // The 1 is the base added to the choice index in the file, the 0 the index chosen at
        // first. Reading the property gives the plain index, which textFlags takes.
        addProperty(stateName("align", n), tr("align") + number, group, QStringLiteral("ulong"), alignments, 1, 0,
                    false);
    }
}

QString bmptext::stateSuffix(int state)
{
    return state == 0 ? QString() : QString::number(state);
}

// One digit is read: "fontname3" gives 3, but a suffix of 10 would give 0, so StateCount must not
// go beyond 10.
int bmptext::stateOf(const QString &name)
{
    if (name.isEmpty())
        return 0;
    const QChar last = name.back();
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') ? last.unicode() - '0' : 0;
}

int bmptext::textFlags(int align)
{
    switch (align) {
    case 0:
        return Qt::AlignLeft | Qt::TextWordWrap;
    case 1:
        return Qt::AlignRight | Qt::TextWordWrap;
    case 2:
        return Qt::AlignHCenter | Qt::TextWordWrap;
    default:
        return Qt::TextWordWrap;
    }
}

bmptext::State bmptext::state(int n) const
{
    State s;
    getPropertyValue(stateName("font", n), s.font);
    getPropertyValue(stateName("color", n), s.color);
    getPropertyValue(stateName("text", n), s.text);
    getPropertyValue(stateName("align", n), s.align);
    return s;
}

QString bmptext::renderBitmap(int n) const
{
    // A QImage without any area cannot be painted on.
    if (width() <= 0 || height() <= 0)
        return QString();
    const State s = state(n);
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.setFont(s.font);
    // Same area and flags as in paintEvent, so that lines break alike; the state's colour is left
    // out.
    painter.drawText(textArea(this), textFlags(s.align), s.text);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    return wp::bitmapRecordString(image, width(), height());
}

bool bmptext::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (!name.startsWith(QLatin1String("font")))
        return false;
    const int state = stateOf(name);
    QFont font;
    getPropertyValue(name, font);
    const QString string = QStringLiteral("string");
    const QString family = font.family();
    const bool italic = font.style() == QFont::StyleItalic || font.style() == QFont::StyleOblique;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The length counts UTF-8 bytes and a terminator: "Arial" gives 6.
    writeDomProperty(writer, stateName("fontname", state), string, family, int(family.toUtf8().size()) + 1);
    writeDomProperty(writer, stateName("pointsize", state), QStringLiteral("long"),
                     QString::number(font.pointSize()), 0);
    // Just two weights are stored, so a demi-bold font comes back as normal.
    writeDomProperty(writer, stateName("fontweight", state), QStringLiteral("long"),
                     font.weight() == QFont::Bold ? QStringLiteral("700") : QStringLiteral("400"), 0);
    writeDomProperty(writer, stateName("fontitalic", state), QStringLiteral("uchar"), flag(italic), 0);
    writeDomProperty(writer, stateName("fontunderline", state), QStringLiteral("uchar"), flag(font.underline()), 0);
    writeDomProperty(writer, stateName("fontstrikeout", state), QStringLiteral("uchar"), flag(font.strikeOut()), 0);
    const QString bitmap = renderBitmap(state);
    writeDomProperty(writer, stateName("bitmap", state), string, bitmap, int(bitmap.size()) + 1);
    return true;
}

// Each element changes one attribute of m_readFont, which is not cleared between states; the next
// state's elements replace its attributes one by one.
bool bmptext::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    const auto is = [&name](const char *prefix) { return name.startsWith(QLatin1String(prefix)); };
    if (is("fontname")) {
        m_readFont.setFamily(value);
    } else if (is("fontheight")) {
        // A height in pixels at 96 dots per inch; negative for the height
        // of the characters without their leading.
        const qint64 height = value.toLongLong();
        // The bounds keep 72 * height within 64 bits and the points within an int. A height of -16
        // gives 12 points; a height of 1 gives 0, which leaves the size unchanged.
        if (height >= -INT_MAX && height <= INT_MAX) {
            const qint64 points = std::llabs(72 * height / 96);
            if (points > 0)
                m_readFont.setPointSize(int(points));
        }
    } else if (is("pointsize")) {
        const int points = value.toInt();
        // Text that is not a number reads as 0 and is skipped, as setPointSize needs a positive
        // size.
        if (points > 0)
            m_readFont.setPointSize(points);
    } else if (is("fontweight")) {
        m_readFont.setWeight(value.toInt() == 700 ? QFont::Bold : QFont::Normal);
    } else if (is("fontitalic")) {
        m_readFont.setStyle(value.toInt() != 0 ? QFont::StyleItalic : QFont::StyleNormal);
    } else if (is("fontunderline")) {
        m_readFont.setUnderline(value.toInt() != 0);
    } else if (is("fontstrikeout")) {
        m_readFont.setStrikeOut(value.toInt() != 0);
    } else if (is("bitmap")) {
        return true;   // rebuilt from the state at every save
    } else {
        return false;
    }
    // The suffix picks the target: "fontweight2" updates the property "font2".
    setPropertyValue(stateName("font", stateOf(name)), m_readFont);
    return true;
}

void bmptext::paintEvent(QPaintEvent *)
{
    int index = 0;
    getPropertyValue(QStringLiteral("index"), index);
    const State s = state(index);
    QPainter painter(this);
    painter.setPen(s.color);
    painter.setFont(s.font);
    painter.drawText(textArea(this), textFlags(s.align), s.text);
}
