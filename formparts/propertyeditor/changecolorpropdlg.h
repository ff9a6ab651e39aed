#ifndef CHANGECOLORPROPDLG_H
#define CHANGECOLORPROPDLG_H

// The binding of a colour property: two colours chosen by a digital value,
// colours by limits of an analog value, an expression that yields the
// colour, or a script. OK builds a new binding, or none when an empty text
// was confirmed.

#include "bindingdialog.h"

#include <QtCore/QString>
#include <QtGui/QColor>

class QHmiDynProperty;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT ChangeColorPropDlg : public BindingDialog
{
    Q_OBJECT
public:
    // The binding is only read; null for none.
    explicit ChangeColorPropDlg(QWidget *parent = nullptr, QHmiDynProperty *dynProperty = nullptr);
    ~ChangeColorPropDlg() override;

    // 0 digital, 1 analog, 2 expression, 3 script.
    int propType = 0;
    QString digitExpression;
    QString analogExpression;
    QString expression;
    QString script;
    // The result of an accepted OK, null until then; the caller owns it.
    QHmiDynProperty *dynProperty = nullptr;
    QColor openColor = QColor(Qt::black);
    QColor closeColor = QColor(Qt::black);
    QColor defaultColor = QColor(Qt::black);

public Q_SLOTS:
    void slotChangePropType();
    void slotAddAnalogColor();
    void slotDelAnalogColor();
    void accept() override;

private:
    void updateTypePage();
    void addAnalogRow(const QString &limit, const QColor &color);
    bool scriptChosen() const override;
    QColor colorAt(QTableWidget *table, int row) const;

    QRadioButton *m_digitRB;
    QRadioButton *m_analogRB;
    QRadioButton *m_customdRB;
    QRadioButton *m_scriptRB;
    QLineEdit *m_varExpEdit;
    QStackedWidget *m_colorStack;
    QTableWidget *m_analogColorTable;
    QPlainTextEdit *m_scriptEdit;
    QTableWidget *m_digitColorTable;
};

} // namespace qdesigner_internal

#endif
