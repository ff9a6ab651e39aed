/*
 * Offers templates for a new form in a tree and returns the chosen one as text. The constructor
 * fills the tree with one group per template folder and then with widget classes; each entry
 * carries either a file path or a class name, and that decides how its text is obtained. Choosing
 * an entry sets m_currentItem, and fetching its text successfully sets m_acceptedItem, which the
 * destructor stores for the next time. Class lists, class templates, scaling and form loading come
 * from a replaceable NewFormTemplateSource.
 */
#include "newformwidget.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignersharedsettings.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "sheet_delegate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTreeWidget>

namespace {

// A resource path, which uses / on each platform; loadFrom() is told so by its resourceFile
// argument.
const char builtInTemplateFolder[] = ":/quillsoft/designer/templates/forms";
const char templateSuffix[] = "ui";
const int profileComboIndexNone = 0;

// The test is case-sensitive and looks only at the start of the name: QLayoutWidget is dropped,
// QFrame stays. Custom widgets have their base class tested as well.
bool hasExcludedPrefix(const QString &name)
{
    return name.startsWith(QLatin1String("QDesigner")) || name.startsWith(QLatin1String("Q3"))
        || name.startsWith(QLatin1String("QLayout"));
}

// Returns the file as UTF-8 text. An empty result alone does not prove a failure, as the file may
// be empty; errorMessage is written only when opening fails, and may be null.
QString readAll(const QString &fileName, QString *errorMessage)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errorMessage) {
            *errorMessage = QCoreApplication::translate("qdesigner_internal::NewFormWidget",
                                                        "Unable to open the form template file '%1': %2")
                                .arg(fileName, file.errorString());
        }
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Not owned. Null means that the built-in default source is in use.
qdesigner_internal::NewFormTemplateSource *installedSource = nullptr;

} // namespace

namespace qdesigner_internal {

// ---------------- NewFormTemplateSource

NewFormTemplateSource::~NewFormTemplateSource() = default;

// Lists the containers that are neither custom nor promoted, in database order. QWidget, QDialog
// and QMainWindow are left out by name. Without a core or a database the list is empty, and the
// tree then gets no such group.
QStringList NewFormTemplateSource::formWidgetClasses(const QDesignerFormEditorInterface *core) const
{
    QStringList rc;
    const QDesignerWidgetDataBaseInterface *wdb = core ? core->widgetDataBase() : nullptr;
    if (!wdb)
        return rc;
    const int count = wdb->count();
    for (int i = 0; i < count; ++i) {
        const QDesignerWidgetDataBaseItemInterface *item = wdb->item(i);
        if (!item || !item->isContainer() || item->isCustom() || item->isPromoted())
            continue;
        const QString name = item->name();
        if (name.isEmpty() || hasExcludedPrefix(name) || name == QLatin1String("QWidget")
            || name == QLatin1String("QDialog") || name == QLatin1String("QMainWindow"))
            continue;
        rc.append(name);
    }
    return rc;
}

// The counterpart for custom containers. An entry must also name a base class, and one whose base
// has an excluded prefix is dropped with it.
QStringList NewFormTemplateSource::customFormWidgetClasses(const QDesignerFormEditorInterface *core) const
{
    QStringList rc;
    const QDesignerWidgetDataBaseInterface *wdb = core ? core->widgetDataBase() : nullptr;
    if (!wdb)
        return rc;
    const int count = wdb->count();
    for (int i = 0; i < count; ++i) {
        const QDesignerWidgetDataBaseItemInterface *item = wdb->item(i);
        if (!item || !item->isContainer() || !item->isCustom() || item->isPromoted())
            continue;
        const QString name = item->name();
        const QString extends = item->extends();
        if (name.isEmpty() || hasExcludedPrefix(name) || extends.isEmpty() || hasExcludedPrefix(extends))
            continue;
        rc.append(name);
    }
    return rc;
}

// The default source has no text for classes; an installed source overrides this to supply it.
QString NewFormTemplateSource::formTemplate(const QDesignerFormEditorInterface *, const QString &,
                                            const QString &) const
{
    return QString();
}

// The default source hands the text back at its original size.
QString NewFormTemplateSource::scaleFormTemplate(const QString &xml, const QSize &, bool) const
{
    return xml;
}

// A null result makes grabForm() return a null image. An override passes ownership of the widget
// to the caller.
QWidget *NewFormTemplateSource::loadForm(QDesignerFormEditorInterface *, QIODevice &, const QString &) const
{
    return nullptr;
}

// The default source is created on the first call and lasts until the program ends. Callers here
// ask again at each use, so a newly installed source takes effect at once, except for class lists
// already in a tree.
NewFormTemplateSource *NewFormTemplateSource::instance()
{
    static NewFormTemplateSource defaultSource;
    return installedSource ? installedSource : &defaultSource;
}

// The source must stay alive while it is installed. Passing null brings the default back.
void NewFormTemplateSource::setInstance(NewFormTemplateSource *source)
{
    installedSource = source;
}

// ---------------- generated form

class Ui_NewFormWidget
{
public:
    // Set by setupUi(). The widget that is set up owns the objects, so deleting this class frees
    // none of them.
    QHBoxLayout *hboxLayout;
    QTreeWidget *treeWidget;
    QVBoxLayout *verticalLayout;
    QLabel *lblPreview;
    QSpacerItem *verticalSpacer;
    QHBoxLayout *horizontalLayout;
    QSpacerItem *horizontalSpacer_2;
    QGroupBox *embeddedGroup;
    QGridLayout *gridLayout;
    QComboBox *profileComboBox;
    QComboBox *sizeComboBox;
    QLabel *label;
    QLabel *label_2;
    QSpacerItem *horizontalSpacer;

