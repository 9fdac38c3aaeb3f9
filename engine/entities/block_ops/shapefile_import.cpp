// Importing the geometry of an ESRI shapefile (.shp, the main file only) into a block: checking and listing
// the records of the file, then making point and polyline entities from them.
#include "entities/block_ops/shapefile_import.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/layer.h"
#include "database/point_style.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "foundation/path_text.h"
#include "foundation/text_file.h"

namespace {

// The header and the record headers are big-endian, the record contents little-endian.
int32_t BigInt32(const uint8_t* p) {
    const uint32_t v = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    return static_cast<int32_t>(v);
}

int32_t LittleInt32(const uint8_t* p) {
    const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    return static_cast<int32_t>(v);
}

double LittleDouble(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return std::bit_cast<double>(v);
}

// Content layouts: offsets of the counts and of the first point or part start.
constexpr size_t kPointXY = 4;
constexpr size_t kMultiPointCount = 36;
constexpr size_t kMultiPointFirst = 40;
constexpr size_t kPolyPartCount = 36;
constexpr size_t kPolyPointCount = 40;
constexpr size_t kPolyFirstPart = 44;
constexpr size_t kPointBytes = 16;
constexpr size_t kPartBytes = 4;

size_t FirstPointOffset(const VzShpRecord& r) {
    switch (r.type) {
    case kShpPoint:
        return kPointXY;
    case kShpMultiPoint:
        return kMultiPointFirst;
    default:
        return kPolyFirstPart + kPartBytes * static_cast<size_t>(r.partCount);
    }
}

// Every coordinate must be a number that stays finite once scaled into the drawing.
bool PointsAreFinite(std::span<const uint8_t> bytes, const VzShpRecord& r) {
    const uint8_t* p = bytes.data() + r.content + FirstPointOffset(r);
    for (int64_t i = 0; i < int64_t{r.pointCount} * 2; ++i, p += 8)
        if (!std::isfinite(LittleDouble(p) * kShpCoordScale))
            return false;
    return true;
}

// Checks the content of one record (`length` bytes at `r.content`) and fills its counts. False when the
// counts or part starts do not fit the content or a coordinate is not a number. Records of the types the
// import does not use are only checked for their shape type and left with type 0.
bool CheckRecord(std::span<const uint8_t> bytes, size_t length, VzShpRecord& r) {
    const uint8_t* c = bytes.data() + r.content;
    r.type = LittleInt32(c);
    switch (r.type) {
    case kShpPoint:
        if (length < kPointXY + kPointBytes)
            return false;
        r.pointCount = 1;
        break;
    case kShpMultiPoint: {
        if (length < kMultiPointFirst)
            return false;
        const int32_t n = LittleInt32(c + kMultiPointCount);
        if (n < 0 || static_cast<uint64_t>(n) * kPointBytes > length - kMultiPointFirst)
            return false;
        r.pointCount = n;
        break;
    }
    case kShpPolyLine:
    case kShpPolygon: {
        if (length < kPolyFirstPart)
            return false;
        const int32_t parts = LittleInt32(c + kPolyPartCount);
        const int32_t points = LittleInt32(c + kPolyPointCount);
        if (parts < 0 || points < 0)
            return false;
        const uint64_t need = uint64_t{kPolyFirstPart} + static_cast<uint64_t>(parts) * kPartBytes +
                              static_cast<uint64_t>(points) * kPointBytes;
        if (need > length)
            return false;
        r.partCount = parts;
        r.pointCount = points;
        for (int32_t k = 0; k < parts; ++k) {
            const int32_t start = ShpRecordPartStart(bytes, r, k);
            if (start < 0 || start > points)
                return false;
        }
        break;
    }
    default:
        r.type = 0;
        return true;
    }
    return PointsAreFinite(bytes, r);
}

}  // namespace

