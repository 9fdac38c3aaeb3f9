// Where a cursor point lands: the handles of active viewports, the host's snap, the drawing's extra snap
// points, the host's grips, selection grips, the entities' snap points, polar tracking, ortho, the drawing limits and the
// snap grid, tried in that order; the first that applies fixes the point.

#include <cmath>
#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/entity.h"
#include "database/events_view.h"
#include "database/layer.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/layout/active_viewport.h"
#include "foundation/geometry/item_list.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// Turns a cursor point in drawing units into the point a command should use. ObjectSnap runs the
// stages and hands entity snaps to SnapToEntities and angle tracking to PolarTrack; a stage that
// succeeds ends the search. Pixel tolerances are multiplied by UnitsPerPixel first, so the reach
// on screen stays the same at any zoom. The search leaves state behind: lastSnapKind_ and
// lastSnapPoint_ for the marker, and a reference pair in the tracking settings that
// ActiveTrackingSegment reads. Settings come from the drawing, or from the window's own aids when
// it has none.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kOsnapPi = 3.141592653589793;
// The drawing limits catch a point this many pixels outside an edge.
constexpr double kLimitsReachPixels = 50.0;
// At most this many entities are asked per search (the pairwise intersections run among them).
constexpr int kMaxSnapEntities = 8;

// The box is open: a point exactly g away from the centre on either axis does not count.
bool StrictlyInBox(const CGePoint& p, const VzDPoint& c, double g) {
    return p.x > c.x - g && p.x < c.x + g && p.y > c.y - g && p.y < c.y + g;
}

// Rounds the offset of a coordinate from the origin half away from the origin to whole steps.
double GridRound(double v, double origin, double step) {
    // The step must be above 0, which the caller checks. With origin 5 and step 10, v = 12 gives t
    // = 0.7, trunc(1.2) = 1 and the result 15; with origin 0, v = -15 gives trunc(-2.0) and -20.
    const double t = (v - origin) / step;
    return std::trunc(v > origin ? t + 0.5 : t - 0.5) * step + origin;
}

// A whole number of distance steps (half rounded up on both sides of 0: 14.9 -> 10, 15 -> 20 with 10).
double StepRound(double d, double step) {
    // The negative side mirrors the positive one: d = -15 with step 10 gives -floor(2.0) * 10 =
    // -20, where a plain floor(d / step + 0.5) would give -10.
    return d > 0.0 ? std::floor(d / step + 0.5) * step : -std::floor(0.5 - d / step) * step;
}

// The direction from a to b in [0, 2 pi), exact for the axis directions; 0 when they coincide.
double Direction(const CGePoint& a, const CGePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    if (dx == 0.0)
        return dy > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    if (dy == 0.0)
        return dx > 0.0 ? 0.0 : kOsnapPi;
    double a0 = std::atan2(dy, dx);
    // atan2 is negative below the X axis, so a full turn is added: the offset (1, -1) gives
    // -0.785, which becomes 5.498.
    if (a0 < 0.0)
        a0 += kTwoPi;
    return a0;
}

// Sets the engine's hit-test pixel size for a search and puts the old value back afterwards.
class HitPixelScope {
public:
    // The pixel size is state shared by the entity code, so the scope must enclose the picking or
    // intersecting call. The destructor restores the old value on early returns too.
    explicit HitPixelScope(double unitsPerPixel) : saved_(EntityState().hitPixelSize) {
        EntityState().hitPixelSize = unitsPerPixel;
    }
    ~HitPixelScope() { EntityState().hitPixelSize = saved_; }
    HitPixelScope(const HitPixelScope&) = delete;
    HitPixelScope& operator=(const HitPixelScope&) = delete;

private:
    double saved_;
};

}  // namespace

// A value out of range is refused and the old one kept; nothing is clamped to the nearest bound.
bool VzViewGlobals::SetOsnapAperture(int32_t pixels) {
    if (pixels < kMinOsnapPixels || pixels > kMaxOsnapPixels)
        return false;
    osnapAperture = pixels;
    return true;
}

