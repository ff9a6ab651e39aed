/*
 * Shows the text in a child label and derives two more values from it when saving. A save of
 * "multilinetext" writes the text, its main colour and the pixel records together; on loading,
 * only the text is taken over here. mainColorWord and renderBitmap both find the main colour
 * through mainColorAt, so the saved colour and the pixels drawn black belong to the same tag.
 */
#include "multilinetext.h"

#include "bitmaprecords.h"

#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtWidgets/QLabel>

namespace {

const QLatin1String kColorTag("color:#");

// The position of the first "color:#" of text, or -1.
qsizetype mainColorAt(const QString &text)
{
    return text.indexOf(kColorTag);
}

} // namespace

MultilineText::MultilineText(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    addProperty(QStringLiteral("multilinetext"), tr("text"), tr("Text display"), QStringLiteral("string"),
                QStringLiteral("text"), false);
    // The label has this widget as its parent, which deletes it.
    m_label = new QLabel(this, Qt::WindowFlags());
}

unsigned int MultilineText::mainColorWord(const QString &text)
{
    const qsizetype at = mainColorAt(text);
    if (at < 0)
        return 0;
    const QString digits = text.mid(at + kColorTag.size(), 6);
    unsigned int word = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const unsigned int component = digits.mid(2 * i, 2).toUInt(&ok, 16);
        // The first pair lands in the low byte: "color:#FF8000" gives 0xFF | 0x80 << 8 = 33023. A
        // pair missing at the end of the text is empty and counts as 0.
        word |= (ok ? component : 0u) << (8 * i);
    }
    return word;
}

QString MultilineText::renderBitmap(const QString &text) const
{
    // A widget without an area (edges given right before left leave it
    // none) shows no pixel.
    if (width() <= 0 || height() <= 0)
        return QString();
    QLabel label(nullptr, Qt::WindowFlags());
    // Rendered at exactly the scanned size, whatever the child label was
    // last given.
    label.setGeometry(0, 0, width(), height());
    // A white background keeps empty areas out of the records, since white pixels get none.
    QPalette palette = label.palette();
    palette.setBrush(QPalette::All, label.backgroundRole(), QBrush(Qt::white, Qt::SolidPattern));
    label.setPalette(palette);

    QString shown = text;
    const qsizetype at = mainColorAt(text);
    // Every occurrence of the main colour's tag turns black, so its pixels take the short record
    // form; other colours keep their own.
    if (at >= 0)
        shown.replace(text.mid(at, kColorTag.size() + 6), QStringLiteral("color:#000000"));
    label.setAlignment(Qt::AlignTop);
    label.setText(shown);

    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return wp::bitmapRecordString(image, width(), height());
}

bool MultilineText::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (name != QLatin1String("multilinetext"))
        return false;
    QString value;
    getPropertyValue(name, value);
    const QString string = QStringLiteral("string");
    // The length counts UTF-8 bytes plus one, so "é" gives 3.
    writeDomProperty(writer, name, string, value, int(value.toUtf8().size()) + 1);
    // An empty text still writes all three properties, with a bitmap length of 0 rather than 1.
    if (value.isEmpty()) {
        writeDomProperty(writer, QStringLiteral("color"), QStringLiteral("ulong"), QStringLiteral("0"), 0);
        writeDomProperty(writer, QStringLiteral("bitmap"), string, QString(), 0);
        return true;
    }
    writeDomProperty(writer, QStringLiteral("color"), QStringLiteral("ulong"), QString::number(mainColorWord(value)),
                     0);
    const QString bitmap = renderBitmap(value);
    writeDomProperty(writer, QStringLiteral("bitmap"), string, bitmap, int(bitmap.size()) + 1);
    return true;
}

bool MultilineText::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name == QLatin1String("multilinetext")) {
        setPropertyValue(name, value);
        return true;
    }
    // Rebuilt from the text at every save.
    return name == QLatin1String("bitmap");
}

void MultilineText::paintEvent(QPaintEvent *)
{
    QString value;
    getPropertyValue(QStringLiteral("multilinetext"), value);
    m_label->setGeometry(0, 0, width(), height());
    m_label->setAlignment(Qt::AlignTop);
    m_label->setText(value);
}
