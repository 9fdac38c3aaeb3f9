/*
 * Holds the plug-in records and makes every call into a plug-in library on their behalf. Each call
 * looks up its entry point by name, turns string views into terminated strings, and passes the
 * record's interface index where the entry takes one. Texts coming back pass through fixed buffers
 * that are read with a bound. The Find functions search the shared list in record order, and
 * PluginProgress is the way back from a running import or export into the engine.
 */
#include "service/plugin_records.h"

#include <dlfcn.h>

#include <climits>

#include "database/drawing.h"
#include "database/drawing_file.h"
#include "database/drawing_progress.h"
#include "foundation/ansi_text.h"
#include "foundation/live_registry.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

// Records are held by pointer, so growth of the list does not move them and pointers from the Find
// functions stay valid until the record itself is deleted.
VzPluginRecords g_plugins;

// The preview entry point of a plug-in: the file name (UTF-16, terminated), the block and its size; the
// size of the BMP file image written, 0 for none.
using PreviewEntry = int (*)(const char16_t* fileName, void* block, int blockSize);
using ProgressProc = void (*)(int stage, int value, void* drawing);
using GetINameEntry = void (*)(int iface, char* name, char* description, char* author);
using GetFileExtEntry = void (*)(int iface, char* extensions, char* filter);
using LoadOptionsEntry = void (*)(const char16_t* configFolder);
using ImportEntry = int (*)(int iface, void* drawing, const char16_t* fileName, ProgressProc progress,
                            char16_t* error);
using ExportEntry = int (*)(int iface, void* drawing, const char16_t* fileName, const void* preview,
                            int previewSize, ProgressProc progress, void* callerValue);
using SetOptionEntry = int (*)(const char16_t* option, const char16_t* value, int save);
using GetOptionEntry = int (*)(const char16_t* option, char16_t* value);
using DlgOptionsEntry = void (*)(int iface, void* parent, unsigned char saveSettings);

// Capacity of the option value buffer.
constexpr size_t kOptionValueChars = 256;

// An 8-bit text the plug-in wrote into a buffer: up to the first zero byte, never past the buffer even
// when the plug-in left it unterminated; Windows-1252 decoded and cut to `maxChars` characters.
std::u16string BufferText(const char* buffer, size_t size, size_t maxChars) {
    size_t n = 0;
    while (n < size && buffer[n] != 0)
        ++n;
    return std::u16string(CutText(AnsiToWide(std::string_view(buffer, n)), maxChars));
}

// A UTF-16 text from a buffer, up to its first zero or its end.
std::u16string WideBufferText(const char16_t* buffer, size_t size) {
    size_t n = 0;
    while (n < size && buffer[n] != 0)
        ++n;
    return std::u16string(buffer, n);
}

}  // namespace

// The name is cut here, so the enable list and FindPluginByName work with the short form:
// "Plugin_Landscape" has 16 characters and becomes "Plugin_Landscap".
VzPluginRecord::VzPluginRecord(int32_t kind_, int32_t interfaceIndex_, std::u16string_view name_,
                               void* library)
    : kind(kind_), interfaceIndex(interfaceIndex_), name(CutText(name_, 15)), library_(library) {}

// This gives back one reference only; other records of the same library hold their own. Entry
// points obtained through this record must not be used afterwards.
VzPluginRecord::~VzPluginRecord() {
    if (library_)
        ::dlclose(library_);
}

