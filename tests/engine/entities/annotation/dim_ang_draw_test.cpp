// What the angular dimension draws of its text: the glyphs at the text point, turned along the arc and never
// upside down (or level by the style), the arc cut where it would run through the text, the frame of a framed
// text; the text following every kind of edit; and no non-number drawn for degenerate input. The test font
// draws each letter as one stroke from (0, 0) to (0.6, 1) heights with an advance of 1, so the override "ab"
// at height 2.5 is a text 4 wide whose strokes are known exactly.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

#include "engine/foundation/text_test_python.h"
#include "leader_test_support.h"
#include "database/undo.h"
#include "entities/annotation/dim_ang.h"

namespace undo_test::ang_draw_test {
namespace {

using std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kR = std::sqrt(800.0);  // radius of the dimension below

struct DrawnRun {
    std::vector<CGePoint> points;
    uint8_t flag;
};

std::vector<DrawnRun> Runs(const VzDrawBuffer& b) {
    std::vector<DrawnRun> runs;
    uint64_t next = 0;
    for (uint64_t i = 0; i < b.runCount; ++i) {
        DrawnRun r{{}, b.runFlags[i]};
        for (uint64_t k = 0; k < b.runLengths[i]; ++k)
            r.points.push_back(b.points[next++]);
        runs.push_back(r);
    }
    return runs;
}

CGePoint Polar(double angle, double r) { return {r * std::cos(angle), r * std::sin(angle)}; }

class DimAngDrawTest : public LeaderTest {
protected:
    DimAngDrawTest() {
        dimStyle->settings.textVertical = 0;  // centred on the arc: the arc must be cut
        dimStyle->settings.textGap = 0.5;
    }

    // Legs along +x and +y, radius sqrt(800): a quarter arc long enough for the arrows to stand inside.
    VzDbDimAng* Quarter() {
        VzDbDimAng* d = model->AddDimAng({0, 0}, {40, 0}, {0, 40}, {20, 20});
        EXPECT_NE(d, nullptr);
        d->SetTextOverride(u"ab");
        d->Update();
        log.events.clear();
        return d;
    }

