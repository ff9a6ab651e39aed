// The entry points of pm_keyboards' Chinese input, resolved from the
// loaded module.
#ifndef IMEAPI_H
#define IMEAPI_H

#include "pinyin.h"

#include <dlfcn.h>

// Every member starts null, and load() fills them by symbol name from an already opened module
// handle. Nothing here opens or closes that handle, so the pointers are usable only after load()
// has returned true and while the module stays loaded.
struct ImeApi {
    int (*init)(void) = nullptr;
    int (*done)(void) = nullptr;
    uintptr_t (*setTarget)(uintptr_t) = nullptr;
    void (*setArea)(int, int, int, int) = nullptr;
    void (*drawArea)(void *) = nullptr;
    int (*sendChar)(int) = nullptr;
    int (*mouseDown)(int, int) = nullptr;
    int (*initPinyin)(const char *, pinyin_module_t *) = nullptr;
    int (*cleanupPinyin)(const char *, pinyin_module_t *) = nullptr;
    void (*filter)(pinyin_module_t *, int, void *) = nullptr;
    void (*resetPinyin)(pinyin_module_t *) = nullptr;
    void (*setUserFile)(const char *) = nullptr;
    // Pinyin_Module is looked up as data, so this holds the address of the object inside the
    // module.
    pinyin_module_t *module = nullptr;

    // F is deduced from the member passed in, so the symbol is cast to that member's own type.
    // dlsym knows only names and cannot detect a differing signature.
    template <class F>
    static bool resolve(void *handle, const char *name, F &out)
    {
        out = reinterpret_cast<F>(dlsym(handle, name));
        return out != nullptr;
    }

    // The chain stops at the first name that is missing, leaving the later members as they were.
    // After false the table may be partly filled.
    bool load(void *handle)
    {
        return resolve(handle, "hz_input_init", init) && resolve(handle, "hz_input_done", done)
            && resolve(handle, "hz_input_set_target_win", setTarget)
            && resolve(handle, "hz_input_set_draw_area", setArea) && resolve(handle, "hz_input_draw_area", drawArea)
            && resolve(handle, "hz_input_send_char", sendChar) && resolve(handle, "hz_input_mouse_down", mouseDown)
            && resolve(handle, "InitPinyinInput", initPinyin) && resolve(handle, "PinyinInputCleanup", cleanupPinyin)
            && resolve(handle, "Pinyin_HZFilter", filter) && resolve(handle, "ResetPinyinInput", resetPinyin)
            && resolve(handle, "pinyin_set_user_phrase_file", setUserFile)
            && resolve(handle, "Pinyin_Module", module);
    }
};

#endif
