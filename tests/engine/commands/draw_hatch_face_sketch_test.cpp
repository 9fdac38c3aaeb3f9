// The 3D face, sketch and hatch commands driven as a user drives them: corners clicked and typed, strokes
// dragged, the Hatch dialog answered through its controls. The geometry left in the drawing is checked
// against values worked out here from the points given (the hatched areas by shapely when the system's
// python has it), each command run is one undo step that gives back the drawing before it, and Esc half-way
// leaves nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/filling.h"
#include "entities/linear/line.h"
#include "dialogs/fill_style_dialog.h"
#include "dialogs/filling_styles_dialog.h"
#include "dialogs/hatch_dialogs.h"
#include "foundation/lang_table.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "test_paths.h"
#include "draw_commands_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/circle.h"
#include "entities/linear/face.h"
#include "entities/linear/polyline.h"
#include "foundation/utf_convert.h"
#include "service/engine_globals.h"

namespace draw_hatch_face_sketch_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kHatchId = 233, kFaceId = 238, kSketchId = 240;

struct Pt {
    double x, y;
};

// The area of a simple polygon (shoelace formula).
double ShoelaceArea(const std::vector<Pt>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// The area of the polygons by shapely, the ones after the first being holes of the first: a negative value
// when no python with shapely is there.
double ShapelyArea(const std::vector<std::vector<Pt>>& rings) {
    std::string script = "from shapely.geometry import Polygon\nrings = [";
    for (const auto& ring : rings) {
        script += "[";
        for (const Pt& p : ring)
            script += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        script += "],";
    }
    script += "]\nprint(repr(Polygon(rings[0], rings[1:]).area))\n";
    const std::optional<std::string> out = RunSystemPython(script);
    if (!out || out->empty())
        return -1.0;
    return std::stod(*out);
}

class DrawHatchFaceSketchTest : public DrawCommandTest {
public:
    // The scripts of the case tables drive the view through these.
    using CommandViewTest::Click;
    using CommandViewTest::Type;

protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        // Clicks land where they are clicked: no object snap, no grips.
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));
        EngineSelSettings().enableGrips = false;
        HatchDialogsState().Reset();
        savedPatternFile_ = EngineGlobals().defaultHatchPatternFile;
        patternFile_ = std::filesystem::temp_directory_path() / ("vz_hatch_cmd_" + std::to_string(::getpid()) + ".pat");
        std::ofstream(patternFile_) << "; test patterns\n*LINES,Horizontal lines\n0, 0,0, 0,2\n"
                                    << "*GRID,Grid\n0, 0,0, 0,4\n90, 0,0, 0,4\n";
        EngineGlobals().defaultHatchPatternFile = FromUtf8(patternFile_.string());
    }
    void TearDown() override {
        EngineGlobals().defaultHatchPatternFile = savedPatternFile_;
        HatchDialogsState().Reset();
        std::filesystem::remove(patternFile_);
        DrawCommandTest::TearDown();
    }

    std::vector<VzDbFace*> Faces() const { return Entities<VzDbFace>(kEntTypeFace); }
    std::vector<VzDbPolyline*> Polylines() const { return Entities<VzDbPolyline>(kEntTypePolyline); }
    std::vector<VzDbHatch*> Hatches() const { return Entities<VzDbHatch>(kEntTypeHatch); }

    std::vector<uint8_t> Saved() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size > 0)
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        return bytes;
    }
    static void ExpectCorner(const VzDbFace* f, int i, Pt p) {
        EXPECT_DOUBLE_EQ(f->Corner(i).x, p.x) << "corner " << i;
        EXPECT_DOUBLE_EQ(f->Corner(i).y, p.y) << "corner " << i;
        EXPECT_EQ(f->Corner(i).z, 0.0) << "corner " << i;
    }
    // A press at a drawing point, moves through the pixels given (relative to the press, in pixels) with the
    // button held, and the release at the last one.
    void Drag(double x, double y, const std::vector<std::pair<int, int>>& pixelSteps, bool release = true) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        VzPixelPoint at = p;
        for (const auto& [dx, dy] : pixelSteps) {
            at = VzPixelPoint{p.x + dx, p.y + dy};
            TestMouse(Wnd(), WM_MOUSEMOVE, at.x, at.y, MK_LBUTTON);
        }
        if (release)
            TestMouse(Wnd(), WM_LBUTTONUP, at.x, at.y);
    }
    // The next Hatch dialog runs `act`, then ends with `end` when still open.
    static void AnswerHatchDialog(std::function<void(HWND)> act, int end = IDOK) {
        VzTestResponder::Expect(VzModalKind::Dialog, [act, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kHatchDialogId);
            act(m.window);
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
    }
    // The list position of a pattern entry in the dialog's sorted list.
    static int EntryIndex(HWND dialog, std::u16string_view entry) {
        return int(SendDlgItemMessage(dialog, hatch_dialog_ids::kPatternCombo, CB_FINDSTRINGEXACT, uintptr_t(-1),
                                      reinterpret_cast<intptr_t>(std::u16string(entry).c_str())));
    }
    void SelectAll(std::initializer_list<VzDbEntity*> entities) {
        for (VzDbEntity* e : entities) {
            ASSERT_NE(e, nullptr);
            e->Update();
            ms_->selection.Select(e, true);
        }
        ms_->Update();
    }
    VzDbPolyline* ClosedPolyline(const std::vector<Pt>& points) {
        VzDbPolyline* p = AddPolylineToBlock(ms_, 0, false, nullptr);
        for (const Pt& q : points)
            p->AddVertex(CGePoint{q.x, q.y}, 0.0, 0.0, 0.0);
        p->SetClosed(true);
        p->Update();
        return p;
    }

    std::filesystem::path patternFile_;
    std::u16string savedPatternFile_;
};

