// The view's TIN operations run as a user runs them: generic commands by id and context-menu items, with
// the message boxes, input boxes and file dialogs answered from a script, the TIN dialogs answered by test
// runners, and the step-by-step triangulation driven by keys.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "command_view_fixture.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "database/qy_bri.h"
#include "database/undo.h"
#include "dialogs/input_dialogs.h"
#include "entities/tin/tin_entity.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"
#include "dialogs/progress_wnd.h"
#include "engine/tin/tin_shapes_check.h"
#include "view/view_tin_text.h"
#include "view/view_tin_ui.h"

namespace fs = std::filesystem;

namespace {

// What the TIN dialogs' test runners do: confirm (setting the values below) or cancel.
struct TinDialogScript {
    bool confirm = true;
    double isoStep = 1.0;
    double fillStep = 1.0;
    double fillCell = 0.5;
    int calls = 0;
};
TinDialogScript g_dialogs;

bool ScriptProps(VzWindow&, CQyTIN&) { return ++g_dialogs.calls, g_dialogs.confirm; }
bool ScriptPointTypes(VzWindow&, CQyTIN&) { return ++g_dialogs.calls, g_dialogs.confirm; }
bool ScriptIsolines(VzWindow&, CQyTIN& tin) {
    ++g_dialogs.calls;
    return g_dialogs.confirm && tin.SetIsolineStep(g_dialogs.isoStep);
}
bool ScriptFill(VzWindow&, CQyTIN& tin) {
    ++g_dialogs.calls;
    auto& entity = static_cast<VzDbTIN&>(tin);
    return g_dialogs.confirm && entity.SetZStep(g_dialogs.fillStep) && entity.SetFillCellSize(g_dialogs.fillCell);
}
constexpr VzWindow::TinDialogHooks kScriptHooks{&ScriptProps, &ScriptIsolines, &ScriptFill, &ScriptPointTypes, nullptr};

std::vector<int32_t> g_tinEvents;
void RecordTinEvent(void*) { g_tinEvents.push_back(VZ_EVENT_TIN); }

constexpr int kInputEdit = 102;

struct Box {
    std::u16string caption;
    std::u16string text;
    uint32_t type = 0;
};

}  // namespace

class TinViewOpsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        VzWindow::TinOps().Reset();
        VzWindow::SetTinDialogHooks(&kScriptHooks);
        g_dialogs = TinDialogScript{};
        g_tinEvents.clear();
        folder_ = fs::temp_directory_path() / ("vz_tin_ops_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        VzWindow::SetTinDialogHooks(nullptr);
        VzWindow::TinOps().Reset();
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box or dialog that was expected did not open";
        CommandViewTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // A k x k grid over (20, 10) .. (170, 85) on the plane z = x / 10 (every point a little off the grid
    // in the interior so that no four points lie on one circle).
    VzDbTIN* AddGridTin(int k) {
        auto* tin = static_cast<VzDbTIN*>(NewEntityOfType(ms_, kEntTypeTin));
        EXPECT_NE(tin, nullptr);
        if (!tin->GetDefaultPtype())
            tin->AddDefaultPtype();
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                const bool inner = i > 0 && j > 0 && i < k - 1 && j < k - 1;
                const double x = 20 + 150.0 * i / (k - 1) + (inner ? 0.013 * ((i * 7 + j * 3) % 5) : 0);
                const double y = 10 + 75.0 * j / (k - 1) + (inner ? 0.011 * ((i * 3 + j * 5) % 7) : 0);
                tin->AddPoint(x, y, x / 10.0);
            }
        tin->Update();
        return tin;
    }
    // The four corners of the grid as the boundary.
    static void SetCornerBoundary(VzDbTIN& tin) {
        std::vector<CTinPoint*> ring(4);
        for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            const int at = (p->x == 20 && p->y == 10) ? 0 : (p->x == 170 && p->y == 10) ? 1 : (p->x == 170 && p->y == 85) ? 2 : (p->x == 20 && p->y == 85) ? 3 : -1;
            if (at >= 0)
                ring[static_cast<size_t>(at)] = p;
        }
        ASSERT_TRUE(tin.SetBoundary(ring));
    }
    void MakeCurrent(VzDbTIN* tin) { ASSERT_TRUE(view_->SetCurrentTin(tin, true)); }

    // The next message box: recorded, answered with `answer`.
    void ExpectBox(intptr_t answer = IDOK) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [this, answer](VzModal& m) -> intptr_t {
            boxes_.push_back(Box{m.caption, m.text, m.type});
            return answer;
        });
    }
    // The next Input box: its caption, prompt and text recorded, `typed` entered and OK (or Cancel) pressed.
    void ExpectInput(std::u16string typed, bool ok = true) {
        VzTestResponder::Expect(VzModalKind::Dialog, [this, typed, ok](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            inputs_.push_back(Box{GetWindowText(m.window), GetDlgItemText(m.window, kInputEdit), 0});
            TestType(m.window, kInputEdit, typed);
            TestClick(m.window, ok ? IDOK : IDCANCEL);
            return 0;
        });
    }
    // The next file dialog answered with `path` (empty: cancelled).
    void ExpectFile(std::u16string path) {
        VzTestResponder::Expect(VzModalKind::FileDialog, [this, path](VzModal& m) -> intptr_t {
            files_.push_back(*m.file);
            if (path.empty())
                return 0;
            m.file->path = path;
            return 1;
        });
    }
    bool Run(int32_t id, int32_t param = 0) {
        vzWndExeCommand(h_, id, param);
        ProcessPendingEvents();
        return VzTestResponder::Pending() == 0;
    }
    std::u16string Text(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }
    std::u16string PathText(const fs::path& p) { return FromUtf8(p.string()); }
    std::vector<VzDbTIN*> Tins() {
        std::vector<VzDbTIN*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (e->type == kEntTypeTin && !(e->flags & kEntErased))
                out.push_back(static_cast<VzDbTIN*>(e));
        return out;
    }

    std::vector<Box> boxes_;
    std::vector<Box> inputs_;
    std::vector<VzFileDialogRequest> files_;
    fs::path folder_;
};

