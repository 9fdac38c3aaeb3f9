// What a host procedure hears of the circle's changes, undo and redo of them, the property values and
// texts, and the entities made from a circle (offset, explode) with their announcements.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "circle_test_support.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "database/sel_edit.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Each case runs one operation on a new circle with centre (1, 2) and radius 3, inside its own
// undo group. It checks the events in order, the changed mark, and that one undo and one redo
// bring back the states before and after.
TEST_F(CircleTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbCircle&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // The ids are 5201 for centre x, 5202 for centre y and 5204 for the radius. Only values that
    // really change are heard: mirroring about the y axis turns x from 1 to -1 and leaves y, so
    // only 5201 comes. Diameter, circumference and area have ids of their own, but setting them is
    // heard as a radius change.
    const Case cases[] = {
        {"centre x", [](VzDbCircle& c) { c.SetCenterX(2); }, {5201}},
        {"centre y", [](VzDbCircle& c) { c.SetCenterY(-2); }, {5202}},
        {"centre", [](VzDbCircle& c) { c.SetCenter(CGePoint{3, 4}); }, {5201, 5202}},
        {"centre, one coordinate", [](VzDbCircle& c) { c.SetCenter(CGePoint{1, 7}); }, {5202}},
        {"radius", [](VzDbCircle& c) { c.SetRadius(2.5); }, {5204}},
        {"diameter", [](VzDbCircle& c) { c.SetDiameter(10); }, {5204}},
        {"circumference", [](VzDbCircle& c) { c.SetCircumference(pi); }, {5204}},
        {"area", [](VzDbCircle& c) { c.SetArea(pi * 4); }, {5204}},
        {"move", [](VzDbCircle& c) { c.Move(CGePoint{1, -1}); }, {5201, 5202}},
        {"move along x", [](VzDbCircle& c) { c.Move(CGePoint{1, 0}); }, {5201}},
        {"scale", [](VzDbCircle& c) { c.Scale(CGePoint{0, 0}, 2, 2); }, {5201, 5202, 5204}},
        {"scale about the centre", [](VzDbCircle& c) { c.Scale(CGePoint{1, 2}, -3, -3); }, {5204}},
        {"scale non-uniform", [](VzDbCircle& c) { c.Scale(CGePoint{0, 0}, 2, -3); }, {5201, 5202, 5204}},
        {"rotate", [](VzDbCircle& c) { c.Rotate(CGePoint{0, 0}, pi / 3); }, {5201, 5202}},
        {"mirror", [](VzDbCircle& c) { c.Mirror(0, 0, 0, 1); }, {5201}},
        {"centre grip", [](VzDbCircle& c) { c.MoveGrip(0, CGePoint{-4, 2}); }, {5201}},
        {"quadrant grip", [](VzDbCircle& c) { c.MoveGrip(4, CGePoint{1, -5}); }, {5204}},
        {"diameter put", [](VzDbCircle& c) {
             // PutProp takes its value from the shared exchange object, not from an argument, so
             // the value must be stored there before the call.
             EnginePropExchange().doubleValue = 10;
             c.PutProp(kPropCircleDiameter, 5);
         }, {5204}},
        {"radius text", [](VzDbCircle& c) { c.SetPropText(kPropCircleRadius, u"0.125"); }, {5204}},
        {"x text", [](VzDbCircle& c) { c.SetPropText(kPropCircleXCen, u"-17.5"); }, {5201}},
        // Nothing changes, nothing is heard.
        {"same centre", [](VzDbCircle& c) { c.SetCenter(CGePoint{1, 2}); }, {}},
        {"same radius", [](VzDbCircle& c) { c.SetRadius(3); }, {}},
        {"radius at the limit", [](VzDbCircle& c) { c.SetRadius(1e-6); }, {}},
        {"radius 0", [](VzDbCircle& c) { c.SetRadius(0); }, {}},
        {"radius NaN", [](VzDbCircle& c) { c.SetRadius(std::nan("")); }, {}},
        {"centre x infinite", [](VzDbCircle& c) { c.SetCenterX(INFINITY); }, {}},
        {"circumference 0", [](VzDbCircle& c) { c.SetCircumference(0); }, {}},
        {"area negative", [](VzDbCircle& c) { c.SetArea(-1); }, {}},
        {"move by nothing", [](VzDbCircle& c) { c.Move(CGePoint{0, 0}); }, {}},
        {"scale by 1", [](VzDbCircle& c) { c.Scale(CGePoint{5, 5}, 1, 1); }, {}},
        {"rotate by 0", [](VzDbCircle& c) { c.Rotate(CGePoint{5, 5}, 0); }, {}},
        {"grip onto the centre", [](VzDbCircle& c) { c.MoveGrip(2, CGePoint{1, 2}); }, {}},
    };
    for (const Case& c : cases) {
        VzDbCircle* circle = Circle(1, 2, 3);
        const CircleState before = CircleState::Of(*circle);
        drawing.undo.BeginGroup();
        c.op(*circle);
        drawing.undo.EndGroup();
        const CircleState after = CircleState::Of(*circle);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // The changed mark and the events must agree: a refused or empty change leaves the circle
        // unmarked as well as silent.
        EXPECT_EQ(circle->IsChanged(), !c.events.empty()) << c.name;
        // Without a change there is nothing to take back, so the case ends after checking that the
        // state is the same.
        if (c.events.empty()) {
            EXPECT_EQ(after, before) << c.name;
            continue;
        }
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(CircleState::Of(*circle), before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(CircleState::Of(*circle), after) << c.name;
        // Empties the log so that this case's events are not counted for the next one.
        log.events.clear();
    }
}

TEST_F(CircleTest, TransformResults) {
    VzDbCircle* c = Circle(1, 2, 3);
    // The centre is scaled by both factors, (1, 2) to (2, -6), but the radius follows the x factor
    // alone: 3 * 2 = 6, not 3 * 3. The circle stays round under a non-uniform scale.
    c->Scale(CGePoint{0, 0}, 2, -3);
    EXPECT_EQ(CircleState::Of(*c), (CircleState{2, -6, 6, 0, false}));
    c->Scale(CGePoint{0, 0}, 0, 5);  // a zero factor changes nothing
    EXPECT_EQ(CircleState::Of(*c), (CircleState{2, -6, 6, 0, false}));
    c->SetStartAngle(1);
    c->SetClockwise(true);
    // The centre (2, -6) lies 6 below the pivot (2, 0); a quarter turn counter-clockwise puts it 6
    // to the right, at (8, 0). The mirror about y = 1 then takes y from 0 to 2.
    c->Rotate(CGePoint{2, 0}, pi / 2);
    EXPECT_NEAR(c->circle.cx, 8, 1e-12);
    EXPECT_NEAR(c->circle.cy, 0, 1e-12);
    c->Mirror(0, 1, 10, 1);  // about y = 1
    EXPECT_NEAR(c->circle.cy, 2, 1e-12);
    EXPECT_EQ(c->Radius(), 6);
    EXPECT_EQ(c->StartAngle(), 1);  // start angle and direction stay
    EXPECT_TRUE(c->IsClockwise());
}

TEST_F(CircleTest, UndoBringsBackRadiiBelowTheSettersLimit) {
    VzDbCircle* c = Circle(0, 0, 1);
    // SetRadius refuses 1e-6 and below, but the circumference setter takes this smaller radius,
    // 2e-6 / (2 * pi). That gives a circle whose radius SetRadius itself would not accept.
    ASSERT_TRUE(c->SetCircumference(2e-6));  // radius about 3.2e-7
    const double tiny = c->Radius();
    c->Update();
    drawing.undo.BeginGroup();
    c->Scale(CGePoint{0, 0}, 1e6, 1e6);
    drawing.undo.EndGroup();
    // Undo has to put the old radius back without the setter's limit. Going through SetRadius, the
    // value would be refused and the circle would keep its scaled radius, about 0.32.
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(c->Radius(), tiny);
}

TEST_F(CircleTest, QuietBlockChangesSilently) {
    VzDbCircle* c = Circle(1, 2, 3);
    // While NoNotify is set on the block, the setters still change the circle and answer true, but
    // they send no event, leave the changed mark off and write no property record for undo. Such
    // changes therefore cannot be undone one by one through property records.
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    EXPECT_TRUE(c->SetCenterX(5));
    EXPECT_TRUE(c->SetRadius(4));
    EXPECT_TRUE(c->SetArea(10));
    c->SetCenter(CGePoint{7, 7});
    c->Move(CGePoint{1, 1});
    c->Scale(CGePoint{0, 0}, 2, 2);
    c->Rotate(CGePoint{0, 0}, 1);
    c->Mirror(0, 0, 1, 0);
    c->MoveGrip(1, CGePoint{0, 0});
    c->SetClockwise(true);
    drawing.undo.EndGroup();
    // Notification is turned on again before the checks.
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(c->IsChanged());
    // Only the low 16 bits are compared with the record kind, so anything held in the higher bits
    // does not hide a property record.
    for (int32_t kind : RecordKinds(drawing.undo))
        EXPECT_NE(kind & 0xFFFF, kUndoEntProp);
}

TEST_F(CircleTest, EventsCarryOldAndNewValues) {
    VzDbCircle* c = Circle(1, 2, 3);
    c->SetRadius(4.5);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].entity, c);
    // The first float is the value before the change and the second the value after it, so a
    // listener needs no copy of the old state.
    EXPECT_EQ(log.events[0].floats[0], 3);
    EXPECT_EQ(log.events[0].floats[1], 4.5);
}

