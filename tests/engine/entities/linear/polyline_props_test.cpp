// The polyline's property rows, values, texts, setters, their events and their undo and redo, and the
// vertex handle's properties.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/linear/polyline_change.h"
#include "entities/linear/vertex_values.h"
#include "foundation/number_text.h"
#include "polyline_test_support.h"

namespace {

using std::numbers::pi;

// The one exchange object that property calls read from and write to. A getter leaves its answer
// here and a put takes its input from here, so a value must be used or copied before the next
// property call overwrites it.
VzPropExchange& PlineX() { return EnginePropExchange(); }

// Everything of a polyline that its property setters may change, for before/after comparisons.
std::vector<double> StateOf(const VzDbPolyline& pl) {
    // Only the closed and filled bits of the entity flags are taken, so a difference in another
    // entity bit does not count as a change.
    std::vector<double> s = {double(pl.plineFlags), double(pl.flags & (kEntClosed | kEntFilled)),
                             double(pl.fillColor),  double(pl.fit),
                             double(pl.vertexCount), pl.width,
                             pl.startAngle,          pl.endAngle,
                             pl.roundRadius,         pl.elevation};
    // Six numbers per vertex in list order, so an added, removed or moved vertex shows up as well
    // as an edited one.
    for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next())
        s.insert(s.end(), {v->x, v->y, v->z, v->bulge, v->startWidth, v->endWidth});
    return s;
}

class PolylinePropsTest : public PolylineTest {
protected:
    std::u16string Text(VzDbPolyline* pl, int32_t id) {
        // Starts as "?" so that a handler which answers true without writing a text cannot be
        // mistaken for one that returns an empty text.
        std::u16string out = u"?";
        EXPECT_TRUE(pl->GetPropText(id, out)) << id;
        return out;
    }
    double Double(VzDbPolyline* pl, int32_t id) {
        // The marker value makes a getter that answers true without storing anything fail, instead
        // of passing on a number left over from an earlier call.
        PlineX().doubleValue = -12345.0;
        EXPECT_TRUE(pl->GetProp(id)) << id;
        return PlineX().doubleValue;
    }
    // Stores the value first and then calls PutProp, whose second argument tells the handler which
    // field of the exchange to read. The result says whether the put was accepted; it can be true
    // even when nothing changed.
    bool PutDouble(VzDbEntity* e, int32_t id, double value) {
        PlineX().doubleValue = value;
        return e->PutProp(id, kVzPropDouble);
    }
    bool PutInt(VzDbEntity* e, int32_t id, int32_t value) {
        PlineX().intValue = value;
        return e->PutProp(id, kVzPropInt);
    }
    bool PutBool(VzDbEntity* e, int32_t id, bool value) {
        PlineX().boolValue = value;
        // The integer field is filled along with the boolean one, so a handler sees the same value
        // whichever of the two it reads.
        PlineX().intValue = value ? 1 : 0;
        return e->PutProp(id, kVzPropBool);
    }
    // Collects the property ids of the property events in firing order, skipping other event
    // kinds. Comparing the whole list therefore catches a missing, extra or misordered event.
    std::vector<int32_t> FiredIds() const {
        std::vector<int32_t> ids;
        for (const Fired& f : fired)
            if (f.id == VZ_EVENT_ENTPROP)
                ids.push_back(f.int1);
        return ids;
    }
    // A square of side 2 whose top edge is a half circle bulging outwards, closed, fit kind 0.
    VzDbPolyline* RoundTopSquare() {
        // A vertex spec is x, y, bulge, start width, end width. The bulge belongs to the segment
        // that starts at its vertex, here (2, 2) to (0, 2). Bulge is the tangent of a quarter of
        // the sweep, so 1.0 means 4 * 45 = 180 degrees.
        return Pline({{0, 0}, {2, 0}, {2, 2, 1.0}, {0, 2}}, kFitBulge, true);
    }
};

// ---- rows ----

TEST_F(PolylinePropsTest, RowCountsAndRowsOfEachFitKind) {
    struct KindRows {
        int32_t fit;
        // The total of the polyline's own rows, including the eight that the fit kinds listed
        // below have in common.
        int count;
        std::vector<int32_t> idsFrom8;  // 0 for a heading
    };
    const KindRows kinds[] = {
        {kFitBulge, 27, {5303, 0, 1, 10001, 10002, 10003, 10021, 0, 11, 10014, 10015, 10016, 10017, 10022, 10023,
                         10024, 10025, 10012, 10013}},
        {kFitQuad, 13, {5303, 0, 1, 10001, 10002}},
        {kFitCubic, 13, {5303, 0, 1, 10001, 10002}},
        {kFitBezier, 14, {5303, 0, 1, 10001, 10002, 10008}},
        {kFitSpline, 18, {5316, 5317, 5318, 5319, 5313, 5303, 0, 1, 10001, 10002}},
        {kFitRound, 16, {5303, 0, 1, 10001, 10002, 10007, 20, 21}},
        {kFitLinQuad, 14, {5303, 0, 1, 10001, 10002, 10006}},
    };
    // Rows 0 to 7, the same for the kinds in the table. Fit kind 0 then adds 19 more, which gives
    // its 27.
    const int32_t common[] = {0, 5301, 5302, 5308, 5310, 5305, 5306, 5307};
    for (const KindRows& k : kinds) {
        VzDbPolyline* pl = ZigZag(4, k.fit);
        EXPECT_EQ(pl->GetOwnPropRowCount(), k.count) << k.fit;
        // Checks the table against itself. It has to stop the test on a mismatch, because the loop
        // below uses the count to index idsFrom8.
        ASSERT_EQ(size_t(k.count), 8 + k.idsFrom8.size()) << k.fit;
        // GetPropRow numbers the polyline's own rows from 0, while GetPropRowCount also includes
        // those of the base entity.
        EXPECT_EQ(pl->GetPropRowCount(), pl->GetBasePropRowCount() + k.count);
        for (int i = 0; i < k.count; ++i) {
            VzPropItem row;
            // A fresh row for each index, so nothing a previous row left behind can satisfy the
            // checks.
            row.Init();
            ASSERT_TRUE(pl->GetPropRow(i, row)) << k.fit << " row " << i;
            const int32_t id = i < 8 ? common[i] : k.idsFrom8[size_t(i - 8)];
            EXPECT_EQ(row.id, id) << k.fit << " row " << i;
            EXPECT_EQ(row.editKind == VZ_EDIT_HEADING, id == 0) << k.fit << " row " << i;
        }
        VzPropItem row;
        row.Init();
        // The valid range is 0 to count - 1; one past the end and a negative index are both
        // refused.
        EXPECT_FALSE(pl->GetPropRow(k.count, row));
        EXPECT_FALSE(pl->GetPropRow(-1, row));
    }
    // An unknown fit kind (never stored by the setters) has no rows.
    VzDbPolyline* odd = ZigZag(3);
    // Written straight into the field because SetFit refuses a kind it does not know.
    odd->fit = 42;
    VzPropItem row;
    row.Init();
    EXPECT_EQ(odd->GetOwnPropRowCount(), 0);
    EXPECT_FALSE(odd->GetPropRow(0, row));
}

