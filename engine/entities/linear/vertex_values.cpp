// Vertex values (point, bulge, widths, segment and arc values) and the vertex handle's property functions.
#include "entities/linear/vertex_values.h"

#include <cmath>
#include <numbers>

#include "database/entity.h"
#include "database/prop_exchange.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kTwoPi;
// An arc sweep this close to a full turn has no bulge that stands for it.
constexpr double kFullTurnMargin = 0.001;

// The arc values of a segment from its chord and bulge.
struct ArcValues {
    // Only the sweep carries a sign, that of the bulge; the other three are sizes. All stay 0 for
    // a straight segment.
    double sweep = 0.0;
    double height = 0.0;
    double radius = 0.0;
    double length = 0.0;
};

// A chord of 2 with bulge 1 gives a sweep of pi, a height of 1, a radius of 1 and a length of pi:
// a half circle.
ArcValues ArcOf(double chord, double bulge) {
    ArcValues a;
    if (bulge == 0.0 || !std::isfinite(bulge))
        return a;
    a.sweep = 4.0 * std::atan(bulge);
    const double half = chord / 2.0;
    a.height = half * std::fabs(bulge);
    const double s = std::fabs(std::sin(a.sweep / 2.0));
    // The chord is 2 * radius * sin(sweep / 2), solved here for the radius; a sine of 0 gives
    // radius 0 and so length 0.
    a.radius = s > 0.0 ? half / s : 0.0;
    a.length = a.radius * std::fabs(a.sweep);
    return a;
}

// The index of the segment's end vertex: 0 when it is the first vertex (closing segment), else one more.
int32_t EndIndex(const VzDbPolyline& pl, const VzVertex* end, int64_t index) {
    // In a closed polyline of five vertices, the segment from index 4 ends at index 0, not 5.
    return end == pl.FirstVertex() ? 0 : static_cast<int32_t>(index + 1);
}

// A point change through the polyline's setter, or stored directly for another owner.
void MovePoint(VzVertex& v, VzDbPolyline* pl, int64_t index, const CGePoint& p) {
    if (pl) {
        pl->SetVertexPoint(p, &v, static_cast<int32_t>(index));
        return;
    }
    v.SetPoint(p);
    if (VzDbEntity* owner = v.Owner())
        owner->MarkChanged();
}

// `slot` has to be a field of `v`, since the owner to mark is found through `v`. The owner is
// marked even when the value stays the same.
void StoreField(VzVertex& v, double& slot, double value) {
    slot = value;
    if (VzDbEntity* owner = v.Owner())
        owner->MarkChanged();
}

}  // namespace

VzDbPolyline* VertexPolyline(const VzVertex& v) {
    VzDbEntity* owner = v.Owner();
    // The type test makes the cast valid. For another owner the result is null, and the callers
    // then store into the vertex directly.
    return owner && owner->type == kEntTypePolyline ? static_cast<VzDbPolyline*>(owner) : nullptr;
}

VzVertex* SegmentEndVertex(const VzVertex& v) {
    if (const VzDbPolyline* pl = VertexPolyline(v))
        return pl->NextWrapped(&v);
    // Without a polyline there is no wrap-around, so the last vertex starts no segment.
    return v.Next();
}

bool IsSegmentId(int32_t id) {
    // Both tests are ranges, so they depend on the numeric order of the ids: a new id placed
    // inside one counts as a segment id.
    return (id >= kPropVertexSegDx && id <= kPropVertexSegLength) ||
           (id >= kPropVertexArcAngle && id <= kPropVertexArcRadius);
}

bool IsVertexNumberId(int32_t id) {
    switch (id) {
    case kPropVertexX:
    case kPropVertexY:
    case kPropVertexZ:
    case kPropVertexRadius:
    case kPropVertexWeight:
    case kPropVertexBulge:
    case kPropVertexStartWidth:
    case kPropVertexEndWidth:
        return true;
    default:
        return IsSegmentId(id);
    }
}

