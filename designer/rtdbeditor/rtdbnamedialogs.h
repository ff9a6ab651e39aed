#ifndef RTDBNAMEDIALOGS_H
#define RTDBNAMEDIALOGS_H

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The name of a database and its synchronisation flag. OK refuses an empty
// name, and a name holding a full stop unless the database had it already;
// whether the name is taken is the caller's to test.
class NewDatabaseDialog : public QDialog
{
    Q_OBJECT
public:
    NewDatabaseDialog(QWidget *parent, const QString &name, bool sync);

    QString databaseName() const;
    bool isSync() const;

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QCheckBox *syncBox() const { return m_syncBox; }
    QPushButton *okButton() const { return m_okButton; }

public slots:
    void okAccept();

private:
    QLineEdit *m_nameEdit;
    QCheckBox *m_syncBox;
    QPushButton *m_okButton;
    QString m_initialName;
};

// The name of a data group; OK refuses an empty name.
class NewDatagroupDialog : public QDialog
{
    Q_OBJECT
public:
    NewDatagroupDialog(QWidget *parent, const QString &name);

    QString datagroupName() const;

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QPushButton *okButton() const { return m_okButton; }

public slots:
    void okAccept();

private:
    QLineEdit *m_nameEdit;
    QPushButton *m_okButton;
};

#endif // RTDBNAMEDIALOGS_H