// ---- errors ------------------------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, EveryOperationWithoutACurrentTinSaysSoAndChangesNothing) {
    const int32_t commands[] = {305, 310, 311, 313, 315, 318, 320, 321};
    for (int32_t id : commands) {
        boxes_.clear();
        ExpectBox();
        ASSERT_TRUE(Run(id)) << id;
        ASSERT_EQ(boxes_.size(), 1u) << id;
        EXPECT_EQ(boxes_[0].text, u"TIN object is not selected") << id;
        EXPECT_EQ(boxes_[0].type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR)) << id;
    }
    // Zoom, point types, saving and the triangulation have nothing to work on and stay silent.
    for (int32_t id : {306, 319, 322, 323, 325})
        EXPECT_TRUE(Run(id)) << id;
    EXPECT_EQ(drawing_->changed, 0);
}

TEST_F(TinViewOpsTest, ATinWithoutPointsOrTrianglesOrBoundaryIsRefusedWithItsReason) {
    VzDbTIN* empty = AddGridTin(2);
    while (!empty->points.IsEmpty())
        empty->DeletePoint(static_cast<CTinPoint*>(empty->points.GetFirst()));
    MakeCurrent(empty);
    struct Case {
        int32_t id;
        int32_t param;
        const char16_t* text;
    };
    const Case noPoints[] = {{305, 0, u"There are no TIN points"}, {306, 0, u"There are no TIN points"},
                             {310, 0, u"There are no TIN points"}, {315, 0, u"There are no TIN points"},
                             {325, 0, u"There are no TIN points"}, {311, 0, u"There are no TIN triangles"},
                             {320, 0, u"There are no TIN triangles"}, {321, 0, u"There are no TIN triangles"},
                             {313, 0, u"Boundary is not defined"}, {318, 0, u"Boundary is not defined"}};
    for (const Case& c : noPoints) {
        boxes_.clear();
        ExpectBox();
        ASSERT_TRUE(Run(c.id, c.param)) << c.id;
        ASSERT_EQ(boxes_.size(), 1u) << c.id;
        EXPECT_EQ(boxes_[0].text, c.text) << c.id;
    }
    // Deleting all triangles silently (parameter 1) has nothing to say.
    EXPECT_TRUE(Run(311, 1));
    // The triangulation without a boundary: its own caption.
    boxes_.clear();
    ExpectBox();
    ASSERT_TRUE(Run(319));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, u"Triangulation");
    EXPECT_EQ(boxes_[0].text, u"Boundary is not defined");
    // The context menu's bounded deletes say the same.
    for (int32_t item : {32175, 32179}) {
        boxes_.clear();
        ExpectBox();
        view_->OnContextMenuCommand(item);
        ASSERT_EQ(boxes_.size(), 1u) << item;
        EXPECT_EQ(boxes_[0].text, u"Boundary is not defined") << item;
    }
    EXPECT_EQ(drawing_->changed, 0);
}

// ---- boundary, triangulation, deletes ------------------------------------------------------------------------

TEST_F(TinViewOpsTest, AutoBoundaryThenTriangulationMakesEveryTriangleOfTheGrid) {
    ASSERT_NE(vzEventSetProc(VZ_EVENT_TIN, &RecordTinEvent, 0, nullptr), nullptr);
    VzDbTIN* tin = AddGridTin(6);
    MakeCurrent(tin);
    // The box shows the search distance kept with the TIN; 0 is no limit.
    ExpectInput(u"0");
    ASSERT_TRUE(Run(315));
    ASSERT_EQ(inputs_.size(), 1u);
    EXPECT_EQ(inputs_[0].caption, u"Automatic boundary");
    EXPECT_EQ(inputs_[0].text, u"0");
    ASSERT_TRUE(tin->HasBoundary());
    EXPECT_EQ(g_tinEvents.size(), 1u);
    EXPECT_EQ(drawing_->changed, 1);

    ExpectBox();
    ASSERT_TRUE(Run(319, 0));
    // Any triangulation of n points with h on the outline (the 20 of the grid's edge) has 2n - h - 2
    // triangles, when it covers the whole outline.
    const size_t expected = 2 * 36 - 20 - 2;
    EXPECT_EQ(tin->triangles.Count(), expected);
    ASSERT_EQ(boxes_.size(), 1u);
    const std::u16string& report = boxes_[0].text;
    EXPECT_EQ(report.rfind(u"Triangulation is complete\nPoints: ", 0), 0u) << ToUtf8(report);
    EXPECT_NE(report.find(u"\nTriangles: " + FromUtf8(std::to_string(expected)) + u"\nElapsed time: 0 min  "),
              std::u16string::npos)
        << ToUtf8(report);
    // The triangles are numbered from 0.
    EXPECT_EQ(tin->nextTriangleNumber, expected);

    // The boundary removed: the host hears of it again.
    ASSERT_TRUE(Run(318));
    EXPECT_FALSE(tin->HasBoundary());
    EXPECT_EQ(g_tinEvents.size(), 2u);
}

TEST_F(TinViewOpsTest, ACancelledOrNegativeSearchDistanceBuildsNoBoundary) {
    VzDbTIN* tin = AddGridTin(4);
    MakeCurrent(tin);
    ExpectInput(u"5", false);
    ASSERT_TRUE(Run(315));
    ExpectInput(u"-2");
    ASSERT_TRUE(Run(315));
    EXPECT_FALSE(tin->HasBoundary());
    EXPECT_EQ(tin->boundarySearchDistance, 0.0);
    EXPECT_EQ(drawing_->changed, 0);
}

TEST_F(TinViewOpsTest, DeletingAllTrianglesAsksAndKeepsThemOnNo) {
    VzDbTIN* tin = AddGridTin(4);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    const size_t made = tin->triangles.Count();
    ASSERT_GT(made, 0u);
    MakeCurrent(tin);
    ExpectBox(IDNO);
    ASSERT_TRUE(Run(311, 0));
    EXPECT_EQ(boxes_.at(0).text, u"Are you sure to delete ALL triangles?");
    EXPECT_EQ(tin->triangles.Count(), made);
    // The context menu's item asks too; Yes deletes them.
    ExpectBox(IDYES);
    view_->OnContextMenuCommand(32177);
    EXPECT_EQ(tin->triangles.Count(), 0u);
    EXPECT_EQ(tin->nextTriangleNumber, 0u);
    EXPECT_EQ(drawing_->changed, 1);
}

