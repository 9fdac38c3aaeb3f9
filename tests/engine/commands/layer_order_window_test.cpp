// The layer draw-order window over a real view, driven by view command 502 and the mouse as a user drives
// it: the list from top to bottom, drags that move a layer up, down or nowhere, the new order values, the
// sorted layer table and the regrouped entities; bulbs, isolation, layers marked deleted, the placement kept
// inside the screen; and the Layouts manager reached through view command 516.

#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "database/block_table.h"
#include "database/layer.h"
#include "dialogs/layer_order_window.h"
#include "dialogs/layouts_manager.h"
#include "gui_support/screenshots.h"
#include "service/engine_settings.h"
#include "test_paths.h"

namespace layer_order_window_test {

class LayerOrderWindowTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        CLayerWnd::Instance().Reset();
        EngineSettings().layerOrderWindow = VzDialogGeometry{50, 100, 100, 100, {}};
        VzDbLayerTable& layers = drawing_->Layers();
        for (const char16_t* name : {u"Murs", u"Portes", u"Cotes"})
            layers.Add(name, 7, nullptr, -3);
        // Entities alternate between the layers: "0", Murs, Portes, Cotes, "0", Murs ...
        int i = 0;
        for (int round = 0; round < 3; ++round) {
            for (VzDbLayer* l = layers.FirstLayer(); l; l = layers.NextLayer(l)) {
                VzDbEntity* e = ms_->AddLine(CGePoint{double(i), 0}, CGePoint{double(i), 10});
                e->SetLayer(l);
                ++i;
            }
        }
    }
    void TearDown() override {
        CLayerWnd::Instance().Reset();
        EngineSettings().layerOrderWindow = VzDialogGeometry{50, 100, 100, 100, {}};
        CommandViewTest::TearDown();
    }
    static CLayerWnd& Wnd502() { return CLayerWnd::Instance(); }
    bool Toggle() { return vzWndExeCommand(h_, 502, 0) != 0; }
    std::vector<std::u16string> RowNames() const {
        std::vector<std::u16string> names;
        for (const CLayerWnd::Row& r : Wnd502().Rows())
            names.push_back(r.layer->GetName());
        return names;
    }
    std::vector<std::u16string> TableNames() const {
        std::vector<std::u16string> names;
        for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l))
            names.push_back(l->GetName());
        return names;
    }
    // The layer of each entity, in list (drawing) order, with the entity's x to tell them apart.
    std::vector<std::pair<std::u16string, double>> EntityOrder() const {
        std::vector<std::pair<std::u16string, double>> order;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            order.emplace_back(e->GetLayer()->GetName(), static_cast<VzDbLine*>(e)->seg.x1);
        return order;
    }
    // A drag of a row's name to the place at client y, released there.
    static void Drag(int row, int toY) {
        HWND w = Wnd502().Window();
        const int y = CLayerWnd::kRowHeight * row + 10;
        TestMouse(w, WM_LBUTTONDOWN, 40, y);
        TestMouse(w, WM_MOUSEMOVE, 40, (y + toY) / 2);
        TestMouse(w, WM_MOUSEMOVE, 40, toY);
        TestMouse(w, WM_LBUTTONUP, 40, toY);
    }
    // Expected: the entities grouped by the table's layers in table order, each group in its old order.
    std::vector<std::pair<std::u16string, double>> GroupedBy(const std::vector<std::u16string>& tableOrder,
                                                             const std::vector<std::pair<std::u16string, double>>& before) {
        std::vector<std::pair<std::u16string, double>> grouped;
        for (const std::u16string& name : tableOrder)
            for (const auto& e : before)
                if (e.first == name)
                    grouped.push_back(e);
        return grouped;
    }
};

TEST_F(LayerOrderWindowTest, CommandOpensTheListTopToBottomAndClosesIt) {
    ASSERT_TRUE(Toggle());
    ASSERT_TRUE(Wnd502().IsOpen());
    EXPECT_EQ(GetWindowText(Wnd502().Window()), u"Layers Order");
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Cotes", u"Portes", u"Murs", u"0"}));
    EXPECT_EQ(Wnd502().Rows()[0].position, 10);
    EXPECT_EQ(Wnd502().Rows()[3].position, 40);
    SaveScreenshot(Wnd502().Window(), "layer_order_window");
    ASSERT_TRUE(Toggle());
    EXPECT_FALSE(Wnd502().IsOpen());
    EXPECT_EQ(GetFocus(), Wnd());
    // Closed by the user with its close box: the next command opens it again.
    ASSERT_TRUE(Toggle());
    SendMessage(Wnd502().Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Wnd502().IsOpen());
    EXPECT_EQ(Wnd502().View(), nullptr);
    ASSERT_TRUE(Toggle());
    EXPECT_TRUE(Wnd502().IsOpen());
}

