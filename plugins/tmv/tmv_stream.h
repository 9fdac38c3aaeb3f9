#pragma once

// The read stream under both Tolmar drawing readers (.tmv files of the 5.x and 6.x generations): the file's
// bytes, read strictly forwards, with the little-endian primitives every record is built of. A read that
// would pass the end fails and reads nothing; the readers stop at the first failure.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The values are copied as they stand in the file: little-endian, as on every machine the program runs on.
static_assert(std::endian::native == std::endian::little);

class CTmvStream {
public:
    // Format versions of the two generations.
    static constexpr int kFirst5 = 531, kLast5 = 537, kFirst6 = 613, kLast6 = 650;

    // Reads the whole file (engine path) into the stream. False, with the stream empty, when it cannot be read.
    bool Open(std::u16string_view fileName);
    // A stream over bytes already in memory (the stream keeps its own copy).
    void OpenBytes(std::string_view bytes);
    void Close();

    // Reads and checks the 8-byte file header: "TMV", four decimal digits, one byte nobody reads. Sets the
    // version; true for 531..537 (isVersion5 set) and 613..650. False for a short file or a wrong magic
    // (version 0), and for a version of neither generation (the version keeps the parsed number).
    bool ReadHeader(bool& isVersion5);

    // Exactly n bytes into `out`; n = 0 succeeds anywhere.
    bool ReadBytes(void* out, size_t n);
    // Passes over n bytes.
    bool Skip(size_t n);
    // One little-endian value of the type's width.
    template <typename T>
    bool Read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        return ReadBytes(&value, sizeof(T));
    }
    // An 8-bit text: u16 byte count n, then n bytes. Fails, with `out` empty, when n is not below
    // `capacity` (the bytes are left unread) or the bytes run short.
    bool ReadText(std::string& out, size_t capacity);
    // A UTF-16 text: u16 unit count n, then n units; fails when n is not below `capacity`.
    bool ReadWideText(std::u16string& out, size_t capacity);
    // A u32 unit count n, then n UTF-16 units; fails when they pass the end of the file.
    bool ReadWideChars(std::u16string& out);

    // Bytes not yet read.
    size_t Remaining() const { return bytes_.size() - pos_; }
    // True when `count` items of `size` bytes each could still follow (a count from the file is checked
    // with it before anything is allocated for it).
    bool Fits(uint64_t count, uint64_t size) const { return size == 0 || count <= Remaining() / size; }
    size_t Position() const { return pos_; }

    int version = 0;

private:
    std::vector<unsigned char> bytes_;
    size_t pos_ = 0;
};