    // Puts the tree on the left and, on the right, the preview label above the device and size
    // boxes.
    void setupUi(QWidget *w)
    {
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("qdesigner_internal__NewFormWidget"));
        w->resize(480, 194);

        hboxLayout = new QHBoxLayout(w);
        hboxLayout->setSpacing(6);
        hboxLayout->setContentsMargins(1, 1, 1, 1);
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));

        treeWidget = new QTreeWidget(w);
        // This name is part of the slot names, as in on_treeWidget_currentItemChanged. Renaming
        // the object cuts those slots off without a compile error.
        treeWidget->setObjectName(QStringLiteral("treeWidget"));
        treeWidget->setMinimumSize(QSize(200, 0));
        treeWidget->setIconSize(QSize(128, 128));
        // Top-level entries get no expand arrows; a press on a heading opens and closes it
        // instead.
        treeWidget->setRootIsDecorated(false);
        treeWidget->setColumnCount(1);
        hboxLayout->addWidget(treeWidget);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        lblPreview = new QLabel(w);
        lblPreview->setObjectName(QStringLiteral("lblPreview"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        lblPreview->setSizePolicy(policy);
        lblPreview->setLineWidth(1);
        lblPreview->setAlignment(Qt::AlignCenter);
        lblPreview->setMargin(5);
        verticalLayout->addWidget(lblPreview);

        // Takes up spare height, which keeps the group box at the bottom.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout->addItem(verticalSpacer);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalSpacer_2 = new QSpacerItem(7, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer_2);

        embeddedGroup = new QGroupBox(w);
        embeddedGroup->setObjectName(QStringLiteral("embeddedGroup"));
        gridLayout = new QGridLayout(embeddedGroup);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        profileComboBox = new QComboBox(embeddedGroup);
        profileComboBox->setObjectName(QStringLiteral("profileComboBox"));
        gridLayout->addWidget(profileComboBox, 0, 1);
        sizeComboBox = new QComboBox(embeddedGroup);
        sizeComboBox->setObjectName(QStringLiteral("sizeComboBox"));
        gridLayout->addWidget(sizeComboBox, 1, 1);
        label = new QLabel(embeddedGroup);
        label->setObjectName(QStringLiteral("label"));
        gridLayout->addWidget(label, 0, 0);
        label_2 = new QLabel(embeddedGroup);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout->addWidget(label_2, 1, 0);
        horizontalLayout->addWidget(embeddedGroup);

        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        verticalLayout->addLayout(horizontalLayout);

        hboxLayout->addLayout(verticalLayout);

        retranslateUi(w);
        // Connects slots by object name, so it must follow the creation and naming of the
        // children. From here on, changes to the tree reach the handlers, including those made
        // later in the constructor.
        QMetaObject::connectSlotsByName(w);
    }

    void retranslateUi(QWidget *)
    {
        const char *context = "qdesigner_internal::NewFormWidget";
        lblPreview->setText(QCoreApplication::translate(context, "Choose a template for a preview"));
        embeddedGroup->setTitle(QCoreApplication::translate(context, "Embedded Design"));
        label->setText(QCoreApplication::translate(context, "Device:"));
        label_2->setText(QCoreApplication::translate(context, "Screen Size:"));
    }
};

