// What a host procedure hears of the arc's changes, undo and redo of them, the quiet block, and the
// property values, rows and texts.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "arc_test_support.h"
#include "database/drawing.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/qy_list.h"
#include "foundation/transform_chain.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Each row of the table runs one operation on a new arc inside its own undo group. The loop
// compares the events heard, the changed mark and the state, then checks that undo and redo
// restore the two snapshots exactly. A new operation on the arc needs only a new row.
TEST_F(ArcTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbArc&)>;
    // The events are the property ids expected, in the order in which they are heard. An empty
    // list states that the operation must leave the arc's state untouched.
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // These are centre x, centre y, radius, start angle and sweep. The sector has its own id,
    // 5250, and is not among them.
    const std::vector<int32_t> all = {5231, 5232, 5234, 5235, 5236};
    const Case cases[] = {
        {"centre x", [](VzDbArc& a) { a.SetCenterX(2); }, {5231}},
        {"centre y", [](VzDbArc& a) { a.SetCenterY(-2); }, {5232}},
        {"centre", [](VzDbArc& a) { a.SetCenter(CGePoint{3, 4}); }, {5231, 5232}},
        {"centre, one coordinate", [](VzDbArc& a) { a.SetCenter(CGePoint{1, 7}); }, {5232}},
        {"radius", [](VzDbArc& a) { a.SetRadius(2.5); }, {5234}},
        {"start angle", [](VzDbArc& a) { a.SetStartAngle(1); }, {5235}},
        {"start angle below 0", [](VzDbArc& a) { a.SetStartAngle(-pi / 2); }, {5235}},
        {"sweep", [](VzDbArc& a) { a.SetArcAngle(-2); }, {5236}},
        {"sweep over a turn", [](VzDbArc& a) { a.SetArcAngle(7); }, {5236}},
        {"sector", [](VzDbArc& a) { a.SetSector(true); }, {5250}},
        {"move", [](VzDbArc& a) { a.Move(CGePoint{1, -1}); }, {5231, 5232}},
        {"scale", [](VzDbArc& a) { a.Scale(CGePoint{0, 0}, 2, 2); }, {5231, 5232, 5234}},
        {"scale non-uniform", [](VzDbArc& a) { a.Scale(CGePoint{0, 0}, 2, 3); }, {5231, 5232, 5234}},
        {"scale mirroring", [](VzDbArc& a) { a.Scale(CGePoint{0, 0}, -2, 2); }, all},
        {"rotate", [](VzDbArc& a) { a.Rotate(CGePoint{0, 0}, pi / 3); }, {5231, 5232, 5235}},
        {"mirror", [](VzDbArc& a) { a.Mirror(0, 0, 0, 1); }, {5231, 5235, 5236}},
        {"start grip", [](VzDbArc& a) { a.MoveGrip(0, CGePoint{5, 1}); }, all},
        {"centre grip", [](VzDbArc& a) { a.MoveGrip(3, CGePoint{-4, 2}); }, {5231}},
        {"rotation grip", [](VzDbArc& a) { a.MoveGrip(4, CGePoint{1, 9}); }, {5235}},
        {"start direction grip", [](VzDbArc& a) { a.MoveGrip(5, CGePoint{1, 9}); }, {5235, 5236}},
        {"end direction grip", [](VzDbArc& a) { a.MoveGrip(6, CGePoint{-9, 2}); }, {5236}},
        {"radius grip", [](VzDbArc& a) { a.MoveGrip(7, CGePoint{1, -5}); }, {5234}},
        {"three points", [](VzDbArc& a) { a.Set3Points({0, 0}, {2, 2}, {4, 0}); }, all},
        {"start, end and radius", [](VzDbArc& a) { a.SetStartEndRadius({0, 0}, {4, 0}, 2, false, false); }, all},
        {"move the end", [](VzDbArc& a) { a.MoveNearestEnd(CGePoint{1, 8}); }, {5236}},
        {"move the start", [](VzDbArc& a) { a.MoveNearestEnd(CGePoint{10, 2}); }, {5235, 5236}},
        {"sweep put", [](VzDbArc& a) {
             // PutProp takes its value from the shared exchange and not from an argument, so the
             // value must be stored there first.
             EnginePropExchange().doubleValue = -1;
             a.PutProp(kPropArcSweep, kVzPropDouble);
         }, {5236}},
        {"radius text", [](VzDbArc& a) { a.SetPropText(kPropArcRadius, u"0.125"); }, {5234}},
        {"x text", [](VzDbArc& a) { a.SetPropText(kPropArcXCen, u"-17.5"); }, {5231}},
        {"sector text", [](VzDbArc& a) { a.SetPropText(kPropArcSector, u"1"); }, {5250}},
        // Nothing changes, nothing is heard.
        {"same centre", [](VzDbArc& a) { a.SetCenter(CGePoint{1, 2}); }, {}},
        {"same radius", [](VzDbArc& a) { EXPECT_TRUE(a.SetRadius(3)); }, {}},
        {"radius at the limit", [](VzDbArc& a) { EXPECT_FALSE(a.SetRadius(1e-6)); }, {}},
        {"radius NaN", [](VzDbArc& a) { EXPECT_FALSE(a.SetRadius(std::nan(""))); }, {}},
        {"start NaN", [](VzDbArc& a) { EXPECT_FALSE(a.SetStartAngle(std::nan(""))); }, {}},
        {"same sweep", [](VzDbArc& a) { EXPECT_FALSE(a.SetArcAngle(1)); }, {}},
        {"sweep too small", [](VzDbArc& a) { EXPECT_FALSE(a.SetArcAngle(5e-5)); }, {}},
        {"same sector", [](VzDbArc& a) { EXPECT_FALSE(a.SetSector(false)); }, {}},
        {"elevation", [](VzDbArc& a) { a.SetStartElevation(3); }, {}},
        {"move by nothing", [](VzDbArc& a) { a.Move(CGePoint{0, 0}); }, {}},
        {"scale by 1", [](VzDbArc& a) { a.Scale(CGePoint{5, 5}, 1, 1); }, {}},
        {"scale by 0", [](VzDbArc& a) { a.Scale(CGePoint{5, 5}, 0, 2); }, {}},
        {"rotate by 0", [](VzDbArc& a) { a.Rotate(CGePoint{5, 5}, 0); }, {}},
        {"grip onto the centre", [](VzDbArc& a) { EXPECT_FALSE(a.MoveGrip(6, CGePoint{1, 2})); }, {}},
        {"collinear points", [](VzDbArc& a) { EXPECT_FALSE(a.Set3Points({0, 0}, {1, 1}, {2, 2})); }, {}},
        {"end move to the centre", [](VzDbArc& a) { EXPECT_FALSE(a.MoveNearestEnd(CGePoint{1, 2})); }, {}},
    };
    // Only values that really differ are heard. Mirroring about the y axis takes the centre (1, 2)
    // to (-1, 2), so centre y is missing from that row. Moving the start to the direction of (10,
    // 2) sets the start angle to 0 and the sweep to 1.5, which keeps the end at 1.5 radians and
    // gives two events.
    for (const Case& c : cases) {
        // From (1 + 3 cos 0.5, 2 + 3 sin 0.5) counter-clockwise by 1 radian.
        VzDbArc* arc = Arc(1, 2, 3, 0.5, 1);
        const ArcState before = ArcState::Of(*arc);
        drawing.undo.BeginGroup();
        c.op(*arc);
        drawing.undo.EndGroup();
        const ArcState after = ArcState::Of(*arc);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // The changed mark must go together with the events: a call that alters nothing may not
        // mark the arc either.
        EXPECT_EQ(arc->IsChanged(), !c.events.empty()) << c.name;
        // The closed flag repeats the sector state in the entity's flags. It is compared here and
        // again after the undo, because a restored sector with a stale flag would leave the two at
        // odds.
        EXPECT_EQ((arc->flags & kEntClosed) != 0, arc->sector) << c.name;
        // A quiet row has no change to take back, so it ends here. It heard no property event, so
        // the next row does not need the log cleared at the end of the loop.
        if (c.events.empty()) {
            EXPECT_EQ(after, before) << c.name;
            continue;
        }
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        // The comparison is exact, without a tolerance. Undo has to put back the old numbers,
        // since reversing the operation, for example rotating back by pi / 3, could leave rounding
        // errors.
        EXPECT_EQ(ArcState::Of(*arc), before) << c.name;
        EXPECT_EQ((arc->flags & kEntClosed) != 0, arc->sector) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(ArcState::Of(*arc), after) << c.name;
        // Without this the events of this row would be counted again in the next one.
        log.events.clear();
    }
}

