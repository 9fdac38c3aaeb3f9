// Construction lines, rectangles, spirals, regular polygons, splines, Bezier curves, multilines, road
// plans, shapes, tangent lines and copies made through the creators.

#include <cmath>
#include <vector>

#include "host_samples.h"

namespace {

// Drives the entity creators of a block and reads the results back through property ids, entity
// lists and counts. The handles in `announced` are compared as a list, so one check covers which
// creators reported an entity, how often and in what order; several kinds are expected to stay out
// of it. A refused argument on a good block gives null with error code 0, while a handle that is
// no block gives error code 1. Shapes, splines and undo groups depend on earlier calls (a mark,
// staged vertices, an opened group), so the order of the calls inside those tests matters.
class CreateMoreTest : public AddEventTest {
protected:
    static double F(HANDLE h, int id) { return vzPropGetFloat(h, id); }
    // The kind comes back as a plain number, which the tests compare with literals such as 118 for
    // a rectangle.
    static int Type(HANDLE h) { return vzPropGetInt(h, VZ_PROP_ENT_TYPE); }
    // The block's entities in list order.
    std::vector<HANDLE> Entities() { return WalkChain(model, vzBlockGetFirstEnt, vzBlockGetNextEnt); }
};

}  // namespace

// Five creators must leave five entries in call order, so one that stayed silent, reported twice
// or reported late breaks the comparison.
TEST_F(CreateMoreTest, NotifyingCreatorsAnnounceOnce) {
    HANDLE x1 = vzBlockAddXline(model, 0, 0, 1, 0);
    HANDLE x2 = vzBlockAddXline2P(model, 0, 0, 1, 1, 1);
    HANDLE r1 = vzBlockAddRect(model, 5, 5, 4, 2, 0, 0);
    // Here the first pair is the lower-left corner, unlike the centre that vzBlockAddRect takes.
    // Corner (0, 0) with size 4 by 2 puts the centre at (0 + 4 / 2, 0 + 2 / 2) = (2, 1).
    HANDLE r2 = vzBlockAddRect2(model, 0, 0, 4, 2, 0.5, 1);
    HANDLE sp = vzBlockAddSpiral(model, 0, 0, 10, 3, 1, 1);
    for (HANDLE h : {x1, x2, r1, r2, sp})
        ASSERT_NE(h, nullptr);
    EXPECT_EQ(announced, (std::vector<HANDLE>{x1, x2, r1, r2, sp}));
    EXPECT_EQ(Type(x1), 108);
    EXPECT_EQ(Type(r1), 118);
    EXPECT_EQ(Type(sp), 302);
    EXPECT_DOUBLE_EQ(F(r1, VZ_PROP_RECT_XCEN), 5);
    EXPECT_DOUBLE_EQ(F(r1, VZ_PROP_RECT_WIDTH), 4);
    // The lower-left form: centre in the middle, the corner radius after the announcement.
    EXPECT_DOUBLE_EQ(F(r2, VZ_PROP_RECT_XCEN), 2);
    EXPECT_DOUBLE_EQ(F(r2, VZ_PROP_RECT_YCEN), 1);
    EXPECT_DOUBLE_EQ(F(r2, VZ_PROP_RECT_RAD), 0.5);
    EXPECT_EQ(vzPropGetBool(r2, VZ_PROP_ENT_FILLED), 1);
    EXPECT_EQ(vzPropGetBool(r1, VZ_PROP_ENT_FILLED), 0);
    // Sizes not above 1e-5 stay 1.
    HANDLE r3 = vzBlockAddRect(model, 0, 0, 0, -3, 0.3, 0);
    // Width 0 and height -3 are replaced one by one, and the angle given in the same call is still
    // taken over.
    EXPECT_DOUBLE_EQ(F(r3, VZ_PROP_RECT_WIDTH), 1);
    EXPECT_DOUBLE_EQ(F(r3, VZ_PROP_RECT_HEIGHT), 1);
    EXPECT_DOUBLE_EQ(F(r3, VZ_PROP_RECT_ANGLE), 0.3);
}

