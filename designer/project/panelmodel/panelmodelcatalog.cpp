/*
 * Reads the installation's list of panel models into one global list and looks models up in it by
 * name. loadPanelModelCatalog() opens the file and replaces the global list with what
 * readPanelModelCatalog() returns, which in turn makes each entry with readModel(). The lookup
 * reads that list alone, so it finds nothing until the loading has been done.
 */
#include "panelmodelcatalog.h"

#include "installationdirectory.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

#include <utility>

QList<PanelModelInfo> panelModelCatalog;

namespace {

int number(QStringView text)
{
    return text.toInt(); // text that is not a number gives 0
}

PanelModelInfo readModel(const QXmlStreamAttributes &attributes)
{
    PanelModelInfo info;
    // Goes by the attributes present: an unknown one is ignored, and a missing one leaves the
    // field's default (0, false or empty). For the flags any number but 0 counts as true, so "1"
    // and "2" both set one, while "true" is no number and gives false.
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.name();
        const QStringView value = attribute.value();
        if (name == QLatin1String("name"))
            info.name = value.toString();
        else if (name == QLatin1String("hminame"))
            info.hminame = value.toString();
        else if (name == QLatin1String("screen_width"))
            info.screen_width = number(value);
        else if (name == QLatin1String("screen_height"))
            info.screen_height = number(value);
        else if (name == QLatin1String("has_cfcard"))
            info.has_cfcard = number(value) != 0;
        else if (name == QLatin1String("ladder"))
            info.ladder = number(value) != 0;
        else if (name == QLatin1String("fbd"))
            info.fbd = number(value) != 0;
        else if (name == QLatin1String("external_c"))
            info.external_c = number(value) != 0;
        else if (name == QLatin1String("redundancy"))
            info.redundancy = number(value) != 0;
    }
    return info;
}

} // namespace

QList<PanelModelInfo> readPanelModelCatalog(QIODevice *device)
{
    QList<PanelModelInfo> models;
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        // An element of another name is entered, not skipped, which is how a list nested deeper is
        // found. At an end tag the call returns false and the loop goes on; an XML error makes
        // atEnd() true and ends it.
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("hmidevices"))
            continue;
        // The models are empty elements: after each start only one token is
        // taken, so the first end tag met closes the list.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("hmidevice"))
                models.append(readModel(xml.attributes()));
            xml.readNext();
        }
    }
    return models;
}

void loadPanelModelCatalog()
{
    QFile file(installation::directory() + QLatin1String("/config/hmidevice.xml"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << QStringLiteral("The file %1 could not be opened.").arg(file.fileName());
        return;
    }
    panelModelCatalog = readPanelModelCatalog(&file);
}

const PanelModelInfo *findPanelModel(const QString &name)
{
    for (const PanelModelInfo &info : std::as_const(panelModelCatalog)) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}
