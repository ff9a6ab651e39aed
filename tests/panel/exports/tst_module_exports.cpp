// Every module exports what the runtime core and the loaders look for, and
// nothing of its inner workings: the dynamic symbol table of each built
// panel module, driver module and widget plug-in against its list.
#include "elfsyms.h"

#include <QDir>
#include <QTest>

#include <cstring>
#include <set>
#include <string>

namespace {

// With the variable unset the result is empty and paths built from it start at the root, so the
// existence check or the plug-in count fails instead of the test passing on nothing.
QString binDir()
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR"));
}

// Turned into a QStringList because QCOMPARE then reports the first index that differs, along with
// both values.
QStringList names(const std::vector<std::string> &v)
{
    QStringList out;
    for (const std::string &s : v)
        out << QString::fromStdString(s);
    return out;
}

// Symbols the linker defines in every shared object, and the address
// sanitizer's markers of exported data.
bool linkerSymbol(const std::string &n)
{
    static const std::set<std::string> s = {"_edata", "_end", "__bss_start", "_init", "_fini"};
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // linker's names are compared whole, the sanitizer's by prefix because the rest of the name
    // varies.
    return s.count(n) != 0 || n.rfind("__odr_asan", 0) == 0;
}

// What a C++ plug-in cannot help exporting: the type information and the
// inline members of the toolkit's and the suite's exported classes (all
// named Q...), which its headers give default visibility.
bool toolkitSymbol(const std::string &n)
{
    // Stays 0 while no prefix has matched. No prefix is empty, so 0 can't be mistaken for a match.
    size_t start = 0;
    // _ZNK has to be tried before _ZN, which is also a prefix of it. The other way round, start
    // would point at the K, no digit would follow and const members of toolkit classes would be
    // refused.
    for (const char *prefix : {"_ZTI", "_ZTS", "_ZTV", "_ZNK", "_ZN"})
        if (n.rfind(prefix, 0) == 0) {
            start = std::strlen(prefix);
            break;
        }
    if (start == 0)
        return false;
    // A mangled name gives the length of an identifier in decimal and then the identifier. For
    // _ZTV7QObject, start is 4, the loop steps over the 7 and at becomes 5, where the Q stands, so
    // the symbol is accepted. _ZTV5Light stops at an L and is refused.
    size_t at = start;
    while (at < n.size() && n[at] >= '0' && n[at] <= '9')
        ++at;
    // At least one digit is required, so a symbol whose prefix is followed by something other than
    // a length is refused. The size check covers a name that ends in its digits.
    return at > start && at < n.size() && n[at] == 'Q';
}

std::vector<std::string> exportsOf(const QString &path, bool *ok)
{
    // The list means something only when ok comes back true, so callers test ok before they look
    // at the names. Otherwise an unreadable module would show up as one with missing exports.
    const elfsyms::Info info = elfsyms::read(path.toStdString());
    *ok = info.ok;
    std::vector<std::string> out;
    // Filters without sorting: the names keep the order in which the reader delivers them.
    for (const std::string &n : info.exports)
        if (!linkerSymbol(n))
            out.push_back(n);
    return out;
}

} // namespace

