// The view's render pass: which entities it draws and in which colours, the host's paint event under and
// over the block, printing, and a hosted view showing its block on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/layout/viewport.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/polyline.h"
#include "hosted_view_test.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "gui_support/screenshots.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_view_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kLayerBlue = 0xFF0000;
constexpr int kSize = 200;

// A window-less view of 200 x 200 pixels at one drawing unit per pixel, centred on (100, 100), showing
// the model space of its own drawing.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        layer_ = drawing_.Layers().Add(u"Walls", kLayerBlue, nullptr, -3);
        ASSERT_NE(layer_, nullptr);
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    // Fills the picture with the background and renders the view into it.
    void Render() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
    }
    COLORREF At(double x, double y) {
        VzDC dc(picture_);
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return dc.GetPixel(p.x, p.y);
    }
    VzDbLine* Line(double y) {
        VzDbLine* line = model_->AddLine({20, y}, {180, y});
        EXPECT_NE(line, nullptr);
        line->color = kRed;
        return line;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbLayer* layer_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

TEST_F(RenderFixture, EntityFiltersAndLooks) {
    const COLORREF l1 = COLORREF(EngineSelSettings().colorLine1), l2 = COLORREF(EngineSelSettings().colorLine2);
    struct Case {
        const char* what;
        std::function<void(VzDbLine&, VzDbLayer&, VzWindow&)> set;
        std::vector<COLORREF> shown;  // the colours the middle of the line may take; kBack: not drawn
    };
    const Case cases[] = {
        {"plain line in its colour", [](VzDbLine&, VzDbLayer&, VzWindow&) {}, {kRed}},
        {"erased", [](VzDbLine& e, VzDbLayer&, VzWindow&) { e.flags |= kEntErased; }, {kBack}},
        {"hidden", [](VzDbLine& e, VzDbLayer&, VzWindow&) { e.SetHiddenFlag(true); }, {kBack}},
        {"hidden stays hidden with show hidden (only previews draw it)",
         [](VzDbLine& e, VzDbLayer&, VzWindow& v) {
             e.SetHiddenFlag(true);
             v.showHidden_ = true;
         },
         {kBack}},
        {"layer off", [](VzDbLine& e, VzDbLayer& l, VzWindow&) { e.SetLayer(&l), l.flags |= kVzLayerOff; }, {kBack}},
        {"layer off with show hidden",
         [](VzDbLine& e, VzDbLayer& l, VzWindow& v) {
             e.SetLayer(&l), l.flags |= kVzLayerOff;
             v.showHidden_ = true;
         },
         {kRed}},
        {"no-print layer on screen", [](VzDbLine& e, VzDbLayer& l, VzWindow&) { e.SetLayer(&l), l.flags |= kVzLayerNoPrint; },
         {kRed}},
        {"no-print layer while printing",
         [](VzDbLine& e, VzDbLayer& l, VzWindow& v) {
             e.SetLayer(&l), l.flags |= kVzLayerNoPrint;
             v.printMode_ = true;
         },
         {kBack}},
        {"ByLayer takes the layer's colour",
         [](VzDbLine& e, VzDbLayer& l, VzWindow&) { e.SetLayer(&l), e.color = kColorByLayer; }, {kLayerBlue}},
        {"ByBlock at the top level takes the foreground",
         [](VzDbLine& e, VzDbLayer&, VzWindow&) { e.color = kColorByBlock; }, {0xFFFFFF}},
        {"background value takes the view's background",
         [](VzDbLine& e, VzDbLayer&, VzWindow& v) {
             e.color = kColorBackground;
             v.SetBackgroundColor(0x123456);
         },
         {0x123456}},
        {"mask bitmap draws white", [](VzDbLine&, VzDbLayer&, VzWindow& v) { v.rasterMode_ = 2; }, {0xFFFFFF}},
        {"selected: the selection pass's dotted pen", [](VzDbLine& e, VzDbLayer&, VzWindow&) { e.SetSelectedFlag(true); },
         {l1, l2}},
        {"selected without the selection shown keeps its own pen",
         [](VzDbLine& e, VzDbLayer&, VzWindow& v) {
             e.SetSelectedFlag(true);
             v.showSelection_ = false;
         },
         {kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_->DestroyAllEntities();
        view_.showHidden_ = view_.printMode_ = false;
        view_.showSelection_ = true;
        view_.rasterMode_ = 0;
        view_.SetBackgroundColor(kBack);
        layer_->flags = 0;
        VzDbLine* line = Line(100);
        c.set(*line, *layer_, view_);
        Render();
        // Three pixels along the line: a dotted pen shows either of its colours at each.
        for (double x : {99.0, 100.0, 101.0}) {
            const COLORREF got = At(x, 100);
            EXPECT_NE(std::find(c.shown.begin(), c.shown.end(), got), c.shown.end()) << std::hex << got;
        }
    }
}

TEST_F(RenderFixture, SizeZeroIsDrawnUncutAndTinyIsOnePixel) {
    // Extents never computed, recorded far outside the view: drawn anyway.
    VzDbLine* unknown = Line(150);
    unknown->UpdateIfChanged();
    unknown->extents = CGeLine{-5000, -5000, -5000, -5000};
    unknown->extentsSize = 0.0;
    // A line spanning two pixels: one pixel at its centre, in its colour, without its draw operation.
    VzDbLine* tiny = model_->AddLine({60, 40}, {62, 40});
    ASSERT_NE(tiny, nullptr);
    tiny->color = kGreen;
    // Out of view: neither drawn nor a pixel.
    Line(100)->Move({0, 1000});
    Render();
    EXPECT_EQ(At(100, 150), kRed);
    EXPECT_EQ(At(61, 40), kGreen);
    EXPECT_EQ(At(60, 40), kBack);
    EXPECT_EQ(view_.LastRenderCounts().drawn, 1u);
    EXPECT_EQ(view_.LastRenderCounts().pixels, 1u);

    // Zoomed in, the short line is drawn whole.
    view_.ZoomCenterScale(61, 40, 0.05);
    Render();
    EXPECT_EQ(view_.LastRenderCounts().pixels, 0u);
    EXPECT_EQ(At(60.2, 40), kGreen);
    EXPECT_EQ(At(61.8, 40), kGreen);
}

TEST_F(RenderFixture, LargeBlockCullsThroughItsSpatialIndex) {
    model_->pickIndexMinEntities = 100;
    for (int i = 0; i < 400; ++i)
        model_->AddLine({i * 10.0, 0}, {i * 10.0 + 5, 5})->color = kRed;
    // Extents never computed (all zero, far from the part seen): must not be lost by the index.
    VzDbLine* noExtents = model_->AddLine({1920, 150}, {2080, 150});
    noExtents->color = kRed;
    noExtents->UpdateIfChanged();
    ASSERT_FALSE(noExtents->IsChanged());
    noExtents->extents = CGeLine{};
    noExtents->extentsSize = 0.0;
    view_.ZoomCenterScale(2000, 100, 1.0);
    Render();
    EXPECT_TRUE(model_->HasPickIndex());
    EXPECT_EQ(At(2000, 150), kRed);
    // About 20 of the 400 short lines lie in the 200 units seen, plus the one without extents.
    EXPECT_LT(view_.LastRenderCounts().drawn, 30u);
    EXPECT_GT(view_.LastRenderCounts().drawn, 15u);
}

TEST_F(RenderFixture, ExtremeCoordinatesAreClippedToTheView) {
    // A line across a billion units each way, a filled square much larger than the view around it, and a
    // line whose both ends lie far outside (it crosses the view diagonally).
    model_->AddLine({-1e9, 100}, {1e9, 100})->color = kRed;
    CGePolyline outline;
    const CGePoint corners[] = {{-1e9, -1e9}, {1e9, -1e9}, {1e9, 50}, {-1e9, 50}};
    outline.SetFromPoints(corners, 4, true);
    VzDbPolyline* big = model_->AddPolylineFromPoints(outline);
    ASSERT_NE(big, nullptr);
    big->SetFilledFlag(true);
    big->lineWeight = 0;
    big->color = kGreen;
    big->fillColor = 0x008000;
    big->MarkChanged();
    model_->AddLine({-1e9 + 100, -1e9 + 100}, {1e9 + 100, 1e9 + 100})->color = 0xFFFFFF;
    Render();
    EXPECT_EQ(At(150, 100), kRed);
    EXPECT_EQ(At(150, 20), 0x008000u);
    EXPECT_EQ(At(150, 80), kBack);
    EXPECT_EQ(At(120, 120), 0xFFFFFFu);
}

TEST_F(RenderFixture, PatternedHatchDrawsItsSegmentList) {
    auto* h = static_cast<VzDbHatch*>(model_->AddEntity(VzDbHatch::Create(model_)));
    ASSERT_NE(h, nullptr);
    h->StartBoundary();
    for (const CGePoint& p : {CGePoint{40, 40}, CGePoint{160, 40}, CGePoint{160, 160}, CGePoint{40, 160}})
        h->AddBoundaryPoint(p);
    h->EndBoundaryLoop();
    h->EndBoundary();
    VzHatchPatternLine line;  // continuous lines along x, 10 units apart
    line.dy = 10.0;
    h->SetPatternLines({line});
    h->SetPatternName(u"TEST");
    h->color = kGreen;
    h->Update();
    ASSERT_FALSE(h->Segments().empty());
    Render();
    EXPECT_EQ(At(100, 100), kGreen);
    EXPECT_EQ(At(100, 105), kBack);
    EXPECT_EQ(At(20, 100), kBack);  // outside the boundary
}

TEST_F(RenderFixture, BlockReferenceEntitiesKeepTheirPensAndByBlockTakesTheReferences) {
    bool found = false;
    VzDbBlock* door = drawing_.Blocks().FindOrAdd(u"Door", &found);
    ASSERT_NE(door, nullptr);
    door->AddLine({0, 0}, {40, 0})->color = kColorByBlock;  // takes the reference's colour
    door->AddLine({0, 20}, {40, 20})->color = kRed;          // keeps its own
    VzDbBlockRef* ref = model_->AddBlockRef(door, {20, 100}, 1, 1, 0);
    ASSERT_NE(ref, nullptr);
    ref->color = kGreen;
    ASSERT_TRUE(ref->SetArrayColumns(2));
    ASSERT_TRUE(ref->SetArrayColumnSpacing(100));
    ref->UpdateIfChanged();
    // After the reference, a ByBlock entity of the model takes the foreground again.
    model_->AddLine({20, 60}, {180, 60})->color = kColorByBlock;
    Render();
    for (double x : {40.0, 140.0}) {  // both cells of the array
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 100), kGreen);
        EXPECT_EQ(At(x, 120), kRed);
    }
    EXPECT_EQ(At(100, 60), 0xFFFFFFu);
}

TEST_F(RenderFixture, LayoutViewportShowsModelSpaceInsideItsFrame) {
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // 160 x 160 on the paper around (100, 100), showing model space around (1000, 1000) at scale 2.
    VzDbViewport* viewport = layout->AddViewport({20, 20}, 160, 160, {1000, 1000}, 2, 0);
    ASSERT_NE(viewport, nullptr);
    model_->AddLine({900, 1000}, {1100, 1000})->color = kRed;   // paper y 100, x 50..150
    model_->AddLine({200, 1000}, {1800, 1000})->color = kRed;   // reaches beyond the frame both ways
    model_->AddLine({960, 1040}, {1040, 1040})->color = kGreen;  // paper y 120: on a layer the viewport hides
    VzDbEntity* hidden = model_->LastEntity();
    hidden->SetLayer(layer_);
    viewport->AddLayer(*layer_)->on = false;
    ASSERT_TRUE(view_.SetBlock(layout, false));
    view_.ZoomCenterScale(100, 100, 1.0);
    Render();
    EXPECT_EQ(At(100, 100), kRed);
    // Outside the frame the line is clipped: the layout's paper sheet shows there.
    const COLORREF paper = view_.paperColor_;
    EXPECT_EQ(At(10, 100), paper);
    EXPECT_EQ(At(190, 100), paper);
    EXPECT_EQ(At(100, 120), paper);
    // With the override on, the layer's entities show, in the override's colour when ByLayer.
    viewport->FindLayerEntry(layer_->GetId())->on = true;
    viewport->FindLayerEntry(layer_->GetId())->color = 0x00FFFF;
    hidden->color = kColorByLayer;
    Render();
    EXPECT_EQ(At(100, 120), 0x00FFFFu);
}

// A line in a dashed linetype is drawn dashed once its pattern spans enough pixels, continuous when the
// pattern is finer than the view's linetype range; a by-layer linetype takes the layer's.
TEST_F(RenderFixture, LinesAreDashedByTheirLinetypeWithinThePixelRange) {
    VzDbLinetype* dashed = drawing_.Linetypes().Add(u"Dash20", u"A,20,-20");
    ASSERT_NE(dashed, nullptr);
    VzDbEntity* line = model_->AddLine({0, 100}, {200, 100});
    line->color = kRed;
    line->SetLinetype(dashed);
    Render();
    // Dashes 0..20, 40..60, ...; gaps 20..40, ...
    for (double x : {10.0, 50.0, 90.0})
        EXPECT_EQ(At(x, 100), kRed) << x;
    for (double x : {30.0, 70.0, 110.0})
        EXPECT_EQ(At(x, 100), kBack) << x;
    // The entity's linetype scale stretches the pattern.
    line->ltScale = 2.0f;
    Render();
    EXPECT_EQ(At(30, 100), kRed);
    EXPECT_EQ(At(50, 100), kBack);
    // The linetype's own scale stretches it the same way, once: dashes 0..40, gaps 40..80.
    line->ltScale = 1.0f;
    ASSERT_TRUE(dashed->SetScale(2.0));
    Render();
    for (double x : {30.0, 90.0})
        EXPECT_EQ(At(x, 100), kRed) << x;
    for (double x : {50.0, 130.0})
        EXPECT_EQ(At(x, 100), kBack) << x;
    ASSERT_TRUE(dashed->SetScale(1.0));
    // A pattern of 40 units seen at 10 units per pixel spans 4 pixels, below the range: continuous.
    line->ltScale = 1.0f;
    view_.ZoomCenterScale(100, 100, 10.0);
    Render();
    EXPECT_EQ(At(30, 100), kRed);
    // By layer: the layer's linetype.
    view_.ZoomCenterScale(100, 100, 1.0);
    layer_->SetLinetype(dashed);
    line->SetLinetype(drawing_.Linetypes().FindByLayer());
    line->SetLayer(layer_);
    Render();
    EXPECT_EQ(At(30, 100), kBack);
    EXPECT_EQ(At(10, 100), kRed);
}

// A view whose input queue has a wheel turn waiting from the second time the pass looks.
class WaitingInputView : public VzWindow {
public:
    int asked = 0;
    void AskOften() { yieldCheckEntities_ = 10, yieldCheckMilliseconds_ = 0; }

protected:
    bool RenderInputWaiting() override { return ++asked >= 2; }
};

TEST(RenderYield, EntityPassGivesWayToWaitingInputAndTheSelectionPassStillRuns) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* model = drawing.ModelSpace();
    for (int i = 0; i < 100; ++i)
        model->AddLine({20, 10.0 + i}, {180, 10.0 + i})->color = kRed;
    VzDbLine* picked = model->LastEntity() ? static_cast<VzDbLine*>(model->LastEntity()) : nullptr;
    ASSERT_NE(picked, nullptr);
    picked->SetSelectedFlag(true);  // the last line, y 109: never reached by the cut-short entity pass
    WaitingInputView view;
    ASSERT_TRUE(view.SetClientSize(kSize, kSize, false));
    ASSERT_TRUE(view.SetBlock(model, false));
    view.ZoomCenterScale(100, 100, 1.0);
    view.AskOften();
    VzBitmap picture(kSize, kSize);
    VzDC dc(picture);
    dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
    view.RenderView(dc, VzWindow::kRenderMain);
    EXPECT_EQ(view.asked, 2);
    // Two checks of 11 entities in the entity pass, then the one selected line.
    EXPECT_EQ(view.LastRenderCounts().drawn, 23u);
    const VzPixelPoint p = view.DrawingToPixel(100, 109);
    const COLORREF sel = dc.GetPixel(p.x, p.y);
    EXPECT_TRUE(sel == COLORREF(EngineSelSettings().colorLine1) || sel == COLORREF(EngineSelSettings().colorLine2))
        << std::hex << sel;
}

