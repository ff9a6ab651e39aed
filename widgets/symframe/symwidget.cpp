/*
 * Gives the symbol widgets their design-time behaviour: colours live in properties, and each paint
 * reads them back as 32-bit words for a drawing routine. ColorSymbolWidget declares its colours
 * once, at construction, and keeps the property names in m_block. Its paintEvent looks those names
 * up and hands the words to the routine, with the descriptor of a SymbolPreview that lasts for
 * that one paint.
 */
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

ColorSymbolWidget::ColorSymbolWidget(QWidget *parent, const char *context, const char *group,
                                     const SymbolColor *colors, int count, Routine routine, const char *const *block)
    : SymbolWidget(parent),
      m_routine(routine)
{
    Init();
    // The cap keeps m_block within the fixed array in paintEvent: with count = 10, the last two
    // colours are neither declared nor drawn. A non-null block must hold at least the capped count
    // of names.
    if (count > MaxColors)
        count = MaxColors;
    for (int i = 0; i < count; ++i) {
        addColorProperty(context, colors[i].name, colors[i].caption, group, QColor(colors[i].value));
        m_block << QByteArray(block ? block[i] : colors[i].name);
    }
}

void ColorSymbolWidget::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    uint32_t block[MaxColors] = {};
    for (int i = 0; i < m_block.size(); ++i)
        block[i] = word(m_block.at(i).constData());
    m_routine(preview.gc(), preview.topLeft(), preview.bottomRight(), block);
}

// m_desc keeps the address of m_painter, so the pointer from gc() must not outlive this object.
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