std::vector<std::u16string> VzPluginRecord::ExtensionList() const {
    std::vector<std::u16string> out;
    // Without this test an empty text would give one empty extension instead of none.
    if (extensions.empty())
        return out;
    // For "dxf,dwg" the first comma is at 3, so "dxf" is taken and the search goes on at 4; no
    // further comma is found and the rest, "dwg", ends the list. Blanks are not trimmed, and a
    // trailing comma adds an empty item.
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

size_t VzPluginRecord::CountExtensions() const { return ExtensionList().size(); }

std::u16string VzPluginRecord::GetExtension(size_t n) const {
    const std::vector<std::u16string> list = ExtensionList();
    if (list.empty())
        return {};
    return list[n < list.size() ? n : list.size() - 1];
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
    // The plug-in takes the size as an int, so a block beyond INT_MAX is refused instead of being
    // passed as a wrong number.
    if (!entry || !block || blockSize == 0 || blockSize > static_cast<size_t>(INT_MAX))
        return 0;
    const std::u16string name(path);  // terminated for the plug-in
    const int written = entry(name.c_str(), block, static_cast<int>(blockSize));
    // A size the block cannot hold is no picture the engine could read.
    if (written <= 0 || static_cast<size_t>(written) > blockSize)
        return 0;
    return static_cast<size_t>(written);
}

void VzPluginRecord::ReadLibraryTexts(std::u16string_view configFolder) {
    if (auto names = reinterpret_cast<GetINameEntry>(EntryPoint("VzPlug_GetIName"))) {
        // One byte more than the plug-in is told of, so that a text filling its buffer stays terminated.
        char nameBuf[65] = {}, descBuf[257] = {}, authorBuf[65] = {};
        names(interfaceIndex, nameBuf, descBuf, authorBuf);
        interfaceName = BufferText(nameBuf, 64, 62);
        description = BufferText(descBuf, 256, 254);
        author = BufferText(authorBuf, 64, 62);
    }
    // Cleared before the early returns, so a second call cannot leave old extensions behind. The
    // interface name, description and author are replaced only when their entry point exists.
    extensions.clear();
    filter.clear();
    if (kind != kVzPluginImport && kind != kVzPluginExport && kind != kVzPluginLoadImage)
        return;
    auto fileExt = reinterpret_cast<GetFileExtEntry>(EntryPoint("VzPlug_GetFileExt"));
    if (!fileExt)
        return;
    // The options are loaded before the extensions are asked for, so the plug-in can answer
    // according to its settings.
    if (auto loadOptions = reinterpret_cast<LoadOptionsEntry>(EntryPoint("VzPlug_LoadOptions"))) {
        const std::u16string folder(configFolder);
        loadOptions(folder.c_str());
    }
    char extBuf[17] = {}, filterBuf[65] = {};
    fileExt(interfaceIndex, extBuf, filterBuf);
    // The cut applies to the whole list, not to single extensions: "dxf,dwg,dgn,shp" has 15
    // characters and is kept as "dxf,dwg,dgn,sh".
    extensions = BufferText(extBuf, 16, 14);
    filter = BufferText(filterBuf, 64, 62);
}

bool VzPluginRecord::Import(void* drawing, std::u16string_view path, std::u16string& error) const {
    error.clear();
    auto entry = reinterpret_cast<ImportEntry>(EntryPoint("VzPlug_Import"));
    if (!entry)
        return false;
    const std::u16string name(path);
    // The buffer lives only for this call, so the plug-in must not keep its address.
    VzPluginErrorBuffer buffer;
    const int ok = entry(interfaceIndex, drawing, name.c_str(), PluginProgress, buffer.chars);
    // The text is taken over on success too, so the returned value, not an empty `error`, tells
    // whether the import worked.
    error = buffer.Text();
    return ok != 0;
}

bool VzPluginRecord::Export(void* drawing, std::u16string_view path, const void* preview, int32_t previewSize,
                            void* callerValue) const {
    auto entry = reinterpret_cast<ExportEntry>(EntryPoint("VzPlug_Export"));
    if (!entry)
        return false;
    const std::u16string name(path);
    // The plug-in sees either a picture with a positive size or null with 0, never a mixture of
    // the two.
    if (!preview || previewSize <= 0) {
        preview = nullptr;
        previewSize = 0;
    }
    return entry(interfaceIndex, drawing, name.c_str(), preview, previewSize, PluginProgress, callerValue) != 0;
}

int32_t VzPluginRecord::SetOption(std::u16string_view option, std::u16string_view value, bool save) const {
    auto entry = reinterpret_cast<SetOptionEntry>(EntryPoint("VzPlug_SetOption"));
    if (!hasOptions || !entry)
        return 0;
    // The views need not end in a zero, which the plug-in relies on, hence the copies.
    const std::u16string o(option), v(value);
    return entry(o.c_str(), v.c_str(), save ? 1 : 0);
}

std::u16string VzPluginRecord::GetOption(std::u16string_view option) const {
    auto entry = reinterpret_cast<GetOptionEntry>(EntryPoint("VzPlug_GetOption"));
    if (!hasOptions || !entry)
        return {};
    const std::u16string o(option);
    // Filled with zeros and one character longer than is read back: a plug-in that writes nothing
    // gives an empty value, and one that fills all 256 characters is still read within bounds.
    std::u16string buffer(kOptionValueChars + 1, u'\0');
    entry(o.c_str(), buffer.data());
    return WideBufferText(buffer.data(), kOptionValueChars);
}

void VzPluginRecord::RunOptionsDialog(void* parent, bool saveSettings) const {
    auto entry = reinterpret_cast<DlgOptionsEntry>(EntryPoint("VzPlug_DlgOptions"));
    if (hasOptions && entry)
        entry(interfaceIndex, parent, saveSettings ? 1 : 0);
}

// Import and Export hand this function out as a ProgressProc, so its parameters have to stay in
// step with that type.
void PluginProgress(int32_t stage, int32_t value, void* drawing) {
    // Whatever the plug-in hands back is checked before use: a null or stale handle does nothing.
    if (LiveObjects().IsLive(drawing, VzLiveKind::Drawing))
        DrawingProgress(*static_cast<VzDrawing*>(drawing), stage, value);
}

VzPluginRecords& EnginePlugins() { return g_plugins; }

// The enabled flag plays no part here, so a disabled plug-in is found as well.
const VzPluginRecord* FindPluginByName(std::u16string_view name) {
    for (const auto& record : g_plugins.records)
        if (EqualsNoCase(record->name, name))
            return record.get();
    return nullptr;
}

// When two enabled readers declare the same extension, the one made earlier is taken. Disabling it
// lets the next one through.
const VzPluginRecord* FindPluginForFile(std::u16string_view ext, int32_t kind) {
    for (const auto& record : g_plugins.records)
        if (record->enabled && record->kind == kind && record->HasExtension(ext))
            return record.get();
    return nullptr;
}