bool VzViewGlobals::SetOsnapMarkerSize(int32_t pixels) {
    if (pixels < kMinOsnapPixels || pixels > kMaxOsnapPixels)
        return false;
    osnapMarkerSize = pixels;
    return true;
}

// These three return references into the drawing or into the window's settings, so a change made
// through them, as the snap menu does, edits the stored settings themselves.
VzOsnapPrm& VzWindow::OsnapSettings() { return drawing_ ? drawing_->osnap : settings_.ownAids.osnap; }
VzPtrackPrm& VzWindow::PtrackSettings() { return drawing_ ? drawing_->ptrack : settings_.ownAids.ptrack; }
VzSheetPrm& VzWindow::LimitsSettings() { return drawing_ ? drawing_->rectSnap : settings_.ownAids.sheet; }

// Gates stages 6 to 8 of ObjectSnap only. Host snap, grips, limits and grid work without a
// command, a grip drag, a point request or a dragged entry.
bool VzWindow::SnapPointsWanted() {
    if (command_ && command_->ObjectSnapOn())
        return true;
    if (gripDrag_ || waitingForPoint_)
        return true;
    VzDbBlock* block = LiveBlock();
    return block && GetDraggedEntry(block) != nullptr;
}

// Returns true when a stage fixed the point. On false, out equals in, so the caller can use out
// either way. A click also accepts an entity snap outside the aperture, which mere hovering does
// not.
bool VzWindow::ObjectSnap(const VzDPoint& in, VzDPoint& out, bool click) {
    out = in;
    // The marker shows only what this point found: none until an entity snap or a crossing sets it.
    lastSnapKind_ = 0;
    const double u = UnitsPerPixel();
    // Written as !(u > 0.0) so that a NaN scale is refused along with zero and negative ones.
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !(u > 0.0))
        return false;
    // Half the side of the catch box in drawing units. A pickBoxSize of 4 at 0.5 units per pixel
    // gives g = 5 * 0.5 = 2.5.
    const double g = double(EngineSelSettings().pickBoxSize + 1) * u;
    VzDbBlock* block = LiveBlock();

    // 1. The handles of active viewports: while any are shown nothing else snaps, unless one is dragged.
    if (block && HasActiveViewports() && !GetDraggedEntry(block)) {
        CGePoint p{in.x, in.y};
        if (!HitActiveHandle(block, p, g, click))
            return false;
        out = VzDPoint{p.x, p.y};
        return true;
    }

    // 2. The host's own snap.
    {
        VzViewPointer pointer = Pointer(false, false, true);
        pointer.x = in.x;
        pointer.y = in.y;
        // x and y start at the input point, so a host that reports a snap without changing them
        // keeps the cursor where it is.
        double x = in.x, y = in.y;
        if (FireSnap(pointer, g, click, x, y)) {
            out = VzDPoint{x, y};
            return true;
        }
    }

    // 3. The drawing's extra snap points.
    if (drawing_) {
        // The first point of the list inside the box wins, not the nearest. The cast relies on the
        // list holding nothing but CItemPoint objects.
        for (const CQyObject* o = drawing_->pointList.GetFirst(); o; o = o->GetNextItem()) {
            const auto* p = static_cast<const CItemPoint*>(o);
            if (StrictlyInBox(CGePoint{p->x, p->y}, in, g)) {
                out = VzDPoint{p->x, p->y};
                return true;
            }
        }
    }

    // 4. The host's grips, by their marker points; the hot ones (being dragged) do not catch the cursor.
    {
        const int32_t gripSize = EngineSelSettings().gripSize;
        for (const auto& grip : hostGrips_) {
            if (grip->picked)
                continue;
            const CGePoint marker = grip->GetMarkerPoint(u, gripSize);
            if (StrictlyInBox(marker, in, g)) {
                out = VzDPoint{marker.x, marker.y};
                return true;
            }
        }
    }

    // 5. The selection's grips (a grip being dragged does not catch the cursor).
    if (block) {
        CGePoint marker;
        const CGeLine box{in.x - g, in.y - g, in.x + g, in.y + g};
        VzGrip* grip = block->GripAtPoint(box, u, EngineSelSettings().gripSize, marker);
        // Only a picked grip during a grip drag is passed over; outside a drag a picked grip still
        // catches the cursor.
        if (grip && !(gripDrag_ && grip->picked)) {
            out = VzDPoint{marker.x, marker.y};
            return true;
        }
    }

    VzOsnapPrm& osnap = OsnapSettings();
    if (SnapPointsWanted()) {
        const bool baseValid = baseValid_;
        const VzDPoint base = baseValid ? base_ : VzDPoint{};
        // 6. The entities' snap points.
        const int32_t override = osnap.override_;
        // A nonzero override replaces the running settings even when object snap is off, and
        // kVzOsnapNone suppresses entity snaps. Without an override, both the switch and at least
        // one mode bit are needed.
        const bool entitySnap = override != 0 ? override != kVzOsnapNone : (osnap.on && osnap.modes != 0);
        if (entitySnap) {
            // SnapToEntities reads the base from these fields for its requests, so they must be
            // set before the call; perpendicular and similar snaps can only use a base passed this
            // way.
            osnap.BaseValid = baseValid ? 1 : 0;
            osnap.BasePoint = CGePoint{base.x, base.y};
            VzDPoint p = in;
            int32_t kind = 0;
            bool within = false;
            const double aperture = double(EngineViewGlobals().osnapAperture) * u;
            if (SnapToEntities(p, aperture, kind, within)) {
                // Stored before the aperture test, so the marker shows a snap that was found even
                // while the cursor is still outside the aperture. In that case hovering returns
                // false and the later stages, grid included, are skipped.
                lastSnapPoint_ = p;
                if (click || within) {
                    out = p;
                    return true;
                }
                return false;
            }
        }
        // 7. Polar tracking from the base point.
        if (baseValid) {
            // Passed as a wish and returned as a result: PolarTrack sets it to true only if the
            // tracking ray really meets an entity. An override for another kind switches the
            // search for a crossing off.
            bool crossing = override == kVzOsnapInter ||
                            (override == 0 && osnap.on && (osnap.modes & kVzOsnapInter) != 0);
            VzDPoint p = in;
            if (PolarTrack(p, 2.0 * g, crossing)) {
                if (crossing) {
                    lastSnapKind_ = kVzOsnapInter;
                    lastSnapPoint_ = p;
                }
                out = p;
                return true;
            }
        }
        // 8. Ortho: horizontal or vertical from the base point (a diagonal goes horizontal).
        if (baseValid && ortho_) {
            const double dx = in.x - base.x, dy = in.y - base.y;
            // The distance step applies to ortho even when polar tracking itself is off. With base
            // (0, 0), cursor (4, 16) and step 10, the point goes vertical and lands on (0, 20).
            const VzPtrackPrm& track = PtrackSettings();
            const bool stepped = track.distanceOn && track.distanceStep > 0.0;
            if (std::fabs(dy) > std::fabs(dx))
                out = VzDPoint{base.x, stepped ? base.y + StepRound(dy, track.distanceStep) : in.y};
            else
                out = VzDPoint{stepped ? base.x + StepRound(dx, track.distanceStep) : in.x, base.y};
            return true;
        }
    }

    // 9. The drawing limits catch a point just outside an edge.
    const VzSheetPrm& limits = LimitsSettings();
    if (limits.edgeSnap) {
        const double b = kLimitsReachPixels * u;
        const double x = in.x, y = in.y;
        const bool inside = x > limits.left && x < limits.right && y > limits.bottom && y < limits.top;
        const bool nearby = x > limits.left - b && x < limits.right + b && y > limits.bottom - b &&
                            y < limits.top + b;
        if (!inside && nearby) {
            // nx carries the X correction into the Y tests, so a point beyond a corner lands on
            // the corner. With limits 0..100 both ways and b = 25, (110, -5) gives (100, 0) and
            // (110, 40) gives (100, 40).
            double nx = x;
            if (limits.left - b < x && x < limits.left)
                nx = limits.left;
            else if (limits.right < x && x < limits.right + b)
                nx = limits.right;
            if (limits.bottom - b < y && y < limits.bottom) {
                out = VzDPoint{nx, limits.bottom};
                return true;
            }
            if (limits.top < y && y < limits.top + b) {
                out = VzDPoint{nx, limits.top};
                return true;
            }
            if (nx != x) {
                out = VzDPoint{nx, y};
                return true;
            }
        }
    }

    // 10. The snap grid, in each axis whose step is below a quarter of the view.
    const VzGridPrm& grid = GridSettings();
    if (grid.snap) {
        const VzDRect v = Visible().Ordered();
        // The larger side of the view counts for both axes: a 400 by 300 view gives 100, so a step
        // of 100 no longer snaps. An axis that is not snapped keeps its input coordinate.
        const double span = 0.25 * std::max(v.x1 - v.x0, v.y1 - v.y0);
        bool snapped = false;
        if (grid.stepX > 0.0 && grid.stepX < span) {
            out.x = GridRound(in.x, grid.originX, grid.stepX);
            snapped = true;
        }
        if (grid.stepY > 0.0 && grid.stepY < span) {
            out.y = GridRound(in.y, grid.originY, grid.stepY);
            snapped = true;
        }
        if (snapped && std::isfinite(out.x) && std::isfinite(out.y))
            return true;
        // Reached with a changed out only if the rounding overflowed, so the input is put back.
        out = in;
    }
    return false;
}

