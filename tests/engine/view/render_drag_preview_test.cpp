// The selection drawn where a move, turn, scaling or mirroring would put it (every entity given back
// exactly, nothing recorded or announced), and the vertex numbers of the one selected entity.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/layer.h"
#include "api/vizenta.h"
#include "database/selection_settings.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/face.h"
#include "database/entity_create.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/text/text.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_drag_preview_test {

// COLORREF holds blue, green and red from the high byte down, so 0x00FFFF is yellow. The preview
// pen has to differ from the background, because the tests find what was drawn by counting exact
// colour matches.
constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kPreviewPen = 0x00FFFF;
constexpr int kSize = 200;

void SavePicture(const VzBitmap& picture, const std::string& name) {
    // With the variable unset nothing is written, and no check depends on the saved file.
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
}

// A window-less view that lets the tests call its selection drawing.
class PreviewView : public VzWindow {
public:
    using VzWindow::DrawSelectedEntities;
    using VzWindow::DrawVertexNumbers;
};

// The event callback is a plain function pointer with no access to the fixture, so its count lives
// at namespace scope. SetUp sets it back to zero before each test.
int g_propertyEvents = 0;
void CountEvent(void*) { ++g_propertyEvents; }

// A 200 x 200 picture at one unit a pixel around (100, 100), of the model space of its own drawing.
class DragPreviewTest : public ::testing::Test {
protected:
    // The selection settings are shared by the whole process, so they are reset before the view is
    // built. A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a view
    // that could not be shown.
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.SetBackgroundColor(kBack);
        g_propertyEvents = 0;
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    // Starts a new bitmap filled with the background. Preview and Numbers only add to the picture,
    // so a test calls this first whenever earlier pixels must not be counted.
    void Blank() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
    }
    // Draws the selection into the current picture with the preview pen, then puts the old pen
    // back before the device context goes out of scope.
    void Preview(const VzPreviewXform& t) {
        VzDC dc(picture_);
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, kPreviewPen});
        view_.DrawSelectedEntities(dc, t);
        dc.SelectPen(old);
    }
    void Numbers() {
        VzDC dc(picture_);
        view_.DrawVertexNumbers(dc);
    }
    // Takes picture pixels, with y running down. Drawing coordinates have to go through
    // DrawingToPixel first.
    COLORREF At(int x, int y) {
        VzDC dc(picture_);
        return dc.GetPixel(x, y);
    }
    // Pixels of the colour inside the pixel rectangle.
    int CountIn(int x0, int y0, int x1, int y1, COLORREF color) {
        VzDC dc(picture_);
        // Both corners belong to the rectangle, so the whole picture is 0, 0 to kSize - 1, kSize -
        // 1. Each comparison adds 1 for an exact match and 0 otherwise.
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += dc.GetPixel(x, y) == color;
        return n;
    }
    // Members are destroyed in reverse order, so the view goes before the drawing whose block it
    // shows.
    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    PreviewView view_;
    VzBitmap picture_;
};

// What one entity looked like before any preview. Extents, size and flags are kept beside the
// geometry bytes so that each is compared on its own.
struct Kept {
    VzDbEntity* entity;
    std::vector<uint8_t> geometry;
    CGeLine extents;
    double size;
    uint32_t flags;
};

