// The Bezier curve's life cycle, vertex list, copying, geometry record and transforms.
#include "entities/linear/bezier.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kTwoPi;

// An angle brought into [0, 2pi); a value that is not finite stays as it is.
double WrapAngle(double a) {
    if (!std::isfinite(a))
        return a;
    // fmod keeps the sign of its first argument, so the result lies strictly between -2pi and 2pi
    // and one added turn is enough: -5pi/2 becomes -pi/2, then 3pi/2.
    double r = std::fmod(a, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    // A tiny negative remainder such as -1e-20 plus 2pi rounds to 2pi itself, which is outside the
    // half-open range, so it becomes 0.
    return r >= kTwoPi ? 0.0 : r;
}

// Direction of the mirror axis as MirrorPointAboutLine reads the two points.
double MirrorAxisAngle(double x1, double y1, double x2, double y2) {
    // This test comes first, so two coincident points also count as a vertical axis.
    if (x1 == x2)
        return std::numbers::pi / 2.0;
    if (y1 == y2)
        return 0.0;
    // Which way the axis points does not matter to Mirror: it doubles the angle, and a and a + pi
    // then differ by a full turn.
    return std::atan2(y2 - y1, x2 - x1);
}

// The handle (length, angle) after the vector it stands for is scaled by (fx, fy).
void ScaleHandle(double& length, double& angle, double fx, double fy) {
    // Written as a negated comparison so that a NaN length is left alone too.
    if (!(length > 0.0))
        return;  // no handle: nothing to carry
    if (fx == fy) {
        // Uniform: the direction stays (or turns round for a negative factor), the length scales.
        length *= std::fabs(fx);
        if (fx < 0.0)
            angle = WrapAngle(angle + std::numbers::pi);
        return;
    }
    double c = 1.0, s = 0.0;
    CachedCosSin(angle, c, s);
    // The handle is scaled as a vector, because unequal factors change its direction. A handle
    // reaching (3, 4), length 5, scaled by (2, 1) reaches (6, 4): length about 7.21, angle about
    // 0.588.
    const double hx = length * c * fx;
    const double hy = length * s * fy;
    length = std::hypot(hx, hy);
    // A handle flattened to zero length has no direction, so the old angle stays; HasIn or HasOut
    // then reports it as absent.
    if (length > 0.0)
        angle = WrapAngle(std::atan2(hy, hx));
}

}  // namespace

// ---- vertex ----

VzBezVertex::VzBezVertex(const VzDbBezier* ownerCurve, const CGePoint& p, double inLen, double inAng,
                         double outLen, double outAng)
    : CQyObject(0, 0, kTag),
      owner(ownerCurve),
      x(p.x),
      y(p.y),
      inLength(inLen),
      inAngle(inAng),
      outLength(outLen),
      outAngle(outAng) {}

// With a length of 0 this is the vertex point itself, so callers that need a real handle test
// HasIn first.
CGePoint VzBezVertex::InHandlePoint() const {
    double c = 1.0, s = 0.0;
    CachedCosSin(inAngle, c, s);
    return CGePoint{x + inLength * c, y + inLength * s};
}

CGePoint VzBezVertex::OutHandlePoint() const {
    double c = 1.0, s = 0.0;
    CachedCosSin(outAngle, c, s);
    return CGePoint{x + outLength * c, y + outLength * s};
}

// Only the stored pair changes: the curve is not marked changed and its length and area are not
// reset, which is left to the caller.
void VzBezVertex::SetHandle(int which, double length, double angle) {
    if (which == kIn) {
        inLength = length;
        inAngle = angle;
    } else if (which == kOut) {
        outLength = length;
        outAngle = angle;
    }
}

// ---- life cycle ----

VzDbBezier::VzDbBezier(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeBezier) {}

VzDbBezier::~VzDbBezier() {
    // current_ only borrows a vertex that the list owns, so it is dropped before the list is
    // cleared.
    current_ = nullptr;
    vertices_.Clear();
}

