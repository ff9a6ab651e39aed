/*
 * Builds a widget tree from an XML screen document and turns a live tree back into such a
 * document. Loading goes from load() through create() for the document to create() for a node,
 * which calls itself for the children; saving goes from save() to createDom(), which recurses in
 * the same way and calls computeProperties(). The base createWidget() returns null, so a derived
 * class has to supply the widgets. Both directions share the error text and the set of excluded
 * children, which reset() empties at the end of a save or a successful load.
 */
#include "abstractformbuilder.h"
#include "domhmiproperty.h"
#include "domui.h"
#include "qhmiwidget.h"
#include "screenfile.h"
#include "shared_utils.h"
#include "widgetorder.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaProperty>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>

namespace {

// The builder is not a QObject and has no tr() of its own, so messages are looked up under a fixed
// context name.
QString tr(const char *text)
{
    return QCoreApplication::translate("QAbstractFormBuilder", text);
}

} // namespace

QAbstractFormBuilder::QAbstractFormBuilder() = default;

QAbstractFormBuilder::~QAbstractFormBuilder() = default;

QDir QAbstractFormBuilder::workingDirectory() const
{
    return m_workingDirectory;
}

void QAbstractFormBuilder::setWorkingDirectory(const QDir &directory)
{
    m_workingDirectory = directory;
}

QString QAbstractFormBuilder::errorString() const
{
    return m_errorString;
}

QWidget *QAbstractFormBuilder::load(QIODevice *device, QWidget *parentWidget)
{
    QXmlStreamReader reader(device);
    DomUI document;
    bool rootFound = false;

    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name().compare(QLatin1String("hmiwidget"), Qt::CaseInsensitive) == 0) {
            document.read(reader);
            rootFound = true;
        } else {
            reader.raiseError(tr("Unexpected element <%1>").arg(reader.name()));
        }
    }

    if (reader.hasError()) {
        m_errorString = tr("An error has occurred while reading the xml file at line %1, column %2: %3")
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString());
        qdesigner_internal::designerWarning(m_errorString);
        return nullptr;
    }
    if (!rootFound) {
        m_errorString = tr("Invalid xml file: The root element <hmiwidget> is missing.");
        qdesigner_internal::designerWarning(m_errorString);
        return nullptr;
    }
    return create(&document, parentWidget);
}

// The widget must not be null, as createDom() reads its meta object straight away. saveDom() runs
// once the node is in the document and before reset(), so an override can still read m_excluded.
bool QAbstractFormBuilder::save(QIODevice *device, QWidget *widget)
{
    DomWidget *node = createDom(widget, nullptr, true);
    DomUI document;
    document.setAttributeVersion(QStringLiteral("4.0"));
    document.setElementWidget(node);
    saveDom(&document, widget);

    QString message;
    const bool ok = writeScreenDocument(device, document, &message);
    if (!ok)
        m_errorString = message;
    reset();
    return ok;
}

// Saves into memory first, so a save that fails never touches the target file. In that case save()
// has already set the error text.
bool QAbstractFormBuilder::saveFile(const QString &fileName, QWidget *widget)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    if (!save(&buffer, widget))
        return false;
    QString message;
    if (!writeFileAtomically(fileName, text, &message)) {
        m_errorString = message;
        return false;
    }
    return true;
}

QWidget *QAbstractFormBuilder::create(DomUI *document, QWidget *parentWidget)
{
    DomWidget *node = document->elementWidget();
    if (!node)
        return nullptr;
    QWidget *widget = create(node, parentWidget);
    if (widget)
        reset();
    return widget;
}

// Properties and event scripts are applied before the children are built with this widget as their
// parent. loadExtraInfo() and addItem() come last, so they see the subtree already built. Null
// means that this node's own widget could not be created; its children are then not tried.
QWidget *QAbstractFormBuilder::create(DomWidget *node, QWidget *parentWidget)
{
    QWidget *widget = createWidget(node->attributeClass(), parentWidget, node->attributeName());
    if (!widget)
        return nullptr;

    applyProperties(widget, node->elementProperty());
    node->setHmiEvents(widget);

    const QList<DomWidget *> children = node->elementWidget();
    for (DomWidget *child : children) {
        // A failed child costs only its own subtree: it is reported and its siblings are still
        // built.
        if (!create(child, widget)) {
            qdesigner_internal::designerWarning(
                tr("The creation of a widget of the class '%1' failed.").arg(child->attributeClass()));
        }
    }

    loadExtraInfo(node, widget, parentWidget);
    addItem(node, widget, parentWidget);

    // QDialog skips its own placement when shown while marked as moved. Clearing the mark lets the
    // dialog be positioned relative to its parent.
    if (qobject_cast<QDialog *>(widget) && parentWidget)
        widget->setAttribute(Qt::WA_Moved, false);
    return widget;
}

