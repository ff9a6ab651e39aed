// The images of the logic editor: the program icon, the button icons of the
// dialogs, the image strips of the program tree and of the toolbox, and the
// tool bar images. They are drawn, not loaded.
#ifndef LADDERRESOURCES_H
#define LADDERRESOURCES_H

#include <QIcon>
#include <QPixmap>
#include <QString>

// Registers the icons 128 (program), 150 (cancel), 151 (OK) and 152
// (browse) with the resources of the image buttons; done once.
void RegisterLadderResources();

QPixmap ProgramIcon();
// Image i of the 16 x 16 strip of the program tree (resource 141).
QIcon TreeImage(int index);
// Image i of the toolbox strip (resource 131), one per tool button.
QIcon ToolboxImage(int index);
// Tool bar image by its command name: "new", "open", "save", "cut", "undo",
// "copy", "paste", "print", "about".
QIcon ToolbarImage(const QString &name);

#endif
