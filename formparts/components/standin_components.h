#ifndef STANDIN_COMPONENTS_H
#define STANDIN_COMPONENTS_H

// Minimal tool-window components that stand in until the widget box, the
// object inspector and the task menus of the components library are built;
// componentfactories.h makes them. Each keeps only what the form editor and
// the designer ask of it. They go when the real components arrive.

#include "panelforgecomponents4_global.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_widgetbox.h"

#include <QtCore/QPointer>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

// A widget box with the categories that are added to it and the catalogue
// file it is told to read (a "widgetbox" document; its categories are not
// taken over).
class PANELFORGECOMPONENTS4_EXPORT StandInWidgetBox : public QDesignerWidgetBox
{
    Q_OBJECT
public:
    StandInWidgetBox(QDesignerFormEditorInterface *core, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    int categoryCount() const override { return int(m_categories.size()); }
    Category category(int catIndex) const override { return m_categories.value(catIndex); }
    void addCategory(const Category &category) override { m_categories.append(category); }
    void removeCategory(int catIndex) override;
    int widgetCount(int catIndex) const override { return category(catIndex).widgetCount(); }
    Widget widget(int catIndex, int wgtIndex) const override { return category(catIndex).widget(wgtIndex); }
    void addWidget(int catIndex, const Widget &widget) override;
    void removeWidget(int catIndex, int wgtIndex) override;
    void dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList, const QPoint &globalPos) override;
    void setFileName(const QString &fileName) override { m_fileName = fileName; }
    QString fileName() const override { return m_fileName; }
    // True when the catalogue file is a "widgetbox" document.
    bool load() override;
    bool save() override { return false; }
    bool loadContents(const QString &contents) override;
    QIcon iconForWidget(const QString &className, const QString &category = QString()) const override;

private:
    QDesignerFormEditorInterface *m_core;
    QString m_fileName;
    QList<Category> m_categories;
};

// An object inspector that follows the form window it is given and reports
// the form's selected widgets.
class PANELFORGECOMPONENTS4_EXPORT StandInObjectInspector : public QDesignerObjectInspector
{
    Q_OBJECT
public:
    StandInObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);

    QDesignerFormEditorInterface *core() const override { return m_core; }
    bool selectObject(QObject *o) override;
    void getSelection(Selection &s) const override;
    void clearSelection() override;
    QDesignerFormWindowInterface *formWindow() const { return m_formWindow; }

public slots:
    void setFormWindow(QDesignerFormWindowInterface *formWindow) override { m_formWindow = formWindow; }

private:
    QDesignerFormEditorInterface *m_core;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
};

} // namespace qdesigner_internal

#endif