VzDbBezier* VzDbBezier::Create(VzDbBlock* ownerBlock) { return new VzDbBezier(ownerBlock); }

// ---- vertices ----

void VzDbBezier::VertexChanged() {
    // Length and area read 0 from here until Update measures the curve again; the orientation
    // keeps its last value until then.
    length_ = 0.0;
    area_ = 0.0;
    MarkChanged();
}

VzBezVertex* VzDbBezier::GetVertex(int32_t index) const {
    if (index < 0 || index >= vertexCount_)
        return nullptr;
    // The list is walked from its head, so the cost grows with the index; a loop over all vertices
    // should follow Next instead.
    VzBezVertex* v = FirstVertex();
    for (int32_t i = 0; v && i < index; ++i)
        v = v->Next();
    return v;
}

VzBezVertex* VzDbBezier::AddVertex(const CGePoint& p, double inLength, double inAngle, double outLength,
                                   double outAngle) {
    return InsertVertex(nullptr, p, inLength, inAngle, outLength, outAngle);
}

VzBezVertex* VzDbBezier::InsertVertex(VzBezVertex* position, const CGePoint& p, double inLength, double inAngle,
                                      double outLength, double outAngle) {
    if (vertexCount_ == std::numeric_limits<int32_t>::max())
        return nullptr;
    // A position of another curve would link the new vertex into the wrong list.
    if (position && (position->owner != this || !vertices_.Contains(position)))
        return nullptr;
    // A failed allocation returns null before the list, the count or the current vertex has been
    // touched.
    auto* v = new (std::nothrow) VzBezVertex(this, p, inLength, inAngle, outLength, outAngle);
    if (!v)
        return nullptr;
    vertices_.InsertBefore(position, v);
    ++vertexCount_;
    current_ = v;
    VertexChanged();
    return v;
}

bool VzDbBezier::DeleteVertex(VzBezVertex* vertex) {
    if (!vertex || vertex->owner != this || !vertices_.Contains(vertex))
        return false;
    // The neighbours are read while the vertex is still linked; after Delete it must not be used.
    VzBezVertex* prev = vertex->Prev();
    VzBezVertex* next = vertex->Next();
    if (!prev && !next)
        return false;  // the only vertex stays: a curve is never emptied this way
    // In a chain A, B, C, deleting B makes A current if B was current, and C current otherwise.
    // Deleting C makes B current either way.
    VzBezVertex* moved = vertex == current_ ? (prev ? prev : next) : (next ? next : prev);
    vertices_.Delete(vertex);
    --vertexCount_;
    current_ = moved;
    // A single vertex has no closing side, so the bit and the entity's own flag are cleared
    // together.
    if (vertexCount_ == 1) {
        closedFlags_ &= ~kClosedBit;
        SetClosedFlag(false);
    }
    VertexChanged();
    return true;
}

void VzDbBezier::SetClosed(bool closed) {
    // Set before the early return, so the entity's flag is brought into line even when the bit
    // already agrees.
    SetClosedFlag(closed);
    if (IsClosed() == closed)
        return;
    closedFlags_ = closed ? (closedFlags_ | kClosedBit) : (closedFlags_ & ~kClosedBit);
    MarkChanged();
}

// ---- copying ----

VzDbEntity* VzDbBezier::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbBezier* copy = Create(block);
    const bool collected = EntityState().CopyTargetList != nullptr;
    if (!PlaceEntityCopy(block, copy))
        return nullptr;
    // AddVertex leaves the copy's last vertex current, whichever vertex is current in the source.
    for (const VzBezVertex* v = FirstVertex(); v; v = v->Next())
        copy->AddVertex(v->Point(), v->inLength, v->inAngle, v->outLength, v->outAngle);
    // The whole flag word is copied, so bits other than the closed one survive.
    copy->closedFlags_ = closedFlags_;
    copy->SetClosedFlag(IsClosed());
    copy->MarkChanged();
    // Announced last, so that the copy already has its vertices and closed state when others hear
    // of it.
    if (!collected && owner)
        NotifyEntityAdded(GetDrawing(), copy, false);
    return copy;
}

