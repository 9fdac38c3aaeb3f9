// What the diametric and radial dimensions draw around their text, in the grid test font whose glyphs are
// 0.6 of the height wide on an advance of 1: "R5" at height 2.5 is 4 wide, its frame (gap 0.5) 5 wide, so
// every end of the leader is known by hand.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "entities/annotation/dim_radial.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

struct DrawnRun {
    uint8_t flags;
    std::vector<CGePoint> points;
};

std::vector<DrawnRun> RunsOf(const VzDrawBuffer& b) {
    std::vector<DrawnRun> runs;
    uint64_t at = 0;
    for (uint64_t i = 0; i < b.runCount; ++i) {
        DrawnRun r{b.runFlags[i], {}};
        for (uint64_t k = at; k < at + b.runLengths[i]; ++k)
            r.points.push_back(b.points[k]);
        at += b.runLengths[i];
        runs.push_back(std::move(r));
    }
    return runs;
}

bool Near(const CGePoint& p, const CGePoint& q, double tol = 1e-9) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

// The open two-point run that starts at `from` (the leader), if drawn.
std::optional<DrawnRun> RunFrom(const std::vector<DrawnRun>& runs, const CGePoint& from) {
    for (const DrawnRun& r : runs)
        if (r.flags == kRunOpen && r.points.size() == 2 && Near(r.points[0], from))
            return r;
    return std::nullopt;
}

class DimRadialDrawTest : public LeaderTest {
protected:
    VzDbDimRadial* Make(bool diametric, const CGePoint& c, const CGePoint& r, const CGePoint& t) {
        VzDbDimRadial* d = diametric ? static_cast<VzDbDimRadial*>(model->AddDimDia(c, r, t, u""))
                                     : static_cast<VzDbDimRadial*>(model->AddDimRad(c, r, t, u""));
        EXPECT_NE(d, nullptr);
        return d;
    }
    std::vector<DrawnRun> Drawn(VzDbDimRadial& d) {
        VzDrawBuffer b;
        b.Allocate(20000, 1000);
        d.Draw(b);
        for (uint64_t k = 0; k < b.pointCount; ++k)
            EXPECT_TRUE(std::isfinite(b.points[k].x) && std::isfinite(b.points[k].y));
        return RunsOf(b);
    }
};

// The leader ends at the frame, never inside it nor past it; a text standing above the line has the
// leader run under its whole width. Arrowhead setback 2.5 (closed filled), inset of the frame 0.003 x gap.
TEST_F(DimRadialDrawTest, LeaderEndsAtTheTextFrame) {
    struct Case {
        const char* name;
        CGePoint radiusPoint, text;
        int32_t vertical, horizontal;
        double gap;
        CGePoint leaderStart;
        std::optional<CGePoint> leaderEnd;  // none: no leader
    };
    const double in = 0.003 * 0.5;
    const Case cases[] = {
        // Outside, aligned: above the line the leader runs to the text's far end (text point + W / 2).
        {"above", {5, 0}, {10, 0}, 1, 0, 0.5, {7.5, 0}, CGePoint{12.5, 0}},
        {"above, framed", {5, 0}, {10, 0}, 1, 0, -0.5, {7.5, 0}, CGePoint{12.5, 0}},
        // Centred on the line: the leader stops at the near side of the frame (15 - 2.5).
        {"centred", {5, 0}, {15, 0}, 0, 0, 0.5, {7.5, 0}, CGePoint{12.5 + in, 0}},
        {"centred, framed", {5, 0}, {15, 0}, 0, 0, -0.5, {7.5, 0}, CGePoint{12.5 + in, 0}},
        // Turned a quarter with a level text: the frame is 3.5 high round y = 15; nothing beyond it.
        {"level text, upward", {0, 5}, {0, 15}, 0, 1, 0.5, {0, 7.5}, CGePoint{0, 13.25 + in}},
        {"level text, leftward", {-5, 0}, {-15, 0}, 0, 1, 0.5, {-7.5, 0}, CGePoint{-12.5 - in, 0}},
        // Inside a circle of radius 20 ("R20", frame 7.5 wide round x = 5): from 20 - 2.5 towards the centre.
        {"inside, centred", {20, 0}, {5, 0}, 0, 0, 0.5, {17.5, 0}, CGePoint{8.75 - in, 0}},
        {"inside, above", {20, 0}, {5, 0}, 1, 0, 0.5, {17.5, 0}, CGePoint{1.25, 0}},
        // The text covers the leader's start: no piece of leader is left to draw, not even past the text.
        {"text over the start", {0, 5}, {0, 6}, 0, 1, 0.5, {0, 7.5}, std::nullopt},
        {"text over the start, aligned", {5, 0}, {6, 0}, 0, 0, 0.5, {7.5, 0}, std::nullopt},
        // A level text behind the arrowhead's base (frame 3.5 high round y = 5.5): no stroke beyond it.
        {"level text behind the start", {0, 5}, {0, 5.5}, 0, 1, 0.5, {0, 7.5}, std::nullopt},
        // A level text above the line at 30 degrees: its frame's bottom stands on the text point, and the
        // leader stops where it meets it.
        {"level text above, turned", {5 * 0.8660254037844386, 2.5}, {10 * 0.8660254037844386, 5}, 1, 1, 0.5,
         {7.5 * 0.8660254037844386, 3.75}, CGePoint{10 * 0.8660254037844386 + in * std::sqrt(3.0), 5 + in}},
    };
    for (const Case& c : cases) {
        dimStyle->settings.textVertical = c.vertical;
        dimStyle->settings.textHorizontal = c.horizontal;
        dimStyle->settings.textGap = c.gap;
        VzDbDimRadial* d = Make(false, {0, 0}, c.radiusPoint, c.text);
        const std::vector<DrawnRun> runs = Drawn(*d);
        const std::optional<DrawnRun> leader = RunFrom(runs, c.leaderStart);
        ASSERT_EQ(leader.has_value(), c.leaderEnd.has_value()) << c.name;
        if (leader) {
            EXPECT_NEAR(leader->points[1].x, c.leaderEnd->x, 1e-9) << c.name;
            EXPECT_NEAR(leader->points[1].y, c.leaderEnd->y, 1e-9) << c.name;
        }
        // A framed text adds its frame, one closed run of four corners; an unframed one has none.
        size_t frames = 0;
        for (const DrawnRun& r : runs)
            frames += r.flags == kRunClosed && r.points.size() == 4;
        EXPECT_EQ(frames, c.gap < 0 ? 1u : 0u) << c.name;
    }
}

