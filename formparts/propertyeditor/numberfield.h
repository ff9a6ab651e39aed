#ifndef NUMBERFIELD_H
#define NUMBERFIELD_H

// The number fields of the property editor and of its dialogs, and the one
// rule they keep: what a field takes (whole numbers, or real numbers in the
// C form, within a range), how its text reads, and the message that refuses
// a text it does not take. A field never swallows what is typed: a text
// that is no number, or a number outside the range, stays as it was typed
// until the field is taken (left, Return, OK of its dialog), and is then
// refused with the rule's message.

#include "panelforgecomponents4_global.h"

#include <QtCore/QString>
#include <QtWidgets/QDoubleSpinBox>

class QtProperty;
class QtVariantPropertyManager;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT NumberRule
{
public:
    // A rule that takes nothing; isValid() is false.
    NumberRule() = default;

    static NumberRule wholeNumbers(double minimum, double maximum);
    static NumberRule realNumbers(double minimum, double maximum);
    // What a property of that type word holds on the panel
    // (QHmiNumberRange); a rule that takes nothing for a word that names no
    // number.
    static NumberRule ofType(const QString &typeWord);
    // What a property of a manager takes by its value's type (whole numbers
    // of an int or an unsigned int, real numbers of a double), within its
    // "minimum" and "maximum" attributes; a rule that takes nothing for a
    // value of another type.
    static NumberRule ofProperty(const QtVariantPropertyManager *manager, const QtProperty *property);

    bool isValid() const { return m_valid; }
    bool isInteger() const { return m_integer; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    // The numbers both rules take: whole ones when either takes only whole
    // numbers. Where the ranges do not meet, this rule as it is.
    NumberRule within(const NumberRule &other) const;
    NumberRule within(double minimum, double maximum) const;

    // Reads the text (blanks around it aside): a decimal whole number, or
    // for real numbers a finite number in the C form; true with the value
    // when it is one the rule takes.
    bool read(const QString &text, double *value) const;
    // The text the rule shows for a value: the decimal digits of a whole
    // number, the shortest C form of a real one.
    QString text(double value) const;
    // The message that refuses `text` for the field named `subject`.
    QString refusal(const QString &subject, const QString &text) const;

private:
    bool m_valid = false;
    bool m_integer = true;
    double m_minimum = 0;
    double m_maximum = 0;
};

// The number field of the property tree: a spin box that keeps to its rule.
// Its arrows, keys and wheel step within the rule's range; a typed text is
// taken when the field is left, on Return or before a step, and refused
// there with a message when the rule does not take it (the value shown
// before comes back). A value held from before outside the range (a screen
// file edited by hand) is shown as it is and stays until it is changed.
class PANELFORGECOMPONENTS4_EXPORT NumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget *parent = nullptr);

    void setRule(const NumberRule &rule);
    NumberRule rule() const { return m_rule; }
    // The field's name in its refusals.
    void setSubject(const QString &subject) { m_subject = subject; }
    QString subject() const { return m_subject; }
    // Shows the value, which may lie outside the rule's range.
    void setNumber(double value);

    // Takes what is typed: true when the text is the value shown or one the
    // rule takes; otherwise the text is refused with the rule's message,
    // the value shown before comes back and the answer is false.
    bool takeTypedText();

    QValidator::State validate(QString &text, int &position) const override;
    void fixup(QString &text) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateRange(double value);

    NumberRule m_rule;
    QString m_subject;
    bool m_refusing = false;
};

} // namespace qdesigner_internal

#endif
