// Object snap of a view: every snap kind on every entity kind that answers it, intersections of pairs of
// kinds, and the order of the snap sources (host, extra points, entity snap, polar tracking, ortho, limits,
// grid), each expected point computed here from closed formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "api/vizenta.h"
#include "database/layer.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "view/snap_marker.h"
#include "service/default_texts.h"
#include "platform/test_responder.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "database/entity_create.h"
#include "entities/linear/arc.h"
#include "entities/linear/face.h"
#include "entities/linear/bezier.h"
#include "entities/linear/xline.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/text/text.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace view_osnap_test {

constexpr double kPi = 3.14159265358979323846;

// The snap steps of a view, open to the tests.
class SnapView : public VzWindow {
public:
    using VzWindow::ObjectSnap;
    using VzWindow::OsnapSettings;
    using VzWindow::PtrackSettings;
    using VzWindow::LimitsSettings;
    using VzWindow::ShowSnapMenu;
    using VzWindow::UnselectAll;
    // The snap overlay as the cursor overlay draws it, with the cursor at a pixel.
    void OverlayAt(VzDC& dc, VzPixelPoint cursor) {
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, 0xFFFFFF});
        DrawSnapOverlay(dc, cursor);
        dc.SelectPen(old);
    }
};

// A command that snaps its points (or not).
class SnapCommand : public VzViewCommand {
public:
    bool snaps = true;
    void EndRun(bool) override {}
    bool ObjectSnapOn() const override { return snaps; }
};

