// The new-screen chooser's classes, templates and template previews come
// from the widget database and the editor's form builder.

#include "newformwidget.h"
#include "qdesigner_formbuilder.h"
#include "widgetdatabase.h"

#include <QtCore/QDir>

namespace qdesigner_internal {

namespace {

class DesignerTemplateSource : public NewFormTemplateSource
{
public:
    QStringList formWidgetClasses(const QDesignerFormEditorInterface *core) const override
    {
        return WidgetDataBase::formWidgetClasses(core);
    }
    QStringList customFormWidgetClasses(const QDesignerFormEditorInterface *core) const override
    {
        return WidgetDataBase::customFormWidgetClasses(core);
    }
    QString formTemplate(const QDesignerFormEditorInterface *core, const QString &className,
                         const QString &objectName) const override
    {
        return WidgetDataBase::formTemplate(core, className, objectName);
    }
    QString scaleFormTemplate(const QString &xml, const QSize &size, bool fixed) const override
    {
        return WidgetDataBase::scaleFormTemplate(xml, size, fixed);
    }
    QWidget *loadForm(QDesignerFormEditorInterface *core, QIODevice &file, const QString &workingDir) const override
    {
        NewFormWidgetFormBuilder builder(core, QDesignerFormBuilder::EditingMode);
        if (!workingDir.isEmpty())
            builder.setWorkingDirectory(QDir(workingDir));
        return builder.load(&file, nullptr);
    }
};

// Installed when the library is loaded; a program or test that installs a
// source of its own replaces it.
struct Installer
{
    Installer()
    {
        static DesignerTemplateSource source;
        NewFormTemplateSource::setInstance(&source);
    }
};

const Installer installer;

} // namespace

} // namespace qdesigner_internal
