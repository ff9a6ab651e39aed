#ifndef QDESIGNER_RESOURCE_H
#define QDESIGNER_RESOURCE_H

#include "panelforgecomponents4_global.h"
#include "qsimpleresource.h"
#include "widgetorder.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>

class QDesignerPropertySheetExtension;
class QXmlStreamReader;

namespace screencheck {
struct Finding;
}

namespace qdesigner_internal {

class FormWindow;

// The builder between a form window's screen and its document, made for
// one operation: saving the screen, loading a screen file, copying widgets
// to the clipboard or into a drag, and pasting or dropping them. It decides
// which widgets and which properties reach the document, creates and
// registers widgets with the form when a document is read, and applies the
// HMI property values through the widgets' property sheets, so that the
// position values and the geometry stay together.
class PANELFORGECOMPONENTS4_EXPORT QDesignerResource : public QEditorFormBuilder
{
public:
    explicit QDesignerResource(FormWindow *fw);
    ~QDesignerResource() override;

    QWidget *load(QIODevice *dev, QWidget *parentWidget) override;
    bool save(QIODevice *dev, QWidget *widget) override;

    bool copy(QIODevice *dev, const FormBuilderClipboard &selection) override;
    DomUI *copy(const FormBuilderClipboard &selection) override;
    FormBuilderClipboard paste(DomUI *ui, QWidget *widgetParent, QObject *actionParent = nullptr) override;
    FormBuilderClipboard paste(QIODevice *dev, QWidget *widgetParent, QObject *actionParent = nullptr) override;

    FormWindow *formWindow() const { return m_formWindow; }

    // The screen document of a clipboard or drag text, whose first start
    // element must be "hmiwidget" in any letter case. A reading error is
    // reported as a designer warning, translated in `context`; then, and
    // when the text holds no document, the answer is null.
    static std::unique_ptr<DomUI> readPasteDocument(QXmlStreamReader &reader, const char *context);

protected:
    void loadExtraInfo(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget) override;
    QWidget *create(DomUI *ui, QWidget *parentWidget) override;
    QWidget *create(DomWidget *ui_widget, QWidget *parentWidget) override;
    void applyProperties(QObject *o, const QList<DomProperty *> &properties) override;
    QWidget *createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name) override;
    bool addItem(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget) override;

    void saveDom(DomUI *ui, QWidget *widget) override;
    DomWidget *createDom(QWidget *widget, DomWidget *ui_parentWidget, bool recursive = true) override;
    QList<DomProperty *> computeProperties(QObject *obj) override;
    bool checkProperty(QObject *obj, const QString &prop) const override;
    DomProperty *createProperty(QObject *object, const QString &propertyName, const QVariant &value) override;

private:
    // The screen's properties whose types differ from those their classes
    // declare, each made to read as its class declares it.
    QList<screencheck::Finding> conformTypes(DomUI *ui);
    // One warning naming them with what the designer read and will save.
    void warnAboutTypes(const QList<screencheck::Finding> &findings);
    void keepElement(DomWidget *ui_widget, QWidget *widget);
    void restoreElement(QWidget *widget, DomWidget *node) const;
    // The names of the class's properties that are not stored, by the
    // property a name finds (the most derived class's).
    const QSet<QString> &unstoredProperties(const QMetaObject *meta) const;
    QDesignerPropertySheetExtension *sheetFor(QObject *object) const;

    // While computeProperties() runs: its object and that object's sheet,
    // so that each property it checks needs no look-up of its own.
    QObject *m_sheetObject = nullptr;
    QDesignerPropertySheetExtension *m_sheet = nullptr;
    mutable QHash<const QMetaObject *, QSet<QString>> m_unstoredProperties;

    FormWindow *m_formWindow;
    // The classes of the placeholders made while reading, in file order.
    QStringList m_placeholderClasses;
    // Editor classes written under another class name.
    QHash<QString, QString> m_internal_to_qt;
    // The widgets made, for their containers' order lists.
    WidgetOrderRecorder m_widgetOrder;
    // While a screen is read: the widget made for each node.
    QHash<const DomWidget *, QPointer<QWidget>> m_madeWidgets;
};

} // namespace qdesigner_internal

#endif
