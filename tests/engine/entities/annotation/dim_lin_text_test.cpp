// The measurement text of linear and aligned dimensions as drawn: where the dimension line is cut for it,
// how far a line led out to a text beyond its ends reaches, the frame of a framed text, the text never
// upside down and the arrowheads on the side the room asks for. The test font's glyphs are strokes with ink
// 0.6 and advance 1 (in heights): "20" at height 2.5 is 4 wide, its frame with the gap 0.5 is 5 wide.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// The frame is drawn in by 0.003 x gap before it cuts.
constexpr double kInset = 0.003 * 0.5;

struct Piece {
    double from, to;
};

// The buffer as runs: points and flags.
struct Runs {
    std::vector<std::vector<CGePoint>> points;
    std::vector<uint8_t> flags;

    explicit Runs(const VzDrawBuffer& b) {
        uint64_t first = 0;
        for (uint64_t r = 0; r < b.runCount; ++r) {
            points.emplace_back(b.points.begin() + static_cast<ptrdiff_t>(first),
                                b.points.begin() + static_cast<ptrdiff_t>(first + b.runLengths[r]));
            flags.push_back(b.runFlags[r]);
            first += b.runLengths[r];
        }
    }
    // The dimension line's pieces: the runs before the first definition point's dot.
    size_t LineRunCount() const {
        size_t n = 0;
        while (n < points.size() && points[n].size() != 1)
            ++n;
        return n;
    }
};

// Whether p lies inside the convex frame by more than `margin` from every edge.
bool InsideFrame(const std::array<CGePoint, 4>& f, const CGePoint& p, double margin) {
    double area = 0.0;
    for (size_t i = 0; i < 4; ++i)
        area += f[i].x * f[(i + 1) % 4].y - f[(i + 1) % 4].x * f[i].y;
    for (size_t i = 0; i < 4; ++i) {
        const CGePoint& a = f[i];
        const CGePoint& b = f[(i + 1) % 4];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if ((area > 0 ? side : -side) <= margin)
            return false;
    }
    return true;
}

class DimLinTextTest : public LeaderTest {};

