#ifndef NEWFORM_H
#define NEWFORM_H

#include <QtWidgets/QDialog>

class ProjectHost;
class QCheckBox;
class QHmiProject;
class QLineEdit;

// The text of a new screen file: a window of the given right and bottom
// edges, left and top at 0; eleven lines ended by CR LF.
QString newScreenTemplate(int right, int bottom);

// "New window": adds a screen to the open project. OK lists it in the
// screen list, writes its file (a window of the panel's size) into the
// project directory and opens it; the dialog is accepted only then.
class NewForm : public QDialog
{
    Q_OBJECT
public:
    NewForm(ProjectHost *host, QWidget *parent, QHmiProject *project);
    ~NewForm() override;

    // The file name that OK created (with ".xml" when it was added).
    QString createdFileName() const { return m_createdFileName; }

public slots:
    void accept() override;

private:
    void warn(const QString &title, const QString &text);

    ProjectHost *m_host;
    QHmiProject *m_project;
    QString m_createdFileName;
    QLineEdit *m_name;
    QLineEdit *m_caption;
    QLineEdit *m_fileName;
    QCheckBox *m_displayOnStart;
    QCheckBox *m_disable;
};

#endif // NEWFORM_H
