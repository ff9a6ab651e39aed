#ifndef CLEARPROJECT_H
#define CLEARPROJECT_H

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QEvent;
class QHmiProject;
class QHmiScreenManager;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QXmlStreamReader;

// "Clean Project": offers the files of the project directory that the
// project no longer needs in eight ticked categories (unused pictures,
// unused XML files, the build's output, data files, the download folder,
// history files, logs, unused C sources and libraries); OK deletes what is
// ticked. Only files inside the project directory are ever deleted, and
// only of a directory that holds the project file; links are not followed.
class clearproject : public QDialog
{
    Q_OBJECT
public:
    enum Category {
        UnusedPictures, UnusedXmlFiles, CompileFiles, DataFiles, DownloadFiles, HisdataFiles,
        LogFiles, AdditionalFiles, CategoryCount
    };

    clearproject(QHmiProject *project, QWidget *parent = nullptr);
    ~clearproject() override;

    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *category(Category index) const;

    QStringList orphanPictures();
    QStringList orphanXmlFiles() const;
    QStringList orphanSourceFiles() const;
    QStringList usedPictures() const { return m_usedPictures; }

public slots:
    void deletefiles();
    void setcheck(QTreeWidgetItem *item, int column);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QStringList screenFileNames() const;
    QStringList listFiles(const QString &directory, const QStringList &patterns) const;
    void addFileItems(Category index, const QStringList &files);
    void readScreenPictures(const QString &path);
    void readWidgetList(QXmlStreamReader &reader);
    void readPictureWidget(QXmlStreamReader &reader);
    void readPictureProperties(QXmlStreamReader &reader);
    bool removeFile(const QString &path) const;
    void removeDirectoryFiles(const QString &directory) const;
    void removeCompileFiles() const;
    void deleteTicked(Category index, const QString &directory) const;
    bool isInsideProject(const QString &path) const;

    QHmiProject *m_project;
    QTreeWidgetItem *m_root = nullptr;
    QHmiScreenManager *m_screenManager;
    QStringList m_usedPictures;
    QString m_directory;
    QString m_canonicalDirectory;
    QTreeWidget *m_tree;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

#endif // CLEARPROJECT_H
