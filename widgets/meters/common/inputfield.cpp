/*
 * Declares the properties shared by input fields, stores the font size in its own form and paints
 * the preview. Derived classes call the declare methods to build their property list; paintField
 * later reads those properties back by name, so it relies on declareBinding, declareEntry and
 * declareFace having run. Saving and loading take over the font size alone and hand the rest back
 * to the caller.
 */
#include "inputfield.h"

#include <QtCore/QCoreApplication>

namespace {
// Shared by declaration, saving, loading and preview, so the four cannot drift apart.
const QString kFontSize = QStringLiteral("fontsize");
}

InputFieldWidget::InputFieldWidget(QWidget *parent)
    : SymbolWidget(parent)
{
}

QString InputFieldWidget::translated(const char *text) const
{
    // metaObject() is virtual, so in a derived class's constructor it already names that class,
    // provided it has Q_OBJECT; in this class's constructor it would still give InputFieldWidget.
    // A text without a translation comes back unchanged.
    return QCoreApplication::translate(metaObject()->className(), text);
}

void InputFieldWidget::declareBinding(const QString &group)
{
    addVarProperty(QStringLiteral("varname"), translated("variable name"), group, QString(), false);
    addProperty(QStringLiteral("color"), translated("color"), group, QStringLiteral("ulong"), QColor(0, 0, 0), true);
}

void InputFieldWidget::declareEntry(const QString &group)
{
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("prompt"), translated("prompt"), group, QStringLiteral("string"),
                translated("Please input"), true);
    addProperty(QStringLiteral("password"), translated("input password"), group, QStringLiteral("uchar"), false,
                true);
    // The order matters: paintField adds 5 to the value, so 0, 1 and 2 become 5, 6 and 7, which
    // are left, right and centred, each with the bit 4 for vertical centring.
    addProperty(QStringLiteral("align"), translated("align"), group, ulong,
                QStringList{translated("Align left"), translated("Align right"), translated("Align center")}, 1, 0,
                true);
    addProperty(kFontSize, translated("fontsize"), group, ulong,
                QStringList{translated("Default"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16"),
                            QStringLiteral("24"), QStringLiteral("48")},
                0, 0, true);
}

void InputFieldWidget::declareFace(const QString &group)
{
    const QString ulong = QStringLiteral("ulong"), uchar = QStringLiteral("uchar");
    addProperty(QStringLiteral("security_level"), translated("security level"), group, QStringLiteral("ushort"), 0,
                false);
    addProperty(QStringLiteral("security_mode"), translated("security handle mode"), group, uchar,
                QStringList{translated("no prompt"), translated("prompt no permission"),
                            translated("prompt password window")},
                0, 0, false);
    // The first entry, opaque, must stay at 0, the value for which paintField draws the face.
    addProperty(QStringLiteral("transparent"), translated("back transparent mode"), group, uchar,
                QStringList{translated("opaque"), translated("transparent")}, 0, 1, true);
    addProperty(QStringLiteral("edgecolor"), translated("edge color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("backcolor"), translated("back color"), group, ulong, QColor(192, 192, 192), true);
    addProperty(QStringLiteral("up_shadow_color"), translated("up shadow color"), group, ulong, QColor(128, 128, 128),
                true);
    addProperty(QStringLiteral("down_shadow_color"), translated("down shadow color"), group, ulong,
                QColor(255, 255, 255), true);
    addProperty(QStringLiteral("shadow_width"), translated("shadow width"), group, ulong, 1, true);
}

bool InputFieldWidget::saveProperty(QXmlStreamWriter &writer, QString name)
{
    // False leaves the property to the ordinary handling; true says it has been written here.
    if (name != kFontSize)
        return false;
    saveFontSizeProperty(writer, name);
    return true;
}

bool InputFieldWidget::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name != kFontSize)
        return false;
    loadFontSizeProperty(name, value);
    return true;
}

void InputFieldWidget::paintField(const char *sample, int length)
{
    SymbolPreview preview(this);
    const _hmi_rect_t rect = preview.rect();
    auto *desc = static_cast<_qt_gui_desc_t *>(preview.gc());
    // The face comes before the text, which it would otherwise cover.
    if (word("transparent") == 0)
        qt_gui_draw_shadow_button(desc, &rect, word("edgecolor"), word("backcolor"), word("up_shadow_color"),
                                  word("down_shadow_color"), word("shadow_width"));
    const _hmi_color_t color = hmi_color_from_word(word("color"));
    hmi_gui_text_ex(desc, rect.x1, rect.y1, rect.x2, rect.y2, sample, length, &color, int(word("align")) + 5, "", 0,
                    0, getFontSize(kFontSize), "");
}
