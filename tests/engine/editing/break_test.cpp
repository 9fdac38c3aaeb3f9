// Breaking entities at points: the pieces against shapely's view of the source's outline, the cases where
// nothing may be cut, the pieces' properties, and one undo step that gives back the source's file record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "break_shapely.h"
#include "database/events.h"
#include "database/undo.h"
#include "engine/database/drawing_file_fixture.h"
#include "engine/database/entity_records.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polyline.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A vertex of a test polyline: point and bulge.
struct PV {
    double x, y, bulge;
};

// Compares two points by straight distance with a fixed bound of 1e-12, which suits corners that
// are copied or cut at round coordinates. A NaN coordinate makes the comparison false, so a broken
// point cannot pass as equal.
bool Same(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-12; }

// Writes the vertices as a call of the script's P helper. The comma after the last vertex is legal
// in a python list, so the loop needs no special case. The closed flag is passed on because P
// itself appends the first vertex again for a ring; repeating it here as well would add a side of
// zero length.
std::string PolylineExpr(const std::vector<PV>& v, bool closed) {
    std::string s = "P([";
    for (const PV& p : v)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "," + PyNum(p.bulge) + "),";
    return s + "]," + (closed ? "True" : "False") + ")";
}

// The outline expression of a piece or source as it now is.
std::string OutlineOf(const VzDbEntity& e) {
    // Chooses the script helper by entity type. The type field must be compared before the
    // static_cast, since the cast checks nothing at run time.
    if (e.type == kEntTypeLine) {
        const CGeLine& s = static_cast<const VzDbLine&>(e).seg;
        return "L(" + PyNum(s.x1) + "," + PyNum(s.y1) + "," + PyNum(s.x2) + "," + PyNum(s.y2) + ")";
    }
    if (e.type == kEntTypePolyline) {
        const auto& pl = static_cast<const VzDbPolyline&>(e);
        std::vector<PV> v;
        // The bulge belongs to the side that leaves a vertex, which is how P reads it for the side
        // from vertex i to i + 1. On an open polyline the last vertex's bulge is therefore not
        // drawn.
        for (const VzVertex* x = pl.FirstVertex(); x; x = static_cast<const VzVertex*>(x->GetNextItem()))
            v.push_back({x->x, x->y, x->bulge});
        return PolylineExpr(v, pl.IsClosed());
    }
    if (e.type == kEntTypeArc) {
        const auto& a = static_cast<const VzDbArc&>(e);
        return "A(" + PyNum(a.cx) + "," + PyNum(a.cy) + "," + PyNum(a.radius) + "," + PyNum(a.startAngle) + "," +
               PyNum(a.sweep) + ")";
    }
    if (e.type == kEntTypeCircle) {
        const CGeCircle& c = static_cast<const VzDbCircle&>(e).circle;
        // A circle is drawn as one counter-clockwise turn from angle 0 even when the entity runs
        // clockwise. Lengths and distances between outlines do not depend on the direction, so the
        // measures stay the same; the direction itself is tested separately by the arcs' sweeps.
        return "A(" + PyNum(c.cx) + "," + PyNum(c.cy) + "," + PyNum(c.radius) + ",0," + PyNum(2 * kPi) + ")";
    }
    if (e.type == kEntTypeEllipse) {
        // The sweep is handed over as stored. A sweep of 0 means a whole ellipse here, and the
        // script's E helper turns that 0 into a full turn.
        const auto& el = static_cast<const VzDbEllipse&>(e);
        return "E(" + PyNum(el.cx) + "," + PyNum(el.cy) + "," + PyNum(el.r1) + "," + PyNum(el.r2) + "," +
               PyNum(el.rotation) + "," + PyNum(el.startAngle) + "," + PyNum(el.sweep) + ")";
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still
    // be returned. An empty list keeps the python script readable for the other checks.
    ADD_FAILURE() << "no outline for type " << e.type;
    return "[]";
}

// Holds one drawing and its model space for a test. Sources are added at the end of the block,
// broken there, and their pieces are then collected by walking on from the source. AddPolyline is
// public because the makers in the table of rows are lambdas outside the class that receive the
// fixture as a parameter.
class BreakTest : public DrawingFileTest {
protected:
    void SetUp() override {
        DrawingFileTest::SetUp();
        drawing = NewDrawing();
        model = drawing->ModelSpace();
    }

public:
    VzDbPolyline* AddPolyline(const std::vector<PV>& v, bool closed) {
        VzDbPolyline* pl = model->NewPolyline();
        for (const PV& p : v)
            pl->AddVertex(CGePoint{p.x, p.y}, p.bulge);
        // The closed flag and the vertices are set before Update, so that it sees the finished
        // shape.
        pl->SetClosed(closed);
        pl->Update();
        return pl;
    }

protected:
    // The live entities after `after` in the block's order (every entity when null).
    std::vector<VzDbEntity*> EntitiesAfter(const VzDbEntity* after) const {
        std::vector<VzDbEntity*> out;
        // The walk can start at an erased entity: a broken source keeps its place in the block's
        // order and serves as the marker its pieces follow. A live entity added behind the source
        // would be counted as a piece too, so the source has to be the last one when it is broken.
        // The const_cast is there because NextEntity takes a non-const pointer.
        VzDbEntity* e = after ? model->NextEntity(const_cast<VzDbEntity*>(after)) : model->FirstEntity();
        for (; e; e = model->NextEntity(e))
            if (!e->IsErased())
                out.push_back(e);
        return out;
    }

    std::unique_ptr<VzDrawing> drawing;
    // Points into the drawing owned above. A test that replaces the drawing must fetch this again
    // before using it, or it is left pointing at a destroyed block.
    VzDbBlock* model = nullptr;
};

// One row of the table: how to make the source, its outline expression, the points, the tolerance and the
// number of pieces it must give (0: not broken).
struct BreakRow {
    const char* name;
    std::function<VzDbEntity*(BreakTest&, VzDbBlock&)> make;
    // Tells the script that the source is a ring. For an open source the two source ends are
    // allowed as piece ends, and break points falling on them are left out of the cuts; a ring has
    // no such ends.
    bool closed;
    std::vector<CGePoint> points;
    double tolerance;
    size_t pieces;
    double within;  // how near shapely's measures must come
};

// The point of an ellipse at a polar angle from its first axis, moved `out` along the direction from the
// centre.
CGePoint OnEllipse(double cx, double cy, double r1, double r2, double rot, double theta, double out = 0.0) {
    // The angle is the true direction seen from the centre, not the ellipse's parameter. With
    // radii 6 and 3, direction 0 gives 18 / 3 = 6 and direction pi/2 gives 18 / 6 = 3. As the
    // offset runs along the ray and not along the normal, the moved point is at most that far from
    // the curve.
    const double rho = r1 * r2 / std::hypot(r2 * std::cos(theta), r1 * std::sin(theta)) + out;
    return {cx + rho * std::cos(theta + rot), cy + rho * std::sin(theta + rot)};
}

const std::vector<PV> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
// The bulge 0.5 on the chord from (0, 0) to (6, 0) sags 0.5 * 3 = 1.5, counter-clockwise, so its
// lowest point is (3, -1.5). The bulge -1 from (6, 5) to (10, 5) is a clockwise half circle of
// radius 2 whose top is (8, 7). The table picks its break points at those two places.
const std::vector<PV> kBulged{{0, 0, 0.5}, {6, 0, 0}, {6, 5, -1.0}, {10, 5, 0}};
// The vertex (4, 2) is a notch between (8, 6) and (0, 6). Left open, the side from (0, 6) back to
// (0, 0) does not exist, so a break at (0, 3) makes sense just for the closed form.
const std::vector<PV> kConcave{{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {4, 2, 0}, {0, 6, 0}};

// Builds the table of breaks. The makers capture their numbers and vertex lists by value, because
// they are called after this function has returned and its locals are gone.
std::vector<BreakRow> Rows() {
    auto line = [](double x1, double y1, double x2, double y2) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* { return b.AddLine({x1, y1}, {x2, y2}); };
    };
    auto pline = [](const std::vector<PV>& v, bool closed) {
        // This maker ignores the block it is given and adds to the fixture's own model. A caller
        // that changes drawings must therefore have set the fixture's model before it calls the
        // row.
        return [=](BreakTest& t, VzDbBlock&) -> VzDbEntity* { return t.AddPolyline(v, closed); };
    };
    auto rect = [](double cx, double cy, double w, double h, double angle, double corner) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* { return b.AddRect({cx, cy}, w, h, angle, corner, 0); };
    };
    auto ellipse = [](double cx, double cy, double r1, double r2, double rot, double start, double sweep,
                      bool sector = false) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* {
            VzDbEllipse* e = b.AddEllipse({cx, cy}, r1, r2, rot, start, sweep);
            // The sector flag is set after creation, as it is not among the creation arguments. A
            // null entity is passed through untouched, so that the test's own assertion reports
            // it.
            if (e && sector)
                e->SetSector(true);
            return e;
        };
    };
    auto arc = [](double cx, double cy, double r, double start, double sweep, bool sector = false) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* {
            VzDbArc* a = b.AddArc({cx, cy}, r, start, sweep);
            if (a && sector)
                a->SetSector(true);
            return a;
        };
    };
    auto circle = [](double cx, double cy, double r, bool clockwise) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* {
            VzDbCircle* c = b.AddCircle({cx, cy}, r);
            if (c && clockwise)
                c->SetClockwise(true);
            return c;
        };
    };
    // A point at a direction from (2, -1), `r` from it.
    auto at = [](double r, double angle) { return CGePoint{2 + r * std::cos(angle), -1 + r * std::sin(angle)}; };
    // Matches the ellipse most rows use: centre (1, 2), radii 6 and 3, turned by 0.4. Its angle is
    // counted from the first axis, before the turn, like the start angles in those rows. Rows with
    // another ellipse call OnEllipse directly with their own numbers.
    auto onE = [](double theta, double out = 0.0) { return OnEllipse(1, 2, 6, 3, 0.4, theta, out); };
    // An open source gives one piece more than its distinct inner cuts; a ring gives as many
    // pieces as cuts, and stays whole with a single one. Points may come unsorted or repeated. The
    // arc from 0.5 with sweep 2 ends at 2.5: a pick at 2.51 is about 5 * 0.01 = 0.05 away, within
    // the tolerance of 0.1, yet it lands on the end and cuts nothing, so 0 pieces are expected.
    return {
        {"arc one inner point", arc(2, -1, 5, 0.5, 2), false, {at(5, 1.2)}, 0.1, 2, 1e-4},
        {"arc across the 0 direction", arc(2, -1, 5, 5.5, 1.5), false, {at(5.05, 0.1), at(4.97, 6.0)}, 0.1, 3, 1e-4},
        {"clockwise arc at its middle", arc(2, -1, 5, 1.0, -2.0), false, {at(5, 0.0)}, 0.1, 2, 1e-4},
        {"clockwise arc across the 0 direction", arc(2, -1, 5, 0.4, -1.2), false, {at(5, 6.0), at(5, 0.2)}, 0.1, 3,
         1e-4},
        {"arc picked just outside its end", arc(2, -1, 5, 0.5, 2), false, {at(5, 2.51)}, 0.1, 0, 1e-4},
        {"arc picked at both ends", arc(2, -1, 5, 0.5, 2), false, {at(5, 0.5), at(5, 2.5)}, 0.1, 0, 1e-4},
        {"arc point off it", arc(2, -1, 5, 0.5, 2), false, {at(5, 4.0), at(2, 1.0)}, 0.1, 0, 1e-4},
        {"arc coincident points", arc(2, -1, 5, 0.5, 2), false, {at(5, 1.0), at(5.02, 1.0), at(5, 1.0)}, 0.1, 2,
         1e-4},
        {"sector arc on its curve", arc(2, -1, 5, 0.5, 2, true), false, {at(5, 1.5)}, 0.1, 2, 1e-4},
        {"circle one point", circle(2, -1, 5, false), true, {at(5, 1.0)}, 0.1, 0, 1e-4},
        {"circle two points", circle(2, -1, 5, false), true, {at(5, 4.0), at(5, 1.0)}, 0.1, 2, 1e-4},
        {"clockwise circle three points", circle(2, -1, 5, true), true, {at(5, 0.2), at(5, 3.0), at(5, 5.0)}, 0.1, 3,
         1e-4},
        {"circle coincident points", circle(2, -1, 5, false), true, {at(5, 1.0), at(5, 1.0), at(4.98, 1.0)}, 0.1, 0,
         1e-4},
        {"whole ellipse two points", ellipse(1, 2, 6, 3, 0.4, 0, 0), true, {onE(0.3), onE(2.5, 0.05)}, 0.1, 2, 1e-4},
        {"whole ellipse one point", ellipse(1, 2, 6, 3, 0.4, 0, 0), true, {onE(1.0)}, 0.1, 0, 1e-4},
        {"whole ellipse coincident points", ellipse(1, 2, 6, 3, 0.4, 0, 0), true,
         {onE(4.0), onE(1.0), onE(4.0), onE(5.5, -0.05)}, 0.1, 3, 1e-4},
        {"elliptic arc two points", ellipse(1, 2, 6, 3, 0.4, 0.5, 3), false, {onE(2.0), onE(1.0)}, 0.1, 3, 1e-4},
        {"clockwise elliptic arc across 0", ellipse(1, 2, 6, 3, 0.4, 0.3, -2), false, {onE(-0.2)}, 0.1, 2, 1e-4},
        {"elliptic arc at its ends", ellipse(1, 2, 6, 3, 0.4, 0.5, 3), false, {onE(0.5), onE(3.5)}, 0.1, 0, 1e-4},
        {"elliptic arc picked just past its end", ellipse(1, 2, 6, 3, 0.4, 0.5, 3), false, {onE(3.51)}, 0.1, 0, 1e-4},
        {"elliptic arc point off the sweep", ellipse(1, 2, 6, 3, 0.4, 0.5, 3), false, {onE(5.0)}, 0.1, 0, 1e-4},
        {"elliptic sector on its arc", ellipse(1, 2, 6, 3, 0.4, 0.5, 3, true), false, {onE(2.0)}, 0.1, 2, 1e-4},
        {"ellipse with the larger second radius", ellipse(0, 0, 2, 5, 1.2, 0, 0), true,
         {OnEllipse(0, 0, 2, 5, 1.2, 0.7), OnEllipse(0, 0, 2, 5, 1.2, 3.9)}, 0.1, 2, 1e-4},
        {"flat ellipse near its narrow ends", ellipse(0, 0, 10, 1, 0.3, 0, 0), true,
         {OnEllipse(0, 0, 10, 1, 0.3, 0.02, 0.05), OnEllipse(0, 0, 10, 1, 0.3, 1.4), OnEllipse(0, 0, 10, 1, 0.3, 3.15)},
         0.1, 3, 1e-3},  // shapely's outline is coarse at the narrow ends of so flat an ellipse
        {"line one inner point", line(0, 0, 10, 0), false, {{4, 0.05}}, 0.1, 2, 1e-9},
        {"line two inner points", line(1, 1, 7, 9), false, {{4, 5}, {2.5, 3}}, 0.1, 3, 1e-9},
        {"line point beyond the end", line(0, 0, 10, 0), false, {{10.05, 0}}, 0.1, 0, 1e-9},
        {"line point off it", line(0, 0, 10, 0), false, {{5, 1}}, 0.1, 0, 1e-9},
        {"line coincident points", line(0, 0, 10, 0), false, {{3, 0}, {3, 0}, {3, 0.01}}, 0.1, 2, 1e-9},
        {"line end and inner point", line(0, 0, 10, 0), false, {{0, 0}, {6, 0}, {10, 0}}, 0.1, 2, 1e-9},
        {"open polyline at a vertex", pline(kSquare, false), false, {{4, 0}}, 0.1, 2, 1e-9},
        {"open polyline three points", pline(kConcave, false), false, {{2, 0}, {8, 3}, {6, 4}}, 0.1, 4, 1e-9},
        {"open polyline with bulges", pline(kBulged, false), false, {{3, -1.5 + 0.02}, {8, 7}}, 0.1, 3, 2e-2},
        {"closed polyline one point", pline(kSquare, true), true, {{2, 0}}, 0.1, 0, 1e-9},
        {"closed polyline two points", pline(kSquare, true), true, {{4, 2}, {0, 1}}, 0.1, 2, 1e-9},
        {"closed polyline at its first vertex", pline(kSquare, true), true, {{0, 0}, {4, 2}}, 0.1, 2, 1e-9},
        {"closed polyline three points", pline(kConcave, true), true, {{6, 4}, {1, 0}, {0, 3}}, 0.1, 3, 1e-9},
        {"closed polyline coincident points", pline(kSquare, true), true, {{4, 2}, {4, 2}}, 0.1, 0, 1e-9},
        {"rectangle two points", rect(0, 0, 10, 6, 0, 0), true, {{5, 1}, {-5, -2}}, 0.1, 2, 1e-9},
        {"rotated rounded rectangle", rect(2, 1, 10, 6, 0.5, 1.5), true,
         {{2 + 5 * std::cos(0.5), 1 + 5 * std::sin(0.5)}, {2 - 3 * -std::sin(0.5), 1 - 3 * std::cos(0.5)},
          {2 - 5 * std::cos(0.5), 1 - 5 * std::sin(0.5)}},
         0.1, 3, 2e-3},
    };
}

