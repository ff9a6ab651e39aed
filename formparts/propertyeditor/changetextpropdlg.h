#ifndef CHANGETEXTPROPDLG_H
#define CHANGETEXTPROPDLG_H

// The binding of a text property: a number shown as text (integer, float
// or double with its widths), an expression that yields the text, or a
// script. OK builds a new binding, or none when an empty text was
// confirmed; each kind keeps what it showed while the kinds are switched.

#include "bindingdialog.h"

#include <QtCore/QString>

class QHmiDynProperty;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT ChangeTextPropDlg : public BindingDialog
{
    Q_OBJECT
public:
    explicit ChangeTextPropDlg(QWidget *parent = nullptr, QHmiDynProperty *dynProperty = nullptr);
    ~ChangeTextPropDlg() override;

    // 0 integer, 1 float, 2 double, 3 string, 4 script.
    int propType = 0;
    // The result of an accepted OK, null until then; the caller owns it.
    QHmiDynProperty *dynProperty = nullptr;
    QString intExpression;
    QString floatExpression;
    QString doubleExpression;
    QString stringExpression;
    QString script;
    int intWidth = 0;
    int floatIntWidth = 0;
    int floatDecWidth = 2;
    int doubleIntWidth = 0;
    int doubleDecWidth = 2;

public Q_SLOTS:
    void slotChangePropType();
    void accept() override;

private:
    void updateTypePage();
    void showWidths(int integral, int decimals);
    bool readWidth(QLineEdit *edit, const QString &subject, int *width);
    bool scriptChosen() const override;

    QRadioButton *m_expRB;
    QRadioButton *m_scriptRB;
    QStackedWidget *m_textStack;
    QPlainTextEdit *m_scriptEdit;
    QRadioButton *m_intRB;
    QRadioButton *m_floatRB;
    QRadioButton *m_doubleRB;
    QRadioButton *m_stringRB;
    QLineEdit *m_intNumEdit;
    QLineEdit *m_decNumEdit;
    QLineEdit *m_varExpEdit;
    // The texts of the integral and decimal widths of the integer, float
    // and double kinds, as they stood when the kind was left.
    QString m_typedWidths[3][2];
};

} // namespace qdesigner_internal

#endif
