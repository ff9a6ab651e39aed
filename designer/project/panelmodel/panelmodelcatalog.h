#ifndef PANELMODELCATALOG_H
#define PANELMODELCATALOG_H

#include <QtCore/QList>
#include <QtCore/QString>

class QIODevice;

// One operator-panel model of the installation's catalogue
// "config/hmidevice.xml".
struct PanelModelInfo {
    QString name;          // shown to the user, stored as the project's panel model
    QString hminame;       // the type name that the panel reports over the network
    int screen_width = 0;  // pixels
    int screen_height = 0; // pixels
    bool has_cfcard = false;
    bool ladder = false;
    bool fbd = false;
    bool external_c = false;
    bool redundancy = false;
};

// The catalogue, in file order; filled once at start-up and unchanged after.
extern QList<PanelModelInfo> panelModelCatalog;

// Reads the installation's "config/hmidevice.xml" (installationdirectory.h)
// into panelModelCatalog. A file that cannot be opened only gives a warning,
// naming its full path, on the debug output and leaves the catalogue empty.
void loadPanelModelCatalog();

// The models described by a catalogue document: every empty "hmidevice"
// element inside an "hmidevices" element, anywhere in the document. Reading
// stops silently at an XML error; the models read before it are kept.
QList<PanelModelInfo> readPanelModelCatalog(QIODevice *device);

// The first catalogued model whose name equals `name` exactly, or null.
const PanelModelInfo *findPanelModel(const QString &name);

#endif // PANELMODELCATALOG_H
