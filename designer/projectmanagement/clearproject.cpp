/*
 * Lists a project's unreferenced files and the contents of its data directories in a tree of
 * ticks, and deletes what is still ticked on OK. The constructor fills the tree once, and deletion
 * later works from the item texts, joined to the directory they were listed from. Some categories
 * carry no file items; for them the category's own tick decides. File deletions go through
 * removeFile, which tests the location again just before deleting. The screens' XML is read first
 * to learn which pictures are in use.
 */
#include "clearproject.h"

#include "expansionmodule.h"
#include "qhmiscreenmgr.h"
#include "screenfilename.h"

#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTreeWidget>

namespace {

// The source paths of the user modules, as the expansion-module manager
// gives them; none while that manager is not registered.
QStringList moduleSourceFiles()
{
    // The cast gives null for a missing manager as well as for one of another type.
    auto *modules = dynamic_cast<ExpansionModule *>(
            QHmiProject::getManager(QStringLiteral("expansionmodule_manager")));
    return modules ? modules->moduleSourceFiles() : QStringList();
}

// The text between the first and the second double quote of each part of
// `text` split at a double quote followed by a blank.
QStringList quotedPaths(const QString &text)
{
    QStringList paths;
    // Splitting eats the closing quote of each part but the last. For "/p/a.a" "/p/b.a" the parts
    // are "/p/a.a without its closing quote and "/p/b.a" with it, which is why a missing second
    // quote below means the rest of the part.
    const QStringList parts = text.split(QStringLiteral("\" "), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int first = part.indexOf(QLatin1Char('"'));
        if (first < 0)
            continue;
        const int second = part.indexOf(QLatin1Char('"'), first + 1);
        paths.append(second < 0 ? part.mid(first + 1) : part.mid(first + 1, second - first - 1));
    }
    return paths;
}

} // namespace

