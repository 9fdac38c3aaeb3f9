// The Layers dialog driven through its controls: the list and its label, New, Delete with the drawing's
// refusals, making a layer current, the switches applied to the marked rows, colours through the colour
// dialog, the linetype through Select Linetype, in-place names and widths, and a picture.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "dialog_test_support.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/layers_dialog.h"
#include "dialogs/linetype_dialogs.h"
#include "entities/layout/viewport.h"
#include "platform/menu.h"
#include "service/default_texts.h"
#include "service/engine_settings.h"

namespace layers_dialog_test {

constexpr int kColorEdit = 113;

class LayersDialogTest : public DialogTest {
public:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbLayerTable& layers = drawing->Layers();
        walls = layers.Add(u"Walls", 0x80000001u, nullptr, 250);
        walls->SetDescription(u"Outer walls");
        doors = layers.Add(u"Doors", 0x80000003u, nullptr, -3);
        empty = layers.Add(u"Empty", 0x80000005u, nullptr, 500);
        VzDbLine* line = drawing->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        line->SetLayer(walls);
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
        // Wide enough for every column to be in sight.
        EngineSettings().Reset();
        EngineSettings().layerDialog.width = 1180;
        EngineSettings().layerDialog.height = 360;
    }
    void TearDown() override {
        LayersDialogState().grid.ClearRows();
        EngineSettings().Reset();
        DialogTest::TearDown();
    }
    bool Run(std::function<void(HWND)> act, int end = 901) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunLayersDialog(&view, *drawing);
    }
    static CQyGridWnd& Grid() { return LayersDialogState().grid; }
    static VzDbLayer* RowLayerAt(int i) { return static_cast<CLayRow*>(Grid().GetRow(i))->Layer(); }
    static int IndexOf(const VzDbLayer* layer) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (RowLayerAt(i) == layer)
                return i;
        return -1;
    }
    // A click in a cell of the layer's row, as the mouse gives it.
    static void ClickCell(const VzDbLayer* layer, int column, uint32_t keys = 0) {
        Grid().EnsureVisible(IndexOf(layer));
        const VzRect cell = Grid().CellRect(IndexOf(layer), column);
        ASSERT_FALSE(cell.IsEmpty());
        const int x = cell.left + 6, y = (cell.top + cell.bottom) / 2;
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, x, y, keys);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, x, y, keys);
    }
    static void Mark(std::initializer_list<const VzDbLayer*> layers) {
        for (CQyTRow* row = Grid().GetFirstRow(); row; row = CQyGridWnd::NextRow(row)) {
            const VzDbLayer* l = static_cast<CLayRow*>(row)->Layer();
            row->marked = std::find(layers.begin(), layers.end(), l) != layers.end();
        }
    }
    std::vector<std::u16string> Shown() {
        std::vector<std::u16string> names;
        for (int i = 0; i < Grid().ListCount(); ++i)
            names.push_back(RowLayerAt(i)->GetName());
        return names;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzDbLayer* walls = nullptr;
    VzDbLayer* doors = nullptr;
    VzDbLayer* empty = nullptr;
};

