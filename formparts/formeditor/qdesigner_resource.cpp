/*
 * Turns a form's widgets into a screen document and back, for saving, loading, copying and
 * pasting. Loading first conforms the document's types, then builds the widgets, lets the form's
 * tools read their parts and finally warns about what was changed or unknown. Saving goes through
 * the property sheets and writes changed, storable values. A widget of an unknown class carries
 * its element as text in dynamic properties, from which saving restores it. Paste builds widget by
 * widget, so it skips the type check, the tools and the warnings of a full load.
 */
#include "qdesigner_resource.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "formwindow.h"
#include "metadatabase.h"
#include "qabstractextension.h"
#include "qdesigner_propertycommand.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowtoolinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
#include "qhmiproject.h"
#include "screencheck.h"
#include "screenfile.h"
#include "shared_utils.h"
#include "widgetfactory.h"
#include "widgetorder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaProperty>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QMenu>

#include <array>
#include <memory>
#include <optional>

namespace qdesigner_internal {

namespace {

// Gives null without a core as well as for an object that has no sheet, so callers test the result
// alone.
QDesignerPropertySheetExtension *sheetOf(QDesignerFormEditorInterface *core, QObject *object)
{
    return core ? qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object) : nullptr;
}

// Makes the form current in the widget factory for the guard's lifetime,
// so that the widgets created meanwhile belong to it.
class CurrentFormWindowGuard
{
public:
    // Setting the current form returns the one before it, which the destructor puts back; guards
    // can therefore nest. Without a WidgetFactory the guard does nothing.
    CurrentFormWindowGuard(QDesignerFormEditorInterface *core, QDesignerFormWindowInterface *fw)
        : m_factory(qobject_cast<WidgetFactory *>(core ? core->widgetFactory() : nullptr))
    {
        if (m_factory)
            m_previous = m_factory->currentFormWindow(fw);
    }
    ~CurrentFormWindowGuard()
    {
        // The factory is held by a QPointer, so one destroyed in the meantime is skipped here.
        if (m_factory)
            m_factory->currentFormWindow(m_previous);
    }

private:
    Q_DISABLE_COPY(CurrentFormWindowGuard)
    QPointer<WidgetFactory> m_factory;
    QDesignerFormWindowInterface *m_previous = nullptr;
};

// What a placeholder keeps of the element it was read from: the element
// as written back, the name the element gives and the place it holds.
const char keptElementPropertyC[] = "_q_keptElement";
// restoreElement() compares the widget's object name with this one to tell whether the widget was
// renamed.
const char keptNamePropertyC[] = "_q_keptName";
// Set only when the element gave a valid rectangle; otherwise it reads back as a null QRect.
const char keptGeometryPropertyC[] = "_q_keptGeometry";

// The order is relied on by index: elementGeometry() and restoreElement() take 0 as left, 1 as
// top, 2 as right and 3 as bottom.
const char *const positionNames[] = { "hmi_left", "hmi_top", "hmi_right", "hmi_bottom" };

// The element's position values (left, top, right, bottom), each null
// when the element has none.
std::array<DomHmiProperty *, 4> positionElements(const DomWidget *node)
{
    std::array<DomHmiProperty *, 4> elements = {};
    const QList<DomProperty *> properties = node->elementProperty();
    for (DomProperty *property : properties) {
        for (size_t i = 0; i < elements.size(); ++i) {
            // When a name occurs twice, the later property takes the slot. The pointers still
            // belong to the node.
            if (property->attributeName() == QLatin1String(positionNames[i]))
                elements[i] = property->elementHmiProperty();
        }
    }
    return elements;
}

// The place the element's position values give, or a null rectangle.
QRect elementGeometry(const DomWidget *node)
{
    const std::array<DomHmiProperty *, 4> p = positionElements(node);
    // A place needs all four values; with one missing, the null rectangle tells keepElement() to
    // leave the widget where it is.
    for (const DomHmiProperty *element : p) {
        if (!element)
            return QRect();
    }
    // The values are inclusive corners, so 10, 20, 109 and 49 give a rectangle of 100 by 30. Text
    // that is no number counts as 0.
    return QRect(QPoint(p[0]->value().toInt(), p[1]->value().toInt()),
                 QPoint(p[2]->value().toInt(), p[3]->value().toInt()));
}

// Writes the element as a document of its own with "widget" as its root, the form that
// readElement() parses again.
QByteArray elementText(const DomWidget &node)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    node.write(writer, QStringLiteral("widget"));
    return text;
}

