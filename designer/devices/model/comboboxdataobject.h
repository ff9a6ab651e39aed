#ifndef COMBOBOXDATAOBJECT_H
#define COMBOBOXDATAOBJECT_H

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A setting that takes one entry of a fixed list: a row, the text a combo
// box shows for it and the text the device file stores for it. Each kind
// owns two parallel lists (display texts and value texts) shared by all its
// objects. A setter that finds no matching row, or gets a row outside the
// list, leaves the object as it was.
class ComboBoxDataObject : public QObject
{
public:
    virtual QStringList displayList() const = 0;
    virtual QStringList valueList() const = 0;

    int index() const { return m_index; }
    QString displayText() const { return m_display; }
    QString valueText() const { return m_value; }

    // Selects the first row whose value text equals `text` exactly.
    void setByValue(const QString &text);
    // Selects the first row whose display text equals `text` exactly.
    void setByDisplay(const QString &text);
    // Selects row `row` when it lies inside the list.
    void setByIndex(int row);
    // Selects the first row whose untranslated display text equals `text`
    // exactly: for texts of the installation (the driver catalogue's
    // defaults), which do not follow the user's language.
    void setBySourceDisplay(const QString &text);

protected:
    explicit ComboBoxDataObject(QObject *parent = nullptr);
    // Display texts before translation; the display list of the kinds that
    // are not translated.
    virtual QStringList sourceDisplayList() const { return displayList(); }
    // Sets the default row; called by the constructor of each kind.
    void initRow(int row);

private:
    int m_index = 0;
    QString m_display;
    QString m_value;
};

// The lists of a kind come from its static displays() and values(), which
// each kind also offers without an object.
template <typename Kind>
class ComboBoxDataKind : public ComboBoxDataObject
{
public:
    QStringList displayList() const override { return Kind::displays(); }
    QStringList valueList() const override { return Kind::values(); }

protected:
    ComboBoxDataKind(QObject *parent, int defaultRow)
        : ComboBoxDataObject(parent)
    {
        initRow(defaultRow);
    }
};

// A kind whose display texts are its value texts, not translated.
template <typename Kind>
class PlainComboBoxDataKind : public ComboBoxDataKind<Kind>
{
public:
    static const QStringList &values() { return Kind::displays(); }

protected:
    using ComboBoxDataKind<Kind>::ComboBoxDataKind;
};

// A kind whose display texts are translated (in the kind's own context) at
// their first use; the catalogue's texts match their source texts.
template <typename Kind>
class TranslatedComboBoxDataKind : public ComboBoxDataKind<Kind>
{
protected:
    using ComboBoxDataKind<Kind>::ComboBoxDataKind;
    QStringList sourceDisplayList() const override { return Kind::sourceDisplays(); }
};

class SerialPort : public PlainComboBoxDataKind<SerialPort>
{
public:
    explicit SerialPort(QObject *parent = nullptr) : PlainComboBoxDataKind(parent, 0) { }
    static const QStringList &displays();
};

class SerialBaud : public PlainComboBoxDataKind<SerialBaud>
{
public:
    explicit SerialBaud(QObject *parent = nullptr) : PlainComboBoxDataKind(parent, 6) { }
    static const QStringList &displays();
};

class SerialDatabit : public PlainComboBoxDataKind<SerialDatabit>
{
public:
    explicit SerialDatabit(QObject *parent = nullptr) : PlainComboBoxDataKind(parent, 3) { }
    static const QStringList &displays();
};

class SerialStopbit : public PlainComboBoxDataKind<SerialStopbit>
{
public:
    explicit SerialStopbit(QObject *parent = nullptr) : PlainComboBoxDataKind(parent, 0) { }
    static const QStringList &displays();
};

// Parity of a serial line: "None", "Odd", "Even" stored as "0", "1", "2".
class SerialParity : public TranslatedComboBoxDataKind<SerialParity>
{
    Q_OBJECT
public:
    explicit SerialParity(QObject *parent = nullptr) : TranslatedComboBoxDataKind(parent, 0) { }
    static const QStringList &displays();
    static const QStringList &values();
    static QStringList sourceDisplays();
};

// Redundancy role of a link: "Master Link" / "master", "Slave Link" / "slave".
class RedundantType : public TranslatedComboBoxDataKind<RedundantType>
{
    Q_OBJECT
public:
    explicit RedundantType(QObject *parent = nullptr) : TranslatedComboBoxDataKind(parent, 0) { }
    static const QStringList &displays();
    static const QStringList &values();
    static QStringList sourceDisplays();
};

// How the runtime transfers a device data item: row 0 "Cycle Read" / "read",
// 1 "Cycle Write" / "write", 2 "Cycle Read and Single Write" /
// "hmireadwrite", 3 "Single Write" / "hmiwrite".
class DataAccessMode : public TranslatedComboBoxDataKind<DataAccessMode>
{
    Q_OBJECT
public:
    enum Mode { Read = 0, Write = 1, ReadAndSingleWrite = 2, SingleWrite = 3 };

    explicit DataAccessMode(QObject *parent = nullptr) : TranslatedComboBoxDataKind(parent, 0) { }
    static const QStringList &displays();
    static const QStringList &values();
    static QStringList sourceDisplays();

    // The row of a display text, -1 when it is none of them.
    static int indexOfDisplay(const QString &text) { return displays().indexOf(text); }
};

#endif // COMBOBOXDATAOBJECT_H
