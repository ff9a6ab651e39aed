#ifndef TEMPLATEOPTIONSPAGE_H
#define TEMPLATEOPTIONSPAGE_H

#include "panelforgecomponents4_global.h"
#include "qdesigneroptionspageinterface.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

namespace Ui {
class TemplateOptionsWidget;
}

// The list of additional folders in which screen templates are looked for.
class PANELFORGECOMPONENTS4_EXPORT TemplateOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateOptionsWidget(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~TemplateOptionsWidget() override;

    QStringList templatePaths() const;
    void setTemplatePaths(const QStringList &paths);

private slots:
    void addTemplatePath();
    void removeTemplatePath();
    void templatePathSelectionChanged();

private:
    QDesignerFormEditorInterface *m_core;
    Ui::TemplateOptionsWidget *m_ui;
};

// The "Template Paths" page of the preferences.
class PANELFORGECOMPONENTS4_EXPORT TemplateOptionsPage : public QDesignerOptionsPageInterface
{
public:
    explicit TemplateOptionsPage(QDesignerFormEditorInterface *core);

    QString name() const override;
    QWidget *createPage(QWidget *parent) override;
    // Stores the folders when they differ from those shown at creation.
    void apply() override;
    void finish() override;

private:
    QDesignerFormEditorInterface *m_core;
    QStringList m_initialTemplatePaths;
    QPointer<TemplateOptionsWidget> m_widget;
};

} // namespace qdesigner_internal

#endif