// Tries crossings between candidates, then each entity's own snap points, then the TIN nodes. On
// success point and kind are replaced; within tells the caller whether the hit lies inside the
// aperture, since an entity may answer with a point farther away.
bool VzWindow::SnapToEntities(VzDPoint& point, double aperture, int32_t& kind, bool& within) {
    kind = 0;
    within = false;
    VzDbBlock* block = LiveBlock();
    if (!block || !std::isfinite(point.x) || !std::isfinite(point.y) || !(aperture >= 0.0))
        return false;
    VzOsnapPrm& osnap = OsnapSettings();
    // The override replaces the running modes rather than adding to them. The same bits are tested
    // as kVzOsnap values elsewhere and as kSnap values here, so the two sets must stay in step.
    const uint32_t mode = uint32_t(osnap.override_ != 0 ? osnap.override_ : osnap.modes);
    const CGeLine box{point.x - aperture, point.y - aperture, point.x + aperture, point.y + aperture};

    VzDbEntity* hit[kMaxSnapEntities] = {};
    int count = 0;
    {
        HitPixelScope scope(UnitsPerPixel());
        count = block->PickSnapCandidates(box, hit);
    }
    // Crossings come first and beat every other kind. The first pair with a crossing in the box
    // wins, in candidate order; eight candidates make at most 28 pairs.
    if (count >= 2 && (mode & kSnapIntersection)) {
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                CGePoint p;
                if (hit[i]->NearestIntersection(*hit[j], box, p)) {
                    point = VzDPoint{p.x, p.y};
                    kind = lastSnapKind_ = kSnapIntersection;
                    within = true;
                    return true;
                }
            }
    }

    VzSnapRequest best;
    bool found = false;
    const VzDbEntity* candidate = nullptr;
    VzSnapRequest candidateAnswer;
    for (int i = 0; i < count; ++i) {
        VzSnapRequest request;
        request.modes = mode;
        request.cursor = CGePoint{point.x, point.y};
        request.hasBase = osnap.BaseValid != 0;
        request.base = osnap.BasePoint;
        request.aperture = aperture;
        if (hit[i]->Snap(request)) {
            // Answers that are not finite are dropped. The comparison is strict, so of two equally
            // near points the earlier candidate's stays.
            if (std::isfinite(request.point.x) && std::isfinite(request.point.y) &&
                (!found || request.distance < best.distance)) {
                best = request;
                found = true;
            }
        } else if (request.deferredEntity && !candidate) {
            // An entity may give no point but name a deferred one; only the first such answer is
            // kept, and it is used only if no entity snapped.
            candidate = request.deferredEntity;
            candidateAnswer = request;
        }
    }
    if (found) {
        point = VzDPoint{best.point.x, best.point.y};
        kind = lastSnapKind_ = int32_t(best.kind);
        within = aperture >= best.distance;
        return true;
    }
    if (candidate) {
        osnap.candidate = candidate;
        osnap.candidateKind = int32_t(candidateAnswer.kind);
        osnap.candidatePoint = candidateAnswer.point;
    }
    // The points of the current TIN are nodes too.
    if ((mode & kSnapNode) && SnapToTinNode(point, aperture, kind, within))
        return true;

    lastSnapKind_ = 0;
    return false;
}

