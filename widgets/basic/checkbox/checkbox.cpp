/*
 * Previews a labelled check box by laying a real QCheckBox over the widget and giving it the
 * current size and caption at each paint.
 */
#include "checkbox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>

checkbox::checkbox(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Checkbox");
    addProperty(QStringLiteral("caption"), tr("caption"), group, QStringLiteral("string"), QString(), false);
    addVarProperty(QStringLiteral("variable"), tr("variable name"), group, QString(), true);
    setAutoFillBackground(true);
    // Owned by this widget through its parent, so no delete is needed.
    m_checkBox = new QCheckBox(this);
}

bool checkbox::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool checkbox::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void checkbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QString caption;
    getPropertyValue(QStringLiteral("caption"), caption);
    // Corner points are inclusive, so the child covers the whole widget.
    m_checkBox->setGeometry(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
    m_checkBox->setText(caption);
}