// Two degrees of strictness: panel and driver modules must match a fixed list exactly, while
// widget plug-ins must have a common set and may add names of a few permitted kinds.
class TestModuleExports : public QObject
{
    Q_OBJECT

private slots:
    void panelAndDriverModules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // Each row is the complete export list in byte order, since the comparison is positional.
        // Capitals come before lower case, gui_switch10 before gui_switch2, and light7_init before
        // light_init because digits precede the underscore. A routine that is added, renamed or
        // made static needs its row changed too.
        const struct {
            const char *file;
            std::vector<std::string> exports;
        } rows[] = {
        {"panel/pm_circlecurve.so", {"CircleCurve_init", "gui_CircleCurve", "gui_CircleCurve_draw_background", "module_exit", "module_init"}},
        {"panel/pm_clocks.so", {"clock2_init", "gui_clock1", "gui_clock2", "gui_cross", "gui_digitledunit", "gui_get_polygon_point1", "gui_get_polygon_point2", "gui_get_polygon_point3", "gui_get_polygon_point4", "gui_get_polygon_point5", "gui_get_polygon_point6", "gui_get_polygon_point7", "module_exit", "module_init"}},
        {"panel/pm_conveyor.so", {"gui_transport1", "module_exit", "module_init"}},
        {"panel/pm_flowpipes.so", {"gui_lineflowpipe1", "gui_lineflowpipe2", "module_exit", "module_init"}},
        {"panel/pm_keyboards.so", {"InitPinyinInput", "PinyinInputCleanup", "Pinyin_HZFilter", "Pinyin_Module", "RefreshPYInputArea", "ResetPinyinInput", "gui_draw_3D_frame", "gui_numkeyboard", "gui_textkeyboard", "gui_textkeyboard_thumb", "hz_input_done", "hz_input_draw_area", "hz_input_init", "hz_input_mouse_down", "hz_input_send_char", "hz_input_set_draw_area", "hz_input_set_target_win", "keyboard_create_editbox", "keyboard_redraw_editbox", "module_exit", "module_init", "numkeyboard_init", "outchar", "pinyin_record_size", "pinyin_set_user_phrase_file", "textkeyboard_init", "writemsg"}},
        {"panel/pm_lights.so", {"gui_get_polygon_point", "gui_light1", "gui_light2", "gui_light3", "gui_light4", "gui_light6", "gui_light7", "light2_init", "light3_init", "light4_init", "light6_init", "light7_init", "light_init", "module_exit", "module_init"}},
        {"panel/pm_meters.so", {"circleMeter_init", "gui_circleMeter", "gui_circleMeterdarw", "gui_fillarc", "gui_scale", "meter_restore_area", "meter_save_area", "module_exit", "module_init", "scale_init"}},
        {"panel/pm_motors.so", {"gui_motor1", "gui_motor2", "module_exit", "module_init", "motor2_init", "motor_init"}},
        {"panel/pm_pipes.so", {"cross2_init", "cross3_init", "cross4_init", "cross5_init", "cross6_init", "cross7_init", "cross8_init", "gui_cross", "gui_cross2", "gui_cross3", "gui_cross4", "gui_cross5", "gui_cross6", "gui_cross7", "gui_cross8", "module_exit", "module_init"}},
        {"panel/pm_process.so", {"gui_guides", "gui_hoisting", "gui_usrcar1", "guides_init", "hmicar_init", "hoisting_init", "module_exit", "module_init"}},
        {"panel/pm_pumps.so", {"gui_pump1", "gui_pump2", "gui_pump3", "gui_pump4", "module_exit", "module_init", "pump1_init", "pump2_init", "pump3_init", "pump4_init"}},
        {"panel/pm_reactors.so", {"gui_reactor1", "gui_reactor2", "gui_reactor3", "gui_reactor4", "gui_reactor5", "module_exit", "module_init", "reactor1_init", "reactor2_init", "reactor3_init", "reactor4_init", "reactor5_init"}},
        {"panel/pm_switches.so", {"gui_get_polygon_point1", "gui_get_polygon_point2", "gui_get_polygon_point3", "gui_get_polygon_point4", "gui_get_triangle_point", "gui_get_triangle_point5", "gui_get_triangle_point6", "gui_get_triangle_point7", "gui_get_triangle_point8", "gui_get_triangle_point9", "gui_switch1", "gui_switch10", "gui_switch11", "gui_switch12", "gui_switch13", "gui_switch14", "gui_switch15", "gui_switch16", "gui_switch17", "gui_switch18", "gui_switch19", "gui_switch2", "gui_switch3", "gui_switch4", "gui_switch5", "gui_switch6", "gui_switch7", "gui_switch8", "gui_switch9", "module_exit", "module_init", "switch10_init", "switch11_init", "switch12_init", "switch13_init", "switch14_init", "switch15_init", "switch16_init", "switch17_init", "switch18_init", "switch19_init", "switch5_init", "switch6_init", "switch7_init", "switch8_init", "switch9_init", "switch_init"}},
        {"panel/pm_valves.so", {"gui_valve1", "gui_valve2", "gui_valve3", "gui_valve4", "module_exit", "module_init", "valve2_init", "valve3_init", "valve4_init", "valve_init"}},
        {"modules/drv_lg_cnet.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_lg_loader.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_melsec_fx1n.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_melsec_fx2n.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_melsec_q01.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_melsec_q02.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_memobus.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_mewtocol.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/drv_omron_hostlink.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"modules/pm_drv_fins.so", {"FINS_ids", "FINS_read_bits", "FINS_read_word", "FINS_write_bits", "FINS_write_espical_bits", "FINS_write_word", "io_device_get_driver", "module_exit", "module_init"}},
        {"modules/pm_drv_memobus.so", {"cp316h_read_bit_data", "cp316h_read_u16_data", "cp316h_read_u32_data", "cp316h_write_bit_data", "cp316h_write_u16_data", "cp316h_write_u32_data", "drv_memobus_ids", "io_device_get_driver", "modbus_check_crc", "modbus_crc_done", "modbus_crc_init", "modbus_crc_write", "module_exit", "module_init"}},
        {"modules/vorda.so", {"io_device_get_driver", "module_exit", "module_init"}},
        {"libpm_syswindows.so", {"event_funcs", "hmi_widget_get_dyn_prop_func", "hmi_widget_get_event_func", "hmi_widget_get_func", "prop_funcs", "syswindows_is_panel_build", "syswindows_set_fs_stat"}},
        };
        // The file serves both as the row's tag in the test output and as the path below the
        // binary directory.
        for (const auto &r : rows)
            QTest::newRow(r.file) << QString::fromLatin1(r.file) << names(r.exports);
    }

