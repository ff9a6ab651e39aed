/*
 * Turns a symbol's constant property table into HMI properties and reads single properties back as
 * the 32-bit words a drawing routine takes. A widget's constructor calls declareSymbol once with
 * its table; word() depends on the names declared there.
 */
#include "procsymwidget.h"

#include <QtCore/QCoreApplication>

ProcessSymbolWidget::ProcessSymbolWidget(QWidget *parent)
    : SwitchWidget(parent)
{
}

void ProcessSymbolWidget::declareSymbol(const char *context, const char *group, const SymbolProperty *properties,
                                        int count)
{
    Init();
    // Translates in the caller's context, because this base has no meta-object of its own to
    // supply one.
    const auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    const QString groupText = tr(group);
    const QString ulong = QStringLiteral("ulong");
    for (int i = 0; i < count; ++i) {
        const SymbolProperty &p = properties[i];
        const QString name = QString::fromLatin1(p.name);
        const QString caption = tr(p.caption);
        switch (p.kind) {
        case SymbolProperty::Colour:
            // Unpacks 0xRRGGBB: 0xFFD700 becomes red 255, green 215, blue 0.
            addProperty(name, caption, groupText, ulong,
                        QColor((p.value >> 16) & 0xFF, (p.value >> 8) & 0xFF, p.value & 0xFF), true);
            break;
        case SymbolProperty::Number:
            addProperty(name, caption, groupText, ulong, static_cast<int>(p.value), true);
            break;
        case SymbolProperty::Choice: {
            QStringList choices;
            // A null list gives no choices; otherwise the null entry ends the loop, so a table
            // without it would be read past its end.
            for (const char *const *c = p.choices; c && *c; ++c)
                choices << tr(*c);
            addProperty(name, caption, groupText, ulong, choices, p.base, static_cast<int>(p.value), true);
            break;
        }
        }
    }
}

uint32_t ProcessSymbolWidget::word(const char *name) const
{
    const QString key = QString::fromLatin1(name);
    // Stays 0 if the lookup finds no such property.
    unsigned int value = 0;
    getPropertyValue(key, value);
    // A choice holds the index of its entry; the drawing routine takes the
    // entry's number, as the screen file stores it and the panel reads it.
    QHmiProperty property;
    // With a first number of 1, index 2 yields 3; colours and plain numbers pass unchanged.
    if (getHmiProperty(key, property) && property.kind == QHmiProperty::EnumKind)
        value += static_cast<unsigned int>(property.enumBase);
    return value;
}