// The source's outline: a rectangle's as its own outline list gives it (its corners are what the pieces
// follow), every other kind from its own record.
std::string SourceOutline(const VzDbEntity& e) {
    if (e.type == kEntTypeRect) {
        CGePolyline path;
        static_cast<const VzDbRect&>(e).GetOutlineList(path, 4096);
        std::vector<PV> v;
        // The outline list's points are written with bulge 0, as straight sides. P is told the
        // path is open, so it adds no closing side: the list has to come back to its first point
        // by itself, or the measured source length would fall short by that side.
        for (const CGeVertex* x = path.First(); x; x = x->Next())
            v.push_back({x->x, x->y, 0.0});
        return PolylineExpr(v, false);
    }
    return OutlineOf(e);
}

// Breaks each row's source in one shared drawing, then sends the outlines of the broken ones to
// shapely together, so that python starts once. Sources that stay whole remain in the block, but
// they come before the next source and so are not counted among its pieces.
TEST_F(BreakTest, PiecesFollowTheSourceAsShapelySeesIt) {
    std::vector<BreakCheck> checks;
    std::vector<const BreakRow*> rows;
    // Must outlive the vector of row pointers, which refers to its elements until the measures
    // have been compared.
    const std::vector<BreakRow> table = Rows();
    for (const BreakRow& row : table) {
        SCOPED_TRACE(row.name);
        VzDbEntity* source = row.make(*this, *model);
        ASSERT_NE(source, nullptr);
        // The source's outline is taken before the break, while the source is still live and
        // unchanged.
        BreakCheck check{SourceOutline(*source), row.closed, {}, row.points, row.tolerance};
        const bool broken = model->BreakEntity(source, row.points.data(), row.points.size(), row.tolerance);
        EXPECT_EQ(broken, row.pieces > 0);
        const std::vector<VzDbEntity*> pieces = EntitiesAfter(source);
        EXPECT_EQ(pieces.size(), row.pieces);
        EXPECT_EQ(source->IsErased(), broken);
        if (!broken)
            continue;
        for (const VzDbEntity* p : pieces) {
            // Part of a rectangle or a circle cannot be stored as that kind, so rectangles give
            // polylines and circles give arcs. The other kinds break into pieces of their own
            // type.
            const int16_t kind = source->type == kEntTypeRect     ? int16_t{kEntTypePolyline}
                                 : source->type == kEntTypeCircle ? int16_t{kEntTypeArc}
                                                                  : source->type;
            EXPECT_EQ(p->type, kind);
            check.pieces.push_back(OutlineOf(*p));
        }
        checks.push_back(std::move(check));
        // Kept in step with the checks: both skip the rows that were not broken, so index i means
        // the same break in both and in the measures that come back.
        rows.push_back(&row);
    }
    const std::vector<BreakMeasures> measures = MeasureBreaks(checks);
    // A failed python run gives an empty result. Without this stop the loop below would run zero
    // times and the test would pass with nothing compared.
    ASSERT_EQ(measures.size(), checks.size()) << "python with shapely did not answer";
    for (size_t i = 0; i < measures.size(); ++i) {
        const BreakMeasures& m = measures[i];
        const double within = rows[i]->within;
        SCOPED_TRACE(rows[i]->name);
        // Lengths and overlap are allowed an error in proportion to the source, but at least as if
        // it were 1 long: a line of length 10 with a bound of 1e-9 may differ by 1e-8. Equal
        // length alone would accept misplaced pieces, and a small Hausdorff distance alone would
        // accept pieces laid twice over, so the checks are needed together.
        EXPECT_NEAR(m.piecesLength, m.sourceLength, within * std::max(1.0, m.sourceLength));
        EXPECT_LT(m.hausdorff, within + 1e-12);
        // The two distances look from opposite sides: the first grows when a requested break was
        // missed, the second when a piece ends where no break was asked for. Both are absolute
        // distances, not scaled by length.
        EXPECT_LT(m.cutToEnd, within + 1e-12);
        EXPECT_LT(m.endToCut, within + 1e-12);
        EXPECT_LT(m.overlap, within * std::max(1.0, m.sourceLength));
    }
}

