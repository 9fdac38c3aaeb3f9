#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/ecw_library.h"
#include "service/image_library.h"

// The engine-wide globals that the library fixes when it is attached: its names, version, folders, default
// files, the alpha-blending table and the optional outside libraries. Other parts of the engine read them
// (the global properties, the file dialogs, the settings file, the language files ...).
//
// Attaching does no GUI work and needs no host: it runs on the first use of the globals (EngineGlobals()),
// which is at the latest the host's vzInitialize. Cursors, icons and bitmaps are made by the platform layer
// when a view first needs them.

// Longest texts kept, in UTF-16 code units (without terminator).
inline constexpr size_t kMaxAppNameChars = 31;
inline constexpr size_t kMaxPrintJobNameChars = 95;
inline constexpr size_t kMaxHelpFileChars = 31;
inline constexpr size_t kMaxFolderChars = 255;
inline constexpr size_t kMaxDrawingExtChars = 15;
inline constexpr size_t kMaxShortVersionChars = 15;

// Size of the alpha-blending table: entry [a * 256 + c] = floor(a * c / 255 + 0.5).
inline constexpr size_t kAlphaTableSize = 256 * 256;

struct VzEngineGlobals {
    bool attached = false;  // the attach step has run

    // Names.
    std::u16string baseName;             // "Vizenta"
    std::u16string settingsFileName;     // base name + ".cfg"
    std::u16string recentFilesFileName;  // base name + ".mru"
    std::u16string fontMapFileName;      // base name + ".fmp"
    std::u16string pluginListFileName;   // base name + ".plc"
    std::u16string hotKeyFileName;       // base name + ".hky"
    std::u16string appName;              // host application name (global property 3), <= 31
    std::u16string messageCaption;       // caption of the engine's message boxes, <= 31
    std::u16string printJobName;         // <= 95
    std::u16string versionText;          // "%d.%d.%d.%d", or "?"
    std::u16string shortVersionText;     // first 15 characters of the version text
    std::u16string helpFileName;         // "Vizenta.chm" (global property 10), <= 31

    // Folders, without a trailing separator ('/' inside the engine).
    std::u16string engineFolder;     // folder of the engine library (global property 11)
    std::u16string fontsFolder;      // engine folder + "/Fonts" when usable, else the engine folder (13)
    std::u16string templatesFolder;  // engine folder + "/Templates" when usable, else the engine folder (16)
    // The user's configuration folder, $XDG_CONFIG_HOME/vizenta (default ~/.config/vizenta), made when the
    // first file is written to it; the engine folder only when that cannot be had (17).
    std::u16string configFolder;
    std::u16string languageFolder;   // the configuration folder at attach (14)
    // Settings files may be written: cleared when no writable configuration folder was found.
    bool saveSettings = true;

    // The folder of the support files the engine ships (hatch patterns, linetypes): the engine folder when
    // they are there, else its "data" sub-folder when they are there (the layout the build and the
    // installed program have), else the engine folder. Relative pattern file names are taken from it; the
    // Hatch dialog's runner makes the folder of a pattern file the user chose there the support folder.
    std::u16string supportFolder;
    // Default files: full paths when they exist in the support folder, else empty.
    std::u16string defaultLinetypeFile;      // "acadiso.lin"
    std::u16string defaultHatchPatternFile;  // "hatches.pat"

    std::u16string lastFolder;          // where the engine's file dialogs start (settings key LASTDIR)
    std::u16string defaultDrawingExt;   // "vzd" (global property 35), <= 15
    std::u16string fontExtension;       // "vzf"
    std::u16string fontSearchFolder;    // the fonts folder found at attach; the font scan reads it

    // Empty when the allocation failed.
    std::vector<uint8_t> alphaTable;

    VzImageLibrary imageLibrary;
    VzEcwLibrary ecwLibrary;
};

// The engine's globals, attached on first use.
VzEngineGlobals& EngineGlobals();
// The same without attaching (for the attach and detach steps themselves and for tests).
VzEngineGlobals& EngineGlobalsNoAttach();

// Runs the attach step now, with the engine library's own folder (found through the loader); does nothing
// when the globals are attached already.
void EnsureEngineAttached();
// Runs the attach step with `engineFolder` as the engine folder (tests use a folder of their own). The
// globals are reset first.
void EngineAttachAt(std::u16string_view engineFolder);
// Releases what the attach step acquired (outside libraries, the alpha table); the globals then count as
// not attached. For an engine that is unloaded while the process goes on, and for tests.
void EngineDetach();
// Detach, and every global back to its value at load.
void ResetEngineGlobals();

// Setters with the rules of the global properties.
void SetEngineAppName(std::u16string_view name);          // cut to 31; refreshes the message caption
void SetEngineHelpFileName(std::u16string_view name);     // cut to 31
void SetEngineDefaultDrawingExt(std::u16string_view ext);  // cut to 15; empty restores "vzd"

// The alpha-blending table, or null when there is none.
const uint8_t* EngineAlphaTable();

