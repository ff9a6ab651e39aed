#ifndef BLOCK_H
#define BLOCK_H

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class BlockRecord;
class FunctionBlockCatalog;
struct FunctionBlockEntry;
class QComboBox;
class QGroupBox;
class QHmiRtdbManager;
class QLabel;
class QLineEdit;
class QPushButton;
class blockDialog;

// The form of the function-block editor: the block's name, its group and
// catalogue entry, its enable variable and twelve parameter rows, each a
// label, a read-only field filled by the variable picker and a button that
// runs the picker.
struct BlockForm {
    static const int ParamRows = 12;

    QGroupBox *blockgroupBox;
    QLabel *namelabel;
    QLineEdit *namelineEdit;
    QLabel *typlelabel;
    QComboBox *typecomboBox;
    QLabel *subtypelabel;
    QComboBox *subcomboBox;
    QLabel *variablelabel;
    QLineEdit *variablelineEdit;
    QPushButton *viewButton;
    QGroupBox *datagroupBox;
    QLabel *paramLabels[ParamRows];
    QLineEdit *paramEdits[ParamRows];
    QPushButton *viewButtons[ParamRows];
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The function-block editor "Function Block Configuration": names one
// block, chooses its group and catalogue entry and binds its enable input
// and its parameters to variables of the real-time database. It never
// changes a block itself: its owner reads the fields after it was
// accepted. OK requires a name that no other block of the owner has and a
// chosen group.
class block : public QDialog
{
    Q_OBJECT
public:
    // `record` is the block being configured, or null for a new one.
    block(blockDialog *owner, BlockRecord *record = nullptr);
    ~block() override;

    const BlockForm &form() const { return m_form; }

    QString blockName() const;
    int groupPosition() const;
    int entryPosition() const;
    QString enableVariable() const;
    // The texts of the parameter rows, in row order.
    QStringList paramTexts() const;

public slots:
    void okaccept();
    void choose(int type);
    void subtype(int type);
    void dirview();
    void dirview1();
    void dirview2();
    void dirview3();
    void dirview4();
    void dirview5();
    void dirview6();
    void dirview7();
    void dirview8();
    void dirview9();
    void dirview10();
    void dirview11();
    void dirview12();

protected:
    void changeEvent(QEvent *event) override;

private:
    void pickInto(QLineEdit *field);
    void pickParam(int row);
    // Labels the rows with the entry's parameter names and hides the rows
    // beyond them; without an entry every row is hidden.
    void showParamRows(const FunctionBlockEntry *entry);
    const FunctionBlockEntry *currentEntry() const;

    BlockForm m_form;
    const FunctionBlockCatalog *m_catalog;
    QList<QLabel *> m_labels;
    QList<QLineEdit *> m_edits;
    QList<QPushButton *> m_buttons;
    QHmiRtdbManager *m_rtdbManager;
    BlockRecord *m_record;
    blockDialog *m_owner;
};

#endif // BLOCK_H
