// The angular dimension: the angle it measures and the arc it draws in both forms, degenerate geometry,
// what a host hears of its changes and their undo, and its file record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/entity_records.h"
#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/drawing.h"
#include "entities/annotation/dim_ang.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {
namespace {

using std::numbers::pi;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Pins whole degrees and a point separator on the current style, because the expected texts such
// as "90°" hang on all three settings. The log listens to property events alone, so its contents
// can be compared with plain lists of property ids.
class DimAngTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    DimAngTest() {
        ResetGeometryState();
        style = static_cast<VzDbDimStyle*>(drawing.DimStyles().GetCurrent());
        // A fatal check cannot be used in a constructor, so this one is non-fatal.
        EXPECT_NE(style, nullptr);
        style->settings.angularFormat = 0;
        style->settings.angularPrecision = 0;
        style->settings.decimalSeparator = u'.';
        log.Listen({VZ_EVENT_ENTPROP});
    }

    // Builds the three-point form from the centre, a point on each leg and the point the arc
    // passes through. The log is cleared last, so whatever a test finds in it afterwards comes
    // from its own edits and not from the creation. The check is non-fatal because fatal ones need
    // a function that returns void.
    VzDbDimAng* ThreePoint(CGePoint c, CGePoint p1, CGePoint p2, CGePoint arc) {
        VzDbDimAng* d = model->AddDimAng(c, p1, p2, arc);
        EXPECT_NE(d, nullptr);
        log.events.clear();
        return d;
    }

    // Every point the dimension draws is a number.
    static void ExpectFiniteDrawing(VzDbDimAng& d) {
        // A fatal failure in the loop below leaves only this helper, not the calling test, and
        // prints the index of the first bad point.
        VzDrawBuffer b;
        b.Allocate(20000, 1000);
        d.Draw(b);
        for (uint64_t i = 0; i < b.pointCount; ++i)
            ASSERT_TRUE(std::isfinite(b.points[i].x) && std::isfinite(b.points[i].y)) << i;
    }

    VzDbDimStyle* style = nullptr;
    EventLog log;
};

void ExpectNear(const CGePoint& got, const CGePoint& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// The legs run along +x and +y, so two arcs join them. The arc point (5, 5) lies in the quarter
// between them and gives 90 degrees; (-5, -5) lies outside it and gives the remaining 270. The arc
// always runs counterclockwise from its start, so in the outer case the legs change roles: the
// first extension line belongs to the point (0, 10).
TEST_F(DimAngTest, ThreePointFormMeasuresTheAngleTheArcPointPicks) {
    struct Case {
        const char* name;
        CGePoint arcPoint;
        double value;
        const char16_t* text;
        CGePoint origin1, start, end;
    };
    // The radius is the distance from the centre to the arc point, sqrt(25 + 25) = 7.07 in both
    // cases; the leg length of 10 plays no part in it.
    const double r = std::sqrt(50.0);
    const Case cases[] = {
        {"inner angle", {5, 5}, pi / 2, u"90\u00B0", {10, 0}, {r, 0}, {0, r}},
        {"outer angle", {-5, -5}, 3 * pi / 2, u"270\u00B0", {0, 10}, {0, r}, {r, 0}},
    };
    for (const Case& c : cases) {
        VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, c.arcPoint);
        EXPECT_EQ(d->dimFlags & VzDbDimAng::kFlagNoAngle, 0u) << c.name;
        EXPECT_NEAR(d->Radius(), r, 1e-12) << c.name;
        EXPECT_NEAR(d->MeasuredValue(), c.value, 1e-12) << c.name;
        EXPECT_EQ(d->MeasuredText(), c.text) << c.name;
        ExpectNear(d->ExtOrigin1(), c.origin1, c.name);
        ExpectNear(d->ArcStart(), c.start, c.name);
        ExpectNear(d->ArcEnd(), c.end, c.name);
        // Angle times radius: 1.571 * 7.071 = 11.11 for the inner arc and three times that, 33.32,
        // for the outer one.
        EXPECT_NEAR(d->ArcLength(), c.value * r, 1e-9) << c.name;
        // The arc point moves to a quarter of the arc, on the same radius.
        const double a = std::atan2(c.start.y, c.start.x) + c.value / 4;
        // Inner case: 0 + 90 / 4 = 22.5 degrees, although the point was given at 45. Outer case:
        // 90 + 270 / 4 = 157.5 degrees. A caller therefore cannot expect to read back the arc
        // point it passed in.
        ExpectNear(d->ArcPoint(), {r * std::cos(a), r * std::sin(a)}, c.name);
        ExpectFiniteDrawing(*d);
    }
}

