#ifndef SAVEFORMASTEMPLATE_H
#define SAVEFORMASTEMPLATE_H

#include <QtWidgets/QDialog>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;

namespace Ui {
class SaveFormAsTemplate;
}

// Stores the screen being edited as "<name>.ui" in one of the template
// folders (or a folder added here) and remembers the folder list. The file
// is written whole: a failed or cancelled write leaves any earlier
// template as it was.
class SaveFormAsTemplate : public QDialog
{
    Q_OBJECT
public:
    SaveFormAsTemplate(QDesignerFormEditorInterface *core, QDesignerFormWindowInterface *formWindow,
                       QWidget *parent = nullptr);
    ~SaveFormAsTemplate() override;

private slots:
    void accept() override;
    void updateOKButton(const QString &text);
    void checkToAddPath(int itemIndex);

protected:
    // Asks whether the existing template `name` is to be overwritten.
    virtual bool confirmOverwrite(const QString &name);

private:
    bool writeTemplate(const QString &templateFileName, const QString &name);

    Ui::SaveFormAsTemplate *m_ui;
    QDesignerFormEditorInterface *m_core;
    QDesignerFormWindowInterface *m_formWindow;
    int m_addPathIndex = 0;
};

#endif // SAVEFORMASTEMPLATE_H
