#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's settings file (base name + ".cfg" in the configuration folder): user-level settings that
// outlive one run of the host. vzInitialize reads it once; vzUninitialize writes it once, when asked to save
// and when the configuration folder is writable. Between the two the values live in the engine globals
// (last folder, EngineGlobals()), the selection settings (EngineSelSettings()) and the record below, which
// the dialogs and views change.
//
// The file is text, one KEY=value line each (111 keys, always all of them, in a fixed order); integers in
// decimal, flags 0 or 1, texts UTF-8 of at most 254 bytes.

// Position, size and column widths of one of the engine's table dialogs. -1 as position means "centred"
// and a width of 0 "default width" to the dialogs.
struct VzDialogGeometry {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 600;
    int32_t height = 400;
    std::vector<int32_t> columnWidths;
};

// Longest sample texts of the style dialogs.
inline constexpr size_t kMaxSampleTextChars = 63;
// Longest text value written, in UTF-8 bytes.
inline constexpr size_t kMaxSettingsTextBytes = 254;

struct VzEngineSettings {
    std::u16string pointsFolder;  // PNTSDIR: where the polyline-from-coordinate-file command starts

    // Raster printing (PRNRAS_*; global properties 25 to 28).
    bool rasterPrintOn = false;
    bool rasterPrintSaveFile = false;
    std::u16string rasterPrintFileName;   // at most 255 characters
    bool rasterPrintButton = true;        // the print dialog shows its "Raster..." button (not stored)
    bool rasterPrintFileOptions = true;   // the raster dialog shows its file controls (not stored)

    int32_t linetypeViewMin = 10;    // LTYPEVIEWMIN: linetype display limits of the views
    int32_t linetypeViewMax = 3000;  // LTYPEVIEWMAX

    VzDialogGeometry layerDialog{-1, -1, 600, 400, std::vector<int32_t>(13)};         // DGLAY_
    VzDialogGeometry layerOrderWindow{50, 100, 100, 100, {}};                           // LAYORD_
    VzDialogGeometry imageDialog{-1, -1, 600, 400, std::vector<int32_t>(6)};           // DGIMG_
    VzDialogGeometry textStyleDialog{-1, -1, 600, 400, std::vector<int32_t>(11)};      // DGTS_
    std::u16string textStyleSample;                                                     // DGTS_TEXT
    VzDialogGeometry pointStyleDialog{-1, -1, 600, 400, std::vector<int32_t>(10)};     // DGPS_
    std::u16string pointStyleSample;                                                    // DGPS_TEXT
    VzDialogGeometry tinPointTypesDialog{-1, -1, 600, 400, std::vector<int32_t>(8)};   // DGTPT_
    VzDialogGeometry drawingInfoDialog{-1, -1, 760, 400, std::vector<int32_t>(2)};     // DGDPR_
    int32_t drawingInfoFirstColumn = 180;                                               // DGDPR_FW
    std::vector<int32_t> pluginDialogColumns = std::vector<int32_t>(4);                 // DGPLUG_COLW

    void Reset() { *this = VzEngineSettings{}; }
};

// The engine's one record.
VzEngineSettings& EngineSettings();

// Reads the settings file at `path` into the engine globals, the selection settings and the settings
// record. False, with everything unchanged, when the file cannot be read.
bool ReadEngineSettings(std::u16string_view path);
// The same from a file already read (a settings profile): keys it lacks keep their values.
class VzCfgFile;
void ApplyEngineSettings(const VzCfgFile& file);
// Writes them to `path` (replacing the file only once it is complete). False when it cannot be written.
bool WriteEngineSettings(std::u16string_view path);

// The settings file's text as WriteEngineSettings writes it.
std::string FormatEngineSettings();
