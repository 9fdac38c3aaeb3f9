// Grips of the selection and of the host: how they are drawn, which a pick box takes, the live preview of a
// drag (the dragged entity drawn changed and left as it was) and the drop (the grip's own edit, one undo
// step, exactly undone), for every kind of entity that has grips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/raster/image_ref.h"
#include "entities/linear/road_plan.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/linear/mline.h"
#include "entities/text/arc_text.h"
#include "entities/text/attdef.h"
#include "entities/text/text_win.h"
#include "entities/annotation/leader.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace view_grips_test {

constexpr COLORREF kBack = 0x000000;
constexpr int kSize = 200;

// The grip steps a test drives directly.
class GripView : public VzWindow {
public:
    using VzWindow::DrawGrips;
    using VzWindow::DrawHostGrips;
    using VzWindow::DrawSelGripDrag;
    using VzWindow::HitGrips;
    using VzWindow::HitSelGrips;
    using VzWindow::HitGrip;
    using VzWindow::MoveGripsTo;
};

// A window-less view of 200 x 200 pixels at one unit per pixel centred on (100, 100).
class GripFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    void Clear() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
    }
    COLORREF At(double x, double y) {
        VzDC dc(picture_);
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return dc.GetPixel(p.x, p.y);
    }
    void Select(VzDbEntity* e) {
        ASSERT_NE(e, nullptr);
        e->UpdateIfChanged();
        ASSERT_TRUE(model_->SelectEntity(e, true));
    }
    // A pick box of 4 pixels half-size around the point.
    static VzDRect Box(double x, double y, double half = 4) { return VzDRect{x - half, y - half, x + half, y + half}; }
    const VzGrip* GripAt(size_t i) {
        const CQyObject* node = model_->selection.Grips().GetFirst();
        for (; node && i; --i)
            node = node->GetNextItem();
        return static_cast<const VzGrip*>(node);
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    GripView view_;
    VzBitmap picture_;
};

const COLORREF kFill = 0xFF3F00, kBorder = 0xFAFA78;

// Square grips at both ends of a selected line, filled and outlined in the grip colours.
TEST_F(GripFixture, LineGripsAreSquaresInTheGripColours) {
    Select(model_->AddLine({50, 100}, {150, 100}));
    Clear();
    VzDC dc(picture_);
    EXPECT_TRUE(view_.DrawGrips(dc));
    EXPECT_EQ(At(50, 100), kFill);
    EXPECT_EQ(At(150, 100), kFill);
    EXPECT_EQ(At(50 - 4, 100), kBorder);  // the left edge of the square
    EXPECT_EQ(At(50 - 6, 100), kBack);
    model_->Unselect();
    Clear();
    EXPECT_FALSE(view_.DrawGrips(dc));
}

// Grips 10 pixels from the previous one drawn are left out, 12 pixels away they are drawn; a grip size of
// 0 makes one-pixel grips.
TEST_F(GripFixture, CloseGripsAreThinnedAndSizeZeroIsOnePixel) {
    VzDbPolyline* p = model_->NewPolyline();
    ASSERT_NE(p, nullptr);
    for (double x : {40.0, 50.0, 62.0})
        p->AddVertex({x, 100});
    p->MarkChanged();
    Select(p);
    Clear();
    {
        VzDC dc(picture_);
        view_.DrawGrips(dc);
    }
    EXPECT_EQ(At(40, 100), kFill);
    EXPECT_EQ(At(50, 100), kBack) << "10 pixels after the first grip";
    EXPECT_EQ(At(62, 100), kFill) << "12 pixels after the first grip";
    EngineSelSettings().gripSize = 0;
    Clear();
    {
        VzDC dc(picture_);
        view_.DrawGrips(dc);
    }
    EXPECT_EQ(At(40, 100), kBorder);
    EXPECT_EQ(At(41, 100), kBack);
}

