// The measurement text as outlines: its width, box and frame, where it stands against the insertion point,
// the box that stands for a text too small to read, and the turn that keeps it readable. The test font's
// glyphs are strokes with ink 0.6 and advance 1 (in heights): "ab" at height 2.5 is 4 wide.
#include <cmath>
#include <limits>
#include <numbers>

#include "../../foundation/text_test_python.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOutlineNaN = std::numeric_limits<double>::quiet_NaN();

class DimTextOutlineTest : public LeaderTest {
protected:
    VzDbDim* Dim() { return Leader(u"x", {0, 0}, 0.0, {-5, -5}); }
    // A buffer that draws at the drawing's precision (no size on screen).
    static VzDrawBuffer Plain() { return Buffer(); }
    // A buffer whose text detail follows the size on screen (drawing units per device step).
    static VzDrawBuffer Sized(double scale) {
        VzDrawBuffer b = Buffer();
        b.scale = scale;
        b.segmentCount = -1;
        return b;
    }
};

void ExpectPoint(const CGePoint& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// Frame corners (bottom-left, top-left, top-right, bottom-right) and the first glyph stroke by the style's
// vertical placement and gap: centred, above the line, above and framed.
TEST_F(DimTextOutlineTest, FrameAndGlyphsStandWhereThePlacementSays) {
    struct Case {
        int32_t vertical;
        double gap;
        double frameBottom, frameTop, baseline;
    } const cases[] = {
        {0, 0.5, 18.25, 21.75, 18.75},   // centred: text 18.75..21.25, frame 0.5 out
        {1, 0.5, 20.0, 23.5, 20.5},      // above: baseline one gap over the line
        {1, -0.5, 20.25, 23.75, 20.75},  // above and framed: one and a half gaps
        {0, -0.5, 18.25, 21.75, 18.75},  // framed but centred: the frame gap only
    };
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    VzDrawBuffer b = Plain();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " gap " << c.gap);
        dimStyle->settings.textVertical = c.vertical;
        dimStyle->settings.textGap = c.gap;
        VzDimTextOutline out;
        ASSERT_TRUE(d->BuildTextOutline(u"ab", {10, 20}, 0.0, b, out));
        EXPECT_FALSE(out.boxOnly);
        EXPECT_FALSE(out.filled);  // a stroke font is never filled
        EXPECT_DOUBLE_EQ(out.frameWidth, 5.0);
        ExpectPoint(out.frame[0], 7.5, c.frameBottom, "bottom-left");
        ExpectPoint(out.frame[1], 7.5, c.frameTop, "top-left");
        ExpectPoint(out.frame[2], 12.5, c.frameTop, "top-right");
        ExpectPoint(out.frame[3], 12.5, c.frameBottom, "bottom-right");
        ASSERT_EQ(out.glyphs.size(), 2u);  // one stroke per letter
        ASSERT_EQ(out.glyphs[1].size(), 2u);
        // "b" starts at the pen 2.5 from the text's left end (8): its stroke runs (10.5, base)-(12, base+2.5).
        ExpectPoint(out.glyphs[1][0], 10.5, c.baseline, "b start");
        ExpectPoint(out.glyphs[1][1], 12.0, c.baseline + 2.5, "b end");
    }
}

// The width ends at the ink of the last character that is not blank: leading and inner blanks count,
// trailing ones do not.
TEST_F(DimTextOutlineTest, WidthCountsBlanksUpToTheLastInk) {
    struct Case {
        const char16_t* text;
        double width;
    } const cases[] = {
        {u"a", 1.5}, {u"ab", 4.0}, {u"a  ", 1.5}, {u" a", 4.0}, {u"a b", 6.5}, {u"   ", 0.0}, {u"", 0.0},
    };
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    dimStyle->settings.textGap = 0.5;
    VzDrawBuffer b = Plain();
    for (const Case& c : cases) {
        VzDimTextOutline out;
        ASSERT_TRUE(d->BuildTextOutline(c.text, {0, 0}, 0.0, b, out));
        EXPECT_DOUBLE_EQ(out.frameWidth, c.width + 1.0) << std::u16string(c.text).size();
        EXPECT_NEAR(out.frame[3].x - out.frame[0].x, c.width + 1.0, 1e-12);
        EXPECT_NEAR(out.frame[0].x + out.frame[3].x, 0.0, 1e-12);  // centred on the insertion point
    }
}

