#ifndef QTTOOLBARDIALOG_H
#define QTTOOLBARDIALOG_H

#include <QtWidgets/QDialog>

#include <memory>

class QListWidgetItem;
class QTreeWidgetItem;
class QtToolBarManager;
class QtToolBarDialogPrivate;

// The dialog in which the user edits the tool bars of a tool-bar manager:
// actions and separators added, removed and reordered, custom tool bars
// created, renamed and removed, default layouts restored. Every edit stays
// in the dialog until Apply or OK; closing the dialog drops what is pending.
class QtToolBarDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QtToolBarDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QtToolBarDialog() override;

    void setManager(QtToolBarManager *manager);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void newClicked();
    void removeClicked();
    void defaultClicked();
    void okClicked();
    void applyClicked();
    void cancelClicked();
    void upClicked();
    void downClicked();
    void leftClicked();
    void rightClicked();
    void renameClicked();
    void toolBarRenamed(QListWidgetItem *item);
    void currentActionChanged(QTreeWidgetItem *current);
    void currentToolBarChanged(QListWidgetItem *current);
    void currentToolBarActionChanged(QListWidgetItem *current);

private:
    friend class QtToolBarDialogPrivate;
    std::unique_ptr<QtToolBarDialogPrivate> d;
};

#endif // QTTOOLBARDIALOG_H