// A pick box over the grips of one line takes one of them; over 150 lines it takes the first 100.
TEST_F(GripFixture, HitTakesOneGripPerEntityAndAtMostOneHundredEntities) {
    VzDbLine* line = model_->AddLine({100, 100}, {102, 100});
    Select(line);
    ASSERT_TRUE(view_.HitSelGrips(Box(101, 100)));
    int hot = 0;
    for (const CQyObject* n = model_->selection.Grips().GetFirst(); n; n = n->GetNextItem())
        hot += static_cast<const VzGrip*>(n)->picked;
    EXPECT_EQ(hot, 1);
    EXPECT_EQ(view_.HitGrip(), GripAt(0));
    EXPECT_TRUE(view_.BaseValid());
    EXPECT_FALSE(view_.HitSelGrips(Box(20, 20)));

    model_->Unselect();
    EngineSelSettings().gripEntityLimit = 1000;
    for (int i = 0; i < 150; ++i) {
        VzDbLine* l = model_->AddLine({100, 100}, {100, 180});
        l->UpdateIfChanged();
        model_->selection.Add(l);
    }
    model_->selection.BuildGrips(false);
    ASSERT_TRUE(view_.HitSelGrips(Box(100, 100)));
    std::vector<const VzDbEntity*> owners;
    for (const CQyObject* n = model_->selection.Grips().GetFirst(); n; n = n->GetNextItem())
        if (static_cast<const VzGrip*>(n)->picked)
            owners.push_back(static_cast<const VzGrip*>(n)->entity);
    EXPECT_EQ(owners.size(), 100u);
}

// Host grips: a rotation grip (kind 1) is hit 32 pixels along its angle, not at its position; with Ctrl
// only the first grip in the box is taken.
TEST_F(GripFixture, HostGripsAreHitAtTheirMarkers) {
    model_->Unselect();
    VzGrip g;
    g.kind = 1;
    g.point = {100, 100};
    g.basePoint = {100, 100};
    g.angle = 0;
    ASSERT_TRUE(view_.AddHostGripCopy(g));
    EXPECT_FALSE(view_.HitGrips(Box(100, 100), false));
    EXPECT_TRUE(view_.HitGrips(Box(132, 100), false));
    EXPECT_EQ(view_.HostHotCount(), 1);
    EXPECT_DOUBLE_EQ(view_.HostDragStart().x, 132);
    VzGrip h;
    h.point = {131, 101};
    ASSERT_TRUE(view_.AddHostGripCopy(h));
    EXPECT_TRUE(view_.HitGrips(Box(132, 100), false));
    EXPECT_EQ(view_.HostHotCount(), 2);
    EXPECT_TRUE(view_.HitGrips(Box(132, 100), true));
    EXPECT_EQ(view_.HostHotCount(), 1);
    EXPECT_EQ(view_.FindHostGrip(nullptr, 0), view_.HostGrip(0));
    view_.ClearHostGrips();
    EXPECT_EQ(view_.HostGripCount(), 0u);
    EXPECT_FALSE(view_.HitGrips(Box(132, 100), false));
}

// ---- drags of every kind ----

struct DragCase {
    const char* name;
    std::function<VzDbEntity*(VzDbBlock&)> make;
    // Checks the dragged entity's geometry independently of its grip code (null: only the entity's own
    // grip move is the reference).
    std::function<void(const VzDbEntity&, const CGePoint& to)> check;
    // Values the entity derives again when undo replays its edits may come back in their last bit.
    bool undoDerivesValues = false;
};

VzDbEntity* MakePolyline(VzDbBlock& m) {
    VzDbPolyline* p = m.NewPolyline();
    p->AddVertex({60, 60});
    p->AddVertex({140, 60});
    p->AddVertex({140, 140});
    p->MarkChanged();
    return p;
}

VzDbEntity* MakeBezier(VzDbBlock& m) {
    VzDbBezier* b = m.NewBezier();
    b->AddVertex({60, 60}, 0, 0, 20, 0.5);
    b->AddVertex({140, 100}, 20, 3.0, 0, 0);
    b->MarkChanged();
    return b;
}

