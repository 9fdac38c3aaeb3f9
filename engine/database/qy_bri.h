#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/qy_dib.h"
#include "foundation/geometry/ge_point.h"

class BriFile;  // the open file a loaded raster reads its tiles from (qy_bri_file.cpp)

// Why the last load or save of a raster failed (CQyBri::LastError).
enum class BriError {
    None,
    NameTooLong,        // the file name does not fit the raster's file-name field
    CannotOpen,         // the file cannot be opened or created
    BadSignature,       // not a BRI file
    BadVersion,         // a BRI file of a version this reader does not know
    Truncated,          // the file ends inside a record
    BadHeader,          // a parameter of the header is out of range or contradicts another
    BadTileRecord,      // a tile record's sizes are not those of a tile
    OverBudget,         // the tile index and one tile do not fit the raster's memory budget
    BadTileData,        // a tile's packed pixels do not unpack to a whole tile
    CannotWrite,        // the file could not be written whole
};

// A sentence for the error, for messages and logs.
std::u16string_view BriErrorText(BriError error);

// The engine's tiled raster: a large picture laid over a rectangle of the drawing, cut into 24-bit tiles of
// 1350 x 1350 pixels (rows stored bottom first) and kept at three resolutions (full, one third, one ninth) so
// that a view draws any zoom from a bounded number of tiles. It is filled from the owner's colour callback or
// read from a BRI file, and written to BRI files.
//
// A raster read from a file keeps only its header and an index of where each tile lies in the file; a tile's
// pixels are read and unpacked when asked for and kept in a cache bounded by the memory budget, so a file
// larger than the budget is never held whole. The budget covers the tile index, the unpacking buffer and
// the cached tiles; a file whose index and one tile do not fit is refused. Tiles made by the colour fill or
// by BuildPyramid have no file to come back from and stay in memory.
class CQyBri {
public:
    static constexpr uint32_t kTileSize = 1350;
    static constexpr uint32_t kTileStride = 4052;
    static constexpr uint32_t kTileBytes = 5470200;
    static constexpr uint32_t kPackBufferSize = 5472900;  // room for a packed tile; packed sizes stay below
    static constexpr int kLevels = 3;
    static constexpr int32_t kFileVersion = 1;
    static constexpr size_t kSignatureSize = 10;
    static constexpr size_t kParamBlockSize = 72;
    static constexpr size_t kMaxFileName = 259;
    static constexpr uint32_t kMaxSourceName = 65535;  // UTF-16 units the writer writes and the reader takes
    static constexpr uint64_t kDefaultMemoryBudget = 256ull << 20;

    // Progress receivers get a code, a value and the two user values of their kind.
    using ProgressCallback = void (*)(int code, int64_t value, intptr_t user, intptr_t user2);
    // Asked (0, tile count, null) before the first tile and (1, tile number from 1, the tile's rectangle)
    // for each tile: true to have the tile filled.
    using TileCallback = bool (*)(int code, int64_t value, const CGeLine* rect, void* user);
    // The colour at a pixel centre; true when the pixel belongs to what is drawn. The outputs keep what the
    // previous pixel left in them.
    using ColorCallback = bool (*)(double x, double y, uint8_t* red, uint8_t* green, uint8_t* blue, void* user);

    // One tile of one level in a drawing rectangle, as the view draws it.
    struct TileRef {
        int level = 0;
        uint32_t column = 0;
        uint32_t row = 0;
        CGeLine rect;
    };

    CQyBri();
    ~CQyBri();
    CQyBri(const CQyBri&) = delete;
    CQyBri& operator=(const CQyBri&) = delete;

    // Frees the source name and every tile and closes the file; zeroes the file name, origin, pixel size,
    // sizes, tile counts, owner value and loaded flag. Keeps the version, callbacks, transparency, colour
    // and memory budget.
    void Clear();
    // Frees the tiles of the two reduced levels.
    void ClearPyramid();
    bool IsEmpty() const { return levels_[0].columns == 0 || levels_[0].rows == 0; }
    // x from the origin over width x pixel size, y alike over the height, each pair ordered.
    void GetExtents(CGeLine& out) const;
    // Moves the origin; the tiles follow because their rectangles come from the origin.
    void Move(double dx, double dy);

    void SetBuildCallback(ProgressCallback callback, intptr_t user);
    void SetFileCallback(ProgressCallback callback, intptr_t user, intptr_t user2);
    intptr_t buildUser2 = 0;  // passed to the build callback; owners may set it while they render
    // Sends a code to the build callback (also for the walks over tiles that owners make).
    void ReportBuildProgress(int code, int64_t value) const { Progress(false, code, value); }

    // Fills level 0 over the rectangle at `pixelSize` drawing units a pixel (see the callbacks). A pixel
    // the colour callback does not draw takes the transparent colour; a tile with no drawn pixel stays
    // empty. With a colour callback the reduced levels are built too. False (raster empty) for a raster of
    // 7 pixels or fewer in either direction, one whose tile index does not fit the memory budget, or when
    // no tile was accepted.
    bool RenderFromCallback(const CGeLine& rect, double pixelSize, TileCallback tileCallback,
                            ColorCallback colorCallback, void* user);
    // Replaces the pixels of a level-0 tile of a raster made in memory, for owners that render the tiles
    // themselves; false for a tile outside the level, pixels that are not a 24-bit tile, or a raster read
    // from a file.
    bool ReplaceTile(uint32_t column, uint32_t row, std::shared_ptr<const CQyDib> pixels);
    // Builds levels 1 and 2 from level 0: each level-0 tile reduced by averaging 3 x 3 (and 9 x 9) pixel
    // blocks, transparent pixels left out of the average while the transparency flag is set.
    void BuildPyramid();

