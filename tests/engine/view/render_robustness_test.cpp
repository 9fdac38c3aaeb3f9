// Drawing never hangs and never paints outside the view: entities of every kind with extreme coordinates,
// zero sizes and degenerate shapes, seen at ordinary, microscopic and astronomic scales, by a view whose
// client area is a part of the picture it renders into.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "database/image_table.h"
#include "database/linetype.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/layout/viewport.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "entities/raster/ecw_image_create.h"
#include "entities/raster/image_ref.h"
#include "entities/text/arc_text.h"
#include "entities/text/attdef.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "api/vizenta.h"
#include "view/view_window.h"
#include "support/cpu_time.h"
#include "support/sanitizer_build.h"

namespace render_robustness_test {

// The picture is larger than the view on every side by kMargin pixels.
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 150;
constexpr int kMargin = 20;
constexpr COLORREF kOutside = 0x123456;  // never an entity's or the view's colour
constexpr COLORREF kBack = 0x202020;
// Processor time a render may take (unoptimised sanitizer builds run far slower); a hung render is caught
// by the wall clock, far later, so that a busy machine's delays never count.
constexpr double kRenderSeconds = kSanitizerBuild ? 120 : 5;
constexpr auto kGuard = std::chrono::seconds(kSanitizerBuild ? 600 : 120);

// A view whose client area starts kMargin pixels into the picture, placed directly at any scale (the
// zoom commands keep the scale within limits the test wants to pass).
class InsetView : public VzWindow {
public:
    void Place(double centreX, double centreY, double unitsPerPixel) {
        s_.clientLeft = s_.clientTop = kMargin;
        s_.clientWidth = kClientWidth;
        s_.clientHeight = kClientHeight;
        s_.unitsPerPixelX = s_.unitsPerPixelY = unitsPerPixel;
        s_.originX = centreX - kClientWidth * unitsPerPixel / 2;
        s_.originY = centreY + kClientHeight * unitsPerPixel / 2;
        s_.visible = VzDRect{s_.originX, s_.originY - kClientHeight * unitsPerPixel,
                             s_.originX + kClientWidth * unitsPerPixel, s_.originY};
        s_.target = s_.visible;
        s_.minScale = std::min(s_.minScale, unitsPerPixel);
    }
};

class RobustnessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        // The linetype range of a new view, whatever an earlier test left as the default.
        ASSERT_TRUE(view_.SetLinetypeRangeText(u"10 - 3000"));
        VzWindow::ResetLinetypeRangeDefaults();
        ASSERT_TRUE(view_.SetBlock(model_, false));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.Settings().basePointMarker = false;  // the origin marker would sit in the pictures
        view_.Settings().translucent = true;
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }

    // Renders at the scale on a separate thread, failing (and ending the program, which a hung render
    // would otherwise block) when it takes longer than the guard. Then checks the margin is untouched.
    void RenderAndCheck(double centreX, double centreY, double unitsPerPixel, const std::string& what,
                        const std::function<void(VzDC&)>& paint = nullptr) {
        view_.Place(centreX, centreY, unitsPerPixel);
        picture_ = VzBitmap(kClientWidth + 2 * kMargin, kClientHeight + 2 * kMargin);
        {
            VzDC dc(picture_);
            dc.FillSolidRect(VzRect{0, 0, picture_.Width(), picture_.Height()}, kOutside);
            dc.FillSolidRect(VzRect{kMargin, kMargin, kMargin + kClientWidth, kMargin + kClientHeight}, kBack);
        }
        double seconds = 0;  // processor time of the rendering thread
        auto done = std::async(std::launch::async, [&] {
            const double start = cpu_time::ThreadSeconds();
            VzDC dc(picture_);
            const bool alpha = view_.CreateAlphaBuffer(dc);
            if (paint)
                paint(dc);
            else
                view_.RenderView(dc, VzWindow::kRenderMain);
            if (alpha)
                view_.FreeAlphaBuffer();
            seconds = cpu_time::ThreadSeconds() - start;
        });
        if (done.wait_for(kGuard) != std::future_status::ready) {
            std::fprintf(stderr, "FATAL: rendering %s at %g units per pixel took over %lld s\n", what.c_str(),
                         unitsPerPixel, static_cast<long long>(kGuard.count()));
            std::fflush(stderr);
            std::_Exit(1);
        }
        done.get();
        EXPECT_LT(seconds, kRenderSeconds) << what;
        size_t outside = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < picture_.Height(); ++y)
            for (int x = 0; x < picture_.Width(); ++x) {
                const bool inView = x >= kMargin && y >= kMargin && x < kMargin + kClientWidth &&
                                    y < kMargin + kClientHeight;
                if (!inView && picture_.PixelColor(x, y) != kOutside) {
                    if (!outside++)
                        firstX = x, firstY = y;
                }
            }
        if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"); folder && *folder) {
            static int shot = 0;
            picture_.SavePng(FromUtf8(std::string(folder) + "/render_robustness_" + std::to_string(++shot) + ".png"));
        }
        EXPECT_EQ(outside, 0u) << what << " at " << unitsPerPixel << " units per pixel painted outside the view, first at "
                               << firstX << ", " << firstY;
    }

    // Whether any pixel of the client area shows something besides the background.
    bool AnythingDrawn() const {
        for (int y = kMargin; y < kMargin + kClientHeight; ++y)
            for (int x = kMargin; x < kMargin + kClientWidth; ++x)
                if (picture_.PixelColor(x, y) != kBack)
                    return true;
        return false;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    InsetView view_;
    VzBitmap picture_;
};