TEST_F(ArcTest, SettersStoreWhatTheyPromise) {
    VzDbArc* a = Arc(0, 0, 1, 0, 1);
    // A sweep beyond a full turn is reduced by 2 * pi with its sign kept: 7 becomes about 0.717
    // and -7 becomes about -0.717.
    EXPECT_TRUE(a->SetArcAngle(7));
    EXPECT_NEAR(a->sweep, 7 - 2 * pi, 1e-15);
    EXPECT_TRUE(a->SetArcAngle(-7));
    EXPECT_NEAR(a->sweep, -(7 - 2 * pi), 1e-15);
    // A sweep of 5e-5 is too small for an arc. The call reports false and the previous sweep stays
    // in place.
    EXPECT_FALSE(a->SetArcAngle(0.00005));
    EXPECT_NEAR(a->sweep, -(7 - 2 * pi), 1e-15);
    EXPECT_TRUE(a->SetStartAngle(-pi / 2));
    // A start angle below zero is brought into the range of one positive turn, here -pi / 2 + 2 *
    // pi. Unlike the sweep it carries no sense, so its sign may be dropped.
    EXPECT_DOUBLE_EQ(a->startAngle, 1.5 * pi);
    EXPECT_TRUE(a->SetSector(true));
    EXPECT_TRUE(a->flags & kEntClosed);
    EXPECT_TRUE(a->SetSector(false));
    EXPECT_FALSE(a->flags & kEntClosed);
}