    void panelAndDriverModules()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        const QString path = binDir() + QLatin1Char('/') + file;
        // Checked apart from reading, so that a module that was never built is reported by its
        // path.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        bool ok = false;
        const QStringList got = names(exportsOf(path, &ok));
        // Has to precede the comparison, because the names are of no use after a failed read.
        QVERIFY(ok);
        // Fails on a surplus name as well as a missing one, which is how a helper that slips into
        // the dynamic symbol table gets noticed.
        QCOMPARE(got, expected);
    }

    // Every widget plug-in, whatever its family, exports the frame's
    // functions; anything else it exports is a runtime routine (gui_...) or
    // a class registrar (..._init).
    void widgetPlugins()
    {
        const QStringList plugins = QDir(binDir() + QStringLiteral("/modules"))
                                        .entryList({QStringLiteral("wp_*.so")}, QDir::Files, QDir::Name);
        // A wrong or missing directory yields an empty list, and the loop below would then pass
        // without checking anything. At least 51 plug-ins have to be found.
        QVERIFY(plugins.size() > 50);
        // The module entry points and the functions through which Qt's plug-in loader finds the
        // instance and its metadata. A change in what Qt's plug-in macros export has to be
        // followed here.
        const std::set<std::string> frame = {"module_exit", "module_init", "qt_plugin_instance",
                                             "qt_plugin_query_metadata_v2", "qt_plugin_query_verification_data"};
        for (const QString &plugin : plugins) {
            bool ok = false;
            const std::vector<std::string> got = exportsOf(binDir() + QStringLiteral("/modules/") + plugin, &ok);
            QVERIFY2(ok, qPrintable(plugin));
            // A set, because only presence matters here, unlike the ordered comparison for the
            // modules above.
            const std::set<std::string> have(got.begin(), got.end());
            // First direction: nothing of the frame may be absent. The loop after it takes the
            // other direction, that nothing unaccounted for is present.
            for (const std::string &f : frame)
                QVERIFY2(have.count(f), qPrintable(plugin + QStringLiteral(" lacks ") + QString::fromStdString(f)));
            for (const std::string &n : got) {
                // The length test comes first, so size() - 5 can't wrap around for short names,
                // and it demands at least one character before the suffix. For light_init, size
                // 10, the comparison starts at index 5 and finds _init.
                const bool routine = n.rfind("gui_", 0) == 0 || (n.size() > 5 && n.compare(n.size() - 5, 5, "_init") == 0);
                // One of the three reasons is enough for a name. The message gives plug-in and
                // symbol, since this test has no rows to tell the plug-ins apart.
                QVERIFY2(frame.count(n) || routine || toolkitSymbol(n),
                         qPrintable(plugin + QStringLiteral(" exports ") + QString::fromStdString(n)));
            }
        }
    }
};

QTEST_MAIN(TestModuleExports)
#include "tst_module_exports.moc"