// What the host paints over the block during a render (the paint event), for the primitives' test.
std::function<void(VzDC&)> g_overPaint;

void OnPaintOver(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->ints[0] == 1 && g_overPaint)
        g_overPaint(*static_cast<VzDC*>(r->dc));
}

// Makers of degenerate or extreme entities, each adding what its kind accepts (a refused value adds
// nothing, which is fine: what exists must draw safely). Each gets a coordinate of its own scale.
using Maker = std::function<void(VzDrawing&, VzDbBlock&, double)>;

VzDbHatch* AddHatch(VzDbBlock& m, std::initializer_list<CGePoint> outline) {
    auto* h = static_cast<VzDbHatch*>(m.AddEntity(VzDbHatch::Create(&m)));
    if (!h)
        return nullptr;
    h->StartBoundary();
    for (const CGePoint& p : outline)
        h->AddBoundaryPoint(p);
    h->EndBoundaryLoop();
    h->EndBoundary();
    return h;
}

VzDbPolyline* AddPolyline(VzDbBlock& m, std::initializer_list<CGePoint> points, bool closed, double width) {
    VzDbPolyline* p = m.NewPolyline();
    if (!p)
        return nullptr;
    for (const CGePoint& q : points)
        p->AddVertex(q, 0.0, width, width);
    p->SetClosed(closed);
    p->MarkChanged();
    return p;
}

