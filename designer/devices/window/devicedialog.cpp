/*
 * Sets the tree of links and devices beside the data table in one window and owns the model,
 * m_root, that both show. The project calls replace, load, save or drop that model, and table,
 * tree and model are emptied in that order when it goes. A change of the tree's current item goes
 * straight to the table, while a failed row check comes back to the tree as a queued call. The
 * binding operations work on the model and leave the rows alone. The Close button, Escape and the
 * window's own close each pass through commitDataTable() before the dialog ends.
 */
#include "devicedialog.h"

#include "deviceautogroup.h"
#include "devicedatacheck.h"
#include "devicedatatable.h"
#include "devicemodel.h"
#include "devicesupport.h"
#include "devicetree.h"
#include "devicetreeitems.h"
#include "managersupport.h"
#include "screenfit.h"
#include "systemdeviceinfo.h"
#include "treetexts.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>

namespace {

// Exact, case-sensitive search in child order. When two items share a name the first one is
// returned, so look-up, update and removal all act on the same item. Null when no item has the
// name.
DeviceData *findData(const DeviceObject *device, const QString &dataName)
{
    for (DeviceData *data : managersupport::childrenOfClass<DeviceData>(device)) {
        if (data->dataName == dataName)
            return data;
    }
    return nullptr;
}

} // namespace

DeviceDialog::DeviceDialog(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    // The queued connection below stores this pointer type in an event, for which the meta-type
    // system has to know it.
    qRegisterMetaType<QTreeWidgetItem *>();
    devicesupport::initResources();
    setWindowIcon(QIcon(QStringLiteral(":/DeviceConfigure/configure")));
    setWindowTitle(tr("Device Manager"));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new DeviceTree(m_splitter, this);
    m_tree->header()->hide();
    m_table = new DeviceDataTable(m_splitter, this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_table);
    // Extra width goes to the table alone. The start sizes 150 and 750 add up to the 900 asked for
    // below.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 150, 750 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);

    m_closeButton = new QPushButton(tr("Close"), this);
    connect(m_closeButton, &QPushButton::clicked, this, &DeviceDialog::deviceDialogClose);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addWidget(m_splitter, 0);
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonLayout->addWidget(m_closeButton);
    m_mainLayout->addLayout(m_buttonLayout);

    // The table hears of the change directly, with the item being left. Its answer to a failed
    // check is queued, so the tree is set back after the current change has been delivered and not
    // in the middle of it.
    connect(m_tree, &QTreeWidget::currentItemChanged, m_table, &DeviceDataTable::deviceTreeItemChange);
    connect(m_table, &DeviceDataTable::deviceDataCheckInvalid, m_tree, &DeviceTree::setTreeItem,
            Qt::QueuedConnection);

    toolwindows::resizeWithinScreen(this, QSize(900, 650));

    // A catalogue that cannot be read leaves the driver lists empty; the
    // warning output says why, naming the file.
    SystemDeviceInfo *catalogue = SystemDeviceInfo::instance();
    if (!catalogue->readFile())
        qWarning("%s", qPrintable(catalogue->errorText()));
}

DeviceDialog::~DeviceDialog()
{
    // Runs while table and tree still exist; the QWidget destructor deletes the child widgets
    // later, when the model would otherwise still be referred to.
    resetRoot();
}

QString DeviceDialog::name()
{
    return QStringLiteral("equipment_manager");
}

// Also serves when no project is open, since deleting a null root does nothing. Afterwards m_root
// is null, which the look-ups and saveProject() test for.
void DeviceDialog::resetRoot()
{
    // The rows and items refer to the model: they go with it.
    m_table->clearTable();
    // Deleting items can change the current item, which is signalled to the table. The table has
    // to have forgotten its own item by then.
    m_tree->clearTree();
    delete m_root;
    m_root = nullptr;
}

void DeviceDialog::createNewProject(QHmiProject *)
{
    resetRoot();
    // The root has to be in place before rebuild(), which reads it through root().
    m_root = new DeviceSerialize(this);
    m_tree->rebuild();
}

void DeviceDialog::loadProject(QHmiProject *)
{
    resetRoot();
    m_root = new DeviceSerialize(this);
    if (m_root->load()) {
        m_tree->rebuild();
        return;
    }
    // The text is copied out first because resetRoot() deletes the object that holds it. With
    // m_root null after a failed load, a later saveProject() writes nothing.
    const QString error = m_root->errorText();
    resetRoot();
    managersupport::showAbout(this, tr("Error"), error);
}

void DeviceDialog::saveProject(QHmiProject *)
{
    // The user learns of a file that could not be written, rather than
    // taking the project for saved.
    if (m_root && !m_root->save())
        managersupport::showWriteFailure(this, QMessageBox::NoIcon, tr("Error"), m_root->errorText());
}

void DeviceDialog::closeProject(QHmiProject *)
{
    resetRoot();
}

// The mode is not used. Bindings may have changed in the model since the rows were last written,
// so they are written again for a current device; with a link, the top item or nothing current the
// table is left as it is.
int DeviceDialog::show(int)
{
    if (auto *item = dynamic_cast<DeviceTreeItem *>(m_tree->currentItem()))
        m_table->fillFromTreeItem(item);
    return managersupport::runDialog(this);
}

QStringList DeviceDialog::linkNames() const
{
    QStringList names;
    if (m_root) {
        for (const DeviceLink *link : m_root->links())
            names.append(link->name());
    }
    return names;
}

// An unknown link gives an empty list, as does having no project.
QStringList DeviceDialog::deviceNames(const QString &linkName) const
{
    QStringList names;
    if (const DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr) {
        for (const DeviceObject *device : link->devices())
            names.append(device->name);
    }
    return names;
}

