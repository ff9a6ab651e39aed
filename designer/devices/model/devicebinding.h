#ifndef DEVICEBINDING_H
#define DEVICEBINDING_H

#include <QtCore/QString>

class DeviceData;

// Where a real-time variable is read and written in a controller: the link,
// the device on it, the device's data type (area), the group, the address
// and the access mode's display text. The real-time database editor shows
// it in its IO column as the six fields joined by ";".
class DeviceBinding
{
public:
    QString link;
    QString device;
    QString type;
    QString group;
    QString address;
    QString mode;

    // The fields of a binding text in order; missing ones stay empty and
    // any beyond the sixth are not read.
    static DeviceBinding parse(const QString &text);
    // The binding of a device data item on `link` and `device`.
    static DeviceBinding of(const QString &link, const QString &device, const DeviceData &data);

    // The six fields joined by ";"; the empty text when every field is empty.
    QString text() const;
    bool isEmpty() const;

    // Gives `data` the area, group, address and access mode.
    void applyTo(DeviceData *data) const;

    bool operator==(const DeviceBinding &other) const;
    bool operator!=(const DeviceBinding &other) const { return !(*this == other); }
};

#endif // DEVICEBINDING_H