TEST_F(BreakTest, ClosedPolylinePieceAcrossItsStartPassesTheFirstVertex) {
    VzDbPolyline* ring = AddPolyline(kSquare, true);
    // Measured along the ring from (0, 0), the points lie at 6 and 10. The first piece is
    // therefore (4, 2), (4, 4), (2, 4), and the second runs (2, 4), (0, 4), (0, 0), (4, 0), (4, 2)
    // across the place where the vertex list begins.
    const CGePoint points[] = {{4, 2}, {2, 4}};
    ASSERT_TRUE(model->BreakEntity(ring, points, 2, 0.1));
    const std::vector<VzDbEntity*> pieces = EntitiesAfter(ring);
    ASSERT_EQ(pieces.size(), 2u);
    CGePolyline first, second;
    ASSERT_TRUE(static_cast<VzDbPolyline*>(pieces[0])->GetPoints(first, true, false));
    ASSERT_TRUE(static_cast<VzDbPolyline*>(pieces[1])->GetPoints(second, true, false));
    // The first runs between the break points, the second from the later one round through (0, 0).
    EXPECT_EQ(first.Count(), 3u);
    EXPECT_TRUE(Same(first.First()->Point(), {4, 2}));
    EXPECT_TRUE(Same(first.Last()->Point(), {2, 4}));
    EXPECT_TRUE(Same(second.First()->Point(), {2, 4}));
    EXPECT_TRUE(Same(second.Last()->Point(), {4, 2}));
    bool throughStart = false;
    for (const CGeVertex* v = second.First(); v; v = v->Next())
        throughStart = throughStart || Same(v->Point(), {0, 0});
    EXPECT_TRUE(throughStart);
    EXPECT_FALSE(static_cast<VzDbPolyline*>(pieces[1])->IsClosed());
}

