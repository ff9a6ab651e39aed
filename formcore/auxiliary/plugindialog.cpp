/*
 * Shows loaded and failed plug-ins in a tree of categories, plug-ins and components, and can
 * rescan for new ones. The dialog gets its data through PluginInformationSource::instance(), which
 * gives the installed source or a built-in default that reports no plug-ins. The constructor
 * builds the widgets first, then fills the tree, and adds the Refresh button only if the source
 * can rescan. A refresh compares widget counts around the rescan, sets the message and refills the
 * tree from scratch.
 */
#include "plugindialog.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

namespace {

// Null means that instance() falls back to the default source. The pointer is never deleted here,
// so whoever installs a source must keep it alive until another one or null replaces it.
qdesigner_internal::PluginInformationSource *installedSource = nullptr;

} // namespace

namespace qdesigner_internal {

// ---------------- PluginInformationSource

PluginInformationSource::~PluginInformationSource() = default;

QStringList PluginInformationSource::registeredPlugins(QDesignerFormEditorInterface *) const
{
    return QStringList();
}

QStringList PluginInformationSource::failedPlugins(QDesignerFormEditorInterface *) const
{
    return QStringList();
}

QString PluginInformationSource::failureReason(QDesignerFormEditorInterface *, const QString &) const
{
    return QString();
}

QList<PluginInformationSource::Component> PluginInformationSource::components(QDesignerFormEditorInterface *,
                                                                              const QString &) const
{
    return {};
}

bool PluginInformationSource::canUpdateCustomWidgetPlugins(QDesignerFormEditorInterface *) const
{
    return false;
}

void PluginInformationSource::updateCustomWidgetPlugins(QDesignerFormEditorInterface *)
{
}

// A null core or a core without a widget database counts as 0, so callers need no check of their
// own.
int PluginInformationSource::widgetCount(QDesignerFormEditorInterface *core) const
{
    const QDesignerWidgetDataBaseInterface *wdb = core ? core->widgetDataBase() : nullptr;
    return wdb ? wdb->count() : 0;
}

PluginInformationSource *PluginInformationSource::instance()
{
    // Built on the first call and kept until the program ends, so the default can be returned by
    // pointer without anyone owning it.
    static PluginInformationSource defaultSource;
    return installedSource ? installedSource : &defaultSource;
}

void PluginInformationSource::setInstance(PluginInformationSource *source)
{
    installedSource = source;
}

// ---------------- generated form

class Ui_PluginDialog
{
public:
    QVBoxLayout *vboxLayout;
    QLabel *label;
    QTreeWidget *treeWidget;
    QLabel *message;
    QHBoxLayout *hboxLayout;
    QDialogButtonBox *buttonBox;

    // Creates the widgets as children of the dialog and stacks them from top to bottom: label,
    // tree, message, button row. The pointers are unset until this has run, so it must come before
    // any use of them.
    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("PluginDialog"));
        dialog->resize(401, 331);
        vboxLayout = new QVBoxLayout(dialog);
        vboxLayout->setSpacing(6);
        vboxLayout->setContentsMargins(8, 8, 8, 8);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label->setWordWrap(true);
        vboxLayout->addWidget(label);

        treeWidget = new QTreeWidget(dialog);
        treeWidget->setObjectName(QStringLiteral("treeWidget"));
        // Long entries such as full paths and failure reasons keep their whole text instead of
        // being cut with dots.
        treeWidget->setTextElideMode(Qt::ElideNone);
        vboxLayout->addWidget(treeWidget);

        message = new QLabel(dialog);
        message->setObjectName(QStringLiteral("message"));
        message->setWordWrap(true);
        vboxLayout->addWidget(message);

        hboxLayout = new QHBoxLayout();
        hboxLayout->setSpacing(6);
        hboxLayout->setContentsMargins(0, 0, 0, 0);
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        vboxLayout->addLayout(hboxLayout);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Close);
        vboxLayout->addWidget(buttonBox);

        retranslateUi(dialog);
        // The Close button has the reject role, so pressing it emits rejected() and closes the
        // dialog.
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("PluginDialog", "Plugin Information"));
        label->setText(QCoreApplication::translate("PluginDialog", "TextLabel"));
        message->setText(QCoreApplication::translate("PluginDialog", "TextLabel"));
    }
};

// ---------------- PluginDialog

