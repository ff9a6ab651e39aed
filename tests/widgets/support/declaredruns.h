// Runs of a runtime class as the runtime core drives it (create, draw,
// changed, a click, a second draw and changed, then freed), in strict
// records: every property its class declares stored at exactly the
// declared type's width, and every property its blocks read by design
// without a declaration (undeclaredlist.h) given, when a block asks for
// it, at the width it is read as, each value ending where a page that
// cannot be read begins. A block that reads a value wider than its type
// dies of it. And each number a block looks up, declared or read by
// design, is checked to be read whole: a run that leaves out its last byte
// must see a block reach for it wherever a run that leaves out all of it
// sees a block read it. Each name read by design is checked by its value
// too: where it shows in what the block draws, values that differ only in
// its upper or only in its lower 16 bits must show apart, and a number
// must show the same for zero and negative zero, so that a block reading
// part of it, or a number as anything but a single-precision number, is
// found. Plain C++ over the runtime-core stand-in: the test of this
// machine and the runner on the panel run the same.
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
inline hmi_widget_prop_t *store(hmi_widget_t *w, const std::string &className, const zq_declared_prop_t *row,
                                int pattern)
{
    const int width = zq_type_width(row->type);
    if (width > 0) {
        const Setting *setting = pattern == FreshEveryRead ? everyReadSetting(className, row->name) : nullptr;
        if (freshValues(pattern))
            return zq_widget_set_property(w, row->name, row->type, setting ? setting->value : row->value, 0);
        const std::string bytes(size_t(width), char(fillByte(pattern)));
        return zq_widget_set_bytes(w, row->name, row->type, bytes.data(), width);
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
    return zq_widget_set_property(w, row->name, row->type, text.c_str(), length);
}

// The values a name read by design is given. A word: low 2, high
// 0x00010002, which differs from low only in its upper 16 bits, and other
// 3, which differs from low only in its lower 16 bits (a width of 2, of
// far more or of 3; a colour of another red or another blue). A block
// that reads the word whole tells all three apart wherever the name shows
// in what it draws; one that reads only its lower half takes high for
// low, one that reads only its upper half other for low. A number: 1, 20
// and -10 (0x3f800000, 0x41a00000, 0xc1200000), and zero and negative
// zero (0x00000000, 0x80000000), the same number to a block that reads it
// as one and two others to any other reading. Each as the four bytes of
// its record, least significant first. The other patterns give the name
// their four bytes.
enum Value { Low, High, Other, Zero, NegativeZero, Values };

inline bool isNumber(const undeclaredlist::Entry &entry)
{
    return std::strcmp(entry.type, "float") == 0;
}

inline uint32_t listedWord(const undeclaredlist::Entry &entry, Value value)
{
    static const uint32_t words[Values] = {0x00000002u, 0x00010002u, 0x00000003u, 0u, 0u};
    static const uint32_t numbers[Values] = {0x3f800000u, 0x41a00000u, 0xc1200000u, 0x00000000u, 0x80000000u};
    return (isNumber(entry) ? numbers : words)[value];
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

// Cuts the record of a number of width bytes (at most 8), made under
// strict records, to its first `left` bytes: they move to the end of its
// storage, where the unreadable page begins, and the value pointer with
// them; that page stands for the bytes missing (a wire of wires). The
// wire's number, or -1 when the record stays whole.
inline int cutRecord(hmi_widget_prop_t *prop, int width, int left, strictprobe::Tripwires &wires)
{
    if (!prop || width < 1 || width > 8 || left < 0 || left >= width)
        return -1;
    auto *value = static_cast<unsigned char *>(prop->value);
    unsigned char whole[8];
    std::memcpy(whole, value, size_t(width));
    std::memmove(value + (width - left), value, size_t(left));
    prop->value = value + (width - left);
    return wires.add(value + width, whole + left, size_t(width - left));
}

// A name read by design given another value than its pattern's in a run.
struct Change {
    std::string name;
    Value value = Low;
};

// Numbers (declared or read by design) whose records lack the last bytes
// of their values in a run: the bytes left of each lie just before a page
// that cannot be read, which stands for the rest of them. The first access
// to that page makes it hold them (strictprobe::Tripwires): the run goes
// on as with the whole value and tells which of the numbers a block read
// past what was left.
struct Cut {
    std::set<std::string> names;
    int left = -1;   // the bytes of each left; -1 all but its last
};

// What one run of a class did: its drawing and call logs, the names it
// asked for that the instance lacked, and the numbers cut whose missing
// bytes it reached.
struct Run {
    std::vector<std::string> drawn;
    std::vector<std::string> calls;
    std::set<std::string> asked;
    std::set<std::string> reached;
};

namespace detail {

struct Source {
    std::string className;
    int pattern;
    const Change *change;
    const Cut *cut;
    std::set<std::string> *asked;
    const std::vector<const zq_declared_prop_t *> *onDemand;   // declared numbers not stored in advance
    strictprobe::Tripwires *wires;
    std::vector<std::pair<std::string, int>> *wired;   // each number cut and its page
};

// Cuts the number's record when the run cuts it (cutRecord).
inline hmi_widget_prop_t *cut(hmi_widget_prop_t *prop, const char *name, int width, const Source &source)
{
    if (!prop || !source.cut || !source.cut->names.count(name))
        return prop;
    const int left = source.cut->left < 0 ? width - 1 : source.cut->left;
    source.wired->emplace_back(name, cutRecord(prop, width, left, *source.wires));
    return prop;
}

inline hmi_widget_prop_t *store(hmi_widget_t *w, const Source &source, const zq_declared_prop_t *row)
{
    return cut(declaredruns::store(w, source.className, row, source.pattern), row->name, zq_type_width(row->type),
               source);
}

// Records each name asked for; a name read by design gets its value in a
// record of exactly its width, a declared number not stored in advance its
// pattern's value (each cut when the run cuts it), the others none.
inline hmi_widget_prop_t *give(hmi_widget_t *w, const char *name, void *context)
{
    const Source *source = static_cast<const Source *>(context);
    source->asked->insert(name);
    if (source->onDemand) {
        for (const zq_declared_prop_t *row : *source->onDemand)
            if (std::strcmp(row->name, name) == 0)
                return store(w, *source, row);
    }
    const undeclaredlist::Entry *entry = undeclaredlist::find(source->className, name);
    if (!entry)
        return nullptr;
    const bool changed = source->change && source->change->name == name;
    const std::string bytes = listedBytes(*entry, source->pattern, changed ? source->change->value : Low);
    return cut(zq_widget_set_bytes(w, name, entry->type, bytes.data(), int(bytes.size())), name, int(bytes.size()),
               *source);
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

// How a run is made: the declared numbers stored in advance (the runtime
// core's way), or each given only when a block asks for it, so that the
// run's asked names tell which of them the blocks look up.
enum Storing { InAdvance, OnDemand };

// An instance of the class in strict records of the filling, with the
// pattern's values (change and cut aside), through create, draw, changed,
// a click, a second draw and changed, then freed. Empty, or what went
// wrong.
inline std::string exercise(const std::string &className, const std::vector<const zq_declared_prop_t *> &rows,
                            int pattern, int filling, Run *run, const Change *change = nullptr,
                            const Cut *cut = nullptr, Storing storing = InAdvance)
{
    zq_reset();
    if (zq_strict_records(filling) != filling)
        return "no strict records of filling " + std::to_string(filling);
    zq_trace_enable(1);
    hmi_widget_t *w = zq_widget_new(className.c_str(), "w", zq_window("main"), 0, 0, 119, 79);
    if (!w)
        return "no instance of " + className;
    std::vector<const zq_declared_prop_t *> onDemand;
    strictprobe::Tripwires wires;
    std::vector<std::pair<std::string, int>> wired;
    run->asked.clear();
    run->reached.clear();
    detail::Source source{className, pattern, change, cut, &run->asked, nullptr, &wires, &wired};
    for (const zq_declared_prop_t *row : rows) {
        if (storing == OnDemand && zq_type_width(row->type) > 0) {
            onDemand.push_back(row);
            continue;
        }
        if (!detail::store(w, source, row)) {
            zq_widget_free(w);
            return std::string("property ") + row->name + " not stored";
        }
    }
    if (storing == OnDemand)
        source.onDemand = &onDemand;
    zq_trace_clear();
    zq_set_property_source(detail::give, &source);
    wires.watch([w] {
        if (zq_widget_create(w)) {
            zq_widget_draw(w, nullptr);
            zq_widget_changed(w);
            zq_widget_event(w, "click", 5, 5);
            zq_widget_draw(w, nullptr);
            zq_widget_changed(w);
        }
    });
    zq_set_property_source(nullptr, nullptr);
    for (const auto &[name, wire] : wired)
        if (wires.reached(wire))
            run->reached.insert(name);
    zq_widget_free(w);
    run->drawn = detail::lines(ZQ_TRACE_DRAW);
    run->calls = detail::lines(ZQ_TRACE_CALL);
    zq_trace_enable(0);
    zq_strict_records(1);
    return {};
}

// How the class's blocks read the numbers they look up, with the pattern's
// values: those of more than one byte it declares and those read by
// design. Each that a run asks for must be read whole where it is read: a
// run that cuts each of them to all but its last byte must reach the last
// byte of every one that a run which cuts them to nothing reaches at all.
// Each fault as a line, with how many bytes the blocks read.
inline std::vector<std::string> shortReads(const std::string &className,
                                           const std::vector<const zq_declared_prop_t *> &rows, int pattern)
{
    Run lookups;
    std::string error = exercise(className, rows, pattern, 1, &lookups, nullptr, nullptr, OnDemand);
    if (!error.empty())
        return {error};
    std::vector<std::pair<std::string, std::string>> numbers;   // name, type word
    for (const zq_declared_prop_t *row : rows)
        if (zq_type_width(row->type) > 1 && lookups.asked.count(row->name))
            numbers.emplace_back(row->name, row->type);
    for (const undeclaredlist::Entry &entry : undeclaredlist::of(className))
        if (lookups.asked.count(entry.name))
            numbers.emplace_back(entry.name, entry.type);
    const auto reached = [&](const std::set<std::string> &names, int left, std::set<std::string> *out) {
        Run run;
        const Cut cut{names, left};
        error = exercise(className, rows, pattern, 1, &run, nullptr, &cut);
        *out = run.reached;
        return error.empty();
    };
    std::set<std::string> all, whole, some;
    for (const auto &number : numbers)
        all.insert(number.first);
    if (all.empty())
        return {};
    if (!reached(all, -1, &whole))
        return {error};
    std::set<std::string> rest;
    for (const std::string &name : all)
        if (!whole.count(name))
            rest.insert(name);
    if (!rest.empty() && !reached(rest, 0, &some))
        return {error};
    std::vector<std::string> faults;
    for (const auto &[name, type] : numbers) {
        if (!some.count(name))
            continue;
        const int width = zq_type_width(type.c_str());
        int read = width - 1;
        std::set<std::string> one;
        while (read > 1 && reached({name}, read - 1, &one) && one.empty())
            --read;
        if (!error.empty())
            return {error};
        faults.push_back(name + " (" + type + "): reads at most " + std::to_string(read) + " of its " +
                         std::to_string(width) + " bytes");
    }
    return faults;
}

// How the class's blocks read the names they read by design, given the run
// of the pattern under the first filling: for the fresh values, where the
// name shows in what a run draws or calls for any two of low, high and
// other, it must show for each two: a block that reads only some of its
// bytes takes two of them for the same. A number must also show the same
// for zero and negative zero: a block that reads it otherwise than as a
// single-precision number tells them apart. Each fault as a line.
inline std::vector<std::string> listedFaults(const std::string &className,
                                             const std::vector<const zq_declared_prop_t *> &rows, int pattern,
                                             const Run &base)
{
    std::vector<std::string> faults;
    if (!freshValues(pattern))
        return faults;
    for (const undeclaredlist::Entry &entry : undeclaredlist::of(className)) {
        if (!base.asked.count(entry.name))
            continue;
        const std::string what = entry.name + " (" + entry.type + ")";
        Run runs[Values];
        runs[Low] = base;
        std::string error;
        for (int value = High; value < Values && error.empty(); ++value) {
            const Change change{entry.name, Value(value)};
            if (value < Zero || isNumber(entry))
                error = exercise(className, rows, pattern, 1, &runs[value], &change);
        }
        if (!error.empty()) {
            faults.push_back(what + ": " + error);
            continue;
        }
        const auto shows = [&runs](Value a, Value b) {
            return runs[a].drawn != runs[b].drawn || runs[a].calls != runs[b].calls;
        };
        const auto word = [&entry](Value value) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%08x", unsigned(listedWord(entry, value)));
            return std::string(text);
        };
        const Value pairs[3][2] = {{Low, High}, {Low, Other}, {High, Other}};
        bool any = false;
        for (const auto &pair : pairs)
            any = any || shows(pair[0], pair[1]);
        for (const auto &pair : pairs)
            if (any && !shows(pair[0], pair[1]))
                faults.push_back(what + ": drawn the same for " + word(pair[0]) + " and " + word(pair[1]) +
                                 ", though otherwise for other values");
        if (isNumber(entry) && shows(Zero, NegativeZero))
            faults.push_back(what + ": drawn otherwise for zero (" + word(Zero) + ") and negative zero (" +
                             word(NegativeZero) + "): not read as a single-precision number");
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
// each read as its type (listedFaults); each number they look up, declared
// or read by design, must be read whole (shortReads); what it draws, calls
// and asks for must not depend on the filling. Each fault as a line.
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
    const std::vector<std::string> numbers = shortReads(className, rows, pattern);
    out.insert(out.end(), numbers.begin(), numbers.end());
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
