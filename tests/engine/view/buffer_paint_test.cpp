// The draw buffer painters, checked by the pixels they leave on a small bitmap: filled areas with holes,
// outlines over fills, blended fills, the selection fill, one-point runs, sub-buffers, linetype patterns,
// the display-list and filling-line painters, and runs far outside the view that must paint only what is
// visible.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/item_list.h"
#include "foundation/qy_list.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/buffer_paint.h"
#include "engine/foundation/text_test_python.h"
#include "support/cpu_time.h"

namespace buffer_paint_test {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;
constexpr int kSize = 100;

// Drawing point of a pixel position: one unit a pixel, drawing y up, pixel row 0 at drawing y = kSize.
CGePoint At(double px, double py) { return {px, kSize - py}; }

VzBufferPaintStyle Style() {
    VzBufferPaintStyle s;
    s.penColor = kBlue;
    s.fillColor = kRed;
    s.mapping.originX = 0.0;
    s.mapping.originY = kSize;
    s.mapping.unitsPerPixel = 1.0;
    return s;
}

// A square ring of pixel corners (l, t) .. (r, b).
std::vector<CGePoint> Square(double l, double t, double r, double b) {
    return {At(l, t), At(r, t), At(r, b), At(l, b)};
}

struct Canvas {
    VzBitmap bitmap{kSize, kSize};
    COLORREF At(int x, int y) const { return bitmap.PixelColor(x, y); }
    // The number of pixels not white.
    int Painted() const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                n += bitmap.PixelColor(x, y) != kWhite;
        return n;
    }
    void Paint(const VzDrawBuffer& buffer, const VzBufferPaintStyle& style) {
        VzDC dc(bitmap);
        PaintDrawBuffer(dc, buffer, style);
    }
    // Saved for people to look at when VZ_SCREENSHOT_DIR is set.
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
            bitmap.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
    }
};

VzDrawBuffer MakeBuffer() {
    VzDrawBuffer b;
    b.Allocate(VzDrawBuffer::kDefaultPointCapacity, 100);
    return b;
}

void AddRun(VzDrawBuffer& b, const std::vector<CGePoint>& pts, uint8_t flags) {
    ASSERT_TRUE(b.AddPoints(pts.data(), pts.size(), flags));
}

// A square 10..90 with a hole 30..70, one filled group.
VzDrawBuffer SquareWithHole(uint8_t extraFlags = 0) {
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, Square(10, 10, 90, 90), kRunClosed | kRunGroupFirst | extraFlags);
    AddRun(b, Square(30, 30, 70, 70), kRunClosed | kRunGroupLast | extraFlags);
    return b;
}

int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

TEST(BufferPaint, FilledSquareKeepsItsHoleInTheBackground) {
    Canvas c;
    c.Paint(SquareWithHole(), Style());
    c.Save("buffer_paint_square_hole");
    EXPECT_EQ(c.At(20, 20), kRed);
    EXPECT_EQ(c.At(80, 50), kRed);
    EXPECT_EQ(c.At(50, 50), kWhite);  // the hole
    EXPECT_EQ(c.At(35, 35), kWhite);
    EXPECT_EQ(c.At(5, 5), kWhite);  // outside
    EXPECT_EQ(c.At(95, 50), kWhite);
    // Without flag 8 no outline: the ring's corner pixel is fill colour, never the pen's.
    EXPECT_EQ(c.At(10, 10), kRed);
    // A fill covers the pixels inside, its right and bottom edges left out: 80 x 80 less the 40 x 40 hole.
    EXPECT_EQ(c.Painted(), 80 * 80 - 40 * 40);
}

TEST(BufferPaint, OutlineAfterFillDrawsThePenOverTheFill) {
    Canvas c;
    c.Paint(SquareWithHole(kRunOutlineAfterFill), Style());
    EXPECT_EQ(c.At(10, 50), kBlue);  // outer edge
    EXPECT_EQ(c.At(30, 50), kBlue);  // hole edge
    EXPECT_EQ(c.At(20, 50), kRed);
    EXPECT_EQ(c.At(50, 50), kWhite);
    // The style can ask for outlines on every fill.
    Canvas d;
    VzBufferPaintStyle s = Style();
    s.outlineOverFill = true;
    d.Paint(SquareWithHole(), s);
    EXPECT_EQ(d.At(10, 50), kBlue);
}