TEST_F(PolylinePropsTest, RowKindsCaptionsFlagsAndChoices) {
    VzDbPolyline* pl = ZigZag(3);
    VzPropItem row;
    // The same row object is reused below without another Init, so GetPropRow has to overwrite the
    // fields checked here. For instance, readOnly goes from 1 at row 3 back to 0 at row 10.
    row.Init();
    ASSERT_TRUE(pl->GetPropRow(0, row));
    EXPECT_EQ(row.caption, u"PROP_PLINE");
    ASSERT_TRUE(pl->GetPropRow(1, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_LIST);
    EXPECT_EQ(row.caption, u"PROP_PLINE_FIT");
    // A change of fit kind changes which rows exist, for example from 27 rows to 13, so the row
    // list has to be rebuilt after an edit.
    EXPECT_EQ(row.rebuildRows, 1);
    // The choices are the stored fit numbers themselves, not positions in a list: a put of 5 gives
    // the quadratic fit and a typed 6 the cubic one.
    EXPECT_EQ(row.choices, (std::vector<int64_t>{0, 5, 6, 7, 99, 101, 102}));
    ASSERT_TRUE(pl->GetPropRow(2, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_EQ(row.readOnly, 0);
    EXPECT_EQ(row.choiceText[0], u"PROP_NO");
    EXPECT_EQ(row.choiceText[1], u"PROP_YES");
    ASSERT_TRUE(pl->GetPropRow(3, row));  // clockwise: read-only toggle
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_EQ(row.readOnly, 1);
    for (int i : {6, 7, 8, 16}) {  // length, area, count, segment vertices
        ASSERT_TRUE(pl->GetPropRow(i, row));
        EXPECT_EQ(row.readOnly, 1) << i;
        EXPECT_EQ(row.valueHidden, 0) << i;
    }
    // Row 10 holds id 1, the index of the current vertex. Unlike the count and length rows it can
    // be edited, and that is how another vertex is selected.
    ASSERT_TRUE(pl->GetPropRow(10, row));
    EXPECT_EQ(row.caption, u"PROP_PLINE_IVER");
    EXPECT_EQ(row.readOnly, 0);
}

TEST_F(PolylinePropsTest, SplineRowsAreDisabledByTheTangentBitsAndTheClosedFlag) {
    VzDbPolyline* pl = ZigZag(4, kFitSpline);
    auto disabled = [&](int index) {
        VzPropItem row;
        row.Init();
        EXPECT_TRUE(pl->GetPropRow(index, row));
        // Disabled means both at once: the row takes no input and shows no value. A row that is
        // only read-only, such as the length, does not count.
        return row.readOnly == 1 && row.valueHidden == 1;
    };
    // Rows 9 (start angle), 10 (has end), 11 (end angle).
    EXPECT_TRUE(disabled(9));
    EXPECT_FALSE(disabled(10));
    EXPECT_TRUE(disabled(11));
    // The two angle rows open up only once the matching "has angle" bit is set, whatever number
    // the angle field holds.
    pl->SetHasStartAngle(true);
    pl->SetHasEndAngle(true);
    EXPECT_FALSE(disabled(9));
    EXPECT_FALSE(disabled(11));
    // Closing shuts both end rows although the has-end bit was set just before. A closed spline
    // takes its end angle from its start angle, so there is nothing separate to edit.
    pl->SetClosed(true);
    EXPECT_TRUE(disabled(10));
    EXPECT_TRUE(disabled(11));
    EXPECT_FALSE(disabled(12));  // the resolution row: shown, no value
}

TEST_F(PolylinePropsTest, FixedRowOfLinearQuadraticIsDisabledAtTheEndsOfAnOpenPolyline) {
    VzDbPolyline* pl = ZigZag(4, kFitLinQuad);
    auto disabled = [&] {
        VzPropItem row;
        row.Init();
        EXPECT_TRUE(pl->GetPropRow(13, row));
        // Makes sure that row 13 is still the fixed row; if rows are inserted before it, this
        // fails rather than testing the wrong row.
        EXPECT_EQ(row.id, kPropVertexFixed);
        return row.valueHidden == 1;
    };
    // Index 3 is the last of four vertices. At either end of an open polyline only one segment
    // meets the vertex, while index 1 has a neighbour on both sides.
    ASSERT_TRUE(pl->SetCurrentIndex(3));
    EXPECT_TRUE(disabled());
    ASSERT_TRUE(pl->SetCurrentIndex(0));
    EXPECT_TRUE(disabled());
    ASSERT_TRUE(pl->SetCurrentIndex(1));
    EXPECT_FALSE(disabled());
    ASSERT_TRUE(pl->SetCurrentIndex(0));
    // Once closed, vertex 0 also has a segment coming in from the last vertex, so its row becomes
    // usable.
    pl->SetClosed(true);
    EXPECT_FALSE(disabled());
}

// ---- values ----

TEST_F(PolylinePropsTest, ValuesOfAClosedPolylineWithAnArc) {
    VzDbPolyline* pl = RoundTopSquare();
    // Hand-computed: a 2 x 2 square with a half circle of radius 1 on top.
    EXPECT_NEAR(Double(pl, kPropPlineLength), 6.0 + pi, 1e-9);
    EXPECT_NEAR(Double(pl, kPropPlineArea), 4.0 + pi / 2.0, 1e-9);
    // The direct method and the property must agree; neither gets an Update call first.
    EXPECT_NEAR(pl->GetLength(), 6.0 + pi, 1e-9);
    ASSERT_TRUE(pl->GetProp(kPropPlineClosed));
    EXPECT_TRUE(PlineX().boolValue);
    ASSERT_TRUE(pl->GetProp(kPropPlineVertexCount));
    EXPECT_EQ(PlineX().intValue, 4);
    ASSERT_TRUE(pl->GetProp(kPropPlineClockwise));
    // Copied into a local because the next GetProp writes its answer into the same field.
    const bool cw = PlineX().boolValue;
    EXPECT_FALSE(cw);  // counter-clockwise vertex order
    ASSERT_TRUE(pl->GetProp(kPropPlineCounterClockwise));
    EXPECT_EQ(PlineX().boolValue, !cw);
    ASSERT_TRUE(pl->GetProp(kPropPlineFit));
    EXPECT_EQ(PlineX().intValue, 0);
    // The resolution has no value to fetch, so GetProp refuses it just like an unknown id. Its
    // text, in contrast, is answered as an empty string.
    EXPECT_FALSE(pl->GetProp(kPropPlineSplineResolution));
    EXPECT_FALSE(pl->GetProp(5398));
    // Common ids go to the common handler.
    ASSERT_TRUE(pl->GetProp(5030));
    EXPECT_EQ(PlineX().intValue, kEntTypePolyline);
}

TEST_F(PolylinePropsTest, LengthAndAreaAreRightBeforeAnyDrawAndAfterEveryChange) {
    // A fitted polyline changed after its last recomputation: the values follow the change at once.
    VzDbPolyline* pl = ZigZag(6, kFitBulge);
    // ZigZag puts vertex i at (i, i % 2), so each of the five segments has length sqrt(2).
    const double straight = Double(pl, kPropPlineLength);
    EXPECT_NEAR(straight, 5 * std::sqrt(2.0), 1e-9);
    ASSERT_TRUE(pl->SetFit(kFitCubic));
    // Read without an Update after SetFit, so a length remembered from the bulge form would show
    // here as the unchanged straight value.
    const double fitted = Double(pl, kPropPlineLength);
    EXPECT_GT(fitted, 0.0);
    EXPECT_LT(fitted, straight);  // the B-spline cuts the corners
    // An explicit recomputation must not move the value by more than one part in a million;
    // otherwise the number shown would depend on whether the polyline had been recomputed yet.
    pl->Update();
    EXPECT_NEAR(Double(pl, kPropPlineLength), fitted, 1e-6 * fitted);

    // A closed fitted polyline never recomputed at all.
    auto* fresh = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
    // Built by hand, bypassing the setters, so that no setter can trigger a recomputation before
    // the area is read.
    fresh->fit = kFitQuad;
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{4, 4}, CGePoint{0, 4}})
        fresh->LinkVertex(new VzVertex(fresh, p, 0, 0, 0));
    // The closed state is held twice, as a polyline bit and as an entity flag. Code that bypasses
    // SetClosed has to set both.
    fresh->plineFlags |= kPlineClosed;
    fresh->SetClosedFlag(true);
    fresh->MarkChanged();
    const double area = Double(fresh, kPropPlineArea);
    // For scale, an exact quadratic curve touching the side midpoints cuts a parabola segment of
    // 4/3 at each corner, which gives 8 + 4 * 4/3, about 13.3. The bounds are deliberately wide
    // around that.
    EXPECT_GT(area, 4.0);   // the quadratic spline through the side midpoints: above the inner diamond (8)
    EXPECT_LT(area, 16.0);  // and inside the square
    fresh->Update();
    EXPECT_NEAR(Double(fresh, kPropPlineArea), area, 1e-6 * area);
}

TEST_F(PolylinePropsTest, PutsApplyRefuseAndAnswer) {
    VzDbPolyline* pl = ZigZag(4);
    // The key is set before the puts and compared near the end, which shows that none of them
    // disturbs it.
    pl->SetKey(77);
    EXPECT_TRUE(PutInt(pl, kPropPlineFit, 5));
    EXPECT_EQ(pl->fit, kFitQuad);
    // True only means that the id and value type were recognised. To learn whether the value was
    // taken, the field itself has to be looked at.
    EXPECT_TRUE(PutInt(pl, kPropPlineFit, 3));  // refused kind: answered, nothing changed
    EXPECT_EQ(pl->fit, kFitQuad);
    EXPECT_TRUE(PutBool(pl, kPropPlineClosed, true));
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->flags & kEntClosed);
    EXPECT_TRUE(PutDouble(pl, kPropPlineWidth, 0.5));
    EXPECT_EQ(pl->width, 0.5);
    // A non-zero width for the whole polyline sets two bits: one says that widths exist, the other
    // that they are constant.
    EXPECT_EQ(pl->plineFlags & (kPlineConstWidth | kPlineHasWidths), kPlineConstWidth | kPlineHasWidths);
    EXPECT_FALSE(PutInt(pl, kPropPlineWidth, 1));  // neither double nor boolean: ignored
    EXPECT_EQ(pl->width, 0.5);
    EXPECT_TRUE(PutDouble(pl, kPropPlineElevation, 3.0));
    EXPECT_EQ(pl->elevation, 3.0);
    // The elevation is written into the vertices too, so the last vertex has to follow the
    // polyline's own field.
    EXPECT_EQ(pl->LastVertex()->z, 3.0);
    // Angles are accepted although the polyline is not a spline at this point; they are simply
    // stored.
    EXPECT_TRUE(PutDouble(pl, kPropPlineStartAngle, 1.0));
    EXPECT_EQ(pl->startAngle, 1.0);
    EXPECT_TRUE(PutDouble(pl, kPropPlineEndAngle, 2.0));
    EXPECT_EQ(pl->endAngle, 2.0);
    EXPECT_TRUE(PutBool(pl, kPropPlineChamfer, true));
    EXPECT_TRUE(pl->plineFlags & kPlineChamfer);
    EXPECT_TRUE(PutBool(pl, kPropPlineHasStartAngle, true));
    EXPECT_TRUE(PutBool(pl, kPropPlineHasEndAngle, true));
    EXPECT_EQ(pl->plineFlags & (kPlineHasStartAngle | kPlineHasEndAngle), kPlineHasStartAngle | kPlineHasEndAngle);
    // The round radius only on round polylines; the boolean form is the constant-radius bit.
    EXPECT_TRUE(PutDouble(pl, kPropPlineRoundRadius, 0.25));
    // The put was answered with true, yet the radius stays 0 because the fit is quadratic here and
    // not round.
    EXPECT_EQ(pl->roundRadius, 0.0);
    EXPECT_TRUE(PutBool(pl, kPropPlineRoundRadius, true));
    EXPECT_TRUE(pl->plineFlags & kPlineConstRadius);
    EXPECT_FALSE(PutInt(pl, kPropPlineRoundRadius, 1));
    // Read-only values take no put.
    for (int32_t id : std::initializer_list<int32_t>{kPropPlineVertexCount, kPropPlineLength, kPropPlineArea, kPropPlineClockwise,
                       kPropPlineCounterClockwise, kPropPlineUniformZ, kPropPlineSplineResolution, 5398})
        EXPECT_FALSE(PutDouble(pl, id, 1.0)) << id;
    EXPECT_EQ(pl->userKey, 77);
    // Values that are not numbers are refused.
    EXPECT_FALSE(pl->SetWidth(std::nan("")));
    EXPECT_FALSE(pl->SetStartAngle(INFINITY));
    EXPECT_EQ(pl->width, 0.5);
}

