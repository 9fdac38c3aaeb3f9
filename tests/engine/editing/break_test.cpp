// Breaking entities at points: the pieces against shapely's view of the source's outline, the cases where
// nothing may be cut, the pieces' properties, and one undo step that gives back the source's file record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "break_shapely.h"
#include "database/undo.h"
#include "engine/database/drawing_file_fixture.h"
#include "engine/database/entity_records.h"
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

bool Same(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-12; }

std::string PolylineExpr(const std::vector<PV>& v, bool closed) {
    std::string s = "P([";
    for (const PV& p : v)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "," + PyNum(p.bulge) + "),";
    return s + "]," + (closed ? "True" : "False") + ")";
}

// The outline expression of a piece or source as it now is.
std::string OutlineOf(const VzDbEntity& e) {
    if (e.type == kEntTypeLine) {
        const CGeLine& s = static_cast<const VzDbLine&>(e).seg;
        return "L(" + PyNum(s.x1) + "," + PyNum(s.y1) + "," + PyNum(s.x2) + "," + PyNum(s.y2) + ")";
    }
    if (e.type == kEntTypePolyline) {
        const auto& pl = static_cast<const VzDbPolyline&>(e);
        std::vector<PV> v;
        for (const VzVertex* x = pl.FirstVertex(); x; x = static_cast<const VzVertex*>(x->GetNextItem()))
            v.push_back({x->x, x->y, x->bulge});
        return PolylineExpr(v, pl.IsClosed());
    }
    ADD_FAILURE() << "no outline for type " << e.type;
    return "[]";
}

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
        pl->SetClosed(closed);
        pl->Update();
        return pl;
    }

protected:
    // The live entities after `after` in the block's order (every entity when null).
    std::vector<VzDbEntity*> EntitiesAfter(const VzDbEntity* after) const {
        std::vector<VzDbEntity*> out;
        VzDbEntity* e = after ? model->NextEntity(const_cast<VzDbEntity*>(after)) : model->FirstEntity();
        for (; e; e = model->NextEntity(e))
            if (!e->IsErased())
                out.push_back(e);
        return out;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* model = nullptr;
};

// One row of the table: how to make the source, its outline expression, the points, the tolerance and the
// number of pieces it must give (0: not broken).
struct BreakRow {
    const char* name;
    std::function<VzDbEntity*(BreakTest&, VzDbBlock&)> make;
    bool closed;
    std::vector<CGePoint> points;
    double tolerance;
    size_t pieces;
    double within;  // how near shapely's measures must come
};

const std::vector<PV> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
const std::vector<PV> kBulged{{0, 0, 0.5}, {6, 0, 0}, {6, 5, -1.0}, {10, 5, 0}};
const std::vector<PV> kConcave{{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {4, 2, 0}, {0, 6, 0}};

std::vector<BreakRow> Rows() {
    auto line = [](double x1, double y1, double x2, double y2) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* { return b.AddLine({x1, y1}, {x2, y2}); };
    };
    auto pline = [](const std::vector<PV>& v, bool closed) {
        return [=](BreakTest& t, VzDbBlock&) -> VzDbEntity* { return t.AddPolyline(v, closed); };
    };
    auto rect = [](double cx, double cy, double w, double h, double angle, double corner) {
        return [=](BreakTest&, VzDbBlock& b) -> VzDbEntity* { return b.AddRect({cx, cy}, w, h, angle, corner, 0); };
    };
    return {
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
        for (const CGeVertex* x = path.First(); x; x = x->Next())
            v.push_back({x->x, x->y, 0.0});
        return PolylineExpr(v, false);
    }
    return OutlineOf(e);
}

