#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The plug-in's process-wide values: its five options, the path of their file dxf.cfg, and the progress
// procedure and drawing of the import or export that is running. Both interfaces of the library (the
// reader and the writer) share them; one import or export runs at a time.

using DxfProgressProc = void (*)(int event, int value, void* drawing);

struct DxfPluginState {
    // Longest option file path, in UTF-16 units (folder, separator and "dxf.cfg").
    static constexpr size_t kMaxOptionPath = 255;
    // Highest number of decimals of the reals the writer prints.
    static constexpr int kMaxPrecision = 16;

    int fileVersion = 0;       // EXP_FILEVER: always written as 0
    int precision = 10;        // EXP_DXFPREC: decimals of every real the writer prints, 0..16
    bool dimBlock = true;      // IMP_DIMBLOCK
    bool hatchBlock = true;    // IMP_HATCHBLOCK
    // IMP_PLINECIRCLE: an imported polyline without width forming one full circle becomes a circle
    bool plineCircle = true;
    std::u16string optionPath; // empty until LoadOptions ran
    DxfProgressProc progress = nullptr;
    void* drawing = nullptr;   // the drawing of the import or export that is running
    // What the last export could not write, as the text the host shows (empty when nothing was left out);
    // the host asks for it as the option "EXP_REPORT".
    std::u16string exportReport;
    // What the last import kept only in part, likewise (the option "IMP_REPORT").
    std::u16string importReport;
    // The file's $LTSCALE by drawing identifier, for the drawings whose file gave one beyond the engine's
    // bounds: written back by their export while the drawing still holds the bound.
    std::map<std::u16string, double, std::less<>> fileLtScales;

    void Reset() { *this = DxfPluginState{}; }
};

DxfPluginState& DxfState();

// Sets the option file path to the folder's dxf.cfg and reads the file; options missing from it, or
// holding values out of range, keep their values. A folder too long for the path leaves the path empty
// (nothing is read, and later changes are kept in memory only).
void LoadOptions(std::u16string_view folder);

// Sets one option by its exact key; 1 when the key is known and the value accepted (the option file is then
// rewritten), 0 otherwise with nothing changed.
int SetOption(std::u16string_view key, std::u16string_view value);

// Writes the five options into the option file (replaced whole, or left as it was when it cannot be
// written). False when there is no path or the write failed; nobody is told.
bool WriteOptionFile();

// The option file's text for the current values.
std::string OptionFileText();