TEST_F(DragPreviewTest, EveryKindOfTransformLeavesEveryEntityExactlyAsItWas) {
    std::vector<VzDbEntity*> all;
    all.push_back(model_->AddLine({20, 20}, {60, 40}));
    all.push_back(model_->AddCircle({100, 100}, 15));
    all.push_back(model_->AddArc({60, 120}, 20, 0.3, 2.0));
    all.push_back(model_->AddEllipse({140, 60}, 25, 10, 0.4, 0, 2 * std::numbers::pi));
    all.push_back(model_->AddText(u"Wall", {30, 160}, 12, 0.2));
    all.push_back(model_->AddRect({150, 150}, 30, 20, 0.5, 3, 0));
    VzDbPolyline* pline = model_->AddPolyline(0, false, nullptr);
    pline->AddVertex({10, 80}, 0.5);
    pline->AddVertex({40, 95});
    pline->AddVertex({70, 70});
    all.push_back(pline);
    VzDbMline* mline = model_->AddMline(0, false);
    mline->AddVertex({110, 20});
    mline->AddVertex({180, 30});
    all.push_back(mline);
    VzDbBezier* curve = model_->NewBezier();
    curve->AddVertex({20, 190}, 0, 0, 10, 0.5);
    curve->AddVertex({90, 185}, 10, 2.0, 0, 0);
    all.push_back(curve);
    VzDbRPlan* plan = model_->NewRPlan();
    plan->AddVertex({120, 100});
    plan->AddVertex({160, 110}, 20);
    plan->AddVertex({190, 180});
    all.push_back(plan);
    std::vector<Kept> kept;
    for (VzDbEntity* e : all) {
        ASSERT_NE(e, nullptr);
        // Runs before the values are kept, so anything it recalculates is already in them and
        // cannot show up later as a difference.
        e->Update();
        ASSERT_TRUE(model_->SelectEntity(e, true));
        kept.push_back({e, e->TakeGeometrySnapshot(), e->extents, e->extentsSize, e->flags});
    }
    // The group is open before the records are counted and stays open through all the previews, so
    // a record added by one of them would change the count compared at the end.
    drawing_.undo.BeginGroup();
    const size_t records = drawing_.undo.Records().Count();
    // Registered only after the entities are built and selected, so the set-up cannot add to the
    // event count.
    ASSERT_NE(vzEventSetProc(VZ_EVENT_ENTPROP, &CountEvent, 0, nullptr), nullptr);

    struct Case {
        const char* name;
        VzPreviewXform t;
    };
    // The kind decides which fields matter: an offset for 1, a base point with an angle for 2 or a
    // factor for 3, and two points for 4. Fields not set here keep their defaults.
    VzPreviewXform move, turn, scale, mirror, none;
    move.kind = 1, move.dx = 12.5, move.dy = -7.25;
    // Turning by 0.7 and then by -0.7 would generally leave rounding differences in the last bits.
    // The exact comparisons below would report them, so a nearly restored entity does not pass.
    turn.kind = 2, turn.baseX = 90, turn.baseY = 80, turn.angle = 0.7;
    scale.kind = 3, scale.baseX = 90, scale.baseY = 80, scale.factor = 0.6;
    mirror.kind = 4, mirror.baseX = 0, mirror.baseY = 0, mirror.secondX = 200, mirror.secondY = 190;
    // Matches none of the four kinds above. The selection must still be drawn, since the pixel
    // count below applies to this case too.
    none.kind = 9;
    for (const Case& c : {Case{"move", move}, Case{"rotate", turn}, Case{"scale", scale}, Case{"mirror", mirror},
                          Case{"unknown kind", none}}) {
        SCOPED_TRACE(c.name);
        Blank();
        Preview(c.t);
        // Shows that the preview really drew something. Without this, a preview that did nothing
        // would pass every comparison that follows.
        EXPECT_GT(CountIn(0, 0, kSize - 1, kSize - 1, kPreviewPen), 200);
        for (const Kept& k : kept) {
            SCOPED_TRACE(k.entity->type);
            EXPECT_EQ(k.entity->TakeGeometrySnapshot(), k.geometry);
            EXPECT_EQ(k.entity->extents.x1, k.extents.x1);
            EXPECT_EQ(k.entity->extents.y1, k.extents.y1);
            EXPECT_EQ(k.entity->extents.x2, k.extents.x2);
            EXPECT_EQ(k.entity->extents.y2, k.extents.y2);
            EXPECT_EQ(k.entity->extentsSize, k.size);
            EXPECT_EQ(k.entity->flags, k.flags);
        }
        if (c.t.kind == 1)
            SavePicture(picture_, "drag_preview_move");
    }
    EXPECT_EQ(drawing_.undo.Records().Count(), records);
    EXPECT_EQ(g_propertyEvents, 0);
    // A block left quiet by a preview would keep later changes from being recorded.
    EXPECT_FALSE(model_->NoNotify);
    drawing_.undo.EndGroup();
}

TEST_F(DragPreviewTest, TheRubberBandMovesUnlockedHiddenEntitiesAndLeavesLockedOnesOut) {
    VzDbLine* free = model_->AddLine({20, 50}, {80, 50});
    VzDbLine* hidden = model_->AddLine({20, 70}, {80, 70});
    VzDbLine* locked = model_->AddLine({20, 90}, {80, 90});
    VzDbLayer* layer = drawing_.Layers().Add(u"Locked", 0xFFFFFF, nullptr, -3);
    ASSERT_NE(layer, nullptr);
    locked->SetLayer(layer);
    layer->SetLocked(true);
    hidden->flags |= kEntHidden;
    for (VzDbLine* l : {free, hidden, locked}) {
        l->Update();
        // Hidden and locked lines must be accepted into the selection, otherwise the checks below
        // would say nothing about how the preview treats them.
        ASSERT_TRUE(model_->SelectEntity(l, true));
    }
    VzPreviewXform t;
    t.kind = 1, t.dx = 0, t.dy = -30;  // 30 pixels down on the picture
    Blank();
    Preview(t);
    // Turns a drawing y into a picture row and allows one row either side: y 20 gives rows 178 to
    // 180. Columns 30 to 70 lie well inside the lines, which run from 20 to 80, so a count above
    // 30 needs most of a line.
    const auto row = [&](double y) { return CountIn(30, kSize - int(y) - 1 - 1, 70, kSize - int(y) - 1 + 1, kPreviewPen); };
    EXPECT_GT(row(20), 30);  // the free line, moved
    EXPECT_GT(row(40), 30);  // the hidden one too
    EXPECT_EQ(row(60), 0);   // the locked one does not follow
    // Nothing may be drawn at the starting positions, which also rules out the locked line being
    // drawn in place.
    EXPECT_EQ(row(50) + row(70) + row(90), 0);
}

