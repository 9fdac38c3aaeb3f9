// The commands that edit a triangulated surface (TIN) driven as a user would: clicks, drags, popups, the
// point dialog through its runner, Esc; each checked against geometry worked out here, and undone and redone
// to the exact records before and after. Also the view's side: the node snap, the elevation readout and the
// banner while the surface is edited.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_tin.h"
#include "database/drawing_aids.h"
#include "database/events.h"
#include "database/snap_request.h"
#include "entities/tin/tin_entity.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/test_responder.h"
#include "test_paths.h"

namespace tin_commands_test {

using Bytes = std::vector<uint8_t>;

int g_tinEvents = 0;
void CountTinEvent(void*) { ++g_tinEvents; }

// The point dialog as a user fills it: the test sets the values typed and whether OK is pressed.
struct PointDialogAnswer {
    bool confirm = true;
    double z = 0;
    int calls = 0;
};
PointDialogAnswer g_answer;
bool AnswerPointDialog(VzWindow&, int, int, CTinPoint& point, CQyTIN&) {
    ++g_answer.calls;
    if (g_answer.confirm)
        point.z = g_answer.z;
    return g_answer.confirm;
}
const VzWindow::TinDialogHooks kPointDialog{nullptr, nullptr, nullptr, nullptr, &AnswerPointDialog};

class TinCommandTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        g_tinEvents = 0;
        g_answer = PointDialogAnswer{};
        SetEventsEnabled(true);
        SetEventProc(VZ_EVENT_TIN, CountTinEvent, 0, nullptr);
    }
    void TearDown() override {
        VzWindow::SetTinDialogHooks(nullptr);
        CommandViewTest::TearDown();
    }

    // A surface of the block with the points given and triangles on their indices (not the current one
    // unless made so).
    VzDbTIN* AddTin(const std::vector<std::array<double, 3>>& pts, const std::vector<std::array<int, 3>>& tris) {
        auto* tin = VzDbTIN::Create(ms_);
        EXPECT_TRUE(ms_->AddEntity(tin));
        tin->GetDefaultPtype();
        std::vector<CTinPoint*> made;
        for (const auto& p : pts)
            made.push_back(tin->AddPoint(p[0], p[1], p[2]));
        for (const auto& t : tris)
            tin->AddTriangle(made[size_t(t[0])], made[size_t(t[1])], made[size_t(t[2])], true);
        tin->UpdateTriangles();
        tin->Update();
        ms_->UpdateExtents(nullptr);
        return tin;
    }
    // The square A(20,20) B(60,20) C(60,60) D(20,60) cut along A-C, and E(100,40) beside it on B-C.
    VzDbTIN* SquareTin() {
        VzDbTIN* tin = AddTin({{20, 20, 0}, {60, 20, 10}, {60, 60, 20}, {20, 60, 10}, {100, 40, 5}},
                              {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}});
        EXPECT_TRUE(ms_->SetCurrentTIN(tin, false));
        return tin;
    }
    static std::vector<CTinPoint*> PointsOf(const VzDbTIN& tin) {
        std::vector<CTinPoint*> out;
        for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem())
            out.push_back(static_cast<CTinPoint*>(o));
        return out;
    }
    static std::vector<CTinTrian*> TrianglesOf(const VzDbTIN& tin) {
        std::vector<CTinTrian*> out;
        for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem())
            out.push_back(static_cast<CTinTrian*>(o));
        return out;
    }
    // The triangles as sets of corner coordinates, so that two surfaces compare by geometry.
    static std::set<std::set<std::pair<double, double>>> Faces(const VzDbTIN& tin) {
        std::set<std::set<std::pair<double, double>>> out;
        for (CTinTrian* t : TrianglesOf(tin))
            out.insert(std::set<std::pair<double, double>>{
                std::pair{t->p1->x, t->p1->y}, std::pair{t->p2->x, t->p2->y}, std::pair{t->p3->x, t->p3->y}});
        return out;
    }
    static std::vector<std::pair<double, double>> BoundaryOf(const VzDbTIN& tin) {
        std::vector<std::pair<double, double>> out;
        for (uint64_t i = 0; i < tin.boundaryCount; ++i)
            out.emplace_back(tin.boundary[i]->x, tin.boundary[i]->y);
        return out;
    }
    // Undo gives back exactly the record before the run, redo exactly the one after.
    void ExpectUndoRedo(VzDbTIN* tin, const Bytes& before, const Bytes& after) {
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_EQ(tin->TakeGeometrySnapshot(), after);
    }
    // A left drag from one drawing point to another (the button held while moving).
    void Drag(double x0, double y0, double x1, double y1, uint32_t keys = 0) {
        const VzPixelPoint a = Pixel(x0, y0), b = Pixel(x1, y1);
        TestMouse(Wnd(), WM_MOUSEMOVE, a.x, a.y, keys);
        TestMouse(Wnd(), WM_LBUTTONDOWN, a.x, a.y, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, (a.x + b.x) / 2, (a.y + b.y) / 2, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, b.x, b.y, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_LBUTTONUP, b.x, b.y, keys);
    }
    // The next message box: its text recorded, answered with `button`.
    static void AnswerBox(std::u16string* text, intptr_t button) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [text, button](VzModal& m) -> intptr_t {
            if (text)
                *text = m.text;
            return button;
        });
    }
    static void AnswerPopup(int32_t id) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [id](VzModal&) -> intptr_t { return id; });
    }
    static std::u16string Text(const char16_t* key) { return std::u16string(EngineLangTable().Lookup(key)); }
    int CountColor(COLORREF color, int left, int top, int right, int bottom) {
        VzBitmap picture;
        if (!GrabWindow(Wnd(), picture))
            return -1;
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (picture.Contains(x, y) && picture.PixelColor(x, y) == color)
                    ++n;
        return n;
    }
};

