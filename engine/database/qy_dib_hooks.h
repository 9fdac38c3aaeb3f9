#pragma once

#include <cstdint>
#include <string_view>

class CQyDib;

// What pictures need from above the database: the image library (other file formats, rotation, mirroring,
// resampling), set by the engine's services while the library is loaded, and a way to show the BMP reader's
// failure texts, set by the layer that can show a message box. Without them the operations fail quietly.
struct PictureLibraryHooks {
    // Loads any format the library reads; the picture is empty after a failure.
    bool (*load)(CQyDib& picture, std::u16string_view path) = nullptr;
    // Saves in the format of the path's extension (png, gif, jpg/jpeg/jif/jpe, tif/tiff, bmp).
    bool (*save)(const CQyDib& picture, std::u16string_view path) = nullptr;
    // target becomes the source rescaled with the filter of `mode` (0..5; other modes copy).
    bool (*rescale)(CQyDib& target, const CQyDib& source, uint32_t width, uint32_t height, uint32_t mode) = nullptr;
    // target becomes the source rotated by the angle (radians), or by half a turn.
    bool (*rotate)(CQyDib& target, const CQyDib& source, double angle) = nullptr;
    bool (*rotate180)(CQyDib& target, const CQyDib& source) = nullptr;
    // Mirrors the picture's rows (vertical) or columns in place.
    bool (*flip)(CQyDib& picture, bool vertical) = nullptr;

    bool IsLoaded() const { return load != nullptr; }
    void Reset() { *this = PictureLibraryHooks{}; }
};
PictureLibraryHooks& EnginePictureLibrary();

struct PictureMessageHook {
    // Shows a failure text with its caption in a box with one confirmation button.
    void (*show)(std::u16string_view text, std::u16string_view caption) = nullptr;
    void Reset() { *this = PictureMessageHook{}; }
};
PictureMessageHook& EnginePictureMessages();

// Follows the reading of a picture file while it goes: told how much of the file has been read (bytes done
// of total), so that a window can show the progress of a long read. Set by the layer that shows progress.
struct PictureProgressHook {
    void (*advance)(uint64_t done, uint64_t total) = nullptr;
    void Report(uint64_t done, uint64_t total) const {
        if (advance)
            advance(done, total);
    }
    void Reset() { *this = PictureProgressHook{}; }
};
PictureProgressHook& EnginePictureProgress();