const std::vector<std::pair<const char*, Maker>>& Makers() {
    static const std::vector<std::pair<const char*, Maker>> makers = {
        {"lines",
         [](VzDrawing&, VzDbBlock& m, double s) {
             m.AddLine({0, 0}, {0, 0});
             m.AddLine({-s, -s}, {s, s});
             m.AddLine({-s, 0.5}, {s, 0.5 + 1e-9});
             m.AddLine({s, s}, {s + 1, s});
             m.AddLine({-1e300, 1}, {1e300, 1});
         }},
        {"dashed curves",
         [](VzDrawing& d, VzDbBlock& m, double s) {
             VzDbLinetype* dashed = d.Linetypes().Add(u"Dashes", u"A,10,-5,0,-5");
             if (!dashed)
                 dashed = static_cast<VzDbLinetype*>(d.Linetypes().FindByName(u"Dashes"));
             const auto dash = [&](VzDbEntity* e) {
                 if (e) {
                     e->SetLinetype(dashed);
                     e->MarkChanged();
                 }
             };
             dash(m.AddLine({-s, 0.25}, {s, 0.25}));
             dash(m.AddLine({-s, -s}, {s, s}));
             dash(m.AddCircle({0, s}, s));
             dash(m.AddArc({0, -s}, s, 0.5, 2.0));
             dash(m.AddEllipse({0, 0}, s, s / 3, 0.2, 0, 0));
             dash(AddPolyline(m, {{-s, -s}, {s, -s}, {s, s}, {-s, s}}, true, 0));
             dash(m.AddSpiral({0, 0}, s, 50, false, 0, 0));
             if (VzDbEntity* e = m.AddLine({-s, 0.75}, {s, 0.75})) {
                 e->SetLinetype(dashed);
                 e->ltScale = 1e-30f;
                 e->MarkChanged();
             }
         }},
        {"polylines",
         [](VzDrawing&, VzDbBlock& m, double s) {
             m.NewPolyline();  // no vertex
             AddPolyline(m, {{1, 1}}, false, 0);
             AddPolyline(m, {{2, 2}, {2, 2}, {2, 2}}, true, 0);
             AddPolyline(m, {{-s, -s}, {s, -s}, {s, s}, {-s, s}}, true, s / 10);
             AddPolyline(m, {{0, 0}, {1e-12, 0}}, false, s);
             if (VzDbPolyline* p = AddPolyline(m, {{-s, 0}, {s, 0}, {s, s}}, true, 0)) {
                 p->SetFilledFlag(true);
                 p->fillAlpha = 100;
             }
             VzDbPolyline* b = m.NewPolyline();
             if (b) {
                 b->AddVertex({-s, 0}, 1e9);
                 b->AddVertex({s, 0}, -1e-12);
                 b->AddVertex({s, 1}, 1.0);
                 b->MarkChanged();
             }
         }},
        {"circles, arcs and ellipses",
         [](VzDrawing&, VzDbBlock& m, double s) {
             if (VzDbCircle* c = m.NewCircle()) {
                 c->SetRadius(0);
                 c->SetFilledFlag(true);
                 c->MarkChanged();
             }
             if (VzDbCircle* c = m.AddCircle({s, s}, s)) {
                 c->SetFilledFlag(true);
                 c->MarkChanged();
             }
             m.AddCircle({0, 0}, 1e-12);
             m.AddCircle({0, s}, s);  // passes through the origin's neighbourhood in a huge curve
             if (VzDbArc* a = m.NewArc()) {
                 a->SetRadius(0);
                 a->MarkChanged();
             }
             m.AddArc({0, -s}, s, 1.0, 1.0);
             m.AddArc({0, 0}, 1e-9, 0, 6.28);
             m.AddEllipse({0, 0}, s, 1e-9, 0.3, 0, 0);
             m.AddEllipse({s, -s}, s, s / 2, 0.0, 0.1, 6.0);
         }},
        {"texts",
         [](VzDrawing&, VzDbBlock& m, double s) {
             m.AddText(u"zero", {0, 0}, 0, 0);
             m.AddText(u"huge", {-s, -s}, s, 0.3);
             m.AddText(u"", {1, 1}, 1, 0);
             m.AddText(u"far", {s, s}, 1, 0);
             m.AddMText(u"a\\Pb\\Pc", {0, 0}, 0, 1, 0, 0, 1);
             m.AddMText(u"wrap every letter", {-s, s}, 1e-9, 1, 0, s, 1);
             m.AddArcText(u"arc", {0, 0}, 1e-9, 0, false, 1, 0, 0);
             m.AddArcText(u"big arc", {0, -s}, s, 1.5, false, s / 100, 0, 0);
             m.AddAttdef(0, u"T", u"P", u"V", {0, 0}, 0, 0, 1, 0, 0);
             if (VzDbTextWin* t = m.NewTextWin(true)) {
                 t->SetText(u"windows");
                 t->SetPosition({-s, 0});
                 t->SetHeight(s);
                 t->Update();
             }
             if (VzDbTextWin* t = m.NewTextWin(true)) {
                 t->SetText(u"windows zero");
                 t->SetPosition({0, 0});
                 t->SetHeight(0);
                 t->Update();
             }
         }},
        {"hatches",
         [](VzDrawing&, VzDbBlock& m, double s) {
             if (VzDbHatch* h = AddHatch(m, {{0, 0}, {1, 1}, {2, 2}}))  // collinear
                 h->Update();
             if (VzDbHatch* h = AddHatch(m, {{-s, -s}, {s, -s}, {s, s}, {-s, s}}))
                 h->Update();
             if (VzDbHatch* h = AddHatch(m, {{-s, -s}, {s, -s}, {0, s}})) {
                 VzHatchPatternLine line;
                 line.dy = s / 50;
                 h->SetPatternLines({line});
                 h->SetPatternName(u"Lines");
                 h->Update();
             }
             if (VzDbHatch* h = AddHatch(m, {{0, 0}, {0, 0}, {0, 0}})) {
                 VzHatchPatternLine line;
                 line.dy = 1;
                 h->SetPatternLines({line});
                 h->SetPatternName(u"Lines");
                 h->Update();
             }
         }},
        {"block references",
         [](VzDrawing& d, VzDbBlock& m, double s) {
             VzDbBlock* b = d.Blocks().FindOrAdd(u"Piece", nullptr);
             if (!b)
                 return;
             if (!b->FirstEntity()) {
                 b->AddLine({0, 0}, {1, 1});
                 b->AddCircle({0, 0}, 1);
                 b->AddAttdef(0, u"N", u"N?", u"1", {0, 0}, 0, 1, 1, 0, 0);
                 b->Update();
             }
             m.AddBlockRef(b, {0, 0}, 1e-9, 1e-9, 0);
             m.AddBlockRef(b, {-s, -s}, s, s, 0.5);
             if (VzDbBlockRef* r = m.AddBlockRef(b, {0, 0}, 1, 1, 0)) {
                 r->SetArrayColumns(VzDbBlockRef::kMaxArrayCount);
                 r->SetArrayRows(VzDbBlockRef::kMaxArrayCount);
                 r->SetArrayColumnSpacing(s / 100);
                 r->SetArrayRowSpacing(s / 100);
                 r->MarkChanged();
             }
             if (VzDbBlockRef* r = m.AddBlockRef(b, {0, 0}, 1, 1, 0)) {
                 r->SetArrayColumns(VzDbBlockRef::kMaxArrayCount);
                 r->SetArrayRows(VzDbBlockRef::kMaxArrayCount);
                 r->SetArrayColumnSpacing(1e-9);
                 r->SetArrayRowSpacing(-1e-9);
                 r->MarkChanged();
             }
             VzDbBlock* empty = d.Blocks().FindOrAdd(u"Nothing", nullptr);
             if (empty)
                 m.AddBlockRef(empty, {0, 0}, 1, 1, 0);
         }},
        {"annotation",
         [](VzDrawing&, VzDbBlock& m, double s) {
             m.AddDimLin({0, 0}, {0, 0}, {0, 0}, 0);
             m.AddDimLin({-s, 0}, {s, 0}, {0, s / 10}, 0.2);
             m.AddDimAli({0, 0}, {0, 0}, {0, 0});
             m.AddDimAli({-s, -s}, {s, s}, {0, 0});
             m.AddDimAng({0, 0}, {0, 0}, {0, 0}, {0, 0});
             m.AddDimAng({0, 0}, {s, 0}, {0, s}, {s / 2, s / 2});
             m.AddDimRad({0, 0}, {0, 0}, {0, 0}, u"");
             m.AddDimDia({0, 0}, {s, 0}, {-s, 0}, u"");
             if (VzDbDimOrd* o = m.AddDimOrd({0, 0}, {0, 0}, true))
                 o->Update();
             if (VzDbDimOrd* o = m.AddDimOrd({-s, s}, {s, -s}, false))
                 o->Update();
             if (VzDbLeader* l = m.AddLeader(u"", {0, 0}, 0, {0, 0}))
                 l->Update();
             if (VzDbLeader* l = m.AddLeader(u"far", {s, s}, s, {-s, -s}))
                 l->Update();
             m.AddArrow({0, 0}, {0, 0});
             if (VzDbArrow* a = m.AddArrow({-s, 0}, {s, 0})) {
                 a->SetFilledFlag(true);
                 a->MarkChanged();
             }
         }},
        {"curves",
         [](VzDrawing&, VzDbBlock& m, double s) {
             if (VzDbMline* ml = m.AddMline(0, false)) {
                 ml->AddVertex({0, 0});
                 ml->AddVertex({0, 0});
                 ml->MarkChanged();
             }
             if (VzDbMline* ml = m.AddMline(0, true)) {
                 ml->AddVertex({-s, -s});
                 ml->AddVertex({s, -s}, 1e6);
                 ml->AddVertex({s, s});
                 ml->SetScale(s);
                 ml->MarkChanged();
             }
             if (VzDbBezier* b = m.NewBezier()) {
                 b->AddVertex({0, 0}, 0, 0, 0, 0);
                 b->AddVertex({0, 0}, s, 1, s, 2);
                 b->MarkChanged();
             }
             if (VzDbBezier* b = m.NewBezier()) {
                 b->AddVertex({-s, 0}, 0, 0, s, 1);
                 b->AddVertex({s, 0}, s, 2, 0, 0);
                 b->SetClosed(true);
                 b->SetFilledFlag(true);
                 b->MarkChanged();
             }
             m.AddSpiral({0, 0}, 1e-12, 100, false, 0, 0);
             m.AddSpiral({0, 0}, s, 100, true, 0, 0);
             if (VzDbShape* shape = m.NewShape()) {
                 VzDbLine* l = m.AddLine({-s, -s}, {s, s});
                 if (l) {
                     shape->AddEntity(l);
                     m.DestroyEntity(l);
                 }
                 shape->Update();
             }
             m.NewShape();  // empty
             if (VzDbRPlan* r = m.NewRPlan()) {
                 r->AddVertex({-s, 0});
                 VzRPlanRec* bend = r->AddVertex({0, 0});
                 r->AddVertex({s, s});
                 r->SetCurve(bend, s / 4, s / 100, s / 100);
                 r->MarkChanged();
             }
             m.NewRPlan();  // empty
         }},
        {"points, rectangles, construction lines, clip rectangles",
         [](VzDrawing&, VzDbBlock& m, double s) {
             for (int32_t mode : {0, 1, 2, 3, 4, 34, 66, 98}) {
                 if (VzDbPoint* p = m.AddPoint({s, -s})) {
                     p->SetMode(mode);
                     p->SetSize(s);
                     p->MarkChanged();
                 }
                 if (VzDbPoint* p = m.AddPoint({0, 0})) {
                     p->SetMode(mode);
                     p->SetSize(-1e9);
                     p->MarkChanged();
                 }
             }
             if (VzDbRect* r = m.AddRect({0, 0}, 0, 0, 0, 0, 0)) {
                 r->SetGridOn(true);
                 r->SetGridColumns(100000);
                 r->SetGridRows(100000);
                 r->MarkChanged();
             }
             if (VzDbRect* r = m.AddRect({0, 0}, s, s, 0.1, s, 0)) {
                 r->SetGridOn(true);
                 r->SetGridColumns(100000);
                 r->SetGridRows(100000);
                 r->SetFilledFlag(true);
                 r->MarkChanged();
             }
             m.AddXline({s, s}, 0.7, false);
             m.AddXline({-s, 0}, 0.0, true);
             m.AddXline({0, 0}, 1e300, false);
             m.AddClipRect({0, 0}, 0, 0, 0);
             m.AddClipRect({0, 0}, s, s, 0.2);
         }},
        {"images, cameras and placeholders",
         [](VzDrawing& d, VzDbBlock& m, double s) {
             auto picture = std::make_unique<CQyDib>();
             if (picture->Create(3, 2, 24, nullptr, false)) {
                 VzDbImage* image = d.Images().FindImage(u"Tiny");
                 if (!image)
                     image = d.Images().AddOwnedPicture(u"Tiny", std::move(picture));
                 AddImageRefToBlock(&m, image, {0, 0}, 1e-12, 1e-12, true);
                 AddImageRefToBlock(&m, image, {-s, -s}, 2 * s, 2 * s, true);
                 AddImageRefToBlock(&m, nullptr, {0, 0}, 1, 1, true);
             }
             AddCameraView(&m, -s, -s, 2 * s, 2 * s);
             AddCameraView(&m, 0, 0, 1e-12, 1e-12);
             m.NewBri();
             NewEntityOfType(&m, kEntTypeEcw);
             m.AddXref(u"/none/such.vzd", {0, 0}, 1, 1, 0);
         }},
    };
    return makers;
}

