// Exports a history data file of about 200 MB to CSV with zud2ozi and, in
// the same run, copies the same file plainly (both flushed to the disk),
// three times each, one after the other. Prints for every run the MB/s the
// copy writes and the MB/s of CSV text the export writes (with the MB/s of
// the history file it reads), the median of each, their ratio and the goal
// line: the CSV written at no less than half the copy's MB/s.
// Usage: bench_his2csv [MEGABYTES [FOLDER]]
//        bench_his2csv --csv-only MEGABYTES TIMES [FOLDER]   (for profiling the export)
// The files go to FOLDER (default /tmp) and are removed at the end.
#include "benchfigures.h"
#include "zud2ozi.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Low byte first, whatever the byte order of the machine: 0x1234 is appended as 34 12.
void put16(std::string &out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

// Low byte first, like put16: 20 becomes 14 00 00 00.
void put32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// A 32-bit byte count, then the bytes without a terminator: "c0" takes six bytes, 02 00 00 00 63
// 30.
void text(std::string &out, const std::string &t)
{
    put32(out, uint32_t(t.size()));
    out += t;
}

// size goes into the file header, so value() must append exactly that many bytes. Its branches for
// types 9, 10 and 11 write a fixed 4, 8 and 12 bytes; a table entry with another size would make
// header and records disagree.
struct Column {
    uint8_t type;
    uint32_t size;
};

// Twenty columns of the usual kinds: integers, reals, bits and a string.
const std::vector<Column> kColumns = {
    { 4, 2 }, { 5, 2 }, { 6, 4 }, { 7, 4 }, { 9, 4 }, { 10, 8 }, { 1, 1 }, { 3, 1 }, { 2, 1 }, { 11, 12 },
    { 4, 2 }, { 6, 4 }, { 9, 4 }, { 9, 4 }, { 10, 8 }, { 1, 1 }, { 5, 2 }, { 7, 4 }, { 12, 4 }, { 9, 4 },
};

// Appends the value of one column for record i. It depends on i alone, so each run of the program
// exports the same data.
void value(std::string &out, const Column &c, uint32_t i)
{
    switch (c.type) {
    case 9: {
        // Repeats every 10,000 records; record 14 gives 2.0.
        float f = float(i % 10000) / 7.0f;
        // memcpy takes the bit pattern of the float without breaking the aliasing rules.
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(out, bits);
        break;
    }
    case 10: {
        // Starts at -5000 and grows by 0.125 per record, so both signs occur; record 40000 gives
        // 0.
        double d = double(i) * 0.125 - 5000.0;
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        put32(out, uint32_t(bits));
        put32(out, uint32_t(bits >> 32));
        break;
    }
    case 11: {
        char s[12] = {};
        // The modulus keeps the number to seven digits, so text and terminator fit in the array.
        // Record 42 gives "B0000042"; all 12 bytes are appended, the rest being zeros.
        std::snprintf(s, sizeof s, "B%07u", i % 10000000u);
        out.append(s, 12);
        break;
    }
    default:
        // The low bytes of i: record 300 gives 2C 01 in a two-byte column and 2C in a one-byte
        // one. k % 4 keeps the shift below 32 bits for wider columns.
        for (uint32_t k = 0; k < c.size; ++k)
            out += char((i >> (8 * (k % 4))) & 0xFF);
    }
}

bool writeHistory(const std::string &path, uint64_t bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string head("ZQHisdat1.2", 11);
    // The 11 characters are padded with zeros to 16, so the column count starts at offset 16.
    head.resize(16, '\0');
    put32(head, uint32_t(kColumns.size()));
    for (size_t i = 0; i < kColumns.size(); ++i)
        put32(head, uint32_t(i));
    for (size_t i = 0; i < kColumns.size(); ++i) {
        text(head, "rec.c" + std::to_string(i));
        text(head, "c" + std::to_string(i));
        head += char(kColumns[i].type);
        put32(head, kColumns[i].size);
        text(head, "Column " + std::to_string(i));
    }
    uint64_t written = head.size();
    std::fwrite(head.data(), 1, head.size(), f);
    std::string rec;
    // The size is checked before each record, so the file ends with a whole record and exceeds the
    // wanted size by less than one. The largest record is 88 bytes: 12 of record header and 76 of
    // values.
    for (uint32_t i = 0; written < bytes; ++i) {
        rec.clear();
        std::string payload;
        uint16_t kind = 1;
        // Every fourth record carries all columns in table order, without column numbers; the
        // others name each column they carry.
        if (i % 4 == 0) {
            for (const Column &c : kColumns)
                value(payload, c, i);
        } else {
            kind = 0; // three changed columns
            // The offsets 0, 7 and 13 differ modulo 20, so no column occurs twice in a record:
            // record 15 carries columns 15, 2 and 8. The 20 must stay the number of entries in
            // kColumns.
            for (uint16_t k : { uint16_t(i % 20), uint16_t((i + 7) % 20), uint16_t((i + 13) % 20) }) {
                put16(payload, k);
                value(payload, kColumns[k], i);
            }
        }
        put32(rec, 1262304000u + i);
        // Grows by 1000 per record and stays below 1,000,000: record 1500 gives 500000.
        put32(rec, (i * 1000u) % 1000000u);
        put16(rec, kind);
        // The length precedes the payload in the file, which is why the payload is built first. At
        // most 76 bytes, it fits in 16 bits.
        put16(rec, uint16_t(payload.size()));
        rec += payload;
        std::fwrite(rec.data(), 1, rec.size(), f);
        written += rec.size();
    }
    return std::fclose(f) == 0;
}

// Once a step fails, ok stays false and skips the remaining reads, writes and the flush, but both
// files are still closed.
bool copyFile(const std::string &from, const std::string &to)
{
    std::FILE *in = std::fopen(from.c_str(), "rb");
    std::FILE *out = std::fopen(to.c_str(), "wb");
    bool ok = in && out;
    // Static, so the 64 KB stay off the stack; two copies at the same time would share it.
    static char buffer[1 << 16];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, n, out) == n;
    // Flushed to the disk like the CSV file, so that both are written whole.
    ok = ok && std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    if (in)
        std::fclose(in);
    if (out && std::fclose(out) != 0)
        ok = false;
    return ok;
}

