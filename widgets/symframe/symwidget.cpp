#include "symwidget.h"

#include "wppreview.h"

#include <QtCore/QCoreApplication>

SymbolWidget::SymbolWidget(QWidget *parent)
    : QHmiWidget(parent)
{
}

bool SymbolWidget::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool SymbolWidget::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

bool SymbolWidget::event(QEvent *event)
{
    return QHmiWidget::event(event);
}

uint32_t SymbolWidget::word(const char *name) const
{
    unsigned int value = 0;
    getPropertyValue(QString::fromLatin1(name), value);
    return value;
}

void SymbolWidget::words(const char *const *names, int count, uint32_t *block) const
{
    for (int i = 0; i < count; ++i)
        block[i] = word(names[i]);
}

void SymbolWidget::addColorProperty(const char *context, const char *name, const char *caption, const char *group,
                                    const QColor &value)
{
    addProperty(QString::fromLatin1(name), QCoreApplication::translate(context, caption),
                QCoreApplication::translate(context, group), QStringLiteral("ulong"), value, true);
}

SymbolPreview::SymbolPreview(QWidget *widget)
    : m_widget(widget),
      m_painter(widget),
      m_desc{widget, &m_painter}
{
}

uint32_t SymbolPreview::bottomRight() const
{
    return previewCorner2(m_widget);
}

_hmi_rect_t SymbolPreview::rect() const
{
    return hmi_rect_from_corners(topLeft(), bottomRight());
}