// Covers two creators with opposite habits: the polygon is not announced and yields an entity even
// for a useless side count, while the spline is announced and yields null when it has too few
// vertices.
TEST_F(CreateMoreTest, RegularPolygonAndSpline) {
    // The argument 0 before the fill flag puts the sides on the circle; 1, as for the triangle
    // below, puts the corners on it.
    HANDLE sq = vzBlockAddRPolygon(model, 4, 10, 10, 1, 0, 0, 1);
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(vzPropGetInt(sq, VZ_PROP_PLINE_NVERS), 4);
    EXPECT_NEAR(F(sq, VZ_PROP_PLINE_AREA), 4, 1e-9);  // the unit circle inscribed: a 2 by 2 square
    // The left side touches the circle at 10 - 1 = 9, so at angle 0 the square stands parallel to
    // the axes. Turned by 45 degrees it would reach out to about 8.59.
    EXPECT_NEAR(F(sq, VZ_PROP_ENT_XMIN), 9, 1e-9);
    EXPECT_EQ(vzPropGetBool(sq, VZ_PROP_ENT_FILLED), 1);
    HANDLE tri = vzBlockAddRPolygon(model, 3, 0, 0, 2, 0, 1, 0);
    // Three triangles between centre and corners make 3 * sqrt(3) / 4 * r^2, which for r = 2 is
    // about 5.196.
    EXPECT_NEAR(F(tri, VZ_PROP_PLINE_AREA), 3 * std::sqrt(3.0) / 4 * 4, 1e-9);  // vertices on the circle
    // Two sides make no polygon, yet the result is an entity without vertices and not null, so a
    // caller cannot tell this case by the handle alone.
    HANDLE none = vzBlockAddRPolygon(model, 2, 0, 0, 1, 0, 0, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(vzPropGetInt(none, VZ_PROP_PLINE_NVERS), 0);
    EXPECT_TRUE(announced.empty());
    // A spline needs two staged vertices; it empties the stage either way.
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    // With a null polyline the vertex above went to the stage, and one staged vertex is not
    // enough.
    EXPECT_EQ(vzBlockAddSpline(model, 0, 0), nullptr);
    // Too few vertices count as an ordinary refusal, so the error code stays 0.
    EXPECT_EQ(vzGetErrorCode(), 0);
    vzPlineAddVer(nullptr, nullptr, 1, 1);
    // Had the failed call kept (0, 0) on the stage, (1, 1) would be the second vertex and a spline
    // would come out here.
    EXPECT_EQ(vzBlockAddSpline(model, 0, 0), nullptr);
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 5, 5);
    vzPlineAddVer(nullptr, nullptr, 10, 0);
    HANDLE spl = vzBlockAddSpline(model, 0, 0);
    ASSERT_NE(spl, nullptr);
    EXPECT_EQ(vzPropGetInt(spl, VZ_PROP_PLINE_FIT), 99);
    // Exactly the three vertices staged since the last failure, with nothing left over from the
    // earlier attempts.
    EXPECT_EQ(vzPropGetInt(spl, VZ_PROP_PLINE_NVERS), 3);
    EXPECT_EQ(announced, std::vector<HANDLE>{spl});
}

