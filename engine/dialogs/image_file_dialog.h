#pragma once

// The open dialog of raster image files: the image library's filter (BMP alone without the library),
// default extension "bmp".

#include <string>

#include "platform/win_defs.h"

// Asks for an image file over `parent` (null: the active window), starting in the folder of `fileName`
// (up to 260 characters). True when the user chose a file, whose path then replaces `fileName`.
bool LoadImageFileDialog(HWND parent, std::u16string& fileName);
