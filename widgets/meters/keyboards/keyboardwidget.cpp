/*
 * Gives the keyboard widgets of the designer their common properties and the prompt shown in the
 * preview. declareKeyboard adds three colours and two font sizes through addProperty; the two
 * font-size names are also the ones that saveProperty and loadProperty accept and hand to the
 * font-size helpers. For other names both return false with nothing written or read, so a caller
 * can tell that the property was not taken.
 */
#include "keyboardwidget.h"

#include <QtCore/QCoreApplication>

#include <cstring>

namespace {
const QString kKeyFontSize = QStringLiteral("keyfontsize");
const QString kEditFontSize = QStringLiteral("editboxfontsize");
} // namespace

KeyboardWidget::KeyboardWidget(QWidget *parent)
    : SymbolWidget(parent)
{
}

void KeyboardWidget::declareKeyboard(const QString &group)
{
    // metaObject() is virtual, so the class name, and with it the translation context, is that of
    // the derived widget, provided that class has its own Q_OBJECT.
    const char *context = metaObject()->className();
    const auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    const QStringList sizes{tr("Default"), tr("8"), tr("12"), tr("16"), tr("24"), tr("48")};
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("backcolor"), tr("Background Color"), group, ulong, QVariant(QColor(192, 192, 192)),
                true);
    addProperty(QStringLiteral("textcolor"), tr("Text Color"), group, ulong, QVariant(QColor(0, 0, 0)), true);
    addProperty(QStringLiteral("keycolor"), tr("Key Color"), group, ulong, QVariant(QColor(192, 192, 192)), true);
    addProperty(kKeyFontSize, tr("Key Font Size"), group, ulong, sizes, 0, 0, true);
    addProperty(kEditFontSize, tr("Editbox Font Size"), group, ulong, sizes, 0, 0, true);
}

bool KeyboardWidget::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (name != kKeyFontSize && name != kEditFontSize)
        return false;
    saveFontSizeProperty(writer, name);
    return true;
}

bool KeyboardWidget::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name != kKeyFontSize && name != kEditFontSize)
        return false;
    loadFontSizeProperty(name, value);
    return true;
}

void KeyboardWidget::previewPrompt(char *prompt, int size) const
{
    const QByteArray text = QCoreApplication::translate(metaObject()->className(), "Please input").toUtf8();
    // One byte is kept for the NUL, so size must be at least 1.
    const int n = qMin(int(text.size()), size - 1);
    std::memcpy(prompt, text.constData(), size_t(n));
    prompt[n] = '\0';
}
