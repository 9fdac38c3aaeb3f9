#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class VzDrawing;

// The engine's drawing file (.vzd): a magic "VZD" with the four-digit version, a packed preview picture,
// the header values, the tables, the blocks with their entities and a trailer. VzDrawing::Write and
// VzDrawing::Read (drawing_file.cpp) are the format; drawing_load.cpp puts it on files and memory images.

// The version this engine writes; the reader takes 31..64 and 100..160.
inline constexpr int32_t kVzDrawingFileVersion = 160;
inline constexpr int32_t kVzDrawingFileOldest = 31;
inline constexpr int32_t kVzDrawingFileLastOld = 64;     // 65..99 were never read by the engine
inline constexpr int32_t kVzDrawingFileFirstNew = 100;

// Results a failed read leaves in the stream's `result` (0: damaged or short input).
enum VzDrawingReadResult : int32_t {
    kVzReadOldVersion = 101,   // "Old file format version": below 31 or above 160
    kVzReadNotDrawing = 102,   // "Not Vizenta drawing": no "VZD" magic
    kVzReadUnsupported = 103,  // "Unsupported file format version (%d)": 65..99
};

// Drawings of other formats go through the plug-ins of the service layer, which registers these at engine
// start-up. Without them such files can be neither read nor written.
struct DrawingPluginServices {
    // Reads a file of another format into the (emptied) drawing; false, with the reader's message, when it
    // cannot.
    bool (*importFile)(VzDrawing& drawing, std::u16string_view path, std::u16string& error) = nullptr;
    // Writes the drawing to a file of another format with the caller's preview picture and progress
    // window; false when it cannot.
    bool (*exportFile)(VzDrawing& drawing, std::u16string_view path, const void* preview, size_t previewSize,
                       void* progressWindow) = nullptr;
    void Reset() { *this = DrawingPluginServices{}; }
};
DrawingPluginServices& EngineDrawingPlugins();

// The engine's drawing reader as block imports and external references call it
// (BlockImportServices::loadDrawing): loads the file into the drawing; false with the reader's message.
bool ReadDrawingFileService(VzDrawing& drawing, std::u16string_view path, std::u16string& error);

// Saves the drawing under `name` as the save command does: when the name is the drawing's own file name
// (compared without regard to case), `makeBackup` is set and the file exists, the old file is first copied
// to its backup copy ("plan.vzd" to "plan.bak"; a name without extension gets ".bak"). Then
// VzDrawing::SaveFile. A backup that cannot be made does not stop the save. The result is the save's.
bool SaveDrawingWithBackup(VzDrawing& drawing, std::u16string_view name, bool makeBackup, const void* preview,
                           size_t previewSize);