TEST_F(RenderFixture, ConstructionLineIsDashDotDottedAcrossTheView) {
    VzDbXline* xline = model_->AddXline({100, 100}, 0.0, false);
    ASSERT_NE(xline, nullptr);
    xline->color = kRed;
    xline->lineWeight = 200;
    Render();
    int red = 0, back = 0;
    for (double x = 0; x < kSize; x += 1.0) {
        const COLORREF c = At(x, 100);
        red += c == kRed;
        back += c == kBack;
    }
    EXPECT_EQ(red + back, kSize);  // one pixel wide, nothing else on the row
    EXPECT_GT(red, kSize / 2);     // drawn across the whole view, with gaps
    EXPECT_GT(back, kSize / 10);
    EXPECT_EQ(At(100, 101), kBack);
}

TEST_F(RenderFixture, PrintingDrawsTheForegroundBlackAndRestoresIt) {
    Line(100)->color = kColorForeground;
    view_.printMode_ = true;
    Render();
    EXPECT_EQ(At(100, 100), 0x000000u);
    EXPECT_EQ(view_.Settings().foregroundColor, 0xFFFFFFu);
    view_.printMode_ = false;
    Render();
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
}

TEST_F(RenderFixture, LineWeightsByTheViewsMode) {
    VzDbLine* line = Line(100);
    line->lineWeight = 100;  // 1 mm
    struct Case {
        int32_t mode;
        double scale;
        int32_t lineWeight;
        int32_t width;
    };
    const Case cases[] = {
        {0, 0.2, 100, 1},       // no line weights
        {2, 0.2, 100, 1},       // 100 / 1000 / 0.2 = 0.5 -> below one pixel
        {2, 0.01, 100, 10},     // 100 / 1000 / 0.01 = 10
        {2, 0.01, 0, 1},        // weight 0
        {2, 0.01, -2, 1},       // ByBlock
        {2, 0.0000001, 100, 100},  // held to the widest pen
        {1, 0.2, 2000, 2},      // by units per pixel (1): 2000 / 1000 / 1
    };
    for (const Case& c : cases) {
        view_.Settings().lineWeightMode = c.mode;
        view_.Settings().lineWeightScale = c.scale;
        line->lineWeight = int16_t(c.lineWeight);
        EXPECT_EQ(view_.EntityPenWidth(*line), c.width) << c.mode << " " << c.scale << " " << c.lineWeight;
    }
    view_.SetInputMode(VzWindow::kInputPaintOnly);
    EXPECT_EQ(view_.EntityPenWidth(*line), 1);
}

