// The leader's landing and text block, what it draws and in which order, picking and grips.

#include <cmath>
#include <numbers>
#include <vector>

#include "database/selection.h"
#include "foundation/transform_chain.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(LeaderTest, LandingByArrowSideDirectionAndAttachment) {
    // The block of "ab" is 4 wide and 2.5 high, the text gap 0.5 (g = 1.25 + 0.5 = 1.75 above or below).
    struct Case {
        const char* name;
        std::u16string text;
        CGePoint arrow;
        bool vertical, corner;
        CGePoint start, end;
        double angle;
    };
    const Case cases[] = {
        {"arrow left", u"ab", {0, 0}, false, false, {7.5, 0}, {5.5, 0}, 0},
        {"arrow right", u"ab", {20, 0}, false, false, {12.5, 0}, {14.5, 0}, pi},
        {"empty text: no gap", u"", {0, 0}, false, false, {10, 0}, {8, 0}, 0},
        {"vertical, arrow above", u"ab", {10, 20}, true, false, {10, 1.75}, {10, 3.75}, 1.5 * pi},
        {"vertical, arrow below", u"ab", {10, -20}, true, false, {10, -1.75}, {10, -3.75}, pi / 2},
        {"corner, arrow above left", u"ab", {0, 10}, false, true, {7.5, 1.75}, {5.5, 1.75}, -1},
        {"vertical corner, arrow below right", u"ab", {20, -10}, true, true, {12.5, -1.75}, {12.5, -3.75}, -1},
    };
    for (const Case& c : cases) {
        VzDbLeader* l = Leader(c.text, {10, 0}, 2, c.arrow);
        l->SetLandingDir(c.vertical);
        l->SetLandingAttach(c.corner);
        l->Update();
        if (!c.text.empty()) {
            EXPECT_NEAR(l->blockWidth, 4, 1e-9) << c.name;
            EXPECT_NEAR(l->blockHeight, 2.5, 1e-9) << c.name;
        }
        EXPECT_NEAR(l->LandingStart().x, c.start.x, 1e-9) << c.name;
        EXPECT_NEAR(l->LandingStart().y, c.start.y, 1e-9) << c.name;
        EXPECT_NEAR(l->LandingEnd().x, c.end.x, 1e-9) << c.name;
        EXPECT_NEAR(l->LandingEnd().y, c.end.y, 1e-9) << c.name;
        const double want = c.angle >= 0 ? c.angle : c.arrow.AngleTo(c.end);
        EXPECT_NEAR(l->LeaderAngle(), want, 1e-9) << c.name;
        EXPECT_FALSE(l->IsChanged()) << c.name;
    }
}

// The first point of each glyph's stroke is its pen position: the text runs follow the leader line and the
// arrowhead (and the frame when there is one).
std::vector<CGePoint> GlyphOrigins(VzDbLeader& l, size_t firstTextRun) {
    VzDrawBuffer b;
    b.Allocate(20000, 1000);
    l.Draw(b);
    std::vector<CGePoint> out;
    for (uint64_t r = firstTextRun; r < b.runCount; ++r)
        out.push_back(b.points[b.RunStart(r)]);
    return out;
}

TEST_F(LeaderTest, JustificationPlacesTheLinesInsideABlockCentredOnTheTextPoint) {
    // Two lines, "ab" (4 wide) and "abcd" (9 wide); baselines 2.5 / 0.6 apart about the middle of the block.
    const double y0 = 2.5 / 0.6 / 2 - 1.25 + 0.0, y1 = y0 - 2.5 / 0.6;
    struct Case {
        int32_t align;
        double line0, line1;  // x of the first glyph of each line, relative to the text point
    };
    for (const Case c : {Case{0, -2, -4.5}, Case{1, -4.5, -4.5}, Case{2, 0.5, -4.5}}) {
        VzDbLeader* l = Leader(u"ab\\Pabcd", {100, 50}, 0, {0, 0});
        ASSERT_TRUE(l->SetAlign(c.align));
        l->Update();
        EXPECT_NEAR(l->blockWidth, 9, 1e-9);
        EXPECT_NEAR(l->blockHeight, 2.5 / 0.6 + 2.5, 1e-9);
        const std::vector<CGePoint> g = GlyphOrigins(*l, 2);
        ASSERT_EQ(g.size(), 6u) << c.align;
        for (size_t i = 0; i < 6; ++i) {
            const bool first = i < 2;
            const double x = 100 + (first ? c.line0 + 2.5 * i : c.line1 + 2.5 * (i - 2));
            EXPECT_NEAR(g[i].x, x, 1e-9) << c.align << " glyph " << i;
            EXPECT_NEAR(g[i].y, 50 + (first ? y0 : y1), 1e-9) << c.align << " glyph " << i;
        }
        // The landing keeps to the block, whatever the justification.
        EXPECT_NEAR(l->LandingStart().x, 100 - 4.5 - 0.5, 1e-9);
    }
}

