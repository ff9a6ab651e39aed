#ifndef QDESIGNERNEWFORMWIDGETINTERFACE_H
#define QDESIGNERNEWFORMWIDGETINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;

// The new-screen chooser.
class PANELFORGE4_EXPORT QDesignerNewFormWidgetInterface : public QWidget
{
    Q_OBJECT
public:
    explicit QDesignerNewFormWidgetInterface(QWidget *parent = nullptr);
    ~QDesignerNewFormWidgetInterface() override;

    virtual bool hasCurrentTemplate() const = 0;
    // The chosen template's text; on failure an empty text and, when
    // `errorMessage` is given, the reason.
    virtual QString currentTemplate(QString *errorMessage = nullptr) = 0;

    // A new chooser of the suite, owned by the caller or by `parent`.
    static QDesignerNewFormWidgetInterface *createNewFormWidget(QDesignerFormEditorInterface *core,
                                                                QWidget *parent = nullptr);

signals:
    void templateActivated();
    void currentTemplateChanged(bool templateSelected);
};

#endif