const std::vector<DragCase>& Cases() {
    static const std::vector<DragCase> cases = {
        {"line", [](VzDbBlock& m) -> VzDbEntity* { return m.AddLine({60, 60}, {140, 120}); },
         [](const VzDbEntity& e, const CGePoint& to) {
             const auto& l = static_cast<const VzDbLine&>(e);
             // Grip 0 is the start: it moves, the end stays.
             EXPECT_DOUBLE_EQ(l.Start().x, to.x);
             EXPECT_DOUBLE_EQ(l.Start().y, to.y);
             EXPECT_DOUBLE_EQ(l.End().x, 140);
             EXPECT_DOUBLE_EQ(l.End().y, 120);
         }},
        {"circle", [](VzDbBlock& m) -> VzDbEntity* { return m.AddCircle({100, 100}, 30); },
         [](const VzDbEntity& e, const CGePoint& to) {
             const auto& c = static_cast<const VzDbCircle&>(e);
             EXPECT_DOUBLE_EQ(c.Center().x, to.x);  // grip 0 is the centre: the circle moves
             EXPECT_DOUBLE_EQ(c.Center().y, to.y);
             EXPECT_DOUBLE_EQ(c.Radius(), 30);
         }},
        {"polyline", MakePolyline,
         [](const VzDbEntity& e, const CGePoint& to) {
             const auto& p = static_cast<const VzDbPolyline&>(e);
             ASSERT_EQ(p.VertexCount(), 3);
             EXPECT_DOUBLE_EQ(p.GetVertex(0)->x, to.x);
             EXPECT_DOUBLE_EQ(p.GetVertex(0)->y, to.y);
             EXPECT_DOUBLE_EQ(p.GetVertex(1)->x, 140);
             EXPECT_DOUBLE_EQ(p.GetVertex(2)->y, 140);
         }},
        {"point", [](VzDbBlock& m) -> VzDbEntity* { return m.AddPoint({100, 100}); },
         [](const VzDbEntity& e, const CGePoint& to) {
             const CGePoint p = static_cast<const VzDbPoint&>(e).Position();
             EXPECT_DOUBLE_EQ(p.x, to.x);
             EXPECT_DOUBLE_EQ(p.y, to.y);
         }},
        {"bezier", MakeBezier,
         [](const VzDbEntity& e, const CGePoint& to) {
             const auto& b = static_cast<const VzDbBezier&>(e);
             EXPECT_DOUBLE_EQ(b.GetVertex(0)->x, to.x);
             EXPECT_DOUBLE_EQ(b.GetVertex(0)->y, to.y);
             EXPECT_DOUBLE_EQ(b.GetVertex(0)->outLength, 20);  // the handle travels with the point
             EXPECT_DOUBLE_EQ(b.GetVertex(1)->x, 140);
         }},
        {"arc", [](VzDbBlock& m) -> VzDbEntity* { return m.AddArc({100, 100}, 30, 0.2, 2.0); }, nullptr},
        {"ellipse", [](VzDbBlock& m) -> VzDbEntity* { return m.AddEllipse({100, 100}, 40, 20, 0.3, 0, 0); }, nullptr},
        {"rectangle", [](VzDbBlock& m) -> VzDbEntity* { return m.AddRect({100, 100}, 60, 40, 0.2, 0, 0); }, nullptr},
        {"spiral", [](VzDbBlock& m) -> VzDbEntity* { return m.AddSpiral({100, 100}, 30, 3, false, 0, 0); }, nullptr},
        {"xline", [](VzDbBlock& m) -> VzDbEntity* { return m.AddXline({100, 100}, 0.5, false); }, nullptr},
        {"text", [](VzDbBlock& m) -> VzDbEntity* { return m.AddText(u"Grip", {80, 90}, 10, 0.1); }, nullptr},
        {"mtext", [](VzDbBlock& m) -> VzDbEntity* { return m.AddMText(u"a\\Pb", {80, 120}, 0, 1, 0, 8, 1); }, nullptr},
        {"arrow", [](VzDbBlock& m) -> VzDbEntity* { return m.AddArrow({60, 60}, {140, 120}); }, nullptr},
        {"linear dimension", [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimLin({60, 80}, {140, 80}, {100, 120}, 0); }, nullptr},
        {"aligned dimension", [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimAli({60, 80}, {140, 110}, {90, 130}); }, nullptr},
        {"radial dimension", [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimRad({100, 100}, {130, 100}, {140, 110}, u""); }, nullptr,
         true},
        {"leader", [](VzDbBlock& m) -> VzDbEntity* { return m.AddLeader(u"note", {140, 140}, 5, {80, 80}); }, nullptr},
        {"angular dimension",
         [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimAng({100, 100}, {140, 100}, {100, 140}, {130, 130}); }, nullptr},
        {"ordinate dimension", [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimOrd({80, 80}, {120, 130}, true); }, nullptr},
        {"diameter dimension",
         [](VzDbBlock& m) -> VzDbEntity* { return m.AddDimDia({100, 100}, {130, 100}, {140, 110}, u""); }, nullptr,
         true},
        {"arc text",
         [](VzDbBlock& m) -> VzDbEntity* { return m.AddArcText(u"arc", {100, 100}, 30, 1.0, false, 8, 1, 0); }, nullptr},
        {"attribute definition",
         [](VzDbBlock& m) -> VzDbEntity* { return m.AddAttdef(0, u"T", u"P", u"V", {90, 90}, 0, 8, 1, 0, 0); }, nullptr},
        {"system-font text",
         [](VzDbBlock& m) -> VzDbEntity* {
             VzDbTextWin* t = m.NewTextWin(true);
             t->SetText(u"win");
             t->SetPosition({80, 80});
             t->SetHeight(10);
             t->Update();
             return t;
         },
         nullptr},
        {"multiline",
         [](VzDbBlock& m) -> VzDbEntity* {
             VzDbMline* ml = m.AddMline(0, false);
             ml->AddVertex({60, 60});
             ml->AddVertex({140, 80});
             ml->AddVertex({120, 140});
             ml->MarkChanged();
             return ml;
         },
         nullptr},
        {"block reference",
         [](VzDbBlock& m) -> VzDbEntity* {
             bool found = false;
             VzDbBlock* door = m.GetDrawing()->Blocks().FindOrAdd(u"Door", &found);
             if (!found)
                 door->AddLine({0, 0}, {40, 0});
             return m.AddBlockRef(door, {80, 80}, 1, 1, 0.3);
         },
         nullptr},
        {"clip rectangle", [](VzDbBlock& m) -> VzDbEntity* { return m.AddClipRect({100, 100}, 60, 40, 0); }, nullptr},
        {"hatch",
         [](VzDbBlock& m) -> VzDbEntity* {
             auto* h = static_cast<VzDbHatch*>(m.AddEntity(VzDbHatch::Create(&m)));
             h->StartBoundary();
             for (const CGePoint& p : {CGePoint{60, 60}, CGePoint{140, 60}, CGePoint{140, 130}, CGePoint{60, 130}})
                 h->AddBoundaryPoint(p);
             h->EndBoundaryLoop();
             h->EndBoundary();
             return h;
         },
         nullptr},
        {"image reference",
         [](VzDbBlock& m) -> VzDbEntity* {
             auto picture = std::make_unique<CQyDib>();
             if (!picture->Create(4, 3, 24, nullptr, false))
                 return nullptr;
             VzDbImage* image = m.GetDrawing()->Images().FindImage(u"Grip picture");
             if (!image)
                 image = m.GetDrawing()->Images().AddOwnedPicture(u"Grip picture", std::move(picture));
             return AddImageRefToBlock(&m, image, {60, 60}, 80, 60, true);
         },
         nullptr},
        {"road plan",
         [](VzDbBlock& m) -> VzDbEntity* {
             VzDbRPlan* road = m.NewRPlan();
             road->AddVertex({40, 60});
             VzRPlanRec* bend = road->AddVertex({100, 60});
             road->AddVertex({140, 130});
             road->SetCurve(bend, 20, 5, 5);
             road->MarkChanged();
             return road;
         },
         nullptr},
    };
    return cases;
}

