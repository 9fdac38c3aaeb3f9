/*
 * Moves the user's settings between a KEY=value file and the three places they live in: the engine
 * globals, the selection settings and the record kept here. ReadEngineSettings loads a file and
 * hands it to ApplyEngineSettings, which a caller with a loaded file can also use directly;
 * FormatEngineSettings builds the text that WriteEngineSettings saves. Reading and writing spell
 * the keys separately but share the prefix helpers, so a key added or renamed on one side needs
 * the same change on the other.
 */
#include "service/engine_settings.h"

#include "foundation/cfg_file.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "service/selection_settings.h"
#include "service/settings_lines.h"

namespace {

VzEngineSettings g_engineSettings;

// These two limits count UTF-16 code units, whereas kMaxSettingsTextBytes, applied on writing,
// counts UTF-8 bytes.
constexpr size_t kMaxFolderTextChars = 254;
constexpr size_t kMaxRasterFileChars = 255;

// The keys of a table dialog: "<prefix>X", "Y", "W", "H" for its placement and "<prefix>COLW0" ... for its
// columns.
std::u16string Key(std::u16string_view prefix, std::u16string_view name) {
    std::u16string key(prefix);
    key += name;
    return key;
}

// Columns count from 0: the 13 widths of the layer dialog use DGLAY_COLW0 to DGLAY_COLW12.
std::u16string ColumnKey(std::u16string_view prefix, size_t column) {
    std::u16string key = Key(prefix, u"COLW");
    key += FromUtf8(std::to_string(column));
    return key;
}

void ReadPlacement(const VzCfgFile& file, std::u16string_view prefix, VzDialogGeometry& g) {
    // The current value goes in as the fallback, so a file without the key leaves this part of the
    // placement as it was.
    g.x = file.GetInt(Key(prefix, u"X"), g.x, 0, 0);
    g.y = file.GetInt(Key(prefix, u"Y"), g.y, 0, 0);
    g.width = file.GetInt(Key(prefix, u"W"), g.width, 0, 0);
    g.height = file.GetInt(Key(prefix, u"H"), g.height, 0, 0);
}

void ReadColumns(const VzCfgFile& file, std::u16string_view prefix, std::vector<int32_t>& columns) {
    // The vector's size, set where the record is declared, decides which keys are looked up; the
    // file cannot add columns. An empty vector reads nothing.
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = file.GetInt(ColumnKey(prefix, i), columns[i], 0, 0);
}

void WritePlacement(std::string& out, std::u16string_view prefix, const VzDialogGeometry& g) {
    AppendIntLine(out, Key(prefix, u"X"), g.x);
    AppendIntLine(out, Key(prefix, u"Y"), g.y);
    AppendIntLine(out, Key(prefix, u"W"), g.width);
    AppendIntLine(out, Key(prefix, u"H"), g.height);
}

void WriteColumns(std::string& out, std::u16string_view prefix, const std::vector<int32_t>& columns) {
    // Writes one line for each element, so changing a vector's size in the record also changes the
    // number of keys in the file.
    for (size_t i = 0; i < columns.size(); ++i)
        AppendIntLine(out, ColumnKey(prefix, i), columns[i]);
}

// A folder value: only a present, non-empty value replaces the folder.
void ReadFolder(const VzCfgFile& file, std::u16string_view key, std::u16string& folder) {
    std::u16string value;
    if (file.GetText(key, value) && !value.empty())
        folder = CutText(value, kMaxFolderTextChars);
}

// A sample text: absent gives the empty text.
std::u16string ReadSample(const VzCfgFile& file, std::u16string_view key) {
    // Starts empty and the result of GetText is ignored: a missing key therefore clears the sample
    // instead of keeping the old one.
    std::u16string value;
    file.GetText(key, value);
    return std::u16string(CutText(value, kMaxSampleTextChars));
}

}  // namespace

// Callers get the live record, so what they change here is what the next FormatEngineSettings
// writes.
VzEngineSettings& EngineSettings() { return g_engineSettings; }

bool ReadEngineSettings(std::u16string_view path) {
    VzCfgFile file;
    // Loading comes first, so a file that cannot be read returns before any setting is touched.
    if (!file.Load(path))
        return false;
    ApplyEngineSettings(file);
    return true;
}

