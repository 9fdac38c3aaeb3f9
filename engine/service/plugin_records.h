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

    int32_t kind = 0;
    int32_t interfaceIndex = 0;
    std::u16string name;        // the library's file title, at most 15 characters
    bool enabled = true;
    std::u16string extensions;  // one or more extensions without dots, separated by commas ("dxf")
    std::u16string filter;      // the file-dialog filter text, "Description (*.ext)|*.ext|"

    // What the plug-ins dialog shows of the interface and its library.
    uint64_t id = 0;                        // the record's number in the list, 1 for the first
    std::array<uint16_t, 4> version{};      // the library's version: major, minor, build, revision
    int64_t fileTime = 0;                   // the library file's last change, seconds since 1970 (UTC)
    uint32_t fileSize = 0;                  // the low 32 bits of the library file's size
    std::u16string interfaceName;           // at most 62 characters
    std::u16string description;             // at most 254
    std::u16string author;                  // at most 63
    std::u16string copyright;               // at most 63
    bool hasOptions = false;                // the library has an options dialog (VzPlug_DlgOptions)

    // The extensions one by one.
    std::vector<std::u16string> ExtensionList() const;
    // The extension list holds `ext` (compared without regard to case).
    bool HasExtension(std::u16string_view ext) const;
    // An entry point of the library by name; null without a library or without the entry point.
    void* EntryPoint(const char* entryName) const;
    void* Library() const { return library_; }

    // Asks the library's VzPlug_GetPreview for a preview picture of the file, written into `block`
    // (`blockSize` bytes) as a BMP file image. Its size, 0 when there is none (no library, no entry point,
    // a result of 0 or less, or one larger than the block).
    size_t GetPreview(std::u16string_view path, void* block, size_t blockSize) const;

private:
    void* library_ = nullptr;
};

// The records in the order they were made, with their reset for tests.
struct VzPluginRecords {
    std::vector<std::unique_ptr<VzPluginRecord>> records;

    void Reset() { records.clear(); }
};

VzPluginRecords& EnginePlugins();

// The first record that is enabled, of the kind and whose extension list holds `ext` (compared without
// regard to case); null when there is none. Only this record is asked, even when it cannot answer.
const VzPluginRecord* FindPluginForFile(std::u16string_view ext, int32_t kind);
