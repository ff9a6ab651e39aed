/*
 * Shows the picture library as a tree of categories beside a list of large icons and hands back
 * the full path of the picture chosen. Building the dialog builds the tree, which has the
 * process-wide SystemPicture load the catalogue through PictureXmlReader; the records hang
 * together as QObject children, and the tree items point at them weakly. A change of the current
 * tree item refills the icon list, and select() joins the category's folder with the icon's text.
 * Closing without a choice deletes the categories, so that the next dialog reads them again, while
 * a choice leaves them loaded.
 */
#include "picturedisplay.h"

#include "installationdirectory.h"
#include "propertyeditordialogs.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace qdesigner_internal {

namespace {

// Joined without a separator, so the relative part has to bring its own leading "/", as
// "/config/picturedisplay.xml" does.
QString installationPath(const QString &relative)
{
    return installation::directory() + relative;
}

} // namespace

// ---------------------------------------------------------------- records

Display::Display(const QString &name_, QObject *parent)
    : QObject(parent), name(name_)
{
}

PicturesInformation::PicturesInformation(const QString &name_, const QString &description_,
                                         const QString &filepath_, QObject *parent)
    : QObject(parent), name(name_), description(description_), filepath(filepath_)
{
}

QList<Display *> PicturesInformation::pictures() const
{
    // Children are listed in the order they were made, which is the name order readDisplay() adds
    // them in.
    return findChildren<Display *>(QString(), Qt::FindDirectChildrenOnly);
}

SystemPicture::SystemPicture(QObject *parent)
    : QObject(parent)
{
}

SystemPicture *SystemPicture::instance()
{
    // The application owns the holder; the guarded pointer turns null when it is deleted, so a
    // dead holder is not handed out.
    static QPointer<SystemPicture> holder;
    if (!holder)
        holder = new SystemPicture(QCoreApplication::instance());
    return holder;
}

QString SystemPicture::catalogueFileName()
{
    return installationPath(QStringLiteral("/config/picturedisplay.xml"));
}

QList<PicturesInformation *> SystemPicture::categories() const
{
    return findChildren<PicturesInformation *>(QString(), Qt::FindDirectChildrenOnly);
}

// Null when the description is unknown. The reader relies on this to tell a category already
// loaded from a new one.
PicturesInformation *SystemPicture::category(const QString &description) const
{
    const QList<PicturesInformation *> all = categories();
    for (PicturesInformation *information : all) {
        if (information->description == description)
            return information;
    }
    return nullptr;
}

// The categories leave the holder at once, so that the next dialog reads
// them afresh rather than taking them as loaded.
void SystemPicture::releaseCategories()
{
    // Runs over a copied list, because each delete takes a child out of the holder.
    const QList<PicturesInformation *> all = categories();
    for (PicturesInformation *information : all)
        delete information;
}

bool SystemPicture::load()
{
    const QString path = catalogueFileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorText = tr("Can't open file: %1").arg(path);
        return false;
    }
    // The reader hangs new categories below this holder as it goes, so those read before an error
    // are already in place when read() fails.
    PictureXmlReader reader(this);
    if (!reader.read(&file)) {
        errorText = reader.errorString();
        return false;
    }
    // Drops the message of an earlier load that failed.
    errorText.clear();
    return true;
}

// ---------------------------------------------------------------- reader

PictureXmlReader::PictureXmlReader(SystemPicture *systemPicture)
    : m_systemPicture(systemPicture)
{
}

// Gives the place where the reader stands, so it is of use right after read() has answered false.
QString PictureXmlReader::errorString() const
{
    return QCoreApplication::translate("PictureXmlReader",
                                       "An error has occurred while reading the xml file at line %1, "
                                       "column %2: %3")
        .arg(m_reader.lineNumber())
        .arg(m_reader.columnNumber())
        .arg(m_reader.errorString());
}

// Read element by element, so that a catalogue reads the same whether it is
// indented or not.
bool PictureXmlReader::read(QIODevice *device)
{
    m_reader.setDevice(device);
    if (m_reader.readNextStartElement()) {
        if (m_reader.name() == QLatin1String("pictures")) {
            readPictures();
        } else {
            m_reader.raiseError(QCoreApplication::translate("PictureXmlReader", "Unexpected element <%1>")
                                    .arg(m_reader.name().toString()));
        }
    }
    // Covers malformed XML as well as the errors raised here for an element or attribute that is
    // not expected.
    return !m_reader.hasError();
}

void PictureXmlReader::readPictures()
{
    // Ends at the closing tag of the root. This holds as long as readDisplay() leaves the reader
    // at the end of its own element.
    while (!m_reader.hasError() && m_reader.readNextStartElement()) {
        if (m_reader.name() == QLatin1String("display")) {
            readDisplay();
        } else {
            m_reader.raiseError(QCoreApplication::translate("PictureXmlReader", "Unexpected element <%1>")
                                    .arg(m_reader.name().toString()));
        }
    }
}

