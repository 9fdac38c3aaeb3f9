#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Opening files for reading. Every reader of the engine and of its plug-ins opens its file here: only a
// regular file is read. A named pipe, a device or a folder given where a file is expected is refused at
// once: the open does not block (opening a pipe for reading waits for a writer, maybe for ever), and a
// device such as /dev/zero would never end. Readers still bound what they read themselves: the size the
// file system reports is only a hint (a file may grow while it is read).

// Opens the file at `native` (a path in the operating system's form) for reading. Returns a descriptor
// (close-on-exec, reads that block as usual), or -1 when the file cannot be opened or is not a regular
// file; errno then tells why (EINVAL for a pipe, device or socket, EISDIR for a folder).
int OpenRegularFileNative(const std::string& native);
// The same with an engine path ('\' is taken as '/').
int OpenRegularFile(std::u16string_view path);
// The same as a C stream opened for binary reading, or null.
std::FILE* OpenRegularFileStream(std::u16string_view path);
std::FILE* OpenRegularFileStreamNative(const std::string& native);

// True when something other than a regular file (a pipe, a device, a folder, a socket) is at the engine
// path, links followed; false for a regular file and for nothing at all. For readers of libraries that
// open files by name themselves and may serve names that are no local file.
bool IsNonRegularFile(std::u16string_view path);

// Reads from the descriptor until its end into `bytes`, at most `maxBytes` bytes. False, with `bytes`
// empty, when a read fails or the data goes on beyond `maxBytes`. The descriptor stays open.
bool ReadAllBounded(int fd, std::string& bytes, size_t maxBytes);
// Reads from the descriptor until its end into the caller's `buffer` of `capacity` bytes; `got` receives
// the number of bytes read (fewer than the capacity when the file ends first). False when a read fails or
// the data goes on beyond `capacity`.
bool ReadIntoBounded(int fd, void* buffer, size_t capacity, size_t& got);