// ---------------------------------------------------------------- TINPT

TEST_F(TinCommandTest, AddPointsFinalizedMakesANewSurfaceThatUndoTakesAway) {
    const size_t entities = EntityCount();
    RunCommand(303, [&] {
        Click(10, 10);
        Click(50, 10);
        Click(30, 40);
        AnswerPopup(CCmd_TIN_ADDPT::kItemFinalize);
        RightClick(30, 40);
    });
    ASSERT_EQ(EntityCount(), entities + 1);
    VzDbEntity* last = nullptr;
    for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
        last = e;
    ASSERT_EQ(last->type, kEntTypeTin);
    auto* tin = static_cast<VzDbTIN*>(last);
    const std::vector<CTinPoint*> pts = PointsOf(*tin);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0]->x, 10);
    EXPECT_EQ(pts[2]->y, 40);
    EXPECT_EQ(pts[1]->z, 0);
    EXPECT_TRUE(tin->triangles.IsEmpty());
    ASSERT_EQ(tin->ptypes.Count(), 1u);
    EXPECT_EQ(static_cast<CTinPtype*>(tin->ptypes.GetFirst())->name, u"Default");
    EXPECT_EQ(drawing_->changed, 1);
    // One step: the surface goes and comes back.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), entities);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(EntityCount(), entities + 1);
}

TEST_F(TinCommandTest, AddPointsWithTwoPointsMakesNothing) {
    const size_t entities = EntityCount();
    RunCommand(303, [&] {
        Click(10, 10);
        Click(50, 10);
        AnswerPopup(CCmd_TIN_ADDPT::kItemFinalize);
        RightClick(30, 40);
    });
    EXPECT_EQ(EntityCount(), entities);
}

