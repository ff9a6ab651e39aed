/*
 * Shows the gradients of a manager as a list of preview icons and lets the user add, edit, rename,
 * remove or pick one. Commands go to the manager, and its signals then update the list, so the
 * manager stays the one source of the data. Two maps tie names to list items in both directions
 * and have to change together. The dialog wraps the view, enables Ok when a gradient is current
 * and hands back the one picked.
 */
#include "qtgradientview.h"
#include "dialoggui.h"
#include "qtgradientdialog.h"
#include "qtgradientmanager.h"
#include "qtgradientpreview.h"
#include "qtcheckertile.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QSize previewSize(64, 64);
}

// Builds the row of buttons above the list. The actions that give the buttons their behaviour are
// attached later by the QtGradientView constructor.
void Ui_QtGradientView::setupUi(QWidget *view)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("QtGradientView"));
    view->resize(484, 228);
    vboxLayout = new QVBoxLayout(view);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    // Each call appends its button to hboxLayout, so the layout must exist already and the order
    // of the calls is the order on screen.
    auto makeButton = [view, this](const char *name) {
        QToolButton *button = new QToolButton(view);
        button->setObjectName(QString::fromLatin1(name));
        QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
        button->setSizePolicy(policy);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        hboxLayout->addWidget(button);
        return button;
    };
    newButton = makeButton("newButton");
    editButton = makeButton("editButton");
    renameButton = makeButton("renameButton");
    removeButton = makeButton("removeButton");
    // Takes up the spare width, which keeps the buttons together at the left.
    spacerItem = new QSpacerItem(71, 26, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacerItem);
    vboxLayout->addLayout(hboxLayout);
    listWidget = new QListWidget(view);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    vboxLayout->addWidget(listWidget);
    // Focus starts at the list and then runs through the buttons from left to right.
    QWidget::setTabOrder(listWidget, newButton);
    QWidget::setTabOrder(newButton, editButton);
    QWidget::setTabOrder(editButton, renameButton);
    QWidget::setTabOrder(renameButton, removeButton);
    retranslateUi(view);
    QMetaObject::connectSlotsByName(view);
}

void Ui_QtGradientView::retranslateUi(QWidget *view)
{
    // The context string is the key for looking up translations; without a match Qt returns the
    // text as written here.
    auto tr = [](const char *text) { return QCoreApplication::translate("QtGradientView", text); };
    view->setWindowTitle(tr("Gradient View"));
    newButton->setText(tr("New..."));
    editButton->setText(tr("Edit..."));
    renameButton->setText(tr("Rename"));
    removeButton->setText(tr("Remove"));
}

void Ui_QtGradientViewDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("QtGradientViewDialog"));
    dialog->resize(178, 72);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    gradientView = new QtGradientView(dialog);
    gradientView->setObjectName(QStringLiteral("gradientView"));
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(gradientView->sizePolicy().hasHeightForWidth());
    gradientView->setSizePolicy(policy);
    vboxLayout->addWidget(gradientView);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    vboxLayout->addWidget(buttonBox);
    retranslateUi(dialog);
    // The button box only emits signals; these two connections make its buttons close the dialog
    // with a result.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_QtGradientViewDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("QtGradientViewDialog", "Select Gradient"));
}

// Sets up the list and one action per command. The same action serves the button and the list's
// context menu, so disabling it once disables both.
QtGradientView::QtGradientView(QWidget *parent)
    : QWidget(parent)
{
    m_ui.setupUi(this);
    QListWidget *list = m_ui.listWidget;
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setTextElideMode(Qt::ElideRight);
    list->setResizeMode(QListWidget::Adjust);
    list->setIconSize(previewSize);
    // Keeps a double click from opening the text editor, since it activates the gradient; renaming
    // starts only through the Rename action.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPalette pal = list->viewport()->palette();
    const QPixmap pm = qdesigner_internal::checkerTile(18, palette().color(QPalette::Midlight),
                                                       palette().color(QPalette::Dark));
    pal.setBrush(QPalette::Base, QBrush(pm)); // every colour group
    list->viewport()->setPalette(pal);

    connect(list, &QListWidget::itemDoubleClicked, this, &QtGradientView::slotGradientActivated);
    // Fires when an edited name is committed, but also on other changes to an item, so the slot
    // has to filter.
    connect(list, &QListWidget::itemChanged, this,
            qOverload<QListWidgetItem *>(&QtGradientView::slotRenameGradient));
    connect(list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { slotCurrentItemChanged(current); });

    const QString images = QStringLiteral(":/quillsoft/qtgradienteditor/images/");
    m_newAction = new QAction(QIcon(images + QStringLiteral("plus.png")), tr("New..."), this);
    m_editAction = new QAction(QIcon(images + QStringLiteral("edit.png")), tr("Edit..."), this);
    m_renameAction = new QAction(tr("Rename"), this);
    m_removeAction = new QAction(QIcon(images + QStringLiteral("minus.png")), tr("Remove"), this);
    connect(m_newAction, &QAction::triggered, this, &QtGradientView::slotNewGradient);
    connect(m_editAction, &QAction::triggered, this, &QtGradientView::slotEditGradient);
    connect(m_removeAction, &QAction::triggered, this, &QtGradientView::slotRemoveGradient);
    connect(m_renameAction, &QAction::triggered, this, qOverload<>(&QtGradientView::slotRenameGradient));

    list->addAction(m_newAction);
    list->addAction(m_editAction);
    list->addAction(m_renameAction);
    list->addAction(m_removeAction);
    // Makes the list build its context menu from the actions added above.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A default action also replaces the text and icon that setupUi gave the button.
    m_ui.newButton->setDefaultAction(m_newAction);
    m_ui.editButton->setDefaultAction(m_editAction);
    m_ui.renameButton->setDefaultAction(m_renameAction);
    m_ui.removeButton->setDefaultAction(m_removeAction);
}