// A window-less view of 400 x 400 pixels at one drawing unit per pixel centred on (100, 100), showing the
// model space of its drawing; object snap on, a point awaited.
class OsnapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        EngineViewGlobals().ResetOsnapDisplay();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(view_.SetClientSize(400, 400, false));
        ASSERT_TRUE(view_.SetBlock(model_, false));
        view_.ZoomCenterScale(100, 100, 1.0);
        drawing_.osnap.Reset();
        drawing_.osnap.on = 1;
        view_.SetRunningCommand(&command_);
    }
    void TearDown() override {
        view_.SetRunningCommand(nullptr);
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    // The point the cursor at (x, y) lands on, with `moved` whether it moved.
    VzDPoint Snap(double x, double y, bool click, bool* moved = nullptr) {
        VzDPoint out;
        const bool m = view_.ObjectSnap(VzDPoint{x, y}, out, click);
        if (moved)
            *moved = m;
        return out;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    SnapCommand command_;
    SnapView view_;
};

#define EXPECT_NEAR_POINT(p, ex, ey)          \
    do {                                      \
        const VzDPoint near_point_ = (p);     \
        EXPECT_NEAR(near_point_.x, (ex), 1e-6); \
        EXPECT_NEAR(near_point_.y, (ey), 1e-6); \
    } while (0)

// One entity kind, one snap kind: the cursor, the point expected and its kind (a click, so that a point
// beyond the aperture, such as a centre, is taken as well).
struct KindCase {
    const char* name;
    std::function<void(VzDrawing&, VzDbBlock*)> make;
    int32_t mode;
    bool withBase;
    CGePoint base;
    CGePoint cursor;
    CGePoint expected;
    int32_t kind;
};

VzDbPolyline* ArcPolyline(VzDbBlock* b) {
    // (0, 0) -> (60, 0), then a half circle counter-clockwise from (60, 0) to (60, 60) about (60, 30).
    VzDbPolyline* pl = b->NewPolyline();
    pl->AddVertex({0, 0});
    pl->AddVertex({60, 0}, 1.0);
    pl->AddVertex({60, 60});
    pl->Update();
    return pl;
}

std::vector<KindCase> KindCases() {
    const double s45 = std::sqrt(0.5);
    // The tangents from (200, 100) to the circle of radius 40 about (100, 100) touch it at the angle
    // +-acos(40 / 100) from the direction to the base.
    const double ta = std::acos(0.4);
    // The foot of (0, 100) on the line through (0, 0) and (100, 50): t = (0 * 2 + 100 * 1) / 5.
    // The nearest point of the line to (30, 17): t = (30 * 2 + 17) / 5 = 15.4 along (2, 1).
    auto line = [](VzDrawing&, VzDbBlock* b) { b->AddLine({0, 0}, {100, 50}); };
    auto circle = [](VzDrawing&, VzDbBlock* b) { b->AddCircle({100, 100}, 40); };
    auto arc = [](VzDrawing&, VzDbBlock* b) { b->AddArc({100, 100}, 30, 0, kPi / 2); };
    auto ellipse = [](VzDrawing&, VzDbBlock* b) { b->AddEllipse({100, 100}, 50, 20, 0, 0, 0); };
    auto turned = [](VzDrawing&, VzDbBlock* b) { b->AddEllipse({100, 100}, 50, 20, kPi / 6, 0, 0); };
    auto poly = [](VzDrawing&, VzDbBlock* b) { ArcPolyline(b); };
    auto rect = [](VzDrawing&, VzDbBlock* b) { b->AddRect({100, 100}, 60, 40, 0, 0, 0); };
    auto text = [](VzDrawing&, VzDbBlock* b) { b->AddText(u"ABC", {50, 50}, 10, 0); };
    auto point = [](VzDrawing&, VzDbBlock* b) { b->AddPoint({70, 70}); };
    auto reference = [](VzDrawing& d, VzDbBlock* b) {
        bool found = false;
        VzDbBlock* inner = d.Blocks().FindOrAdd(u"Inner", &found);
        inner->AddLine({0, 0}, {20, 0});
        b->AddBlockRef(inner, {80, 80}, 1, 1, 0);
    };
    auto clip = [](VzDrawing&, VzDbBlock* b) { b->AddClipRect({100, 100}, 60, 40, 0); };
    auto xline = [](VzDrawing&, VzDbBlock* b) { b->AddXline({50, 50}, kPi / 4, false); };
    auto face = [](VzDrawing&, VzDbBlock* b) {
        auto* f = static_cast<VzDbFace*>(NewEntityOfType(b, kEntTypeFace));
        const VzFaceCorner corners[3] = {{60, 60, 0}, {140, 60, 0}, {100, 130, 0}};
        f->SetCorners(corners, 3);
        f->Update();
    };
    auto ray = [](VzDrawing&, VzDbBlock* b) { b->AddXline({50, 50}, kPi / 4, true); };
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    return {
        {"line end", line, kSnapEnd, false, {}, {97, 49}, {100, 50}, kSnapEnd},
        {"line start", line, kSnapEnd, false, {}, {2, 1}, {0, 0}, kSnapEnd},
        {"line middle", line, kSnapMid, false, {}, {52, 26}, {50, 25}, kSnapMid},
        {"line nearest", line, kSnapNear, false, {}, {30, 17}, {30.8, 15.4}, kSnapNear},
        {"line perpendicular", line, kSnapPerp, true, {0, 100}, {42, 21}, {40, 20}, kSnapPerp},
        {"circle centre", circle, kSnapCenter, false, {}, {141, 101}, {100, 100}, kSnapCenter},
        {"circle quadrant", circle, kSnapQuadrant, false, {}, {101, 139}, {100, 140}, kSnapQuadrant},
        {"circle nearest", circle, kSnapNear, false, {}, {100 + 43 * 0.6, 100 + 43 * 0.8},
         {100 + 40 * 0.6, 100 + 40 * 0.8}, kSnapNear},
        {"circle tangent", circle, kSnapTangent, true, {200, 100},
         {100 + 40 * std::cos(ta) + 1, 100 + 40 * std::sin(ta)}, {100 + 40 * std::cos(ta), 100 + 40 * std::sin(ta)},
         kSnapTangent},
        {"circle perpendicular", circle, kSnapPerp, true, {200, 100}, {139, 102}, {140, 100}, kSnapPerp},
        {"arc start", arc, kSnapEnd, false, {}, {129, 102}, {130, 100}, kSnapEnd},
        {"arc end", arc, kSnapEnd, false, {}, {101, 128}, {100, 130}, kSnapEnd},
        {"arc middle", arc, kSnapMid, false, {}, {100 + 30 * s45 + 1, 100 + 30 * s45},
         {100 + 30 * s45, 100 + 30 * s45}, kSnapMid},
        {"arc centre", arc, kSnapCenter, false, {}, {129, 102}, {100, 100}, kSnapCenter},
        // The quadrant at the end direction belongs to the end: only the one at 0 degrees is offered.
        {"arc quadrant", arc, kSnapQuadrant, false, {}, {129, 102}, {130, 100}, kSnapQuadrant},
        {"ellipse centre", ellipse, kSnapCenter, false, {}, {149, 101}, {100, 100}, kSnapCenter},
        {"ellipse quadrant major", ellipse, kSnapQuadrant, false, {}, {148, 102}, {150, 100}, kSnapQuadrant},
        {"ellipse quadrant minor", ellipse, kSnapQuadrant, false, {}, {101, 121}, {100, 120}, kSnapQuadrant},
        {"turned ellipse quadrant", turned, kSnapQuadrant, false, {}, {100 + 50 * c30 - 1, 100 + 50 * s30 + 1},
         {100 + 50 * c30, 100 + 50 * s30}, kSnapQuadrant},
        {"polyline vertex", poly, kSnapEnd, false, {}, {58, 2}, {60, 0}, kSnapEnd},
        {"polyline straight middle", poly, kSnapMid, false, {}, {31, 1}, {30, 0}, kSnapMid},
        {"polyline arc middle", poly, kSnapMid, false, {}, {89, 31}, {90, 30}, kSnapMid},
        {"polyline arc nearest", poly, kSnapNear, false, {}, {60 + 33 * s45, 30 + 33 * s45},
         {60 + 30 * s45, 30 + 30 * s45}, kSnapNear},
        {"rectangle corner", rect, kSnapEnd, false, {}, {128, 118}, {130, 120}, kSnapEnd},
        {"rectangle side middle", rect, kSnapMid, false, {}, {129, 101}, {130, 100}, kSnapMid},
        {"text insertion", text, kSnapInsertion, false, {}, {52, 52}, {50, 50}, kSnapInsertion},
        {"point node", point, kSnapNode, false, {}, {72, 71}, {70, 70}, kSnapNode},
        {"block reference insertion", reference, kSnapInsertion, false, {}, {85, 81}, {80, 80}, kSnapInsertion},
        // The nearest point of the line through (50, 50) at 45 degrees to (60, 64): the foot at 57 along x and y.
        {"construction line nearest", xline, kSnapNear, false, {}, {60, 54}, {57, 57}, kSnapNear},
        {"ray end", ray, kSnapEnd, false, {}, {52, 51}, {50, 50}, kSnapEnd},
        {"3D face corner", face, kSnapEnd, false, {}, {139, 62}, {140, 60}, kSnapEnd},
        {"clip rectangle corner", clip, kSnapEnd, false, {}, {72, 118}, {70, 120}, kSnapEnd},
        {"clip rectangle centre", clip, kSnapCenter, false, {}, {129, 101}, {100, 100}, kSnapCenter},
    };
}

TEST_F(OsnapFixture, EverySnapKindOnEveryEntityKind) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        model_->Clear(nullptr);
        c.make(drawing_, model_);
        drawing_.osnap.SetModes(c.mode);
        view_.SetBasePoint(false, 0, 0);
        if (c.withBase)
            view_.SetBasePoint(true, c.base.x, c.base.y);
        bool moved = false;
        const VzDPoint p = Snap(c.cursor.x, c.cursor.y, true, &moved);
        EXPECT_TRUE(moved);
        EXPECT_NEAR_POINT(p, c.expected.x, c.expected.y);
        EXPECT_EQ(view_.LastSnapKind(), c.kind);
    }
}