TEST_F(TinCommandTest, AddPointsToTheCurrentSurfaceContinuesItsNumbers) {
    VzDbTIN* tin = SquareTin();
    const Bytes before = tin->TakeGeometrySnapshot();
    const auto faces = Faces(*tin);
    const size_t entities = EntityCount();
    const uint64_t lastNumber = PointsOf(*tin).back()->number;
    RunCommand(
        303,
        [&] {
            Click(140, 80);
            Click(150, 20);
            AnswerPopup(CCmd_TIN_ADDPT::kItemFinalize);
            RightClick(150, 20);
        },
        1);
    EXPECT_EQ(EntityCount(), entities);
    const std::vector<CTinPoint*> pts = PointsOf(*tin);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(pts[5]->x, 140);
    EXPECT_GT(pts[5]->number, lastNumber);
    EXPECT_GT(pts[6]->number, pts[5]->number);
    EXPECT_EQ(Faces(*tin), faces);  // no triangulation
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
}

TEST_F(TinCommandTest, AddPointsEscAsksOnlyAfterMoreThanFourPoints) {
    struct Case {
        int clicks;
        bool asked;
        intptr_t answer;
        bool built;
    };
    for (const Case c : {Case{4, false, 0, false}, Case{5, true, IDYES, false}, Case{5, true, IDNO, true}}) {
        const size_t entities = EntityCount();
        std::u16string question;
        RunCommand(303, [&] {
            for (int i = 0; i < c.clicks; ++i)
                Click(10 + 20 * i, 10 + 7 * (i % 2));
            if (c.asked)
                AnswerBox(&question, c.answer);
            Escape();
        });
        Refocus();
        if (c.asked)
            EXPECT_EQ(question, Text(u"TIN_ASKDEL"));
        EXPECT_EQ(EntityCount(), entities + (c.built ? 1 : 0)) << c.clicks << " " << c.answer;
    }
}

// ---------------------------------------------------------------- start checks

TEST_F(TinCommandTest, EditingCommandsRefuseWithoutASuitableSurface) {
    struct Case {
        int32_t id;
        const char16_t* key;
    };
    // No current surface at all.
    for (const Case c : {Case{307, u"TIN_NOTSEL"}, Case{308, u"TIN_NOTSEL"}, Case{312, u"TIN_NOTSEL"},
                         Case{314, u"TIN_NOTSEL"}, Case{316, u"TIN_NOTSEL"}, Case{317, u"TIN_NOTSEL"}}) {
        std::u16string text;
        AnswerBox(&text, IDOK);
        vzWndExeCommand(h_, c.id, 0);
        Refocus();
        EXPECT_EQ(text, Text(c.key)) << c.id;
    }
    // A current surface of two points, no triangles and no boundary.
    VzDbTIN* tin = AddTin({{10, 10, 0}, {30, 10, 0}}, {});
    ASSERT_TRUE(ms_->SetCurrentTIN(tin, false));
    for (const Case c : {Case{314, u"TIN_NOTRI"}, Case{312, u"TIN_NOTRI"}, Case{316, u"TIN_NOPOINTS"},
                         Case{317, u"TIN_NOBNDR"}}) {
        std::u16string text;
        AnswerBox(&text, IDOK);
        vzWndExeCommand(h_, c.id, 0);
        Refocus();
        EXPECT_EQ(text, Text(c.key)) << c.id;
    }
}

// ---------------------------------------------------------------- TINEDITPT

TEST_F(TinCommandTest, EditPointChangesItsHeightAndItsTrianglesPlanes) {
    VzDbTIN* tin = SquareTin();
    VzWindow::SetTinDialogHooks(&kPointDialog);
    ASSERT_TRUE(tin->SetIsolineStep(5));
    tin->MakeIsolines(nullptr, nullptr);
    ASSERT_FALSE(tin->isolines.IsEmpty());
    const Bytes before = tin->TakeGeometrySnapshot();
    g_answer.z = 40;
    RunCommand(307, [&] {
        Click(90, 90);  // away from every point: no dialog
        EXPECT_EQ(g_answer.calls, 0);
        Click(61, 59);  // C(60, 60) within the pick box
        EXPECT_EQ(g_answer.calls, 1);
        Escape();
    });
    const std::vector<CTinPoint*> pts = PointsOf(*tin);
    EXPECT_EQ(pts[2]->z, 40);
    // Triangle A B C now rises to 40 at C: the plane through (20,20,0), (60,20,10), (60,60,40) gives
    // z = 0.25 (x - 20) + 0.75 (y - 20); at (50, 30): 7.5 + 7.5.
    CTinTrian* abc = tin->FindTriangle(50, 30);
    ASSERT_NE(abc, nullptr);
    EXPECT_NEAR(abc->ZAt(50, 30), 15.0, 1e-9);
    EXPECT_TRUE(tin->isolines.IsEmpty());
    EXPECT_EQ(drawing_->changed, 1);
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
}