clearproject::clearproject(QHmiProject *project, QWidget *parent)
    : QDialog(parent), m_project(project), m_screenManager(QHmiProject::m_screenManager)
{
    setObjectName(QStringLiteral("clearproject"));
    toolwindows::resizeWithinScreen(this, QSize(292, 310));
    setWindowIcon(QIcon(QStringLiteral(":/orvane/designer/clear")));
    auto *grid = new QGridLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    QFont small = m_tree->font();
    small.setPointSize(10);
    m_tree->setFont(small);
    m_tree->setColumnCount(1);
    // category() finds an item by its position, so the categories must stay in the order they were
    // added.
    m_tree->setSortingEnabled(false);
    grid->addWidget(m_tree, 0, 0, 1, 3);
    grid->addItem(new QSpacerItem(102, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("pushButton"));
    m_ok->setFont(small);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("pushButton_2"));
    m_cancel->setFont(small);
    grid->addWidget(m_ok, 1, 1);
    grid->addWidget(m_cancel, 1, 2);

    m_root = m_tree->invisibleRootItem();
    // One item per category, in the order of the enum. They must exist before retranslate(), which
    // writes their texts.
    for (int i = 0; i < CategoryCount; ++i)
        new QTreeWidgetItem(m_root);
    retranslate();

    // Only a directory that holds the project file is cleaned; without one
    // every category stays empty and OK deletes nothing.
    if (m_project) {
        const QString directory = m_project->projectPath();
        if (!directory.isEmpty() && QFileInfo(directory).isDir()
            && QFileInfo::exists(directory + QStringLiteral("/zqrun.xml"))) {
            // Set before the lists are built, since the listing functions read it. It stays empty
            // for a directory that fails the test, and deletefiles() checks for that.
            m_directory = directory;
            // The form with links resolved, which isInsideProject() compares against; m_directory
            // keeps the project's own spelling for building paths.
            m_canonicalDirectory = QFileInfo(directory).canonicalFilePath();
        }
    }
    if (!m_directory.isEmpty()) {
        // Compile, download and log files get no items here; their categories work as a whole.
        addFileItems(UnusedPictures, orphanPictures());
        addFileItems(UnusedXmlFiles, orphanXmlFiles());
        addFileItems(DataFiles, listFiles(m_directory + QStringLiteral("/data"), {}));
        addFileItems(HisdataFiles, listFiles(m_directory + QStringLiteral("/hisdata"), {}));
        addFileItems(AdditionalFiles, orphanSourceFiles());
    }
    for (int i = 0; i < CategoryCount; ++i)
        category(Category(i))->setCheckState(0, Qt::Checked);

    // Connected after the tree is filled and ticked, so that building it does not run setcheck for
    // each item.
    connect(m_tree, &QTreeWidget::itemChanged, this, &clearproject::setcheck);
    connect(m_ok, &QPushButton::clicked, this, &clearproject::deletefiles);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

clearproject::~clearproject() = default;

QTreeWidgetItem *clearproject::category(Category index) const
{
    return m_root->child(index);
}

void clearproject::retranslate()
{
    setWindowTitle(tr("Clean Project"));
    m_tree->setHeaderLabels({ tr("All Types") });
    // The order must match the enum, as the index picks the item. The trailing blanks belong to
    // the lookup keys of the translations; trimming a text here would lose its translation.
    static const char *const texts[CategoryCount] = {
        QT_TR_NOOP("unused pictures "), QT_TR_NOOP("unused xml files"), QT_TR_NOOP("compile files"),
        QT_TR_NOOP("data file"),        QT_TR_NOOP("download file"),    QT_TR_NOOP("hisdata file"),
        QT_TR_NOOP("log file"),         QT_TR_NOOP("additional files "),
    };
    for (int i = 0; i < CategoryCount; ++i)
        category(Category(i))->setText(0, tr(texts[i]));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void clearproject::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The texts are set in code, so a change of language has to set them again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

QStringList clearproject::screenFileNames() const
{
    // A null manager or one of another type both come out as an empty list.
    if (auto *screens = dynamic_cast<QHmiScreenMgr *>(m_screenManager))
        return screens->screenFileNames();
    return QStringList();
}

// The files of a directory (not its subdirectories), sorted by name; a
// directory that is a link gives none.
QStringList clearproject::listFiles(const QString &directory, const QStringList &patterns) const
{
    const QFileInfo info(directory);
    // The link test keeps a linked "data" or "log" directory from leading to files that lie
    // elsewhere.
    if (!info.isDir() || info.isSymLink())
        return QStringList();
    // Returns bare names without a path. Empty patterns match all names; hidden and system files
    // are included, as one left behind would keep removeDirectoryFiles() from removing the
    // directory.
    return QDir(directory).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void clearproject::addFileItems(Category index, const QStringList &files)
{
    QTreeWidgetItem *parent = category(index);
    for (const QString &file : files) {
        // The text is later used as the file name to delete, so it must stay the bare name.
        auto *item = new QTreeWidgetItem(parent, { file });
        item->setCheckState(0, Qt::Checked);
    }
}

QStringList clearproject::orphanPictures()
{
    // All screens are read before the first comparison, because a picture may be used by any one
    // of them. The names gather in m_usedPictures, which is not cleared here.
    const QStringList screens = screenFileNames();
    for (const QString &screen : screens)
        readScreenPictures(m_directory + QLatin1Char('/') + screen);
    QStringList orphans;
    const QStringList pictures = listFiles(
            m_directory, { QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                           QStringLiteral("*.png") });
    for (const QString &picture : pictures) {
        // The property's value is compared with the bare file name: "logo.png" in a screen keeps
        // the file logo.png off the list.
        if (!m_usedPictures.contains(picture))
            orphans.append(picture);
    }
    return orphans;
}

void clearproject::readScreenPictures(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        // The first start element is the document's root. A root of another name adds no pictures,
        // and nothing after the root is of interest.
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("hmiwidget"))
                readWidgetList(reader);
            return;
        }
    }
}

void clearproject::readWidgetList(QXmlStreamReader &reader)
{
    // readNextStartElement() returns false at the end of the enclosing element, so both branches
    // must consume the child whole: readPictureWidget stops at the widget's end,
    // skipCurrentElement passes over it with all it holds.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("widget")
            && reader.attributes().value(QLatin1String("class")) == QLatin1String("picture"))
            readPictureWidget(reader);
        else
            reader.skipCurrentElement();
    }
}

void clearproject::readPictureWidget(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("properties"))
            readPictureProperties(reader);
        else
            reader.skipCurrentElement();
    }
}

void clearproject::readPictureProperties(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("property")
            && reader.attributes().value(QLatin1String("name")) == QLatin1String("filename")) {
            // Attributes belong to the current token, so the value is taken before the skip below
            // moves the stream on.
            const QString value = reader.attributes().value(QLatin1String("value")).toString();
            if (!m_usedPictures.contains(value))
                m_usedPictures.append(value);
        }
        // Needed for matching properties too. Without it the next call would meet this property's
        // end, return false and end the loop before the remaining properties were read.
        reader.skipCurrentElement();
    }
}

QStringList clearproject::orphanXmlFiles() const
{
    // What the project knows by name is kept; any other XML file directly in the project directory
    // counts as unused.
    QStringList known = screenFileNames() + projectOwnFileNames();
    known << QStringLiteral("hmidb.xml");
    QStringList orphans;
    const QStringList files = listFiles(m_directory, { QStringLiteral("*.xml") });
    for (const QString &file : files) {
        if (!known.contains(file))
            orphans.append(file);
    }
    return orphans;
}