TEST_F(DimLinTextTest, LineCutAtTheTextArrowsOnTheirSideTextReadable) {
    struct Case {
        const char* name;
        bool aligned;
        CGePoint p1, p2, tp;
        double angle;
        int32_t vertical;      // 0 centred on the line, 1 above it
        double gap;            // negative: framed
        int32_t horizontal;    // 1: level text
        std::vector<Piece> pieces;  // along the line from E1 (empty: not checked)
        bool arrowsOutside;
    };
    const double d = kInset;
    const Case cases[] = {
        {"centred inside", false, {0, 0}, {20, 0}, {10, 10}, 0, 0, 0.5, 0, {{2.5, 7.5 + d}, {12.5 - d, 17.5}}, false},
        {"above the line", false, {0, 0}, {20, 0}, {10, 10}, 0, 1, 0.5, 0, {{2.5, 17.5}}, false},
        // Led out past E2: under a text above the line to its far side, to the near side of a centred one.
        {"above beyond the end", false, {0, 0}, {20, 0}, {30, 10}, 0, 1, 0.5, 0, {{2.5, 17.5}, {20, 32.5}}, false},
        {"centred beyond the end", false, {0, 0}, {20, 0}, {30, 10}, 0, 0, 0.5, 0,
         {{2.5, 17.5}, {20, 27.5 + d}, {32.5 - d, 32.5}}, false},
        {"centred before the start", false, {0, 0}, {20, 0}, {-10, 10}, 0, 0, 0.5, 0,
         {{-12.5, -12.5 + d}, {-7.5 - d, 0}, {2.5, 17.5}}, false},
        {"framed", false, {0, 0}, {20, 0}, {10, 10}, 0, 0, -0.5, 0, {{2.5, 7.5 + d}, {12.5 - d, 17.5}}, false},
        {"vertical", false, {0, 0}, {0, 20}, {10, 10}, pi / 2, 0, 0.5, 0, {{2.5, 7.5 + d}, {12.5 - d, 17.5}}, false},
        // Level text on a vertical line: the frame is 3.5 high along the line.
        {"vertical, level text", false, {0, 0}, {0, 20}, {10, 10}, pi / 2, 0, 0.5, 1,
         {{2.5, 8.25 + d}, {11.75 - d, 17.5}}, false},
        {"aligned, points right to left", true, {20, 0}, {0, 0}, {10, 10}, 0, 1, 0.5, 0, {{2.5, 17.5}}, false},
        {"aligned, steep downwards", true, {0, 20}, {3, 0}, {10, 10}, 0, 0, 0.5, 0, {}, false},
        {"rotated 200 degrees", false, {0, 0}, {20, 0}, {10, 10}, 200 * pi / 180, 0, -0.5, 0, {}, false},
        // Too short for the arrows: they stand outside, the line between the points is cut at the text.
        {"short", false, {0, 0}, {4, 0}, {2, 10}, 0, 0, 0.5, 0, {{-5, -2.5}, {0, 0.75 + d}, {3.25 - d, 4}, {6.5, 9}},
         true},
    };
    for (const Case& c : cases) {
        dimStyle->settings.textVertical = c.vertical;
        dimStyle->settings.textGap = c.gap;
        dimStyle->settings.textHorizontal = c.horizontal;
        VzDbDimLin* dim = c.aligned ? model->AddDimAli(c.p1, c.p2, c.tp) : model->AddDimLin(c.p1, c.p2, c.tp, c.angle);
        ASSERT_NE(dim, nullptr) << c.name;
        dim->SetLinePoint(c.tp, 0.0, false);
        dim->Update();
        VzDrawBuffer b = Buffer();
        dim->Draw(b);
        const Runs runs(b);

        // The text's frame as the base lays it out.
        VzDimTextOutline text;
        ASSERT_TRUE(dim->BuildTextOutline(dim->MeasuredText(), dim->TextPoint(), c.horizontal ? 0.0 : dim->Angle(), b,
                                          text))
            << c.name;
        // Read from the left, or upwards: never upside down.
        const double readX = text.frame[3].x - text.frame[0].x, readY = text.frame[3].y - text.frame[0].y;
        EXPECT_TRUE(readX > 1e-9 || (std::fabs(readX) <= 1e-9 && readY > 0)) << c.name;

        // No piece of the dimension line runs through the text (the frame drawn in by the inset).
        const size_t lineRuns = runs.LineRunCount();
        const CGePoint e1 = dim->LineStart();
        const double theta = dim->LineDirection();
        const auto along = [&](const CGePoint& p) { return (p.x - e1.x) * std::cos(theta) + (p.y - e1.y) * std::sin(theta); };
        for (size_t r = 0; r < lineRuns; ++r) {
            ASSERT_EQ(runs.points[r].size(), 2u) << c.name;
            const CGePoint a = runs.points[r][0], z = runs.points[r][1];
            for (int k = 0; k <= 20; ++k) {
                const CGePoint p{a.x + (z.x - a.x) * k / 20.0, a.y + (z.y - a.y) * k / 20.0};
                EXPECT_FALSE(InsideFrame(text.frame, p, kInset + 1e-9)) << c.name << " run " << r << " step " << k;
            }
        }
        if (!c.pieces.empty()) {
            ASSERT_EQ(lineRuns, c.pieces.size()) << c.name;
            for (size_t r = 0; r < lineRuns; ++r) {
                EXPECT_NEAR(along(runs.points[r][0]), c.pieces[r].from, 1e-9) << c.name << " piece " << r;
                EXPECT_NEAR(along(runs.points[r][1]), c.pieces[r].to, 1e-9) << c.name << " piece " << r;
            }
        }

        // Arrowheads: inside the line's ends, or outside them when there is no room.
        const double length = dim->MeasuredValue() > 0 ? std::hypot(dim->LineEnd().x - e1.x, dim->LineEnd().y - e1.y) : 0;
        std::vector<size_t> arrows;
        for (size_t r = lineRuns; r < runs.flags.size(); ++r)
            if (runs.flags[r] & kRunFilled)
                arrows.push_back(r);
        ASSERT_EQ(arrows.size(), 2u) << c.name;
        for (const CGePoint& p : runs.points[arrows[0]])
            EXPECT_TRUE(c.arrowsOutside ? along(p) <= 1e-9 : along(p) >= -1e-9) << c.name;
        for (const CGePoint& p : runs.points[arrows[1]])
            EXPECT_TRUE(c.arrowsOutside ? along(p) >= length - 1e-9 : along(p) <= length + 1e-9) << c.name;

        // After the arrows: the frame of a framed text, then one stroke per character.
        size_t next = arrows[1] + 1;
        if (c.gap < 0) {
            ASSERT_LT(next, runs.points.size()) << c.name;
            EXPECT_EQ(runs.flags[next], kRunClosed) << c.name;
            ASSERT_EQ(runs.points[next].size(), 4u) << c.name;
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(runs.points[next][i].x, text.frame[i].x, 1e-12) << c.name;
                EXPECT_NEAR(runs.points[next][i].y, text.frame[i].y, 1e-12) << c.name;
            }
            ++next;
        }
        EXPECT_EQ(runs.points.size() - next, text.glyphs.size()) << c.name;
        EXPECT_EQ(text.glyphs.size(), dim->MeasuredText().size() - std::count(dim->MeasuredText().begin(),
                                                                              dim->MeasuredText().end(), u' '))
            << c.name;
        // The text stands on the readable side of the line: above it as read when the style says so.
        if (c.vertical == 1 && c.horizontal == 0) {
            const double upX = -std::sin(VzDbDim::ReadableTextAngle(dim->Angle()));
            const double upY = std::cos(VzDbDim::ReadableTextAngle(dim->Angle()));
            for (const CGePoint& p : text.frame)
                EXPECT_GE((p.x - dim->TextPoint().x) * upX + (p.y - dim->TextPoint().y) * upY, -1e-9) << c.name;
        }
        // Extents hold the text.
        for (const std::vector<CGePoint>& glyph : text.glyphs)
            for (const CGePoint& p : glyph) {
                EXPECT_LE(dim->extents.x1, p.x + 1e-9) << c.name;
                EXPECT_GE(dim->extents.x2, p.x - 1e-9) << c.name;
                EXPECT_LE(dim->extents.y1, p.y + 1e-9) << c.name;
                EXPECT_GE(dim->extents.y2, p.y - 1e-9) << c.name;
            }
    }
}

