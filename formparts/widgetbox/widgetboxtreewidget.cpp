/*
 * Shows a widget box as a tree in which a top-level row is a category and its child row carries an
 * embedded list view with the entries. Catalogue text is parsed into category records, merged with
 * plug-in entries and turned into rows; saving goes back from the rows to records and XML. The
 * rows are the store of the categories, while m_iconMode and m_pluginIcons are shared by the steps
 * that build and lay them out. The file name must be set before the catalogue is loaded or saved,
 * and the rows must exist before the stored view state is applied to them.
 */
#include "widgetboxtreewidget.h"

#include "domui.h"
#include "formeditorhooks.h"
#include "iconloader.h"
#include "pluginmanager.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerdnditeminterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "shared_utils.h"
#include "sheet_delegate.h"
#include "widgetboxcategorylistview.h"
#include "wholefile.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QActionGroup>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

namespace {

// The static parsing functions report errors through this context, so the texts are looked up
// under this name and not under the context tr() would use for the tree class.
const char *const widgetBoxContext = "qdesigner_internal::QDesignerWidgetBox";
// Marks an icon name as a key of m_pluginIcons. Such a name has a meaning only while the program
// runs, so writeCatalogue does not write it.
const char *const pluginIconPrefix = "__qt_icon__";
// As the name of a catalogue category or the group of a plug-in, this keeps the entries concerned
// out of the box.
const char *const invisibleName = "[invisible]";

QString widgetBoxTr(const char *text)
{
    return QCoreApplication::translate(widgetBoxContext, text);
}

} // namespace

namespace qdesigner_internal {

// Shared by writeCatalogue and dropWidgets, so both produce the same entry form. It writes no
// document start or end; that is left to the caller. A document without a widget gives an empty ui
// element, which readEntryXml refuses.
void writeEntryDocument(QXmlStreamWriter &writer, const DomUI *ui)
{
    // The outer element is one that the catalogue reader and xmlToUi take,
    // so that written entries can be read and dragged again.
    writer.writeStartElement(QStringLiteral("ui"));
    if (DomWidget *widget = ui->elementWidget())
        widget->write(writer, QStringLiteral("widget"));
    writer.writeEndElement();
}

WidgetBoxTreeWidget::WidgetBoxTreeWidget(QDesignerFormEditorInterface *core, QWidget *parent)
    : QTreeWidget(parent), m_core(core)
{
    setFocusPolicy(Qt::NoFocus);
    // Without indentation and root decoration the embedded lists can use the full width. There is
    // then no branch arrow to click, so handleMousePress does the expanding and collapsing.
    setIndentation(0);
    setRootIsDecorated(false);
    setColumnCount(1);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::Stretch);
    setTextElideMode(Qt::ElideMiddle);
    // A child row is as tall as the whole list of its category, so scrolling by items would jump
    // over many entries at once.
    setVerticalScrollMode(ScrollPerPixel);

    setItemDelegate(new SheetDelegate(this, this));

    connect(this, &QTreeWidget::itemPressed, this, &WidgetBoxTreeWidget::handleMousePress);
}

// The state is stored here because the rows still exist; the base class destroys them afterwards.
// The core must still be alive at this point, since its settings manager is used.
WidgetBoxTreeWidget::~WidgetBoxTreeWidget()
{
    storeBoxState();
}

// ---------------------------------------------------------------- rows

int WidgetBoxTreeWidget::topLevelRole(const QTreeWidgetItem *item)
{
    // The category kind is kept as an int in the user role of top-level rows only, so callers pass
    // a category row and not its child row.
    return item->data(0, Qt::UserRole).toInt();
}

int WidgetBoxTreeWidget::categoryCount() const
{
    return topLevelItemCount();
}

// Null for an index out of range and for a row that has no embedded view yet, so callers test the
// result instead of the index.
WidgetBoxCategoryListView *WidgetBoxTreeWidget::categoryViewAt(int catIndex) const
{
    if (catIndex < 0)
        return nullptr;
    QTreeWidgetItem *item = topLevelItem(catIndex);
    if (!item || !item->child(0))
        return nullptr;
    return qobject_cast<WidgetBoxCategoryListView *>(itemWidget(item->child(0), 0));
}

WidgetBoxCategoryListView *WidgetBoxTreeWidget::viewOfCategory(int catIndex) const
{
    return categoryViewAt(catIndex);
}

