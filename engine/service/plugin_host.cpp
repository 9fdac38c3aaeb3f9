/*
 * Turns the shared libraries of the engine folder into plug-in records, carries their enabled
 * flags to and from a text file, and derives the open and save type lists from them. ScanPlugins
 * appends to the records shared through EnginePlugins. LoadPluginList only switches records that
 * already exist, so it has to follow the scan. BuildFileFilters copies extensions and filters as
 * they stand at the call, so a later change of a flag reaches EngineFileTypes only after another
 * build.
 */
#include "service/plugin_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/file_times.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "foundation/text_case.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "service/plugin_records.h"
#include "service/plugin_scan.h"

namespace {

VzFileTypeLists g_fileTypes;

// Entry 0 is the engine's own type; then one entry per extension of every enabled record of the kind, in
// record order, each with the record's whole filter text. Entries beyond the list's capacity are left out.
void FillList(std::array<VzFileType, VzFileTypeLists::kCapacity>& list, size_t& count, int32_t kind) {
    list[0].Set(kNativeDrawingExt, kNativeDrawingFilter);
    count = 1;
    for (const auto& record : EnginePlugins().records) {
        if (!record->enabled || record->kind != kind)
            continue;
        // A record with the extensions "dxf,dwg" takes two entries, both with the same filter.
        // Entry 0 is already used, so 29 plug-in extensions fit.
        for (const std::u16string& ext : record->ExtensionList())
            if (count < list.size())
                list[count++].Set(ext, record->filter);
    }
}


// The longest line of the enable list that is read; longer ones cannot name a record and are skipped.
constexpr size_t kMaxListLine = 309;

// One enable-list line, "name index flag" separated by blanks; false unless all three are there.
bool ParseListLine(std::string_view line, std::string& name, int& index, int& flag) {
    // A carriage return counts as a blank, so lines ending in CR LF parse like the others.
    auto skipBlanks = [&](size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        return i;
    };
    auto word = [&](size_t& i) {
        i = skipBlanks(i);
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        return line.substr(start, i - start);
    };
    // The whole word has to be a number: "1x" and "+1" are refused, "-1" is accepted.
    auto number = [&](size_t& i, int& out) {
        const std::string_view w = word(i);
        const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
        return !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
    };
    size_t i = 0;
    const std::string_view n = word(i);
    // The order matters, because each call moves `i` past the word it read. Anything after the
    // third word is ignored.
    if (n.empty() || !number(i, index) || !number(i, flag))
        return false;
    name.assign(n);
    return true;
}

// The libraries of the folder, by name so that ids and the order of the records do not depend on the
// file system.
std::vector<std::filesystem::directory_entry> LibraryFiles(std::u16string_view folder) {
    std::vector<std::filesystem::directory_entry> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the walk
    // with the files found so far.
    for (std::filesystem::directory_iterator it(std::filesystem::path(ToNativePath(folder)), ec), end;
         !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, so that one file whose state cannot be read is skipped without
        // ending the walk.
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && it->path().extension() == ".so")
            files.push_back(*it);
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return files;
}

// Every record opens the library for itself and owns that handle, so a library of several
// interfaces stays loaded until the last of its records is gone. If loading fails, the record is
// still made, with a null handle and empty library texts.
std::unique_ptr<VzPluginRecord> MakeRecord(int32_t kind, int32_t index, std::u16string_view path,
                                           uint64_t fileTime, uint32_t fileSize, bool hasOptions) {
    void* library = ::dlopen(ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    auto record = std::make_unique<VzPluginRecord>(kind, index, GetFileTitle(path, false), library);
    record->id = ++EnginePlugins().lastId;
    record->fileTime = fileTime;
    record->fileSize = fileSize;
    record->hasOptions = hasOptions;
    const VzPluginVersionInfo info = ReadPluginVersionInfo(path);
    record->hasVersion = info.hasVersion;
    std::copy(std::begin(info.version), std::end(info.version), std::begin(record->version));
    record->copyright = info.legalNotice;
    record->ReadLibraryTexts(EngineGlobals().configFolder);
    return record;
}

}  // namespace

VzFileTypeLists& EngineFileTypes() { return g_fileTypes; }

// The result counts interfaces, not libraries: one with three interfaces of kinds 2, 3 and 7 adds
// two records. Existing records are kept, so scanning again without a reset would add them a
// second time.
int ScanPlugins() {
    VzPluginRecords& plugins = EnginePlugins();
    int made = 0;
    for (const auto& file : LibraryFiles(EngineGlobals().engineFolder)) {
        const std::u16string path = FromUtf8(file.path().string());
        bool hasOptions = false;
        const int32_t count = CheckPluginFile(path, &hasOptions);
        if (count <= 0)
            continue;
        uint64_t fileTime = 0;
        GetFileTimes(path, &fileTime);
        std::error_code ec;
        const uintmax_t size = file.file_size(ec);
        // Only the low 32 bits are kept: a file of 4 GiB and 5 bytes is stored as 5.
        const uint32_t fileSize = ec ? 0 : static_cast<uint32_t>(size);
        for (int32_t i = 0; i < count; ++i) {
            // The record keeps the library's own index `i` even when an earlier interface was
            // skipped, since entry points and enable list both go by it.
            const int32_t kind = GetPluginIType(path, i);
            if (kind != kVzPluginImport && kind != kVzPluginExport && kind != kVzPluginLoadImage)
                continue;
            plugins.records.push_back(MakeRecord(kind, i, path, fileTime, fileSize, hasOptions));
            ++made;
        }
    }
    return made;
}

// Records that no line names keep their flag, as do all of them when the file cannot be read. If
// two lines name the same record, the later one wins.
void LoadPluginList(std::u16string_view path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        std::string name;
        int index = 0, flag = 0;
        if (line.size() > kMaxListLine || !ParseListLine(line, name, index, flag))
            continue;
        const std::u16string wideName = FromUtf8(name);
        for (const auto& record : EnginePlugins().records) {
            if (record->interfaceIndex == index && EqualsNoCase(record->name, wideName)) {
                record->enabled = flag != 0;
                break;
            }
        }
    }
}

void SavePluginList(std::u16string_view path) {
    std::string text;
    for (const auto& record : EnginePlugins().records) {
        text += ToUtf8(record->name);
        text += ' ';
        text += std::to_string(record->interfaceIndex);
        text += record->enabled ? " 1\n" : " 0\n";
    }
    WriteFileSafely(path, text.data(), text.size());
}

void BuildFileFilters() {
    VzFileTypeLists& lists = g_fileTypes;
    // Emptying first removes entries beyond the new counts. Image loaders go into neither list.
    lists.Reset();
    FillList(lists.open, lists.openCount, kVzPluginImport);
    FillList(lists.save, lists.saveCount, kVzPluginExport);
}