TEST_F(LeaderTest, RunsInOrderLineArrowheadFrameText) {
    dimStyle->settings.textGap = -0.5;
    dimStyle->settings.overallScale = 2;
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    VzDrawBuffer b = Buffer();
    l->Draw(b);
    ASSERT_EQ(b.runCount, 2u + 1u + 2u);
    // Leader line: from the arrowhead's end (the closed filled arrow is 2.5 x 2 long) to the landing end, on
    // to the landing start. The gap around the text is the offset's size times the overall scale, so the
    // landing starts at the frame.
    ASSERT_EQ(b.runLengths[0], 3u);
    EXPECT_EQ(b.runFlags[0], kRunOpen);
    EXPECT_NEAR(b.points[0].x, 5, 1e-12);
    EXPECT_NEAR(b.points[1].x, 5, 1e-12);
    EXPECT_NEAR(b.points[2].x, 7, 1e-12);
    // Arrowhead: a filled triangle with its tip at the arrow point.
    EXPECT_EQ(b.runFlags[1], kRunGroupFirst | kRunGroupLast | kRunFilled);
    const uint64_t head = b.RunStart(1);
    EXPECT_EQ(b.points[head].x, 0);
    EXPECT_NEAR(b.points[head + 1].x, 5, 1e-12);
    // Frame: the block (8..12, -1.25..1.25) grown by |-0.5 x 2| less a hair.
    EXPECT_EQ(b.runFlags[2], kRunClosed);
    const uint64_t frame = b.RunStart(2);
    ASSERT_EQ(b.runLengths[2], 5u);
    const double g = 1 - 0.0001;
    EXPECT_NEAR(b.points[frame].x, 8 - g, 1e-12);
    EXPECT_NEAR(b.points[frame].y, -1.25 - g, 1e-12);
    EXPECT_NEAR(b.points[frame + 2].x, 12 + g, 1e-12);
    EXPECT_NEAR(b.points[frame + 2].y, 1.25 + g, 1e-12);
    // Text: "a" and "b" at 8 and 10.5 on the baseline -1.25.
    EXPECT_NEAR(b.points[b.RunStart(3)].x, 8, 1e-12);
    EXPECT_NEAR(b.points[b.RunStart(4)].x, 10.5, 1e-12);
    EXPECT_NEAR(b.points[b.RunStart(4)].y, -1.25, 1e-12);
    // Extents take in everything drawn.
    EXPECT_NEAR(l->extents.x1, 0, 1e-12);
    EXPECT_NEAR(l->extents.x2, 12 + g, 1e-12);

    // Without a landing the line ends at the landing end; arrow kind "none" draws no head.
    dimStyle->settings.leaderArrow = kVzArrowNone;
    dimStyle->settings.textGap = 0.5;
    l->SetLandingDist(0);
    l->Update();
    VzDrawBuffer c = Buffer();
    l->Draw(c);
    ASSERT_EQ(c.runCount, 1u + 2u);
    ASSERT_EQ(c.runLengths[0], 2u);
    EXPECT_EQ(c.points[0].x, 0);
    EXPECT_NEAR(c.points[1].x, 7, 1e-12);

    // Inside a placement every point is mapped.
    TransformLink place = TransformLink::Placement(0, 0, 5, -1, 2, 2, 0);
    VzDrawBuffer d = Buffer();
    d.chain = &place;
    l->Draw(d);
    EXPECT_NEAR(d.points[1].x, 19, 1e-12);
    EXPECT_NEAR(d.points[1].y, -1, 1e-12);
}

