/*
 * Declares the properties of a file list once, in the constructor, and paints a fixed picture of
 * the list in the designer. Both property hooks answer false for each name, so the widget handles
 * no property's storage itself.
 */
#include "filelist.h"

#include "guibridge.h"

#include <QtGui/QPainter>

filelist::filelist(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("File list");
    const QStringList locations{tr("Internal Flash User Data"), tr("Storage Card User Data"),
                                tr("Internal Flash Historical Data"), tr("Storage Card Historical Data"),
                                tr("USB Flash Drive")};
    addProperty(QStringLiteral("rows"), tr("Number of Rows"), group, QStringLiteral("ulong"), 50, true);
    addVarProperty(QStringLiteral("redrawvar"), tr("Redrawing Variable"), group, QString(), true);
    // The last two numbers are the 0 beside the list and the chosen position. Position 1 makes
    // "Storage Card User Data" the default, so the order of `locations` decides what a stored
    // index means.
    addProperty(QStringLiteral("filepath"), tr("File Location"), group, QStringLiteral("char"), locations, 0, 1, true);
    addProperty(QStringLiteral("filematch"), tr("List File"), group, QStringLiteral("string"), QStringLiteral("*"),
                true);
    addVarProperty(QStringLiteral("filevar"), tr("File Name Variable"), group, QString(), true);
    addProperty(QStringLiteral("itemheight"), tr("List Item Height"), group, QStringLiteral("ulong"), 0, true);
}

bool filelist::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool filelist::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

// A frame with a title band; it shows no files and follows no property.
void filelist::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _qt_gui_desc_t desc = {this, &painter};
    const int w = width(), h = height();
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t band = {240, 240, 220};
    hmi_gui_rectangle(&desc, 0, 0, w - 2, h - 2, &black, &white);
    // The band starts one pixel inside the frame and ends one pixel before it: at width 200 the
    // frame ends at x 198, the band at 197.
    hmi_gui_rectangle(&desc, 1, 1, w - 3, 18, &white, &band);
    hmi_gui_text(&desc, 3, 3, w - 18, 15, "File Names", 11, &black, 1);
}
