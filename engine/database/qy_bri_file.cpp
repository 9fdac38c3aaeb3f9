// BRI files: the reader of the header and the tile index, the on-demand tile reader and the writer.
//
// Layout (little-endian): the signature ">>BRI" with the version as four decimal digits and a zero byte;
// the source name (u32 length in UTF-16 units, the units); a 72-byte parameter block (origin x, origin y,
// pixel size, owner value as doubles; width, height and the columns and rows of the three levels as u32;
// transparency flag, transparent red, green, blue, packed flag, three reserved bytes); then one record per
// tile, level 0, 1, 2, each level row by row from the bottom: u32 unpacked size (0: empty tile, else the
// tile's 5,470,200 bytes), then for a packed file u32 packed size and that many bytes of a zlib stream, or
// for an unpacked file the raw pixel rows.
#include "database/qy_bri.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "database/qy_bri_file.h"
#include "foundation/compression.h"
#include "foundation/regular_file.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"

namespace {

constexpr char kSignature[] = ">>BRI";
constexpr size_t kSequentialBuffer = 64 * 1024;
constexpr size_t kJumpReadAhead = 4 * 1024;
constexpr int kPackLevel = 9;

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

double GetDouble(const uint8_t* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& out, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

// ---- BriFile ----

BriFile::~BriFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool BriFile::Open(const std::string& path) {
    fd_ = OpenRegularFileNative(path);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool BriFile::ReadAt(uint64_t offset, void* destination, size_t n) {
    if (fd_ < 0 || offset > size_ || n > size_ - offset)
        return false;
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;  // the file shrank or cannot be read
        done += static_cast<size_t>(got);
    }
    bytesRead_ += n;
    return true;
}

bool BriFile::Read(void* destination, size_t n) {
    if (n > Remaining())
        return false;
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < n) {
        const uint64_t at = position_ + done;
        if (at >= bufferStart_ && at < bufferStart_ + buffer_.size()) {
            const size_t from = static_cast<size_t>(at - bufferStart_);
            const size_t take = std::min(n - done, buffer_.size() - from);
            std::memcpy(out + done, buffer_.data() + from, take);
            done += take;
            continue;
        }
        if (n - done >= kSequentialBuffer)  // large reads go straight to the caller
            return ReadAt(at, out + done, n - done) ? (position_ += n, true) : false;
        // Right after what the buffer held, read ahead in full; after a jump over a tile's pixels only a
        // little, since the next record header is all the index needs there.
        const bool continues = at == bufferStart_ + buffer_.size();
        const uint64_t ahead = continues ? kSequentialBuffer : kJumpReadAhead;
        const size_t fill = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(ahead, n - done), size_ - at));
        buffer_.resize(fill);
        if (!ReadAt(at, buffer_.data(), fill)) {
            buffer_.clear();
            return false;
        }
        bufferStart_ = at;
    }
    position_ += n;
    return true;
}

bool BriFile::Skip(uint64_t n) {
    if (n > Remaining())
        return false;
    position_ += n;
    return true;
}

void BriFile::EndSequential() {
    buffer_.clear();
    buffer_.shrink_to_fit();
}

// ---- reading ----

uint64_t CQyBri::FileBytesRead() const { return file_ ? file_->BytesRead() : 0; }

bool CQyBri::Load(std::u16string_view name) {
    error_ = BriError::None;
    Progress(true, 200, 0);
    bool cleared = false;
    bool ok = false;
    if (name.size() > kMaxFileName) {
        error_ = BriError::NameTooLong;
    } else {
        auto file = std::make_unique<BriFile>();
        if (!file->Open(ToNativePath(name))) {
            error_ = BriError::CannotOpen;
        } else {
            ok = LoadFrom(*file, cleared);
            if (ok) {
                file->EndSequential();
                file_ = std::move(file);
                fileName = std::u16string(name);
                loaded = true;
                peakCachedBytes_ = 0;
            } else if (cleared) {
                Clear();
            }
        }
    }
    Progress(true, 203, 0);
    return ok;
}