// Reads the first element found, whatever its tag, and gives it to the caller. Empty or malformed
// text ends in null, since the reader stops at its first error.
std::unique_ptr<DomWidget> readElement(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        auto node = std::make_unique<DomWidget>();
        node->read(reader);
        if (reader.hasError())
            return nullptr;
        return node;
    }
    return nullptr;
}

} // namespace

// The builder gets the form's directory as its working directory. The map gives the class name to
// write in place of an internal one; createDom() looks it up.
QDesignerResource::QDesignerResource(FormWindow *fw)
    : QEditorFormBuilder(fw->core()), m_formWindow(fw)
{
    setWorkingDirectory(fw->absoluteDir());
    m_internal_to_qt.insert(QStringLiteral("QDesignerWidget"), QStringLiteral("QWidget"));
}

QDesignerResource::~QDesignerResource() = default;

QWidget *QDesignerResource::load(QIODevice *dev, QWidget *parentWidget)
{
    return QEditorFormBuilder::load(dev, parentWidget);
}

bool QDesignerResource::save(QIODevice *dev, QWidget *widget)
{
    return QEditorFormBuilder::save(dev, widget);
}

// ---------------------------------------------------------------- saving

void QDesignerResource::saveDom(DomUI *ui, QWidget *widget)
{
    const int toolCount = m_formWindow->toolCount();
    for (int i = 0; i < toolCount; ++i) {
        // Each tool adds its own part to the document; create() hands the document back to the
        // same tools through loadFromDom() once the widgets exist.
        if (QDesignerFormWindowToolInterface *tool = m_formWindow->tool(i))
            tool->saveToDom(ui, widget);
    }
}

// Lets the base build the element, then corrects its class and name. A placeholder takes its
// class, name and properties from the kept element instead. The result is null for a widget that
// is not to be written, and callers have to skip it.
DomWidget *QDesignerResource::createDom(QWidget *widget, DomWidget *ui_parentWidget, bool recursive)
{
    QDesignerMetaDataBaseInterface *mdb = core()->metaDataBase();
    // Only widgets entered in the meta database belong to the form; createWidget() and addItem()
    // enter those made here. Others, such as the inner parts of a compound widget, give no
    // element.
    if (!mdb || !mdb->item(widget))
        return nullptr;

    QDesignerWidgetDataBaseInterface *wdb = core()->widgetDataBase();
    QDesignerWidgetDataBaseItemInterface *item = wdb ? wdb->item(wdb->indexOfObject(widget, true)) : nullptr;

    DomWidget *node = QEditorFormBuilder::createDom(widget, ui_parentWidget, recursive);
    if (!node)
        return nullptr;

    const auto mapped = m_internal_to_qt.constFind(node->attributeClass());
    if (mapped != m_internal_to_qt.cend())
        node->setAttributeClass(mapped.value());
    node->setAttributeName(widget->objectName());

    // This has to come before the class is taken from the widget database, which would replace the
    // class name the placeholder was read with.
    if (!widget->property(keptElementPropertyC).toByteArray().isEmpty()) {
        restoreElement(widget, node);
        return node;
    }

    // Promoted and custom widgets go out under their database name, since the class the base wrote
    // may be the one they are built on.
    if (isPromoted(core(), widget)) {
        if (item)
            node->setAttributeClass(item->name());
    } else if (item && item->isCustom() && item->name() != node->attributeClass()) {
        node->setAttributeClass(item->name());
    }
    return node;
}

// Walks the sheet and collects an element for each changed property that createProperty() accepts.
// A property left at its default is not written, so it follows the class when the screen is loaded
// again.
QList<DomProperty *> QDesignerResource::computeProperties(QObject *obj)
{
    QList<DomProperty *> properties;
    QDesignerPropertySheetExtension *sheet = sheetOf(core(), obj);
    if (!sheet)
        return properties;
    // Remembered for the loop below, as createProperty() asks checkProperty() and that asks
    // sheetFor() for each property; this saves an extension look-up every time.
    m_sheetObject = obj;
    m_sheet = sheet;
    const int count = sheet->count();
    for (int index = 0; index < count; ++index) {
        if (!sheet->isChanged(index))
            continue;
        if (DomProperty *p = createProperty(obj, sheet->propertyName(index), sheet->property(index)))
            properties.append(p);
    }
    // Cleared so that sheetFor() cannot hand out this sheet after the object or the sheet is gone.
    m_sheetObject = nullptr;
    m_sheet = nullptr;
    return properties;
}