// Every kind at once at each size, seen at ordinary, microscopic and astronomic scales; the margin of
// the picture stays untouched and every render ends within the guard.
TEST_F(RobustnessFixture, DegenerateAndExtremeEntitiesStayInsideTheView) {
    for (const double size : {1.0, 1e9}) {
        model_->DestroyAllEntities();
        for (const auto& [name, make] : Makers())
            make(drawing_, *model_, size);
        model_->Update();
        for (const double scale : {1.0, 1e-6, 1e9, size / 50}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", scale " << scale);
            RenderAndCheck(0, 0, scale, "every kind");
            RenderAndCheck(size, size, scale, "every kind, off centre");
        }
        // Selected: the selection pass draws them again with its dotted pen and selection fill.
        for (VzDbEntity* e = model_->FirstEntity(); e; e = model_->NextEntity(e))
            e->SetSelectedFlag(true);
        for (const double scale : {1.0, 1e-6, 1e9})
            RenderAndCheck(0, 0, scale, "every kind, selected");
    }
}

// Each kind alone, so that a fault names its kind.
TEST_F(RobustnessFixture, EachKindAlone) {
    for (const auto& [name, make] : Makers()) {
        for (const double size : {1.0, 1e9}) {
            model_->DestroyAllEntities();
            make(drawing_, *model_, size);
            model_->Update();
            for (const double scale : {1.0, 1e-6, 1e9})
                RenderAndCheck(0.5, 0.5, scale, name);
        }
    }
}