TEST_F(TinViewOpsTest, BoundedDeletesRemoveWhatLiesInsideAndReportTheCount) {
    VzDbTIN* tin = AddGridTin(5);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    MakeCurrent(tin);
    const size_t triangles = tin->triangles.Count();
    // Triangles: every one has its centroid inside the corners' rectangle.
    ExpectBox(IDYES);
    ExpectBox();
    ASSERT_TRUE(Run(313));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, u"Are you sure to delete bounded triangles?");
    EXPECT_EQ(boxes_[1].caption, u"Delete triangles by boundary");
    EXPECT_EQ(boxes_[1].text, u"Number of deleted triangles: " + FromUtf8(std::to_string(triangles)));
    EXPECT_TRUE(tin->triangles.IsEmpty());
    // Points: the 9 strictly inside go (the 16 on the outline stay); No keeps them.
    boxes_.clear();
    ExpectBox(IDNO);
    view_->OnContextMenuCommand(32175);
    EXPECT_EQ(tin->points.Count(), 25u);
    ExpectBox(IDYES);
    ExpectBox();
    view_->OnContextMenuCommand(32175);
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[2].caption, u"Delete points by boundary");
    EXPECT_EQ(boxes_[2].text, u"Number of deleted points: 9");
    EXPECT_EQ(tin->points.Count(), 16u);
}

TEST_F(TinViewOpsTest, DuplicatePointsUseTheLastToleranceWhenANegativeOneIsTyped) {
    VzDbTIN* tin = AddGridTin(3);
    tin->AddPoint(20.05, 10.05, 7);   // within 0.1 of the corner (20, 10)
    tin->AddPoint(95.5, 47.5, 3);     // 0.5 from the centre: kept with 0.1
    MakeCurrent(tin);
    // The box proposes 0.1 (5 decimals, trailing zeros trimmed); -1 keeps 0.1.
    ExpectInput(u"-1");
    ExpectBox();
    ASSERT_TRUE(Run(310));
    ASSERT_EQ(inputs_.size(), 1u);
    EXPECT_EQ(inputs_[0].caption, u"Delete duplicate points");
    EXPECT_EQ(inputs_[0].text, u"0.1");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, u"1 duplicate points have been deleted");
    EXPECT_EQ(tin->points.Count(), 10u);
    EXPECT_DOUBLE_EQ(VzWindow::TinOps().dupTolerance, 0.1);
    // A tolerance of 1 takes the point 0.5 away and is kept for the next time.
    ExpectInput(u"1");
    ExpectBox();
    ASSERT_TRUE(Run(310));
    EXPECT_EQ(boxes_.at(1).text, u"1 duplicate points have been deleted");
    EXPECT_DOUBLE_EQ(VzWindow::TinOps().dupTolerance, 1.0);
    ExpectInput(u"1");
    ExpectBox();
    ASSERT_TRUE(Run(310));
    EXPECT_EQ(inputs_.at(2).text, u"1");
    EXPECT_EQ(boxes_.at(2).text, u"No duplicate points");
    // Cancelled: nothing at all.
    ExpectInput(u"50", false);
    ASSERT_TRUE(Run(310));
    EXPECT_EQ(tin->points.Count(), 9u);
}

// ---- step by step --------------------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, StepKeysAdvanceTenHundredAndThousandAndEscKeepsWhatWasMade) {
    VzDbTIN* tin = AddGridTin(28);  // 784 points, 1,458 triangles
    SetCornerBoundary(*tin);
    MakeCurrent(tin);
    ASSERT_TRUE(view_->EditMode());
    ExpectBox();
    ASSERT_TRUE(Run(319, 1));
    Refocus();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, Text(u"TIN_TRISTEPINFO"));
    ASSERT_TRUE(tin->InStepMode());
    EXPECT_FALSE(view_->EditMode());
    const size_t total = tin->stepFaces.size();
    ASSERT_GT(total, 1110u);

    TestKey(Wnd(), VK_NEXT);
    EXPECT_EQ(tin->stepNext, 10u);
    // The menu's triangulation while the construction runs: refused, the construction goes on.
    view_->OnContextMenuCommand(32185);
    EXPECT_TRUE(tin->InStepMode());
    EXPECT_EQ(tin->stepNext, 10u);
    Refocus();
    TestKey(Wnd(), VK_PRIOR, 0, MK_SHIFT);
    EXPECT_EQ(tin->stepNext, 110u);
    TestKey(Wnd(), VK_NEXT, 0, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(tin->stepNext, 1110u);
    // Other keys are taken and do nothing; the drawing's own keys wait.
    TestKey(Wnd(), 'A', u'a');
    EXPECT_EQ(tin->stepNext, 1110u);
    // Space: steps until the new triangle's point is in view (the whole grid is).
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_EQ(tin->stepNext, 1111u);

    ExpectBox();
    TestKey(Wnd(), VK_ESCAPE);
    EXPECT_EQ(boxes_.at(1).text, u"Triangulation has been cancelled");
    EXPECT_FALSE(tin->InStepMode());
    EXPECT_EQ(tin->triangles.Count(), 1111u);
    EXPECT_EQ(tin->nextTriangleNumber, 1111u);
    EXPECT_TRUE(view_->EditMode());
    EXPECT_EQ(drawing_->changed, 0) << "a cancelled construction leaves the drawing as saved";
}

TEST_F(TinViewOpsTest, StepKeysToTheEndFinishTheTriangulation) {
    VzDbTIN* tin = AddGridTin(6);
    SetCornerBoundary(*tin);
    MakeCurrent(tin);
    ExpectBox();
    ASSERT_TRUE(Run(319, 1));
    Refocus();
    const size_t total = tin->stepFaces.size();
    TestKey(Wnd(), VK_NEXT, 0, MK_SHIFT | MK_CONTROL);
    EXPECT_FALSE(tin->InStepMode());
    EXPECT_EQ(tin->triangles.Count(), total);
    EXPECT_EQ(tin->triangles.Count(), 2u * 36 - 20 - 2);
    EXPECT_EQ(drawing_->changed, 1);
    // Keys are the view's again.
    EXPECT_FALSE(view_->TinStepKey(VK_NEXT, false, false) && tin->InStepMode());
}

