#ifndef QDESIGNER_TOOLWINDOW_H
#define QDESIGNER_TOOLWINDOW_H

#include "mainwindow.h"

#include <QtCore/QPointer>

class QDesignerWorkbench;

// A tool window beside the screens: a small main window around one
// component of the components library, with a checkable "View" entry that
// follows its visibility.
class QDesignerToolWindow : public MainWindowBase
{
    Q_OBJECT
public:
    enum StandardToolWindow { WidgetBox = 0, ObjectInspector = 1, PropertyEditor = 2 };

    // Null for a kind other than the three above.
    static QDesignerToolWindow *createToolWindow(int kind, QDesignerWorkbench *workbench);

    QAction *action() const { return m_action; }
    QDesignerWorkbench *workbench() const { return m_workbench; }
    Qt::DockWidgetArea dockWidgetArea() const { return m_dockAreaHint; }

    // Where the window goes without stored geometry; empty for none.
    virtual QRect defaultGeometry() const;

protected:
    QDesignerToolWindow(QDesignerWorkbench *workbench, QWidget *centralWidget, const QString &objectName,
                        const QString &title, const QString &actionObjectName, Qt::DockWidgetArea dockAreaHint,
                        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The area and margin used by the default rectangles.
    QRect availableToolWindowArea() const;
    int margin() const;

private slots:
    void showMe(bool visible);

private:
    void syncAction(bool checked);

    Qt::DockWidgetArea m_dockAreaHint;
    QDesignerWorkbench *m_workbench;
    QAction *m_action;
};

class WidgetBoxToolWindow : public QDesignerToolWindow
{
    Q_OBJECT
public:
    explicit WidgetBoxToolWindow(QDesignerWorkbench *workbench);
    QRect defaultGeometry() const override;
};

class ObjectInspectorToolWindow : public QDesignerToolWindow
{
    Q_OBJECT
public:
    explicit ObjectInspectorToolWindow(QDesignerWorkbench *workbench);
    QRect defaultGeometry() const override;
};

class PropertyEditorToolWindow : public QDesignerToolWindow
{
    Q_OBJECT
public:
    explicit PropertyEditorToolWindow(QDesignerWorkbench *workbench);
    QRect defaultGeometry() const override;

protected:
    void showEvent(QShowEvent *event) override;
};

// The three default rectangles in an available area with a margin.
QRect widgetBoxDefaultGeometry(const QRect &area, int margin);
QRect objectInspectorDefaultGeometry(const QRect &area, int margin);
QRect propertyEditorDefaultGeometry(const QRect &area, int margin);

#endif // QDESIGNER_TOOLWINDOW_H