// For every kind and each of its first grips: the drop gives what the entity's own grip move gives (and,
// where the test knows the geometry, exactly that), in one undo step that restores the geometry bit for bit.
TEST_F(GripFixture, DragOfEveryKindAppliesTheGripMoveInOneUndoStep) {
    const CGePoint to{97.25, 111.5};
    size_t kindsDragged = 0;
    for (const DragCase& c : Cases()) {
        bool dragged = false;
        for (int grip = 0; grip < 3; ++grip) {
            SCOPED_TRACE(std::string(c.name) + " grip " + std::to_string(grip));
            model_->Unselect();
            model_->DestroyAllEntities();
            drawing_.undo.Clear();
            VzDbEntity* e = c.make(*model_);
            ASSERT_NE(e, nullptr);
            e->UpdateIfChanged();
            VzGrip record;
            if (!e->GetGrip(grip, record))
                break;
            const std::vector<uint8_t> before = e->TakeGeometrySnapshot();
            ASSERT_FALSE(before.empty());
            // The reference: the entity's own grip move, quietly, then put back.
            model_->NoNotify = true;
            const bool moves = e->MoveGrip(grip, to);
            const std::vector<uint8_t> expected = e->TakeGeometrySnapshot();
            ASSERT_TRUE(e->PutGeometrySnapshot(before));
            e->UpdateIfChanged();
            model_->NoNotify = false;
            if (!moves)
                continue;

            Select(e);
            const VzGrip* g = GripAt(size_t(grip));
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(g->entity, e);
            const CGePoint marker = g->GetMarkerPoint(view_.UnitsPerPixel(), EngineSelSettings().gripSize);
            // Only this grip: a box around its marker, smaller than the gap to the next grip.
            for (CQyObject* n = const_cast<CQyObject*>(model_->selection.Grips().GetFirst()); n; n = n->GetNextItem())
                static_cast<VzGrip*>(n)->picked = 0;
            const_cast<VzGrip*>(g)->picked = 1;
            view_.MoveGripsTo(VzDPoint{to.x, to.y}, false, false);
            EXPECT_EQ(e->TakeGeometrySnapshot(), expected);
            if (c.check && grip == 0)
                c.check(*e, to);
            (void)marker;
            ASSERT_TRUE(drawing_.undo.Undo(model_));
            e->UpdateIfChanged();
            {
                const std::vector<uint8_t> after = e->TakeGeometrySnapshot();
                EXPECT_EQ(after.size(), before.size());
                std::string differing;
                for (size_t k = 0; k + 8 <= std::min(after.size(), before.size()); k += 8)
                    if (std::memcmp(&after[k], &before[k], 8) != 0) {
                        double a, b;
                        std::memcpy(&a, &after[k], 8);
                        std::memcpy(&b, &before[k], 8);
                        if (c.undoDerivesValues && std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b)))
                            continue;
                        differing += " [" + std::to_string(k / 8) + "] " + std::to_string(a) + " vs " + std::to_string(b);
                    }
                EXPECT_TRUE(differing.empty()) << "undo restores the geometry exactly:" << differing;
            }
            EXPECT_FALSE(drawing_.undo.Undo(model_)) << "the drag was one undo step";
            dragged = true;
        }
        kindsDragged += dragged;
        EXPECT_TRUE(dragged) << c.name << ": no grip of it moved";
    }
    EXPECT_EQ(kindsDragged, Cases().size());
}

