#ifndef FORMWINDOWCURSOR_H
#define FORMWINDOWCURSOR_H

#include "panelforgecomponents4_global.h"
#include "qdesignerformwindowcursorinterface.h"

#include <QtCore/QObject>

namespace qdesigner_internal {

class FormWindow;

// The index-based view of a form window's widgets and selection, and the
// way to change a property of the selection or of one widget as an
// undoable command.
class PANELFORGECOMPONENTS4_EXPORT FormWindowCursor : public QObject, public QDesignerFormWindowCursorInterface
{
    Q_OBJECT
public:
    explicit FormWindowCursor(FormWindow *fw, QObject *parent = nullptr);
    ~FormWindowCursor() override;

    QDesignerFormWindowInterface *formWindow() const override;

    bool movePosition(MoveOperation op, MoveMode mode) override;
    int position() const override;
    void setPosition(int pos, MoveMode mode) override;
    QWidget *current() const override;

    int widgetCount() const override;
    // Null for an index outside the managed widgets.
    QWidget *widget(int index) const override;

    bool hasSelection() const override;
    // 1 with nothing selected: the main container stands for the selection.
    int selectedWidgetCount() const override;
    QWidget *selectedWidget(int index) const override;

    void setProperty(const QString &name, const QVariant &value) override;
    void setWidgetProperty(QWidget *widget, const QString &name, const QVariant &value) override;
    void resetWidgetProperty(QWidget *widget, const QString &name) override;

public slots:
    void update();

private:
    FormWindow *m_formWindow;
};

} // namespace qdesigner_internal

#endif