// ---- FACE -----------------------------------------------------------------------------------------------

TEST_F(DrawHatchFaceSketchTest, FacesOfThreeAndFourCornersClickedAndTyped) {
    struct Case {
        const char* name;
        int32_t param;
        std::function<void(DrawHatchFaceSketchTest&)> input;
        std::vector<Pt> corners;
    };
    const std::vector<Case> cases = {
        {"three clicked", 1, [](auto& t) { t.Click(10, 10); t.Click(50, 12); t.Click(30, 60); }, {{10, 10}, {50, 12}, {30, 60}}},
        {"three typed, relative", 1, [](auto& t) { t.Type(u"20,20"); t.Type(u"@30,0"); t.Type(u"@0,25.5"); },
         {{20, 20}, {50, 20}, {50, 45.5}}},
        {"four clicked", 2, [](auto& t) { t.Click(10, 10); t.Click(90, 10); t.Click(90, 70); t.Click(10, 70); },
         {{10, 10}, {90, 10}, {90, 70}, {10, 70}}},
        {"four, polar typed", 2,
         [](auto& t) { t.Type(u"100,50"); t.Type(u"@10<0"); t.Type(u"@10<90"); t.Type(u"100,60"); },
         {{100, 50}, {110, 50}, {110, 60}, {100, 60}}},
    };
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Faces().size();
        EXPECT_TRUE(RunCommand(kFaceId, [&] { c.input(*this); }, c.param));
        ASSERT_EQ(Faces().size(), before + 1);
        const VzDbFace* f = Faces().back();
        ASSERT_EQ(f->CornerCount(), int(c.corners.size()));
        for (size_t i = 0; i < c.corners.size(); ++i)
            ExpectCorner(f, int(i), c.corners[i]);
        // A three-corner face repeats its third corner as the fourth.
        ExpectCorner(f, 3, c.corners[c.corners.size() == 3 ? 2 : 3]);
        EXPECT_EQ(f->HiddenEdges(), 0);
        EXPECT_EQ(HiddenCount(), 0u);
        double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
        for (const Pt& p : c.corners) {
            xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
        }
        EXPECT_DOUBLE_EQ(f->extents.x1, xmin);
        EXPECT_DOUBLE_EQ(f->extents.x2, xmax);
        EXPECT_DOUBLE_EQ(f->extents.y1, ymin);
        EXPECT_DOUBLE_EQ(f->extents.y2, ymax);
    }
}

