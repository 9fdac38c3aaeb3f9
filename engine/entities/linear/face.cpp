// The 3D face: corners, drawing in plan, extents, picking, end-point snap, grips, transforms and the file
// record.
#include "entities/linear/face.h"

#include <cmath>
#include <cstring>

#include "database/entity_create.h"
#include "database/record_io.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/linear/frame_edit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/vz_stream.h"

namespace {

// Keeps a face as four stored corners plus a count, and derives from them what is drawn, picked,
// snapped to and saved. OutlinePoints turns the corners into plan points for Draw, Update and
// HitTest. Edits change the corners and call MarkChanged; Update then recomputes the extents, on
// which HitTest depends. Grip moves and transforms also refresh the hatches bounded by the face.
// On a three-corner face the edits here must keep the fourth corner equal to the third, because
// Load works out the count from that equality.
constexpr uint8_t kRunFaceFilled = kRunClosed | kRunGroupFirst | kRunGroupLast | kRunFilled;

bool FiniteCorner(const VzFaceCorner& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); }

}  // namespace

VzDbFace::VzDbFace(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeFace) { flags |= kEntClosed; }

VzDbFace* VzDbFace::Create(VzDbBlock* block) { return new VzDbFace(block); }

bool VzDbFace::SetCorners(const VzFaceCorner* corners, int count) {
    if (!corners || (count != 3 && count != 4))
        return false;
    // Every coordinate is checked before the first one is stored, so a refused call leaves the
    // face as it was.
    for (int i = 0; i < count; ++i)
        if (!FiniteCorner(corners[i]))
            return false;
    // With three corners given, slots 0 to 3 take corners 0, 1, 2 and 2 of the array.
    for (int i = 0; i < 4; ++i)
        corners_[static_cast<size_t>(i)] = corners[i < count ? i : 2];
    count_ = static_cast<uint64_t>(count);
    MarkChanged();
    return true;
}

// The caller provides room for four points. A face with count 0 also gives four, all at the origin
// until corners are set.
size_t VzDbFace::OutlinePoints(CGePoint* out) const {
    const size_t n = count_ == 3 ? 3 : 4;
    for (size_t i = 0; i < n; ++i)
        out[i] = CGePoint{corners_[i].x, corners_[i].y};
    return n;
}

// ---- copying and the file record ----

VzDbEntity* VzDbFace::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    // The fields are copied directly rather than through SetCorners, which would refuse a face
    // that has no corners yet.
    auto* copy = new VzDbFace(block);
    copy->hidden_ = hidden_;
    copy->corners_ = corners_;
    copy->count_ = count_;
    return PlaceEntityCopy(block, copy);
}

// The order of the fields must match Load. All four corners are written even for a three-corner
// face, as the repeated one carries the count.
bool VzDbFace::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<uint8_t>(s, hidden_);
    for (const VzFaceCorner& c : corners_) {
        PutValue<double>(s, c.x);
        PutValue<double>(s, c.y);
        PutValue<double>(s, c.z);
    }
    return !s.error;
}

bool VzDbFace::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    hidden_ = static_cast<uint8_t>(GetValue<uint8_t>(s) & kEdgeBits);
    for (VzFaceCorner& c : corners_) {
        c.x = ReadFiniteOrZero(s);
        c.y = ReadFiniteOrZero(s);
        c.z = ReadFiniteOrZero(s);
    }
    // The stream is tested once, after all the values; on failure the corners have already been
    // overwritten while count_ keeps its old value.
    if (s.error)
        return false;
    // The comparison is exact and includes z, so corners 3 and 4 that differ only in height still
    // make a four-corner face.
    count_ = corners_[2] == corners_[3] ? 3 : 4;
    return true;
}

bool VzDbFace::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomSize)
        return false;
    // Corner i starts at 3 * i, so the y of the second corner is values[4].
    double values[12];
    for (size_t i = 0; i < 4; ++i) {
        values[3 * i] = corners_[i].x;
        values[3 * i + 1] = corners_[i].y;
        values[3 * i + 2] = corners_[i].z;
    }
    std::memcpy(out, values, kGeomSize);
    return true;
}

bool VzDbFace::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    double values[12];
    std::memcpy(values, record, kGeomSize);
    // The corner count and the hidden edges are not part of the record and stay as they are.
    for (size_t i = 0; i < 4; ++i)
        corners_[i] = VzFaceCorner{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    MarkChanged();
    return true;
}

// ---- drawing, extents, picking, snap ----

void VzDbFace::Draw(VzDrawBuffer& buffer) {
    CGePoint p[4];
    const size_t n = OutlinePoints(p);
    if (buffer.chain)
        for (size_t i = 0; i < n; ++i)
            p[i].TransformByChain(buffer.chain);
    // The modulo closes the outline: with three corners, edge index 2 runs from point 2 back to
    // point 0, and the fourth hidden bit is not looked at.
    for (size_t edge = 0; edge < n; ++edge) {
        if (hidden_ & (1u << edge))
            continue;
        const CGePoint run[2] = {p[edge], p[(edge + 1) % n]};
        if (!buffer.AddPoints(run, 2, kRunOpen))
            return;
    }
    // The fill covers the whole outline, whatever edges are hidden.
    if (flags & kEntFilled)
        buffer.AddPoints(p, n, kRunFaceFilled);
}