// Huge entities crossing the view still show there: clipping keeps what is in view.
TEST_F(RobustnessFixture, HugeEntitiesShowWhereTheyCrossTheView) {
    model_->AddLine({-1e9, -1e9}, {1e9, 1e9})->color = 0x0000FF;
    RenderAndCheck(0, 0, 1.0, "a line across the view");
    EXPECT_EQ(picture_.PixelColor(kMargin + kClientWidth / 2, kMargin + kClientHeight / 2), 0x0000FFu);
    model_->DestroyAllEntities();
    VzDbCircle* circle = model_->AddCircle({0, 1e6}, 1e6);  // its bottom runs through the view's centre
    ASSERT_NE(circle, nullptr);
    circle->color = 0x00FF00;
    RenderAndCheck(0, 0, 1.0, "a huge circle");
    EXPECT_TRUE(AnythingDrawn());
    EXPECT_EQ(picture_.PixelColor(kMargin + kClientWidth / 2, kMargin + kClientHeight / 2), 0x00FF00u);
    // A dashed line of two billion units keeps its dashes where it crosses the view: dash 12, gap 8.
    model_->DestroyAllEntities();
    VzDbLinetype* dashed = drawing_.Linetypes().Add(u"Long dashes", u"A,12,-8");
    ASSERT_NE(dashed, nullptr);
    VzDbLine* line = model_->AddLine({-1e9, 0}, {1e9, 0});
    line->color = 0x0000FF;
    line->SetLinetype(dashed);
    RenderAndCheck(0, 0, 1.0, "a dashed line across the view");
    size_t dash = 0, gap = 0;
    const int row = kMargin + kClientHeight / 2;
    for (int x = kMargin; x < kMargin + kClientWidth; ++x)
        (picture_.PixelColor(x, row) == 0x0000FFu ? dash : gap) += 1;
    EXPECT_NEAR(double(dash) / (dash + gap), 0.6, 0.05);
}

