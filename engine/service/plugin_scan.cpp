/*
 * Decides whether a file is a plug-in library and reads what can be learned of it before a record
 * exists. CheckPluginFile goes from cheap to costly: the file name, then the marker section read
 * from the file as plain bytes, and only then loading the library to call it. The version section
 * is read the same way, without loading. GetPluginIType makes no such checks and loads the file at
 * once, so callers should pass only paths that CheckPluginFile accepted. Nothing is kept between
 * calls.
 */
#include "service/plugin_scan.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/path_text.h"
#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"

namespace {

constexpr std::u16string_view kNamePrefix = u"Plugin_";
constexpr const char* kMarkerSection = ".vizenta_plugin";
constexpr const char* kVersionSection = ".vizenta_version";

#if defined(__x86_64__)
constexpr uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the plug-in check needs the ELF machine number of this architecture"
#endif

// Reads `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::FILE* f, uint64_t offset, void* out, size_t size) {
    // The seek takes a signed offset, so a huge value from a damaged header is refused before the
    // cast could make it negative.
    if (offset > static_cast<uint64_t>(INT64_MAX) || std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, size, f) == size;
}

// Closes the stream on each of the early returns in ReadElfSection.
struct FileCloser {
    std::FILE* f;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

using CountEntry = int (*)();
using ITypeEntry = int (*)(int iface);

// The library loaded for a moment, released when the object goes.
class TempLibrary {
public:
    explicit TempLibrary(std::u16string_view path) {
        const std::string native = ToNativePath(path);
        // With RTLD_NOW a library with unresolved functions fails here and not in the middle of a
        // later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded later.
        handle_ = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~TempLibrary() {
        if (handle_)
            ::dlclose(handle_);
    }
    // A copy would close the same handle twice.
    TempLibrary(const TempLibrary&) = delete;
    TempLibrary& operator=(const TempLibrary&) = delete;
    // Null after a failed load too, so a caller may test the symbol alone, as GetPluginIType does.
    void* Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

}  // namespace

namespace {

// The first `limit` bytes at most of the named section of a shared library for this machine (64-bit ELF of
// the engine's own architecture), read from the file. False for anything else, damaged files included, and
// for a library without the section or with an empty one.
bool ReadElfSection(std::u16string_view path, const char* sectionName, size_t limit, std::string& out) {
    out.clear();
    const std::string native = ToNativePath(path);
    FileCloser file{OpenRegularFileStreamNative(native)};
    if (!file.f)
        return false;
    Elf64_Ehdr header;
    if (!ReadAt(file.f, 0, &header, sizeof header))
        return false;
    // ET_DYN also covers position-independent executables, so passing this test does not yet make
    // the file a plug-in.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN || header.e_machine != kOwnMachine)
        return false;
    // The table is read in one piece as an array, which needs entries of exactly this size. The
    // last test keeps the index into `sections` below in range. The count is a 16-bit field, so
    // the array stays under about 4 MB.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(file.f, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return false;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    // Section names are short; a names table beyond a megabyte is no library of ours.
    if (names.sh_size == 0 || names.sh_size > (1u << 20))
        return false;
    std::string nameTable(names.sh_size, '\0');
    if (!ReadAt(file.f, names.sh_offset, nameTable.data(), nameTable.size()))
        return false;
    nameTable.push_back('\0');  // a damaged table still ends
    for (const Elf64_Shdr& s : sections) {
        // The offset is checked before it is used: with a table of 100 bytes, 99 is still compared
        // and 100 is skipped. The zero added above stops the comparison at the end of the table.
        if (s.sh_name >= names.sh_size || std::strcmp(nameTable.c_str() + s.sh_name, sectionName) != 0)
            continue;
        // A NOBITS section takes no room in the file, so there would be nothing of its own to read
        // at its offset.
        if (s.sh_type == SHT_NOBITS || s.sh_size == 0)
            return false;
        // A longer section is cut to `limit` and still succeeds; only its beginning is returned.
        out.resize(s.sh_size < limit ? static_cast<size_t>(s.sh_size) : limit);
        return ReadAt(file.f, s.sh_offset, out.data(), out.size());
    }
    return false;
}

// "a.b.c.d", each a number 0..65535.
bool ParseFileVersion(std::string_view text, uint16_t (&version)[4]) {
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc() || value > 0xFFFF)
            return false;
        version[i] = static_cast<uint16_t>(value);
        at = static_cast<size_t>(end - text.data());
    }
    return at == text.size();
}

}  // namespace

bool HasPluginMarker(std::u16string_view path) {
    std::string text;
    // The limit is the marker's own length, so the section only has to begin with the marker; a
    // terminator or padding after it does no harm.
    return ReadElfSection(path, kMarkerSection, kPluginMarker.size(), text) && text == kPluginMarker;
}

VzPluginVersionInfo ReadPluginVersionInfo(std::u16string_view path) {
    constexpr size_t kMaxSection = 4096;
    constexpr size_t kMaxNoticeChars = 63;
    VzPluginVersionInfo info;
    std::string text;
    if (!ReadElfSection(path, kVersionSection, kMaxSection, text))
        return info;
    // Without a zero byte, find gives npos and the minimum keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));  // the section's terminator and padding
    size_t start = 0;
    // Lines may come in any order, and those without "=" or with another key are passed over. If a
    // key is repeated, the last line counts.
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
            if (key == "FileVersion")
                info.hasVersion = ParseFileVersion(value, info.version);
            else if (key == "LegalCopyright")
                info.legalNotice = std::u16string(CutText(FromUtf8(std::string(value)), kMaxNoticeChars));
        }
        start = end + 1;
    }
    // A failed parse can leave numbers behind: "1.2.x.4" has already stored 1 and 2. They are
    // cleared so that no half version is seen.
    if (!info.hasVersion)
        std::fill(std::begin(info.version), std::end(info.version), uint16_t{0});
    return info;
}

// Returns the number of interfaces, 0 for a file that is no usable plug-in. The prefix is compared
// with regard to case. `hasOptions` may be null; otherwise it is false on every return of 0.
int32_t CheckPluginFile(std::u16string_view path, bool* hasOptions) {
    if (hasOptions)
        *hasOptions = false;
    const std::u16string name = GetFileTitle(path, true);
    if (name.compare(0, kNamePrefix.size(), kNamePrefix) != 0 || !HasPluginMarker(path))
        return 0;
    // Loading runs the library's own start-up code, so this comes after the name and marker tests.
    const TempLibrary library(path);
    if (!library.Loaded())
        return 0;
    const auto count = reinterpret_cast<CountEntry>(library.Symbol("VzPlug_CountIfaces"));
    const int n = count ? count() : 0;
    if (n <= 0)
        return 0;
    if (hasOptions)
        *hasOptions = library.Symbol("VzPlug_DlgOptions") != nullptr;
    return n;
}

// Gives 0 when the library cannot be loaded or lacks the entry point; 0 is none of the kinds
// ScanPlugins accepts, so such an interface gets no record.
int32_t GetPluginIType(std::u16string_view path, int32_t interfaceIndex) {
    const TempLibrary library(path);
    const auto kind = reinterpret_cast<ITypeEntry>(library.Symbol("VzPlug_GetIType"));
    return kind ? kind(interfaceIndex) : 0;
}
