/*
 * Shows the properties of one object as rows grouped in a tree and reports the user's edits as
 * signals. setObject() takes the object's property sheet, keeps the rows that still fit, removes
 * the others and adds what is missing; later changes arrive through setPropertyValue() and
 * updatePropertySheet(). Edits travel the other way, from the property manager through
 * slotValueChanged() to propertyValueChanged. Both directions share m_updatingBrowser, which is up
 * while the editor itself writes to a row, so that its own writes are not reported as edits. Which
 * rows are expanded is remembered by name across objects and kept in the settings.
 */
#include "propertyeditor.h"

#include "designereditorfactory.h"
#include "designerpropertymanager.h"
#include "formwindowbase.h"
#include "iconloader.h"
#include "qabstractextension.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignersettingsinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"
#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"
#include "shared_utils.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace qdesigner_internal {

namespace {

const QLatin1String settingsGroup("PropertyEditor");
const QLatin1String viewKey("View");
const QLatin1String coloredKey("Colored");
const QLatin1String expandedKey("ExpandedItems");
const QLatin1String geometryName("geometry");

// The screen's own window is named so; its geometry is not shown.
const QLatin1String screenWindowName("window");

// Keeps a property's state apart from that of its group, which is stored under the group's name
// alone: group "A" uses "A", its property "font" uses "A|font".
QString expansionKey(const QString &group, const QString &property)
{
    return group + QLatin1Char('|') + property;
}

// Single-precision values are edited as doubles: the editor rows know no
// float. The double is the float's shortest decimal form, so that 0.1f shows
// as 0.1 and not as 0.10000000149.
int editedTypeId(int typeId)
{
    return typeId == QMetaType::Float ? int(QMetaType::Double) : typeId;
}

QVariant editedValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::Float)
        return value;
    // digits10 is 6 for a float, so seven significant digits are written: 0.1f gives "0.1", which
    // is read back as the double 0.1.
    return QVariant(QString::number(double(value.toFloat()), 'g', std::numeric_limits<float>::digits10 + 1)
                        .toDouble());
}

} // namespace

// The strings are matched to their fields by position, so an entry must not move without its
// field. "font" stands twice because one is the name of a sheet property and the other the name of
// a manager attribute.
PropertyEditor::PropertyEditor(QDesignerFormEditorInterface *core, QWidget *parent, Qt::WindowFlags flags)
    : QDesignerPropertyEditor(parent, flags),
      m_strings{ QStringLiteral("font"),           QStringLiteral("QDesigner"),    QStringLiteral("validationMode"),
                 QStringLiteral("font"),           QStringLiteral("enumNames"),    QStringLiteral("displayField"),
                 QStringLiteral("displayFieldKind"), QStringLiteral("minimum"), QStringLiteral("maximum") },
      m_core(core),
      m_propertyManager(new DesignerPropertyManager(core, this)),
      m_stackedWidget(new QStackedWidget),
      m_coloringAction(new QAction(createIconSet(QStringLiteral("color.png")), tr("Color Groups"), this)),
      m_treeAction(new QAction(tr("Tree View"), this)),
      m_buttonAction(new QAction(tr("Drop Down Button View"), this)),
      m_classLabel(new QLabel)
{
    // Light group colours, each with its darker form for light text.
    const QColor lightColors[] = { QColor(255, 230, 191), QColor(255, 255, 191), QColor(191, 255, 191),
                                   QColor(199, 255, 255), QColor(234, 191, 255), QColor(255, 191, 239) };
    // A factor of 250 divides the brightness by 2.5: a colour whose strongest channel is 255 comes
    // down to 102 there, with the hue kept.
    for (const QColor &color : lightColors)
        m_colors.append(qMakePair(color, color.darker(250)));
    // Runs before the tree exists; recolorGroups() checks for that.
    refreshTextBrightness();

    auto *viewGroup = new QActionGroup(this);
    m_treeAction->setCheckable(true);
    m_treeAction->setIcon(createIconSet(QStringLiteral("widgets/listview.png")));
    viewGroup->addAction(m_treeAction);
    m_buttonAction->setCheckable(true);
    m_buttonAction->setIcon(createIconSet(QStringLiteral("dropdownbutton.png")));
    viewGroup->addAction(m_buttonAction);
    connect(viewGroup, &QActionGroup::triggered, this, &PropertyEditor::slotViewTriggered);

    auto *classWidget = new QWidget;
    auto *classLayout = new QHBoxLayout(classWidget);
    classLayout->setContentsMargins(5, 0, 5, 0);
    classLayout->addWidget(m_classLabel);

    auto *configureAction = new QAction(tr("Configure Property Editor"), this);
    configureAction->setIcon(createIconSet(QStringLiteral("configure.png")));
    auto *configureMenu = new QMenu(this);
    configureAction->setMenu(configureMenu);
    m_coloringAction->setCheckable(true);
    connect(m_coloringAction, &QAction::toggled, this, &PropertyEditor::slotColoring);
    configureMenu->addAction(m_coloringAction);

    auto *toolBar = new QToolBar;
    toolBar->addWidget(classWidget);
    auto *configureButton = new QToolButton;
    configureButton->setDefaultAction(configureAction);
    configureButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(configureButton);

    m_treeBrowser = new QtTreePropertyBrowser(m_stackedWidget);
    m_treeBrowser->setRootIsDecorated(false);
    m_treeBrowser->setPropertiesWithoutValueMarked(true);
    m_treeIndex = m_stackedWidget->addWidget(m_treeBrowser);
    connect(m_treeBrowser, &QtAbstractPropertyBrowser::currentItemChanged, this,
            &PropertyEditor::slotCurrentItemChanged);

    // The layout makes the tool bar and the stacked widget, both created without a parent,
    // children of the editor.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_stackedWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_treeFactory = new DesignerEditorFactory(core, this);
    m_treeFactory->setSpacing(0);
    m_groupFactory = new DesignerEditorFactory(core, this);
    // setFactory() is a template that takes its manager type from both arguments, so the manager
    // has to be passed as the base type the factory is written for.
    QtVariantPropertyManager *variantManager = m_propertyManager;
    m_treeBrowser->setFactory(variantManager, m_treeFactory);

    m_stackedWidget->setCurrentIndex(m_treeIndex);
    m_currentBrowser = m_treeBrowser;
    // Checking an action from code does not emit the group's triggered signal, so
    // slotViewTriggered() does not run here.
    m_treeAction->setChecked(true);

    connect(m_groupFactory, &DesignerEditorFactory::resetProperty, this, &PropertyEditor::slotResetProperty);
    connect(m_treeFactory, &DesignerEditorFactory::resetProperty, this, &PropertyEditor::slotResetProperty);
    connect(m_propertyManager, &DesignerPropertyManager::valueChanged, this, &PropertyEditor::slotValueChanged);

    // Needs the tree, the stacked widget and the actions, which it sets; refreshActions() then
    // reads the checked state it leaves.
    readSettings();
    refreshActions();
}

