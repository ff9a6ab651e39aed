#ifndef PROPERTYEDITOR_H
#define PROPERTYEDITOR_H

// The designer's property editor: the HMI properties of the selected
// widget as a tree, one row per group with its properties below, coloured
// groups, the expanded rows remembered per group and property. Edits leave
// as propertyValueChanged() with the property sheet's entry name, which the
// integration turns into undoable commands.

#include "panelforgecomponents4_global.h"
#include "qdesigner_propertyeditor.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QColor>

class QAction;
class QDesignerFormWindowInterface;
class QDesignerPropertySheet;
class QDesignerPropertySheetExtension;
class QLabel;
class QStackedWidget;
class QtAbstractPropertyBrowser;
class QtBrowserItem;
class QtProperty;
class QtTreePropertyBrowser;
class QtVariantProperty;

namespace qdesigner_internal {

class DesignerEditorFactory;
class DesignerPropertyManager;

class PANELFORGECOMPONENTS4_EXPORT PropertyEditor : public QDesignerPropertyEditor
{
    Q_OBJECT
public:
    explicit PropertyEditor(QDesignerFormEditorInterface *core, QWidget *parent = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
    ~PropertyEditor() override;

    QDesignerFormEditorInterface *core() const override;
    bool isReadOnly() const override;
    QObject *object() const override;
    QString currentPropertyName() const override;

    void setObject(QObject *object) override;
    void setPropertyValue(const QString &name, const QVariant &value, bool changed = true) override;
    void setReadOnly(bool readOnly) override;
    void updatePropertySheet() override;
    void reloadResourceProperties() override;

    // The browser property of a sheet entry shown, or null.
    QtVariantProperty *browserProperty(const QString &name) const;
    QtTreePropertyBrowser *treeBrowser() const { return m_treeBrowser; }
    DesignerPropertyManager *propertyManager() const { return m_propertyManager; }
    DesignerEditorFactory *treeFactory() const { return m_treeFactory; }
    // The group rows in the order of the object's first use.
    QList<QtProperty *> groups() const { return m_groups; }
    QLabel *objectLabel() const { return m_classLabel; }
    QAction *coloringAction() const { return m_coloringAction; }
    QAction *treeViewAction() const { return m_treeAction; }
    QAction *buttonViewAction() const { return m_buttonAction; }
    // The background a property's group row gets; invalid for none.
    QColor groupColor(QtProperty *property) const;
    QMap<QString, bool> expansionState() const { return m_expansionState; }

protected:
    bool event(QEvent *event) override;

private Q_SLOTS:
    void slotResetProperty(QtProperty *property);
    void slotValueChanged(QtProperty *property, const QVariant &value, bool enableSubPropertyHandling);
    void slotViewTriggered(QAction *action);
    void slotColoring(bool coloring);
    void slotCurrentItemChanged(QtBrowserItem *item);

private:
    struct Strings
    {
        QString fontProperty;
        QString qdesignerPrefix;
        QString validationModeAttribute;
        QString fontAttribute;
        QString enumNamesAttribute;
        QString displayFieldAttribute;
        QString displayFieldKindAttribute;
        QString minimumAttribute;
        QString maximumAttribute;
    };

    int hmiPropertyTypeId(const QVariant &value, const QString &name) const;
    void showBrowserValue(QtVariantProperty *property, const QVariant &value);
    void setUpTextProperty(QtVariantProperty *property, bool isMainContainer);
    void openRange(QtVariantProperty *property, int type);
    void setAttributeQuietly(QtVariantProperty *property, const QString &attribute, const QVariant &value);
    void objectDestroyed();
    void clearShownProperties();

    void refreshObjectLabel();
    QString displayClassName(QObject *object) const;
    void recolorGroups();
    void refreshTextBrightness();
    void refreshActions();
    void clearBrowser();
    void fillBrowser();

    bool isExpanded(QtBrowserItem *item) const;
    void setExpanded(QtBrowserItem *item, bool expanded);
    void rememberExpansion();
    void restoreExpansion();
    void collapseTopLevel();
    QtBrowserItem *topLevelPropertyItem(QtBrowserItem *item) const;

    void readSettings();
    void writeSettings();

    const Strings m_strings;
    // The core may go first when the designer shuts down.
    QPointer<QDesignerFormEditorInterface> m_core;
    QDesignerPropertySheetExtension *m_sheet = nullptr;
    QDesignerPropertySheet *m_designerSheet = nullptr;
    QtAbstractPropertyBrowser *m_currentBrowser = nullptr;
    QtTreePropertyBrowser *m_treeBrowser = nullptr;
    DesignerPropertyManager *m_propertyManager;
    DesignerEditorFactory *m_treeFactory = nullptr;
    DesignerEditorFactory *m_groupFactory = nullptr;
    QPointer<QObject> m_object;
    QMap<QString, QtVariantProperty *> m_nameToProperty;
    QMap<QtProperty *, QString> m_propertyToGroup;
    QMap<QString, QtVariantProperty *> m_nameToGroup;
    QList<QtProperty *> m_groups;
    bool m_updatingBrowser = false;
    QStackedWidget *m_stackedWidget;
    int m_buttonIndex = -1;
    int m_treeIndex = -1;
    QAction *m_coloringAction;
    QAction *m_treeAction;
    QAction *m_buttonAction;
    QLabel *m_classLabel;
    bool m_coloring = false;
    QMap<QString, bool> m_expansionState;
    QVector<QPair<QColor, QColor>> m_colors;
    bool m_brightness = false;
    // The form window of the object shown, and the object whose end empties
    // the editor.
    QPointer<QDesignerFormWindowInterface> m_formWindow;
    QMetaObject::Connection m_destroyedConnection;
};

} // namespace qdesigner_internal

#endif
