// Data logs, data-log files and history samples of the stand-in.
#include "zq_internal.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Holds named logs, log files and time-stamped histories in memory and copies their values out on
// request. The add functions fill the maps; the readers find a log by name, then a column, and
// copy values into the caller's buffers. Handles and column records given out are addresses inside
// heap-allocated objects, so they stay put while the maps and vectors grow. A reset sets those
// objects aside instead of freeing them, and only releaseDroppedLogs ends their life. Exported
// functions take one mutex for all of this, while the helpers expect it to be held already.
struct rtdb_data_log {
    std::string name;
};

namespace {

// record is what callers receive, and its name points into the string beside it, so a Column must
// not be copied or moved once filled.
struct Column {
    rtdb_log_data_t record{};
    std::string name;
    std::vector<unsigned char> values;   // count * record.size bytes
    int count = 0;
};

struct Log {
    rtdb_data_log handle;
    std::vector<std::unique_ptr<Column>> columns;
};

// One record of a history: a time and the values stored at it.
struct Record {
    hmi_time_t time;
    std::map<std::string, float> values;
};

std::mutex g_mutex;
// Logs and columns live until exit: widget routines keep their handles.
std::map<std::string, std::unique_ptr<Log>> g_logs;
std::map<std::string, std::unique_ptr<Log>> g_files;
// Logs removed by a reset wait here, so handles still held elsewhere keep pointing at live memory.
std::vector<std::unique_ptr<Log>> g_dropped;
std::map<std::string, std::vector<Record>> g_history;   // by log name, in time order

// A null values pointer is acceptable only for an empty column.
bool validColumn(int type, int size, const void *values, int count)
{
    return type > 0 && size > 0 && size <= 64 && count >= 0 && (count == 0 || values);
}

Column *addColumn(std::map<std::string, std::unique_ptr<Log>> &logs, const char *logName, const char *dataName,
                  int type, int size, const void *values, int count)
{
    // Indexing creates an empty slot for a new name, which is then filled with a log.
    auto &log = logs[logName];
    if (!log) {
        log = std::make_unique<Log>();
        log->handle.name = logName;
    }
    Column *column = nullptr;
    for (auto &c : log->columns)
        if (c->name == dataName)
            column = c.get();
    if (!column) {
        log->columns.push_back(std::make_unique<Column>());
        column = log->columns.back().get();
        column->name = dataName;
        column->record.name = column->name.c_str();
    }
    // Adding to an existing column replaces its type, size and values but keeps the record's
    // address, so a pointer obtained earlier sees the new description.
    column->record.type = static_cast<unsigned char>(type);
    column->record.size = size;
    auto bytes = static_cast<const unsigned char *>(values);
    column->values.assign(bytes, bytes + static_cast<size_t>(count) * static_cast<size_t>(size));
    column->count = count;
    return column;
}

Column *findColumn(Log *log, const char *dataName)
{
    if (!log || !dataName)
        return nullptr;
    for (auto &c : log->columns)
        if (c->name == dataName)
            return c.get();
    return nullptr;
}

Log *findIn(std::map<std::string, std::unique_ptr<Log>> &logs, const char *name)
{
    if (!name)
        return nullptr;
    auto it = logs.find(name);
    return it == logs.end() ? nullptr : it->second.get();
}

// Compares field by field from the year down, and the first difference decides. Equal times are
// not earlier than each other, which the range and insertion tests rely on.
bool earlier(const hmi_time_t &a, const hmi_time_t &b)
{
    const int32_t fa[] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.microsecond};
    const int32_t fb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.microsecond};
    for (int i = 0; i < 7; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i];
    return false;
}

} // namespace

namespace zq {

void resetDataLogs()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Ownership has to move out before the maps are cleared, or clearing would free the logs.
    for (auto &entry : g_logs)
        g_dropped.push_back(std::move(entry.second));
    for (auto &entry : g_files)
        g_dropped.push_back(std::move(entry.second));
    g_logs.clear();
    g_files.clear();
    g_history.clear();
}

// After this call, handles and column records from before the last reset must no longer be used.
void releaseDroppedLogs()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_dropped.clear();
}

} // namespace zq

extern "C" {

rtdb_data_log_t *rtdb_get_data_log_by_name(const char *log_name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log *log = findIn(g_logs, log_name);
    return log ? &log->handle : nullptr;
}

rtdb_log_data_t *rtdb_data_log_get_data_by_name(rtdb_data_log_t *handle, const char *data_name)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Looks the log up again by the handle's name, so a handle from before a reset finds nothing,
    // or finds a newer log of the same name.
    Column *column = findColumn(findIn(g_logs, handle->name.c_str()), data_name);
    return column ? &column->record : nullptr;
}