void QAbstractFormBuilder::applyProperties(QObject *object, const QList<DomProperty *> &properties)
{
    for (const DomProperty *property : properties)
        applyProperty(object, property);
}

void QAbstractFormBuilder::applyProperty(QObject *object, const DomProperty *property)
{
    if (applyHmiPropertyElement(object, property))
        return;
    const QVariant value = toVariant(object->metaObject(), const_cast<DomProperty *>(property));
    // A slot without a usable value leaves the object's current value alone. Past this point,
    // setProperty() adds a dynamic property when the class declares none of that name.
    if (!value.isValid() || value.isNull())
        return;
    object->setProperty(property->attributeName().toUtf8().constData(), value);
}

bool QAbstractFormBuilder::applyHmiPropertyElement(QObject *object, const DomProperty *slot, QVariant *heldValue)
{
    auto *widget = qobject_cast<QHmiWidget *>(object);
    const DomHmiProperty *element =
        slot->kind() == DomProperty::HmiProperty ? slot->elementHmiProperty() : nullptr;
    if (!widget || !element)
        return false;

    const QString name = element->name();
    QHmiProperty property;
    const bool held = widget->getHmiProperty(name, property);
    // The widget's hook may read the property: its binding is in place first.
    if (held && (property.dynProperty || element->dynProperty())) {
        property.dynProperty = cloneDynProperty(element->dynProperty());
        widget->setHmiProperty(name, property);
    }

    // The reserved length of a text that can carry a binding, counted for
    // the text the property ends up with.
    const auto applyLength = [&]() {
        // The property is captured by reference, so the test sees the value present at the time of
        // the call. A length that is not a number becomes 0.
        if (!property.supportsDynamic || property.value.typeId() != QMetaType::QString)
            return false;
        property.setLength(element->length().toInt());
        return true;
    };

    if (widget->loadProperty(name, element->type(), element->length(), element->value())) {
        // The hook may have changed the property, so it is read again; writing back the earlier
        // copy would undo that change.
        if (widget->getHmiProperty(name, property)) {
            if (applyLength())
                widget->setHmiProperty(name, property);
            if (heldValue)
                *heldValue = property.value;
        }
        return true;
    }
    if (!held)
        return false;

    QVariant value = element->getValue();
    // An invalid value leaves the old one in place, but the length and binding are still stored
    // and the call still succeeds.
    if (value.isValid()) {
        // The element counts from enumBase and the property from 0: with an enumBase of 1, an
        // element value of 3 is stored as 2.
        if (property.kind == QHmiProperty::EnumKind)
            value = QVariant(value.toInt() - property.enumBase);
        property.setValue(value);
    }
    applyLength();
    widget->setHmiProperty(name, property);
    if (heldValue)
        *heldValue = property.value;
    return true;
}

QWidget *QAbstractFormBuilder::createWidget(const QString &, QWidget *, const QString &)
{
    return nullptr;
}

// The first child offered to a main window without a central widget takes that place; later ones
// get false, as do children of other parents. create() ignores the result, so false does not fail
// the load.
bool QAbstractFormBuilder::addItem(DomWidget *, QWidget *widget, QWidget *parentWidget)
{
    if (!parentWidget)
        return true;
    if (auto *mainWindow = qobject_cast<QMainWindow *>(parentWidget)) {
        if (!mainWindow->centralWidget()) {
            mainWindow->setCentralWidget(widget);
            return true;
        }
    }
    return false;
}

void QAbstractFormBuilder::loadExtraInfo(DomWidget *, QWidget *, QWidget *)
{
}

void QAbstractFormBuilder::saveExtraInfo(QWidget *, DomWidget *, DomWidget *)
{
}

void QAbstractFormBuilder::saveDom(DomUI *, QWidget *)
{
}