// Searches from the end because addCategory inserts new categories in front of the scratchpad,
// which keeps it near the end. Returns -1 when there is none.
int WidgetBoxTreeWidget::findScratchpad() const
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        if (topLevelRole(topLevelItem(i)) == ScratchCategory)
            return i;
    }
    return -1;
}

// The comparison is exact and case sensitive; the first match wins.
int WidgetBoxTreeWidget::categoryIndexByName(const QString &name) const
{
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        if (topLevelItem(i)->text(0) == name)
            return i;
    }
    return -1;
}

int WidgetBoxTreeWidget::obtainScratchpad()
{
    const int existing = findScratchpad();
    if (existing != -1)
        return existing;
    // Constructing the item with the tree as parent appends it, which is why the last index is
    // returned below.
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, tr("Scratchpad"));
    item->setData(0, Qt::UserRole, int(ScratchCategory));
    // The scratchpad starts in list mode whatever m_iconMode says; applyViewMode keeps to the same
    // rule.
    createCategoryView(item, false);
    return topLevelItemCount() - 1;
}

// The item must already be in the tree, because setItemWidget works on rows of this tree. The
// signals are connected here once per view, so a category made in any other way would neither save
// nor announce presses.
WidgetBoxCategoryListView *WidgetBoxTreeWidget::createCategoryView(QTreeWidgetItem *item, bool iconMode)
{
    auto *embedItem = new QTreeWidgetItem(item);
    // Enabled but not selectable: the selection belongs to the entries inside the list, not to the
    // row around it.
    embedItem->setFlags(Qt::ItemIsEnabled);
    auto *view = new WidgetBoxCategoryListView(m_core, this);
    view->setViewMode(iconMode ? QListView::IconMode : QListView::ListMode);
    connect(view, &WidgetBoxCategoryListView::scratchPadChanged, this, &WidgetBoxTreeWidget::slotSave);
    connect(view, &WidgetBoxCategoryListView::pressed, this, &WidgetBoxTreeWidget::pressed);
    connect(view, &WidgetBoxCategoryListView::itemRemoved, this, &WidgetBoxTreeWidget::slotScratchPadItemDeleted);
    connect(view, &WidgetBoxCategoryListView::lastItemRemoved, this,
            &WidgetBoxTreeWidget::slotLastScratchPadItemDeleted);
    setItemWidget(embedItem, 0, view);
    return view;
}

// Makes the view exactly as tall as its contents, so that the tree scrolls and not the list inside
// it. It has to be called again whenever the width, the view mode or the number of shown entries
// changes.
void WidgetBoxTreeWidget::fitCategoryView(QTreeWidgetItem *item)
{
    if (!item || !item->child(0))
        return;
    QTreeWidgetItem *embedItem = item->child(0);
    auto *view = qobject_cast<WidgetBoxCategoryListView *>(itemWidget(embedItem, 0));
    if (!view)
        return;
    // The width comes first: in icon mode it decides how many entries fit in a line, and so the
    // height. The layout is then forced, as contentsSize would otherwise still describe the old
    // one.
    view->setFixedWidth(header()->width());
    view->doItemsLayout();
    // An empty list still gets a height of 1. With contents 120 high, the view becomes 120 and the
    // row hint 119; with none, they become 1 and 0.
    const int height = qMax(view->contentsSize().height(), 1);
    view->setFixedHeight(height);
    embedItem->setSizeHint(0, QSize(-1, height - 1));
}

void WidgetBoxTreeWidget::resizeEvent(QResizeEvent *e)
{
    // The base class goes first, since the fitting below reads the header width.
    QTreeWidget::resizeEvent(e);
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        fitCategoryView(topLevelItem(i));
}

// ---------------------------------------------------------------- categories and entries

WidgetBoxTreeWidget::Category WidgetBoxTreeWidget::category(int catIndex) const
{
    if (catIndex < 0 || catIndex >= topLevelItemCount())
        return Category();
    QTreeWidgetItem *item = topLevelItem(catIndex);
    Category result;
    // The record of the view has an empty name, so name and type are filled in afterwards from the
    // row. The result is a copy; changing it does not change the box.
    if (WidgetBoxCategoryListView *view = categoryViewAt(catIndex))
        result = view->categoryRecord();
    result.setName(item->text(0));
    result.setType(topLevelRole(item) == ScratchCategory ? Category::ScratchpadCategory : Category::DefaultCategory);
    return result;
}