// "<>" stands for the formatted value. The style's template applies while the dimension has no
// override; once one is set it replaces the template, which is why "deg" is gone from the later
// texts. Unit 2 is grads, where 90 degrees read 100g.
TEST_F(DimAngTest, MeasuredTextFollowsTheStyle) {
    VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    style->SetTextTemplate(u"<>deg");
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"90\u00B0deg");
    style->settings.angularFormat = 2;
    d->SetTextOverride(u"A=<>");
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"A=100g");
    // An unprintable separator code writes the point.
    style->settings.angularPrecision = 1;
    // Clears the bit that trims trailing zeros, so that the zero of "100.0" stays visible behind
    // the separator under test.
    style->settings.angularFlags = 0;
    style->settings.decimalSeparator = 0;
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"A=100.0g");
}

// The text position is a fraction of the arc length counted from the arc's start. From 0 to 1 the
// text sits on the arc; outside that range it leaves along the tangent at the nearer end, by the
// excess times the arc length.
TEST_F(DimAngTest, TextPositionPlacesTheTextOnOrBeyondTheArc) {
    VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    const double r = std::sqrt(50.0), len = r * pi / 2;
    struct Case {
        double t;
        CGePoint point;
        double angle;
        bool onArc;
    };
    // With len = 11.11, position -0.5 lies 5.55 below the start (7.07, 0), and 1.5 lies 5.55 to
    // the left of the end (0, 7.07). The angle is the direction of the tangent there: 90 degrees
    // at the start, 135 at the middle and 180 at the end.
    const Case cases[] = {
        {0.5, {r * std::cos(pi / 4), r * std::sin(pi / 4)}, 3 * pi / 4, true},
        {-0.5, {r, -0.5 * len}, pi / 2, false},      // down the tangent beyond the start
        {1.5, {-0.5 * len, r}, pi, false},           // along the tangent beyond the end
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(d->SetTextPos(c.t));
        d->Update();
        ExpectNear(d->TextPoint(), c.point, "text point");
        EXPECT_NEAR(d->TextAngle(), c.angle, 1e-12) << c.t;
        EXPECT_EQ((d->dimFlags & VzDbDimAng::kFlagTextOnArc) != 0, c.onArc) << c.t;
    }
    // The limits themselves are outside the allowed range: 10 and -10 are refused, 9.99 is stored
    // unchanged. NaN has to be refused as well, though it compares false with both limits.
    EXPECT_FALSE(d->SetTextPos(10));
    EXPECT_FALSE(d->SetTextPos(-10));
    EXPECT_FALSE(d->SetTextPos(kNaN));
    EXPECT_TRUE(d->SetTextPos(9.99));
    EXPECT_EQ(d->TextPos(), 9.99);
}