TEST_F(CircleTest, PropertyValuesAndResults) {
    VzDbCircle* c = Circle(1, 2, 3);
    // One shared object carries values both ways: GetProp writes its result here and PutProp reads
    // its input from here. Each call can overwrite what the one before left.
    VzPropExchange& x = EnginePropExchange();
    struct Get {
        int32_t id;
        double value;
    };
    // For radius 3 the derived values are diameter 6, circumference 6 * pi and area 9 * pi. Id
    // 5203 lies within the range but belongs to no property of the circle, so both reading and
    // writing it are refused.
    for (const Get& g : {Get{5201, 1}, Get{5202, 2}, Get{5204, 3}, Get{5205, 6}, Get{5206, 6 * pi},
                         Get{5207, 9 * pi}, Get{5208, 0}}) {
        ASSERT_TRUE(c->GetProp(g.id)) << g.id;
        EXPECT_DOUBLE_EQ(x.doubleValue, g.value) << g.id;
    }
    EXPECT_FALSE(c->GetProp(5203));
    EXPECT_FALSE(c->PutProp(5203, kVzPropDouble));
    EXPECT_DOUBLE_EQ(c->GetLength(), 6 * pi);

    // Results of the puts: the coordinates always true, the sizes their setter's answer.
    struct Put {
        int32_t id;
        double value;
        bool result;
        double radius;
        size_t events;
    };
    // The rows run on one circle, so each starts from the radius the row before left: 3, then 5,
    // 5, 1, 1, 1, 1, 1 and 2. Keep their order. A repeated diameter answers false, while a
    // repeated centre x answers true, though neither sends an event.
    const Put puts[] = {
        {5205, 10, true, 5, 1},  {5205, 10, false, 5, 0}, {5207, pi, true, 1, 1},
        {5207, pi, true, 1, 0},  // the area setter answers true even when the radius stays
        {5206, 0, false, 1, 0},  {5204, 1e-6, false, 1, 0}, {5201, 1, true, 1, 0},
        {5206, 4 * pi, true, 2, 1},
    };
    for (const Put& p : puts) {
        log.events.clear();
        x.doubleValue = p.value;
        EXPECT_EQ(c->PutProp(p.id, kVzPropDouble), p.result) << p.id << " " << p.value;
        EXPECT_DOUBLE_EQ(c->Radius(), p.radius) << p.id << " " << p.value;
        EXPECT_EQ(log.events.size(), p.events) << p.id << " " << p.value;
    }

    // Start angle and direction: stored, but no event and the answer false.
    log.events.clear();
    // Angles are brought into one turn when stored: 7.0 becomes 7.0 - 2 * pi, about 0.717, and
    // GetProp gives back the reduced value. The answer false does not mean that the value was
    // rejected.
    x.doubleValue = 7.0;
    EXPECT_FALSE(c->PutProp(kPropCircleStartAngle, kVzPropDouble));
    EXPECT_DOUBLE_EQ(c->StartAngle(), 7.0 - 2 * pi);
    ASSERT_TRUE(c->GetProp(kPropCircleStartAngle));
    EXPECT_DOUBLE_EQ(x.doubleValue, 7.0 - 2 * pi);
    // Clears the mark left by earlier changes, so that IsChanged below shows the effect of the
    // direction put alone.
    c->Update();
    x.boolValue = true;
    EXPECT_FALSE(c->PutProp(kPropCircleClockwise, kVzPropBool));
    EXPECT_TRUE(c->IsClockwise());
    EXPECT_TRUE(c->IsChanged());
    // The exchange still holds the true that was put in. Setting it to false first proves that
    // GetProp itself writes the value.
    x.boolValue = false;
    ASSERT_TRUE(c->GetProp(kPropCircleClockwise));
    EXPECT_TRUE(x.boolValue);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(CircleTest, PropertyRowsAndTexts) {
    VzDbCircle* c = Circle(1.5, -2, 0.5);
    // Seven rows: row 0, followed by six rows that can be edited, in the order of the ids below.
    // Row numbers outside 0 to 6 are refused. Start angle and direction have no row.
    EXPECT_EQ(c->GetOwnPropRowCount(), 7);
    EXPECT_EQ(c->GetPropRowCount(), c->GetBasePropRowCount() + 7);
    VzPropItem row;
    ASSERT_TRUE(c->GetPropRow(0, row));
    const int32_t ids[] = {5201, 5202, 5204, 5205, 5206, 5207};
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(c->GetPropRow(i, row)) << i;
        EXPECT_EQ(row.id, ids[i - 1]);
        EXPECT_EQ(row.editKind, VZ_EDIT_VALUE);
    }
    EXPECT_FALSE(c->GetPropRow(7, row));
    EXPECT_FALSE(c->GetPropRow(-1, row));

    drawing.units.linearPrecision = 3;
    std::u16string text;
    ASSERT_TRUE(c->GetPropText(kPropCircleRadius, text));
    EXPECT_EQ(text, drawing.FormatLength(0.5));
    ASSERT_TRUE(c->GetPropText(kPropCircleArea, text));
    // The area goes through the same length format as the radius, with the drawing's linear
    // precision: pi * 0.25 is about 0.785.
    EXPECT_EQ(text, drawing.FormatLength(pi * 0.25));
    // The start angle can be read as a value through GetProp but has no text.
    EXPECT_FALSE(c->GetPropText(kPropCircleStartAngle, text));
    EXPECT_FALSE(c->GetPropText(5203, text));

    // The texts of the six value ids are taken whether or not the setter accepts them.
    EXPECT_TRUE(c->SetPropText(kPropCircleDiameter, u"8"));
    EXPECT_EQ(c->Radius(), 4);
    // The answer true only says that the id takes text. A circumference of 0 is refused by the
    // setter, and the radius stays 4, so a caller has to read the value back to know whether it
    // was taken.
    EXPECT_TRUE(c->SetPropText(kPropCircleLength, u"0"));
    EXPECT_EQ(c->Radius(), 4);
    EXPECT_TRUE(c->SetPropText(kPropCircleYCen, u"2.25"));
    EXPECT_EQ(c->circle.cy, 2.25);
    EXPECT_FALSE(c->SetPropText(kPropCircleStartAngle, u"1"));
    EXPECT_FALSE(c->SetPropText(kPropCircleClockwise, u"1"));
}