// While active viewports show in model space only their handles snap; a click picks the handle up.
TEST_F(OsnapFixture, ActiveViewportHandlesAloneSnap) {
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    VzDbViewport* viewport = layout->AddViewport({0, 0}, 80, 40, {60, 60}, 1, 0);
    ASSERT_NE(viewport, nullptr);
    SetViewportActive(model_, viewport, true);
    VzActVport* entry = FindActiveEntry(model_, viewport);
    ASSERT_NE(entry, nullptr);
    drawing_.grid.SetSnap(true);
    const CGePoint h = entry->Handle(2);
    bool moved = false;
    EXPECT_NEAR_POINT(Snap(h.x + 1, h.y - 1, false, &moved), h.x, h.y);
    EXPECT_TRUE(moved);
    EXPECT_EQ(entry->selected, -1);  // a move does not pick it up
    Snap(h.x + 30.3, h.y + 30.3, false, &moved);  // far from every handle: not even the grid
    EXPECT_FALSE(moved);
    EXPECT_NEAR_POINT(Snap(h.x - 1, h.y + 1, true, &moved), h.x, h.y);
    EXPECT_EQ(entry->selected, 2);
    // The picked handle is being dragged: the cursor goes its own way (the grid now applies).
    EXPECT_NEAR_POINT(Snap(h.x + 30.3, h.y + 30.3, false, &moved), std::round(h.x + 30.3), std::round(h.y + 30.3));
    SetViewportActive(model_, nullptr, false);
}

// A Bezier curve and a multiline offer no snap points: the cursor over them stays where it is.
TEST_F(OsnapFixture, BezierCurvesAndMultilinesOfferNoSnap) {
    VzDbBezier* curve = model_->NewBezier();
    ASSERT_NE(curve, nullptr);
    curve->AddVertex({0, 0});
    curve->AddVertex({100, 0});
    curve->Update();
    VzDbMline* mline = model_->AddMline(0, false);
    ASSERT_NE(mline, nullptr);
    mline->AddVertex({0, 50});
    mline->AddVertex({100, 50});
    mline->Update();
    drawing_.osnap.SetModes(kVzOsnapAllModes & ~kVzOsnapInter);
    for (const CGePoint& at : {CGePoint{98, 1}, CGePoint{98, 51}}) {
        bool moved = true;
        EXPECT_NEAR_POINT(Snap(at.x, at.y, true, &moved), at.x, at.y);
        EXPECT_FALSE(moved);
    }
}

// Two entities under the aperture: their crossing nearest the cursor, even with an endpoint nearer.
TEST_F(OsnapFixture, IntersectionsOfPairsOfKinds) {
    const double h = std::sqrt(30.0 * 30.0 - 20.0 * 20.0);
    struct Pair {
        const char* name;
        std::function<void(VzDbBlock*)> make;
        CGePoint cursor, expected;
    };
    const std::vector<Pair> pairs = {
        {"line x line", [](VzDbBlock* b) { b->AddLine({0, 100}, {200, 100}); b->AddLine({100, 0}, {100, 200}); },
         {102, 101}, {100, 100}},
        {"line x line near an end",
         [](VzDbBlock* b) { b->AddLine({0, 100}, {200, 100}); b->AddLine({100, 96}, {100, 200}); },
         {101, 97}, {100, 100}},
        {"line x circle", [](VzDbBlock* b) { b->AddLine({0, 100}, {200, 100}); b->AddCircle({150, 100}, 30); },
         {121, 101}, {120, 100}},
        {"circle x circle",
         [](VzDbBlock* b) { b->AddCircle({100, 100}, 30); b->AddCircle({140, 100}, 30); },
         {121, 100 + h - 1}, {120, 100 + h}},
        {"line x arc", [](VzDbBlock* b) { b->AddLine({100, 0}, {100, 200}); b->AddArc({100, 100}, 30, 0, kPi); },
         {101, 131}, {100, 130}},
        {"line x polyline", [](VzDbBlock* b) { b->AddLine({30, -50}, {30, 50}); ArcPolyline(b); },
         {31, 1}, {30, 0}},
        {"line x ellipse", [](VzDbBlock* b) { b->AddLine({150, 0}, {150, 200}); b->AddEllipse({100, 100}, 50, 20, 0, 0, 0); },
         {149, 101}, {150, 100}},
        {"line x rectangle", [](VzDbBlock* b) { b->AddLine({0, 100}, {200, 100}); b->AddRect({100, 100}, 60, 40, 0, 0, 0); },
         {131, 102}, {130, 100}},
    };
    drawing_.osnap.SetModes(kSnapIntersection | kSnapEnd);
    for (const Pair& c : pairs) {
        SCOPED_TRACE(c.name);
        model_->Clear(nullptr);
        c.make(model_);
        const VzDPoint p = Snap(c.cursor.x, c.cursor.y, false);
        EXPECT_NEAR_POINT(p, c.expected.x, c.expected.y);
        EXPECT_EQ(view_.LastSnapKind(), kSnapIntersection);
    }
}