// The host's paint event: under the block (0) and over it (1); a non-zero answer under the block draws
// the block no more, and what the host draws stays under or over the entities.
struct PaintHeard {
    std::vector<int32_t> phases;
    int32_t answer = 0;
};
PaintHeard g_paint;

void OnPaint(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    g_paint.phases.push_back(r->ints[0]);
    auto* dc = static_cast<VzDC*>(r->dc);
    // Under the block a green square, over it a small white one.
    if (r->ints[0] == 0)
        dc->FillSolidRect(VzRect{90, 90, 110, 110}, kGreen);
    else
        dc->FillSolidRect(VzRect{150, 10, 160, 20}, 0xFFFFFF);
    EngineEventState().returnCode = r->ints[0] == 0 ? g_paint.answer : 0;
}

TEST_F(RenderFixture, PaintEventUnderAndOverTheBlock) {
    Line(100);
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaint, 0, nullptr), nullptr);
    for (int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        g_paint = PaintHeard{};
        g_paint.answer = answer;
        Render();
        EXPECT_EQ(g_paint.phases, (std::vector<int32_t>{0, 1}));
        // The line crosses the host's square unless the host took the block's place.
        EXPECT_EQ(At(100, 100), answer == 0 ? kRed : kGreen);
        EXPECT_EQ(At(95, 105), kGreen);
        VzDC dc(picture_);
        EXPECT_EQ(dc.GetPixel(155, 15), 0xFFFFFFu);
    }
}

