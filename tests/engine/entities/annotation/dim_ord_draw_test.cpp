// What the ordinate dimension draws: the dot, the leader by the side the text lies on, the text turned by
// the style, the frame, the leader's end where it meets the frame, and the snap of the leader end. The
// expected coordinates are worked out by hand from the style's values in the comments.

#include <cmath>
#include <numbers>

#include "dim_ord_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Style of the fixture: overall scale 1, text height 2.5, extension offset 0.625, arrow size 2.5, text gap
// 0.5; "ab" is 4 wide, so the frame is 5 wide and n = 2.5.
constexpr double kTol = 1e-9;

TEST_F(DimOrdTest, YDatumTextAboveTheLeaderOnTheRight) {
    VzDbDimOrd* d = DimOrd({0, 0}, {20, 5}, false);
    VzDrawBuffer b = Buffer();
    d->Draw(b);
    // Dot, leader, one stroke per glyph.
    ASSERT_EQ(b.runCount, 4u);
    ASSERT_EQ(b.runLengths[0], 1u);
    EXPECT_EQ(b.points[0].x, 0);
    // sigma +1 (DP left of LE): P1 = DP + 0.625, P2 = P1 + 2 x 2.5, P3 = LE.x - (2.5 + 2.5); the text stands
    // 0.5 above the leader end, so the last leg runs under the frame to Q = LE.x + 2.5.
    ASSERT_EQ(b.runLengths[1], 4u);
    const uint64_t l = b.RunStart(1);
    const double expect[4][2] = {{0.625, 0}, {5.625, 0}, {15, 5}, {22.5, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.points[l + i].x, expect[i][0], kTol) << i;
        EXPECT_NEAR(b.points[l + i].y, expect[i][1], kTol) << i;
    }
    // "a" starts at LE.x - 2 on the line 0.5 above the leader end; "b" 2.5 further.
    EXPECT_NEAR(b.points[b.RunStart(2)].x, 18, kTol);
    EXPECT_NEAR(b.points[b.RunStart(2)].y, 5.5, kTol);
    EXPECT_NEAR(b.points[b.RunStart(3)].x, 20.5, kTol);
    // The extents hold everything drawn: from the dot to the top of the glyphs (5.5 + 2.5).
    EXPECT_NEAR(d->extents.x1, 0, kTol);
    EXPECT_NEAR(d->extents.y2, 8, kTol);
    EXPECT_NEAR(d->extents.x2, 22.5, kTol);
}

TEST_F(DimOrdTest, XDatumBelowItsPointStopsAtTheFrame) {
    // Horizontal, centred and framed text: y0 = h / 2, the frame 10.5..15.5 by 3.25..6.75.
    dimStyle->settings.textHorizontal = 1;
    dimStyle->settings.textVertical = 0;
    dimStyle->settings.textGap = -0.5;
    VzDbDimOrd* d = DimOrd({10, 20}, {13, 5}, true);
    VzDrawBuffer b = Buffer();
    d->Draw(b);
    ASSERT_EQ(b.runCount, 5u);  // dot, leader, frame, two glyphs
    // sigma -1: the leader runs down from the point; P3 = LE.y + (2.5 + 2.5); the last leg heads for
    // Q = LE.y - 2.5 and stops at the frame's top edge, 0.003 x 0.5 inside it.
    const uint64_t l = b.RunStart(1);
    ASSERT_EQ(b.runLengths[1], 4u);
    const double expect[4][2] = {{10, 19.375}, {10, 14.375}, {13, 10}, {13, 6.75 - 0.0015}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.points[l + i].x, expect[i][0], kTol) << i;
        EXPECT_NEAR(b.points[l + i].y, expect[i][1], kTol) << i;
    }
    const uint64_t f = b.RunStart(2);
    ASSERT_EQ(b.runLengths[2], 4u);
    EXPECT_EQ(b.runFlags[2], kRunClosed);
    const double frame[4][2] = {{10.5, 3.25}, {10.5, 6.75}, {15.5, 6.75}, {15.5, 3.25}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.points[f + i].x, frame[i][0], kTol) << i;
        EXPECT_NEAR(b.points[f + i].y, frame[i][1], kTol) << i;
    }
    // Above the point the leader runs up (sigma +1).
    d->SetTextPos({13, 40}, 0);
    d->Update();
    VzDrawBuffer c = Buffer();
    d->Draw(c);
    EXPECT_NEAR(c.points[c.RunStart(1) + 1].y, 20 + 5.625, kTol);
    EXPECT_NEAR(c.points[c.RunStart(1) + 3].y, 38.25 + 0.0015, kTol);  // the frame's bottom edge, 40 - 1.75
}

