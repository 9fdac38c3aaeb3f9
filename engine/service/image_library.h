#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CQyDib;

// The optional image library (FreeImage), loaded by name when the engine is attached and looked up entry
// point by entry point at each call. Everything that uses it tests IsLoaded() first and works on, with less,
// without it. While it is loaded the pictures (and through them the image records) reach it through
// EnginePictureLibrary (database/qy_dib_hooks.h).

// File name the image library is loaded by: the engine folder first, then the system's library path.
inline constexpr std::string_view kImageLibraryName = "libfreeimage.so.3";

struct VzImageLibrary {
    void* handle = nullptr;  // dlopen handle; null when the library is not loaded

    bool IsLoaded() const { return handle != nullptr; }
    // The address of an entry point of the library by name, or null (library missing or no such name).
    void* Symbol(const char* name) const;
};

// Loads the library (from `engineFolder`, then by name) and calls its FreeImage_Initialise(1) when it
// exports it; the pictures' hooks then lead to it. A library already loaded stays as it is. Silent when the
// library is missing; true when it is loaded afterwards.
bool LoadImageLibrary(VzImageLibrary& library, std::u16string_view engineFolder);
// Takes the hooks back, calls FreeImage_DeInitialise when exported, then unloads the library.
void UnloadImageLibrary(VzImageLibrary& library);

// ---- pictures through the loaded library (false without it) ----
// Any format the library reads, found by content and else by name. The picture comes bottom-up with the
// library's resolution; 32-bit pixels are premultiplied by their alpha. Empty after a failure.
bool LoadImageFile(CQyDib& picture, std::u16string_view path);
// By extension: bmp, png, gif (pictures of more than 8 bits Wu-quantised), jpg/jpeg/jif/jpe, tif/tiff; depths
// a format cannot hold are written as 24-bit. The file is replaced whole or not at all.
bool SaveImageFile(const CQyDib& picture, std::u16string_view path);
// target becomes the source rescaled with the filter of `mode` (0 box, 1 bilinear, 2 B-spline, 3 bicubic,
// 4 Catmull-Rom, 5 Lanczos 3); any other mode copies the source.
bool RescaleImage(CQyDib& target, const CQyDib& source, uint32_t width, uint32_t height, uint32_t mode);
// target becomes the source rotated by the angle (radians, counter-clockwise) or half a turn, bottom-up.
bool RotateImage(CQyDib& target, const CQyDib& source, double angle);
bool RotateImage180(CQyDib& target, const CQyDib& source);
// Mirrors the stored rows (vertical) or the columns of the picture in place.
bool FlipImage(CQyDib& picture, bool vertical);

// Filter texts ("description|patterns|...") of the image open and save dialogs: every format the library
// reads, the five it writes; only BMP without the library.
std::u16string ImageOpenFilter();
std::u16string ImageSaveFilter();