// Merges into an existing category of the same name, or into the one scratchpad whatever name the
// record carries. Entries whose name the view already has are skipped, so the first one added
// stays. A category without entries creates no row.
void WidgetBoxTreeWidget::addCategory(const Category &cat)
{
    if (cat.widgetCount() == 0)
        return;
    const bool isScratchPad = cat.type() == Category::ScratchpadCategory;
    int index;
    if (isScratchPad) {
        index = obtainScratchpad();
    } else {
        index = categoryIndexByName(cat.name());
        if (index == -1) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, cat.name());
            item->setData(0, Qt::UserRole, int(NormalCategory));
            const int scratchPad = findScratchpad();
            if (scratchPad != -1) {
                // The new row takes the place of the scratchpad and pushes it down: with the
                // scratchpad at 3, the category becomes 3 and the scratchpad 4.
                insertTopLevelItem(scratchPad, item);
                index = scratchPad;
            } else {
                addTopLevelItem(item);
                index = topLevelItemCount() - 1;
            }
            item->setExpanded(true);
            // The item is in the tree by now, as createCategoryView needs.
            createCategoryView(item, m_iconMode);
        }
    }
    WidgetBoxCategoryListView *view = categoryViewAt(index);
    if (!view)
        return;
    const int count = cat.widgetCount();
    for (int i = 0; i < count; ++i) {
        const Widget w = cat.widget(i);
        if (!view->containsName(w.name()))
            view->appendEntry(w, iconForName(w.iconName()), isScratchPad);
    }
    fitCategoryView(topLevelItem(index));
}

void WidgetBoxTreeWidget::removeCategory(int catIndex)
{
    if (catIndex < 0 || catIndex >= topLevelItemCount())
        return;
    // takeTopLevelItem hands the item over to the caller, and deleting it takes the child row
    // along. Nothing is saved here.
    delete takeTopLevelItem(catIndex);
}

int WidgetBoxTreeWidget::widgetCount(int catIndex) const
{
    const WidgetBoxCategoryListView *view = categoryViewAt(catIndex);
    // Counts in the model and not in the filtered list, so the numbers and the indexes of widget()
    // and removeWidget() stay the same while a filter is set.
    return view ? view->count(WidgetBoxCategoryListView::Direct) : 0;
}

WidgetBoxTreeWidget::Widget WidgetBoxTreeWidget::widget(int catIndex, int wgtIndex) const
{
    const WidgetBoxCategoryListView *view = categoryViewAt(catIndex);
    return view ? view->entryAt(WidgetBoxCategoryListView::Direct, wgtIndex) : Widget();
}

// Unlike addCategory this does not look for an entry of the same name, and it does not save. Only
// entries of the scratchpad become editable.
void WidgetBoxTreeWidget::addWidget(int catIndex, const Widget &wgt)
{
    WidgetBoxCategoryListView *view = categoryViewAt(catIndex);
    if (!view)
        return;
    const bool scratch = topLevelRole(topLevelItem(catIndex)) == ScratchCategory;
    view->appendEntry(wgt, iconForName(wgt.iconName()), scratch);
    fitCategoryView(topLevelItem(catIndex));
}

void WidgetBoxTreeWidget::removeWidget(int catIndex, int wgtIndex)
{
    WidgetBoxCategoryListView *view = categoryViewAt(catIndex);
    if (!view || wgtIndex < 0 || wgtIndex >= view->count(WidgetBoxCategoryListView::Direct))
        return;
    // The view removes the row without a signal, so the scratchpad slots do not run and saving is
    // left to the caller.
    view->removeRow(WidgetBoxCategoryListView::Direct, wgtIndex);
}

// ---------------------------------------------------------------- loading and saving

void WidgetBoxTreeWidget::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

QString WidgetBoxTreeWidget::fileName() const
{
    return m_fileName;
}