// The lines lie on the two axes and stop 10 short of the origin, so the vertex comes from
// extending them until they cross. Two crossing lines make four sectors, and the arc point selects
// the one to measure.
TEST_F(DimAngTest, TwoLinesFormFindsTheVertexAndTheSector) {
    struct Case {
        const char* name;
        CGePoint arcPoint;
        double value;
        CGePoint origin1, origin2;
    };
    // These lines are perpendicular, so each sector measures 90 degrees and only the extension
    // origins tell which was chosen. A leg that leaves the vertex towards its line takes the far
    // end, as (20, 0); a leg on the opposite side takes the near end, as (10, 0). In the last case
    // the arc runs from +y to -x, so the second line supplies the first origin.
    const Case cases[] = {
        {"between the lines", {25, 25}, pi / 2, {20, 0}, {0, 20}},
        {"opposite sector", {-25, -25}, pi / 2, {10, 0}, {0, 10}},
        {"beside the second line", {-25, 25}, pi / 2, {0, 20}, {10, 0}},
    };
    for (const Case& c : cases) {
        VzDbDimAng* d = model->AddDimAng2({10, 0}, {20, 0}, {0, 10}, {0, 20}, c.arcPoint);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsTwoLines());
        EXPECT_EQ(d->dimFlags & VzDbDimAng::kFlagNoAngle, 0u) << c.name;
        ExpectNear(d->Center(), {0, 0}, c.name);
        // The arc point is 35.36 from the vertex in all three cases, since only the signs of its
        // coordinates change.
        EXPECT_NEAR(d->Radius(), std::hypot(25.0, 25.0), 1e-9) << c.name;
        EXPECT_NEAR(d->MeasuredValue(), c.value, 1e-12) << c.name;
        ExpectNear(d->ExtOrigin1(), c.origin1, c.name);
        ExpectNear(d->ExtOrigin2(), c.origin2, c.name);
        ExpectFiniteDrawing(*d);
    }
}

// When the points no longer define an angle, Update sets kFlagNoAngle and leaves the last good arc
// and text in place, so the dimension can still be drawn.
TEST_F(DimAngTest, DegenerateGeometryKeepsTheLastDisplay) {
    using Op = std::function<void(VzDbDimAng&)>;
    struct Case {
        const char* name;
        Op op;
    };
    // Each edit spoils a valid 90-degree dimension in a different way: both legs at angle 0, a leg
    // of no length, an arc of no radius, and legs about 0.00005 radians apart, which also counts
    // as no angle.
    const Case cases[] = {
        {"same leg directions", [](VzDbDimAng& d) { d.SetPoint2({20, 0}); }},
        {"first point on the centre", [](VzDbDimAng& d) { d.SetPoint1({0, 0}); }},
        {"zero radius", [](VzDbDimAng& d) { d.SetArcPoint({0, 0}); }},
        {"tiny angle", [](VzDbDimAng& d) { d.SetPoint2({10, 0.0005}); }},
    };
    for (const Case& c : cases) {
        VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
        // Taken before the edit, as these are the values that must survive it.
        const CGePoint start = d->ArcStart(), end = d->ArcEnd();
        c.op(*d);
        d->Update();
        EXPECT_NE(d->dimFlags & VzDbDimAng::kFlagNoAngle, 0u) << c.name;
        EXPECT_EQ(d->MeasuredText(), u"90\u00B0") << c.name;
        ExpectNear(d->ArcStart(), start, c.name);
        ExpectNear(d->ArcEnd(), end, c.name);
        ExpectFiniteDrawing(*d);
    }
    // Non-numbers are refused by the setters and the creators.
    VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    EXPECT_FALSE(d->SetPoint1({kNaN, 0}));
    EXPECT_FALSE(d->SetArcPoint({0, std::numeric_limits<double>::infinity()}));
    // The refused setter left the old coordinate in place.
    EXPECT_EQ(d->Point1().x, 10);
    EXPECT_EQ(model->AddDimAng({0, 0}, {kNaN, 0}, {0, 10}, {5, 5}), nullptr);
    // A new dimension has no angle and shows "*"; parallel lines put the vertex at the origin.
    VzDbDimAng* parallel = model->AddDimAng2({0, 1}, {10, 1}, {0, 5}, {10, 5}, {3, 3});
    ASSERT_NE(parallel, nullptr);
    EXPECT_NE(parallel->dimFlags & VzDbDimAng::kFlagNoAngle, 0u);
    // Unlike the spoiled dimensions above, this one never had a valid measurement whose text it
    // could keep.
    EXPECT_EQ(parallel->MeasuredText(), u"*");
    ExpectNear(parallel->Center(), {0, 0}, "parallel");
    ExpectFiniteDrawing(*parallel);
    // Lines that continue each other through a shared end measure a straight angle.
    VzDbDimAng* straight = model->AddDimAng2({-10, 0}, {0, 0}, {0, 0}, {10, 0}, {0, 5});
    ASSERT_NE(straight, nullptr);
    // These lines are as parallel as the pair before, yet they count as a valid angle: the shared
    // end serves as the vertex, and the legs leave it in opposite directions.
    EXPECT_EQ(straight->dimFlags & VzDbDimAng::kFlagNoAngle, 0u);
    EXPECT_NEAR(straight->MeasuredValue(), pi, 1e-12);
}

