#ifndef INPLACE_EDITOR_H
#define INPLACE_EDITOR_H

#include "panelforgecomponents4_global.h"
#include "textpropertyeditor.h"

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>

class QDesignerFormWindowInterface;

namespace qdesigner_internal {

// Keeps an in-place editor over the widget it edits (also when the widget
// is resized), closes it on Escape and gives the focus back to the form
// when the editor goes.
class PANELFORGECOMPONENTS4_EXPORT InPlaceWidgetHelper : public QObject
{
    Q_OBJECT
public:
    InPlaceWidgetHelper(QWidget *editor, QWidget *widget, QDesignerFormWindowInterface *formWindow);
    ~InPlaceWidgetHelper() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    // The alignment of the widget's own text.
    Qt::Alignment textAlignment() const;

private:
    QPoint widgetPos() const;

    QWidget *m_editor;
    QPointer<QWidget> m_widget;
    const bool m_noChildEvent;
    QPoint m_posOffset;
    QSize m_sizeOffset;
};

// A line editor laid over a widget of the form, following its text as the
// user types; it goes on Return, Escape or when it loses the focus.
class PANELFORGECOMPONENTS4_EXPORT InPlaceEditor : public TextPropertyEditor
{
    Q_OBJECT
public:
    InPlaceEditor(QWidget *widget, TextPropertyValidationMode validationMode,
                  QDesignerFormWindowInterface *formWindow, const QString &text, const QRect &r);
    ~InPlaceEditor() override;

private:
    InPlaceWidgetHelper m_InPlaceWidgetHelper;
};

// Starts the in-place editing of one text property of a widget and writes
// every change as an undoable property change (on the whole selection of
// the form when the widget is managed).
class PANELFORGECOMPONENTS4_EXPORT TaskMenuInlineEditor : public QObject
{
    Q_OBJECT
public:
    TaskMenuInlineEditor(QWidget *w, TextPropertyValidationMode vm, const QString &property, QObject *parent);

    QWidget *widget() const { return m_widget; }
    // The editor open now, or null.
    InPlaceEditor *editor() const { return m_editor; }

public slots:
    void editText();

protected:
    // The part of the widget the editor covers, in the widget's coordinates.
    virtual QRect editArea() const = 0;

private slots:
    void updateText(const QString &text);
    void updateSelection();

private:
    const TextPropertyValidationMode m_vm;
    const QString m_property;
    QPointer<QWidget> m_widget;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
    QPointer<InPlaceEditor> m_editor;
    bool m_managed = true;
    QString m_value;
};

// The text of a button.
class PANELFORGECOMPONENTS4_EXPORT ButtonTextTaskMenuInlineEditor : public TaskMenuInlineEditor
{
    Q_OBJECT
public:
    ButtonTextTaskMenuInlineEditor(QWidget *button, QObject *parent);

protected:
    QRect editArea() const override;
};

// The description of a command-link button.
class PANELFORGECOMPONENTS4_EXPORT LinkDescriptionTaskMenuInlineEditor : public TaskMenuInlineEditor
{
    Q_OBJECT
public:
    LinkDescriptionTaskMenuInlineEditor(QWidget *button, QObject *parent);

protected:
    QRect editArea() const override;
};

} // namespace qdesigner_internal

#endif