TEST_F(LayersDialogTest, ListsLayersSortedWithCaptionLabelAndCellTexts) {
    doors->SetHidden(true);  // not listed
    std::u16string caption, label, width, objects, linetype;
    std::vector<std::u16string> shown;
    EXPECT_TRUE(Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kLayersLabelId);
        shown = Shown();
        char16_t buffer[64] = {};
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(walls)))->GetCellText(&Grid(), kLayColWidth, buffer, 63);
        width = buffer;
        std::fill(std::begin(buffer), std::end(buffer), u'\0');
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(walls)))->GetCellText(&Grid(), kLayColObjects, buffer, 63);
        objects = buffer;
        std::fill(std::begin(buffer), std::end(buffer), u'\0');
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(walls)))->GetCellText(&Grid(), kLayColLinetype, buffer, 63);
        linetype = buffer;
        // The Current button; a layer that is off asks whether it goes on (Yes here).
        walls->SetVisible(false);
        Grid().SelectRow(Grid().GetRow(IndexOf(walls)));
        ExpectMessageBox(IDYES);
        TestClick(dialog, kLayersCurrentId);
        EXPECT_EQ(GetDlgItemText(dialog, kLayersLabelId), u"Current Layer : Walls : Outer walls");
        EXPECT_TRUE(walls->IsOn());
        // A double click on the name of a deleted layer is refused.
        empty->SetDeleted(true);
        VzModal refused;
        ExpectMessageBox(IDOK, &refused);
        const VzRect cell = Grid().CellRect(IndexOf(empty), kLayColName);
        TestMouse(Grid().ListWindow(), WM_LBUTTONDBLCLK, cell.left + 5, cell.top + 5);
        EXPECT_EQ(refused.text, DialogText(u"DG_LAY_NOCUR"));
        EXPECT_FALSE(empty->IsCurrent());
        empty->SetDeleted(false);
    }));
    EXPECT_EQ(caption, u"Layers  (3)");
    EXPECT_EQ(label, u"Current Layer : 0");
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"0", u"Empty", u"Walls"}));
    EXPECT_EQ(width, u"0.25");
    EXPECT_EQ(objects, u"1");
    EXPECT_EQ(linetype, drawing->Layers().FindLayer(u"0")->GetLinetype()->GetDisplayName());
    EXPECT_TRUE(walls->IsCurrent());
}