TEST(BufferPaint, LineColourFillFlagFillsWithThePen) {
    Canvas c;
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, Square(10, 10, 40, 40), kRunWideOutline);
    c.Paint(b, Style());
    EXPECT_EQ(c.At(25, 25), kBlue);
}

TEST(BufferPaint, TranslucentFillBlendsWithWhatIsBelow) {
    struct Case {
        bool translucent;
        uint8_t alpha;
        int red, green;  // expected channels of the pixel inside (blue channel as red: 0xFF of red fill)
    };
    const Case cases[] = {
        {true, 128, 255, 127},  // half red over white
        {true, 255, 255, 0},    // opaque
        {false, 128, 255, 0},   // the view does not draw translucent: opaque
        {true, 0, 255, 255},    // nothing
    };
    for (const Case& k : cases) {
        Canvas c;
        VzBufferPaintStyle s = Style();
        s.translucent = k.translucent;
        s.fillAlpha = k.alpha;
        c.Paint(SquareWithHole(), s);
        const COLORREF inside = c.At(20, 20);
        SCOPED_TRACE(testing::Message() << "alpha " << int(k.alpha) << " translucent " << k.translucent);
        EXPECT_NEAR(Channel(inside, 0), k.red, 2);
        EXPECT_NEAR(Channel(inside, 8), k.green, 2);
        EXPECT_NEAR(Channel(inside, 16), k.green, 2);
        EXPECT_EQ(c.At(50, 50), kWhite);  // the hole stays
        EXPECT_EQ(c.At(95, 95), kWhite);
    }
}

TEST(BufferPaint, SelectionFillHatchesTheAreasOnly) {
    Canvas c;
    VzDrawBuffer b = SquareWithHole();
    AddRun(b, Square(0, 95, 99, 99), kRunClosed);  // an unfilled run: not part of the selection fill
    VzBufferPaintStyle s = Style();
    s.mode = VzBufferPaintMode::kSelectionFill;
    s.selectionColor = kGreen;
    c.Paint(b, s);
    c.Save("buffer_paint_selection_fill");
    int green = 0, white = 0;
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 88; ++x)
            (c.At(x, y) == kGreen ? green : white) += 1;
    // A cross hatch: some pixels of the colour, the gaps left as they were, repeating every 8 pixels.
    EXPECT_GT(green, 0);
    EXPECT_GT(white, green);
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            EXPECT_EQ(c.At(x, y), c.At(x + 8, y + 8));
    // Nothing in the hole, nothing outside, no outlines.
    for (int y = 31; y < 69; ++y)
        for (int x = 31; x < 69; ++x)
            ASSERT_EQ(c.At(x, y), kWhite);
    EXPECT_EQ(c.At(97, 97), kWhite);
    EXPECT_EQ(c.At(5, 5), kWhite);
}

TEST(BufferPaint, OnePointRunsArePixelsNeverFills) {
    Canvas c;
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, {At(20, 20)}, kRunOpen);
    AddRun(b, {At(60, 60)}, kRunClosed | kRunGroupFirst | kRunGroupLast);
    c.Paint(b, Style());
    EXPECT_EQ(c.At(20, 20), kBlue);
    EXPECT_EQ(c.At(60, 60), kBlue);
    EXPECT_EQ(c.Painted(), 2);
}

TEST(BufferPaint, AreaCollapsedToOnePixelFillsATriangle) {
    Canvas c;
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, {At(50, 50), At(50.2, 50.1), At(50.1, 50.3)}, kRunClosed | kRunGroupFirst | kRunGroupLast);
    c.Paint(b, Style());
    EXPECT_GT(c.Painted(), 0);
    EXPECT_LE(c.Painted(), 3);
}

