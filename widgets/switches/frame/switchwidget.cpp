/*
 * Turns a table of property rows into designer properties, and later turns the values of those
 * properties back into the 32-bit words of a drawing record. A switch class calls declareSwitch
 * from its constructor; its paintEvent calls paintRecord, which runs readRecord just before the
 * drawing routine. The property name ties the two halves together: a row here or in a switch's own
 * table reaches the record through the layout word of the same name. Nothing is cached between
 * paints, so each one reads the properties afresh.
 */
#include "switchwidget.h"

#include <QtCore/QCoreApplication>

#include <cstring>

// The header's extern declaration gives these const arrays external linkage, which C++ would
// otherwise deny them. The bound is written there too, so a new row means changing both places;
// declareSwitch deduces its count from that bound.
const SwitchProperty switchPressReleaseProperties[8] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xD2597D},
    {SwitchProperty::Colour, "presscolor", "Press Color", 0xFFFF00},
    {SwitchProperty::Colour, "releasecolor", "Release Color", 0x00FF00},
    {SwitchProperty::Colour, "shadowcolor1", "Top Shadow Color", 0xF3D3DD},
    {SwitchProperty::Colour, "shadowcolor2", "Bottom Shadow Color", 0x77203A},
    {SwitchProperty::UpDown, "direction", "Button Direction", 0},
    {SwitchProperty::Number, "shadowwidth", "Shadow Width", 6},
};

// The table above without presscolor and releasecolor.
const SwitchProperty switchPlainBevelProperties[6] = {
    {SwitchProperty::Variable, "varname", "Variable Name", 0},
    {SwitchProperty::Colour, "backcolor", "Background Color", 0xD2597D},
    {SwitchProperty::Colour, "shadowcolor1", "Top Shadow Color", 0xF3D3DD},
    {SwitchProperty::Colour, "shadowcolor2", "Bottom Shadow Color", 0x77203A},
    {SwitchProperty::UpDown, "direction", "Button Direction", 0},
    {SwitchProperty::Number, "shadowwidth", "Shadow Width", 6},
};

SwitchWidget::SwitchWidget(QWidget *parent)
    : QHmiWidget(parent)
{
}

bool SwitchWidget::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool SwitchWidget::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void SwitchWidget::declareSwitch(const char *context, const SwitchProperty *properties, int count)
{
    Init();
    // QCoreApplication::translate returns the source text when it finds no translation, so
    // captions fall back to the wording in the table.
    const auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    const QString group = tr("Switch");
    const QString ulong = QStringLiteral("ulong");
    for (int i = 0; i < count; ++i) {
        const SwitchProperty &p = properties[i];
        // The name stays untranslated because readRecord looks the property up by it.
        const QString name = QString::fromLatin1(p.name);
        const QString caption = tr(p.caption);
        switch (p.kind) {
        case SwitchProperty::Variable:
            addVarProperty(name, caption, group, QString(), false);
            break;
        case SwitchProperty::Colour:
            // Splits 0xRRGGBB into its bytes: 0xD2597D gives red 210, green 89 and blue 125.
            addProperty(name, caption, group, ulong,
                        QColor((p.value >> 16) & 0xFF, (p.value >> 8) & 0xFF, p.value & 0xFF), true);
            break;
        case SwitchProperty::Number:
            addProperty(name, caption, group, ulong, static_cast<int>(p.value), true);
            break;
        case SwitchProperty::UpDown:
            // The order of the choices gives the index its meaning: 0 is BUTTON_UP, 1 is
            // BUTTON_DOWN.
            addProperty(name, caption, group, ulong, QStringList{tr("BUTTON_UP"), tr("BUTTON_DOWN")}, 0,
                        static_cast<int>(p.value), true);
            break;
        case SwitchProperty::CloseOpen:
            addProperty(name, caption, group, ulong, QStringList{tr("ClOSE"), tr("OPEN")}, 0,
                        static_cast<int>(p.value), true);
            break;
        }
    }
}

void SwitchWidget::readRecord(const switch_layout_t &layout, void *record) const
{
    QHmiProperty present;
    for (int i = 0; i < layout.count; ++i) {
        const switch_word_t &w = layout.words[i];
        const QString name = QString::fromLatin1(w.name);
        // Only the result of the lookup counts; present is filled but not read.
        if (!getHmiProperty(name, present))
            continue;
        uint32_t word = 0;
        if (w.number) {
            int value = 0;
            getPropertyValue(name, value);
            // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and reads back as -1
            // from an int field.
            word = static_cast<uint32_t>(value);
        } else {
            unsigned int value = 0;
            getPropertyValue(name, value);
            word = value;
        }
        // The offset counts bytes from the start of the record, and four bytes are written
        // whatever the field is, so a layout word must name a 32-bit field.
        std::memcpy(static_cast<char *>(record) + w.offset, &word, sizeof word);
    }
    // The state is passed on without a range check; the drawing routines themselves decide what to
    // do with values other than 0 and 1.
    if (layout.state != SWITCH_NO_STATE) {
        int state = 0;
        getPropertyValue(QStringLiteral("direction"), state);
        switch_put_state(record, &layout, state);
    }
}