// A move takes an endpoint only within the aperture; a press takes it from anywhere in the search.
TEST_F(OsnapFixture, ApertureDecidesMovesNotPresses) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapEnd);
    // The end is 10 pixels from the cursor: beyond the aperture of 8, though the line is under it.
    bool moved = true;
    const VzDPoint m = Snap(90, 0, false, &moved);
    EXPECT_FALSE(moved);
    EXPECT_NEAR_POINT(m, 90, 0);
    EXPECT_NEAR_POINT(view_.LastSnapPoint(), 100, 0);  // the marker still shows what a press would take
    const VzDPoint c = Snap(90, 0, true, &moved);
    EXPECT_TRUE(moved);
    EXPECT_NEAR_POINT(c, 100, 0);
}

// Entity snap only while points are wanted: a command that snaps, a grip drag, a point awaited.
TEST_F(OsnapFixture, EntitySnapOnlyWhilePointsAreWanted) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapEnd);
    view_.SetRunningCommand(nullptr);
    bool moved = true;
    Snap(98, 1, true, &moved);
    EXPECT_FALSE(moved);
    view_.SetRunningCommand(&command_);
    EXPECT_NEAR_POINT(Snap(98, 1, true, &moved), 100, 0);
    command_.snaps = false;
    Snap(98, 1, true, &moved);
    EXPECT_FALSE(moved);
    // Snap off, or on without modes: nothing; an override works whatever the settings.
    command_.snaps = true;
    drawing_.osnap.SetOn(false);
    Snap(98, 1, true, &moved);
    EXPECT_FALSE(moved);
    drawing_.osnap.SetOverride(kSnapMid);
    EXPECT_NEAR_POINT(Snap(51, 1, true, &moved), 50, 0);
    // A layer with object snap off hides its entities from the search.
    drawing_.osnap.ClearOverride();
    drawing_.osnap.SetOn(true);
    VzDbLayer* layer = drawing_.Layers().Add(u"NoSnap", 0xFF, nullptr, -3);
    ASSERT_NE(layer, nullptr);
    layer->SetOsnap(false);
    model_->Clear(nullptr);
    VzDbLine* line = model_->AddLine({0, 0}, {100, 0});
    line->SetLayer(layer);
    Snap(98, 1, true, &moved);
    EXPECT_FALSE(moved);
}

// Override None: no entity snap, but tracking, ortho, limits and grid still apply.
TEST_F(OsnapFixture, OverrideNoneSkipsOnlyEntities) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapEnd);
    drawing_.osnap.SetOverride(kVzOsnapNone);
    view_.SetBasePoint(true, 0, 50);
    view_.SetOrtho(true);
    EXPECT_NEAR_POINT(Snap(99, 1, true), 99, 50);  // |dy| 49 < |dx| 99: horizontal from the base
}

TEST_F(OsnapFixture, OrthoFromTheBasePoint) {
    view_.SetBasePoint(true, 10, 10);
    EXPECT_TRUE(view_.SetOrtho(true));
    EXPECT_FALSE(view_.SetOrtho(true));
    EXPECT_NEAR_POINT(Snap(30, 20, false), 30, 10);   // mostly horizontal
    EXPECT_NEAR_POINT(Snap(15, 40, false), 10, 40);   // mostly vertical
    EXPECT_NEAR_POINT(Snap(30, 30, false), 30, 10);   // a diagonal goes horizontal
    drawing_.ptrack.SetDistanceStep(10);
    drawing_.ptrack.SetDistanceOn(true);
    EXPECT_NEAR_POINT(Snap(10 + 14.9, 11, false), 20, 10);
    EXPECT_NEAR_POINT(Snap(10 + 15, 11, false), 30, 10);
    EXPECT_NEAR_POINT(Snap(10 - 15, 11, false), -10, 10);
    EXPECT_NEAR_POINT(Snap(10 - 14.9, 11, false), 0, 10);
    // Without a base point ortho does nothing.
    view_.SetBasePoint(false, 0, 0);
    bool moved = true;
    Snap(30, 20, false, &moved);
    EXPECT_FALSE(moved);
}

TEST_F(OsnapFixture, PolarTrackingStepsAndCrossings) {
    VzPtrackPrm& t = drawing_.ptrack;
    t.SetOn(true);
    t.BuildAngles();
    t.SetDistanceStep(10);
    t.SetDistanceOn(true);
    view_.SetBasePoint(true, 0, 0);
    // Along the 0 ray: 14.9 goes to 10, 15 to 20.
    EXPECT_NEAR_POINT(Snap(14.9, 1, false), 10, 0);
    EXPECT_NEAR_POINT(Snap(15, 1, false), 20, 0);
    // Along the 45 degree ray.
    const double d = 30 / std::sqrt(2.0);
    EXPECT_NEAR_POINT(Snap(d + 1, d - 1, false), d, d);
    // Far from every ray (tolerance 2 x (pick box 4 + 1) = 10 pixels across): no tracking.
    bool moved = true;
    Snap(40, 17, false, &moved);
    EXPECT_FALSE(moved);
    // With intersection on, an entity crossing the ray gives the crossing.
    t.SetDistanceOn(false);
    model_->AddLine({37, -20}, {37, 20});
    drawing_.osnap.SetModes(kSnapIntersection);
    EngineViewGlobals().SetOsnapAperture(1);  // the entity search itself finds only one entity
    EXPECT_NEAR_POINT(Snap(40, 3, false), 37, 0);
    EXPECT_EQ(view_.LastSnapKind(), kSnapIntersection);
}