TEST_F(ArcTest, TransformResults) {
    // Mirroring a counter-clockwise arc about the x axis gives a clockwise one from the mirrored start;
    // mirroring twice gives the arc back.
    VzDbArc* a = Arc(2, 3, 1, pi / 4, pi / 2);
    const CGePoint start = a->StartPoint();
    // The axis runs through (0, 0) and (1, 0). The centre goes from (2, 3) to (2, -3), and the
    // sweep must change sign for the arc to keep its start point as the mirrored start.
    a->Mirror(0, 0, 1, 0);
    EXPECT_LT(a->sweep, 0);
    EXPECT_NEAR(a->StartPoint().x, start.x, 1e-12);
    EXPECT_NEAR(a->StartPoint().y, -start.y, 1e-12);
    EXPECT_NEAR(a->cy, -3, 1e-12);
    a->Mirror(0, 0, 1, 0);
    ExpectArcNear(*a, ArcState{2, 3, 1, pi / 4, pi / 2, false}, 1e-12);

    VzDbArc* b = Arc(1, 0, 2, 0, pi / 2);
    // A quarter turn about the origin takes the centre (1, 0) to (0, 1) and adds pi / 2 to the
    // start angle. The sweep is not affected.
    b->Rotate(CGePoint{0, 0}, pi / 2);
    ExpectArcNear(*b, ArcState{0, 1, 2, pi / 2, pi / 2, false}, 1e-12);
    // The centre is scaled by both factors, from (0, 1) to (0, 3), while the radius becomes 2 * 2
    // = 4, so the result is still a circular arc.
    b->Scale(CGePoint{0, 0}, 2, 3);  // the smaller factor for the radius
    ExpectArcNear(*b, ArcState{0, 3, 4, pi / 2, pi / 2, false}, 1e-12);
    // A mirroring scale goes through the transformed points: the arc now runs clockwise.
    b->Scale(CGePoint{0, 0}, -1, 1);
    ExpectArcNear(*b, ArcState{0, 3, 4, pi / 2, -pi / 2, false}, 1e-12);
    // The end was at (-4, 3) and is mirrored to (4, 3). The start (0, 7) lies on the mirror axis
    // and stays.
    EXPECT_NEAR(b->EndPoint().x, 4, 1e-12);
}

