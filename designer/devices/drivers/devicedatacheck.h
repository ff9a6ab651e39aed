#ifndef DEVICEDATACHECK_H
#define DEVICEDATACHECK_H

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

class DeviceData;
class DeviceDriver;

// Checks the device data of one device before the designer takes them:
// every item has its fields filled in; and, when the device's driver offers
// its address operations, the driver accepts every binding, no real-time
// variable is read cyclically from two addresses and no address is written
// cyclically from two variables. It never changes an item.
//
// What the driver says an area holds (its data type and element size)
// decides which real-time variables it takes: a bit area bit variables, an
// integer area integer variables of its size, a floating-point area
// floating-point variables of its size. Texts and arrays, and variables
// whose type the real-time database editor does not tell, are not tested.
class DeviceDataCheck : public QObject
{
    Q_OBJECT
public:
    // `linkKind` is the kind keyword of the device's link: the driver then
    // serves only the areas the driver catalogue offers on it (DeviceDriver).
    DeviceDataCheck(const QString &driverName, QList<DeviceData *> *items, const QString &linkKind = QString());
    ~DeviceDataCheck() override;

    // True when every item passes; on the first fault false with message()
    // and errorRow() set. With `judged`, only the faults of those rows
    // count: another row that breaks a rule by itself is passed over (and
    // takes no part in the rest of the check), and a clash of two rows
    // counts when one of them is judged, errorRow() being that one. Run
    // once per object.
    bool check(bool groupOptional, const QSet<int> *judged = nullptr);

    QString message() const { return m_message; }
    int errorRow() const { return m_errorRow; }

private:
    // The controller element an item names: its area type and element
    // address as the driver parses them. Two texts naming the same element
    // (with or without leading zeros) clash; two that merely join to the
    // same text do not.
    using ElementKey = QPair<int, int>;

    bool checkFields(const DeviceData &item, bool groupOptional);
    // False with the message set when the area cannot hold the item's
    // variable.
    bool checkType(const DeviceDriver &driver, const DeviceData &item, int areaType, int row);
    // The row of the earlier item the item at `row` clashes with (the
    // message set), or -1 when it takes its place.
    int checkRead(int row, ElementKey key);
    int checkWrite(int row, ElementKey key);
    static QString keyText(const DeviceData &item);
    void setDuplicate(const DeviceData &item, const DeviceData &listed);
    void setConflict(const DeviceData &item, const DeviceData &listed);

    QString m_driverName;
    QString m_linkKind;
    QList<DeviceData *> *m_items;
    // The first cyclically read item of each variable, and the first
    // cyclically written item of each element, with its element.
    // (by row).
    QHash<QString, QPair<int, ElementKey>> m_reads;
    QHash<ElementKey, int> m_writes;
    QString m_message;
    int m_errorRow = -1;
};

#endif // DEVICEDATACHECK_H
