// The angular dimension's life cycle, copying, geometry record and the solving of its display geometry.
#include "entities/annotation/dim_ang.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/annotation/dim_ang_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/geom_state.h"

namespace {

using std::numbers::pi;

constexpr double kMinSweep = 0.0001;
// Lines whose direction vectors' cross product lies within this are parallel.
constexpr double kParallelCross = 1e-7;

CGePoint AtAngle(const CGePoint& c, double angle, double distance) {
    return CGePoint{c.x + distance * std::cos(angle), c.y + distance * std::sin(angle)};
}

bool SamePoint(const CGePoint& a, const CGePoint& b) {
    const double tol = GeState().PointTolerance;
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// Whether the direction from the centre to p lies within the arc from `start` over `sweep`.
bool SectorHolds(const CGePoint& centre, double start, double sweep, const CGePoint& p) {
    CGeArc arc;
    arc.cx = centre.x;
    arc.cy = centre.y;
    arc.radius = 1.0;
    arc.startAngle = start;
    arc.sweep = sweep;
    return arc.ContainsAngleOf(p);
}

}  // namespace

VzDbDimAng::VzDbDimAng(VzDbBlock* ownerBlock) : VzDbDim(ownerBlock, kEntTypeDimAng) {}

VzDbDimAng::~VzDbDimAng() = default;

VzDbDimAng* VzDbDimAng::Create(VzDbBlock* ownerBlock) { return new VzDbDimAng(ownerBlock); }

void VzDbDimAng::SetTwoLinesForm(bool twoLines) {
    dimFlags = twoLines ? (dimFlags | kFlagTwoLines) : (dimFlags & ~kFlagTwoLines);
}

// ---- copying ----

VzDbEntity* VzDbDimAng::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbDimAng* copy = Create(block);
    copy->dimFlags = dimFlags;
    if (copy->GetDrawing() == GetDrawing())
        copy->StoreDimStyle(DimStyle());
    copy->point1_ = point1_;
    copy->point2_ = point2_;
    copy->line1End_ = line1End_;
    copy->line2End_ = line2End_;
    copy->arcPoint_ = arcPoint_;
    copy->center_ = center_;
    copy->arcStart_ = arcStart_;
    copy->arcEnd_ = arcEnd_;
    copy->textPos_ = textPos_;
    copy->StoreTextOverride(TextOverride());
    copy->MarkChanged();
    return PlaceEntityCopy(block, copy);
}

void VzDbDimAng::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != kEntTypeDimAng)
        return;
    ResolveDimStyle(static_cast<const VzDbDimAng&>(*source), target);
    MarkChanged();
}

// ---- geometry record ----

VzDbDimAng::GeomRecord VzDbDimAng::Geom() const {
    return GeomRecord{center_.x,   center_.y,   point1_.x,   point1_.y,   point2_.x,   point2_.y,    line1End_.x,
                      line1End_.y, line2End_.x, line2End_.y, arcStart_.x, arcStart_.y, arcEnd_.x,    arcEnd_.y,
                      arcPoint_.x, arcPoint_.y, textPoint_.x, textPoint_.y, radius_,   textPos_};
}

bool VzDbDimAng::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

bool VzDbDimAng::SetGeom(const void* record, size_t size) {
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    center_ = CGePoint{g.cx, g.cy};
    point1_ = CGePoint{g.p1x, g.p1y};
    point2_ = CGePoint{g.p2x, g.p2y};
    line1End_ = CGePoint{g.e1x, g.e1y};
    line2End_ = CGePoint{g.e2x, g.e2y};
    arcStart_ = CGePoint{g.asx, g.asy};
    arcEnd_ = CGePoint{g.aex, g.aey};
    arcPoint_ = CGePoint{g.apx, g.apy};
    textPoint_ = CGePoint{g.tx, g.ty};
    radius_ = g.radius;
    textPos_ = g.textPos;
    MarkChanged();
    return true;
}

// ---- solving ----

bool VzDbDimAng::SolveThreePoint(double& testStart, double& testSweep) {
    const double a1 = center_.AngleTo(point1_);
    const double a2 = center_.AngleTo(point2_);
    radius_ = PointDistance(center_, arcPoint_);
    if (a1 == a2 || !(radius_ > 0.0) || SamePoint(point1_, center_) || SamePoint(point2_, center_))
        return false;
    const double s = SweepAngle(point1_, center_, point2_);
    if (!(s > kMinSweep))
        return false;
    testStart = a1;
    testSweep = s;
    if (SectorHolds(center_, a1, s, arcPoint_)) {
        extOrigin1_ = point1_;
        extOrigin2_ = point2_;
        arcStart_ = AtAngle(center_, a1, radius_);
        arcEnd_ = AtAngle(center_, a2, radius_);
    } else {
        extOrigin1_ = point2_;
        extOrigin2_ = point1_;
        arcStart_ = AtAngle(center_, a2, radius_);
        arcEnd_ = AtAngle(center_, a1, radius_);
    }
    return true;
}