TEST_F(OsnapFixture, LimitsCatchPointsJustOutside) {
    VzSheetPrm& l = drawing_.rectSnap;
    l.SetLeft(0);
    l.SetBottom(0);
    ASSERT_TRUE(l.SetRight(200));
    ASSERT_TRUE(l.SetTop(200));
    l.edgeSnap = 1;
    view_.SetRunningCommand(nullptr);
    bool moved = false;
    EXPECT_NEAR_POINT(Snap(-10, 100, false, &moved), 0, 100);  // 10 pixels left of the left edge
    EXPECT_TRUE(moved);
    Snap(-60, 100, false, &moved);  // 60 pixels: beyond the reach of 50
    EXPECT_FALSE(moved);
    Snap(100, 100, false, &moved);  // inside
    EXPECT_FALSE(moved);
    EXPECT_NEAR_POINT(Snap(210, 230, false), 200, 200);  // a corner
    EXPECT_NEAR_POINT(Snap(100, -5, false), 100, 0);
}

TEST_F(OsnapFixture, GridSnapRoundsHalfAwayFromTheOrigin) {
    VzGridPrm& g = drawing_.grid;
    g.SetSnap(true);
    g.SetOriginX(5);
    g.SetOriginY(0);
    ASSERT_TRUE(g.SetStepX(10));
    g.SetStepY(200);  // more than a quarter of the view (400 / 4): y stays
    view_.SetRunningCommand(nullptr);
    EXPECT_NEAR_POINT(Snap(19, 33, false), 15, 33);
    EXPECT_NEAR_POINT(Snap(20, 33, false), 25, 33);    // half a step: away from the origin
    EXPECT_NEAR_POINT(Snap(-10, 33, false), -15, 33);  // half a step below it: away as well
    g.SetStepX(150);
    bool moved = true;
    Snap(19, 33, false, &moved);
    EXPECT_FALSE(moved);
}

TEST_F(OsnapFixture, ExtraPointsAndGripsComeFirst) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapEnd);
    drawing_.pointList.AddPointXY({96, 2});
    // The extra point wins over the endpoint (box of (4 + 1) pixels, strictly inside).
    EXPECT_NEAR_POINT(Snap(98, 1, true), 96, 2);
    EXPECT_NEAR_POINT(Snap(100, 1, true), 96, 2);    // 4 from the extra point in x: inside
    EXPECT_NEAR_POINT(Snap(101, 1, true), 100, 0);   // 5: not strictly inside, the endpoint
    drawing_.pointList.Clear();
}

// A selected entity's grip catches the cursor before any entity snap; the grip being dragged does not.
TEST_F(OsnapFixture, SelectionGripsCatchTheCursor) {
    VzDbLine* line = model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapMid);
    ASSERT_TRUE(model_->SelectEntity(line, true));
    bool moved = false;
    EXPECT_NEAR_POINT(Snap(98, 2, false, &moved), 100, 0);  // the end's grip, not the middle
    EXPECT_TRUE(moved);
    EXPECT_EQ(view_.LastSnapKind(), 0);
    model_->SelectEntity(line, false);
    EXPECT_NEAR_POINT(Snap(98, 2, true), 50, 0);
}

// Tracking relative to the last segment: the angles count from the direction previous base -> base.
TEST_F(OsnapFixture, PolarTrackingRelativeToTheLastSegment) {
    VzPtrackPrm& t = drawing_.ptrack;
    t.SetOn(true);
    t.SetIncrement(kPi / 2);
    t.BuildAngles();
    t.SetRelative(true);
    view_.SetBasePoint(true, 0, 0);
    view_.SetBasePoint(true, 30, 40);  // the segment points along (0.6, 0.8)
    // 50 along the segment's direction from (30, 40), 3 off it.
    const VzDPoint p = Snap(30 + 50 * 0.6 + 3 * 0.8, 40 + 50 * 0.8 - 3 * 0.6, false);
    EXPECT_NEAR_POINT(p, 60, 80);
    // A quarter turn on, along (-0.8, 0.6): (15, 53) is 19.8 along from the base and 1.4 across.
    EXPECT_NEAR_POINT(Snap(15, 53, false), 30 - 19.8 * 0.8, 40 + 19.8 * 0.6);
}

// A host snap procedure that answers moves the point before any entity is looked at.
int32_t g_hostCalls = 0;
void HostSnap(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    ++g_hostCalls;
    r->floats[0] = 7;
    r->floats[1] = 8;
    vzEventReturnCode(1);
}

TEST_F(OsnapFixture, HostSnapAnswersFirst) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kSnapEnd);
    g_hostCalls = 0;
    ASSERT_NE(vzEventSetProc(VZ_EVENT_SNAP, &HostSnap, 0, nullptr), nullptr);
    bool moved = false;
    EXPECT_NEAR_POINT(Snap(98, 1, true, &moved), 7, 8);
    EXPECT_TRUE(moved);
    EXPECT_EQ(g_hostCalls, 1);
    EXPECT_EQ(view_.LastSnapKind(), 0);  // no entity was asked
}

