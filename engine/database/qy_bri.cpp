// The tiled raster in memory: its tiles and their rectangles, the colour fill, the reduced levels, the tile
// cache of a file-backed raster and the choice of tiles a view draws.
#include "database/qy_bri.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "database/qy_bri_file.h"

namespace {

// A view covering fewer full-resolution tiles than these draws level 0, then level 1, else level 2.
constexpr double kLevel0ViewTiles = 8.0;
// A level 1 tile covers 3 x 3 level 0 tiles, so a view just under this limit spans the area of
// about nine level 1 tiles.
constexpr double kLevel1ViewTiles = 80.0;
// Tiles of a level per tile of the next coarser one, along each axis.
constexpr uint32_t kLevelStep = 3;

// A 24-bit tile filled with one colour (0x00BBGGRR), rows bottom first.
std::shared_ptr<CQyDib> NewTile(uint32_t color) {
    auto tile = std::make_shared<CQyDib>();
    if (!tile->Create(CQyBri::kTileSize, CQyBri::kTileSize, 24, nullptr, false))
        return nullptr;
    if (color != 0) {
        uint8_t* row = tile->Bits();
        for (uint32_t x = 0; x < CQyBri::kTileSize; ++x) {
            row[3 * x] = static_cast<uint8_t>(color >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(color >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(color);
        }
        // The first row is painted pixel by pixel and then copied as a whole stride, so the other
        // rows need no colour work.
        for (uint32_t y = 1; y < CQyBri::kTileSize; ++y)
            std::memcpy(row + size_t(y) * CQyBri::kTileStride, row, CQyBri::kTileStride);
    }
    return tile;
}

// Averages `factor` x `factor` pixel blocks of a whole tile into a block of (1350 / factor) pixels placed
// at (row0, col0) of `target`. With `transparent`, pixels of the transparent colour are left out of the
// average; a block of nothing else stays that colour, and an average that happens to equal it is moved by
// one step of blue so that it stays visible.
void ReduceTile(const CQyDib& source, uint32_t factor, CQyDib& target, uint32_t row0, uint32_t col0,
                bool transparent, uint32_t color) {
    // Factor 3 gives a block of 450 x 450 pixels and factor 9 one of 150 x 150. The factor must
    // divide the tile size, or the last pixels of each row and column would be left out.
    const uint32_t n = CQyBri::kTileSize / factor;
    const uint8_t tb = static_cast<uint8_t>(color >> 16), tg = static_cast<uint8_t>(color >> 8),
                  tr = static_cast<uint8_t>(color);
    for (uint32_t y = 0; y < n; ++y) {
        uint8_t* out = target.Bits() + size_t(row0 + y) * CQyBri::kTileStride + size_t(col0) * 3;
        for (uint32_t x = 0; x < n; ++x, out += 3) {
            uint32_t sum[3] = {0, 0, 0};
            uint32_t count = 0;
            for (uint32_t dy = 0; dy < factor; ++dy) {
                const uint8_t* p =
                    source.Bits() + size_t(y * factor + dy) * CQyBri::kTileStride + size_t(x * factor) * 3;
                for (uint32_t dx = 0; dx < factor; ++dx, p += 3) {
                    if (transparent && p[0] == tb && p[1] == tg && p[2] == tr)
                        continue;
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                    ++count;
                }
            }
            if (count == 0) {
                out[0] = tb, out[1] = tg, out[2] = tr;
                continue;
            }
            // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5
            // + 1) / 2 = 3.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
            // Flipping the lowest bit cannot wrap: blue 0 becomes 1 and blue 255 becomes 254.
            if (transparent && out[0] == tb && out[1] == tg && out[2] == tr)
                out[0] = static_cast<uint8_t>(out[0] ^ 1);
        }
    }
}

}  // namespace

std::u16string_view BriErrorText(BriError error) {
    switch (error) {
    case BriError::None: return u"No error.";
    case BriError::NameTooLong: return u"The file name is too long.";
    case BriError::CannotOpen: return u"The file cannot be opened.";
    case BriError::BadSignature: return u"The file is not a big raster image file.";
    case BriError::BadVersion: return u"The big raster image file is of an unknown version.";
    case BriError::Truncated: return u"The big raster image file is cut short.";
    case BriError::BadHeader: return u"The big raster image file's header is damaged.";
    case BriError::BadTileRecord: return u"A tile record of the big raster image file is damaged.";
    case BriError::OverBudget: return u"The big raster image does not fit the memory it may use.";
    case BriError::BadTileData: return u"The pixels of a tile of the big raster image file are damaged.";
    case BriError::CannotWrite: return u"The big raster image file could not be written.";
    }
    return u"Unknown error.";
}

CQyBri::CQyBri() = default;
CQyBri::~CQyBri() = default;

// Drops the tiles, the file and the cache list together, because resident_ points into the tile
// arrays. The callbacks, the memory budget, the transparent colour and error_ are kept, so a
// caller can set error_ and then clear without losing the reason.
void CQyBri::Clear() {
    sourceName.clear();
    for (Level& level : levels_)
        level = Level{};
    file_.reset();
    fileName.clear();
    originX = originY = pixelSize = 0.0;
    width = height = 0;
    ownerValue = 0.0;
    loaded = false;
    packed_ = true;
    resident_.clear();
    cachedBytes_ = 0;
}

void CQyBri::ClearPyramid() {
    // Reduced tiles that were read from the file are listed in resident_ by address. They must
    // leave the list before their level is freed, or MakeRoom would follow dangling pointers.
    for (int i = 1; i < kLevels; ++i) {
        for (Tile& tile : levels_[i].tiles)
            if (tile.pixels && tile.packedSize != 0)
                std::erase(resident_, &tile);
        levels_[i] = Level{};
    }
    // Each entry left in resident_ stands for one unpacked tile, so the byte count is derived
    // again from the list.
    cachedBytes_ = uint64_t(resident_.size()) * kTileBytes;
}

void CQyBri::GetExtents(CGeLine& out) const {
    const double x2 = originX + double(width) * pixelSize;
    const double y2 = originY + double(height) * pixelSize;
    out = {std::min(originX, x2), std::min(originY, y2), std::max(originX, x2), std::max(originY, y2)};
}

void CQyBri::Move(double dx, double dy) {
    originX += dx;
    originY += dy;
}

// Resets the second user value to 0, so a caller that needs buildUser2 has to set it after this
// call.
void CQyBri::SetBuildCallback(ProgressCallback callback, intptr_t user) {
    buildCallback_ = callback;
    buildUser_ = user;
    buildUser2 = 0;
}

void CQyBri::SetFileCallback(ProgressCallback callback, intptr_t user, intptr_t user2) {
    fileCallback_ = callback;
    fileUser_ = user;
    fileUser2_ = user2;
}

void CQyBri::Progress(bool file, int code, int64_t value) const {
    if (file) {
        if (fileCallback_)
            fileCallback_(code, value, fileUser_, fileUser2_);
    } else if (buildCallback_) {
        buildCallback_(code, value, buildUser_, buildUser2);
    }
}

uint64_t CQyBri::TileCount(int level) const {
    const Level& l = levels_[LevelIndex(level)];
    return uint64_t(l.columns) * l.rows;
}

CQyBri::Tile* CQyBri::FindTile(int level, uint32_t column, uint32_t row) {
    if (level < 0 || level >= kLevels)
        return nullptr;
    // Tiles are stored row by row. A cleared level has no columns or rows, so each position in it
    // answers null.
    Level& l = levels_[level];
    if (column >= l.columns || row >= l.rows)
        return nullptr;
    return &l.tiles[size_t(row) * l.columns + column];
}

const CQyBri::Tile* CQyBri::FindTile(int level, uint32_t column, uint32_t row) const {
    return const_cast<CQyBri*>(this)->FindTile(level, column, row);
}

// The side of one tile in drawing units, three times longer per level. With a pixel size of 0.5,
// level 0 gives 1350 * 0.5 = 675, level 1 gives 2025 and level 2 gives 6075.
double CQyBri::LevelExtent(int level) const {
    double e = double(kTileSize) * pixelSize;
    for (int i = 0; i < level; ++i)
        e *= kLevelStep;
    return e;
}

// Gives the rectangle of the whole tile, so a tile at the far edge can reach past GetExtents.
CGeLine CQyBri::TileRect(int level, uint32_t column, uint32_t row) const {
    const double e = LevelExtent(LevelIndex(level));
    return {originX + column * e, originY + row * e, originX + (column + 1.0) * e, originY + (row + 1.0) * e};
}

// Counts capacity rather than size, since that is the memory the arrays really hold.
uint64_t CQyBri::IndexBytes() const {
    uint64_t n = 0;
    for (const Level& l : levels_)
        n += l.tiles.capacity() * sizeof(Tile);
    return n;
}

void CQyBri::SetMemoryBudget(uint64_t bytes) {
    budget_ = bytes;
    MakeRoom(0);
}

// True also for a tile whose pixels are still packed in the file. Nothing is read to answer.
bool CQyBri::HasTile(int level, uint32_t column, uint32_t row) const {
    const Tile* tile = FindTile(level, column, row);
    return tile && (tile->pixels || tile->packedSize != 0);
}

// Evicts the least recently used tiles until the incoming bytes fit or the list is empty, so the
// budget can still be exceeded when the index and the file buffer alone are larger. Only tiles
// that GetTile read from the file are listed; pixels made in memory have no second copy and stay.
// A caller still holding an evicted tile's shared pointer keeps its pixels alive.
void CQyBri::MakeRoom(uint64_t incoming) {
    const uint64_t fixed = IndexBytes() + (file_ ? file_->BufferBytes() : 0);
    while (!resident_.empty() && fixed + cachedBytes_ + incoming > budget_) {
        auto oldest = std::min_element(resident_.begin(), resident_.end(),
                                       [](const Tile* a, const Tile* b) { return a->lastUse < b->lastUse; });
        (*oldest)->pixels.reset();
        resident_.erase(oldest);
        cachedBytes_ -= kTileBytes;
    }
}

// Accepts only a whole 24-bit tile on level 0 of a raster without a file. The reduced levels keep
// their old pixels until BuildPyramid runs again.
bool CQyBri::ReplaceTile(uint32_t column, uint32_t row, std::shared_ptr<const CQyDib> pixels) {
    Tile* tile = FindTile(0, column, row);
    if (!tile || file_ || !pixels || pixels->BitCount() != 24 || pixels->Width() != int32_t(kTileSize) ||
        pixels->Rows() != kTileSize)
        return false;
    tile->pixels = std::move(pixels);
    return true;
}

std::shared_ptr<const CQyDib> CQyBri::GetTile(int level, uint32_t column, uint32_t row) {
    Tile* tile = FindTile(level, column, row);
    if (!tile)
        return nullptr;
    // Each request stamps the tile with a rising counter, which is the age that MakeRoom compares.
    tile->lastUse = ++useClock_;
    // An empty tile answers null here without touching error_, whereas a failed read below sets
    // BadTileData.
    if (tile->pixels || tile->packedSize == 0 || !file_)
        return tile->pixels;
    // Room is made before the read, so the new tile is not yet listed and cannot be chosen for
    // eviction itself.
    MakeRoom(kTileBytes);
    std::shared_ptr<const CQyDib> pixels = ReadTile(*tile);
    if (!pixels) {
        error_ = BriError::BadTileData;
        return nullptr;
    }
    tile->pixels = pixels;
    // The list keeps the tile's address, so a level's tile array must not be resized while one of
    // its tiles is listed.
    resident_.push_back(tile);
    cachedBytes_ += kTileBytes;
    peakCachedBytes_ = std::max(peakCachedBytes_, cachedBytes_);
    return pixels;
}

// Makes level 0 by asking the tile callback about each tile and the colour callback about each
// pixel, then builds the reduced levels. The old content is dropped first, and a failure leaves
// the raster empty.
bool CQyBri::RenderFromCallback(const CGeLine& rect, double p, TileCallback tileCallback,
                                ColorCallback colorCallback, void* user) {
    Clear();
    originX = rect.x1;
    originY = rect.y1;
    pixelSize = p;
    // The size is rounded to whole pixels: a width of 10.4 at pixel size 1 gives 10. At least 8
    // pixels are needed each way.
    const double w = std::floor((rect.x2 - rect.x1) / p + 0.5);
    const double h = std::floor((rect.y2 - rect.y1) / p + 0.5);
    // Also refuses non-finite rectangles and pixel sizes, whose quotients are NaN or infinite.
    if (!(w > 7.0 && h > 7.0 && w <= double(std::numeric_limits<uint32_t>::max()) &&
          h <= double(std::numeric_limits<uint32_t>::max()) && std::isfinite(rect.x1) && std::isfinite(rect.y1))) {
        Clear();
        return false;
    }
    Level& l0 = levels_[0];
    l0.columns = CeilDiv(static_cast<uint32_t>(w), kTileSize);
    l0.rows = CeilDiv(static_cast<uint32_t>(h), kTileSize);
    const uint64_t count = uint64_t(l0.columns) * l0.rows;
    // The product is tested before the array is resized, so a huge rectangle with a tiny pixel
    // size is refused without an allocation. It counts the tile records, not their pixels.
    if (count * sizeof(Tile) > budget_) {
        error_ = BriError::OverBudget;
        Clear();
        return false;
    }
    try {
        l0.tiles.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    // Code 0 announces the number of tiles and its answer is ignored. Code 1 asks about one tile
    // with its rectangle, and false skips that tile.
    if (tileCallback)
        tileCallback(0, static_cast<int64_t>(count), nullptr, user);
    Progress(false, 100, static_cast<int64_t>(count));
    const uint8_t tb = static_cast<uint8_t>(transparentColor >> 16), tg = static_cast<uint8_t>(transparentColor >> 8),
                  tr = static_cast<uint8_t>(transparentColor);
    // Without a colour callback these zeros are what each pixel receives, so the accepted tiles
    // come out black.
    uint8_t red = 0, green = 0, blue = 0;
    bool accepted = false;
    int64_t number = 0;
    for (uint32_t r = 0; r < l0.rows; ++r) {
        for (uint32_t c = 0; c < l0.columns; ++c) {
            // Numbers start at 1 and skipped tiles count too, so the progress value ends at the
            // tile count.
            ++number;
            const CGeLine box = TileRect(0, c, r);
            if (tileCallback && !tileCallback(1, number, &box, user)) {
                Progress(false, 101, number);
                continue;
            }
            accepted = true;
            std::shared_ptr<CQyDib> tile = NewTile(0);
            if (!tile) {
                Clear();
                return false;
            }
            bool drawn = false;
            for (uint32_t k = 0; k < kTileSize; ++k) {
                uint8_t* px = tile->Bits() + size_t(k) * kTileStride;
                // Colours are sampled at pixel centres: with the box at 0 and a pixel size of 2,
                // the first samples lie at 1 and 3.
                const double y = box.y1 + k * p + p / 2;
                for (uint32_t j = 0; j < kTileSize; ++j, px += 3) {
                    const double x = box.x1 + j * p + p / 2;
                    if (!colorCallback || colorCallback(x, y, &red, &green, &blue, user)) {
                        px[0] = blue, px[1] = green, px[2] = red;
                        drawn = true;
                    } else {
                        px[0] = tb, px[1] = tg, px[2] = tr;
                    }
                }
            }
            // A tile in which the callback coloured no pixel is thrown away. It takes no pixel
            // memory and GetTile answers null for it.
            if (drawn)
                l0.tiles[size_t(r) * l0.columns + c].pixels = std::move(tile);
            Progress(false, 101, number);
        }
    }
    if (colorCallback)
        BuildPyramid();
    Progress(false, 102, 0);
    // Fails only when the tile callback declined each tile. Accepted tiles that stayed undrawn
    // still count as success.
    if (!accepted) {
        Clear();
        return false;
    }
    // The size is stored last, so GetExtents called from a callback during the run still gives a
    // single point.
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

void CQyBri::BuildPyramid() {
    // Must come before the resizing below, which would otherwise leave cached reduced tiles listed
    // at old addresses.
    ClearPyramid();
    const Level& l0 = levels_[0];
    Level& l1 = levels_[1];
    Level& l2 = levels_[2];
    l1.columns = CeilDiv(l0.columns, kLevelStep);
    l1.rows = CeilDiv(l0.rows, kLevelStep);
    l2.columns = CeilDiv(l0.columns, kLevelStep * kLevelStep);
    l2.rows = CeilDiv(l0.rows, kLevelStep * kLevelStep);
    try {
        l1.tiles.resize(size_t(l1.columns) * l1.rows);
        l2.tiles.resize(size_t(l2.columns) * l2.rows);
    } catch (const std::bad_alloc&) {
        levels_[1] = Level{};
        levels_[2] = Level{};
        return;
    }
    Progress(false, 200, static_cast<int64_t>(TotalTileCount()));
    const uint32_t background = transparent ? transparentColor : 0;
    // The reduced tiles are assembled in place: a tile is made when its first block arrives.
    std::vector<std::shared_ptr<CQyDib>> built[2] = {std::vector<std::shared_ptr<CQyDib>>(l1.tiles.size()),
                                                     std::vector<std::shared_ptr<CQyDib>>(l2.tiles.size())};
    int64_t done = 0;
    for (uint32_t r = 0; r < l0.rows; ++r) {
        for (uint32_t c = 0; c < l0.columns; ++c) {
            // For a file-backed raster this reads through the cache and may evict other tiles. The
            // shared pointer keeps the source alive while it is reduced.
            const std::shared_ptr<const CQyDib> source = GetTile(0, c, r);
            if (source && source->IsValid()) {
                uint32_t step = kLevelStep;
                // Both levels are averaged straight from level 0, with steps 3 and 9, so level 2
                // does not inherit the rounding of level 1.
                for (int k = 0; k < 2; ++k, step *= kLevelStep) {
                    const Level& target = levels_[k + 1];
                    std::shared_ptr<CQyDib>& tile = built[k][size_t(r / step) * target.columns + c / step];
                    if (!tile)
                        tile = NewTile(background);
                    if (!tile)
                        continue;
                    // For source column 10, step 3 selects target column 3 at pixel (10 % 3) * 450
                    // = 450, and step 9 selects target column 1 at pixel (10 % 9) * 150 = 150.
                    const uint32_t block = kTileSize / step;
                    ReduceTile(*source, step, *tile, (r % step) * block, (c % step) * block, transparent,
                               transparentColor);
                }
            }
            Progress(false, 201, ++done);
        }
    }
    for (int k = 0; k < 2; ++k) {
        std::vector<Tile>& tiles = levels_[k + 1].tiles;
        for (size_t i = 0; i < tiles.size(); ++i) {
            // A reduced tile that received no block stays null, just as an undrawn tile does on
            // level 0.
            tiles[i].pixels = std::move(built[k][i]);
            Progress(false, 201, ++done);
        }
    }
    Progress(false, 202, 0);
}

int CQyBri::DrawLevelFor(const CGeLine& view) const {
    const double e = LevelExtent(0);
    // Compares areas, in level 0 tiles. At pixel size 1, a view 2700 on a side gives 4 and level
    // 0, 5400 gives 16 and level 1, and 13500 gives 100 and level 2.
    const double n = (view.x2 - view.x1) * (view.y2 - view.y1) / (e * e);
    if (n < kLevel0ViewTiles)
        return 0;
    if (n < kLevel1ViewTiles)
        return 1;
    return 2;
}

std::vector<CQyBri::TileRef> CQyBri::VisibleTiles(const CGeLine& view) const {
    std::vector<TileRef> out;
    // Written as a negation so that NaN is refused along with zero and negative sizes; the tile
    // extent is a divisor further down.
    if (!(pixelSize > 0.0))
        return out;
    const int level = DrawLevelFor(view);
    const Level& l = levels_[level];
    const double e = LevelExtent(level);
    // Only the columns and rows that can meet the view are looked at.
    auto first = [&](double low, double origin, uint32_t count) -> uint32_t {
        // Starts one tile early to allow for rounding, and the loops skip what lies before the
        // view. With extent 1350 and origin 0, a low edge of 4000 gives 2 - 1 = 1. The limits are
        // compared before the cast, so an out-of-range value is not converted.
        const double i = std::floor((low - origin) / e) - 1.0;
        return i <= 0.0 ? 0u : (i >= count ? count : static_cast<uint32_t>(i));
    };
    const uint32_t c0 = first(view.x1, originX, l.columns), r0 = first(view.y1, originY, l.rows);
    for (uint32_t r = r0; r < l.rows; ++r) {
        const double y1 = originY + r * e;
        // Rows rise in y, so the first one beyond the view ends the search. A tile that only
        // touches the view's edge still counts as visible.
        if (y1 > view.y2)
            break;
        if (y1 + e < view.y1)
            continue;
        for (uint32_t c = c0; c < l.columns; ++c) {
            const CGeLine rect = TileRect(level, c, r);
            if (rect.x1 > view.x2)
                break;
            if (rect.x2 < view.x1)
                continue;
            // Tiles without pixels are listed as well, so the caller has to expect null from
            // GetTile.
            out.push_back({level, c, r, rect});
        }
    }
    return out;
}

void VzBriSharedState::Reset() {
    // Clear keeps the callbacks, so they are removed separately here.
    raster.Clear();
    raster.SetBuildCallback(nullptr, 0);
    raster.SetFileCallback(nullptr, 0, 0);
    step = 0;
}

VzBriSharedState& BriShared() {
    static VzBriSharedState state;
    return state;
}

// Walks level 0 row by row: a call with false starts at the first tile, and each call with true
// moves one on. The position lives in the shared state, so two walks cannot overlap. Null comes at
// the end but also for an undrawn tile; code 302 marks the real end.
std::shared_ptr<const CQyDib> BriTileProgress(bool advance) {
    VzBriSharedState& shared = BriShared();
    CQyBri& raster = shared.raster;
    if (advance) {
        ++shared.step;
    } else {
        shared.step = 0;
    }
    const uint64_t count = raster.TileCount(0);
    raster.ReportBuildProgress(advance ? 301 : 300,
                               advance ? static_cast<int64_t>(shared.step) : static_cast<int64_t>(count));
    // Also catches an empty raster, so the division by the column count below is not reached with
    // 0.
    if (shared.step >= count) {
        raster.ReportBuildProgress(302, 0);
        return nullptr;
    }
    const uint32_t columns = raster.Columns(0);
    // With 4 columns, step 6 is column 2 of row 1.
    return raster.GetTile(0, static_cast<uint32_t>(shared.step % columns),
                          static_cast<uint32_t>(shared.step / columns));
}

bool RenderSharedRaster(const CGeLine& rect, double pixelSize) {
    // With no callbacks each tile is accepted and filled with black, and the reduced levels are
    // not built.
    return BriShared().raster.RenderFromCallback(rect, pixelSize, nullptr, nullptr, nullptr);
}