TEST_F(BreakTest, PiecesFollowTheSourceAsShapelySeesIt) {
    std::vector<BreakCheck> checks;
    std::vector<const BreakRow*> rows;
    const std::vector<BreakRow> table = Rows();
    for (const BreakRow& row : table) {
        SCOPED_TRACE(row.name);
        VzDbEntity* source = row.make(*this, *model);
        ASSERT_NE(source, nullptr);
        BreakCheck check{SourceOutline(*source), row.closed, {}, row.points, row.tolerance};
        const bool broken = model->BreakEntity(source, row.points.data(), row.points.size(), row.tolerance);
        EXPECT_EQ(broken, row.pieces > 0);
        const std::vector<VzDbEntity*> pieces = EntitiesAfter(source);
        EXPECT_EQ(pieces.size(), row.pieces);
        EXPECT_EQ(source->IsErased(), broken);
        if (!broken)
            continue;
        for (const VzDbEntity* p : pieces) {
            EXPECT_EQ(p->type, source->type == kEntTypeLine ? kEntTypeLine : kEntTypePolyline);
            check.pieces.push_back(OutlineOf(*p));
        }
        checks.push_back(std::move(check));
        rows.push_back(&row);
    }
    const std::vector<BreakMeasures> measures = MeasureBreaks(checks);
    ASSERT_EQ(measures.size(), checks.size()) << "python with shapely did not answer";
    for (size_t i = 0; i < measures.size(); ++i) {
        const BreakMeasures& m = measures[i];
        const double within = rows[i]->within;
        SCOPED_TRACE(rows[i]->name);
        EXPECT_NEAR(m.piecesLength, m.sourceLength, within * std::max(1.0, m.sourceLength));
        EXPECT_LT(m.hausdorff, within + 1e-12);
        EXPECT_LT(m.cutToEnd, within + 1e-12);
        EXPECT_LT(m.endToCut, within + 1e-12);
        EXPECT_LT(m.overlap, within * std::max(1.0, m.sourceLength));
    }
}

TEST_F(BreakTest, ClosedPolylinePieceAcrossItsStartPassesTheFirstVertex) {
    VzDbPolyline* ring = AddPolyline(kSquare, true);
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
        if (row.pieces == 0)
            continue;
        SCOPED_TRACE(row.name);
        drawing = NewDrawing();
        model = drawing->ModelSpace();
        VzDbEntity* source = row.make(*this, *model);
        ASSERT_NE(source, nullptr);
        source->color = 3;
        Settle(*drawing);
        drawing->undo.Clear();
        const BlockState before = StateOf(*model);
        ASSERT_TRUE(model->BreakEntity(source, row.points.data(), row.points.size(), row.tolerance));
        Settle(*drawing);
        const BlockState after = StateOf(*model);
        EXPECT_EQ(after.records.size(), row.pieces);
        ASSERT_TRUE(drawing->undo.Undo(model));
        Settle(*drawing);
        ExpectSameState(StateOf(*model), before, "after undo");
        ASSERT_TRUE(drawing->undo.Redo(model));
        Settle(*drawing);
        ExpectSameState(StateOf(*model), after, "after redo");
        ASSERT_TRUE(drawing->undo.Undo(model));
        Settle(*drawing);
        ExpectSameState(StateOf(*model), before, "after the second undo");
    }
}

TEST_F(BreakTest, NothingChangesWithoutAPointOnTheEntity) {
    VzDbLine* line = model->AddLine({0, 0}, {10, 0});
    drawing->undo.Clear();
    const CGePoint off[] = {{5, 3}, {std::nan(""), 0}, {20, 0}};
    EXPECT_FALSE(model->BreakEntity(line, off, 3, 0.1));
    EXPECT_FALSE(model->BreakEntity(line, off, 0, 0.1));
    EXPECT_FALSE(model->BreakEntity(nullptr, off, 1, 0.1));
    EXPECT_FALSE(model->BreakEntity(line, nullptr, 1, 0.1));
    const CGePoint on{5, 0};
    EXPECT_FALSE(model->BreakEntity(line, &on, 1, std::nan("")));
    EXPECT_EQ(drawing->undo.Records().Count(), 0u) << "no undo group for a break that finds no point";
    EXPECT_FALSE(line->IsErased());
    EXPECT_EQ(EntitiesAfter(nullptr).size(), 1u);
}

}  // namespace
