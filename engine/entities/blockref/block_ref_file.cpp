// The block reference's record in the drawing file.
//
// Current record (after the common part): block id (int64), insertion x, y, rotation, scale x, scale y
// (doubles), rows, columns (int32), row spacing, column spacing, array angle (doubles), the attribute count
// (int16; 0 when the block has no attribute definitions) and that many attribute records.
//
// Older records: before version 41 three unused doubles follow the id; before version 54 the elevation
// follows the insertion point and an unused double the scales; before version 73 there is no array; before
// version 37 there are no attributes.
#include "entities/blockref/block_ref.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNoLeadingDoubles = 41;
constexpr int32_t kVersionArray = 73;
constexpr int32_t kVersionAttribs = 37;
// The smallest attribute record (two empty strings, three doubles): bounds the count a file may claim.
constexpr uint64_t kMinAttribRecordBytes = 2 + 2 + 3 * sizeof(double);

double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

bool VzDbBlockRef::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    WriteObjectId(blockId_, s);
    PutValue<double>(s, insert_.x);
    PutValue<double>(s, insert_.y);
    PutValue<double>(s, angle_);
    PutValue<double>(s, scaleX_);
    PutValue<double>(s, scaleY_);
    PutValue<int32_t>(s, rows_);
    PutValue<int32_t>(s, columns_);
    PutValue<double>(s, rowSpacing_);
    PutValue<double>(s, columnSpacing_);
    PutValue<double>(s, arrayAngle_);
    const bool withAttribs = HasAttribs();
    const size_t count = withAttribs ? std::min<size_t>(attribs_.Count(), INT16_MAX) : 0;
    PutValue<int16_t>(s, static_cast<int16_t>(count));
    size_t written = 0;
    for (const VzAttrib* a = FirstAttrib(); a && written < count; a = NextAttrib(a), ++written)
        a->Save(s);
    return !s.error;
}

bool VzDbBlockRef::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    uint64_t id = 0;
    ReadObjectId(id, s);
    blockId_ = id;
    block_ = nullptr;
    if (v < kVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    insert_.x = StreamReadDouble(s);
    insert_.y = StreamReadDouble(s);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    angle_ = NormalizeAngle(FiniteOr(StreamReadDouble(s), 0.0));
    // A scale the setters would refuse cannot be placed: the reference keeps 1.
    const double sx = StreamReadDouble(s);
    const double sy = StreamReadDouble(s);
    scaleX_ = std::fabs(sx) > kMinScale && std::fabs(sx) < kMaxScale ? sx : 1.0;
    scaleY_ = std::fabs(sy) > kMinScale && std::fabs(sy) < kMaxScale ? sy : 1.0;
    if (v < kVersionEntityElevation)
        StreamReadDouble(s);
    rows_ = columns_ = 1;
    rowSpacing_ = columnSpacing_ = 1.0;
    arrayAngle_ = 0.0;
    if (v >= kVersionArray) {
        // Counts out of range would make every walk of the array huge: they fall back to one cell.
        const int32_t rows = GetValue<int32_t>(s);
        const int32_t columns = GetValue<int32_t>(s);
        rows_ = rows >= 1 && rows <= kMaxArrayCount ? rows : 1;
        columns_ = columns >= 1 && columns <= kMaxArrayCount ? columns : 1;
        const double dy = StreamReadDouble(s);
        const double dx = StreamReadDouble(s);
        rowSpacing_ = dy != 0.0 && std::isfinite(dy) ? dy : 1.0;
        columnSpacing_ = dx != 0.0 && std::isfinite(dx) ? dx : 1.0;
        arrayAngle_ = NormalizeAngle(FiniteOr(StreamReadDouble(s), 0.0));
    }
    if (v >= kVersionAttribs) {
        attribs_.Clear();
        const int16_t n = GetValue<int16_t>(s);
        if (n < 0 || static_cast<uint64_t>(n) * kMinAttribRecordBytes > RecordBytesLeft(s))
            s.error = true;  // a count the rest of the input cannot hold: a damaged record
        for (int16_t i = 0; i < n && !s.error; ++i) {
            auto* a = static_cast<VzAttrib*>(attribs_.Append(new VzAttrib(u"TAG", u"VALUE")));
            if (!a->Load(s))
                break;
        }
    }
    flags |= kEntChanged;
    return !s.error;
}