TEST_F(DimOrdTest, LeaderTurnsSoonerThanItWouldDoubleBack) {
    // The first leg ends 5.625 from the point; the turn back to the text lies n + h = 5 short of the leader
    // end. A leader end nearer than 10.625 along the axis turns the leader there (never before 0.625), so
    // that the leader only ever moves away from the point along the axis.
    struct Case {
        bool xDatum;
        CGePoint le;
        size_t count;          // leader points (a point equal to the previous one is left out)
        double expect[3][2];   // the first three of them
    };
    const Case cases[] = {
        {false, {20, 5}, 4, {{0.625, 0}, {5.625, 0}, {15, 5}}},      // room enough: as far as the leg goes
        {false, {10.625, 5}, 4, {{0.625, 0}, {5.625, 0}, {5.625, 5}}},
        {false, {8, 5}, 4, {{0.625, 0}, {3, 0}, {3, 5}}},
        {false, {-8, 5}, 4, {{-0.625, 0}, {-3, 0}, {-3, 5}}},
        {false, {5, 5}, 3, {{0.625, 0}, {0.625, 5}, {}}},             // nearer than the start: turns there
        {true, {5, -8}, 4, {{0, -0.625}, {0, -3}, {5, -3}}},
        {true, {-5, 8}, 4, {{0, 0.625}, {0, 3}, {-5, 3}}},
    };
    for (const Case& c : cases) {
        VzDbDimOrd* d = DimOrd({0, 0}, c.le, c.xDatum);
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        ASSERT_EQ(b.runLengths[1], c.count) << c.le.x << " " << c.le.y;
        const uint64_t l = b.RunStart(1);
        for (size_t i = 0; i + 1 < c.count && i < 3; ++i) {
            EXPECT_NEAR(b.points[l + i].x, c.expect[i][0], kTol) << c.le.x << " " << i;
            EXPECT_NEAR(b.points[l + i].y, c.expect[i][1], kTol) << c.le.x << " " << i;
        }
    }
}

TEST_F(DimOrdTest, TextTurnsWithTheStyleForAnXDatumOnly) {
    struct Case {
        bool xDatum;
        int32_t horizontal;
        double rotation;
    };
    const Case cases[] = {{true, 0, pi / 2}, {true, 1, 0}, {false, 0, 0}, {false, 1, 0}};
    for (const Case& c : cases) {
        dimStyle->settings.textHorizontal = c.horizontal;
        VzDbDimOrd* d = DimOrd({0, 0}, {20, 30}, c.xDatum);
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        // The stroke of "a" runs from its pen (0, 0) to (0.6, 1) in heights, turned with the text.
        const uint64_t a = b.RunStart(b.runCount - 2);
        const double dx = b.points[a + 1].x - b.points[a].x, dy = b.points[a + 1].y - b.points[a].y;
        const double sx = 1.5, sy = 2.5;
        EXPECT_NEAR(dx, sx * std::cos(c.rotation) - sy * std::sin(c.rotation), kTol) << c.xDatum << c.horizontal;
        EXPECT_NEAR(dy, sx * std::sin(c.rotation) + sy * std::cos(c.rotation), kTol) << c.xDatum << c.horizontal;
        // The pen of "a": (-2, 0.5) from the leader end in the text's own frame.
        const double px = -2, py = 0.5;
        EXPECT_NEAR(b.points[a].x, 20 + px * std::cos(c.rotation) - py * std::sin(c.rotation), kTol);
        EXPECT_NEAR(b.points[a].y, 30 + px * std::sin(c.rotation) + py * std::cos(c.rotation), kTol);
    }
}

