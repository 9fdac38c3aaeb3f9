#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/save_temporaries.h"

// Writes a file so that its target is either replaced whole or left as it was. The bytes go to a temporary
// file in the target's folder (save_temporaries.h: without a name while it is written, where the file
// system allows it, so that a process killed meanwhile leaves nothing; otherwise under a hidden name that
// the next save of the target clears once its writer has ended); Commit flushes it to disk, names it and
// renames it over the target. A writer that fails, is discarded, or is destroyed without a commit removes
// its temporary file and leaves the target untouched. Writing through a symbolic link replaces the file at the end of its chain of links
// and keeps the link. Only a regular file is ever replaced: a target that is (or links to) a named pipe, a
// device or a folder is refused at Open and left as it is, and so is a file the user may not write.
//
//     SafeFileWriter w;
//     if (!w.Open(path)) return false;
//     w.Write(data, size);      // failures are sticky; test once at the end
//     return w.Commit();
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();  // discards an uncommitted file

    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    SafeFileWriter(SafeFileWriter&& other) noexcept;
    SafeFileWriter& operator=(SafeFileWriter&& other) noexcept;

    // Who fills the temporary file: this writer (Write), or another writer that opens it by its name
    // (TempPath: a plug-in, a library), for which it has a name from the start.
    enum class Filler { ThisWriter, ByName };

    // Starts writing `target`, an engine path (taken as ToNativeWritePath says). A writer already open is
    // discarded first. False when the target exists and is not a regular file (errno EISDIR for a folder,
    // EINVAL for a pipe, device or socket) or is a file the user may not write (EACCES), or the temporary
    // file cannot be created (missing folder, no permission ...). With `keepExtension` the temporary name
    // ends in the target's extension, for writers (plug-ins) that fill the temporary file by its name and
    // may look at its extension.
    bool Open(std::u16string_view target, bool keepExtension = false, Filler filler = Filler::ThisWriter);
    // The same with a path in the operating system's form (UTF-8).
    bool OpenNative(const std::string& target, bool keepExtension = false, Filler filler = Filler::ThisWriter);

    // Appends bytes; false, and failed from then on, when they cannot all be written.
    bool Write(const void* data, size_t length);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Marks the write as failed, so that Commit discards it (for errors the caller finds itself).
    void Fail() { failed = true; }

    // For a temporary file that another writer fills by its name (a plug-in, a library): true when a
    // regular file written since Open is there, either the one Open made, no longer empty, or a file put in
    // its place (synced to disk here). Otherwise the write is marked failed, so that Commit puts nothing in
    // the target's place.
    bool CheckWrittenByName();

    // Flushes the data to disk and renames the temporary file over the target. False, with the target as it
    // was and the temporary file gone, when anything failed since Open.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return file != nullptr; }
    bool Failed() const { return failed; }
    const std::string& TargetPath() const { return target; }
    // The temporary file's name (for a file without a name yet, the one it gets at Commit).
    const std::string& TempPath() const { return temp.path; }

private:
    std::FILE* file = nullptr;
    std::string target;  // native path
    SaveTemporary temp;
    bool failed = false;
};

// Writes a whole file through a SafeFileWriter; true when the target now holds exactly these bytes.
bool WriteFileSafely(std::u16string_view target, const void* data, size_t length);