TEST_F(LayerOrderWindowTest, DragsMoveLayersUpDownOrNowhereAndRegroupTheEntities) {
    struct Case {
        const char* what;
        int row, toY;  // the dragged row and the client y of the release
        std::vector<std::u16string> rows;  // top to bottom afterwards; empty: unchanged
    };
    const Case cases[] = {
        {"second row onto the first row's top edge", 1, 2, {u"Portes", u"Cotes", u"Murs", u"0"}},
        {"on its own row", 1, 30, {}},
        {"just below itself", 1, 50, {}},
        {"below the last row", 0, 95, {u"Portes", u"Murs", u"0", u"Cotes"}},
        {"bottom row to the middle", 3, 45, {u"Cotes", u"Portes", u"0", u"Murs"}},
        // The drag holds the mouse: a release above the window drops on the top row's place.
        {"released above the window", 2, -40, {u"Murs", u"Cotes", u"Portes", u"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(Toggle());
        ASSERT_GE(Wnd502().RowsPerPage(), 4);
        const auto tableBefore = TableNames();
        const auto entitiesBefore = EntityOrder();
        std::vector<int32_t> ordersBefore;
        for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l))
            ordersBefore.push_back(l->Order());
        drawing_->changed = 0;
        Drag(c.row, c.toY);
        EXPECT_EQ(Wnd502().DraggedRow(), c.row);
        EXPECT_EQ(drawing_->changed, c.rows.empty() ? 0 : 1);  // a new order is there to be saved
        if (c.rows.empty()) {
            EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Cotes", u"Portes", u"Murs", u"0"}));
            EXPECT_EQ(TableNames(), tableBefore);
            EXPECT_EQ(EntityOrder(), entitiesBefore);
            std::vector<int32_t> ordersAfter;
            for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l))
                ordersAfter.push_back(l->Order());
            EXPECT_EQ(ordersAfter, ordersBefore);
            continue;
        }
        EXPECT_EQ(RowNames(), c.rows);
        // The table runs bottom to top; the top row has 10 * n, the bottom row 10.
        const std::vector<std::u16string> table(c.rows.rbegin(), c.rows.rend());
        EXPECT_EQ(TableNames(), table);
        int32_t expected = 10;
        for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l), expected += 10)
            EXPECT_EQ(l->Order(), expected);
        EXPECT_EQ(EntityOrder(), GroupedBy(table, entitiesBefore));
    }
}

TEST_F(LayerOrderWindowTest, LayersMarkedDeletedAreNotListedButKeepTheirEntitiesGrouped) {
    VzDbLayer* portes = drawing_->Layers().FindLayer(u"Portes");
    portes->SetDeleted(true);
    portes->SetOrder(0);
    ASSERT_TRUE(Toggle());
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Cotes", u"Murs", u"0"}));
    const auto before = EntityOrder();
    Drag(2, 2);  // "0" to the top
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"0", u"Cotes", u"Murs"}));
    EXPECT_EQ(portes->Order(), 0);
    EXPECT_EQ(TableNames(), (std::vector<std::u16string>{u"Portes", u"Murs", u"Cotes", u"0"}));
    EXPECT_EQ(EntityOrder(), GroupedBy(TableNames(), before));
}

TEST_F(LayerOrderWindowTest, BulbSwitchesALayerAndRightClickIsolatesIt) {
    ASSERT_TRUE(Toggle());
    HWND w = Wnd502().Window();
    VzDbLayer* murs = drawing_->Layers().FindLayer(u"Murs");
    TestMouse(w, WM_LBUTTONDOWN, 5, 2 * CLayerWnd::kRowHeight + 8);
    TestMouse(w, WM_LBUTTONUP, 5, 2 * CLayerWnd::kRowHeight + 8);
    EXPECT_FALSE(murs->IsOn());
    TestMouse(w, WM_LBUTTONDOWN, 5, 2 * CLayerWnd::kRowHeight + 8);
    TestMouse(w, WM_LBUTTONUP, 5, 2 * CLayerWnd::kRowHeight + 8);
    EXPECT_TRUE(murs->IsOn());
    const auto tableBefore = TableNames();
    TestMouse(w, WM_RBUTTONDOWN, 5, 8);  // Cotes alone
    for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l))
        EXPECT_EQ(l->IsOn(), l->GetName() == u"Cotes") << std::string(ToUtf8(l->GetName()));
    TestMouse(w, WM_RBUTTONDOWN, 5, 8);  // again: everything back
    for (VzDbLayer* l = drawing_->Layers().FirstLayer(); l; l = drawing_->Layers().NextLayer(l))
        EXPECT_TRUE(l->IsOn());
    EXPECT_EQ(TableNames(), tableBefore);  // no drag came of it
    // A click below the last row does nothing.
    TestMouse(w, WM_LBUTTONDOWN, 40, 4 * CLayerWnd::kRowHeight + 5);
    TestMouse(w, WM_LBUTTONUP, 40, 2);
    EXPECT_EQ(TableNames(), tableBefore);
}

