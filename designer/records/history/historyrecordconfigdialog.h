#ifndef HISTORYRECORDCONFIGDIALOG_H
#define HISTORYRECORDCONFIGDIALOG_H

#include <QtWidgets/QDialog>

class HistoryDialog;
class HistoryRecord;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The settings of one history record: name, minimum period, file location,
// file saving days, index interval, automatic deletion and disk free space.
// It changes no record itself; the caller reads the values after OK.
class HistoryRecordConfigDialog : public QDialog
{
    Q_OBJECT
public:
    // `record` is the record being changed, or null for a new one; the
    // manager's record set is where names must be unique.
    HistoryRecordConfigDialog(QWidget *parent, HistoryRecord *record, HistoryDialog *manager);

    QString name() const;
    QString period() const;
    // "flash" for the inner flash, "cfcard" otherwise (also without a choice).
    QString pathKeyword() const;
    QString remainDays() const;
    QString indexPeriod() const;
    int autoDelete() const;
    QString diskFreeSpace() const;

public slots:
    void okAccept();

private:
    void refuse(const QString &title, const QString &text);
    // Refuses a field its validator does not take; true when refused.
    bool refuseField(const QString &title, QLineEdit *field, const QString &subject);

    HistoryRecord *m_record;
    HistoryDialog *m_manager;
    QLineEdit *m_nameEdit;
    QLineEdit *m_periodEdit;
    QComboBox *m_locationBox;
    QLineEdit *m_daysEdit;
    QLineEdit *m_indexEdit;
    QCheckBox *m_autoDeleteBox;
    QLineEdit *m_diskFreeEdit;
};

#endif // HISTORYRECORDCONFIGDIALOG_H