// Entities of a pixel or less just beyond the view's edges (their boxes reach into the band of a pixel
// the pass lets in) are drawn as a pixel only when it falls inside.
TEST_F(RobustnessFixture, TinyEntitiesAtTheEdgesStayInside) {
    // The client spans x -100 .. 100, y -75 .. 75 at one unit per pixel.
    for (const double x : {-101.6, -100.4, 100.6, 101.4}) {
        model_->AddLine({x - 0.4, 0}, {x + 0.4, 0})->color = 0x0000FF;
        model_->AddLine({0, x * 0.75 - 0.3}, {0, x * 0.75 + 0.3})->color = 0x0000FF;
    }
    RenderAndCheck(0, 0, 1.0, "tiny lines at the edges");
    for (VzDbEntity* e = model_->FirstEntity(); e; e = model_->NextEntity(e))
        e->SetSelectedFlag(true);
    RenderAndCheck(0, 0, 1.0, "tiny selected lines at the edges");
}

// The view's drawing primitives given extreme, zero and non-numeric sizes and places, each group alone so
// that a fault names its primitive.
TEST_F(RobustnessFixture, PrimitivesStayInsideTheView) {
    CQyDib picture;
    ASSERT_TRUE(picture.Create(3, 2, 24, nullptr, false));
    const double nan = std::nan("");
    const double sizes[] = {0.0, 1e-12, 1.0, 1e9, 1e300};
    using Paint = std::function<void(VzWindow&, VzDC&, double)>;
    const std::vector<std::pair<const char*, Paint>> groups = {
        {"lines and rectangles",
         [](VzWindow& v, VzDC& dc, double s) {
             v.DrawLineXY(dc, -s, -s, s, s);
             v.DrawLineXY(dc, s, s, s, s);
             v.DrawRect(dc, -s, -s, s, s);
             v.DrawRect(dc, s, s, s + 1, s + 1);
             const VzDPoint points[] = {{-s, 0}, {s, 0}, {s, s}, {0, -s}};
             v.DrawPointArray(dc, points, 4, true);
         }},
        {"circles",
         [](VzWindow& v, VzDC& dc, double s) {
             v.DrawCircleAt(dc, {0, s}, s);
             v.DrawCircleAt(dc, {s, s}, 1);
         }},
        {"point markers",
         [](VzWindow& v, VzDC& dc, double s) {
             for (const int32_t mode : {0, 2, 3, 4, 0x20 | 2, 0x40 | 3, 0x80, 0x100 | 0x40, 10000, 10001})
                 for (const double size : {s, -s, 0.0}) {
                     v.DrawPoint(dc, {s, -s}, mode, size);
                     v.DrawPoint(dc, {0, 0}, mode, size);
                 }
         }},
        {"construction lines",
         [](VzWindow& v, VzDC& dc, double s) {
             v.DrawXline(dc, {s, s}, 0.3, false);
             v.DrawXline(dc, {-s, 0}, 0.0, true);
         }},
        {"rectangle grids",
         [](VzWindow& v, VzDC& dc, double s) {
             v.DrawRectGrid(dc, {0, 0}, s, s, 0.3);
             v.DrawRectGrid(dc, {s, s}, 2 * s, 2 * s, 0.0);
         }},
        {"pictures",
         [&](VzWindow& v, VzDC& dc, double s) {
             v.PaintImage(dc, &picture, {-s, -s}, 2 * s, 2 * s, nullptr);
             v.PaintImage(dc, nullptr, {-s, -s}, 2 * s, s, nullptr);
             v.DrawImageAtPoint(dc, picture, {-s, s}, s);
         }},
    };
    // Values that are not numbers draw nothing at all (no stray line from a corner of the view).
    const std::vector<std::pair<const char*, Paint>> notNumbers = {
        {"a line", [&](VzWindow& v, VzDC& dc, double) { v.DrawLineXY(dc, nan, 0, 1, 1); }},
        {"a rectangle", [&](VzWindow& v, VzDC& dc, double) { v.DrawRect(dc, nan, 0, 5, 5); }},
        {"a circle's radius", [&](VzWindow& v, VzDC& dc, double) { v.DrawCircleAt(dc, {0, 0}, nan); }},
        {"a circle's centre", [&](VzWindow& v, VzDC& dc, double) { v.DrawCircleAt(dc, {nan, 0}, 5); }},
        {"a point's place", [&](VzWindow& v, VzDC& dc, double) { v.DrawPoint(dc, {nan, 0}, 0x20 | 2, 5); }},
        {"a construction line's angle", [&](VzWindow& v, VzDC& dc, double) { v.DrawXline(dc, {0, 0}, nan, false); }},
        {"a construction line's base", [&](VzWindow& v, VzDC& dc, double) { v.DrawXline(dc, {nan, 0}, 0.5, false); }},
        {"a grid's width", [&](VzWindow& v, VzDC& dc, double) { v.DrawRectGrid(dc, {0, 0}, nan, 50, 0); }},
        {"a grid's angle", [&](VzWindow& v, VzDC& dc, double) { v.DrawRectGrid(dc, {0, 0}, 50, 50, nan); }},
        {"a grid's centre", [&](VzWindow& v, VzDC& dc, double) { v.DrawRectGrid(dc, {nan, 0}, 50, 50, 0); }},
        {"a picture's corner", [&](VzWindow& v, VzDC& dc, double) { v.PaintImage(dc, &picture, {nan, 0}, 5, 5, nullptr); }},
        {"a picture's width", [&](VzWindow& v, VzDC& dc, double) { v.PaintImage(dc, &picture, {0, 0}, nan, 5, nullptr); }},
        {"a picture's point", [&](VzWindow& v, VzDC& dc, double) { v.DrawImageAtPoint(dc, picture, {nan, 0}, 1); }},
    };
    // Painted by the host over the block, as the paint functions of the host do.
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaintOver, 0, nullptr), nullptr);
    for (const auto& group : groups) {
        const auto& name = group.first;
        const auto& paint = group.second;  // a named reference: lambdas capture it (not a structured binding)
        for (const double s : sizes) {
            for (const double scale : {1.0, 1e-6, 1e9}) {
                g_overPaint = [&](VzDC& dc) {
                    const VzPen pen = dc.SelectPen(VzPen{PS_SOLID, 3, 0x00FFFF});
                    paint(view_, dc, s);
                    dc.SelectPen(pen);
                };
                RenderAndCheck(0, 0, scale, std::string(name) + " of size " + std::to_string(s));
            }
        }
    }
    for (const auto& group : notNumbers) {
        const auto& name = group.first;
        const auto& paint = group.second;
        g_overPaint = [&](VzDC& dc) { paint(view_, dc, 0); };
        RenderAndCheck(0, 0, 1.0, name);
        EXPECT_FALSE(AnythingDrawn()) << name << " that is not a number";
    }
    g_overPaint = nullptr;
}

