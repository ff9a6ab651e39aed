// The plug-in class of a widget library: the designer's plug-in loader finds
// it through the plug-in metadata and talks to it through the custom-widget
// interface. HmiWidgetPlugin answers for every widget library alike, from
// the description its derived class gives in info(); each library derives
// its own plug-in class, with its own meta-object (whose class name is the
// translation context of the group and the widget-box text), the plug-in
// metadata and the interface declaration.
#ifndef WPPLUGIN_H
#define WPPLUGIN_H

#include "qdesignercustomwidgetinterface.h"

#include <QtCore/QObject>
#include <QtGui/QIcon>

// What a widget library tells the designer about its widget.
struct HmiWidgetPluginInfo {
    const char *name;          // the widget class name, never translated
    const char *group;         // widget-box group and widget-box text,
    const char *displayName;   // translated in the plug-in class's context
    const char *icon;          // resource of the palette icon, or null
    QWidget *(*create)(QWidget *parent);
};

// The create function of a widget class.
template <class Widget>
QWidget *wpCreate(QWidget *parent)
{
    return new Widget(parent);
}

class HmiWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface
{
public:
    explicit HmiWidgetPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    // Empty texts.
    QString toolTip() const override;
    QString whatsThis() const override;
    // The widget's display name in the widget box.
    QString includeFile() const override;
    // A widget without an icon of its own gets a null icon: the widget box
    // grabs the widget's preview instead.
    QIcon icon() const override;
    bool isContainer() const override;
    // A new design-time widget under parent.
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    // Sets the flag; the core is not needed.
    void initialize(QDesignerFormEditorInterface *core) override;

    // The derived class's meta-object answers its own name and the
    // interface identifier; this adds the interface's class name, which
    // the toolkit's interface declaration no longer answers by itself.
    void *qt_metacast(const char *className) override;

protected:
    virtual const HmiWidgetPluginInfo &info() const = 0;

private:
    QString translated(const char *text) const;

    bool m_initialized = false;
};

// The verification text that loaders of the first plug-in generation ask a
// widget library for: four lines joined by newlines, none at the end.
#define WP_PLUGIN_VERIFICATION_DATA                                                           \
    "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.0\ndebug=false\nbuildkey=Windows mingw release full-config"

// The exports of every widget library besides the plug-in instance and
// metadata that the toolkit's plug-in declaration provides, the same in
// every family: module_init registers the library's runtime classes by
// calling `registrar` (a function without arguments) and returns 1;
// module_exit has nothing to do; qt_plugin_query_verification_data returns
// the verification text. A library whose widget the runtime core draws
// itself passes wpNoRuntimeClass.
#define WP_RUNTIME_EXPORTS(registrar)                                                         \
    extern "C" Q_DECL_EXPORT int module_init(void)                                            \
    {                                                                                         \
        registrar();                                                                          \
        return 1;                                                                             \
    }                                                                                         \
    extern "C" Q_DECL_EXPORT void module_exit(void) {}                                        \
    extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data(void)              \
    {                                                                                         \
        return WP_PLUGIN_VERIFICATION_DATA;                                                   \
    }

inline void wpNoRuntimeClass() {}

#endif
