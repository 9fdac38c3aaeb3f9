// Line patterns: where the walk puts dashes, dots and shapes along polylines, how patterns are built from
// the drawing's linetypes, and that no pattern or scale can make the walk hang.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "view/line_pattern.h"
#include "view/view_window.h"

namespace {

using Pieces = std::vector<VzLinePieceCollector::Piece>;
struct Dash {
    CGePoint from, to;
};

constexpr double kTol = 1e-9;

// The dash 0.5, gap 0.25 pattern most cases use.
VzLinePattern DashGap() {
    VzLinePattern p;
    p.AddDash(0.5);
    p.AddGap(-0.25);
    return p;
}

Pieces Walked(VzLinePattern& pattern, const std::vector<CGePoint>& points, bool closed, double scale = 1.0) {
    VzLinePieceCollector c;
    pattern.WalkPolyline(&c, points, closed, scale);
    return c.pieces;
}

void ExpectDashes(const Pieces& pieces, const std::vector<Dash>& want, const std::string& name) {
    ASSERT_EQ(pieces.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(pieces[i].kind, kVzPatternDash) << name << " piece " << i;
        EXPECT_NEAR(pieces[i].from.x, want[i].from.x, kTol) << name << " piece " << i;
        EXPECT_NEAR(pieces[i].from.y, want[i].from.y, kTol) << name << " piece " << i;
        EXPECT_NEAR(pieces[i].to.x, want[i].to.x, kTol) << name << " piece " << i;
        EXPECT_NEAR(pieces[i].to.y, want[i].to.y, kTol) << name << " piece " << i;
    }
}

TEST(LinePatternWalk, DashesLieWhereThePatternPutsThem) {
    struct Case {
        const char* name;
        std::vector<CGePoint> points;
        bool closed;
        std::vector<Dash> dashes;
    };
    const std::vector<Case> cases = {
        {"straight line of length 2", {{0, 0}, {2, 0}}, false,
         {{{0, 0}, {0.5, 0}}, {{0.75, 0}, {1.25, 0}}, {{1.5, 0}, {2, 0}}}},
        {"leftwards", {{2, 1}, {0, 1}}, false,
         {{{2, 1}, {1.5, 1}}, {{1.25, 1}, {0.75, 1}}, {{0.5, 1}, {0, 1}}}},
        // The corner at 0.3 lies inside the first dash: it runs 0.3 along the first segment, 0.2 along the
        // second, and the phase carries on.
        {"corner inside a dash", {{0, 0}, {0.3, 0}, {0.3, 1.7}}, false,
         {{{0, 0}, {0.3, 0}}, {{0.3, 0}, {0.3, 0.2}}, {{0.3, 0.45}, {0.3, 0.95}}, {{0.3, 1.2}, {0.3, 1.7}}}},
        // A segment shorter than 1e-6 is skipped and the walk does not move, so the next segment starts at
        // the point before it.
        {"very short segment", {{0, 0}, {0.3, 0}, {0.3 + 5e-7, 0}, {2, 0}}, false,
         {{{0, 0}, {0.3, 0}}, {{0.3, 0}, {0.5, 0}}, {{0.75, 0}, {1.25, 0}}, {{1.5, 0}, {2, 0}}}},
        {"diagonal", {{0, 0}, {0.6, 0.8}}, false, {{{0, 0}, {0.3, 0.4}}, {{0.45, 0.6}, {0.6, 0.8}}}},
        // A closed square of side 0.9 (perimeter 3.6) ends inside the gap 3.5..3.75: the end of that gap is
        // drawn as the first element, a dash, up to the closing point.
        {"closed square ending in a gap", {{0, 0}, {0.9, 0}, {0.9, 0.9}, {0, 0.9}}, true,
         {{{0, 0}, {0.5, 0}},
          {{0.75, 0}, {0.9, 0}}, {{0.9, 0}, {0.9, 0.35}},
          {{0.9, 0.6}, {0.9, 0.9}}, {{0.9, 0.9}, {0.7, 0.9}},
          {{0.45, 0.9}, {0, 0.9}}, {{0, 0.9}, {0, 0.85}},
          {{0, 0.6}, {0, 0.1}},
          {{0, 0.1}, {0, 0}}}},
        // A closed square of side 1 ends inside a dash: nothing extra.
        {"closed square ending in a dash", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true,
         {{{0, 0}, {0.5, 0}},
          {{0.75, 0}, {1, 0}}, {{1, 0}, {1, 0.25}},
          {{1, 0.5}, {1, 1}},
          {{0.75, 1}, {0.25, 1}},
          {{0, 1}, {0, 0.5}},
          {{0, 0.25}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        VzLinePattern pattern = DashGap();
        ExpectDashes(Walked(pattern, c.points, c.closed), c.dashes, c.name);
    }
}

TEST(LinePatternWalk, AScaleStretchesThePatternAndThePhaseCarriesOn) {
    VzLinePattern pattern = DashGap();
    pattern.Start({0, 0}, 2.0);  // dash 1, gap 0.5
    EXPECT_DOUBLE_EQ(pattern.Remaining(), 1.0);
    VzLinePieceCollector c;
    pattern.Walk(&c, {0.4, 0}, false);
    EXPECT_EQ(pattern.Index(), 0);
    EXPECT_NEAR(pattern.Remaining(), 0.6, kTol);
    pattern.Walk(nullptr, {1.2, 0}, false);  // advances without drawing: 0.6 dash, 0.2 of the gap
    EXPECT_EQ(pattern.Index(), 1);
    EXPECT_NEAR(pattern.Remaining(), 0.3, kTol);
    EXPECT_EQ(pattern.Position().x, 1.2);
    pattern.Walk(&c, {3, 0}, false);
    ExpectDashes(c.pieces, {{{0, 0}, {0.4, 0}}, {{1.5, 0}, {2.5, 0}}}, "scaled");
}

TEST(LinePatternWalk, EachPolylineStartsThePatternAfresh) {
    VzLinePattern pattern = DashGap();
    // The first polyline stops inside the gap; the second still starts with a whole dash.
    ExpectDashes(Walked(pattern, {{0, 0}, {0.6, 0}}, false), {{{0, 0}, {0.5, 0}}}, "first");
    ExpectDashes(Walked(pattern, {{0, 1}, {1, 1}}, false), {{{0, 1}, {0.5, 1}}, {{0.75, 1}, {1, 1}}}, "second");
}

TEST(LinePatternWalk, APatternLongerThanThePolylineRunsOnOneDash) {
    VzLinePattern pattern;
    pattern.AddDash(5);
    pattern.AddGap(1);
    ExpectDashes(Walked(pattern, {{0, 0}, {1, 0}, {1, 1}}, false), {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}, "long");
    EXPECT_EQ(pattern.Index(), 0);
    EXPECT_NEAR(pattern.Remaining(), 3.0, kTol);
}

TEST(LinePatternWalk, DotsAreDrawnWhereTheyStandAndDoNotAdvance) {
    VzLinePattern pattern;
    pattern.AddDot();
    pattern.AddDash(0.5);
    pattern.AddGap(0.25);
    const Pieces pieces = Walked(pattern, {{0, 0}, {1, 0}}, false);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].kind, kVzPatternDot);
    EXPECT_EQ(pieces[0].from.x, 0.0);
    EXPECT_EQ(pieces[1].kind, kVzPatternDash);
    EXPECT_NEAR(pieces[1].from.x, 0.0, kTol);
    EXPECT_NEAR(pieces[1].to.x, 0.5, kTol);
    EXPECT_EQ(pieces[2].kind, kVzPatternDot);
    EXPECT_NEAR(pieces[2].from.x, 0.75, kTol);
    EXPECT_EQ(pieces[3].kind, kVzPatternDash);
    EXPECT_NEAR(pieces[3].from.x, 0.75, kTol);
    EXPECT_NEAR(pieces[3].to.x, 1.0, kTol);

    // A closed figure whose pattern starts with a dot ends its last gap with a dot at the closing point.
    VzLinePattern dots;
    dots.AddDot();
    dots.AddGap(0.3);
    const Pieces closed = Walked(dots, {{0, 0}, {0.5, 0}, {0.5, 0.5}}, true);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.back().kind, kVzPatternDot);
    EXPECT_NEAR(closed.back().from.x, 0.0, kTol);
    EXPECT_NEAR(closed.back().from.y, 0.0, kTol);
    for (const auto& p : closed)
        EXPECT_EQ(p.kind, kVzPatternDot);
}

TEST(LinePatternWalk, AClosingGapOfAPatternThatStartsWithAGapStaysEmpty) {
    VzLinePattern pattern;
    pattern.AddGap(0.5);
    pattern.AddDash(0.5);
    // Perimeter 2.4 ends inside the gap 2.0..2.5: a pattern that begins with a gap has no dash to close the
    // figure with, so nothing is drawn from 2.0 to 2.4 (the last side from y 0.4 down to 0).
    const Pieces square = Walked(pattern, {{0, 0}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}}, true);
    ExpectDashes(square, {{{0.5, 0}, {0.6, 0}}, {{0.6, 0}, {0.6, 0.4}}, {{0.3, 0.6}, {0, 0.6}}, {{0, 0.6}, {0, 0.4}}},
                 "gap first");
}