// Answers from the pair computeProperties() has set while it works on this object, and looks the
// sheet up otherwise.
QDesignerPropertySheetExtension *QDesignerResource::sheetFor(QObject *object) const
{
    return object == m_sheetObject ? m_sheet : sheetOf(core(), object);
}

// The names a class declares as not stored, worked out once per meta object and kept. The
// reference points into that cache, so it should be used at once, as checkProperty() does, and not
// held across another call.
const QSet<QString> &QDesignerResource::unstoredProperties(const QMetaObject *meta) const
{
    auto it = m_unstoredProperties.find(meta);
    if (it == m_unstoredProperties.end()) {
        // A name declared again further down the class chain counts as
        // declared there, as a look-up of the name finds that one.
        QHash<QString, bool> stored;
        // Properties are numbered from the base class down, so a later insert replaces the entry
        // of a base. If a base stores a name and the derived class declares it unstored, the name
        // ends up unstored.
        for (int i = 0; i < meta->propertyCount(); ++i)
            stored.insert(QString::fromUtf8(meta->property(i).name()), meta->property(i).isStored());
        QSet<QString> unstored;
        for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
            if (!entry.value())
                unstored.insert(entry.key());
        }
        it = m_unstoredProperties.insert(meta, unstored);
    }
    return it.value();
}

// A property is written when its class stores it, the sheet knows it, it is not a mere attribute
// of the sheet and it is marked as changed. An object without a sheet writes nothing.
bool QDesignerResource::checkProperty(QObject *obj, const QString &prop) const
{
    if (unstoredProperties(obj->metaObject()).contains(prop))
        return false;

    QDesignerPropertySheetExtension *sheet = sheetFor(obj);
    if (!sheet)
        return false;
    const int index = sheet->indexOf(prop);
    return index != -1 && !sheet->isAttribute(index) && sheet->isChanged(index);
}

DomProperty *QDesignerResource::createProperty(QObject *object, const QString &propertyName, const QVariant &value)
{
    // Only values of type QHmiProperty have an element form here. Any other type gives null, and
    // computeProperties() leaves the property out.
    if (value.metaType() != QMetaType::fromType<QHmiProperty>() || !checkProperty(object, propertyName))
        return nullptr;
    auto *property = new DomProperty;
    property->setAttributeName(propertyName);
    property->setElementHmiProperty(new DomHmiProperty(value.value<QHmiProperty>()));
    return property;
}