// Replacing clears the rows and then reads the file as a merge does. Loading only the custom
// widgets never opens the file and leaves the other entries alone.
bool WidgetBoxTreeWidget::load(QDesignerWidgetBox::LoadMode loadMode)
{
    switch (loadMode) {
    case QDesignerWidgetBox::LoadReplace:
        // The rows go before the file is opened, so a failed open or parse after this leaves the
        // box empty.
        clear();
        break;
    case QDesignerWidgetBox::LoadCustomWidgetsOnly:
        mergePluginCategories(true);
        updateGeometries();
        return true;
    default:
        break;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadContents(QString::fromUtf8(file.readAll()));
}

bool WidgetBoxTreeWidget::loadContents(const QString &contents)
{
    CategoryList categories;
    QString errorMessage;
    // The text is parsed completely before the first row is touched, so an error in its middle
    // does not add half a catalogue.
    if (!parseCatalogue(m_fileName, contents, categories, &errorMessage)) {
        designerWarning(errorMessage);
        return false;
    }
    for (const Category &cat : std::as_const(categories))
        addCategory(cat);
    // Plug-ins come after the catalogue, so a catalogue entry wins over a plug-in entry of the
    // same name in the same category. The state is restored last because it applies only to rows
    // that exist.
    mergePluginCategories(false);
    restoreBoxState();
    return true;
}

void WidgetBoxTreeWidget::mergePluginCategories(bool replace)
{
    // The old plug-in entries have to go first; addCategory would otherwise find their names and
    // keep them in place of the new ones.
    if (replace) {
        for (int i = topLevelItemCount() - 1; i >= 0; --i) {
            if (WidgetBoxCategoryListView *view = categoryViewAt(i))
                view->dropCustomEntries();
        }
    }
    const CategoryList categories = pluginCategories();
    for (const Category &cat : categories)
        addCategory(cat);
}

bool WidgetBoxTreeWidget::save()
{
    if (m_fileName.isEmpty())
        return false;
    CategoryList categories;
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i)
        categories.append(category(i));

    // The document is built in memory and handed on only when the writer reports no error, so a
    // failure while writing XML does not touch the file.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writeCatalogue(writer, categories);
    writer.writeEndDocument();
    return !writer.hasError() && WholeFile::write(m_fileName, bytes) == WholeFile::Written;
}

void WidgetBoxTreeWidget::slotSave()
{
    // The result is dropped, as the signal that leads here has no use for it.
    save();
}

// ---------------------------------------------------------------- catalogue format

bool WidgetBoxTreeWidget::parseCatalogue(const QString &fileName, const QString &contents,
                                         CategoryList &categories, QString *errorMessage)
{
    // The reader runs on the same string that is passed to readEntryXml, which cuts the entry out
    // of it by the reader's offsets.
    QXmlStreamReader reader(contents);
    // Set by an invisible category and cleared at the next category end tag. Entries in between
    // are passed over, and their inner elements match neither tag name below.
    bool skip = false;
    // Categories of this text only: an entry before any of them has no place.
    int readCategories = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView tag = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (tag == QLatin1String("category")) {
                const QString name = attributes.value(QLatin1String("name")).toString();
                if (name == QLatin1String(invisibleName)) {
                    skip = true;
                } else {
                    const bool scratch = attributes.value(QLatin1String("type")) == QLatin1String("scratchpad");
                    categories.append(
                        Category(name, scratch ? Category::ScratchpadCategory : Category::DefaultCategory));
                    ++readCategories;
                }
            } else if (tag == QLatin1String("categoryentry")) {
                if (skip)
                    break;
                if (readCategories == 0) {
                    reader.raiseError(widgetBoxTr("An entry was found outside of any category."));
                    break;
                }
                Widget w(attributes.value(QLatin1String("name")).toString(), QString(),
                         attributes.value(QLatin1String("icon")).toString(),
                         attributes.value(QLatin1String("type")) == QLatin1String("custom") ? Widget::CustomEntry
                                                                                            : Widget::DefaultEntry);
                // On success the reader stands behind the entry's XML. On failure it is in an
                // error state, which makes atEnd true and ends the loop.
                if (readEntryXml(w, contents, reader))
                    categories.last().addWidget(w);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("category"))
                skip = false;
            break;
        default:
            break;
        }
    }
    // Errors raised here and in readEntryXml, as well as malformed XML, meet at this point. The
    // categories read before the error remain in the list, so the caller has to discard them, as
    // loadContents does.
    if (reader.hasError()) {
        *errorMessage = widgetBoxTr("An error has been encountered at line %1 of %2: %3")
                            .arg(reader.lineNumber())
                            .arg(fileName, reader.errorString());
        return false;
    }
    return true;
}

