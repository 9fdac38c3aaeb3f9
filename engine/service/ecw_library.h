#pragma once

#include <array>
#include <string>
#include <string_view>

// The optional ECW / JPEG 2000 reader library, loaded by name when the engine is attached. The ECW features
// test IsAvailable() first; when the library is missing they report "not available" with the texts of the
// language keys ECW_NOTSUPP and ECW_NOINIT (and the load error kept here).

// File name the ECW library is loaded by: the engine folder first, then the system's library path.
inline constexpr std::string_view kEcwLibraryName = "libNCSEcw.so";

// The entry points the engine binds, in the order they are looked up.
inline constexpr std::array<const char*, 5> kEcwFunctionNames{
    "NCSOpenFileViewW", "NCSCloseFileViewEx", "NCSGetViewFileInfo", "NCSSetFileView", "NCSReadViewLineBGR"};

struct VzEcwLibrary {
    void* handle = nullptr;           // dlopen handle; stays loaded even when an entry point is missing
    bool filePresent = false;         // the library file lies in the engine folder
    bool available = false;           // loaded with every entry point
    std::u16string loadError;         // the loader's message when loading failed, else empty
    std::u16string missingFunction;   // the first entry point not found, else empty
    std::array<void*, kEcwFunctionNames.size()> functions{};  // bound entry points, in the order above

    bool IsAvailable() const { return available; }
};

// Loads the library unless one is loaded already, and binds its entry points; with all of them bound they
// are handed to the ECW reader functions of the entities (entities/raster/ecw_reader.h). Shows nothing: a
// library without every entry point leaves the features off and names the missing function
// (MissingFunctionMessage), which the ECW features report when they are used. Answers true at once when
// a library was loaded before (available or not); otherwise true when it loaded with every entry point.
bool LoadEcwLibrary(VzEcwLibrary& library, std::u16string_view engineFolder);
// Unloads the library, clears the available flag and empties the reader table. The views still open are
// closed first; ECW images made while it was loaded keep their (closed) views, which the reader functions
// refuse from then on.
void UnloadEcwLibrary(VzEcwLibrary& library);
// Every field back to the state before the first load (the handle is not freed: tests and detach only).
void ResetEcwLibrary(VzEcwLibrary& library);
// "<ECW_NOTSUPP text>\nCan't find function '<name>'", or empty when no entry point is missing.
std::u16string EcwMissingFunctionMessage(const VzEcwLibrary& library);
