// The line hatching of selected shapes (XHL with lines, XHP with polylines) with "Input hatch parameters"
// answered through its controls: the lines made across a rectangle are checked against the scan lines
// worked out here; the values kept between runs, a distance of 0, Cancel and undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/hatch_line_dialog.h"
#include "draw_commands_fixture.h"
#include "platform/dialog.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/shape.h"

namespace hatch_shapes_command_test {

using draw_commands_fixture::DrawCommandTest;
using namespace hatch_line_dialog_ids;

constexpr int32_t kXhl = 461, kXhp = 462;

class HatchShapesCommandTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        EngineHatchLineParams().Reset();
        // A rectangle of 20 x 10 with its lower left corner at (40, 30), turned into a shape and selected.
        VzDbPolyline* pl = ms_->NewPolyline();
        ASSERT_NE(pl, nullptr);
        for (const CGePoint p : {CGePoint{40, 30}, CGePoint{60, 30}, CGePoint{60, 40}, CGePoint{40, 40}})
            pl->AddVertex(p);
        pl->SetClosed(true);
        pl->Update();
        ASSERT_TRUE(ms_->SelectEntity(pl, true));
        source_ = ms_->AddShapeFromSel(true);
        ASSERT_NE(source_, nullptr);
        ASSERT_TRUE(ms_->SelectEntity(source_, true));
        drawing_->undo.Clear();
    }
    void TearDown() override {
        EngineHatchLineParams().Reset();
        DrawCommandTest::TearDown();
    }
    std::vector<VzDbShape*> Shapes() const { return Entities<VzDbShape>(kEntTypeShape); }
    // Runs the command with the dialog answered: the fields typed (null: as shown), then `end`.
    void Run(int32_t id, const char16_t* distance, const char16_t* angle, int end = IDOK,
             std::u16string* shownDistance = nullptr, std::u16string* shownAngle = nullptr) {
        VzTestResponder::Expect(VzModalKind::Dialog, [=](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kHatchLineDialogId);
            if (shownDistance)
                *shownDistance = GetDlgItemText(m.window, kDistanceEdit);
            if (shownAngle)
                *shownAngle = GetDlgItemText(m.window, kAngleEdit);
            if (distance)
                TestType(m.window, kDistanceEdit, distance);
            if (angle)
                TestType(m.window, kAngleEdit, angle);
            if (end == 0)
                TestClose(m.window);
            else
                TestClick(m.window, end);
            return 0;
        });
        vzWndExeCommand(h_, id, 0);
    }
    // The lines of a hatch shape as (x1, y1, x2, y2), each from its lower-left end, sorted.
    static std::vector<std::vector<double>> Lines(const VzDbShape* shape) {
        std::vector<std::vector<double>> out;
        for (VzDbEntity* m = shape->FirstMember(); m; m = VzDbShape::NextMember(m)) {
            EXPECT_EQ(m->type, kEntTypeLine);
            if (m->type != kEntTypeLine)
                continue;
            const auto* line = static_cast<const VzDbLine*>(m);
            CGePoint a = line->seg.Start(), b = line->seg.End();
            if (b.x < a.x - 1e-9 || (std::fabs(b.x - a.x) <= 1e-9 && b.y < a.y))
                std::swap(a, b);
            out.push_back({a.x, a.y, b.x, b.y});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static void ExpectLines(const VzDbShape* shape, const std::vector<std::vector<double>>& expected) {
        const auto got = Lines(shape);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << i << " " << k;
    }
    VzDbShape* source_ = nullptr;
};

// Scan lines half a distance in from the rectangle's edge, then one distance apart: across at 0 degrees,
// up at 90; one undo step takes the new shape away.
TEST_F(HatchShapesCommandTest, LinesAcrossTheRectangleAtTheDistanceAndAngle) {
    std::u16string distance, angle;
    Run(kXhl, u"2", u"0", IDOK, &distance, &angle);
    EXPECT_EQ(distance, u"1");
    EXPECT_EQ(angle, u"0.0");
    ASSERT_EQ(Shapes().size(), 2u);
    ExpectLines(Shapes()[1], {{40, 31, 60, 31}, {40, 33, 60, 33}, {40, 35, 60, 35}, {40, 37, 60, 37}, {40, 39, 60, 39}});

    Run(kXhl, u"4", u"90", IDOK, &distance, &angle);
    EXPECT_EQ(distance, u"2");
    EXPECT_EQ(angle, u"0.0");
    ASSERT_EQ(Shapes().size(), 3u);
    std::vector<std::vector<double>> up;
    for (double x = 42; x < 60; x += 4)
        up.push_back({x, 30, x, 40});
    ExpectLines(Shapes()[2], up);
    EXPECT_NEAR(EngineHatchLineParams().Angle, std::acos(-1.0) / 2, 1e-12);

    EXPECT_EQ(UndoAll(), (std::vector<size_t>{2, 1}));
}

// A distance of 0 keeps the one before and the angle typed is still taken.
TEST_F(HatchShapesCommandTest, DistanceZeroKeepsTheOldOne) {
    EngineHatchLineParams().Distance = 5.0;
    Run(kXhl, u"0", u"90");
    EXPECT_EQ(EngineHatchLineParams().Distance, 5.0);
    EXPECT_NEAR(EngineHatchLineParams().Angle, std::acos(-1.0) / 2, 1e-12);
    ASSERT_EQ(Shapes().size(), 2u);
    ExpectLines(Shapes()[1], {{42.5, 30, 42.5, 40}, {47.5, 30, 47.5, 40}, {52.5, 30, 52.5, 40}, {57.5, 30, 57.5, 40}});
}

TEST_F(HatchShapesCommandTest, CancelAndCloseBoxChangeNothing) {
    for (const int end : {IDCANCEL, 0}) {
        Run(kXhl, u"3", u"45", end);
        EXPECT_EQ(Shapes().size(), 1u);
        EXPECT_EQ(EngineHatchLineParams().Distance, 1.0);
        EXPECT_EQ(EngineHatchLineParams().Angle, 0.0);
    }
    EXPECT_TRUE(UndoAll().empty());
}

// XHP makes a shape of polylines; entities other than shapes in the selection are passed over.
TEST_F(HatchShapesCommandTest, PolylinesForXhpAndOtherEntitiesPassedOver) {
    VzDbEntity* line = ms_->AddLine(CGePoint{0, 0}, CGePoint{10, 10});
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    Run(kXhp, u"2", u"0");
    ASSERT_EQ(Shapes().size(), 2u);
    const VzDbShape* hatch = Shapes()[1];
    ASSERT_NE(hatch->FirstMember(), nullptr);
    for (VzDbEntity* m = hatch->FirstMember(); m; m = VzDbShape::NextMember(m))
        EXPECT_EQ(m->type, kEntTypePolyline);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{2}));
}

}  // namespace hatch_shapes_command_test
