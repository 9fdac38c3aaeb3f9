/*
 * Sets up a drawing, fills it with entities placed by hand or drawn at random, and reads back the
 * points where two of them meet. Random turns a PairKind into one of the builder calls and feeds
 * it from a single seeded generator, so the sequence of draws on a fixture decides which shapes
 * come out. Meet runs the engine's Intersect and copies the shared table of GeState straight after
 * it. SamePoints and Text then compare and print such copies, with no further use of the table.
 */
#pragma once

// A drawing with builders for every entity kind that takes part in intersections, random ones included,
// and readers of the intersection table.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "database/mline_style.h"
#include "engine/database/db_entity_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/geom_state.h"

// The kinds the random tests make, each a separate way of giving an entity its points.
enum class PairKind {
    Line,
    PolylineBulge,        // open, with bulges
    PolylineClosedBulge,  // closed, with bulges
    // From here to PolylineLinQuad the vertices carry no bulge; the fit handed to Pline is what
    // tells the kinds apart.
    PolylineQuad,
    PolylineCubic,
    PolylineBezier,
    PolylineSpline,
    PolylineRound,
    PolylineLinQuad,
    Circle,
    Arc,
    Ellipse,
    EllipticArc,
    Xline,
    Ray,
    Bezier,
    Mline,
    RectSharp,
    RectRound,
    RectChamfer,
    Spiral,
    // Has to stay last: AllPairKinds counts up to it. A kind added before it also needs its name
    // at the same position in PairKindName and a case in Random.
    RoadPlan,
};

// Casts each integer from 0 to RoadPlan, which holds only while the enumerators have no values of
// their own and leave no gaps.
inline std::vector<PairKind> AllPairKinds() {
    std::vector<PairKind> kinds;
    for (int k = 0; k <= static_cast<int>(PairKind::RoadPlan); ++k)
        kinds.push_back(static_cast<PairKind>(k));
    return kinds;
}

inline const char* PairKindName(PairKind k) {
    // Indexed by the enum value, so the order must be that of PairKind: Line is 0 and reads
    // "line", RoadPlan is 21 and reads "road plan". The index is not checked.
    static const char* const names[] = {"line", "polyline bulges", "closed polyline bulges", "polyline quad",
                                        "polyline cubic", "polyline bezier", "polyline spline", "polyline round",
                                        "polyline linquad", "circle", "arc", "ellipse",
                                        "elliptic arc", "xline", "ray", "bezier", "mline",
                                        "rect", "rounded rect", "chamfered rect", "spiral", "road plan"};
    return names[static_cast<int>(k)];
}

class PairTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        // Multilines draw with the current style: a new style's two elements, 1 each side of the path.
        if (VzDbMlineStyle* style = drawing->MlineStyles().Add(u"Pair test"))
            drawing->MlineStyles().SetCurrent(style);
    }

    // ---- builders ----
    VzDbPolyline* Pline(const std::vector<CGePoint>& pts, bool closed, int32_t fit = kFitBulge,
                        const std::vector<double>& bulges = {}) {
        VzDbPolyline* pl = AddPolylineToBlock(ms, fit, false, nullptr);
        EXPECT_NE(pl, nullptr);
        // Vertices past the end of `bulges` get 0, so an empty list gives straight segments and a
        // short one bends only the first ones.
        for (size_t i = 0; i < pts.size(); ++i)
            pl->AddVertex(pts[i], i < bulges.size() ? bulges[i] : 0.0);
        if (closed)
            pl->SetClosed(true);
        pl->SetPendingAdd(false);
        // Runs after the last vertex and the closed flag are in, so that it sees the finished
        // path.
        pl->Update();
        return pl;
    }
    VzDbCircle* Circle(double x, double y, double r) { return ms->AddCircle(CGePoint{x, y}, r); }
    VzDbXline* Xline(double x, double y, double angle, bool ray) {
        return ms->AddXline(CGePoint{x, y}, angle, ray);
    }
    VzDbRect* Rect(double cx, double cy, double w, double h, double angle, double corner, int32_t mode) {
        return ms->AddRect(CGePoint{cx, cy}, w, h, angle, corner, mode);
    }
    VzDbMline* Mline(const std::vector<CGePoint>& pts, bool closed) {
        // The closed flag goes in at creation here, whereas Pline sets it after the vertices.
        VzDbMline* m = ms->AddMline(0, closed);
        EXPECT_NE(m, nullptr);
        for (const CGePoint& p : pts)
            m->AddVertex(p);
        m->Update();
        return m;
    }

    // ---- random entities in the square (-50, -50) to (50, 50) ----
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    // Braces evaluate from left to right, so x is drawn before y. The range stays 5 inside the
    // square on each side.
    CGePoint P() { return CGePoint{U(-45, 45), U(-45, 45)}; }
    // A random walk that turns back towards the middle rather than leave the square (points pressed
    // against its border would put segments of different walks on one line).
    std::vector<CGePoint> Walk(int n, double step) {
        // The first point is there whatever n is, so n of 0 or 1 still gives one point.
        std::vector<CGePoint> pts{P()};
        double heading = U(0, 2 * std::numbers::pi);
        for (int i = 1; i < n; ++i) {
            heading += U(-2.0, 2.0);
            const CGePoint& last = pts.back();
            // Steps are between half and the whole of `step`: Walk(5, 25) moves 12.5 to 25 at a
            // time.
            const double d = U(step / 2, step);
            CGePoint next{last.x + d * std::cos(heading), last.y + d * std::sin(heading)};
            if (std::fabs(next.x) > 50 || std::fabs(next.y) > 50) {
                // Aims from the last point at the origin, up to 0.5 rad to either side, and keeps
                // the length d. From (45, 0) with d = 20 and heading 0 the step would end at x =
                // 65; turned round with no deviation it ends at (25, 0). The new heading is also
                // where the next step starts turning from.
                heading = std::atan2(-last.y, -last.x) + U(-0.5, 0.5);
                next = CGePoint{last.x + d * std::cos(heading), last.y + d * std::sin(heading)};
            }
            pts.push_back(next);
        }
        return pts;
    }
    std::vector<double> Bulges(int n) {
        std::vector<double> b;
        // One draw decides whether the segment is straight, and only a bent one takes a second
        // draw for its bulge. A bulge of 1 is a half circle, so 0.8 stays below that, at 4 *
        // atan(0.8), about 155 degrees.
        for (int i = 0; i < n; ++i)
            b.push_back(U(0, 1) < 0.5 ? 0.0 : U(-0.8, 0.8));
        return b;
    }

    // Each entity draws its random values one after the other, in the order written (never as arguments of
    // one call, whose order of evaluation is the compiler's), so that every compiler makes the same pairs.
    VzDbEntity* Random(PairKind k) {
        constexpr double kTurn = 2 * std::numbers::pi;
        switch (k) {
        case PairKind::Line: {
            const CGePoint a = P(), b = P();
            return ms->AddLine(a, b);
        }
        case PairKind::PolylineBulge:
        case PairKind::PolylineClosedBulge: {
            // Named before the call because Bulges draws too, and the order of two arguments is
            // not fixed.
            const std::vector<CGePoint> walk = Walk(5, 25);
            return Pline(walk, k == PairKind::PolylineClosedBulge, kFitBulge, Bulges(5));
        }
        case PairKind::PolylineQuad:
        case PairKind::PolylineBezier:
        case PairKind::PolylineRound:
        case PairKind::PolylineLinQuad: {
            const int32_t fit = k == PairKind::PolylineQuad     ? kFitQuad
                                : k == PairKind::PolylineBezier ? kFitBezier
                                : k == PairKind::PolylineRound  ? kFitRound
                                                                : kFitLinQuad;
            return Pline(Walk(5, 25), false, fit);
        }
        case PairKind::PolylineCubic:
        case PairKind::PolylineSpline: {
            const std::vector<CGePoint> walk = Walk(5, 25);
            // One draw in the call is harmless, as the walk is already made. These two fits come
            // closed about half the time.
            return Pline(walk, U(0, 1) < 0.5, k == PairKind::PolylineCubic ? kFitCubic : kFitSpline);
        }
        case PairKind::Circle: {
            const double v[] = {U(-30, 30), U(-30, 30), U(3, 30)};
            return Circle(v[0], v[1], v[2]);
        }
        case PairKind::Arc: {
            // The sweep is signed, so arcs turn both ways, and 6 is less than a full turn of about
            // 6.28.
            const double v[] = {U(-30, 30), U(-30, 30), U(3, 30), U(0, kTurn), U(-6, 6)};
            return ms->AddArc(CGePoint{v[0], v[1]}, v[2], v[3], v[4]);
        }
        case PairKind::Ellipse: {
            const double v[] = {U(-30, 30), U(-30, 30), U(3, 30), U(3, 30), U(0, 6)};
            return ms->AddEllipse(CGePoint{v[0], v[1]}, v[2], v[3], v[4], 0.0, 0.0);
        }
        case PairKind::EllipticArc: {
            const double v[] = {U(-30, 30), U(-30, 30), U(3, 30), U(3, 30), U(0, 6), U(0, 6), U(-6, 6)};
            return ms->AddEllipse(CGePoint{v[0], v[1]}, v[2], v[3], v[4], v[5], v[6]);
        }
        case PairKind::Xline:
        case PairKind::Ray: {
            const double v[] = {U(-30, 30), U(-30, 30), U(0, kTurn)};
            return Xline(v[0], v[1], v[2], k == PairKind::Ray);
        }
        case PairKind::Bezier: {
            VzDbBezier* b = ms->NewBezier();
            // The walk is drawn whole before the first vertex is added; the four values of each
            // vertex follow point by point.
            for (const CGePoint& p : Walk(4, 30)) {
                const double v[] = {U(0, 15), U(0, kTurn), U(0, 15), U(0, kTurn)};
                b->AddVertex(p, v[0], v[1], v[2], v[3]);
            }
            b->SetClosed(U(0, 1) < 0.3);
            b->Update();
            return b;
        }
        case PairKind::Mline: {
            const std::vector<CGePoint> walk = Walk(4, 30);
            return Mline(walk, U(0, 1) < 0.3);
        }
        case PairKind::RectSharp: {
            const double v[] = {U(-30, 30), U(-30, 30), U(5, 50), U(5, 50), U(0, 3)};
            return Rect(v[0], v[1], v[2], v[3], v[4], 0.0, 0);
        }
        case PairKind::RectRound:
        case PairKind::RectChamfer: {
            // Sides are at least 10 and the corner at most 5, so two corners always fit on the
            // shorter side.
            const double v[] = {U(-30, 30), U(-30, 30), U(10, 50), U(10, 50), U(0, 3), U(1, 5)};
            return Rect(v[0], v[1], v[2], v[3], v[4], v[5], k == PairKind::RectChamfer ? 1 : 0);
        }
        case PairKind::Spiral: {
            const double v[] = {U(-30, 30), U(-30, 30), U(5, 30), U(1, 4), U(0, 1), U(0, 6), U(0.5, 1)};
            return ms->AddSpiral(CGePoint{v[0], v[1]}, v[2], v[3], v[4] < 0.5, v[5], v[6]);
        }
        case PairKind::RoadPlan: {
            VzDbRPlan* r = ms->NewRPlan();
            const std::vector<CGePoint> pts = Walk(4, 35);
            std::vector<VzRPlanRec*> v;
            // The records are kept because SetCurve is told its vertex by record.
            for (const CGePoint& p : pts)
                v.push_back(r->AddVertex(p));
            r->Update();
            const double curve[] = {U(3, 10), U(0, 3), U(0, 3)};
            // Only the two inner vertices of the four get a curve, since the path does not turn at
            // its ends. Three draws need the array to fix their order; the next call has a single
            // draw and can take it directly.
            r->SetCurve(v[1], curve[0], curve[1], curve[2]);
            r->SetCurve(v[2], U(3, 10), 0.0, 0.0);
            r->Update();
            return r;
        }
        }
        return nullptr;
    }

    // ---- the table ----
    static std::vector<CGePoint> Table() {
        const GeIntersectionTable& t = GeState().IntersectionTable;
        // A copy, so a later intersection cannot change it. The smaller of count and capacity
        // keeps the read inside the array.
        return std::vector<CGePoint>(t.points, t.points + std::min(t.count, GeIntersectionTable::kCapacity));
    }
    static std::vector<CGePoint> Meet(const VzDbEntity& a, const VzDbEntity& b, int flags) {
        const int n = a.Intersect(b, flags);
        std::vector<CGePoint> pts = Table();
        // The copy holds at most kCapacity points, so a returned count above that fails here.
        EXPECT_EQ(static_cast<size_t>(n), pts.size());
        return pts;
    }
    // Exchanges bits 0 and 1 and drops the rest: 1 becomes 2, 2 becomes 1, 0 and 3 stay.
    static int Swapped(int flags) { return ((flags & 1) << 1) | ((flags >> 1) & 1); }

    // True when the two lists hold the same points, each matched once within the tolerance (and within
    // `relTol` of the point's distance from the origin on top of it).
    static bool SamePoints(std::vector<CGePoint> a, std::vector<CGePoint> b, double tol, double relTol = 0.0) {
        if (a.size() != b.size())
            return false;
        // Marks points of `b` already taken, so a double point in `a` needs two partners in `b`.
        // The first free point in range is taken, not the nearest.
        std::vector<bool> used(b.size(), false);
        for (const CGePoint& p : a) {
            bool found = false;
            // With tol 1e-6 and relTol 1e-9, a point 1000 from the origin may be off by 2e-6 in x
            // and in y.
            const double t = tol + relTol * std::hypot(p.x, p.y);
            for (size_t i = 0; i < b.size() && !found; ++i)
                if (!used[i] && std::fabs(b[i].x - p.x) <= t && std::fabs(b[i].y - p.y) <= t)
                    used[i] = found = true;
            if (!found)
                return false;
        }
        return true;
    }
    static std::string Num(double v) {
        char buf[32];
        // to_chars writes the shortest text that reads back as the same double, at most 24
        // characters, and no closing zero, hence the end pointer.
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    static std::string Text(const std::vector<CGePoint>& pts) {
        std::string s;
        for (const CGePoint& p : pts)
            s += "(" + Num(p.x) + ", " + Num(p.y) + ") ";
        return s;
    }

    // Every test gets a new fixture object and so starts from the same seed, whichever tests ran
    // before it. SetUp does not reseed.
    std::mt19937 rng{20231};
};