// ---- geometry record ----

bool VzDbBezier::GetGeom(void* out, size_t size) const {
    const size_t need = GetGeomSize();
    // The caller's record cannot take the geometry: it waits here until SetGeom.
    uint8_t* target = geomOverflow_.Target(out, size, need);
    if (!target)
        return false;
    size_t pos = 0;
    for (const VzBezVertex* v = FirstVertex(); v && pos + kGeomVertexSize <= need; v = v->Next()) {
        const double values[6] = {v->x, v->y, v->inLength, v->inAngle, v->outLength, v->outAngle};
        // Copied as bytes, so the record needs no particular alignment.
        std::memcpy(target + pos, values, sizeof values);
        pos += kGeomVertexSize;
    }
    return true;
}

bool VzDbBezier::SetGeom(const void* record, size_t size) {
    const VzGeomOverflow::Record from = geomOverflow_.Source(record, size);
    const uint8_t* source = from.data;
    const size_t available = from.size;
    if (!source)
        return false;
    size_t pos = 0;
    // A short record still changes the vertices it covers: with three vertices (144 bytes) and 100
    // bytes, the first two are overwritten, the last 4 bytes are ignored and the result is false.
    for (VzBezVertex* v = FirstVertex(); v && pos + kGeomVertexSize <= available; v = v->Next()) {
        double values[6];
        std::memcpy(values, source + pos, sizeof values);
        v->x = values[0];
        v->y = values[1];
        v->inLength = values[2];
        v->inAngle = values[3];
        v->outLength = values[4];
        v->outAngle = values[5];
        pos += kGeomVertexSize;
    }
    return pos == GetGeomSize();
}

// ---- transforms ----

void VzDbBezier::TransformDone() {
    VertexChanged();
    UpdateBoundedHatches();
}

void VzDbBezier::Move(const CGePoint& vector) {
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    // Handles are stored relative to their vertex, so a move leaves them as they are.
    for (VzBezVertex* v = FirstVertex(); v; v = v->Next()) {
        v->x += vector.x;
        v->y += vector.y;
    }
    TransformDone();
}

void VzDbBezier::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    for (VzBezVertex* v = FirstVertex(); v; v = v->Next()) {
        // The distance from the base is scaled, so the base itself stays put: with base 10 and
        // factor 2, x = 14 goes to 18.
        v->x = base.x + (v->x - base.x) * fx;
        v->y = base.y + (v->y - base.y) * fy;
        ScaleHandle(v->inLength, v->inAngle, fx, fy);
        ScaleHandle(v->outLength, v->outAngle, fx, fy);
    }
    TransformDone();
}

void VzDbBezier::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    for (VzBezVertex* v = FirstVertex(); v; v = v->Next()) {
        CGePoint p = v->Point();
        p.RotateAbout(base, angle);
        v->x = p.x;
        v->y = p.y;
        // An absent handle keeps its stored angle.
        if (v->HasIn())
            v->inAngle = WrapAngle(v->inAngle + angle);
        if (v->HasOut())
            v->outAngle = WrapAngle(v->outAngle + angle);
    }
    TransformDone();
}

void VzDbBezier::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    // A direction a reflects to 2 * axis - a.
    const double twice = 2.0 * MirrorAxisAngle(x1, y1, x2, y2);
    for (VzBezVertex* v = FirstVertex(); v; v = v->Next()) {
        CGePoint p = v->Point();
        MirrorPointAboutLine(p, axis);
        v->x = p.x;
        v->y = p.y;
        // With a horizontal axis twice is 0, so a handle at pi/4 goes to -pi/4, wrapped to 7pi/4.
        // Vertex order is unchanged, so incoming and outgoing handles keep their roles.
        if (v->HasIn())
            v->inAngle = WrapAngle(twice - v->inAngle);
        if (v->HasOut())
            v->outAngle = WrapAngle(twice - v->outAngle);
    }
    TransformDone();
}