TEST_F(TinViewOpsTest, StepKeysFillAConcaveBoundaryExactlyAsOneGoDoes) {
    // A U-shaped boundary over a grid of step 5 (points on its edges and in line with its corners) and
    // random points, in two identical surfaces: one triangulated step by step through the keys, the other in
    // one go by the menu.
    const std::vector<std::pair<double, double>> ring = {{20, 10}, {170, 10}, {170, 85}, {125, 85},
                                                         {125, 35}, {65, 35}, {65, 85}, {20, 85}};
    auto build = [&] {
        auto* tin = static_cast<VzDbTIN*>(NewEntityOfType(ms_, kEntTypeTin));
        if (!tin->GetDefaultPtype())
            tin->AddDefaultPtype();
        std::vector<CTinPoint*> boundary(ring.size());
        for (int i = 0; i <= 32; ++i)
            for (int j = 0; j <= 18; ++j) {
                const double x = 15 + 5 * i, y = 5 + 5 * j;
                CTinPoint* p = tin->AddPoint(x, y, x / 10);
                for (size_t k = 0; k < ring.size(); ++k)
                    if (ring[k] == std::make_pair(x, y))
                        boundary[k] = p;
            }
        uint64_t state = 7;
        for (int i = 0; i < 150; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double x = 15 + 160.0 * static_cast<double>(state >> 40) / 16777216.0;
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double y = 5 + 90.0 * static_cast<double>(state >> 40) / 16777216.0;
            tin->AddPoint(x, y, x / 10);
        }
        EXPECT_TRUE(tin->SetBoundary(boundary));
        tin->Update();
        return tin;
    };
    VzDbTIN* steps = build();
    // Large enough to see the front, and in French, for the screenshot.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    ASSERT_TRUE(vzWndZoomRect(h_, 10, 0, 180, 95));

    MakeCurrent(steps);
    ExpectBox();
    ASSERT_TRUE(Run(319, 1));
    Refocus();
    ASSERT_TRUE(steps->InStepMode());
    TestKey(Wnd(), VK_NEXT, 0, MK_SHIFT);
    EXPECT_EQ(steps->stepNext, 100u);
    ProcessPendingEvents();
    SaveScreenshot(Wnd(), "tin_step_front_view");
    for (int i = 0; i < 10 && steps->InStepMode(); ++i)
        TestKey(Wnd(), VK_NEXT, 0, MK_SHIFT | MK_CONTROL);
    ASSERT_FALSE(steps->InStepMode());

    VzDbTIN* once = build();
    MakeCurrent(once);
    ExpectBox();
    ASSERT_TRUE(Run(319));
    // The same triangles, each counter-clockwise.
    auto cornersOf = [](const VzDbTIN* tin) {
        std::multiset<std::array<std::pair<double, double>, 3>> out;
        for (auto* o = tin->triangles.GetFirst(); o; o = o->GetNextItem()) {
            const auto* t = static_cast<const CTinTrian*>(o);
            EXPECT_GT((t->p2->x - t->p1->x) * (t->p3->y - t->p1->y) - (t->p2->y - t->p1->y) * (t->p3->x - t->p1->x), 0);
            std::array<std::pair<double, double>, 3> k{{{t->p1->x, t->p1->y}, {t->p2->x, t->p2->y}, {t->p3->x, t->p3->y}}};
            std::sort(k.begin(), k.end());
            out.insert(k);
        }
        return out;
    };
    const auto made = cornersOf(steps);
    EXPECT_TRUE(made == cornersOf(once));
    CoverCase cover;
    for (const auto& [x, y] : ring)
        cover.ring.insert(cover.ring.end(), {x, y});
    for (const auto& k : made)
        for (const auto& [x, y] : k)
            cover.triangles.insert(cover.triangles.end(), {x, y});
    // Checked by shapely: the triangles cover the boundary's polygon exactly, without overlapping.
    const std::vector<CoverResult> r = RunCoverCheck({cover});
    ASSERT_EQ(r.size(), 1u) << "the cover check (python3-shapely) failed";
    EXPECT_TRUE(r[0].validRing);
    EXPECT_DOUBLE_EQ(r[0].ringArea, 150 * 75 - 60 * 50);
    EXPECT_LE(r[0].difference, 1e-9 * r[0].ringArea);
    EXPECT_NEAR(r[0].sum, r[0].ringArea, 1e-9 * r[0].ringArea);
    SetDefaultTexts();
}

// ---- contours and colour fill ----------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, ContoursOfThePlaneLieOnTheirLevels) {
    VzDbTIN* tin = AddGridTin(5);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    MakeCurrent(tin);
    g_dialogs.confirm = false;
    ASSERT_TRUE(Run(320));
    EXPECT_TRUE(tin->isolines.IsEmpty());
    EXPECT_EQ(drawing_->changed, 0);

    g_dialogs.confirm = true;
    g_dialogs.isoStep = 2.5;
    ASSERT_TRUE(Run(320));
    ASSERT_FALSE(tin->isolines.IsEmpty());
    EXPECT_EQ(drawing_->changed, 1);
    // On z = x / 10 every contour is the vertical line x = 10 z: levels 2.5, 5, 7.5 ... strictly inside 2..17.
    std::vector<double> levels;
    for (auto* o = tin->isolines.GetFirst(); o; o = o->GetNextItem()) {
        auto* line = static_cast<CItemPline*>(o);
        const CGeVertex* first = line->First();
        ASSERT_NE(first, nullptr);
        for (const CGeVertex* v = first; v; v = v->Next())
            EXPECT_NEAR(v->x, first->x, 1e-9);
        levels.push_back(first->x / 10.0);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
                 levels.end());
    EXPECT_EQ(levels, (std::vector<double>{2.5, 5, 7.5, 10, 12.5, 15}));
}