QStringList clearproject::orphanSourceFiles() const
{
    QString defines, libraries, panelLibraries, includes;
    // The call fills the four strings; without a project they stay empty. The defines and panel
    // libraries are not used here.
    if (m_project)
        m_project->getCompileInfo(defines, libraries, panelLibraries, includes);
    QStringList referenced;
    referenced.append(includes);
    referenced.append(quotedPaths(libraries));
    const QStringList modules = moduleSourceFiles();
    for (const QString &source : modules) {
        if (!referenced.contains(source))
            referenced.append(source);
    }
    QStringList orphans;
    const QStringList files = listFiles(m_directory, { QStringLiteral("*.c"), QStringLiteral("*.a"),
                                                       QStringLiteral("*.o"), QStringLiteral("*.h") });
    for (const QString &file : files) {
        // References are compared as full paths, so a file counts as referenced when its path is
        // spelled with the same directory text as m_directory.
        if (!referenced.contains(m_directory + QLatin1Char('/') + file))
            orphans.append(file);
    }
    return orphans;
}

void clearproject::setcheck(QTreeWidgetItem *item, int column)
{
    // Passes a category's tick on to its files. Setting a child raises itemChanged again, but a
    // file item has no children, so that call does nothing. Unticking a single file leaves its
    // category ticked.
    const Qt::CheckState state = item->checkState(column) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
}

bool clearproject::isInsideProject(const QString &path) const
{
    // Without this test an empty directory would make the prefix below "/", which absolute paths
    // on Unix begin with.
    if (m_canonicalDirectory.isEmpty())
        return false;
    const QFileInfo info(path);
    // Resolves the parent directory and not the path itself, so a link is judged by where it lies
    // and not by its target. A parent that does not exist gives an empty text and fails both
    // comparisons.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The added slash keeps siblings out: for the project /p/demo, /p/demo/data is inside, but
    // /p/demo2 is not.
    return parent == m_canonicalDirectory
            || parent.startsWith(m_canonicalDirectory + QLatin1Char('/'));
}

// Deletes one file (a link itself, never what it points at) inside the
// project directory.
bool clearproject::removeFile(const QString &path) const
{
    const QFileInfo info(path);
    // A link to a directory passes, since removing it takes away just the link; a real directory
    // is refused.
    if (!isInsideProject(path) || (info.isDir() && !info.isSymLink()))
        return false;
    return QFile::remove(path);
}

void clearproject::removeDirectoryFiles(const QString &directory) const
{
    const QFileInfo info(directory);
    // isInsideProject() looks at the parent, so a link inside the project would pass it; the link
    // test has to stop that case.
    if (!info.isDir() || info.isSymLink() || !isInsideProject(directory))
        return;
    const QStringList files = listFiles(directory, {});
    for (const QString &file : files)
        removeFile(directory + QLatin1Char('/') + file);
    // rmdir removes an empty directory only, so one that still holds a subdirectory or a file that
    // could not be deleted stays.
    QDir().rmdir(directory);
}

void clearproject::removeCompileFiles() const
{
    // Found at the time of deletion, since this category shows no files: the .bin files beside the
    // project file and the contents of "compile".
    const QStringList binaries = listFiles(m_directory, { QStringLiteral("*.bin") });
    for (const QString &file : binaries)
        removeFile(m_directory + QLatin1Char('/') + file);
    removeDirectoryFiles(m_directory + QStringLiteral("/compile"));
}

void clearproject::deleteTicked(Category index, const QString &directory) const
{
    const QTreeWidgetItem *parent = category(index);
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *item = parent->child(i);
        // The file's own tick decides and the category's is not asked, so a file unticked under a
        // ticked category is kept. A file that cannot be removed does not stop the others.
        if (item->checkState(0) == Qt::Checked)
            removeFile(directory + QLatin1Char('/') + item->text(0));
    }
}

void clearproject::deletefiles()
{
    if (!m_directory.isEmpty()) {
        // Each directory must be the one its category was listed from in the constructor. The
        // "data" and "hisdata" directories themselves stay, unlike "download" and "log", which are
        // removed once empty.
        deleteTicked(UnusedPictures, m_directory);
        deleteTicked(UnusedXmlFiles, m_directory);
        deleteTicked(DataFiles, m_directory + QStringLiteral("/data"));
        deleteTicked(HisdataFiles, m_directory + QStringLiteral("/hisdata"));
        deleteTicked(AdditionalFiles, m_directory);
        if (category(CompileFiles)->checkState(0) == Qt::Checked)
            removeCompileFiles();
        if (category(DownloadFiles)->checkState(0) == Qt::Checked)
            removeDirectoryFiles(m_directory + QStringLiteral("/download"));
        if (category(LogFiles)->checkState(0) == Qt::Checked)
            removeDirectoryFiles(m_directory + QStringLiteral("/log"));
    }
    // Closes the dialog as accepted even when nothing was deleted or a deletion failed.
    accept();
}