// Nothing near the cursor: the raw point stays and the marker goes.
TEST_F(OsnapFixture, NothingNearKeepsThePoint) {
    model_->AddLine({0, 0}, {100, 0});
    drawing_.osnap.SetModes(kVzOsnapAllModes);
    EXPECT_NEAR_POINT(Snap(98, 1, true), 100, 0);
    EXPECT_NE(view_.LastSnapKind(), 0);
    bool moved = true;
    EXPECT_NEAR_POINT(Snap(50, 150, true, &moved), 50, 150);
    EXPECT_FALSE(moved);
    EXPECT_EQ(view_.LastSnapKind(), 0);
    // Once the command ends the marker goes with the next move.
    EXPECT_NEAR_POINT(Snap(98, 1, false), 100, 0);
    view_.SetRunningCommand(nullptr);
    Snap(98, 1, false, &moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(view_.LastSnapKind(), 0);
    // Points that are no numbers are refused.
    Snap(std::nan(""), 0, true, &moved);
    EXPECT_FALSE(moved);
}

// ---- the object-snap menu ----

std::vector<std::pair<int32_t, int32_t>> g_osnapEvents;  // on flag, mode bits
void HearOsnap(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    g_osnapEvents.emplace_back(r->ints[0], r->ints[1]);
}

struct Shown {
    std::vector<int> ids;  // 0 for a separator
    std::vector<int> checked;
    std::vector<std::u16string> texts;
};

class SnapMenuFixture : public OsnapFixture {
protected:
    static void SetUpTestSuite() { SetDefaultTexts(); }
    void SetUp() override {
        OsnapFixture::SetUp();
        view_.SetRunningCommand(nullptr);
        g_osnapEvents.clear();
        ASSERT_NE(vzEventSetProc(VZ_EVENT_OSNAP, &HearOsnap, 0, nullptr), nullptr);
    }
    // Shows the menu, records what it held and chooses `choice` (0 dismisses it).
    Shown Choose(int choice) {
        Shown shown;
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&shown, choice](VzModal& m) -> intptr_t {
            for (const VzMenuItem& item : *m.menu) {
                shown.ids.push_back(item.separator ? 0 : item.id);
                if (item.checked)
                    shown.checked.push_back(item.id);
                shown.texts.push_back(item.text);
            }
            return choice;
        });
        EXPECT_TRUE(view_.ShowSnapMenu(10, 10));
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        return shown;
    }
};

TEST_F(SnapMenuFixture, SettingsMenuWithSnapOff) {
    drawing_.osnap.on = 0;
    drawing_.osnap.modes = kVzOsnapEnd | kVzOsnapCenter;
    const Shown s = Choose(0);
    const std::vector<int> ids = {1, 0, 1102, 1103, 1107, 0, 1104, 1105, 1109, 0, 1108, 1101, 1110, 1106};
    EXPECT_EQ(s.ids, ids);
    EXPECT_EQ(s.checked, (std::vector<int>{1102, 1104}));  // not "Object Snap On": it is off
    EXPECT_EQ(s.texts[0], u"Object Snap On (F3)");
    EXPECT_EQ(s.texts[2], u"Endpoint");
    EXPECT_EQ(s.texts[11], u"Node (point)");
    EXPECT_EQ(s.texts[12], u"Insert");
    EXPECT_EQ(drawing_.osnap.on, 0);
    // The snap was switched on for the marks and back off.
    EXPECT_EQ(g_osnapEvents, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {0, 10}}));

    // Off: a checked kind stays set, an unchecked one is set; snap stays off.
    Choose(1102);
    EXPECT_EQ(drawing_.osnap.modes, kVzOsnapEnd | kVzOsnapCenter);
    Choose(1103);
    EXPECT_EQ(drawing_.osnap.modes, kVzOsnapEnd | kVzOsnapCenter | kVzOsnapMid);
    EXPECT_EQ(drawing_.osnap.on, 0);
    // The first item switches snap on.
    Choose(1);
    EXPECT_EQ(drawing_.osnap.on, 1);
}