// The preview draws the dragged entity changed and leaves it exactly as it was; a dragged line end shows
// its length and angle, a circle's radius grip "R=" and the leader from the centre, two grips "@ dx, dy".
TEST_F(GripFixture, PreviewDrawsTheChangeAndLeavesTheEntityAsItWas) {
    VzDbLine* line = model_->AddLine({60, 60}, {140, 60});
    Select(line);
    ASSERT_TRUE(view_.HitSelGrips(Box(140, 60)));
    const std::vector<uint8_t> before = line->TakeGeometrySnapshot();
    drawing_.changed = 0;
    Clear();
    {
        VzDC dc(picture_);
        dc.SelectPen(VzPen{PS_SOLID, 1, 0x00FF00});
        view_.DrawSelGripDrag(dc, VzDPoint{140, 140}, 0x00FF00, false, false);
    }
    EXPECT_EQ(line->TakeGeometrySnapshot(), before);
    EXPECT_EQ(At(100, 100), 0x00FF00u) << "the line from (60, 60) to the cursor (140, 140)";
    EXPECT_EQ(At(100, 60), kBack) << "not the line where it lies";
    EXPECT_EQ(view_.PromptText().substr(0, 2), u"L=");
    EXPECT_EQ(drawing_.changed, 0) << "a preview changes nothing of the drawing";

    model_->Unselect();
    VzDbCircle* circle = model_->AddCircle({100, 100}, 20);
    Select(circle);
    const VzGrip* radiusGrip = nullptr;
    for (const CQyObject* n = model_->selection.Grips().GetFirst(); n; n = n->GetNextItem())
        if (static_cast<const VzGrip*>(n)->index == 1)
            radiusGrip = static_cast<const VzGrip*>(n);
    ASSERT_NE(radiusGrip, nullptr);
    const CGePoint m = radiusGrip->GetMarkerPoint(1.0, EngineSelSettings().gripSize);
    ASSERT_TRUE(view_.HitSelGrips(Box(m.x, m.y, 1)));
    Clear();
    {
        VzDC dc(picture_);
        view_.DrawSelGripDrag(dc, VzDPoint{100, 150}, 0x00FF00, false, false);
    }
    EXPECT_EQ(view_.PromptText(), u"R=" + drawing_.FormatLength(50));
    EXPECT_DOUBLE_EQ(circle->Radius(), 20);
}

}  // namespace view_grips_test

