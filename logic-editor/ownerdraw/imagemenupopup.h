// Shows a pop-up of a CImageMenu tree as a toolkit menu whose items the
// CImageMenu measures and paints itself.
#ifndef IMAGEMENUPOPUP_H
#define IMAGEMENUPOPUP_H

#include "winmenu.h"

#include <QPoint>

#include <cstdint>

class QMenu;
class QWidget;

// Builds the toolkit menu of a pop-up handle (sub-menus included); a chosen
// owner-drawn item stores its command in chosen. Owned by the caller.
QMenu *BuildImageMenu(winmenu::HMENU popup, uint32_t *chosen, QWidget *parent);
// Tracks the pop-up at a screen point; the chosen command, or 0.
uint32_t TrackImageMenu(winmenu::HMENU popup, const QPoint &screenPoint, QWidget *parent);

#endif
