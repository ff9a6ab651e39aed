#ifndef RTDBDATATYPE_H
#define RTDBDATATYPE_H

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QValidator;
class QRegularExpressionValidator;

// A data type of the real-time database: the rules for a variable's length
// and initial value. Both stay text in the model; the rules only accept or
// refuse text.
class RtdbDataType
{
public:
    virtual bool isLengthFixed() const = 0;
    virtual QString defaultLength() const = 0;
    virtual QString defaultValue() const = 0;
    virtual QValidator *lengthValidator() const;
    virtual QValidator *valueValidator() const;
    virtual bool checkLength(const QString &length) const;
    virtual bool checkValue(const QString &value) const;

protected:
    RtdbDataType() = default;
    ~RtdbDataType() = default; // type objects are deleted as toolkit objects
    RtdbDataType(const RtdbDataType &) = delete;
    RtdbDataType &operator=(const RtdbDataType &) = delete;

    QValidator *m_valueValidator = nullptr; // null: any text
};

// Common ground of the eleven types: what a type answers comes from its row
// of the type table.
class RtdbTableDataType : public RtdbDataType, public QObject
{
public:
    bool isLengthFixed() const override;
    QString defaultLength() const override;
    QString defaultValue() const override;
    QValidator *lengthValidator() const override;
    bool checkLength(const QString &length) const override;
    ~RtdbTableDataType() override;

protected:
    RtdbTableDataType(int index, QObject *parent);

private:
    int m_index;
    QRegularExpressionValidator *m_lengthValidator = nullptr; // "bit", "string", "array"
};

#define PF_RTDB_DATA_TYPE(Class, Index)                                          \
    class Class final : public RtdbTableDataType                                 \
    {                                                                            \
    public:                                                                      \
        explicit Class(QObject *parent) : RtdbTableDataType(Index, parent) { }  \
        ~Class() override = default;                                             \
    };

PF_RTDB_DATA_TYPE(RtdbBitDataType, 0)
PF_RTDB_DATA_TYPE(RtdbCharDataType, 1)
PF_RTDB_DATA_TYPE(RtdbUcharDataType, 2)
PF_RTDB_DATA_TYPE(RtdbShortDataType, 3)
PF_RTDB_DATA_TYPE(RtdbUshortDataType, 4)
PF_RTDB_DATA_TYPE(RtdbLongDataType, 5)
PF_RTDB_DATA_TYPE(RtdbUlongDataType, 6)
PF_RTDB_DATA_TYPE(RtdbFloatDataType, 7)
PF_RTDB_DATA_TYPE(RtdbDoubleDataType, 8)
PF_RTDB_DATA_TYPE(RtdbStringDataType, 9)
PF_RTDB_DATA_TYPE(RtdbArrayDataType, 10)

#undef PF_RTDB_DATA_TYPE

// The process-wide factory of the data types. Index, keyword and display name
// of a type are one row of the type table; the index is the position in every
// type list the editor shows.
class RtdbDataTypeFactory : public QObject
{
    Q_OBJECT
public:
    static constexpr int TypeCount = 11;

    static RtdbDataTypeFactory *instance();

    // The type object of a keyword ("bit" ... "array"), made on the first
    // request and the same object afterwards; null for any other text.
    RtdbDataType *dataType(const QString &keyword);

    QString keywordAt(int index) const;
    QString displayNameAt(int index) const;
    int indexOfDisplayName(const QString &displayName) const;
    int indexOfKeyword(const QString &keyword) const;
    QString keywordOf(const QString &displayName) const;
    QString displayNameOf(const QString &keyword) const;

    QStringList keywords() const { return m_keywords; }
    QStringList displayNames() const { return m_displayNames; }

private:
    RtdbDataTypeFactory();

    RtdbDataType *m_types[TypeCount] = {};
    QStringList m_displayNames;
    QStringList m_keywords;
};

#endif // RTDBDATATYPE_H
