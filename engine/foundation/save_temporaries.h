#pragma once

// The temporary file of a safe save, for the engine's writer and the program's (which compiles this file
// too: it reaches nothing else of the engine). Paths are native (UTF-8 bytes).
//
// Where the file system allows it, the file is made without a name (O_TMPFILE): a process killed while it
// writes leaves nothing behind. It gets its name only when complete, just before it is renamed over its
// target. A file that must have a name from the start (another writer fills it by its name), or one on a
// file system without unnamed files, is named
//
//     <folder>/.<target's name>.tmp-<process id>-<process start>-<8 hex digits>[<target's extension>]
//
// so that a later save of the same target can tell the files that a killed writer left (its process no
// longer runs) from those of a writer still at work, and clear the first ones only.

#include <cstddef>
#include <string>

struct SaveTemporary {
    int fd = -1;
    // The file's name beside its target; for an unnamed file, the name NameSaveTemporary gives it.
    std::string path;
    bool unnamed = false;
    size_t digitsAt = 0;  // where the name's random digits are
};

// Makes the temporary file of a save of `target` (the path of the file to be replaced, links already
// followed) in its folder, opened for writing; first clears what killed saves of the target left
// (ClearStaleSaveTemporaries). `named`: the file is to be filled by its name, so it has one from the
// start. `keepExtension`: a name ends in the target's extension. False, with errno, when no file can be
// made (missing folder, no permission, a path too long ...).
bool CreateSaveTemporary(const std::string& target, bool named, bool keepExtension, SaveTemporary& out);

// Gives a complete unnamed file its name (out.path, or a fresh one beside it if that is taken), ready to be
// renamed over the target; true at once for a named file. False, with errno, when it cannot be named.
bool NameSaveTemporary(SaveTemporary& file);

// Removes the temporary files of saves of `target` whose writing process no longer runs, and what their
// own temporary files left; files of a process still running are left alone.
void ClearStaleSaveTemporaries(const std::string& target);

// "<process id>-<process start>-": what follows ".tmp-" in the temporary names of process `pid`.
std::string SaveTemporaryProcessMark(long pid);