void PictureXmlReader::readDisplay()
{
    QString name;
    QString description;
    QString filepath;
    const QXmlStreamAttributes attributes = m_reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView key = attribute.name();
        if (key == QLatin1String("name")) {
            name = attribute.value().toString();
        } else if (key == QLatin1String("description")) {
            description = attribute.value().toString();
            // A known description skips the element, which lets load() run again without doubling
            // categories. It also means that of two entries with one description in the catalogue
            // the first counts. The rest of the element must be consumed before returning, or
            // readPictures() would go on inside it.
            if (m_systemPicture->category(description)) {
                m_reader.skipCurrentElement();
                return;
            }
        } else if (key == QLatin1String("filepath")) {
            filepath = attribute.value().toString();
        } else {
            m_reader.raiseError(QCoreApplication::translate("PictureXmlReader", "Unexpected attribute <%1>")
                                    .arg(key.toString()));
        }
    }

    auto *information = new PicturesInformation(name, description, filepath, m_systemPicture);
    // A folder that does not exist yields an empty list, and the category is then shown without
    // pictures.
    const QStringList files = QDir(installationPath(filepath)).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files)
        new Display(file, information);
    // After an error there is nothing more to skip; readPictures() stops on the same condition.
    if (!m_reader.hasError())
        m_reader.skipCurrentElement();
}

// ---------------------------------------------------------------- widgets

SystemPictureTreeItem::SystemPictureTreeItem(QTreeWidgetItem *parent, PicturesInformation *information_)
    : QTreeWidgetItem(parent, QTreeWidgetItem::Type), information(information_)
{
    setText(0, information_->description);
}

SystemPictureTree::SystemPictureTree(QWidget *parent)
    : QTreeWidget(parent)
{
    rootItem = new QTreeWidgetItem(this, QStringList(tr("Graphics Library")));
    rootItem->setExpanded(false);
    systemPicture = SystemPicture::instance();
    systemPicture->load();
    // Categories are listed whatever load() answered: those kept from before and those read ahead
    // of a fault.
    const QList<PicturesInformation *> categories = systemPicture->categories();
    for (PicturesInformation *information : categories)
        new SystemPictureTreeItem(rootItem, information);
}

PictureArea::PictureArea(picturedisplay *dialog, QWidget *parent)
    : QListWidget(parent), m_dialog(dialog)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(100, 100));
    setGridSize(QSize(110, 110));
    setResizeMode(QListView::Adjust);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    // A double click does the same as the "Select" button.
    connect(this, &QListWidget::itemDoubleClicked, m_dialog, &picturedisplay::select);
}

void PictureArea::PictureTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current == currentCategory)
        return;
    clear();
    currentCategory = current;
    // The root row is a plain item, so the cast gives null and the list stays empty for it. The
    // item's pointer is also null once its category has been deleted.
    auto *categoryItem = dynamic_cast<SystemPictureTreeItem *>(current);
    PicturesInformation *information = categoryItem ? categoryItem->information.data() : nullptr;
    if (!information)
        return;
    const QList<Display *> pictures = information->pictures();
    for (const Display *picture : pictures) {
        // The folder carries both its slashes: with "/x/" and "a.png" the icon is read from the
        // installation folder followed by "/x/a.png".
        const QIcon icon(installationPath(information->filepath + picture->name));
        new QListWidgetItem(icon, picture->name, this);
    }
}

picturedisplay::picturedisplay(QHmiProject *, QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setWindowTitle(tr("Graphics Library"));
    toolwindows::resizeWithinScreen(this, QSize(700, 600));

    m_mainLayout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    tree = new SystemPictureTree(m_splitter);
    tree->header()->hide();
    area = new PictureArea(this, m_splitter);
    m_splitter->addWidget(tree);
    m_splitter->addWidget(area);
    // Extra width goes to the pictures; the tree keeps its own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_mainLayout->addWidget(m_splitter);

    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Preferred));
    m_selectButton = new QPushButton(tr("Select"), this);
    m_buttonLayout->addWidget(m_selectButton);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_buttonLayout->addWidget(m_closeButton);
    m_mainLayout->addLayout(m_buttonLayout);
    connect(m_selectButton, &QPushButton::clicked, this, &picturedisplay::select);
    connect(m_closeButton, &QPushButton::clicked, this, &picturedisplay::DialogClose);

    // Connected once the tree is filled and the list exists, so building the tree does not reach
    // the list.
    connect(tree, &QTreeWidget::currentItemChanged, area, &PictureArea::PictureTreeItemChange);
}

void picturedisplay::select()
{
    auto *categoryItem = dynamic_cast<SystemPictureTreeItem *>(tree->currentItem());
    QListWidgetItem *picture = area->currentItem();
    // The root row has no category, so it is refused like a missing picture, and the dialog stays
    // open.
    if (!categoryItem || !categoryItem->information || !picture) {
        PropertyEditorDialogs::warning(this, tr("Error"), tr("Please select a picture!"));
        return;
    }
    // The icon's text is the bare file name, so this gives the same path the icon was read from.
    picturePath = installationPath(categoryItem->information->filepath + picture->text());
    accept();
}

// Goes from the views to the records: the icons, then the remembered item, which would otherwise
// point at a deleted row, then the rows, and last the categories the rows refer to. A second run
// finds nothing left to release.
void picturedisplay::releasePictures()
{
    area->clear();
    area->currentCategory = nullptr;
    qDeleteAll(tree->rootItem->takeChildren());
    if (tree->systemPicture)
        tree->systemPicture->releaseCategories();
}

void picturedisplay::DialogClose()
{
    releasePictures();
    reject();
}

void picturedisplay::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog's own Escape rejects without releasing the pictures.
    if (event->key() == Qt::Key_Escape) {
        releasePictures();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void picturedisplay::closeEvent(QCloseEvent *event)
{
    releasePictures();
    QDialog::closeEvent(event);
}

} // namespace qdesigner_internal