TEST_F(LayersDialogTest, DeleteRefusesLayerZeroTheCurrentAndUsedLayersAndRemovesOnOkOnly) {
    struct Case {
        const char* what;
        std::function<VzDbLayer*(LayersDialogTest&)> layer;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"layer 0", [](LayersDialogTest& t) { return t.drawing->Layers().FindLayer(u"0"); }, false},
        {"current", [](LayersDialogTest& t) { t.drawing->Layers().SetCurrent(t.doors); return t.doors; }, false},
        {"in use", [](LayersDialogTest& t) { return t.walls; }, false},
        {"protected", [](LayersDialogTest& t) { t.empty->flags |= 0x100; return t.empty; }, false},
        {"empty", [](LayersDialogTest& t) { return t.empty; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        VzDbLayer* layer = c.layer(*this);
        const std::u16string name = layer->GetName();
        VzModal refusal;
        bool markedDeleted = false;
        for (int end : {2, 901}) {
            Run([&](HWND dialog) {
                Mark({layer});
                if (!c.deleted)
                    ExpectMessageBox(IDOK, &refusal);
                TestClick(dialog, kLayersDeleteId);
                markedDeleted = layer->IsDeleted();
                if (end == 2) {
                    EXPECT_EQ(drawing->Layers().FindLayer(name), layer);
                }
            }, end);
            if (end == 2 && c.deleted) {  // Cancel keeps the mark; pressing Delete again unmarks
                EXPECT_TRUE(drawing->Layers().FindLayer(name));
                layer->SetDeleted(false);
            }
        }
        EXPECT_EQ(markedDeleted, c.deleted);
        EXPECT_EQ(drawing->Layers().FindLayer(name) == nullptr, c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(refusal.text, DialogText(u"DG_LAY_NODEL"));
        }
    }
}

TEST_F(LayersDialogTest, SwitchesGoToTheMarkedRowsAndTheCurrentLayerStaysOnWhenAsked) {
    VzModal question;
    Run([&](HWND) {
        // Lock: three marked, a click on one of them gives all three its new state.
        Mark({walls, doors, empty});
        ClickCell(doors, kLayColLock);
        EXPECT_TRUE(walls->IsLocked() && doors->IsLocked() && empty->IsLocked());
        // Print and snap: print goes to the marked rows, snap only to the clicked one.
        Mark({walls, empty});
        ClickCell(empty, kLayColPrint);
        EXPECT_FALSE(walls->IsPrintable());
        EXPECT_FALSE(empty->IsPrintable());
        EXPECT_TRUE(doors->IsPrintable());
        Mark({walls, empty});
        ClickCell(empty, kLayColOsnap);
        EXPECT_FALSE(empty->HasOsnap());
        EXPECT_TRUE(walls->HasOsnap());
        // The current layer: turning it off asks; Yes keeps it and the marked ones on.
        VzDbLayer* zero = drawing->Layers().FindLayer(u"0");
        Mark({zero, walls});
        ExpectMessageBox(IDYES, &question);
        ClickCell(zero, kLayColOn);
        EXPECT_TRUE(zero->IsOn());
        EXPECT_TRUE(walls->IsOn());
        // No: it goes off, and so do the marked ones.
        Mark({zero, walls});
        ExpectMessageBox(IDNO);
        ClickCell(zero, kLayColOn);
        EXPECT_FALSE(zero->IsOn());
        EXPECT_FALSE(walls->IsOn());
        // A click in the name column forgets the other marks.
        Mark({walls, doors});
        ClickCell(walls, kLayColName);
        EXPECT_FALSE(Grid().GetRow(IndexOf(doors))->marked);
    });
    EXPECT_EQ(question.text, DialogText(u"DG_LAY_CUROFF"));
}

TEST_F(LayersDialogTest, ColourFromTheColourDialogGoesToTheMarkedRowsAndCancelKeepsIt) {
    Run([&](HWND) {
        Mark({walls, doors});
        ExpectDialogEnded(kSelectColorDialogId, [](HWND colour) { TestType(colour, kColorEdit, u"4"); }, IDOK);
        ClickCell(walls, kLayColColor);
        EXPECT_EQ(walls->color, 0x80000004u);
        EXPECT_EQ(doors->color, 0x80000004u);
        EXPECT_EQ(empty->color, 0x80000005u);
        // Cancel: the clicked layer's own fill colour goes to the marked ones.
        Mark({empty, doors});
        const uint32_t own = empty->fillColor;
        ExpectDialogEnded(kSelectColorDialogId, [](HWND colour) { TestType(colour, kColorEdit, u"2"); }, IDCANCEL);
        ClickCell(empty, kLayColFillColor);
        EXPECT_EQ(empty->fillColor, own);
        EXPECT_EQ(doors->fillColor, own);
    });
}

TEST_F(LayersDialogTest, LinetypeFromSelectLinetypeGoesToTheClickedLayerOnly) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,.5,-.25", u"Dashed __ __");
    ASSERT_TRUE(dashed);
    Run([&](HWND) {
        Mark({walls, doors});
        ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND) {
            CQyGridWnd& grid = SelectLinetypeGrid();
            for (int i = 0; i < grid.ListCount(); ++i)
                if (static_cast<CSltRow*>(grid.GetRow(i))->Linetype() == dashed)
                    grid.SelectRow(grid.GetRow(i));
        }, kSelectLinetypeOkId);
        ClickCell(walls, kLayColLinetype);
        EXPECT_EQ(walls->GetLinetype(), dashed);
        EXPECT_NE(doors->GetLinetype(), dashed);
        // Cancel changes nothing.
        ExpectDialogEnded(kSelectLinetypeDialogId, [](HWND) {}, 2);
        ClickCell(doors, kLayColLinetype);
        EXPECT_NE(doors->GetLinetype(), dashed);
    });
}

