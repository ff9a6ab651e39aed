/*
 * Converts a variable's binding between its text of six fields, its separate fields and a device
 * data item. The access mode travels as display text, so it follows the user's language, unlike
 * the value text in the device file. Applying a binding leaves out link and device, which belong
 * to the item's place in the tree.
 */
#include "devicebinding.h"

#include "devicemodel.h"

#include <QtCore/QStringList>

namespace {

const QLatin1Char separator(';');

} // namespace

DeviceBinding DeviceBinding::parse(const QString &text)
{
    // Empty parts hold their place: "a;;b" gives an empty device and type "b".
    const QStringList fields = text.split(separator, Qt::KeepEmptyParts);
    return { fields.value(0), fields.value(1), fields.value(2), fields.value(3), fields.value(4), fields.value(5) };
}

DeviceBinding DeviceBinding::of(const QString &link, const QString &device, const DeviceData &data)
{
    return { link, device, data.type, data.group, data.address, data.mode.displayText() };
}

QString DeviceBinding::text() const
{
    // Joining six empty fields would give ";;;;;" instead of an empty text.
    if (isEmpty())
        return QString();
    return QStringList{ link, device, type, group, address, mode }.join(separator);
}

bool DeviceBinding::isEmpty() const
{
    return link.isEmpty() && device.isEmpty() && type.isEmpty() && group.isEmpty() && address.isEmpty()
            && mode.isEmpty();
}

void DeviceBinding::applyTo(DeviceData *data) const
{
    data->type = type;
    data->group = group;
    data->address = address;
    // A text that is no known mode leaves the item's former mode.
    data->mode.setByDisplay(mode);
}

bool DeviceBinding::operator==(const DeviceBinding &other) const
{
    return link == other.link && device == other.device && type == other.type && group == other.group
            && address == other.address && mode == other.mode;
}
