#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/win_defs.h"

class VzBitmap;

// The Open and Save dialogs of drawing files. They offer the engine's own drawing type and the types of the
// enabled reader (Open) or writer (Save) plug-ins, start in the last folder a file was chosen in and
// remember it; the Open dialog remembers the type chosen and its position, and shows a preview of the
// selected file: the picture a drawing file carries, or the one the plug-in that reads the file delivers.

// Asks for a drawing file to open; `path` receives it. True when the user chose one.
bool OpenDrawingFileDialog(HWND parent, std::u16string& path);

// Asks for the name to save a drawing under, starting from `path` (or, when that is empty, from
// `fallbackName`). On success `path` receives the chosen name, with the extension of the chosen type added
// when the name has none of the save types' extensions ("plan" becomes "plan.vzd"; "plan.dxf" stays as it
// is while a DXF writer is enabled).
bool SaveDrawingFileDialog(HWND parent, std::u16string& path, std::u16string_view fallbackName);

// The Open dialog with the preview pane, starting in the last folder: `filter` in the '|' form,
// `defaultExt` added to a typed name without one, `filterIndex` (may be null: the first type) the type shown
// first and, afterwards, the one chosen. 1 when a file was chosen (`path` receives it, and the last folder
// becomes its folder), else 0.
int ShowPreviewOpenDialog(HWND parent, std::u16string_view filter, std::u16string_view defaultExt,
                          std::u16string& path, int* filterIndex);

// The preview picture of a file as a BMP file image of at most 512000 bytes, placed at the start of `block`
// (resized to 512000 bytes). Its size in bytes, 0 when the file has none: a drawing file's packed preview
// is unpacked (a file that does not begin with "VZD" and a version 1..160, a short file or damaged data
// gives 0); for another extension the first enabled reader plug-in with that extension is asked.
size_t LoadFilePreview(std::u16string_view path, std::vector<uint8_t>& block);

// The preview of a file as a picture, for the pane: false (the pane stays empty) when there is none or the
// BMP image cannot be read.
bool FilePreviewPicture(std::u16string_view path, VzBitmap& picture);

// What the drawing file dialogs keep while the engine is loaded, with its reset for tests.
struct VzFileDialogState {
    // Where the Open dialog was when a file was last accepted in it; negative: centred on the screen.
    VzPoint openPosition{-1, -1};

    void Reset() { *this = VzFileDialogState{}; }
};

VzFileDialogState& FileDialogState();