// A widget of a class no plug-in provides goes out as it came in: its
// element as read, with only the name the user gave it and the position
// values of the place it was moved to.
void QDesignerResource::restoreElement(QWidget *widget, DomWidget *node) const
{
    // The text is parsed afresh for each save, so its parts can be moved into the node while the
    // widget keeps its text for the next save. If it does not parse, the node stays as createDom()
    // made it.
    const std::unique_ptr<DomWidget> kept = readElement(widget->property(keptElementPropertyC).toByteArray());
    if (!kept)
        return;

    // The node's own properties are freed first, then those of the kept element move over.
    // Emptying the kept element's list is essential: both would otherwise own the same objects,
    // and the node would be left with dangling pointers once the kept element is destroyed. The
    // events below move in the same way.
    qDeleteAll(node->elementProperty());
    node->setElementProperty(kept->elementProperty());
    kept->setElementProperty({});
    qDeleteAll(node->elementHmiEvent());
    node->setElementHmiEvent(kept->elementHmiEvent());
    kept->setElementHmiEvent({});
    node->setElementClass(kept->elementClass());
    node->setText(kept->text());

    // An attribute that was absent is cleared rather than written empty, since createDom() has
    // already set the class and the name on this node.
    if (kept->hasAttributeClass())
        node->setAttributeClass(kept->attributeClass());
    else
        node->clearAttributeClass();
    if (widget->objectName() != widget->property(keptNamePropertyC).toString()) {
        // A new name goes to the name attribute and to the name value,
        // whose reserved length still holds the text and its terminator.
        const QString name = widget->objectName();
        node->setAttributeName(name);
        for (DomProperty *property : node->elementProperty()) {
            DomHmiProperty *element = property->elementHmiProperty();
            if (property->attributeName() != QLatin1String("hmi_name") || !element)
                continue;
            element->setValue(name);
            // The length counts UTF-8 bytes, not characters: a name of three letters, one of them
            // an umlaut, takes 4 bytes and needs 5. A length of 4 becomes 5, one of 32 stays, and
            // an element without a length gets none.
            const int needed = int(name.toUtf8().size()) + 1;
            if (!element->length().isEmpty() && element->length().toInt() < needed)
                element->setLength(QString::number(needed));
        }
    } else if (kept->hasAttributeName()) {
        node->setAttributeName(kept->attributeName());
    } else {
        node->clearAttributeName();
    }

    const QRect geometry = widget->geometry();
    // An unmoved widget keeps its position texts exactly as they were read. A moved one gets new
    // numbers: 10 to 109 shifted by 8 is written as 18 and 117.
    if (geometry != widget->property(keptGeometryPropertyC).toRect()) {
        const std::array<DomHmiProperty *, 4> p = positionElements(node);
        // Values are only replaced, none are added, so an element that lacks one of the four goes
        // out without the new place.
        if (p[0] && p[1] && p[2] && p[3]) {
            p[0]->setValue(QString::number(geometry.left()));
            p[1]->setValue(QString::number(geometry.top()));
            p[2]->setValue(QString::number(geometry.right()));
            p[3]->setValue(QString::number(geometry.bottom()));
        }
    }
}

// ---------------------------------------------------------------- loading

void QDesignerResource::keepElement(DomWidget *ui_widget, QWidget *widget)
{
    // The name is empty for a widget of a known class, which needs nothing kept and is saved
    // through its sheet.
    const QString className = WidgetFactory::placeholderClassName(widget);
    if (className.isEmpty())
        return;
    // Each class is listed once, however many widgets have it, for the single warning create()
    // shows.
    if (!m_placeholderClasses.contains(className))
        m_placeholderClasses.append(className);

    // Stored as text because the DOM node belongs to the document, which can be gone long before
    // the next save.
    widget->setProperty(keptElementPropertyC, elementText(*ui_widget));
    // A name made unique on pasting counts as a new one.
    widget->setProperty(keptNamePropertyC,
                        ui_widget->hasAttributeName() ? ui_widget->attributeName() : widget->objectName());
    // A placeholder has no position properties of its own to apply, so it is placed here. The same
    // rectangle is kept for restoreElement() to compare with.
    const QRect geometry = elementGeometry(ui_widget);
    if (geometry.isValid()) {
        widget->setGeometry(geometry);
        widget->setProperty(keptGeometryPropertyC, geometry);
    }
}

// Checks the document against the types the widget classes declare and conforms each difference in
// it. It must run before the widgets are built from that document. The findings are returned for
// warnAboutTypes().
QList<screencheck::Finding> QDesignerResource::conformTypes(DomUI *ui)
{
    const QString path = m_formWindow->fileName();
    const QHmiProject *project = core()->hmiProject();
    const QString projectDirectory = project ? project->projectPath() : QString();
    QString fileName;
    if (!path.isEmpty()) {
        const QString relative = projectDirectory.isEmpty() ? QString() : QDir(projectDirectory).relativeFilePath(path);
        // A screen below the project directory is named by its relative path, such as
        // "screens/main". One outside it, where the relative path climbs with ".." or stays
        // absolute on another drive, is named by its file name alone.
        fileName = relative.isEmpty() || relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)
            ? QFileInfo(path).fileName()
            : relative;
    }

    screencheck::ScreenChecker checker(screencheck::ScreenChecker::widgetMaker(core()));
    QList<screencheck::Finding> findings =
        checker.checkDocument(*ui, fileName, screencheck::screenNameOf(projectDirectory, path));
    // Widgets of classes no plug-in provides have a warning of their own.
    findings.removeIf([](const screencheck::Finding &f) { return f.kind == screencheck::Finding::UnknownClass; });
    // Unknown classes were dropped just above, so their elements are not conformed and can be kept
    // as read.
    for (screencheck::Finding &finding : findings)
        checker.conform(finding);
    return findings;
}