    // Writes the raster as a BRI file with zlib-packed tiles; the file is replaced only when written whole.
    bool Save(std::u16string_view fileName);
    // Reads the header and the tile index of a BRI file; tiles are read on demand. A missing file or a wrong
    // signature or version leaves the raster as it was; any later fault empties it. LastError says why.
    bool Load(std::u16string_view fileName);
    BriError LastError() const { return error_; }

    // The tile at (column, row) of a level, row 0 at the bottom: null for an empty tile, one outside the
    // level, or one whose pixels in the file are damaged (LastError then BadTileData). The tile stays valid
    // while the caller holds it, also when the cache lets it go.
    std::shared_ptr<const CQyDib> GetTile(int level, uint32_t column, uint32_t row);
    // Whether the tile has pixels (without reading them).
    bool HasTile(int level, uint32_t column, uint32_t row) const;
    // Reads and unpacks every tile of the file once, one at a time: false at the first damaged one.
    bool VerifyTiles();

    // The drawing rectangle of a tile of a level.
    CGeLine TileRect(int level, uint32_t column, uint32_t row) const;
    // The level a view of this rectangle draws: by how many full-resolution tiles it covers (below 8: level
    // 0, below 80: level 1, else 2).
    int DrawLevelFor(const CGeLine& view) const;
    // The tiles of that level that meet the view rectangle (closed intervals), row by row from the bottom.
    // Empty when the pixel size is not above 0.
    std::vector<TileRef> VisibleTiles(const CGeLine& view) const;

    // ---- memory ----
    // Bytes the raster may use for a file's tile index, its unpacking buffer and cached tiles.
    void SetMemoryBudget(uint64_t bytes);
    uint64_t MemoryBudget() const { return budget_; }
    // Bytes of cached file tiles now, and the most there were since the last load.
    uint64_t CachedTileBytes() const { return cachedBytes_; }
    uint64_t PeakCachedTileBytes() const { return peakCachedBytes_; }
    // Bytes read from the file since the last load began.
    uint64_t FileBytesRead() const;

    // ---- fields ----
    uint32_t Columns(int level) const { return levels_[LevelIndex(level)].columns; }
    uint32_t Rows(int level) const { return levels_[LevelIndex(level)].rows; }
    uint64_t TileCount(int level) const;
    uint64_t TotalTileCount() const { return TileCount(0) + TileCount(1) + TileCount(2); }

    std::u16string fileName;      // the file last loaded
    int32_t version = 0;          // version of the file last loaded
    std::u16string sourceName;    // free text stored with the file (the owner's name for the source)
    double originX = 0.0;
    double originY = 0.0;
    double pixelSize = 0.0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool transparent = true;      // tiles are drawn leaving out the transparent colour
    uint32_t transparentColor = 0;  // 0x00BBGGRR
    bool loaded = false;
    double ownerValue = 0.0;      // kept with the file, not interpreted here

private:
    struct Tile {
        std::shared_ptr<const CQyDib> pixels;  // in memory: the tile itself; from a file: the cached copy
        uint64_t offset = 0;                    // start of the tile's pixel bytes in the file
        uint32_t packedSize = 0;                // bytes at offset (0: no pixels in the file)
        uint64_t lastUse = 0;
    };
    struct Level {
        uint32_t columns = 0;
        uint32_t rows = 0;
        std::vector<Tile> tiles;  // row-major, row 0 at the bottom
    };
    static uint32_t CeilDiv(uint32_t a, uint32_t b) { return a / b + (a % b != 0 ? 1 : 0); }
    static int LevelIndex(int level) { return level < 0 ? 0 : (level >= kLevels ? kLevels - 1 : level); }
    Tile* FindTile(int level, uint32_t column, uint32_t row);
    const Tile* FindTile(int level, uint32_t column, uint32_t row) const;
    double LevelExtent(int level) const;
    void Progress(bool file, int code, int64_t value) const;
    // Reads a tile's pixels from the file into a new picture; null when they are damaged.
    std::shared_ptr<const CQyDib> ReadTile(const Tile& tile);
    // Lets cached tiles go, least recently used first, until `incoming` more bytes fit the budget.
    void MakeRoom(uint64_t incoming);
    uint64_t IndexBytes() const;
    bool LoadFrom(BriFile& file, bool& cleared);
    bool WriteTo(class SafeFileWriter& out);

    Level levels_[kLevels];
    std::unique_ptr<BriFile> file_;
    std::vector<Tile*> resident_;  // file tiles whose pixels are cached
    bool packed_ = true;
    uint64_t budget_ = kDefaultMemoryBudget;
    uint64_t cachedBytes_ = 0;
    uint64_t peakCachedBytes_ = 0;
    uint64_t useClock_ = 0;
    BriError error_ = BriError::None;
    ProgressCallback buildCallback_ = nullptr;
    intptr_t buildUser_ = 0;
    ProgressCallback fileCallback_ = nullptr;
    intptr_t fileUser_ = 0;
    intptr_t fileUser2_ = 0;
};

// The engine's shared raster, which the view's rasterising and drawing comparison render into, and the step
// counter of BriTileProgress. Reset frees the raster's tiles and restarts the counter (tests).
struct VzBriSharedState {
    CQyBri raster;
    uint64_t step = 0;
    void Reset();
};
VzBriSharedState& BriShared();

// Walks the level-0 tiles of the shared raster: `advance` false restarts at the first tile (build callback
// 300 with the tile count), true moves to the next (301 with the step). Null past the last tile (302).
std::shared_ptr<const CQyDib> BriTileProgress(bool advance);
// Fills the shared raster over the rectangle with no callbacks.
bool RenderSharedRaster(const CGeLine& rect, double pixelSize);