TEST_F(DrawHatchFaceSketchTest, FacesFollowOneAnotherOneUndoStepEachAndEscLeavesNothing) {
    const std::vector<uint8_t> empty = Saved();
    const uint64_t idsBefore = drawing_->nextId;
    std::u16string shown, readout;
    EXPECT_FALSE(RunCommand(kFaceId, [&] {
        shown = view_->CommandPrompt();
        Click(10, 10);
        Click(40, 10);
        Click(25, 40);  // the first face
        Click(60, 10);
        Click(90, 10);
        MoveTo(75, 35);
        readout = view_->CursorText();
        Click(75, 40);  // the second
        Click(120, 10);
        Click(150, 10);  // two corners of a third, then Esc
        MoveTo(140, 50);
        Escape();
    }, 1));
    EXPECT_NE(shown.find(u"3D Face (3 points)"), std::u16string::npos) << draw_commands_fixture::Narrow(shown);
    EXPECT_EQ(readout, u"3: 75.0, 35.0");
    ASSERT_EQ(Faces().size(), 2u);
    ExpectCorner(Faces()[1], 0, {60, 10});
    ExpectCorner(Faces()[1], 2, {75, 40});
    EXPECT_EQ(drawing_->nextId, idsBefore + 2);
    EXPECT_EQ(HiddenCount(), 0u);
    const std::vector<uint8_t> two = Saved();
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(Saved(), empty);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Saved(), two);
}

TEST_F(DrawHatchFaceSketchTest, FaceModeFromThePopupRestartsAtTheFirstCorner) {
    std::vector<VzMenuItem> items;
    std::u16string prompt;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kFaceId, [&] {
        Click(10, 10);
        Click(50, 10);
        AnswerPopup(4, &items);
        RightClick(100, 90);
        prompt = view_->CommandPrompt();
        // The corners are asked for anew: four of them.
        Click(20, 20);
        Click(60, 20);
        Click(60, 50);
        EXPECT_TRUE(Faces().empty());
        Click(20, 50);
    }, 1));
    EXPECT_EQ(Ids(items), (std::vector<int>{3, 4, -1, 1}));
    EXPECT_EQ(Ticked(items), (std::vector<int>{3}));
    EXPECT_NE(prompt.find(u"3D Face (4 points)"), std::u16string::npos);
    ASSERT_EQ(Faces().size(), 1u);
    EXPECT_EQ(Faces()[0]->CornerCount(), 4);
    ExpectCorner(Faces()[0], 0, {20, 20});
    ExpectCorner(Faces()[0], 3, {20, 50});
    // The mode stays for the next run, and Exit from the popup ends it with nothing made.
    EXPECT_TRUE(RunCommand(kFaceId, [&] {
        AnswerPopup(1, &items);
        RightClick(100, 90);
    }));
    EXPECT_EQ(Ticked(items), (std::vector<int>{4}));
    EXPECT_EQ(Faces().size(), 1u);
}

TEST_F(DrawHatchFaceSketchTest, FaceSurvivesTheFileAndThreeCornersComeBackAsThree) {
    SetOneShot(true);
    RunCommand(kFaceId, [&] { Click(10, 10); Click(40, 10); Click(25, 40); }, 1);
    RunCommand(kFaceId, [&] { Click(50, 10); Click(80, 10); Click(80, 40); Click(50, 40); }, 2);
    ASSERT_EQ(Faces().size(), 2u);
    Faces()[1]->SetHiddenEdges(5);
    const std::vector<uint8_t> bytes = Saved();
    VzDrawing copy;
    ASSERT_TRUE(copy.LoadFromMemory(bytes.data(), bytes.size()));
    std::vector<const VzDbFace*> read;
    for (VzDbEntity* e = copy.ModelSpace()->FirstEntity(); e; e = copy.ModelSpace()->NextEntity(e))
        if (e->type == kEntTypeFace)
            read.push_back(static_cast<const VzDbFace*>(e));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->CornerCount(), 3);
    EXPECT_EQ(read[1]->CornerCount(), 4);
    EXPECT_EQ(read[1]->HiddenEdges(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[1]->Corner(i), Faces()[1]->Corner(i));
}

