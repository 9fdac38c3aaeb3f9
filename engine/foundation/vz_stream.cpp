#include "foundation/vz_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/qy_object.h"
#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"

namespace {

// Larger than the C library's default so that reading many small values costs few system calls.
constexpr size_t kReadBufferSize = 64 * 1024;
constexpr size_t kMaxStringUnits = 0xFFFF;

// Closes whatever the stream has open; a file being written is discarded, its target left as it was.
void CloseCurrent(VzStream& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.writer.Discard();
}

void ResetForOpen(VzStream& s) {
    CloseCurrent(s);
    s.memStart = nullptr;
    s.memPos = nullptr;
    s.memSize = 0;
    s.memSizeKnown = true;
    s.count = 0;
    s.result = 0;
    s.version = 0;
    s.idsByVersion = false;
}

std::FILE* OpenForReading(const char16_t* fileName) {
    // Only a regular file: a pipe or a device in a drawing's place is refused without waiting on it.
    std::FILE* f = OpenRegularFileStream(fileName);
    if (f)
        std::setvbuf(f, nullptr, _IOFBF, kReadBufferSize);
    return f;
}

template <typename T>
T ReadValue(VzStream& s) {
    T value{};
    if (!StreamRead(s, &value, sizeof value))
        return T{};
    return value;
}

bool IsMemoryStream(const VzStream& s) { return s.memSize > 0 && !s.file && !s.writer.IsOpen(); }

}  // namespace

VzStream::~VzStream() { CloseCurrent(*this); }

bool StreamOpen(VzStream& s, const char16_t* fileName, int mode) {
    ResetForOpen(s);
    bool ok = false;
    if (fileName && fileName[0] != 0) {
        if (mode == 0) {
            s.file = OpenForReading(fileName);
            ok = s.file != nullptr;
        } else if (mode == 1) {
            ok = s.writer.Open(fileName);
        }
    }
    if (ok)
        s.name = fileName;
    else
        s.name.clear();
    s.error = !ok;
    return ok;
}

bool StreamOpenRead(VzStream& s, const char16_t* fileName) { return StreamOpen(s, fileName, 0); }

bool StreamOpenWrite(VzStream& s, const char16_t* fileName) { return StreamOpen(s, fileName, 1); }

bool StreamOpenMemory(VzStream& s, void* block, uint64_t size) {
    ResetForOpen(s);
    if (size == 0) {
        s.name.clear();
        s.error = true;
        return false;
    }
    s.memStart = static_cast<uint8_t*>(block);
    s.memPos = s.memStart;
    s.memSize = size;
    s.name = u"Memory";
    s.error = false;
    return true;
}

bool StreamOpenMemoryImage(VzStream& s, const void* image) {
    ResetForOpen(s);
    if (!image) {
        s.name.clear();
        s.error = true;
        return false;
    }
    // The stream only reads from the image. Its size is where the address space ends, so that no position
    // it reaches can wrap around; what the image really holds only its own structure tells.
    s.memStart = static_cast<uint8_t*>(const_cast<void*>(image));
    s.memPos = s.memStart;
    s.memSize = std::numeric_limits<uintptr_t>::max() - reinterpret_cast<uintptr_t>(image);
    s.memSizeKnown = false;
    s.name = u"Memory";
    s.error = false;
    return true;
}

uint64_t StreamClose(VzStream& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (s.writer.IsOpen()) {
        if (s.error)
            s.writer.Discard();
        else if (!s.writer.Commit())
            s.error = true;
    }
    return s.count;
}

void StreamWrite(VzStream& s, const void* data, size_t length) {
    if (s.error || length == 0)
        return;
    if (!data) {
        s.error = true;
        return;
    }
    if (s.writer.IsOpen()) {
        if (s.writer.Write(data, length))
            s.count += length;
        else
            s.error = true;
        return;
    }
    if (!IsMemoryStream(s) || !s.memSizeKnown) {  // not open, open for reading, or an image to read
        s.error = true;
        return;
    }
    // The count grows whether or not the bytes fit, so a counting pass measures the whole output.
    const uint64_t before = s.count;
    s.count += length;
    if (!s.memStart)
        return;
    // Bytes are copied only while the total stays below the block's size.
    if (before >= s.memSize || length >= s.memSize - before) {
        s.error = true;
        return;
    }
    std::memcpy(s.memPos, data, length);
    s.memPos += length;
}

