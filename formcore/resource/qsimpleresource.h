#ifndef QSIMPLERESOURCE_H
#define QSIMPLERESOURCE_H

#include "abstractformbuilder.h"
#include "panelforge4_global.h"

#include <QtCore/QList>

class DomWidget;
class QAction;
class QDesignerFormEditorInterface;
class QWidget;

namespace qdesigner_internal {

// Base of the editor's screen resources: the form builder bound to the
// editor core, working in ~/.zqdev, and the process-wide switch that
// silences the builders' warnings.
class PANELFORGE4_EXPORT QSimpleResource : public QAbstractFormBuilder
{
public:
    explicit QSimpleResource(QDesignerFormEditorInterface *core);
    ~QSimpleResource() override;

    QDesignerFormEditorInterface *core() const { return m_core; }

    // Returns the previous value.
    static bool setWarningsEnabled(bool warningsEnabled);
    static bool warningsEnabled();

    // Hooks run after a widget was written to or read from a document.
    static void addExtensionDataToDOM(QAbstractFormBuilder *afb, QDesignerFormEditorInterface *core,
                                      DomWidget *ui_widget, QWidget *widget);
    static void applyExtensionDataFromDOM(QAbstractFormBuilder *afb, QDesignerFormEditorInterface *core,
                                          DomWidget *ui_widget, QWidget *widget, bool applyState);

    // One property slot (owned by the caller) for every HMI property the
    // object holds, in the order it acquired them: what a resource writes
    // for an HMI widget.
    static QList<DomProperty *> hmiPropertySlots(const QObject *object);

protected:
    QIcon nameToIcon(const QString &filePath, const QString &qrcPath) override;
    QString iconToFilePath(const QIcon &pm) const override;
    QString iconToQrcPath(const QIcon &pm) const override;
    QPixmap nameToPixmap(const QString &filePath, const QString &qrcPath) override;
    QString pixmapToFilePath(const QPixmap &pm) const override;
    QString pixmapToQrcPath(const QPixmap &pm) const override;

    QDesignerFormEditorInterface *m_core;

private:
    static bool m_warningsEnabled;
};

// What copy and paste exchange: widgets and actions, not owned.
struct PANELFORGE4_EXPORT FormBuilderClipboard
{
    FormBuilderClipboard() = default;
    explicit FormBuilderClipboard(QWidget *w);

    bool empty() const;

    QList<QWidget *> m_widgets;
    QList<QAction *> m_actions;
};

// The resource of the editor with the copy and paste operations that the
// components library implements.
class PANELFORGE4_EXPORT QEditorFormBuilder : public QSimpleResource
{
public:
    explicit QEditorFormBuilder(QDesignerFormEditorInterface *core) : QSimpleResource(core) { }

    virtual bool copy(QIODevice *dev, const FormBuilderClipboard &selection) = 0;
    // A new document of the clipboard's widgets, owned by the caller.
    virtual DomUI *copy(const FormBuilderClipboard &selection) = 0;
    virtual FormBuilderClipboard paste(DomUI *ui, QWidget *widgetParent, QObject *actionParent = nullptr) = 0;
    virtual FormBuilderClipboard paste(QIODevice *dev, QWidget *widgetParent, QObject *actionParent = nullptr) = 0;
};

} // namespace qdesigner_internal

#endif