TEST_F(TinViewOpsTest, ColourFillRendersTheRasterKeepsItBesideTheDrawingAndCellSizeZeroRemovesIt) {
    VzDbTIN* tin = AddGridTin(6);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    tin->Update();
    MakeCurrent(tin);
    g_dialogs.fillStep = 1.0;
    g_dialogs.fillCell = 0.5;
    ASSERT_TRUE(Run(321));
    ASSERT_TRUE(tin->HasFillRaster());
    // 150 x 75 drawing units at 0.5 a pixel.
    EXPECT_EQ(tin->fillRaster.width, 300u);
    EXPECT_EQ(tin->fillRaster.height, 150u);
    EXPECT_TRUE(tin->show[kTinShowFill]);
    ASSERT_TRUE(tin->GetProp(kPropTinHasFill));
    EXPECT_EQ(drawing_->changed, 1);
    // A picture to look at: the view larger, the point labels off.
    tin->show[kTinShowPointNames] = tin->show[kTinShowPointNumbers] = tin->show[kTinShowPointZ] = false;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    ASSERT_TRUE(vzWndZoomRect(h_, 15, 5, 175, 90));
    view_->Redraw();
    ProcessPendingEvents();
    SaveScreenshot(Wnd(), "tin_colour_fill");

    // Saved with the drawing: the raster goes into <title>_TIN<id>.bri and comes back with it.
    const fs::path file = folder_ / "Site.vzd";
    ASSERT_TRUE(drawing_->SaveFile(PathText(file), nullptr, 0, nullptr, nullptr));
    const fs::path bri = folder_ / ("Site_TIN" + std::to_string(tin->GetId()) + ".bri");
    EXPECT_TRUE(fs::exists(bri)) << bri;
    VzDrawing again;
    ASSERT_TRUE(again.LoadFile(PathText(file), nullptr, nullptr, false));
    VzDbTIN* read = nullptr;
    for (VzDbEntity* e = again.ModelSpace()->FirstEntity(); e; e = again.ModelSpace()->NextEntity(e))
        if (e->type == kEntTypeTin)
            read = static_cast<VzDbTIN*>(e);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->HasFillRaster());
    EXPECT_EQ(read->fillRaster.width, 300u);
    EXPECT_DOUBLE_EQ(read->fillZStep, 1.0);
    EXPECT_DOUBLE_EQ(read->fillCellSize, 0.5);
    // Moved, the raster follows; turned, it no longer fits and goes (its file with the next save).
    const double originX = read->fillRaster.originX;
    read->Move(CGePoint{5, 0});
    EXPECT_DOUBLE_EQ(read->fillRaster.originX, originX + 5);
    EXPECT_TRUE(read->fillRasterChanged);
    read->Rotate(CGePoint{0, 0}, 0.1);
    EXPECT_FALSE(read->HasFillRaster());

    // The export with a cell size of 0 only removes the fill.
    const size_t triangles = tin->triangles.Count();
    EXPECT_EQ(vzTIN_ColorFill(tin, 0, 0, nullptr), 1);
    EXPECT_FALSE(tin->HasFillRaster());
    EXPECT_EQ(tin->triangles.Count(), triangles);
    // Saved again, the drawing comes back without the fill.
    ASSERT_TRUE(drawing_->SaveFile(PathText(file), nullptr, 0, nullptr, nullptr));
    VzDrawing third;
    ASSERT_TRUE(third.LoadFile(PathText(file), nullptr, nullptr, false));
    for (VzDbEntity* e = third.ModelSpace()->FirstEntity(); e; e = third.ModelSpace()->NextEntity(e))
        if (e->type == kEntTypeTin)
            EXPECT_FALSE(static_cast<VzDbTIN*>(e)->HasFillRaster());
    // Without a view, or with a cell size above a hundredth of the smaller side, nothing is made (a fill
    // through the view runs as the command's did, without the dialog: one render is enough for this test).
    EXPECT_EQ(vzTIN_ColorFill(tin, 1.0, 0.5, nullptr), 0);
    EXPECT_EQ(vzTIN_ColorFill(tin, 1.0, 5.0, h_), 0);
    EXPECT_FALSE(tin->HasFillRaster());
}

TEST_F(TinViewOpsTest, ExportsRunTheViewOperationsWithoutBoxes) {
    VzDbTIN* tin = AddGridTin(5);
    EXPECT_EQ(vzTIN_Bnd(tin, -1.0, h_), 0);
    EXPECT_EQ(vzTIN_Bnd(tin, 0.0, h_), 1);
    EXPECT_TRUE(tin->HasBoundary());
    EXPECT_EQ(vzTIN_Triangulate(tin, h_), 1);
    EXPECT_EQ(tin->triangles.Count(), 2u * 25 - 16 - 2);
    EXPECT_EQ(vzTIN_Isolines(tin, 2.5, 11, h_), 0);
    EXPECT_GT(vzTIN_Isolines(tin, 2.5, 4, h_), 0);
    EXPECT_EQ(tin->majorEvery, 4u);
    EXPECT_EQ(vzTIN_Isolines(tin, 0.0, 4, h_), 0);
    EXPECT_TRUE(tin->isolines.IsEmpty());
    EXPECT_EQ(ms_->currentTin, nullptr);
    // The colour fill through the view, without its dialog: the values given are the fill's.
    tin->Update();
    EXPECT_EQ(vzTIN_ColorFill(tin, 2.0, 0.5, h_), 1);
    EXPECT_TRUE(tin->HasFillRaster());
    EXPECT_DOUBLE_EQ(tin->fillZStep, 2.0);
    EXPECT_DOUBLE_EQ(tin->fillRaster.ownerValue, 2.0);
    EXPECT_EQ(ms_->currentTin, nullptr) << "the export's current TIN is for the call only";
}

