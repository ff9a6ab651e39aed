#ifndef TEXTEDITFINDWIDGET_H
#define TEXTEDITFINDWIDGET_H

#include "abstractfindwidget.h"

class QTextEdit;

// Find bar over the document of a text edit. The text edit is not owned and
// must outlive the bar while it is watched.
class PANELFORGE4_EXPORT TextEditFindWidget : public AbstractFindWidget
{
    Q_OBJECT
public:
    explicit TextEditFindWidget(FindBarOptions flags = FindBarOptions(), QWidget *parent = nullptr);

    QTextEdit *textEdit() const { return m_textEdit; }
    void watchTextEdit(QTextEdit *textEdit);
    void setTargetEdit(QTextEdit *textEdit) { watchTextEdit(textEdit); }

protected:
    void deactivate() override;
    void searchStep(const QString &text, bool skipAhead, bool backward, bool *found, bool *wrapped) override;

private:
    QTextEdit *m_textEdit = nullptr;
};

#endif
