// The align and base-point commands run as a user runs them. Align moves each selected entity by its own
// vector so that a side or the centre of its extents lies on the point; the expected geometry is worked out
// here from how each entity was made. Each run is one undo step that gives back the exact values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/window.h"

namespace align_basepoint_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kCmdAlign = 431;
constexpr int32_t kCmdBasePoint = 440;

// An entity to align: how to make it, its extents as its definition gives them, and its anchor (the point the
// first two values of its geometry record hold: a line's start, a centre, a polyline's first vertex).
struct AlignSubject {
    const char* kind;
    std::function<VzDbEntity*(VzDbBlock&)> make;
    double x0, y0, x1, y1;  // extents
    double ax, ay;          // anchor
};

const std::vector<AlignSubject>& Subjects() {
    static const std::vector<AlignSubject> subjects = {
        {"line", [](VzDbBlock& b) -> VzDbEntity* { return b.AddLine(CGePoint{10.1, 10.3}, CGePoint{30.7, 25.9}); }, 10.1, 10.3,
         30.7, 25.9, 10.1, 10.3},
        {"circle", [](VzDbBlock& b) -> VzDbEntity* { return b.AddCircle(CGePoint{60.3, 40.1}, 8.0); }, 52.3, 32.1, 68.3, 48.1,
         60.3, 40.1},
        {"arc", [](VzDbBlock& b) -> VzDbEntity* { return b.AddArc(CGePoint{100.0, 30.0}, 10.0, 0.0, kPi / 2); }, 100.0, 30.0,
         110.0, 40.0, 100.0, 30.0},
        {"rect", [](VzDbBlock& b) -> VzDbEntity* { return b.AddRect(CGePoint{140.0, 60.0}, 20.0, 10.0, 0.0, 0.0, 0); }, 130.0,
         55.0, 150.0, 65.0, 140.0, 60.0},
        {"ellipse",
         [](VzDbBlock& b) -> VzDbEntity* { return b.AddEllipse(CGePoint{40.0, 70.0}, 12.0, 6.0, 0.0, 0.0, 2 * kPi); }, 28.0,
         64.0, 52.0, 76.0, 40.0, 70.0},
        {"polyline",
         [](VzDbBlock& b) -> VzDbEntity* {
             CGePolyline points;
             points.AddVertexXY(150.0, 10.0);
             points.AddVertexXY(170.0, 20.0);
             points.AddVertexXY(160.0, 35.0);
             return b.AddPolylineFromPoints(points);
         },
         150.0, 10.0, 170.0, 35.0, 150.0, 10.0},
    };
    return subjects;
}

// The move of an entity with these extents onto p, as each mode asks.
CGePoint ExpectedMove(int mode, const AlignSubject& s, double px, double py) {
    const double cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
    switch (mode) {
    case 1: return {px - s.x0, 0};
    case 2: return {px - s.x1, 0};
    case 3: return {0, py - s.y1};
    case 4: return {0, py - s.y0};
    case 5: return {px - cx, py - cy};
    case 6: return {px - cx, 0};
    case 7: return {0, py - cy};
    default: return {0, 0};
    }
}

// The anchor: the first two doubles of the entity's geometry record.
CGePoint Anchor(const VzDbEntity& e) {
    std::vector<uint8_t> record(e.GetGeomSize());
    EXPECT_GE(record.size(), 2 * sizeof(double));
    if (record.size() < 2 * sizeof(double) || !e.GetGeom(record.data(), record.size()))
        return {NAN, NAN};
    double xy[2];
    std::memcpy(xy, record.data(), sizeof xy);
    return {xy[0], xy[1]};
}

std::vector<uint8_t> GeometryOf(const VzDbEntity& e) {
    std::vector<uint8_t> record(e.GetGeomSize());
    if (!record.empty())
        EXPECT_TRUE(e.GetGeom(record.data(), record.size()));
    return record;
}