TEST_F(LeaderTest, StackedFractionPartsAndBarKeepTheirOffsets) {
    VzDbLeader* l = Leader(u"\\S1/2;", {0, 0}, 0, {-20, 0});
    VzDrawBuffer b = Buffer();
    l->Draw(b);
    // Line, head, then the records in order: "1" raised, "2" on the baseline, the bar as a line.
    ASSERT_EQ(b.runCount, 2u + 3u);
    const double upper = b.points[b.RunStart(2)].y, lower = b.points[b.RunStart(3)].y;
    EXPECT_NEAR(upper - lower, 0.333 * 2.5, 1e-9);
    EXPECT_EQ(b.runLengths[4], 2u);
    EXPECT_NEAR(b.points[b.RunStart(4)].y - lower, 0.333 * 2.5 / 2, 1e-9);
}

TEST_F(LeaderTest, HitTestByWhatIsDrawn) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    struct Case {
        const char* name;
        CGeLine box;
        int crossing;
        bool hit;
    };
    const Case cases[] = {
        {"box around it", {-1, -3, 13, 3}, 0, true},
        {"on the leader line, window", {5.8, -0.1, 6.2, 0.1}, 0, false},
        {"on the leader line, crossing", {5.8, -0.1, 6.2, 0.1}, 1, true},
        {"on a glyph stroke", {8.6, -0.2, 8.9, 0.2}, 1, true},
        {"inside the block between glyphs", {9.6, 1.5, 10.2, 1.6}, 1, false},
        {"far away", {50, 50, 51, 51}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l->HitTest(c.box, c.crossing, 0), c.hit) << c.name;
}

TEST_F(LeaderTest, GripsAndTheLandingGrip) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    VzGrip g;
    ASSERT_TRUE(l->GetGrip(1, g));
    EXPECT_NEAR(g.point.x, 5.5, 1e-12);
    EXPECT_EQ(g.kind, 0);
    EXPECT_FALSE(l->GetGrip(3, g));
    // Landing start 7.5, the arrow on the left: 3 units left of it gives 3, a point right of it 0.
    ASSERT_TRUE(l->MoveGrip(1, CGePoint{4.5, 9}));
    EXPECT_NEAR(l->LandingDistance(), 3, 1e-12);
    EXPECT_NEAR(l->LandingEnd().x, 4.5, 1e-12);  // updated at once
    ASSERT_TRUE(l->MoveGrip(1, CGePoint{9, 0}));
    EXPECT_EQ(l->LandingDistance(), 0);
    ASSERT_TRUE(l->MoveGrip(2, CGePoint{30, 5}));
    EXPECT_EQ(l->TextPoint().x, 30);
    EXPECT_FALSE(l->IsChanged());
    ASSERT_TRUE(l->MoveGrip(0, CGePoint{40, 40}));
    EXPECT_EQ(l->ArrowPoint().y, 40);
    EXPECT_FALSE(l->MoveGrip(3, CGePoint{1, 1}));
    EXPECT_FALSE(l->MoveGrip(0, CGePoint{std::nan(""), 1}));
}

TEST_F(LeaderTest, TransformsMoveThePointsAndKeepTheTextUpright) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    l->Rotate(CGePoint{0, 0}, pi / 2);
    l->Update();
    EXPECT_NEAR(l->TextPoint().x, 0, 1e-12);
    EXPECT_NEAR(l->TextPoint().y, 10, 1e-12);
    EXPECT_EQ(l->rotation, 0);
    l->Scale(CGePoint{0, 0}, -2, 2);  // a mirroring factor keeps the landing positive
    EXPECT_NEAR(l->LandingDistance(), 4, 1e-12);
    EXPECT_NEAR(l->TextPoint().y, 20, 1e-12);
    // Mirrored about the y axis the leader still points from its text to its arrow point.
    VzDbLeader* m = Leader(u"ab", {10, 0}, 2, {0, 3});
    m->Mirror(0, 0, 0, 1);
    EXPECT_EQ(m->TextPoint().x, -10);
    EXPECT_EQ(m->ArrowPoint().y, 3);
    int count = 0;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(m->Explode(count, first));
    EXPECT_FALSE(m->Offset(1, count, first));
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace undo_test
