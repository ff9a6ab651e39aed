#ifndef IMPORTDIALOG_H
#define IMPORTDIALOG_H

#include <QtWidgets/QDialog>

class QCheckBox;
class QEvent;
class QHmiProject;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

// "Import window": picks a screen file anywhere on disk and either copies
// it into the project and lists it in the screen list, or only hands it
// back to be opened where it lies.
class import : public QDialog
{
    Q_OBJECT
public:
    import(QWidget *parent, QHmiProject *project);
    ~import() override;

    // "Import this window to the project" is ticked.
    bool importToProject() const;
    // The file picked, as the dialog accepted it.
    QString chosenPath() const { return m_chosenPath; }
    // The copy inside the project directory (set only when importing).
    QString projectCopyPath() const { return m_projectCopyPath; }

public slots:
    void fileview();
    void Accept();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void error(const QString &text);

    QString m_chosenPath;
    QString m_projectCopyPath;
    QHmiProject *m_project;

    QGroupBox *m_group;
    QLabel *m_fileLabel;
    QLineEdit *m_filePath;
    QPushButton *m_browse;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QLabel *m_captionLabel;
    QLineEdit *m_caption;
    QLabel *m_fileNameLabel;
    QLineEdit *m_fileName;
    QCheckBox *m_displayOnStart;
    QCheckBox *m_disable;
    QCheckBox *m_importToProject;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

#endif // IMPORTDIALOG_H