namespace {

// Gives the free functions below the same translation context as the messages in QDesignerResource
// itself.
QString resourceText(const char *text)
{
    return QCoreApplication::translate("QDesignerResource", text);
}

// What the next save writes for the element.
QString savedText(const screencheck::WrittenElement &element)
{
    if (element.length.isEmpty())
        return resourceText("the next save writes \"%1\" as \"%2\"").arg(element.value, element.type);
    return resourceText("the next save writes \"%1\" as \"%2\" with the length %3")
        .arg(element.value, element.type, element.length);
}

// Tells how the value was taken over, as the second half of a warning line. For NotRead the text
// is empty, and warnAboutTypes() then adds nothing to the line.
QString readingText(const screencheck::Finding &finding)
{
    using screencheck::Finding;
    switch (finding.reading) {
    case Finding::AsDeclared:
        return resourceText("its value is read as \"%1\"").arg(finding.declaredType);
    case Finding::AsChoice:
        return resourceText("the text is read as the choice \"%1\"").arg(finding.value);
    case Finding::AsDefault:
        if (finding.kind == Finding::ValueUnreadable)
            return resourceText("the class's default takes its place");
        return resourceText("the value \"%1\" does not read as \"%2\", so the class's default takes its place")
            .arg(finding.value, finding.declaredType);
    case Finding::AsStored:
        if (finding.kind == Finding::LengthUnfit)
            return resourceText("the length is widened to hold the text");
        return resourceText("it is read as the property's value takes it");
    case Finding::LeftOut:
        return resourceText("it is left out when the screen is saved");
    case Finding::NotRead:
        break;
    }
    return QString();
}

} // namespace

// Shows one message with a line per finding: what differs, how it was read and what the next save
// writes. The list must not be empty, since the heading takes the screen's name from the first
// finding; create() checks that. It needs m_madeWidgets still filled.
void QDesignerResource::warnAboutTypes(const QList<screencheck::Finding> &findings)
{
    // Several findings can concern one widget, so what it would write is worked out once and
    // looked up afterwards.
    QHash<QWidget *, QList<screencheck::WrittenElement>> written;
    QStringList lines;
    for (const screencheck::Finding &finding : findings) {
        QString line = finding.describe(false);
        const QString reading = readingText(finding);
        if (!reading.isEmpty())
            line += QLatin1String("; ") + reading;
        // Leads from the finding's DOM node to the widget made from it. The result is null when no
        // widget was made, when it is gone again or when it is not a QHmiWidget; the line then
        // ends without the saved value.
        auto *widget = qobject_cast<QHmiWidget *>(m_madeWidgets.value(finding.node).data());
        if (widget && finding.reading != screencheck::Finding::LeftOut) {
            auto it = written.find(widget);
            if (it == written.end())
                it = written.insert(widget, screencheck::writtenElements(widget));
            for (const screencheck::WrittenElement &element : std::as_const(it.value())) {
                if (element.name != finding.propertyName)
                    continue;
                line += QLatin1String("; ") + savedText(element);
                // Reading can leave a value that still does not fit its type, and the line then
                // says so.
                if (!screencheck::fitsType(element.type, element.value))
                    line += resourceText(", and a package is refused until the value fits");
                break;
            }
        }
        lines.append(line + QLatin1Char('.'));
    }

    const QString screen = findings.constFirst().screenText();
    const QString text = (screen.isEmpty()
                              ? resourceText("This screen holds properties whose types differ from those their "
                                             "widget classes declare, which a panel would misread.")
                              : resourceText("The screen %1 holds properties whose types differ from those their "
                                             "widget classes declare, which a panel would misread.")
                                    .arg(screen))
        + QLatin1Char(' ')
        + resourceText("The designer has read them as follows; saving the screen stores them so.");
    const QString list = lines.join(QLatin1Char('\n'));
    // Without a dialog interface the same text goes out as a plain warning, so it is not lost.
    if (QDesignerDialogGuiInterface *gui = core()->dialogGui()) {
        gui->message(m_formWindow, QDesignerDialogGuiInterface::FormEditorMessage, QMessageBox::Warning,
                     resourceText("Property types"), text, list, QMessageBox::Ok);
    } else {
        designerWarning(text + QLatin1Char('\n') + list);
    }
}

