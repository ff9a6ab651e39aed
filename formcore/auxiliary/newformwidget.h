#ifndef NEWFORMWIDGET_H
#define NEWFORMWIDGET_H

#include "panelforge4_global.h"
#include "qdesignernewformwidgetinterface.h"

#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

class QDesignerFormEditorInterface;
class QIODevice;
class QTreeWidgetItem;

namespace qdesigner_internal {

class Ui_NewFormWidget;

// What the new-screen chooser needs of the widget database and the form
// builder: the container classes offered as templates, the text of a new
// form of a class, the scaling of a template to a size and the loading of
// a template for its preview. The default source lists the containers of
// the core's widget database; it has no class templates of its own, leaves
// a template's size as it is and builds no previews.
class PANELFORGE4_EXPORT NewFormTemplateSource
{
public:
    virtual ~NewFormTemplateSource();

    virtual QStringList formWidgetClasses(const QDesignerFormEditorInterface *core) const;
    virtual QStringList customFormWidgetClasses(const QDesignerFormEditorInterface *core) const;
    virtual QString formTemplate(const QDesignerFormEditorInterface *core, const QString &className,
                                 const QString &objectName) const;
    virtual QString scaleFormTemplate(const QString &xml, const QSize &size, bool fixed) const;
    // A top-level widget built from the template, or null.
    virtual QWidget *loadForm(QDesignerFormEditorInterface *core, QIODevice &file, const QString &workingDir) const;

    static NewFormTemplateSource *instance();
    // Installs a source (not owned); null restores the default one.
    static void setInstance(NewFormTemplateSource *source);
};

// The chooser of templates for a new screen: built-in and folder screen
// files and the container classes of the widget database, with a screen
// size. It remembers the accepted template and the size in the settings.
class PANELFORGE4_EXPORT NewFormWidget : public QDesignerNewFormWidgetInterface
{
    Q_OBJECT
public:
    enum ItemDataRole { TemplateFileRole = Qt::UserRole + 100, TemplateClassRole = Qt::UserRole + 101 };

    NewFormWidget(QDesignerFormEditorInterface *core, QWidget *parentWidget);
    ~NewFormWidget() override;

    bool hasCurrentTemplate() const override;
    QString currentTemplate(QString *errorMessage = nullptr) override;

    QSize templateSize() const;
    void setTemplateSize(const QSize &s);
    int profileComboIndex() const;

    QString itemToTemplate(const QTreeWidgetItem *item, QString *errorMessage) const;
    QString currentTemplateI(QString *errorMessage);

    bool loadFrom(const QString &path, bool resourceFile, const QString &uiExtension, const QString &selectedItem,
                  QTreeWidgetItem *&selectedItemFound);
    void loadFrom(const QString &title, const QStringList &nameList, const QString &selectedItem,
                  QTreeWidgetItem *&selectedItemFound);

    bool showCurrentItemPixmap();
    QPixmap formPreviewPixmap(const QTreeWidgetItem *item);
    QPixmap formPreviewPixmap(const QString &fileName) const;
    QPixmap formPreviewPixmap(QIODevice &file, const QString &workingDir = QString()) const;
    static QImage grabForm(QDesignerFormEditorInterface *core, QIODevice &file, const QString &workingDir);

private slots:
    void on_treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidget_itemActivated(QTreeWidgetItem *item);
    void on_treeWidget_itemPressed(QTreeWidgetItem *item);

private:
    QDesignerFormEditorInterface *m_core;
    Ui_NewFormWidget *m_ui;
    QTreeWidgetItem *m_currentItem = nullptr;
    QTreeWidgetItem *m_acceptedItem = nullptr;
};

} // namespace qdesigner_internal

#endif