// Each case makes one edit inside one undo group, brings the blocks up to date, then checks the
// ids that were heard and that undo and redo restore both states. The dimensions of earlier cases
// stay in the block, so the compared states cover them too.
TEST_F(DimAngTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbDimAng&)>;
    struct Case {
        const char* name;
        Op op;
        // The expected ids in the order they are sent. An empty list means that the edit must
        // leave the block exactly as it was.
        std::vector<int32_t> events;
    };
    // Only coordinates that really change are reported. Moving the centre to (1, 0) gives 6013 for
    // its x but no 6014 for its y; 6029 and 6030 follow because the arc point is placed anew.
    // Mirroring in the y axis changes just the x of the first point, 6015, since the centre and
    // the second point lie on the axis. The "same" cases repeat a new dimension's starting values:
    // text position 0.5 and visible extension lines.
    const Case cases[] = {
        {"centre", [](VzDbDimAng& d) { d.SetCenter({1, 0}); }, {6013, 6029, 6030}},
        {"first point", [](VzDbDimAng& d) { d.SetPoint1({10, 1}); }, {6016, 6029, 6030}},
        {"second point", [](VzDbDimAng& d) { d.SetPoint2({-1, 10}); }, {6017, 6029, 6030}},
        {"arc point", [](VzDbDimAng& d) { d.SetArcPoint({6, 6}); }, {6029, 6030}},
        {"text position", [](VzDbDimAng& d) { d.SetTextPos(0.25); }, {6034}},
        {"extension line", [](VzDbDimAng& d) { d.SetExtLine1(false); }, {6031}},
        {"text override", [](VzDbDimAng& d) { d.SetTextOverride(u"<> ok"); }, {6004}},
        {"move", [](VzDbDimAng& d) { d.Move({1, 2}); }, {6013, 6014, 6015, 6016, 6017, 6018, 6023, 6024, 6027, 6028, 6029, 6030}},
        {"mirror", [](VzDbDimAng& d) { d.Mirror(0, 0, 0, 1); }, {6015, 6029, 6030}},
        {"arc point grip", [](VzDbDimAng& d) { d.MoveGrip(3, {-5, -5}); }, {6029, 6030}},
        {"text grip", [](VzDbDimAng& d) { d.MoveGrip(4, {7, 1}); }, {6034}},
        {"same text position", [](VzDbDimAng& d) { d.SetTextPos(0.5); }, {}},
        {"same extension flag", [](VzDbDimAng& d) { d.SetExtLine2(true); }, {}},
        {"grip out of range", [](VzDbDimAng& d) { EXPECT_FALSE(d.MoveGrip(5, {1, 1})); }, {}},
        {"centre of nothing", [](VzDbDimAng& d) { EXPECT_FALSE(d.SetCenter({kNaN, 1})); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
        const BlockState before = StateOf(*model);
        drawing.undo.BeginGroup();
        c.op(*d);
        drawing.undo.EndGroup();
        // Runs before the log is read, so an event sent by the update itself would show up as an
        // extra id.
        drawing.UpdateAllBlocks();
        EXPECT_EQ(log.TakePropIds(), c.events) << c.name;
        const BlockState after = StateOf(*model);
        if (c.events.empty()) {
            // With nothing changed there is no step to undo, so the round trip is skipped.
            EXPECT_TRUE(after == before) << c.name;
            continue;
        }
        EXPECT_FALSE(after == before) << c.name;
        ExpectUndoRedoRoundTrip(drawing, *model, before, after);
        log.events.clear();
    }
}

// A reflection reverses the sense of rotation, while the arc still runs counterclockwise. The two
// legs therefore change places, and the hidden state has to go with its leg: hiding the first line
// before the mirror leaves the second one hidden after it.
TEST_F(DimAngTest, MirrorExchangesTheExtensionLines) {
    VzDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    ASSERT_TRUE(d->SetExtLine1(false));
    d->Mirror(0, 0, 0, 1);
    d->Update();
    EXPECT_EQ(d->dimFlags & (VzDbDimAng::kFlagHideExt1 | VzDbDimAng::kFlagHideExt2), VzDbDimAng::kFlagHideExt2);
    // The mirrored legs run along -x and +y: the same quarter, now from the +y leg round to the -x leg.
    EXPECT_NEAR(d->MeasuredValue(), pi / 2, 1e-12);
    ExpectNear(d->ExtOrigin1(), {0, 10}, "mirrored");
}

// The record is checked by its size, by writing a copy that was read back, and by damaging it in
// three ways: an unknown style, an override over the limit, and a cut at each length.
TEST_F(DimAngTest, RecordRoundTripsInBothForms) {
    VzDbDimAng* three = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    three->SetTextOverride(u"A=<>");
    three->SetExtLine2(false);
    three->SetTextPos(-1.25);
    three->Update();
    VzDbDimAng* two = model->AddDimAng2({10, 0}, {20, 0}, {0, 10}, {0, 20}, {25, 25});
    ASSERT_NE(two, nullptr);
    for (VzDbDimAng* d : {three, two}) {
        EXPECT_EQ(d->type, kEntTypeDimAng);
        EXPECT_EQ(std::u16string(d->GetTypeName()), u"Angular Dimension");
        // The geometry size is the same for both forms, although their records differ in length.
        EXPECT_EQ(d->GetGeomSize(), 160u);
        const WrittenRecord w = WriteRecord(*d);
        // Style id, flags, 6 or 8 doubles, arc point, text position, then the override.
        const size_t doubles = d->IsTwoLines() ? 8 : 6;
        // For the three-point dimension: 8 + 4 + 9 * 8 + 2 + 2 * 4 = 94 bytes with the four
        // characters of "A=<>". For the two-lines one: 8 + 4 + 11 * 8 + 2 = 102 with no override.
        EXPECT_EQ(w.bytes.size() - w.baseSize,
                  8 + 4 + (doubles + 3) * 8 + 2 + 2 * d->TextOverride().size());
        VzDbDimAng copy(model);
        ASSERT_TRUE(ReadRecord(copy, w.bytes));
        // Comparing the bytes covers each stored field at once, whether or not it has a getter.
        EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
        // The record holds neither the measured text nor the ends of the arc; Update rebuilds them
        // from the points that were read.
        copy.Update();
        EXPECT_EQ(copy.MeasuredText(), d->MeasuredText());
        ExpectNear(copy.ArcStart(), d->ArcStart(), "copy");
    }
    EXPECT_EQ(three->MeasuredText(), u"A=90\u00B0");
    // A record whose style is missing or whose override is too long fails.
    std::vector<uint8_t> bytes = WriteRecord(*three).bytes;
    // The dimension's own part starts right after the base part, and its first field is the style
    // id. Flipping bits there makes the id one that the drawing cannot resolve.
    const size_t styleAt = WriteRecord(*three).baseSize;
    std::vector<uint8_t> noStyle = bytes;
    noStyle[styleAt] ^= 0x55;
    VzDbDimAng bad(model);
    bool error = false;
    EXPECT_FALSE(ReadRecord(bad, noStyle, 0, &error));
    EXPECT_TRUE(error);
    // An override of 253 characters, one more than a record may hold.
    VzDbDimAng* longText = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    // 252 characters is the longest override a record takes, so this record is valid until its
    // bytes are edited below.
    longText->SetTextOverride(std::u16string(252, u'x'));
    std::vector<uint8_t> tooLong = WriteRecord(*longText).bytes;
    // The two-byte length stands directly before the text, which fills the last 504 bytes.
    const size_t lengthAt = tooLong.size() - 2 - 2 * 252;
    // The low byte comes first, and 252 and 253 both fit in it, so one byte is enough to change
    // the length.
    tooLong[lengthAt] = 253;
    // The extra character is really added. Without it the read would fail for lack of data, and
    // the length limit would go untested.
    tooLong.push_back(u'x');
    tooLong.push_back(0);
    EXPECT_FALSE(ReadRecord(bad, tooLong, 0, &error));
    EXPECT_TRUE(error);
    // Cut short anywhere, the record fails without reading past its end.
    for (size_t n = styleAt; n < bytes.size(); ++n) {
        VzDbDimAng part(model);
        EXPECT_FALSE(ReadRecord(part, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n))) << n;
    }
}