// ---- files -----------------------------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, SavedTinAndPointsFilesLoadBackAsNewTinsEqualToTheFirst) {
    VzDbTIN* tin = AddGridTin(4);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    MakeCurrent(tin);
    const fs::path tinFile = folder_ / "surface.TIN";  // the extension in any case
    const fs::path csvFile = folder_ / "points.csv";
    ExpectFile(PathText(tinFile));
    ExpectBox();
    ASSERT_TRUE(Run(322));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, u"The file\n" + PathText(tinFile) + u"\nhas been successfully written");
    EXPECT_TRUE(files_.at(0).save);
    EXPECT_EQ(files_[0].defaultExt, u"tin");
    ExpectFile(PathText(csvFile));
    ExpectBox();
    ASSERT_TRUE(Run(322));
    // A folder that does not exist: the error box, no file.
    const fs::path nowhere = folder_ / "missing" / "surface.tin";
    ExpectFile(PathText(nowhere));
    ExpectBox();
    ASSERT_TRUE(Run(322));
    EXPECT_EQ(boxes_.at(2).text, u"Error to write the file\n" + PathText(nowhere));
    EXPECT_EQ(boxes_[2].type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
    // Another extension writes nothing and says nothing; a cancelled dialog neither.
    ExpectFile(PathText(folder_ / "surface.txt"));
    ASSERT_TRUE(Run(322));
    EXPECT_FALSE(fs::exists(folder_ / "surface.txt"));
    ExpectFile(u"");
    ASSERT_TRUE(Run(323));

    // Loading: the dialog starts in the folder of the last one.
    ExpectFile(PathText(tinFile));
    ASSERT_TRUE(Run(301));
    EXPECT_EQ(files_.back().folder.rfind(PathText(folder_), 0), 0u);
    ExpectFile(PathText(csvFile));
    ASSERT_TRUE(Run(302));
    const std::vector<VzDbTIN*> tins = Tins();
    ASSERT_EQ(tins.size(), 3u);
    for (VzDbTIN* loaded : {tins[1], tins[2]}) {
        ASSERT_EQ(loaded->points.Count(), tin->points.Count());
        auto* a = tin->points.GetFirst();
        for (auto* b = loaded->points.GetFirst(); a && b; a = a->GetNextItem(), b = b->GetNextItem()) {
            const auto* p = static_cast<CTinPoint*>(a);
            const auto* q = static_cast<CTinPoint*>(b);
            EXPECT_DOUBLE_EQ(p->x, q->x);
            EXPECT_DOUBLE_EQ(p->y, q->y);
            EXPECT_DOUBLE_EQ(p->z, q->z);
        }
    }
    EXPECT_EQ(tins[1]->triangles.Count(), tin->triangles.Count()) << "the .tin file keeps the triangles";
    EXPECT_TRUE(tins[2]->triangles.IsEmpty()) << "a points file holds points only";
    EXPECT_EQ(drawing_->changed, 1);

    // Only inside the boundary: the 12 points of the outline stay out of a points file of strict insides.
    ASSERT_TRUE(view_->SetCurrentTin(tin, true));
    const fs::path inner = folder_ / "inner.csv";
    ExpectFile(PathText(inner));
    ExpectBox();
    ASSERT_TRUE(Run(323));
    EXPECT_TRUE(fs::exists(inner));
}

// Each TIN file dialog cancelled leaves the error code "User cancelled operation" for the host; the same
// command with a file chosen does not.
TEST_F(TinViewOpsTest, ACancelledTinFileDialogSetsTheCancelledErrorCode) {
    VzDbTIN* tin = AddGridTin(3);
    const fs::path saved = folder_ / "grid.tin";
    ASSERT_TRUE(tin->Save(PathText(saved), false));
    MakeCurrent(tin);
    for (const int32_t id : {301, 302, 322, 323}) {
        SCOPED_TRACE(id);
        ExpectFile(u"");
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(vzGetErrorCode(), 3);
    }
    ExpectFile(PathText(saved));
    ASSERT_TRUE(Run(301));
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(Tins().size(), 2u);
}

TEST_F(TinViewOpsTest, ADamagedTinFileAddsNothing) {
    const fs::path bad = folder_ / "bad.tin";
    { std::FILE* f = std::fopen(bad.string().c_str(), "wb"); std::fputs("not a surface", f); std::fclose(f); }
    ExpectFile(PathText(bad));
    ASSERT_TRUE(Run(301));
    EXPECT_TRUE(Tins().empty());
    // A points file without a point: said so, nothing added.
    const fs::path empty = folder_ / "empty.csv";
    { std::FILE* f = std::fopen(empty.string().c_str(), "wb"); std::fputs("no,numbers\n", f); std::fclose(f); }
    ExpectFile(PathText(empty));
    ExpectBox();
    ASSERT_TRUE(Run(302));
    EXPECT_EQ(boxes_.at(0).text, u"Can not read points from the file");
    EXPECT_TRUE(Tins().empty());
    EXPECT_EQ(drawing_->changed, 0);
}

// ---- zoom, removal, properties ---------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, ZoomShowsTheTinWithATwoPercentMarginAndCommand304RemovesIt) {
    VzDbTIN* tin = AddGridTin(3);
    MakeCurrent(tin);
    ASSERT_TRUE(vzWndZoomRect(h_, -1000, -1000, 1000, 1000));
    ASSERT_TRUE(Run(325));
    const VzDRect v = view_->Visible().Ordered();
    // The 150 x 75 box with 2 % more each way fits the 2:1 view exactly.
    EXPECT_NEAR(v.x0, 95 - 75 * 1.02, 0.5);
    EXPECT_NEAR(v.x1, 95 + 75 * 1.02, 0.5);
    EXPECT_LE(v.y0, 10.0);
    EXPECT_GE(v.y1, 85.0);
    ASSERT_TRUE(Run(304));
    EXPECT_TRUE(Tins().empty());
    EXPECT_EQ(ms_->currentTin, nullptr);
}

TEST_F(TinViewOpsTest, PropertiesAndPointTypesMarkTheDrawingOnlyWhenConfirmed) {
    VzDbTIN* tin = AddGridTin(3);
    MakeCurrent(tin);
    g_dialogs.confirm = false;
    ASSERT_TRUE(Run(305));
    view_->OnContextMenuCommand(32171);
    EXPECT_EQ(g_dialogs.calls, 2);
    EXPECT_EQ(drawing_->changed, 0);
    g_dialogs.confirm = true;
    view_->OnContextMenuCommand(32170);
    EXPECT_EQ(drawing_->changed, 1);
}

// ---- what the user sees ----------------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, TheBoxesSpeakFrenchAndTheProgressWindowShowsItsThreeLines) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    VzDbTIN* tin = AddGridTin(3);
    MakeCurrent(tin);
    ExpectBox();
    ASSERT_TRUE(Run(319));
    EXPECT_EQ(boxes_.at(0).caption, u"Triangulation");
    EXPECT_EQ(boxes_.at(0).text, u"La limite n'est pas définie");
    ExpectInput(u"", false);
    ASSERT_TRUE(Run(310));
    EXPECT_EQ(inputs_.at(0).caption, u"Supprimer les points en double");
    // The triangulation's report as the user reads it.
    SetCornerBoundary(*tin);
    VzTestResponder::Expect(VzModalKind::MessageBox, [this](VzModal& m) -> intptr_t {
        boxes_.push_back(Box{m.caption, m.text, m.type});
        ProcessPendingEvents();
        SaveScreenshot(m.window, "tin_triangulation_report");
        return IDOK;
    });
    ASSERT_TRUE(Run(319));
    EXPECT_EQ(boxes_.at(1).text.rfind(u"La triangulation est terminée\nPoints : 9\nTriangles : 8\nTemps écoulé : 0 min  ", 0), 0u)
        << ToUtf8(boxes_.at(1).text);

    ASSERT_NE(view_->TinUi(), nullptr);
    // The triangulation's progress window as it shows while a large surface is made.
    VzProgressWnd progress;
    ASSERT_TRUE(progress.Open(view_->Window(), 300, Text(u"TIN_TRIANG")));
    progress.SetLines(FillTinConversions(Text(u"TIN_POINTS"), {u"1250"}),
                      FillTinConversions(Text(u"TIN_TRIANGLES"), {u"2400"}), TinElapsedText(63000, false));
    EXPECT_EQ(progress.Line(0), u"Points : 1250");
    EXPECT_EQ(progress.Line(2), u"Temps écoulé : 1 min  03 s");
    ProcessPendingEvents();
    SaveScreenshot(progress.Window(), "tin_progress_window");
    progress.Close();
    SetDefaultTexts();
}