// ---------------- NewFormWidget

NewFormWidget::NewFormWidget(QDesignerFormEditorInterface *core, QWidget *parentWidget)
    : QDesignerNewFormWidgetInterface(parentWidget), m_core(core), m_ui(new Ui_NewFormWidget)
{
    m_ui->setupUi(this);
    m_ui->treeWidget->setItemDelegate(new SheetDelegate(m_ui->treeWidget, this));
    m_ui->treeWidget->header()->hide();
    // The only column fills the tree's width.
    m_ui->treeWidget->header()->setStretchLastSection(true);
    m_ui->lblPreview->setBackgroundRole(QPalette::Base);

    const QDesignerSharedSettings settings(m_core);
    const QString selectedItem = settings.formTemplate();
    // Passed by reference through all the loads below. The first entry whose text matches the
    // stored one wins, so built-in templates come before the user's folders, and those before
    // widget classes.
    QTreeWidgetItem *selectedItemFound = nullptr;

    loadFrom(QLatin1String(builtInTemplateFolder), true, QLatin1String(templateSuffix), selectedItem,
             selectedItemFound);
    const QStringList paths = settings.formTemplatePaths();
    for (const QString &path : paths)
        loadFrom(path, false, QLatin1String(templateSuffix), selectedItem, selectedItemFound);

    const NewFormTemplateSource *source = NewFormTemplateSource::instance();
    loadFrom(tr("Widgets"), source->formWidgetClasses(core), selectedItem, selectedItemFound);
    loadFrom(tr("Custom Widgets"), source->customFormWidgetClasses(core), selectedItem, selectedItemFound);

    // Falls back to the first entry of the first group when the stored template is gone or none
    // was stored.
    if (!selectedItemFound && m_ui->treeWidget->topLevelItemCount() != 0) {
        QTreeWidgetItem *firstTop = m_ui->treeWidget->topLevelItem(0);
        if (firstTop->childCount() > 0)
            selectedItemFound = firstTop->child(0);
    }
    if (selectedItemFound) {
        // Runs on_treeWidget_currentItemChanged(), so m_currentItem is set before the constructor
        // ends and hasCurrentTemplate() is then true.
        m_ui->treeWidget->setCurrentItem(selectedItemFound);
        selectedItemFound->setSelected(true);
        // Scrolls to the group's heading, so the user also sees which group the entry belongs to.
        // The entries considered here are children of a heading, so the parent exists.
        m_ui->treeWidget->scrollToItem(selectedItemFound->parent());
    }

    // The only entry, in a disabled box, so profileComboIndex() stays at 0.
    m_ui->profileComboBox->addItem(tr("None"));
    m_ui->profileComboBox->setEnabled(false);

    // A size of 0 x 0 is null for QSize, and the rest of the class reads a null size as "leave the
    // template as it is".
    m_ui->sizeComboBox->addItem(tr("Default size"), QSize(0, 0));
    m_ui->sizeComboBox->addItem(tr("QVGA portrait (240x320)"), QSize(240, 320));
    m_ui->sizeComboBox->addItem(tr("QVGA landscape (320x240)"), QSize(320, 240));
    m_ui->sizeComboBox->addItem(tr("VGA portrait (480x640)"), QSize(480, 640));
    m_ui->sizeComboBox->addItem(tr("VGA landscape (640x480)"), QSize(640, 480));

    // Has to follow the addItem() calls, because it searches the entries for the stored size.
    setTemplateSize(settings.newFormSize());
}

// Stores the size in any case, but the template only if its text was fetched. The tree is a child
// widget and still exists in this body, so the item's text can be read.
NewFormWidget::~NewFormWidget()
{
    QDesignerSharedSettings settings(m_core);
    settings.setNewFormSize(templateSize());
    // Stores the visible text, which is what the constructor compares with. If two groups hold the
    // same text, the earlier group's entry is chosen next time.
    if (m_acceptedItem)
        settings.setFormTemplate(m_acceptedItem->text(0));
    delete m_ui;
}

// Headings have no parent and are ignored, so m_currentItem keeps the last template when the user
// moves onto a heading. The signal tells whether a preview could be shown.
void NewFormWidget::on_treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current || !current->parent())
        return;
    m_currentItem = current;
    emit currentTemplateChanged(showCurrentItemPixmap());
}