// ---- SKETCH ---------------------------------------------------------------------------------------------

TEST_F(DrawHatchFaceSketchTest, SketchStrokesBecomePolylinesSampledEveryTwoPixels) {
    const std::vector<uint8_t> empty = Saved();
    EXPECT_FALSE(RunCommand(kSketchId, [&] {
        EXPECT_EQ(view_->CommandPrompt(), u" Sketch ");
        // One pixel at a time: a point every second pixel.
        Drag(20, 50, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {5, 3}});
        // A click without moving: no stroke.
        Click(100, 50);
        // A second stroke; then one dropped by Esc while the button is still down.
        Drag(100, 20, {{10, 0}, {10, -10}});
        Drag(150, 20, {{10, 0}, {20, 0}}, false);
        Escape();
    }));
    const std::vector<VzDbPolyline*> strokes = Polylines();
    ASSERT_EQ(strokes.size(), 2u);
    // At one unit per pixel (y up): the press, then the moves that left the last point by two pixels.
    const std::vector<Pt> first = {{20, 50}, {22, 50}, {24, 50}, {25, 47}};
    ASSERT_EQ(size_t(strokes[0]->VertexCount()), first.size());
    size_t i = 0;
    for (VzVertex* v = strokes[0]->FirstVertex(); v; v = v->Next(), ++i) {
        EXPECT_DOUBLE_EQ(v->x, first[i].x) << i;
        EXPECT_DOUBLE_EQ(v->y, first[i].y) << i;
    }
    EXPECT_EQ(strokes[1]->VertexCount(), 3);
    EXPECT_FALSE(strokes[0]->IsClosed());
    EXPECT_EQ(HiddenCount(), 0u);
    // One undo step per stroke.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(Saved(), empty);
}

// ---- HATCH ----------------------------------------------------------------------------------------------

TEST_F(DrawHatchFaceSketchTest, HatchRefusesAnEmptySelectionAndOneWithoutClosedCurves) {
    std::u16string text;
    AnswerMessage(IDOK, &text);
    vzWndExeCommand(h_, kHatchId, 0);
    EXPECT_EQ(text, u"No selected entities");
    SelectAll({ms_->AddLine(CGePoint{0, 0}, CGePoint{10, 10}), ms_->AddLine(CGePoint{10, 10}, CGePoint{20, 0})});
    AnswerMessage(IDOK, &text);
    vzWndExeCommand(h_, kHatchId, 0);
    EXPECT_EQ(text, u"The selection don't contain valid entities");
    EXPECT_TRUE(Hatches().empty());
}