// Patterns and scales that cannot advance, or would need an endless number of pieces, still finish: the
// segment is drawn solid and the walk stands at its end.
TEST(LinePatternWalk, PatternsThatCannotAdvanceDrawSolidLines) {
    struct Case {
        const char* name;
        std::vector<int> kinds;  // elements: dash 1 / gap 1 / dot / shape
        double scale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"no elements", {}, 1.0},
        {"zero scale", {kVzPatternDash, kVzPatternGap}, 0.0},
        {"negative scale", {kVzPatternDash, kVzPatternGap}, -1.0},
        {"scale not a number", {kVzPatternDash, kVzPatternGap}, nan},
        {"infinite scale", {kVzPatternDash, kVzPatternGap}, inf},
        {"only dots", {kVzPatternDot, kVzPatternDot}, 1.0},
        {"only a shape", {kVzPatternShape}, 1.0},
        {"finer than a ten-thousandth of the segment", {kVzPatternDash, kVzPatternGap}, 1e-9},
    };
    for (const Case& c : cases) {
        VzLinePattern pattern;
        for (int kind : c.kinds) {
            if (kind == kVzPatternDash)
                pattern.AddDash(1);
            else if (kind == kVzPatternGap)
                pattern.AddGap(1);
            else if (kind == kVzPatternDot)
                pattern.AddDot();
            else
                pattern.AddShape(3);
        }
        const Pieces pieces = Walked(pattern, {{0, 0}, {1000, 0}, {1000, 1000}}, false, c.scale);
        ExpectDashes(pieces, {{{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 1000}}}, c.name);
        EXPECT_EQ(pattern.Position().y, 1000.0) << c.name;
    }
    // Lengths that are not numbers count as none.
    VzLinePattern bad;
    bad.AddDash(nan);
    bad.AddGap(inf);
    EXPECT_EQ(bad.Element(0).Length, 0.0);
    EXPECT_EQ(bad.Element(1).Length, 0.0);
    EXPECT_EQ(Walked(bad, {{0, 0}, {1, 0}}, false).size(), 1u);
    // A point that is not a number is skipped like a very short segment.
    VzLinePattern pattern = DashGap();
    pattern.Start({0, 0}, 1.0);
    VzLinePieceCollector c;
    pattern.Walk(&c, {nan, 0}, false);
    pattern.Walk(&c, {inf, 0}, false);
    EXPECT_TRUE(c.pieces.empty());
    EXPECT_EQ(pattern.Position().x, 0.0);
}

