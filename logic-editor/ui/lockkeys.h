// The state of the keyboard's lock keys, as the status bar shows it.
#ifndef LOCKKEYS_H
#define LOCKKEYS_H

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys &o) const { return caps == o.caps && num == o.num && scroll == o.scroll; }
};

// The indicators of the X server the program shows its windows on; false
// (all off) without one, as on the offscreen platform.
bool ReadX11LockKeys(LockKeys &keys);

#endif