// Children are turned into nodes before saveExtraInfo() runs, so an override sees the subtree
// below its node. The parent's node has no child list yet at that moment. Here parentNode serves
// only that call, and save() passes null for the top widget.
DomWidget *QAbstractFormBuilder::createDom(QWidget *widget, DomWidget *parentNode, bool recursive)
{
    auto *node = new DomWidget;
    node->setBoundWidget(widget);
    node->setAttributeClass(QString::fromUtf8(widget->metaObject()->className()));
    node->setElementProperty(computeProperties(widget));
    node->createHmiEvents();

    // Stacked children top-most first, then the others in child order.
    const QObjectList children = widget->children();
    const QSet<QObject *> isChild(children.cbegin(), children.cend());
    QSet<QObject *> stacked;
    QList<QObject *> ordered;
    // Entries that are not children, and repeats, are dropped by comparing pointers, without
    // touching the widgets behind them. With children A, B, D and a stored order of A, B, A, the
    // result is B, A, D.
    const QWidgetList zOrder = widgetListProperty(widget, "_q_zOrder");
    for (QWidget *z : zOrder) {
        if (isChild.contains(z) && !stacked.contains(z)) {
            ordered.prepend(z);
            stacked.insert(z);
        }
    }
    for (QObject *child : children) {
        if (!stacked.contains(child))
            ordered.append(child);
    }

    if (recursive) {
        QList<DomWidget *> childNodes;
        for (QObject *child : std::as_const(ordered)) {
            // Leaving out a child also leaves out everything beneath it, as the recursion never
            // enters it.
            if (!child->isWidgetType() || m_excluded.contains(child))
                continue;
            if (DomWidget *childNode = createDom(static_cast<QWidget *>(child), node, true))
                childNodes.append(childNode);
        }
        node->setElementWidget(childNodes);
    }

    saveExtraInfo(widget, node, parentNode);
    return node;
}

QList<DomProperty *> QAbstractFormBuilder::computeProperties(QObject *object)
{
    QList<DomProperty *> properties;
    const QMetaObject *meta = object->metaObject();

    // A class can redeclare a base property, so names are gathered in a set and each is handled
    // once; indexOfProperty() then finds the most derived declaration. The set has no fixed order,
    // so neither has the returned list.
    QSet<QString> names;
    for (int i = 0; i < meta->propertyCount(); ++i)
        names.insert(QString::fromUtf8(meta->property(i).name()));

    for (const QString &name : std::as_const(names)) {
        const QMetaProperty metaProperty = meta->property(meta->indexOfProperty(name.toUtf8().constData()));
        if (!metaProperty.isWritable() || !checkProperty(object, name))
            continue;
        const QVariant value = metaProperty.read(object);
        if (value.typeId() == QMetaType::Int)
            continue;
        DomProperty *property = createProperty(object, name, value);
        if (!property)
            continue;
        // A slot of unknown kind never enters the list, so nobody else could free it later.
        if (property->kind() == DomProperty::Unknown)
            delete property;
        else
            properties.append(property);
    }
    return properties;
}

bool QAbstractFormBuilder::checkProperty(QObject *, const QString &) const
{
    return true;
}

DomProperty *QAbstractFormBuilder::createProperty(QObject *object, const QString &propertyName,
                                                  const QVariant &value)
{
    if (!checkProperty(object, propertyName))
        return nullptr;
    return variantToDomProperty(this, object->metaObject(), propertyName, value);
}

QIcon QAbstractFormBuilder::nameToIcon(const QString &, const QString &)
{
    qWarning() << "QAbstractFormBuilder::nameToIcon() is obsoleted";
    return QIcon();
}

QString QAbstractFormBuilder::iconToFilePath(const QIcon &) const
{
    qWarning() << "QAbstractFormBuilder::iconToFilePath() is obsoleted";
    return QString();
}

QString QAbstractFormBuilder::iconToQrcPath(const QIcon &) const
{
    qWarning() << "QAbstractFormBuilder::iconToQrcPath() is obsoleted";
    return QString();
}

QPixmap QAbstractFormBuilder::nameToPixmap(const QString &, const QString &)
{
    qWarning() << "QAbstractFormBuilder::nameToPixmap() is obsoleted";
    return QPixmap();
}

QString QAbstractFormBuilder::pixmapToFilePath(const QPixmap &) const
{
    qWarning() << "QAbstractFormBuilder::pixmapToFilePath() is obsoleted";
    return QString();
}

QString QAbstractFormBuilder::pixmapToQrcPath(const QPixmap &) const
{
    qWarning() << "QAbstractFormBuilder::pixmapToQrcPath() is obsoleted";
    return QString();
}

void QAbstractFormBuilder::initialize(const DomUI *)
{
}

bool QAbstractFormBuilder::applyPropertyInternally(QObject *, const QString &, const QVariant &)
{
    return false;
}

DomProperty *QAbstractFormBuilder::saveText(const QString &, const QVariant &) const
{
    return nullptr;
}

QVariant QAbstractFormBuilder::toVariant(const QMetaObject *meta, DomProperty *property)
{
    return domPropertyToVariant(this, meta, property);
}

// Exclusions hold for one run: a derived class that needs them has to fill m_excluded again before
// the next save().
void QAbstractFormBuilder::reset()
{
    m_excluded.clear();
}

QHash<QString, DomProperty *> QAbstractFormBuilder::propertyMap(const QList<DomProperty *> &properties)
{
    QHash<QString, DomProperty *> map;
    for (DomProperty *property : properties)
        map.insert(property->attributeName(), property);
    return map;
}