TEST_F(TinCommandTest, EditPointCancelledOrOnAnotherSurfaceChangesNothing) {
    VzDbTIN* other = AddTin({{150, 80, 1}, {180, 80, 2}, {165, 95, 3}}, {{0, 1, 2}});
    VzDbTIN* tin = SquareTin();
    VzWindow::SetTinDialogHooks(&kPointDialog);
    const Bytes before = tin->TakeGeometrySnapshot(), otherBefore = other->TakeGeometrySnapshot();
    const size_t steps = drawing_->undo.Records().Count();
    g_answer.confirm = false;
    RunCommand(307, [&] {
        Click(150, 80);  // a point of the other surface: not pickable
        EXPECT_EQ(g_answer.calls, 0);
        Click(20, 20);
        EXPECT_EQ(g_answer.calls, 1);
        Escape();
    });
    EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
    EXPECT_EQ(other->TakeGeometrySnapshot(), otherBefore);
    EXPECT_EQ(drawing_->undo.Records().Count(), steps);  // no step for a run that changed nothing
}

// ---------------------------------------------------------------- TINDELPT

TEST_F(TinCommandTest, DeletePointTakesItsTrianglesAndABoundaryItBelongsTo) {
    VzDbTIN* tin = SquareTin();
    ASSERT_TRUE(tin->SetBoundary({PointsOf(*tin)[0], PointsOf(*tin)[3], PointsOf(*tin)[2], PointsOf(*tin)[4],
                                  PointsOf(*tin)[1]}));
    const Bytes before = tin->TakeGeometrySnapshot();
    RunCommand(308, [&] {
        Click(100, 40);  // E: its one triangle B E C goes, and the boundary through it
        Escape();
    });
    ASSERT_EQ(tin->points.Count(), 4u);
    EXPECT_EQ(Faces(*tin), (std::set<std::set<std::pair<double, double>>>{{{20, 20}, {60, 20}, {60, 60}},
                                                                             {{20, 20}, {60, 60}, {20, 60}}}));
    EXPECT_FALSE(tin->HasBoundary());
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_TRUE(tin->HasBoundary());
}

TEST_F(TinCommandTest, DeletePointsByRectangleKeepsThreeAndIgnoresShortDrags) {
    VzDbTIN* tin = SquareTin();
    RunCommand(308, [&] {
        Drag(5, 95, 8, 92);  // 3 pixels: nothing
        EXPECT_EQ(tin->points.Count(), 5u);
        Drag(3, 97, 195, 5);  // all five inside: the first two go, in point order
        Escape();
    });
    const std::vector<CTinPoint*> pts = PointsOf(*tin);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0]->x, 60);
    EXPECT_EQ(pts[0]->y, 60);
    EXPECT_EQ(pts[2]->x, 100);
    EXPECT_TRUE(tin->triangles.IsEmpty());
    // The view's cursor is as it was before the drag.
    EXPECT_TRUE(view_->CrossHairShown());
}

TEST_F(TinCommandTest, DeletePointRefusesToLeaveFewerThanThree) {
    VzDbTIN* tin = AddTin({{20, 20, 0}, {60, 20, 0}, {40, 60, 0}}, {{0, 1, 2}});
    ASSERT_TRUE(ms_->SetCurrentTIN(tin, false));
    std::u16string text;
    RunCommand(308, [&] {
        AnswerBox(&text, IDOK);
        Click(20, 20);
        Refocus();
        Escape();
    });
    EXPECT_EQ(text, Text(u"TIN_MUST3PT"));
    EXPECT_EQ(tin->points.Count(), 3u);
}

