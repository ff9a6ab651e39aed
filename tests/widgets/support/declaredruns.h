// Runs of a runtime class as the runtime core drives it (create, draw,
// changed, a click, a second draw and changed, then freed), in strict
// records: every property its class declares stored at exactly the
// declared type's width, and every property its blocks read by design
// without a declaration (undeclaredlist.h) given, when a block asks for
// it, at the width it is read as, each value ending where a page that
// cannot be read begins. A block that reads a value wider than its type
// dies of it. And each name read by design is checked to be read whole: a
// run that gives it a buffer one byte short must die of the read of its
// last byte, and where its value shows in what the block draws, a value
// differing only in its upper 16 bits must show too, so that a block
// reading it narrower than its type is found. Plain C++ over the
// runtime-core stand-in: the test of this machine and the runner on the
// panel run the same.
#ifndef DECLAREDRUNS_H
#define DECLAREDRUNS_H

#include "strictprobe.h"
#include "undeclaredlist.h"

#include "zqrun.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace declaredruns {

// The value sets of the properties: the fresh widget's values with the
// texts in their declared buffers, values whose every byte is 0x01, 0x81
// or 0xff, the fresh values with each text in a buffer of exactly its
// bytes, and, for a class whose blocks read some name by design only in a
// state a fresh widget is not in, the fresh values changed into that state
// (settings below).
enum Pattern { FreshDeclared, Bytes01, Bytes81, BytesFF, FreshExact, FreshEveryRead, Patterns };

inline const char *patternName(int pattern)
{
    static const char *const names[Patterns] = {"fresh values", "bytes 0x01", "bytes 0x81", "bytes 0xff",
                                                 "fresh values, exact texts", "fresh values, every name read"};
    return names[pattern];
}

inline bool freshValues(int pattern)
{
    return pattern == FreshDeclared || pattern == FreshExact || pattern == FreshEveryRead;
}

inline unsigned char fillByte(int pattern)
{
    static const unsigned char fill[Patterns] = {0, 0x01, 0x81, 0xff, 0, 0};
    return fill[pattern];
}

// The declared values that put a widget in the state where its blocks read
// every name they read by design: the X-Y curve offsets only the curves it
// draws, one in a fresh widget, all sixteen here.
struct Setting {
    const char *className;
    const char *name;
    const char *value;
};

inline const Setting *everyReadSetting(const std::string &className, const char *name = nullptr)
{
    static const Setting settings[] = {
        {"xycurve", "linenum", "16"},
    };
    for (const Setting &row : settings)
        if (className == row.className && (!name || std::strcmp(name, row.name) == 0))
            return &row;
    return nullptr;
}

// Whether the class runs with the pattern: every class with every pattern
// but the last, which only a class with settings has.
inline bool runsWith(const std::string &className, int pattern)
{
    return pattern != FreshEveryRead || everyReadSetting(className);
}

// The properties a class declares (its basic ones included), as the
// stand-in's table holds them.
inline std::vector<const zq_declared_prop_t *> declared(const std::string &className)
{
    std::vector<const zq_declared_prop_t *> rows;
    int count = 0;
    if (const zq_declared_prop_t *first = zq_declared_class(className.c_str(), &count))
        for (int i = 0; i < count; ++i)
            rows.push_back(first + i);
    return rows;
}

// The item a variable binding names, defined in the database with a type
// of the pattern, so that the block binds and reads it.
inline std::string boundItem(const zq_declared_prop_t *row, int pattern)
{
    const std::string item = std::string("v.") + row->name;
    static const int types[] = {HMIDB_FLOAT, HMIDB_UCHAR, HMIDB_DOUBLE, HMIDB_STRING};
    const int type = types[pattern & 3];
    zq_db_define(item.c_str(), type, 0);
    if (type == HMIDB_STRING)
        zq_db_set_text(item.c_str(), "1");
    else
        zq_db_set_double(item.c_str(), pattern == 2 ? -1.0 : 1.0);
    const float samples[3] = {1.0f, 50.0f, -7.5f};
    zq_datalog_add("log", item.c_str(), HMIDB_FLOAT, 4, samples, 3);
    return item;
}

// Stores the declared property: a fresh widget's value (or its setting for
// every name read), or one of the declared width whose every byte is 0x01,
// 0x81 or 0xff (a text: that many bytes of its buffer, all of it but the
// zero byte). A text's buffer is the declared one (when the text fits) for
// FreshDeclared, else exactly the text and its zero byte: in strict records
// it ends where a page that cannot be read begins.
inline bool store(hmi_widget_t *w, const std::string &className, const zq_declared_prop_t *row, int pattern)
{
    const int width = zq_type_width(row->type);
    if (width > 0) {
        const Setting *setting = pattern == FreshEveryRead ? everyReadSetting(className, row->name) : nullptr;
        if (freshValues(pattern))
            return zq_widget_set_property(w, row->name, row->type, setting ? setting->value : row->value, 0) !=
                   nullptr;
        const std::string bytes(size_t(width), char(fillByte(pattern)));
        return zq_widget_set_bytes(w, row->name, row->type, bytes.data(), width) != nullptr;
    }
    std::string text;
    if (row->kind == 3)
        text = boundItem(row, pattern);
    else if (row->kind == 1)
        text = "log";   // a choice held as text: a data log's name
    else if (freshValues(pattern))
        text = row->value;
    else
        text = std::string(size_t(row->length > 1 ? row->length : 64) - 1, char(fillByte(pattern)));
    const int exact = int(text.size()) + 1;
    const int length = pattern == FreshDeclared && row->length > exact ? row->length : exact;
    return zq_widget_set_property(w, row->name, row->type, text.c_str(), length) != nullptr;
}