// An independent reference: a point at arc length t along the polyline is inked exactly when t, taken
// modulo the period, falls in a dash. Points sampled on random polylines must agree with the pieces.
TEST(LinePatternWalk, PiecesAgreeWithArcLengthSamplingOnRandomPolylines) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> coord(-10, 10), len(0.05, 2.0);
    for (int round = 0; round < 40; ++round) {
        VzLinePattern pattern;
        std::vector<std::pair<double, double>> dashes;  // [start, end) in one period
        double period = 0;
        const int elements = 2 + round % 5;
        for (int e = 0; e < elements; ++e) {
            const double l = len(rng);
            if (e % 2 == 0) {
                pattern.AddDash(l);
                dashes.push_back({period, period + l});
            } else {
                pattern.AddGap(-l);
            }
            period += l;
        }
        std::vector<CGePoint> points(2 + round % 7);
        for (CGePoint& p : points)
            p = {coord(rng), coord(rng)};
        const double scale = 0.5 + round % 3;
        const Pieces pieces = Walked(pattern, points, false, scale);

        double walked = 0;
        for (size_t s = 1; s < points.size(); ++s) {
            const CGePoint a = points[s - 1], b = points[s];
            const double d = std::hypot(b.x - a.x, b.y - a.y);
            for (int k = 1; k < 50; ++k) {
                const double along = d * (k + 0.37) / 50.0;
                const double phase = std::fmod(walked + along, period * scale) / scale;
                bool nearEdge = false, inked = false;
                for (const auto& [from, to] : dashes) {
                    inked = inked || (phase >= from && phase < to);
                    nearEdge = nearEdge || std::fabs(phase - from) < 1e-7 || std::fabs(phase - to) < 1e-7;
                }
                if (nearEdge)
                    continue;
                const CGePoint q{a.x + (b.x - a.x) * along / d, a.y + (b.y - a.y) * along / d};
                bool covered = false;
                for (const auto& p : pieces) {
                    const double px = p.to.x - p.from.x, py = p.to.y - p.from.y;
                    const double l2 = px * px + py * py;
                    if (l2 == 0)
                        continue;
                    const double t = ((q.x - p.from.x) * px + (q.y - p.from.y) * py) / l2;
                    const double cx = p.from.x + t * px - q.x, cy = p.from.y + t * py - q.y;
                    covered = covered || (t >= -1e-9 && t <= 1 + 1e-9 && std::hypot(cx, cy) < 1e-7);
                }
                EXPECT_EQ(covered, inked) << "round " << round << " segment " << s << " at " << along;
            }
            walked += d;
        }
    }
}