    static std::vector<DrawnRun> Drawn(VzDbDimAng& d) {
        VzDrawBuffer b = Buffer();
        d.Draw(b);
        return Runs(b);
    }
};

// The text's place and reading direction as drawn: the middle of the two strokes and the direction from the
// start of "a" to the start of "b" (the baseline).
struct DrawnText {
    CGePoint centre;
    double dx, dy;
};

DrawnText TextOf(const std::vector<DrawnRun>& runs) {
    EXPECT_GE(runs.size(), 2u);
    if (runs.size() < 2)
        return {};
    const DrawnRun& a = runs[runs.size() - 2];
    const DrawnRun& b = runs[runs.size() - 1];
    EXPECT_EQ(a.points.size(), 2u);
    EXPECT_EQ(b.points.size(), 2u);
    if (a.points.size() != 2 || b.points.size() != 2)
        return {};
    const CGePoint c{(a.points[0].x + a.points[1].x + b.points[0].x + b.points[1].x) / 4,
                     (a.points[0].y + a.points[1].y + b.points[0].y + b.points[1].y) / 4};
    const double dx = b.points[0].x - a.points[0].x, dy = b.points[0].y - a.points[0].y;
    const double len = std::hypot(dx, dy);
    return {c, dx / len, dy / len};
}

// The strokes of "ab" for a text centred on `at` and reading along `angle`: "a" from (-2, -1.25) to
// (-0.5, 1.25), "b" from (0.5, -1.25) to (2, 1.25) in the text's own axes.
std::vector<CGePoint> ExpectedStrokes(const CGePoint& at, double angle, double baseline) {
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<CGePoint> out;
    for (const CGePoint& p : {CGePoint{-2, baseline}, CGePoint{-0.5, baseline + 2.5}, CGePoint{0.5, baseline},
                              CGePoint{2, baseline + 2.5}})
        out.push_back({at.x + c * p.x - s * p.y, at.y + s * p.x + c * p.y});
    return out;
}

TEST_F(DimAngDrawTest, TextStandsAtItsPlaceAndReadsFromTheLeft) {
    struct Case {
        const char* name;
        double textPos;
        CGePoint arcPoint;
        int32_t horizontal;
        int32_t vertical;
        CGePoint at;       // text point, worked out by hand
        double angle;      // the reading direction
    };
    const double len = kR * pi / 2;
    const Case cases[] = {
        // Middle of the quarter: the tangent runs at 135 degrees, read turned round at -45.
        {"middle", 0.5, {20, 20}, 0, 0, Polar(pi / 4, kR), -pi / 4},
        {"a quarter along", 0.25, {20, 20}, 0, 0, Polar(pi / 8, kR), pi / 8 + pi / 2 - pi},
        // Beyond the start, down the tangent at the +x leg: the text reads upward along it.
        {"beyond the start", -0.5, {20, 20}, 0, 0, {kR, -0.5 * len}, pi / 2},
        // Beyond the end, left along the tangent at the +y leg: read from the left, not upside down.
        {"beyond the end", 1.5, {20, 20}, 0, 0, {-0.5 * len, kR}, 0.0},
        {"level text", 0.5, {20, 20}, 1, 0, Polar(pi / 4, kR), 0.0},
        // The reflex angle: the arc runs from the +y leg round to the +x leg, its middle at 225 degrees,
        // where the tangent (315 degrees) already reads from the left.
        {"reflex", 0.5, {-20, -20}, 0, 0, Polar(5 * pi / 4, kR), 7 * pi / 4},
        // Above the arc: outward on the upper half, so the baseline stands one gap outside the arc.
        {"above the arc", 0.5, {20, 20}, 0, 1, Polar(pi / 4, kR), -pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dimStyle->settings.textHorizontal = c.horizontal;
        dimStyle->settings.textVertical = c.vertical;
        VzDbDimAng* d = Quarter();
        ASSERT_TRUE(d->SetArcPoint(c.arcPoint));
        ASSERT_TRUE(d->SetTextPos(c.textPos));
        d->Update();
        const std::vector<DrawnRun> runs = Drawn(*d);
        ASSERT_GE(runs.size(), 2u);
        const std::vector<CGePoint> want = ExpectedStrokes(c.at, c.angle, c.vertical ? 0.5 : -1.25);
        const DrawnRun& a = runs[runs.size() - 2];
        const DrawnRun& b = runs[runs.size() - 1];
        ASSERT_EQ(a.points.size(), 2u);
        ASSERT_EQ(b.points.size(), 2u);
        const CGePoint got[4] = {a.points[0], a.points[1], b.points[0], b.points[1]};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        }
        if (c.vertical == 1)
            for (const CGePoint& p : got)
                EXPECT_GT(std::hypot(p.x, p.y), kR) << "text above the arc stands outside it";
    }
}

// Centred text: nothing but the glyphs lies inside the frame (the arc is cut and drawn on both sides);
// a negative gap adds the frame itself as one closed run, before the glyphs.
TEST_F(DimAngDrawTest, ArcIsCutAtTheTextAndFramedTextGetsItsFrame) {
    for (const double gap : {0.5, -0.5}) {
        SCOPED_TRACE(gap);
        dimStyle->settings.textGap = gap;
        VzDbDimAng* d = Quarter();
        const std::vector<DrawnRun> runs = Drawn(*d);
        const double g = std::fabs(gap);
        const CGePoint at = Polar(pi / 4, kR);
        const double c = std::cos(-pi / 4), s = std::sin(-pi / 4);
        // Inside the frame drawn in a little (the cut leaves 0.003 x gap).
        const auto inside = [&](const CGePoint& p) {
            const double x = c * (p.x - at.x) + s * (p.y - at.y), y = -s * (p.x - at.x) + c * (p.y - at.y);
            return std::fabs(x) < 2 + g - 0.01 && std::fabs(y) < 1.25 + g - 0.01;
        };
        const size_t textRuns = gap < 0 ? 3 : 2;
        ASSERT_GT(runs.size(), textRuns);
        size_t arcPiecesNearText = 0;
        for (size_t i = 0; i + textRuns < runs.size(); ++i) {
            const DrawnRun& r = runs[i];
            for (size_t k = 0; k + 1 < r.points.size(); ++k)
                for (int step = 0; step <= 20; ++step) {
                    const CGePoint& p = r.points[k];
                    const CGePoint& q = r.points[k + 1];
                    const CGePoint m{p.x + (q.x - p.x) * step / 20.0, p.y + (q.y - p.y) * step / 20.0};
                    EXPECT_FALSE(inside(m)) << "run " << i << " at (" << m.x << ", " << m.y << ")";
                }
            // A run ending on the frame's edge: one of the two arc pieces at the cut.
            for (const CGePoint& e : {r.points.front(), r.points.back()})
                if (std::fabs(std::hypot(e.x - at.x, e.y - at.y)) < 2 + 2 * g)
                    ++arcPiecesNearText;
        }
        EXPECT_EQ(arcPiecesNearText, 2u);
        if (gap < 0) {
            const DrawnRun& frame = runs[runs.size() - 3];
            EXPECT_EQ(frame.flag, kRunClosed);
            ASSERT_EQ(frame.points.size(), 4u);
            // Corners bottom-left, top-left, top-right, bottom-right of the box 4 + 2g by 2.5 + 2g.
            const CGePoint local[4] = {{-2 - g, -1.25 - g}, {-2 - g, 1.25 + g}, {2 + g, 1.25 + g}, {2 + g, -1.25 - g}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(frame.points[i].x, at.x + c * local[i].x - s * local[i].y, 1e-9) << i;
                EXPECT_NEAR(frame.points[i].y, at.y + s * local[i].x + c * local[i].y, 1e-9) << i;
            }
        } else {
            for (const DrawnRun& r : runs)
                EXPECT_FALSE(r.points.size() == 4 && r.flag == kRunClosed) << "no frame for a positive gap";
        }
    }
}

// shapely's view of the cut: the drawn arc pieces keep out of the text frame, and together they are as
// long, and as many, as the parts of the true arc outside the frame (the chords' shortfall and the frame's
// small inset aside). Angles acute to reflex, texts along the arc and level, plain and framed.
TEST_F(DimAngDrawTest, ArcCutAgreesWithShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    struct Case {
        CGePoint p2, arcPoint;
        double textPos, gap;
        int32_t horizontal;
    } const cases[] = {
        {{0, 40}, {20, 20}, 0.5, 0.5, 0},   {{0, 40}, {20, 20}, 0.2, -0.5, 0}, {{-30, 20}, {5, 25}, 0.8, 0.5, 0},
        {{0, 40}, {-20, -20}, 0.5, 0.5, 0}, {{0, 40}, {-20, -20}, 0.1, 0.5, 1}, {{-40, 1}, {0, 28}, 0.5, -1.0, 1},
    };
    std::string script = R"PY(
import math
from shapely.geometry import LineString, Polygon
def check(i, cx, cy, r, a0, sw, frame, runs):
    n = max(2, int(sw / (2 * math.pi) * 4096) + 1)
    arc = LineString([(cx + r * math.cos(a0 + sw * k / n), cy + r * math.sin(a0 + sw * k / n)) for k in range(n + 1)])
    f = Polygon(frame)
    outside = arc.difference(f)
    parts = list(outside.geoms) if hasattr(outside, 'geoms') else ([outside] if not outside.is_empty else [])
    pieces = [LineString(p) for p in runs]
    inner = f.buffer(-0.01)
    bad = [k for k, p in enumerate(pieces) if p.intersects(inner)]
    drawn = sum(p.length for p in pieces)
    ok = not bad and len(pieces) == len(parts) and abs(drawn - outside.length) < 0.02
    print(i, 'ok' if ok else 'bad', len(pieces), len(parts), drawn, outside.length, bad)
)PY";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        dimStyle->settings.textGap = c.gap;
        dimStyle->settings.textHorizontal = c.horizontal;
        VzDbDimAng* d = model->AddDimAng({0, 0}, {40, 0}, c.p2, c.arcPoint, c.textPos);
        ASSERT_NE(d, nullptr);
        d->SetTextOverride(u"ab");
        d->Update();
        ASSERT_FALSE(d->ArrowsOutside());
        const double r = d->Radius();
        // The frame: "ab" is 4 wide and 2.5 high, centred on the text point, the gap all round.
        const double g = std::fabs(c.gap);
        const double a = c.horizontal ? 0.0 : VzDbDim::ReadableTextAngle(d->TextAngle());
        const CGePoint t = d->TextPoint();
        std::string frame = "[";
        for (const CGePoint& q : {CGePoint{-2 - g, -1.25 - g}, CGePoint{-2 - g, 1.25 + g}, CGePoint{2 + g, 1.25 + g},
                                  CGePoint{2 + g, -1.25 - g}})
            frame += "(" + PyNum(t.x + std::cos(a) * q.x - std::sin(a) * q.y) + "," +
                     PyNum(t.y + std::sin(a) * q.x + std::cos(a) * q.y) + "),";
        frame += "]";
        // The arc runs: every point on the circle, give or take a chord's sag (extension lines and
        // arrowheads leave it).
        std::string runs = "[";
        for (const DrawnRun& run : Drawn(*d)) {
            bool onArc = run.points.size() >= 2;
            for (const CGePoint& q : run.points)
                onArc = onArc && std::fabs(std::hypot(q.x, q.y) - r) < 0.02;  // chords sag less
            if (!onArc)
                continue;
            runs += "[";
            for (const CGePoint& q : run.points)
                runs += "(" + PyNum(q.x) + "," + PyNum(q.y) + "),";
            runs += "],";
        }
        runs += "]";
        const double a0 = std::atan2(d->ArrowBase1().y, d->ArrowBase1().x);
        double sweep = std::atan2(d->ArrowBase2().y, d->ArrowBase2().x) - a0;
        while (sweep <= 0)
            sweep += 2 * pi;
        script += "check(" + std::to_string(i) + ", 0, 0, " + PyNum(r) + ", " + PyNum(a0) + ", " + PyNum(sweep) + ", " +
                  frame + ", " + runs + ")\n";
    }
    const std::optional<std::string> out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value()) << "the check script failed";
    size_t lines = 0;
    for (size_t at = 0; at < out->size();) {
        const size_t end = out->find('\n', at);
        const std::string line = out->substr(at, end - at);
        at = end == std::string::npos ? out->size() : end + 1;
        if (line.empty())
            continue;
        ++lines;
        EXPECT_NE(line.find(" ok "), std::string::npos) << line;
    }
    EXPECT_EQ(lines, std::size(cases));
}