bool VzDbDimAng::SolveTwoLines(double& testStart, double& testSweep) {
    const CGePoint& p1 = point1_;
    const CGePoint& q1 = line1End_;
    const CGePoint& p2 = point2_;
    const CGePoint& q2 = line2End_;
    const double d1x = q1.x - p1.x, d1y = q1.y - p1.y;
    const double d2x = q2.x - p2.x, d2y = q2.y - p2.y;
    const double cross = d1x * d2y - d1y * d2x;
    const bool shared = SamePoint(q1, p2) || SamePoint(q1, q2);
    if (shared) {
        center_ = q1;
        if (std::fabs(cross) <= kParallelCross) {
            // Lines through a shared end are accepted only when they continue each other.
            const CGePoint& other = SamePoint(q1, p2) ? q2 : p2;
            const double turn = SweepAngle(p1, q1, other);
            if (!(turn > 3.1315926535897933 && turn < 3.151592653589793)) {
                center_ = CGePoint{};
                return false;
            }
        }
    } else if (std::fabs(cross) <= kParallelCross) {
        center_ = CGePoint{};
        return false;
    } else {
        const double t = ((p2.x - p1.x) * d2y - (p2.y - p1.y) * d2x) / cross;
        center_ = CGePoint{p1.x + t * d1x, p1.y + t * d1y};
    }
    radius_ = PointDistance(center_, arcPoint_);
    if (!(radius_ > 0.0) || !std::isfinite(radius_))
        return false;
    // A line start on the vertex gives its ray no direction: the line's end gives it instead.
    const CGePoint& r1 = SamePoint(p1, center_) ? q1 : p1;
    const CGePoint& r2 = SamePoint(p2, center_) ? q2 : p2;
    const double a1 = center_.AngleTo(r1);
    const double a2 = center_.AngleTo(r2);
    const double dist1 = PointDistance(center_, p1), dist2 = PointDistance(center_, p2);
    const double s1 = (q1.x - center_.x) * std::cos(a1) + (q1.y - center_.y) * std::sin(a1);
    const double s2 = (q2.x - center_.x) * std::cos(a2) + (q2.y - center_.y) * std::sin(a2);
    const double far1 = std::max(dist1, s1), near1 = std::min(dist1, s1);
    const double far2 = std::max(dist2, s2), near2 = std::min(dist2, s2);
    const double r = radius_;
    struct Sector {
        double start, end;                   // rays bounding it, counter-clockwise from start to end
        double o1a, o1d, o2a, o2d;           // extension origins: angle and distance
        double sa, sd, ea, ed;               // arc start and end: angle and signed distance
    };
    const double b1 = a1 + pi, b2 = a2 + pi;
    const double w = NormalizeAngle(a2 - a1);
    Sector cycle[4];
    if (w < pi) {
        cycle[0] = {a1, a2, a1, far1, a2, far2, a1, r, a2, r};
        cycle[1] = {a2, b1, a2, far2, a1, near1, a2, r, a1, -r};
        cycle[2] = {b1, b2, a1, near1, a2, near2, a1, -r, a2, -r};
        cycle[3] = {b2, a1, a2, near2, a1, far1, a2, -r, a1, r};
    } else {
        cycle[0] = {a2, a1, a2, far2, a1, far1, a2, r, a1, r};
        cycle[1] = {a1, b2, a1, far1, a2, near2, a1, r, a2, -r};
        cycle[2] = {b2, b1, a2, near2, a1, near1, a2, -r, a1, -r};
        cycle[3] = {b1, a2, a1, near1, a2, far2, a1, -r, a2, r};
    }
    int chosen = 3;
    for (int i = 0; i < 3; ++i) {
        const double sweep = NormalizeAngle(cycle[i].end - cycle[i].start);
        if (sweep > 0.0 && SectorHolds(center_, NormalizeAngle(cycle[i].start), sweep, arcPoint_)) {
            chosen = i;
            break;
        }
    }
    const Sector& s = cycle[chosen];
    testStart = NormalizeAngle(s.start);
    testSweep = NormalizeAngle(s.end - s.start);
    extOrigin1_ = AtAngle(center_, s.o1a, s.o1d);
    extOrigin2_ = AtAngle(center_, s.o2a, s.o2d);
    arcStart_ = AtAngle(center_, s.sa, s.sd);
    arcEnd_ = AtAngle(center_, s.ea, s.ed);
    return true;
}