// Expects the reader just behind the start tag of an entry. It follows the nesting to the end of
// the first element and copies that stretch of text unchanged. The element must be a widget, or a
// ui element with a widget somewhere inside; otherwise an error is raised and w keeps its old XML.
bool WidgetBoxTreeWidget::readEntryXml(Widget &w, const QString &contents, QXmlStreamReader &reader)
{
    int depth = 0;
    qint64 startOffset = 0;
    qint64 endOffset = 0;
    bool widgetFound = false;
    for (bool done = false; !done;) {
        // Taken before readNext, because afterwards the offset already lies behind the token.
        const qint64 offset = reader.characterOffset();
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 0) {
                if (reader.name() == QLatin1String("ui")) {
                    startOffset = offset;
                } else if (reader.name() == QLatin1String("widget")) {
                    startOffset = offset;
                    widgetFound = true;
                } else {
                    reader.raiseError(widgetBoxTr("Unexpected element <%1> encountered when parsing for <widget> or <ui>")
                                          .arg(reader.name().toString()));
                    return false;
                }
            } else if (!widgetFound && reader.name() == QLatin1String("widget")) {
                widgetFound = true;
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // A ui with one empty widget counts 1, 2, 1, 0 and stops at the end tag of ui. An
            // entry without any element meets its own end tag first, giving -1; the loop stops
            // too, and the missing widget is reported below.
            if (--depth <= 0) {
                endOffset = reader.characterOffset();
                done = true;
            }
            break;
        case QXmlStreamReader::EndDocument:
            reader.raiseError(widgetBoxTr("Unexpected end of file encountered when parsing widgets."));
            return false;
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    if (!widgetFound) {
        reader.raiseError(widgetBoxTr("A widget element could not be found."));
        return false;
    }
    // The offset noted before a start tag may lie past its "<".
    QString xml = contents.mid(startOffset, endOffset - startOffset);
    // Blank text before the first bracket is cut off: a line break and two spaces give lt = 3, and
    // three characters go. If the bracket itself was missed, the text starts with the tag name, so
    // the part before the next bracket is not blank; nothing is cut and a bracket is put in front.
    const qsizetype lt = xml.indexOf(QLatin1Char('<'));
    if (lt > 0 && xml.left(lt).trimmed().isEmpty())
        xml.remove(0, lt);
    if (!xml.startsWith(QLatin1Char('<')))
        xml.prepend(QLatin1Char('<'));
    w.setXml(xml);
    return true;
}

// Writes what parseCatalogue reads. A category left without entries is still written, but
// addCategory ignores it on the next load.
void WidgetBoxTreeWidget::writeCatalogue(QXmlStreamWriter &writer, const CategoryList &categories)
{
    writer.writeStartElement(QStringLiteral("widgetbox"));
    for (const Category &cat : categories) {
        writer.writeStartElement(QStringLiteral("category"));
        writer.writeAttribute(QStringLiteral("name"), cat.name());
        // Only the scratchpad gets a type; parseCatalogue takes a missing one as a default
        // category.
        if (cat.type() == Category::ScratchpadCategory)
            writer.writeAttribute(QStringLiteral("type"), QStringLiteral("scratchpad"));
        const int count = cat.widgetCount();
        for (int i = 0; i < count; ++i) {
            const Widget w = cat.widget(i);
            // Plug-in entries are collected again from the plug-in manager at each load, so they
            // do not belong in the file.
            if (w.type() == Widget::CustomEntry)
                continue;
            // An entry whose XML cannot be converted (reported by xmlToUi)
            // is left out: an empty entry would make the whole catalogue
            // unreadable.
            DomUI *ui = QDesignerWidgetBox::xmlToUi(w.name(), effectiveXml(w), false);
            if (!ui)
                continue;
            writer.writeStartElement(QStringLiteral("categoryentry"));
            writer.writeAttribute(QStringLiteral("name"), w.name());
            // Without the attribute the icon name is read back as empty, and iconForName then uses
            // the default icon.
            if (!w.iconName().startsWith(QLatin1String(pluginIconPrefix)))
                writer.writeAttribute(QStringLiteral("icon"), w.iconName());
            writer.writeAttribute(QStringLiteral("type"), QStringLiteral("default"));
            writeEntryDocument(writer, ui);
            // The converted document belongs to this function, so it is freed once the entry is
            // written.
            delete ui;
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// Builds records grouped by plug-in group, in the order in which the groups first occur. As a side
// effect it fills m_pluginIcons, which iconForName needs when addCategory turns the records into
// rows.
WidgetBoxTreeWidget::CategoryList WidgetBoxTreeWidget::pluginCategories()
{
    CategoryList result;
    QDesignerPluginManager *pm = m_core ? m_core->pluginManager() : nullptr;
    if (!pm)
        return result;
    const QDesignerPluginManager::CustomWidgetList customWidgets = pm->registeredCustomWidgets();
    if (customWidgets.isEmpty())
        return result;

    // Static, so the translation is fixed at the first call and later loads find the category
    // under the same name.
    static const QString customCategoryName = tr("Custom Widgets");
    for (QDesignerCustomWidgetInterface *c : customWidgets) {
        // Without XML there would be nothing to create on a drop, so such a plug-in gets no entry.
        const QString domXml = c->domXml();
        if (domXml.isEmpty())
            continue;
        const QString pluginName = c->name();
        // The widget-box text of a plug-in is what its include-file
        // operation answers; without one the class name is shown.
        QString displayName = c->includeFile();
        if (displayName.isEmpty())
            displayName = pluginName;
        QString group = c->group();
        if (group.isEmpty())
            group = customCategoryName;
        else if (group == QLatin1String(invisibleName))
            continue;

        qsizetype catIndex = -1;
        for (qsizetype i = 0; i < result.size(); ++i) {
            if (result.at(i).name() == group) {
                catIndex = i;
                break;
            }
        }
        if (catIndex == -1) {
            result.append(Category(group));
            catIndex = result.size() - 1;
        }

        // Built from the class name and not from the displayed name, so two plug-ins that show the
        // same text keep separate icons.
        const QString cachedName = QLatin1String(pluginIconPrefix) + pluginName;
        QString iconName;
        const QIcon icon = c->icon();
        const QList<QSize> sizes = icon.isNull() ? QList<QSize>() : icon.availableSizes(QIcon::Normal, QIcon::Off);
        // An icon object may be set and still hold no usable picture, so its first size must be at
        // least 1 by 1. Otherwise a temporary widget of the class is created and its picture
        // taken, and the default icon is the last resort.
        if (!sizes.isEmpty() && sizes.first().width() >= 1 && sizes.first().height() >= 1) {
            iconName = cachedName;
            m_pluginIcons.insert(iconName, icon);
        } else if (QWidget *w = m_core->widgetFactory() ? m_core->widgetFactory()->createWidget(pluginName, nullptr)
                                                         : nullptr) {
            const QRect area(0, 0, 31, 31);
            w->setGeometry(area);
            const QPixmap pixmap = w->grab(area);
            // The widget was created without a parent, so nothing else would free it.
            delete w;
            iconName = cachedName;
            m_pluginIcons.insert(iconName, QIcon(pixmap));
        } else {
            iconName = QStringLiteral("qtlogo.png");
        }
        result[catIndex].addWidget(Widget(displayName, domXml, iconName, Widget::CustomEntry));
    }
    return result;
}

QIcon WidgetBoxTreeWidget::iconForName(QString iconName) const
{
    if (iconName.isEmpty())
        iconName = QStringLiteral("qtlogo.png");
    // A prefixed name that is not in the map falls through and is looked up like an ordinary icon
    // name.
    if (iconName.startsWith(QLatin1String(pluginIconPrefix))) {
        const auto it = m_pluginIcons.constFind(iconName);
        if (it != m_pluginIcons.constEnd())
            return it.value();
    }
    return createIconSet(iconName);
}

// ---------------------------------------------------------------- settings

void WidgetBoxTreeWidget::restoreBoxState()
{
    QDesignerSettingsInterface *settings = m_core ? m_core->settingsManager() : nullptr;
    QStringList closed;
    if (settings) {
        settings->beginGroup(QStringLiteral("WidgetBox"));
        m_iconMode = settings->value(QStringLiteral("View mode"), false).toBool();
        closed = settings->value(QStringLiteral("Closed categories"), QStringList()).toStringList();
        settings->endGroup();
    }
    // m_iconMode was read just above and is applied even without settings, where it keeps its
    // present value.
    applyViewMode();
    const QSet<QString> closedSet(closed.cbegin(), closed.cend());
    // Only closed categories are stored, so all rows are opened first and the listed ones closed
    // again. A category that is new since the last session therefore starts open.
    expandAll();
    if (closedSet.isEmpty())
        return;
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (closedSet.contains(item->text(0)))
            item->setExpanded(false);
    }
}

void WidgetBoxTreeWidget::storeBoxState() const
{
    QDesignerSettingsInterface *settings = m_core ? m_core->settingsManager() : nullptr;
    if (!settings)
        return;
    QStringList closed;
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        if (!item->isExpanded())
            closed.append(item->text(0));
    }
    // Group and keys must stay the same as in restoreBoxState. Categories are remembered by their
    // row text, not by their index, so a changed order does no harm to the state.
    settings->beginGroup(QStringLiteral("WidgetBox"));
    settings->setValue(QStringLiteral("Closed categories"), closed);
    settings->setValue(QStringLiteral("View mode"), m_iconMode);
    settings->endGroup();
}

// ---------------------------------------------------------------- view modes

void WidgetBoxTreeWidget::slotListMode()
{
    m_iconMode = false;
    applyViewMode();
}

void WidgetBoxTreeWidget::slotIconMode()
{
    m_iconMode = true;
    applyViewMode();
}

void WidgetBoxTreeWidget::applyViewMode()
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = topLevelItem(i);
        WidgetBoxCategoryListView *view = categoryViewAt(i);
        if (!view)
            continue;
        // Icon mode never reaches the scratchpad: with m_iconMode set, normal categories switch to
        // icons and the scratchpad stays a list.
        const QListView::ViewMode mode =
            m_iconMode && topLevelRole(item) != ScratchCategory ? QListView::IconMode : QListView::ListMode;
        // Views already in the right mode are left out, which saves their layout.
        if (view->viewMode() != mode) {
            view->setViewMode(mode);
            fitCategoryView(item);
        }
    }
    updateGeometries();
}