TEST_F(DimOrdTest, LeaderEndSnapsToThePointAndFollowsIt) {
    // The snap distance is half the text height times the overall scale: 1.25.
    VzDbDimOrd* d = DimOrd({12.5, 3}, {13.5, 10}, true);
    EXPECT_TRUE(d->IsSnapped());
    EXPECT_EQ(d->LeaderEnd().x, 12.5);
    EXPECT_EQ(d->LeaderEnd().y, 10);
    d->SetDefPoint({20, 4});
    EXPECT_EQ(d->LeaderEnd().x, 20);
    EXPECT_EQ(d->LeaderEnd().y, 10);
    // Farther away the snap is released and the leader end stays when the point moves.
    d->SetTextPos({21.5, 10}, -1);
    EXPECT_FALSE(d->IsSnapped());
    d->SetDefPoint({25, 4});
    EXPECT_EQ(d->LeaderEnd().x, 21.5);
    // A given distance, 0 (no snap) and the overall scale in the default distance.
    struct Case {
        double overall, snap, x;
        bool snapped;
    };
    const Case cases[] = {{1, 0, 25.1, false},  {1, 0.2, 25.1, true}, {1, -1, 26.2, true},
                          {1, -1, 26.25, false}, {2, -1, 27.4, true},  {1, std::nan(""), 25.1, false}};
    for (const Case& c : cases) {
        dimStyle->settings.overallScale = c.overall;
        d->SetTextPos({c.x, 10}, c.snap);
        EXPECT_EQ(d->IsSnapped(), c.snapped) << c.x << " " << c.snap;
        EXPECT_EQ(d->LeaderEnd().x, c.snapped ? 25 : c.x) << c.x << " " << c.snap;
    }
    // A y-datum snaps its y.
    dimStyle->settings.overallScale = 1;
    VzDbDimOrd* y = DimOrd({0, 7}, {30, 8}, false);
    EXPECT_TRUE(y->IsSnapped());
    EXPECT_EQ(y->LeaderEnd().y, 7);
    EXPECT_EQ(y->LeaderEnd().x, 30);
}

TEST_F(DimOrdTest, AxisPicksTheCoordinateAtTheNextUpdate) {
    VzDbDimOrd* d = DimOrd({12.5, 3}, {20, 3}, true);
    EXPECT_EQ(d->MeasuredValue(), 12.5);
    EXPECT_TRUE(d->SetAxis(false));
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{VZ_PROP_DIMORD_XDATUM}));
    d->Update();
    EXPECT_EQ(d->MeasuredValue(), 3);
    EXPECT_TRUE(d->SetAxis(false));
    EXPECT_TRUE(log.TakePropIds().empty());
    // Transforms keep the axis; the value follows the point at the update.
    d->Move({1, 2});
    d->Rotate({0, 0}, pi / 2);
    d->Update();
    EXPECT_FALSE(d->IsXDatum());
    EXPECT_NEAR(d->MeasuredValue(), 13.5, kTol);
    d->Mirror(0, 0, 1, 0);
    d->Update();
    EXPECT_NEAR(d->MeasuredValue(), -13.5, kTol);
    d->Scale({0, 0}, 1, 2);
    d->Update();
    EXPECT_NEAR(d->MeasuredValue(), -27, kTol);
}

TEST_F(DimOrdTest, TransformsKeepTheSnapAndTheLeaderEndLinesUpWhenThePointMoves) {
    VzDbDimOrd* d = DimOrd({0, 0}, {0.5, 10}, true);
    ASSERT_TRUE(d->IsSnapped());
    d->Rotate({0, 0}, pi / 2);
    EXPECT_TRUE(d->IsSnapped());
    EXPECT_NEAR(d->LeaderEnd().x, -10, kTol);
    d->SetDefPoint({50, 50});
    EXPECT_EQ(d->LeaderEnd().x, 50);
}

TEST_F(DimOrdTest, DegenerateInputDrawsNumbersOnly) {
    // Leader end on the point, an empty text, a blank text, huge and tiny coordinates.
    const CGePoint points[][2] = {{{0, 0}, {0, 0}}, {{5, 5}, {5, 5}}, {{1e300, -1e300}, {-1e300, 1e300}}};
    for (bool x : {true, false})
        for (const auto& p : points)
            for (std::u16string_view text : {u"ab", u"", u"   "}) {
                VzDbDimOrd* d = DimOrd(p[0], p[1], x, text);
                VzDrawBuffer b = Buffer();
                d->Draw(b);
                EXPECT_GE(b.runCount, 2u);
                EXPECT_TRUE(AllFinite(b)) << p[0].x;
                EXPECT_TRUE(std::isfinite(d->extents.x1) && std::isfinite(d->extents.y2));
            }
    // Not-a-number and infinite coordinates are refused one by one.
    VzDbDimOrd* d = DimOrd({1, 2}, {10, 20}, true);
    EXPECT_FALSE(d->SetDefPoint({std::nan(""), INFINITY}));
    d->SetDefPoint({std::nan(""), 7});
    EXPECT_EQ(d->DefPoint().x, 1);
    EXPECT_EQ(d->DefPoint().y, 7);
    d->SetTextPos({INFINITY, 3}, -1);
    EXPECT_EQ(d->LeaderEnd().x, 10);
    EXPECT_EQ(d->LeaderEnd().y, 3);
    d->Move({std::nan(""), 1});
    d->Rotate({0, 0}, std::nan(""));
    d->Scale({0, 0}, INFINITY, 1);
    d->Mirror(0, 0, 0, 0);
    EXPECT_EQ(d->DefPoint().x, 1);
    EXPECT_EQ(d->LeaderEnd().y, 3);
    // Without a style (a copy's style not yet resolved) only the point is drawn.
    VzDbDimOrd bare(model);
    VzDrawBuffer b = Buffer();
    bare.Draw(b);
    EXPECT_EQ(b.runCount, 1u);
}