bool GetVertexNumber(const VzVertex& v, int32_t id, double& value) {
    // Set first so that each failing return leaves 0, which GetProp relies on.
    value = 0.0;
    switch (id) {
    case kPropVertexX: value = v.x; return true;
    case kPropVertexY: value = v.y; return true;
    case kPropVertexZ: value = v.z; return true;
    // These three ids share the one stored field, and the polyline's kind is not checked here.
    case kPropVertexRadius:
    case kPropVertexWeight:
    case kPropVertexBulge: value = v.bulge; return true;
    case kPropVertexStartWidth: value = v.startWidth; return true;
    case kPropVertexEndWidth: value = v.endWidth; return true;
    default: break;
    }
    if (!IsSegmentId(id))
        return false;
    const VzVertex* end = SegmentEndVertex(v);
    if (!end)
        return false;
    const double dx = end->x - v.x;
    const double dy = end->y - v.y;
    const double chord = std::hypot(dx, dy);
    const ArcValues arc = ArcOf(chord, v.bulge);
    switch (id) {
    case kPropVertexSegDx: value = dx; break;
    case kPropVertexSegDy: value = dy; break;
    case kPropVertexSegAngle: value = VectorAngle(dx, dy); break;
    case kPropVertexSegLength: value = chord; break;
    case kPropVertexArcAngle: value = arc.sweep; break;
    case kPropVertexArcHeight: value = arc.height; break;
    case kPropVertexArcLength: value = arc.length; break;
    case kPropVertexArcRadius: value = arc.radius; break;
    default: return false;
    }
    return true;
}

bool PutVertexBulge(VzVertex& v, double bulge) {
    if (!std::isfinite(bulge))
        return false;
    if (VzDbPolyline* pl = VertexPolyline(v)) {
        // The setter's result is not looked at: true means that the value was handed over, not
        // that it differed from the old one.
        pl->SetVertexBulge(bulge, &v, static_cast<int32_t>(pl->IndexOfVertex(&v)));
        return true;
    }
    StoreField(v, v.bulge, bulge);
    return true;
}