// A text beyond an end of the arc is joined to it: the arc's tangent there is drawn out under the text, to
// its far end (the frame 4 + 2 x 0.5 wide); nothing is drawn for a text on the arc.
TEST_F(DimAngDrawTest, TextBeyondTheArcStandsOnItsTangent) {
    dimStyle->settings.textVertical = 1;
    const double len = kR * pi / 2;
    struct Case {
        double textPos;
        CGePoint from, to;
    } const cases[] = {
        {-0.5, {kR, 0}, {kR, -0.5 * len - 2.5}},
        {1.5, {0, kR}, {-0.5 * len - 2.5, kR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textPos);
        VzDbDimAng* d = Quarter();
        ASSERT_TRUE(d->SetTextPos(c.textPos));
        d->Update();
        size_t found = 0;
        for (const DrawnRun& r : Drawn(*d))
            if (r.points.size() == 2 && std::hypot(r.points[0].x - c.from.x, r.points[0].y - c.from.y) < 1e-9 &&
                std::hypot(r.points[1].x - c.to.x, r.points[1].y - c.to.y) < 1e-9)
                ++found;
        EXPECT_EQ(found, 1u);
    }
    VzDbDimAng* onArc = Quarter();
    for (const DrawnRun& r : Drawn(*onArc))
        for (const CGePoint& p : r.points)
            EXPECT_TRUE(p.x > -1 && p.y > -1) << "nothing beyond the legs: (" << p.x << ", " << p.y << ")";
}

// Every kind of edit moves the drawn text with the geometry: setters, grips, transforms and their undo.
TEST_F(DimAngDrawTest, TextFollowsEveryEdit) {
    using Op = std::function<void(VzDbDimAng&, VzDrawing&, VzDbBlock&)>;
    // The centre moved to (0, -40): the legs run at 45 and 90 degrees from it, and the radius is the
    // distance to the arc point, which the last update put at 22.5 degrees on the old arc.
    static const CGePoint gripCentre{0, -40};
    const CGePoint oldArcPoint = Polar(pi / 8, kR);
    const double gripRadius = std::hypot(oldArcPoint.x - gripCentre.x, oldArcPoint.y - gripCentre.y);
    const double gripMiddle = (pi / 4 + pi / 2) / 2;
    struct Case {
        const char* name;
        Op op;
        CGePoint at;      // where the text's centre is drawn afterwards
        double tangent;   // the arc's direction there (the text reads along it, either way)
    };
    const Case cases[] = {
        {"second point across", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.SetPoint2({-40, 0}); },
         Polar(pi / 2, kR), 0.0},
        {"second point grip below", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.MoveGrip(2, {0, -40}); },
         Polar(3 * pi / 4, kR), pi / 4},
        {"centre grip", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.MoveGrip(0, gripCentre); },
         {gripCentre.x + gripRadius * std::cos(gripMiddle), gripCentre.y + gripRadius * std::sin(gripMiddle)},
         gripMiddle + pi / 2},
        {"moved", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.Move({5, 7}); },
         CGePoint{5 + kR * std::cos(pi / 4), 7 + kR * std::sin(pi / 4)}, 3 * pi / 4},
        {"turned a quarter", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.Rotate({0, 0}, pi / 2); },
         Polar(3 * pi / 4, kR), pi / 4},
        {"mirrored", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.Mirror(0, 0, 0, 1); },
         Polar(3 * pi / 4, kR), pi / 4},
        {"text grip on the arc", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.MoveGrip(4, Polar(pi / 8, kR)); },
         Polar(pi / 8, kR), pi / 8 + pi / 2},
        {"text grip beyond the start", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.MoveGrip(4, {kR, -10}); },
         CGePoint{kR, -10}, pi / 2},
        {"text grip beyond the end", [](VzDbDimAng& d, VzDrawing&, VzDbBlock&) { d.MoveGrip(4, {-10, kR}); },
         CGePoint{-10, kR}, 0.0},
        {"undone", [](VzDbDimAng& d, VzDrawing& drawing, VzDbBlock& block) {
             drawing.undo.BeginGroup();
             d.SetPoint2({-40, 0});
             drawing.undo.EndGroup();
             drawing.UpdateAllBlocks();
             ASSERT_TRUE(drawing.undo.Undo(&block));
         },
         Polar(pi / 4, kR), 3 * pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbDimAng* d = Quarter();
        const DrawnText before = TextOf(Drawn(*d));
        c.op(*d, drawing, *model);
        drawing.UpdateAllBlocks();
        const DrawnText after = TextOf(Drawn(*d));
        const CGePoint at = c.at;
        const double tangent = c.tangent;
        EXPECT_NEAR(after.centre.x, at.x, 1e-9);
        EXPECT_NEAR(after.centre.y, at.y, 1e-9);
        // Along the tangent, and read from the left (or upward when it stands upright).
        EXPECT_NEAR(after.dx * std::sin(tangent) - after.dy * std::cos(tangent), 0.0, 1e-9);
        EXPECT_TRUE(after.dx > 1e-9 || (std::fabs(after.dx) <= 1e-9 && after.dy > 0)) << after.dx << " " << after.dy;
        if (std::string_view(c.name) != "undone")
            EXPECT_TRUE(std::hypot(after.centre.x - before.centre.x, after.centre.y - before.centre.y) > 1e-6);
    }
}