TEST_F(BreakTest, PiecesTakeTheSourcesCommonPropertiesButNotItsKey) {
    VzDbLine* line = model->AddLine({0, 0}, {10, 0});
    line->color = 5;
    line->ltScale = 2.5;
    line->elevation = 3.0;
    line->SetKey(77);
    // Set directly on the entity, so that the test can tell copied properties from state that
    // belongs to the source alone: neither the selection nor the key may show up on the pieces.
    line->flags |= kEntSelected;
    ASSERT_TRUE(line->SetXData(12, 34, 16));
    const CGePoint p{5, 0};
    ASSERT_TRUE(model->BreakEntity(line, &p, 1, 0.1));
    const std::vector<VzDbEntity*> pieces = EntitiesAfter(line);
    ASSERT_EQ(pieces.size(), 2u);
    for (const VzDbEntity* piece : pieces) {
        EXPECT_EQ(piece->color, 5);
        EXPECT_EQ(piece->ltScale, 2.5);
        EXPECT_EQ(piece->elevation, 3.0);
        EXPECT_EQ(piece->userKey, 0);
        EXPECT_EQ(piece->flags & kEntSelected, 0);
        ASSERT_NE(piece->xdata, nullptr);
        EXPECT_EQ(piece->xdata->length, 16u);
    }
}