TEST(LinePatternWalk, ShapesArePlacedAndTurnedAlongTheSegment) {
    VzLinePattern pattern;
    pattern.AddDash(1);
    ASSERT_TRUE(pattern.AddShape(3));
    ASSERT_NE(pattern.CurrentShape(), nullptr);
    pattern.CurrentShape()->Shape = {{0, 0}, {1, 0}, {0, 1}};
    pattern.AddGap(1);
    EXPECT_EQ(pattern.CurrentShape(), nullptr);

    struct Case {
        const char* name;
        bool upright;
        CGePoint end;
        CGePoint origin;
        std::vector<CGePoint> placed;
    };
    const std::vector<Case> cases = {
        // Scale 2 along +y: the shape stands 2 up and is turned a quarter left.
        {"up", false, {0, 5}, {0, 2}, {{0, 2}, {0, 4}, {-2, 2}}},
        {"right", false, {5, 0}, {2, 0}, {{2, 0}, {4, 0}, {2, 2}}},
        {"left", false, {-5, 0}, {-2, 0}, {{-2, 0}, {-4, 0}, {-2, -2}}},
        // An absolute rotation keeps the shape as it was drawn.
        {"up, upright", true, {0, 5}, {0, 2}, {{0, 2}, {2, 2}, {0, 4}}},
    };
    for (const Case& c : cases) {
        VzLinePattern p = pattern;
        const_cast<VzLinePatternElement&>(p.Element(1)).Upright = c.upright;
        const Pieces pieces = Walked(p, {{0, 0}, c.end}, false, 2.0);
        ASSERT_GE(pieces.size(), 2u) << c.name;
        const auto& shape = pieces[1];
        ASSERT_EQ(shape.kind, kVzPatternShape) << c.name;
        EXPECT_NEAR(shape.from.x, c.origin.x, kTol) << c.name;
        EXPECT_NEAR(shape.from.y, c.origin.y, kTol) << c.name;
        ASSERT_EQ(shape.points.size(), c.placed.size()) << c.name;
        for (size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_NEAR(shape.points[i].x, c.placed[i].x, kTol) << c.name << " point " << i;
            EXPECT_NEAR(shape.points[i].y, c.placed[i].y, kTol) << c.name << " point " << i;
        }
    }
    // A shape of fewer than 2 points keeps none and draws nothing.
    VzLinePattern tiny;
    tiny.AddDash(1);
    tiny.AddShape(1);
    EXPECT_TRUE(tiny.Element(1).Shape.empty());
    tiny.AddGap(1);
    for (const auto& p : Walked(tiny, {{0, 0}, {3, 0}}, false))
        EXPECT_NE(p.kind, kVzPatternShape);
}