TEST_F(LayerOrderWindowTest, PlacementOffTheScreenReopensInsideAndSizeIsKept) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    EngineSettings().layerOrderWindow.x = screenWidth + 500;
    EngineSettings().layerOrderWindow.y = -40;
    ASSERT_TRUE(Toggle());
    const VzDialogGeometry& place = EngineSettings().layerOrderWindow;
    EXPECT_EQ(place.x, screenWidth - 150 - 2);
    EXPECT_EQ(place.y, 0);
    VzRect client;
    GetClientRect(Wnd502().Window(), &client);
    EXPECT_EQ(place.width, client.Width());
    EXPECT_EQ(place.height, client.Height());
    EXPECT_EQ(Wnd502().RowsPerPage(), client.Height() / CLayerWnd::kRowHeight);
}

TEST_F(LayerOrderWindowTest, FollowsLayersAddedOrDeletedAndTheDrawingTheViewShows) {
    ASSERT_TRUE(Toggle());
    VzDbLayerTable& layers = drawing_->Layers();
    layers.Add(u"Neuf", 7, nullptr, -3);
    EXPECT_EQ(RowNames().front(), u"Neuf");
    VzDbLayer* neuf = layers.FindLayer(u"Neuf");
    ASSERT_TRUE(layers.Delete(neuf));
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Cotes", u"Portes", u"Murs", u"0"}));
    // Another drawing in the view: its layers; then no block, and that drawing deleted: no rows are left
    // pointing at its layers.
    auto other = std::make_unique<VzDrawing>();
    other->ResetToDefaults();
    other->Layers().Add(u"Autre", 7, nullptr, -3);
    view_->SetBlock(other->ModelSpace(), false);
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Autre", u"0"}));
    view_->SetBlock(nullptr, false);
    other.reset();
    SendMessage(Wnd502().Window(), WM_PAINT, 0, 0);  // a paint reads no freed layer
    EXPECT_TRUE(Wnd502().Rows().empty());
    TestMouse(Wnd502().Window(), WM_LBUTTONDOWN, 40, 5);
    TestMouse(Wnd502().Window(), WM_LBUTTONUP, 40, 60);
    EXPECT_EQ(Wnd502().Drawing(), nullptr);
}

TEST_F(LayerOrderWindowTest, SpeaksFrenchAndShowsTheInsertionMarkWhileDragging) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    drawing_->Layers().FindLayer(u"Portes")->SetVisible(false);
    ASSERT_TRUE(Toggle());
    const std::u16string caption = GetWindowText(Wnd502().Window());
    HWND w = Wnd502().Window();
    TestMouse(w, WM_LBUTTONDOWN, 40, 3 * CLayerWnd::kRowHeight + 10);
    TestMouse(w, WM_MOUSEMOVE, 40, CLayerWnd::kRowHeight + 4);
    UpdateWindow(w);
    SaveScreenshot(w, "layer_order_window_fr_drag");
    TestMouse(w, WM_LBUTTONUP, 40, CLayerWnd::kRowHeight + 4);
    SetDefaultTexts();
    EXPECT_EQ(caption, u"Ordre des calques");
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Cotes", u"0", u"Portes", u"Murs"}));
}

TEST_F(LayerOrderWindowTest, GoesWithItsView) {
    ASSERT_TRUE(Toggle());
    ASSERT_TRUE(Wnd502().IsOpen());
    vzDeleteWindow(h_);
    h_ = nullptr;
    EXPECT_FALSE(Wnd502().IsOpen());
    EXPECT_EQ(Wnd502().View(), nullptr);
    EXPECT_TRUE(Wnd502().Rows().empty());
}

TEST_F(LayerOrderWindowTest, ViewWithoutABlockOpensAnEmptyList) {
    view_->SetBlock(nullptr, false);
    ASSERT_TRUE(Toggle());
    EXPECT_TRUE(Wnd502().Rows().empty());
    TestMouse(Wnd502().Window(), WM_LBUTTONDOWN, 40, 5);
    TestMouse(Wnd502().Window(), WM_LBUTTONUP, 40, 60);
    EXPECT_EQ(Wnd502().DraggedRow(), -1);
}

TEST_F(LayerOrderWindowTest, LayoutCommandRunsTheLayoutsManagerOverTheView) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Façade");
    ASSERT_TRUE(layout);
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        CQyGridWnd& grid = LayoutsManagerState().grid;
        for (int i = 0; i < grid.ListCount(); ++i)
            if (static_cast<CLoRow*>(grid.GetRow(i))->Block() == layout)
                grid.SelectRow(grid.GetRow(i));
        TestClick(m.window, kLayoutsCurrentId);
        TestClick(m.window, kManagerOkId);
        return 0;
    });
    EXPECT_TRUE(vzWndExeCommand(h_, 516, 0) != 0);
    EXPECT_EQ(view_->DisplayedBlock(), layout);
}

}  // namespace layer_order_window_test
