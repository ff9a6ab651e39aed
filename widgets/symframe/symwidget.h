// The design-time side of the symbol, meter and input widgets: the base of
// their widget classes and the painter of their previews.
#ifndef SYMWIDGET_H
#define SYMWIDGET_H

#include "guibridge.h"
#include "qhmiwidget.h"

#include <QtCore/QByteArrayList>
#include <QtGui/QPainter>

#include <cstdint>
#include <cstring>

// Base of the design-time widgets of these families. It adds no data to
// QHmiWidget: the widget's state is its HMI properties. The screen-file
// hooks keep the ordinary form of every property, and events go to the
// toolkit's widget handling unchanged. A widget class that derives from it
// still declares Q_OBJECT, so that its meta-object carries its class name.
class SymbolWidget : public QHmiWidget
{
    Q_OBJECT
public:
    // The QHmiWidget constructor with the parent. The derived constructor
    // calls Init() next (so that its own addAllEvents() counts), then
    // declares its properties.
    explicit SymbolWidget(QWidget *parent = nullptr);

    // Both return false: nothing is written or read in a form of its own.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The value of a property as a 32-bit word: a colour as
    // red | green << 8 | blue << 16, a number as unsigned; 0 for a name the
    // widget does not have.
    uint32_t word(const char *name) const;
    // block[i] = word(names[i]) for i < count.
    void words(const char *const *names, int count, uint32_t *block) const;

protected:
    bool event(QEvent *event) override;

    // Declares the colour property name (type word "ulong", flag true)
    // with caption and group translated in the context of the given class.
    void addColorProperty(const char *context, const char *name, const char *caption, const char *group,
                          const QColor &value);
};

// One colour property of a symbol.
struct SymbolColor {
    const char *name;
    const char *caption;   // translated in the widget class's context
    QRgb value;            // the default
};

// A symbol whose own properties are all colours and whose drawing routine
// takes them as a block of colour words.
class ColorSymbolWidget : public SymbolWidget
{
    Q_OBJECT
public:
    // The most colours a block holds; the words past a symbol's own are 0.
    static constexpr int MaxColors = 8;
    using Routine = int (*)(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);

protected:
    // Init(), then the first count colour properties of colors in that
    // order (type word "ulong", accepting a dynamic property), captions and
    // group translated in the context of the widget class. The preview
    // hands routine the words of the properties that block names, in that
    // order; a null block means the declared order.
    ColorSymbolWidget(QWidget *parent, const char *context, const char *group, const SymbolColor *colors, int count,
                      Routine routine, const char *const *block = nullptr);

    void paintEvent(QPaintEvent *event) override;

private:
    Routine m_routine;
    QByteArrayList m_block;
};

// A drawing routine that takes a record of colour words, called with a
// block of them.
template <class Record, int (*routine)(void *, uint32_t, uint32_t, const Record *)>
int symbolRoutine(void *gc, uint32_t topLeft, uint32_t bottomRight, const uint32_t *colors)
{
    static_assert(sizeof(Record) <= ColorSymbolWidget::MaxColors * sizeof(uint32_t), "a record of colour words");
    Record record;
    std::memcpy(&record, colors, sizeof record);
    return routine(gc, topLeft, bottomRight, &record);
}

// The painter of one preview: a painter open on the widget and the drawing
// descriptor {widget, painter} that the drawing routines take as gc.
class SymbolPreview
{
public:
    explicit SymbolPreview(QWidget *widget);

    void *gc() { return &m_desc; }
    // The preview's corner words: 0 and ((height - 1) << 16) | (width - 1).
    uint32_t topLeft() const { return 0; }
    uint32_t bottomRight() const;
    // The same corners as a rectangle record.
    _hmi_rect_t rect() const;

private:
    QWidget *m_widget;
    QPainter m_painter;
    _qt_gui_desc_t m_desc;
};

#endif