TEST_F(DrawHatchFaceSketchTest, HatchOfAPolygonWithAHoleHasShapelysAreaAndIsOneUndoStep) {
    const std::vector<Pt> outer = {{10, 10}, {90, 10}, {90, 40}, {50, 70}, {10, 40}};
    const std::vector<Pt> hole = {{30, 20}, {60, 20}, {45, 35}};
    VzDbPolyline* a = ClosedPolyline(outer);
    VzDbPolyline* b = ClosedPolyline(hole);
    SelectAll({a, b});
    const std::vector<uint8_t> before = Saved();
    std::u16string density;
    AnswerHatchDialog([&](HWND dialog) {
        using namespace hatch_dialog_ids;
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, EntryIndex(dialog, u"LINES,Horizontal lines")));
        TestType(dialog, kAngleEdit, u"30");
        TestType(dialog, kScaleEdit, u"2");
        density = GetDlgItemText(dialog, kDensityText);
    });
    vzWndExeCommand(h_, kHatchId, 0);
    ASSERT_EQ(Hatches().size(), 1u);
    VzDbHatch* h = Hatches()[0];
    // The box of the two polylines is 80 x 60; the pattern's size is 2: 80 / 2 / 2 repeats.
    EXPECT_EQ(density, u"Density = 20");
    EXPECT_EQ(h->PatternName(), u"LINES");
    EXPECT_FALSE(h->IsSolid());
    EXPECT_DOUBLE_EQ(h->GetScale(), 2.0);
    EXPECT_NEAR(h->GetAngle(), 30 * kPi / 180, 1e-12);
    EXPECT_TRUE(h->IsAssociative());
    EXPECT_EQ(h->AssociatedCount(), 2u);
    EXPECT_EQ(h->LoopCount(), 2u);
    const double expected = ShoelaceArea(outer) - ShoelaceArea(hole);
    EXPECT_NEAR(h->Area(), expected, 1e-9);
    const double shapely = ShapelyArea({outer, hole});
    if (shapely >= 0)
        EXPECT_NEAR(h->Area(), shapely, 1e-9);
    else
        ADD_FAILURE() << "no python3 with shapely (tools/install-deps.sh installs it)";
    // The lines of the pattern lie inside the area: 2 units apart at 30 degrees, scaled by 2.
    EXPECT_GT(h->Segments().size(), 5u);
    // The selection stays; one undo step gives the drawing back exactly.
    EXPECT_EQ(ms_->selection.Count(), 2u);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{2}));
    EXPECT_EQ(Saved(), before);
}

TEST_F(DrawHatchFaceSketchTest, HatchOfACircleAndALineKeepsTheRecordForTheNextRun) {
    VzDbCircle* c = ms_->AddCircle(CGePoint{50, 50}, 20);
    VzDbLine* l = ms_->AddLine(CGePoint{0, 0}, CGePoint{100, 100});
    SelectAll({c, l});
    std::u16string density;
    // Solid: angle and scale are off and the density blank; a scale of 0 keeps the hatch's own; an angle of
    // 7 radians is stored less a turn.
    AnswerHatchDialog([&](HWND dialog) {
        using namespace hatch_dialog_ids;
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, 0));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kScaleEdit)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAngleEdit)));
        EXPECT_EQ(GetDlgItemText(dialog, kDensityText), u" ");
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, EntryIndex(dialog, u"GRID,Grid")));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kScaleEdit)));
        TestType(dialog, kScaleEdit, u"0");
        EXPECT_EQ(GetDlgItemText(dialog, kDensityText), u"Density = ***");
        TestType(dialog, kAngleEdit, FromUtf8(std::to_string(7 * 180 / kPi)));
    });
    vzWndExeCommand(h_, kHatchId, 0);
    ASSERT_EQ(Hatches().size(), 1u);
    const VzDbHatch* h = Hatches()[0];
    EXPECT_EQ(h->PatternName(), u"GRID");
    EXPECT_DOUBLE_EQ(h->GetScale(), 1.0);
    EXPECT_NEAR(h->GetAngle(), 7 - 2 * kPi, 1e-4);
    // Both entities are boundaries; only the circle closes an area: a polygon inscribed in it, within a
    // thousandth of the circle's area.
    EXPECT_EQ(h->AssociatedCount(), 2u);
    EXPECT_LE(h->Area(), kPi * 400);
    EXPECT_NEAR(h->Area(), kPi * 400, kPi * 400 * 1e-3);
    // The next run offers the same pattern, angle and scale; Cancel makes nothing.
    std::u16string angle, scale;
    int chosen = -1, grid = -2;
    AnswerHatchDialog([&](HWND dialog) {
        using namespace hatch_dialog_ids;
        chosen = int(SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0));
        grid = EntryIndex(dialog, u"GRID,Grid");
        angle = GetDlgItemText(dialog, kAngleEdit);
        scale = GetDlgItemText(dialog, kScaleEdit);
    }, IDCANCEL);
    vzWndExeCommand(h_, kHatchId, 0);
    EXPECT_EQ(chosen, grid);
    EXPECT_EQ(scale, u"0");
    EXPECT_EQ(Hatches().size(), 1u);
}