TEST(LinePatternBuild, APatternKeepsItsFirstFifteenElements) {
    VzLinePattern pattern;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pattern.AddDash(i + 1), i < VzLinePattern::kMaxElements) << i;
    ASSERT_EQ(pattern.ElementCount(), 15);
    EXPECT_EQ(pattern.Element(14).Length, 15.0);
    EXPECT_FALSE(pattern.AddShape(4));
    EXPECT_EQ(pattern.CurrentShape(), nullptr);
    pattern.Clear();
    EXPECT_EQ(pattern.ElementCount(), 0);
}

class LinePatternPrepare : public ::testing::Test {
protected:
    void SetUp() override { drawing.ResetToDefaults(); }
    VzDrawing drawing;
};

TEST_F(LinePatternPrepare, ElementsComeFromTheLinetypeScaledByItsOwnScale) {
    VzDbLinetype* lt = drawing.Linetypes().Add(u"DashDot", u"A,0.5,-0.25,0,-0.25");
    ASSERT_NE(lt, nullptr);
    ASSERT_TRUE(lt->SetScale(2.0));
    VzLinePattern pattern;
    pattern.Prepare(*lt);
    ASSERT_EQ(pattern.ElementCount(), 4);
    const int32_t kinds[] = {kVzPatternDash, kVzPatternGap, kVzPatternDot, kVzPatternGap};
    const double lengths[] = {1.0, 0.5, 0.0, 0.5};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pattern.Element(i).Kind, kinds[i]) << i;
        EXPECT_DOUBLE_EQ(pattern.Element(i).Length, lengths[i]) << i;
    }
    // Preparing again replaces what was there.
    VzDbLinetype* plain = drawing.Linetypes().Add(u"Plain", u"A,1,-1");
    pattern.Prepare(*plain);
    EXPECT_EQ(pattern.ElementCount(), 2);
}

TEST_F(LinePatternPrepare, ATextWithoutItsStyleBecomesADot) {
    VzDbLinetype* lt = drawing.Linetypes().Add(u"Gas", u"A,1,-0.5,[\"GAS\",NoSuchStyle,S=0.2],-1");
    ASSERT_NE(lt, nullptr);
    VzLinePattern pattern;
    pattern.Prepare(*lt);
    ASSERT_EQ(pattern.ElementCount(), 4);
    EXPECT_EQ(pattern.Element(0).Kind, kVzPatternDash);
    EXPECT_EQ(pattern.Element(1).Kind, kVzPatternGap);
    EXPECT_EQ(pattern.Element(2).Kind, kVzPatternDot);
    EXPECT_EQ(pattern.Element(3).Kind, kVzPatternGap);
}