QStringList DeviceDialog::dataTypeNames(const QString &linkName, const QString &deviceName) const
{
    const DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    const DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    if (!device)
        return QStringList();
    // The types come from the catalogue, chosen by the link's keyword and the device's driver, and
    // not from the data the device already has.
    return SystemDeviceInfo::instance()->dataTypeNames(link->typeKeyword(), device->driver);
}

DeviceBinding DeviceDialog::findDataBinding(const QString &dataName) const
{
    if (!m_root)
        return DeviceBinding();
    for (const DeviceLink *link : m_root->links()) {
        for (const DeviceObject *device : link->devices()) {
            if (const DeviceData *data = findData(device, dataName))
                return DeviceBinding::of(link->name(), device->name, *data);
        }
    }
    return DeviceBinding();
}

// One pass over the model instead of one search per name. If the first and the third link both
// hold a name, the entry of the first link stays.
QHash<QString, DeviceBinding> DeviceDialog::dataBindings() const
{
    QHash<QString, DeviceBinding> bindings;
    if (!m_root)
        return bindings;
    for (const DeviceLink *link : m_root->links()) {
        for (const DeviceObject *device : link->devices()) {
            for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(device)) {
                // The first item of a name wins, as findDataBinding() finds it.
                if (!bindings.contains(data->dataName))
                    bindings.insert(data->dataName, DeviceBinding::of(link->name(), device->name, *data));
            }
        }
    }
    return bindings;
}

void DeviceDialog::addDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                                 const DeviceBinding &binding)
{
    DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    if (!device)
        return;
    // An existing item of the same name is not looked for. The name is set after applyTo(), so the
    // item ends up with dataName whatever the binding wrote.
    auto *data = new DeviceData(device);
    binding.applyTo(data);
    data->dataName = dataName;
}

// Tries the binding on copies without a parent, so the model stays unchanged whatever the result.
// With three items and dataName on the second, row becomes 1 and that copy takes the binding; with
// no match a fourth copy is appended and row becomes 3.
bool DeviceDialog::checkDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                                   const DeviceBinding &binding)
{
    DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    const DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    if (!device)
        return true;
    QList<DeviceData *> items;
    // Holds the list by reference, so copies appended later are deleted too, on every way out.
    const auto cleanup = qScopeGuard([&items] { qDeleteAll(items); });
    int row = -1;
    for (const DeviceData *listed : managersupport::childrenOfClass<DeviceData>(device)) {
        auto *copy = new DeviceData;
        copy->copyFrom(*listed);
        // The test of row limits the binding to the first item of the name, the one
        // updateDeviceData() would change. Later items of the same name are copied as they are.
        if (listed->dataName == dataName && row < 0) {
            binding.applyTo(copy);
            row = int(items.size());
        }
        items.append(copy);
    }
    if (row < 0) {
        auto *added = new DeviceData;
        binding.applyTo(added);
        added->dataName = dataName;
        row = int(items.size());
        items.append(added);
    }
    // The group may still be given by the automatic grouping; faults of the
    // other items are not this binding's, and do not hide its own.
    DeviceDataCheck check(device->driver, &items, link->typeKeyword());
    const QSet<int> judged{ row };
    if (check.check(true, &judged))
        return true;
    managersupport::showAbout(this, tr("Error"), check.message());
    return false;
}

void DeviceDialog::removeDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName)
{
    DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    // findData() gives null for an unknown name, and deleting null does nothing. Of several items
    // with the name, the first goes.
    if (device)
        delete findData(device, dataName);
}

void DeviceDialog::updateDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                                    const DeviceBinding &binding)
{
    DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    DeviceData *data = device ? findData(device, dataName) : nullptr;
    if (!data)
        return;
    binding.applyTo(data);
}

// Uses the limits set in the data table, so both ways of grouping share them. The grouping gets
// the digital limit before the analog one; both are int, so a swap would compile unnoticed.
void DeviceDialog::autoGroupDeviceData(const QString &linkName, const QString &deviceName)
{
    DeviceLink *link = m_root ? m_root->findLink(linkName) : nullptr;
    DeviceObject *device = link ? link->findDevice(deviceName) : nullptr;
    if (!device)
        return;
    QList<DeviceData *> items = managersupport::childrenOfClass<DeviceData>(device);
    DeviceAutoGroup grouping(device->driver, &items, m_table->digitalMaxRange, m_table->analogMaxRange,
                             m_table->includeDisabledData, link->typeKeyword());
    if (!grouping.autoGroup()) {
        managersupport::showAbout(this, tr("Error"), grouping.errorString());
        return;
    }
    // The list was taken before the copies are made, so the loop does not meet the new items and
    // qDeleteAll() removes just the old ones. The copies are created in list order, which becomes
    // the order of the device's data. A failed grouping has returned before this point.
    for (const DeviceData *old : items) {
        auto *data = new DeviceData(device);
        data->copyFrom(*old);
    }
    qDeleteAll(items);
    managersupport::markProjectModified();
}

// The check comes first because storing replaces the device's data. On false the model keeps what
// it had, and callers must keep the window open.
bool DeviceDialog::commitDataTable()
{
    if (!m_table->checkCurrentDevice())
        return false;
    m_table->storeCurrentDevice();
    return true;
}

void DeviceDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape at once and skip the commit, so that key is handled here and
    // the others are passed on.
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (commitDataTable())
        reject();
    else
        event->ignore();
}

void DeviceDialog::closeEvent(QCloseEvent *event)
{
    if (commitDataTable()) {
        // The base closeEvent() is not called. The rows are already stored when reject() ends the
        // dialog, so the rejected result does not mean that edits are dropped.
        reject();
        event->accept();
    } else {
        event->ignore();
    }
}

void DeviceDialog::deviceDialogClose()
{
    if (commitDataTable())
        reject();
}
