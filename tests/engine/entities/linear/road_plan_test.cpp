// The road plan entity: defaults and file record, vertex editing with its validity rules, the geometry
// record, properties, and undo and redo of its setters, grip moves and transforms.

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "database/prop_item.h"
#include "database/value_text.h"
#include "record_test_bytes.h"
#include "road_plan_test_support.h"

namespace road_test {
namespace {

using std::numbers::pi;

// The two size checks fix the record layout. An empty plan adds 4 bytes of flags, 1 mark byte, 8
// bytes of mark size and a 4-byte count, 17 in all; each vertex adds 40 bytes, the room of five
// doubles. Changing either number changes the file format.
TEST_F(RoadPlanTest, NewRoadPlanAndItsFileRecord) {
    VzDbRPlan* r = model->NewRPlan();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, kEntTypeRPlan);
    EXPECT_EQ(std::u16string(r->GetTypeName()), u"Road Plan");
    EXPECT_EQ(r->VertexCount(), 0);
    EXPECT_TRUE(r->MarkArcs());
    EXPECT_EQ(r->MarkSize(), 15.0);
    EXPECT_EQ(r->rplanFlags, 0u);
    EXPECT_EQ(r->GetCurrentIndex(), -1);
    const WrittenRecord empty = WriteRecord(*r);
    EXPECT_EQ(empty.bytes.size(), empty.baseSize + 4 + 1 + 8 + 4);

    VzDbRPlan* full = Plan({{1, 2}, {100, 0.5, 50, 20, 10}, {100.25, 100}});
    // The highest and lowest bits are both set, so a flags value that is narrowed or masked on its
    // way through the file would show.
    full->rplanFlags = 0x80000001u;
    full->SetMarkArcs(false);
    // Two thirds has no finite binary form, so the exact comparison after reading holds only if
    // the size is stored with the full precision of a double.
    full->SetMarkSize(2.0 / 3.0);
    const WrittenRecord w = WriteRecord(*full);
    EXPECT_EQ(w.bytes.size(), w.baseSize + 17 + 3 * 40);