int rtdb_get_log_data_and_time(rtdb_data_log_t *handle, rtdb_log_data_t *columnRecord, void *buffer, int max,
                               int, int)
{
    if (!handle || !columnRecord || !buffer || max <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    Log *log = findIn(g_logs, handle->name.c_str());
    if (!log)
        return 0;
    for (auto &c : log->columns) {
        // The record is matched by address, so it must be the pointer obtained from this log, not
        // a copy.
        if (&c->record != columnRecord)
            continue;
        // max counts values, not bytes; the buffer must hold max times the column's value size.
        int n = c->count < max ? c->count : max;
        std::memcpy(buffer, c->values.data(), static_cast<size_t>(n) * static_cast<size_t>(c->record.size));
        return n;
    }
    return 0;
}

int rtdb_log_fill_filename(char *buffer, int size, int location, const char *file_name)
{
    if (!buffer || size <= 0 || !file_name || (location != 0 && location != 1))
        return 0;
    int n = std::snprintf(buffer, static_cast<size_t>(size), "%s/%s", location == 0 ? "flash" : "cfcard", file_name);
    // snprintf returns the length it needed, so n >= size means the path was cut. "flash/a.csv"
    // has 11 characters and needs a size of 12; a shorter buffer is left empty.
    if (n < 0 || n >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int rtdb_get_log_data_and_time_from_file(const char *file_name, const char *data_name, void *buffer, int *size,
                                         unsigned char *type, int max, int start, int, int)
{
    if (!buffer || !size || !type || max <= 0 || start < 0)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    Column *c = findColumn(findIn(g_files, file_name), data_name);
    // On entry *size is the room for one value, and on success it becomes the column's actual
    // value size.
    if (!c || c->record.size > *size)
        return 0;
    *size = c->record.size;
    *type = c->record.type;
    // Size and type are already set here, so a caller reading past the end still learns them
    // although the result is 0.
    if (start >= c->count)
        return 0;
    // With 10 values, start 8 and max 5, the two remaining values are copied.
    int n = c->count - start < max ? c->count - start : max;
    std::memcpy(buffer, c->values.data() + static_cast<size_t>(start) * static_cast<size_t>(c->record.size),
                static_cast<size_t>(n) * static_cast<size_t>(c->record.size));
    return n;
}

int history_get_data_value_by_time(hmi_history_query_t *queries, int count, const hmi_time_t *start,
                                   const hmi_time_t *end, int n, hmi_time_t *times, const char *log_name)
{
    if (!queries || count <= 0 || !start || !end || n <= 0 || !times || !log_name)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_history.find(log_name);
    if (it == g_history.end())
        return 0;
    int k = 0;
    for (const Record &r : it->second) {
        // Both ends of the range are included. Records outside it take up no slot in times or in
        // the value arrays.
        if (earlier(r.time, *start) || earlier(*end, r.time))
            continue;
        if (k == n)
            break;
        times[k] = r.time;
        for (int q = 0; q < count; ++q) {
            if (!queries[q].name || !queries[q].values)
                continue;
            auto v = r.values.find(queries[q].name);
            // A name not stored at this time gives 0, which keeps every filled array aligned with
            // times by index k.
            queries[q].values[k] = v == r.values.end() ? 0.0f : v->second;
        }
        ++k;
    }
    return k;
}

int zq_datalog_add(const char *log_name, const char *data_name, int type, int size, const void *values, int count)
{
    if (!log_name || !data_name || !validColumn(type, size, values, count))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    return addColumn(g_logs, log_name, data_name, type, size, values, count) ? 1 : 0;
}

int zq_logfile_add(const char *file_name, const char *data_name, int type, int size, const void *values, int count)
{
    if (!file_name || !data_name || !validColumn(type, size, values, count))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    return addColumn(g_files, file_name, data_name, type, size, values, count) ? 1 : 0;
}

int zq_history_add(const char *log_name, const char *data_name, const hmi_time_t *time, float value)
{
    if (!log_name || !data_name || !time)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto &records = g_history[log_name];
    auto pos = records.end();
    // Searches from the back, so values arriving in time order are placed without a long walk. It
    // stops behind the last record that is not later than the new time.
    while (pos != records.begin() && earlier(*time, (pos - 1)->time))
        --pos;
    // The test for the beginning comes first because pos - 1 does not exist there. With records at
    // seconds 10, 20 and 30, adding 25 inserts before 30, while adding 20 steps back and joins the
    // existing record.
    if (pos == records.begin() || earlier((pos - 1)->time, *time))
        pos = records.insert(pos, Record{*time, {}});
    else
        --pos;   // a record of that very time
    pos->values[data_name] = value;
    return 1;
}

void zq_datalog_clear(void)
{
    zq::resetDataLogs();
}

} // extern "C"
