#ifndef QDESIGNER_PROPERTYEDITOR_H
#define QDESIGNER_PROPERTYEDITOR_H

#include "panelforge4_global.h"
#include "qdesignerpropertyeditorinterface.h"
#include "textpropertyvalidationmode.h"

#include <QtCore/QPair>

namespace qdesigner_internal {

// Base of the property editor: the signals through which it reports edits,
// and the rule that decides how a text property is edited.
class PANELFORGE4_EXPORT QDesignerPropertyEditor : public QDesignerPropertyEditorInterface
{
    Q_OBJECT
public:
    // How a text property is edited, and whether it is translatable.
    using StringPropertyParameters = QPair<TextPropertyValidationMode, bool>;

    explicit QDesignerPropertyEditor(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    static StringPropertyParameters textPropertyValidationMode(QDesignerFormEditorInterface *core,
                                                               const QObject *object,
                                                               const QString &propertyName,
                                                               bool isMainContainer);

signals:
    void propertyValueChanged(const QString &name, const QVariant &value, bool enableSubPropertyHandling);
    void resetProperty(const QString &name);
    void addDynamicProperty(const QString &name, const QVariant &value);
    void removeDynamicProperty(const QString &name);
    void editorOpened();
    void editorClosed();

public slots:
    // Reloads the sheet of the object shown.
    virtual void updatePropertySheet() = 0;
    virtual void reloadResourceProperties() = 0;

private slots:
    void slotPropertyChanged(const QString &name, const QVariant &value);
};

} // namespace qdesigner_internal

#endif
