// The GUI library a keyboard build types into, as the keyboard tests see
// it: the Windows edit window of the plug-ins or the panel GUI library's
// edit control of pm_keyboards. Each test program links one of the two.
#ifndef KBHOST_H
#define KBHOST_H

#include <QByteArrayList>
#include <QString>

#include <cstdint>

namespace kbhost {

// True for the panel build.
bool panel();
// Loads the library or module that registers "numkeyboard" and
// "textkeyboard"; null and the reason when that fails.
void *load(QString *error);
void unload(void *module);
// Forgets every window, message and message box.
void reset();

int editCount();
uintptr_t edit(int i);
QByteArray text(uintptr_t edit);
int caret(uintptr_t edit);
int passwordChar(uintptr_t edit);
bool visible(uintptr_t edit);
bool hasFocus(uintptr_t edit);
bool hasFont(uintptr_t edit);
uintptr_t parent(uintptr_t edit);
int id(uintptr_t edit);
// x, y, width, height.
QList<int> box(uintptr_t edit);
// The message boxes shown: "text|caption|style|owner" (owner "edit" when
// the edit box owns it).
QByteArrayList messageBoxes();
void setHostVisible(void *host, bool shown);

} // namespace kbhost

#endif