QWidget *QDesignerResource::create(DomUI *ui, QWidget *parentWidget)
{
    CurrentFormWindowGuard guard(core(), m_formWindow);
    // Pasting also fills both members through create() for single widgets, so leftovers have to go
    // before a new load counts its own.
    m_placeholderClasses.clear();
    m_madeWidgets.clear();
    // The findings point at nodes of this document, which therefore has to outlive the call to
    // warnAboutTypes() below.
    const QList<screencheck::Finding> typeFindings = conformTypes(ui);
    QWidget *mainWidget = QEditorFormBuilder::create(ui, parentWidget);
    // The tools come after the builder because what they load refers to widgets that have to exist
    // by then.
    if (mainWidget) {
        const int toolCount = m_formWindow->toolCount();
        for (int i = 0; i < toolCount; ++i) {
            if (QDesignerFormWindowToolInterface *tool = m_formWindow->tool(i))
                tool->loadFromDom(ui, mainWidget);
        }
    }
    // Shown even when the load gave no main widget, while the warning about types needs one.
    if (!m_placeholderClasses.isEmpty()) {
        const QString text = QCoreApplication::translate("QDesignerResource",
                                                         "This screen holds widgets of classes that no loaded "
                                                         "plug-in provides: %1. They are shown as empty "
                                                         "placeholders and saved as they were read.")
                                 .arg(m_placeholderClasses.join(QStringLiteral(", ")));
        if (QDesignerDialogGuiInterface *gui = core()->dialogGui()) {
            gui->message(m_formWindow, QDesignerDialogGuiInterface::FormEditorMessage, QMessageBox::Warning,
                         QCoreApplication::translate("QDesignerResource", "Unknown widgets"), text,
                         QMessageBox::Ok);
        } else {
            designerWarning(text);
        }
        m_placeholderClasses.clear();
    }
    if (mainWidget && !typeFindings.isEmpty())
        warnAboutTypes(typeFindings);
    // The keys are nodes of the caller's document and would dangle once it is deleted.
    m_madeWidgets.clear();
    return mainWidget;
}

QWidget *QDesignerResource::create(DomWidget *ui_widget, QWidget *parentWidget)
{
    // The containers' order lists are written once the outermost widget
    // and all below it are made.
    const WidgetOrderRecorder::Batch orderBatch(m_widgetOrder);
    const QString className = ui_widget->attributeClass();
    QWidget *widget = QEditorFormBuilder::create(ui_widget, parentWidget);
    if (widget) {
        // Puts back the class name as read, should the base have changed it while building. This
        // has to precede keepElement(), which stores the element's text for the next save.
        ui_widget->setAttributeClass(className);
        keepElement(ui_widget, widget);
        m_madeWidgets.insert(ui_widget, widget);
    }
    return widget;
}

// Makes the widget, gives it a name unique in the form and enters it into the form. A null result
// means the factory is missing or made nothing.
QWidget *QDesignerResource::createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name)
{
    QDesignerWidgetFactoryInterface *factory = core()->widgetFactory();
    QWidget *w = factory ? factory->createWidget(widgetName, parentWidget) : nullptr;
    if (!w)
        return nullptr;

    // An element without a name gets one derived from its class, and makeNameUnique() then settles
    // clashes for given and derived names alike. The final name can thus differ from the
    // document's, which applyProperties() allows for.
    QString objectName = name;
    if (objectName.isEmpty()) {
        QDesignerWidgetDataBaseInterface *wdb = core()->widgetDataBase();
        if (QDesignerWidgetDataBaseItemInterface *item = wdb ? wdb->item(wdb->indexOfObject(w, true)) : nullptr)
            objectName = qtify(item->name());
    }
    makeNameUnique(m_formWindow, w, objectName, true);
    w->setObjectName(objectName);

    // A menu is entered in the meta database but not managed by the form window, and it takes no
    // part in the order recorded for its parent.
    if (qobject_cast<QMenu *>(w)) {
        if (QDesignerMetaDataBaseInterface *mdb = core()->metaDataBase())
            mdb->add(w);
    } else {
        m_formWindow->manageWidget(w);
        if (parentWidget)
            m_widgetOrder.add(parentWidget, w);
    }

    // Without the window flag the widget stays embedded in its parent instead of opening as a
    // window of its own, and being non-modal it cannot block the editor.
    w->setWindowFlags(w->windowFlags() & ~Qt::Window);
    w->setWindowModality(Qt::NonModal);
    return w;
}