TEST_F(TinCommandTest, BadPicksOfEveryCommandChangeNothing) {
    // Another surface whose points lie where the current one has none.
    VzDbTIN* other = AddTin({{150, 80, 1}, {180, 80, 2}, {165, 95, 3}, {190, 60, 0}}, {{0, 1, 2}});
    VzDbTIN* tin = SquareTin();
    const std::vector<CTinPoint*> p = PointsOf(*tin);
    ASSERT_TRUE(tin->SetBoundary({p[0], p[3], p[2], p[4], p[1]}));
    const Bytes before = tin->TakeGeometrySnapshot(), otherBefore = other->TakeGeometrySnapshot();
    const size_t steps = drawing_->undo.Records().Count();
    for (const int32_t id : {308, 312, 314, 317}) {
        RunCommand(id, [&] {
            Click(150, 80);   // a point of the other surface
            Click(180, 10);   // nothing at all
            Escape();
        });
        EXPECT_EQ(tin->TakeGeometrySnapshot(), before) << id;
    }
    RunCommand(316, [&] {
        Click(150, 80);
        Click(180, 10);
        EXPECT_EQ(static_cast<CCmd_TIN_BND*>(view_->FindCommandById(316))->Vertices.Count(), 0u);
        Escape();
    });
    EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
    EXPECT_EQ(other->TakeGeometrySnapshot(), otherBefore);
    EXPECT_EQ(drawing_->undo.Records().Count(), steps);
}

// ---------------------------------------------------------------- TINDELTR

TEST_F(TinCommandTest, DeleteTriangleByClickAndShiftClickStartsARectangle) {
    VzDbTIN* tin = SquareTin();
    const Bytes before = tin->TakeGeometrySnapshot();
    RunCommand(312, [&] {
        Click(30, 50, MK_SHIFT);  // inside A C D, but Shift starts a rectangle: released at once, nothing
        EXPECT_EQ(tin->triangles.Count(), 3u);
        Click(32, 48);
        Click(150, 90);  // no triangle there: a rectangle that ends where it began
        Escape();
    });
    EXPECT_EQ(Faces(*tin), (std::set<std::set<std::pair<double, double>>>{{{20, 20}, {60, 20}, {60, 60}},
                                                                             {{60, 20}, {100, 40}, {60, 60}}}));
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
}

TEST_F(TinCommandTest, DeleteTrianglesWindowTakesTheInsideCrossingAlsoTheCut) {
    struct Case {
        bool rightToLeft;
        size_t left;
    };
    // The rectangle (15, 15)-(65, 65) holds A B C and A C D; its right side at x = 65 cuts B E C.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        VzDbTIN* tin = SquareTin();
        RunCommand(312, [&] {
            if (c.rightToLeft)
                Drag(65, 65, 15, 15, MK_SHIFT);
            else
                Drag(15, 15, 65, 65, MK_SHIFT);
            Escape();
        });
        EXPECT_EQ(tin->triangles.Count(), c.left) << c.rightToLeft;
        ms_->SetCurrentTIN(nullptr, false);
    }
}

// ---------------------------------------------------------------- TINSWAPTR

TEST_F(TinCommandTest, SwapFlipsASharedEdgeAndLeavesAnOuterEdge) {
    VzDbTIN* tin = SquareTin();
    const Bytes before = tin->TakeGeometrySnapshot();
    RunCommand(314, [&] {
        Click(40, 21);  // the outer edge A-B: no second triangle
        EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
        Click(40, 40);  // the diagonal A-C
        Escape();
    });
    // The square is now cut along B-D; the third triangle is untouched.
    EXPECT_EQ(Faces(*tin), (std::set<std::set<std::pair<double, double>>>{{{20, 20}, {60, 20}, {20, 60}},
                                                                             {{60, 20}, {60, 60}, {20, 60}},
                                                                             {{60, 20}, {100, 40}, {60, 60}}}));
    // Heights follow the new triangles: on B-D's far side at (50, 50), the plane of B C D.
    CTinTrian* bcd = tin->FindTriangle(50, 50);
    ASSERT_NE(bcd, nullptr);
    // Through (60,20,10), (60,60,20), (20,60,10): z = 10 + (y - 20) / 4 - (60 - x) / 4 ... at (50, 50): 15.
    EXPECT_NEAR(bcd->ZAt(50, 50), 15.0, 1e-9);
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
}

