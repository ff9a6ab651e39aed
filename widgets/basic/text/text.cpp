/*
 * Previews one text by passing its stored colour, alignment, bytes and font size to
 * hmi_gui_text_ex through a descriptor of widget and painter. In saving and loading "fontsize" is
 * the exception: it goes through a matching pair of helpers, while the other names just get a
 * false return.
 */
#include "text.h"

#include "guibridge.h"

#include <QtGui/QPainter>

text::text(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("text");
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("color"), tr("color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("text"), tr("text"), group, QStringLiteral("string"), QStringLiteral("text"), true);
    addProperty(QStringLiteral("align"), tr("align"), group, ulong,
                QStringList{tr("Align left"), tr("Align right"), tr("Align center")}, 1, 0, true);
    addProperty(QStringLiteral("fontsize"), tr("fontsize"), group, ulong,
                QStringList{tr("Default"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16"),
                            QStringLiteral("24"), QStringLiteral("48")},
                0, 0, true);
}

bool text::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (name != QLatin1String("fontsize"))
        return false;
    saveFontSizeProperty(writer, name);
    return true;
}

bool text::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name != QLatin1String("fontsize"))
        return false;
    loadFontSizeProperty(name, value);
    return true;
}

void text::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The descriptor points at the local painter, so it must not outlive this call.
    _qt_gui_desc_t desc = {this, &painter};
    unsigned int colorWord = 0;
    // The length passed on below counts bytes, not characters.
    QByteArray bytes;
    int align = 0;
    getPropertyValue(QStringLiteral("color"), colorWord);
    getPropertyValue(QStringLiteral("text"), bytes);
    // The value is the zero-based list position: "Align center" reads as 2 and becomes 3 in the
    // call.
    getPropertyValue(QStringLiteral("align"), align);
    const _hmi_color_t color = hmi_color_from_word(colorWord);
    // Alignment codes of the drawing library: 1 left, 2 right, 3 centred.
    hmi_gui_text_ex(&desc, 0, 0, width() - 1, height() - 1, bytes.constData(), int(bytes.size()), &color, align + 1,
                    "", 0, 0, getFontSize(QStringLiteral("fontsize")), "");
}