// Writes the document's properties to the object and its sheet, in document order. Elements of a
// QHmiWidget go to the widget first and are then mirrored in the sheet; other values go through
// the sheet alone.
void QDesignerResource::applyProperties(QObject *o, const QList<DomProperty *> &properties)
{
    QDesignerPropertySheetExtension *sheet = sheetOf(core(), o);
    if (properties.isEmpty() || !sheet)
        return;

    auto *hmiWidget = qobject_cast<QHmiWidget *>(o);
    // The widget follows its position values through the sheet. A run of
    // them moves the sheet's rectangle value by value, as writing each
    // through the sheet would, and places the widget once at the end of the
    // run instead of after every value: before any other property, and
    // before a value that does not apply (which then holds what the placing
    // wrote). Sheets of other kinds take each value on its own.
    const bool placeOnce = dynamic_cast<QDesignerPropertySheet *>(sheet) != nullptr;
    const int geometryIndex = placeOnce ? sheet->indexOf(QStringLiteral("geometry")) : -1;
    std::optional<QRect> pendingPlace;
    // Does nothing when no place is pending, so it can be called before any property.
    const auto place = [&]() {
        if (pendingPlace) {
            sheet->setProperty(geometryIndex, QVariant(*pendingPlace));
            pendingPlace.reset();
        }
    };

    for (DomProperty *p : properties) {
        const QString propertyName = p->attributeName();
        const int index = sheet->indexOf(propertyName);
        const DomHmiProperty *element = p->kind() == DomProperty::HmiProperty ? p->elementHmiProperty() : nullptr;
        const bool position = index != -1 && getSpecialProperty(propertyName) == SP_HmiGeometry;
        // A value is held back only if it is a valid position value of a QHmiWidget whose sheet
        // has a geometry. In any other case the pending place is written first, so that later
        // properties meet the widget where it belongs.
        const bool deferred =
            hmiWidget && element && position && geometryIndex != -1 && element->getValue().isValid();
        if (!deferred)
            place();

        if (hmiWidget && element) {
            // The element reaches the widget with its binding, its reserved
            // length and the widget's own reading of it.
            QVariant held;
            // With index -1 the widget has taken the value but the sheet has no entry to update or
            // mark.
            if (!applyHmiPropertyElement(o, p, &held) || index == -1)
                continue;
            // The object name is used in place of the document's, since createWidget() may have
            // made it unique; writing the stored text would bring the clash back.
            if (propertyName == QLatin1String("hmi_name")) {
                sheet->setProperty(index, QVariant(o->objectName()));
            } else if (deferred) {
                // The first value of a run starts from the sheet's present rectangle and later
                // ones from the pending one, so four values in a row cause one placing.
                QRect rect = pendingPlace ? *pendingPlace : sheet->property(geometryIndex).toRect();
                QDesignerPropertySheet::movePositionValue(rect, propertyName,
                                                          held.isValid() ? held : sheet->property(index));
                pendingPlace = rect;
            } else if (position) {
                // Through the sheet, so that the widget's place follows.
                sheet->setProperty(index, sheet->property(index));
            }
            // Marked even if the value equals the default, so that computeProperties() writes the
            // property again on the next save.
            sheet->setChanged(index, true);
            continue;
        }

        QVariant value = toVariant(o->metaObject(), p);
        if (propertyName == QLatin1String("hmi_name"))
            value = QVariant(o->objectName());
        if (index != -1) {
            sheet->setProperty(index, value);
            sheet->setChanged(index, true);
        }
    }
    // Covers a list that ends within a run, whose place would otherwise never be written.
    place();
}

bool QDesignerResource::addItem(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget)
{
    // Entered before the base adds the item. createDom() skips widgets the meta database does not
    // know, so a missing entry would drop the widget from the saved screen.
    if (QDesignerMetaDataBaseInterface *mdb = core()->metaDataBase())
        mdb->add(widget);
    QEditorFormBuilder::addItem(ui_widget, widget, parentWidget);
    return true;
}

