// The undo records the creators leave in an open undo group: direct creators one add-entity record,
// notifying creators two (the announcement's and their own), unrecorded creators none; the
// skip-announcement flag of a block swallows one announcement.

#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"

namespace {

// Runs the creators inside an open undo group and counts the add-entity records that name the
// returned entity. A table gives the expected count per creator, and further tests cover the
// closed group, the block's EditMark flag, and polylines and beziers whose second record comes
// only when they are ended. Vertices added without a polyline handle go to a shared stage that a
// later creator uses or empties, so the order of calls matters.
class CreateProtocolTest : public ApiTest {};

struct Case {
    const char* name;
    // Takes the block handle; a std::function because the clone case has to capture the fixture to
    // reach its source line.
    std::function<HANDLE(HANDLE)> create;
    size_t records;
};

}  // namespace

TEST_F(CreateProtocolTest, EachCreatorLeavesItsNumberOfAddRecords) {
    // Nothing is created while the table is built; each function runs later, inside its own group.
    const std::vector<Case> cases = {
        {"line", [](HANDLE b) { return vzBlockAddLine(b, 0, 0, 1, 1); }, 1},
        {"line dir", [](HANDLE b) { return vzBlockAddLineDir(b, 0, 0, 1, 1); }, 1},
        {"circle", [](HANDLE b) { return vzBlockAddCircle(b, 0, 0, 1, 1); }, 1},
        {"arc", [](HANDLE b) { return vzBlockAddArc(b, 0, 0, 1, 0.5, -2); }, 2},
        {"arc 3p", [](HANDLE b) { return vzBlockAddArc3P(b, 1, 0, 0, 1, -1, 0); }, 2},
        {"point", [](HANDLE b) { return vzBlockAddPoint(b, 0, 0); }, 2},
        {"mtext", [](HANDLE b) { return vzBlockAddMText(b, u"a\\Pb", 0, 0, 10, 4, 0.5, 2, 1); }, 2},
        {"point2", [](HANDLE b) { return vzBlockAddPoint2(b, 0, 0, 1, 2); }, 2},
        {"point3d", [](HANDLE b) { return vzBlockAddPoint3d(b, 0, 0, 3); }, 1},
        {"xline", [](HANDLE b) { return vzBlockAddXline(b, 0, 0, 1, 0); }, 2},
        {"xline2p", [](HANDLE b) { return vzBlockAddXline2P(b, 0, 0, 1, 1, 1); }, 2},
        {"rect", [](HANDLE b) { return vzBlockAddRect(b, 0, 0, 2, 1, 0, 1); }, 2},
        {"rect2", [](HANDLE b) { return vzBlockAddRect2(b, 0, 0, 2, 1, 0.2, 0); }, 2},
        {"spiral", [](HANDLE b) { return vzBlockAddSpiral(b, 0, 0, 5, 3, 0, 1); }, 2},
        {"ellipse", [](HANDLE b) { return vzBlockAddEllipse(b, 0, 0, 3, 1, 0, 0, 0); }, 2},
        {"empty polyline", [](HANDLE b) { return vzBlockAddPolyline(b, 0, 0, 0); }, 1},
        {"regular polygon", [](HANDLE b) { return vzBlockAddRPolygon(b, 5, 0, 0, 1, 0, 1, 0); }, 1},
        {"bezier", [](HANDLE b) { return vzBlockAddBezier(b); }, 1},
        {"face", [](HANDLE b) { return vzBlockAddFace(b, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, 1},
        {"face4", [](HANDLE b) { return vzBlockAddFace4(b, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0); }, 1},
        {"mline", [](HANDLE b) { return vzBlockAddMline(b, 0, 0); }, 0},
        {"road plan", [](HANDLE b) { return vzBlockAddRPlan(b); }, 0},
        {"shape", [](HANDLE b) { return vzBlockAddShape(b); }, 0},
        {"clone", [this](HANDLE b) { return vzBlockAddClone(b, line); }, 1},
        {"fillet arc",
         [](HANDLE b) {
             // The two lines are added in the same group and leave records of their own, but only
             // those naming the returned arc are counted.
             HANDLE first = vzBlockAddLine(b, 10, 0, 20, 0);
             HANDLE second = vzBlockAddLine(b, 20, 0, 20, 10);
             return vzBlockAddFillet(b, first, second, 1);
         },
         2},
        {"staged polyline",
         [](HANDLE b) {
             // With no polyline handle the vertices are staged, and the creator that follows takes
             // them. That makes the difference between this case with 2 records and the empty
             // polyline with 1.
             vzPlineAddVer(nullptr, nullptr, 0, 0);
             vzPlineAddVer(nullptr, nullptr, 1, 0);
             return vzBlockAddPolyline(b, 0, 0, 0);
         },
         2},
        {"spline",
         [](HANDLE b) {
             vzPlineAddVer(nullptr, nullptr, 0, 0);
             vzPlineAddVer(nullptr, nullptr, 1, 1);
             vzPlineAddVer(nullptr, nullptr, 2, 0);
             return vzBlockAddSpline(b, 0, 0);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing->undo.BeginGroup();
        // Without this check the creators expected to leave 0 records would pass even if no group
        // were open.
        ASSERT_TRUE(drawing->undo.IsCollecting());
        HANDLE e = c.create(ms);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(AddRecords(e), c.records);
        drawing->undo.EndGroup();
    }
}

TEST_F(CreateProtocolTest, NoRecordWithoutAnOpenGroup) {
    HANDLE p = vzBlockAddPoint(ms, 1, 1);
    HANDLE l = vzBlockAddLine(ms, 0, 0, 1, 1);
    EXPECT_EQ(AddRecords(p), 0u);
    EXPECT_EQ(AddRecords(l), 0u);
}

TEST_F(CreateProtocolTest, SkipAnnouncementFlagIsConsumedOnce) {
    drawing->undo.BeginGroup();
    ms->EditMark = true;
    HANDLE first = vzBlockAddPoint(ms, 0, 0);
    EXPECT_FALSE(ms->EditMark);
    EXPECT_EQ(AddRecords(first), 1u);  // only the creator's own record
    // The first announcement used the flag up, so this point is back to two records.
    HANDLE second = vzBlockAddPoint(ms, 1, 0);
    EXPECT_EQ(AddRecords(second), 2u);
    // Direct creators leave the flag alone.
    ms->EditMark = true;
    vzBlockAddLine(ms, 0, 0, 1, 1);
    EXPECT_TRUE(ms->EditMark);
}

TEST_F(CreateProtocolTest, PolylineEndAnnouncesTheEmptyForm) {
    drawing->undo.BeginGroup();
    HANDLE pl = vzBlockAddPolyline(ms, 0, 0, 0);
    // Counts records of every kind, so a vertex record would show as well as an add-entity one.
    const size_t before = drawing->undo.Records().Count();
    EXPECT_EQ(AddRecords(pl), 1u);
    vzPlineAddVer(pl, nullptr, 0, 0);
    vzPlineAddVer(pl, nullptr, 3, 4);
    // Vertices of a polyline waiting for its end record nothing of their own.
    EXPECT_EQ(drawing->undo.Records().Count(), before);
    EXPECT_EQ(vzPlineEnd(pl), 1);
    EXPECT_EQ(AddRecords(pl), 2u);
    // Ending again still answers 1 but adds no further record, so the announcement is made once.
    EXPECT_EQ(vzPlineEnd(pl), 1);
    EXPECT_EQ(AddRecords(pl), 2u);
    HANDLE bz = vzBlockAddBezier(ms);
    EXPECT_EQ(AddRecords(bz), 1u);
    EXPECT_EQ(vzBezierEnd(bz), 1);
    EXPECT_EQ(AddRecords(bz), 2u);
}

// The vertex staged first must not end up in the polygon: the stage is empty afterwards and the
// polygon has just its own 4 vertices.
TEST_F(CreateProtocolTest, RegularPolygonVerticesAndStage) {
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    auto* pl = static_cast<VzDbPolyline*>(vzBlockAddRPolygon(ms, 4, 0, 0, 1, 0, 0, 0));
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(ApiCreateState().Stage().VertexCount(), 0);
    ASSERT_EQ(pl->VertexCount(), 4);
    // With these arguments the size 1 reaches the middle of each side, so the corners lie at a
    // distance of √2. They run counter-clockwise from the upper right.
    const double expected[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    int k = 0;
    // The vertex count asserted above keeps k within the four expected rows.
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next(), ++k) {
        EXPECT_NEAR(v->x, expected[k][0], 1e-12);
        EXPECT_NEAR(v->y, expected[k][1], 1e-12);
    }
    EXPECT_TRUE(pl->IsClosed());
    // Two sides are too few for a polygon, yet the call is not refused: it gives a closed polyline
    // without vertices.
    auto* none = static_cast<VzDbPolyline*>(vzBlockAddRPolygon(ms, 2, 0, 0, 1, 0, 0, 0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->VertexCount(), 0);
    EXPECT_TRUE(none->IsClosed());
}
