#ifndef RTDBVALIDATOR_H
#define RTDBVALIDATOR_H

#include <QtGui/QValidator>

#include <limits>

class QRegularExpressionValidator;

// Integer input of a variable's initial value: decimal, or hexadecimal with
// the prefix "0x" or "0X", within a signed 32-bit range.
class RtdbIntValidator : public QValidator
{
    Q_OBJECT
public:
    explicit RtdbIntValidator(QObject *parent = nullptr);
    RtdbIntValidator(qint32 bottom, qint32 top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    virtual void setRange(qint32 bottom, qint32 top);
    void setBottom(qint32 bottom) { setRange(bottom, m_top); }
    void setTop(qint32 top) { setRange(m_bottom, top); }
    qint32 bottom() const { return m_bottom; }
    qint32 top() const { return m_top; }

private:
    qint32 m_bottom = std::numeric_limits<qint32>::min();
    qint32 m_top = std::numeric_limits<qint32>::max();
};

// The same for an unsigned 32-bit range; a minus sign is never accepted.
class RtdbUIntValidator : public QValidator
{
    Q_OBJECT
public:
    explicit RtdbUIntValidator(QObject *parent = nullptr);
    RtdbUIntValidator(quint32 bottom, quint32 top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    virtual void setRange(quint32 bottom, quint32 top);
    void setBottom(quint32 bottom) { setRange(bottom, m_top); }
    void setTop(quint32 top) { setRange(m_bottom, top); }
    quint32 bottom() const { return m_bottom; }
    quint32 top() const { return m_top; }

private:
    quint32 m_bottom = 0;
    quint32 m_top = std::numeric_limits<quint32>::max();
};

// The shared validator of variable names: one or more CJK ideographs
// (U+4E00 to U+9FA5), underscores, ASCII letters, digits or full stops.
QRegularExpressionValidator *dataNameValidator();

// Whether the name validator accepts the whole text.
bool isValidDataName(const QString &name);

// Whether the character is one that the name validator takes, for readers
// that look for where a name ends in a longer text.
bool isDataNameCharacter(QChar c);

#endif // RTDBVALIDATOR_H