// At 8 device steps or fewer the text becomes its box (four corners, bottom-left first); above it the
// glyphs are drawn. A buffer without a size on screen uses the drawing's precision.
TEST_F(DimTextOutlineTest, SmallTextOnScreenBecomesItsBox) {
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    dimStyle->settings.textVertical = 0;
    dimStyle->settings.textGap = 0.5;
    struct Case {
        double scale;  // drawing units per device step; the text is 2.5 high
        bool box;
    } const cases[] = {{2.5 / 4, true}, {2.5 / 8, true}, {2.5 / 9.5, false}, {0.01, false}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        VzDrawBuffer b = Sized(c.scale);
        VzDimTextOutline out;
        ASSERT_TRUE(d->BuildTextOutline(u"ab", {10, 20}, 0.0, b, out));
        EXPECT_EQ(out.boxOnly, c.box);
        if (!c.box) {
            EXPECT_EQ(out.glyphs.size(), 2u);
            continue;
        }
        ASSERT_EQ(out.glyphs.size(), 1u);
        ASSERT_EQ(out.glyphs[0].size(), 4u);
        ExpectPoint(out.glyphs[0][0], 8, 18.75, "bottom-left");
        ExpectPoint(out.glyphs[0][1], 8, 21.25, "top-left");
        ExpectPoint(out.glyphs[0][2], 12, 21.25, "top-right");
        ExpectPoint(out.glyphs[0][3], 12, 18.75, "bottom-right");
        EXPECT_DOUBLE_EQ(out.frameWidth, 5.0);
    }
}

// The text is never drawn upside down. Angles are taken modulo a full turn first, so a small negative
// angle reads like its positive twin instead of being turned on its head.
TEST(DimReadableAngle, TurnsTextThatWouldReadUpsideDown) {
    struct Case {
        double angle, drawn;
    } const cases[] = {
        {0.3, 0.3},
        {kPi / 2, kPi / 2},
        {kPi / 2 + 0.0005, kPi / 2 + 0.0005},  // the thousandth of slack past the quarter turn
        {kPi / 2 + 0.01, 1.5 * kPi + 0.01},
        {kPi, 0.0},
        {1.5 * kPi, kPi / 2},
        {1.5 * kPi + 0.0005, kPi / 2 + 0.0005},
        {1.5 * kPi + 0.01, 1.5 * kPi + 0.01},
        {-0.3, 2 * kPi - 0.3},
        {-kPi / 2, kPi / 2},  // the same direction as three quarters of a turn
        {-(kPi - 0.3), 0.3},
        {2 * kPi - 0.0005, 2 * kPi - 0.0005},
        {4 * kPi + 0.3, 0.3},
        {kOutlineNaN, 0.0},
    };
    for (const Case& c : cases) {
        const double a = VzDbDim::ReadableTextAngle(c.angle);
        EXPECT_NEAR(a, c.drawn, 1e-9) << c.angle;
        EXPECT_GT(std::cos(a), -1e-3) << c.angle;  // the text's x axis never points left
    }
}

// Turned text: the frame's bottom-left corner (-2.5, -1.75) from the insertion point turns with the angle;
// a text at a half turn is drawn like one at 0.
TEST_F(DimTextOutlineTest, FrameTurnsWithTheReadableAngle) {
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    dimStyle->settings.textVertical = 0;
    dimStyle->settings.textGap = 0.5;
    VzDrawBuffer b = Plain();
    VzDimTextOutline flat, half, quarter;
    ASSERT_TRUE(d->BuildTextOutline(u"ab", {10, 20}, 0.0, b, flat));
    ASSERT_TRUE(d->BuildTextOutline(u"ab", {10, 20}, kPi, b, half));
    ASSERT_TRUE(d->BuildTextOutline(u"ab", {10, 20}, kPi / 2, b, quarter));
    for (int i = 0; i < 4; ++i)
        ExpectPoint(half.frame[i], flat.frame[i].x, flat.frame[i].y, "half turn");
    ExpectPoint(quarter.frame[0], 10 + 1.75, 20 - 2.5, "quarter turn bottom-left");
    ExpectPoint(quarter.frame[2], 10 - 1.75, 20 + 2.5, "quarter turn top-right");
    ExpectPoint(quarter.glyphs[1][0], 10 + 1.25, 20 + 0.5, "quarter turn b start");
}

