#ifndef REALTIMEDATACONFIGDIALOG_H
#define REALTIMEDATACONFIGDIALOG_H

#include <QtWidgets/QDialog>

class QGridLayout;
class QHmiRtdbManager;
class QLineEdit;
class QPushButton;
class RealTimeDataLog;
class RealTimeDataRecordDialog;

// What the two data-log dialogs share: name, default period, period and
// control variables picked from the real-time database, and the log size.
// The dialog changes no log; the manager reads the fields after OK. The
// period and the size keep what is typed; OK refuses one that is no whole
// number from 1 up with a message naming it.
class RealTimeLogConfigDialog : public QDialog
{
    Q_OBJECT
public:
    QString logName() const;
    QString period() const;
    QString periodVariable() const;
    QString controlVariable() const;
    QString logSize() const;

protected:
    RealTimeLogConfigDialog(RealTimeDataRecordDialog *manager, RealTimeDataLog *log,
                            QHmiRtdbManager *rtdbManager, QWidget *parent);

    QGridLayout *grid() const { return m_grid; }
    QPushButton *pickerButton(QWidget *parent);
    // The checks of both dialogs; shows the first failure and returns false.
    bool checkCommonFields();
    void warn(const QString &text);

    QHmiRtdbManager *m_rtdbManager;

private slots:
    void okAccept();
    void cancelAccept();
    void periodVariableView();
    void controlVariableView();

private:
    virtual bool checkFields() { return checkCommonFields(); }

    QLineEdit *m_nameEdit;
    QLineEdit *m_periodEdit;
    QLineEdit *m_periodVarEdit;
    QLineEdit *m_controlVarEdit;
    QLineEdit *m_sizeEdit;
    QGridLayout *m_grid;
    RealTimeDataRecordDialog *m_manager;
    bool m_newLog;
    QString m_oldName;
};

// A data log: chosen data items.
class RealTimeDataConfigDialog : public RealTimeLogConfigDialog
{
    Q_OBJECT
public:
    RealTimeDataConfigDialog(RealTimeDataRecordDialog *manager, RealTimeDataLog *log,
                             QHmiRtdbManager *rtdbManager, QWidget *parent = nullptr);
};

// A whole-database log: adds the database.
class RealTimeDatabaseConfigDialog : public RealTimeLogConfigDialog
{
    Q_OBJECT
public:
    RealTimeDatabaseConfigDialog(RealTimeDataRecordDialog *manager, RealTimeDataLog *log,
                                 QHmiRtdbManager *rtdbManager, QWidget *parent = nullptr);

    QString databaseName() const;

private slots:
    void databaseNameView();

private:
    bool checkFields() override;

    QLineEdit *m_databaseEdit;
};

#endif // REALTIMEDATACONFIGDIALOG_H
