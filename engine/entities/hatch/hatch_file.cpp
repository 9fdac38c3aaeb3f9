// The hatch's record in the drawing file.
//
// After the common part: the pattern name (string), the associative, solid and two reserved bytes, the
// pattern extent, angle and scale (doubles), the pattern line count (16-bit) and per line its angle, x0,
// y0, dx, dy and pattern length (doubles), dash count (16-bit) and dash lengths (doubles); then an
// associative hatch writes its boundary entities' ids (16-bit count, 64-bit ids), a plain one its points
// (32-bit count, x and y doubles) and loop sizes (16-bit count, 32-bit sizes).
//
// Older records: before version 54 a double after the scale carries the elevation; versions 100 to 117
// count the pattern lines in one byte; before version 124 the colour is taken from the fill colour.
#include "entities/hatch/hatch.h"

#include <cmath>
#include <limits>

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kHatchVersionEntityElevation = 54;
constexpr int32_t kHatchVersionByteLineCountFrom = 100;
constexpr int32_t kHatchVersionByteLineCountTo = 117;
constexpr int32_t kHatchVersionOwnColor = 124;

constexpr size_t kLineFixedBytes = 6 * sizeof(double) + sizeof(uint16_t);
constexpr size_t kMaxCount16 = std::numeric_limits<uint16_t>::max();

bool SaveLine(VzStream& s, const VzHatchPatternLine& line) {
    PutValue<double>(s, line.angle);
    PutValue<double>(s, line.x0);
    PutValue<double>(s, line.y0);
    PutValue<double>(s, line.dx);
    PutValue<double>(s, line.dy);
    PutValue<double>(s, line.patternLength);
    PutValue<uint16_t>(s, line.dashCount);
    for (int i = 0; i < line.dashCount; ++i)
        PutValue<double>(s, line.dashes[i]);
    return !s.error;
}

// A line of more than eight dashes is no line a hatch writes: the record fails rather than losing dashes.
bool LoadLine(VzStream& s, VzHatchPatternLine& line) {
    line.angle = StreamReadDouble(s);
    line.x0 = StreamReadDouble(s);
    line.y0 = StreamReadDouble(s);
    line.dx = StreamReadDouble(s);
    line.dy = StreamReadDouble(s);
    line.patternLength = StreamReadDouble(s);
    const uint16_t dashes = GetValue<uint16_t>(s);
    if (s.error || dashes > kHatchMaxDashes)
        return FailRecord(s);
    line.dashCount = dashes;
    for (int i = 0; i < line.dashCount; ++i)
        line.dashes[i] = StreamReadDouble(s);
    return !s.error;
}

}  // namespace

bool VzDbHatch::Save(VzStream& s) const {
    // Counts the record cannot hold are not cut: the save fails instead.
    if (lines_.size() > kMaxCount16 || loopSizes_.size() > kMaxCount16 ||
        (associative_ && associated_.size() > kMaxCount16) ||
        points_.size() > std::numeric_limits<uint32_t>::max())
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    StreamWriteString(s, name_);
    PutValue<uint8_t>(s, associative_ ? 1 : 0);
    PutValue<uint8_t>(s, solid_ ? 1 : 0);
    PutValue<uint8_t>(s, static_cast<uint8_t>(reservedA_));
    PutValue<uint8_t>(s, static_cast<uint8_t>(reservedB_));
    PutValue<double>(s, patternExtent_);
    PutValue<double>(s, angle_);
    PutValue<double>(s, scale_);
    PutValue<uint16_t>(s, static_cast<uint16_t>(lines_.size()));
    for (const VzHatchPatternLine& line : lines_)
        SaveLine(s, line);
    if (associative_) {
        PutValue<uint16_t>(s, static_cast<uint16_t>(associated_.size()));
        for (uint64_t id : associated_)
            WriteObjectId(id, s);
    } else {
        PutValue<uint32_t>(s, static_cast<uint32_t>(points_.size()));
        for (const CGePoint& p : points_) {
            PutValue<double>(s, p.x);
            PutValue<double>(s, p.y);
        }
        PutValue<uint16_t>(s, static_cast<uint16_t>(loopSizes_.size()));
        for (uint32_t size : loopSizes_)
            PutValue<uint32_t>(s, size);
    }
    return !s.error;
}

