#pragma once

#include <string>
#include <string_view>

#include "foundation/referenced_path.h"

// Folder checks of the attach step and the user's configuration folder.

// True when `path` is an existing folder that is not hidden (its own name does not begin with '.').
bool IsUsableFolder(std::u16string_view path);
// True when the process may create files in the folder `path`.
bool IsWritableFolder(std::u16string_view path);

// The engine's configuration folder: $XDG_CONFIG_HOME/vizenta, or ~/.config/vizenta when XDG_CONFIG_HOME is
// unset or not an absolute path. Empty when neither can be formed (no HOME).
std::u16string UserConfigFolder();

// True when `path` is a usable, writable folder, or does not exist yet and can be made: its nearest
// existing parent is a writable folder.
bool CanHoldFolder(std::u16string_view path);

// Makes `path` and its missing parents; true when it is a folder afterwards.
bool MakeFolders(std::u16string_view path);

// IsExistingFile (an existing file that is not a folder) lives with the path resolution of the foundation.

// "folder/name" (no separator added when the folder is empty or already ends in one).
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// The folder of the file that holds the engine's code (the engine library, or a program that links the
// engine statically), found through the dynamic loader; empty when it cannot be found.
std::u16string EngineModuleFolder();
// The full path of that file; empty when it cannot be found.
std::u16string EngineModuleFile();