namespace view_grips_test {

// Frame grips: a scale grip shows the factor with at most 5 decimals (1.5 as "1.5", 2 as "2.0"), the
// rotate grip the angle in the drawing's format; nothing of the selection changes.
TEST_F(GripFixture, FrameGripPreviewLabels) {
    VzDbLine* a = model_->AddLine({60, 60}, {140, 60});
    VzDbLine* b = model_->AddLine({60, 140}, {140, 140});
    a->UpdateIfChanged();
    b->UpdateIfChanged();
    model_->selection.Add(a);
    model_->selection.Add(b);
    model_->selection.BuildGrips(true);
    ASSERT_TRUE(model_->selection.HasFrameGrips());
    const VzGrip* centre = GripAt(0);
    const VzGrip* corner = nullptr;
    const VzGrip* rotate = nullptr;
    for (const CQyObject* n = model_->selection.Grips().GetFirst(); n; n = n->GetNextItem()) {
        const auto* g = static_cast<const VzGrip*>(n);
        if (g->index == 2)
            corner = g;
        if (g->index == 1)
            rotate = g;
    }
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(rotate, nullptr);
    const auto previewWith = [&](const VzGrip* hot, VzDPoint c) {
        for (CQyObject* n = const_cast<CQyObject*>(model_->selection.Grips().GetFirst()); n; n = n->GetNextItem())
            static_cast<VzGrip*>(n)->picked = 0;
        const_cast<VzGrip*>(hot)->picked = 1;
        Clear();
        VzDC dc(picture_);
        view_.DrawSelGripDrag(dc, c, 0x00FF00, false, false);
        return view_.PromptText();
    };
    const double dx = corner->point.x - centre->point.x, dy = corner->point.y - centre->point.y;
    EXPECT_EQ(previewWith(corner, {centre->point.x + 1.5 * dx, centre->point.y + 1.5 * dy}), u"S=1.5");
    EXPECT_EQ(previewWith(corner, {centre->point.x + 2 * dx, centre->point.y + 2 * dy}), u"S=2.0");
    const std::u16string turned = previewWith(rotate, {rotate->basePoint.x, rotate->basePoint.y + 10});
    EXPECT_EQ(turned, u"A=" + drawing_.FormatAngle(std::atan2(10.0, 0.0)));
    EXPECT_DOUBLE_EQ(a->Start().y, 60);
    EXPECT_DOUBLE_EQ(b->End().y, 140);
}

}  // namespace view_grips_test

