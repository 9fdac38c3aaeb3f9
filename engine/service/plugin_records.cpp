#include "service/plugin_records.h"

#include <dlfcn.h>

#include <climits>

#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

VzPluginRecords g_plugins;

// The preview entry point of a plug-in: the file name (UTF-16, terminated), the block and its size; the
// size of the BMP file image written, 0 for none.
using PreviewEntry = int (*)(const char16_t* fileName, void* block, int blockSize);

}  // namespace

VzPluginRecord::VzPluginRecord(int32_t kind_, int32_t interfaceIndex_, std::u16string_view name_,
                               void* library)
    : kind(kind_), interfaceIndex(interfaceIndex_), name(CutText(name_, 15)), library_(library) {}

VzPluginRecord::~VzPluginRecord() {
    if (library_)
        ::dlclose(library_);
}

std::vector<std::u16string> VzPluginRecord::ExtensionList() const {
    std::vector<std::u16string> out;
    if (extensions.empty())
        return out;
    size_t start = 0;
    while (true) {
        const size_t comma = extensions.find(u',', start);
        out.emplace_back(extensions.substr(start, comma == std::u16string::npos ? std::u16string::npos
                                                                                : comma - start));
        if (comma == std::u16string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

bool VzPluginRecord::HasExtension(std::u16string_view ext) const {
    for (const std::u16string& own : ExtensionList())
        if (EqualsNoCase(own, ext))
            return true;
    return false;
}

void* VzPluginRecord::EntryPoint(const char* entryName) const {
    return library_ ? ::dlsym(library_, entryName) : nullptr;
}

size_t VzPluginRecord::GetPreview(std::u16string_view path, void* block, size_t blockSize) const {
    auto entry = reinterpret_cast<PreviewEntry>(EntryPoint("VzPlug_GetPreview"));
    if (!entry || !block || blockSize == 0 || blockSize > static_cast<size_t>(INT_MAX))
        return 0;
    const std::u16string name(path);  // terminated for the plug-in
    const int written = entry(name.c_str(), block, static_cast<int>(blockSize));
    // A size the block cannot hold is no picture the engine could read.
    if (written <= 0 || static_cast<size_t>(written) > blockSize)
        return 0;
    return static_cast<size_t>(written);
}

VzPluginRecords& EnginePlugins() { return g_plugins; }

const VzPluginRecord* FindPluginForFile(std::u16string_view ext, int32_t kind) {
    for (const auto& record : g_plugins.records)
        if (record->enabled && record->kind == kind && record->HasExtension(ext))
            return record.get();
    return nullptr;
}
