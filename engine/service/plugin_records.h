#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The plug-in records: one record per interface of a plug-in library (a reader, a writer or an image
// loader), each keeping its library loaded while it exists. The records decide which library reads, writes
// or previews a file of a given extension; the file-type lists of the file dialogs are built from the
// enabled ones (BuildFileFilters). Entry points are looked up by name at the moment of each call, so a
// library may leave out any it does not need.

enum VzPluginKind : int32_t {
    kVzPluginImport = 2,     // reads drawings of foreign formats
    kVzPluginExport = 3,     // writes them
    kVzPluginLoadImage = 4,  // reads pictures
};

// Size of the block a preview picture is written into: a BMP file image of at most this many bytes.
inline constexpr size_t kVzPreviewBlockSize = 512000;

class VzPluginRecord {
public:
    // Takes over `library` (a loaded library handle, may be null), released when the record is deleted.
    VzPluginRecord(int32_t kind, int32_t interfaceIndex, std::u16string_view name, void* library);
    ~VzPluginRecord();
    VzPluginRecord(const VzPluginRecord&) = delete;
    VzPluginRecord& operator=(const VzPluginRecord&) = delete;

    // Reads what the library tells of the interface: its names (VzPlug_GetIName) and, for the file
    // kinds, its option file (VzPlug_LoadOptions, from `configFolder`), extensions and filter
    // (VzPlug_GetFileExt). Missing entry points leave the texts empty.
    void ReadLibraryTexts(std::u16string_view configFolder);

    int64_t id = 0;             // 1 for the first record made, counting up over all libraries
    int32_t kind = 0;
    int32_t interfaceIndex = 0;
    std::u16string name;        // the library's file title, at most 15 characters
    // The library's file version, major, minor, build, revision, when it carries one (ReadPluginVersionInfo).
    bool hasVersion = false;
    uint16_t version[4] = {};
    uint64_t fileTime = 0;      // the library file's last-write time (100 ns ticks since 1601, UTC)
    uint32_t fileSize = 0;      // the low 32 bits of the library file's size
    std::u16string copyright;      // at most 63 characters
    std::u16string interfaceName;  // at most 62 characters
    std::u16string description;    // at most 254 characters
    std::u16string author;         // at most 62 characters
    bool enabled = true;
    bool hasOptions = false;    // the library has an option dialog (VzPlug_DlgOptions)
    std::u16string extensions;  // one or more extensions without dots, separated by commas ("dxf")
    std::u16string filter;      // the file-dialog filter text, "Description (*.ext)|*.ext|"

    // The extensions one by one.
    std::vector<std::u16string> ExtensionList() const;
    // The number of extensions in the list (0 for an empty list).
    size_t CountExtensions() const;
    // The n-th extension (from 0); past the last one the last, empty for an empty list.
    std::u16string GetExtension(size_t n) const;
    // The extension list holds `ext` (compared without regard to case).
    bool HasExtension(std::u16string_view ext) const;
    // An entry point of the library by name; null without a library or without the entry point.
    void* EntryPoint(const char* entryName) const;
    void* Library() const { return library_; }

    // Asks the library's VzPlug_GetPreview for a preview picture of the file, written into `block`
    // (`blockSize` bytes) as a BMP file image. Its size, 0 when there is none (no library, no entry point,
    // a result of 0 or less, or one larger than the block).
    size_t GetPreview(std::u16string_view path, void* block, size_t blockSize) const;

    // Reads the file into the drawing (VzPlug_Import); true on success. On failure the plug-in may leave
    // a message in `error`. False without a library or entry point, or for a reader of another kind.
    bool Import(void* drawing, std::u16string_view path, std::u16string& error) const;
    // Writes the drawing into the file (VzPlug_Export) with the caller's preview picture (null, 0 for none)
    // and the caller's value as last argument (a VzPluginErrorBuffer from the save operations, or null);
    // true on success.
    bool Export(void* drawing, std::u16string_view path, const void* preview, int32_t previewSize,
                void* callerValue) const;
    // Sets one of the plug-in's options (VzPlug_SetOption), saving its option file when `save`; the
    // plug-in's answer, 0 without options or entry point.
    int32_t SetOption(std::u16string_view option, std::u16string_view value, bool save) const;
    // The value of one of the plug-in's options (VzPlug_GetOption); empty without options or entry point.
    std::u16string GetOption(std::u16string_view option) const;
    // Runs the plug-in's option dialog (VzPlug_DlgOptions) modal to `parent` when it has options.
    void RunOptionsDialog(void* parent, bool saveSettings) const;

private:
    void* library_ = nullptr;
};

// The progress procedure handed to the plug-ins: stage 2 starts a range of `value` steps, 3 advances one
// step, 4 sets the position; it drives the progress box attached to the drawing for the call
// (DrawingProgress), and does nothing for a null handle or one that is no live drawing.
void PluginProgress(int32_t stage, int32_t value, void* drawing);

// The records in the order they were made, with their reset for tests.
struct VzPluginRecords {
    std::vector<std::unique_ptr<VzPluginRecord>> records;
    int64_t lastId = 0;  // the id of the record made last

    void Reset() {
        records.clear();
        lastId = 0;
    }
};

VzPluginRecords& EnginePlugins();

// The first record that is enabled, of the kind and whose extension list holds `ext` (compared without
// regard to case); null when there is none. Only this record is asked, even when it cannot answer.
const VzPluginRecord* FindPluginForFile(std::u16string_view ext, int32_t kind);

// The first record whose name is `name` (compared without regard to case): for a library of several
// interfaces its first one. Null when none is.
const VzPluginRecord* FindPluginByName(std::u16string_view name);