void ApplyEngineSettings(const VzCfgFile& file) {
    // This attaches the engine if need be. It has to come before LASTDIR is read, because
    // attaching sets lastFolder to the engine folder, and it also fills the configFolder used for
    // the raster file below.
    VzEngineGlobals& globals = EngineGlobals();
    VzEngineSettings& s = g_engineSettings;

    ReadFolder(file, u"LASTDIR", globals.lastFolder);
    ReadFolder(file, u"PNTSDIR", s.pointsFolder);

    s.rasterPrintOn = file.GetBool(u"PRNRAS_ON", false);
    s.rasterPrintSaveFile = file.GetBool(u"PRNRAS_SAVEFILE", false);
    std::u16string rasterFile;
    file.GetText(u"PRNRAS_FILENAME", rasterFile);
    // A stored name counts only while that file exists. An empty, missing or stale one is replaced
    // by Printer.bmp in the configuration folder, which itself need not exist yet.
    if (!IsExistingFile(rasterFile))
        rasterFile = JoinPath(globals.configFolder, u"Printer.bmp");
    s.rasterPrintFileName = CutText(rasterFile, kMaxRasterFileChars);

    s.linetypeViewMin = file.GetInt(u"LTYPEVIEWMIN", s.linetypeViewMin, 0, 0);
    s.linetypeViewMax = file.GetInt(u"LTYPEVIEWMAX", s.linetypeViewMax, 0, 0);
    // ORDSEQ_AUTO is written for older readers and not used.

    SelectionSettingsRead(EngineSelSettings(), file);

    ReadPlacement(file, u"DGLAY_", s.layerDialog);
    ReadColumns(file, u"DGLAY_", s.layerDialog.columnWidths);
    // This window has a placement but no columns, so no ReadColumns goes with it.
    ReadPlacement(file, u"LAYORD_", s.layerOrderWindow);
    ReadPlacement(file, u"DGIMG_", s.imageDialog);
    ReadColumns(file, u"DGIMG_", s.imageDialog.columnWidths);
    ReadPlacement(file, u"DGTS_", s.textStyleDialog);
    ReadColumns(file, u"DGTS_", s.textStyleDialog.columnWidths);
    s.textStyleSample = ReadSample(file, u"DGTS_TEXT");
    ReadPlacement(file, u"DGPS_", s.pointStyleDialog);
    ReadColumns(file, u"DGPS_", s.pointStyleDialog.columnWidths);
    s.pointStyleSample = ReadSample(file, u"DGPS_TEXT");
    ReadPlacement(file, u"DGTPT_", s.tinPointTypesDialog);
    ReadColumns(file, u"DGTPT_", s.tinPointTypesDialog.columnWidths);
    ReadPlacement(file, u"DGDPR_", s.drawingInfoDialog);
    // The first column's width is kept apart from the vector, under its own key; DGDPR_COLW0 and
    // DGDPR_COLW1 are the two entries of columnWidths.
    s.drawingInfoFirstColumn = file.GetInt(u"DGDPR_FW", s.drawingInfoFirstColumn, 0, 0);
    ReadColumns(file, u"DGDPR_", s.drawingInfoDialog.columnWidths);
    // For the plugin dialog only column widths are stored, no position or size.
    ReadColumns(file, u"DGPLUG_", s.pluginDialogColumns);
}

std::string FormatEngineSettings() {
    const VzEngineGlobals& globals = EngineGlobals();
    const VzEngineSettings& s = g_engineSettings;
    // Lines are appended in the file's fixed order, so the order of the calls below is the order
    // of the keys.
    std::string out;
    AppendTextLine(out, u"LASTDIR", globals.lastFolder, kMaxSettingsTextBytes);
    AppendTextLine(out, u"PNTSDIR", s.pointsFolder, kMaxSettingsTextBytes);
    AppendIntLine(out, u"PRNRAS_ON", s.rasterPrintOn ? 1 : 0);
    AppendIntLine(out, u"PRNRAS_SAVEFILE", s.rasterPrintSaveFile ? 1 : 0);
    AppendTextLine(out, u"PRNRAS_FILENAME", s.rasterPrintFileName, kMaxSettingsTextBytes);
    AppendIntLine(out, u"LTYPEVIEWMIN", s.linetypeViewMin);
    AppendIntLine(out, u"LTYPEVIEWMAX", s.linetypeViewMax);
    // A constant: the record has no field for this key.
    AppendIntLine(out, u"ORDSEQ_AUTO", 0);
    SelectionSettingsWrite(EngineSelSettings(), out);

    WritePlacement(out, u"DGLAY_", s.layerDialog);
    WriteColumns(out, u"DGLAY_", s.layerDialog.columnWidths);
    WritePlacement(out, u"LAYORD_", s.layerOrderWindow);
    WritePlacement(out, u"DGIMG_", s.imageDialog);
    WriteColumns(out, u"DGIMG_", s.imageDialog.columnWidths);
    WritePlacement(out, u"DGTS_", s.textStyleDialog);
    WriteColumns(out, u"DGTS_", s.textStyleDialog.columnWidths);
    AppendTextLine(out, u"DGTS_TEXT", s.textStyleSample, kMaxSettingsTextBytes);
    WritePlacement(out, u"DGPS_", s.pointStyleDialog);
    WriteColumns(out, u"DGPS_", s.pointStyleDialog.columnWidths);
    AppendTextLine(out, u"DGPS_TEXT", s.pointStyleSample, kMaxSettingsTextBytes);
    WritePlacement(out, u"DGTPT_", s.tinPointTypesDialog);
    WriteColumns(out, u"DGTPT_", s.tinPointTypesDialog.columnWidths);
    WritePlacement(out, u"DGDPR_", s.drawingInfoDialog);
    AppendIntLine(out, u"DGDPR_FW", s.drawingInfoFirstColumn);
    WriteColumns(out, u"DGDPR_", s.drawingInfoDialog.columnWidths);
    WriteColumns(out, u"DGPLUG_", s.pluginDialogColumns);
    return out;
}

bool WriteEngineSettings(std::u16string_view path) {
    // The whole text is built in memory before the file is touched. The folder is not made here;
    // EngineUninitialize calls MakeFolders first.
    const std::string text = FormatEngineSettings();
    return WriteFileSafely(path, text.data(), text.size());
}
