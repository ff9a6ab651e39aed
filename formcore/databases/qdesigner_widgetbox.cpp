/*
 * Searches a widget box for the entry of a class and turns an entry's XML into a document tree.
 * findWidget works on the text without parsing it, while the longer xmlToUi reads it with a stream
 * reader into a DomUI that passes to the caller on success and is deleted on failure. The shorter
 * xmlToUi wraps the longer one and reports its message. The load mode is merely stored here.
 */
#include "qdesigner_widgetbox.h"

#include "domui.h"
#include "shared_utils.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>

namespace qdesigner_internal {

QDesignerWidgetBox::QDesignerWidgetBox(QWidget *parent, Qt::WindowFlags flags)
    : QDesignerWidgetBoxInterface(parent, flags)
{
}

QDesignerWidgetBox::LoadMode QDesignerWidgetBox::loadMode() const
{
    return m_loadMode;
}

void QDesignerWidgetBox::setLoadMode(LoadMode lm)
{
    m_loadMode = lm;
}

bool QDesignerWidgetBox::findWidget(const QDesignerWidgetBoxInterface *wbox, const QString &className,
                                    const QString &category, Widget *widgetData)
{
    if (!wbox)
        return false;
    // The class name is matched literally; the rest of the entry may span
    // several lines.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("<widget\\s+class\\s*=\\s*\"")
                                            + QRegularExpression::escape(className) + QStringLiteral("\".*")),
        QRegularExpression::DotMatchesEverythingOption);
    const QString widgetTag = QStringLiteral("<widget");
    const int categoryCount = wbox->categoryCount();
    for (int c = 0; c < categoryCount; ++c) {
        const Category cat = wbox->category(c);
        if (!category.isEmpty() && category != cat.name())
            continue;
        const int widgetCount = cat.widgetCount();
        for (int w = 0; w < widgetCount; ++w) {
            const Widget candidate = cat.widget(w);
            QString xml = candidate.xml();
            const qsizetype start = xml.indexOf(widgetTag);
            if (start < 0)
                continue;
            // Drops whatever precedes the first widget tag, such as an enclosing ui element,
            // because the pattern is anchored at the start. With class="QLabel" in that tag,
            // QLabel matches but QLab fails on the closing quote; a class that appears just on a
            // nested widget is not found.
            xml.remove(0, start);
            if (pattern.match(xml).hasMatch()) {
                *widgetData = candidate;
                return true;
            }
        }
    }
    // The caller's widgetData keeps its previous content when nothing matched.
    return false;
}

// ---------------------------------------------------------------- xmlToUi

DomUI *QDesignerWidgetBox::xmlToUi(const QString &name, const QString &xml, bool insertFakeTopLevel,
                                   QString *errorMessage)
{
    QXmlStreamReader reader(xml);
    DomUI *ui = nullptr;
    // raiseError makes atEnd true, so an unexpected element ends the loop.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = reader.name().toString();
        // One root element is accepted. Its nested elements have to be consumed by read, otherwise
        // the loop would meet them and reject them here.
        if (ui) {
            reader.raiseError(tr("Unexpected element <%1>").arg(element));
            continue;
        }
        if (element.compare(QLatin1String("widget"), Qt::CaseInsensitive) == 0) {
            ui = new DomUI;
            auto *widget = new DomWidget;
            widget->read(reader);
            ui->setElementWidget(widget);
        } else if (element.compare(QLatin1String("ui"), Qt::CaseInsensitive) == 0) {
            // Assigned before reading, so that a failed read still leaves a pointer for the
            // cleanup below.
            ui = new DomUI;
            ui->read(reader);
        } else {
            reader.raiseError(tr("Unexpected element <%1>").arg(element));
        }
    }

    // Tested first because a parse error can leave a half-filled tree. Empty text also ends here,
    // as the reader reports a premature end of document.
    if (reader.hasError()) {
        delete ui;
        *errorMessage = tr("A parse error occurred at line %1, column %2 of the XML code specified for the widget "
                           "%3: %4\n%5")
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(name, reader.errorString(), xml);
        return nullptr;
    }
    // Well-formed text can still lack a widget, for example a ui element without children.
    if (!ui || !ui->elementWidget()) {
        delete ui;
        *errorMessage =
            tr("The XML code specified for the widget %1 does not contain any widget elements.\n%2").arg(name, xml);
        return nullptr;
    }
    if (insertFakeTopLevel) {
        auto *fakeTopLevel = new DomWidget;
        fakeTopLevel->setAttributeClass(QStringLiteral("QWidget"));
        // The widget is taken out of the document first, so that it has a single owner when the
        // new top widget replaces it.
        fakeTopLevel->setElementWidget(QList<DomWidget *>{ ui->takeElementWidget() });
        ui->setElementWidget(fakeTopLevel);
    }
    return ui;
}

DomUI *QDesignerWidgetBox::xmlToUi(const QString &name, const QString &xml, bool insertFakeTopLevel)
{
    QString errorMessage;
    DomUI *ui = xmlToUi(name, xml, insertFakeTopLevel, &errorMessage);
    if (!ui)
        designerWarning(errorMessage);
    return ui;
}

} // namespace qdesigner_internal