TEST_F(DrawHatchFaceSketchTest, HatchWithAPatternThatCannotBeReadIsSolid) {
    SelectAll({ms_->AddCircle(CGePoint{50, 50}, 10)});
    AnswerHatchDialog([&](HWND dialog) {
        ASSERT_TRUE(TestSelect(dialog, hatch_dialog_ids::kPatternCombo, EntryIndex(dialog, u"LINES,Horizontal lines")));
        // The file goes away behind the dialog's back.
        std::filesystem::remove(patternFile_);
    });
    vzWndExeCommand(h_, kHatchId, 0);
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_TRUE(Hatches()[0]->IsSolid());
}

// ---- LFILL ----------------------------------------------------------------------------------------------

TEST_F(DrawHatchFaceSketchTest, FillStyleGoesToTheSelectedClosedEntitiesAsOneUndoStep) {
    VzDbFilling* cross = drawing_->Fillings().Add(u"Cross", kVzFillUser);
    ASSERT_NE(cross, nullptr);
    VzDbCircle* c = ms_->AddCircle(CGePoint{50, 50}, 10);
    VzDbPolyline* p = ClosedPolyline({{0, 0}, {10, 0}, {10, 10}});
    VzDbLine* l = ms_->AddLine(CGePoint{0, 0}, CGePoint{10, 10});
    SelectAll({c, p, l});
    const VzDbFilling* lineStyle = l->GetFilling();
    const std::vector<uint8_t> before = Saved();
    int offered = -1;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kFillStyleDialogId);
        offered = int(SendDlgItemMessage(m.window, fill_style_ids::kStyleList, CB_GETCURSEL, 0, 0));
        TestSelect(m.window, fill_style_ids::kStyleList, 2);
        TestClick(m.window, fill_style_ids::kApply);
        return 0;
    });
    vzWndExeCommand(h_, 515, 0);
    EXPECT_EQ(c->GetFilling(), cross);
    EXPECT_EQ(p->GetFilling(), cross);
    EXPECT_EQ(l->GetFilling(), lineStyle);  // a line takes no fill style
    EXPECT_EQ(ms_->selection.Count(), 0u);
    EXPECT_GE(offered, 0);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{3}));
    EXPECT_EQ(Saved(), before);
    // Without a selection the command manages the fill styles instead.
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kFillingStylesDialogId);
        TestClick(m.window, IDCANCEL);
        return 0;
    });
    vzWndExeCommand(h_, 515, 0);
}

// ---- pictures with the French texts ---------------------------------------------------------------------

TEST_F(DrawHatchFaceSketchTest, FrenchPromptsAndPicturesOfTheRubberBands) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    ProcessPendingEvents();
    std::u16string face, sketch;
    RunCommand(kFaceId, [&] {
        face = view_->CommandPrompt();
        Click(40, 20);
        Click(150, 25);
        Click(160, 80);
        MoveTo(50, 85);
        ProcessPendingEvents();
        SaveScreenshot(host_, "draw_face_fourth_corner_fr");
        Escape();
    }, 2);
    RunCommand(kSketchId, [&] {
        sketch = view_->CommandPrompt();
        std::vector<std::pair<int, int>> wave;
        for (int i = 1; i <= 120; ++i)
            wave.emplace_back(2 * i, int(25 * std::sin(i / 10.0)));
        Drag(30, 50, wave, false);
        ProcessPendingEvents();
        SaveScreenshot(host_, "draw_sketch_stroke_fr");
        Escape();
    });
    SetDefaultTexts();
    EXPECT_EQ(face, u" Face 3D (4 points) ");
    EXPECT_EQ(sketch, u" Esquisse ");
}

}  // namespace draw_hatch_face_sketch_test
