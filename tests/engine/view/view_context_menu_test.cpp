// Context menus of a view: which items a right press offers for what lies under the cursor, and what the
// view's own items do to the entity, end or vertex the menu was built for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/blockref/block_ref.h"
#include "entities/layout/viewport.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "api/vizenta.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/menu.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "gui_support/gui_environment.h"
#include "view/view_window.h"

namespace view_context_menu_test {

constexpr double kPi = 3.14159265358979323846;

// A view that writes down the commands its items start and answers the input boxes from the test.
class MenuView : public VzWindow {
public:
    using VzWindow::OnContextMenuCommand;
    std::vector<std::pair<int32_t, int32_t>> executed;
    // Answers of the input boxes: nothing (cancel) unless set.
    bool radiusAnswer = false;
    double radiusGiven = 0.0, maximumSeen = -1.0;
    bool bulgeAnswer = false;
    std::u16string bulgeGiven, bulgeProposed;
    bool ExecuteCommand(int32_t id, int32_t param) override {
        executed.emplace_back(id, param);
        return true;
    }
    bool InputRadiusValue(double& value, int32_t, double maximum) override {
        maximumSeen = maximum;
        if (radiusAnswer)
            value = radiusGiven;
        return radiusAnswer;
    }
    bool InputBulgeText(std::u16string& text) override {
        bulgeProposed = text;
        if (bulgeAnswer)
            text = bulgeGiven;
        return bulgeAnswer;
    }
};

// An item as a line of text: "—" for a separator, "[x] " before a checked item, " (grey)" after a greyed one.
std::vector<std::u16string> Lines(const std::vector<VzMenuItem>& menu) {
    std::vector<std::u16string> out;
    for (const VzMenuItem& item : menu) {
        if (item.separator) {
            out.push_back(u"—");
            continue;
        }
        std::u16string line = item.checked ? u"[x] " : u"";
        line += item.text;
        if (item.disabled)
            line += u" (grey)";
        out.push_back(line);
    }
    return out;
}

std::vector<int32_t> Ids(const std::vector<VzMenuItem>& menu) {
    std::vector<int32_t> out;
    for (const VzMenuItem& item : menu)
        out.push_back(item.separator ? 0 : item.id);
    return out;
}

bool Has(const std::vector<VzMenuItem>& menu, int32_t id) {
    for (const VzMenuItem& item : menu)
        if (!item.separator && item.id == id)
            return true;
    return false;
}

// A window-less view of 200 x 200 pixels at one unit per pixel over model space of its own drawing; the
// pick box is 4 pixels, so the menus' tolerance is 4 units.
class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(view_.SetClientSize(200, 200, false));
        ASSERT_TRUE(view_.SetBlock(model_, false));
        view_.ZoomCenterScale(100, 100, 1.0);
        view_.ClearZoomStack();
        VzWindow::FilletRadius() = 1.0;
        SetDefaultTexts();  // the engine's English texts
    }
    void TearDown() override {
        EngineLangTable().Clear();
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    std::vector<VzMenuItem> MenuAt(double x, double y) {
        std::vector<VzMenuItem> menu;
        EXPECT_TRUE(view_.BuildContextMenu(menu, VzDPoint{x, y}, false, false));
        return menu;
    }
    void SelectOnly(VzDbEntity* e) {
        model_->Unselect();
        ASSERT_TRUE(model_->SelectEntity(e, true));
    }
    VzDbPolyline* Pline(std::initializer_list<CGePoint> points, bool closed) {
        CGePolyline list;
        list.SetFromPoints(std::vector<CGePoint>(points).data(), points.size(), closed);
        VzDbPolyline* p = model_->AddPolylineFromPoints(list);
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Builds the menu at the point, checks it offers the item and runs it.
    void Choose(double x, double y, int32_t id) {
        const std::vector<VzMenuItem> menu = MenuAt(x, y);
        ASSERT_TRUE(Has(menu, id)) << id;
        view_.OnContextMenuCommand(id);
    }
    // One undo step takes the edit back, and it was the only one.
    void ExpectOneUndoStep() {
        EXPECT_TRUE(drawing_.undo.Undo(model_));
        EXPECT_FALSE(drawing_.undo.Undo(model_));
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    MenuView view_;
};

TEST_F(ContextMenuTest, NothingSelectedInModelSpaceGivesTheGeneralMenu) {
    const std::vector<std::u16string> expected{
        u"Zoom Extents", u"Zoom Window", u"Zoom Previous (grey)", u"—", u"Object Snap", u"Polar Tracking", u"Grid",
        u"—", u"Edit Mode Off"};
    EXPECT_EQ(Lines(MenuAt(100, 100)), expected);
    // After a zoom Zoom Previous is offered; in view mode the edit-mode item switches edit mode on.
    view_.PushView(VzWindow::kPushCommand);
    view_.ZoomCenterScale(50, 50, 2.0);
    view_.SetEditMode(false);
    const std::vector<VzMenuItem> menu = MenuAt(100, 100);
    EXPECT_FALSE(menu[2].disabled);
    EXPECT_EQ(menu.back().id, 59);
}

TEST_F(ContextMenuTest, ItemTextsComeFromTheLanguageTable) {
    VzLangTable& lang = EngineLangTable();
    const std::u16string before(lang.Lookup(u"LMI_ZOOMEXT"));
    if (!lang.Set(u"LMI_ZOOMEXT", u"Tout voir"))
        lang.Add(u"LMI_ZOOMEXT", u"Tout voir");
    const std::vector<VzMenuItem> menu = MenuAt(100, 100);
    lang.Set(u"LMI_ZOOMEXT", before);
    EXPECT_EQ(menu[0].text, u"Tout voir");
}

// Line menus by where the cursor is: the three points with the inclusive test, elsewhere the selection menu.
TEST_F(ContextMenuTest, LineMenuDependsOnThePointUnderTheCursor) {
    VzDbLine* line = model_->AddLine(CGePoint{100, 100}, CGePoint{150, 100});
    SelectOnly(line);
    const std::vector<int32_t> atEnd{32152, 32151, 0, 32153, 32154, 32155, 0, 32156, 32157};
    const std::vector<int32_t> atMiddle{32152, 0, 32153, 32154, 32155};
    EXPECT_EQ(Ids(MenuAt(100, 100)), atEnd);
    EXPECT_EQ(view_.ContextMenuTargets().grip, 0);
    EXPECT_EQ(Ids(MenuAt(125, 100)), atMiddle);
    EXPECT_EQ(view_.ContextMenuTargets().grip, 1);
    // Exactly the tolerance away from the end still hits it.
    EXPECT_EQ(Ids(MenuAt(154, 104)), atEnd);
    EXPECT_EQ(view_.ContextMenuTargets().grip, 2);
    EXPECT_EQ(view_.ContextMenuTargets().entity.Get(), line);
    // Away from the three points: the selection menu, with Offset for a line and Create Block last.
    const std::vector<VzMenuItem> away = MenuAt(112, 100);
    EXPECT_EQ(away.front().id, 1003);
    EXPECT_TRUE(Has(away, 443));
    EXPECT_EQ(away[away.size() - 2].id, 508);
    EXPECT_EQ(away.back().id, 239);  // every selected entity is a curve: Create Shape
    EXPECT_EQ(Lines(away)[away.size() - 3], u"Erase\tDel");
}

TEST_F(ContextMenuTest, PolylineVertexMenusFollowTheVertexAndTheShape) {
    VzDbPolyline* two = Pline({{50, 50}, {150, 50}}, false);
    SelectOnly(two);
    // A vertex is hit strictly: exactly the tolerance away is no hit (the selection menu then).
    EXPECT_EQ(MenuAt(154, 50).front().id, 1003);
    const std::vector<VzMenuItem> last = MenuAt(151, 51);
    EXPECT_FALSE(Has(last, 32126));  // two vertices: no Delete Vertex
    EXPECT_TRUE(Has(last, 32124));   // the last vertex of an open polyline: Continue and Close
    EXPECT_TRUE(Has(last, 32136));
    EXPECT_TRUE(Has(last, 32128));   // fit kind 0: Bulge; no Fillet at an end vertex
    EXPECT_FALSE(Has(last, 32127));

    VzDbPolyline* closed = Pline({{50, 50}, {150, 50}, {150, 150}}, true);
    SelectOnly(closed);
    const std::vector<VzMenuItem> first = MenuAt(50, 50);
    EXPECT_TRUE(Has(first, 32135));   // Unclose
    EXPECT_FALSE(Has(first, 32125));  // no Make Start Vertex on the first vertex
    EXPECT_TRUE(Has(first, 32127));   // a closed corner has both neighbours: Fillet
    EXPECT_TRUE(Has(first, 32126));
    EXPECT_FALSE(Has(first, 32124));
    EXPECT_TRUE(Has(MenuAt(150, 150), 32125));
    EXPECT_EQ(Ids(first).back(), 32129);
}

TEST_F(ContextMenuTest, ArcMenuOffersRadiusAtTheMiddleAndContinueAtTheEnds) {
    VzDbArc* arc = model_->AddArc(CGePoint{100, 100}, 50, 0, kPi / 2);
    ASSERT_NE(arc, nullptr);
    SelectOnly(arc);
    EXPECT_EQ(Ids(MenuAt(150, 100)), (std::vector<int32_t>{32160, 32161, 0, 32162, 32163}));
    const double m = 50 * std::cos(kPi / 4);
    EXPECT_EQ(Ids(MenuAt(100 + m, 100 + m)), (std::vector<int32_t>{32160, 32161, 0, 32164}));
    EXPECT_EQ(MenuAt(100, 100).front().id, 1003);
}

TEST_F(ContextMenuTest, MagnifierInsetWinsOverTheSelection) {
    VzDbLine* line = model_->AddLine(CGePoint{180, 10}, CGePoint{190, 10});
    SelectOnly(line);
    view_.SetMagnifier(true, 100, 80, 3, 1);
    // Pixel (185, 190) is inside the inset (the lower right 100 x 80 pixels).
    const std::vector<VzMenuItem> menu = MenuAt(185, 10);
    EXPECT_EQ(Ids(menu), (std::vector<int32_t>{73, 0, 74, 75, 76, 77, 78, 79, 0, 72}));
    EXPECT_TRUE(menu[5].checked);  // level 3: Zoom x10
    EXPECT_EQ(Lines(menu)[5], u"[x] Zoom x10");
    EXPECT_FALSE(menu[6].checked);
    view_.SetMagnifier(false, 100, 80, 3, 1);
    EXPECT_EQ(MenuAt(185, 10).front().id, 32152);
}

TEST_F(ContextMenuTest, BlockEditorMenusOfferToCloseIt) {
    VzDbBlock* def = drawing_.Blocks().FindOrAdd(u"Door", nullptr);
    ASSERT_NE(def, nullptr);
    def->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
    ASSERT_TRUE(view_.OpenBlockEdit(def));
    const std::vector<VzMenuItem> menu = MenuAt(100, 100);
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(Ids(menu)[0], 439);
    EXPECT_EQ(Ids(menu)[1], 440);
    EXPECT_EQ(Ids(menu)[2], 0);
    EXPECT_EQ(menu[3].id, 33);
    // With a selection the last item is Set Block Basepoint instead of Create Block.
    ASSERT_TRUE(def->SelectEntity(def->FirstEntity(), true));
    EXPECT_EQ(MenuAt(100, 100).back().id, 440);
}

// The view's own items: right press over X, choose Y, expected result Z (geometry, commands started,
// undo steps).
TEST_F(ContextMenuTest, LineItemsRotateAboutTheChosenPointAndContinueFromIt) {
    VzDbLine* line = model_->AddLine(CGePoint{100, 100}, CGePoint{150, 100});
    SelectOnly(line);
    struct Case {
        double x, y;
        int32_t item;
        CGePoint start, end;
    };
    const Case cases[] = {
        {100, 100, 32154, {100, 100}, {100, 150}},  // Rotate 90 about the start
        {125, 100, 32153, {150, 100}, {100, 100}},  // Rotate 180 about the midpoint
        {150, 100, 32155, {150 - 50 * std::cos(kPi / 4), 100 - 50 * std::sin(kPi / 4)}, {150, 100}},
    };
    for (const Case& c : cases) {
        line->seg = CGeLine{100, 100, 150, 100};
        line->Update();
        drawing_.undo.Clear();
        Choose(c.x, c.y, c.item);
        EXPECT_NEAR(line->seg.x1, c.start.x, 1e-9) << c.item;
        EXPECT_NEAR(line->seg.y1, c.start.y, 1e-9) << c.item;
        EXPECT_NEAR(line->seg.x2, c.end.x, 1e-9) << c.item;
        EXPECT_NEAR(line->seg.y2, c.end.y, 1e-9) << c.item;
        ExpectOneUndoStep();
        EXPECT_EQ(line->seg.x1, 100) << c.item;
        EXPECT_EQ(line->seg.y1, 100) << c.item;
        EXPECT_EQ(line->seg.x2, 150) << c.item;
        EXPECT_EQ(line->seg.y2, 100) << c.item;
    }
    // Continue Arc at the start: from the start, turned back; at the end: along the line; 90: a quarter on.
    line->seg = CGeLine{100, 100, 150, 100};
    line->Update();
    Choose(100, 100, 32156);
    EXPECT_EQ(view_.ContinuePoint().x, 100);
    EXPECT_NEAR(view_.ContinueAngle(), -kPi, 1e-12);
    Choose(150, 100, 32156);
    EXPECT_EQ(view_.ContinuePoint().x, 150);
    EXPECT_NEAR(view_.ContinueAngle(), 0, 1e-12);
    Choose(150, 100, 32157);
    EXPECT_NEAR(view_.ContinueAngle(), kPi / 2, 1e-12);
    Choose(150, 100, 32151);
    const std::vector<std::pair<int32_t, int32_t>> started{{210, 6}, {210, 6}, {210, 6}, {29999, 32151}};
    EXPECT_EQ(view_.executed, started);
}

TEST_F(ContextMenuTest, ArcItemsReverseInverseAndContinue) {
    VzDbArc* arc = model_->AddArc(CGePoint{100, 100}, 50, 0, kPi / 2);
    SelectOnly(arc);
    // Inverse twice gives the arc back.
    Choose(150, 100, 32161);
    EXPECT_NEAR(arc->startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc->sweep, 3 * kPi / 2, 1e-12);
    drawing_.undo.Clear();
    Choose(100, 150, 32161);
    EXPECT_NEAR(std::fmod(arc->startAngle, 2 * kPi), 0, 1e-12);
    EXPECT_NEAR(arc->sweep, kPi / 2, 1e-12);
    // One undo step takes an inversion back.
    ExpectOneUndoStep();
    EXPECT_NEAR(arc->startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc->sweep, 3 * kPi / 2, 1e-12);
    arc->startAngle = 0;
    arc->sweep = kPi / 2;
    arc->Update();
    // Continue Line at the end of a counter-clockwise arc: along the tangent leaving it.
    Choose(100, 150, 32163);
    EXPECT_NEAR(view_.ContinuePoint().x, 100, 1e-9);
    EXPECT_NEAR(view_.ContinuePoint().y, 150, 1e-9);
    EXPECT_NEAR(view_.ContinueAngle(), kPi / 2 + kPi / 2, 1e-12);
    EXPECT_EQ(view_.executed, (std::vector<std::pair<int32_t, int32_t>>{{202, 3}}));
    // Reverse: the same points run the other way.
    Choose(150, 100, 32160);
    EXPECT_NEAR(arc->StartPoint().x, 100, 1e-9);
    EXPECT_NEAR(arc->StartPoint().y, 150, 1e-9);
    EXPECT_NEAR(arc->sweep, -kPi / 2, 1e-12);
}

TEST_F(ContextMenuTest, PolylineItemsEditTheVertexTheMenuWasBuiltFor) {
    VzDbPolyline* p = Pline({{50, 50}, {150, 50}, {150, 150}}, false);
    SelectOnly(p);
    drawing_.undo.Clear();
    // Delete Vertex at the corner: one undo step puts it back.
    Choose(150, 50, 32126);
    ASSERT_EQ(p->VertexCount(), 2);
    EXPECT_EQ(p->LastVertex()->Point().y, 150);
    ExpectOneUndoStep();
    ASSERT_EQ(p->VertexCount(), 3);
    EXPECT_EQ(p->VertexAt(1)->Point().x, 150);
    EXPECT_EQ(p->VertexAt(1)->Point().y, 50);

    // Insert After: 50 pixels along the next segment.
    drawing_.undo.Clear();
    Choose(50, 50, 32123);
    ASSERT_EQ(p->VertexCount(), 4);
    EXPECT_NEAR(p->VertexAt(1)->Point().x, 100, 1e-9);
    EXPECT_NEAR(p->VertexAt(1)->Point().y, 50, 1e-9);
    ExpectOneUndoStep();
    EXPECT_EQ(p->VertexCount(), 3);

    // Bulge: the proposed text, and a text that is no number sets 0.
    p->VertexAt(0)->bulge = 0.25;
    view_.bulgeAnswer = true;
    view_.bulgeGiven = u"0.5";
    Choose(50, 50, 32128);
    EXPECT_EQ(view_.bulgeProposed, u"0.25");
    EXPECT_EQ(p->VertexAt(0)->bulge, 0.5);
    view_.bulgeGiven = u"abc";
    Choose(50, 50, 32128);
    EXPECT_EQ(p->VertexAt(0)->bulge, 0.0);

    // Fillet at the right-angle corner: the largest radius that fits is proposed as the maximum.
    view_.radiusAnswer = true;
    view_.radiusGiven = 10.0;
    Choose(150, 50, 32127);
    EXPECT_NEAR(view_.maximumSeen, 0.95 * 100 / std::tan(kPi / 4), 1e-9);
    EXPECT_GT(p->VertexCount(), 3);
    EXPECT_EQ(VzWindow::FilletRadius(), 10.0);

    // Fix and Unfix Vertex of the linear-quadratic kind store 0 and 1 in the vertex value, each one undo
    // step; the menu offers Fix exactly when the value is not 0.
    VzDbPolyline* lq = Pline({{20, 180}, {60, 180}, {100, 180}}, false);
    ASSERT_TRUE(lq->SetFit(kFitLinQuad));
    lq->VertexAt(1)->bulge = 1.0;
    SelectOnly(lq);
    EXPECT_FALSE(Has(MenuAt(60, 180), 32132));
    drawing_.undo.Clear();
    Choose(60, 180, 32131);
    EXPECT_EQ(lq->VertexAt(1)->bulge, 0.0);
    ExpectOneUndoStep();
    EXPECT_EQ(lq->VertexAt(1)->bulge, 1.0);
    lq->VertexAt(1)->bulge = 0.0;
    Choose(60, 180, 32132);
    EXPECT_EQ(lq->VertexAt(1)->bulge, 1.0);
    SelectOnly(p);

    // Reverse polyline.
    const CGePoint firstBefore = p->FirstVertex()->Point(), lastBefore = p->LastVertex()->Point();
    Choose(50, 50, 32129);
    EXPECT_EQ(p->FirstVertex()->Point().x, lastBefore.x);
    EXPECT_EQ(p->LastVertex()->Point().y, firstBefore.y);
}

TEST_F(ContextMenuTest, ContinueOnTheFirstVertexReversesThePolylineFirst) {
    VzDbPolyline* p = Pline({{50, 50}, {150, 50}}, false);
    SelectOnly(p);
    Choose(50, 50, 32124);
    EXPECT_EQ(p->LastVertex()->Point().x, 50);
    Choose(50, 50, 32124);  // now the last vertex: no reversal
    EXPECT_EQ(p->LastVertex()->Point().x, 50);
    ASSERT_TRUE(p->SetFit(kFitSpline));
    Choose(50, 50, 32124);
    EXPECT_EQ(view_.executed, (std::vector<std::pair<int32_t, int32_t>>{{205, 2}, {205, 2}, {206, 2}}));
}

TEST_F(ContextMenuTest, ItemsOfAFreedTargetDoNothing) {
    VzDbLine* line = model_->AddLine(CGePoint{100, 100}, CGePoint{150, 100});
    SelectOnly(line);
    ASSERT_TRUE(Has(MenuAt(100, 100), 32154));
    model_->Unselect();
    model_->DestroyEntity(line);
    view_.OnContextMenuCommand(32154);
    view_.OnContextMenuCommand(32156);
    EXPECT_TRUE(view_.executed.empty());
}

TEST_F(ContextMenuTest, EditBlockOpensTheReferencedBlock) {
    VzDbBlock* def = drawing_.Blocks().FindOrAdd(u"Window", nullptr);
    ASSERT_NE(def, nullptr);
    def->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
    VzDbEntity* ref = model_->AddBlockRef(def, CGePoint{100, 100}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    SelectOnly(ref);
    const std::vector<VzMenuItem> menu = MenuAt(100, 100);
    EXPECT_EQ(menu.back().id, 32191);
    view_.OnContextMenuCommand(32191);
    EXPECT_EQ(view_.DisplayedBlock(), def);
}


TEST_F(ContextMenuTest, RoadPlanAndMultilineVertexItems) {
    VzDbRPlan* road = model_->NewRPlan();
    ASSERT_NE(road, nullptr);
    road->AddVertex(CGePoint{20, 100});
    road->AddVertex(CGePoint{180, 100});
    road->Update();
    SelectOnly(road);
    // Between the vertices on the straight: only Insert Vertex, at the foot of the cursor point.
    EXPECT_EQ(Ids(MenuAt(100, 102)), (std::vector<int32_t>{32143}));
    // The last vertex offers Continue; two vertices are kept when Delete Vertex is chosen.
    const std::vector<VzMenuItem> last = MenuAt(180, 100);
    EXPECT_TRUE(Has(last, 32142));
    view_.OnContextMenuCommand(32144);
    EXPECT_EQ(road->VertexCount(), 2);
    Choose(100, 102, 32143);
    ASSERT_EQ(road->VertexCount(), 3);
    EXPECT_NEAR(road->VertexAt(1)->Point().x, 100, 1e-9);
    EXPECT_NEAR(road->VertexAt(1)->Point().y, 100, 1e-9);
    EXPECT_EQ(road->CurrentVertex(), road->VertexAt(1));
    Choose(100, 100, 32144);
    EXPECT_EQ(road->VertexCount(), 2);

    VzDbMline* m = model_->AddMline(0, false);
    ASSERT_NE(m, nullptr);
    m->AddVertex(CGePoint{20, 50});
    m->AddVertex(CGePoint{100, 50});
    m->AddVertex(CGePoint{180, 50});
    m->Update();
    SelectOnly(m);
    EXPECT_EQ(Ids(MenuAt(100, 50)), (std::vector<int32_t>{32148, 32149, 32150}));
    drawing_.undo.Clear();
    Choose(100, 50, 32148);
    EXPECT_EQ(m->VertexCount(), 2);
    ExpectOneUndoStep();
    EXPECT_EQ(m->VertexCount(), 3);
    EXPECT_EQ(m->VertexAt(1)->Point().x, 100);
    // Insert After at the first vertex: towards the next one, 50 pixels but at most half the segment.
    drawing_.undo.Clear();
    Choose(20, 50, 32150);
    ASSERT_EQ(m->VertexCount(), 4);
    EXPECT_NEAR(m->VertexAt(1)->Point().x, 60, 1e-9);
    ExpectOneUndoStep();
    EXPECT_EQ(m->VertexCount(), 3);
    EXPECT_EQ(m->VertexAt(1)->Point().x, 100);
}

TEST_F(ContextMenuTest, LayoutViewportAndClipRectangleMenus) {
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    VzDbViewport* v = layout->AddViewport({50, 50}, 80, 40, {60, 60}, 1, 0);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(view_.SetBlock(layout, false));
    view_.ZoomCenterScale(100, 100, 1.0);
    // Over the inactive viewport: Activate and its layers, then the zoom items with Zoom Page.
    EXPECT_EQ(Ids(MenuAt(90, 70)), (std::vector<int32_t>{57, 501, 0, 33, 34, 51, 35}));
    EXPECT_EQ(view_.ContextMenuTargets().viewport.Get(), v);
    // Off it: the general menu of a layout, with Zoom Page.
    EXPECT_EQ(Ids(MenuAt(10, 10)), (std::vector<int32_t>{33, 34, 51, 35, 0, 102, 103, 101, 0, 60}));

    // Clip-rectangle mode in model space: never the entity items, whatever is selected.
    ASSERT_TRUE(view_.SetBlock(model_, false));
    VzDbLine* line = model_->AddLine(CGePoint{100, 100}, CGePoint{150, 100});
    SelectOnly(line);
    view_.SetClipRectMode(true);
    EXPECT_EQ(Ids(MenuAt(100, 100)), (std::vector<int32_t>{250, 0, 32207, 0, 33, 51, 35}));
    view_.SetClipRectMode(false);
}

// A right press in a view in a window: the popup's items, the choice the responder makes and its effect
// once the menu command reached the view.
class HostedMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        InstallDefaultTestResponder();
        EngineSelSettings().Reset();
        SetDefaultTexts();
        host_ = TestMakeHostWidget(300, 300);
        ASSERT_NE(host_, nullptr);
        view_ = new MenuView();
        ASSERT_TRUE(view_->Open(host_, 0));
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 200, 200));
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(view_->SetBlock(model_, false));
        view_->ZoomCenterScale(100, 100, 1.0);
        ProcessPendingEvents();
    }
    void TearDown() override {
        VzTestResponder::Clear();
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
        EngineLangTable().Clear();
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    // A right press at the drawing point; the responder chooses `choice` (0: dismissed).
    std::vector<VzMenuItem> RightPressChoosing(double x, double y, int32_t choice) {
        std::vector<VzMenuItem> shown;
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&shown, choice](VzModal& m) -> intptr_t {
            shown = *m.menu;
            return choice;
        });
        const VzPixelPoint p = view_->DrawingToPixel(x, y);
        EXPECT_TRUE(TestMouse(view_->Window(), WM_RBUTTONDOWN, p.x, p.y, MK_RBUTTON));
        EXPECT_TRUE(TestMouse(view_->Window(), WM_RBUTTONUP, p.x, p.y));
        PumpWindowMessages(view_->Window());
        ProcessPendingEvents();
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        return shown;
    }

    HWND host_ = nullptr;
    MenuView* view_ = nullptr;
    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
};

