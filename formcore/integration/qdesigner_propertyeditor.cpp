/*
 * Relays edits to the integration and decides how a text property is validated while it is edited.
 * The decision is a chain in which the first match wins: the object name, the plug-in's
 * declaration, a fixed table of names, the object's type for "text", and finally the ending of the
 * name. The order of these steps is therefore part of the result.
 */
#include "qdesigner_propertyeditor.h"

#include "pluginmanager.h"
#include "qdesignerformeditorinterface.h"
#include "widgetfactory.h"

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

namespace qdesigner_internal {

namespace {

using StringPropertyParameters = QDesignerPropertyEditor::StringPropertyParameters;
using PropertyNameTypeMap = QHash<QString, StringPropertyParameters>;

// The text properties whose editing is fixed by their name.
const PropertyNameTypeMap &stringPropertyTypes()
{
    // Built on the first call and shared unchanged by later ones, so the reference handed out
    // stays valid.
    static const PropertyNameTypeMap types = [] {
        const StringPropertyParameters richtext(RichTextValidation, true);
        const StringPropertyParameters objectName(ObjectNameValidation, false);
        return PropertyNameTypeMap{
            { QStringLiteral("accessibleDescription"), richtext },
            { QStringLiteral("accessibleName"), richtext },
            { QStringLiteral("buddy"), objectName },
            { QStringLiteral("currentItemName"), objectName },
            { QStringLiteral("currentPageName"), objectName },
            { QStringLiteral("currentTabName"), objectName },
            { QStringLiteral("layoutName"), objectName },
            { QStringLiteral("spacerName"), objectName },
            { QStringLiteral("styleSheet"), StringPropertyParameters(StyleSheetValidation, false) },
            { QStringLiteral("description"), StringPropertyParameters(MultiLineValidation, true) },
            { QStringLiteral("iconText"), StringPropertyParameters(MultiLineValidation, true) },
            { QStringLiteral("toolTip"), richtext },
            { QStringLiteral("whatsThis"), richtext },
            { QStringLiteral("windowIconText"), richtext },
            { QStringLiteral("html"), richtext },
            { QStringLiteral("hmi_multilinetext"), richtext },
            { QStringLiteral("pageId"), StringPropertyParameters(SingleLineValidation, false) },
            { QStringLiteral("plainText"), StringPropertyParameters(MultiLineValidation, true) },
        };
    }();
    return types;
}

} // namespace

QDesignerPropertyEditor::QDesignerPropertyEditor(QWidget *parent, Qt::WindowFlags flags)
    : QDesignerPropertyEditorInterface(parent, flags)
{
    // Listens to the editor's own base signal, so a subclass has only to emit propertyChanged to
    // have propertyValueChanged follow.
    connect(this, &QDesignerPropertyEditorInterface::propertyChanged, this,
            &QDesignerPropertyEditor::slotPropertyChanged);
}

void QDesignerPropertyEditor::slotPropertyChanged(const QString &name, const QVariant &value)
{
    // The constant true asks for sub-property handling in QDesignerIntegration::updateProperty.
    emit propertyValueChanged(name, value, true);
}

StringPropertyParameters QDesignerPropertyEditor::textPropertyValidationMode(QDesignerFormEditorInterface *core,
                                                                             const QObject *object,
                                                                             const QString &propertyName,
                                                                             bool isMainContainer)
{
    // Settled before the plug-in is asked, so no declaration can loosen the rules for object
    // names. Only the main container gets the scoped form.
    if (propertyName == QLatin1String("objectName")) {
        const TextPropertyValidationMode mode = isMainContainer ? ScopedObjectNameValidation : ObjectNameValidation;
        return StringPropertyParameters(mode, false);
    }

    // What the widget's plug-in declares.
    if (QDesignerPluginManager *pluginManager = core ? core->pluginManager() : nullptr) {
        // Looked up by the object's class name. A declaration found here overrides the table and
        // the rules below, even for "text" or "toolTip".
        const QDesignerCustomWidgetData data =
            pluginManager->customWidgetData(WidgetFactory::classNameOf(core, object));
        StringPropertyParameters declared;
        if (data.xmlStringPropertyType(propertyName, &declared))
            return declared;
    }

    const PropertyNameTypeMap &types = stringPropertyTypes();
    // Has to precede the checks on name endings: "currentItemName" is validated as an object name
    // here, but would pass as a plain single line by its ending "Name".
    const auto it = types.constFind(propertyName);
    if (it != types.constEnd())
        return it.value();

    // Depends on the object's type: a line edit or an action gets a single line, a push button
    // several lines, and others, such as a label, rich text.
    if (propertyName == QLatin1String("text")) {
        if (qobject_cast<const QAction *>(object) || qobject_cast<const QLineEdit *>(object))
            return StringPropertyParameters(SingleLineValidation, true);
        if (qobject_cast<const QAbstractButton *>(object))
            return StringPropertyParameters(MultiLineValidation, true);
        return StringPropertyParameters(RichTextValidation, true);
    }
    if (propertyName.endsWith(QLatin1String("Name")))
        return StringPropertyParameters(SingleLineValidation, true);
    // The comparison is case-sensitive: "tabToolTip" matches, while plain "toolTip" does not and
    // gets its rich text from the table.
    if (propertyName.endsWith(QLatin1String("ToolTip")))
        return StringPropertyParameters(RichTextValidation, true);
    return StringPropertyParameters(SingleLineValidation, true);
}

} // namespace qdesigner_internal
