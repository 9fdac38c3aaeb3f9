#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/compression.h"
#include "foundation/safe_file.h"

class CQyObject;

// The binary format is little-endian, and values are copied to and from the stream as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the engine's binary format needs a little-endian host");
static_assert(sizeof(float) == 4 && sizeof(double) == 8 && sizeof(char16_t) == 2);

// Sequential reader and writer under every binary file and memory image of the engine. Values are raw
// little-endian bytes with no tags, alignment or record lengths; strings are a 16-bit count followed by that
// many UTF-16 code units. The stream keeps a sticky error flag: the first failed transfer sets it, every
// later transfer is skipped, so a reader runs a whole record and tests the flag once.
//
// A memory stream knows the size of its block: reads stop at its end, and a write succeeds only while the
// bytes written stay below the size (a block must be at least one byte larger than the data written into
// it). A null block with a non-zero size makes a counting stream, whose writes only advance `count`, so a
// first pass can measure what a second pass needs. A memory image of unknown extent (a copy of an image
// handed over without its length) opens a stream that only reads: it reads what the reader asks for next
// and nothing beyond, so a reader that follows the image's own structure stays inside a whole image.
//
// A file opened for writing is written to a temporary file beside the target and replaces the target only
// when StreamClose finds no error; a failed or abandoned write leaves the old file as it was.
class VzStream {
public:
    VzStream() = default;  // no file, no block, count 0, flags clear
    ~VzStream();           // a file still open is closed; a file being written is discarded

    VzStream(const VzStream&) = delete;
    VzStream& operator=(const VzStream&) = delete;

    // Typed readers; each returns 0 on a stream in error or when the read fails.
    uint8_t ReadByte();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    void WriteInt64(int64_t value);

    std::u16string name;          // file name given at open, "Memory" for a memory stream, empty after a failed open
    std::FILE* file = nullptr;    // file being read
    SafeFileWriter writer;        // file being written
    uint8_t* memStart = nullptr;  // start of the memory block; null for a counting stream
    uint8_t* memPos = nullptr;    // where the next byte is copied to or from
    uint64_t memSize = 0;         // size of the memory block in bytes
    bool memSizeKnown = true;     // false for a memory image of unknown extent (memSize: up to the address space's end)
    uint64_t count = 0;           // bytes transferred since open (memory writes: also the bytes that did not fit)
    bool error = false;           // sticky failure flag, cleared only by a successful open
    // Object ids follow `version` when set (drawing files read from disk). Opening clears it and `version`;
    // the drawing-file reader sets both once it has read the file's header.
    bool idsByVersion = false;
    int32_t version = 0;          // format version of the data being read
    int64_t result = 0;           // result code a file reader leaves for its caller
};

// Life cycle. Mode 0 opens a file for reading, mode 1 creates it for writing; any other mode fails. Opening
// closes what the stream had open before (discarding a file being written). On failure the name is emptied,
// `error` set and false returned.
bool StreamOpen(VzStream& s, const char16_t* fileName, int mode);
bool StreamOpenRead(VzStream& s, const char16_t* fileName);
bool StreamOpenWrite(VzStream& s, const char16_t* fileName);
// A memory stream on the caller's block of `size` bytes (the block stays the caller's). Size 0 fails.
bool StreamOpenMemory(VzStream& s, void* block, uint64_t size);
// A stream that reads a memory image of unknown extent from `image` (which stays the caller's); writes to
// it fail and StreamBytesLeft cannot tell. The caller answers for the image being whole. Null fails.
bool StreamOpenMemoryImage(VzStream& s, const void* image);
// Closes the file, if any, and returns `count`. A file being written replaces its target only when the
// stream is not in error; when the replacement itself fails, `error` is set, so after closing a writer
// `error` tells whether the file was written.
uint64_t StreamClose(VzStream& s);

// Transfers; each does nothing on a stream in error. A failed transfer sets `error`.
void StreamWrite(VzStream& s, const void* data, size_t length);
// True on success; length 0 succeeds at once, even on a stream in error.
bool StreamRead(VzStream& s, void* buffer, size_t length);
// Bytes left to read: known for memory streams of a known size and regular files, unknown otherwise.
// Readers check the counts they read against it before they allocate or loop.
std::optional<uint64_t> StreamBytesLeft(const VzStream& s);
float StreamReadFloat(VzStream& s);    // a NaN reads as 0
double StreamReadDouble(VzStream& s);  // a NaN reads as 0
// Writes min(length, 65535) as the count and exactly that many code units. A null text is the empty string.
void StreamWriteString(VzStream& s, const char16_t* text);
void StreamWriteString(VzStream& s, std::u16string_view text);
// Reads a string of at most `capacity` characters into `buffer`, which holds capacity + 1 code units, and
// terminates it. A longer string sets `error` (its characters are not skipped, so the stream is unusable).
bool StreamReadString(VzStream& s, char16_t* buffer, size_t capacity);
// The same into a text.
bool StreamReadString(VzStream& s, std::u16string& out, size_t capacity);

// Object ids: written as 64-bit integers. ReadObjectId reads 8 bytes unless `idsByVersion` is set and
// `version` is below 49: versions 40 to 48 hold two 32-bit integers (the first, sign-extended, is the id),
// older versions one sign-extended 32-bit integer. Both readers return false (and leave 0, or the object's
// key untouched) when the read fails.
void WriteObjectId(uint64_t id, VzStream& s);
bool ReadObjectId(uint64_t& out, VzStream& s);
bool ReadObjectIdInto(CQyObject& object, VzStream& s);