QtGradientView::~QtGradientView() = default;

// Returns the dialog interface supplied from outside or else a default one, which is created on
// first use, kept and owned by the view.
QDesignerDialogGuiInterface *QtGradientView::dialogGui()
{
    if (m_dialogGui)
        return m_dialogGui;
    if (!m_ownDialogGui)
        m_ownDialogGui.reset(new qdesigner_internal::DialogGui);
    return m_ownDialogGui.get();
}

// Replaces the manager shown; null leaves the view empty. The old one is disconnected before the
// list and both maps are cleared.
void QtGradientView::setGradientManager(QtGradientManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager) {
        disconnect(m_manager, nullptr, this, nullptr);
        m_ui.listWidget->clear();
        m_nameToItem.clear();
        m_itemToName.clear();
    }
    m_manager = manager;
    if (!manager)
        return;
    // Existing gradients send no signal, so they are added by hand before connecting. The map is
    // sorted by name, so they appear in that order, while later ones go to the end.
    const QMap<QString, QGradient> gradients = manager->gradients();
    for (auto it = gradients.cbegin(); it != gradients.cend(); ++it)
        slotGradientAdded(it.key(), it.value());
    connect(manager, &QtGradientManager::gradientAdded, this, &QtGradientView::slotGradientAdded);
    connect(manager, &QtGradientManager::gradientRenamed, this, &QtGradientView::slotGradientRenamed);
    connect(manager, &QtGradientManager::gradientChanged, this, &QtGradientView::slotGradientChanged);
    connect(manager, &QtGradientManager::gradientRemoved, this, &QtGradientView::slotGradientRemoved);
}

// An unknown name leaves the current item as it is.
void QtGradientView::setCurrentGradient(const QString &name)
{
    if (QListWidgetItem *item = m_nameToItem.value(name, nullptr))
        m_ui.listWidget->setCurrentItem(item);
}

// Gives an empty string when no item is current.
QString QtGradientView::currentGradient() const
{
    QListWidgetItem *item = m_ui.listWidget->currentItem();
    return item ? m_itemToName.value(item) : QString();
}

// Appends an item with a preview icon. The constructor already puts it in the list, so the calls
// that follow can emit itemChanged.
void QtGradientView::slotGradientAdded(const QString &name, const QGradient &gradient)
{
    QListWidgetItem *item = new QListWidgetItem(
            QIcon(qdesigner_internal::gradientPreviewPixmap(gradient, previewSize, false)), name,
            m_ui.listWidget);
    item->setToolTip(name);
    item->setSizeHint(QSize(72, 84));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Entered in the maps last: until then slotRenameGradient does not know the item and ignores
    // the changes made while it is set up.
    m_nameToItem.insert(name, item);
    m_itemToName.insert(item, name);
}

void QtGradientView::slotGradientRenamed(const QString &name, const QString &newName)
{
    QListWidgetItem *item = m_nameToItem.value(name, nullptr);
    if (!item)
        return;
    item->setText(newName);
    item->setToolTip(newName);
    // The item stays the same object, so one map gets a new value and the other swaps the old key
    // for the new one.
    m_itemToName[item] = newName;
    m_nameToItem.remove(name);
    m_nameToItem.insert(newName, item);
}

void QtGradientView::slotGradientChanged(const QString &name, const QGradient &newGradient)
{
    if (QListWidgetItem *item = m_nameToItem.value(name, nullptr))
        item->setIcon(QIcon(qdesigner_internal::gradientPreviewPixmap(newGradient, previewSize, false)));
}

void QtGradientView::slotGradientRemoved(const QString &name)
{
    QListWidgetItem *item = m_nameToItem.take(name);
    if (!item)
        return;
    // Forgotten before it is deleted, so that no slot run by the deletion finds it in a map.
    // Deleting a QListWidgetItem also takes it out of its list.
    m_itemToName.remove(item);
    delete item;
}

