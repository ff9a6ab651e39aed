#ifndef APPFONTDIALOG_H
#define APPFONTDIALOG_H

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>

#include <memory>

class QDesignerDialogGuiInterface;
class QDesignerSettingsInterface;
class QItemSelection;
class QToolButton;
class QTreeView;

// The process-wide registry of the font files the designer loaded into the
// application font database, in the order they were loaded.
class AppFontManager
{
    Q_DECLARE_TR_FUNCTIONS(AppFontManager)
public:
    struct Entry {
        QString path; // absolute
        int id;
    };

    static AppFontManager &instance();

    // The new font id, or -1 with the reason in `errorMessage`.
    int addFontFile(const QString &fileName, QString *errorMessage);
    bool removeFontAt(int index, QString *errorMessage);
    bool removeFontById(int id, QString *errorMessage);
    // `fileName` must be the registered (absolute) path as it stands.
    bool removeFontFile(const QString &fileName, QString *errorMessage);

    // "fontFiles" in the group: the loaded paths.
    void saveFontList(QDesignerSettingsInterface *settings, const QString &group) const;
    // Loads the listed files; those that fail are reported on the debug
    // output only and drop out of the list.
    void restoreFontList(QDesignerSettingsInterface *settings, const QString &group);

    const QList<Entry> &fonts() const { return m_fonts; }

private:
    AppFontManager() = default;
    QList<Entry> m_fonts;
};

// One row per font file, with a child row per family the file provides.
class AppFontModel : public QStandardItemModel
{
public:
    enum { PathRole = Qt::UserRole + 1, IdRole = Qt::UserRole + 2 };

    explicit AppFontModel(QObject *parent = nullptr);

    void addFontFile(const QString &fileName, int id);
    // -1 where there is no item; 0 for a family row.
    int fontIdAt(const QModelIndex &index) const;
};

// The list of loaded fonts with buttons to add, remove and remove all.
// Questions and file choices go through the dialog service given (the
// toolkit's own dialogs when none is given).
class AppFontWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit AppFontWidget(QWidget *parent = nullptr, QDesignerDialogGuiInterface *dialogGui = nullptr);
    ~AppFontWidget() override;

    static void save(QDesignerSettingsInterface *settings, const QString &group);
    static void restore(QDesignerSettingsInterface *settings, const QString &group);

private slots:
    void addFiles();
    void slotRemoveFiles();
    void slotRemoveAll();
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    QDesignerDialogGuiInterface *dialogGui() const;
    void removeFonts(const QModelIndexList &indexes);

    QTreeView *m_view;
    QToolButton *m_addButton;
    QToolButton *m_removeButton;
    QToolButton *m_removeAllButton;
    AppFontModel *m_model;
    QDesignerDialogGuiInterface *m_dialogGui;
    std::unique_ptr<QDesignerDialogGuiInterface> m_ownDialogGui;
};

// The modeless "Additional Fonts" dialog; it deletes itself when closed.
class AppFontDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AppFontDialog(QWidget *parent = nullptr, QDesignerDialogGuiInterface *dialogGui = nullptr);

private:
    AppFontWidget *m_appFontWidget;
};

#endif // APPFONTDIALOG_H
