#include "service/plugin_scan.h"

#include <dlfcn.h>
#include <elf.h>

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

#if defined(__x86_64__)
constexpr uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the plug-in check needs the ELF machine number of this architecture"
#endif

// Reads `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::FILE* f, uint64_t offset, void* out, size_t size) {
    if (offset > static_cast<uint64_t>(INT64_MAX) || std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, size, f) == size;
}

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
        handle_ = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~TempLibrary() {
        if (handle_)
            ::dlclose(handle_);
    }
    TempLibrary(const TempLibrary&) = delete;
    TempLibrary& operator=(const TempLibrary&) = delete;
    void* Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

}  // namespace

bool HasPluginMarker(std::u16string_view path) {
    const std::string native = ToNativePath(path);
    FileCloser file{OpenRegularFileStreamNative(native)};
    if (!file.f)
        return false;
    Elf64_Ehdr header;
    if (!ReadAt(file.f, 0, &header, sizeof header))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN || header.e_machine != kOwnMachine)
        return false;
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
        if (s.sh_name >= names.sh_size || std::strcmp(nameTable.c_str() + s.sh_name, kMarkerSection) != 0)
            continue;
        if (s.sh_type == SHT_NOBITS || s.sh_size < kPluginMarker.size())
            return false;
        char text[31] = {};
        const size_t n = s.sh_size < sizeof text ? static_cast<size_t>(s.sh_size) : sizeof text;
        if (!ReadAt(file.f, s.sh_offset, text, n))
            return false;
        return std::string_view(text, kPluginMarker.size()) == kPluginMarker;
    }
    return false;
}

int32_t CheckPluginFile(std::u16string_view path, bool* hasOptions) {
    if (hasOptions)
        *hasOptions = false;
    const std::u16string name = GetFileTitle(path, true);
    if (name.compare(0, kNamePrefix.size(), kNamePrefix) != 0 || !HasPluginMarker(path))
        return 0;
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

int32_t GetPluginIType(std::u16string_view path, int32_t interfaceIndex) {
    const TempLibrary library(path);
    const auto kind = reinterpret_cast<ITypeEntry>(library.Symbol("VzPlug_GetIType"));
    return kind ? kind(interfaceIndex) : 0;
}