TEST_F(DimOrdTest, StyleValuesThatAreNoNumbersDrawNoNumbersEither) {
    // A style read from a damaged file or given through the property exchange may hold anything: such a
    // length counts as 0 (the text needs a usable height and gap, else the leader ends at the leader end).
    double VzDimStyleSettings::*const fields[] = {&VzDimStyleSettings::overallScale, &VzDimStyleSettings::textHeight,
                                                  &VzDimStyleSettings::arrowSize, &VzDimStyleSettings::extensionOffset,
                                                  &VzDimStyleSettings::textGap};
    for (double VzDimStyleSettings::*field : fields)
        for (double bad : {std::nan(""), double{INFINITY}, -double{INFINITY}, 1e300}) {
            const VzDimStyleSettings kept = dimStyle->settings;
            dimStyle->settings.*field = bad;
            for (bool x : {true, false}) {
                VzDbDimOrd* d = DimOrd({1, 2}, {20, 30}, x);
                VzDrawBuffer b = Buffer();
                d->Draw(b);
                EXPECT_GE(b.runCount, 2u);
                EXPECT_TRUE(AllFinite(b)) << bad << " " << x;
                EXPECT_TRUE(std::isfinite(d->extents.x1) && std::isfinite(d->extents.x2) &&
                            std::isfinite(d->extents.y1) && std::isfinite(d->extents.y2));
            }
            dimStyle->settings = kept;
        }
    // Without a usable text height there is no text and no frame: the leader runs to the leader end.
    dimStyle->settings.textHeight = std::nan("");
    VzDbDimOrd* d = DimOrd({0, 0}, {20, 5}, false);
    VzDrawBuffer b = Buffer();
    d->Draw(b);
    ASSERT_EQ(b.runCount, 2u);
    const uint64_t last = b.RunStart(1) + b.runLengths[1] - 1;
    EXPECT_EQ(b.points[last].x, 20);
    EXPECT_EQ(b.points[last].y, 5);
}

