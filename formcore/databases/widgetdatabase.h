#ifndef WIDGETDATABASE_H
#define WIDGETDATABASE_H

#include "panelforge4_global.h"
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QIcon>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

// One class of the widget database.
class PANELFORGE4_EXPORT WidgetDataBaseItem : public QDesignerWidgetDataBaseItemInterface
{
public:
    explicit WidgetDataBaseItem(const QString &name = QString(), const QString &group = QString());

    QString name() const override;
    void setName(const QString &name) override;
    QString group() const override;
    void setGroup(const QString &group) override;
    QString toolTip() const override;
    void setToolTip(const QString &toolTip) override;
    QString whatsThis() const override;
    void setWhatsThis(const QString &whatsThis) override;
    QIcon icon() const override;
    void setIcon(const QIcon &icon) override;
    bool isCompat() const override;
    void setCompat(bool compat) override;
    bool isContainer() const override;
    void setContainer(bool container) override;
    bool isCustom() const override;
    void setCustom(bool custom) override;
    QString pluginPath() const override;
    void setPluginPath(const QString &path) override;
    bool isPromoted() const override;
    void setPromoted(bool b) override;
    QString extends() const override;
    void setExtends(const QString &s) override;
    void setDefaultPropertyValues(const QList<QVariant> &list) override;
    QList<QVariant> defaultPropertyValues() const override;

    // The method that adds a page to a multi-page container.
    QString addPageMethod() const;
    void setAddPageMethod(const QString &m);

    // A new item (owned by the caller) with everything the interface tells
    // of `item`.
    static WidgetDataBaseItem *clone(const QDesignerWidgetDataBaseItemInterface *item);

private:
    QString m_name;
    QString m_group;
    QString m_toolTip;
    QString m_whatsThis;
    QString m_pluginPath;
    QString m_extends;
    QString m_addPageMethod;
    QIcon m_icon;
    uint m_compat : 1;
    uint m_container : 1;
    uint m_custom : 1;
    uint m_promoted : 1;
    QList<QVariant> m_defaultPropertyValues;
};

enum IncludeType { LocalInclude = 0, GlobalInclude = 1 };

// The catalogue of widget classes: three built-in classes ("QFrame",
// "QWidget", "QHmiWindow"), the classes of the widget plug-ins, and the
// promoted classes the widget factory adds on the fly.
class PANELFORGE4_EXPORT WidgetDataBase : public QDesignerWidgetDataBaseInterface
{
    Q_OBJECT
public:
    explicit WidgetDataBase(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~WidgetDataBase() override;

    QDesignerFormEditorInterface *core() const override;
    // By the class name under which the object is saved.
    int indexOfObject(QObject *object, bool resolveName = true) const override;

    // Takes the item out and deletes it.
    void remove(int index);

    // The property values of a new instance of the class, in property-sheet
    // order; empty when it cannot be made.
    QList<QVariant> defaultPropertyValues(const QString &name);
    void grabDefaultPropertyValues();
    void grabStandardWidgetBoxIcons();

    // The classes a new screen can be made of ("Widgets"); computed once.
    static QStringList formWidgetClasses(const QDesignerFormEditorInterface *core);
    // The plug-in containers a new screen can be made of ("Custom Widgets").
    static QStringList customFormWidgetClasses(const QDesignerFormEditorInterface *core);

    // The text of a new screen whose top widget has the class and name.
    static QString formTemplate(const QDesignerFormEditorInterface *core, const QString &className,
                                const QString &objectName);
    // The screen text with the top widget's size entries ensured; empty for
    // a text that does not parse.
    static QString scaleFormTemplate(const QString &xml, const QSize &size, bool fixed);

public slots:
    // Merges the widget plug-ins' classes into the catalogue.
    void loadPlugins();

private:
    QDesignerFormEditorInterface *m_core;
};

// The entry of className, added as a copy of the base class's entry when
// the catalogue lacks it; null for empty names or an unknown base class.
PANELFORGE4_EXPORT QDesignerWidgetDataBaseItemInterface *
appendDerived(QDesignerWidgetDataBaseInterface *db, const QString &className, const QString &group,
              const QString &baseClassName, const QString &includeFile, bool promoted, bool custom);

// The promoted classes that extend baseClassName, in catalogue order.
PANELFORGE4_EXPORT QList<QDesignerWidgetDataBaseItemInterface *>
promotionCandidates(const QDesignerWidgetDataBaseInterface *db, const QString &baseClassName);

PANELFORGE4_EXPORT QString buildIncludeFile(QString includeFile, IncludeType includeType);
PANELFORGE4_EXPORT QPair<QString, IncludeType> includeSpecification(QString includeFile);

} // namespace qdesigner_internal

#endif