// ---------------------------------------------------------------- mouse, menu, filter

void WidgetBoxTreeWidget::handleMousePress(QTreeWidgetItem *item)
{
    // Only a press with the left button alone counts. A second button held down gives a different
    // value and does nothing, so opening the context menu does not toggle a category.
    if (!item || QApplication::mouseButtons() != Qt::LeftButton)
        return;
    if (!item->parent())
        item->setExpanded(!item->isExpanded());
}

// The caller owns the menu and deletes it. The entry actions are added only when the position lies
// on the child row of the scratchpad, not on its title row.
QMenu *WidgetBoxTreeWidget::createContextMenu(const QPoint &viewportPos)
{
    QTreeWidgetItem *item = itemAt(viewportPos);
    WidgetBoxCategoryListView *scratchView = nullptr;
    if (item && item->parent() && topLevelRole(item->parent()) == ScratchCategory)
        scratchView = qobject_cast<WidgetBoxCategoryListView *>(itemWidget(item, 0));

    auto *menu = new QMenu(this);
    menu->addAction(tr("Expand all"), this, &QTreeView::expandAll);
    menu->addAction(tr("Collapse all"), this, &QTreeView::collapseAll);
    menu->addSeparator();

    // The group makes the two modes exclude each other and is a child of the menu, so it goes away
    // with it.
    auto *viewModeGroup = new QActionGroup(menu);
    QAction *listModeAction = viewModeGroup->addAction(tr("List View"));
    QAction *iconModeAction = viewModeGroup->addAction(tr("Icon View"));
    listModeAction->setCheckable(true);
    iconModeAction->setCheckable(true);
    (m_iconMode ? iconModeAction : listModeAction)->setChecked(true);
    connect(listModeAction, &QAction::triggered, this, &WidgetBoxTreeWidget::slotListMode);
    connect(iconModeAction, &QAction::triggered, this, &WidgetBoxTreeWidget::slotIconMode);
    menu->addAction(listModeAction);
    menu->addAction(iconModeAction);

    if (scratchView) {
        menu->addSeparator();
        // These are private slots of the list view, reachable because it declares this class a
        // friend. They act on the current entry of that view.
        menu->addAction(tr("Remove"), scratchView, &WidgetBoxCategoryListView::removeCurrentItem);
        if (!m_iconMode)
            menu->addAction(tr("Edit name"), scratchView, &WidgetBoxCategoryListView::editCurrentItem);
    }
    return menu;
}

