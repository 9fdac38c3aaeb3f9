/*
 * Checks the way from a glyph's stored contours to drawable geometry. MakeGlyph builds small
 * glyphs by hand, a VzTextPlace scales, turns and moves them, and the results are read back as
 * point lists, polylines or runs in a draw buffer. The contour number and the segments per curve
 * span steer most calls; zero segments ask for a plain box instead of the outline. Expected values
 * are worked out by hand or with Quad, so a change in scaling order, closing rule or flag bits
 * shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"
#include "font_test_support.h"
#include "foundation/geometry/curve_util.h"

namespace {

using fonttest::Quad;
using gecurve::kPi;

// Resets the geometry state before each test, so settings left by one test do not carry over into
// the next.
class TextOutline : public ::testing::Test {
protected:
    void SetUp() override { ResetGeometryState(); }
};

// A glyph of the given contours; flags empty for strokes.
CQyGlyph MakeGlyph(const std::vector<std::vector<CGePoint>>& contours, const std::vector<std::vector<uint8_t>>& flags,
                   double right = 1.0, double advance = 1.2) {
    CQyGlyph g;
    for (size_t c = 0; c < contours.size(); ++c) {
        g.points.insert(g.points.end(), contours[c].begin(), contours[c].end());
        g.contourSizes.push_back(static_cast<uint32_t>(contours[c].size()));
        // With flags given there must be one list per contour, as long as its points, because
        // pointFlags runs parallel to points across all contours. Without them pointFlags stays
        // empty, which makes the glyph a stroke glyph.
        if (!flags.empty())
            g.pointFlags.insert(g.pointFlags.end(), flags[c].begin(), flags[c].end());
    }
    g.right = right;
    g.advance = advance;
    return g;
}

}  // namespace

TEST_F(TextOutline, PlacementMapsGlyphPoints) {
    VzTextPlace place;
    // Both mirror flags are on, so the point (1, 1) at height 2 lands at (-2, -2) instead of (2,
    // 2).
    place.Set({0, 0}, 2.0, 1.0, 0.0, 0.0, true, true, 0.0);
    CGePoint p = place.Map(1, 1);
    EXPECT_DOUBLE_EQ(p.x, -2.0);
    EXPECT_DOUBLE_EQ(p.y, -2.0);

    // Slant shifts by tan(oblique) times the height, towards smaller x when backward.
    place.Set({10, 5}, 3.0, 1.0, 0.0, 0.25, false, false, 0.0);
    p = place.Map(0, 1);
    EXPECT_NEAR(p.x, 10 + 3 * std::tan(0.25), 1e-12);
    EXPECT_NEAR(p.y, 8.0, 1e-12);
    place.backward = 1;
    EXPECT_NEAR(place.Map(0, 1).x, 10 - 3 * std::tan(0.25), 1e-12);

    // Width factor applies to x only; rotation turns about the pen.
    place.Set({1, 1}, 2.0, 0.5, kPi / 2, 0.0, false, false, 0.0);
    // The point (1, 0) is scaled to 1 * 2 * 0.5 = 1 along x, turned by 90 degrees to (0, 1), then
    // moved by the pen to (1, 2).
    p = place.Map(1, 0);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 2.0, 1e-12);

    VzTextPlace other;
    // Takes the new pen position and everything else from the other placement.
    other.CopyAt({7, 8}, place);
    EXPECT_EQ(other.x, 7);
    EXPECT_EQ(other.widthFactor, 0.5);
    EXPECT_EQ(other.rotation, kPi / 2);
}

TEST_F(TextOutline, MissingGlyphBoxes) {
    CQyGlyph plain;
    plain.MakeMissingGlyph(false);
    EXPECT_EQ(plain.ContourCount(), 1u);
    EXPECT_EQ(plain.TotalPoints(), 5u);
    EXPECT_FALSE(plain.HasFlags());
    EXPECT_EQ(plain.right, 0.8);
    EXPECT_EQ(plain.advance, 0.9);
    CQyGlyph framed(nullptr);  // a copy of nothing is the framed box
    EXPECT_EQ(framed.TotalPoints(), 10u);
    // 206 bytes for the ten points without a name; the three-letter name set next adds 8.
    EXPECT_EQ(framed.MemorySize(), 17u * 10 + 4 + 32);
    framed.name = u"box";
    EXPECT_EQ(framed.MemorySize(), 17u * 10 + 4 + 32 + 8);
    // Copying through the pointer constructor takes over the points but leaves the name behind.
    CQyGlyph copy(&framed);
    EXPECT_EQ(copy.points.size(), 10u);
    EXPECT_TRUE(copy.name.empty());
}

TEST_F(TextOutline, ZeroSegmentsDrawThePlaceholderBox) {
    CQyGlyph g = MakeGlyph({{{0, 0}, {1, 1}}}, {}, 0.0);
    VzTextPlace place;
    place.Set({5, 5}, 2.0, 1.0, 0.0, 0.0, false, false, 0.0);
    std::vector<CGePoint> pts;
    ASSERT_TRUE(TextLayoutGlyphs(g, place, 0, pts, 0));
    // Four corners without a repeated first one. Index 2 is the corner opposite the pen: x = 5 +
    // 0.01 * 2 and y = 5 + 1 * 2.
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_DOUBLE_EQ(pts[2].x, 5.02);  // 0.01 wide when the glyph has no right edge
    EXPECT_DOUBLE_EQ(pts[2].y, 7.0);
    EXPECT_FALSE(TextLayoutGlyphs(g, place, 1, pts, 0));

    CGePolyline poly;
    ASSERT_TRUE(TextToPolygons(g, place, 0, poly, 0));
    EXPECT_EQ(poly.Count(), 5u);  // closed by repeating the first corner
}

TEST_F(TextOutline, QuadraticContoursAreFlattened) {
    // On (0,0), control (1,2), on (2,0), then a straight edge to (2,-1): the contour is closed.
    CQyGlyph g = MakeGlyph({{{0, 0}, {1, 2}, {2, 0}, {2, -1}}}, {{1, 0, 1, 1}});
    std::vector<CGePoint> pts;
    ASSERT_TRUE(FlattenGlyphContour(g, 0, 4, pts));
    // Start, three interior points of the span, (2,0), and the last point (2,-1).
    ASSERT_EQ(pts.size(), 6u);
    // k = 0 is the start point itself and k = 1 to 3 are the interior points; at k = 2 the curve
    // passes (1, 1).
    for (int k = 0; k < 4; ++k) {
        const CGePoint want = Quad({0, 0}, {1, 2}, {2, 0}, k / 4.0);
        EXPECT_NEAR(pts[k].x, want.x, 1e-12);
        EXPECT_NEAR(pts[k].y, want.y, 1e-12);
    }
    EXPECT_EQ(pts[4].x, 2);
    EXPECT_EQ(pts[5].y, -1);

    // One segment per span: the start and the implied on-curve points only.
    ASSERT_TRUE(FlattenGlyphContour(g, 0, 1, pts));
    // The points are (0, 0), (2, 0) and (2, -1). The count falling from 6 to 3 also shows that a
    // call replaces what pts held before.
    ASSERT_EQ(pts.size(), 3u);

    // Two control points in a row imply the on-curve point halfway between them.
    CQyGlyph two = MakeGlyph({{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}, {{1, 0, 0, 1}});
    ASSERT_TRUE(FlattenGlyphContour(two, 0, 1, pts));
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].x, 1);
    EXPECT_EQ(pts[1].y, 2);
    ASSERT_TRUE(FlattenGlyphContour(two, 0, 2, pts));
    // The start, the middle of the first span, the implied point (1, 2), the middle of the second
    // span and the end. The middles checked below have x = 0.25 and y = 1.5.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts[1].x, Quad({0, 0}, {0, 2}, {1, 2}, 0.5).x, 1e-12);
    EXPECT_NEAR(pts[3].y, Quad({1, 2}, {2, 2}, {2, 0}, 0.5).y, 1e-12);
}

TEST_F(TextOutline, ClosingPointOnlyWhenItDiffers) {
    // The last point repeats the first within 1e-4: no extra closing point.
    CQyGlyph g = MakeGlyph({{{0, 0}, {1, 1}, {2, 0}, {0.00005, 0}}}, {{1, 1, 1, 1}});
    std::vector<CGePoint> pts;
    ASSERT_TRUE(FlattenGlyphContour(g, 0, 3, pts));
    EXPECT_EQ(pts.size(), 3u);
    // Now ten times the 1e-4 tolerance away from the first point, so the last point is kept.
    g.points[3].x = 0.001;
    ASSERT_TRUE(FlattenGlyphContour(g, 0, 3, pts));
    EXPECT_EQ(pts.size(), 4u);

    VzTextPlace place;
    CGePolyline poly;
    ASSERT_TRUE(TextToPolygons(g, place, 0, poly, 3));
    EXPECT_TRUE(poly.IsClosed());
    // Strokes stay open polylines.
    CQyGlyph stroke = MakeGlyph({{{0, 0}, {1, 1}, {2, 0}}}, {});
    // The same polyline is used again: a count of 3 and the open state show that nothing of the
    // closed outline remains.
    ASSERT_TRUE(TextToPolygons(stroke, place, 0, poly, 3));
    EXPECT_FALSE(poly.IsClosed());
    EXPECT_EQ(poly.Count(), 3u);
    EXPECT_FALSE(TextToPolygons(stroke, place, 1, poly, 3));
}

TEST_F(TextOutline, LongRunsOfControlPointsAreFlattenedWhole) {
    // 60 control points on a zigzag: more interior points at 10 segments than one spline call writes.
    std::vector<CGePoint> contour{{0, 0}};
    std::vector<uint8_t> flags{1};
    for (int i = 1; i <= 60; ++i) {
        // Neighbouring controls lie at y = 1 and y = -1, so each implied point between them falls
        // on y = 0. The 60 controls give 59 implied points and therefore 60 spans.
        contour.push_back({static_cast<double>(i), (i % 2) ? 1.0 : -1.0});
        flags.push_back(0);
    }
    contour.push_back({61, 0});
    flags.push_back(1);
    CQyGlyph g = MakeGlyph({contour}, {flags});
    std::vector<CGePoint> pts;
    ASSERT_TRUE(FlattenGlyphContour(g, 0, 10, pts));
    // 60 spans of 10 segments each, then the last point.
    ASSERT_EQ(pts.size(), 601u);
    // The x values of the controls rise by 1, so x rises strictly within each span too; a point
    // written twice where two spans meet would fail here.
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_GT(pts[i].x, pts[i - 1].x) << i;  // monotone in x: no span lost or repeated
}

TEST_F(TextOutline, PolylinesCarryPointFlags) {
    CQyGlyph g = MakeGlyph({{{0, 0}, {1, 2}, {2, 0}}}, {{1, 0, 1}});
    VzTextPlace place;
    CGePolyline poly;
    ASSERT_TRUE(TextToPolylines(g, place, 0, poly));
    // The control point stays a vertex with flag 0: this path hands on the curve's own points and
    // does not flatten them.
    ASSERT_EQ(poly.Count(), 3u);
    EXPECT_TRUE(poly.IsClosed());
    EXPECT_EQ(poly.VertexAt(1)->flags, 0);
    EXPECT_EQ(poly.VertexAt(2)->flags, 1);
    EXPECT_FALSE(TextToPolylines(g, place, 1, poly));

    CGePoint p;
    // Starts at a value that is neither 0 nor 1, so a call that left the flag unset would be
    // noticed.
    uint8_t flag = 9;
    ASSERT_TRUE(g.PointAt(place, 1, p, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(g.PointAt(place, 3, p, flag));
}

TEST_F(TextOutline, DrawBufferRunFlags) {
    const std::vector<CGePoint> tri{{0, 0}, {1, 1}, {2, 0}};
    CQyGlyph three = MakeGlyph({tri, tri, tri}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    CQyGlyph one = MakeGlyph({tri}, {{1, 1, 1}});
    VzTextPlace place;
    struct Case {
        const CQyGlyph* glyph;
        uint32_t drawFlags;
        std::vector<uint8_t> runFlags;
    } cases[] = {
        {&three, 0x11, {3, 1, 0x15}},
        {&three, 0x00, {0, 0, 0}},
        {&three, 0x01, {1, 1, 1}},
        {&three, 0x0A, {3, 3, 0x0D}},
        {&one, 0x10, {0x17}},
        {&one, 0x0C, {0x0F}},
    };
    // Flags depend on a run's place in the glyph. With 0x11 every run has bit 1, the first adds 2,
    // and the last adds 4 and 0x10, giving 3, 1 and 0x15. With 0x0A the middle run carries the 2
    // as well. A single contour is both first and last, so 0x10 alone gives 1 + 2 + 4 + 0x10 =
    // 0x17.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawFlags);
        VzDrawBuffer buffer;
        buffer.Allocate(1000, 100);
        EXPECT_EQ(TextDrawOutlines(*c.glyph, place, buffer, c.drawFlags, 2), static_cast<int>(c.runFlags.size()));
        ASSERT_EQ(buffer.runCount, c.runFlags.size());
        for (size_t r = 0; r < c.runFlags.size(); ++r)
            EXPECT_EQ(buffer.runFlags[r], c.runFlags[r]) << r;
    }
    // Box mode: one closed run of four points.
    VzDrawBuffer buffer;
    buffer.Allocate(1000, 100);
    EXPECT_EQ(TextDrawOutlines(three, place, buffer, 0x11, 0), 1);
    // The three contours share one box, and the 0x10 in the draw flags adds nothing to its run.
    EXPECT_EQ(buffer.runFlags[0], 1);
    EXPECT_EQ(buffer.pointCount, 4u);
}

TEST_F(TextOutline, ExtraTransformTurnsAndShiftsTheRuns) {
    CQyGlyph g = MakeGlyph({{{1, 0}, {2, 0}}}, {});
    VzTextPlace place;
    place.extraTransform = 1;
    place.extraCentre = {0, 0};
    place.extraAngle = kPi / 2;
    place.extraShiftX = 10;
    place.extraShiftY = 20;
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    ASSERT_EQ(TextDrawOutlines(g, place, buffer, 0, 1), 1);
    // The turn comes before the shift: (1, 0) turns to (0, 1) and moves to (10, 21). Shifting
    // first would give (-20, 11).
    EXPECT_NEAR(buffer.points[0].x, 10.0, 1e-12);
    EXPECT_NEAR(buffer.points[0].y, 21.0, 1e-12);
    EXPECT_NEAR(buffer.points[1].y, 22.0, 1e-12);
}

TEST_F(TextOutline, PenAdvanceAndLines) {
    CQyGlyph g;
    g.advance = 0.9;
    g.right = 0.7;
    VzTextPlace place;
    place.Set({0, 0}, 2.0, 0.5, kPi / 2, 0.0, false, false, 0.1);
    CGePoint pen{0, 0};
    CGePoint ink;
    g.AdvancePen(pen, place, &ink);
    // The spacing is added to the advance before scaling: (0.9 + 0.1) * 2 * 0.5 = 1, along y
    // because of the rotation. The ink end uses right without spacing, 0.7 * 2 * 0.5 = 0.7,
    // measured from the pen before it moved.
    EXPECT_NEAR(pen.x, 0.0, 1e-12);
    EXPECT_NEAR(pen.y, 1.0, 1e-12);
    EXPECT_NEAR(ink.y, 0.7, 1e-12);

    place.rotation = 0;
    place.backward = 1;
    pen = {0, 0};
    // The ink output may be left out. Backward text moves the pen the same distance towards
    // smaller x.
    g.AdvancePen(pen, place);
    EXPECT_NEAR(pen.x, -1.0, 1e-12);

    place.Set({1, 1}, 2.0, 1.0, 0.0, 0.0, false, false, 0.0);
    CGePoint a, b;
    g.UnderlineSegment(place, a, b);
    // The underline lies 0.2 of the height below the pen: 1 - 0.2 * 2 = 0.6. It ends at the
    // advance, 1 + 0.9 * 2 = 2.8, not at the right edge, which would give 2.4. The overline lies
    // 1.2 heights above the pen, at 3.4.
    EXPECT_NEAR(a.y, 0.6, 1e-12);
    EXPECT_NEAR(b.x, 2.8, 1e-12);
    g.OverlineSegment(place, a, b);
    EXPECT_NEAR(a.y, 3.4, 1e-12);
    place.upsideDown = 1;
    g.UnderlineSegment(place, a, b);
    // Upside-down text mirrors the offset, so the underline moves above the pen: 1 + 0.4.
    EXPECT_NEAR(a.y, 1.4, 1e-12);
}

TEST_F(TextOutline, DamagedContourSizesDrawNothing) {
    CQyGlyph g = MakeGlyph({{{0, 0}, {1, 1}}}, {});
    g.contourSizes = {2, 50};  // more points than the glyph holds
    VzTextPlace place;
    std::vector<CGePoint> pts;
    // The sizes are checked for the contour asked for, not for the whole glyph: the first contour
    // fits the two stored points and is still laid out, while the second would read past them and
    // is refused.
    EXPECT_TRUE(TextLayoutGlyphs(g, place, 0, pts, 2));
    EXPECT_FALSE(TextLayoutGlyphs(g, place, 1, pts, 2));
    CGePolyline poly;
    EXPECT_FALSE(TextToPolylines(g, place, 1, poly));
}
