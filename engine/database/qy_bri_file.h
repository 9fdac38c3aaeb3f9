#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A BRI file open for reading: a buffered sequential reader for the header and the tile index, and reads at
// an offset for tiles asked for later. Every read is checked against the file's size; the bytes read are
// counted so that callers (and tests) can see that a file is read on demand, not whole.
class BriFile {
public:
    BriFile() = default;
    ~BriFile();
    BriFile(const BriFile&) = delete;
    BriFile& operator=(const BriFile&) = delete;

    // Opens a file by its native (UTF-8) path; false when it cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    uint64_t Size() const { return size_; }
    uint64_t Position() const { return position_; }
    uint64_t Remaining() const { return size_ - position_; }

    // Sequential reading: false (position unchanged) when fewer than `n` bytes remain or the read fails.
    bool Read(void* destination, size_t n);
    bool Skip(uint64_t n);
    // Reads `n` bytes at `offset`; false when they do not all lie in the file or cannot be read.
    bool ReadAt(uint64_t offset, void* destination, size_t n);
    // Ends sequential reading and frees its buffer.
    void EndSequential();

    // The buffer packed tiles are read into before unpacking: grown to the largest one read, and kept.
    std::vector<uint8_t>& PackBuffer() { return pack_; }
    // Bytes of the buffers held now.
    uint64_t BufferBytes() const { return buffer_.capacity() + pack_.capacity(); }
    uint64_t BytesRead() const { return bytesRead_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    std::vector<uint8_t> buffer_;  // sequential read-ahead
    uint64_t bufferStart_ = 0;     // file offset of buffer_[0]
    std::vector<uint8_t> pack_;
    uint64_t bytesRead_ = 0;
};