// Projects the point onto the first ray from the base that passes closer than tolerance, in the
// order of the angle list. With base (0, 0), angle 0 and tolerance 5, the point (20, 1) becomes
// (20, 0). A point behind the base is not taken, because the distance along the ray must be
// positive.
bool VzWindow::PolarTrack(VzDPoint& point, double tolerance, bool& crossing) {
    const bool wantCrossing = crossing;
    crossing = false;
    VzPtrackPrm& track = PtrackSettings();
    if (!track.on || track.angleCount <= 0)
        return false;
    const CGePoint b = baseValid_ ? CGePoint{base_.x, base_.y} : CGePoint{};
    double r = 0.0;
    // In relative mode the angles count from the direction of the previous segment, so angle 0
    // continues it straight on.
    if (track.relative && previousBaseValid_)
        r = Direction(CGePoint{previousBase_.x, previousBase_.y}, b);
    const double px = point.x - b.x, py = point.y - b.y;
    double q = 0.0, along = 0.0;
    bool taken = false;
    const int32_t n = std::min<int32_t>(track.angleCount, VzPtrackPrm::kMaxAngles);
    // Testing taken in the loop condition keeps q at the matching angle, which the code below
    // still needs.
    for (int32_t i = 0; i < n && !taken; ++i) {
        q = r + track.angles[size_t(i)];
        const double c = std::cos(q), s = std::sin(q);
        const double a = px * c + py * s, across = -px * s + py * c;
        if (a > 0.0 && std::fabs(across) < tolerance) {
            along = a;
            taken = true;
        }
    }
    if (!taken)
        return false;
    const double c = std::cos(q), s = std::sin(q);
    if (wantCrossing) {
        if (VzDbBlock* block = LiveBlock()) {
            const CGePoint on{b.x + along * c, b.y + along * s};
            // The segment reaches 2 * tolerance to each side, more than the box's half diagonal of
            // about 1.41 * tolerance, so it spans the box at any angle.
            const CGeLine segment{b.x + (along - 2.0 * tolerance) * c, b.y + (along - 2.0 * tolerance) * s,
                                  b.x + (along + 2.0 * tolerance) * c, b.y + (along + 2.0 * tolerance) * s};
            const CGeLine box{on.x - tolerance, on.y - tolerance, on.x + tolerance, on.y + tolerance};
            CGePoint x;
            HitPixelScope scope(UnitsPerPixel());
            if (block->IntersectSegmentNearest(segment, box, x)) {
                track.SetReferencePair(&b, &x);
                crossing = true;
                point = VzDPoint{x.x, x.y};
                return true;
            }
        }
    }
    // Not reached when a crossing was found, so a crossing is never moved to a distance step. Here
    // along is positive: with step 10, 14 becomes 10 and 15 becomes 20.
    if (track.distanceOn && track.distanceStep > 0.0)
        along = std::floor(along / track.distanceStep + 0.5) * track.distanceStep;
    const CGePoint p{b.x + along * c, b.y + along * s};
    track.SetReferencePair(&b, &p);
    point = VzDPoint{p.x, p.y};
    return true;
}

// Null for both ends drops the stored pair, so no tracking line from a finished point remains.
void VzWindow::EndTrackingSegment() {
    VzPtrackPrm& track = PtrackSettings();
    if (track.referenceSet)
        track.SetReferencePair(nullptr, nullptr);
}

// Turning polar tracking off hides the segment at once, even while a pair is still stored.
bool VzWindow::ActiveTrackingSegment(CGePoint& from, CGePoint& to) {
    const VzPtrackPrm& track = PtrackSettings();
    return track.on && track.GetReferencePair(from, to);
}
