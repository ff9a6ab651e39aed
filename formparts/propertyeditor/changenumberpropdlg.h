#ifndef CHANGENUMBERPROPDLG_H
#define CHANGENUMBERPROPDLG_H

// The binding of a number property: an expression typed in one line or a
// script, written into an existing binding on OK.

#include "bindingdialog.h"

#include <QtCore/QString>

class QHmiDynProperty;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT ChangeNumberPropDlg : public BindingDialog
{
    Q_OBJECT
public:
    // The binding is read here and not kept; null for none.
    explicit ChangeNumberPropDlg(QWidget *parent = nullptr, QHmiDynProperty *dynProperty = nullptr);

    // Writes the result into the binding: an expression with an empty type
    // word, or the script with the type word "script" (the other text is
    // left as it was).
    void updateDynProperty(QHmiDynProperty *dynProperty) const;

    QString expression;
    QString script;
    // 0 expression, 1 script.
    int propType = 0;

public Q_SLOTS:
    void slotChangePropType();
    void accept() override;

private:
    bool scriptChosen() const override;

    QRadioButton *m_chkExp;
    QRadioButton *m_chkScript;
    QLineEdit *m_txtExp;
    QPlainTextEdit *m_txtScript;
};

} // namespace qdesigner_internal

#endif
