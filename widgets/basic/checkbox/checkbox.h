// A labelled check box bound to a variable. The preview is a toolkit check
// box that follows the widget's size and caption at each paint; the runtime
// core shows and operates check boxes itself.
#ifndef CHECKBOX_H
#define CHECKBOX_H

#include "qhmiwidget.h"

class QCheckBox;

class checkbox : public QHmiWidget
{
    Q_OBJECT
public:
    explicit checkbox(QWidget *parent = nullptr);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCheckBox *m_checkBox;
};

#endif