// A Bezier curve is built in steps, so the creator reports nothing; the first vzBezierEnd does,
// once the vertices are in place.
TEST_F(CreateMoreTest, BezierIsAnnouncedByItsEnd) {
    HANDLE bz = vzBlockAddBezier(model);
    ASSERT_NE(bz, nullptr);
    EXPECT_EQ(Type(bz), 306);
    HANDLE v0 = vzBezierAddVer(bz, nullptr, 0, 0);
    HANDLE v2 = vzBezierAddVer(bz, nullptr, 10, 0);
    ASSERT_NE(v0, nullptr);
    // A vertex of the same curve is accepted as the reference for a new one, whereas the block
    // handle on the next line is refused.
    ASSERT_NE(vzBezierAddVer(bz, v2, 5, 5), nullptr);
    EXPECT_EQ(vzBezierAddVer(bz, model, 5, 5), nullptr);
    EXPECT_EQ(vzBezierAddVer(nullptr, nullptr, 5, 5), nullptr);
    EXPECT_EQ(vzBezierSetVerPrm(bz, v0, 1, 0, 5), 1);
    EXPECT_EQ(vzBezierSetVerPrm(bz, v0, 2, 0, 5), 1);
    // The model block is no vertex, so the setter answers 0 in place of the 1 above.
    EXPECT_EQ(vzBezierSetVerPrm(bz, model, 0, 0, 5), 0);
    // Neither adding vertices nor setting their parameters may report a curve that is still being
    // built.
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(vzBezierEnd(bz), 1);
    // Ending the curve again succeeds but must not announce it a second time, which the list below
    // with its single entry proves.
    EXPECT_EQ(vzBezierEnd(bz), 1);
    EXPECT_EQ(announced, std::vector<HANDLE>{bz});
    // Only a Bezier curve can be ended; for the block the call reports 0.
    EXPECT_EQ(vzBezierEnd(model), 0);
    // The vertices lie at x = 0, 5 and 10, and the parameters set on the first one do not push the
    // extent past the last.
    EXPECT_NEAR(F(bz, VZ_PROP_ENT_XMAX), 10, 1e-9);
}

// A vertex handle is taken only by the curve that holds the vertex: a vertex of another curve, a polyline
// vertex and a vertex of a curve since freed are refused.
TEST_F(CreateMoreTest, BezierVertexHandlesBelongToTheirCurve) {
    HANDLE bz = vzBlockAddBezier(model);
    HANDLE other = vzBlockAddBezier(model);
    HANDLE pline = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_NE(bz, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(pline, nullptr);
    HANDLE v = vzBezierAddVer(bz, nullptr, 0, 0);
    HANDLE w = vzBezierAddVer(other, nullptr, 5, 0);
    HANDLE p = vzPlineAddVer(pline, nullptr, 1, 1);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(p, nullptr);
    // The same parameters are accepted for the curve's own vertex, so the two refusals after it
    // can only come from the vertex handle.
    EXPECT_EQ(vzBezierSetVerPrm(bz, v, 1, 0, 5), 1);
    EXPECT_EQ(vzBezierSetVerPrm(bz, w, 1, 0, 5), 0);
    EXPECT_EQ(vzBezierSetVerPrm(bz, p, 1, 0, 5), 0);
    EXPECT_EQ(vzBezierAddVer(bz, w, 1, 1), nullptr);
    EXPECT_EQ(vzBezierAddVer(bz, p, 1, 1), nullptr);
    // The rule holds in the other direction too: a polyline does not take a Bezier vertex as its
    // reference.
    EXPECT_EQ(vzPlineAddVer(pline, v, 1, 1), nullptr);
    // Being refused by `bz` did no harm to `w`, which its own curve still accepts.
    EXPECT_EQ(vzBezierSetVerPrm(other, w, 0, 5, 5), 1);
    EXPECT_EQ(vzBezierEnd(bz), 1);
    EXPECT_EQ(vzBezierEnd(other), 1);
    // Resetting the drawing frees both curves, while `v` and `w` keep their old values. The model
    // block is therefore asked for again instead of using the handle from before the reset.
    vzDrwNew(drawing, nullptr, nullptr);
    HANDLE again = vzBlockAddBezier(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL));
    ASSERT_NE(again, nullptr);
    // The new curve has no vertices yet, so an old handle cannot belong to it and has to be
    // refused whatever it points to now.
    EXPECT_EQ(vzBezierSetVerPrm(again, v, 1, 0, 5), 0);
    EXPECT_EQ(vzBezierAddVer(again, w, 1, 1), nullptr);
    EXPECT_EQ(vzBezierEnd(again), 1);
}