TEST_F(LinePatternPrepare, TextOutlinesBecomeClosedShapesScaledByTheLinetype) {
    VzDbTextStyle* face = drawing.TextStyles().Add(u"Face", u"", false);
    face->SetFont(u"DejaVu Sans", true);
    if (!face->Font()->IsTrueType())
        GTEST_FAIL() << "no system face could be opened";
    VzDbLinetype* lt = drawing.Linetypes().Add(u"Gas", u"A,12,-1,[\"O\",face,S=2.5,R=0.0,X=0.5,Y=-1.25],-7");
    ASSERT_NE(lt, nullptr);
    ASSERT_TRUE(lt->SetScale(2.0));
    const VzLtElement& text = lt->Element(1);
    ASSERT_EQ(text.contourCount, 2);  // the outer and the inner ring of the O
    VzLinePattern pattern;
    pattern.Prepare(*lt);
    ASSERT_EQ(pattern.ElementCount(), 5);
    EXPECT_EQ(pattern.Element(0).Length, 24.0);
    EXPECT_EQ(pattern.Element(1).Kind, kVzPatternGap);
    int32_t first = 0;
    for (int32_t c = 0; c < 2; ++c) {
        const VzLinePatternElement& shape = pattern.Element(2 + c);
        ASSERT_EQ(shape.Kind, kVzPatternShape);
        EXPECT_FALSE(shape.Upright);
        const int32_t size = text.contourPoints[static_cast<size_t>(c)];
        ASSERT_EQ(shape.Shape.size(), static_cast<size_t>(size + 1)) << "a closed outline repeats its first point";
        for (int32_t k = 0; k < size; ++k) {
            EXPECT_DOUBLE_EQ(shape.Shape[static_cast<size_t>(k)].x, 2 * text.points[static_cast<size_t>(first + k)].x);
            EXPECT_DOUBLE_EQ(shape.Shape[static_cast<size_t>(k)].y, 2 * text.points[static_cast<size_t>(first + k)].y);
        }
        EXPECT_EQ(shape.Shape.back().x, shape.Shape.front().x);
        EXPECT_EQ(shape.Shape.back().y, shape.Shape.front().y);
        first += size;
    }
    EXPECT_EQ(pattern.Element(4).Kind, kVzPatternGap);

    // An absolute rotation keeps the shapes upright; many characters fill the pattern up to 15 elements.
    VzDbLinetype* many = drawing.Linetypes().Add(u"Many", u"A,1,[\"iiiiiiiiiiiiiii\",Face,A=0],-1");
    ASSERT_NE(many, nullptr);
    pattern.Prepare(*many);
    EXPECT_EQ(pattern.ElementCount(), VzLinePattern::kMaxElements);
    EXPECT_TRUE(pattern.Element(1).Upright);
}

TEST_F(LinePatternPrepare, TheViewBuildsOnePatternPerLinetypeAndReleasesThem) {
    ASSERT_TRUE(EnsureGuiApplication());
    VzDbLinetype* dashed = drawing.Linetypes().Add(u"Dashed", u"A,0.5,-0.25");
    VzDbLinetype* dotted = drawing.Linetypes().Add(u"Dotted", u"A,0,-0.2");
    ASSERT_TRUE(dashed && dotted);
    VzWindow view;
    EXPECT_EQ(view.LinetypePattern(dashed), nullptr);
    view.PrepareLinetypePatterns(&drawing, true);
    for (const VzDbTableRecord* r = drawing.Linetypes().First(); r; r = drawing.Linetypes().Next(r))
        EXPECT_NE(view.LinetypePattern(static_cast<const VzDbLinetype*>(r)), nullptr);
    ASSERT_NE(view.LinetypePattern(dashed), nullptr);
    EXPECT_EQ(view.LinetypePattern(dashed)->ElementCount(), 2);
    EXPECT_EQ(view.LinetypePattern(dotted)->Element(0).Kind, kVzPatternDot);
    EXPECT_EQ(view.LinetypePattern(drawing.Linetypes().FindContinuous())->ElementCount(), 0);
    // Building again replaces the patterns; a linetype of another drawing has none.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLinetype* foreign = other.Linetypes().Add(u"Dashed", u"A,1,-1");
    view.PrepareLinetypePatterns(&drawing, true);
    EXPECT_EQ(view.LinetypePattern(foreign), nullptr);
    EXPECT_NE(view.LinetypePattern(dashed), nullptr);
    view.PrepareLinetypePatterns(&drawing, false);
    EXPECT_EQ(view.LinetypePattern(dashed), nullptr);
    view.PrepareLinetypePatterns(nullptr, true);
    EXPECT_EQ(view.LinetypePattern(dashed), nullptr);
}