// ---------------------------------------------------------------- TINBND

TEST_F(TinCommandTest, BoundaryClickedEitherWayRoundIsStored) {
    struct Case {
        std::vector<std::pair<double, double>> clicks;
    };
    const std::pair<double, double> a{20, 20}, b{60, 20}, c{60, 60}, d{20, 60};
    for (const auto& clicks : {std::vector{a, b, c, d, a}, std::vector{a, d, c, b, a}}) {
        VzDbTIN* tin = SquareTin();
        const Bytes before = tin->TakeGeometrySnapshot();
        g_tinEvents = 0;
        RunCommand(316, [&] {
            for (const auto& p : clicks)
                Click(p.first + 1, p.second - 1);  // within the pick box: snapped onto the point
        });
        const auto ring = BoundaryOf(*tin);
        ASSERT_EQ(ring.size(), 4u);
        EXPECT_TRUE(tin->HasBoundary());
        // One orientation whichever way it was clicked: clockwise as the automatic boundary.
        double area = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& p = ring[i];
            const auto& q = ring[(i + 1) % ring.size()];
            area += p.first * q.second - q.first * p.second;
        }
        EXPECT_LT(area, 0);
        EXPECT_EQ(std::set(ring.begin(), ring.end()), (std::set{a, b, c, d}));
        EXPECT_EQ(g_tinEvents, 1);
        ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
        ms_->SetCurrentTIN(nullptr, false);
    }
}

TEST_F(TinCommandTest, BoundaryEscKeepsTheOldOne) {
    VzDbTIN* tin = SquareTin();
    const std::vector<CTinPoint*> p = PointsOf(*tin);
    ASSERT_TRUE(tin->SetBoundary({p[0], p[3], p[2], p[4], p[1]}));
    const Bytes before = tin->TakeGeometrySnapshot();
    RunCommand(316, [&] {
        EXPECT_FALSE(tin->HasBoundary());  // set aside while the new one is clicked
        Click(20, 20);
        Click(60, 20);
        Click(20, 60);
        EXPECT_EQ(static_cast<CCmd_TIN_BND*>(view_->FindCommandById(316))->Vertices.Count(), 3u);
        Escape();
    });
    EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
    EXPECT_EQ(BoundaryOf(*tin).size(), 5u);
    EXPECT_EQ(g_tinEvents, 1);
}

TEST_F(TinCommandTest, BoundaryRefusesAnEdgeThatFoldsBackOrCrosses) {
    // Points on a 3 x 3 grid 30 apart from (20, 10), and F(110, 40) to the right.
    std::vector<std::array<double, 3>> pts;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            pts.push_back({20.0 + 30 * i, 10.0 + 30 * j, 0});
    pts.push_back({110, 40, 0});
    VzDbTIN* tin = AddTin(pts, {});
    ASSERT_TRUE(ms_->SetCurrentTIN(tin, false));
    RunCommand(316, [&] {
        auto& cmd = *static_cast<CCmd_TIN_BND*>(view_->FindCommandById(316));
        Click(20, 10);
        Click(80, 10);
        Click(50, 10);  // straight back along the edge just drawn
        EXPECT_EQ(cmd.Vertices.Count(), 2u);
        Click(80, 70);
        Click(20, 40);
        EXPECT_EQ(cmd.Vertices.Count(), 4u);
        Click(110, 40);  // from (20, 40) across the edge (80, 10)-(80, 70)
        EXPECT_EQ(cmd.Vertices.Count(), 4u);
        Click(50, 70);  // crosses nothing
        EXPECT_EQ(cmd.Vertices.Count(), 5u);
        Escape();
    });
    EXPECT_FALSE(tin->HasBoundary());
}

