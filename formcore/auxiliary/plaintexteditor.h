#ifndef PLAINTEXTEDITOR_H
#define PLAINTEXTEDITOR_H

#include "panelforge4_global.h"

#include <QtWidgets/QDialog>

class QDesignerFormEditorInterface;
class QPlainTextEdit;

namespace qdesigner_internal {

// Modal dialog editing a string property as multi-line plain text. It
// remembers its geometry between uses.
class PANELFORGE4_EXPORT PlainTextEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PlainTextEditorDialog(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~PlainTextEditorDialog() override;

    int showDialog();

    void setDefaultFont(const QFont &font);
    void setText(const QString &text);
    QString text() const;

private:
    QPlainTextEdit *m_editor;
    QDesignerFormEditorInterface *m_core;
};

} // namespace qdesigner_internal

#endif