// An empty override: the base's handling of extra information does not run for this builder.
void QDesignerResource::loadExtraInfo(DomWidget *, QWidget *, QWidget *)
{
}

// ---------------------------------------------------------------- copy and paste

DomUI *QDesignerResource::copy(const FormBuilderClipboard &selection)
{
    if (selection.m_widgets.isEmpty())
        return nullptr;

    auto *topLevel = new DomWidget;
    topLevel->setAttributeName(QStringLiteral("__qt_fake_top_level"));
    QList<DomWidget *> children;
    for (QWidget *w : selection.m_widgets) {
        if (DomWidget *node = createDom(w, topLevel, true))
            children.append(node);
    }
    // Reached when createDom() refused every widget. The result is null as for an empty selection,
    // and nothing is put on the clipboard.
    if (children.isEmpty()) {
        delete topLevel;
        return nullptr;
    }
    topLevel->setElementWidget(children);
    auto *ui = new DomUI;
    ui->setAttributeVersion(QStringLiteral("4.0"));
    ui->setElementWidget(topLevel);
    return ui;
}

bool QDesignerResource::copy(QIODevice *dev, const FormBuilderClipboard &selection)
{
    // The DOM made by the other copy() belongs to the caller. False comes back both for nothing to
    // copy, silently, and for a failed write, with a warning.
    std::unique_ptr<DomUI> ui(copy(selection));
    if (!ui)
        return false;
    QString message;
    if (!writeScreenDocument(dev, *ui, &message)) {
        designerWarning(message);
        return false;
    }
    return true;
}

FormBuilderClipboard QDesignerResource::paste(DomUI *ui, QWidget *widgetParent, QObject *)
{
    FormBuilderClipboard rc;
    DomWidget *topLevel = ui ? ui->elementWidget() : nullptr;
    if (!topLevel)
        return rc;

    CurrentFormWindowGuard guard(core(), m_formWindow);
    // The name scope and the order batch span all children, so names stay unique across the whole
    // paste and the order lists are written once at its end, not once per child.
    const UniqueNameScope names(m_formWindow);
    const WidgetOrderRecorder::Batch orderBatch(m_widgetOrder);
    const QPoint step = m_formWindow->grid();
    const QList<DomWidget *> children = topLevel->elementWidget();
    for (DomWidget *child : children) {
        QWidget *w = create(child, widgetParent);
        // A child that cannot be made is skipped, and the others are still pasted.
        if (!w)
            continue;
        // One grid step right of and below the stored place, through the
        // property sheet so that the position values follow.
        FormWindow::setGeometryProperty(core(), w, w->geometry().translated(step));
        // The shift also makes a placeholder's geometry differ from its kept one, so
        // restoreElement() writes the new position on saving.
        rc.m_widgets.append(w);
    }
    return rc;
}

// Accepts a document whose first element is hmiwidget, in any case of letters. Anything else,
// broken XML and empty input included, is reported with its position and gives null.
std::unique_ptr<DomUI> QDesignerResource::readPasteDocument(QXmlStreamReader &reader, const char *context)
{
    std::unique_ptr<DomUI> ui;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name().compare(QLatin1String("hmiwidget"), Qt::CaseInsensitive) == 0) {
            ui = std::make_unique<DomUI>();
            ui->read(reader);
            break;
        }
        // Raising an error puts the reader at its end, which stops the loop and leads into the
        // message below.
        reader.raiseError(QCoreApplication::translate(context, "Unexpected element <%1>").arg(reader.name()));
    }
    // Also catches errors that came up while the DOM was read, so a half-read document is never
    // pasted.
    if (reader.hasError()) {
        designerWarning(QCoreApplication::translate(context,
                                                    "Error while pasting clipboard contents at line %1, "
                                                    "column %2: %3")
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString()));
        return nullptr;
    }
    return ui;
}

FormBuilderClipboard QDesignerResource::paste(QIODevice *dev, QWidget *widgetParent, QObject *actionParent)
{
    QXmlStreamReader reader(dev);
    const std::unique_ptr<DomUI> ui = readPasteDocument(reader, "QDesignerResource");
    // The reason has already been shown by readPasteDocument(), so an empty result is enough here.
    if (!ui)
        return FormBuilderClipboard();
    return paste(ui.get(), widgetParent, actionParent);
}

} // namespace qdesigner_internal
