#ifndef QTPROPERTYBROWSERUTILS_H
#define QTPROPERTYBROWSERUTILS_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

class QCheckBox;
class QLineEdit;

// Display texts, pixmaps and icons of brushes, colours and fonts.
class PANELFORGECOMPONENTS4_EXPORT QtPropertyBrowserUtils
{
public:
    static QPixmap brushValuePixmap(const QBrush &brush);
    static QIcon brushValueIcon(const QBrush &brush);
    static QString colorValueText(const QColor &color);
    static QPixmap fontValuePixmap(const QFont &font);
    static QIcon fontValueIcon(const QFont &font);
    static QString fontValueText(const QFont &font);
};

// The fixed table of cursor shapes that a cursor property can take. Each
// shape has a value (its position in the table), a display name and an icon.
class PANELFORGECOMPONENTS4_EXPORT QtCursorDatabase
{
public:
    QtCursorDatabase();

    QStringList shapeNames() const;
    QMap<int, QIcon> shapeIcons() const;
    QCursor cursorForValue(int value) const;
    int valueForCursor(const QCursor &cursor) const;
    QString cursorToShapeName(const QCursor &cursor) const;
    QIcon cursorToShapeIcon(const QCursor &cursor) const;

    // The same look-ups under the names the editor factories use.
    QStringList cursorShapeNames() const { return shapeNames(); }
    QMap<int, QIcon> cursorShapeIcons() const { return shapeIcons(); }
    QCursor valueToCursor(int value) const { return cursorForValue(value); }
    int cursorToValue(const QCursor &cursor) const { return valueForCursor(cursor); }

    // The picture of a shape as the table shows it (null for the blank cursor).
    static QPixmap shapePixmap(Qt::CursorShape shape);

protected:
    void addShape(Qt::CursorShape shape, const QString &name, const QIcon &icon);

private:
    QStringList m_names;
    QMap<int, QIcon> m_icons;
    QMap<int, Qt::CursorShape> m_shapeByValue;
    QMap<Qt::CursorShape, int> m_valueByShape;
};

// Editor of a boolean value: a check box, optionally captioned "True" or
// "False", that toggles on a left click anywhere in the cell.
class PANELFORGECOMPONENTS4_EXPORT QtBoolEdit : public QWidget
{
    Q_OBJECT
public:
    explicit QtBoolEdit(QWidget *parent = nullptr);

    bool textVisible() const { return m_textVisible; }
    void setTextVisible(bool textVisible);

    Qt::CheckState checkState() const;
    void setCheckState(Qt::CheckState state);

    bool isChecked() const;
    void setChecked(bool checked);

    // Blocks or unblocks the check box's signals, and so toggled(); returns
    // the previous state.
    bool blockToggleSignals(bool block);
    void setCheckBoxSignalsBlocked(bool block) { blockToggleSignals(block); }

    QCheckBox *checkBox() const { return m_checkBox; }

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateText();

    QCheckBox *m_checkBox;
    bool m_textVisible = true;
};

// Editor of a key sequence: a read-only line edit that records up to four
// key presses with their modifiers.
class PANELFORGECOMPONENTS4_EXPORT QtKeySequenceEdit : public QWidget
{
    Q_OBJECT
public:
    explicit QtKeySequenceEdit(QWidget *parent = nullptr);

    QKeySequence keySequence() const { return m_keySequence; }
    bool eventFilter(QObject *o, QEvent *e) override;

public Q_SLOTS:
    void setKeySequence(const QKeySequence &sequence);

Q_SIGNALS:
    void keySequenceChanged(const QKeySequence &sequence);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private Q_SLOTS:
    void slotClearShortcut();

private:
    void handleKeyEvent(QKeyEvent *e);
    int translateModifiers(Qt::KeyboardModifiers state, const QString &text) const;

    int m_num = 0;
    QKeySequence m_keySequence;
    QLineEdit *m_lineEdit;
};

#endif
