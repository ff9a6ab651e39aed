#ifndef RUNTIMEITEMS_H
#define RUNTIMEITEMS_H

// The items of the panel runtime's system databases that the runtime's own
// blocks reach by name, with the type whose width and sign are those the
// blocks read and write them with: the system windows' functions
// (runtime-support/syswindows), the clocks (widgets/meters/common) and the
// keyboards (widgets/meters/keyboards). The installed "conffile/rtdb.xml"
// must hold each of them, and nothing else.

namespace runtimeitems {

enum Reader {
    SystemWindows = 1,
    Clocks = 2,
    Keyboards = 4
};

struct Item {
    const char *name;   // database, a full stop, the item
    const char *type;   // the type keyword
    const char *length; // the length text: the type's width, or a text's buffer with its NUL
    int readers;        // Reader flags
};

// clang-format off
inline constexpr Item items[] = {
    // 32-bit signed: 0 Chinese, 1 English; other values show no language.
    { "system.LanguageID", "long", "4", SystemWindows },
    // 32-bit count of seconds, turned into text by datetime2str (unsigned).
    { "system.CurDateTime", "ulong", "4", SystemWindows },
    // The clock the set-time window copies: a 16-bit year, bytes for the rest.
    { "system.Year", "ushort", "2", SystemWindows },
    { "system.Month", "uchar", "1", SystemWindows },
    { "system.Day", "uchar", "1", SystemWindows },
    { "system.Hour", "uchar", "1", SystemWindows | Clocks },
    { "system.Minute", "uchar", "1", SystemWindows | Clocks },
    { "system.Second", "uchar", "1", SystemWindows | Clocks },

    // Edited in the set-time window: the year 2000 to 2100, the others 0 to 59 at most.
    { "hmi_system_set.Year_set", "ushort", "2", SystemWindows },
    { "hmi_system_set.Month_set", "uchar", "1", SystemWindows },
    { "hmi_system_set.Day_set", "uchar", "1", SystemWindows },
    { "hmi_system_set.Hour_set", "uchar", "1", SystemWindows },
    { "hmi_system_set.Minute_set", "uchar", "1", SystemWindows },
    { "hmi_system_set.Second_set", "uchar", "1", SystemWindows },
    // Read as 32 bits and set together with system.LanguageID.
    { "hmi_system_set.DefaultLanguageID", "long", "4", SystemWindows },
    { "hmi_system_set.brightness", "uchar", "1", SystemWindows },
    { "hmi_system_set.brightness_mem", "uchar", "1", SystemWindows },
    // Seconds, 0 for none.
    { "hmi_system_set.blankdelaysec", "ulong", "4", SystemWindows },
    { "hmi_system_set.blankdelaysec_mem", "ulong", "4", SystemWindows },
    { "hmi_system_set.com2_is_rs232", "uchar", "1", SystemWindows },
    { "hmi_system_set.com3_is_rs232", "uchar", "1", SystemWindows },
    { "hmi_system_set.com4_is_rs232", "uchar", "1", SystemWindows },
    { "hmi_system_set.com5_is_rs232", "uchar", "1", SystemWindows },
    { "hmi_system_set.com2_is_rs232_mem", "uchar", "1", SystemWindows },
    { "hmi_system_set.com3_is_rs232_mem", "uchar", "1", SystemWindows },
    { "hmi_system_set.com4_is_rs232_mem", "uchar", "1", SystemWindows },
    { "hmi_system_set.com5_is_rs232_mem", "uchar", "1", SystemWindows },
    // Shown in buffers of at most 32 bytes.
    { "hmi_system_set.eth0_mac", "string", "32", SystemWindows },
    { "hmi_system_set.eth1_mac", "string", "32", SystemWindows },
    { "hmi_system_set.link_timeout_wnd_on", "uchar", "1", SystemWindows },
    // 16-bit signed: an x of -1 leaves the window where it is.
    { "hmi_system_set.link_timeout_wnd_x", "short", "2", SystemWindows },
    { "hmi_system_set.link_timeout_wnd_y", "short", "2", SystemWindows },
    // Messages of at most 63 bytes and their NUL.
    { "hmi_system_set.link_timeout_text", "string", "64", SystemWindows },
    // Holds a system.CurDateTime count.
    { "hmi_system_set.show_sys_wnd_timer", "ulong", "4", SystemWindows },
    { "hmi_system_set.show_sys_wnd1", "uchar", "1", SystemWindows },
    { "hmi_system_set.show_sys_wnd2", "uchar", "1", SystemWindows },
    { "hmi_system_set.show_sys_wnd3", "uchar", "1", SystemWindows },
    // Units of 1024 bytes, compared as unsigned 32-bit values.
    { "hmi_system_set.flash_free_disk_space", "ulong", "4", SystemWindows },
    { "hmi_system_set.cf_free_disk_space", "ulong", "4", SystemWindows },
    { "hmi_system_set.low_space_wnd_on", "uchar", "1", SystemWindows },
    { "hmi_system_set.low_space_text", "string", "64", SystemWindows },

    // At most 99 bytes and the NUL.
    { "syskeyboard.Prompt", "string", "100", Keyboards },
    // One byte, read unsigned.
    { "syskeyboard.PasswordChar", "uchar", "1", Keyboards },
    // 32-bit floats.
    { "syskeyboard.NumberMinValue", "float", "4", Keyboards },
    { "syskeyboard.NumberMaxValue", "float", "4", Keyboards },
    // The entered text, at most 99 bytes and the NUL.
    { "syskeyboard.KeyboardBuffer", "string", "100", Keyboards },
    // One byte: 1 after an accepted Enter, 0 after Esc.
    { "syskeyboard.IsEnterPressed", "uchar", "1", Keyboards },
};
// clang-format on

} // namespace runtimeitems

#endif // RUNTIMEITEMS_H