bool StreamRead(VzStream& s, void* buffer, size_t length) {
    if (length == 0)
        return true;
    if (s.error)
        return false;
    if (!buffer) {
        s.error = true;
        return false;
    }
    if (s.file) {
        // The stream belongs to one thread, so the stream lock of fread is not needed.
        if (::fread_unlocked(buffer, 1, length, s.file) != length) {
            s.error = true;
            return false;
        }
        s.count += length;
        return true;
    }
    // Memory reads stop at the end of the block; a counting stream has nothing to read.
    if (!IsMemoryStream(s) || !s.memStart) {
        s.error = true;
        return false;
    }
    const uint64_t used = static_cast<uint64_t>(s.memPos - s.memStart);
    if (length > s.memSize - used) {
        s.error = true;
        return false;
    }
    std::memcpy(buffer, s.memPos, length);
    s.memPos += length;
    s.count += length;
    return true;
}

uint8_t VzStream::ReadByte() { return ReadValue<uint8_t>(*this); }
uint16_t VzStream::ReadUInt16() { return ReadValue<uint16_t>(*this); }
int32_t VzStream::ReadInt32() { return ReadValue<int32_t>(*this); }
int64_t VzStream::ReadInt64() { return ReadValue<int64_t>(*this); }

void VzStream::WriteInt64(int64_t value) { StreamWrite(*this, &value, sizeof value); }

// No NaN read from a file may reach a drawing.
float StreamReadFloat(VzStream& s) {
    const float value = ReadValue<float>(s);
    return std::isnan(value) ? 0.0f : value;
}

double StreamReadDouble(VzStream& s) {
    const double value = ReadValue<double>(s);
    return std::isnan(value) ? 0.0 : value;
}

void StreamWriteString(VzStream& s, const char16_t* text) {
    StreamWriteString(s, text ? std::u16string_view(text) : std::u16string_view());
}

void StreamWriteString(VzStream& s, std::u16string_view text) {
    // The count is 16 bits: a longer text is cut, and the units written always match the count.
    const uint16_t n = static_cast<uint16_t>(std::min(text.size(), kMaxStringUnits));
    StreamWrite(s, &n, sizeof n);
    StreamWrite(s, text.data(), size_t{n} * sizeof(char16_t));
}

bool StreamReadString(VzStream& s, char16_t* buffer, size_t capacity) {
    if (!buffer) {
        s.error = true;
        return false;
    }
    buffer[0] = 0;
    if (s.error)
        return false;
    const uint16_t n = s.ReadUInt16();
    if (s.error)
        return false;
    if (n == 0)
        return true;
    if (n > capacity) {
        s.error = true;
        return false;
    }
    if (!StreamRead(s, buffer, size_t{n} * sizeof(char16_t))) {
        buffer[0] = 0;
        return false;
    }
    buffer[n] = 0;
    return true;
}

bool StreamReadString(VzStream& s, std::u16string& out, size_t capacity) {
    out.clear();
    if (s.error)
        return false;
    const uint16_t n = s.ReadUInt16();
    if (s.error)
        return false;
    if (n > capacity) {
        s.error = true;
        return false;
    }
    out.resize(n);
    if (!StreamRead(s, out.data(), size_t{n} * sizeof(char16_t))) {
        out.clear();
        return false;
    }
    return true;
}

void WriteObjectId(uint64_t id, VzStream& s) { s.WriteInt64(static_cast<int64_t>(id)); }

bool ReadObjectId(uint64_t& out, VzStream& s) {
    int64_t id = 0;
    if (s.idsByVersion && s.version < 49) {
        // Versions 40 to 48 stored the id as two 32-bit values of which only the first is used; older
        // versions stored one.
        id = s.ReadInt32();
        if (s.version >= 40)
            s.ReadInt32();
    } else {
        id = s.ReadInt64();
    }
    out = s.error ? 0 : static_cast<uint64_t>(id);
    return !s.error;
}

bool ReadObjectIdInto(CQyObject& object, VzStream& s) {
    uint64_t id = 0;
    if (!ReadObjectId(id, s))
        return false;
    object.key = id;
    return true;
}

// Declared with the object; defined here beside the id format it writes.
void CQyObject::WriteId(::VzStream& s) const { WriteObjectId(key, s); }

std::optional<uint64_t> StreamBytesLeft(const VzStream& s) {
    if (s.file) {
        struct stat st {};
        if (::fstat(::fileno(s.file), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        const off_t pos = ::ftello(s.file);
        if (pos < 0)
            return std::nullopt;
        return st.st_size > pos ? static_cast<uint64_t>(st.st_size - pos) : 0;
    }
    if (s.memStart && s.memSize > 0 && s.memSizeKnown) {
        const uint64_t used = static_cast<uint64_t>(s.memPos - s.memStart);
        return used < s.memSize ? s.memSize - used : 0;
    }
    return std::nullopt;
}