// Multilines and road plans start out empty and take their vertices through calls of their own;
// neither the creation nor the vertices reach `announced`.
TEST_F(CreateMoreTest, MultilineAndRoadPlanAreUnrecordedEmptyEntities) {
    HANDLE ml = vzBlockAddMline(model, 5, 1);
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(Type(ml), 127);
    EXPECT_EQ(vzPropGetInt(ml, VZ_PROP_MLINE_FIT), 5);
    EXPECT_EQ(vzPropGetBool(ml, VZ_PROP_MLINE_CLOSED), 1);
    // The fit value 5 was kept above, but 7 is not accepted and falls back to 0 without failing
    // the creation.
    HANDLE odd = vzBlockAddMline(model, 7, 0);
    EXPECT_EQ(vzPropGetInt(odd, VZ_PROP_MLINE_FIT), 0);
    HANDLE v0 = vzMlineAddVer(ml, nullptr, 0, 0);
    ASSERT_NE(v0, nullptr);
    // The direction form starts from a vertex that is already there, which is why it comes after
    // the first vzMlineAddVer and is refused below for the empty multiline.
    ASSERT_NE(vzMlineAddVerDir(ml, nullptr, 0, 10), nullptr);
    ASSERT_NE(vzMlineAddVer(ml, v0, -5, 0), nullptr);
    // All three ways of adding count: at the end, by direction, and with `v0` as the reference.
    EXPECT_EQ(vzPropGetInt(ml, VZ_PROP_MLINE_NVERS), 3);
    HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
    EXPECT_EQ(vzMlineAddVer(pl, nullptr, 0, 0), nullptr);
    EXPECT_EQ(vzMlineAddVerDir(odd, nullptr, 0, 1), nullptr);  // no vertex yet
    // A polyline's vertex is not the multiline's.
    HANDLE pv = vzPlineAddVer(pl, nullptr, 0, 0);
    EXPECT_EQ(vzMlineAddVer(ml, pv, 1, 1), nullptr);

    HANDLE rp = vzBlockAddRPlan(model);
    ASSERT_NE(rp, nullptr);
    EXPECT_EQ(Type(rp), 141);
    EXPECT_NE(vzRPlanAddVer(rp, 0, 0), nullptr);
    EXPECT_NE(vzRPlanAddVer(rp, 100, 0), nullptr);
    // A multiline is no road plan, so the vertex is refused although the entity itself is valid.
    EXPECT_EQ(vzRPlanAddVer(ml, 0, 0), nullptr);
    EXPECT_TRUE(announced.empty());
}

// Walks through the life of the mark: set, used up by vzBlockAddShape even when that fails, and
// cleared by a vzBlockBeginShape on a wrong handle.
TEST_F(CreateMoreTest, ShapeFromTheMarkTakesTheCurvesAddedSince) {
    // Added ahead of the mark, so this line must stay in the block on its own.
    HANDLE before = vzBlockAddLine(model, 0, 0, 1, 0);
    EXPECT_EQ(vzBlockBeginShape(model), 1);
    // Nothing added since the mark: null, and the mark is gone.
    EXPECT_EQ(vzBlockAddShape(model), nullptr);
    // The failed call used up the first mark; without a new one vzBlockAddShape would take the
    // empty form tested further down.
    EXPECT_EQ(vzBlockBeginShape(model), 1);
    vzBlockAddLine(model, 0, 0, 5, 5);
    HANDLE pt = vzBlockAddPoint(model, 1, 1);
    HANDLE shape = vzBlockAddShape(model);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Type(shape), 160);
    // The line added since the mark has moved into the shape and left the list. The point is no
    // curve and keeps its place, as does the line from before the mark.
    EXPECT_EQ(Entities(), (std::vector<HANDLE>{before, pt, shape}));
    // The extent comes from the line to (5, 5), which shows that the shape really holds it.
    EXPECT_NEAR(F(shape, VZ_PROP_ENT_XMAX), 5, 1e-9);
    // Without a mark: an empty shape that members are added to.
    HANDLE empty = vzBlockAddShape(model);
    ASSERT_NE(empty, nullptr);
    HANDLE c = vzBlockAddCircle(model, 20, 0, 2, 0);
    // With 1 as the last argument the original is erased once the shape has taken it, as the next
    // check confirms.
    EXPECT_EQ(vzShapeAddEnt(empty, c, 1), 1);
    EXPECT_EQ(vzPropGetBool(c, VZ_PROP_ENT_DELETED), 1);
    EXPECT_EQ(vzShapeAddEnt(empty, model, 0), 0);
    EXPECT_EQ(vzShapeEnd(empty), 1);
    // The circle around x = 20 with radius 2 begins at 20 - 2 = 18, and vzShapeEnd has to come
    // first in this sequence.
    EXPECT_NEAR(F(empty, VZ_PROP_ENT_XMIN), 18, 1e-9);
    EXPECT_EQ(vzShapeEnd(c), 0);
    // A bad block clears the mark.
    vzBlockBeginShape(model);
    // A drawing is an object but no block, so the call fails and also drops the mark set just
    // before it.
    EXPECT_EQ(vzBlockBeginShape(drawing), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    HANDLE again = vzBlockAddShape(model);
    ASSERT_NE(again, nullptr);  // no mark: the empty form
}