// ---------------------------------------------------------------- TINBNDED

TEST_F(TinCommandTest, BoundaryEditMovesRemovesAndInsertsVertices) {
    // A square boundary with a point in the middle of its bottom side and one outside.
    VzDbTIN* tin = AddTin({{20, 20, 0}, {100, 20, 0}, {100, 80, 0}, {20, 80, 0}, {60, 20, 0}, {140, 50, 0}}, {});
    ASSERT_TRUE(ms_->SetCurrentTIN(tin, false));
    const std::vector<CTinPoint*> p = PointsOf(*tin);
    ASSERT_TRUE(tin->SetBoundary({p[0], p[4], p[1], p[2], p[3]}));
    const Bytes before = tin->TakeGeometrySnapshot();
    RunCommand(317, [&] {
        // The middle vertex of the bottom side dropped one unit above it, within 5 degrees of the straight
        // line between its neighbours: it goes.
        Drag(60, 20, 60, 21);
        EXPECT_EQ(BoundaryOf(*tin).size(), 4u);
        Drag(100, 20, 141, 51);  // B onto the outside point
        EXPECT_EQ(BoundaryOf(*tin)[1], (std::pair<double, double>{140, 50}));
        Drag(20, 50, 61, 21);  // the closing edge D-A onto the free point: it becomes the first
        Escape();
    });
    const auto ring = BoundaryOf(*tin);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring[0], (std::pair<double, double>{60, 20}));
    EXPECT_EQ(ring[1], (std::pair<double, double>{20, 20}));
    EXPECT_EQ(ring[2], (std::pair<double, double>{140, 50}));
    ExpectUndoRedo(tin, before, tin->TakeGeometrySnapshot());
}

// ---------------------------------------------------------------- the view

TEST_F(TinCommandTest, NodeSnapTakesTheFirstPointInTheBoxAndReadoutGivesTheHeight) {
    VzDbTIN* tin = SquareTin();
    VzDPoint p{61, 21};
    int32_t kind = 0;
    bool within = false;
    ASSERT_TRUE(view_->SnapToTinNode(p, 4, kind, within));
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(kind, kSnapNode);
    EXPECT_TRUE(within);
    VzDPoint far{70, 30};
    EXPECT_FALSE(view_->SnapToTinNode(far, 4, kind, within));

    // The readout shows only with the surface's switch on; over A B C at (50, 30):
    // z = 0.25 (x - 20) + 0.25 (y - 20) = 10.
    MoveTo(50, 30);
    EXPECT_EQ(view_->PromptText(), u"");
    tin->show[kTinShowTrackZ] = true;
    MoveTo(50, 31);
    MoveTo(50, 30);
    EXPECT_EQ(view_->PromptText(), u"Z=10.000");
    MoveTo(150, 90);
    EXPECT_EQ(view_->PromptText(), u"");
}

TEST_F(TinCommandTest, ReadoutOnALargeSurfaceGoesThroughItsGrid) {
    // A 41 x 21 grid of points 4 apart on the plane z = x + 2 y: 3,200 triangles.
    std::vector<std::array<double, 3>> pts;
    std::vector<std::array<int, 3>> tris;
    for (int j = 0; j <= 20; ++j)
        for (int i = 0; i <= 40; ++i)
            pts.push_back({4.0 * i, 4.0 * j, 4.0 * i + 8.0 * j});
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 40; ++i) {
            const int a = j * 41 + i;
            tris.push_back({a, a + 1, a + 42});
            tris.push_back({a, a + 42, a + 41});
        }
    VzDbTIN* tin = AddTin(pts, tris);
    ASSERT_TRUE(ms_->SetCurrentTIN(tin, false));
    tin->show[kTinShowTrackZ] = true;
    ASSERT_EQ(tin->grid.count, 0u);
    MoveTo(50, 29);
    EXPECT_EQ(view_->PromptText(), u"Z=108.000");
    EXPECT_GT(tin->grid.count, 0u);
    MoveTo(123, 37);
    EXPECT_EQ(view_->PromptText(), u"Z=197.000");
}