TEST_F(PolylinePropsTest, WidthPutAsBooleanGivesEveryVertexThePolylineWidth) {
    VzDbPolyline* pl = Pline({{0, 0, 0, 1, 2}, {1, 0, 0, 3, 4}, {2, 0}});
    // Set directly in the field so that the vertices still carry their own widths when the put
    // arrives.
    pl->width = 1.5;
    // The value passed is false and the widths are applied all the same: the boolean form acts as
    // a command, not as an on/off value.
    EXPECT_TRUE(PutBool(pl, kPropPlineWidth, false));
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next()) {
        EXPECT_EQ(v->startWidth, 1.5);
        EXPECT_EQ(v->endWidth, 1.5);
    }
    EXPECT_TRUE(pl->plineFlags & kPlineConstWidth);
    EXPECT_TRUE(pl->plineFlags & kPlineHasWidths);
    // Width 0 clears both bits; a negative width is 0.
    EXPECT_TRUE(pl->SetWidth(-2.0));
    EXPECT_EQ(pl->width, 0.0);
    EXPECT_EQ(pl->plineFlags & (kPlineConstWidth | kPlineHasWidths), 0u);
    EXPECT_FALSE(pl->SetWidth(0.0));
}

TEST_F(PolylinePropsTest, FitChangesClearOrKeepBulges) {
    // The third argument gives the vertices a bulge of 0.5. Going from a fitted kind to fit 0 has
    // to clear it, because there a leftover bulge would turn the segments into arcs.
    VzDbPolyline* pl = ZigZag(4, kFitQuad, 0.5);
    ASSERT_TRUE(pl->SetFit(kFitBulge));
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        EXPECT_EQ(v->bulge, 0.0);
    VzDbPolyline* kept = ZigZag(4, kFitBulge, 0.5);
    // In this direction the bulges stay stored on the vertices.
    ASSERT_TRUE(kept->SetFit(kFitQuad));
    for (const VzVertex* v = kept->FirstVertex(); v; v = v->Next())
        EXPECT_EQ(v->bulge, 0.5);
    // The setter returns false both for the kind already in use and for an unknown one.
    EXPECT_FALSE(kept->SetFit(kFitQuad));
    EXPECT_FALSE(kept->SetFit(100));
    EXPECT_EQ(kept->fit, kFitQuad);
}

