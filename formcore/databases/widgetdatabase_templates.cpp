// The texts of new screens.

#include "widgetdatabase.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "qdesigner_widgetbox.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <memory>

namespace qdesigner_internal {

namespace {

// The document written as a screen file: automatic formatting with an
// indentation of one blank, with an XML declaration.
QString documentText(const DomUI &ui)
{
    QString text;
    // The writer appends to the string as it goes, so the text is complete only after
    // writeEndDocument().
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    ui.write(writer, QString());
    writer.writeEndDocument();
    return text;
}

// Makes a property that has a name but no value. The caller owns it until it is handed to a widget
// element.
DomProperty *nameOnlyProperty(const QString &name)
{
    auto *property = new DomProperty;
    property->setAttributeName(name);
    return property;
}

// A slot holding one position value of the screen window.
DomProperty *positionProperty(const QString &name, int value)
{
    auto *property = new DomProperty;
    // The outer name carries the prefix and the inner one does not: "left" becomes "hmi_left"
    // around a value named "left". setPosition() and positionValue() search by the prefixed name.
    property->setAttributeName(QStringLiteral("hmi_") + name);
    property->setElementHmiProperty(
        new DomHmiProperty(name, QStringLiteral("short"), QString(), QString::number(value)));
    return property;
}

// Sets or adds the position value `name` among the properties.
void setPosition(QList<DomProperty *> &properties, const QString &name, int value)
{
    const QString key = QStringLiteral("hmi_") + name;
    for (qsizetype i = 0; i < properties.size(); ++i) {
        if (properties.at(i)->attributeName() == key) {
            // The list holds plain pointers, so the old property must be deleted by hand. The new
            // one takes its slot, which keeps the order.
            delete properties.at(i);
            properties[i] = positionProperty(name, value);
            return;
        }
    }
    properties.append(positionProperty(name, value));
}

// Gives 0 for a missing entry as well as for text that is not a number, so a template without
// "left" or "top" is taken to start at 0.
int positionValue(const QList<DomProperty *> &properties, const QString &name)
{
    const QString key = QStringLiteral("hmi_") + name;
    for (const DomProperty *property : properties) {
        if (property->attributeName() == key && property->elementHmiProperty())
            return property->elementHmiProperty()->value().toInt();
    }
    return 0;
}

// A template as a document: a screen file, or a widget-box entry (a
// "widget" or "ui" element).
DomUI *templateToUi(const QString &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Skips the XML declaration, comments and white space before the root element.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Only the root element is examined. With a different root, or an error before one is
        // found, the whole text goes to the widget box parser below.
        if (reader.name().compare(QLatin1String("hmiwidget"), Qt::CaseInsensitive) != 0)
            break;
        auto *ui = new DomUI;
        ui->read(reader);
        // A half-read document is discarded, so the caller gets either a complete one or null.
        if (reader.hasError()) {
            delete ui;
            return nullptr;
        }
        return ui;
    }
    QString errorMessage;
    // The error message is dropped: the caller learns of a failure only through the null result.
    return QDesignerWidgetBox::xmlToUi(QStringLiteral("Form"), xml, false, &errorMessage);
}

} // namespace

QString WidgetDataBase::formTemplate(const QDesignerFormEditorInterface *core, const QString &className,
                                     const QString &objectName)
{
    QDesignerWidgetBoxInterface::Widget entry;
    // An entry that is missing, does not parse or has no top widget leads to the generic screen at
    // the end.
    if (core && QDesignerWidgetBox::findWidget(core->widgetBox(), className, QString(), &entry)) {
        QString errorMessage;
        const std::unique_ptr<DomUI> ui(
            QDesignerWidgetBox::xmlToUi(className, entry.xml(), false, &errorMessage));
        if (ui) {
            ui->setAttributeVersion(QStringLiteral("4.0"));
            if (DomWidget *top = ui->elementWidget()) {
                top->setAttributeName(objectName);
                // This is a copy of the list, while the element still points to the same
                // properties. After the deletions below, the edited list must be set back, or the
                // element would keep dead pointers.
                QList<DomProperty *> properties = top->elementProperty();
                for (auto it = properties.begin(); it != properties.end();) {
                    // The name was set as an attribute above, so a property with the template's
                    // own name would contradict it.
                    if ((*it)->attributeName() == QLatin1String("objectName")) {
                        delete *it;
                        // erase() returns the next position, hence no increment in this branch.
                        it = properties.erase(it);
                    } else {
                        ++it;
                    }
                }
                properties.append(nameOnlyProperty(QStringLiteral("windowTitle")));
                top->setElementProperty(properties);
                return documentText(*ui);
            }
        }
    }

    // Nothing in the widget box: a screen with one top widget of the class
    // at 0, 0, 400 by 300, in the form the screen reader takes.
    DomUI ui;
    auto *top = new DomWidget;
    top->setAttributeName(objectName);
    // The main window class is written as "window" in the screen file; other classes keep their
    // names.
    top->setAttributeClass(className == QLatin1String("QHmiWindow") ? QStringLiteral("window") : className);
    top->setElementProperty({ positionProperty(QStringLiteral("left"), 0), positionProperty(QStringLiteral("right"), 400),
                              positionProperty(QStringLiteral("top"), 0),
                              positionProperty(QStringLiteral("bottom"), 300) });
    ui.setElementWidget(top);
    return documentText(ui);
}

QString WidgetDataBase::scaleFormTemplate(const QString &xml, const QSize &size, bool fixed)
{
    const std::unique_ptr<DomUI> ui(templateToUi(xml));
    DomWidget *top = ui ? ui->elementWidget() : nullptr;
    // Covers both a text that does not parse and a document without a top widget.
    if (!top)
        return QString();

    QList<DomProperty *> properties = top->elementProperty();
    bool hasGeometry = false, hasMinimumSize = false, hasMaximumSize = false;
    for (const DomProperty *property : std::as_const(properties)) {
        const QString name = property->attributeName();
        hasGeometry = hasGeometry || name == QLatin1String("geometry");
        hasMinimumSize = hasMinimumSize || name == QLatin1String("minimumSize");
        hasMaximumSize = hasMaximumSize || name == QLatin1String("maximumSize");
    }
    // The size entries are added without values. Those already present are left as they are.
    if (!hasGeometry)
        properties.prepend(nameOnlyProperty(QStringLiteral("geometry")));
    if (fixed) {
        if (!hasMinimumSize)
            properties.append(nameOnlyProperty(QStringLiteral("minimumSize")));
        if (!hasMaximumSize)
            properties.append(nameOnlyProperty(QStringLiteral("maximumSize")));
    }
    // A screen's size lives in its position values: the right column and
    // the bottom row are inclusive.
    if (size.isValid() && !size.isEmpty()) {
        const int leftColumn = positionValue(properties, QStringLiteral("left"));
        const int topRow = positionValue(properties, QStringLiteral("top"));
        // With left at 10 and a width of 200, right becomes 10 + 200 - 1 = 209, and columns 10 to
        // 209 are 200 columns.
        setPosition(properties, QStringLiteral("right"), leftColumn + size.width() - 1);
        setPosition(properties, QStringLiteral("bottom"), topRow + size.height() - 1);
    }
    // setPosition() may have deleted properties the element still points to, so the list must be
    // set back before the text is written.
    top->setElementProperty(properties);
    return documentText(*ui);
}

} // namespace qdesigner_internal