// A file that cannot be examined counts as 0 MB. A megabyte here is 1024 x 1024 bytes, as in the
// size main() asks writeHistory for.
double fileMB(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? double(st.st_size) / (1024.0 * 1024.0) : 0.0;
}

// The result of f is dropped, so callers store success in a captured variable.
template <typename F> double seconds(F f)
{
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Owns the temporary folder and the paths in it. main() keeps it as a local, so the files go away
// on its early returns as well.
struct Files {
    std::string dir, dat, copy, csv;

    bool make(const std::string &folder)
    {
        std::string name = folder + "/bench_his2csv.XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer. When it
        // fails, dir stays empty and the destructor removes nothing.
        if (!mkdtemp(&name[0])) {
            std::perror("mkdtemp");
            return false;
        }
        dir = name;
        dat = dir + "/history.dat";
        copy = dir + "/copy.dat";
        csv = dir + "/history.csv";
        return true;
    }
    ~Files()
    {
        if (dir.empty())
            return;
        // The copy and the CSV file are normally gone by now; unlink then just fails and is
        // ignored. The folder comes last because rmdir takes only an empty one.
        for (const std::string *path : { &dat, &copy, &csv })
            unlink(path->c_str());
        rmdir(dir.c_str());
    }
};

// A whole positive decimal number, nothing else.
template <typename T>
bool positive(const char *text, T *value)
{
    char *end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // strtoull alone would accept leading blanks and a sign, so the first character must be a
    // digit; this also refuses an empty text. The check of *end refuses "20x", errno a number too
    // large for strtoull.
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || v == 0
        || v > uint64_t(std::numeric_limits<T>::max()))
        return false;
    *value = T(v);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool csvOnly = argc > 1 && std::strcmp(argv[1], "--csv-only") == 0;
    // With "--csv-only 200 5 /data" the size is argument 2, the count argument 3 and the folder
    // argument 4; without the option the size is argument 1 and the folder argument 2.
    const int first = csvOnly ? 2 : 1;
    const int folderArg = csvOnly ? first + 2 : first + 1;
    uint64_t mb = 200;
    long times = 3;
    // The limit of 2^20 MB keeps the later product with 1024 * 1024 at 2^40 or less. The argument
    // count is tested before argv[first + 1] is read.
    if ((argc > first && (!positive(argv[first], &mb) || mb > (uint64_t(1) << 20))) || (csvOnly && argc <= first + 1)
        || (csvOnly && !positive(argv[first + 1], &times)) || argc > folderArg + 1) {
        std::fprintf(stderr, "usage: bench_his2csv [MEGABYTES [FOLDER]]\n"
                             "       bench_his2csv --csv-only MEGABYTES TIMES [FOLDER]\n");
        return 2;
    }
    const std::string folder = argc > folderArg ? argv[folderArg] : "/tmp";

    Files files;
    if (!files.make(folder))
        return 1;
    if (!writeHistory(files.dat, mb * 1024 * 1024)) {
        std::fprintf(stderr, "cannot write %s\n", files.dat.c_str());
        return 1;
    }
    const double inMB = fileMB(files.dat);

    bool ok = true;
    std::vector<double> copyRates, csvRates;
    for (int run = 0; run < times; ++run) {
        if (!csvOnly) {
            bool copied = false;
            const double t = seconds([&] { copied = copyFile(files.dat, files.copy); });
            // Removed before the export, so the copy takes no disk space meanwhile and the next
            // run writes a new file again.
            unlink(files.copy.c_str());
            copyRates.push_back(inMB / t);
            std::printf("run %d: plain copy    %8.1f MB/s (%.2f s)%s\n", run + 1, inMB / t, t,
                        copied ? "" : " FAILED");
            ok = ok && copied;
        }
        bool converted = false;
        const double t = seconds([&] { converted = zud2ozi(files.csv.c_str(), files.dat.c_str()) == 1; });
        // The size has to be read before the file is unlinked.
        const double outMB = fileMB(files.csv);
        unlink(files.csv.c_str());
        // Counts the CSV text written, not the history read: 400 MB of CSV from 200 MB of history
        // in 4 s is 100 MB/s here and 50 MB/s in the bracketed figure.
        csvRates.push_back(outMB / t);
        std::printf("run %d: zud2ozi (CSV) %8.1f MB/s of CSV (%.1f MB in %.2f s; %.1f MB/s of the history file)%s\n",
                    run + 1, outMB / t, outMB, t, inMB / t, converted ? "" : " FAILED");
        std::fflush(stdout);
        ok = ok && converted;
    }
    std::printf("history file: %.1f MB\n", inMB);
    // Without plain copies there is no rate to compare with, so the medians and the goal are left
    // out.
    if (csvOnly)
        return ok ? 0 : 1;

    const double copyRate = benchfigures::median(copyRates), csvRate = benchfigures::median(csvRates);
    const double ratio = csvRate / copyRate;
    std::printf("median of three: plain copy %.1f MB/s, CSV %.1f MB/s, ratio %.2f\n", copyRate, csvRate, ratio);
    benchfigures::Goals goals;
    std::printf("goal: CSV written at >= 0.50 x the plain copy's MB/s: %.2f x, %s\n", ratio,
                goals.atLeast(ratio, 0.5));
    // A failed copy or export gives 1 whatever the ratio says.
    return ok ? goals.exitCode() : 1;
}