TEST_F(PolylinePropsTest, ClosingASplineAppendsAClosingVertexOnlyWhenTheEndsDiffer) {
    // The last vertex is 0.00005 away from the first and counts as the same point; 0.001 in the
    // second case does not. The tolerance lies somewhere between the two.
    VzDbPolyline* near = Pline({{0, 0}, {4, 0}, {4, 4}, {0.00005, 0}}, kFitSpline);
    near->startAngle = 0.7;
    ASSERT_TRUE(near->SetClosed(true));
    EXPECT_EQ(near->vertexCount, 4);
    // Closing copies the start angle to the end even though the has-start bit was never set here.
    EXPECT_EQ(near->endAngle, 0.7);
    VzDbPolyline* far = Pline({{0, 0}, {4, 0}, {4, 4}, {0.001, 0}}, kFitSpline);
    ASSERT_TRUE(far->SetClosed(true));
    ASSERT_EQ(far->vertexCount, 5);
    EXPECT_EQ(far->LastVertex()->x, 0.0);
    EXPECT_EQ(far->LastVertex()->y, 0.0);
    // The appended vertex becomes the current one, so callers must not assume that the selection
    // survives closing.
    EXPECT_EQ(far->current, far->LastVertex());
    // A closed fit-0 polyline becoming a spline is closed again the same way.
    VzDbPolyline* square = Pline({{0, 0}, {4, 0}, {4, 4}}, kFitBulge, true);
    ASSERT_TRUE(square->SetFit(kFitSpline));
    // Three corners closed by a flag become four vertices, because a closed spline repeats its
    // first point at the end.
    EXPECT_EQ(square->vertexCount, 4);
    EXPECT_TRUE(square->IsClosed());
}

TEST_F(PolylinePropsTest, OpeningAFitZeroPolylineStraightensTheClosingSegment) {
    // The bulge of the last vertex shapes the segment back to vertex 0. Once opened, no such
    // segment exists, and a bulge left behind would come back on the next close.
    VzDbPolyline* pl = Pline({{0, 0}, {4, 0}, {4, 4, 0.3}}, kFitBulge, true);
    ASSERT_TRUE(pl->SetClosed(false));
    EXPECT_EQ(pl->LastVertex()->bulge, 0.0);
    EXPECT_FALSE(pl->flags & kEntClosed);
    // Already open, so there is nothing to change and the setter says so.
    EXPECT_FALSE(pl->SetClosed(false));
}

TEST_F(PolylinePropsTest, StartAngleOfAClosedSplineIsItsEndAngleToo) {
    // First and last vertex coincide, which is the form a closed spline has after SetClosed.
    VzDbPolyline* pl = Pline({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, kFitSpline, true);
    pl->plineFlags |= kPlineHasStartAngle;
    ASSERT_TRUE(pl->SetStartAngle(0.5));
    EXPECT_EQ(pl->endAngle, 0.5);
    // The has-end bit is copied along with the angle, so the two ends of the closed curve cannot
    // disagree about having a tangent.
    EXPECT_TRUE(pl->plineFlags & kPlineHasEndAngle);
    VzDbPolyline* open = Pline({{0, 0}, {4, 0}, {4, 4}}, kFitSpline);
    ASSERT_TRUE(open->SetStartAngle(0.5));
    EXPECT_EQ(open->endAngle, 0.0);
}

TEST_F(PolylinePropsTest, RoundRadiusGoesToEveryCornerOfARoundPolylineOnly) {
    VzDbPolyline* pl = ZigZag(4, kFitRound);
    ASSERT_TRUE(pl->SetRoundRadius(0.2));
    // On a round polyline the vertex field called bulge holds the corner radius, not an arc bulge.
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        EXPECT_EQ(v->bulge, 0.2);
    EXPECT_EQ(Double(pl, kPropPlineRoundRadius), 0.2);
    VzDbPolyline* straight = ZigZag(4, kFitBulge);
    // Refused here because writing 0.2 into these vertices would turn the straight segments into
    // arcs.
    EXPECT_FALSE(straight->SetRoundRadius(0.2));
}

TEST_F(PolylinePropsTest, MaskingClosesFillsAndTakesTheBackgroundColour) {
    VzDbPolyline* pl = ZigZag(4);
    // One put does three things: it closes the polyline, fills it and sets the fill colour to the
    // background.
    ASSERT_TRUE(PutBool(pl, kPropPlineMasking, true));
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->flags & kEntFilled);
    EXPECT_EQ(pl->fillColor, kColorBackground);
    ASSERT_TRUE(pl->GetProp(kPropPlineMasking));
    EXPECT_TRUE(PlineX().boolValue);
    ASSERT_TRUE(PutBool(pl, kPropPlineMasking, false));
    EXPECT_EQ(pl->fillColor, kColorForeground);
    // The second request to turn masking off finds it off already and returns false.
    EXPECT_FALSE(pl->SetMasking(false));
}

// ---- texts ----

TEST_F(PolylinePropsTest, TextsOfThePolyline) {
    VzDbPolyline* pl = Pline({{0, 0, 0, 1, 1}, {2, 0, 0, 2, 2}, {2, 2}});
    const VzDrawing* d = drawing.get();
    // The vertices have widths 1, 2 and 0, so there is no single number to show and the text is a
    // star.
    EXPECT_EQ(Text(pl, kPropPlineWidth), u"*");
    pl->SetWidth(1.25);
    EXPECT_EQ(Text(pl, kPropPlineWidth), FormatLengthText(d, 1.25));
    EXPECT_EQ(Text(pl, kPropPlineElevation), FormatLengthText(d, 0.0));
    // Changing one vertex directly is enough: the star is decided from the vertices, not from the
    // polyline's elevation field.
    pl->FirstVertex()->z = 1.0;
    EXPECT_EQ(Text(pl, kPropPlineElevation), u"*");
    EXPECT_EQ(Text(pl, kPropPlineFit), u"0");
    EXPECT_EQ(Text(pl, kPropPlineVertexCount), u"3");
    EXPECT_EQ(Text(pl, kPropPlineClosed), u"0");
    EXPECT_EQ(Text(pl, kPropPlineLength), FormatLengthText(d, 4.0));
    pl->startAngle = pi / 2;
    EXPECT_EQ(Text(pl, kPropPlineStartAngle), FormatAngleText(d, pi / 2));
    // Known but without a value: the call answers true with an empty text, whereas the unknown id
    // below answers false.
    EXPECT_EQ(Text(pl, kPropPlineSplineResolution), u"");
    std::u16string out;
    EXPECT_FALSE(pl->GetPropText(5398, out));
    // The common ids answer through the common handler.
    pl->SetKey(31);
    EXPECT_EQ(Text(pl, 5002), u"31");
}

