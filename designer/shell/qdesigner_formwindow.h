#ifndef QDESIGNER_FORMWINDOW_H
#define QDESIGNER_FORMWINDOW_H

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QAction;
class QDesignerFormWindowInterface;
class QDesignerWorkbench;

// The window around one open screen form: title after the file name and
// the modified state, the Window-menu entry, the save prompt on close, and
// the property editor's "geometry" kept current while the form changes.
class QDesignerFormWindow : public QWidget
{
    Q_OBJECT
public:
    // Without an editor the frame asks the form window manager for a new one.
    QDesignerFormWindow(QDesignerFormWindowInterface *editor, QDesignerWorkbench *workbench,
                        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDesignerFormWindow() override;

    QDesignerFormWindowInterface *editor() const;
    QDesignerWorkbench *workbench() const;
    QAction *action() const { return m_action; }

    // At (0, 0), the size of the form's top widget, or the frame's size hint.
    QRect defaultGeometry() const;
    void showFirstTime();

    // The number that the "untitled" titles of the other frames use.
    int highestUntitledNumber() const;

signals:
    void minimizationStateChanged(QDesignerFormWindowInterface *formWindow, bool minimized);
    void triggerAction();

public slots:
    void updateChanged();

private slots:
    void updateWindowTitle(const QString &fileName);
    void geometryChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void connectTitle();

    QPointer<QDesignerFormWindowInterface> m_editor;
    QPointer<QDesignerWorkbench> m_workbench;
    QAction *m_action;
    bool m_initialized = false;
    bool m_windowTitleInitialized = false;
};

#endif // QDESIGNER_FORMWINDOW_H