// Degenerate input: no angle (0 and 360 degrees, coincident points), non-numbers in the geometry record,
// a text that cannot be laid out, an arc wholly under the text. Nothing drawn is a non-number, and a
// dimension keeps showing its last good display.
TEST_F(DimAngDrawTest, DegenerateInputDrawsNoNonNumber) {
    using Op = std::function<void(VzDbDimAng&)>;
    struct Case {
        const char* name;
        Op op;
        bool draws;
    };
    const auto withGeom = [](VzDbDimAng& d, const std::function<void(VzDbDimAng::GeomRecord&)>& change) {
        VzDbDimAng::GeomRecord g = d.Geom();
        change(g);
        ASSERT_TRUE(d.SetGeom(&g, sizeof g));
    };
    const Case cases[] = {
        {"zero degrees", [](VzDbDimAng& d) { d.SetPoint2({20, 0}); }, true},
        {"full turn", [](VzDbDimAng& d) { d.SetPoint2({40, 0}); }, true},
        {"all points on one", [](VzDbDimAng& d) { d.SetPoint1({0, 0}); d.SetPoint2({0, 0}); d.SetArcPoint({0, 0}); }, true},
        {"nan centre", [&](VzDbDimAng& d) { withGeom(d, [](VzDbDimAng::GeomRecord& g) { g.cx = kNaN; }); }, false},
        {"nan arc point", [&](VzDbDimAng& d) { withGeom(d, [](VzDbDimAng::GeomRecord& g) { g.apy = kNaN; }); }, true},
        {"nan text position", [&](VzDbDimAng& d) { withGeom(d, [](VzDbDimAng::GeomRecord& g) { g.textPos = kNaN; }); }, true},
        {"infinite point", [&](VzDbDimAng& d) { withGeom(d, [](VzDbDimAng::GeomRecord& g) { g.p2x = HUGE_VAL; }); }, true},
        {"nan text height", [this](VzDbDimAng&) { dimStyle->settings.textHeight = kNaN; }, true},
        {"nan gap", [this](VzDbDimAng&) { dimStyle->settings.textGap = kNaN; }, true},
        {"arc under the text", [](VzDbDimAng& d) { d.SetArcPoint({0.5, 0.5}); }, true},
        {"almost a full turn", [](VzDbDimAng& d) { d.SetPoint2({40, -0.001}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VzDimStyleSettings kept = dimStyle->settings;
        VzDbDimAng* d = Quarter();
        c.op(*d);
        d->Update();
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        for (uint64_t i = 0; i < b.pointCount; ++i)
            ASSERT_TRUE(std::isfinite(b.points[i].x) && std::isfinite(b.points[i].y)) << i;
        EXPECT_EQ(b.pointCount > 0, c.draws);
        if (c.draws)
            EXPECT_TRUE(IsFinitePoint(d->TextPoint()));
        dimStyle->settings = kept;
    }
}

}  // namespace
}  // namespace undo_test::ang_draw_test