bool CQyBri::LoadFrom(BriFile& file, bool& cleared) {
    uint8_t signature[kSignatureSize];
    if (!file.Read(signature, sizeof signature) || std::memcmp(signature, kSignature, 5) != 0) {
        error_ = BriError::BadSignature;
        return false;
    }
    int32_t fileVersion = 0;
    for (size_t i = 5; i < 9; ++i) {
        if (signature[i] < '0' || signature[i] > '9') {
            error_ = BriError::BadSignature;
            return false;
        }
        fileVersion = fileVersion * 10 + (signature[i] - '0');
    }
    if (fileVersion != kFileVersion) {
        error_ = BriError::BadVersion;
        return false;
    }
    // From here on a fault leaves the raster empty.
    Clear();
    cleared = true;
    version = fileVersion;
    auto fail = [&](BriError e) {
        error_ = e;
        return false;
    };

    uint8_t word[4];
    if (!file.Read(word, 4))
        return fail(BriError::Truncated);
    const uint32_t nameLength = Get32(word);
    if (nameLength > kMaxSourceName)
        return fail(BriError::BadHeader);
    if (uint64_t(nameLength) * 2 > file.Remaining())
        return fail(BriError::Truncated);
    std::vector<uint8_t> nameBytes(size_t(nameLength) * 2);
    if (!file.Read(nameBytes.data(), nameBytes.size()))
        return fail(BriError::Truncated);
    sourceName.resize(nameLength);
    for (uint32_t i = 0; i < nameLength; ++i)
        sourceName[i] = static_cast<char16_t>(nameBytes[2 * i] | (nameBytes[2 * i + 1] << 8));

    uint8_t block[kParamBlockSize];
    if (!file.Read(block, sizeof block))
        return fail(BriError::Truncated);
    originX = GetDouble(block);
    originY = GetDouble(block + 8);
    pixelSize = GetDouble(block + 16);
    ownerValue = GetDouble(block + 24);
    width = Get32(block + 32);
    height = Get32(block + 36);
    for (int i = 0; i < kLevels; ++i) {
        levels_[i].columns = Get32(block + 40 + 8 * i);
        levels_[i].rows = Get32(block + 44 + 8 * i);
    }
    const uint8_t transparency = block[64];
    transparentColor = uint32_t(block[65]) | (uint32_t(block[66]) << 8) | (uint32_t(block[67]) << 16);
    const uint8_t packed = block[68];
    if (!std::isfinite(originX) || !std::isfinite(originY) || !std::isfinite(pixelSize) || pixelSize < 0.0 ||
        transparency > 1 || packed > 1)
        return fail(BriError::BadHeader);
    transparent = transparency != 0;
    packed_ = packed != 0;
    // The tile counts follow from the size; the reduced levels are there in full or not at all.
    const uint32_t columns = CeilDiv(width, kTileSize), rows = CeilDiv(height, kTileSize);
    if (levels_[0].columns != columns || levels_[0].rows != rows)
        return fail(BriError::BadHeader);
    if (columns > 0 && !(pixelSize > 0.0))
        return fail(BriError::BadHeader);
    for (int i = 1; i < kLevels; ++i) {
        const uint32_t step = i == 1 ? 3 : 9;
        const bool absent = levels_[i].columns == 0 && levels_[i].rows == 0;
        if (!absent && (levels_[i].columns != CeilDiv(columns, step) || levels_[i].rows != CeilDiv(rows, step)))
            return fail(BriError::BadHeader);
    }
    // Every tile record takes at least four bytes: counts the file cannot hold are refused before anything
    // is allocated for them.
    const uint64_t total = TotalTileCount();
    if (total * 4 > file.Remaining())
        return fail(BriError::Truncated);
    const uint64_t fixed = total * sizeof(Tile) + (packed_ ? kPackBufferSize : 0);
    if (fixed + kTileBytes > budget_)
        return fail(BriError::OverBudget);
    try {
        for (Level& level : levels_)
            level.tiles.resize(size_t(level.columns) * level.rows);
    } catch (const std::bad_alloc&) {
        return fail(BriError::OverBudget);
    }
    Progress(true, 201, static_cast<int64_t>(total));

    int64_t done = 0;
    for (Level& level : levels_) {
        for (Tile& tile : level.tiles) {
            if (!file.Read(word, 4))
                return fail(BriError::Truncated);
            const uint32_t unpacked = Get32(word);
            if (unpacked != 0) {
                if (unpacked != kTileBytes)
                    return fail(BriError::BadTileRecord);
                uint32_t length = kTileBytes;
                if (packed_) {
                    if (!file.Read(word, 4))
                        return fail(BriError::Truncated);
                    length = Get32(word);
                    if (length == 0 || length >= kPackBufferSize)
                        return fail(BriError::BadTileRecord);
                }
                tile.offset = file.Position();
                tile.packedSize = length;
                if (!file.Skip(length))
                    return fail(BriError::Truncated);
            }
            Progress(true, 202, ++done);
        }
    }
    return true;
}