TEST_F(CircleTest, CurveQueries) {
    VzDbCircle* c = Circle(0, 0, 2);
    double d = 0;
    // The distance is signed: (3, 4) is 5 from the centre, so 5 - 2 = 3, and (1, 0) inside gives
    // -1. A point exactly on the circle answers false.
    EXPECT_TRUE(c->DistanceTo(CGePoint{3, 4}, d));
    EXPECT_EQ(d, 3);
    EXPECT_FALSE(c->DistanceTo(CGePoint{0, 2}, d));
    EXPECT_TRUE(c->DistanceTo(CGePoint{1, 0}, d));
    EXPECT_EQ(d, -1);

    // The closest point and its distance along the circle from the start point, both directions.
    struct Case {
        double start;
        bool clockwise;
        CGePoint p;
        double along;
    };
    // The whole circle is 4 * pi long, so a quarter turn is pi and the other way round is 3 * pi.
    // From angle 0 to the top is a quarter turn counter-clockwise and three quarters clockwise.
    // The last case has y = -0.0, whose angle can come out as negative zero; the distance must
    // still be 0 and not a full turn.
    const Case cases[] = {
        {0, false, {0, 5}, pi},           {0, true, {0, 5}, 3 * pi},
        {pi / 2, false, {-3, 0}, pi},     {pi / 2, true, {-3, 0}, 3 * pi},
        {0, false, {4, -0.0}, 0},
    };
    for (const Case& k : cases) {
        c->SetStartAngle(k.start);
        c->SetClockwise(k.clockwise);
        CGePoint closest;
        double along = -1;
        const double dist = c->GetClosestPoint(k.p, &closest, &along);
        EXPECT_NEAR(dist, std::hypot(k.p.x, k.p.y) - 2, 1e-12);
        EXPECT_NEAR(std::hypot(closest.x, closest.y), 2, 1e-12);
        EXPECT_NEAR(along, k.along, 1e-12) << k.start << k.clockwise;
        // Walking that far from the start comes back to the closest point.
        CGePoint back;
        double tangent = 0;
        // GetPointAtDistance is the inverse of the distance found above, so it must use the same
        // start angle and direction.
        ASSERT_TRUE(c->GetPointAtDistance(along, back, &tangent));
        EXPECT_NEAR(back.x, closest.x, 1e-12);
        EXPECT_NEAR(back.y, closest.y, 1e-12);
    }
    c->SetStartAngle(0);
    c->SetClockwise(false);
    CGePoint p;
    double tangent = 0;
    // A distance of pi on radius 2 is a quarter turn, which leads to the top. Moving
    // counter-clockwise there means heading towards -x, so the tangent angle is pi.
    ASSERT_TRUE(c->GetPointAtDistance(pi, p, &tangent));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(tangent, pi, 1e-12);
    // Distances from 0 to the full length are accepted, the end included; anything below or past
    // it is refused, even by 1e-9. The tangent is optional and may be null.
    EXPECT_FALSE(c->GetPointAtDistance(-0.1, p, nullptr));
    EXPECT_FALSE(c->GetPointAtDistance(4 * pi + 1e-9, p, nullptr));
    EXPECT_TRUE(c->GetPointAtDistance(4 * pi, p, nullptr));

    std::u16string label;
    // Starts the anchor off the circle's centre, so that the check on x below shows that GetLabel
    // has set it.
    CGePoint anchor{9, 9};
    EXPECT_FALSE(c->GetLabel(0, label, anchor));
    ASSERT_TRUE(c->GetLabel(1, label, anchor));
    EXPECT_EQ(label, u"R=" + drawing.FormatLength(2));
    EXPECT_EQ(anchor.x, 0);
}

