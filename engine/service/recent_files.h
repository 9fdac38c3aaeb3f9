#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/qy_list.h"

// The recent-files list (base name + ".mru" in the configuration folder): created when the engine is
// attached, loaded at start-up and written back at shutdown. Items are kept most recent first.

struct VzMruList {
    static constexpr size_t kMaxFileNameChars = 255;
    static constexpr size_t kMaxFilterChars = 1023;

    std::u16string fileName;   // the recent-files file last loaded, to which the list is saved
    CQyList items;             // the recent files, most recent first
    std::u16string extFilter;  // enabled extensions, each followed by ';' ("vzd;dxf;")
    bool dialogOption = true;  // kept for the recent-files dialog

    void Reset() {
        fileName.clear();
        items.Clear();
        extFilter.clear();
        dialogOption = true;
    }
};

VzMruList& EngineMruList();

// Null or empty: clears the filter (1). Otherwise appends "ext;" when the extension has 1 to 8 characters
// and the filter stays below 1024 characters (1), else 0 with the filter unchanged.
int MruEnableFileExt(VzMruList& list, const char16_t* ext);
// 1 when the extension is in the filter (compared without regard to case).
int MruIsExtEnabled(const VzMruList& list, std::u16string_view ext);
// Empties the list and takes `path` as its file, then reads the items of that file. 1 on success.
int MruLoad(VzMruList& list, std::u16string_view path);
// Writes the list to its file; an empty list writes nothing and gives 1.
int MruSave(const VzMruList& list);