TEST_F(DimAngTest, OlderRecordsBecomeTheArcPointForm) {
    // Three points, side byte 0: the arc point at the middle of the arc from B round to D, at R from A.
    RecordBytes b;
    PutOldCommonPart(b, 52, 900, 4.5);
    b.Put<uint64_t>(style->key).Put<uint32_t>(0);
    // Four points: A (0, 0), B (10, 0), a third at (99, 99) and D (0, 10). The third has no part
    // in the expected result, and its odd place would show if it were used.
    for (double v : {0.0, 0.0, 10.0, 0.0, 99.0, 99.0, 0.0, 10.0})
        b.Put<double>(v);
    b.Put<int8_t>(0).Put<double>(4.0).Put<double>(0).Put<double>(0);
    b.Put<double>(0.5).Put<double>(7.0);  // text position, elevation
    b.Put<uint16_t>(0);
    VzDbDimAng d(model);
    ASSERT_TRUE(ReadRecord(d, b.data, 52));
    // B lies at 0 degrees and D at 90, so the middle is at 45 and radius 4 gives (2.83, 2.83). The
    // check stands before Update because a measured dimension keeps its arc point at a quarter of
    // the arc.
    ExpectNear(d.ArcPoint(), {4 * std::cos(pi / 4), 4 * std::sin(pi / 4)}, "old arc point");
    // The elevation comes after all the points and the text position, so a right value also shows
    // that the reader kept in step with the fields before it.
    EXPECT_EQ(d.elevation, 7.0);
    d.Update();
    EXPECT_NEAR(d.MeasuredValue(), pi / 2, 1e-12);
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// The two forms differ in their rows because one has three defining points and the other four: two
// more coordinates make 18 rows instead of 16 and shift the measured value from index 14 to 16.
TEST_F(DimAngTest, PropertiesByForm) {
    VzDbDimAng* three = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    VzDbDimAng* two = model->AddDimAng2({10, 0}, {20, 0}, {0, 10}, {0, 20}, {25, 25});
    ASSERT_NE(two, nullptr);
    log.events.clear();
    EXPECT_EQ(three->GetOwnPropRowCount(), 16);
    EXPECT_EQ(two->GetOwnPropRowCount(), 18);
    struct RowCase {
        VzDbDimAng* d;
        int index;
        int32_t id;
        bool readOnly;
    };
    const RowCase rows[] = {
        {three, 2, VZ_PROP_DIMANG_CPX, false}, {three, 12, VZ_PROP_DIMANG_RAD, true},
        {three, 14, VZ_PROP_DIM_MEAS, true},   {two, 4, VZ_PROP_DIMANG_V12X, false},
        {two, 16, VZ_PROP_DIM_MEAS, true},     {two, 17, VZ_PROP_DIM_TEXT, false},
    };
    for (const RowCase& c : rows) {
        VzPropItem row;
        ASSERT_TRUE(c.d->GetPropRow(c.index, row)) << c.index;
        EXPECT_EQ(row.id, c.id) << c.index;
        EXPECT_EQ(row.readOnly != 0, c.readOnly) << c.index;
    }
    VzPropItem none;
    // Valid indices are 0 to 15, so 16 is the first one past the end.
    EXPECT_FALSE(three->GetPropRow(16, none));

    std::u16string text;
    // The centre is text only in the three-point form, the line ends only in the two-lines form.
    EXPECT_TRUE(three->GetPropText(VZ_PROP_DIMANG_CPX, text));
    EXPECT_FALSE(two->GetPropText(VZ_PROP_DIMANG_CPX, text));
    EXPECT_FALSE(three->GetPropText(VZ_PROP_DIMANG_V12X, text));
    EXPECT_TRUE(three->GetPropText(VZ_PROP_DIM_MEAS, text));
    EXPECT_EQ(text, u"90\u00B0");
    // The property tells whether the line is shown, the opposite sense of the hide flags: "0"
    // hides it. The mirror below then moves the "0" to the second line.
    EXPECT_TRUE(three->SetPropText(VZ_PROP_DIMANG_EXT1, u"0"));
    EXPECT_TRUE(three->GetPropText(VZ_PROP_DIMANG_EXT1, text));
    EXPECT_EQ(text, u"0");
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{VZ_PROP_DIMANG_EXT1});
    three->Mirror(0, 0, 0, 1);
    EXPECT_TRUE(three->GetPropText(VZ_PROP_DIMANG_EXT1, text));
    EXPECT_EQ(text, u"1");
    EXPECT_TRUE(three->GetPropText(VZ_PROP_DIMANG_EXT2, text));
    EXPECT_EQ(text, u"0");
    log.events.clear();

    // Values through the exchange; read-only ids are refused.
    VzPropExchange& x = EnginePropExchange();
    x.doubleValue = 12.5;
    EXPECT_TRUE(two->PutProp(VZ_PROP_DIMANG_V22Y, kVzPropDouble));
    EXPECT_EQ(two->Line2End().y, 12.5);
    // Only the first id is compared, since a moved point can bring arc point events after its own.
    EXPECT_EQ(log.TakePropIds().front(), VZ_PROP_DIMANG_V22Y);
    for (int32_t id : {int32_t{VZ_PROP_DIMANG_RAD}, int32_t{VZ_PROP_DIM_MEAS}, int32_t{VZ_PROP_DIMANG_THREEPOINT},
                       int32_t{VZ_PROP_DIMANG_EXT1}})
        EXPECT_FALSE(two->PutProp(id, kVzPropDouble)) << id;
    // An out-of-range text position is refused, yet the id is handled.
    x.doubleValue = 10;
    EXPECT_TRUE(two->PutProp(VZ_PROP_DIMANG_TPOS, kVzPropDouble));
    // Still the position that a new dimension starts with.
    EXPECT_EQ(two->TextPos(), 0.5);
    ASSERT_TRUE(two->GetProp(VZ_PROP_DIMANG_TWOLINES));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(two->GetProp(VZ_PROP_DIMANG_RAD));
    EXPECT_EQ(x.doubleValue, two->Radius());
    EnginePropExchange().Reset();
}

}  // namespace
}  // namespace undo_test
