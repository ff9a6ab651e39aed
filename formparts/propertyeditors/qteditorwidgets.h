#ifndef QTEDITORWIDGETS_H
#define QTEDITORWIDGETS_H

// Editor widgets that the typed editor factories make: a one-character
// editor and the colour and font editors with their "..." dialog button.
// Their setValue() never emits; their valueChanged() reports the user's edits.

#include "panelforgecomponents4_global.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// Takes the character of the key the user presses; its context menu can
// clear it. While it has focus it takes every key, shortcuts included.
class PANELFORGECOMPONENTS4_EXPORT QtCharEdit : public QWidget
{
    Q_OBJECT
public:
    explicit QtCharEdit(QWidget *parent = nullptr);

    QChar value() const { return m_value; }
    bool eventFilter(QObject *o, QEvent *e) override;

public Q_SLOTS:
    void setValue(const QChar &value);

Q_SIGNALS:
    void valueChanged(const QChar &value);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private Q_SLOTS:
    void slotClearChar();

private:
    QChar m_value;
    QLineEdit *m_lineEdit;
};

// A colour shown as a swatch and its red, green and blue values.
class PANELFORGECOMPONENTS4_EXPORT QtColorEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QtColorEditWidget(QWidget *parent = nullptr);

    QColor value() const { return m_color; }
    bool eventFilter(QObject *obj, QEvent *ev) override;

public Q_SLOTS:
    void setValue(const QColor &value);

Q_SIGNALS:
    void valueChanged(const QColor &value);

private Q_SLOTS:
    void buttonClicked();

private:
    QColor m_color;
    QLabel *m_pixmapLabel;
    QLabel *m_label;
    QToolButton *m_button;
};

// A font shown as a sample letter and its family and point size.
class PANELFORGECOMPONENTS4_EXPORT QtFontEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QtFontEditWidget(QWidget *parent = nullptr);

    QFont value() const { return m_font; }
    bool eventFilter(QObject *obj, QEvent *ev) override;

public Q_SLOTS:
    void setValue(const QFont &value);

Q_SIGNALS:
    void valueChanged(const QFont &value);

private Q_SLOTS:
    void buttonClicked();

private:
    QFont m_font;
    QLabel *m_pixmapLabel;
    QLabel *m_label;
    QToolButton *m_button;
};

#endif
