// The polyline's record in the drawing file.
//
// After the common part: flags (uint32; bit 0x80 set when some vertex has a bulge), fit kind (int8), then
// width (0x4), start tangent angle (fit 99 with 0x20), end tangent angle (fit 99 with 0x40), round radius
// (fit 101 with 0x8), the vertex count (int32) and the vertices: x, y, z, bulge (0x80), start and end width
// (0x400 without 0x4). Records before version 146 with flag 0x100 carry one break byte after each vertex;
// before version 54 there is no vertex z and the elevation follows the fit kind; before version 41 three
// unused doubles come first.
#include <cmath>

#include "database/drawing.h"
#include "database/record_io.h"
#include "entities/linear/polyline.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNoLeadingDoubles = 41;
constexpr int32_t kVersionVertexZ = 54;
constexpr int32_t kVersionSplineCloseFixed = 62;
constexpr int32_t kVersionNoBreakBytes = 146;

// Bulges below this magnitude read as straight in the lines-and-arcs and round kinds.
constexpr double kStraightBulge = 0.0001;
bool HasNonZeroBulge(const VzDbPolyline& pl) {
    for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next())
        if (!(v->bulge == 0.0))  // a NaN counts as non-zero
            return true;
    return false;
}

}  // namespace

bool VzDbPolyline::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    uint32_t fileFlags = plineFlags & ~(kPlineHasBulges | kPlineVertexFlags);
    if (HasNonZeroBulge(*this))
        fileFlags |= kPlineHasBulges;
    PutValue<uint32_t>(s, fileFlags);
    PutValue<int8_t>(s, static_cast<int8_t>(fit));
    if (fileFlags & kPlineConstWidth)
        PutValue<double>(s, width);
    if (fit == kFitSpline && (fileFlags & kPlineHasStartAngle))
        PutValue<double>(s, startAngle);
    if (fit == kFitSpline && (fileFlags & kPlineHasEndAngle))
        PutValue<double>(s, endAngle);
    if (fit == kFitRound && (fileFlags & kPlineConstRadius))
        PutValue<double>(s, roundRadius);
    PutValue<int32_t>(s, vertexCount);
    const bool bulges = (fileFlags & kPlineHasBulges) != 0;
    const bool widths = (fileFlags & kPlineHasWidths) && !(fileFlags & kPlineConstWidth);
    for (const VzVertex* v = FirstVertex(); v && !s.error; v = v->Next()) {
        const double xyz[3] = {v->x, v->y, v->z};
        StreamWrite(s, xyz, sizeof xyz);
        if (bulges)
            PutValue<double>(s, v->bulge);
        if (widths) {
            PutValue<double>(s, v->startWidth);
            PutValue<double>(s, v->endWidth);
        }
    }
    return !s.error;
}

bool VzDbPolyline::Load(VzStream& s) {
    ClearVertices();
    if (!LoadBase(s))
        return false;
    CurveState().OldBreakCount = 1;
    const int32_t version = RecordVersion(s);

    plineFlags = GetValue<uint32_t>(s);
    fit = GetValue<int8_t>(s);
    if (!IsKnownFitKind(fit))
        fit = kFitBulge;  // a damaged kind would make the polyline invisible; its vertices still stand
    if (version < kVersionNoLeadingDoubles)
        for (int i = 0; i < 3; ++i)
            StreamReadDouble(s);
    if (version < kVersionVertexZ)
        elevation = StreamReadDouble(s);
    width = 0.0;
    startAngle = endAngle = 0.0;
    roundRadius = 0.0;
    if (plineFlags & kPlineConstWidth)
        width = StreamReadDouble(s);
    if (fit == kFitSpline && (plineFlags & kPlineHasStartAngle))
        startAngle = StreamReadDouble(s);
    if (fit == kFitSpline && (plineFlags & kPlineHasEndAngle))
        endAngle = StreamReadDouble(s);
    if (fit == kFitRound && (plineFlags & kPlineConstRadius))
        roundRadius = StreamReadDouble(s);
    if (!(width >= 0.0))
        width = 0.0;

    const int32_t count = GetValue<int32_t>(s);
    if (s.error)
        return false;
    const bool withZ = version >= kVersionVertexZ;
    const bool bulges = (plineFlags & kPlineHasBulges) != 0;
    const bool widths = (plineFlags & kPlineHasWidths) && !(plineFlags & kPlineConstWidth);
    const bool breakBytes = version < kVersionNoBreakBytes && (plineFlags & kPlineVertexFlags);
    const uint64_t perVertex = 16 + (withZ ? 8 : 0) + (bulges ? 8 : 0) + (widths ? 16 : 0) + (breakBytes ? 1 : 0);
    // The count must be one the rest of the input can hold.
    if (count < 0 || static_cast<uint64_t>(count) > RecordBytesLeft(s) / perVertex)
        return FailRecord(s);
    if (count < 2)
        flags |= kEntErased;  // kept, but not shown; the block loader may clean it up

    const bool roundBulges = fit == kFitBulge || fit == kFitRound;
    const double constWidth = (plineFlags & kPlineConstWidth) ? width : 0.0;
    for (int32_t i = 0; i < count && !s.error; ++i) {
        CGePoint p;
        p.x = StreamReadDouble(s);
        p.y = StreamReadDouble(s);
        const double z = withZ ? StreamReadDouble(s) : 0.0;
        double bulge = bulges ? StreamReadDouble(s) : 0.0;
        if (roundBulges && std::fabs(bulge) < kStraightBulge)
            bulge = 0.0;
        double sw = constWidth, ew = constWidth;
        if (widths) {
            sw = StreamReadDouble(s);
            ew = StreamReadDouble(s);
        }
        if (s.error)
            break;
        VzVertex* v = AddVertex(p, bulge, sw, ew);
        if (!v)
            return FailRecord(s);
        v->z = z;
        if (breakBytes) {
            if (GetValue<uint8_t>(s) != 0) {
                v->flags |= VzVertex::kFlagBreak;
                ++CurveState().OldBreakCount;
            } else {
                v->flags &= static_cast<uint8_t>(~VzVertex::kFlagBreak);
            }
        }
    }
    if (fit == kFitRound && (plineFlags & kPlineConstRadius)) {
        for (VzVertex* v = FirstVertex(); v; v = v->Next())
            v->bulge = roundRadius;
        MarkChanged();
    }
    if (vertexCount != count)
        return FailRecord(s);

    // Old closed splines lacked their closing vertex; close them again as closing does today.
    if (version < kVersionSplineCloseFixed && fit == kFitSpline && IsClosed() && FirstVertex()) {
        const VzVertex* first = FirstVertex();
        const VzVertex* last = LastVertex();
        if (!(std::fabs(last->x - first->x) <= VzDbPolyline::kCloseTolerance && std::fabs(last->y - first->y) <= VzDbPolyline::kCloseTolerance))
            LinkVertex(new VzVertex(this, first->Point(), 0.0, 0.0, 0.0));
        endAngle = startAngle;
        SetClosedFlag(true);
        MarkChanged();
    }
    // A closed straight two-vertex polyline is just a line there and back: it is read open.
    if (vertexCount == 2 && IsClosed() && fit == kFitBulge && !HasNonZeroBulge(*this)) {
        plineFlags &= ~kPlineClosed;
        SetClosedFlag(false);
        LastVertex()->bulge = 0.0;
        MarkChanged();
    }
    return !s.error;
}