TEST_F(SnapMenuFixture, SettingsMenuWithSnapOnTogglesKinds) {
    drawing_.osnap.modes = kVzOsnapEnd;
    const Shown s = Choose(1102);
    EXPECT_EQ(s.checked, (std::vector<int>{1, 1102}));
    EXPECT_EQ(drawing_.osnap.modes, 0);
    EXPECT_EQ(g_osnapEvents, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    Choose(1107);
    EXPECT_EQ(drawing_.osnap.modes, kVzOsnapInter);
    Choose(1100);  // no such item here: nothing
    EXPECT_EQ(drawing_.osnap.modes, kVzOsnapInter);
    EXPECT_EQ(drawing_.osnap.override_, 0);
}

TEST_F(SnapMenuFixture, DuringACommandTheChoiceIsAnOverride) {
    drawing_.osnap.modes = kVzOsnapMid;
    view_.SetRunningCommand(&command_);
    const Shown s = Choose(1102);
    const std::vector<int> ids = {1102, 1103, 1107, 0, 1104, 1105, 1109, 0, 1108, 1101, 1110, 1106, 1100};
    EXPECT_EQ(s.ids, ids);
    EXPECT_EQ(s.checked, (std::vector<int>{1103}));
    EXPECT_EQ(drawing_.osnap.override_, kVzOsnapEnd);
    EXPECT_EQ(drawing_.osnap.modes, kVzOsnapMid);
    EXPECT_EQ(drawing_.osnap.on, 1);
    EXPECT_TRUE(g_osnapEvents.empty());
    // The override now marks its own kind only; None is never checked.
    EXPECT_EQ(Choose(1100).checked, (std::vector<int>{1102}));
    EXPECT_EQ(drawing_.osnap.override_, kVzOsnapNone);
    EXPECT_TRUE(Choose(0).checked.empty());
    EXPECT_EQ(drawing_.osnap.override_, kVzOsnapNone);
    // The override then snaps the next point: here to nothing, then to the endpoint chosen.
    model_->AddLine({0, 0}, {100, 0});
    bool moved = true;
    Snap(98, 1, true, &moved);
    EXPECT_FALSE(moved);
    Choose(1102);
    EXPECT_NEAR_POINT(Snap(98, 1, true), 100, 0);
}

// ---- markers and the aperture ----

constexpr COLORREF kMarkerBack = 0x303030;
constexpr COLORREF kMarker = 0x7FBFFF;

void SavePicture(const VzBitmap& bitmap, const std::string& name) {
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        bitmap.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
}

// Every kind's marker in a row of 40-pixel cells (size 6, then thin in black on white), the aperture
// box after them.
TEST(SnapMarkers, ShapesCentreDotsAndAperture) {
    const int32_t kinds[] = {kSnapNode, kSnapEnd, kSnapMid, kSnapCenter, kSnapNear, kSnapIntersection,
                             kSnapPerp, kSnapTangent, kSnapQuadrant, kSnapInsertion, kVzOsnapNone};
    const int n = int(std::size(kinds));
    VzBitmap picture(40 * (n + 1), 80, 0);
    VzDC dc(picture);
    dc.FillSolidRect(VzRect{0, 0, 40 * (n + 1), 40}, kMarkerBack);
    dc.FillSolidRect(VzRect{0, 40, 40 * (n + 1), 80}, 0xFFFFFF);
    for (int i = 0; i < n; ++i) {
        DrawSnapMarker(dc, VzPoint{40 * i + 20, 20}, kinds[i], 6, kMarker, false);
        DrawSnapMarker(dc, VzPoint{40 * i + 20, 60}, kinds[i], 6, kMarker, true);
    }
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, 0xFFFFFF});
    DrawApertureCorners(dc, VzPoint{40 * n + 20, 20}, 8);
    dc.SelectPen(old);
    SavePicture(picture, "snap_markers");

    const auto marked = [&](int x, int y) { return picture.PixelColor(x, y) == kMarker; };
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(kinds[i]);
        const int cx = 40 * i + 20;
        const bool dot = kinds[i] == kSnapEnd || kinds[i] == kSnapMid || kinds[i] == kSnapCenter ||
                         kinds[i] == kSnapTangent || kinds[i] == kSnapQuadrant;
        // The centre dot: the centre and its four neighbours.
        if (dot) {
            EXPECT_TRUE(marked(cx, 20) && marked(cx - 1, 20) && marked(cx + 1, 20) && marked(cx, 19) &&
                        marked(cx, 21));
        }
        // Nothing outside the marker's reach; "none" draws nothing at all.
        int inCell = 0, far = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 40 * i; x < 40 * i + 40; ++x) {
                if (picture.PixelColor(x, y) == kMarkerBack)
                    continue;
                ++inCell;
                far += (std::abs(x - cx) > 9 || std::abs(y - 20) > 9) ? 1 : 0;
            }
        EXPECT_EQ(far, 0);
        EXPECT_EQ(inCell == 0, kinds[i] == kVzOsnapNone);
        // The thin sample: black only, no colour, no dot.
        for (int y = 40; y < 80; ++y)
            for (int x = 40 * i; x < 40 * i + 40; ++x) {
                const COLORREF c = picture.PixelColor(x, y);
                EXPECT_TRUE(c == 0xFFFFFF || c == 0) << x << "," << y;
            }
    }
    // Shape checks at the corners: the endpoint square's corners, the quadrant diamond's tips.
    EXPECT_TRUE(marked(40 * 1 + 20 - 6, 20 - 6) && marked(40 * 1 + 20 + 6, 20 + 6));
    EXPECT_TRUE(marked(40 * 8 + 20 - 6, 20) && marked(40 * 8 + 20, 20 + 6) && marked(40 * 8 + 20, 20 - 6));
    EXPECT_FALSE(marked(40 * 8 + 20 - 6, 20 - 6));
    // The aperture's ticks: corners of the square of half-size 8, pointing outwards.
    const int ax = 40 * n + 20;
    for (const auto& [x, y] : {std::pair{ax + 8, 28}, {ax + 10, 28}, {ax + 8, 30}, {ax - 10, 12}, {ax - 8, 10}})
        EXPECT_EQ(picture.PixelColor(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(picture.PixelColor(ax, 20), kMarkerBack);
}

// What the cursor overlay draws of object snap over a rendered view: the aperture at the cursor and the
// marker of the point found.
TEST_F(OsnapFixture, OverlayPicture) {
    model_->AddLine({20, 20}, {180, 120});
    model_->AddCircle({120, 80}, 40);
    drawing_.osnap.SetModes(kSnapEnd | kSnapIntersection | kSnapCenter);
    view_.SetBackgroundColor(0x202020);
    const VzPixelPoint cursor = view_.DrawingToPixel(178, 118);
    VzDPoint out;
    ASSERT_TRUE(view_.ObjectSnap(view_.PixelToDrawing(cursor.x, cursor.y), out, false));
    ASSERT_EQ(view_.LastSnapKind(), kSnapEnd);
    VzBitmap picture(400, 400);
    VzDC dc(picture);
    dc.FillSolidRect(VzRect{0, 0, 400, 400}, 0x202020);
    view_.RenderView(dc, VzWindow::kRenderMain);
    view_.OverlayAt(dc, cursor);
    SavePicture(picture, "snap_overlay");
    // The endpoint's square around the end's pixel, the aperture's ticks around the cursor.
    const VzPixelPoint e = view_.DrawingToPixel(180, 120);
    EXPECT_EQ(picture.PixelColor(e.x - 6, e.y - 6), kMarker);
    EXPECT_EQ(picture.PixelColor(e.x, e.y), kMarker);
    EXPECT_NE(picture.PixelColor(cursor.x + 9, cursor.y + 8), 0x202020u);
}

// The host's grips catch the cursor at their marker points, before the selection's grips; a hot one does not.
TEST_F(OsnapFixture, HostGripsCatchTheCursor) {
    VzDbLine* line = model_->AddLine({0, 0}, {100, 0});
    ASSERT_TRUE(model_->SelectEntity(line, true));
    VzGrip plain;
    plain.point = {101, 2};
    VzGrip turned;  // kind 1: the marker lies 32 pixels along the grip's angle
    turned.kind = 1;
    turned.point = {0, 60};
    turned.angle = kPi / 2;
    ASSERT_TRUE(view_.AddHostGripCopy(plain));
    ASSERT_TRUE(view_.AddHostGripCopy(turned));
    EXPECT_NEAR_POINT(Snap(100, 1, false), 101, 2);  // the host grip wins over the line's end grip
    EXPECT_NEAR_POINT(Snap(1, 91, false), 0, 92);
    bool moved = true;
    Snap(1, 61, false, &moved);  // the grip's own point is not its marker
    EXPECT_FALSE(moved);
    view_.HostGrip(0)->picked = 1;  // being dragged: the selection's grip catches the cursor again
    EXPECT_NEAR_POINT(Snap(100, 1, false), 100, 0);
    view_.ClearHostGrips();
    model_->SelectEntity(line, false);
}

// Tracking records the segment from the base point to the tracked point; clearing the selection keeps it
// as the previous segment, and clearing again (with no segment) leaves the previous one alone.
TEST_F(OsnapFixture, ClearingTheSelectionEndsTheTrackingSegment) {
    VzPtrackPrm& t = drawing_.ptrack;
    t.SetOn(true);
    t.BuildAngles();
    view_.SetBasePoint(true, 10, 20);
    EXPECT_NEAR_POINT(Snap(60, 21, false), 60, 20);
    CGePoint a, b;
    ASSERT_TRUE(t.GetReferencePair(a, b));
    EXPECT_DOUBLE_EQ(a.x, 10);
    EXPECT_DOUBLE_EQ(b.x, 60);
    view_.UnselectAll(false);
    EXPECT_FALSE(t.GetReferencePair(a, b));
    ASSERT_TRUE(t.savedSet);
    EXPECT_DOUBLE_EQ(t.savedStart.x, 10);
    EXPECT_DOUBLE_EQ(t.savedStart.y, 20);
    EXPECT_DOUBLE_EQ(t.savedEnd.x, 60);
    EXPECT_DOUBLE_EQ(t.savedEnd.y, 20);
    view_.UnselectAll(false);
    EXPECT_TRUE(t.savedSet);
    EXPECT_DOUBLE_EQ(t.savedEnd.x, 60);
    // Switching tracking off from its hot key ends the segment and forgets it.
    Snap(60, 21, false);
    ASSERT_TRUE(t.GetReferencePair(a, b));
    view_.RunHotKey(VzWindow::kHotPolar, 0);
    EXPECT_FALSE(t.on);
    EXPECT_FALSE(t.GetReferencePair(a, b));
    EXPECT_FALSE(t.savedSet);
}

// Each tracking step records the segment from the base point to the tracked point: a table of rays.
TEST_F(OsnapFixture, TrackingRecordsTheSegmentItTracksAlong) {
    struct Case {
        const char* name;
        bool relative;
        double cursorX, cursorY;
        double expectX, expectY;
    };
    // Base (30, 40); the previous base (0, 0) gives the relative rays the direction (0.6, 0.8).
    const Case cases[] = {
        {"horizontal", false, 80, 42, 80, 40},
        {"vertical", false, 29, -10, 30, -10},
        {"45 degrees", false, 61, 70, 30 + 30.5, 40 + 30.5},
        {"along the previous segment", true, 30 + 50 * 0.6 + 2 * 0.8, 40 + 50 * 0.8 - 2 * 0.6, 60, 80},
        {"a right angle to it", true, 30 - 20 * 0.8, 40 + 20 * 0.6 + 1, 30 - 20.6 * 0.8, 40 + 20.6 * 0.6},
    };
    VzPtrackPrm& t = drawing_.ptrack;
    t.SetOn(true);
    t.BuildAngles();  // every 45 degrees
    view_.SetBasePoint(true, 0, 0);
    view_.SetBasePoint(true, 30, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetRelative(c.relative);
        view_.UnselectAll(false);
        bool moved = false;
        const VzDPoint p = Snap(c.cursorX, c.cursorY, false, &moved);
        ASSERT_TRUE(moved);
        EXPECT_NEAR(p.x, c.expectX, 1e-9);
        EXPECT_NEAR(p.y, c.expectY, 1e-9);
        CGePoint from, to;
        ASSERT_TRUE(t.GetReferencePair(from, to));
        EXPECT_DOUBLE_EQ(from.x, 30);
        EXPECT_DOUBLE_EQ(from.y, 40);
        EXPECT_DOUBLE_EQ(to.x, p.x);
        EXPECT_DOUBLE_EQ(to.y, p.y);
    }
}

}  // namespace view_osnap_test