// A selection without a usable curve must leave no trace, neither an entity nor a used-up id.
TEST_F(CreateMoreTest, ShapeFromSelection) {
    HANDLE pt = vzBlockAddPoint(model, 0, 0);
    EXPECT_EQ(vzBlockAddShapeSel(model, 1), nullptr);  // empty selection
    vzBlockSelectEnt(model, pt, 1);
    // Taken before the next line is added, so the later `count + 1` stands for that line alone.
    const int count = Count();
    // The unselected line shows where the id counter stands: if it got id N, the next entity has
    // to get N + 1, even with a failed vzBlockAddShapeSel in between.
    const int nextId = vzPropGetInt(vzBlockAddLine(model, 0, 0, 1, 1), VZ_PROP_ENT_ID) + 1;
    EXPECT_EQ(vzBlockAddShapeSel(model, 1), nullptr);  // only a point selected: no copy
    EXPECT_EQ(Count(), count + 1);
    HANDLE probe = vzBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_EQ(vzPropGetInt(probe, VZ_PROP_ENT_ID), nextId);  // the id was given back
    HANDLE r = vzBlockAddRect(model, 0, 0, 2, 2, 0, 0);
    // The point is still selected, so the selection now mixes an entity that cannot be used with
    // one that can, and that is enough for a shape.
    vzBlockSelectEnt(model, r, 1);
    HANDLE shape = vzBlockAddShapeSel(model, 1);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(vzPropGetBool(r, VZ_PROP_ENT_DELETED), 1);
}

