#ifndef FORMWINDOW_WIDGETSTACK_H
#define FORMWINDOW_WIDGETSTACK_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QList>
#include <QtWidgets/QStackedLayout>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QDesignerFormWindowToolInterface;
class QWidget;

namespace qdesigner_internal {

// The tools of one form window and the container in which the screen's main
// container sits. Each tool has a page in a stack whose widgets are all
// shown at once; the current page is the current tool. A tool without an
// editor widget of its own gets the form container as its page.
class PANELFORGECOMPONENTS4_EXPORT FormWindowWidgetStack : public QObject
{
    Q_OBJECT
public:
    explicit FormWindowWidgetStack(QObject *parent = nullptr);
    ~FormWindowWidgetStack() override;

    // The stack of the tools' pages; the form window makes it its layout.
    QStackedLayout *layout() const { return m_layout; }
    QWidget *formContainer() const { return m_formContainer; }

    int count() const { return int(m_tools.size()); }
    QDesignerFormWindowToolInterface *tool(int index) const;
    QDesignerFormWindowToolInterface *currentTool() const;
    int currentIndex() const;
    int indexOf(QDesignerFormWindowToolInterface *tool) const;

    void setMainContainer(QWidget *w = nullptr);

signals:
    void currentToolChanged(int index);

public slots:
    void addTool(QDesignerFormWindowToolInterface *tool);
    void setCurrentTool(QDesignerFormWindowToolInterface *tool);
    void setCurrentTool(int index);
    void setSenderAsCurrentTool();

private:
    QList<QDesignerFormWindowToolInterface *> m_tools;
    QPointer<QWidget> m_formContainer;
    QStackedLayout *m_formContainerLayout;
    QPointer<QStackedLayout> m_layout;
};

} // namespace qdesigner_internal

#endif