// Nothing to lay out: no usable height, a placement that is not finite, a text style without a font.
TEST_F(DimTextOutlineTest, RefusesWhatCannotBePlaced) {
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    VzDrawBuffer b = Plain();
    VzDimTextOutline out;
    out.frameWidth = 7;
    EXPECT_FALSE(d->BuildTextOutline(u"ab", {kOutlineNaN, 0}, 0.0, b, out));
    EXPECT_TRUE(out.glyphs.empty());
    EXPECT_EQ(out.frameWidth, 0.0);
    EXPECT_FALSE(d->BuildTextOutline(u"ab", {0, 0}, kOutlineNaN, b, out));
    for (double h : {0.0, -1.0, kOutlineNaN, std::numeric_limits<double>::infinity()}) {
        dimStyle->settings.textHeight = h;
        EXPECT_FALSE(d->BuildTextOutline(u"ab", {0, 0}, 0.0, b, out)) << h;
        EXPECT_TRUE(out.glyphs.empty());
    }
    dimStyle->settings.textHeight = 2.5;
    dimStyle->settings.textGap = kOutlineNaN;
    EXPECT_FALSE(d->BuildTextOutline(u"ab", {0, 0}, 0.0, b, out));
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// With a fillable font the glyphs are marked filled when their size on screen chose the detail; at the
// drawing's precision (no size on screen) and as a box they are not.
TEST_F(DimTextOutlineTest, FillableFontIsFilledOnlyWhenSizedOnScreen) {
    std::vector<fonttest::TestGlyph> glyphs;
    for (uint16_t c = 32; c < 127; ++c) {
        // A square with a square hole: a fill per contour would cover the hole.
        fonttest::TestGlyph g{c, 60, 100, "", {{{0, 0}, {60, 0}, {60, 100}, {0, 100}}, {{20, 20}, {20, 80}, {40, 80}, {40, 20}}}};
        if (c == u' ')
            g.right = 0, g.contours.clear();
        glyphs.push_back(g);
    }
    const std::string font = fonttest::BuildVectorFont("02", "dimfill", 100, 1, false, glyphs);
    ASSERT_NE(AddFontFromMemory(EngineFonts(), u"dimfill", font.data(), font.size()), nullptr);
    VzDbTextStyle* fill = drawing.TextStyles().Add(u"Fill", u"dimfill", false);
    ASSERT_NE(fill, nullptr);
    fill->LoadFont();
    dimStyle->SetTextStyle(fill);
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    struct Case {
        double scale;
        bool filled, box;
    } const cases[] = {{0.01, true, false}, {2.5 / 30, true, false}, {0.0, false, false}, {2.5 / 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        VzDrawBuffer b = Sized(c.scale);
        VzDimTextOutline out;
        ASSERT_TRUE(d->BuildTextOutline(u"ab", {0, 0}, 0.0, b, out));
        EXPECT_EQ(out.filled, c.filled);
        EXPECT_EQ(out.boxOnly, c.box);
        EXPECT_FALSE(out.glyphs.empty());
        // Drawn: the box as one closed run; otherwise two closed contours per character, filled as one
        // group per character.
        VzDrawBuffer drawn = Buffer();
        ASSERT_TRUE(VzDbDim::DrawTextOutline(drawn, out));
        if (c.box) {
            ASSERT_EQ(drawn.runCount, 1u);
            EXPECT_EQ(drawn.runFlags[0], kRunClosed);
            continue;
        }
        ASSERT_EQ(drawn.runCount, 4u);
        for (uint64_t r = 0; r < 4; ++r) {
            const uint8_t expected = c.filled ? (r % 2 == 0 ? kRunClosed | kRunFilled | kRunGroupFirst
                                                            : kRunClosed | kRunFilled | kRunGroupLast)
                                              : kRunClosed;
            EXPECT_EQ(drawn.runFlags[r], expected) << r;
        }
    }
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// A character beyond U+FFFF is one character of the text: it lays out as one glyph of its code point (the
// test font lacks it, so the placeholder, as for any missing character), never as two halves.
TEST_F(DimTextOutlineTest, SurrogatePairIsOneCharacter) {
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    dimStyle->settings.textVertical = 0;
    VzDrawBuffer b = Plain();
    VzDimTextOutline pair, missing, halves;
    ASSERT_TRUE(d->BuildTextOutline(u"a\U0001F600b", {0, 0}, 0.0, b, pair));
    ASSERT_TRUE(d->BuildTextOutline(u"a\u4E00b", {0, 0}, 0.0, b, missing));
    ASSERT_TRUE(d->BuildTextOutline(u"a\u4E00\u4E00b", {0, 0}, 0.0, b, halves));
    EXPECT_DOUBLE_EQ(pair.frameWidth, missing.frameWidth);
    EXPECT_EQ(pair.contoursPerGlyph, missing.contoursPerGlyph);
    EXPECT_LT(pair.frameWidth, halves.frameWidth);
    ASSERT_EQ(pair.glyphs.size(), missing.glyphs.size());
    for (size_t i = 0; i < pair.glyphs.size(); ++i)
        EXPECT_EQ(pair.glyphs[i].size(), missing.glyphs[i].size()) << i;
    // A lone half of a pair stays a character of its own.
    VzDimTextOutline lone;
    ASSERT_TRUE(d->BuildTextOutline(u"a\xD83D" u"b", {0, 0}, 0.0, b, lone));
    EXPECT_DOUBLE_EQ(lone.frameWidth, missing.frameWidth);
}

// Checked by shapely on turned texts of every placement: every glyph point lies inside the frame polygon,
// as far from its edge as the gap (the test font's ink fills each character's box), and the frame is a
// rectangle as wide as the outline says and as high as the text and two gaps.
TEST_F(DimTextOutlineTest, TurnedGlyphsLieInsideTheirFrameByShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    struct Case {
        const char16_t* text;
        double angle;
        int32_t vertical;
        double gap;
    } const cases[] = {
        {u"ab", 0.4, 0, 0.5},       {u"12.5", 2.0, 1, 0.5},     {u"x y", 3.5, 1, -0.5},
        {u"R7", -0.3, 0, -0.25},    {u"0.001", 5.0, 1, 0.75},   {u"a", kPi / 2 + 0.01, 0, 0.5},
    };
    VzDbDim* d = Dim();
    ASSERT_NE(d, nullptr);
    VzDrawBuffer b = Plain();
    std::string script =
        "from shapely.geometry import Polygon, MultiPoint\n"
        "def check(frame, pts, w, h):\n"
        "    f = Polygon(frame)\n"
        "    m = MultiPoint(pts)\n"
        "    r = f.minimum_rotated_rectangle\n"
        "    print(int(f.is_valid), int(f.buffer(1e-9).contains(m)), repr(f.exterior.distance(m)),\n"
        "          repr(f.area - w * h), repr(r.symmetric_difference(f).area))\n";
    for (const Case& c : cases) {
        dimStyle->settings.textVertical = c.vertical;
        dimStyle->settings.textGap = c.gap;
        VzDimTextOutline out;
        ASSERT_TRUE(d->BuildTextOutline(c.text, {3.25, -1.5}, c.angle, b, out));
        ASSERT_FALSE(out.glyphs.empty());
        std::string frame = "[", pts = "[";
        for (const CGePoint& p : out.frame)
            frame += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        for (const std::vector<CGePoint>& g : out.glyphs)
            for (const CGePoint& p : g)
                pts += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        const double h = dimStyle->settings.textHeight + 2 * std::fabs(c.gap);
        script += "check(" + frame + "]," + pts + "]," + PyNum(out.frameWidth) + "," + PyNum(h) + ")\n";
    }
    const std::string result = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(result);
    ASSERT_EQ(v.size(), 5 * std::size(cases)) << result;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double* r = &v[5 * i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(r[0], 1.0) << "frame polygon valid";
        EXPECT_EQ(r[1], 1.0) << "every glyph point inside the frame";
        EXPECT_NEAR(r[2], std::fabs(cases[i].gap), 1e-9) << "ink to frame distance";
        EXPECT_NEAR(r[3], 0.0, 1e-9) << "frame area";
        EXPECT_NEAR(r[4], 0.0, 1e-9) << "frame is a rectangle";
    }
}

}  // namespace
}  // namespace undo_test