PropertyEditor::~PropertyEditor()
{
    // From here on the death of the shown object must not call back into an editor that is being
    // taken down.
    disconnect(m_destroyedConnection);
    // The tree is read before the settings are written, since writeSettings() stores the
    // remembered state and not the tree's.
    rememberExpansion();
    writeSettings();
    // The children go after this part of the editor: the properties they
    // remove on their way out must not reach its slots any more.
    disconnect(m_treeBrowser, nullptr, this, nullptr);
    disconnect(m_propertyManager, nullptr, this, nullptr);
    disconnect(m_treeFactory, nullptr, this, nullptr);
    disconnect(m_groupFactory, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- interface

QDesignerFormEditorInterface *PropertyEditor::core() const
{
    return m_core.data();
}

bool PropertyEditor::isReadOnly() const
{
    return false;
}

QObject *PropertyEditor::object() const
{
    return m_object.data();
}

QtVariantProperty *PropertyEditor::browserProperty(const QString &name) const
{
    return m_nameToProperty.value(name, nullptr);
}

// Climbs from a row at any depth to the one directly below a group, which is the row of a whole
// sheet property. A group row, or null, gives null.
QtBrowserItem *PropertyEditor::topLevelPropertyItem(QtBrowserItem *item) const
{
    const QList<QtBrowserItem *> topLevel = m_currentBrowser->topLevelItems();
    for (; item; item = item->parent()) {
        if (item->parent() && topLevel.contains(item->parent()))
            return item;
    }
    return nullptr;
}

// A sub-row answers with the property it belongs to: with "X" of a geometry current, the name is
// "geometry". Empty when a group or nothing is current.
QString PropertyEditor::currentPropertyName() const
{
    QtBrowserItem *item = topLevelPropertyItem(m_currentBrowser->currentItem());
    return item ? item->property()->propertyName() : QString();
}

void PropertyEditor::setReadOnly(bool)
{
    qDebug("PropertyEditor::setReadOnly() request");
}

void PropertyEditor::reloadResourceProperties()
{
}

void PropertyEditor::slotCurrentItemChanged(QtBrowserItem *)
{
}

bool PropertyEditor::event(QEvent *event)
{
    // The group colours depend on the text colour, so a new palette may call for the other set.
    if (event->type() == QEvent::PaletteChange)
        refreshTextBrightness();
    return QDesignerPropertyEditor::event(event);
}

// ---------------------------------------------------------------- colours

QColor PropertyEditor::groupColor(QtProperty *property) const
{
    if (!m_coloring)
        return QColor();
    QtProperty *group = property;
    // A property found in no group is taken to be a group itself. An invalid colour means no
    // colouring.
    const auto it = m_propertyToGroup.constFind(property);
    if (it != m_propertyToGroup.cend())
        group = m_nameToGroup.value(it.value(), nullptr);
    const int index = int(m_groups.indexOf(group));
    if (index < 0)
        return QColor();
    // The colours repeat in the order of the groups: with six pairs, the seventh group (index 6)
    // takes the first pair again.
    const QPair<QColor, QColor> &pair = m_colors.at(index % m_colors.size());
    return m_brightness ? pair.second : pair.first;
}

void PropertyEditor::recolorGroups()
{
    // The null check serves the constructor, which can get here before it has made the tree.
    if (!m_treeBrowser || m_currentBrowser != m_treeBrowser)
        return;
    const QList<QtBrowserItem *> items = m_treeBrowser->topLevelItems();
    for (QtBrowserItem *item : items)
        m_treeBrowser->setBackgroundColor(item, groupColor(item->property()));
}

void PropertyEditor::slotColoring(bool coloring)
{
    // Returns early when readSettings() checks the action, as it has set m_coloring beforehand.
    if (coloring == m_coloring)
        return;
    m_coloring = coloring;
    recolorGroups();
}

// Light text asks for the dark colours.
void PropertyEditor::refreshTextBrightness()
{
    const QColor text = palette().color(QPalette::Current, QPalette::Text);
    // Weighs the channels into a value from 0 to 1, rounded at one half: black text gives 0 and
    // the light colours, white text gives 1 and the dark ones.
    const double luminance = 0.3 * text.redF() + 0.59 * text.greenF() + 0.11 * text.blueF();
    const bool bright = qRound(luminance) != 0;
    if (bright == m_brightness)
        return;
    m_brightness = bright;
    recolorGroups();
}

void PropertyEditor::refreshActions()
{
    m_coloringAction->setEnabled(m_treeAction->isChecked());
}

// ---------------------------------------------------------------- views

void PropertyEditor::clearBrowser()
{
    // Removes the rows but not the properties, which belong to the manager; fillBrowser() can
    // therefore add the same groups again.
    m_currentBrowser->clear();
}

// Adds the groups in the order of m_groups, which also decides their colours; their sub-properties
// come along with them.
void PropertyEditor::fillBrowser()
{
    for (QtProperty *group : qAsConst(m_groups)) {
        QtBrowserItem *item = m_currentBrowser->addProperty(group);
        if (m_currentBrowser == m_treeBrowser)
            m_treeBrowser->setBackgroundColor(item, groupColor(group));
        group->setModified(m_currentBrowser == m_treeBrowser);
    }
}

// The tree is the only view; both actions end in it.
void PropertyEditor::slotViewTriggered(QAction *action)
{
    // Must come before the collapse, which would otherwise be what is remembered.
    // restoreExpansion() brings the state back once the rows are new.
    rememberExpansion();
    collapseTopLevel();
    {
        const UpdateBlocker blocker(this);
        clearBrowser();
        int index = 0;
        if (action == m_treeAction) {
            m_currentBrowser = m_treeBrowser;
            index = m_treeIndex;
        }
        fillBrowser();
        m_stackedWidget->setCurrentIndex(index);
        restoreExpansion();
    }
    refreshActions();
}

// ---------------------------------------------------------------- expanded rows

bool PropertyEditor::isExpanded(QtBrowserItem *item) const
{
    return m_currentBrowser == m_treeBrowser ? m_treeBrowser->isExpanded(item) : false;
}

void PropertyEditor::setExpanded(QtBrowserItem *item, bool expanded)
{
    if (m_currentBrowser == m_treeBrowser)
        m_treeBrowser->setExpanded(item, expanded);
}

// Adds to what is remembered and removes nothing, so groups and properties the present object
// lacks keep their state for the next object that has them.
void PropertyEditor::rememberExpansion()
{
    const QList<QtBrowserItem *> items = m_currentBrowser->topLevelItems();
    for (QtBrowserItem *item : items) {
        // A row without children cannot show whether it was open, so its earlier state is left
        // alone. The same goes for the properties below.
        const QList<QtBrowserItem *> children = item->children();
        if (children.isEmpty())
            continue;
        const QString group = item->property()->propertyName();
        m_expansionState[group] = isExpanded(item);
        for (QtBrowserItem *child : children) {
            const auto it = m_propertyToGroup.constFind(child->property());
            if (child->children().isEmpty() || it == m_propertyToGroup.cend())
                continue;
            m_expansionState[expansionKey(it.value(), child->property()->propertyName())] = isExpanded(child);
        }
    }
}

// A row not yet remembered opens if it is a group and stays closed if it is a property, so a new
// object first shows its properties without their parts.
void PropertyEditor::restoreExpansion()
{
    const QList<QtBrowserItem *> items = m_currentBrowser->topLevelItems();
    for (QtBrowserItem *item : items) {
        setExpanded(item, m_expansionState.value(item->property()->propertyName(), true));
        const QList<QtBrowserItem *> children = item->children();
        for (QtBrowserItem *child : children) {
            const auto it = m_propertyToGroup.constFind(child->property());
            if (it == m_propertyToGroup.cend())
                continue;
            setExpanded(child, m_expansionState.value(expansionKey(it.value(), child->property()->propertyName()),
                                                      false));
        }
    }
}

void PropertyEditor::collapseTopLevel()
{
    const QList<QtBrowserItem *> items = m_currentBrowser->topLevelItems();
    for (QtBrowserItem *item : items)
        setExpanded(item, false);
}

// ---------------------------------------------------------------- label

QString PropertyEditor::displayClassName(QObject *object) const
{
    if (!object)
        return QString();
    QString name = QString::fromUtf8(object->metaObject()->className());
    // The widget database knows names the meta object does not, so its entry wins; an object it
    // does not list (index -1) keeps its meta class name.
    if (QDesignerWidgetDataBaseInterface *db = m_core ? m_core->widgetDataBase() : nullptr) {
        const int index = db->indexOfObject(object, true);
        if (QDesignerWidgetDataBaseItemInterface *item = index != -1 ? db->item(index) : nullptr)
            name = item->name();
    }
    // Keeps the first letter and removes the rest of the prefix: with "QDesigner", eight
    // characters go from position 1, and "QDesignerWidget" becomes "QWidget".
    if (name.startsWith(m_strings.qdesignerPrefix))
        name.remove(1, m_strings.qdesignerPrefix.size() - 1);
    return name;
}

void PropertyEditor::refreshObjectLabel()
{
    QObject *object = m_object.data();
    const QString name = object ? object->objectName() : QString();
    const QString className = displayClassName(object);
    m_classLabel->setText(name + QLatin1Char('\n') + className);
    m_classLabel->setToolTip(tr("Object: %1\nClass: %2").arg(name, className));
}

// ---------------------------------------------------------------- settings

void PropertyEditor::readSettings()
{
    // The defaults stand when there is no settings manager: coloured groups and no remembered
    // rows.
    bool coloring = true;
    QVariantMap expanded;
    if (QDesignerSettingsInterface *settings = m_core ? m_core->settingsManager() : nullptr) {
        settings->beginGroup(settingsGroup);
        coloring = settings->value(coloredKey, true).toBool();
        expanded = settings->value(expandedKey, QVariantMap()).toMap();
        settings->endGroup();
    }
    // Set before the action is checked, so that slotColoring() sees no change and does not
    // recolour.
    m_coloring = coloring;
    m_coloringAction->setChecked(m_coloring);
    m_currentBrowser = m_treeBrowser;
    m_stackedWidget->setCurrentIndex(m_treeIndex);
    m_treeAction->setChecked(true);
    for (auto it = expanded.cbegin(); it != expanded.cend(); ++it)
        m_expansionState.insert(it.key(), it.value().toBool());
}

void PropertyEditor::writeSettings()
{
    QDesignerSettingsInterface *settings = m_core ? m_core->settingsManager() : nullptr;
    if (!settings)
        return;
    settings->beginGroup(settingsGroup);
    settings->setValue(viewKey, 0);
    settings->setValue(coloredKey, m_coloring);
    // The settings hold variants, so the flags are wrapped here and turned back with toBool() in
    // readSettings().
    QVariantMap expanded;
    for (auto it = m_expansionState.cbegin(); it != m_expansionState.cend(); ++it)
        expanded.insert(it.key(), QVariant(it.value()));
    settings->setValue(expandedKey, expanded);
    settings->endGroup();
}

// ---------------------------------------------------------------- binding

int PropertyEditor::hmiPropertyTypeId(const QVariant &value, const QString &) const
{
    // A plain value is edited by its own type. An HMI property names its editor by its kind, and
    // where the kind has no editor of its own, by the type of the value inside it. setObject()
    // compares the result with an existing row to decide whether that row can stay, so the same
    // value must give the same type each time.
    if (value.metaType() != QMetaType::fromType<QHmiProperty>())
        return editedTypeId(value.userType());
    const QHmiProperty hmi = value.value<QHmiProperty>();
    switch (hmi.kind) {
    case QHmiProperty::EnumKind:
        return QtVariantPropertyManager::enumTypeId();
    case QHmiProperty::EventKind:
        return DesignerPropertyManager::hmiEventTypeId();
    case QHmiProperty::VariableKind:
        return DesignerPropertyManager::hmiVarTypeId();
    case QHmiProperty::FileKind:
        return DesignerPropertyManager::hmiFileTypeId();
    case QHmiProperty::DisplayFieldKind:
        return QtVariantPropertyManager::displayFieldTypeId();
    default:
        return editedTypeId(hmi.value.userType());
    }
}

void PropertyEditor::setAttributeQuietly(QtVariantProperty *property, const QString &attribute,
                                         const QVariant &value)
{
    // A new attribute can make the manager change the value and signal it, which
    // slotValueChanged() would pass on as an edit. The flag is cleared afterwards and not
    // restored, so this must not be called while another stretch of code relies on it being up.
    m_updatingBrowser = true;
    property->setAttribute(attribute, value);
    m_updatingBrowser = false;
}

// An HMI number is shown as the widget holds it, also outside what its
// field takes (numberfield.h): the manager's range is that of the value's
// type.
void PropertyEditor::openRange(QtVariantProperty *property, int type)
{
    // Has to run before the first value is shown, or the manager would fit that value into its
    // default range. Other types are left as they are.
    if (type == QMetaType::Int) {
        setAttributeQuietly(property, m_strings.minimumAttribute, QVariant(std::numeric_limits<int>::min()));
        setAttributeQuietly(property, m_strings.maximumAttribute, QVariant(std::numeric_limits<int>::max()));
    } else if (type == QMetaType::Double) {
        setAttributeQuietly(property, m_strings.minimumAttribute, QVariant(-std::numeric_limits<double>::max()));
        setAttributeQuietly(property, m_strings.maximumAttribute, QVariant(std::numeric_limits<double>::max()));
    }
}

void PropertyEditor::setUpTextProperty(QtVariantProperty *property, bool isMainContainer)
{
    // Asked again for each object, kept rows included, since the answer depends on the object and
    // on whether it is the main container.
    const StringPropertyParameters params =
        textPropertyValidationMode(m_core.data(), m_object.data(), property->propertyName(), isMainContainer);
    setAttributeQuietly(property, m_strings.validationModeAttribute, QVariant(int(params.first)));
    // These sub-rows are of no use for a text whose second parameter is false. Deleting a
    // sub-property also takes it out of its parent; subs is a copy, so the loop is not disturbed
    // by that.
    if (!params.second) {
        const QList<QtProperty *> subs = property->subProperties();
        qDeleteAll(subs);
    }
}

void PropertyEditor::showBrowserValue(QtVariantProperty *property, const QVariant &value)
{
    QVariant shown = value;
    const int type = property->propertyType();
    // The manager's row holds the bare value, so an HMI property is unwrapped first, and a float
    // inside it is then turned into a double like any other.
    if (value.metaType() == QMetaType::fromType<QHmiProperty>())
        shown = value.value<QHmiProperty>().value;
    shown = editedValue(shown);

    // Rows of the sheet follow its enabled state. Without a QDesignerPropertySheet the state is
    // left untouched.
    if (m_designerSheet && m_propertyToGroup.contains(property)) {
        const int index = m_designerSheet->indexOf(property->propertyName());
        if (index >= 0)
            property->setEnabled(m_designerSheet->isEnabled(index));
    }

    // A text that still has sub-rows gets the object's font as an attribute. This goes through
    // setAttributeQuietly(), which lowers the flag at its end, so it has to come before the flag
    // is raised for the value.
    if (type == QMetaType::QString && !property->subProperties().isEmpty() && m_sheet) {
        const int fontIndex = m_sheet->indexOf(m_strings.fontProperty);
        if (fontIndex != -1)
            setAttributeQuietly(property, m_strings.fontAttribute, m_sheet->property(fontIndex));
    }

    m_updatingBrowser = true;
    property->setValue(shown);
    m_updatingBrowser = false;
}

// The shown object is gone: nothing of it may be read any more.
void PropertyEditor::objectDestroyed()
{
    // The pointers go first, since deleting the rows below can raise signals, and
    // slotValueChanged() stops when there is no sheet.
    m_sheet = nullptr;
    m_designerSheet = nullptr;
    m_object = nullptr;
    m_propertyManager->setObject(nullptr);
    clearShownProperties();
    refreshObjectLabel();
}

// The maps are emptied before the properties are deleted, so that a signal raised on the way finds
// no entry leading to a deleted property. Groups go after the properties they contain.
void PropertyEditor::clearShownProperties()
{
    const QList<QtVariantProperty *> properties = m_nameToProperty.values();
    m_nameToProperty.clear();
    m_propertyToGroup.clear();
    qDeleteAll(properties);
    const QList<QtVariantProperty *> groups = m_nameToGroup.values();
    m_nameToGroup.clear();
    m_groups.clear();
    qDeleteAll(groups);
}

void PropertyEditor::setObject(QObject *object)
{
    QDesignerFormWindowInterface *oldFormWindow = m_formWindow.data();
    // Calling this again with the same object is a refresh: the connection stays, while the rows
    // are still compared with the sheet below.
    if (object != m_object.data()) {
        disconnect(m_destroyedConnection);
        m_object = object;
        if (object) {
            m_destroyedConnection =
                connect(object, &QObject::destroyed, this, &PropertyEditor::objectDestroyed, Qt::DirectConnection);
        }
        m_propertyManager->setObject(object);
    }
    QDesignerFormWindowInterface *formWindow = QDesignerFormWindowInterface::findFormWindow(m_object.data());
    m_formWindow = formWindow;
    auto *formWindowBase = qobject_cast<FormWindowBase *>(formWindow);
    m_treeFactory->setFormWindow(formWindowBase);
    m_groupFactory->setFormWindow(formWindowBase);

    // The tree still shows the rows of the last call here, so their state is saved before any of
    // them is deleted.
    rememberExpansion();
    // Lives to the end of the method and so spans the removal, the refill and the restored
    // expansion.
    const UpdateBlocker blocker(this);
    refreshObjectLabel();

    // Starts with each present row marked for removal; the pass over the sheet below takes out
    // those that can stay.
    QMap<QString, QtVariantProperty *> toRemove = m_nameToProperty;

    QExtensionManager *extensions = m_core ? m_core->extensionManager() : nullptr;
    QObject *sheetObject =
        extensions && m_object ? extensions->extension(m_object.data(), QStringLiteral(PF_IID_PROPERTYSHEET)) : nullptr;
    // Two views of one sheet object. The first is null for a sheet of another class, and captions
    // and enabled states are then not taken from it. Without a sheet the loops below are skipped,
    // and the editor ends up empty.
    m_designerSheet = qobject_cast<QDesignerPropertySheet *>(sheetObject);
    m_sheet = sheetObject ? qobject_cast<QDesignerPropertySheetExtension *>(sheetObject) : nullptr;

    if (m_sheet) {
        for (int i = 0; i < m_sheet->count(); ++i) {
            if (!m_sheet->isVisible(i))
                continue;
            const QString name = m_sheet->propertyName(i);
            // Where a name occurs more than once, the index the sheet itself finds for it counts.
            // The second pass skips the others by the same test, so both passes agree on the rows.
            if (m_sheet->indexOf(name) != i)
                continue;
            const auto it = toRemove.find(name);
            if (it == toRemove.end())
                continue;
            QtVariantProperty *existing = it.value();
            // A row can stay only with the same group and the same editor type. A float in the
            // sheet still matches its row, as hmiPropertyTypeId() gives Double for it.
            if (m_propertyToGroup.value(existing) == m_sheet->propertyGroup(i)
                && hmiPropertyTypeId(m_sheet->property(i), name) == existing->propertyType()) {
                toRemove.erase(it);
            }
        }
    }

    for (auto it = toRemove.cbegin(); it != toRemove.cend(); ++it) {
        QtVariantProperty *property = it.value();
        // Out of both maps before the delete, so that the second pass sees the name as missing and
        // makes a new row for it.
        m_nameToProperty.remove(it.key());
        m_propertyToGroup.remove(property);
        delete property;
    }

    if (oldFormWindow != formWindow)
        reloadResourceProperties();

    bool isMainContainer = false;
    if (QWidget *widget = qobject_cast<QWidget *>(m_object.data())) {
        if (formWindow)
            isMainContainer = formWindow->mainContainer() == widget;
    }

    // Rebuilt in the order of the new sheet, while m_nameToGroup keeps the group rows that may be
    // used again.
    m_groups.clear();
    QtVariantProperty *lastGroup = nullptr;
    QtProperty *lastProperty = nullptr;

    if (m_sheet) {
        for (int i = 0; i < m_sheet->count(); ++i) {
            if (!m_sheet->isVisible(i))
                continue;
            const QString name = m_sheet->propertyName(i);
            if (m_sheet->indexOf(name) != i)
                continue;
            const QVariant value = m_sheet->property(i);
            const int type = hmiPropertyTypeId(value, name);

            QtVariantProperty *property = m_nameToProperty.value(name, nullptr);
            const bool newProperty = property == nullptr;
            if (newProperty) {
                const QHmiProperty hmi = value.metaType() == QMetaType::fromType<QHmiProperty>()
                    ? value.value<QHmiProperty>()
                    : QHmiProperty();
                property = m_propertyManager->addProperty(type, name);
                if (property) {
                    if (m_designerSheet)
                        property->setPropertyCaption(m_designerSheet->propertyCaption(i));
                    // Only for a new row: a row that is kept has had its range opened when it was
                    // made. Plain values keep the manager's range.
                    if (value.metaType() == QMetaType::fromType<QHmiProperty>())
                        openRange(property, type);
                    // The choices have to be known before showBrowserValue() sets the value, which
                    // refers to one of them.
                    if (type == QtVariantPropertyManager::enumTypeId()) {
                        setAttributeQuietly(property, m_strings.enumNamesAttribute, hmi.enumNames);
                    } else if (type == QtVariantPropertyManager::displayFieldTypeId()) {
                        setAttributeQuietly(property, m_strings.displayFieldKindAttribute, QVariant(hmi.fieldKind));
                        setAttributeQuietly(property, m_strings.displayFieldAttribute, hmi.fieldList);
                    }
                }
            }
            // The manager gives null for a type it has no row for. The property is reported and
            // skipped before it enters a map, so no later step meets it. The suffix tells an
            // invalid type, a registered user type and a built-in one apart.
            if (!property) {
                QString suffix;
                if (type == QMetaType::UnknownType)
                    suffix = QStringLiteral(" (invalid) ");
                else if (type >= QMetaType::User)
                    suffix = QStringLiteral(" (user type) ");
                else if (const char *typeName = QMetaType(type).name())
                    suffix = QStringLiteral(" (%1) ").arg(QLatin1String(typeName));
                const QString message = QStringLiteral("The property \"%1\" of type %2%3 is not supported yet!")
                                            .arg(name, QString::number(type), suffix);
                qWarning("%s", qPrintable(message));
                continue;
            }

            if (type == QMetaType::QString)
                setUpTextProperty(property, isMainContainer);

            const QString group = m_sheet->propertyGroup(i);
            // Entered before showBrowserValue() runs, which looks the row up here to decide
            // whether it takes the sheet's enabled state.
            if (newProperty) {
                m_nameToProperty.insert(name, property);
                m_propertyToGroup.insert(property, group);
            }

            QtVariantProperty *groupProperty = m_nameToGroup.value(group, nullptr);
            if (!groupProperty) {
                groupProperty = m_propertyManager->addProperty(QtVariantPropertyManager::groupTypeId(), group);
                groupProperty->setPropertyCaption(m_sheet->propertyGroup(i));
                // Placed after the group handled last, so new groups follow the order of the
                // sheet.
                QtBrowserItem *item = m_currentBrowser->insertProperty(groupProperty, lastGroup);
                m_nameToGroup.insert(group, groupProperty);
                m_groups.append(groupProperty);
                if (m_currentBrowser == m_treeBrowser && item) {
                    m_treeBrowser->setBackgroundColor(item, groupColor(groupProperty));
                    groupProperty->setModified(true);
                }
            }
            // The sheet may come back to a group it has left, or a group may still hold kept rows;
            // a new row then goes after the last one there. In an empty group null puts it first.
            if (groupProperty != lastGroup) {
                const QList<QtProperty *> subs = groupProperty->subProperties();
                lastProperty = subs.isEmpty() ? nullptr : subs.constLast();
            }
            // A group kept from the last object was dropped from the list above and comes back at
            // its place in the new order.
            if (!m_groups.contains(groupProperty))
                m_groups.append(groupProperty);
            if (newProperty)
                groupProperty->insertSubProperty(property, lastProperty);

            lastProperty = property;
            // Kept rows get their value and changed mark here too, since they may now stand for
            // another object.
            showBrowserValue(property, value);
            property->setModified(m_sheet->isChanged(i));

            // The position of a main container is not the user's to set, so its X and Y are
            // locked. They are unlocked again when the same row is kept for another widget.
            if (name == geometryName && type == QMetaType::QRect) {
                const QList<QtProperty *> subs = property->subProperties();
                for (QtProperty *sub : subs) {
                    const QString subName = sub->propertyName();
                    if (subName == QLatin1String("X") || subName == QLatin1String("Y"))
                        sub->setEnabled(!isMainContainer);
                }
            }
            lastGroup = groupProperty;
        }
    }

    // Groups left without rows go last, once it is certain that no new property went into them.
    // The entry is erased before the group is deleted, and erase() gives the next one to look at.
    for (auto it = m_nameToGroup.begin(); it != m_nameToGroup.end();) {
        QtVariantProperty *group = it.value();
        if (group->subProperties().isEmpty()) {
            m_groups.removeAll(group);
            it = m_nameToGroup.erase(it);
            delete group;
        } else {
            ++it;
        }
    }
    // Groups kept from the last object may stand at another place of the
    // list now, and their colour goes with the place.
    recolorGroups();
    // Comes after the rows are complete, as new rows have no expansion of their own yet.
    restoreExpansion();
}

// Rereads the values into the rows there are; rows are neither added nor removed, which takes
// setObject(). A sheet property without a row is passed over.
void PropertyEditor::updatePropertySheet()
{
    if (!m_sheet)
        return;
    refreshObjectLabel();
    for (int i = 0; i < m_sheet->count(); ++i) {
        if (QtVariantProperty *property = m_nameToProperty.value(m_sheet->propertyName(i), nullptr))
            showBrowserValue(property, m_sheet->property(i));
    }
}

// A changed geometry is shown in the form the property sheet keeps it:
// the edges in the parent, right and bottom inclusive, and the width and
// height as right minus left and bottom minus top.
void PropertyEditor::setPropertyValue(const QString &name, const QVariant &value, bool changed)
{
    // Any other name goes straight to its row, and a name without one is ignored. The geometry
    // branch below calls back with names that end here, so the recursion is one level deep.
    if (name != geometryName) {
        if (QtVariantProperty *property = m_nameToProperty.value(name, nullptr)) {
            showBrowserValue(property, value);
            property->setModified(changed);
        }
        return;
    }
    // The value passed in is not used for a geometry; the widget itself is asked.
    QObject *object = m_object.data();
    if (!object || !object->isWidgetType() || object->objectName() == screenWindowName)
        return;
    // QRect counts its right and bottom edges as inside: a widget at 10, 20 of size 100 by 50 has
    // right 109 and bottom 69, so the width shown is 99 and the height 49.
    const QRect r = static_cast<QWidget *>(object)->geometry();
    setPropertyValue(QStringLiteral("hmi_left"), QVariant(r.left()), true);
    setPropertyValue(QStringLiteral("hmi_top"), QVariant(r.top()), true);
    setPropertyValue(QStringLiteral("hmi_right"), QVariant(r.right()), true);
    setPropertyValue(QStringLiteral("hmi_bottom"), QVariant(r.bottom()), true);
    setPropertyValue(QStringLiteral("hmi_width"), QVariant(r.right() - r.left()), true);
    setPropertyValue(QStringLiteral("hmi_height"), QVariant(r.bottom() - r.top()), true);
}

void PropertyEditor::slotValueChanged(QtProperty *property, const QVariant &value, bool enableSubPropertyHandling)
{
    // Changes the editor makes itself end here, as do changes that arrive when no sheet is shown.
    if (m_updatingBrowser || !m_sheet)
        return;
    // Sub-rows and groups are not in the map, so a change of "X" is not reported under that name;
    // the geometry it belongs to is reported by its own signal.
    if (!m_propertyManager->variantProperty(property) || !m_propertyToGroup.contains(property))
        return;
    emit propertyValueChanged(property->propertyName(), value, enableSubPropertyHandling);
}

void PropertyEditor::slotResetProperty(QtProperty *property)
{
    QDesignerFormWindowManagerInterface *manager = m_core ? m_core->formWindowManager() : nullptr;
    if (!manager || !manager->activeFormWindow())
        return;
    // The manager is asked first whether the row is one part of a font. If it has reset that part,
    // the whole property must not be reset as well.
    if (m_propertyManager->resetFontSubProperty(property))
        return;
    // Sends the request on by name; the row is not changed here.
    if (m_propertyToGroup.contains(property))
        emit resetProperty(property->propertyName());
}

} // namespace qdesigner_internal
