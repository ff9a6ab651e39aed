#include "standin_components.h"

#include "componentfactories.h"
#include "qdesigner_taskmenu.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace qdesigner_internal {

namespace {

bool isWidgetBoxDocument(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == QLatin1String("widgetbox");
    }
    return false;
}

// For any widget a QDesignerTaskMenu.
class InternalTaskMenuFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (iid != QLatin1String(PF_IID_INTERNAL_TASKMENU) || !object->isWidgetType())
            return nullptr;
        return new QDesignerTaskMenu(static_cast<QWidget *>(object), parent);
    }
};

} // namespace

// ---------------------------------------------------------------- widget box

StandInWidgetBox::StandInWidgetBox(QDesignerFormEditorInterface *core, QWidget *parent, Qt::WindowFlags flags)
    : QDesignerWidgetBox(parent, flags), m_core(core)
{
}

void StandInWidgetBox::removeCategory(int catIndex)
{
    if (catIndex >= 0 && catIndex < m_categories.size())
        m_categories.removeAt(catIndex);
}

void StandInWidgetBox::addWidget(int catIndex, const Widget &widget)
{
    if (catIndex >= 0 && catIndex < m_categories.size())
        m_categories[catIndex].addWidget(widget);
}

void StandInWidgetBox::removeWidget(int catIndex, int wgtIndex)
{
    if (catIndex >= 0 && catIndex < m_categories.size())
        m_categories[catIndex].removeWidget(wgtIndex);
}

void StandInWidgetBox::dropWidgets(const QList<QDesignerDnDItemInterface *> &, const QPoint &)
{
}

bool StandInWidgetBox::load()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    return isWidgetBoxDocument(reader);
}

bool StandInWidgetBox::loadContents(const QString &contents)
{
    QXmlStreamReader reader(contents);
    return isWidgetBoxDocument(reader);
}

QIcon StandInWidgetBox::iconForWidget(const QString &, const QString &) const
{
    return QIcon();
}

// ---------------------------------------------------------------- object inspector

StandInObjectInspector::StandInObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDesignerObjectInspector(parent), m_core(core)
{
}

bool StandInObjectInspector::selectObject(QObject *)
{
    return false;
}

void StandInObjectInspector::getSelection(Selection &s) const
{
    s.clear();
    QDesignerFormWindowCursorInterface *cursor = m_formWindow ? m_formWindow->cursor() : nullptr;
    if (!cursor || !cursor->hasSelection())
        return;
    const int count = cursor->selectedWidgetCount();
    for (int i = 0; i < count; ++i) {
        if (QWidget *w = cursor->selectedWidget(i))
            s.managedWidgets.append(w);
    }
}

void StandInObjectInspector::clearSelection()
{
}

// ---------------------------------------------------------------- makers

QDesignerWidgetBoxInterface *createWidgetBoxComponent(QDesignerFormEditorInterface *core, QWidget *parent)
{
    return new StandInWidgetBox(core, parent, Qt::WindowFlags());
}

QDesignerObjectInspectorInterface *createObjectInspectorComponent(QDesignerFormEditorInterface *core, QWidget *parent)
{
    return new StandInObjectInspector(core, parent);
}

QObject *createTaskMenuComponent(QDesignerFormEditorInterface *, QObject *parent)
{
    return new QObject(parent);
}

QExtensionFactory *createInternalTaskMenuFactory(QExtensionManager *manager)
{
    return new InternalTaskMenuFactory(manager);
}

} // namespace qdesigner_internal