// A break is one undo step: undo gives back every entity's file record as it was, redo the pieces again.
TEST_F(BreakTest, OneUndoStepRestoresTheSourceRecordByteForByte) {
    const std::vector<BreakRow> table = Rows();
    for (const BreakRow& row : table) {
        // Rows that are not broken leave nothing to undo.
        if (row.pieces == 0)
            continue;
        SCOPED_TRACE(row.name);
        // A fresh drawing for each row keeps earlier sources and pieces out of the block's state,
        // so the number of records after the break can be compared with the row's piece count.
        drawing = NewDrawing();
        model = drawing->ModelSpace();
        VzDbEntity* source = row.make(*this, *model);
        ASSERT_NE(source, nullptr);
        source->color = 3;
        Settle(*drawing);
        // Cleared after the source has been made and coloured, so that the history starts empty
        // and undoing the break cannot also take back the creation.
        drawing->undo.Clear();
        const BlockState before = StateOf(*model);
        ASSERT_TRUE(model->BreakEntity(source, row.points.data(), row.points.size(), row.tolerance));
        Settle(*drawing);
        const BlockState after = StateOf(*model);
        EXPECT_EQ(after.records.size(), row.pieces);
        ExpectUndoRedoRoundTrip(*drawing, *model, before, after);
    }
}

TEST_F(BreakTest, NothingChangesWithoutAPointOnTheEntity) {
    VzDbLine* line = model->AddLine({0, 0}, {10, 0});
    drawing->undo.Clear();
    // With a tolerance of 0.1, the first point is 3 away from the line, the second has no usable
    // coordinate, and the third lies on the line's direction but 10 past its end.
    const CGePoint off[] = {{5, 3}, {std::nan(""), 0}, {20, 0}};
    EXPECT_FALSE(model->BreakEntity(line, off, 3, 0.1));
    EXPECT_FALSE(model->BreakEntity(line, off, 0, 0.1));
    EXPECT_FALSE(model->BreakEntity(nullptr, off, 1, 0.1));
    EXPECT_FALSE(model->BreakEntity(line, nullptr, 1, 0.1));
    const CGePoint on{5, 0};
    // Here the point does lie on the line, so the NaN tolerance is the sole reason for the
    // refusal.
    EXPECT_FALSE(model->BreakEntity(line, &on, 1, std::nan("")));
    EXPECT_EQ(drawing->undo.Records().Count(), 0u) << "no undo group for a break that finds no point";
    EXPECT_FALSE(line->IsErased());
    EXPECT_EQ(EntitiesAfter(nullptr).size(), 1u);
}

}  // namespace