// A plain painter on a device context, 40 pixels per drawing unit with y up, to look at the walk's pieces.
class PixelPainter : public VzLinePiecePainter {
public:
    explicit PixelPainter(VzDC& dc, int height) : dc_(dc), height_(height) {}
    VzPoint Pixel(const CGePoint& p) const {
        return VzPoint{int(std::lround(10 + p.x * 40)), int(std::lround(height_ - 10 - p.y * 40))};
    }
    void DrawDot(const CGePoint& point) override {
        const VzPoint q = Pixel(point);
        dc_.SetPixel(q.x, q.y, 0);
    }
    void DrawDash(const CGePoint& from, const CGePoint& to) override {
        const VzPoint line[2] = {Pixel(from), Pixel(to)};
        dc_.Polyline(line, 2);
    }
    void DrawShape(const CGePoint&, const CGePoint&, std::span<const CGePoint> points) override {
        std::vector<VzPoint> line;
        for (const CGePoint& p : points)
            line.push_back(Pixel(p));
        dc_.Polyline(line.data(), int(line.size()));
    }

private:
    VzDC& dc_;
    int height_;
};

TEST_F(LinePatternPrepare, APictureOfDashesDotsAndTextAlongPolylines) {
    ASSERT_TRUE(EnsureGuiApplication());
    VzDbTextStyle* face = drawing.TextStyles().Add(u"Face", u"", false);
    face->SetFont(u"DejaVu Sans", true);
    VzDbLinetype* gas = drawing.Linetypes().Add(u"Gas", u"A,1,-0.2,[\"GAS\",Face,S=0.25,R=0,X=-0.05,Y=-0.125],-0.9");
    VzDbLinetype* dashDot = drawing.Linetypes().Add(u"DashDot", u"A,0.5,-0.25,0,-0.25");
    ASSERT_TRUE(gas && dashDot);
    VzBitmap bitmap(420, 300, 0xFFFFFFFFu);
    VzDC dc(bitmap);
    PixelPainter painter(dc, 300);
    VzLinePattern pattern;
    pattern.Prepare(*dashDot);
    pattern.WalkPolyline(&painter, std::vector<CGePoint>{{0.5, 0.5}, {4.5, 0.5}, {4.5, 3}, {0.5, 3}}, true, 1.0);
    pattern.Prepare(*gas);
    pattern.WalkPolyline(&painter, std::vector<CGePoint>{{5.5, 0.5}, {9.5, 2.5}, {5.5, 6.5}}, false, 1.0);
    if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"))
        EXPECT_TRUE(bitmap.SavePng(FromUtf8(std::string(folder) + "/line_patterns.png")));
    // The first dash of the rectangle is inked, the gap after it is not.
    const VzPoint dash = painter.Pixel({0.75, 0.5}), gap = painter.Pixel({1.125, 0.5});
    EXPECT_EQ(dc.GetPixel(dash.x, dash.y), 0u);
    EXPECT_EQ(dc.GetPixel(gap.x, gap.y), 0xFFFFFFu);
}

}  // namespace