TEST_F(DragPreviewTest, VertexNumbersOfOneLineAndNoneForTwo) {
    VzDbLine* line = model_->AddLine({40, 100}, {160, 100});
    line->Update();
    ASSERT_TRUE(model_->SelectEntity(line, true));
    const COLORREF numbers = COLORREF(EngineSelSettings().gripColorFill);
    const int s = EngineSelSettings().gripSize;
    Blank();
    Numbers();
    const VzPixelPoint p0 = view_.DrawingToPixel(40, 100), p1 = view_.DrawingToPixel(160, 100);
    // Each label starts s + 4 pixels right of its grip, its baseline s + 4 pixels above it.
    EXPECT_GT(CountIn(p0.x + s + 4, p0.y - s - 20, p0.x + s + 14, p0.y - s - 4, numbers), 3);
    EXPECT_GT(CountIn(p1.x + s + 4, p1.y - s - 20, p1.x + s + 14, p1.y - s - 4, numbers), 3);
    // Both ends share one row, so p0 serves for both. The area starts one pixel below the labels'
    // baseline and runs to the bottom of the picture, so no grip may be painted in this colour
    // either.
    EXPECT_EQ(CountIn(0, p0.y - s - 3, kSize - 1, kSize - 1, numbers), 0);
    // Numbers off: nothing.
    EngineSelSettings().gripNumbers = false;
    Blank();
    Numbers();
    EXPECT_EQ(CountIn(0, 0, kSize - 1, kSize - 1, numbers), 0);
    // Switched on again so that the empty picture for two lines comes from the selection and not
    // from this setting.
    EngineSelSettings().gripNumbers = true;
    // Two selected: nothing.
    VzDbLine* other = model_->AddLine({40, 40}, {160, 40});
    other->Update();
    ASSERT_TRUE(model_->SelectEntity(other, true));
    Blank();
    Numbers();
    EXPECT_EQ(CountIn(0, 0, kSize - 1, kSize - 1, numbers), 0);
}

TEST_F(DragPreviewTest, PolylineLabelsSkipCrowdedVerticesAndMarkTheCurrentOne) {
    VzDbPolyline* pline = model_->AddPolyline(0, false, nullptr);
    // Vertices 1 and 2 lie within 11 pixels of vertex 0; vertex 3 is 5 pixels from 2 but 15 from 0.
    for (const CGePoint& p : {CGePoint{30, 60}, CGePoint{35, 60}, CGePoint{40, 60}, CGePoint{45, 60},
                              CGePoint{100, 140}, CGePoint{170, 60}})
        pline->AddVertex(p);
    pline->Update();
    // Vertex 4 at (100, 140) stands far from the others, so the pixels of its mark can be tested
    // without a neighbour's label in the way.
    pline->current = pline->GetVertex(4);
    ASSERT_TRUE(model_->SelectEntity(pline, true));
    const COLORREF numbers = COLORREF(EngineSelSettings().gripColorFill);
    const int s = EngineSelSettings().gripSize;
    EngineSelSettings().gripNumbers = true;
    {
        // The polyline itself under its numbers, for the picture.
        Blank();
        // The inner block ends this device context before Numbers opens its own on the same
        // bitmap.
        VzDC dc(picture_);
        dc.SelectPen(VzPen{PS_SOLID, 1, 0xC0C0C0});
        VzPreviewXform still;
        view_.DrawSelectedEntities(dc, still);
    }
    Numbers();
    SavePicture(picture_, "polyline_vertex_numbers");
    // The box is only 5 pixels wide. The label of vertex 3 starts 15 pixels to the right of vertex
    // 0's, so it cannot be counted as vertex 0's.
    const auto labelAt = [&](double x, double y) {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return CountIn(p.x + s + 4, p.y - s - 14, p.x + s + 8, p.y - s - 4, numbers);
    };
    EXPECT_GT(labelAt(30, 60), 0);
    EXPECT_GT(labelAt(100, 140), 0);
    EXPECT_GT(labelAt(170, 60), 0);
    // Vertex 3 (45, 60) is 15 pixels from vertex 0, the last one labelled: it gets "3".
    EXPECT_GT(labelAt(45, 60), 0);
    // The current vertex's square: m = s + 2 around its pixel.
    const VzPixelPoint c = view_.DrawingToPixel(100, 140);
    const int m = s + 2;
    EXPECT_EQ(At(c.x - m, c.y), numbers);
    EXPECT_EQ(At(c.x + m, c.y), numbers);
    EXPECT_EQ(At(c.x, c.y - m), numbers);
    // The centre stays free of the colour, so the mark is an outline and not a filled square.
    EXPECT_NE(At(c.x, c.y), numbers);
    // Numbers off: the mark stays, the labels go.
    EngineSelSettings().gripNumbers = false;
    Blank();
    Numbers();
    EXPECT_EQ(At(c.x - m, c.y), numbers);
    EXPECT_EQ(labelAt(170, 60), 0);
    // A grip size of -2: a one-pixel mark.
    EngineSelSettings().gripSize = -2;
    Blank();
    Numbers();
    // With s = -2, m = s + 2 is 0, so the square shrinks to the vertex's own pixel. Labels are
    // still off, so nothing else can add to the count of 1 in the surrounding 7 by 7 pixels.
    EXPECT_EQ(At(c.x, c.y), numbers);
    EXPECT_EQ(CountIn(c.x - 3, c.y - 3, c.x + 3, c.y + 3, numbers), 1);
}