namespace {

TEST_F(BreakTest, WholeEllipseBreaksIntoArcsThatKeepItsShapeAndMeetAtThePoints) {
    VzDbEllipse* e = model->AddEllipse({1, 2}, 6, 3, 0.4, 0, 0);
    // Given in falling order of angle, 2.5 before 0.3, to show that the first piece starts at the
    // first point given and not at the smallest angle.
    const CGePoint points[] = {OnEllipse(1, 2, 6, 3, 0.4, 2.5), OnEllipse(1, 2, 6, 3, 0.4, 0.3)};
    ASSERT_TRUE(model->BreakEntity(e, points, 2, 0.1));
    const std::vector<VzDbEntity*> pieces = EntitiesAfter(e);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* a = static_cast<const VzDbEllipse*>(pieces[0]);
    const auto* b = static_cast<const VzDbEllipse*>(pieces[1]);
    for (const VzDbEllipse* p : {a, b}) {
        EXPECT_EQ(p->r1, 6);
        EXPECT_EQ(p->r2, 3);
        EXPECT_NEAR(p->rotation, 0.4, 1e-12);
        EXPECT_GT(p->sweep, 0.0) << "counter-clockwise like the ellipse";
        EXPECT_FALSE(p->IsClosed());
    }
    // The first arc starts at the first point given and ends at the second; the second closes the turn.
    EXPECT_NEAR(a->startAngle, 2.5, 1e-9);
    // The end is counted past the full turn: the first arc sweeps 0.3 + 2 pi - 2.5, about 4.083,
    // and the second the remaining 2.2. The sum of one whole turn shows there is neither a gap nor
    // an overlap.
    EXPECT_NEAR(a->startAngle + a->sweep, 0.3 + 2 * kPi, 1e-9);
    EXPECT_NEAR(b->startAngle, 0.3, 1e-9);
    EXPECT_NEAR(a->sweep + b->sweep, 2 * kPi, 1e-12);
}

// Places closer than the least sweep are one place: no piece is left that an arc would refuse or an
// ellipse would take for a whole one, and a ring is never erased with nothing in its place.
TEST_F(BreakTest, NearDegenerateEllipticPiecesAreNeverMade) {
    struct Case {
        const char* name;
        double sweep;
        std::vector<double> angles;
        size_t pieces;
    };
    // The distances lie on both sides of 1e-4: 5e-5 merges two points, 3e-4 keeps them apart. In
    // the last case the arc runs from 0.5 to 2.5, the two outer points fall together with its
    // ends, and the cut at 1.5 leaves two pieces.
    const std::vector<Case> cases{
        {"whole ellipse, two points 5e-5 apart", 0, {1.0, 1.0 + 5e-5}, 0},
        {"whole ellipse, two points 5e-7 apart", 0, {1.0, 1.0 + 5e-7}, 0},
        {"whole ellipse, three points two of them 5e-5 apart", 0, {1.0, 1.0 + 5e-5, 3.0}, 2},
        {"whole ellipse, two points 3e-4 apart", 0, {1.0, 1.0 + 3e-4}, 2},
        {"arc, point 5e-5 from its start", 2.0, {0.5 + 5e-5}, 0},
        {"arc, point 5e-5 from its end", 2.0, {2.5 - 5e-5}, 0},
        {"arc, points near both ends and one inside", 2.0, {0.5 + 5e-5, 1.5, 2.5 - 5e-5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing = NewDrawing();
        model = drawing->ModelSpace();
        // A circle-like ellipse, so that a direction's place on the outline is exact enough for 1e-4.
        VzDbEllipse* e = model->AddEllipse({0, 0}, 5, 5, 0, 0.5, c.sweep);
        ASSERT_NE(e, nullptr);
        std::vector<CGePoint> points;
        for (double t : c.angles)
            points.push_back({5 * std::cos(t), 5 * std::sin(t)});
        // The tolerance does not decide which points merge. On radius 5, points 3e-4 apart are
        // 0.0015 from each other, well below 0.01, and still have to give two pieces; what counts
        // is the sweep between them.
        EXPECT_EQ(model->BreakEntity(e, points.data(), points.size(), 0.01), c.pieces > 0);
        const std::vector<VzDbEntity*> pieces = EntitiesAfter(e);
        EXPECT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(e->IsErased(), c.pieces > 0);
        double total = 0.0;
        for (const VzDbEntity* p : pieces) {
            const auto* piece = static_cast<const VzDbEllipse*>(p);
            // Both bounds matter: a sweep near 0 is too short for an arc, and one near a full turn
            // could be taken for a whole ellipse.
            EXPECT_GT(std::fabs(piece->sweep), 1e-4);
            EXPECT_LT(std::fabs(piece->sweep), 2 * kPi - 1e-4);
            total += piece->sweep;
        }
        if (c.pieces > 0)
            EXPECT_NEAR(total, c.sweep == 0 ? 2 * kPi : c.sweep, 1e-9);
    }
}

}  // namespace

namespace {

TEST_F(BreakTest, ClockwiseArcBreaksIntoClockwiseArcsInItsOrder) {
    VzDbArc* a = model->AddArc({2, -1}, 5, 1.0, -2.0);
    a->SetSector(true);
    // The direction 0 is the middle of an arc that runs clockwise from 1.0 to -1.0. The pieces
    // must run from 1.0 to 0 and from 0 to -1.0, both with a negative sweep; turning them
    // counter-clockwise would draw the same curve but fail here.
    const CGePoint p{2 + 5 * std::cos(0.0), -1 + 5 * std::sin(0.0)};
    ASSERT_TRUE(model->BreakEntity(a, &p, 1, 0.1));
    const std::vector<VzDbEntity*> pieces = EntitiesAfter(a);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* first = static_cast<const VzDbArc*>(pieces[0]);
    const auto* second = static_cast<const VzDbArc*>(pieces[1]);
    EXPECT_NEAR(first->startAngle, 1.0, 1e-12);
    EXPECT_NEAR(first->sweep, -1.0, 1e-12);
    EXPECT_NEAR(second->startAngle, 0.0, 1e-12);
    EXPECT_NEAR(second->sweep, -1.0, 1e-12);
    for (const VzDbArc* piece : {first, second}) {
        EXPECT_EQ(piece->radius, 5.0);
        EXPECT_EQ(piece->cx, 2.0);
        EXPECT_EQ(piece->cy, -1.0);
        EXPECT_TRUE(piece->sector) << "a sector's pieces make up the same slice";
    }
}

TEST_F(BreakTest, CircleBreaksIntoArcsFromTheFirstPointInItsDirection) {
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        drawing = NewDrawing();
        model = drawing->ModelSpace();
        VzDbCircle* c = model->AddCircle({0, 0}, 2);
        c->SetClockwise(clockwise);
        const CGePoint points[] = {{0, 2}, {2, 0}};
        ASSERT_TRUE(model->BreakEntity(c, points, 2, 0.1));
        const std::vector<VzDbEntity*> pieces = EntitiesAfter(c);
        ASSERT_EQ(pieces.size(), 2u);
        const auto* first = static_cast<const VzDbArc*>(pieces[0]);
        const auto* second = static_cast<const VzDbArc*>(pieces[1]);
        // From (0, 2) to (2, 0): three quarters counter-clockwise, one quarter clockwise.
        EXPECT_NEAR(first->startAngle, kPi / 2, 1e-12);
        // The sign of the sweep follows the circle's direction, and the two sweeps add up to one
        // turn either way: 1.5 pi + 0.5 pi, or the same parts swapped and negative.
        EXPECT_NEAR(first->sweep, clockwise ? -kPi / 2 : 1.5 * kPi, 1e-12);
        EXPECT_NEAR(second->startAngle, 0.0, 1e-12);
        EXPECT_NEAR(second->sweep, clockwise ? -1.5 * kPi : kPi / 2, 1e-12);
    }
}

TEST_F(BreakTest, CirclePointsCloserThanTheLeastSweepAreOnePlace) {
    VzDbCircle* c = model->AddCircle({0, 0}, 10);
    const CGePoint near[] = {{10, 0}, {10 * std::cos(5e-5), 10 * std::sin(5e-5)}};
    EXPECT_FALSE(model->BreakEntity(c, near, 2, 0.01)) << "never erased with nothing in its place";
    EXPECT_FALSE(c->IsErased());
    // At radius 10 these points are about 0.003 apart, less than the tolerance of 0.01, yet they
    // stay two places because their angle exceeds the least sweep. The first arc is the short one
    // between them and the second nearly the whole circle.
    const CGePoint apart[] = {{10, 0}, {10 * std::cos(3e-4), 10 * std::sin(3e-4)}};
    ASSERT_TRUE(model->BreakEntity(c, apart, 2, 0.01));
    const std::vector<VzDbEntity*> pieces = EntitiesAfter(c);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(static_cast<const VzDbArc*>(pieces[0])->sweep, 3e-4, 1e-12);
    EXPECT_NEAR(static_cast<const VzDbArc*>(pieces[1])->sweep, 2 * kPi - 3e-4, 1e-12);
}

// A circle splits into equal arcs from its start angle in its direction; the arcs take its place in the
// drawing order and, through the selection's split, one undo step gives the circle back.
TEST_F(BreakTest, CircleSplitsIntoEqualArcs) {
    VzDbCircle* c = model->AddCircle({1, 1}, 3);
    c->SetClockwise(true);
    c->color = 4;
    // Drawn after the circle so that the arcs have something to be placed in front of. Arcs
    // appended at the end of the block would come behind this line, and the walk below would find
    // none.
    VzDbLine* after = model->AddLine({0, 0}, {1, 0});
    int count = 0;
    VzDbEntity* first = nullptr;
    // Counts of 1 and 1001 are refused, and the count handed out stays 0.
    EXPECT_FALSE(model->SplitEntity(c, 1, false, count, first));
    EXPECT_FALSE(model->SplitEntity(c, 1001, false, count, first));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(model->SplitEntity(c, 4, true, count, first));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(c->IsErased());
    std::vector<const VzDbArc*> arcs;
    for (VzDbEntity* e = model->NextEntity(c); e && e != after; e = model->NextEntity(e))
        arcs.push_back(static_cast<const VzDbArc*>(e));
    ASSERT_EQ(arcs.size(), 4u) << "the arcs come right after the circle";
    EXPECT_EQ(arcs.front(), first);
    for (size_t k = 0; k < arcs.size(); ++k) {
        EXPECT_EQ(arcs[k]->type, kEntTypeArc);
        // The remainder brings the difference into the range from -pi to pi, so a start angle may
        // be stored with or without a full turn added. For k = 1 both -pi/2 and 3 pi/2 give 0.
        EXPECT_NEAR(std::remainder(arcs[k]->startAngle + k * kPi / 2, 2 * kPi), 0.0, 1e-12) << k;
        EXPECT_NEAR(arcs[k]->sweep, -kPi / 2, 1e-12);
        EXPECT_EQ(arcs[k]->radius, 3.0);
        EXPECT_EQ(arcs[k]->color, 4);
    }

    drawing = NewDrawing();
    model = drawing->ModelSpace();
    VzDbCircle* c2 = model->AddCircle({1, 1}, 3);
    Settle(*drawing);
    drawing->undo.Clear();
    const BlockState before = StateOf(*model);
    ASSERT_TRUE(model->SelectEntity(c2, true));
    // The group is opened here around the selection's split, so that erasing the circle and adding
    // the three arcs are undone together.
    drawing->undo.BeginGroup();
    model->SelSplit(3);
    drawing->undo.EndGroup();
    Settle(*drawing);
    const BlockState split = StateOf(*model);
    EXPECT_EQ(split.records.size(), 3u);
    ExpectUndoRedoRoundTrip(*drawing, *model, before, split);
}

}  // namespace

namespace {

// What a host procedure frees when it hears of the first announced piece.
enum class HostFrees { Nothing, Source, Drawing };

// Records the pieces announced during a break and, on the first one, plays a host that frees
// something. It lives on the test's stack, outside the drawing, so its list can still be counted
// after the drawing has been deleted. The entity pointers in it may dangle by then.
struct AddedListener {
    VzDrawing* drawing = nullptr;
    VzDbEntity* source = nullptr;
    HostFrees frees = HostFrees::Nothing;
    std::vector<VzDbEntity*> added;