// Both creators work from entities that already exist, and neither announces its result.
TEST_F(CreateMoreTest, TangentLineAndClone) {
    HANDLE c1 = vzBlockAddCircle(model, 0, 0, 1, 0);
    HANDLE c2 = vzBlockAddCircle(model, 10, 0, 1, 0);
    // The circles have radius 1 and their centres lie on the x axis, so the tangent for 0 runs
    // along y = 1 from (0, 1) to (10, 1).
    HANDLE t0 = vzBlockAddLineTan(model, c1, c2, 0);
    ASSERT_NE(t0, nullptr);
    EXPECT_NEAR(F(t0, VZ_PROP_LINE_XSTA), 0, 1e-9);
    EXPECT_NEAR(F(t0, VZ_PROP_LINE_YSTA), 1, 1e-9);
    EXPECT_NEAR(F(t0, VZ_PROP_LINE_XEND), 10, 1e-9);
    EXPECT_NEAR(F(t0, VZ_PROP_LINE_YEND), 1, 1e-9);
    EXPECT_NE(vzBlockAddLineTan(model, c1, c2, 2), nullptr);
    EXPECT_EQ(vzBlockAddLineTan(model, c1, c2, 4), nullptr);
    // The line made above is no circle, so it cannot serve as one of the two.
    EXPECT_EQ(vzBlockAddLineTan(model, c1, t0, 0), nullptr);
    HANDLE inner = vzBlockAddCircle(model, 0, 0, 5, 0);
    // The circle `c1` lies wholly inside this one of radius 5 around the same centre, so no line
    // touches both. That is a plain null and no error.
    EXPECT_EQ(vzBlockAddLineTan(model, c1, inner, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);

    HANDLE copy = vzBlockAddClone(model, c2);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, c2);
    EXPECT_DOUBLE_EQ(F(copy, VZ_PROP_CIRCLE_XCEN), 10);
    // The copy gets an id of its own, higher than that of the entity added last, and does not
    // share the one of `c2`.
    EXPECT_GT(vzPropGetInt(copy, VZ_PROP_ENT_ID), vzPropGetInt(inner, VZ_PROP_ENT_ID));
    EXPECT_EQ(vzBlockAddClone(model, model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_TRUE(announced.empty());
}

// vzBlockAddRPlan2 is tested here for its side effects: it returns null but leaves keys on the
// lines and a selection behind.
TEST_F(CreateMoreTest, RoadChainNumbering) {
    // The four lines are the sides of a square drawn in mixed directions: `b` and `c` both start
    // at (10, 10), `a` and `b` both end at (10, 0). The chain must therefore match either end of a
    // neighbour.
    HANDLE a = vzBlockAddLine(model, 0, 0, 10, 0);
    HANDLE b = vzBlockAddLine(model, 10, 10, 10, 0);
    HANDLE c = vzBlockAddLine(model, 10, 10, 0, 10);
    HANDLE d = vzBlockAddLine(model, 0, 10, 0, 0);
    EXPECT_EQ(vzBlockAddRPlan2(model, a), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // From each line its start point is tried first: a meets d at (0, 0), d meets c, c meets b.
    int key = 1;
    for (HANDLE h : {a, d, c, b})
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_ENT_KEY), key++);
    EXPECT_EQ(vzBlockGetFirstSel(model), a);
    // A foreign first entity numbers nothing and clears the selection.
    EXPECT_EQ(vzBlockAddRPlan2(model, model), nullptr);
    EXPECT_EQ(vzBlockGetFirstSel(model), nullptr);
}

// The value 0 opens a group and 1 closes it; for vzDrwUndo, 0 goes back and 1 goes forward again.
// One step has to cover all three creations.
TEST_F(CreateMoreTest, UndoGroupTakesBackTheCreations) {
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    vzBlockAddLine(model, 0, 0, 1, 1);
    vzBlockAddPoint(model, 0, 0);
    vzBlockAddRect(model, 0, 0, 1, 1, 0, 0);
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(vzDrwUndo(drawing, 1), 1);
    EXPECT_EQ(Count(), 3);
}

// Each creator gets three kinds of wrong handle: null, a drawing, and an entity that lives in the
// block but is no block.
TEST_F(CreateMoreTest, WrongBlockHandlesSetErrorCodeOne) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    const int count = Count();
    for (HANDLE bad : {HANDLE{nullptr}, drawing, line}) {
        EXPECT_EQ(vzBlockAddXline(bad, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddXline2P(bad, 0, 0, 1, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddRect(bad, 0, 0, 1, 1, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddRect2(bad, 0, 0, 1, 1, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddSpiral(bad, 0, 0, 1, 1, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddRPolygon(bad, 4, 0, 0, 1, 0, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddSpline(bad, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddBezier(bad), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddMline(bad, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddRPlan(bad), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        // The entity arguments here and below are a real line, so it is the block handle that
        // decides the error code.
        EXPECT_EQ(vzBlockAddRPlan2(bad, line), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddLineTan(bad, line, line, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddClone(bad, line), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockBeginShape(bad), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddShape(bad), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddShapeSel(bad, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddXref(bad, u"a.vzd", 0, 0, 1, 1, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
    }
    // None of the refused calls may have left an entity behind in the real model block.
    EXPECT_EQ(Count(), count);
}

TEST_F(CreateMoreTest, FilletWithRadiusZeroMeetsTheLines) {
    // The lines do not touch: `a` stops 2 short of x = 10 and `b` starts 2 above y = 0, so both
    // have to be lengthened.
    HANDLE a = vzBlockAddLine(model, 0, 0, 8, 0);
    HANDLE b = vzBlockAddLine(model, 10, 2, 10, 10);
    HANDLE c = vzBlockAddCircle(model, 0, 0, 1, 0);
    // Not two different lines: null, nothing changed.
    EXPECT_EQ(vzBlockAddFillet(model, a, c, 0), nullptr);
    EXPECT_EQ(vzBlockAddFillet(model, a, a, 0), nullptr);
    EXPECT_EQ(vzBlockAddFillet(model, a, nullptr, 0), nullptr);
    // Unsuitable entities are a refusal with code 0; only the wrong block at the end of the test
    // gives 1.
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_DOUBLE_EQ(F(a, VZ_PROP_LINE_XEND), 8);
    // Radius 0: both lines run to their crossing (10, 0); there is no arc to return.
    EXPECT_EQ(vzBlockAddFillet(model, a, b, 0), nullptr);
    // Null was returned, yet the lines were changed: the end of `a` went from x = 8 to 10 and the
    // start of `b` from y = 2 to 0.
    EXPECT_NEAR(F(a, VZ_PROP_LINE_XEND), 10, 1e-9);
    EXPECT_NEAR(F(b, VZ_PROP_LINE_YSTA), 0, 1e-9);
    EXPECT_EQ(vzBlockAddFillet(drawing, a, b, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(CreateMoreTest, FilletWithARadiusAddsTheArcAndShortensTheLines) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 10, 0);
    HANDLE b = vzBlockAddLine(model, 10, 0, 10, 10);
    HANDLE circle = vzBlockAddCircle(model, 20, 20, 2, 0);
    HANDLE arcEntity = vzBlockAddArc(model, 20, 20, 2, 0, 1);
    ASSERT_TRUE(a && b && circle && arcEntity);
    // Starts the list afresh, so the comparison after the fillet counts that call alone.
    announced.clear();
    // A line and a curve of another kind: null, nothing changed.
    EXPECT_EQ(vzBlockAddFillet(model, a, circle, 1), nullptr);
    EXPECT_EQ(vzBlockAddFillet(model, arcEntity, a, 1), nullptr);
    EXPECT_EQ(Count(), 4);
    // Two lines at a right angle, inside an undo group: the arc of radius 1 in the corner, announced once,
    // and one undo step takes it away again and gives the lines back their ends.
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    HANDLE arc = vzBlockAddFillet(model, a, b, 1);
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(Type(arc), 104);
    EXPECT_EQ(announced, std::vector<HANDLE>{arc});
    EXPECT_NEAR(F(arc, VZ_PROP_ARC_RADIUS), 1, 1e-12);
    // The centre keeps a distance of 1 from both lines: 10 - 1 = 9 in x and 0 + 1 = 1 in y.
    EXPECT_NEAR(F(arc, VZ_PROP_ARC_XCEN), 9, 1e-12);
    EXPECT_NEAR(F(arc, VZ_PROP_ARC_YCEN), 1, 1e-12);
    // Each line now stops where the arc touches it, `a` at (9, 0) and `b` at (10, 1).
    EXPECT_NEAR(F(a, VZ_PROP_LINE_XEND), 9, 1e-12);
    EXPECT_NEAR(F(b, VZ_PROP_LINE_YSTA), 1, 1e-12);
    EXPECT_EQ(Count(), 5);
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(Count(), 4);
    EXPECT_DOUBLE_EQ(F(a, VZ_PROP_LINE_XEND), 10);
    EXPECT_DOUBLE_EQ(F(b, VZ_PROP_LINE_YSTA), 0);
    // Redo brings the arc back once; a second undo takes it away again.
    ASSERT_EQ(vzDrwUndo(drawing, 1), 1);
    EXPECT_EQ(Count(), 5);
    // Redo has to shorten the lines again as well as restore the arc.
    EXPECT_NEAR(F(a, VZ_PROP_LINE_XEND), 9, 1e-12);
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(Count(), 4);
}

TEST_F(CreateMoreTest, ExternalReferenceIsAnnouncedOnce) {
    // An empty or null path is refused before anything is added, and the error code stays 0.
    EXPECT_EQ(vzBlockAddXref(model, u"", 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddXref(model, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(Count(), 0);
    // A file that cannot be read still gives the reference (without a drawing to show).
    const std::u16string name = (TempDir() / "missing.vzd").u16string();
    HANDLE x = vzBlockAddXref(model, name.c_str(), 5, 5, 2, 2, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Type(x), 199);
    // The unreadable file changes nothing about the announcement, which still comes exactly once.
    EXPECT_EQ(announced, std::vector<HANDLE>{x});
}