TEST_F(PolylinePropsTest, SegmentAndCurrentVertexTexts) {
    VzDbPolyline* pl = Pline({{0, 0}, {3, 0}, {3, 4, 1.0}});
    ASSERT_TRUE(pl->SetCurrentIndex(1));
    EXPECT_EQ(Text(pl, 1), u"1");
    EXPECT_EQ(Text(pl, 11), u"1 - 2");
    EXPECT_EQ(Text(pl, kPropVertexSegLength), FormatLengthText(drawing.get(), 4.0));
    // The segment runs straight up from (3, 0) to (3, 4), so its direction is atan2(4, 0), which
    // is 90 degrees.
    EXPECT_EQ(Text(pl, kPropVertexSegAngle), FormatAngleText(drawing.get(), std::atan2(4.0, 0.0)));
    ASSERT_TRUE(pl->SetCurrentIndex(2));
    // The last vertex of an open polyline starts no segment. Its segment texts and even its start
    // width go blank, while its coordinates are still shown.
    EXPECT_EQ(Text(pl, 11), u"No segment");
    EXPECT_EQ(Text(pl, kPropVertexSegDx), u"");
    EXPECT_EQ(Text(pl, kPropVertexStartWidth), u"");
    EXPECT_EQ(Text(pl, kPropVertexX), FormatLengthText(drawing.get(), 3.0));
    EXPECT_EQ(Text(pl, kPropVertexFixed), u"0");
    pl->SetClosed(true);
    // Closing gives the last vertex a segment that wraps round to index 0.
    EXPECT_EQ(Text(pl, 11), u"2 - 0");
    // The closing segment's arc: a half circle from (3, 4) to (0, 0).
    EXPECT_EQ(Text(pl, kPropVertexArcAngle), FormatAngleText(drawing.get(), pi, false));
    // The chord from (3, 4) to (0, 0) is 5 long, and the radius of a half circle is half its
    // chord.
    EXPECT_EQ(Text(pl, kPropVertexArcRadius), FormatLengthText(drawing.get(), 2.5));
    // Without a current vertex the vertex texts are empty.
    pl->current = nullptr;
    EXPECT_EQ(Text(pl, kPropVertexX), u"");
    // The index text is the exception: it gives -1 for "none" where the other vertex texts are
    // empty.
    EXPECT_EQ(Text(pl, 1), u"-1");
}

TEST_F(PolylinePropsTest, TypedTexts) {
    VzDbPolyline* pl = ZigZag(4);
    EXPECT_TRUE(pl->SetPropText(kPropPlineFit, u"6"));
    EXPECT_EQ(pl->fit, kFitCubic);
    EXPECT_TRUE(pl->SetPropText(kPropPlineWidth, u"0.75"));
    EXPECT_EQ(pl->width, 0.75);
    EXPECT_TRUE(pl->SetPropText(kPropPlineClosed, u"1"));
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->SetPropText(kPropPlineElevation, u"2.5"));
    EXPECT_TRUE(pl->HasUniformZ());
    EXPECT_EQ(pl->elevation, 2.5);
    EXPECT_TRUE(pl->SetPropText(kPropPlineStartAngle, u"90"));
    // Compared with the drawing's own parser and not with a fixed pi / 2, so the test does not
    // depend on how the drawing reads angles.
    EXPECT_NEAR(pl->startAngle, ParseAngleText(drawing.get(), u"90"), 1e-12);
    EXPECT_TRUE(pl->SetPropText(1, u"2"));
    EXPECT_EQ(pl->CurrentIndex(), 2);
    // Valid indices are 0 to 3. An index outside is answered as known but leaves the selection
    // alone.
    EXPECT_TRUE(pl->SetPropText(1, u"9"));  // outside: unchanged
    EXPECT_EQ(pl->CurrentIndex(), 2);
    // Vertex ids typed on the polyline go to the current vertex, which is index 2 since the line
    // above.
    EXPECT_TRUE(pl->SetPropText(kPropVertexX, u"10"));
    EXPECT_EQ(pl->VertexAt(2)->x, 10.0);
    EXPECT_TRUE(pl->SetPropText(2, u"1"));
    EXPECT_TRUE(pl->plineFlags & kPlineConstRadius);
    EXPECT_FALSE(pl->SetPropText(5398, u"1"));
    const double length = pl->CurrentLength();
    EXPECT_TRUE(pl->SetPropText(kPropPlineLength, u"1"));  // shown only: known, nothing applied
    EXPECT_EQ(pl->CurrentLength(), length);
}

TEST_F(PolylinePropsTest, CornerTangentAndBisectorOfARoundCorner) {
    // A right angle at (2, 0): tangent length R tan(45 degrees) = R, bisector distance R (sqrt 2 - 1).
    VzDbPolyline* pl = Pline({{0, 0}, {2, 0}, {2, 2}}, kFitRound);
    ASSERT_TRUE(pl->SetCurrentIndex(1));
    // The radius is set directly; the texts of ids 20 and 21 are then derived from it and from the
    // angle at the corner.
    pl->current->bulge = 0.5;
    EXPECT_EQ(Text(pl, 20), FormatLengthText(drawing.get(), 0.5));
    EXPECT_EQ(Text(pl, 21), FormatLengthText(drawing.get(), 0.5 * (std::sqrt(2.0) - 1.0)));
    EXPECT_TRUE(pl->SetPropText(20, u"0.8"));
    EXPECT_NEAR(pl->current->bulge, 0.8, 1e-12);
    EXPECT_TRUE(pl->SetPropText(21, u"0.1"));
    // The typed bisector distance is turned back into a radius: 0.1 / 0.4142 is about 0.2414.
    EXPECT_NEAR(pl->current->bulge, 0.1 / (std::sqrt(2.0) - 1.0), 1e-12);
    // A negative distance is taken as 0, which leaves a sharp corner, and the put is still
    // accepted.
    EXPECT_TRUE(pl->SetPropText(20, u"-1"));
    EXPECT_EQ(pl->current->bulge, 0.0);
    ASSERT_TRUE(pl->SetCurrentIndex(0));  // an open end has no corner
    EXPECT_EQ(Text(pl, 20), u"");
}

// ---- the vertex handle ----

TEST_F(PolylinePropsTest, VertexHandleValues) {
    // Vertex 1 starts a half circle of radius 2.5 (chord 5, bulge 1).
    VzDbPolyline* pl = Pline({{0, 0}, {3, 0, 1.0, 0.5, 0.25}, {3, 5}});
    VzVertex* v = pl->VertexAt(1);
    auto get = [&](int32_t id) {
        // A value that none of the checks below expects, so a getter that stores nothing is
        // noticed.
        PlineX().doubleValue = -1;
        EXPECT_TRUE(v->GetProp(id)) << id;
        return PlineX().doubleValue;
    };
    EXPECT_EQ(get(kPropVertexX), 3.0);
    EXPECT_EQ(get(kPropVertexBulge), 1.0);
    EXPECT_EQ(get(kPropVertexStartWidth), 0.5);
    EXPECT_EQ(get(kPropVertexEndWidth), 0.25);
    EXPECT_EQ(get(kPropVertexSegDx), 0.0);
    EXPECT_EQ(get(kPropVertexSegDy), 5.0);
    EXPECT_NEAR(get(kPropVertexSegAngle), pi / 2, 1e-12);
    EXPECT_EQ(get(kPropVertexSegLength), 5.0);
    // Sweep is 4 * atan(bulge), so bulge 1 gives pi. Height is bulge times half the chord, 1 *
    // 2.5, and the arc length is radius times sweep, 2.5 * pi.
    EXPECT_NEAR(get(kPropVertexArcAngle), pi, 1e-12);
    EXPECT_NEAR(get(kPropVertexArcHeight), 2.5, 1e-12);
    EXPECT_NEAR(get(kPropVertexArcRadius), 2.5, 1e-12);
    EXPECT_NEAR(get(kPropVertexArcLength), 2.5 * pi, 1e-12);
    ASSERT_TRUE(v->GetProp(kPropVertexIndex));
    EXPECT_EQ(PlineX().intValue, 1);
    ASSERT_TRUE(v->GetProp(kPropVertexFixed));
    EXPECT_FALSE(PlineX().boolValue);
    ASSERT_TRUE(pl->LastVertex()->GetProp(kPropVertexIsLast));
    EXPECT_TRUE(PlineX().boolValue);
    ASSERT_TRUE(pl->FirstVertex()->GetProp(kPropVertexIsFirst));
    EXPECT_TRUE(PlineX().boolValue);
    EXPECT_FALSE(v->GetProp(10004));
    // The last vertex of an open polyline starts no segment: its segment values read 0 and take no put.
    VzVertex* last = pl->LastVertex();
    // Filled with 7 first so that the 0 read back must have been written by the getter.
    PlineX().doubleValue = 7;
    ASSERT_TRUE(last->GetProp(kPropVertexSegLength));
    EXPECT_EQ(PlineX().doubleValue, 0.0);
    PlineX().doubleValue = 3.0;
    EXPECT_FALSE(last->PutProp(kPropVertexSegLength, kVzPropDouble));
    EXPECT_FALSE(v->PutProp(kPropVertexIndex, kVzPropInt));
}

