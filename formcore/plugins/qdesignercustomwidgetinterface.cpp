/*
 * Supplies the defaults a custom widget inherits: no set-up work and a minimal XML description
 * built from its name.
 */
#include "qdesignercustomwidgetinterface.h"

QDesignerCustomWidgetInterface::~QDesignerCustomWidgetInterface() = default;

// With this default, initialize() is called again whenever the widget lists are rebuilt.
bool QDesignerCustomWidgetInterface::isInitialized() const
{
    return false;
}

void QDesignerCustomWidgetInterface::initialize(QDesignerFormEditorInterface *)
{
}

QString QDesignerCustomWidgetInterface::domXml() const
{
    const QString className = name();
    return QStringLiteral("<widget class=\"%1\" name=\"%2\"/>").arg(className, className.toLower());
}

CustomWidgetCollectionInterface::~CustomWidgetCollectionInterface() = default;
