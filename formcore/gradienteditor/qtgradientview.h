/*
 * Declares a widget that shows named gradients as list items, and a modal dialog that embeds this
 * widget so a caller can choose a gradient. Each of the two holds a plain Ui_ class by value,
 * which carries the pointers to its child widgets and the setupUi and retranslateUi calls that
 * work on them. Names are the keys that pass through the view's slots and signals, while two maps
 * translate between a name and its list item. The Ui_ pointers have no initialisers, so setupUi
 * has to run before anything reads them.
 */
#ifndef QTGRADIENTVIEW_H
#define QTGRADIENTVIEW_H

#include "panelforge4_global.h"

#include <QtCore/QMap>
#include <QtGui/QGradient>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

class QAction;
class QDesignerDialogGuiInterface;
class QDialogButtonBox;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QtGradientManager;
// Needed ahead of the class itself because Ui_QtGradientViewDialog, which comes first, holds a
// pointer to it.
class QtGradientView;

class PANELFORGE4_EXPORT Ui_QtGradientView
{
public:
    QVBoxLayout *vboxLayout;
    QHBoxLayout *hboxLayout;
    QToolButton *newButton;
    QToolButton *editButton;
    QToolButton *renameButton;
    QToolButton *removeButton;
    QSpacerItem *spacerItem;
    QListWidget *listWidget;

    // Inside this declaration the parameter name hides the class QtGradientView; the argument is
    // any QWidget.
    void setupUi(QWidget *QtGradientView);
    void retranslateUi(QWidget *QtGradientView);
};

class PANELFORGE4_EXPORT Ui_QtGradientViewDialog
{
public:
    QVBoxLayout *vboxLayout;
    QtGradientView *gradientView;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *QtGradientViewDialog);
    void retranslateUi(QDialog *QtGradientViewDialog);
};

// The named gradients of a store as preview icons, with commands to create,
// edit, rename and remove them. The list follows the store's signals.
class PANELFORGE4_EXPORT QtGradientView : public QWidget
{
    Q_OBJECT
public:
    explicit QtGradientView(QWidget *parent = nullptr);
    // The unique_ptr member holds a type that is only forward-declared here, so the destructor
    // must be defined where that type is complete.
    ~QtGradientView() override;

    void setGradientManager(QtGradientManager *manager);
    QtGradientManager *gradientManager() const { return m_manager; }

    void setCurrentGradient(const QString &name);
    QString currentGradient() const;

    // Where the remove confirmation is asked; null for the standard boxes.
    void setDialogGui(QDesignerDialogGuiInterface *dialogGui) { m_dialogGui = dialogGui; }

signals:
    void currentGradientChanged(const QString &name);
    void gradientActivated(const QString &name);

private slots:
    void slotGradientAdded(const QString &name, const QGradient &gradient);
    void slotGradientRenamed(const QString &name, const QString &newName);
    void slotGradientChanged(const QString &name, const QGradient &newGradient);
    void slotGradientRemoved(const QString &name);
    void slotNewGradient();
    void slotEditGradient();
    void slotRemoveGradient();
    void slotRenameGradient();
    // This overload shares its name with the one above, so a connect by member pointer has to
    // select one, for instance with qOverload.
    void slotRenameGradient(QListWidgetItem *item);
    void slotCurrentItemChanged(QListWidgetItem *item);
    void slotGradientActivated(QListWidgetItem *item);

private:
    QDesignerDialogGuiInterface *dialogGui();

    // The two maps are lookups in opposite directions over the same list items. An entry changed
    // in one has to be changed in the other, and an item must leave both before it is deleted, or
    // a dangling pointer remains.
    QMap<QString, QListWidgetItem *> m_nameToItem;
    QMap<QListWidgetItem *, QString> m_itemToName;
    QAction *m_newAction = nullptr;
    QAction *m_editAction = nullptr;
    QAction *m_renameAction = nullptr;
    QAction *m_removeAction = nullptr;
    QtGradientManager *m_manager = nullptr;
    Ui_QtGradientView m_ui;
    // A plain pointer set by the caller and not deleted through this member, so the object must
    // outlive its use here. The unique_ptr below it frees what it holds together with the view.
    QDesignerDialogGuiInterface *m_dialogGui = nullptr;
    std::unique_ptr<QDesignerDialogGuiInterface> m_ownDialogGui;
};

// A modal dialog to pick one gradient of a store.
class PANELFORGE4_EXPORT QtGradientViewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QtGradientViewDialog(QWidget *parent = nullptr);

    void setGradientManager(QtGradientManager *manager);
    QtGradientView *gradientView() const { return m_ui.gradientView; }

    static QGradient pickGradient(bool *ok, QtGradientManager *manager, QWidget *parent = nullptr,
                                  const QString &caption = QString());

private slots:
    void slotGradientSelected(const QString &name);
    void slotGradientActivated(const QString &name);

private:
    Ui_QtGradientViewDialog m_ui;
};

#endif