TEST(BufferPaint, OpenAndClosedRunsAndThePlainPainter) {
    const std::vector<CGePoint> corner = {At(10, 10), At(50, 10), At(50, 50)};
    struct Case {
        VzBufferPaintMode mode;
        uint8_t flags;
        bool closingEdge;  // the diagonal back to (10, 10)
        bool filled;
    };
    const Case cases[] = {
        {VzBufferPaintMode::kFull, kRunOpen, false, false},
        {VzBufferPaintMode::kFull, kRunClosed, true, false},
        {VzBufferPaintMode::kFull, kRunClosed | kRunGroupFirst | kRunGroupLast, false, true},
        {VzBufferPaintMode::kPlain, kRunClosed | kRunGroupFirst | kRunGroupLast, true, false},
        {VzBufferPaintMode::kPlain, kRunWideOutline, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(k.mode) << " flags " << int(k.flags));
        Canvas c;
        VzDrawBuffer b = MakeBuffer();
        AddRun(b, corner, k.flags);
        VzBufferPaintStyle s = Style();
        s.mode = k.mode;
        c.Paint(b, s);
        EXPECT_EQ(c.At(30, 30) == kBlue, k.closingEdge);
        EXPECT_EQ(c.At(45, 20) == kRed, k.filled);
        if (!k.filled)
            EXPECT_EQ(c.At(30, 10), kBlue);
    }
}

TEST(BufferPaint, SubBuffersInUseArePaintedInsteadOfTheMainSet) {
    Canvas c;
    VzDrawBuffer b = MakeBuffer();
    b.AllocateSubBuffers(3, VzDrawBuffer::kSubPointCapacity, VzDrawBuffer::kSubRunCapacity);
    AddRun(b, {At(5, 5), At(95, 5)}, kRunOpen);  // main set: not painted
    b.subBuffers[0].AddSegment(At(10, 20), At(90, 20));
    b.subBuffers[1].AddSegment(At(10, 40), At(90, 40));
    b.subBuffers[2].AddSegment(At(10, 60), At(90, 60));  // beyond the count in use
    b.subBuffersInUse = 2;
    c.Paint(b, Style());
    EXPECT_EQ(c.At(50, 20), kBlue);
    EXPECT_EQ(c.At(50, 40), kBlue);
    EXPECT_EQ(c.At(50, 60), kWhite);
    EXPECT_EQ(c.At(50, 5), kWhite);
    // Reset empties the sub-buffers that were used and paints the main set again.
    b.Reset();
    EXPECT_EQ(b.subBuffersInUse, 0u);
    EXPECT_EQ(b.subBuffers[0].runCount, 0u);
    EXPECT_EQ(b.currentSubBuffer, -1);
}

// Far coordinates: only the visible part is painted, inside the view rectangle, and quickly.
TEST(BufferPaint, HugeCoordinatesPaintOnlyTheVisiblePart) {
    const double far = 1e9;
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, {At(-far, 20), At(far, 20)}, kRunOpen);                        // across row 20
    AddRun(b, {At(-far, -far), At(far, far)}, kRunOpen);                     // the diagonal
    AddRun(b, {At(50, -far), At(50, far), At(far, far)}, kRunClosed);        // column 50, closing far away
    AddRun(b, {At(-far, 60), At(-far, 90), At(far, 90), At(far, 60)},        // a band, filled
           kRunClosed | kRunGroupFirst | kRunGroupLast);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AddRun(b, {At(nan, 10), At(40, nan), At(10, 10)}, kRunOpen);             // not numbers: nothing
    Canvas c;
    VzBufferPaintStyle s = Style();
    s.mapping.view = VzRect{10, 10, 90, 95};  // a view smaller than the bitmap
    // Processor time, which a busy machine does not lengthen.
    EXPECT_LT(cpu_time::SecondsOf([&] { c.Paint(b, s); }), 2.0);
    c.Save("buffer_paint_huge_coordinates");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!s.mapping.view.Contains(x, y))
                ASSERT_EQ(c.At(x, y), kWhite) << x << "," << y;
    for (int x = 10; x < 90; ++x) {
        EXPECT_EQ(c.At(x, 20), kBlue) << x;
        EXPECT_EQ(c.At(x, 75), kRed) << x;
    }
    for (int i = 11; i < 89; ++i)
        EXPECT_NE(c.At(i, i), kWhite) << i;
    EXPECT_EQ(c.At(50, 40), kBlue);
    EXPECT_EQ(c.At(30, 40), kWhite);
    // The band clipped to the view: rows 60 .. 89 (its bottom edge left out) by the view's 80 columns.
    int red = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            red += c.At(x, y) == kRed;
    EXPECT_EQ(red, 30 * 80);
}