    static void Heard(void* event) {
        auto* r = static_cast<VzEventRecord*>(event);
        // The listener comes back through the user pointer given to SetEventProc, since a static
        // function has no object of its own.
        auto* self = static_cast<AddedListener*>(r->userPtr);
        self->added.push_back(r->entity);
        // Freeing happens on the first piece alone; a later event must not remove the source or
        // delete the drawing a second time.
        if (self->added.size() != 1)
            return;
        if (self->frees == HostFrees::Source)
            self->drawing->ModelSpace()->RemoveEntity(self->source);
        else if (self->frees == HostFrees::Drawing)
            delete self->drawing;
    }
};

// One source per kind, the points that break it and the pieces they make.
struct AnnounceCase {
    int16_t type;
    std::vector<CGePoint> points;
    size_t pieces;
};

// Makes the source for one case. The polyline is left open, so three points give four pieces,
// while the rectangle is a ring from -2 to 2 and three points give three. The arc and the ellipse
// sweep 6 radians, just short of a full turn, so both are open and four points give five pieces.
VzDbEntity* MakeAnnounceSource(VzDbBlock& block, int16_t type) {
    switch (type) {
    case kEntTypeLine: return block.AddLine({0, 0}, {10, 0});
    case kEntTypePolyline: {
        VzDbPolyline* pl = block.NewPolyline();
        for (const PV& p : kSquare)
            pl->AddVertex(CGePoint{p.x, p.y}, p.bulge);
        pl->Update();
        return pl;
    }
    case kEntTypeRect: return block.AddRect({0, 0}, 4, 4, 0, 0, 0);
    case kEntTypeCircle: return block.AddCircle({0, 0}, 4);
    case kEntTypeArc: return block.AddArc({0, 0}, 4, 0, 6);
    default: return block.AddEllipse({0, 0}, 4, 4, 0, 0, 6);
    }
}

// Every piece of every kind is announced once, finished (with the source's colour); a host that frees the
// source or the whole drawing from that event leaves the break nothing freed to touch.
TEST_F(BreakTest, AnnouncedPiecesAreHeardOnceAndMayFreeWhatTheBreakWorksOn) {
    // The first point lies at an angle of about 0.01 / 4 = 0.0025, just past the start at angle 0.
    // That is more than the least sweep, so on the arc and the elliptic arc it counts as an inner
    // cut and not as their start.
    const CGePoint round[] = {{4, 0.01}, {0, 4}, {-4, 0}, {0, -4}};
    const std::vector<AnnounceCase> cases{
        {kEntTypeLine, {{2.5, 0}, {5, 0}, {7.5, 0}}, 4},
        {kEntTypePolyline, {{2, 0}, {4, 2}, {2, 4}}, 4},
        {kEntTypeRect, {{2, 0}, {0, 2}, {-2, 0}}, 3},
        // The circle starts at its first point; the arcs' points all lie inside them.
        {kEntTypeCircle, {std::begin(round), std::end(round)}, 4},
        {kEntTypeArc, {std::begin(round), std::end(round)}, 5},
        {kEntTypeEllipse, {std::begin(round), std::end(round)}, 5},
    };
    for (const HostFrees frees : {HostFrees::Nothing, HostFrees::Source, HostFrees::Drawing}) {
        for (const AnnounceCase& c : cases) {
            const int16_t type = c.type;
            SCOPED_TRACE(std::to_string(static_cast<int>(frees)) + " type " + std::to_string(type));
            // Held by a raw pointer instead of the fixture's owner, because the listener may
            // delete it in the middle of the break.
            auto* d = new VzDrawing;
            d->ResetToDefaults();
            VzDbBlock* block = d->ModelSpace();
            VzDbEntity* source = MakeAnnounceSource(*block, type);
            ASSERT_NE(source, nullptr);
            source->color = 6;
            AddedListener listener{d, source, frees, {}};
            // Registered after the source has been added, so that the source itself is not heard,
            // and taken away right after the break, because the listener goes out of scope at the
            // end of this pass.
            SetEventProc(VZ_EVENT_ADDENTITY, &AddedListener::Heard, 0, &listener);
            const bool broken = block->BreakEntity(source, c.points.data(), c.points.size(), 0.1);
            SetEventProc(VZ_EVENT_ADDENTITY, nullptr, 0, nullptr);
            if (frees == HostFrees::Drawing) {
                // The announcements must stop once the drawing is gone: a second one would mean
                // the break went on working with freed memory. The break's return value is not
                // checked in this case.
                EXPECT_EQ(listener.added.size(), 1u);
                continue;  // the drawing is gone; nothing of it may be read
            }
            EXPECT_TRUE(broken);
            EXPECT_EQ(listener.added.size(), c.pieces);
            for (VzDbEntity* piece : listener.added)
                EXPECT_EQ(piece->color, 6) << "announced with the source's properties";
            // When the listener has removed the source, its pointer may not be read, so the erased
            // state and the undo are checked just for the host that frees nothing.
            if (frees == HostFrees::Nothing) {
                EXPECT_TRUE(source->IsErased());
                ASSERT_TRUE(d->undo.Undo(block));
                EXPECT_FALSE(source->IsErased());
                for (VzDbEntity* piece : listener.added)
                    EXPECT_TRUE(piece->IsErased());
            }
            delete d;
        }
    }
}

// A break that could not erase its source would leave the source and its pieces on top of each other: it
// is refused, and leaves no piece, no used id and no undo step behind.
TEST_F(BreakTest, ASourceThatMayNotBeErasedIsNotBroken) {
    VzDbLine* line = model->AddLine({0, 0}, {10, 0});
    VzDbCircle* circle = model->AddCircle({0, 20}, 4);
    for (VzDbEntity* source : {static_cast<VzDbEntity*>(line), static_cast<VzDbEntity*>(circle)})
        source->flags |= kEntNoErase;
    const size_t records = drawing->undo.Records().Count();
    const CGePoint onLine{5, 0};
    EXPECT_FALSE(model->BreakEntity(line, &onLine, 1, 0.1));
    const CGePoint onCircle[] = {{4, 20}, {-4, 20}};
    EXPECT_FALSE(model->BreakEntity(circle, onCircle, 2, 0.1));
    EXPECT_FALSE(line->IsErased());
    EXPECT_FALSE(circle->IsErased());
    EXPECT_TRUE(EntitiesAfter(circle).empty());
    EXPECT_EQ(drawing->undo.Records().Count(), records);
    // The next entity takes the id the refused pieces were given back.
    VzDbLine* next = model->AddLine({0, 0}, {1, 1});
    // Keys are handed out in sequence and the circle was the last entity made, so a gap here would
    // mean that a refused break had used up a key.
    EXPECT_EQ(next->key, circle->key + 1);
}

// A refused break opens no undo group, so the redo history stays.
TEST_F(BreakTest, ARefusedBreakKeepsTheRedoHistory) {
    // Adding a line and undoing it leaves one step that can be redone. Had the refused break
    // opened a group, that step would be dropped and the Redo at the end would fail.
    drawing->undo.BeginGroup();
    VzDbLine* line = model->AddLine({0, 0}, {10, 0});
    drawing->undo.EndGroup();
    ASSERT_TRUE(drawing->undo.Undo(model));
    VzDbLine* other = model->AddLine({0, 5}, {10, 5});
    other->flags |= kEntNoErase;
    const CGePoint p{5, 5};
    EXPECT_FALSE(model->BreakEntity(other, &p, 1, 0.1));
    EXPECT_TRUE(drawing->undo.Redo(model));
    EXPECT_FALSE(line->IsErased());
}

}  // namespace