// A hosted view on screen showing a small drawing: lines, a filled polygon, a circle on a layer coloured
// ByLayer and a selected line in the selection colours.
class HostedRenderTest : public HostedViewTest {};

TEST_F(HostedRenderTest, HostedViewShowsItsBlock) {
    EngineSelSettings().Reset();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* model = drawing.ModelSpace();
    VzDbLayer* layer = drawing.Layers().Add(u"Circles", kLayerBlue, nullptr, -3);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 5; ++i)
        model->AddLine({10.0, 10.0 + i * 10}, {190, 10.0 + i * 10})->color = 0x00C0FF;
    CGePolyline outline;
    const CGePoint corners[] = {{30, 80}, {90, 80}, {90, 140}, {30, 140}};
    outline.SetFromPoints(corners, 4, true);
    VzDbPolyline* square = model->AddPolylineFromPoints(outline);
    ASSERT_NE(square, nullptr);
    square->SetFilledFlag(true);
    square->color = kGreen;
    square->fillColor = 0x008000;
    square->MarkChanged();
    VzDbCircle* circle = model->AddCircle({140, 110}, 30);
    ASSERT_NE(circle, nullptr);
    circle->SetLayer(layer);
    circle->color = kColorByLayer;
    VzDbLine* picked = model->AddLine({10, 160}, {190, 190});
    picked->color = kRed;
    picked->SetSelectedFlag(true);

    MakeView(240, 220, 0);
    ASSERT_TRUE(vzWndSetBlock(h_, model));
    View().ZoomWindow(VzDRect{0, 0, 200, 200}, true);
    View().SetBackgroundColor(kBack);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(View().Window(), picture));
    SaveScreenshot(View().Window(), "render_hosted_view");
    VzDC dc(picture);
    const auto at = [&](double x, double y) {
        const VzPixelPoint p = View().DrawingToPixel(x, y);
        return dc.GetPixel(p.x, p.y);
    };
    EXPECT_EQ(at(60, 110), 0x008000u);  // inside the filled square
    EXPECT_EQ(at(170, 110), kLayerBlue);  // on the circle, the layer's colour
    EXPECT_EQ(at(140, 110), kBack);  // inside the circle: not filled
    EXPECT_EQ(at(150, 30), 0x00C0FFu);
    const COLORREF sel = at(100, 175);
    EXPECT_TRUE(sel == COLORREF(EngineSelSettings().colorLine1) || sel == COLORREF(EngineSelSettings().colorLine2))
        << std::hex << sel;
}

}  // namespace render_view_test