// ---- the host hears of every TIN command ---------------------------------------------------------------------

namespace {
std::vector<std::pair<int32_t, int32_t>> g_tinCommandsRun;
void RecordTinCommand(void* event) {
    const auto* r = static_cast<const VzEventRecord*>(event);
    g_tinCommandsRun.emplace_back(r->ints[0], r->ints[1]);
}
}  // namespace

TEST_F(TinViewOpsTest, TheHostHearsOfEveryTinCommandAndTheLeftOnesAreOnlyThat) {
    g_tinCommandsRun.clear();
    ASSERT_NE(vzEventSetProc(VZ_EVENT_EXECMD, &RecordTinCommand, 0, nullptr), nullptr);
    VzDbTIN* tin = AddGridTin(3);
    MakeCurrent(tin);
    for (int32_t id : {309, 324, 326, 327})
        ASSERT_TRUE(Run(id, 7)) << id;
    ASSERT_TRUE(Run(325, 0));
    const std::vector<std::pair<int32_t, int32_t>> expected{{309, 7}, {324, 7}, {326, 7}, {327, 7}, {325, 0}};
    EXPECT_EQ(g_tinCommandsRun, expected);
    EXPECT_EQ(drawing_->changed, 0);
    EXPECT_EQ(Tins().size(), 1u);
    // The words of the commands that have one find them.
    EXPECT_NE(view_->FindCommandById(304), nullptr);
}

TEST_F(TinViewOpsTest, ContextMenuItemsRunTheOperationsOfTheCurrentTin) {
    VzDbTIN* tin = AddGridTin(4);
    MakeCurrent(tin);
    ExpectInput(u"0");
    view_->OnContextMenuCommand(32181);  // Auto Boundary...
    ASSERT_TRUE(tin->HasBoundary());
    ExpectBox();
    view_->OnContextMenuCommand(32185);  // Triangulate, with its report
    EXPECT_EQ(tin->triangles.Count(), 2u * 16 - 12 - 2);
    EXPECT_EQ(boxes_.at(0).text.rfind(u"Triangulation is complete", 0), 0u);
    g_dialogs.isoStep = 5;
    view_->OnContextMenuCommand(32186);  // Generate Contours...
    EXPECT_FALSE(tin->isolines.IsEmpty());
    view_->OnContextMenuCommand(32184);  // Remove Boundary
    EXPECT_FALSE(tin->HasBoundary());
    ExpectFile(u"");
    view_->OnContextMenuCommand(32188);  // Save to TIN file..., cancelled
    EXPECT_EQ(files_.at(0).filter, Text(u"TIN_FILTER_SAVE"));
}

// ---- progress --------------------------------------------------------------------------------------------------

namespace {

// Boxes that record what the operations show and press Cancel when told to.
class RecordingTinUi final : public VzTinUi {
public:
    bool InputText(VzWindow&, std::u16string_view, std::u16string_view, std::u16string& text, int) override {
        text = typed;
        return true;
    }
    bool OpenProgressWindow(VzWindow&, int width, std::u16string_view caption) override {
        opened.push_back(std::u16string(caption) + u" " + FromUtf8(std::to_string(width)));
        return true;
    }
    void SetProgressLines(std::u16string_view a, std::u16string_view b, std::u16string_view c) override {
        lines.push_back({std::u16string(a), std::u16string(b), std::u16string(c)});
    }
    bool PollProgressCancel() override { return ++polls > cancelAfter; }
    void CloseProgressWindow() override { ++closed; }
    bool OpenProgressBox(VzWindow&, int width, int height, std::u16string_view caption, std::u16string_view text) override {
        opened.push_back(std::u16string(caption) + u" " + FromUtf8(std::to_string(width) + "x" + std::to_string(height)) +
                         u" " + std::u16string(text));
        return true;
    }
    void SetProgressBoxRange(int64_t low, int64_t high) override { ranges.emplace_back(low, high); }
    void StepProgressBox() override { ++steps; }
    void CloseProgressBox() override { ++closed; }

    std::u16string typed = u"0.1";
    int cancelAfter = 1 << 30;
    int polls = 0, closed = 0, steps = 0;
    std::vector<std::u16string> opened;
    std::vector<std::array<std::u16string, 3>> lines;
    std::vector<std::pair<int64_t, int64_t>> ranges;
};

// A clock that moves 300 ms at every look, so that every progress report is shown.
uint64_t g_fakeMs = 0;
uint64_t FakeClock() { return g_fakeMs += 300; }

}  // namespace

class TinProgressTest : public TinViewOpsTest {
protected:
    void SetUp() override {
        TinViewOpsTest::SetUp();
        g_fakeMs = 0;
        VzWindow::TinOps().clock = &FakeClock;
        VzWindow::TinOps().ui = &ui_;
    }
    RecordingTinUi ui_;
};

