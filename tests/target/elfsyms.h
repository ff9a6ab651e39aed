// The exported symbols and the machine of an ELF file (32 or 64 bits,
// little-endian), read from the file itself, so that the same check runs on
// this machine and on the panel.
#ifndef ELFSYMS_H
#define ELFSYMS_H

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace elfsyms {

// Loads a whole file into memory, checks its identification bytes and lets its class byte pick the
// 32- or 64-bit instance of one template, which walks the section headers and fills a single
// result. Failure shows as ok left false with a text in error, so callers test ok before trusting
// exports. The machine and some names may already be filled in when a later table turns out bad.
struct Info {
    bool ok = false;
    std::string error;
    int elfClass = 0;       // ELFCLASS32 or ELFCLASS64
    int machine = 0;        // EM_ARM, EM_X86_64, ...
    std::vector<std::string> exports;   // defined global and weak symbols of .dynsym, sorted
};

// Appends to out without clearing it; after a read error the bytes read so far stay there.
inline bool readFile(const std::string &path, std::vector<unsigned char> *out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->insert(out->end(), buf, buf + n);
    const bool good = !std::ferror(f);
    std::fclose(f);
    return good;
}

template <typename Ehdr, typename Shdr, typename Sym, int Bind(unsigned char)>
void readSymbols(const std::vector<unsigned char> &b, Info *info)
{
    // Compares len with what remains after off, since off + len could wrap round: of 100 bytes,
    // off 90 leaves 10, so len 20 fails.
    auto fits = [&](size_t off, size_t len) { return off <= b.size() && len <= b.size() - off; };
    Ehdr eh;
    // Copied out because the byte buffer promises no alignment; the caller has checked that a
    // whole header is there.
    std::memcpy(&eh, b.data(), sizeof eh);
    info->machine = eh.e_machine;
    if (eh.e_shentsize != sizeof(Shdr) || !fits(eh.e_shoff, size_t(eh.e_shnum) * sizeof(Shdr))) {
        info->error = "bad section table";
        return;
    }
    std::vector<Shdr> sections(eh.e_shnum);
    if (eh.e_shnum)
        std::memcpy(sections.data(), b.data() + eh.e_shoff, size_t(eh.e_shnum) * sizeof(Shdr));
    for (const Shdr &s : sections) {
        if (s.sh_type != SHT_DYNSYM)
            continue;
        if (s.sh_link >= sections.size() || !fits(s.sh_offset, s.sh_size)) {
            info->error = "bad symbol table";
            return;
        }
        const Shdr &strtab = sections[s.sh_link];
        if (!fits(strtab.sh_offset, strtab.sh_size)) {
            info->error = "bad string table";
            return;
        }
        // A partial last entry is ignored: with 24-byte entries and a size of 50, those at 0 and
        // 24 are read.
        for (size_t off = 0; off + sizeof(Sym) <= s.sh_size; off += sizeof(Sym)) {
            Sym sym;
            std::memcpy(&sym, b.data() + s.sh_offset + off, sizeof sym);
            const int bind = Bind(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK) || sym.st_name >= strtab.sh_size)
                continue;
            const char *name = reinterpret_cast<const char *>(b.data() + strtab.sh_offset + sym.st_name);
            const size_t room = size_t(strtab.sh_size - sym.st_name);
            const size_t len = strnlen(name, room);
            // len equal to room means no zero byte before the table's end, so the name is skipped.
            if (len == 0 || len == room)
                continue;
            info->exports.emplace_back(name, len);
        }
    }
    std::sort(info->exports.begin(), info->exports.end());
    // unique drops only neighbouring duplicates, hence the sort first.
    info->exports.erase(std::unique(info->exports.begin(), info->exports.end()), info->exports.end());
    // Also reached without any SHT_DYNSYM section, leaving exports empty.
    info->ok = true;
}

// Functions, because a macro cannot be a template argument.
inline int bind32(unsigned char i) { return ELF32_ST_BIND(i); }
inline int bind64(unsigned char i) { return ELF64_ST_BIND(i); }

inline Info read(const std::string &path)
{
    Info info;
    std::vector<unsigned char> b;
    if (!readFile(path, &b)) {
        info.error = "cannot read " + path;
        return info;
    }
    if (b.size() < EI_NIDENT || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0 || b[EI_DATA] != ELFDATA2LSB) {
        info.error = "not a little-endian ELF file: " + path;
        return info;
    }
    info.elfClass = b[EI_CLASS];
    if (info.elfClass == ELFCLASS32 && b.size() >= sizeof(Elf32_Ehdr))
        readSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, bind32>(b, &info);
    else if (info.elfClass == ELFCLASS64 && b.size() >= sizeof(Elf64_Ehdr))
        readSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, bind64>(b, &info);
    else
        info.error = "unknown ELF class: " + path;
    return info;
}

} // namespace elfsyms

#endif
