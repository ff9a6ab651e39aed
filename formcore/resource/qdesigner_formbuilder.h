#ifndef QDESIGNER_FORMBUILDER_H
#define QDESIGNER_FORMBUILDER_H

#include "formbuilder.h"
#include "panelforge4_global.h"

#include <QtGui/QPixmap>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;

namespace qdesigner_internal {

// A builder that makes live widgets from screen XML through the editor's
// widget factory: the widget box and the new-screen chooser use it, and it
// builds stand-alone previews of a form, optionally in another style.
class PANELFORGE4_EXPORT QDesignerFormBuilder : public QFormBuilder
{
public:
    // The builders of the widget box and of the new-screen chooser, or a
    // preview.
    enum Mode { EditingMode = 0, PreviewMode = 1 };

    QDesignerFormBuilder(QDesignerFormEditorInterface *core, Mode mode);

    QDesignerFormEditorInterface *core() const { return m_core; }
    Mode mode() const { return m_mode; }

    QWidget *createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name) override;
    QWidget *create(DomUI *ui, QWidget *parentWidget) override;
    QWidget *create(DomWidget *ui_widget, QWidget *parentWidget) override;
    // The form builder's create() for the element.
    virtual QWidget *createWidget(DomWidget *ui_widget, QWidget *parentWidget);

    // The class name of the application's style.
    QString systemStyle() const;
    QWidget *createWidgetFromContents(const QString &contents, QWidget *parentWidget = nullptr);

    // A stand-alone copy of the form (owned by the caller), or null with
    // the reason in errorMessage.
    static QWidget *createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                  const QString &appStyleSheet, void *reserved, QString *errorMessage);
    static QWidget *createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                  const QString &appStyleSheet, QString *errorMessage);
    static QWidget *createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                  const QString &appStyleSheet);
    static QWidget *createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName = QString());
    // The preview grabbed into a pixmap; null when it cannot be built.
    static QPixmap createPreviewPixmap(const QDesignerFormWindowInterface *fw, const QString &styleName = QString(),
                                       const QString &appStyleSheet = QString());

protected:
    void loadExtraInfo(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget) override;
    void applyProperties(QObject *o, const QList<DomProperty *> &properties) override;
    bool addItem(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget) override;
    DomWidget *createDom(QWidget *widget, DomWidget *ui_parentWidget, bool recursive = true) override;
    QIcon nameToIcon(const QString &filePath, const QString &qrcPath) override;
    QPixmap nameToPixmap(const QString &filePath, const QString &qrcPath) override;

private:
    QDesignerFormEditorInterface *m_core;
    const Mode m_mode;
};

// The builder of the new-screen chooser.
class PANELFORGE4_EXPORT NewFormWidgetFormBuilder : public QDesignerFormBuilder
{
public:
    NewFormWidgetFormBuilder(QDesignerFormEditorInterface *core, Mode mode);
};

} // namespace qdesigner_internal

#endif