// Headings carry neither role, so activating one does not count as a choice.
void NewFormWidget::on_treeWidget_itemActivated(QTreeWidgetItem *item)
{
    if (item->data(0, TemplateFileRole).isValid() || item->data(0, TemplateClassRole).isValid())
        emit templateActivated();
}

void NewFormWidget::on_treeWidget_itemPressed(QTreeWidgetItem *item)
{
    if (item && !item->parent())
        item->setExpanded(!item->isExpanded());
}

bool NewFormWidget::hasCurrentTemplate() const
{
    return m_currentItem != nullptr;
}

// Needs a valid errorMessage. The entry is noted as accepted only when it gave some text, so a
// failed attempt does not change what the destructor stores.
QString NewFormWidget::currentTemplateI(QString *errorMessage)
{
    if (!m_currentItem) {
        *errorMessage = tr("Internal error: No template selected.");
        return QString();
    }
    const QString contents = itemToTemplate(m_currentItem, errorMessage);
    if (!contents.isEmpty())
        m_acceptedItem = m_currentItem;
    return contents;
}

// Accepts a null pointer; a message then goes to the log instead of the caller.
QString NewFormWidget::currentTemplate(QString *ptrToErrorMessage)
{
    if (ptrToErrorMessage)
        return currentTemplateI(ptrToErrorMessage);
    QString errorMessage;
    const QString contents = currentTemplateI(&errorMessage);
    if (!errorMessage.isEmpty())
        qWarning("%s", errorMessage.toUtf8().constData());
    return contents;
}

// The size is kept as data of the selected entry, so the visible text can be translated freely.
QSize NewFormWidget::templateSize() const
{
    return m_ui->sizeComboBox->itemData(m_ui->sizeComboBox->currentIndex()).toSize();
}

// A null size selects entry 0, and 320 x 240 selects entry 2. A size that is not in the list
// leaves the selection as it was.
void NewFormWidget::setTemplateSize(const QSize &s)
{
    const int index = s.isNull() ? 0
                                 : m_ui->sizeComboBox->findData(s, Qt::UserRole,
                                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != -1)
        m_ui->sizeComboBox->setCurrentIndex(index);
}

int NewFormWidget::profileComboIndex() const
{
    return m_ui->profileComboBox->currentIndex();
}

// Gets the text for an entry. A file is read, preferring a variant made for the chosen size and
// otherwise scaling the base file; a class name is turned into text by the template source.
QString NewFormWidget::itemToTemplate(const QTreeWidgetItem *item, QString *errorMessage) const
{
    const NewFormTemplateSource *source = NewFormTemplateSource::instance();
    const QSize size = templateSize();
    const QVariant fileData = item->data(0, TemplateFileRole);
    // Only entries from folders have this role set; for widget classes the value is invalid and
    // the second half applies.
    if (fileData.typeId() == QMetaType::QString) {
        const QString fileName = fileData.toString();
        if (size.isNull())
            return readAll(fileName, errorMessage);
        // A variant of the template for this size, beside it: <folder>/<w>x<h>/<name>.
        const QFileInfo fiBase(fileName);
        // For /t/Dialog.ui and 240 x 320 this gives /t/240x320/Dialog.ui.
        const QString sizeFileName = fiBase.path() + QDir::separator() + QString::number(size.width())
            + QLatin1Char('x') + QString::number(size.height()) + QDir::separator() + fiBase.fileName();
        // A variant is returned as it stands, since it was drawn for this size.
        if (QFileInfo(sizeFileName).isFile())
            return readAll(sizeFileName, errorMessage);
        const QString contents = readAll(fileName, errorMessage);
        // A failed read has already set the error message; there is nothing to scale.
        if (contents.isEmpty())
            return contents;
        return source->scaleFormTemplate(contents, size, false);
    }

    const QString className = item->data(0, TemplateClassRole).toString();
    // QFrame gives the object name Frame. A class without a leading Q, such as MyPanel, gives
    // Form.
    const QString objectName = className.startsWith(QLatin1Char('Q')) ? className.mid(1) : QStringLiteral("Form");
    QString contents = source->formTemplate(m_core, className, objectName);
    if (!size.isNull())
        contents = source->scaleFormTemplate(contents, size, false);
    return contents;
}

