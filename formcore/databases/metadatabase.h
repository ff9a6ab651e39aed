#ifndef METADATABASE_H
#define METADATABASE_H

#include "panelforge4_global.h"
#include "qdesignermetadatabaseinterface.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class QDesignerFormEditorInterface;
class QWidget;

namespace qdesigner_internal {

// What the form editor keeps beside one object of a form: whether the
// object currently belongs to its form, and its promoted class name (empty
// when it is not promoted). The name lives on the object itself.
class PANELFORGE4_EXPORT MetaDataBaseItem : public QDesignerMetaDataBaseItemInterface
{
public:
    explicit MetaDataBaseItem(QObject *object);
    ~MetaDataBaseItem() override;

    QString name() const override;
    void setName(const QString &name) override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;

    QString customClassName() const;
    void setCustomClassName(const QString &customClassName);

private:
    QObject *m_object;
    bool m_enabled = true;
    QString m_customClassName;
};

// One item per object; an item stays while its object lives, enabled or
// not, so that undoing a deletion finds the promotion again.
class PANELFORGE4_EXPORT MetaDataBase : public QDesignerMetaDataBaseInterface
{
    Q_OBJECT
public:
    explicit MetaDataBase(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~MetaDataBase() override;

    QDesignerMetaDataBaseItemInterface *item(QObject *object) const override;
    void add(QObject *object) override;
    void remove(QObject *object) override;
    // The objects of enabled items.
    QList<QObject *> objects() const override;
    QDesignerFormEditorInterface *core() const override;

    // The object's item when it is enabled.
    virtual MetaDataBaseItem *metaDataBaseItem(QObject *object) const;

private slots:
    void slotDestroyed(QObject *object);

private:
    QDesignerFormEditorInterface *m_core;
    QHash<QObject *, MetaDataBaseItem *> m_items;
};

// Promotion of form widgets to custom classes.
PANELFORGE4_EXPORT QString promotedCustomClassName(QDesignerFormEditorInterface *core, QWidget *w);
// The base class of the widget's promoted class; empty when not promoted.
PANELFORGE4_EXPORT QString promotedExtends(QDesignerFormEditorInterface *core, QWidget *w);
// False only when the core's metadata database is not of this library.
PANELFORGE4_EXPORT bool promoteWidget(QDesignerFormEditorInterface *core, QWidget *w,
                                      const QString &customClassName);
PANELFORGE4_EXPORT void demoteWidget(QDesignerFormEditorInterface *core, QWidget *w);
PANELFORGE4_EXPORT bool isPromoted(QDesignerFormEditorInterface *core, QWidget *w);

} // namespace qdesigner_internal

#endif