// A radius of 0, a negative one, NaN and one under the setter's limit all give a null pointer, so
// the caller must check the result before using it.
TEST_F(CircleTest, CreatorsCheckTheRadius) {
    EXPECT_EQ(model->AddCircle(CGePoint{0, 0}, 0), nullptr);
    EXPECT_EQ(model->AddCircle(CGePoint{0, 0}, -1), nullptr);
    EXPECT_EQ(model->AddCircle(CGePoint{0, 0}, 1e-7), nullptr);  // would keep radius 1
    EXPECT_EQ(model->AddCircle(CGePoint{0, 0}, std::nan("")), nullptr);
    const size_t before = model->EntityCount();
    VzDbCircle* c = model->AddCircle(CGePoint{2, 3}, 0.5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(model->EntityCount(), before + 1);
    EXPECT_EQ(CircleState::Of(*c), (CircleState{2, 3, 0.5, 0, false}));
    EXPECT_TRUE(log.Of(VZ_EVENT_ADDENTITY).empty());  // silent: the caller announces
}

TEST_F(CircleTest, OffsetMakesOneAnnouncedConcentricCircle) {
    VzDbCircle* c = Circle(1, 2, 2);
    c->SetStartAngle(1);
    c->SetClockwise(true);
    c->SetColor(0x00FF00);
    c->SetXDataText(u"tag");
    c->SetSelectedFlag(true);
    // Brings the circle up to date and empties the log, so that the single event expected below
    // can only come from Offset.
    c->Update();
    log.events.clear();
    drawing.undo.BeginGroup();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(c->Offset(1, count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypeCircle);
    auto* made = static_cast<VzDbCircle*>(first);
    // The new radius is 2 + 1 = 3 around the same centre. Start angle and direction are not taken
    // over from the source and are back at 0 and counter-clockwise, while colour and the attached
    // text are. The copy is not selected and its extents are already up to date: 1 + 3 = 4.
    EXPECT_EQ(CircleState::Of(*made), (CircleState{1, 2, 3, 0, false}));
    EXPECT_EQ(made->color, 0x00FF00u);
    EXPECT_TRUE(made->HasXDataText());
    EXPECT_FALSE(made->IsSelected());
    EXPECT_FALSE(made->IsChanged());
    EXPECT_EQ(made->extents.x2, 4);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(log.events[0].entity, made);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    // Undo marks the new circle as erased and does not free it, so the pointer can still be read
    // here. The source circle is not touched.
    EXPECT_TRUE(made->IsErased());
    EXPECT_FALSE(c->IsErased());

    // Refusals make nothing.
    const size_t before = model->EntityCount();
    // An offset of -2 would leave radius 0. The two outputs still hold the results of the
    // successful call, so this also checks that a refusal resets them.
    EXPECT_FALSE(c->Offset(-2, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(c->Offset(-2 + 1e-7, count, first));  // a radius the setter refuses
    // A locked drawing and a locked layer each stop the offset. Each lock is taken off before the
    // next check, so that a refusal has one cause only.
    drawing.locked = 1;
    EXPECT_FALSE(c->Offset(1, count, first));
    drawing.locked = 0;
    c->GetLayer()->SetLocked(true);
    EXPECT_FALSE(c->Offset(1, count, first));
    c->GetLayer()->SetLocked(false);
    EXPECT_EQ(model->EntityCount(), before);
    // With the locks gone a negative offset works as long as enough radius is left: 2 - 1.5 = 0.5.
    ASSERT_TRUE(c->Offset(-1.5, count, first));
    EXPECT_EQ(static_cast<VzDbCircle*>(first)->Radius(), 0.5);
}

TEST_F(CircleTest, ExplodeMakesOneClosedPolylineWhileTheSwitchIsOn) {
    VzDbCircle* c = Circle(1, 2, 2);
    c->SetStartAngle(pi / 2);
    c->SetClockwise(true);
    c->SetColor(0x0000FF);
    c->SetFilledFlag(true);
    c->SetSelectedFlag(true);
    drawing.units.circleResolution = 32;
    drawing.units.explodeArcs = 0;
    // The outputs start with wrong values on purpose, to show that a refused Explode resets them
    // to 0 and null.
    int count = 5;
    VzDbEntity* first = c;
    const size_t before = model->EntityCount();
    EXPECT_FALSE(c->Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(model->EntityCount(), before);

    // explodeArcs is the switch: at 0 the circle is refused and nothing is created, at 1 it is
    // turned into a polyline.
    drawing.units.explodeArcs = 1;
    log.events.clear();
    drawing.undo.BeginGroup();
    ASSERT_TRUE(c->Explode(count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypePolyline);
    auto* pl = static_cast<VzDbPolyline*>(first);
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->flags & kEntClosed);
    EXPECT_TRUE(pl->flags & kEntFilled);
    EXPECT_FALSE(pl->IsSelected());
    EXPECT_EQ(pl->color, 0x0000FFu);
    EXPECT_EQ(pl->underConstruction, 0);
    // The vertex count is the drawing's circle resolution, 32. The closed flag supplies the last
    // side, so the first vertex is not repeated at the end.
    ASSERT_EQ(pl->VertexCount(), 32);
    const VzVertex* v = pl->FirstVertex();
    // The polyline keeps the circle's start and direction: the first vertex is the top, (1, 2 +
    // 2), and the next one lies to the right of it.
    EXPECT_NEAR(v->Point().x, 1, 1e-12);
    EXPECT_NEAR(v->Point().y, 4, 1e-12);
    EXPECT_GT(v->Next()->Point().x, 1);  // clockwise from the top
    // Each vertex lies on the circle and has bulge 0, so the sides are straight chords and not
    // arcs.
    for (; v; v = v->Next()) {
        EXPECT_NEAR(std::hypot(v->Point().x - 1, v->Point().y - 2), 2, 1e-12);
        EXPECT_EQ(v->bulge, 0);
    }
    // Explode leaves the source circle in place. The model's count grows by one, not by the number
    // of vertices, and listeners hear one event for the whole polyline.
    EXPECT_FALSE(c->IsErased());
    EXPECT_EQ(model->EntityCount(), before + 1);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(pl->IsErased());
}

TEST_F(CircleTest, BlockEditsTreatCirclesAsRound) {
    // Reversing turns the direction.
    VzDbCircle* c = Circle(0, 0, 1);
    EXPECT_TRUE(ReverseEntity(c));
    EXPECT_TRUE(c->IsClockwise());
    EXPECT_TRUE(ReverseEntity(c));
    EXPECT_FALSE(c->IsClockwise());
    // The tangent lines between two circles.
    VzDbCircle* d = Circle(10, 0, 1);
    CGePoint p1, p2;
    // Both circles have radius 1, so an outer tangent runs level and touches them at x = 0 and x =
    // 10. Either side is accepted, which is why the first check takes the absolute value. Equal y
    // at both ends rules out the crossing tangents, which would touch on opposite sides.
    ASSERT_TRUE(model->AddLineTan(c, d, 0, p1, p2));
    EXPECT_NEAR(std::fabs(p1.y), 1, 1e-12);
    EXPECT_NEAR(p1.x, 0, 1e-12);
    EXPECT_NEAR(p2.x, 10, 1e-12);
    EXPECT_NEAR(p1.y, p2.y, 1e-12);
}

}  // namespace
}  // namespace undo_test