class AlignBasePointTest : public DrawCommandTest {
protected:
    std::vector<VzDbEntity*> AddSubjects() {
        std::vector<VzDbEntity*> out;
        for (const AlignSubject& s : Subjects()) {
            VzDbEntity* e = s.make(*ms_);
            EXPECT_NE(e, nullptr) << s.kind;
            out.push_back(e);
        }
        ms_->Update();
        return out;
    }
    void SelectAll(const std::vector<VzDbEntity*>& entities) {
        for (VzDbEntity* e : entities)
            ms_->SelectEntity(e, true);
    }
    COLORREF ShownColor(int x, int y) {
        ProcessPendingEvents();
        VzBitmap picture(1, 1);
        EXPECT_TRUE(GrabWindow(Wnd(), picture));
        return picture.PixelColor(x, y);
    }
};

// Every mode over every kind of entity, with a typed point: each entity moves by its own vector; one undo
// step gives back the exact geometry (values whose inverse move would not round back), redo the moved one.
TEST_F(AlignBasePointTest, EveryModeMovesEachEntityByItsOwnExtents) {
    const std::vector<VzDbEntity*> entities = AddSubjects();
    const double px = 90.3, py = 50.7;
    std::vector<std::vector<uint8_t>> original;
    for (VzDbEntity* e : entities)
        original.push_back(GeometryOf(*e));
    for (int mode = 1; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        SelectAll(entities);
        const size_t steps = UndoableSteps();
        std::u16string prompt;
        RunCommand(
            kCmdAlign,
            [&] {
                prompt = view_->CommandPrompt();
                Type(u"90.3,50.7");
            },
            mode);
        static const char16_t* const kModes[] = {u"Align Left",   u"Align Right",         u"Align Top",
                                                 u"Align Bottom", u"Align Centers",       u"Center Horizontally",
                                                 u"Center Vertically"};
        EXPECT_EQ(prompt, u" Align (" + std::u16string(kModes[mode - 1]) + u") ");
        EXPECT_EQ(ms_->selection.Count(), 0u);
        EXPECT_EQ(UndoableSteps(), steps + 1);
        std::vector<std::vector<uint8_t>> moved;
        for (size_t i = 0; i < entities.size(); ++i) {
            const AlignSubject& s = Subjects()[i];
            const CGePoint v = ExpectedMove(mode, s, px, py);
            const CGePoint a = Anchor(*entities[i]);
            EXPECT_NEAR(a.x, s.ax + v.x, 1e-9) << s.kind;
            EXPECT_NEAR(a.y, s.ay + v.y, 1e-9) << s.kind;
            moved.push_back(GeometryOf(*entities[i]));
        }
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        for (size_t i = 0; i < entities.size(); ++i)
            EXPECT_EQ(GeometryOf(*entities[i]), original[i]) << Subjects()[i].kind;
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        for (size_t i = 0; i < entities.size(); ++i)
            EXPECT_EQ(GeometryOf(*entities[i]), moved[i]) << Subjects()[i].kind;
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
    }
}

// A click aligns as a typed point does: centres of three entities of different sizes on the clicked point.
TEST_F(AlignBasePointTest, ClickCentresEachEntity) {
    VzDbEntity* small = ms_->AddCircle(CGePoint{20, 20}, 3);
    VzDbEntity* large = ms_->AddCircle(CGePoint{150, 70}, 20);
    VzDbEntity* line = ms_->AddLine(CGePoint{10, 80}, CGePoint{50, 90});
    ms_->Update();
    SelectAll({small, large, line});
    std::u16string readout;
    RunCommand(
        kCmdAlign,
        [&] {
            MoveTo(100, 50);
            readout = view_->CursorText();
            Click(100, 50);
        },
        5);
    EXPECT_EQ(readout, u"100.0, 50.0");
    EXPECT_NEAR(Anchor(*small).x, 100, 1e-9);
    EXPECT_NEAR(Anchor(*small).y, 50, 1e-9);
    EXPECT_NEAR(Anchor(*large).x, 100, 1e-9);
    EXPECT_NEAR(Anchor(*large).y, 50, 1e-9);
    EXPECT_NEAR(Anchor(*line).x, 80, 1e-9);  // its centre (30, 85) onto (100, 50)
    EXPECT_NEAR(Anchor(*line).y, 45, 1e-9);
}

