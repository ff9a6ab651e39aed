#ifndef PARAMER_H
#define PARAMER_H

#include "managertable.h"
#include "managerwindow.h"
#include "qhmiproject.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;
class QXmlStreamReader;

// The table of the project's parameters, their only store: one row per
// variable of the real-time database, with its database name, its data name
// and its initial value (free text, edited in place). Variables are chosen
// with the real-time database editor's picker.
class ParamNodeTable : public ManagerTable
{
    Q_OBJECT
public:
    enum Column { DatabaseColumn, DataColumn, ValueColumn };

    explicit ParamNodeTable(QWidget *parent = nullptr);

    // Appends a row with the three cells, placed in column order.
    void appendParamer(const QString &database, const QString &data, const QString &value);

public slots:
    void addParamer();
    void deleteParamer();
    void modifyParamer();

protected:
    void addRow() override { addParamer(); }
    void modifyRow() override { modifyParamer(); }
    // The name check: a database and data name another row has is refused
    // with a message and both names of the row emptied.
    bool checkCell(QTableWidgetItem *cell) override;

private slots:
    void getdatabase(int row, int column);

private:
    QHmiRtdbManager *m_rtdbManager;
};

// The parameter manager ("paramer_manager"): a window with the auto-save
// setting (on or off, and a period in milliseconds) above the parameter
// table, kept in "param.xml" in the project directory. The file is written
// when a project is created or saved and read when one is opened. The
// period keeps what is typed; while Auto Save is on, the window does not
// close on a period that is empty or no whole number from 1 up.
class paramer : public ManagerWindow
{
    Q_OBJECT
public:
    explicit paramer(QWidget *parent = nullptr);
    ~paramer() override;

    QString name() override;

    ParamNodeTable *paramTable() const { return m_table; }
    QLineEdit *periodField() const { return m_periodEdit; }
    QCheckBox *autoSaveBox() const { return m_autoSaveBox; }

    void save() override;

public slots:
    void read() override;
    // Closes as the Close button does: refused while Auto Save is on
    // without a period.
    void selectreject();
    // Escape and every other way of closing are held to the same rule.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the message and returns true when Auto Save is on and the
    // period is empty or no whole number from 1 up.
    bool periodRefused();
    void readParams(QXmlStreamReader &reader);

    ParamNodeTable *m_table;
    QLineEdit *m_periodEdit = nullptr;
    QCheckBox *m_autoSaveBox = nullptr;
};

#endif // PARAMER_H