TEST(BufferPaint, LongRunIsDrawnToItsEnd) {
    // More pixels than one device call takes: the part after them must still appear.
    VzDrawBuffer b;
    b.Allocate(100000, 10);
    std::vector<CGePoint> run;
    for (int i = 0; i < 64100; ++i)
        run.push_back(At(2 + i % 2, 2));
    run.push_back(At(90, 90));
    AddRun(b, run, kRunOpen);
    Canvas c;
    c.Paint(b, Style());
    EXPECT_EQ(c.At(50, 50), kBlue);
}

TEST(BufferPaint, EmptyBufferAndBadMappingPaintNothing) {
    Canvas c;
    VzDrawBuffer unallocated;
    c.Paint(unallocated, Style());
    VzBufferPaintStyle s = Style();
    for (double upp : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        s.mapping.unitsPerPixel = upp;
        c.Paint(SquareWithHole(), s);
    }
    EXPECT_EQ(c.Painted(), 0);
}

// A dash of 10 units and a gap of 10 (the pattern restarts with each run).
VzLinePattern TestDashes() {
    VzLinePattern p;
    p.AddDash(10);
    p.AddGap(10);
    return p;
}

TEST(BufferPaint, PatternRunsAreDashedUnlessTheSetRefusesPatterns) {
    VzLinePattern dashes = TestDashes();
    VzBufferPaintStyle s = Style();
    s.pattern = &dashes;
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, {At(0, 20), At(100, 20)}, kRunOpen);
    Canvas c;
    c.Paint(b, s);
    EXPECT_EQ(c.At(5, 20), kBlue);
    EXPECT_EQ(c.At(15, 20), kWhite);
    EXPECT_EQ(c.At(25, 20), kBlue);
    // A filled area with a pattern: filled, and outlined by the pattern.
    Canvas f;
    f.Paint(SquareWithHole(), s);
    EXPECT_EQ(f.At(50, 20), kRed);
    EXPECT_EQ(f.At(15, 10), kBlue);
    EXPECT_EQ(f.At(25, 10), kRed);
    // The set's "no linetype" mark: a solid line.
    b.viewWords[0] = 1;
    Canvas d;
    d.Paint(b, s);
    EXPECT_EQ(d.At(15, 20), kBlue);
    // The entry of one run.
    Canvas e;
    {
        VzDC dc(e.bitmap);
        dc.SelectPen(VzPen{PS_SOLID, 1, kGreen});
        const CGePoint pts[] = {At(20, 0), At(20, 100)};
        DrawPatternRun(dc, dashes, 2.0, pts, 2, false, s.mapping);
    }
    EXPECT_EQ(e.At(20, 15), kGreen);
    EXPECT_EQ(e.At(20, 25), kWhite);
}