// The text is drawn at the text point, along the dimension or level by the style, never upside down.
TEST_F(DimRadialDrawTest, TextStandsAtTheTextPointReadable) {
    struct Case {
        const char* name;
        double angle;
        int32_t horizontal;
        double textAngle;  // the angle the text's strokes run along
    };
    // The grid glyph's stroke runs from its bottom-left to (0.6, 1) x height: 59.04 degrees in the text.
    const double stroke = std::atan2(1.0, 0.6);
    const Case cases[] = {
        {"along, 30 degrees", pi / 6, 0, pi / 6},
        {"along, 150 degrees: turned round", 5 * pi / 6, 0, 5 * pi / 6 - pi},
        {"along, 270 degrees: turned round", 1.5 * pi, 0, pi / 2},
        {"level at 150 degrees", 5 * pi / 6, 1, 0},
    };
    dimStyle->settings.textVertical = 0;
    for (const Case& c : cases) {
        dimStyle->settings.textHorizontal = c.horizontal;
        const CGePoint r{5 * std::cos(c.angle), 5 * std::sin(c.angle)};
        const CGePoint t{15 * std::cos(c.angle), 15 * std::sin(c.angle)};
        VzDbDimRadial* d = Make(false, {0, 0}, r, t);
        const std::vector<DrawnRun> runs = Drawn(*d);
        // The two glyph strokes of "R5": open runs whose direction is the stroke's turned by the text angle.
        std::vector<DrawnRun> strokes;
        for (const DrawnRun& run : runs) {
            const CGePoint& a = run.points.front();
            const CGePoint& b = run.points.back();
            if (run.flags == kRunOpen && run.points.size() == 2 &&
                std::fabs(std::hypot(b.x - a.x, b.y - a.y) - 2.5 * std::hypot(0.6, 1.0)) < 1e-9)
                strokes.push_back(run);
        }
        ASSERT_EQ(strokes.size(), 2u) << c.name;
        const CGePoint& a = strokes[0].points[0];
        const CGePoint& b = strokes[0].points[1];
        EXPECT_NEAR(std::remainder(std::atan2(b.y - a.y, b.x - a.x) - (c.textAngle + stroke), 2 * pi), 0, 1e-9)
            << c.name;
        // Centred on the text point: the strokes' middle lies there.
        const CGePoint mid{(strokes[0].points[0].x + strokes[1].points[1].x) / 2,
                           (strokes[0].points[0].y + strokes[1].points[1].y) / 2};
        EXPECT_TRUE(Near(mid, t, 1e-9)) << c.name << " " << mid.x << " " << mid.y;
    }
}