TEST_F(PolylinePropsTest, VertexHandlePutsOfSegmentAndArcValues) {
    VzDbPolyline* pl = Pline({{0, 0}, {4, 0}, {4, 3}});
    VzVertex* v = pl->FirstVertex();
    auto put = [&](int32_t id, double value) {
        PlineX().doubleValue = value;
        return v->PutProp(id, kVzPropDouble);
    };
    auto get = [&](int32_t id) {
        v->GetProp(id);
        return PlineX().doubleValue;
    };
    // Segment length: positive moves the next vertex, negative this one, 0 fails.
    EXPECT_TRUE(put(kPropVertexSegLength, 2.0));
    EXPECT_EQ(pl->VertexAt(1)->x, 2.0);
    // The next vertex stays at x = 2 and this one is placed 5 before it along the same direction,
    // which gives -3.
    EXPECT_TRUE(put(kPropVertexSegLength, -5.0));
    EXPECT_EQ(v->x, -3.0);
    EXPECT_FALSE(put(kPropVertexSegLength, 0.0));
    // Turns the segment about this vertex and keeps its length of 5, so the next vertex lands at
    // (-3, 5).
    EXPECT_TRUE(put(kPropVertexSegAngle, pi / 2));
    EXPECT_NEAR(pl->VertexAt(1)->x, -3.0, 1e-12);
    EXPECT_NEAR(pl->VertexAt(1)->y, 5.0, 1e-12);
    EXPECT_TRUE(put(kPropVertexSegDx, 1.0));
    EXPECT_EQ(pl->VertexAt(1)->x, -2.0);
    // Arc values: sweep, height, length and radius round-trip on the same side.
    EXPECT_TRUE(put(kPropVertexArcAngle, -pi / 2));
    // Bulge is the tangent of a quarter of the sweep, here tan(-22.5 degrees), about -0.414. The
    // negative sign puts the arc on the other side of the chord.
    EXPECT_NEAR(v->bulge, std::tan(-pi / 8), 1e-12);
    // A radius carries no side, so the sign of the existing bulge has to be kept.
    EXPECT_TRUE(put(kPropVertexArcRadius, 10.0));
    EXPECT_NEAR(get(kPropVertexArcRadius), 10.0, 1e-9);
    EXPECT_LT(v->bulge, 0.0);
    // The segment now goes from (-3, 0) to (-2, 5), so the chord is sqrt(26), about 5.1.
    const double chord = std::hypot(1.0, 5.0);
    // Finding an arc from its chord and length has no closed formula, so the value read back is
    // compared more loosely than the others.
    EXPECT_TRUE(put(kPropVertexArcLength, chord * 1.2));
    EXPECT_NEAR(get(kPropVertexArcLength), chord * 1.2, 1e-6);
    EXPECT_LT(v->bulge, 0.0);
    // A circle through both ends needs a radius of at least half the chord, and an arc cannot be
    // shorter than its chord. Both puts must fail.
    EXPECT_FALSE(put(kPropVertexArcRadius, chord / 2 * 0.9));  // no such arc
    EXPECT_FALSE(put(kPropVertexArcLength, chord * 0.9));
    EXPECT_TRUE(put(kPropVertexArcHeight, 0.5));
    // Height over half the chord, 0.5 / 2.55, is about 0.196. The positive input still gives a
    // negative bulge because the side is kept.
    EXPECT_NEAR(v->bulge, -0.5 / (chord / 2), 1e-12);
    // A full turn has no bulge: the segment becomes straight.
    EXPECT_TRUE(put(kPropVertexArcAngle, 2 * pi));
    EXPECT_EQ(v->bulge, 0.0);
    // Fixed: true is bulge 0, false bulge 1.
    PlineX().boolValue = false;
    EXPECT_TRUE(v->PutProp(kPropVertexFixed, kVzPropBool));
    EXPECT_EQ(v->bulge, 1.0);
    // A width put keeps the polyline's width bits in step.
    EXPECT_TRUE(put(kPropVertexStartWidth, 0.4));
    EXPECT_TRUE(pl->plineFlags & kPlineHasWidths);
}

TEST_F(PolylinePropsTest, PolylineAnswersVertexIdsForItsCurrentVertex) {
    VzDbPolyline* pl = ZigZag(5);
    ASSERT_TRUE(pl->SetCurrentIndex(3));
    EXPECT_EQ(Double(pl, kPropVertexX), 3.0);
    // A put on the polyline reaches the vertex through the current pointer; with no current vertex
    // both get and put return false.
    EXPECT_TRUE(PutDouble(pl, kPropVertexY, 7.0));
    EXPECT_EQ(pl->VertexAt(3)->y, 7.0);
    pl->current = nullptr;
    EXPECT_FALSE(pl->GetProp(kPropVertexX));
    EXPECT_FALSE(PutDouble(pl, kPropVertexX, 1.0));
}

TEST_F(PolylinePropsTest, HundredThousandVerticesByIndexInLinearTime) {
    const int n = 100000;
    VzDbPolyline* pl = ZigZag(n);
    ASSERT_TRUE(pl->SetPropText(1, u"99999"));
    EXPECT_EQ(Double(pl, kPropVertexX), 99999.0);
    EXPECT_EQ(Text(pl, 1), u"99999");
    ASSERT_TRUE(pl->LastVertex()->GetProp(kPropVertexIndex));
    EXPECT_EQ(PlineX().intValue, 99999);
    // Stepping through every vertex by its index: one step each (a walk from the first vertex per step
    // would take billions).
    double sum = 0.0;
    // Needs SetCurrentIndex and CurrentIndex to work from the last position. Restarting at the
    // first vertex would make this loop quadratic.
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(pl->SetCurrentIndex(i));
        ASSERT_EQ(pl->CurrentIndex(), i);
        sum += Double(pl, kPropVertexY);
    }
    // Vertices with an odd index have y = 1 and the others 0, so the sum is exactly 50000 and
    // needs no tolerance.
    EXPECT_EQ(sum, n / 2);
    // Backwards through the texts as the property window types them.
    for (int i = n - 1; i >= n - 2000; --i) {
        ASSERT_TRUE(pl->SetPropText(1, IntToText(i)));
        ASSERT_EQ(pl->current->x, double(i));
    }
    // The loop above stopped at index n - 2000, so that vertex is the current one and takes the
    // typed value.
    EXPECT_TRUE(pl->SetPropText(kPropVertexX, u"-1"));
    EXPECT_EQ(pl->VertexAt(n - 2000)->x, -1.0);
}