VzShpResult IndexShapefile(std::span<const uint8_t> bytes, VzShpIndex& out) {
    out = VzShpIndex{};
    if (bytes.size() < kShpHeaderSize || BigInt32(bytes.data()) != kShpFileCode)
        return VzShpResult::NotShapefile;
    const int32_t words = BigInt32(bytes.data() + 24);
    if (words < static_cast<int32_t>(kShpHeaderSize / 2))
        return VzShpResult::NotShapefile;
    // The header's length is where the records end; a file shorter than that was cut short.
    const uint64_t declared = static_cast<uint64_t>(words) * 2;
    const uint64_t present = bytes.size();
    out.fileShapeType = LittleInt32(bytes.data() + 32);
    out.cutShort = present < declared;

    uint64_t pos = kShpHeaderSize;
    while (pos < declared) {
        if (declared - pos < kShpRecordHeaderSize)
            break;  // damaged: checked again below
        if (present - std::min(present, pos) < kShpRecordHeaderSize)
            return VzShpResult::Ok;  // cut inside a record header: the records before it stand
        const uint8_t* h = bytes.data() + pos;
        const int32_t contentWords = BigInt32(h + 4);
        if (contentWords < 2)  // not even room for the shape type
            break;
        const uint64_t length = static_cast<uint64_t>(contentWords) * 2;
        const uint64_t content = pos + kShpRecordHeaderSize;
        if (length > declared - content)
            break;
        if (length > present - content)
            return VzShpResult::Ok;  // cut inside the content
        VzShpRecord r;
        r.number = BigInt32(h);
        r.content = static_cast<size_t>(content);
        if (!CheckRecord(bytes, static_cast<size_t>(length), r)) {
            out.records.clear();
            return VzShpResult::Damaged;
        }
        if (r.type != 0)
            out.records.push_back(r);
        pos = content + length;
    }
    if (pos != declared) {
        out.records.clear();
        return VzShpResult::Damaged;
    }
    return VzShpResult::Ok;
}

bool IsShpPointFileType(int32_t type) {
    return type == 1 || type == 8 || type == 11 || type == 18 || type == 21 || type == 28;
}

CGePoint ShpRecordPoint(std::span<const uint8_t> bytes, const VzShpRecord& record, int32_t index) {
    const uint8_t* p = bytes.data() + record.content + FirstPointOffset(record) + kPointBytes * size_t(index);
    return CGePoint{LittleDouble(p), LittleDouble(p + 8)};
}

int32_t ShpRecordPartStart(std::span<const uint8_t> bytes, const VzShpRecord& record, int32_t part) {
    return LittleInt32(bytes.data() + record.content + kPolyFirstPart + kPartBytes * size_t(part));
}

namespace {

CGePoint Scaled(const CGePoint& p) { return CGePoint{p.x * kShpCoordScale, p.y * kShpCoordScale}; }

// Appends vertices to a polyline being set up, leaving out a point equal to the vertex appended just
// before it unless it is forced.
class VertexAppender {
public:
    explicit VertexAppender(VzDbPolyline* pl) : pl_(pl) {}
    void Add(const CGePoint& p, bool force) {
        if (!force && any_ && p.x == last_.x && p.y == last_.y)
            return;
        if (pl_->AddVertex(p)) {
            last_ = p;
            any_ = true;
        }
    }

private:
    VzDbPolyline* pl_;
    CGePoint last_{};
    bool any_ = false;
};

// The entities of one record are made by this; it counts them and stops at the first the block refuses.
struct ShapefileBuilder {
    VzDbBlock* block;
    std::span<const uint8_t> bytes;
    size_t count = 0;
    bool failed = false;

    void AddPoint(const VzShpRecord& r, int32_t index) {
        VzDbPoint* pt = block->AddPoint(Scaled(ShpRecordPoint(bytes, r, index)));
        if (!pt) {
            failed = true;
            return;
        }
        pt->SetKey(r.number);
        pt->Update();
        block->UpdateExtents(pt);
        ++count;
    }