TEST_F(HostedMenuTest, ChosenItemsActOnWhatWasUnderTheCursor) {
    VzDbLine* line = model_->AddLine(CGePoint{100, 100}, CGePoint{150, 100});
    ASSERT_TRUE(model_->SelectEntity(line, true));
    // Right press over the line's end, choose Rotate 90: the line turns about its end, one undo step.
    const std::vector<VzMenuItem> shown = RightPressChoosing(150, 100, VzWindow::kMenuLineRotate90);
    EXPECT_EQ(Ids(shown), (std::vector<int32_t>{32152, 32151, 0, 32153, 32154, 32155, 0, 32156, 32157}));
    EXPECT_EQ(Lines(shown)[4], u"Rotate 90");
    VzBitmap picture;
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"); dir && GrabPopupMenu(shown, picture))
        picture.SavePng(FromUtf8(std::string(dir) + "/context_menu_line_end.png"));
    EXPECT_NEAR(line->seg.x1, 150, 1e-9);
    EXPECT_NEAR(line->seg.y1, 50, 1e-9);
    EXPECT_EQ(line->seg.x2, 150);
    EXPECT_EQ(line->seg.y2, 100);
    EXPECT_TRUE(drawing_.undo.Undo(model_));
    EXPECT_EQ(line->seg.x1, 100);
    EXPECT_EQ(line->seg.y1, 100);
    EXPECT_FALSE(drawing_.undo.Undo(model_));

    // Right press away from the line, choose Move: the command is started with parameter 0.
    // (The view's own item went on to command execution too, where no command bears its id.)
    // The first click of the command it starts is not swallowed as the menu's dismissal.
    RightPressChoosing(120, 100, 412);
    EXPECT_EQ(view_->executed, (std::vector<std::pair<int32_t, int32_t>>{{32154, 0}, {412, 0}}));
    EXPECT_FALSE(view_->ignoreNextLeftPress_);
    // Dismissed: nothing runs, and the press that dismissed it is no pick.
    RightPressChoosing(120, 100, 0);
    EXPECT_EQ(view_->executed.size(), 2u);
    EXPECT_TRUE(view_->ignoreNextLeftPress_);
}

}  // namespace view_context_menu_test