bool VzDbHatch::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    std::u16string name;
    if (!StreamReadString(s, name, kMaxStoredNameLength))
        return FailRecord(s);
    const bool associative = GetValue<uint8_t>(s) != 0;
    const bool solid = GetValue<uint8_t>(s) != 0;
    const int32_t reservedA = GetValue<uint8_t>(s);
    const int32_t reservedB = GetValue<uint8_t>(s);
    const double extent = StreamReadDouble(s);
    const double angle = StreamReadDouble(s);
    const double scale = StreamReadDouble(s);
    if (v < kHatchVersionEntityElevation)
        elevation = StreamReadDouble(s);
    const size_t lineCount = v >= kHatchVersionByteLineCountFrom && v <= kHatchVersionByteLineCountTo
                                 ? GetValue<uint8_t>(s)
                                 : GetValue<uint16_t>(s);
    if (s.error || lineCount * kLineFixedBytes > RecordBytesLeft(s))
        return FailRecord(s);
    std::vector<VzHatchPatternLine> lines(lineCount);
    for (VzHatchPatternLine& line : lines)
        if (!LoadLine(s, line))
            return false;

    std::vector<uint64_t> ids;
    std::vector<CGePoint> points;
    std::vector<uint32_t> sizes;
    if (associative) {
        const uint16_t count = GetValue<uint16_t>(s);
        if (s.error || count * sizeof(uint64_t) > RecordBytesLeft(s))
            return FailRecord(s);
        ids.resize(count);
        for (uint64_t& id : ids)
            if (!ReadObjectId(id, s))
                return FailRecord(s);
    } else {
        const uint32_t count = GetValue<uint32_t>(s);
        if (s.error || uint64_t{count} * 2 * sizeof(double) > RecordBytesLeft(s))
            return FailRecord(s);
        points.resize(count);
        for (CGePoint& p : points) {
            p.x = StreamReadDouble(s);
            p.y = StreamReadDouble(s);
        }
        const uint16_t loops = GetValue<uint16_t>(s);
        if (s.error || loops * sizeof(uint32_t) > RecordBytesLeft(s))
            return FailRecord(s);
        uint64_t total = 0;
        for (uint16_t i = 0; i < loops; ++i) {
            const uint32_t size = GetValue<uint32_t>(s);
            total += size;
            // Loops of no points are dropped.
            if (size > 0)
                sizes.push_back(size);
        }
        // Loops that claim more points than the record holds would be read past the points.
        if (s.error || total > points.size())
            return FailRecord(s);
    }
    if (s.error)
        return false;

    // The whole record is read: only now does the hatch take it.
    name_ = name.substr(0, kMaxNameLength);
    associative_ = associative;
    solid_ = solid;
    reservedA_ = reservedA;
    reservedB_ = reservedB;
    patternExtent_ = std::isfinite(extent) ? extent : 0.0;
    angle_ = std::isfinite(angle) ? NormalizeAngle(angle) : 0.0;
    scale_ = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    lines_ = std::move(lines);
    loadedIds_ = std::move(ids);
    associated_.clear();
    pending_.clear();
    points_ = std::move(points);
    loopSizes_ = std::move(sizes);
    ForgetArea();
    openLoopPoints_ = 0;
    segments_.clear();
    // "SOLID" (any case) is the solid fill. Without lines a hatch is solid unless it names its pattern: a
    // pattern given line by line has no name and must come back patterned, one named without its lines
    // covers nothing as it did.
    solid_ = solid || (lines_.empty() && name_.empty());
    if (solid_ || (!name_.empty() && IsSolidPatternName(name_)))
        ResetPattern();
    if (v < kHatchVersionOwnColor && color != fillColor)
        color = fillColor;
    if (!associative_) {
        ComputeExtents();
        ComputeCentroid();
        if (!solid_ && !points_.empty())
            Regenerate();
    }
    flags |= kEntChanged;
    return true;
}