TEST_F(LayersDialogTest, NewLayersTakeFreeNamesAndRenamesKeepNamesUnique) {
    Run([&](HWND dialog) {
        TestClick(dialog, kLayersNewId);
        TestClick(dialog, kLayersNewId);
        EXPECT_EQ(GetWindowText(dialog), u"Layers  (6)");
        EXPECT_EQ(RowLayerAt(Grid().CurrentRowIndex())->GetName(), u"Layer2");
        VzDbLayer* added = drawing->Layers().FindLayer(u"Layer1");
        ASSERT_TRUE(added);
        EXPECT_EQ(added->color, 0x80000007u);
        EXPECT_EQ(added->lineWeight, -3);
        // Names: a name in use in another case is refused, layer 0 cannot be renamed.
        CLayRow* row = static_cast<CLayRow*>(Grid().GetRow(IndexOf(added)));
        row->PutCellText(&Grid(), kLayColName, u"WALLS");
        EXPECT_EQ(added->GetName(), u"Layer1");
        row->PutCellText(&Grid(), kLayColName, u"Roof");
        EXPECT_EQ(added->GetName(), u"Roof");
        VzDbLayer* zero = drawing->Layers().FindLayer(u"0");
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(zero)))->PutCellText(&Grid(), kLayColName, u"Base");
        EXPECT_EQ(zero->GetName(), u"0");
        // Widths typed in the cell.
        row->PutCellText(&Grid(), kLayColWidth, u"0.35");
        EXPECT_EQ(added->lineWeight, 350);
    });
}

TEST_F(LayersDialogTest, ContextMenuOffersWhatTheClickedLayerNeedsAndClearsALayer) {
    walls->SetLocked(true);
    doors->SetLocked(true);
    doors->SetVisible(false);
    std::vector<std::vector<int>> offered;
    auto choose = [&offered](int id) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&offered, id](VzModal& m) -> intptr_t {
            std::vector<int> ids;
            for (const VzMenuItem& item : *m.menu)
                ids.push_back(item.separator ? 0 : item.id);
            offered.push_back(ids);
            return id;
        });
    };
    auto rightClick = [](const VzDbLayer* layer) {
        const VzRect cell = Grid().CellRect(IndexOf(layer), kLayColName);
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        TestMouse(Grid().ListWindow(), WM_RBUTTONUP, cell.left + 5, cell.top + 5);
    };
    VzModal question;
    Run([&](HWND) {
        choose(kLayMenuUnlockAll);  // Walls: locked, on, one entity
        rightClick(walls);
        EXPECT_FALSE(walls->IsLocked());
        EXPECT_FALSE(doors->IsLocked());
        choose(kLayMenuViewAll);  // Doors: off
        rightClick(doors);
        EXPECT_TRUE(doors->IsOn());
        choose(0);  // Empty: nothing but the three first items and the shapefile
        rightClick(empty);
        // Clear Layer: asked with the count and the name; Yes deletes the entity.
        Mark({walls});
        choose(kLayMenuClear);
        ExpectMessageBox(IDYES, &question);
        rightClick(walls);
        EXPECT_EQ(walls->useCount, 0);
        EXPECT_EQ(Grid().ListCount(), 4);
    });
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0], (std::vector<int>{2, 3, 4, 0, 5, 0, 7, 0, 8}));
    EXPECT_EQ(offered[1], (std::vector<int>{2, 3, 4, 0, 6, 0, 8}));
    EXPECT_EQ(offered[2], (std::vector<int>{2, 3, 4, 0, 8}));
    EXPECT_EQ(question.text, u"Are you sure to delete 1 entities of the layer\n'Walls' ?");
    EXPECT_EQ(drawing->ModelSpace()->LiveEntityCount(), 0u);
}

TEST_F(LayersDialogTest, PlaceSizeAndColumnWidthsComeFromTheSettingsAndGoBack) {
    VzDialogGeometry& kept = EngineSettings().layerDialog;
    kept = VzDialogGeometry{40, 30, 700, 300, std::vector<int32_t>(13, 0)};
    kept.columnWidths[1] = 222;
    kept.columnWidths[12] = 77;  // kept as it is: no column uses it
    int nameWidth = 0, statusWidth = 0;
    Run([&](HWND) {
        nameWidth = Grid().GetColumn(kLayColName)->width;
        statusWidth = Grid().GetColumn(kLayColStatus)->width;
        Grid().SetColumnWidth(kLayColDescription, 123);
    }, 2);
    EXPECT_EQ(nameWidth, 222);
    EXPECT_EQ(statusWidth, 50);  // 0: the default
    EXPECT_EQ(kept.columnWidths[kLayColDescription], 123);
    EXPECT_EQ(kept.columnWidths[12], 77);
    EXPECT_EQ(kept.x, 40);
    EXPECT_EQ(kept.y, 30);
    EXPECT_EQ(kept.width, 700);
    EXPECT_EQ(kept.height, 300);
}