TEST(BufferPaint, DisplayListOutlinesRegionsAndPanOnlyItems) {
    CQyList list;
    const std::vector<CGePoint> top = {At(10, 10), At(90, 10)};
    const std::vector<CGePoint> pan = {At(10, 20), At(90, 20)};
    const std::vector<CGePoint> region = Square(10, 40, 90, 90);
    const std::vector<CGePoint> hole = Square(40, 60, 60, 80);
    list.Append(new CItemPline(top.data(), top.size(), false, 0));
    list.Append(new CItemPline(pan.data(), pan.size(), false, kDisplayItemWhilePanning));
    list.Append(new CItemPline(region.data(), region.size(), true, kDisplayItemFilledRegion));
    list.Append(new CItemPline(hole.data(), hole.size(), true, 0));
    struct Case {
        bool panning;
        bool panLineShown;
        bool regionFilled;
    };
    for (const Case& k : {Case{false, false, true}, Case{true, true, false}}) {
        Canvas c;
        VzDC dc(c.bitmap);
        VzDisplayListOptions o;
        o.panning = k.panning;
        DrawDisplayList(dc, list, o, Style());
        SCOPED_TRACE(k.panning);
        EXPECT_EQ(c.At(50, 10), kBlue);
        EXPECT_EQ(c.At(50, 20) == kBlue, k.panLineShown);
        EXPECT_EQ(c.At(20, 50) == kBlue, k.regionFilled);  // filled in the pen colour
        EXPECT_EQ(c.At(50, 70), kWhite);                    // the hole, or inside the outlines
        EXPECT_EQ(c.At(10, 50), kBlue);                     // the region's edge either way
    }
}

TEST(BufferPaint, FillingLinesHatchTheClosedRuns) {
    VzDrawBuffer b = SquareWithHole();
    VzFillingLines filling;
    filling.families[0] = {true, 10.0, 0.0, 0.0};  // horizontal lines 10 apart
    Canvas c;
    {
        VzDC dc(c.bitmap);
        DrawFillingLines(dc, b, filling, Style());
    }
    c.Save("buffer_paint_filling_lines");
    int rows = 0;
    for (int y = 11; y < 90; ++y)
        rows += c.At(20, y) == kBlue;
    EXPECT_GE(rows, 7);
    EXPECT_LE(rows, 8);
    for (int y = 31; y < 70; ++y)
        EXPECT_EQ(c.At(50, y), kWhite);  // not across the hole
    // The second family at 90 degrees makes a grid.
    filling.families[1] = {true, 10.0, std::acos(0.0), 0.0};
    Canvas g;
    {
        VzDC dc(g.bitmap);
        DrawFillingLines(dc, b, filling, Style());
    }
    int columns = 0;
    for (int x = 11; x < 90; ++x)
        columns += g.At(x, 25) == kBlue;
    EXPECT_GE(columns, 7);
}

// Every painter on one picture for people to look at (saved when VZ_SCREENSHOT_DIR is set): a holed square
// outlined over its fill, two blended squares overlapping, a selection hatch over a filled shape, a dashed
// polyline, a wide line's outline, a filling and a line running off to far coordinates.
TEST(BufferPaint, PictureOfThePainters) {
    constexpr int kW = 320, kH = 200;
    VzBitmap picture(kW, kH);
    VzDC dc(picture);
    VzBufferPaintStyle s = Style();
    s.mapping.originY = kH;
    auto at = [&](double x, double y) { return CGePoint{x, kH - y}; };
    auto square = [&](double l, double t, double r, double b) {
        return std::vector<CGePoint>{at(l, t), at(r, t), at(r, b), at(l, b)};
    };
    VzDrawBuffer b = MakeBuffer();
    AddRun(b, square(10, 10, 90, 90), kRunClosed | kRunGroupFirst | kRunOutlineAfterFill);
    AddRun(b, square(35, 35, 65, 65), kRunClosed | kRunGroupLast | kRunOutlineAfterFill);
    PaintDrawBuffer(dc, b, s);

    VzBufferPaintStyle t = s;
    t.translucent = true;
    t.fillAlpha = 110;
    for (int i = 0; i < 2; ++i) {
        b.Reset();
        AddRun(b, square(110 + 30 * i, 10 + 30 * i, 170 + 30 * i, 70 + 30 * i),
               kRunClosed | kRunGroupFirst | kRunGroupLast);
        t.fillColor = i == 0 ? kRed : kGreen;
        PaintDrawBuffer(dc, b, t);
    }

    b.Reset();
    AddRun(b, {at(230, 10), at(310, 10), at(270, 90)}, kRunClosed | kRunGroupFirst | kRunGroupLast);
    PaintDrawBuffer(dc, b, s);
    VzBufferPaintStyle sel = s;
    sel.mode = VzBufferPaintMode::kSelectionFill;
    sel.selectionColor = kGreen;
    PaintDrawBuffer(dc, b, sel);

    VzLinePattern dashes = TestDashes();
    VzBufferPaintStyle dashed = s;
    dashed.pattern = &dashes;
    dashed.patternScale = 0.5;
    b.Reset();
    AddRun(b, {at(10, 110), at(100, 190), at(150, 110)}, kRunOpen);
    PaintDrawBuffer(dc, b, dashed);

    b.Reset();
    b.AddWideSegment(at(160, 120), at(230, 180), 12.0);
    PaintDrawBuffer(dc, b, s);
    VzBufferPaintStyle plain = s;
    plain.mode = VzBufferPaintMode::kPlain;
    plain.penColor = 0;
    PaintDrawBuffer(dc, b, plain);

    b.Reset();
    AddRun(b, square(240, 110, 310, 190), kRunClosed);
    VzFillingLines filling;
    filling.families[0] = {true, 6.0, std::acos(0.0) / 2, 0.0};
    DrawFillingLines(dc, b, filling, s);
    PaintDrawBuffer(dc, b, s);

    b.Reset();
    AddRun(b, {at(5, 195), at(1e9, -1e9)}, kRunOpen);
    PaintDrawBuffer(dc, b, s);

    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/buffer_paint_painters.png"));
    // The holed square's hole, and the blend of the two translucent squares where they overlap.
    EXPECT_EQ(picture.PixelColor(50, 50), kWhite);
    const COLORREF both = picture.PixelColor(155, 55);
    EXPECT_GT(Channel(both, 0), 0);
    EXPECT_GT(Channel(both, 8), 0);
    EXPECT_NE(both, picture.PixelColor(120, 20));
}