    // The polylines of the part's points first .. first + n - 1: one for up to kShpMaxPolylinePoints
    // points (closed for a polygon), else a chain of open polylines, each after the first starting on the
    // last vertex of the one before, the last closing the ring of a polygon on the part's first point.
    void AddPart(const VzShpRecord& r, int32_t first, int32_t n) {
        const bool polygon = r.type == kShpPolygon;
        const bool single = static_cast<size_t>(n) <= kShpMaxPolylinePoints;
        bool carry = false;
        CGePoint carried{};
        for (int32_t done = 0; done < n && !failed;) {
            const int32_t take = static_cast<int32_t>(std::min<size_t>(kShpMaxPolylinePoints, size_t(n - done)));
            VzDbPolyline* pl = block->AddPolyline(kFitBulge, single && polygon, nullptr);
            if (!pl) {
                failed = true;
                return;
            }
            {
                VzQuietSetterScope quiet(block);
                VertexAppender add(pl);
                if (carry)
                    add.Add(carried, true);
                for (int32_t i = 0; i < take; ++i)
                    add.Add(Scaled(ShpRecordPoint(bytes, r, first + done + i)), i == 0);
                done += take;
                if (!single && polygon && done == n)
                    add.Add(Scaled(ShpRecordPoint(bytes, r, first)), false);
                pl->SetKey(r.number);
            }
            if (const VzVertex* last = pl->LastVertex()) {
                carry = true;
                carried = last->Point();
            }
            // Ended as a whole: recomputed, then announced so that the host and the undo list see it.
            pl->SetPendingAdd(false);
            pl->Update();
            block->UpdateExtents(pl);
            block->AnnounceEntity(pl);
            ++count;
        }
    }

    void AddRecord(const VzShpRecord& r) {
        switch (r.type) {
        case kShpPoint:
        case kShpMultiPoint:
            for (int32_t i = 0; i < r.pointCount && !failed; ++i)
                AddPoint(r, i);
            break;
        case kShpPolyLine:
        case kShpPolygon:
            if (r.pointCount < 2 || r.partCount < 1)
                return;
            for (int32_t k = 0; k < r.partCount && !failed; ++k) {
                // The first part starts at 0 whatever its stored start; each ends where the next begins.
                const int32_t start = k == 0 ? 0 : ShpRecordPartStart(bytes, r, k);
                const int32_t end = k + 1 < r.partCount ? ShpRecordPartStart(bytes, r, k + 1) : r.pointCount;
                // A polygon ring repeats its first point last; that repeat is left out.
                const int64_t n = int64_t{end} - start - (r.type == kShpPolygon ? 1 : 0);
                if (n >= 2)
                    AddPart(r, start, static_cast<int32_t>(n));
            }
            break;
        default:
            break;
        }
    }
};

}  // namespace

size_t VzDbBlock::LoadShapefile(std::u16string_view path, VzDbLayer* layer) {
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return 0;
    std::string file;
    if (!ReadFileBytes(path, file, static_cast<size_t>(kShpMaxFileBytes)))
        return 0;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    VzShpIndex index;
    if (IndexShapefile(bytes, index) != VzShpResult::Ok)
        return 0;

    // Points of a point file get a point style named like the file.
    if (IsShpPointFileType(index.fileShapeType)) {
        VzDbPntStyleTable& styles = drawing->PointStyles();
        const std::u16string base = GetFileTitle(path, false);
        VzDbPntStyle* style = styles.FindStyle(base);
        if (!style)
            style = styles.AddDefault(base, 32, -0.5);
        if (style)
            styles.SetCurrent(style);
    }
    if (layer)
        drawing->Layers().SetCurrent(layer);

    ShapefileBuilder builder{this, bytes};
    for (const VzShpRecord& r : index.records) {
        builder.AddRecord(r);
        if (builder.failed)
            break;
    }
    return builder.count;
}