void WidgetBoxTreeWidget::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createContextMenu(e->pos());
    e->accept();
    FormEditorHooks::execMenu(menu, viewport()->mapToGlobal(e->pos()));
    delete menu;
}

void WidgetBoxTreeWidget::filter(const QString &text)
{
    // The text is escaped and so matched literally: "a.b" finds "A.B" but not "axb". The default
    // expression for an empty text lets all entries through.
    const QRegularExpression re = text.isEmpty()
        ? QRegularExpression()
        : QRegularExpression(QRegularExpression::escape(text), QRegularExpression::CaseInsensitiveOption);
    bool changed = false;
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        WidgetBoxCategoryListView *view = categoryViewAt(i);
        if (!view)
            continue;
        const int before = view->count(WidgetBoxCategoryListView::ViaFilter);
        view->filter(re);
        const int after = view->count(WidgetBoxCategoryListView::ViaFilter);
        // Only categories whose number of shown entries changes are laid out again. Going from 5
        // to 0 hides the row; clearing the text takes it from 0 back to 5, shows it and fits its
        // height.
        if (before == after)
            continue;
        changed = true;
        const bool visible = after > 0 || text.isEmpty();
        if (visible) {
            view->adjustSize();
            fitCategoryView(item);
        }
        item->setHidden(!visible);
    }
    if (changed)
        updateGeometries();
}

