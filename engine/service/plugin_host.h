#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The engine side of the plug-in host as start-up and shutdown see it: the plug-in scan, the enable list
// file and the two file-type lists (open and save) offered by the drawing file dialogs. Entry 0 of each
// list is the engine's own drawing type.

struct VzFileType {
    int32_t filterIndex = 0;    // for the file dialogs' bookkeeping
    std::u16string extension;   // one extension, without dot
    std::u16string filter;      // "description (*.ext)|*.ext|"

    void Set(std::u16string_view ext, std::u16string_view filterText) {
        extension.assign(ext);
        filter.assign(filterText);
    }
};

inline constexpr std::u16string_view kNativeDrawingExt = u"vzd";
inline constexpr std::u16string_view kNativeDrawingFilter = u"Vizenta drawing  (*.vzd)|*.vzd|";

struct VzFileTypeLists {
    static constexpr size_t kCapacity = 30;

    std::array<VzFileType, kCapacity> open{};
    size_t openCount = 0;
    std::array<VzFileType, kCapacity> save{};
    size_t saveCount = 0;

    void Reset() { *this = VzFileTypeLists{}; }
};

VzFileTypeLists& EngineFileTypes();

// Finds the plug-in libraries of the engine folder and builds the plug-in records. Returns their number.
int ScanPlugins();
// Applies the enable list file (one "name index flag" line per plug-in interface) to the plug-in records.
void LoadPluginList(std::u16string_view path);
// Writes the enable list of the plug-in records.
void SavePluginList(std::u16string_view path);
// Rebuilds both file-type lists: the engine's own type, then the extensions of the enabled readers
// (open list) and writers (save list).
void BuildFileFilters();