// An array of a million cells: the cells out of view are left out, cells closer than a pixel are drawn
// once per pixel, and what shows is the same as drawing them all.
TEST_F(RobustnessFixture, LargeArraysDrawOnlyWhatShows) {
    VzDbBlock* dash = drawing_.Blocks().FindOrAdd(u"Dash", nullptr);
    ASSERT_NE(dash, nullptr);
    dash->AddLine({0, 0}, {5, 0})->color = kColorByBlock;
    dash->Update();
    VzDbBlockRef* grid = model_->AddBlockRef(dash, {0, 0}, 1, 1, 0);
    ASSERT_NE(grid, nullptr);
    grid->color = 0x0000FF;
    ASSERT_TRUE(grid->SetArrayColumns(VzDbBlockRef::kMaxArrayCount));
    ASSERT_TRUE(grid->SetArrayRows(VzDbBlockRef::kMaxArrayCount));
    ASSERT_TRUE(grid->SetArrayColumnSpacing(10));
    ASSERT_TRUE(grid->SetArrayRowSpacing(10));
    grid->UpdateIfChanged();
    // Around cell (500, 500): its dash from x 5000 to 5005 at y 5000, the gap to the next, the row above.
    RenderAndCheck(5005, 5000, 1.0, "a spread array");
    const auto at = [&](double x, double y) {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x, p.y);
    };
    EXPECT_EQ(at(5002, 5000), 0x0000FFu);
    EXPECT_EQ(at(5012, 5000), 0x0000FFu);
    EXPECT_EQ(at(5008, 5000), kBack);
    EXPECT_EQ(at(5002, 5010), 0x0000FFu);
    EXPECT_EQ(at(5002, 5005), kBack);
    // The last cell is drawn too (the far corner: 9990 .. 9995).
    RenderAndCheck(9990, 9990, 1.0, "the array's far corner");
    EXPECT_EQ(at(9993, 9990), 0x0000FFu);
    EXPECT_EQ(at(9997, 9990), kBack);
    // Seen from afar (a cell a quarter pixel from the next) the array is a block of colour whose edges
    // are in place, the far ones included.
    RenderAndCheck(6500, 6500, 50.0, "the array from afar");
    EXPECT_EQ(at(6500, 6500), 0x0000FFu);
    EXPECT_EQ(at(9990, 9990), 0x0000FFu);
    EXPECT_EQ(at(6500, 9990), 0x0000FFu);
    EXPECT_EQ(at(10100, 6500), kBack);
    EXPECT_EQ(at(6500, 10100), kBack);
    // A million cells within a billionth of a unit draw as one.
    ASSERT_TRUE(grid->SetArrayColumnSpacing(1e-9));
    ASSERT_TRUE(grid->SetArrayRowSpacing(1e-9));
    grid->UpdateIfChanged();
    RenderAndCheck(2.5, 0, 0.05, "an array on one spot");
    EXPECT_EQ(at(2.5, 0), 0x0000FFu);
    EXPECT_EQ(at(2.5, 1), kBack);
}

}  // namespace render_robustness_test
