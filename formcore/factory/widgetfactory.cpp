/*
 * Turns class names into live widgets for the form editor and answers its questions about
 * containers, saved class names and styles. createWidget() asks the plug-in factories first, then
 * the few built-in names, and last makes the base class by calling itself and promotes the result.
 * loadPlugins() must have run before a plug-in class can be found. The form window set by
 * currentFormWindow() decides whether a new widget is prepared for editing, and the current style,
 * which follows the form window last added or activated, is what new widgets are given.
 */
#include "widgetfactory.h"

#include "formwindowbase.h"
#include "metadatabase.h"
#include "pluginmanager.h"
#include "qabstractextension.h"
#include "qdesignercontainerextension.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintrospectioninterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qextensionmanager.h"
#include "qhmiwindow.h"
#include "shared_utils.h"
#include "widgetdatabase.h"

#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>

namespace qdesigner_internal {

namespace {

// Keeps the line edit of an editable combo box from taking the focus, so
// that clicks on a form select the combo box.
class ComboEventFilter : public QObject
{
public:
    // The combo box owns its filter, so m_combo stays valid for as long as the filter can be
    // called.
    explicit ComboEventFilter(QComboBox *parent) : QObject(parent), m_combo(parent) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A combo box gets its line edit only when it becomes editable, which may be long after
        // the filter was installed. Acting when a child is polished catches a line edit made
        // later.
        if (event->type() == QEvent::ChildPolished) {
            if (QLineEdit *lineEdit = m_combo->lineEdit())
                lineEdit->setFocusPolicy(Qt::NoFocus);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_combo;
};

const char placeholderClassPropertyC[] = "_q_placeholderClass";

// The plug-in classes whose base class has been worked out in this process.
QSet<QString> &knownCustomClasses()
{
    static QSet<QString> classes;
    return classes;
}

} // namespace

const char *WidgetFactory::disableStyleCustomPaintingPropertyC = "_q_custom_style_disabled";
// The last answer of isPassiveInteractor(), shared by all factories. The guarded pointer turns
// null when the widget dies, so a new widget at the same address does not inherit the old answer.
QPointer<QWidget> WidgetFactory::m_lastPassiveInteractor;
bool WidgetFactory::m_lastWasAPassiveInteractor = false;

WidgetFactory::WidgetFactory(QDesignerFormEditorInterface *core, QObject *parent)
    : QDesignerWidgetFactoryInterface(parent), m_hmiNameProperty(QStringLiteral("hmi_name")), m_core(core)
{
}

// The cached styles are children of the factory and go with it; widgets
// that still use one fall back to the application style.
WidgetFactory::~WidgetFactory() = default;

QDesignerFormEditorInterface *WidgetFactory::core() const
{
    return m_core;
}

// The pointer is guarded: once the form window is deleted it reads as null, and createWidget()
// goes back to searching from the parent widget.
QDesignerFormWindowInterface *WidgetFactory::currentFormWindow(QDesignerFormWindowInterface *fw)
{
    QDesignerFormWindowInterface *was = m_formWindow;
    m_formWindow = fw;
    return was;
}

// Starts from an empty table, so a reload drops plug-ins that are no longer registered. If two
// plug-ins give the same class name, the later one in the list wins.
void WidgetFactory::loadPlugins()
{
    m_customFactory.clear();
    QDesignerPluginManager *pluginManager = m_core ? m_core->pluginManager() : nullptr;
    if (!pluginManager)
        return;
    const QDesignerPluginManager::CustomWidgetList widgets = pluginManager->registeredCustomWidgets();
    for (QDesignerCustomWidgetInterface *c : widgets)
        m_customFactory.insert(c->name(), c);
}

QObject *WidgetFactory::createObject(const QString &className, QObject *) const
{
    if (className.isEmpty()) {
        qWarning("** WARNING %s called with an empty class name",
                 "QObject* qdesigner_internal::WidgetFactory::createObject(const QString&, QObject*) const");
    }
    return nullptr;
}

// creationError must not be null. A class without a factory leaves it false, so createWidget()
// tries its other ways; a factory that returns null sets it, and createWidget() gives up.
QWidget *WidgetFactory::createCustomWidget(const QString &className, QWidget *parentWidget,
                                           bool *creationError) const
{
    *creationError = false;
    QDesignerCustomWidgetInterface *factory = m_customFactory.value(className);
    if (!factory)
        return nullptr;

    QWidget *rc = factory->createWidget(parentWidget);
    if (!rc) {
        *creationError = true;
        designerWarning(tr("The custom widget factory registered for widgets of class %1 returned 0.").arg(className));
        return nullptr;
    }

    // Work out the base class of the plug-in class once per process: the
    // nearest superclass the widget database knows.
    QDesignerWidgetDataBaseInterface *wdb = m_core ? m_core->widgetDataBase() : nullptr;
    // The class is recorded only after a database item was found for it, so a class that has no
    // item yet is tried again at the next creation.
    if (wdb && !knownCustomClasses().contains(className)) {
        const int widgetInfoIndex = wdb->indexOfObject(rc, false);
        if (QDesignerWidgetDataBaseItemInterface *item = wdb->item(widgetInfoIndex)) {
            const QDesignerIntrospectionInterface *introspection = m_core->introspection();
            // A base class already entered in the database is kept.
            if (item->extends().isEmpty() && introspection) {
                const QDesignerMetaObjectInterface *mo = introspection->metaObject(rc)->superClass();
                // A factory may return a subclass of the class it is registered for. The first
                // superclass is then the requested class itself, which must not become its own
                // base.
                if (mo && mo->className() == className)
                    mo = mo->superClass();
                // For a chain Dial, AbstractKnob, QWidget where the database lacks AbstractKnob,
                // Dial is entered as extending QWidget. If no superclass is known the entry stays
                // empty, and createWidget() reads that as QWidget.
                for (; mo; mo = mo->superClass()) {
                    if (wdb->indexOfClassName(mo->className(), true) != -1) {
                        item->setExtends(mo->className());
                        break;
                    }
                }
            }
            knownCustomClasses().insert(className);
        }
    }

    const QByteArray metaClassName = rc->metaObject()->className();
    const QByteArray requested = className.toUtf8();
    // A subclass of the requested class is accepted silently. Any other class is reported, but the
    // widget is still returned.
    if (metaClassName != requested && !rc->inherits(requested.constData())) {
        designerWarning(tr("A class name mismatch occurred when creating a widget using the custom widget factory "
                           "registered for widgets of class %1. It returned a widget of class %2.")
                            .arg(className, QString::fromUtf8(metaClassName)));
    }
    return rc;
}

// Returns null for an empty name and when a plug-in factory fails. Because plug-ins are asked
// first, a plug-in registered under a built-in name takes precedence over it.
QWidget *WidgetFactory::createWidget(const QString &className, QWidget *parentWidget) const
{
    if (className.isEmpty()) {
        qWarning("** WARNING %s called with an empty class name",
                 "virtual QWidget* qdesigner_internal::WidgetFactory::createWidget(const QString&, QWidget*) const");
        return nullptr;
    }

    // The form window set explicitly wins over the one that encloses the parent widget.
    QDesignerFormWindowInterface *fw = m_formWindow;
    if (!fw)
        fw = QDesignerFormWindowInterface::findFormWindow(parentWidget);

    QWidget *w = nullptr;
    bool creationError = false;
    w = createCustomWidget(className, parentWidget, &creationError);
    if (!w && creationError)
        return nullptr;

    if (!w) {
        // Without a form window the screen window is a plain widget, since QHmiWindow is built on
        // one.
        if (className == QLatin1String("window")) {
            if (fw)
                w = new QHmiWindow(fw, parentWidget);
            else
                w = new QWidget(parentWidget, Qt::WindowFlags());
        } else if (className == QLatin1String("QFrame")) {
            w = new QFrame(parentWidget, Qt::WindowFlags());
        } else if (className == QLatin1String("QWidget")) {
            w = new QWidget(parentWidget, Qt::WindowFlags());
        }
    }

    if (!w) {
        // Not a class of this suite: make its base class and promote it.
        QDesignerWidgetDataBaseInterface *wdb = m_core ? m_core->widgetDataBase() : nullptr;
        QDesignerWidgetDataBaseItemInterface *item =
            wdb ? wdb->item(wdb->indexOfClassName(className, true)) : nullptr;
        // A name without a database item is handed to appendDerived() with QWidget as its base. If
        // that gives no item either, the empty base class below also leads to QWidget.
        if (!item && wdb) {
            item = appendDerived(wdb, className, tr("%1 Widget").arg(className), QStringLiteral("QWidget"),
                                 QString(), true, true);
        }
        QString baseClass = item ? item->extends() : QString();
        // A base class already on the way down is a cycle in the database.
        if (baseClass.isEmpty() || baseClass == className || m_classesBeingMade.contains(baseClass))
            baseClass = QStringLiteral("QWidget");
        // Suppose A extends B and B extends A. Making A lists A and asks for B; B finds its base A
        // in the list and uses QWidget instead. The widget is then promoted to B and, one level
        // up, to A. Each append needs its removal after the call, or later requests would take a
        // finished class for a cycle.
        m_classesBeingMade.append(className);
        w = createWidget(baseClass, parentWidget);
        m_classesBeingMade.removeLast();
        if (w) {
            promoteWidget(m_core, w, className);
            // Every level of the recursion sets this, the outermost last, so the name that remains
            // is the one first asked for.
            w->setProperty(placeholderClassPropertyC, className);
        }
        // The inner call has already given the widget its style and prepared it, so the steps
        // below are not repeated.
        return w;
    }

    initializeCommon(w);
    if (fw)
        initialize(w);
    return w;
}

// The mark comes first, so an object without a property sheet carries it too; such an object gets
// none of the further preparation.
void WidgetFactory::initialize(QObject *object) const
{
    object->setProperty("_q_formEditorObject", true);

    QExtensionManager *manager = m_core ? m_core->extensionManager() : nullptr;
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(manager, object);
    if (!sheet)
        return;
    sheet->setChanged(sheet->indexOf(m_hmiNameProperty), true);

    QWidget *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    // With this attribute set, clicks would pass through to whatever lies beneath the widget, and
    // it could not be picked with the mouse.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A font combo box is editable from the start, so its line edit can be set up directly.
        // Other combo boxes need the filter, as their line edit may come later.
        if (auto *fontCombo = qobject_cast<QFontComboBox *>(combo)) {
            if (QLineEdit *lineEdit = fontCombo->lineEdit())
                lineEdit->setFocusPolicy(Qt::NoFocus);
        } else {
            combo->installEventFilter(new ComboEventFilter(combo));
        }
    }
}

// With no style set the widget is left alone and uses the application's style.
void WidgetFactory::initializeCommon(QWidget *widget) const
{
    if (m_currentStyle)
        widget->setStyle(m_currentStyle);
}

void WidgetFactory::initializePreview(QWidget *) const
{
}

// Asking again about the same widget repeats the stored answer, even if the cursor has moved to
// another tab since; asking about a different widget replaces it.
bool WidgetFactory::isPassiveInteractor(QWidget *widget)
{
    static const QString passiveNamePrefix = QStringLiteral("__qt__passive_");
    static const QString scrollAreaVContainer = QStringLiteral("qt_scrollarea_vcontainer");
    static const QString scrollAreaHContainer = QStringLiteral("qt_scrollarea_hcontainer");

    if (widget && m_lastPassiveInteractor == widget)
        return m_lastWasAPassiveInteractor;
    // These answers are not stored, so they do not outlive the popup.
    if (QApplication::activePopupWidget() || !widget)
        return true;

    // False is stored up front, which covers each plain return below; the branches that answer
    // true overwrite it as they return.
    m_lastWasAPassiveInteractor = false;
    m_lastPassiveInteractor = widget;

    // The tab bar of a tab widget always answers true. A tab bar standing alone does so only with
    // the cursor over a tab other than the current one: with tab 1 current, tab 2 gives true, tab
    // 1 and the empty area give false.
    if (auto *tabBar = qobject_cast<QTabBar *>(widget)) {
        if (qobject_cast<QTabWidget *>(widget->parentWidget()))
            return m_lastWasAPassiveInteractor = true;
        const int count = tabBar->count();
        if (count == 0)
            return false;
        const QPoint pos = tabBar->mapFromGlobal(QCursor::pos());
        if (tabBar->tabRect(tabBar->currentIndex()).contains(pos))
            return false;
        if (!QRect(0, 0, tabBar->width(), tabBar->height()).contains(pos))
            return false;
        for (int i = 0; i < count; ++i) {
            if (tabBar->tabRect(i).contains(pos))
                return m_lastWasAPassiveInteractor = true;
        }
        return false;
    }
    if (qobject_cast<QScrollBar *>(widget)) {
        const QWidget *parent = widget->parentWidget();
        // Tells the scroll bars that belong to a scroll area, which sit in these named containers,
        // from a scroll bar placed on the form as a widget of its own.
        if (parent
            && (parent->objectName() == scrollAreaVContainer || parent->objectName() == scrollAreaHContainer)) {
            return m_lastWasAPassiveInteractor = true;
        }
        return false;
    }
    if (widget->objectName().startsWith(passiveNamePrefix))
        return m_lastWasAPassiveInteractor = true;
    return false;
}

// For a container with pages this is the current page; without the extension or a current page it
// is the widget itself.
QWidget *WidgetFactory::containerOfWidget(QWidget *widget) const
{
    QExtensionManager *manager = m_core ? m_core->extensionManager() : nullptr;
    if (auto *container = qt_extension<QDesignerContainerExtension *>(manager, widget)) {
        if (QWidget *page = container->widget(container->currentIndex()))
            return page;
    }
    return widget;
}

QWidget *WidgetFactory::widgetOfContainer(QWidget *widget) const
{
    if (!widget)
        return nullptr;
    // A page of a tool box sits three levels below it.
    if (QWidget *parent = widget->parentWidget()) {
        // The levels are the page, the viewport, the scroll area and the tool box.
        if (QWidget *grandParent = parent->parentWidget()) {
            if (auto *toolBox = qobject_cast<QToolBox *>(grandParent->parentWidget()))
                return toolBox;
        }
    }
    const QDesignerWidgetDataBaseInterface *wdb = m_core ? m_core->widgetDataBase() : nullptr;
    // The search begins with the widget itself, so a container is its own answer. The direct child
    // of a form window also ends it, whether or not the database calls it a container.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if ((wdb && wdb->isContainer(w, true)) || qobject_cast<QDesignerFormWindowInterface *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

// A promoted name is looked up before the window test, so a promoted screen window is saved under
// its promoted name. Otherwise it yields "window", the word createWidget() turns back into one.
QString WidgetFactory::classNameOf(QDesignerFormEditorInterface *core, const QObject *o)
{
    if (!o)
        return QString();
    const QString metaClassName = QString::fromUtf8(o->metaObject()->className());
    if (!o->isWidgetType())
        return metaClassName;
    auto *w = const_cast<QWidget *>(static_cast<const QWidget *>(o));
    const QString customClassName = promotedCustomClassName(core, w);
    if (!customClassName.isEmpty())
        return customClassName;
    if (qobject_cast<const QHmiWindow *>(o))
        return QStringLiteral("window");
    return metaClassName;
}

QString WidgetFactory::placeholderClassName(const QWidget *widget)
{
    return widget ? widget->property(placeholderClassPropertyC).toString() : QString();
}

bool WidgetFactory::isFormEditorObject(const QObject *o)
{
    // The qualification matters: the bare name would find this member and recurse without end.
    return qdesigner_internal::isFormEditorObject(o);
}

// ---------------------------------------------------------------- styles

bool WidgetFactory::isApplicationStyle(const QString &styleName) const
{
    // Compares with the class name of the style object, such as QFusionStyle, which is also the
    // form styleName() returns.
    return styleName.isEmpty() || styleName == QString::fromUtf8(QApplication::style()->metaObject()->className());
}

QStyle *WidgetFactory::style() const
{
    return m_currentStyle ? m_currentStyle : QApplication::style();
}

QString WidgetFactory::styleName() const
{
    return QString::fromUtf8(style()->metaObject()->className());
}

// Null stands for the application's style. A style that cannot be made ends up there too, after
// the warning.
void WidgetFactory::setStyleName(const QString &styleName)
{
    m_currentStyle = isApplicationStyle(styleName) ? nullptr : getStyle(styleName);
}

QStyle *WidgetFactory::getStyle(const QString &style)
{
    if (isApplicationStyle(style))
        return QApplication::style();
    if (QStyle *cached = m_styleCache.value(style))
        return cached;
    // A failure is not cached, so each further request for the name tries and warns again.
    QStyle *made = QStyleFactory::create(style);
    if (!made) {
        designerWarning(tr("Cannot create style '%1'.").arg(style));
        return nullptr;
    }
    // The style factory leaves ownership to the caller; the parent makes the style live as long as
    // the cache that points to it.
    made->setParent(this);
    m_styleCache.insert(style, made);
    return made;
}

void WidgetFactory::applyStyleTopLevel(const QString &style, QWidget *widget)
{
    if (QStyle *s = getStyle(style))
        applyStyleToTopLevel(s, widget);
}

void WidgetFactory::applyStyleToTopLevel(QStyle *style, QWidget *widget)
{
    if (!style || !widget)
        return;
    const QPalette standard = style->standardPalette();
    // Only the top-level widget is compared. If it matches already, descendants added since with
    // another style are not touched.
    if (widget->style() == style && widget->palette() == standard)
        return;
    widget->setStyle(style);
    widget->setPalette(standard);
    // A style set on a widget does not pass to its children, so each descendant gets it
    // separately. A palette does pass down and is set once.
    const QList<QWidget *> descendants = widget->findChildren<QWidget *>();
    for (QWidget *w : descendants)
        w->setStyle(style);
}

// For null or any form window that is not a FormWindowBase the current style stays as it was.
void WidgetFactory::setFormWindowStyle(QDesignerFormWindowInterface *formWindow)
{
    if (auto *fwb = qobject_cast<FormWindowBase *>(formWindow))
        setStyleName(fwb->styleName());
}

void WidgetFactory::activeFormWindowChanged(QDesignerFormWindowInterface *formWindow)
{
    setFormWindowStyle(formWindow);
}

void WidgetFactory::formWindowAdded(QDesignerFormWindowInterface *formWindow)
{
    setFormWindowStyle(formWindow);
}

} // namespace qdesigner_internal
