#ifndef PICTUREDISPLAY_H
#define PICTUREDISPLAY_H

// The picture library: the categories of the installation's
// "config/picturedisplay.xml", each a folder below the installation folder
// whose files are its pictures, shown as a tree of categories and a list of
// large icons. "Select" hands back the chosen picture's full path.

#include "panelforgecomponents4_global.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>

class QHBoxLayout;
class QHmiProject;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace qdesigner_internal {

// One picture: a file of its category's folder.
class PANELFORGECOMPONENTS4_EXPORT Display : public QObject
{
    Q_OBJECT
public:
    explicit Display(const QString &name, QObject *parent = nullptr);

    QString name;
};

// One category; its pictures are its children.
class PANELFORGECOMPONENTS4_EXPORT PicturesInformation : public QObject
{
    Q_OBJECT
public:
    PicturesInformation(const QString &name, const QString &description, const QString &filepath,
                        QObject *parent = nullptr);

    QList<Display *> pictures() const;

    QString name;
    // Shown in the tree; a category is known by it.
    QString description;
    // The folder below the installation folder, written with a leading and
    // a trailing "/".
    QString filepath;
};

// The categories of the process, kept between runs of the dialog.
class PANELFORGECOMPONENTS4_EXPORT SystemPicture : public QObject
{
    Q_OBJECT
public:
    // Made on first use; it lives as long as the application.
    static SystemPicture *instance();

    // Reads the catalogue; categories already loaded are kept and not read
    // again. False, with errorText set, when the catalogue cannot be read
    // without error (what was read before the fault stays).
    bool load();

    QList<PicturesInformation *> categories() const;
    PicturesInformation *category(const QString &description) const;
    // Deletes every category with its pictures.
    void releaseCategories();

    static QString catalogueFileName();

    QString errorText;

private:
    explicit SystemPicture(QObject *parent);
};

class PANELFORGECOMPONENTS4_EXPORT PictureXmlReader
{
public:
    explicit PictureXmlReader(SystemPicture *systemPicture);

    bool read(QIODevice *device);
    QString errorString() const;
    const QXmlStreamReader &reader() const { return m_reader; }

private:
    void readPictures();
    void readDisplay();

    QXmlStreamReader m_reader;
    SystemPicture *m_systemPicture;
};

class PANELFORGECOMPONENTS4_EXPORT SystemPictureTreeItem : public QTreeWidgetItem
{
public:
    SystemPictureTreeItem(QTreeWidgetItem *parent, PicturesInformation *information);

    QPointer<PicturesInformation> information;
};

class PANELFORGECOMPONENTS4_EXPORT SystemPictureTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit SystemPictureTree(QWidget *parent = nullptr);

    SystemPicture *systemPicture = nullptr;
    QTreeWidgetItem *rootItem = nullptr;
};

class picturedisplay;

class PANELFORGECOMPONENTS4_EXPORT PictureArea : public QListWidget
{
    Q_OBJECT
public:
    explicit PictureArea(picturedisplay *dialog, QWidget *parent = nullptr);

    // The tree item whose pictures are listed, or null.
    QTreeWidgetItem *currentCategory = nullptr;

public Q_SLOTS:
    void PictureTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    picturedisplay *m_dialog;
};

class PANELFORGECOMPONENTS4_EXPORT picturedisplay : public QDialog
{
    Q_OBJECT
public:
    // The project is not used.
    explicit picturedisplay(QHmiProject *project, QWidget *parent = nullptr);

    SystemPictureTree *tree;
    PictureArea *area;
    // The full path of the picture chosen by "Select".
    QString picturePath;

public Q_SLOTS:
    void select();
    void DialogClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void releasePictures();

    QSplitter *m_splitter;
    QHBoxLayout *m_buttonLayout;
    QVBoxLayout *m_mainLayout;
    QPushButton *m_selectButton;
    QPushButton *m_closeButton;
};

} // namespace qdesigner_internal

#endif
