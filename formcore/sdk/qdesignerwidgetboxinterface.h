/*
 * Defines the catalogue's data and the abstract panel that manages it. Entries are plain values
 * grouped into categories, and the panel addresses both by index. Loading and saving take no path,
 * so the file name is set separately through the panel.
 */
#ifndef QDESIGNERWIDGETBOXINTERFACE_H
#define QDESIGNERWIDGETBOXINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QDesignerDnDItemInterface;

// The widget catalogue.
class PANELFORGE4_EXPORT QDesignerWidgetBoxInterface : public QWidget
{
    Q_OBJECT
public:
    // One catalogue entry.
    class PANELFORGE4_EXPORT Widget
    {
    public:
        // DefaultEntry and CustomEntry are second names for the same two values, so either
        // spelling compares equal.
        enum Type { Default = 0, Custom = 1, DefaultEntry = Default, CustomEntry = Custom };

        // Every argument has a default, so Widget() builds the null record that Category::widget()
        // returns for a bad index. The explicit keyword stops a lone string from silently becoming
        // an entry.
        explicit Widget(const QString &name = QString(), const QString &xml = QString(),
                        const QString &iconName = QString(), Type type = Default)
            : m_name(name), m_xml(xml), m_iconName(iconName), m_type(type)
        {
        }

        QString name() const { return m_name; }
        void setName(const QString &name) { m_name = name; }
        QString xml() const { return m_xml; }
        void setXml(const QString &xml) { m_xml = xml; }
        QString iconName() const { return m_iconName; }
        void setIconName(const QString &iconName) { m_iconName = iconName; }
        Type type() const { return m_type; }
        void setType(Type type) { m_type = type; }
        // An entry without a name is a null record.
        bool isNull() const { return m_name.isEmpty(); }

    private:
        QString m_name;
        QString m_xml;
        QString m_iconName;
        Type m_type;
    };
    using WidgetList = QList<Widget>;

    // A named group of entries.
    class PANELFORGE4_EXPORT Category
    {
    public:
        // Not the same scale as Widget::Type: 1 means Scratchpad here and Custom there.
        enum Type { Default = 0, Scratchpad = 1, DefaultCategory = Default, ScratchpadCategory = Scratchpad };

        explicit Category(const QString &name = QString(), Type type = Default)
            : m_name(name), m_type(type)
        {
        }

        QString name() const { return m_name; }
        void setName(const QString &name) { m_name = name; }
        Type type() const { return m_type; }
        void setType(Type type) { m_type = type; }
        // The list's size type can be wider than int, so the cast makes the narrowing explicit.
        int widgetCount() const { return int(m_widgets.size()); }
        Widget widget(int index) const
        {
            // at() needs a valid index, so both ends are checked first. With 3 entries, -1 and 3
            // both give a null Widget.
            return index >= 0 && index < m_widgets.size() ? m_widgets.at(index) : Widget();
        }
        // Appends without comparing names, so duplicates are kept and existing indexes stay valid.
        void addWidget(const Widget &widget) { m_widgets.append(widget); }
        void removeWidget(int index)
        {
            // An index out of range is ignored. Later entries move down after a removal: taking
            // out 1 of 0, 1, 2 turns the old 2 into 1, so remove several from the highest index
            // down.
            if (index >= 0 && index < m_widgets.size())
                m_widgets.removeAt(index);
        }
        // Returns a copy, so changing the result leaves this category as it was.
        WidgetList widgets() const { return m_widgets; }
        bool isNull() const { return m_name.isEmpty(); }

    private:
        QString m_name;
        Type m_type;
        WidgetList m_widgets;
    };
    using CategoryList = QList<Category>;

    explicit QDesignerWidgetBoxInterface(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDesignerWidgetBoxInterface() override;

    virtual int categoryCount() const = 0;
    // Also a copy: adding an entry to the result does not alter the catalogue. Use the panel's own
    // addWidget() with the category index for that.
    virtual Category category(int catIndex) const = 0;
    virtual void addCategory(const Category &category) = 0;
    virtual void removeCategory(int catIndex) = 0;
    virtual int widgetCount(int catIndex) const = 0;
    virtual Widget widget(int catIndex, int wgtIndex) const = 0;
    virtual void addWidget(int catIndex, const Widget &widget) = 0;
    virtual void removeWidget(int catIndex, int wgtIndex) = 0;
    virtual void dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList, const QPoint &globalPos) = 0;
    virtual void setFileName(const QString &fileName) = 0;
    virtual QString fileName() const = 0;
    virtual bool load() = 0;
    virtual bool save() = 0;

    // The index of the category of that name; a new, empty category of
    // kind 0 is added when there is none.
    int findOrInsertCategory(const QString &categoryName);
};

#endif
