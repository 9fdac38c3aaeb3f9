#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The ECW / JPEG 2000 reader functions the ECW image entity uses. The reader library is bound by the engine
// services when the engine is attached; they hand its entry points to this table (SetEcwReaderEntryPoints),
// so that the entities reach the library without depending on the service layer. While the table is empty
// every function here does nothing and fails.

// The file information record the library gives for an open view (little-endian, 64 bytes).
struct VzEcwFileInfoRecord {
    uint32_t width;            // cells across
    uint32_t height;           // cells down
    uint16_t bands;
    uint16_t compressionRate;
    int32_t cellUnits;
    double cellIncrementX;
    double cellIncrementY;
    double originX;
    double originY;
    const char* datum;         // narrow text (UTF-8), may be null
    const char* projection;
};
static_assert(sizeof(VzEcwFileInfoRecord) == 64);

// The library's five entry points as the engine calls them; each returns 0 for success.
using VzEcwOpenFn = int32_t (*)(const char16_t* fileName, void** view, void* refreshCallback);
using VzEcwCloseFn = int32_t (*)(void* view, int32_t freeCache);
using VzEcwInfoFn = int32_t (*)(void* view, const VzEcwFileInfoRecord** info);
using VzEcwSetViewFn = int32_t (*)(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t left,
                                   uint32_t top, uint32_t right, uint32_t bottom, uint32_t width, uint32_t height);
using VzEcwReadLineFn = int32_t (*)(void* view, uint8_t* line);

struct VzEcwEntryPoints {
    VzEcwOpenFn open = nullptr;
    VzEcwCloseFn close = nullptr;
    VzEcwInfoFn info = nullptr;
    VzEcwSetViewFn setView = nullptr;
    VzEcwReadLineFn readLine = nullptr;
};

// Installed by the service that loads the library (all five bound), cleared when it unloads. Clearing
// closes every view still open through the library; such views are refused by every function below.
void SetEcwReaderEntryPoints(const VzEcwEntryPoints& entries);
void ClearEcwReaderEntryPoints();
// True while the library's entry points are installed.
bool IsEcwReaderAvailable();

// The file information as the engine keeps it: names converted to wide text, at most 14 characters each.
struct VzEcwFileInfo {
    static constexpr size_t kMaxName = 14;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bands = 0;
    uint16_t compressionRate = 0;
    int32_t cellUnits = 0;
    double cellIncrementX = 0.0;
    double cellIncrementY = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    std::u16string datum;
    std::u16string projection;
};

// A view of the file, or null when the library is absent or does not open it.
void* OpenEcwView(std::u16string_view fileName);
// Closes a view (nothing for null or without the library).
void CloseEcwView(void* view);
// The view's file information; false without the library or when the library reports an error.
bool GetEcwFileInfo(void* view, VzEcwFileInfo& out);

// A region read: the cells c0..c1 x r0..r1 (inclusive) at an output size of at most w x h pixels.
struct VzEcwRegion {
    uint32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    uint32_t width = 0, height = 0;
};
// Reads the region as 24-bit BGR rows into a bottom-up picture: `rowBytes` per row, `bufferSize` bytes in
// all; the first line the library gives becomes the last row of the buffer. The output size is cut to the
// region's size and returned in outWidth / outHeight. False (and the buffer's contents undefined) without
// the library, for a region outside the file or upside down, for rows too short for the output width or a
// buffer too small for the output height, or when the library fails a step.
bool ReadEcwRegion(void* view, const VzEcwRegion& region, size_t rowBytes, uint8_t* buffer, size_t bufferSize,
                   uint32_t& outWidth, uint32_t& outHeight);
