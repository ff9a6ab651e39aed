#ifndef WIDGETBOX_H
#define WIDGETBOX_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_widgetbox.h"

class QDesignerFormEditorInterface;
class QDesignerDnDItemInterface;
class QDropEvent;

namespace qdesigner_internal {

class QDesignerMimeData;
class WidgetBoxTreeWidget;

// The widget box: the category tree of the widgets that can be placed on
// a screen. A press on an entry starts a drag of it; screen widgets
// dropped on the box become entries of its scratchpad.
class PANELFORGECOMPONENTS4_EXPORT WidgetBox : public QDesignerWidgetBox
{
    Q_OBJECT
public:
    explicit WidgetBox(QDesignerFormEditorInterface *core, QWidget *parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~WidgetBox() override;

    QDesignerFormEditorInterface *core() const { return m_core; }
    WidgetBoxTreeWidget *treeWidget() const { return m_view; }

    int categoryCount() const override;
    Category category(int catIndex) const override;
    void addCategory(const Category &category) override;
    void removeCategory(int catIndex) override;

    int widgetCount(int catIndex) const override;
    Widget widget(int catIndex, int wgtIndex) const override;
    void addWidget(int catIndex, const Widget &widget) override;
    void removeWidget(int catIndex, int wgtIndex) override;

    void dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList, const QPoint &globalPos) override;

    void setFileName(const QString &fileName) override;
    QString fileName() const override;
    bool load() override;
    bool save() override;

    bool loadContents(const QString &contents) override;
    QIcon iconForWidget(const QString &className, const QString &category = QString()) const override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void handleMousePress(const QString &name, const QString &xml, const QPoint &globalPos);

private:
    // The form editor's data of the event, accepted with its proposed
    // action, or null (the event is then ignored).
    static const QDesignerMimeData *acceptDesignerDrag(QDropEvent *event, bool acceptWidgetBoxItems);

    QDesignerFormEditorInterface *m_core;
    WidgetBoxTreeWidget *m_view;
};

} // namespace qdesigner_internal

#endif