TEST_F(ArcTest, TransformByChainGoesThroughThreeMappedPoints) {
    VzDbArc* a = Arc(0, 0, 1, 0, pi / 2);
    CQyList chain;
    EXPECT_FALSE(a->TransformByChain(&chain));  // an empty chain changes nothing
    // x' = 2x + 5, y' = 2y - 1 (a, b, c, d, e, f).
    chain.Append(new CAffineLink(2, 0, 0, 2, 5, -1));
    // The centre goes to (5, -1) and the radius doubles. The start (1, 0) is mapped to (7, -1) and
    // the end (0, 1) to (5, 1), which are again a quarter turn apart.
    ASSERT_TRUE(a->TransformByChain(&chain));
    ExpectArcNear(*a, ArcState{5, -1, 2, 0, pi / 2, false}, 1e-12);
    double d = 0;
    // The point is 4 away from the centre (5, -1), so the offset beyond radius 2 is 2. For (7,
    // -1), on the circle itself, the offset is 0 and the call returns false, so false here does
    // not leave the output unset.
    EXPECT_TRUE(a->RadialOffset(CGePoint{5, 3}, d));
    EXPECT_NEAR(d, 2, 1e-12);
    EXPECT_FALSE(a->RadialOffset(CGePoint{7, -1}, d));
    EXPECT_EQ(d, 0);
}

TEST_F(ArcTest, BuildersAndTheirRefusals) {
    VzDbArc* a = Arc(0, 0, 1, 0, 1);
    // The start point fixes the radius, 2. The end point gives only a direction, so (0, 5) need
    // not lie on the circle.
    ASSERT_TRUE(a->SetCenterStartEnd({0, 0}, {2, 0}, {0, 5}, false));
    ExpectArcNear(*a, ArcState{0, 0, 2, 0, pi / 2, false});
    // The last argument asks for the clockwise way. The same two directions then leave the
    // remaining three quarters of a turn, with a negative sweep.
    ASSERT_TRUE(a->SetCenterStartEnd({0, 0}, {2, 0}, {0, 5}, true));
    ExpectArcNear(*a, ArcState{0, 0, 2, 0, -1.5 * pi, false});
    // (5, 0) lies in the same direction as the start, which would make the sweep zero.
    EXPECT_FALSE(a->SetCenterStartEnd({0, 0}, {2, 0}, {5, 0}, false));  // no sweep
    ASSERT_TRUE(a->SetStartDirEnd({0, 0}, pi / 2, {2, 0}));  // leaving upwards, turning right
    ExpectArcNear(*a, ArcState{1, 0, 1, pi, -pi, false});
    // With a chord of 2 and an included angle of pi the chord is the diameter, so the radius is 1.
    // The absolute value leaves the sense open.
    ASSERT_TRUE(a->SetStartEndAngle({0, 0}, {2, 0}, pi));
    EXPECT_NEAR(a->radius, 1, 1e-12);
    EXPECT_NEAR(std::fabs(a->sweep), pi, 1e-12);
    EXPECT_FALSE(a->SetStartEndAngle({0, 0}, {0, 0}, pi));
    // The radius 5 is larger than half the chord, so a circle through both points exists. Equal
    // start and end points, tried last, have no chord to build on.
    ASSERT_TRUE(a->SetStartEndRadius({0, 0}, {2, 0}, 5, false, false));
    EXPECT_NEAR(a->radius, 5, 1e-12);
    EXPECT_NEAR(a->StartPoint().x, 0, 1e-12);
    EXPECT_NEAR(a->EndPoint().x, 2, 1e-12);
    EXPECT_FALSE(a->SetStartEndRadius({1, 1}, {1, 1}, 5, false, false));
}

