#ifndef RICHTEXTEDITOR_H
#define RICHTEXTEDITOR_H

#include "panelforge4_global.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

class QComboBox;
class QDesignerFormEditorInterface;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace qdesigner_internal {

class RichTextEditorToolBar;

// Text edit for a text property edited as formatted text.
class PANELFORGE4_EXPORT RichTextEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEditor(QWidget *parent = nullptr);

    void setDefaultFont(const QFont &font) { applyDefaultFont(font); }
    void applyDefaultFont(const QFont &font);
    QToolBar *makeToolBar(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);

public slots:
    void setFontBold(bool b);
    void setFontPointSize(double d);
    void setText(const QString &text);
    QString text(Qt::TextFormat format) const;

signals:
    void stateChanged();
};

// Shows a colour swatch; choosing a colour reports it.
class ColorAction : public QAction
{
    Q_OBJECT
public:
    explicit ColorAction(QObject *parent);

    QColor color() const { return m_color; }
    void setSwatchColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

private slots:
    void chooseColor();

private:
    QColor m_color;
};

// Formatting tool bar of the rich-text editor. It follows the editor
// through a guarded pointer and disables itself once the editor is gone.
class RichTextEditorToolBar : public QToolBar
{
    Q_OBJECT
public:
    RichTextEditorToolBar(QDesignerFormEditorInterface *core, RichTextEditor *editor,
                          QWidget *parent = nullptr);

public slots:
    void updateActions();

private slots:
    void alignmentActionTriggered(QAction *action);
    void sizeInputActivated(const QString &size);
    void colorChanged(const QColor &color);
    void setVAlignSuper(bool super);
    void setVAlignSub(bool sub);
    void textFamily(const QString &family);
    void setLineSpace(int value);

private:
    QAction *m_bold_action;
    QAction *m_italic_action;
    QAction *m_underline_action;
    QAction *m_valign_sup_action;
    QAction *m_valign_sub_action;
    QAction *m_align_left_action;
    QAction *m_align_center_action;
    QAction *m_align_right_action;
    QAction *m_align_justify_action;
    ColorAction *m_color_action;
    QComboBox *m_font_size_input;
    QFontComboBox *m_font_family_input;
    QLabel *m_line_space_label;
    QSpinBox *m_line_space_input;

    QDesignerFormEditorInterface *m_core;
    QPointer<RichTextEditor> m_editor;
};

// Modal dialog with the formatting tool bar above the editor. It remembers
// its geometry between uses.
class PANELFORGE4_EXPORT RichTextEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RichTextEditorDialog(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~RichTextEditorDialog() override;

    int showDialog();
    void setDefaultFont(const QFont &font);
    void setText(const QString &text);
    QString text(Qt::TextFormat format = Qt::AutoText) const;

private:
    RichTextEditor *m_editor;
    QDesignerFormEditorInterface *m_core;
};

} // namespace qdesigner_internal

#endif
