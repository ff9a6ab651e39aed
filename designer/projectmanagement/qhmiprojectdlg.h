#ifndef QHMIPROJECTDLG_H
#define QHMIPROJECTDLG_H

#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QTextEdit;
class QToolButton;

// The project properties: name, description, panel model, location,
// default panel IP address, download password and display mode. In new
// mode (1) OK creates the project directory with its "hisdata" and "data"
// folders below the chosen parent; in modify mode (0) the location is
// fixed.
class QHmiProjectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit QHmiProjectDlg(int mode, QWidget *parent = nullptr);
    ~QHmiProjectDlg() override;

    void setProjectInfo(const QString &name, const QString &description, const QString &hmiType,
                        const QString &path, const QString &ipAddress, const QString &password,
                        int displayMode);
    // In new mode `path` becomes the created project directory; in modify
    // mode it is left as passed. Returns the display mode.
    int getProjectInfo(QString &name, QString &description, QString &hmiType, QString &path,
                       QString &ipAddress, QString &password, int &displayMode) const;

public slots:
    void selectProjectPath();
    void accept() override;

private:
    void warn(const QString &text);

    int m_mode;
    QLineEdit *m_name;
    QTextEdit *m_description;
    QComboBox *m_machineType;
    QLineEdit *m_path;
    QToolButton *m_selectPath;
    QLineEdit *m_address;
    QLineEdit *m_password;
    QLineEdit *m_password2;
    QComboBox *m_displayMode;
};

#endif // QHMIPROJECTDLG_H