bool PutVertexNumber(VzVertex& v, int32_t id, double value) {
    if (!std::isfinite(value) || !IsVertexNumberId(id))
        return false;
    VzDbPolyline* pl = VertexPolyline(v);
    // Looked up once for the setters that take both the vertex and its place; -1 stands for a
    // vertex without a polyline.
    const int64_t index = pl ? pl->IndexOfVertex(&v) : -1;
    const auto index32 = static_cast<int32_t>(index);
    switch (id) {
    case kPropVertexX:
        if (pl)
            pl->SetVertexX(value, &v, index32);
        else
            StoreField(v, v.x, value);
        return true;
    case kPropVertexY:
        if (pl)
            pl->SetVertexY(value, &v, index32);
        else
            StoreField(v, v.y, value);
        return true;
    case kPropVertexZ:
        if (pl)
            pl->SetVertexZ(value, &v, index32);
        else
            StoreField(v, v.z, value);
        return true;
    case kPropVertexRadius:
    case kPropVertexWeight:
    case kPropVertexBulge:
        return PutVertexBulge(v, value);
    case kPropVertexStartWidth:
    case kPropVertexEndWidth: {
        // The polyline's setter keeps its width bits in step (a width without the has-widths bit is
        // never drawn).
        const bool start = id == kPropVertexStartWidth;
        if (pl) {
            if (start)
                pl->SetVertexStartWidth(&v, value);
            else
                pl->SetVertexEndWidth(&v, value);
        } else {
            // Without a polyline's setter, a negative width is stored as 0 here.
            StoreField(v, start ? v.startWidth : v.endWidth, value > 0.0 ? value : 0.0);
        }
        return true;
    }
    default:
        break;
    }

    // The remaining ids describe the segment, so they need its end vertex. They move one of its
    // ends or change the bulge.
    VzVertex* end = SegmentEndVertex(v);
    if (!end)
        return false;
    const int64_t endIndex = pl ? EndIndex(*pl, end, index) : -1;
    const double dx = end->x - v.x;
    const double dy = end->y - v.y;
    const double chord = std::hypot(dx, dy);
    switch (id) {
    case kPropVertexSegDx:
        // The start stays and the end moves along one axis: a start x of 3 and a value of 5 put
        // the end at x 8.
        MovePoint(*end, pl, endIndex, CGePoint{v.x + value, end->y});
        return true;
    case kPropVertexSegDy:
        MovePoint(*end, pl, endIndex, CGePoint{end->x, v.y + value});
        return true;
    case kPropVertexSegAngle:
        // Turning a zero-length segment would leave its end in place at whatever angle, so it is
        // refused.
        if (chord == 0.0)
            return false;
        MovePoint(*end, pl, endIndex, CGePoint{v.x + chord * std::cos(value), v.y + chord * std::sin(value)});
        return true;
    case kPropVertexSegLength: {
        if (value == 0.0 || chord == 0.0)
            return false;
        const double ux = dx / chord;
        const double uy = dy / chord;
        // The sign picks the end that moves. For a segment from (0,0) to (4,0), 10 moves the end
        // to (10,0), while -10 moves the start to (-6,0); both make it 10 long.
        if (value > 0.0)
            MovePoint(*end, pl, endIndex, CGePoint{v.x + value * ux, v.y + value * uy});
        else
            MovePoint(v, pl, index, CGePoint{end->x + value * ux, end->y + value * uy});
        return true;
    }
    case kPropVertexArcAngle: {
        // The tangent grows without bound as the sweep nears a full turn, so sweeps from that
        // margin on make the segment straight, as 0 does. A sweep of pi gives tan(pi / 4) = 1.
        const bool arc = value != 0.0 && std::fabs(value) < kTwoPi - kFullTurnMargin;
        return PutVertexBulge(v, arc ? std::tan(value / 4.0) : 0.0);
    }
    case kPropVertexArcHeight: {
        // Tested before the chord, so that a zero-length segment can be made straight too.
        if (value == 0.0)
            return PutVertexBulge(v, 0.0);
        if (chord == 0.0)
            return false;
        // The reverse of the height in ArcOf: a chord of 4 and a height of 1 give 1 / 2 = 0.5. The
        // value's own sign is ignored, and the side comes from the present bulge.
        const double magnitude = std::fabs(value) / (chord / 2.0);
        return PutVertexBulge(v, v.bulge < 0.0 ? -magnitude : magnitude);
    }
    case kPropVertexArcLength:
    case kPropVertexArcRadius: {
        // The arc between the same two points on the side the segment bulges to now.
        if (chord == 0.0)
            return false;
        // A straight segment has bulge 0 and so counts as counterclockwise.
        const bool clockwise = v.bulge < 0.0;
        CGeArc arc;
        bool made = false;
        if (id == kPropVertexArcLength) {
            // No circle through both points has a radius below half the chord: a chord of 10 needs
            // at least 5.
            made = arc.FromStartEndLength(v.Point(), end->Point(), value, clockwise);
        } else if (value * 2.0 >= chord) {
            // Two arcs of one radius and direction join the same points, a short and a long one. A
            // bulge beyond 1 in size is a sweep of more than half a turn, which the last argument
            // passes on.
            made = arc.FromStartEndRadius(v.Point(), end->Point(), value, clockwise, std::fabs(v.bulge) > 1.0);
        }
        if (!made)
            return false;
        return PutVertexBulge(v, arc.GetBulge());
    }
    default:
        return false;
    }
}

// ---- the vertex handle's property functions ----

bool VzVertex::GetProp(int32_t id) const {
    VzPropExchange& x = EnginePropExchange();
    double value = 0.0;
    if (IsVertexNumberId(id)) {
        // A segment value of a vertex that starts no segment reads 0.
        GetVertexNumber(*this, id, value);
        x.doubleValue = value;
        return true;
    }
    switch (id) {
    case kPropVertexFixed:
        // PutProp mirrors this: it writes bulge 0 for fixed and 1 for not fixed, replacing the
        // bulge that was there.
        x.SetBool(bulge == 0.0);
        return true;
    case kPropVertexIndex: {
        const VzDbPolyline* pl = VertexPolyline(*this);
        // A vertex outside a polyline, such as one of a multiline, reads -1.
        x.intValue = pl ? static_cast<int32_t>(pl->IndexOfVertex(this)) : -1;
        x.int64Value = x.intValue;
        return true;
    }
    case kPropVertexIsFirst:
        // The neighbours do not wrap round, so a closed polyline also has a first and a last
        // vertex here.
        x.SetBool(Prev() == nullptr);
        return true;
    case kPropVertexIsLast:
        x.SetBool(Next() == nullptr);
        return true;
    default:
        return false;
    }
}

bool VzVertex::PutProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    if (IsVertexNumberId(id))
        return PutVertexNumber(*this, id, x.NumberOf(kind));
    if (id == kPropVertexFixed)
        return PutVertexBulge(*this, x.FlagOf(kind) ? 0.0 : 1.0);
    return false;  // the index and the end marks are read-only
}