// Adds a heading for the folder and an entry for each template in it. A missing folder or one
// without templates gives false and leaves the tree unchanged, as the heading is created only
// after both tests.
bool NewFormWidget::loadFrom(const QString &path, bool resourceFile, const QString &uiExtension,
                             const QString &selectedItem, QTreeWidgetItem *&selectedItemFound)
{
    const QDir dir(path);
    if (!dir.exists())
        return false;

    // Unsorted leaves the entries in the order in which the file system reports them.
    const QFileInfoList list = dir.entryInfoList(QStringList(QLatin1String("*.") + uiExtension), QDir::Files,
                                                 QDir::Unsorted);
    if (list.isEmpty())
        return false;

    const QChar separator = resourceFile ? QChar(QLatin1Char('/')) : QDir::separator();
    auto *root = new QTreeWidgetItem(m_ui->treeWidget);
    // Headings cannot be selected, so only templates can.
    root->setFlags(root->flags() & ~Qt::ItemIsSelectable);
    QString visiblePath = path;
    int index = visiblePath.lastIndexOf(separator);
    // Keeps the last two parts of the path: the built-in folder is shown as templates/forms, with
    // native separators. A path without a separator stays whole, and /forms becomes forms.
    if (index != -1) {
        // The guard matters because a start position of -1 would make lastIndexOf() search from
        // the end again.
        const int index2 = index > 0 ? visiblePath.lastIndexOf(separator, index - 1) : -1;
        if (index2 != -1)
            index = index2;
        visiblePath = QDir::toNativeSeparators(visiblePath.mid(index + 1));
    }
    root->setText(0, visiblePath.replace(QLatin1Char('_'), QLatin1Char(' ')));
    // The heading is shortened, so the full path is available here.
    root->setToolTip(0, path);

    for (const QFileInfo &fi : list) {
        if (!fi.isFile())
            continue;
        auto *item = new QTreeWidgetItem(root);
        // baseName() stops at the first dot, so My_Form.ui gives "My Form" and a.b.ui gives "a".
        // The comparison uses this changed text because that is what the destructor stored.
        const QString text = fi.baseName().replace(QLatin1Char('_'), QLatin1Char(' '));
        if (!selectedItemFound && text == selectedItem)
            selectedItemFound = item;
        item->setText(0, text);
        // An absolute path keeps the entry valid if the working directory changes later.
        item->setData(0, TemplateFileRole, fi.absoluteFilePath());
    }
    return true;
}

void NewFormWidget::loadFrom(const QString &title, const QStringList &nameList, const QString &selectedItem,
                             QTreeWidgetItem *&selectedItemFound)
{
    // No names means no heading either.
    if (nameList.isEmpty())
        return;
    auto *root = new QTreeWidgetItem(m_ui->treeWidget);
    root->setFlags(root->flags() & ~Qt::ItemIsSelectable);
    root->setText(0, title);
    for (const QString &name : nameList) {
        auto *item = new QTreeWidgetItem(root);
        item->setText(0, name);
        if (!selectedItemFound && name == selectedItem)
            selectedItemFound = item;
        // The class name is stored apart from the visible text, and its role marks the entry as a
        // class for itemToTemplate().
        item->setData(0, TemplateClassRole, name);
    }
}

// Shows the preview or an error text in the label. A QLabel holds one or the other, so each
// replaces what was there.
bool NewFormWidget::showCurrentItemPixmap()
{
    if (!m_currentItem)
        return false;
    const QPixmap pixmap = formPreviewPixmap(m_currentItem);
    if (pixmap.isNull()) {
        m_ui->lblPreview->setText(tr("Error loading form"));
        return false;
    }
    m_ui->lblPreview->setPixmap(pixmap);
    return true;
}

QPixmap NewFormWidget::formPreviewPixmap(const QTreeWidgetItem *)
{
    // Previews of the tree's entries are not built.
    return QPixmap();
}

// Passes the file's own folder as the working directory for loading the form. A file that cannot
// be opened is logged and gives a null pixmap.
QPixmap NewFormWidget::formPreviewPixmap(const QString &fileName) const
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QPixmap rc = formPreviewPixmap(file, QFileInfo(fileName).absolutePath());
        file.close();
        return rc;
    }
    qWarning() << "The file " << fileName << " could not be opened: " << file.errorString();
    return QPixmap();
}