// A damaged settings file must not put the manager out of reach: a place off the screen is centred, a
// size beyond any screen is the default one.
TEST_F(LayersDialogTest, DamagedPlaceAndSizeFromTheSettingsOpenTheDialogWithinTheScreen) {
    VzDialogGeometry& kept = EngineSettings().layerDialog;
    struct Case {
        const char* what;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"far off the screen", 1000000, 1000000, 700, 300},
        {"huge sizes", 40, 30, 2000000000, 2000000000},
        {"negative sizes", 40, 30, -99999, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kept = VzDialogGeometry{c.x, c.y, c.width, c.height, {}};
        VzRect window{};
        Run([&](HWND dialog) { window = WindowRect(dialog); }, 2);
        EXPECT_GE(window.left, 0);
        EXPECT_GE(window.top, 0);
        EXPECT_LT(window.left, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LT(window.top, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_GE(window.Width(), 599);
        EXPECT_LE(window.Width(), 8000);
        EXPECT_GE(window.Height(), 199);
        EXPECT_LE(window.Height(), 8000);
    }
}

TEST_F(LayersDialogTest, ViewportModeEditsTheViewportsEntriesAndRefusesTheToolbar) {
    VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
    ASSERT_TRUE(layout);
    VzDbViewport* viewport = layout->AddViewport(CGePoint{10, 20}, 40, 25, CGePoint{100, 50}, 2, 0);
    ASSERT_TRUE(viewport);
    ASSERT_TRUE(viewport->AddLayer(*walls));
    const size_t layersBefore = drawing->Layers().Count();
    std::u16string caption, header;
    std::vector<VzModal> refusals(3);
    ExpectDialogEnded(0, [&](HWND dialog) {
        caption = GetWindowText(dialog);
        header = Grid().GetColumnText(kLayColStatus);
        for (int i = 0; i < 3; ++i) {
            ExpectMessageBox(IDOK, &refusals[static_cast<size_t>(i)]);
            TestClick(dialog, kLayersNewId + i);
        }
        // Switches and widths of a listed layer go to its entry; of another layer, to the layer.
        Mark({});
        ClickCell(walls, kLayColOn);
        ClickCell(doors, kLayColOn);
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(walls)))->PutCellText(&Grid(), kLayColWidth, u"0.7");
        // A double click on the status cell lists the layer, or no longer.
        const VzRect cell = Grid().CellRect(IndexOf(doors), kLayColStatus);
        TestMouse(Grid().ListWindow(), WM_LBUTTONDBLCLK, cell.left + 5, cell.top + 5);
        const VzRect wallsCell = Grid().CellRect(IndexOf(walls), kLayColStatus);
        TestMouse(Grid().ListWindow(), WM_LBUTTONDBLCLK, wallsCell.left + 5, wallsCell.top + 5);
        SaveDialogPicture(dialog, "layers_dialog_viewport");
    }, 2);
    EXPECT_FALSE(RunLayersDialog(&view, *drawing, viewport));
    EXPECT_EQ(caption, u"Viewport Layers  (4)");
    EXPECT_EQ(header, u"VP override");
    for (const VzModal& m : refusals)
        EXPECT_EQ(m.text, u"Not available at viewport mode");
    EXPECT_EQ(drawing->Layers().Count(), layersBefore);
    EXPECT_TRUE(walls->IsOn());       // its entry took the switch
    EXPECT_FALSE(doors->IsOn());      // not listed then: the layer itself
    EXPECT_EQ(walls->lineWeight, 250);
    EXPECT_TRUE(viewport->FindLayerEntry(doors->GetId()));
    EXPECT_FALSE(viewport->FindLayerEntry(walls->GetId()));
}

