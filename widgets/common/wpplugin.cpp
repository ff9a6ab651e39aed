/*
 * Answers the designer's custom-widget queries from the record that the derived class's info()
 * returns, so a library supplies data instead of overriding each query.
 */
#include "wpplugin.h"

#include <QtCore/QCoreApplication>

#include <cstring>

HmiWidgetPlugin::HmiWidgetPlugin(QObject *parent)
    : QObject(parent)
{
}

QString HmiWidgetPlugin::translated(const char *text) const
{
    // metaObject() is virtual, so the context follows the derived class's name: renaming that
    // class detaches its translations, and the text then comes back untranslated.
    return QCoreApplication::translate(metaObject()->className(), text);
}

QString HmiWidgetPlugin::name() const
{
    return QString::fromLatin1(info().name);
}

QString HmiWidgetPlugin::group() const
{
    return translated(info().group);
}

QString HmiWidgetPlugin::includeFile() const
{
    return translated(info().displayName);
}

QWidget *HmiWidgetPlugin::createWidget(QWidget *parent)
{
    return info().create(parent);
}

QString HmiWidgetPlugin::toolTip() const
{
    return QString();
}

QString HmiWidgetPlugin::whatsThis() const
{
    return QString();
}

QIcon HmiWidgetPlugin::icon() const
{
    const char *resource = info().icon;
    return resource ? QIcon(QString::fromLatin1(resource)) : QIcon();
}

bool HmiWidgetPlugin::isContainer() const
{
    return false;
}

bool HmiWidgetPlugin::isInitialized() const
{
    return m_initialized;
}

void HmiWidgetPlugin::initialize(QDesignerFormEditorInterface *)
{
    if (!m_initialized)
        m_initialized = true;
}

void *HmiWidgetPlugin::qt_metacast(const char *className)
{
    // The interface is the second base, at a different address from the QObject part; the cast
    // must precede the conversion to void * to return the right one.
    if (className && !std::strcmp(className, "QDesignerCustomWidgetInterface"))
        return static_cast<QDesignerCustomWidgetInterface *>(this);
    return QObject::qt_metacast(className);
}