// Without a selection: the error box, captioned with the command's name, and no run.
TEST_F(AlignBasePointTest, NoSelectionIsRefused) {
    ms_->AddLine(CGePoint{10, 10}, CGePoint{20, 20});
    MessageSeen seen;
    WatchMessage(seen);
    bool looped = false;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        looped = true;
        return 0;
    });
    vzWndExeCommand(h_, kCmdAlign, 1);
    EXPECT_EQ(seen.text, u"No selected entities");
    EXPECT_EQ(seen.caption, u"Align");
    EXPECT_EQ(seen.type & 0xF0u, MB_ICONERROR);
    EXPECT_FALSE(looped);
    VzTestResponder::Clear();
    EXPECT_EQ(UndoableSteps(), 0u);
}

// The popup: the seven modes with the current one ticked, a separator and Exit; a new mode rewrites the
// prompt and is kept for the next run; Exit and Esc end the run with nothing moved and no undo step.
TEST_F(AlignBasePointTest, PopupModesExitAndEsc) {
    VzDbEntity* line = ms_->AddLine(CGePoint{10, 10}, CGePoint{20, 20});
    ms_->Update();
    ms_->SelectEntity(line, true);
    const std::vector<uint8_t> before = GeometryOf(*line);
    std::vector<VzMenuItem> items;
    std::u16string prompt, nextPrompt;
    RunCommand(
        kCmdAlign,
        [&] {
            AnswerPopup(8, &items);  // Center X
            RightClick(190, 90);
            prompt = view_->CommandPrompt();
            AnswerPopup(1);
            RightClick(190, 90);
        },
        2);
    EXPECT_EQ(Ids(items), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, -1, 1}));
    EXPECT_EQ(Ticked(items), (std::vector<int>{4}));
    EXPECT_EQ(prompt, u" Align (Center Horizontally) ");
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    RunCommand(kCmdAlign, [&] {
        nextPrompt = view_->CommandPrompt();
        Escape();
    });
    EXPECT_EQ(nextPrompt, u" Align (Center Horizontally) ");
    EXPECT_EQ(GeometryOf(*line), before);
    EXPECT_EQ(UndoableSteps(), 0u);
}

// A typed point becomes the block's base point; the marker is switched on and shows there (a red plus);
// one undo step gives the old point back and redo the new one.
TEST_F(AlignBasePointTest, BasePointFromTypedPoint) {
    view_->Settings().basePointMarker = false;
    const CGePoint old = ms_->basePoint;
    RunCommand(kCmdBasePoint, [&] { Type(u"60,40"); });
    EXPECT_EQ(ms_->basePoint.x, 60.0);
    EXPECT_EQ(ms_->basePoint.y, 40.0);
    EXPECT_TRUE(view_->Settings().basePointMarker);
    view_->Redraw();
    const VzPixelPoint c = Pixel(60, 40);
    EXPECT_EQ(ShownColor(c.x + 8, c.y), 0x0000FFu);
    EXPECT_EQ(ShownColor(c.x, c.y - 8), 0x0000FFu);
    SaveScreenshot(Wnd(), "base_point_marker");
    EXPECT_EQ(UndoableSteps(), 1u);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(ms_->basePoint.x, old.x);
    EXPECT_EQ(ms_->basePoint.y, old.y);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(ms_->basePoint.x, 60.0);
    EXPECT_EQ(ms_->basePoint.y, 40.0);
}

// A click sets the point too; an unreadable text is ignored; a right click or Esc ends with nothing set.
TEST_F(AlignBasePointTest, BasePointClickRightClickAndEsc) {
    std::u16string prompt, readout;
    RunCommand(kCmdBasePoint, [&] {
        prompt = view_->CommandPrompt();
        Type(u"abc");
        MoveTo(30, 70);
        readout = view_->CursorText();
        Click(30, 70);
    });
    EXPECT_EQ(prompt, u" Block Basepoint ");
    EXPECT_EQ(readout, u"30.0, 70.0");
    EXPECT_EQ(ms_->basePoint.x, 30.0);
    EXPECT_EQ(ms_->basePoint.y, 70.0);
    RunCommand(kCmdBasePoint, [&] { RightClick(100, 50); });
    RunCommand(kCmdBasePoint, [&] { Escape(); });
    EXPECT_EQ(ms_->basePoint.x, 30.0);
    EXPECT_EQ(ms_->basePoint.y, 70.0);
    EXPECT_EQ(UndoableSteps(), 1u);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

}  // namespace align_basepoint_test