// Builds the form, takes its picture and disposes of it. The widget belongs to this function once
// loadForm() returns it.
QImage NewFormWidget::grabForm(QDesignerFormEditorInterface *core, QIODevice &file, const QString &workingDir)
{
    QWidget *widget = NewFormTemplateSource::instance()->loadForm(core, file, workingDir);
    if (!widget)
        return QImage();
    // A width and height of -1 stand for the whole widget.
    const QPixmap pixmap = widget->grab(QRect(0, 0, -1, -1));
    // Deletion waits for the event loop, so events still pending for the form do not meet a
    // deleted object.
    widget->deleteLater();
    return pixmap.toImage();
}

// Draws the form's picture with an outline and a soft shadow at its right and bottom, on a
// transparent square of 256 pixels. Gives a null pixmap if the form could not be loaded.
QPixmap NewFormWidget::formPreviewPixmap(QIODevice &file, const QString &workingDir) const
{
    const int margin = 7;
    const int shadow = 7;
    const int previewSize = 256;

    const QImage wimage = grabForm(m_core, file, workingDir);
    if (wimage.isNull())
        return QPixmap();
    // Leaves a margin on each side: 256 - 14 = 242. A form of 484 x 242 becomes 242 x 121, and
    // smaller forms are enlarged.
    const QImage image = wimage.scaled(previewSize - margin * 2, previewSize - margin * 2, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);

    QImage dest(previewSize, previewSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; zero makes each pixel transparent.
    dest.fill(0);

    QPainter p(&dest);
    p.drawImage(margin, margin, image);

    p.setPen(QPen(palette().brush(QPalette::WindowText), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawRect(margin - 1, margin - 1, image.width(), image.height()); // (6, 6) to (6 + w, 6 + h)

    const QColor dark(Qt::darkGray);
    const QColor light(Qt::transparent);
    const int w = image.width();
    const int h = image.height();

    // Right shadow
    {
        // Starts 7 pixels below the picture's top, which makes the shadow look offset, and fades
        // from left to right. It covers y from 14 to h + 7; the corner pieces take over above and
        // below. At w = 242 it spans x from 250 to 256, so its last column falls outside the image
        // and is clipped.
        const QRect rect(margin + w + 1, margin + shadow, shadow, h - shadow + 1);
        QLinearGradient lg(rect.topLeft(), rect.topRight());
        lg.setColorAt(0, dark);
        lg.setColorAt(1, light);
        p.fillRect(rect, lg);
    }
    // Bottom shadow
    {
        // The same towards the bottom: x runs from 14 to w + 7 and the corner begins at w + 8, so
        // the pieces meet without overlapping.
        const QRect rect(margin + shadow, margin + h + 1, w - shadow + 1, shadow);
        QLinearGradient lg(rect.topLeft(), rect.bottomLeft());
        lg.setColorAt(0, dark);
        lg.setColorAt(1, light);
        p.fillRect(rect, lg);
    }
    // Bottom/Right corner shadow
    {
        const QRect rect(margin + w + 1, margin + h + 1, shadow, shadow);
        // The centre is the corner nearest the picture and the radius equals the shadow's width,
        // so this piece continues the fading of both strips.
        QRadialGradient g(rect.topLeft(), shadow);
        g.setColorAt(0, dark);
        g.setColorAt(1, light);
        p.fillRect(rect, g);
    }
    // Top/Right corner
    {
        // Fills y from 7 to 13, just above the right strip. Its centre is the bottom left corner,
        // which rounds off the shadow's upper end.
        const QRect rect(margin + w + 1, margin, shadow, shadow);
        QRadialGradient g(rect.bottomLeft(), shadow);
        g.setColorAt(0, dark);
        g.setColorAt(1, light);
        p.fillRect(rect, g);
    }
    // Bottom/Left corner
    {
        // The mirror case for the left end of the bottom strip, which begins at x = 14.
        const QRect rect(margin, margin + h + 1, shadow, shadow);
        QRadialGradient g(rect.topRight(), shadow);
        g.setColorAt(0, dark);
        g.setColorAt(1, light);
        p.fillRect(rect, g);
    }
    // Painting must be finished before the image is converted.
    p.end();
    return QPixmap::fromImage(dest);
}

} // namespace qdesigner_internal

// Lets callers create the widget while knowing only the interface. The parent, if given, owns the
// result; otherwise the caller does.
QDesignerNewFormWidgetInterface *QDesignerNewFormWidgetInterface::createNewFormWidget(
    QDesignerFormEditorInterface *core, QWidget *parent)
{
    return new qdesigner_internal::NewFormWidget(core, parent);
}