// ---------------------------------------------------------------- scratchpad

void WidgetBoxTreeWidget::slotScratchPadItemDeleted()
{
    // The remaining entries need less height, so the row is fitted before the shorter scratchpad
    // is saved.
    const int index = findScratchpad();
    if (index != -1)
        fitCategoryView(topLevelItem(index));
    save();
}

// The signal comes from the very view that goes away with the scratchpad row, so the deletion
// waits until control is back in the event loop. One single-shot timer is reused, and several
// signals before it fires lead to one deletion.
void WidgetBoxTreeWidget::slotLastScratchPadItemDeleted()
{
    if (!m_scratchPadDeleteTimer) {
        m_scratchPadDeleteTimer = new QTimer(this);
        m_scratchPadDeleteTimer->setSingleShot(true);
        m_scratchPadDeleteTimer->setInterval(0);
        connect(m_scratchPadDeleteTimer, &QTimer::timeout, this, &WidgetBoxTreeWidget::deleteScratchpad);
    }
    if (!m_scratchPadDeleteTimer->isActive())
        m_scratchPadDeleteTimer->start();
}

void WidgetBoxTreeWidget::deleteScratchpad()
{
    // Looked up again when the timer fires, since rows may have been moved or removed in the
    // meantime. Saving afterwards takes the category out of the file as well.
    const int index = findScratchpad();
    if (index != -1)
        delete takeTopLevelItem(index);
    save();
}

// Turns dropped form items into scratchpad entries. Items without a widget or a document are
// passed over, and so are those whose top-level element has no child. The file is written once
// after the loop, and only if something was added.
void WidgetBoxTreeWidget::dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList)
{
    QTreeWidgetItem *scratchItem = nullptr;
    WidgetBoxCategoryListView *scratchView = nullptr;
    bool added = false;

    for (QDesignerDnDItemInterface *item : itemList) {
        QWidget *w = item->widget();
        DomUI *ui = item->domUi();
        if (!w || !ui)
            continue;
        const int scratchIndex = obtainScratchpad();
        scratchItem = topLevelItem(scratchIndex);
        scratchView = categoryViewAt(scratchIndex);
        if (!scratchView)
            continue;

        // Taking the widget out of the document makes this function responsible for it, so each
        // path from here has to put it back.
        DomWidget *topLevel = ui->takeElementWidget();
        if (!topLevel || topLevel->elementWidget().isEmpty()) {
            if (topLevel)
                ui->setElementWidget(topLevel);
            continue;
        }
        // Write the first child as the entry's widget, then give the
        // document its own top-level widget back.
        QList<DomWidget *> children = topLevel->elementWidget();
        // The list is a copy, so taking from it does not change topLevel, which goes on owning the
        // child.
        DomWidget *entryWidget = children.takeFirst();
        QString xml;
        {
            QXmlStreamWriter writer(&xml);
            writer.setAutoFormatting(true);
            writer.setAutoFormattingIndent(1);
            writer.writeStartDocument();
            DomUI entryDocument;
            entryDocument.setElementWidget(entryWidget);
            writeEntryDocument(writer, &entryDocument);
            // entryDocument only borrows the child. It has to be released before the document is
            // destroyed, or it would be deleted here and once more with topLevel.
            entryDocument.takeElementWidget();
            writer.writeEndDocument();
        }
        ui->setElementWidget(topLevel);

        const Widget wgt(w->objectName(), xml, QString(), Widget::DefaultEntry);
        // Appended without a check of the name, so dropping the same object twice gives two
        // entries.
        scratchView->appendEntry(wgt, iconForName(QString()), true);
        scratchItem->setExpanded(true);
        added = true;
    }

    if (!added || !scratchView)
        return;
    save();
    window()->activateWindow();
    // Counts in the filtered list, because an active filter may hide entries: with 4 shown, row 3
    // becomes current, and with none shown the current row is left alone.
    const int shown = scratchView->count(WidgetBoxCategoryListView::ViaFilter);
    if (shown > 0)
        scratchView->setCurrentRow(WidgetBoxCategoryListView::ViaFilter, shown - 1);
    scratchView->adjustSize();
    fitCategoryView(scratchItem);
}

} // namespace qdesigner_internal