namespace view_grips_test {

// While a Bezier curve's vertex is dragged, the preview shows its control lines from the moved point.
TEST_F(GripFixture, BezierPreviewShowsTheControlLines) {
    VzDbEntity* b = MakeBezier(*model_);
    Select(b);
    ASSERT_TRUE(view_.HitSelGrips(Box(60, 60)));
    Clear();
    {
        VzDC dc(picture_);
        dc.SelectPen(VzPen{PS_SOLID, 1, 0x00FF00});
        view_.DrawSelGripDrag(dc, VzDPoint{100, 100}, 0x00FF00, false, false);
    }
    // The outgoing handle: 20 units at 0.5 radians from the moved point.
    const double hx = 100 + 20 * std::cos(0.5), hy = 100 + 20 * std::sin(0.5);
    EXPECT_EQ(At(100 + 0.9 * (hx - 100), 100 + 0.9 * (hy - 100)), 0x00FF00u);
    EXPECT_DOUBLE_EQ(static_cast<VzDbBezier*>(b)->GetVertex(0)->x, 60);
}

int g_moves = 0;
double g_movedTo[2] = {};
void* g_moveWindow = nullptr;
void HeardGripMove(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    ++g_moves;
    g_moveWindow = r->window;
    g_movedTo[0] = r->floats[0];
    g_movedTo[1] = r->floats[1];
}

// The drop of a hot host grip moves it and tells the host (event 163), with or without a displayed block;
// a drag that hit a grip of the selection goes to the block, and the host grips stay where they are.
TEST_F(GripFixture, DropOfAHostGrip) {
    ASSERT_NE(SetEventProc(VZ_EVENT_GRIPMOVE, &HeardGripMove, 0, nullptr), nullptr);
    g_moves = 0;
    VzGrip g;
    g.point = {50, 50};
    view_.AddHostGripCopy(g);
    ASSERT_TRUE(view_.HitGrips(Box(50, 50), false));
    view_.MoveGripsTo(VzDPoint{70, 80}, false, false);
    EXPECT_EQ(g_moves, 1) << "a block is displayed";
    EXPECT_DOUBLE_EQ(view_.HostGrip(0)->point.x, 70);
    EXPECT_EQ(view_.HostGrip(0)->picked, 0);

    VzDbLine* line = model_->AddLine({20, 20}, {40, 20});
    line->UpdateIfChanged();
    model_->SelectEntity(line, true);
    ASSERT_TRUE(view_.HitGrips(Box(40, 20), false));
    ASSERT_NE(view_.HitGrip(), nullptr);
    view_.HostGrip(0)->picked = 1;  // left hot from an earlier hit
    view_.MoveGripsTo(VzDPoint{45, 30}, false, false);
    EXPECT_DOUBLE_EQ(line->End().x, 45) << "a selection grip was dragged";
    EXPECT_DOUBLE_EQ(view_.HostGrip(0)->point.x, 70);
    EXPECT_EQ(view_.HostGrip(0)->picked, 1);

    view_.HostGrip(0)->picked = 0;
    ASSERT_TRUE(view_.SetBlock(nullptr, false));
    ASSERT_TRUE(view_.HitGrips(Box(70, 80), false));
    g_moves = 0;
    view_.MoveGripsTo(VzDPoint{90, 85}, false, false);
    EXPECT_EQ(g_moves, 1);
    EXPECT_DOUBLE_EQ(g_movedTo[0], 90);
    EXPECT_DOUBLE_EQ(view_.HostGrip(0)->point.x, 90);
    EXPECT_DOUBLE_EQ(view_.HostGrip(0)->point.y, 85);
    EXPECT_EQ(view_.HostGrip(0)->picked, 0);
}

}  // namespace view_grips_test