TEST_F(DragPreviewTest, RoadPlansAreLabelledAtEveryVertexInViewEvenCrowded) {
    VzDbRPlan* plan = model_->NewRPlan();
    // Neighbours 4 pixels apart would be too crowded for polyline labels. The view spans x 0 to
    // 200, which leaves the vertex at 250 outside.
    for (const CGePoint& p : {CGePoint{60, 100}, CGePoint{64, 100}, CGePoint{68, 100}, CGePoint{250, 100}})
        plan->AddVertex(p);
    plan->Update();
    ASSERT_TRUE(model_->SelectEntity(plan, true));
    model_->selection.BuildGrips(true);  // frame mode does not matter to road plans
    const COLORREF numbers = COLORREF(EngineSelSettings().gripColorFill);
    const int s = EngineSelSettings().gripSize;
    Blank();
    Numbers();
    // Three labels overlap a little right of the vertices; the fourth vertex lies outside the view.
    const VzPixelPoint p = view_.DrawingToPixel(60, 100);
    // The labels start 0, 4 and 8 pixels along from the first one, so a box 21 pixels wide takes
    // in the start of all three.
    const int near = CountIn(p.x + s + 4, p.y - s - 14, p.x + s + 24, p.y - s - 4, numbers);
    EXPECT_GT(near, 10);
    EXPECT_EQ(CountIn(0, 0, kSize - 1, p.y - s - 16, numbers), 0);
}

// The corners of one selected 3D face are numbered 0 to 2 (three corners) or 0 to 3, each label placed as a
// line's.
TEST_F(DragPreviewTest, VertexNumbersOfAFacesCorners) {
    const COLORREF numbers = COLORREF(EngineSelSettings().gripColorFill);
    const int s = EngineSelSettings().gripSize;
    EngineSelSettings().gripNumbers = true;
    for (int count : {3, 4}) {
        SCOPED_TRACE(count);
        // Removes the face of the previous pass, so exactly one entity is selected when the
        // numbers are drawn.
        model_->DestroyAllEntities();
        auto* face = static_cast<VzDbFace*>(NewEntityOfType(model_, kEntTypeFace));
        ASSERT_NE(face, nullptr);
        // The heights differ on purpose of the test data, but the labels are looked for by x and y
        // alone. With a count of 3 the last corner is not part of the face.
        const VzFaceCorner corners[4] = {{40, 40, 0}, {160, 40, 5}, {160, 160, 10}, {40, 160, 0}};
        ASSERT_TRUE(face->SetCorners(corners, count));
        face->Update();
        ASSERT_TRUE(model_->SelectEntity(face, true));
        Blank();
        Numbers();
        const auto labelAt = [&](double x, double y) {
            const VzPixelPoint p = view_.DrawingToPixel(x, y);
            return CountIn(p.x + s + 4, p.y - s - 16, p.x + s + 14, p.y - s - 4, numbers);
        };
        EXPECT_GT(labelAt(40, 40), 3);
        EXPECT_GT(labelAt(160, 40), 3);
        EXPECT_GT(labelAt(160, 160), 3);
        // Covers both passes: with three corners the fourth place must stay without a label, and
        // with four it must have one.
        EXPECT_EQ(labelAt(40, 160) > 3, count == 4);
    }
    EngineSelSettings().gripNumbers = false;
}

}  // namespace render_drag_preview_test
