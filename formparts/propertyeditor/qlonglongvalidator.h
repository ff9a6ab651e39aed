#ifndef QLONGLONGVALIDATOR_H
#define QLONGLONGVALIDATOR_H

// Validators for text fields that take 64-bit integers in decimal.

#include "panelforgecomponents4_global.h"

#include <QtGui/QValidator>

#include <limits>

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT QLongLongValidator : public QValidator
{
    Q_OBJECT
    Q_PROPERTY(qlonglong bottom READ bottom WRITE setBottom)
    Q_PROPERTY(qlonglong top READ top WRITE setTop)
public:
    explicit QLongLongValidator(QObject *parent = nullptr);
    QLongLongValidator(qlonglong bottom, qlonglong top, QObject *parent = nullptr);

    // Neither the text nor the position is changed.
    QValidator::State validate(QString &input, int &position) const override;

    virtual void setRange(qlonglong bottom, qlonglong top);
    void setBottom(qlonglong bottom);
    void setTop(qlonglong top);

    qlonglong bottom() const { return m_bottom; }
    qlonglong top() const { return m_top; }

private:
    qlonglong m_bottom = std::numeric_limits<qlonglong>::min();
    qlonglong m_top = std::numeric_limits<qlonglong>::max();
};

// Unsigned numbers: no sign is accepted, and a number outside the range is
// invalid (never intermediate).
class PANELFORGECOMPONENTS4_EXPORT QULongLongValidator : public QValidator
{
    Q_OBJECT
    Q_PROPERTY(qulonglong bottom READ bottom WRITE setBottom)
    Q_PROPERTY(qulonglong top READ top WRITE setTop)
public:
    explicit QULongLongValidator(QObject *parent = nullptr);
    QULongLongValidator(qulonglong bottom, qulonglong top, QObject *parent = nullptr);

    QValidator::State validate(QString &input, int &position) const override;

    virtual void setRange(qulonglong bottom, qulonglong top);
    void setBottom(qulonglong bottom);
    void setTop(qulonglong top);

    qulonglong bottom() const { return m_bottom; }
    qulonglong top() const { return m_top; }

private:
    qulonglong m_bottom = 0;
    qulonglong m_top = std::numeric_limits<qulonglong>::max();
};

} // namespace qdesigner_internal

#endif