TEST_F(DimOrdTest, HitTestAndGrips) {
    VzDbDimOrd* d = DimOrd({0, 0}, {20, 5}, false);
    // The leader's second leg and a box off every line (inside the extents).
    EXPECT_TRUE(d->HitTest(CGeLine{10, 2, 11, 3}, 1, 0));
    EXPECT_FALSE(d->HitTest(CGeLine{3, 3, 4, 4}, 1, 0));
    EXPECT_FALSE(d->HitTest(CGeLine{10, 2, 11, 3}, 0, 0));
    EXPECT_TRUE(d->HitTest(CGeLine{-1, -1, 30, 30}, 0, 0));
    VzGrip g;
    ASSERT_TRUE(d->GetGrip(0, g));
    EXPECT_EQ(g.point.x, 0);
    ASSERT_TRUE(d->GetGrip(1, g));
    EXPECT_EQ(g.point.x, 20);
    EXPECT_EQ(g.kind, 0);
    EXPECT_FALSE(d->GetGrip(2, g));
    EXPECT_FALSE(d->GetGrip(-1, g));
    EXPECT_FALSE(d->MoveGrip(2, {1, 1}));
    EXPECT_FALSE(d->MoveGrip(0, {std::nan(""), 1}));
    // Moving the point recomputes the text; the leader end grip snaps.
    ASSERT_TRUE(d->MoveGrip(0, {3, 9}));
    EXPECT_EQ(d->MeasuredValue(), 9);
    ASSERT_TRUE(d->MoveGrip(1, {25, 9.5}));
    EXPECT_EQ(d->LeaderEnd().y, 9);
    EXPECT_TRUE(d->IsSnapped());
    int count = 0;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(d->Explode(count, first));
    EXPECT_FALSE(d->Offset(1.0, count, first));
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(DimOrdTest, MeasuredTextFollowsTheStyleAndTheAxis) {
    // Expected texts worked out apart from the code (Python's decimal module, rounding half away from
    // zero; the round-off step as floor(v / step + 0.5) x step): the coordinate of the axis x measurement
    // scale, rounded to the step, written in the format with the precision, the separator and the zero
    // suppression, between the template's prefix and suffix. Ordinates are often negative: signs, values
    // that round to zero and the round-off of negative values are in the table.
    struct Case {
        CGePoint dp;
        bool xDatum;
        int32_t format;
        double scale, round;
        int32_t precision, flags, separator;
        std::u16string_view templ, override_, expected;
    };
    const Case cases[] = {
        {{1.234, 9}, true, 2, 10, 0, 2, 0, u',', u"", u"", u"12,34"},
        {{1.234, 9}, true, 2, 10, 0, 2, 0, u'.', u"", u"", u"12.34"},
        {{12.26, 9}, true, 2, 1, 0.5, 2, 8, u'.', u"", u"", u"12.5"},
        {{5, -3.5}, false, 2, 1, 0, 3, 0, u'.', u"Y=<>m", u"", u"Y=-3.500m"},
        {{5, -3.5}, false, 2, 1, 0, 1, 0, u'.', u"Y=<>m", u"H <> NGF", u"H -3.5 NGF"},
        {{5, -3.5}, false, 2, 1, 0, 1, 0, u'.', u"", u"approx.", u"approx."},
        {{1234.5678, 0}, true, 2, 1, 0, 3, 0, u'.', u"", u"", u"1234.568"},
        {{0, -1234.5678}, false, 2, 1, 0, 3, 0, u'.', u"", u"", u"-1234.568"},
        {{0, -12.26}, false, 2, 1, 0.5, 2, 8, u'.', u"", u"", u"-12.5"},
        {{0, -12.25}, false, 2, 1, 0.5, 2, 8, u'.', u"", u"", u"-12"},  // -24.5 + 0.5 floors to -24
        {{-2.5, 7}, true, 2, 1, 0, 0, 0, u'.', u"", u"", u"-3"},
        {{2.5, 7}, true, 2, 1, 0, 0, 0, u'.', u"", u"", u"3"},
        {{7, -0.004}, false, 2, 1, 0, 2, 0, u'.', u"", u"", u"0.00"},  // never "-0.00"
        {{0.125, 7}, true, 2, 1000, 0, 0, 0, u'.', u"", u"", u"125"},
        {{7, -3.14159}, false, 2, 100, 0, 1, 0, u',', u"", u"", u"-314,2"},
        {{7.5, 0}, true, 2, 1, 0, 3, 8, u'.', u"", u"", u"7.5"},
        {{7.5, 0}, true, 2, 1, 0, 2, 0, u'.', u"mm", u"", u"mm7.50"},  // no "<": all prefix
        {{-1500, 0}, true, 1, 1, 0, 2, 8, u'.', u"", u"", u"-1.50E+03"},
        {{0, -30}, false, 3, 1, 0, 0, 0, u'.', u"", u"", u"-2'-6\""},
        {{0, -42.25}, false, 3, 1, 0, 2, 0, u',', u"", u"", u"-3'-6,25\""},
        {{0, -6}, false, 3, 1, 0, 0, 0, u'.', u"", u"", u"-6\""},
        {{7, 3}, true, 2, 1, 0, 1, 0, u'.', u"", u"<> / <>", u"7.0 / <>"},  // only the first "<>"
    };
    for (const Case& c : cases) {
        VzDimStyleSettings& st = dimStyle->settings;
        st.measureScale = c.scale;
        st.roundingStep = c.round;
        st.linearPrecision = c.precision;
        st.linearFlags = c.flags;
        st.decimalSeparator = c.separator;
        st.linearFormat = c.format;
        st.textTemplate = std::u16string(c.templ);
        VzDbDimOrd* d = DimOrd(c.dp, {40, 40}, c.xDatum, c.override_);
        EXPECT_EQ(d->MeasuredText(), c.expected) << c.dp.x << " " << c.dp.y;
    }
}

}  // namespace
}  // namespace undo_test