namespace view_grips_test {

GripView* g_clearing = nullptr;
void ClearTheGrips(void*) {
    if (g_clearing)
        g_clearing->ClearHostGrips();
}

// A host procedure that clears the host grips while it hears of one (drawing, drop) leaves the view sound.
TEST_F(GripFixture, AHostProcedureMayClearTheGripsItHearsOf) {
    g_clearing = &view_;
    ASSERT_NE(SetEventProc(VZ_EVENT_GRIPDRAW, &ClearTheGrips, 0, nullptr), nullptr);
    ASSERT_NE(SetEventProc(VZ_EVENT_GRIPMOVE, &ClearTheGrips, 0, nullptr), nullptr);
    for (int i = 0; i < 3; ++i) {
        VzGrip g;
        g.point = {50.0 + i, 50};
        view_.AddHostGripCopy(g);
    }
    Clear();
    {
        VzDC dc(picture_);
        view_.DrawHostGrips(dc);
    }
    EXPECT_EQ(view_.HostGripCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        VzGrip g;
        g.point = {50.0 + i, 50};
        view_.AddHostGripCopy(g);
    }
    ASSERT_TRUE(view_.SetBlock(nullptr, false));
    ASSERT_TRUE(view_.HitGrips(Box(51, 50), false));
    view_.MoveGripsTo(VzDPoint{70, 80}, false, false);
    EXPECT_EQ(view_.HostGripCount(), 0u);
    g_clearing = nullptr;
}

// A selection grip dropped while the view does not have the keyboard (a position typed into a box that took
// it) is reported as coming from the view, as a drop with the mouse is; the window named for the events
// afterwards is again the one that has the keyboard.
TEST_F(GripFixture, ADropNamesItsViewWhateverHasTheKeyboard) {
    ASSERT_NE(SetEventProc(VZ_EVENT_GRIPMOVE, &HeardGripMove, 0, nullptr), nullptr);
    VzDbLine* line = model_->AddLine({20, 20}, {40, 20});
    Select(line);
    ASSERT_TRUE(view_.HitGrips(Box(40, 20), false));
    ASSERT_EQ(EngineEventState().currentWindow, nullptr);
    g_moves = 0;
    g_moveWindow = nullptr;
    view_.MoveGripsTo(VzDPoint{45, 30}, false, false);
    EXPECT_DOUBLE_EQ(line->End().x, 45);
    EXPECT_EQ(g_moves, 1);
    EXPECT_EQ(g_moveWindow, static_cast<void*>(&view_));
    EXPECT_EQ(EngineEventState().currentWindow, nullptr);
}

// A drop spends what the drag leaned on: the base point, the one-shot snap kind, the tracking segment
// (kept as the previous one) and the drawing's extra snap points.
TEST_F(GripFixture, DropEndsTheTrackingSegmentAndTheOneShotSnap) {
    VzDbLine* line = model_->AddLine({10, 10}, {60, 10});
    Select(line);
    drawing_.osnap.override_ = kVzOsnapEnd;
    drawing_.pointList.AddPointXY({5, 5});
    const CGePoint a{10, 10}, b{60, 10};
    drawing_.ptrack.SetReferencePair(&a, &b);
    view_.SetBasePoint(true, 10, 10);
    const_cast<VzGrip*>(GripAt(0))->picked = 1;
    view_.MoveGripsTo(VzDPoint{20, 30}, false, false);
    EXPECT_EQ(drawing_.osnap.override_, 0);
    EXPECT_EQ(drawing_.pointList.GetFirst(), nullptr);
    CGePoint s, e;
    EXPECT_FALSE(drawing_.ptrack.GetReferencePair(s, e));
    ASSERT_TRUE(drawing_.ptrack.savedSet);
    EXPECT_DOUBLE_EQ(drawing_.ptrack.savedEnd.x, 60);
    EXPECT_FALSE(view_.BaseValid());
}

}  // namespace view_grips_test