// ---- events ----

TEST_F(PolylinePropsTest, EveryChangeIsAnnouncedOnceAndNothingUnchanged) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {4, 0}, {4, 4}, {1, 3}}, kFitBulge, true);
    pl->SetKey(5);
    Listen(VZ_EVENT_ENTPROP);
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<int32_t> ids;
    };
    // The steps run in order on one polyline and build on each other. The radius steps need the
    // round fit set first, and the angle steps need the spline. An empty list means that the step
    // must stay silent, as for a repeated value or a mere change of the current vertex.
    const std::vector<Step> steps = {
        {"fit", [&] { PutInt(pl, kPropPlineFit, kFitRound); }, {kPropPlineFit}},
        {"same fit", [&] { PutInt(pl, kPropPlineFit, kFitRound); }, {}},
        {"radius", [&] { PutDouble(pl, kPropPlineRoundRadius, 0.3); }, {kPropPlineRoundRadius}},
        {"const radius", [&] { PutBool(pl, kPropPlineRoundRadius, true); }, {kPropPlineRoundRadius}},
        {"chamfer", [&] { PutBool(pl, kPropPlineChamfer, true); }, {kPropPlineChamfer}},
        {"same chamfer", [&] { PutBool(pl, kPropPlineChamfer, true); }, {}},
        {"width", [&] { PutDouble(pl, kPropPlineWidth, 0.2); }, {kPropPlineWidth}},
        {"same width", [&] { PutDouble(pl, kPropPlineWidth, 0.2); }, {}},
        {"elevation", [&] { PutDouble(pl, kPropPlineElevation, 1.0); }, {kPropPlineElevation}},
        {"open", [&] { PutBool(pl, kPropPlineClosed, false); }, {kPropPlineClosed}},
        {"spline", [&] { PutInt(pl, kPropPlineFit, kFitSpline); }, {kPropPlineFit}},
        {"has start", [&] { PutBool(pl, kPropPlineHasStartAngle, true); }, {kPropPlineHasStartAngle}},
        {"start", [&] { PutDouble(pl, kPropPlineStartAngle, 0.4); }, {kPropPlineStartAngle}},
        {"end", [&] { PutDouble(pl, kPropPlineEndAngle, 0.6); }, {kPropPlineEndAngle}},
        {"close spline", [&] { PutBool(pl, kPropPlineClosed, true); }, {kPropPlineClosed}},
        {"mask", [&] { PutBool(pl, kPropPlineMasking, true); }, {kPropPlineMasking}},
        {"same mask", [&] { PutBool(pl, kPropPlineMasking, true); }, {}},
        {"vertex width", [&] { pl->SetVertexEndWidth(pl->VertexAt(2), 0.9); }, {kPropVertexEndWidth}},
        {"vertex x by text", [&] { pl->SetCurrentIndex(1), pl->SetPropText(kPropVertexX, u"5"); }, {kPropVertexX}},
        {"current vertex", [&] { pl->SetPropText(1, u"0"); }, {}},
    };
    for (const Step& s : steps) {
        // Cleared before each step so that an event is counted for the step that caused it.
        fired.clear();
        s.run();
        EXPECT_EQ(FiredIds(), s.ids) << s.what;
    }
    EXPECT_EQ(pl->userKey, 5);
    // The vertex event names the vertex.
    fired.clear();
    pl->SetVertexStartWidth(pl->VertexAt(3), 0.7);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].int1, kPropVertexStartWidth);
    // In a quiet block nothing is announced, but the values still follow.
    fired.clear();
    // The flag sits on the space that holds the polyline, and the test resets it by hand right
    // after the put.
    ms->NoNotify = true;
    EXPECT_TRUE(pl->SetWidth(3.0));
    ms->NoNotify = false;
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(pl->width, 3.0);
}

TEST_F(PolylinePropsTest, TheHostReadsFreshValuesFromInsideItsProcedure) {
    VzDbPolyline* pl = Pline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, kFitBulge, false);
    undo_test::EventLog log;
    double seen = -1.0;
    // Runs inside the event, while SetClosed is still on the stack. Its GetProp writes into the
    // same exchange object that puts use.
    log.action = [&](VzEventRecord& r) {
        if (r.ints[0] == kPropPlineClosed && r.entity->GetProp(kPropPlineLength))
            seen = EnginePropExchange().doubleValue;
    };
    log.Listen({VZ_EVENT_ENTPROP});
    ASSERT_TRUE(pl->SetClosed(true));
    // Open, the three sides add up to 12, and the closing side makes 16. Seeing 16 shows that the
    // event is raised after the change and that the length is not a stale one.
    EXPECT_EQ(seen, 16.0);
}

// ---- undo and redo ----