// Without a font in the style the dimension is drawn whole, without its text.
TEST_F(DimLinTextTest, NoFontStillDrawsTheDimension) {
    dimStyle->SetTextStyle(nullptr);
    VzDbDimLin* dim = model->AddDimLin({0, 0}, {20, 0}, {10, 10}, 0.0);
    ASSERT_NE(dim, nullptr);
    VzDrawBuffer b = Buffer();
    dim->Draw(b);
    const Runs runs(b);
    // The whole line between the setbacks, dots, extension lines and arrows; no text.
    EXPECT_EQ(runs.LineRunCount(), 1u);
    EXPECT_EQ(runs.points.size(), 7u);
}

// A style whose text gap or height is not a usable number: the dimension is drawn without its text and
// without a non-number.
TEST_F(DimLinTextTest, UnusableTextSettingsDrawNoNaN) {
    VzDbDimLin* dim = model->AddDimLin({0, 0}, {20, 0}, {30, 10}, 0.0);
    ASSERT_NE(dim, nullptr);
    for (const auto& [gap, height] : {std::pair{std::nan(""), 2.5}, {0.5, std::nan("")}, {0.5, -1.0}}) {
        dimStyle->settings.textGap = gap;
        dimStyle->settings.textHeight = height;
        dim->Update();
        VzDrawBuffer b = Buffer();
        dim->Draw(b);
        for (uint64_t i = 0; i < b.pointCount; ++i)
            EXPECT_TRUE(std::isfinite(b.points[i].x) && std::isfinite(b.points[i].y));
        EXPECT_EQ(Runs(b).LineRunCount(), 2u);  // the line led out to the text point, whole
        EXPECT_TRUE(std::isfinite(dim->extents.x1) && std::isfinite(dim->extents.y2));
    }
}

}  // namespace
}  // namespace undo_test