void VzDbDimAng::Update() {
    flags &= ~kEntChanged;
    if (!SolveGeometry())
        return;
    const VzDbDimStyle* style = DimStyle();
    ComposeMeasuredText(style ? FormatAngularValueText(style->settings, MeasuredValue()) : std::u16string(u"*"));
    UpdateDrawnExtents();
}

bool VzDbDimAng::SolveGeometry() {
    dimFlags &= ~kFlagNoAngle;
    double testStart = 0.0, testSweep = 0.0;
    // The derived points are solved into a copy first: a geometry that gives no angle keeps the last good
    // display.
    const GeomRecord kept = Geom();
    const CGePoint keptOrigin1 = extOrigin1_, keptOrigin2 = extOrigin2_;
    const bool solved = IsTwoLines() ? SolveTwoLines(testStart, testSweep) : SolveThreePoint(testStart, testSweep);
    if (!solved) {
        // The radius and, in the two-lines form, the vertex keep their new values.
        arcStart_ = CGePoint{kept.asx, kept.asy};
        arcEnd_ = CGePoint{kept.aex, kept.aey};
        extOrigin1_ = keptOrigin1;
        extOrigin2_ = keptOrigin2;
        dimFlags |= kFlagNoAngle;
        return false;
    }
    double thetaS = center_.AngleTo(arcStart_);
    const double thetaE = center_.AngleTo(arcEnd_);
    double rPrime = PointDistance(center_, arcStart_);
    double delta = SweepAngle(arcStart_, center_, arcEnd_);
    if (!(rPrime > 0.0) || !(delta > kMinSweep)) {
        rPrime = radius_;
        thetaS = testStart;
        delta = testSweep;
    }
    arcLength_ = std::fabs(delta) * rPrime;
    const double v = SweepAngle(arcStart_, center_, arcEnd_);
    StoreMeasuredValue(v);
    const double startAngle = center_.AngleTo(arcStart_);
    // The arc point moves to a quarter of the arc. One already there (within rounding) stays as it is:
    // recomputing it from its own radius would creep by a bit at every update, so that the record of an
    // unchanged dimension would change.
    const CGePoint quarter = AtAngle(center_, startAngle + v * 0.25, radius_);
    if (PointDistance(quarter, arcPoint_) > 1e-9 * std::max(radius_, 1.0))
        arcPoint_ = quarter;

    // The text point.
    dimFlags &= ~kFlagTextOnArc;
    double phi = 0.0;
    // A text position that is no number (a damaged record) stands for the middle.
    const double t = std::isfinite(textPos_) ? textPos_ : 0.5;
    if (t >= 0.0 && t <= 1.0) {
        dimFlags |= kFlagTextOnArc;
        phi = startAngle + v * t;
        textPoint_ = AtAngle(center_, phi, radius_);
    } else if (t < 0.0) {
        textPoint_ = AtAngle(arcStart_, startAngle - pi / 2, -t * arcLength_);
        phi = startAngle;
    } else {
        textPoint_ = AtAngle(arcEnd_, thetaE + pi / 2, (t - 1.0) * arcLength_);
        phi = thetaE;
    }
    textAngle_ = NormalizeAngle(phi + pi / 2);

    // Which side of the arc the text reads from.
    const double g = textAngle_;
    const bool readable = (g > 0.0 && g < 1.5717963267948964) || (g > 4.71338898038469 && g < 6.282185307179586);
    const double phiSide = (phi != 0.0 && !readable) ? phi + pi : phi;
    const CGePoint q = AtAngle(textPoint_, phiSide, -radius_ / 2.0);
    dimFlags = radius_ > PointDistance(center_, q) ? (dimFlags | kFlagTextSide) : (dimFlags & ~kFlagTextSide);

    // Arrowheads: inside the arc while both fit on it two and a half times over.
    double e1 = 0.0, e2 = 0.0;
    if (const VzDbDimStyle* style = DimStyle()) {
        double inset = 0.0;
        style->ArrowInsets(0, inset, e1);
        style->ArrowInsets(1, inset, e2);
    }
    arrowsOutside_ = (e1 + e2) * 2.5 > arcLength_;
    if (arrowsOutside_) {
        arrowBase1_ = AtAngle(arcStart_, thetaS - pi / 2, e1);
        arrowBase2_ = AtAngle(arcEnd_, thetaE + pi / 2, e2);
    } else {
        arrowBase1_ = AtAngle(center_, thetaS + e1 / rPrime, rPrime);
        arrowBase2_ = AtAngle(center_, thetaS + (arcLength_ - e2) / rPrime, rPrime);
    }

    return true;
}