// The values a name read by design holds for the fresh values: low; high,
// which differs from low only in its upper 16 bits; and other, which
// differs from high only in its lower 16 bits. A word: 2, 0x00010002 and
// 0x00010003 (a width of 2 or far more, a colour of another red); a
// number: 1, 100 and about 100.036 (0x3f800000, 0x42c80000, 0x42c81234).
// Each as the four bytes of its record, least significant first. The other
// patterns give the name their four bytes.
enum Value { Low, High, Other };

inline uint32_t listedWord(const undeclaredlist::Entry &entry, Value value)
{
    static const uint32_t words[3] = {0x00000002u, 0x00010002u, 0x00010003u};
    static const uint32_t numbers[3] = {0x3f800000u, 0x42c80000u, 0x42c81234u};
    return (std::strcmp(entry.type, "float") == 0 ? numbers : words)[value];
}

inline std::string listedBytes(const undeclaredlist::Entry &entry, int pattern, Value value)
{
    if (!freshValues(pattern))
        return std::string(4, char(fillByte(pattern)));
    const uint32_t word = listedWord(entry, value);
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((word >> (8 * i)) & 0xffu);
    return bytes;
}

// A name read by design given otherwise than its pattern's value in a run:
// another value, or a buffer of fewer bytes than its width (cut).
struct Change {
    std::string name;
    Value value = Low;
    int cut = 0;
};

// What one run of a class did: its drawing and call logs, and the names it
// asked for that the instance lacked.
struct Run {
    std::vector<std::string> drawn;
    std::vector<std::string> calls;
    std::set<std::string> asked;
};

namespace detail {

struct Source {
    std::string className;
    int pattern;
    const Change *change;
    std::set<std::string> *asked;
};

// Records each name asked for; a name read by design gets its value in a
// record of exactly its width (or, cut, of fewer bytes: a text buffer, the
// record's type word is no block's concern), the others none.
inline hmi_widget_prop_t *give(hmi_widget_t *w, const char *name, void *context)
{
    const Source *source = static_cast<const Source *>(context);
    source->asked->insert(name);
    const undeclaredlist::Entry *entry = undeclaredlist::find(source->className, name);
    if (!entry)
        return nullptr;
    const bool changed = source->change && source->change->name == name;
    const std::string bytes = listedBytes(*entry, source->pattern, changed ? source->change->value : Low);
    if (changed && source->change->cut > 0)
        return zq_widget_set_bytes(w, name, "string", bytes.data(), source->change->cut);
    return zq_widget_set_bytes(w, name, entry->type, bytes.data(), int(bytes.size()));
}

inline std::vector<std::string> lines(int log)
{
    std::vector<std::string> out;
    for (int i = 0; i < zq_trace_count(log); ++i) {
        char line[512];
        zq_trace_get(log, i, line, sizeof line);
        out.emplace_back(line);
    }
    return out;
}

} // namespace detail

// An instance of the class in strict records of the filling, with the
// pattern's values (change aside), through create, draw, changed, a click,
// a second draw and changed, then freed. Empty, or what went wrong.
inline std::string exercise(const std::string &className, const std::vector<const zq_declared_prop_t *> &rows,
                            int pattern, int filling, Run *run, const Change *change = nullptr)
{
    zq_reset();
    if (zq_strict_records(filling) != filling)
        return "no strict records of filling " + std::to_string(filling);
    zq_trace_enable(1);
    hmi_widget_t *w = zq_widget_new(className.c_str(), "w", zq_window("main"), 0, 0, 119, 79);
    if (!w)
        return "no instance of " + className;
    for (const zq_declared_prop_t *row : rows) {
        if (!store(w, className, row, pattern)) {
            zq_widget_free(w);
            return std::string("property ") + row->name + " not stored";
        }
    }
    run->asked.clear();
    detail::Source source{className, pattern, change, &run->asked};
    zq_trace_clear();
    zq_set_property_source(detail::give, &source);
    if (zq_widget_create(w)) {
        zq_widget_draw(w, nullptr);
        zq_widget_changed(w);
        zq_widget_event(w, "click", 5, 5);
        zq_widget_draw(w, nullptr);
        zq_widget_changed(w);
    }
    zq_set_property_source(nullptr, nullptr);
    zq_widget_free(w);
    run->drawn = detail::lines(ZQ_TRACE_DRAW);
    run->calls = detail::lines(ZQ_TRACE_CALL);
    zq_trace_enable(0);
    zq_strict_records(1);
    return {};
}

