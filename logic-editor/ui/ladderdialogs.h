// The modal dialogs of the logic editor. Controls carry the numbers of the
// dialog resources as object names ("ctl_1004"; OK "ctl_1", Cancel
// "ctl_2"), so that tests find and answer them.
#ifndef LADDERDIALOGS_H
#define LADDERDIALOGS_H

#include "elementdialogs.h"
#include "projectfiles.h"

#include <QDialog>

#include <string>
#include <vector>

class CImageButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

QString ControlName(int id);

// Frame of every dialog: caption, size in dialog units, dialog font, a
// body and the OK and Cancel image buttons. OK and Cancel, made first, come
// first in focus order: a dialog with text fields gives its first one the
// focus once its body is made (toolwindows::focusFirstField()).
class LadderDialog : public QDialog
{
    Q_OBJECT

public:
    LadderDialog(const QString &caption, int widthUnits, int heightUnits, QWidget *parent);

    CImageButton *okButton() const { return m_ok; }
    CImageButton *cancelButton() const { return m_cancel; }

protected:
    QVBoxLayout *body() const { return m_body; }
    // A caption-less selection button with the browse icon.
    CImageButton *makeBrowseButton(int id);
    QLineEdit *makeEdit(int id, const std::string &text);
    // Texts of the edits as program texts; false (with a message) when one
    // cannot be written in GB2312.
    static bool checkWritable(const QStringList &texts);

private:
    QVBoxLayout *m_body;
    CImageButton *m_ok;
    CImageButton *m_cancel;
};

class VariableSettingDialog : public LadderDialog
{
    Q_OBJECT

public:
    VariableSettingDialog(const std::string &variable, bool monitoring, QWidget *parent = nullptr);
    std::string variable() const;
    void accept() override;

private:
    QLineEdit *m_edit;
};

class ExpressionDialog : public LadderDialog
{
    Q_OBJECT

public:
    ExpressionDialog(const std::string &expression, int typeIndex, bool monitoring, QWidget *parent = nullptr);
    std::string expression() const;
    int typeIndex() const;
    void accept() override;

private:
    QComboBox *m_type;
    QPlainTextEdit *m_edit;
};

class TimingDialog : public LadderDialog
{
    Q_OBJECT

public:
    TimingDialog(const std::string &preset, const std::string &elapsed, int choiceKind, int selected,
                 bool monitoring, QWidget *parent = nullptr);
    std::string preset() const;
    std::string elapsed() const;
    int selected() const;
    void accept() override;

    // The two fixed choice lists.
    static const QStringList &CountingChoices();
    static const QStringList &WaveChoices();

private:
    QLineEdit *m_preset;
    QLineEdit *m_elapsed;
    QComboBox *m_type;
};

class BlockConfigurationDialog : public LadderDialog
{
    Q_OBJECT

public:
    explicit BlockConfigurationDialog(const std::vector<BlockParameter> &parameters, QWidget *parent = nullptr);
    const std::vector<BlockParameter> &parameters() const { return m_parameters; }
    // "Setting": the value edit goes to every record of the name edit.
    void applySetting();

private:
    void rowClicked();

    std::vector<BlockParameter> m_parameters;
    QTreeWidget *m_list;
    QLineEdit *m_name;
    QLineEdit *m_value;
};

class BlockListDialog : public LadderDialog
{
    Q_OBJECT

public:
    explicit BlockListDialog(QWidget *parent = nullptr);
    void accept() override;

    // Where the catalogue is read from (config/fbdtree.xml of the program's
    // folder by default, where the build installs it), and
    // forgetting the catalogue of this run.
    static void SetCataloguePath(const QString &path);
    static void ResetCatalogue();
    static int CatalogueReads();

private:
    QTreeWidget *m_tree;
};

class GridDialog : public LadderDialog
{
    Q_OBJECT

public:
    GridDialog(int length, int width, QWidget *parent = nullptr);
    int length() const { return m_length; }
    int width() const { return m_width; }
    void accept() override;

private:
    QLineEdit *m_lengthEdit;
    QLineEdit *m_widthEdit;
    int m_length;
    int m_width;
};

class SectionDialog : public LadderDialog
{
    Q_OBJECT

public:
    SectionDialog(const std::string &name, const std::string &enableVar, QWidget *parent = nullptr);
    std::string name() const;
    std::string enableVar() const;
    void accept() override;

private:
    QLineEdit *m_name;
    QLineEdit *m_var;
};

class RungDialog : public LadderDialog
{
    Q_OBJECT

public:
    explicit RungDialog(const std::string &name, QWidget *parent = nullptr);
    std::string name() const;
    void accept() override;

private:
    QLineEdit *m_name;
};

class MonitorSettingDialog : public LadderDialog
{
    Q_OBJECT

public:
    MonitorSettingDialog(const std::string &address, int32_t period, QWidget *parent = nullptr);
    std::string address() const;
    int32_t period() const { return m_period; }
    void accept() override;

private:
    QLineEdit *m_address;
    QLineEdit *m_periodEdit;
    int32_t m_period;
};

// "Realtime Database": the databases of the project and of the system.
class VariablePickerDialog : public LadderDialog
{
    Q_OBJECT

public:
    explicit VariablePickerDialog(QWidget *parent = nullptr);
    std::string pickedName() const { return m_result; }
    void accept() override;
    void reject() override;

private:
    void showItem(QTreeWidgetItem *item);
    void addNodes(QTreeWidgetItem *parent, const DatabaseNode &node, const std::string &database);

    std::vector<DatabaseNode> m_databases;
    QTreeWidget *m_tree;
    QTableWidget *m_list;
    std::string m_result;
};

// The variable picker: the qualified name chosen, or empty on Cancel.
std::string PickVariable();

#endif