TEST_F(ArcTest, QuietBlockChangesSilently) {
    VzDbArc* a = Arc(1, 2, 3, 0.5, 1);
    // With notifications off, the setters and transforms still change the arc but send no events
    // and leave it unmarked. The switch is turned back on before the checks.
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    EXPECT_TRUE(a->SetCenterX(5));
    EXPECT_TRUE(a->SetRadius(4));
    EXPECT_TRUE(a->SetArcAngle(2));
    EXPECT_TRUE(a->SetSector(true));
    a->SetCenter(CGePoint{7, 7});
    a->Move(CGePoint{1, 1});
    a->Scale(CGePoint{0, 0}, 2, 2);
    a->Rotate(CGePoint{0, 0}, 1);
    a->Mirror(0, 0, 1, 0);
    a->MoveGrip(0, CGePoint{0, 0});
    a->MoveNearestEnd(CGePoint{100, 100});
    drawing.undo.EndGroup();
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(a->IsChanged());
    // The closed flag belongs to the arc's state and not to its announcements, so it must follow
    // the sector in a quiet block too.
    EXPECT_TRUE(a->flags & kEntClosed);
    // The kind of a record is compared by its low 16 bits, so the mask is needed before looking
    // for property records, none of which may be written here.
    for (int32_t kind : RecordKinds(drawing.undo))
        EXPECT_NE(kind & 0xFFFF, kUndoEntProp);
}

TEST_F(ArcTest, EventsCarryOldAndNewValues) {
    VzDbArc* a = Arc(1, 2, 3, 0.5, 1);
    a->SetArcAngle(-1.5);
    a->SetSector(true);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].entity, a);
    // The first float is the old sweep and the second the new one. The sector's event names its
    // property id in the first integer.
    EXPECT_EQ(log.events[0].floats[0], 1);
    EXPECT_EQ(log.events[0].floats[1], -1.5);
    EXPECT_EQ(log.events[1].ints[0], kPropArcSector);
}

