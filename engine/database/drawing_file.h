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

// The UTF-16 message buffer handed to a plug-in that reads or writes a drawing, which it may fill when it
// fails: 1024 characters, zeroed, and one more the plug-in is not told of, so that the message always ends.
struct VzPluginErrorBuffer {
    static constexpr size_t kChars = 1024;
    char16_t chars[kChars + 1] = {};
    // The message: up to its first zero, never past the 1024 characters.
    std::u16string Text() const;
};

// Drawings of other formats go through the plug-ins of the service layer, which registers these at engine
// start-up. Without them such files can be neither read nor written.
struct DrawingPluginServices {
    // Reads a file of another format into the (emptied) drawing; false, with the reader's message, when it
    // cannot.
    bool (*importFile)(VzDrawing& drawing, std::u16string_view path, std::u16string& error) = nullptr;
    // Writes the drawing to a file of another format with the caller's preview picture; `callerValue` is
    // handed to the plug-in as its last argument (the save operations give a VzPluginErrorBuffer). The file
    // is replaced whole or left as it was. False when it cannot be written.
    bool (*exportFile)(VzDrawing& drawing, std::u16string_view path, const void* preview, size_t previewSize,
                       void* callerValue) = nullptr;
    void Reset() { *this = DrawingPluginServices{}; }
};
DrawingPluginServices& EngineDrawingPlugins();

// The engine's drawing reader as block imports and external references call it
// (BlockImportServices::loadDrawing): loads the file into the drawing; false with the reader's message.
bool ReadDrawingFileService(VzDrawing& drawing, std::u16string_view path, std::u16string& error);

// Saves the drawing under `name` as the save command does: when the name is the drawing's own file name
// (compared without regard to case), `makeBackup` is set and the file exists, the old file is first copied
// to its backup copy ("plan.vzd" to "plan.bak"; a name without extension gets ".bak"). Then
// VzDrawing::SaveFile. A backup that cannot be made does not stop the save. The result is the save's; a
// failed save through an export plug-in leaves the plug-in's message (if any) in `error` when given. A name
// the drawing cannot keep whole (VzDrawing::FileNameFits) is refused before the backup, with
// DrawingNameTooLongText in `error`.
bool SaveDrawingWithBackup(VzDrawing& drawing, std::u16string_view name, bool makeBackup, const void* preview,
                           size_t previewSize, std::u16string* error = nullptr);