// Random dimensions with framed texts, every direction, inside and outside, along or level, centred or
// above: the leader never enters the frame drawn round the text (an even-odd point test along it) nor
// reaches past the text, and mostly the frame stops it.
TEST_F(DimRadialDrawTest, LeaderNeverEntersTheFrame) {
    const auto insideFrame = [](const std::vector<CGePoint>& f, const CGePoint& p) {
        bool in = false;
        for (size_t i = 0, j = f.size() - 1; i < f.size(); j = i++)
            if ((f[i].y > p.y) != (f[j].y > p.y) &&
                p.x < (f[j].x - f[i].x) * (p.y - f[i].y) / (f[j].y - f[i].y) + f[i].x)
                in = !in;
        return in;
    };
    const auto distanceToFrame = [](const std::vector<CGePoint>& f, const CGePoint& p) {
        double best = INFINITY;
        for (size_t i = 0, j = f.size() - 1; i < f.size(); j = i++) {
            const double ex = f[i].x - f[j].x, ey = f[i].y - f[j].y;
            const double t = std::clamp(((p.x - f[j].x) * ex + (p.y - f[j].y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - f[j].x - t * ex, p.y - f[j].y - t * ey));
        }
        return best;
    };
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> angle(0.0, 2 * pi), radius(3.0, 30.0), share(0.0, 2.0);
    dimStyle->settings.textGap = -0.5;
    int cut = 0;
    for (int i = 0; i < 400; ++i) {
        dimStyle->settings.textVertical = i % 2;
        dimStyle->settings.textHorizontal = (i / 2) % 2;
        const double a = angle(rng), r = radius(rng), t = r * share(rng);
        const CGePoint u{std::cos(a), std::sin(a)};
        VzDbDimRadial* d = Make(i % 3 == 0, {1, 2}, {1 + r * u.x, 2 + r * u.y}, {1 + t * u.x, 2 + t * u.y});
        const double b = d->IsTextInside() ? -2.5 : 2.5;  // the closed filled arrowhead's setback
        const CGePoint start{d->RadiusPoint().x + b * u.x, d->RadiusPoint().y + b * u.y};
        const std::vector<DrawnRun> runs = Drawn(*d);
        const DrawnRun* frame = nullptr;
        for (const DrawnRun& run : runs)
            if (run.flags == kRunClosed && run.points.size() == 4)
                frame = &run;
        ASSERT_NE(frame, nullptr) << i;
        const std::optional<DrawnRun> leader = RunFrom(runs, start);
        if (!leader) {
            // Only a text covering the leader's start, or standing wholly behind it, leaves it out. The leader
            // would run to h, half the frame width past the text point.
            const double w = std::hypot(frame->points[3].x - frame->points[0].x, frame->points[3].y - frame->points[0].y);
            const double side = d->IsTextInside() ? -0.5 : 0.5;
            const CGePoint h{d->TextPoint().x + side * w * u.x, d->TextPoint().y + side * w * u.y};
            double ahead = -INFINITY;
            for (const CGePoint& f : frame->points)
                ahead = std::max(ahead, (f.x - start.x) * (h.x - start.x) + (f.y - start.y) * (h.y - start.y));
            EXPECT_TRUE(insideFrame(frame->points, start) || ahead <= 0.0) << i;
            continue;
        }
        const CGePoint p = leader->points[0], q = leader->points[1];
        for (int k = 1; k < 100; ++k) {
            const CGePoint m{p.x + (q.x - p.x) * k / 100.0, p.y + (q.y - p.y) * k / 100.0};
            EXPECT_FALSE(insideFrame(frame->points, m) && distanceToFrame(frame->points, m) > 0.002) << i << " " << k;
        }
        // It ends on the frame, or (passing under a text standing above it) no farther than the text reaches
        // along it.
        const double ux = (q.x - p.x), uy = (q.y - p.y), len = std::hypot(ux, uy);
        double reach = -INFINITY;
        for (const CGePoint& f : frame->points)
            reach = std::max(reach, ((f.x - p.x) * ux + (f.y - p.y) * uy) / len);
        EXPECT_LE(len, reach + 1e-9) << i;
        cut += distanceToFrame(frame->points, q) < 0.01;
    }
    EXPECT_GT(cut, 100);
}

// Points that are not numbers (a damaged snapshot) or overflow draw nothing; a dimension with every point
// on the centre draws finite points.
TEST_F(DimRadialDrawTest, DegenerateDimensionsDrawNoNaN) {
    VzDbDimRadial* d = Make(true, {0, 0}, {5, 0}, {10, 0});
    VzDbDimRadial::GeomRecord g = d->Geom();
    g.direction = std::nan("");
    ASSERT_TRUE(d->SetGeom(&g, sizeof g));
    EXPECT_TRUE(Drawn(*d).empty());
    g = d->Geom();
    g.direction = 0;
    g.tx = INFINITY;
    ASSERT_TRUE(d->SetGeom(&g, sizeof g));
    EXPECT_TRUE(Drawn(*d).empty());
    // A diameter beyond the largest double.
    VzDbDimRadial* huge = Make(true, {-1e308, 0}, {1e308, 0}, {1e308, 0});
    EXPECT_TRUE(Drawn(*huge).empty());
    // Every point on the centre, a circle of no radius, a text on the centre.
    struct Case {
        CGePoint c, r, t;
    };
    for (const Case& k : {Case{{3, 3}, {3, 3}, {3, 3}}, Case{{3, 3}, {3, 3}, {13, 3}}, Case{{0, 0}, {5, 0}, {0, 0}}})
    for (bool diametric : {true, false}) {
        VzDbDimRadial* z = Make(diametric, k.c, k.r, k.t);
        z->Update();
        EXPECT_FALSE(Drawn(*z).empty());
        EXPECT_TRUE(std::isfinite(z->extents.x1) && std::isfinite(z->extents.y2));
    }
}

}  // namespace
}  // namespace undo_test