void VzDbFace::Update() {
    CGePoint p[4];
    const size_t n = OutlinePoints(p);
    CGeLine box;
    PointsExtents(p, n, box);
    flags &= ~kEntChanged;
    SetExtents(box);
}

bool VzDbFace::HitTest(const CGeLine& pick, int crossing, int pickMode) {
    // A pick box that holds the whole extents is a hit in any mode. The test needs the box in
    // order, x1 <= x2 and y1 <= y2.
    if (pick.x1 <= extents.x1 && extents.x2 <= pick.x2 && pick.y1 <= extents.y1 && extents.y2 <= pick.y2)
        return true;
    CGePoint p[4];
    const size_t n = OutlinePoints(p);
    if (crossing && extents.BoxOverlaps(pick) && BoxCrossesPointChain(pick, p, n, true))
        return true;
    if (!pickMode || !EngineSelSettings().pickInPolygon)
        return false;
    if (EngineSelSettings().pickInFilledPolygon && !(flags & kEntFilled))
        return false;
    // From here the pick counts as a click at its middle: a hit is an outline that meets the small
    // square around it, or a centre inside by the even-odd count of crossings.
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    const double t = GeState().PointTolerance;
    CGeLine square;
    SquareBoxAround(square, centre, t);
    return BoxCrossesPointChain(square, p, n, true) || InsideByCrossings(p, n, centre, t);
}

bool VzDbFace::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapEnd))
        return false;
    double best = 1e15;
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        const VzFaceCorner& c = corners_[static_cast<size_t>(i)];
        // Height counts: a corner 3 away in plan with z = 4 is at distance 5 and loses to one 4.5
        // away with z = 0.
        const double d = std::sqrt((c.x - request.cursor.x) * (c.x - request.cursor.x) +
                                   (c.y - request.cursor.y) * (c.y - request.cursor.y) + c.z * c.z);
        // The strict comparison keeps the first of equal corners, so the repeated corner of a
        // three-corner face is never chosen.
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        return false;
    request.kind = kSnapEnd;
    request.point = CGePoint{corners_[static_cast<size_t>(found)].x, corners_[static_cast<size_t>(found)].y};
    request.distance = best;
    request.deferredEntity = nullptr;
    return true;
}

// ---- grips and transforms ----

bool VzDbFace::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 3 || (index == 3 && count_ != 4))
        return false;
    const VzFaceCorner& c = corners_[static_cast<size_t>(index)];
    out.entity = const_cast<VzDbFace*>(this);
    out.index = index;
    out.point = CGePoint{c.x, c.y};
    out.basePoint = out.point;
    out.kind = 0;
    out.angle = 0.0;
    return true;
}

bool VzDbFace::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 3 || (index == 3 && count_ != 4) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    VzFaceCorner& c = corners_[static_cast<size_t>(index)];
    c.x = p.x;
    c.y = p.y;
    // The whole corner is copied, z included, so that the two stay equal.
    if (index == 2 && count_ == 3)
        corners_[3] = c;
    MarkChanged();
    UpdateBoundedHatches();
    return true;
}

// All four corners move, the repeated one too, which keeps it equal to the third.
void VzDbFace::Move(const CGePoint& v) {
    for (VzFaceCorner& c : corners_) {
        c.x += v.x;
        c.y += v.y;
    }
    MarkChanged();
    UpdateBoundedHatches();
}

void VzDbFace::Scale(const CGePoint& base, double fx, double fy) {
    for (VzFaceCorner& c : corners_) {
        // The distance from the base is scaled: with base 2 and factor 3, x = 4 becomes (4 - 2) *
        // 3 + 2 = 8.
        c.x = (c.x - base.x) * fx + base.x;
        c.y = (c.y - base.y) * fy + base.y;
    }
    MarkChanged();
    UpdateBoundedHatches();
}

void VzDbFace::Rotate(const CGePoint& base, double angle) {
    for (VzFaceCorner& c : corners_) {
        CGePoint p{c.x, c.y};
        p.RotateAbout(base, angle);
        c.x = p.x;
        c.y = p.y;
    }
    MarkChanged();
    UpdateBoundedHatches();
}

void VzDbFace::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    for (VzFaceCorner& c : corners_) {
        // Only x and y pass through the plan point; z keeps its value, as in Rotate.
        CGePoint p{c.x, c.y};
        MirrorPointAboutLine(p, axis);
        c.x = p.x;
        c.y = p.y;
    }
    MarkChanged();
    UpdateBoundedHatches();
}
