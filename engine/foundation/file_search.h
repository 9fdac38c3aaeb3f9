#pragma once

#include <string>
#include <string_view>

// Where FindFileOnSearchPath found a support file. The numbers are kept from the engine's original search
// order; 3 and 4 (the Windows and system folders) do not exist on Linux and are never returned.
enum FileSearchResult : int {
    kFileNotFound = -1,
    kFoundAsGiven = 0,
    kFoundInCurrentFolder = 1,
    kFoundInProgramFolder = 2,
    kFoundInExtraFolder = 5,
    kFoundInProgramSubFolder = 6,
    kFoundOnPath = 7,
};

// Looks for a support file, in this order: the name as given; its bare file name in the current folder, in
// the folder of the running program, in `extraFolder` (when not empty), in every sub-folder of the program's
// folder (by name order), and in every folder of PATH. A name or folder written with '\' is taken with '/'.
// Returns where it was found (FileSearchResult) and sets `*out`, when given, to the path found in the
// engine's form ('/' separators), or to the empty text when nothing was found.
int FindFileOnSearchPath(std::u16string_view name, std::u16string* out = nullptr,
                         std::u16string_view extraFolder = {});

// The same with the program's folder given (tests use it; an empty folder skips the searches that use it).
int FindFileOnSearchPath(std::u16string_view name, std::u16string* out, std::u16string_view extraFolder,
                         std::u16string_view programFolder);

// The folder of the running program, from /proc/self/exe; empty when it cannot be found.
std::u16string ProgramFolder();
