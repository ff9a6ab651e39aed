#ifndef QDESIGNERINTEGRATIONINTERFACE_H
#define QDESIGNERINTEGRATIONINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QObject>

class QDesignerFormEditorInterface;
class QWidget;

// The integration object. It installs itself into the core when built.
class PANELFORGE4_EXPORT QDesignerIntegrationInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerIntegrationInterface(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~QDesignerIntegrationInterface() override;

    QDesignerFormEditorInterface *core() const { return m_core; }

    // The window that hosts a widget.
    virtual QWidget *containerWindow(QWidget *widget) const = 0;

private:
    QDesignerFormEditorInterface *m_core;
};

#endif