TEST(LayerWidthText, ParsesDefaultNumbersAndOutOfRange) {
    const struct {
        const char16_t* text;
        int32_t width;
    } cases[] = {
        {u"Default", -3}, {u"default", -3}, {u"DEFxyz", -3}, {u"0.25", 250}, {u"40", -3}, {u"abc", 0},
        {u"", 0},         {u"-1", -3},      {u"32.75", 32750}, {u"32.751", -3}, {u"1.2345mm", 1235}, {u".5", 500},
        {u"99999999999999999999", -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLayerWidthText(c.text), c.width) << std::u16string(c.text).size();
    SetDefaultTexts();
    EXPECT_EQ(LayerWidthText(-3, 2), u"Default");
    // In another language the default shows in it and reads back as the default (not as a width of 0).
    ASSERT_TRUE(EngineLangTable().Set(u"PROP_DEFAULT", u"Par défaut"));
    EXPECT_EQ(LayerWidthText(-3, 2), u"Par défaut");
    EXPECT_EQ(ParseLayerWidthText(u"Par défaut"), -3);
    EngineLangTable().Set(u"PROP_DEFAULT", u"Default");
    EXPECT_EQ(LayerWidthText(250, 4), u"0.25");
    EXPECT_EQ(LayerWidthText(1000, 2), u"1");
}

// A point shapefile (.shp) of the points, written byte by byte: the 100-byte header (file code and length
// big-endian, version, shape type 1 and the box little-endian), then one record per point.
std::string PointShapefile(const std::vector<std::pair<double, double>>& points) {
    std::string b(100 + 28 * points.size(), '\0');
    auto big32 = [&b](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    };
    auto little32 = [&b](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    auto littleDouble = [&b](size_t at, double v) { std::memcpy(&b[at], &v, 8); };  // a little-endian machine
    big32(0, 9994);
    big32(24, static_cast<int32_t>(b.size() / 2));
    little32(28, 1000);
    little32(32, 1);
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t at = 100 + 28 * i;
        big32(at, static_cast<int32_t>(i + 1));
        big32(at + 4, 10);
        little32(at + 8, 1);
        littleDouble(at + 12, points[i].first);
        littleDouble(at + 20, points[i].second);
    }
    return b;
}

TEST_F(LayersDialogTest, ShapefileFromTheContextMenuGoesOntoTheMarkedLayer) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vz_layers_shp_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path good = folder / "stakes.shp", damaged = folder / "damaged.shp";
    std::ofstream(good, std::ios::binary) << PointShapefile({{1.0, 2.0}, {3.5, 4.0}, {-2.0, 0.5}});
    std::ofstream(damaged, std::ios::binary) << "not a shapefile at all";
    const std::u16string goodPath = FromUtf8(good.string()), damagedPath = FromUtf8(damaged.string());
    EngineGlobals().lastFolder = u"/tmp/start/";
    std::vector<bool> changes;  // the view's block-changed calls: whether it zoomed to the extents
    view.blockChanged = [&changes](bool zoom) { changes.push_back(zoom); };
    std::vector<VzFileDialogRequest> asked;
    // The menu's shapefile item on the layer's row; the file dialog answered with the path (empty: Cancel)
    // and, after a choice, the count message answered.
    auto loadOnto = [&asked](const VzDbLayer* layer, const std::u16string& path, VzModal* told) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [](VzModal&) -> intptr_t { return kLayMenuLoadShapefile; });
        VzTestResponder::Expect(VzModalKind::FileDialog, [&asked, path](VzModal& m) -> intptr_t {
            asked.push_back(*m.file);
            if (path.empty())
                return 0;
            m.file->path = path;
            return 1;
        });
        if (told)
            ExpectMessageBox(IDOK, told);
        const VzRect cell = Grid().CellRect(IndexOf(layer), kLayColName);
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        TestMouse(Grid().ListWindow(), WM_RBUTTONUP, cell.left + 5, cell.top + 5);
    };
    std::vector<VzModal> told(2);
    std::u16string objectsCell;
    int listed = 0;
    Run([&](HWND) {
        // Cancel in the file dialog: nothing happens.
        Mark({empty});
        loadOnto(empty, u"", nullptr);
        EXPECT_TRUE(changes.empty());
        // A shapefile: its three points go onto the marked layer, the view zooms to its extents, the counts
        // and the list follow.
        Mark({empty});
        loadOnto(empty, goodPath, &told[0]);
        char16_t buffer[32] = {};
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(empty)))->GetCellText(&Grid(), kLayColObjects, buffer, 31);
        objectsCell = buffer;
        listed = Grid().ListCount();
        // A damaged file adds nothing: the count (0) is told and the view is left alone.
        Mark({empty});
        loadOnto(empty, damagedPath, &told[1]);
    });
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].filter, u"ESRI Shapefile  (*.shp)|*.shp|");
    EXPECT_EQ(asked[0].defaultExt, u"shp");
    EXPECT_TRUE(asked[0].fileMustExist);
    EXPECT_EQ(asked[0].folder, u"/tmp/start/");  // the engine's folder before any shapefile
    EXPECT_EQ(asked[1].folder, u"/tmp/start/");  // Cancel remembered nothing
    EXPECT_EQ(asked[2].folder, FromUtf8(folder.string()) + u"/");  // the last shapefile's folder
    EXPECT_EQ(told[0].text, u"3 entities have been added to the layer\n'Empty'\nLoaded from the file\n'" + goodPath + u"'");
    EXPECT_EQ(told[1].text,
              u"0 entities have been added to the layer\n'Empty'\nLoaded from the file\n'" + damagedPath + u"'");
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(objectsCell, u"3");
    EXPECT_EQ(listed, 4);
    size_t onEmpty = 0;
    for (VzDbEntity* e = drawing->ModelSpace()->FirstEntity(); e; e = drawing->ModelSpace()->NextEntity(e))
        onEmpty += !e->IsErased() && e->GetLayer() == empty;
    EXPECT_EQ(onEmpty, 3u);
    fs::remove_all(folder);
}