TEST_F(PolylinePropsTest, EveryPutUndoesAndRedoesExactly) {
    struct Case {
        const char* what;
        std::vector<PlVertexSpec> vertices;
        int32_t fit;
        bool closed;
        std::function<void(VzDbPolyline*)> put;
    };
    // Mixed bulge signs and uneven widths, so that a put which flattens or drops them leaves
    // something definite for undo to restore.
    const std::vector<PlVertexSpec> base = {{0, 0, 0.5, 0.1, 0.2}, {4, 0, -0.2}, {4, 4, 0, 0.3, 0.3}, {1, 3, 0.4}};
    const std::vector<Case> cases = {
        {"fit to cubic", base, kFitBulge, true, [&](VzDbPolyline* p) { PutInt(p, kPropPlineFit, kFitCubic); }},
        {"fit to spline (closing vertex)", base, kFitBulge, true,
         [&](VzDbPolyline* p) { PutInt(p, kPropPlineFit, kFitSpline); }},
        {"fit to round", base, kFitQuad, false, [&](VzDbPolyline* p) { PutInt(p, kPropPlineFit, kFitRound); }},
        {"open", base, kFitBulge, true, [&](VzDbPolyline* p) { PutBool(p, kPropPlineClosed, false); }},
        {"close spline", base, kFitSpline, false, [&](VzDbPolyline* p) { PutBool(p, kPropPlineClosed, true); }},
        {"width", base, kFitBulge, false, [&](VzDbPolyline* p) { PutDouble(p, kPropPlineWidth, 0.7); }},
        {"width again", base, kFitBulge, false, [&](VzDbPolyline* p) { PutBool(p, kPropPlineWidth, true); }},
        {"elevation", base, kFitBulge, false, [&](VzDbPolyline* p) { PutDouble(p, kPropPlineElevation, 2.0); }},
        {"round radius", base, kFitRound, false,
         [&](VzDbPolyline* p) { PutDouble(p, kPropPlineRoundRadius, 0.25); }},
        {"start angle closed spline", base, kFitSpline, true,
         [&](VzDbPolyline* p) {
             // Two puts in one case: both fall into the same undo group and must be taken back by
             // a single Undo.
             PutBool(p, kPropPlineHasStartAngle, true);
             PutDouble(p, kPropPlineStartAngle, 1.1);
         }},
        {"end angle", base, kFitSpline, false, [&](VzDbPolyline* p) { PutDouble(p, kPropPlineEndAngle, 0.3); }},
        {"chamfer", base, kFitRound, false, [&](VzDbPolyline* p) { PutBool(p, kPropPlineChamfer, true); }},
        {"masking", base, kFitBulge, false, [&](VzDbPolyline* p) { PutBool(p, kPropPlineMasking, true); }},
        {"vertex end width", base, kFitBulge, false,
         [&](VzDbPolyline* p) { p->SetVertexEndWidth(p->VertexAt(2), 0.05); }},
        {"vertex x", base, kFitBulge, false, [&](VzDbPolyline* p) {
             p->SetCurrentIndex(1);
             p->SetPropText(kPropVertexX, u"6");
         }},
        {"arc radius", base, kFitBulge, false,
         [&](VzDbPolyline* p) {
             // The first segment is 4 long, so half its chord is 2 and a radius of 5 is possible.
             PlineX().doubleValue = 5.0;
             p->FirstVertex()->PutProp(kPropVertexArcRadius, kVzPropDouble);
         }},
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.vertices, c.fit, c.closed);
        pl->SetKey(9);
        // On a round polyline the bulges are corner radii, so the mixed and partly negative values
        // of the base list are replaced before the first snapshot.
        if (c.fit == kFitRound)
            for (VzVertex* v = pl->FirstVertex(); v; v = v->Next())
                v->bulge = 0.4;
        const std::vector<double> before = StateOf(*pl);
        // Drops the records made while the polyline was built; the Undo below must take back the
        // put and not the creation.
        drawing->undo.Clear();
        drawing->undo.BeginGroup();
        c.put(pl);
        drawing->undo.EndGroup();
        const std::vector<double> after = StateOf(*pl);
        // Without this check a put that did nothing would pass the comparisons below.
        ASSERT_NE(before, after) << c.what;
        ASSERT_TRUE(drawing->undo.Undo(ms)) << c.what;
        EXPECT_EQ(StateOf(*pl), before) << c.what;
        ASSERT_TRUE(drawing->undo.Redo(ms)) << c.what;
        EXPECT_EQ(StateOf(*pl), after) << c.what;
        // A second undo after the redo shows that redoing leaves records from which the old state
        // can be restored again.
        ASSERT_TRUE(drawing->undo.Undo(ms)) << c.what;
        EXPECT_EQ(StateOf(*pl), before) << c.what;
        EXPECT_EQ(pl->userKey, 9) << c.what;
    }
}

TEST_F(PolylinePropsTest, UndoAnnouncesOnceWithTheRestoredState) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {4, 0}, {4, 4}}, kFitBulge, true);
    drawing->undo.BeginGroup();
    ASSERT_TRUE(pl->SetFit(kFitSpline));  // clears the bulge, appends the closing vertex
    drawing->undo.EndGroup();
    ASSERT_EQ(pl->vertexCount, 4);
    int32_t countSeen = -1;
    double bulgeSeen = -1.0;
    undo_test::EventLog log;
    // Stores what a listener sees at the moment of the event. Checking the polyline after Undo
    // returned would not reveal an announcement made too early.
    log.action = [&](VzEventRecord& r) {
        auto* p = static_cast<VzDbPolyline*>(r.entity);
        countSeen = p->vertexCount;
        bulgeSeen = p->FirstVertex()->bulge;
    };
    log.Listen({VZ_EVENT_ENTPROP});
    ASSERT_TRUE(drawing->undo.Undo(ms));
    // Undo restores the fit, the bulge and the vertex count, yet the listener hears of it once,
    // under the fit's id.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].ints[0], kPropPlineFit);
    // On undo the two values swap roles: the kind being left comes first and the restored one
    // second.
    EXPECT_EQ(log.events[0].ints[2], kFitSpline);
    EXPECT_EQ(log.events[0].ints[3], kFitBulge);
    // Three vertices and the bulge back at 0.5 mean that the closing vertex was gone and the
    // values restored before the event went out.
    EXPECT_EQ(countSeen, 3);
    EXPECT_EQ(bulgeSeen, 0.5);
    log.events.clear();
    ASSERT_TRUE(drawing->undo.Redo(ms));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(countSeen, 4);
    EXPECT_EQ(bulgeSeen, 0.0);
}

TEST_F(PolylinePropsTest, WidthOfAHundredThousandVerticesUndoesInOneStep) {
    const int n = 100000;
    std::vector<PlVertexSpec> vs(n);
    // Start widths cycle through 0, 0.1 and 0.2, so undo has to bring back individual values and
    // cannot refill one number.
    for (int i = 0; i < n; ++i)
        vs[size_t(i)] = PlVertexSpec{double(i), double(i % 2), 0.0, (i % 3) * 0.1, 0.0};
    VzDbPolyline* pl = Pline(vs);
    const std::vector<double> before = StateOf(*pl);
    Listen(VZ_EVENT_ENTPROP);
    drawing->undo.BeginGroup();
    ASSERT_TRUE(pl->SetWidth(1.0));
    drawing->undo.EndGroup();
    // One event for the whole put, not one per vertex.
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 1u);
    EXPECT_EQ(CountUndo(kUndoEntProp), 2u);  // the announced value and the state record
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(StateOf(*pl), before);
    // The count runs on from above: one event from the put and one from its undo.
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 2u);
}

TEST_F(PolylinePropsTest, VertexRecordsOfATransformUndoThroughTheVertexSetters) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {4, 0}, {4, 4, -0.25}, {1, 3}}, kFitBulge, true);
    const std::vector<double> before = StateOf(*pl);
    drawing->undo.BeginGroup();
    // A negative factor on one axis only mirrors the shape, which reverses the turning sense of
    // its arcs, so the bulges have to change sign.
    pl->Scale(CGePoint{1, 1}, -1.0, 2.0);  // reports every coordinate and every bulge whose sign changes
    drawing->undo.EndGroup();
    const std::vector<double> after = StateOf(*pl);
    ASSERT_NE(before, after);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(StateOf(*pl), before);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(StateOf(*pl), after);
}

TEST_F(PolylinePropsTest, StateRecordsAreNotAnnouncedAndSurviveUnpacking) {
    VzPlineStateSide side;
    side.plineFlags = 0x405;
    side.fit = 99;
    side.vertexCount = 3;
    side.width = 0.5;
    // Only two entries for three vertices: a side need not mention a vertex it has nothing to say
    // about. The first number of an entry is the vertex index and the last its value.
    side.entries = {{0, 1, 0.25}, {2, 3, -4.0}};
    VzPlineStateSide back;
    // Unpacked into a separate, empty object, so the values checked below can only have come from
    // the text.
    ASSERT_TRUE(back.Unpack(side.Pack()));
    EXPECT_EQ(back.plineFlags, 0x405u);
    EXPECT_EQ(back.fit, 99);
    EXPECT_EQ(back.width, 0.5);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].index, 2);
    EXPECT_EQ(back.entries[1].value, -4.0);
    // A text shorter than what it announces is refused.
    std::u16string cut = side.Pack();
    // Four characters are cut from the end, so the text still announces two entries but no longer
    // holds both in full.
    cut.resize(cut.size() - 4);
    EXPECT_FALSE(back.Unpack(cut));
    EXPECT_FALSE(back.Unpack(u"short"));
}

}  // namespace