namespace line_pattern_clip_test {

using Pieces = std::vector<VzLinePieceCollector::Piece>;

// Dash 0.5, dot, gap 0.25, dot, gap 0.25: a repeat of 1.
VzLinePattern DashesAndDots() {
    VzLinePattern p;
    p.AddDash(0.5);
    p.AddDot();
    p.AddGap(0.25);
    p.AddDot();
    p.AddGap(0.25);
    return p;
}

bool Inside(const CGePoint& p, const CGeLine& box, double margin) {
    return p.x > box.x1 + margin && p.x < box.x2 - margin && p.y > box.y1 + margin && p.y < box.y2 - margin;
}

// Whether a point of the polyline lies on a dash of the pieces (within a small tolerance across).
bool OnDash(const Pieces& pieces, const CGePoint& q) {
    for (const auto& piece : pieces) {
        if (piece.kind != kVzPatternDash)
            continue;
        const double dx = piece.to.x - piece.from.x, dy = piece.to.y - piece.from.y;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? ((q.x - piece.from.x) * dx + (q.y - piece.from.y) * dy) / len2 : 0.0;
        if (t < -1e-9 || t > 1 + 1e-9)
            continue;
        if (std::hypot(piece.from.x + t * dx - q.x, piece.from.y + t * dy - q.y) < 1e-7)
            return true;
    }
    return false;
}

// Walked within a box, a polyline shows inside the box exactly the dashes and dots of the whole walk.
TEST(LinePatternClip, InsideTheBoxThePiecesAreThoseOfTheWholeWalk) {
    const CGeLine box{-2, -1.5, 3, 2};
    const std::vector<std::vector<CGePoint>> polylines = {
        {{-40, 0.3}, {50, 0.3}},
        {{-30, -20}, {25, 18}, {0, 1}, {2.5, -30}},
        {{-1, -1}, {2, 1.5}},                            // wholly inside
        {{-50, 10}, {50, 10}},                           // wholly outside
        {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}},   // closed square around the box
    };
    for (size_t k = 0; k < polylines.size(); ++k) {
        SCOPED_TRACE(k);
        const bool closed = k == 4;
        VzLinePattern whole = DashesAndDots(), within = DashesAndDots();
        VzLinePieceCollector all, clipped;
        whole.WalkPolyline(&all, polylines[k], closed, 1.3);
        within.WalkPolyline(&clipped, polylines[k], closed, 1.3, &box);
        // Every piece of the clipped walk lies in the box.
        for (const auto& piece : clipped.pieces) {
            EXPECT_TRUE(Inside(piece.from, box, -1e-9));
            EXPECT_TRUE(Inside(piece.to, box, -1e-9));
        }
        // Dots inside the box: the same.
        std::vector<CGePoint> dotsAll, dotsClipped;
        for (const auto& piece : all.pieces)
            if (piece.kind == kVzPatternDot && Inside(piece.from, box, 1e-6))
                dotsAll.push_back(piece.from);
        for (const auto& piece : clipped.pieces)
            if (piece.kind == kVzPatternDot && Inside(piece.from, box, 1e-6))
                dotsClipped.push_back(piece.from);
        ASSERT_EQ(dotsAll.size(), dotsClipped.size());
        for (size_t i = 0; i < dotsAll.size(); ++i) {
            EXPECT_NEAR(dotsAll[i].x, dotsClipped[i].x, 1e-9);
            EXPECT_NEAR(dotsAll[i].y, dotsClipped[i].y, 1e-9);
        }
        // Sampled along the polyline inside the box, away from piece ends: on a dash in both or in neither.
        const size_t n = polylines[k].size();
        for (size_t s = 0; s + 1 < n + (closed ? 1 : 0); ++s) {
            const CGePoint a = polylines[k][s], b = polylines[k][(s + 1) % n];
            for (int i = 0; i <= 20000; ++i) {
                const double t = i / 20000.0;
                const CGePoint q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (!Inside(q, box, 1e-3))
                    continue;
                EXPECT_EQ(OnDash(all.pieces, q), OnDash(clipped.pieces, q)) << q.x << ", " << q.y;
            }
        }
    }
}

// A segment of millions of repeats that crosses the box keeps its dashes there, in its phase, and walks
// only the repeats inside (the whole walk draws it solid: it would be too many).
TEST(LinePatternClip, AHugeSegmentCrossingTheBoxKeepsItsDashes) {
    VzLinePattern pattern;
    pattern.AddDash(0.5);
    pattern.AddGap(0.25);
    const CGeLine box{-2, -1, 2, 1};
    VzLinePieceCollector c;
    pattern.WalkPolyline(&c, std::vector<CGePoint>{{-1e6, 0}, {1e6, 0}}, false, 1.0, &box);
    ASSERT_GE(c.pieces.size(), 5u);
    ASSERT_LE(c.pieces.size(), 7u);
    for (const auto& piece : c.pieces) {
        // Dashes start where the phase from -1e6 says (0.75 a repeat), or where the box begins.
        const double phase = std::fmod(piece.from.x + 1e6, 0.75);
        EXPECT_TRUE(std::fabs(phase) < 1e-6 || std::fabs(phase - 0.75) < 1e-6 || piece.from.x == -2.0)
            << piece.from.x;
        EXPECT_LE(piece.to.x - piece.from.x, 0.5 + 1e-9);
    }
}

}  // namespace line_pattern_clip_test