TEST_F(ArcTest, PropertyValuesRowsAndTexts) {
    VzDbArc* a = Arc(1, 2, 2, pi / 2, pi / 2);
    a->SetStartElevation(4);
    // The exchange is shared: GetProp leaves its result there and PutProp reads its input from
    // there. A value must therefore be used before the next call overwrites it.
    VzPropExchange& x = EnginePropExchange();
    struct Get {
        int32_t id;
        double value;
    };
    const double chord = 2 * std::sqrt(2.0);
    // This is the area between arc and chord, r * r * (sweep - sin(sweep)) / 2, with radius 2 and
    // sweep pi / 2, or about 1.14.
    const double area = 4 * (pi / 2 - 1) / 2;
    // The middle of the arc lies at 3 * pi / 4, where radius 2 gives an offset of sqrt(2) on each
    // axis, so the point is (1 - m, 2 + m).
    const double m = std::sqrt(2.0);
    for (const Get& g : {Get{5231, 1}, Get{5232, 2}, Get{5234, 2}, Get{5235, pi / 2}, Get{5236, pi / 2},
                         Get{5237, pi}, Get{5238, 1}, Get{5239, 4}, Get{5240, 4}, Get{5241, 1 - m},
                         Get{5242, 2 + m}, Get{5243, -1}, Get{5244, 2}, Get{5245, 0}, Get{5246, pi},
                         Get{5247, chord}, Get{5248, area}}) {
        ASSERT_TRUE(a->GetProp(g.id)) << g.id;
        EXPECT_NEAR(x.doubleValue, g.value, 1e-12) << g.id;
    }
    ASSERT_TRUE(a->GetProp(kPropArcCcw));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(a->GetProp(kPropArcSector));
    EXPECT_FALSE(x.boolValue);
    EXPECT_FALSE(a->GetProp(5233));
    EXPECT_FALSE(a->GetProp(5251));
    EXPECT_FALSE(a->PutProp(5237, kVzPropDouble));  // read-only
    EXPECT_NEAR(a->GetLength(), pi, 1e-12);
    ASSERT_TRUE(a->GetProp(kPropEntColor));  // common ids go to the base

    // Puts: the elevations are stored without an event, the bit follows them.
    x.doubleValue = 0;
    EXPECT_TRUE(a->PutProp(kPropArcZStart, kVzPropDouble));
    // The bit stands for an elevation other than zero at either end. The start went from 4 to 0
    // and the end was 0 already, so it is cleared. The end's -2.5 sets it again.
    EXPECT_FALSE(a->flags & VzDbArc::kFlagEndElevations);
    x.doubleValue = -2.5;
    EXPECT_TRUE(a->PutProp(kPropArcZEnd, kVzPropDouble));
    EXPECT_EQ(a->EndElevation(), -2.5f);
    EXPECT_TRUE(a->flags & VzDbArc::kFlagEndElevations);
    x.doubleValue = 1e-6;
    EXPECT_FALSE(a->PutProp(kPropArcRadius, kVzPropDouble));
    // Radius and sweep differ in what they report: a refused radius returns false, a refused sweep
    // returns true. A caller has to read the sweep back to know whether it was taken.
    x.doubleValue = 5e-5;
    EXPECT_TRUE(a->PutProp(kPropArcSweep, kVzPropDouble));  // true, though refused
    EXPECT_NEAR(a->sweep, pi / 2, 1e-15);
    log.events.clear();

    // Rows: heading, fourteen value rows, the sector choice last.
    EXPECT_EQ(a->GetOwnPropRowCount(), 15);
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(a->GetPropRow(0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    // The order is that of the rows shown, not of the ids. Row 0 is the heading, so row i is
    // checked against entry i - 1. The elevations and the middle point have values but no row.
    const int32_t ids[] = {5231, 5232, 5238, 5239, 5243, 5244, 5234, 5235, 5236, 5237, 5246, 5247, 5248, 5250};
    const bool readOnly[] = {false, false, true, true, true, true, false, false, false, true, true, true, true,
                             false};
    for (int i = 1; i <= 14; ++i) {
        ASSERT_TRUE(a->GetPropRow(i, row)) << i;
        EXPECT_EQ(row.id, ids[i - 1]) << i;
        EXPECT_EQ(row.readOnly != 0, readOnly[i - 1]) << i;
        EXPECT_EQ(row.editKind, i == 14 ? VZ_EDIT_TOGGLE : VZ_EDIT_VALUE) << i;
    }
    // The row still holds the last one read, the sector's toggle, and its third choice text is
    // empty.
    EXPECT_EQ(row.choiceText[2], u"");
    EXPECT_FALSE(a->GetPropRow(15, row));

    // Texts: lengths and angles as the drawing shows them, the sector as a number.
    std::u16string text;
    ASSERT_TRUE(a->GetPropText(kPropArcRadius, text));
    EXPECT_EQ(text, FormatLengthText(&drawing, 2));
    ASSERT_TRUE(a->GetPropText(kPropArcEndAngle, text));
    // The end angle is derived from the start angle and the sweep, pi / 2 + pi / 2 = pi.
    EXPECT_EQ(text, FormatAngleText(&drawing, pi));
    a->SetArcAngle(-pi / 2);
    ASSERT_TRUE(a->GetPropText(kPropArcSweep, text));
    // A sweep keeps its sign in the text, so it is formatted with the extra false argument that
    // the start and end angles do without.
    EXPECT_EQ(text, FormatAngleText(&drawing, -pi / 2, false));
    ASSERT_TRUE(a->GetPropText(kPropArcSector, text));
    EXPECT_EQ(text, u"0");
    // Having a value does not imply having a text: GetProp answers for both of these ids,
    // GetPropText for neither.
    EXPECT_FALSE(a->GetPropText(kPropArcZStart, text));
    EXPECT_FALSE(a->GetPropText(kPropArcCcw, text));
    // Angle texts read back as the drawing writes them.
    ASSERT_TRUE(a->SetPropText(kPropArcStartAngle, FormatAngleText(&drawing, 1.25)));
    EXPECT_NEAR(a->startAngle, 1.25, 1e-4);  // as precise as the text
    ASSERT_TRUE(a->SetPropText(kPropArcSweep, FormatAngleText(&drawing, 2.5, false)));
    EXPECT_NEAR(a->sweep, 2.5, 1e-4);
    // The length is derived from radius and sweep and cannot be set by text either. The id 5233 is
    // not a property of the arc at all.
    EXPECT_FALSE(a->SetPropText(kPropArcLength, u"5"));
    EXPECT_FALSE(a->SetPropText(5233, u"5"));
}

}  // namespace
}  // namespace undo_test