// How the class's blocks read the names they read by design, given the run
// of the pattern under the first filling: every such name the run asked
// for must be read whole. A run that gives it a buffer one byte short must
// die of the read of its last byte. And for the fresh values, where a run
// that gives it the other value draws or calls otherwise than the low
// value's (the name shows), so must the high value's: a block that reads
// the name narrower than 32 bits sees the low value in the high one. Each
// fault as a line.
inline std::vector<std::string> listedFaults(const std::string &className,
                                             const std::vector<const zq_declared_prop_t *> &rows, int pattern,
                                             const Run &base)
{
    std::vector<std::string> faults;
    const auto changed = [&](const Change &change, std::string *error) {
        Run run;
        *error = exercise(className, rows, pattern, 1, &run, &change);
        return run.drawn != base.drawn || run.calls != base.calls;
    };
    for (const undeclaredlist::Entry &entry : undeclaredlist::of(className)) {
        if (!base.asked.count(entry.name))
            continue;
        const std::string what = entry.name + " (" + entry.type + ")";
        // The bytes it reads: a buffer of n bytes faults when it reads more.
        const auto dies = [&](int bytes) {
            return strictprobe::diesOfRead([&] {
                Run ignored;
                const Change cut{entry.name, Low, bytes};
                exercise(className, rows, pattern, 1, &ignored, &cut);
            });
        };
        if (!dies(3)) {
            int read = 3;
            while (read > 1 && !dies(read - 1))
                --read;
            faults.push_back(what + ": reads at most " + std::to_string(read) + " of its 4 bytes");
        }
        if (!freshValues(pattern))
            continue;
        std::string error;
        const bool otherShows = changed(Change{entry.name, Other, 0}, &error);
        if (error.empty() && otherShows && !changed(Change{entry.name, High, 0}, &error) && error.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, ": drawn the same for 0x%08x and 0x%08x, otherwise for 0x%08x",
                          unsigned(listedWord(entry, Low)), unsigned(listedWord(entry, High)),
                          unsigned(listedWord(entry, Other)));
            faults.push_back(what + text);
        }
        if (!error.empty())
            faults.push_back(what + ": " + error);
    }
    return faults;
}

// The first line where two logs differ, of each.
inline std::string firstDifference(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const auto at = [i](const std::vector<std::string> &log) { return i < log.size() ? log[i] : "(end)"; };
    return "line " + std::to_string(i + 1) + " \"" + at(a) + "\" against \"" + at(b) + "\"";
}

// What runs of the class with the pattern, under each filling of the words
// a block may not use, show wrong: the names it asks for beyond those the
// instance has must be ones its class reads by design (undeclaredlist.h),
// each read whole (listedFaults); what it draws, calls and asks for must
// not depend on the filling. Each fault as a line.
inline std::vector<std::string> faults(const std::string &className,
                                       const std::vector<const zq_declared_prop_t *> &rows, int pattern)
{
    Run first, second;
    const std::string error = exercise(className, rows, pattern, 1, &first);
    if (!error.empty())
        return {error};
    const std::string again = exercise(className, rows, pattern, 2, &second);
    if (!again.empty())
        return {again};
    std::vector<std::string> out;
    std::string strays;
    for (const std::string &name : first.asked)
        if (!undeclaredlist::find(className, name))
            strays += " " + name;
    if (!strays.empty())
        out.push_back("asks for properties its class does not declare:" + strays);
    if (second.drawn != first.drawn)
        out.push_back("draws otherwise under the second filling: " + firstDifference(first.drawn, second.drawn));
    if (second.calls != first.calls)
        out.push_back("calls otherwise under the second filling: " + firstDifference(first.calls, second.calls));
    if (second.asked != first.asked)
        out.push_back("asks for other names under the second filling");
    const std::vector<std::string> listed = listedFaults(className, rows, pattern, first);
    out.insert(out.end(), listed.begin(), listed.end());
    return out;
}

// The names the class's blocks read by design that none of its runs asked
// for (under the first filling): a name on the list that no block reads,
// or one read only in a state no run puts the widget in, whose reading
// nothing above checks. Empty, or what went wrong.
inline std::string unasked(const std::string &className, const std::vector<const zq_declared_prop_t *> &rows,
                           std::vector<std::string> *names)
{
    std::set<std::string> asked;
    for (int pattern = 0; pattern < Patterns; ++pattern) {
        if (!runsWith(className, pattern))
            continue;
        Run run;
        const std::string error = exercise(className, rows, pattern, 1, &run);
        if (!error.empty())
            return error;
        asked.insert(run.asked.begin(), run.asked.end());
    }
    for (const undeclaredlist::Entry &entry : undeclaredlist::of(className))
        if (!asked.count(entry.name))
            names->push_back(entry.name);
    return {};
}

} // namespace declaredruns

#endif
