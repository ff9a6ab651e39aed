#ifndef QDESIGNER_WIDGETBOX_H
#define QDESIGNER_WIDGETBOX_H

#include "panelforge4_global.h"
#include "qdesignerwidgetboxinterface.h"

#include <QtGui/QIcon>

class DomUI;

namespace qdesigner_internal {

// Base of the widget box: its load mode and the look-ups that other parts
// of the form editor make in a widget box.
class PANELFORGE4_EXPORT QDesignerWidgetBox : public QDesignerWidgetBoxInterface
{
    Q_OBJECT
public:
    // How load() treats what is shown: merge the catalogue file into it,
    // clear it first, or read no file and rebuild only the plug-in
    // categories.
    enum LoadMode { LoadMerge = 0, LoadReplace = 1, LoadCustomWidgetsOnly = 2 };

    explicit QDesignerWidgetBox(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    LoadMode loadMode() const;
    void setLoadMode(LoadMode lm);

    // Reads a catalogue given as XML text.
    virtual bool loadContents(const QString &contents) = 0;
    // The icon of the class's entry; an empty category matches every one.
    virtual QIcon iconForWidget(const QString &className, const QString &category = QString()) const = 0;

    // The first entry, in category order, whose XML is a widget element of
    // the class; an empty category name searches every category.
    static bool findWidget(const QDesignerWidgetBoxInterface *wbox, const QString &className,
                           const QString &category, Widget *widgetData);

    // A screen document of an entry's XML (a "widget" or a "ui" element),
    // owned by the caller; null with the reason in errorMessage. With
    // insertFakeTopLevel the entry's widget goes under a new top widget of
    // class "QWidget".
    static DomUI *xmlToUi(const QString &name, const QString &xml, bool insertFakeTopLevel,
                          QString *errorMessage);
    // The same, with the reason sent to the designer's warnings.
    static DomUI *xmlToUi(const QString &name, const QString &xml, bool insertFakeTopLevel);

private:
    LoadMode m_loadMode = LoadMerge;
};

} // namespace qdesigner_internal

#endif