// The even-odd fill of an irregular area with a hole, an island in the hole and a vertex far outside the
// view, against shapely: every pixel whose point lies more than one pixel from the boundary is painted
// exactly when shapely finds the point inside.
TEST(BufferPaint, EvenOddFillAgreesWithShapely) {
    const std::vector<std::vector<CGePoint>> rings = {
        {{3.3, 4.1}, {60.7, 2.2}, {5e8, 48.5}, {70.2, 96.4}, {8.9, 80.3}, {20.5, 45.5}},
        {{25.2, 30.6}, {55.1, 25.3}, {62.8, 70.4}, {30.4, 66.2}},
        {{38.5, 40.5}, {48.2, 42.1}, {44.4, 55.7}},
    };
    VzDrawBuffer b = MakeBuffer();
    std::string py = "rings = [";
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<CGePoint> drawing;
        py += "[";
        for (const CGePoint& p : rings[r]) {
            drawing.push_back(At(p.x, p.y));
            py += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        }
        py += "],";
        const uint8_t flag = kRunClosed | (r == 0 ? kRunGroupFirst : 0) | (r + 1 == rings.size() ? kRunGroupLast : 0);
        AddRun(b, drawing, flag);
    }
    py += "]\n";
    Canvas c;
    c.Paint(b, Style());
    py += "painted = '";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            py += c.At(x, y) == kRed ? '1' : '0';
    py += "'\n";
    py += R"PY(
from shapely.geometry import Polygon, Point
area = Polygon(rings[0], [rings[1]]).union(Polygon(rings[2]))
edges = Polygon(rings[0]).exterior.union(Polygon(rings[1]).exterior).union(Polygon(rings[2]).exterior)
wrong = inside = 0
for y in range(100):
    for x in range(100):
        p = Point(x, y)
        if edges.distance(p) <= 1.0:
            continue
        want = area.contains(p)
        inside += want
        wrong += want != (painted[y * 100 + x] == '1')
print(wrong, inside)
)PY";
    const std::optional<std::string> out = RunSystemPython(py);
    if (!out)
        GTEST_FAIL() << "python3 with shapely is not available";
    const std::vector<double> numbers = ParseNumbers(*out);
    ASSERT_EQ(numbers.size(), 2u) << *out;
    EXPECT_EQ(numbers[0], 0.0);
    EXPECT_GT(numbers[1], 2000.0);  // the check saw a real area
}

}  // namespace
}  // namespace buffer_paint_test
