// Shared fixture of the task-menu tests: a form window (from the form
// editor tests' fixture) with toolkit buttons and text edits on it, the
// task-menu component registered, inside a host window, and a property sheet that shows the
// toolkit properties of those widgets, so that the form's property
// commands reach them.
#ifndef TASKMENUTEST_H
#define TASKMENUTEST_H

#include "formeditortest.h"

#include "qdesignerpropertyeditorinterface.h"
#include "qextensionfactory.h"
#include "taskmenu_component.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace tmtest {

// The toolkit properties of an object, as a property sheet.
class MetaPropertySheet : public QObject, public QDesignerPropertySheetExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)
public:
    MetaPropertySheet(QObject *object, QObject *parent) : QObject(parent), m_object(object) { }

    int count() const override { return m_object->metaObject()->propertyCount(); }
    int indexOf(const QString &name) const override
    {
        return m_object->metaObject()->indexOfProperty(name.toLatin1().constData());
    }
    QString propertyName(int index) const override
    {
        return QString::fromLatin1(m_object->metaObject()->property(index).name());
    }
    QString propertyGroup(int) const override { return QString(); }
    void setPropertyGroup(int, const QString &) override { }
    bool hasReset(int) const override { return false; }
    bool reset(int) override { return false; }
    bool isVisible(int) const override { return true; }
    void setVisible(int, bool) override { }
    bool isAttribute(int) const override { return false; }
    void setAttribute(int, bool) override { }
    QVariant property(int index) const override { return m_object->metaObject()->property(index).read(m_object); }
    void setProperty(int index, const QVariant &value) override
    {
        m_object->metaObject()->property(index).write(m_object, value);
    }
    bool isChanged(int) const override { return true; }
    void setChanged(int, bool) override { }

private:
    QObject *m_object;
};

class MetaPropertySheetFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (iid != QLatin1String(PF_IID_PROPERTYSHEET))
            return nullptr;
        if (!qobject_cast<QAbstractButton *>(object) && !qobject_cast<QTextEdit *>(object)
            && !qobject_cast<QPlainTextEdit *>(object))
            return nullptr;
        return new MetaPropertySheet(object, parent);
    }
};

// A property editor that only remembers the object it shows.
class RecordingPropertyEditor : public QDesignerPropertyEditorInterface
{
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return m_object; }
    QString currentPropertyName() const override { return QString(); }
    void setObject(QObject *object) override { m_object = object; }
    void setPropertyValue(const QString &, const QVariant &, bool) override { }
    void setReadOnly(bool) override { }

private:
    QPointer<QObject> m_object;
};

struct Screen
{
    Screen()
    {
        auto *sheets = new MetaPropertySheetFactory(e.core->extensionManager());
        e.core->extensionManager()->registerExtensions(sheets, QStringLiteral(PF_IID_PROPERTYSHEET));
        component = new qdesigner_internal::TaskMenuComponent(e.core, e.core);
        fw = e.newForm(fetest::screenXml({}));
        // As in the designer, the form sits inside a window of its own, in
        // which the in-place editors open.
        fw->setParent(&host);
        host.resize(500, 400);
        host.show();
        fw->show();
        if (!QTest::qWaitForWindowExposed(&host))
            qWarning("host window not exposed");
    }
    ~Screen() { fw->setParent(nullptr); }

    // A managed widget of the screen.
    template <class W>
    W *add(const QString &name, const QRect &geometry)
    {
        auto *w = new W(fw->mainContainer());
        w->setObjectName(name);
        w->setGeometry(geometry);
        fw->manageWidget(w);
        w->show();
        return w;
    }

    void select(const QList<QWidget *> &widgets)
    {
        fw->clearSelection(false);
        for (QWidget *w : widgets)
            fw->selectWidget(w, true);
    }

    template <class T>
    T *taskMenu(QObject *object) const
    {
        return qobject_cast<T *>(
            e.core->extensionManager()->extension(object, QStringLiteral(PF_IID_INTERNAL_TASKMENU)));
    }

    fetest::Editor e;
    QWidget host;
    qdesigner_internal::TaskMenuComponent *component = nullptr;
    qdesigner_internal::FormWindow *fw = nullptr;
};

inline QStringList actionTexts(const QList<QAction *> &actions, bool visibleOnly = true)
{
    QStringList texts;
    for (const QAction *a : actions) {
        if (!visibleOnly || a->isVisible())
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return texts;
}

} // namespace tmtest

#endif