TEST_F(LayersDialogTest, ApplyToLayersToolbarBoxIsPartOfTheDialogButHidden) {
    bool exists = false, visible = true;
    Run([&](HWND dialog) {
        HWND box = GetDlgItem(dialog, kLayersApplyToolbarId);
        exists = box != nullptr;
        visible = IsWindowVisible(box);
    }, 2);
    EXPECT_TRUE(exists);
    EXPECT_FALSE(visible);
}

TEST_F(LayersDialogTest, Picture) {
    walls->SetLocked(true);
    doors->SetVisible(false);
    empty->SetPrintable(false);
    empty->SetOsnap(false);
    empty->SetDeleted(true);
    Run([&](HWND dialog) {
        Grid().SelectRow(Grid().GetRow(IndexOf(walls)));
        SaveDialogPicture(dialog, "layers_dialog");
    }, 2);
}

// A description cut at the record's limit keeps no half of a character above U+FFFF.
TEST_F(LayersDialogTest, ADescriptionCutAtItsLimitKeepsNoHalfCharacter) {
    const std::u16string typed = std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd') + u"\U0001F600";
    Run([&](HWND) {
        static_cast<CLayRow*>(Grid().GetRow(IndexOf(walls)))->PutCellText(&Grid(), kLayColDescription, typed.c_str());
    });
    EXPECT_EQ(walls->GetDescription(), std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd'));
}

}  // namespace layers_dialog_test
