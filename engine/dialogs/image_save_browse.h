#pragma once

// The Save dialog the picture-writing dialogs open from their "<" button: the image types, starting in the
// folder of the file named, else in the last folder the user chose.

#include <string>
#include <string_view>

#include "platform/win_defs.h"

// The type a picture is written in when its name has no extension: PNG with the image library, else BMP.
std::u16string_view DefaultImageSaveExtension();

// The Save dialog over `owner`, titled `title` when not empty, proposing `path`; `defaultExtension` (without
// the dot) is added to a name typed without one. True when the user chose a file: `path` then holds it.
bool BrowseImageSavePath(HWND owner, std::u16string_view title, std::u16string_view defaultExtension,
                         std::u16string& path);