// Opens the editor on a copy of the current gradient, or on a plain linear one when nothing is
// current, and adds the result under a new name.
void QtGradientView::slotNewGradient()
{
    // Without a store there is nothing to add the new gradient to.
    if (!m_manager)
        return;
    QGradient start = QLinearGradient();
    if (QListWidgetItem *item = m_ui.listWidget->currentItem())
        start = m_manager->gradients().value(m_itemToName.value(item));
    bool ok = false;
    const QGradient edited = QtGradientDialog::editGradient(&ok, start, this, QString());
    if (!ok)
        return;
    // The name the manager returns is used, not the one suggested. Selecting it relies on
    // slotGradientAdded having already made the item.
    const QString name = m_manager->addGradient(tr("Grad"), edited);
    setCurrentGradient(name);
}

void QtGradientView::slotEditGradient()
{
    QListWidgetItem *item = m_ui.listWidget->currentItem();
    if (!item || !m_manager)
        return;
    // Read before the editor opens, so the result goes to the gradient that was current at the
    // start even if the current item changes meanwhile.
    const QString name = m_itemToName.value(item);
    bool ok = false;
    const QGradient edited = QtGradientDialog::editGradient(&ok, m_manager->gradients().value(name), this,
                                                            QString());
    if (ok)
        m_manager->changeGradient(name, edited);
}

// Asks before removing, with Cancel as the default button; any answer but Yes keeps the gradient.
// The item itself goes away in slotGradientRemoved.
void QtGradientView::slotRemoveGradient()
{
    QListWidgetItem *item = m_ui.listWidget->currentItem();
    if (!item || !m_manager)
        return;
    const QMessageBox::StandardButton answer =
            dialogGui()->message(this, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Question,
                                 tr("Remove Gradient"),
                                 tr("Are you sure you want to remove the selected gradient?"),
                                 QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        m_manager->removeGradient(m_itemToName.value(item));
}

// Only opens the editor in the list; committing the text emits itemChanged, which leads to the
// overload below.
void QtGradientView::slotRenameGradient()
{
    if (QListWidgetItem *item = m_ui.listWidget->currentItem())
        m_ui.listWidget->editItem(item);
}

// Passes a committed edit to the manager. The item already shows the new text, so the old name has
// to come from the map.
void QtGradientView::slotRenameGradient(QListWidgetItem *item)
{
    if (!item || !m_manager || !m_itemToName.contains(item))
        return;
    m_manager->renameGradient(m_itemToName.value(item), item->text());
}

// Edit, Rename and Remove need a current item, so they follow it. With none, the signal carries an
// empty name, on which the dialog disables Ok.
void QtGradientView::slotCurrentItemChanged(QListWidgetItem *item)
{
    const bool enabled = item != nullptr;
    m_editAction->setEnabled(enabled);
    m_renameAction->setEnabled(enabled);
    m_removeAction->setEnabled(enabled);
    emit currentGradientChanged(item ? m_itemToName.value(item) : QString());
}

void QtGradientView::slotGradientActivated(QListWidgetItem *item)
{
    const QString name = item ? m_itemToName.value(item) : QString();
    if (!name.isEmpty())
        emit gradientActivated(name);
}

// Ok starts disabled because nothing is current yet; slotGradientSelected enables it later.
QtGradientViewDialog::QtGradientViewDialog(QWidget *parent)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    m_ui.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(m_ui.gradientView, &QtGradientView::currentGradientChanged, this,
            &QtGradientViewDialog::slotGradientSelected);
    connect(m_ui.gradientView, &QtGradientView::gradientActivated, this,
            &QtGradientViewDialog::slotGradientActivated);
}

void QtGradientViewDialog::setGradientManager(QtGradientManager *manager)
{
    m_ui.gradientView->setGradientManager(manager);
}

// Runs the dialog modally and returns the chosen gradient, or a default linear one if the user
// cancels or there is no manager. The caller tells the cases apart by ok, which may be null.
QGradient QtGradientViewDialog::pickGradient(bool *ok, QtGradientManager *manager, QWidget *parent,
                                             const QString &caption)
{
    QtGradientViewDialog dialog(parent);
    dialog.setGradientManager(manager);
    // Comes after the constructor, which has already set a default title.
    dialog.setWindowTitle(caption);
    QGradient result = QLinearGradient();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted && manager)
        result = manager->gradients().value(dialog.m_ui.gradientView->currentGradient());
    if (ok)
        *ok = accepted;
    return result;
}

void QtGradientViewDialog::slotGradientSelected(const QString &name)
{
    m_ui.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!name.isEmpty());
}

// A double click on a gradient counts as choosing it and pressing Ok.
void QtGradientViewDialog::slotGradientActivated(const QString &)
{
    accept();
}