PluginDialog::PluginDialog(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDialog(parent), m_core(core), m_ui(new Ui_PluginDialog)
{
    m_ui->setupUi(this);
    // Stays hidden until a refresh finds new widgets; until then it holds only the text from
    // retranslateUi().
    m_ui->message->hide();

    m_ui->treeWidget->setAlternatingRowColors(false);
    m_ui->treeWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_ui->treeWidget->setHeaderLabels(QStringList(tr("Components")));
    m_ui->treeWidget->header()->hide();

    setWindowTitle(tr("Plugin Information"));
    fillPluginTree();

    if (PluginInformationSource::instance()->canUpdateCustomWidgetPlugins(m_core)) {
        QPushButton *updateButton = new QPushButton(tr("Refresh"));
        const QString tooltip = tr("Scan for newly installed custom widget plugins.");
        updateButton->setToolTip(tooltip);
        updateButton->setWhatsThis(tooltip);
        connect(updateButton, &QPushButton::clicked, this, &PluginDialog::updateCustomWidgetPlugins);
        // The action role neither accepts nor rejects, so the dialog stays open while the lists
        // are refreshed. The button box takes ownership of the button.
        m_ui->buttonBox->addButton(updateButton, QDialogButtonBox::ActionRole);
    }
}

PluginDialog::~PluginDialog()
{
    // Frees only the struct of pointers; the widgets belong to the dialog and go with it as its
    // children.
    delete m_ui;
}

// Rebuilds the whole tree from the current source. A category is added only when its list has
// entries, so an empty tree at the end means that nothing loaded and nothing failed.
void PluginDialog::fillPluginTree()
{
    PluginInformationSource *source = PluginInformationSource::instance();
    QTreeWidget *tree = m_ui->treeWidget;
    // Deletes the items of an earlier fill, so no item pointer may be kept across calls; without
    // it a refresh would list everything twice.
    tree->clear();

    const QStringList registered = source->registeredPlugins(m_core);
    if (!registered.isEmpty()) {
        QTreeWidgetItem *topItem = addCategoryItem(QStringLiteral("Loaded Plugins"));
        const QFont boldFont = topItem->font(0);
        for (const QString &path : registered) {
            // Loaded plug-ins show the bare file name, so "/plugins/libdemo.so" appears as
            // "libdemo.so"; failed ones below keep the path as the source gives it.
            QTreeWidgetItem *pluginItem = addPluginItem(topItem, QFileInfo(path).fileName(), boldFont);
            const QList<PluginInformationSource::Component> components = source->components(m_core, path);
            for (const PluginInformationSource::Component &c : components)
                addComponentItem(pluginItem, c.name, c.toolTip, c.whatsThis, c.icon);
        }
    }

    const QStringList failed = source->failedPlugins(m_core);
    if (!failed.isEmpty()) {
        QTreeWidgetItem *failedCategory = addCategoryItem(QStringLiteral("Failed Plugins"));
        const QFont boldFont = failedCategory->font(0);
        for (const QString &path : failed) {
            QTreeWidgetItem *pluginItem = addPluginItem(failedCategory, path, boldFont);
            const QString reason = source->failureReason(m_core, path);
            // The reason takes the place of a component, as the one child of the failed plug-in,
            // and is repeated as its tooltip. The null icon makes componentIcon() supply the
            // fallback image.
            addComponentItem(pluginItem, reason, reason, QString(), QIcon());
        }
    }

    if (tree->topLevelItemCount() == 0) {
        m_ui->label->setText(tr("Panel Forge couldn't find any plugins"));
        tree->hide();
    } else {
        m_ui->label->setText(tr("Panel Forge found the following plugins"));
        // An earlier fill may have hidden the tree, so it must be shown again once a refresh finds
        // the first plug-in.
        tree->show();
    }
}

QIcon PluginDialog::componentIcon(const QIcon &icon) const
{
    if (icon.isNull())
        return QIcon(QStringLiteral(":/quillsoft/formeditor/images/qtlogo.png"));
    return icon;
}

QTreeWidgetItem *PluginDialog::addCategoryItem(const QString &label)
{
    auto *topItem = new QTreeWidgetItem(m_ui->treeWidget);
    topItem->setText(0, label);
    // Expansion is state of the view, so it takes effect only because the constructor above has
    // already put the item into the tree.
    topItem->setExpanded(true);
    topItem->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    QFont font = topItem->font(0);
    font.setWeight(QFont::Bold);
    topItem->setFont(0, font);
    return topItem;
}

QTreeWidgetItem *PluginDialog::addPluginItem(QTreeWidgetItem *categoryItem, const QString &label, const QFont &font)
{
    auto *pluginItem = new QTreeWidgetItem(categoryItem);
    pluginItem->setFont(0, font);
    pluginItem->setText(0, label);
    pluginItem->setExpanded(true);
    pluginItem->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    return pluginItem;
}

void PluginDialog::addComponentItem(QTreeWidgetItem *pluginItem, const QString &name, const QString &toolTip,
                                    const QString &whatsThis, const QIcon &icon)
{
    auto *item = new QTreeWidgetItem(pluginItem);
    item->setText(0, name);
    item->setToolTip(0, toolTip);
    item->setWhatsThis(0, whatsThis);
    item->setIcon(0, componentIcon(icon));
}

void PluginDialog::updateCustomWidgetPlugins()
{
    PluginInformationSource *source = PluginInformationSource::instance();
    // Asks again because the source may have been replaced since the constructor added the button.
    if (!source->canUpdateCustomWidgetPlugins(m_core))
        return;
    // Must be read before the rescan. Only growth counts as a find: 120 entries before and 122
    // after show the message, while 120 and 120 clear its text.
    const int before = source->widgetCount(m_core);
    source->updateCustomWidgetPlugins(m_core);
    if (source->widgetCount(m_core) > before) {
        m_ui->message->setText(tr("New custom widget plugins have been found."));
        m_ui->message->show();
    } else {
        m_ui->message->setText(QString());
    }
    // Runs whatever the counts say, since a rescan may change the lists of loaded or failed
    // plug-ins without adding a widget.
    fillPluginTree();
}

} // namespace qdesigner_internal