TEST_F(TinCommandTest, PointsAddedWithNodeSnapLandOnTheSurfacesPoints) {
    VzDbTIN* tin = SquareTin();
    drawing_->osnap.on = 1;
    drawing_->osnap.modes = kVzOsnapNode;
    view_->SetBlock(ms_, false);  // the view takes the drawing's snap settings again
    RunCommand(
        303,
        [&] {
            Click(62, 58);    // C(60, 60) within the aperture
            Click(150, 80);   // nothing near: taken as clicked
            AnswerPopup(CCmd_TIN_ADDPT::kItemFinalize);
            RightClick(150, 80);
        },
        1);
    const std::vector<CTinPoint*> pts = PointsOf(*tin);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(pts[5]->x, 60);
    EXPECT_EQ(pts[5]->y, 60);
    EXPECT_EQ(pts[6]->x, 150);
    EXPECT_EQ(pts[6]->y, 80);
}

TEST_F(TinCommandTest, BannerAndPreviewsWhileTheSurfaceIsEdited) {
    // A larger view at half a unit per pixel; the command window covers its lowest 50 pixels, so the
    // drawing is shifted up to keep every click above them.
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, -25, 200, 100));
    ProcessPendingEvents();
    // As the program shows it: in French.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    VzDbTIN* tin = SquareTin();
    tin->show[kTinShowPoints] = true;
    tin->show[kTinShowTriangles] = true;
    tin->show[kTinShowBoundary] = true;
    EXPECT_FALSE(view_->TinBeingEdited());
    int yellow = -1;
    RunCommand(312, [&] {
        EXPECT_TRUE(view_->TinBeingEdited());
        EXPECT_EQ(view_->CommandPrompt(), u" Supprimer des triangles du MNT ");
        const VzPixelPoint a = Pixel(110, 100);
        const VzPixelPoint b = Pixel(15, 10);
        TestMouse(Wnd(), WM_MOUSEMOVE, a.x, a.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, b.x, b.y, MK_LBUTTON);
        yellow = CountColor(0x00FFFF, 0, 0, 400, 4);
        SaveScreenshot(Wnd(), "tin_deltr_crossing_rectangle");
        Escape();
    });
    EXPECT_GT(yellow, 300);  // the yellow frame along the top
    RunCommand(308, [&] {
        const VzPixelPoint a = Pixel(10, 70), b = Pixel(70, 10);
        TestMouse(Wnd(), WM_MOUSEMOVE, a.x, a.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, b.x, b.y, MK_LBUTTON);
        SaveScreenshot(Wnd(), "tin_delpt_rectangle");
        Escape();
    });
    RunCommand(314, [&] {
        MoveTo(40, 40);
        SaveScreenshot(Wnd(), "tin_swaptr_pick");
        Escape();
    });
    const std::vector<CTinPoint*> p = PointsOf(*tin);
    ASSERT_TRUE(tin->SetBoundary({p[0], p[3], p[2], p[4], p[1]}));
    RunCommand(317, [&] {
        const VzPixelPoint a = Pixel(100, 40), b = Pixel(130, 70);
        TestMouse(Wnd(), WM_MOUSEMOVE, a.x, a.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, b.x, b.y, MK_LBUTTON);
        SaveScreenshot(Wnd(), "tin_bndedit_vertex_drag");
        Escape();
    });
    tin->DropBoundary();
    RunCommand(316, [&] {
        Click(20, 20);
        Click(60, 20);
        Click(60, 60);
        MoveTo(30, 70);
        SaveScreenshot(Wnd(), "tin_boundary_clicked");
        Escape();
    });
    RunCommand(303, [&] {
        Click(120, 60);
        Click(150, 85);
        Click(170, 70);
        MoveTo(130, 90);
        SaveScreenshot(Wnd(), "tin_add_points");
        Escape();
    });
    EXPECT_FALSE(view_->TinBeingEdited());
    SetDefaultTexts();
}

}  // namespace tin_commands_test