TEST_F(TinProgressTest, TheBoundaryShowsItsPointsAndCancelMakesItFail) {
    VzDbTIN* tin = AddGridTin(5);
    MakeCurrent(tin);
    ASSERT_TRUE(view_->TinBoundaryAuto(false));
    EXPECT_EQ(ui_.opened, (std::vector<std::u16string>{u"Building boundary... 300"}));
    ASSERT_FALSE(ui_.lines.empty());
    EXPECT_EQ(ui_.lines.back()[0], u"");
    EXPECT_EQ(ui_.lines.back()[1], u"Points: " + FromUtf8(std::to_string(tin->boundaryCount)));
    EXPECT_EQ(ui_.lines[0][2], u"Elapsed time: 0 min  00 sec");
    EXPECT_EQ(ui_.closed, 1);

    // Cancel pressed while the third point is reported: no boundary, said so.
    tin->DropBoundary();
    ui_.cancelAfter = ui_.polls + 2;
    ExpectBox();
    EXPECT_FALSE(view_->TinBoundaryAuto(false));
    EXPECT_EQ(boxes_.at(0).text, u"Can not build boundary");
    EXPECT_FALSE(tin->HasBoundary());
    EXPECT_EQ(ui_.closed, 2);
}

TEST_F(TinProgressTest, ContourProgressShowsTheLevelAndCancelDoesNotStopIt) {
    VzDbTIN* tin = AddGridTin(5);
    SetCornerBoundary(*tin);
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    MakeCurrent(tin);
    ASSERT_TRUE(tin->SetIsolineStep(2.5));
    ui_.cancelAfter = 0;
    EXPECT_GT(view_->TinIsolines(false), 0u);
    EXPECT_EQ(ui_.opened.at(0), u"Generating contours 300");
    EXPECT_EQ(ui_.lines.at(0)[0], u"Z value: 0.000");
    EXPECT_EQ(ui_.lines.at(0)[1], u"Isolines: 0");
    EXPECT_FALSE(tin->isolines.IsEmpty());
}

TEST_F(TinProgressTest, DuplicatePointsStepTheProgressBoxOverEveryPoint) {
    VzDbTIN* tin = AddGridTin(4);
    MakeCurrent(tin);
    ExpectBox();
    view_->TinDeleteDupPoints();
    EXPECT_EQ(ui_.opened, (std::vector<std::u16string>{u"TIN 370x110 Deleting duplicate points..."}));
    EXPECT_EQ(ui_.ranges, (std::vector<std::pair<int64_t, int64_t>>{{1, 16}}));
    EXPECT_GT(ui_.steps, 0);
    EXPECT_EQ(ui_.closed, 1);
    EXPECT_EQ(boxes_.at(0).text, u"No duplicate points");
}

TEST_F(TinProgressTest, ATriangulationCancelledFromItsProgressStillReportsWithNoTriangles) {
    // 65,536 points: the triangulation reports once, after its 65,535th point.
    VzDbTIN* tin = AddGridTin(256);
    SetCornerBoundary(*tin);
    MakeCurrent(tin);
    ui_.cancelAfter = 0;
    ExpectBox();
    EXPECT_FALSE(view_->TinTriangulate(0, true));
    EXPECT_TRUE(tin->triangles.IsEmpty());
    EXPECT_EQ(ui_.opened.at(0), u"Triangulation 300");
    EXPECT_EQ(ui_.closed, 1);
    EXPECT_EQ(boxes_.at(0).text.rfind(u"Triangulation is complete\nPoints: 65536\nTriangles: 0\n", 0), 0u)
        << ToUtf8(boxes_.at(0).text);
    EXPECT_EQ(drawing_->changed, 0);
}

TEST_F(TinProgressTest, TheDuplicatePointsExportShowsTheViewsProgressBox) {
    VzDbTIN* tin = AddGridTin(3);
    tin->AddPoint(20.01, 10.01, 0);
    EXPECT_EQ(vzTIN_PntDelDup(tin, 0.1, h_), 1);
    EXPECT_EQ(ui_.opened.size(), 1u);
    EXPECT_EQ(vzTIN_PntDelDup(tin, 0.1, nullptr), 0);
    EXPECT_EQ(ui_.opened.size(), 1u) << "without a view no box";
    EXPECT_EQ(tin->points.Count(), 9u);
}

// ---- undo ------------------------------------------------------------------------------------------------------

TEST_F(TinViewOpsTest, EveryOperationIsOneUndoStepThatGivesTheSurfaceBackAndRedoAgain) {
    VzDbTIN* tin = AddGridTin(5);
    tin->AddPoint(20.05, 10.05, 2);  // a duplicate of the corner for the duplicate points
    MakeCurrent(tin);
    VzUndoList& undo = drawing_->undo;
    ASSERT_TRUE(undo.IsRecording());
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"duplicate points", [&] { ExpectInput(u"0.1"); ExpectBox(); ASSERT_TRUE(Run(310)); }},
        {"auto boundary", [&] { ExpectInput(u"0"); ASSERT_TRUE(Run(315)); }},
        {"triangulation", [&] { ExpectBox(); ASSERT_TRUE(Run(319)); }},
        {"contours", [&] { ASSERT_TRUE(Run(320)); }},
        {"all triangles, silently", [&] { ASSERT_TRUE(Run(311, 1)); }},
        {"step by step", [&] {
             ExpectBox();
             ASSERT_TRUE(Run(319, 1));
             Refocus();
             TestKey(Wnd(), VK_NEXT, 0, MK_SHIFT | MK_CONTROL);
             ASSERT_FALSE(tin->InStepMode());
         }},
        {"bounded triangles", [&] { ExpectBox(IDYES); ExpectBox(); ASSERT_TRUE(Run(313)); }},
        {"bounded points", [&] { ExpectBox(IDYES); ExpectBox(); view_->OnContextMenuCommand(32175); }},
        {"boundary removed", [&] { ASSERT_TRUE(Run(318)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(ms_->currentTin, tin);
        const std::vector<uint8_t> before = tin->TakeGeometrySnapshot();
        step.run();
        const std::vector<uint8_t> after = tin->TakeGeometrySnapshot();
        ASSERT_NE(before, after);
        ASSERT_TRUE(undo.Undo(ms_));
        EXPECT_EQ(tin->TakeGeometrySnapshot(), before);
        ASSERT_TRUE(undo.Redo(ms_));
        EXPECT_EQ(tin->TakeGeometrySnapshot(), after);
        MakeCurrent(tin);
    }
    // Removing the TIN (304) is undone too.
    ASSERT_TRUE(Run(304));
    EXPECT_TRUE(Tins().empty());
    ASSERT_TRUE(undo.Undo(ms_));
    ASSERT_EQ(Tins().size(), 1u);
    EXPECT_EQ(Tins()[0], tin);
}