    // Create is used here instead of NewRPlan, and the test deletes the plan itself at the end.
    VzDbRPlan* back = VzDbRPlan::Create(model);
    ASSERT_TRUE(ReadRecord(*back, w.bytes));
    // StateOf also compares chainages and tangents, which are computed values. The alignment has
    // to be worked out from the vertices just read before the two plans can be equal.
    back->Update();
    EXPECT_EQ(back->rplanFlags, 0x80000001u);
    EXPECT_FALSE(back->MarkArcs());
    EXPECT_EQ(back->MarkSize(), 2.0 / 3.0);
    EXPECT_EQ(StateOf(*back), StateOf(*full));
    // A new plan has no current vertex (-1). After reading three vertices the last one, index 2,
    // is current.
    EXPECT_EQ(back->GetCurrentIndex(), 2);
    // The road plan's part reads back and writes again byte for byte (the common part is the base's).
    const WrittenRecord again = WriteRecord(*back);
    // Each side skips its own baseSize, so the comparison starts at the flags even if the two
    // common parts differ in length.
    EXPECT_EQ(std::vector<uint8_t>(again.bytes.begin() + again.baseSize, again.bytes.end()),
              std::vector<uint8_t>(w.bytes.begin() + w.baseSize, w.bytes.end()));
    delete back;
}

// Each case must fail with both the false result and the error flag. Afterwards two odd but
// complete records must still be read, which separates damage from values that are merely put
// right.
TEST_F(RoadPlanTest, DamagedRecordsAreRefusedWithoutReadingPastThem) {
    VzDbRPlan* full = Plan({{1, 2}, {100, 0.5, 50}, {100.25, 100}});
    const WrittenRecord w = WriteRecord(*full);
    // The count follows 4 bytes of flags, 1 mark byte and 8 bytes of mark size: 4 + 1 + 8 = 13.
    const size_t countAt = w.baseSize + 13;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The count is 3, lowest byte first. Writing 4 claims one vertex more than the bytes hold;
    // 0x7f in the top byte gives 2130706435, and 0xff makes the number negative. Cutting 12 bytes
    // leaves 28 of the last vertex's 40, and cutting at countAt + 2 leaves half a count.
    const Case cases[] = {
        {"count larger than the rest", [&](std::vector<uint8_t>& b) { b[countAt] = 4; }},
        {"huge count", [&](std::vector<uint8_t>& b) { b[countAt + 3] = 0x7f; }},
        {"negative count", [&](std::vector<uint8_t>& b) { b[countAt + 3] = 0xff; }},
        {"cut in a vertex", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 12); }},
        {"cut before the count", [&](std::vector<uint8_t>& b) { b.resize(countAt + 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage works on a fresh copy, so one case does not carry over into the next.
        std::vector<uint8_t> bytes = w.bytes;
        c.damage(bytes);
        VzDbRPlan* r = VzDbRPlan::Create(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(*r, bytes, 0, &error));
        EXPECT_TRUE(error);
        delete r;
    }
    // A NaN coordinate reads as 0; a non-zero mark byte as 1.
    std::vector<uint8_t> bytes = w.bytes;
    const double nan = std::nan("");
    // The first vertex starts right after the 4 count bytes with its x. That x was 1 in the
    // source, so the 0 expected below cannot be the old value.
    std::memcpy(&bytes[countAt + 4], &nan, sizeof nan);
    // The mark byte lies directly behind the 4 flag bytes.
    bytes[w.baseSize + 4] = 7;
    VzDbRPlan* r = VzDbRPlan::Create(model);
    ASSERT_TRUE(ReadRecord(*r, bytes));
    EXPECT_EQ(r->FirstVertex()->x, 0.0);
    EXPECT_TRUE(r->MarkArcs());
    delete r;
}

TEST_F(RoadPlanTest, VertexEditingKeepsTheAlignmentValid) {
    // SetCurve: refused at the ends, when the transitions do not fit, when a tangent does not fit on its
    // straight; R = 0 removes a curve.
    VzDbRPlan* r = Plan({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    VzRPlanRec* v1 = r->VertexAt(1);
    VzRPlanRec* v2 = r->VertexAt(2);
    // The refused calls below are compared with this snapshot exactly: a refusal must leave the
    // stored curve values and the computed alignment untouched.
    const auto before = StateOf(*r);
    EXPECT_FALSE(r->SetCurve(r->FirstVertex(), 50, 0, 0));
    EXPECT_FALSE(r->SetCurve(r->LastVertex(), 50, 0, 0));
    // The corner turns by 90 degrees, 1.571 rad. With the usual transition angle L / 2R each
    // transition takes 80 / 100 = 0.8 rad, so the two need 1.6 and leave nothing for the arc.
    EXPECT_FALSE(r->SetCurve(v1, 50, 80, 80));
    EXPECT_FALSE(r->SetCurve(v1, 120, 0, 0));  // T = 120 > 100
    EXPECT_FALSE(r->SetCurve(v1, 50, std::nan(""), 0));
    EXPECT_EQ(StateOf(*r), before);
    ASSERT_TRUE(r->SetCurve(v1, 50, 0, 0));
    // The three straights add up to 300. The curve takes a tangent of 50 from two of them and puts
    // in a quarter circle of 50 * pi / 2 = 25 pi.
    EXPECT_NEAR(r->TotalLength(), 200 + 25 * pi, 1e-9);
    // The straight between the two corners is 100 long, 50 of it taken by v1's curve.
    EXPECT_FALSE(r->SetCurve(v2, 60, 0, 0));
    // A tangent of 45 next to v1's 50 uses 95 of the 100, so this one fits.
    ASSERT_TRUE(r->SetCurve(v2, 45, 0, 0));
    EXPECT_TRUE(r->IsValid());
    ASSERT_TRUE(r->SetCurve(v2, 0, 0, 0));
    EXPECT_EQ(v2->curve.radius, 0.0);
    EXPECT_NEAR(r->TotalLength(), 200 + 25 * pi, 1e-9);

    // MoveVertex: a move that makes the curves overlap is undone; MoveGrip still answers true.
    const CGePoint old = v2->Point();
    EXPECT_TRUE(r->SetCurve(v2, 45, 0, 0));
    // The move shortens the straight between the corners to 60. v1 still needs 50 of it and v2,
    // now turning by about 68 degrees, about 30.5, so the curves would overlap.
    EXPECT_FALSE(r->MoveVertex(v2, CGePoint{100, 60}));
    EXPECT_EQ(v2->x, old.x);
    EXPECT_EQ(v2->y, old.y);
    EXPECT_TRUE(r->IsValid());
    // The answer of MoveGrip tells that the grip exists, not that the vertex moved: y stays the
    // same here, while index 4 of a plan with four vertices answers false.
    EXPECT_TRUE(r->MoveGrip(2, CGePoint{100, 60}));
    EXPECT_EQ(v2->y, old.y);
    EXPECT_FALSE(r->MoveGrip(4, CGePoint{0, 0}));
    EXPECT_TRUE(r->MoveVertex(v2, CGePoint{110, 120}));
    EXPECT_TRUE(r->IsValid());

    // DeleteVertex: the curve that no longer fits loses its values; the current vertex moves back.
    VzDbRPlan* d = Plan({{0, 0}, {100, 0, 50}, {100, 100}, {0, 20}});
    ASSERT_TRUE(d->IsValid());
    ASSERT_TRUE(d->SetCurrentVertex(2));
    // Without (100, 100) the bend turns by about 169 degrees. A radius of 50 would need a tangent
    // of about 505 on straights of about 100, so the deletion succeeds and the curve is dropped.
    ASSERT_TRUE(d->DeleteVertex(d->VertexAt(2)));  // (100, 0) now turns sharply back towards (0, 20)
    EXPECT_EQ(d->VertexCount(), 3);
    EXPECT_EQ(d->GetCurrentIndex(), 1);
    EXPECT_TRUE(d->IsValid());
    const VzRPlanRec* bend = d->VertexAt(1);
    EXPECT_EQ(bend->radius, 0.0);
    EXPECT_EQ(bend->curve.tangent1, 0.0);
    // With the curve gone the length is that of the two straights, 100 + 101.98.
    EXPECT_NEAR(d->TotalLength(), 100 + std::hypot(100, 20), 1e-9);
    // Deleting the middle of three leaves a straight plan; the only vertex and foreign ones stay.
    VzDbRPlan* three = Plan({{0, 0}, {50, 50}, {100, 0}});
    ASSERT_TRUE(three->DeleteVertex(three->VertexAt(1)));
    EXPECT_NEAR(three->TotalLength(), 100.0, 1e-12);
    // The vertex belongs to plan d, so three must refuse it and keep its own two.
    EXPECT_FALSE(three->DeleteVertex(d->FirstVertex()));
    ASSERT_TRUE(three->DeleteVertex(three->FirstVertex()));
    EXPECT_FALSE(three->DeleteVertex(three->FirstVertex()));
    EXPECT_EQ(three->VertexCount(), 1);
}

TEST_F(RoadPlanTest, GeometryRecordTooLargeForTheBufferGoesToTheOverflowBlock) {
    VzDbRPlan* r = Plan({{0, 0}, {100, 0, 50, 10, 10}, {100, 100}});
    const auto before = StateOf(*r);
    // One byte less than the record needs is enough to force the overflow path. The 0xAB filling
    // shows whether part of the record was written all the same.
    std::vector<uint8_t> small(r->GetGeomSize() - 1, 0xAB);
    ASSERT_TRUE(r->GetGeom(small.data(), small.size()));
    for (uint8_t b : small)
        ASSERT_EQ(b, 0xAB);  // the caller's buffer is left alone
    r->Move(CGePoint{5, 5});
    r->Update();
    ASSERT_NE(StateOf(*r), before);
    // The caller's buffer still holds only the filling, so the old state has to come from the
    // overflow block. The test calls no Update before comparing, so the computed values must be
    // back as well.
    ASSERT_TRUE(r->SetGeom(small.data(), small.size()));
    EXPECT_EQ(StateOf(*r), before);
    // A record for fewer vertices restores only those it holds.
    std::vector<uint8_t> one(VzDbRPlan::kGeomVertexSize);
    ASSERT_TRUE(r->GetGeom(one.data(), one.size()));  // overflow again, the whole record
    // A waiting overflow block is used whatever buffer is passed, even none. It serves one call:
    // the two calls after this one answer false.
    EXPECT_TRUE(r->SetGeom(nullptr, 0));
    EXPECT_FALSE(r->SetGeom(one.data(), one.size()));
    EXPECT_FALSE(r->SetGeom(nullptr, 0));
}

TEST_F(RoadPlanTest, PropertiesOfTheRoadPlanAndItsCurrentVertex) {
    // A vertex turning right by 30 degrees.
    const double a = -pi / 6;
    VzDbRPlan* r = Plan({{-100, 0}, {0, 0, 200, 30, 30}, {100 * std::cos(a), 100 * std::sin(a)}});
    ASSERT_TRUE(r->SetCurrentVertex(1));
    // GetProp answers through this shared exchange object; its own result only tells whether the
    // property was handled.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(r->GetProp(kPropRPlanTurnAngle));
    // The number is signed, negative for a right turn, while the text below gives the size of the
    // angle and names the side.
    EXPECT_NEAR(x.doubleValue, -pi / 6, 1e-12);
    std::u16string text;
    ASSERT_TRUE(r->GetPropText(kPropRPlanTurnAngle, text));
    EXPECT_EQ(text, FormatAngleText(&drawing, pi / 6) + u" Right");
    ASSERT_TRUE(r->GetProp(kPropRPlanDirection));
    // A direction is given from 0 up to a full turn, so -30 degrees appears as 330.
    EXPECT_NEAR(x.doubleValue, 2 * pi - pi / 6, 1e-12);
    ASSERT_TRUE(r->GetProp(kPropRPlanLineBefore));
    // The straight starts at chainage 0 and this is the first curve, so its length equals the
    // chainage at which the curve starts.
    EXPECT_NEAR(x.doubleValue, r->VertexAt(1)->startChainage, 1e-12);

    // At the first vertex the values that need a previous vertex answer 0; the vertex record leaves them.
    ASSERT_TRUE(r->SetCurrentVertex(0));
    // The 42 is a marker. If it is still there after a call, nothing was written; if it became 0,
    // the plan answered on purpose.
    x.doubleValue = 42.0;
    ASSERT_TRUE(r->GetProp(kPropRPlanLineBefore));
    EXPECT_EQ(x.doubleValue, 0.0);
    x.doubleValue = 42.0;
    ASSERT_TRUE(r->FirstVertex()->GetProp(kPropRPlanLineBefore));
    EXPECT_EQ(x.doubleValue, 42.0);
    ASSERT_TRUE(r->GetProp(kPropRPlanTurnAngle));
    EXPECT_EQ(x.doubleValue, 0.0);
    ASSERT_TRUE(r->GetPropText(kPropRPlanTurnAngle, text));
    EXPECT_EQ(text, FormatAngleText(&drawing, 0.0));

    // Rows, the index row and the texts of the road plan's own values.
    EXPECT_EQ(r->GetOwnPropRowCount(), 26);
    VzPropItem row;
    ASSERT_TRUE(r->GetPropRow(13, row));
    EXPECT_EQ(row.id, kPropRPlanArcLength);
    EXPECT_TRUE(row.readOnly);
    ASSERT_TRUE(r->GetPropRow(2, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_FALSE(r->GetPropRow(26, row));
    // True means that the property was handled. Index 7 is outside 0 to 2 and is ignored, so the
    // current vertex stays 0.
    EXPECT_TRUE(r->SetPropText(kPropRPlanCurrentIndex, u"7"));
    EXPECT_EQ(r->GetCurrentIndex(), 0);
    EXPECT_TRUE(r->SetPropText(kPropRPlanCurrentIndex, u"2"));
    EXPECT_EQ(r->GetCurrentIndex(), 2);
    ASSERT_TRUE(r->GetPropText(kPropRPlanVertexCount, text));
    EXPECT_EQ(text, u"3");
    EXPECT_TRUE(r->SetPropText(kPropRPlanMarkArcs, u"0"));
    ASSERT_TRUE(r->GetPropText(kPropRPlanMarkArcs, text));
    EXPECT_EQ(text, u"0");
    EXPECT_FALSE(r->SetPropText(kPropRPlanLength, u"5"));
    EXPECT_FALSE(r->PutProp(kPropRPlanVertexX, 5));
    // Without a current vertex the vertex values are not answered.
    VzDbRPlan* empty = Plan({});
    EXPECT_FALSE(empty->GetProp(kPropRPlanVertexX));
    EXPECT_FALSE(empty->GetPropText(kPropRPlanVertexX, text));
}

TEST_F(RoadPlanTest, SettersGripMovesAndTransformsUndoExactlyAndRedo) {
    struct Case {
        const char* name;
        std::function<void(VzDbRPlan&)> edit;
        int events;  // property events heard; -1: some
    };
    // One event is heard for each value that changes. A move changes x and y of four vertices, 8;
    // a scale adds the radius and two transitions of two curves, 6 more; the mirror leaves the
    // vertex on its line alone, 3 * 2. The refused grip would put two corners about 14 apart, too
    // close for their curves.
    const Case cases[] = {
        {"mark arcs", [](VzDbRPlan& r) { r.SetMarkArcs(false); }, 1},
        {"mark size", [](VzDbRPlan& r) { r.SetMarkSize(4.5); }, 1},
        {"grip", [](VzDbRPlan& r) { r.MoveGrip(1, CGePoint{402.5, -10}); }, 2},
        {"refused grip", [](VzDbRPlan& r) { r.MoveGrip(1, CGePoint{640, 290}); }, 0},
        {"move", [](VzDbRPlan& r) { r.Move(CGePoint{3.5, -2.25}); }, 8},
        {"rotate", [](VzDbRPlan& r) { r.Rotate(CGePoint{1, 2}, 0.7); }, 8},
        {"scale", [](VzDbRPlan& r) { r.Scale(CGePoint{-1, 3}, 2.5, 2.5); }, 8 + 6},
        {"stretch", [](VzDbRPlan& r) { r.Scale(CGePoint{0, 0}, 1.0, 3.0); }, -1},
        {"mirror", [](VzDbRPlan& r) { r.Mirror(0, 0, 1, 2); }, 6},  // (0, 0) lies on the mirror line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbRPlan* r = Plan({{0, 0}, {400, 0, 150, 40, 30}, {650, 300, 120, 25, 12.5}, {1000, 300}});
        ASSERT_TRUE(r->IsValid());
        const auto before = StateOf(*r);
        // The log is emptied after the plan is built, so the single undo step below is the edit
        // and not the creation.
        drawing.undo.Clear();
        drawing.undo.BeginGroup();
        c.edit(*r);
        drawing.undo.EndGroup();
        r->Update();
        if (c.events >= 0) {
            EXPECT_EQ(log.Of(VZ_EVENT_ENTPROP).size(), static_cast<size_t>(c.events));
        }
        EXPECT_TRUE(r->IsValid());
        const auto after = StateOf(*r);
        if (c.events == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_NE(after, before);
        // Undo and redo work on the stored values, so the alignment is computed again before the
        // state is taken.
        const auto replay = [&](bool redo) {
            EXPECT_TRUE(redo ? drawing.undo.Redo(model) : drawing.undo.Undo(model));
            r->Update();
            return StateOf(*r);
        };
        // The comparison is exact, without a tolerance. Rotating back by -0.7 would leave rounding
        // errors, so undo has to bring back the old values themselves. The second undo shows that
        // a redone step can be undone again.
        EXPECT_EQ(replay(false), before);
        EXPECT_EQ(replay(true), after);
        EXPECT_EQ(replay(false), before);
    }
}

// The plan is sampled at 41 equal parts of its length before and after the transform. Each old
// point, sent through the plain point formula of the case, must meet the new one, which checks
// arcs and transitions as well as vertices.
TEST_F(RoadPlanTest, TransformsCarryTheAlignmentAlong) {
    const std::vector<VertexSpec> spec = {{0, 0}, {400, 0, 150, 40, 30}, {650, 300, 120, 25, 12.5}, {1000, 300}};
    struct Case {
        const char* name;
        std::function<void(VzDbRPlan&)> edit;
        std::function<CGePoint(CGePoint)> map;
        double lengthFactor;
        bool mirrored;
    };
    // The map of the rotation captures these by reference, so they have to live as long as the
    // cases.
    const double ca = std::cos(0.7), sa = std::sin(0.7);
    const Case cases[] = {
        {"move", [](VzDbRPlan& r) { r.Move(CGePoint{3.5, -2.25}); },
         [](CGePoint p) { return CGePoint{p.x + 3.5, p.y - 2.25}; }, 1.0, false},
        {"rotate", [](VzDbRPlan& r) { r.Rotate(CGePoint{1, 2}, 0.7); },
         [&](CGePoint p) {
             return CGePoint{1 + (p.x - 1) * ca - (p.y - 2) * sa, 2 + (p.x - 1) * sa + (p.y - 2) * ca};
         }, 1.0, false},
        {"scale", [](VzDbRPlan& r) { r.Scale(CGePoint{-1, 3}, 2.5, 2.5); },
         [](CGePoint p) { return CGePoint{-1 + (p.x + 1) * 2.5, 3 + (p.y - 3) * 2.5}; }, 2.5, false},
        {"mirror", [](VzDbRPlan& r) { r.Mirror(0, 5, 10, 5); }, [](CGePoint p) { return CGePoint{p.x, 10 - p.y}; },
         1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan is built by hand because Plan takes an initializer list and the vertex table
        // here is a vector.
        VzDbRPlan* r = model->NewRPlan();
        for (const VertexSpec& v : spec)
            r->AddVertex(CGePoint{v.x, v.y}, v.r, v.l1, v.l2);
        r->Update();
        const double total = r->TotalLength();
        std::vector<CGePoint> points;
        std::vector<int> sides;
        for (int k = 0; k <= 40; ++k) {
            CGePoint p;
            double dir;
            int side;
            ASSERT_TRUE(r->GetPointAtDist(total * k / 40, p, dir, side));
            points.push_back(p);
            sides.push_back(side);
        }
        c.edit(*r);
        r->Update();
        ASSERT_TRUE(r->IsValid());
        EXPECT_NEAR(r->TotalLength(), total * c.lengthFactor, 1e-9 * total);
        for (int k = 0; k <= 40; ++k) {
            CGePoint p;
            double dir;
            int side;
            // The distance is a fraction of the new length. After scaling by 2.5 the same k
            // therefore still means the same place on the road.
            ASSERT_TRUE(r->GetPointAtDist(r->TotalLength() * k / 40, p, dir, side));
            const CGePoint expected = c.map(points[k]);
            EXPECT_NEAR(p.x, expected.x, 1e-7) << k;
            EXPECT_NEAR(p.y, expected.y, 1e-7) << k;
            // A mirror turns left bends into right ones, so the sign of the side changes; on a
            // straight 0 stays 0.
            EXPECT_EQ(side, c.mirrored ? -sides[k] : sides[k]) << k;
        }
    }
}

}  // namespace
}  // namespace road_test