std::shared_ptr<const CQyDib> CQyBri::ReadTile(const Tile& tile) {
    auto pixels = std::make_shared<CQyDib>();
    if (!pixels->Create(kTileSize, kTileSize, 24, nullptr, false) || pixels->ImageSize() != kTileBytes)
        return nullptr;
    if (!packed_)
        return file_->ReadAt(tile.offset, pixels->Bits(), kTileBytes) ? pixels : nullptr;
    // The buffer grows to the largest packed tile read so far, not to the room a packed tile may take: packed
    // tiles are mostly far smaller, and the buffer's bytes count against the cache's budget.
    std::vector<uint8_t>& buffer = file_->PackBuffer();
    try {
        if (buffer.size() < tile.packedSize)
            buffer.resize(tile.packedSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!file_->ReadAt(tile.offset, buffer.data(), tile.packedSize))
        return nullptr;
    if (InflateBuffer(pixels->Bits(), kTileBytes, buffer.data(), tile.packedSize) != int64_t(kTileBytes))
        return nullptr;
    return pixels;
}

bool CQyBri::VerifyTiles() {
    for (int level = 0; level < kLevels; ++level) {
        const Level& l = levels_[level];
        for (uint32_t r = 0; r < l.rows; ++r)
            for (uint32_t c = 0; c < l.columns; ++c)
                if (HasTile(level, c, r) && !GetTile(level, c, r))
                    return false;
    }
    return true;
}

// ---- writing ----

bool CQyBri::Save(std::u16string_view name) {
    error_ = BriError::None;
    Progress(true, 100, 0);
    Progress(true, 101, static_cast<int64_t>(TotalTileCount()));
    SafeFileWriter out;
    bool ok = false;
    if (!out.Open(name))
        error_ = BriError::CannotOpen;
    else if (!WriteTo(out) || !out.Commit())
        error_ = error_ == BriError::None ? BriError::CannotWrite : error_;
    else
        ok = true;
    Progress(true, 103, 0);
    return ok;
}

bool CQyBri::WriteTo(SafeFileWriter& out) {
    std::vector<uint8_t> head;
    char signature[kSignatureSize] = {'>', '>', 'B', 'R', 'I', 0, 0, 0, 0, 0};
    for (int i = 3, v = kFileVersion; i >= 0; --i, v /= 10)
        signature[5 + i] = static_cast<char>('0' + v % 10);
    head.insert(head.end(), signature, signature + kSignatureSize);
    const std::u16string_view source = CutText(sourceName, kMaxSourceName);
    Put32(head, static_cast<uint32_t>(source.size()));
    for (char16_t ch : source) {
        head.push_back(static_cast<uint8_t>(ch));
        head.push_back(static_cast<uint8_t>(ch >> 8));
    }
    PutDouble(head, originX);
    PutDouble(head, originY);
    PutDouble(head, pixelSize);
    PutDouble(head, ownerValue);
    Put32(head, width);
    Put32(head, height);
    for (const Level& level : levels_) {
        Put32(head, level.columns);
        Put32(head, level.rows);
    }
    head.push_back(transparent ? 1 : 0);
    head.push_back(static_cast<uint8_t>(transparentColor));
    head.push_back(static_cast<uint8_t>(transparentColor >> 8));
    head.push_back(static_cast<uint8_t>(transparentColor >> 16));
    head.push_back(1);  // tiles packed
    head.insert(head.end(), 3, 0);
    if (!out.Write(head.data(), head.size()))
        return false;

    std::vector<uint8_t> buffer;
    try {
        buffer.resize(kPackBufferSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int64_t done = 0;
    for (int level = 0; level < kLevels; ++level) {
        const Level& l = levels_[level];
        for (uint32_t r = 0; r < l.rows; ++r) {
            for (uint32_t c = 0; c < l.columns; ++c) {
                std::vector<uint8_t> record;
                if (!HasTile(level, c, r)) {
                    Put32(record, 0);
                } else {
                    const Tile& tile = *FindTile(level, c, r);
                    int64_t length = -1;
                    if (!tile.pixels && packed_ && file_) {
                        // A tile not read yet keeps its packed bytes as they are.
                        if (file_->ReadAt(tile.offset, buffer.data(), tile.packedSize))
                            length = tile.packedSize;
                    } else if (const std::shared_ptr<const CQyDib> pixels = GetTile(level, c, r)) {
                        if (pixels->ImageSize() == kTileBytes)
                            length = CompressBuffer(buffer.data(), kPackBufferSize - 1, pixels->Bits(), kTileBytes,
                                                    kPackLevel);
                    }
                    if (length <= 0) {
                        error_ = BriError::BadTileData;
                        return false;
                    }
                    Put32(record, kTileBytes);
                    Put32(record, static_cast<uint32_t>(length));
                    if (!out.Write(record.data(), record.size()) ||
                        !out.Write(buffer.data(), static_cast<size_t>(length)))
                        return false;
                    record.clear();
                }
                if (!record.empty() && !out.Write(record.data(), record.size()))
                    return false;
                Progress(true, 102, ++done);
            }
        }
    }
    return true;
}
