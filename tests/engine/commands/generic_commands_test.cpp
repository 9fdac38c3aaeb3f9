// The id-only commands of a view: what each id does to the view and its drawing, the boxes they show, the
// find popup, and the host event after every id.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "api/api_compare_loader.h"
#include "command_view_fixture.h"
#include "gui_support/screenshots.h"
#include "commands/cmd_base.h"
#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block_table.h"
#include "database/events.h"
#include "database/notify.h"
#include "dialogs/color_dialog.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/prop_window.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"
#include "view/view_settings.h"

namespace generic_commands_test {

using vzapi::VZ_PROP_G_SHOWEXTENTS;
using vzapi::VZ_PROP_G_UNDOMSG;
using vzapi::VZ_PROP_WND_GRIDSHOW;
using vzapi::VZ_PROP_WND_GRIDSNAP;
using vzapi::VZ_PROP_WND_ORTHO;
using vzapi::VZ_PROP_WND_PTRACK;

struct ExecRecord {
    void* window;
    int32_t id;
    int32_t param;
};
std::vector<ExecRecord> g_runs;

void RecordRun(void* event) {
    const auto* r = static_cast<const VzEventRecord*>(event);
    g_runs.push_back(ExecRecord{r->window, r->ints[0], r->ints[1]});
}

// The edit of the Input box.
constexpr int kInputEditId = 102;

class GenericCommandsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        g_runs.clear();
        languageFolder_ = EngineGlobals().languageFolder;
        ASSERT_NE(vzEventSetProc(VZ_EVENT_EXECMD, &RecordRun, 0, nullptr), nullptr);
    }
    void TearDown() override {
        EngineGlobals().languageFolder = languageFolder_;
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        EngineViewGlobals().undoMessage = true;
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box or menu that was expected did not open";
        CommandViewTest::TearDown();
    }

    std::u16string languageFolder_;

    bool Run(int32_t id, int32_t param = 0) { return vzWndExeCommand(h_, id, param) != 0; }
    // The Result the last run of a command left.
    bool ResultOf(int32_t id) { return view_->FindCommandById(id)->Result; }

    // Expects a message box next and answers OK; its text and type go to the outputs.
    void ExpectBox(std::u16string* text, uint32_t* type = nullptr) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [text, type](VzModal& m) -> intptr_t {
            if (text)
                *text = m.text;
            if (type)
                *type = m.type;
            return IDOK;
        });
    }
    // Expects the find popup next, checks its items and chooses `item` (0 dismisses it).
    void ExpectFindMenu(int item) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [item](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.menu->size(), 2u);
            if (m.menu->size() == 2) {
                EXPECT_EQ((*m.menu)[0].text, u"Find entity by ID...");
                EXPECT_EQ((*m.menu)[1].text, u"Find block references...");
            }
            return item;
        });
    }
    // Expects the Input box next: `typed` confirmed with OK, or the box cancelled when `confirm` is false.
    void ExpectInput(std::u16string typed, bool confirm, std::u16string* caption = nullptr,
                     std::u16string* prompt = nullptr, std::string shot = {}) {
        VzTestResponder::Expect(VzModalKind::Dialog, [=](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            if (!shot.empty())
                SaveScreenshot(m.window, shot);
            if (caption)
                *caption = GetWindowText(m.window);
            if (prompt)
                *prompt = GetDlgItemText(m.window, 101);
            TestType(m.window, kInputEditId, typed);
            TestClick(m.window, confirm ? IDOK : IDCANCEL);
            return 0;
        });
    }
    VzDbLine* AddLine(VzDbBlock* block, double x0, double y0, double x1, double y1) {
        VzDbLine* line = block->AddLine(CGePoint{x0, y0}, CGePoint{x1, y1});
        line->Update();
        block->UpdateExtents(line);
        return line;
    }
    std::vector<VzDbEntity*> Selected(VzDbBlock* block) {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            if (e->flags & kEntSelected)
                out.push_back(e);
        return out;
    }
};

// ---- the host event ------------------------------------------------------------------------------------------

// Every id-only command of the list reports its id and parameter to the host, whether the engine acts on it
// or not; the ids that open a box or a dialog are answered.
TEST_F(GenericCommandsTest, EveryIdOnlyCommandTellsTheHostItsIdAndParameter) {
    AddLine(ms_, 10, 10, 60, 40);
    EngineGlobals().languageFolder = u"/nonexistent-folder-of-the-test";
    const bool ortho = view_->Ortho();
    std::vector<int32_t> ids;
    for (const CQyObject* n = view_->Commands().GetFirst(); n; n = n->GetNextItem())
        if (const auto* c = dynamic_cast<const CCmd_CMD1*>(static_cast<const CBaseCmd*>(n)))
            ids.push_back(c->Id);
    ASSERT_EQ(ids.size(), 85u);
    for (int32_t id : ids) {
        SCOPED_TRACE(id);
        switch (id) {
        case 105:  // the find popup, dismissed
            ExpectFindMenu(0);
            break;
        case 118: case 404: case 405:  // the language file cannot be written; nothing to undo or redo
        case 234:                      // no ECW library
            ExpectBox(nullptr);
            break;
        case 119: case 120: case 465: case 475:  // the clean-up operations report in a box
            ExpectBox(nullptr);
            break;
        case 305: case 310: case 313: case 315: case 318: case 320: case 321:  // no TIN is current
            ExpectBox(nullptr);
            break;
        case 301: case 302:  // the TIN and points files, not chosen
        case 244:  // the big raster file dialog, cancelled
        case 236:  // the points file, not chosen
            VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
            break;
        case 141: case 501: case 503: case 504: case 505:  // the plug-ins, layers, colour, linetypes dialogs
        case 507: case 511:                                // the text and point styles managers
        case 517:                                          // the external references manager
        case 461: case 462:                                // the hatch distance and angle
        case 113:                                          // Scale Blk
        case 101: case 102: case 103: case 104: case 106:  // the drawing-aid and option dialogs
        case 204:                                          // the line mesh box
        case 516:                                          // the Layouts manager
        case 512: case 515:                                // the dimension and fill styles dialogs
        case 513: case 522: case 523:                      // multiline styles, drawing information, options
            VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
                TestKey(m.window, VK_ESCAPE);
                if (IsWindow(m.window))
                    TestClose(m.window);
                return 0;
            });
            break;
        case 476:  // the drawing comparison's open dialog, cancelled
            InstallCompareLoader();
            VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
            break;
        default: break;
        }
        g_runs.clear();
        EXPECT_TRUE(Run(id, id + 1000));
        ASSERT_EQ(g_runs.size(), 1u);
        EXPECT_EQ(g_runs[0].id, id);
        EXPECT_EQ(g_runs[0].param, id + 1000);
        EXPECT_EQ(g_runs[0].window, static_cast<void*>(static_cast<VzWindow*>(view_)));
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        view_->SetEditMode(true);
    }
    // 1016 toggled ortho once.
    EXPECT_EQ(view_->Ortho(), !ortho);
}

// The grid, grid snap and polar tracking keys are the view's own: run as commands they only tell the host.
TEST_F(GenericCommandsTest, GridSnapAndTrackingIdsChangeNothingButOrthoToggles) {
    struct Case {
        int32_t id;
        int prop;
    };
    const Case cases[] = {{1011, VZ_PROP_WND_GRIDSHOW}, {1012, VZ_PROP_WND_GRIDSNAP}, {1015, VZ_PROP_WND_PTRACK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (bool on : {false, true}) {
            ASSERT_TRUE(vzPropPutBool(h_, c.prop, on));
            g_runs.clear();
            EXPECT_TRUE(Run(c.id, 3));
            EXPECT_EQ(vzPropGetBool(h_, c.prop) != 0, on);
            ASSERT_EQ(g_runs.size(), 1u);
            EXPECT_EQ(g_runs[0].id, c.id);
            EXPECT_EQ(g_runs[0].param, 3);
        }
    }
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_ORTHO, false));
    EXPECT_TRUE(Run(1016));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_ORTHO));
    EXPECT_TRUE(Run(1016));
    EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_ORTHO));
}

// ---- blocks shown --------------------------------------------------------------------------------------------

TEST_F(GenericCommandsTest, LayoutNavigationAndModelSpace) {
    VzDbBlock* l1 = drawing_->Blocks().AddLayout(u"First");
    VzDbBlock* l2 = drawing_->Blocks().AddLayout(u"Second");
    VzDbBlock* def = drawing_->Blocks().AddBlockRecord();
    ASSERT_TRUE(l1 && l2 && def);
    AddLine(def, 0, 0, 10, 10);
    struct Case {
        VzDbBlock* from;
        int32_t id;
        VzDbBlock* to;
    };
    const Case cases[] = {
        {ms_, 53, l1}, {l1, 53, l2},
        {l2, 53, l2},  // the last layout: nothing further
        {l2, 54, l1}, {l1, 54, ms_},
        {ms_, 54, ms_},  // model space is the first
        {l2, 55, ms_}, {l1, 55, ms_},
        {ms_, 55, ms_},  // already there
        {def, 53, def}, {def, 54, def}, {def, 55, def},  // a block definition edited goes nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " from block " << c.from->GetId());
        if (c.from == def)
            ASSERT_TRUE(view_->OpenBlockEdit(def));
        else
            ASSERT_TRUE(view_->SetBlock(c.from, true));
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(view_->DisplayedBlock(), c.to);
        if (c.from == def)
            ASSERT_TRUE(view_->CloseBlockEdit());
    }
    // 439 closes the block editor and shows the block shown before it.
    ASSERT_TRUE(view_->SetBlock(l1, true));
    ASSERT_TRUE(view_->OpenBlockEdit(def));
    EXPECT_TRUE(Run(439));
    EXPECT_EQ(view_->DisplayedBlock(), l1);
    EXPECT_TRUE(Run(439));  // nothing edited: nothing happens
    EXPECT_EQ(view_->DisplayedBlock(), l1);
}

TEST_F(GenericCommandsTest, ZoomToTheSelectionShowsItWithRoomAround) {
    VzDbLine* line = AddLine(ms_, 40, 40, 60, 50);
    AddLine(ms_, 0, 0, 5, 5);
    const VzDRect before = view_->Visible();
    EXPECT_TRUE(Run(52));  // nothing selected: the view stays
    EXPECT_DOUBLE_EQ(view_->Visible().x0, before.x0);
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    EXPECT_TRUE(Run(52));
    const VzDRect v = view_->Visible().Ordered();
    EXPECT_NEAR(v.CenterX(), 50, 1e-6);
    EXPECT_NEAR(v.CenterY(), 45, 1e-6);
    EXPECT_LE(v.x0, 35 + 1e-6);
    EXPECT_GE(v.x1, 65 - 1e-6);
    EXPECT_LT(v.Width(), 100);
}

TEST_F(GenericCommandsTest, EditModeOnAndOff) {
    VzDbLine* line = AddLine(ms_, 10, 10, 60, 40);
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    EXPECT_TRUE(Run(60));
    EXPECT_FALSE(view_->EditMode());
    EXPECT_EQ(view_->PickState(), 0);
    EXPECT_TRUE(Selected(ms_).empty());  // the mode change drops the selection
    EXPECT_TRUE(Run(59));
    EXPECT_TRUE(view_->EditMode());
    EXPECT_EQ(view_->PickState(), 1);
    // Picking works again: a click selects the line.
    Click(35, 25);
    EXPECT_EQ(Selected(ms_), std::vector<VzDbEntity*>{line});
}

// ---- undo ----------------------------------------------------------------------------------------------------

TEST_F(GenericCommandsTest, UndoAndRedoOfAnAddedEntityWithTheEmptyBufferBoxes) {
    VzDbLine* line = AddLine(ms_, 10, 10, 60, 40);
    NotifyEntityAdded(drawing_.get(), line, true);
    ASSERT_EQ(EntityCount(), 1u);
    ASSERT_TRUE(ms_->SelectEntity(line, true));

    EXPECT_TRUE(Run(404));
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_TRUE(Selected(ms_).empty());
    std::u16string text;
    uint32_t type = 0;
    ExpectBox(&text, &type);
    EXPECT_TRUE(Run(404));  // nothing more to undo
    EXPECT_EQ(text, u"Undo buffer is empty");

    EXPECT_TRUE(Run(405));
    EXPECT_EQ(EntityCount(), 1u);
    ExpectBox(&text);
    EXPECT_TRUE(Run(405));
    EXPECT_EQ(text, u"Redo buffer is empty");

    // With the engine's option off the empty buffers say nothing (a box would fail the responder).
    ASSERT_TRUE(vzPropPutBool(nullptr, VZ_PROP_G_UNDOMSG, false));
    EXPECT_FALSE(EngineViewGlobals().undoMessage);
    EXPECT_TRUE(Run(405));
    EXPECT_EQ(EntityCount(), 1u);

    // 406 empties the list: the addition can no longer be undone.
    EXPECT_TRUE(Run(406));
    EXPECT_TRUE(Run(404));
    EXPECT_EQ(EntityCount(), 1u);
    EXPECT_EQ(drawing_->undo.Records().Count(), 0u);
}

// ---- unhide, display toggles ---------------------------------------------------------------------------------

TEST_F(GenericCommandsTest, UnhideShowsEveryHiddenEntityOfEveryBlock) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    AddLine(ms_, 10, 10, 20, 20);
    VzDbLine* hidden = ms_->AddLine(CGePoint{100, 80}, CGePoint{150, 90});
    hidden->Update();
    hidden->SetHiddenFlag(true);
    VzDbLine* erased = ms_->AddLine(CGePoint{-500, -500}, CGePoint{-400, -400});
    erased->Update();
    erased->flags |= kEntHidden | kEntErased;
    VzDbLine* onSheet = layout->AddLine(CGePoint{1, 1}, CGePoint{2, 2});
    onSheet->Update();
    onSheet->SetHiddenFlag(true);
    ms_->UpdateExtents(nullptr);
    ASSERT_DOUBLE_EQ(ms_->extents.x2, 20);

    EXPECT_TRUE(Run(136));
    for (VzDbEntity* e : {static_cast<VzDbEntity*>(hidden), static_cast<VzDbEntity*>(erased),
                          static_cast<VzDbEntity*>(onSheet)})
        EXPECT_FALSE(e->flags & kEntHidden);
    // The shown line enlarges model space's extents; the erased one does not.
    EXPECT_DOUBLE_EQ(ms_->extents.x2, 150);
    EXPECT_DOUBLE_EQ(ms_->extents.y2, 90);
    EXPECT_DOUBLE_EQ(ms_->extents.x1, 10);
    EXPECT_TRUE(erased->IsErased());
    // Nothing hidden: nothing changes.
    EXPECT_TRUE(Run(136));
    EXPECT_DOUBLE_EQ(ms_->extents.x2, 150);
}

TEST_F(GenericCommandsTest, ExtentsFramesAndDrawingOrderLineToggle) {
    struct Case {
        int32_t id;
        std::function<bool()> state;
    };
    VzCmdView* view = view_;
    const Case cases[] = {
        {468, [] { return VzWindow::RenderOptionSettings().showExtents; }},
        {469, [view] { return view->showDrawOrder_; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const bool start = c.state();
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(c.state(), !start);
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(c.state(), start);
    }
    // The extents frames are engine-wide (global property 43 too); the order line is the view's own.
    EXPECT_TRUE(Run(468));
    EXPECT_TRUE(vzPropGetBool(nullptr, VZ_PROP_G_SHOWEXTENTS));
}

// ---- colours --------------------------------------------------------------------------------------------------

constexpr uint32_t Palette(int n) { return 0x80000000u + static_cast<uint32_t>(n); }

TEST_F(GenericCommandsTest, ColourCommandsSetTheCurrentColoursOrTheSelections) {
    constexpr int kColorEdit = 113;
    VzDbLine* red = AddLine(ms_, 10, 10, 60, 10);
    VzDbLine* green = AddLine(ms_, 10, 20, 60, 20);
    enum class End { Ok, Cancel };
    struct Case {
        int32_t id;
        bool select;
        bool locked;
        std::u16string typed;
        End end;
        uint32_t color, fillColor, redColor, greenColor;
        bool selectionLeft;
    };
    const uint32_t byLayer = 0x80000100;
    const Case cases[] = {
        {503, false, false, u"42", End::Ok, Palette(42), byLayer, Palette(1), Palette(3), false},
        {504, false, false, u"5", End::Ok, byLayer, Palette(5), Palette(1), Palette(3), false},
        // With a selection both commands colour the entities, only those whose colour differs, and the
        // selection goes; the drawing's colours stay.
        {503, true, false, u"3", End::Ok, byLayer, byLayer, Palette(3), Palette(3), false},
        {504, true, false, u"6", End::Ok, byLayer, byLayer, Palette(6), Palette(6), false},
        {503, true, false, u"77", End::Cancel, byLayer, byLayer, Palette(1), Palette(3), true},
        // A write-protected drawing keeps everything.
        {503, true, true, u"77", End::Ok, byLayer, byLayer, Palette(1), Palette(3), true},
        {503, false, true, u"77", End::Ok, byLayer, byLayer, Palette(1), Palette(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " '" << ToUtf8(c.typed) << "'");
        drawing_->color = drawing_->fillColor = byLayer;
        drawing_->locked = c.locked;
        red->color = Palette(1);
        green->color = Palette(3);
        ms_->Unselect();
        if (c.select) {
            ASSERT_TRUE(ms_->SelectEntity(red, true));
            ASSERT_TRUE(ms_->SelectEntity(green, true));
        }
        VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kSelectColorDialogId);
            TestType(m.window, kColorEdit, c.typed);
            TestClick(m.window, c.end == End::Ok ? IDOK : IDCANCEL);
            return 0;
        });
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(drawing_->color, c.color);
        EXPECT_EQ(drawing_->fillColor, c.fillColor);
        EXPECT_EQ(red->color, c.redColor);
        EXPECT_EQ(green->color, c.greenColor);
        EXPECT_EQ(!Selected(ms_).empty(), c.selectionLeft);
    }
    drawing_->locked = false;
    // The colour chosen for the selection is one undo step, and it joined the drawing's used colours.
    EXPECT_TRUE(drawing_->FindColorChoice(Palette(6)));
    EXPECT_FALSE(drawing_->FindColorChoice(Palette(77)));
    red->color = Palette(1);
    green->color = Palette(3);
    drawing_->undo.Clear();
    ASSERT_TRUE(ms_->SelectEntity(red, true));
    ASSERT_TRUE(ms_->SelectEntity(green, true));
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        TestType(m.window, kColorEdit, u"3");
        TestClick(m.window, IDOK);
        return 0;
    });
    EXPECT_TRUE(Run(503));
    EXPECT_EQ(red->color, Palette(3));
    EXPECT_TRUE(Run(404));
    EXPECT_EQ(red->color, Palette(1));
    EXPECT_EQ(green->color, Palette(3));
}

// The Layers item of a layout viewport's context menu edits that viewport's layers; the viewport is
// forgotten once that command is over, so the LAYER command afterwards edits the drawing's.
TEST_F(GenericCommandsTest, LayersForTheViewportOfTheContextMenuOnlyOnce) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout->AddViewport({0, 0}, 80, 40, {60, 60}, 1, 0), nullptr);
    ASSERT_TRUE(view_->SetBlock(layout, true));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    bool offered = false;
    VzTestResponder::Expect(VzModalKind::PopupMenu, [&](VzModal& m) -> intptr_t {
        for (const VzMenuItem& item : *m.menu)
            offered = offered || item.id == 501;
        return 501;
    });
    std::u16string first, second;
    const auto closeLayers = [](std::u16string* caption) {
        VzTestResponder::Expect(VzModalKind::Dialog, [caption](VzModal& m) -> intptr_t {
            *caption = GetWindowText(m.window);
            TestClick(m.window, IDCANCEL);
            return 0;
        });
    };
    closeLayers(&first);
    g_runs.clear();
    RightClick(30, 20);
    ProcessPendingEvents();
    EXPECT_TRUE(offered);
    EXPECT_EQ(first.rfind(u"Viewport Layers", 0), 0u) << ToUtf8(first);
    ASSERT_EQ(g_runs.size(), 1u);
    EXPECT_EQ(g_runs[0].id, 501);
    closeLayers(&second);
    EXPECT_TRUE(Run(501));
    EXPECT_EQ(second.rfind(u"Layers", 0), 0u) << ToUtf8(second);
}

// ---- the property window -------------------------------------------------------------------------------------

// A click on the name of a drawing row runs the manager's command through the view: the dialog opens where
// the engine has one, and the host hears of the id either way.
TEST_F(GenericCommandsTest, PropertyRowNamesRunTheirManagersAsCommands) {
    HWND panelHost = TestMakeHostWidget(300, 1600);
    ASSERT_NE(panelHost, nullptr);
    HANDLE props = vzCreateProps(panelHost);
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(vzPropsResize(props, 0, 0, 300, 1600));
    ASSERT_TRUE(vzWndSetProps(h_, props));
    ASSERT_TRUE(vzPropsUpdate(props, 1));
    VzPropWnd& w = *VzPropWnd::FromHandle(props);
    struct Case {
        int32_t row;
        int32_t command;
        std::u16string title;  // the dialog's caption begins so; empty: no dialog of the engine's yet
    };
    const Case cases[] = {
        {3081, 501, u"Layers"},
        {3082, 505, u"Linetypes"},
        {3061, 503, u"Select Color"},
        {3066, 504, u"Select Color"},
        {3084, 507, u"Text Styles"},
        {3085, 512, u"Dimension Styles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        int index = -1;
        for (size_t i = 0; i < w.Rows().size(); ++i)
            if (w.Rows()[i].id == c.row)
                index = int(i);
        ASSERT_GE(index, 0);
        if (!c.title.empty()) {
            VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
                EXPECT_EQ(GetWindowText(m.window).rfind(c.title, 0), 0u) << ToUtf8(GetWindowText(m.window));
                TestClick(m.window, IDCANCEL);
                return 0;
            });
        }
        g_runs.clear();
        const int y = w.Rows()[size_t(index)].top - w.ScrollOffset() + w.RowHeight() / 2 + 1;
        TestMouse(w.Grid(), WM_LBUTTONDOWN, 8, y);
        TestMouse(w.Grid(), WM_LBUTTONUP, 8, y);
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        ASSERT_EQ(g_runs.size(), 1u);
        EXPECT_EQ(g_runs[0].id, c.command);
    }
    vzWndSetProps(h_, nullptr);
    vzDeleteProps(props);
    TestDestroyHostWidget(panelHost);
}

// ---- the built-in texts --------------------------------------------------------------------------------------

class SaveStringsTest : public GenericCommandsTest {
protected:
    void SetUp() override {
        GenericCommandsTest::SetUp();
        savedName_ = EngineLangTable().LanguageName();
        char pattern[] = "/tmp/vz_savestr_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        SetDefaultTexts();
        EngineLangTable().SetLanguageName(savedName_);
        std::filesystem::remove_all(folder_);
        GenericCommandsTest::TearDown();
    }
    std::u16string savedName_;
    std::string folder_;
};

TEST_F(SaveStringsTest, WritesTheBuiltInTextsIntoTheLanguageFolder) {
    EngineGlobals().languageFolder = FromUtf8(folder_);
    // A translation is loaded and the host added a key of its own.
    EngineLangTable().SetLanguageName(u"Deutsch");
    ASSERT_TRUE(EngineLangTable().Set(u"UNDO_EMPTY", u"Nichts rückgängig zu machen"));
    EngineLangTable().Add(u"HOST_KEY", u"Host text");

    std::u16string text;
    uint32_t type = 0;
    ExpectBox(&text, &type);
    EXPECT_TRUE(Run(118));
    const std::string path = folder_ + "/VZ_original.lng";
    EXPECT_EQ(text, u"Original strings have been saved into the file\n" + FromUtf8(path));
    EXPECT_EQ(type & MB_ICONMASK, uint32_t(MB_ICONINFORMATION));
    ASSERT_TRUE(std::filesystem::exists(path));

    // The file names every key with its built-in text, the host's key with its own, as "English".
    VzLangTable read;
    for (const VzDefaultText& t : DefaultTexts())
        read.Add(t.key, u"?");
    read.Add(u"HOST_KEY", u"?");
    ASSERT_TRUE(read.LoadFile(FromUtf8(path)));
    EXPECT_EQ(read.LanguageName(), u"English");
    EXPECT_EQ(read.Lookup(u"UNDO_EMPTY"), u"Undo buffer is empty");
    EXPECT_EQ(read.Lookup(u"FIND_BY_ID"), u"Find entity by ID...");
    EXPECT_EQ(read.Lookup(u"HOST_KEY"), u"Host text");
    // The running table keeps its language and texts.
    EXPECT_EQ(EngineLangTable().LanguageName(), u"Deutsch");
    EXPECT_EQ(EngineLangTable().Lookup(u"UNDO_EMPTY"), u"Nichts rückgängig zu machen");
}

TEST_F(SaveStringsTest, AFolderThatCannotBeWrittenIsReported) {
    struct Case {
        std::u16string folder;
        std::u16string path;
    };
    const Case cases[] = {
        {FromUtf8(folder_) + u"/missing", FromUtf8(folder_) + u"/missing/VZ_original.lng"},
        {u"", u"VZ_original.lng"},  // no language folder: nothing is written anywhere
    };
    for (const Case& c : cases) {
        EngineGlobals().languageFolder = c.folder;
        std::u16string text;
        uint32_t type = 0;
        ExpectBox(&text, &type);
        EXPECT_TRUE(Run(118));
        EXPECT_EQ(text, u"Can not write the file\n" + c.path);
        EXPECT_EQ(type & MB_ICONMASK, uint32_t(MB_ICONERROR));
    }
    EXPECT_FALSE(std::filesystem::exists("VZ_original.lng"));
}

// ---- find ----------------------------------------------------------------------------------------------------

TEST_F(GenericCommandsTest, FindWithoutEntitiesSaysSoWithoutAMenu) {
    VzDbLine* line = AddLine(ms_, 10, 10, 20, 20);
    line->flags |= kEntErased;
    std::u16string text;
    uint32_t type = 0;
    ExpectBox(&text, &type);
    EXPECT_TRUE(Run(105));
    EXPECT_EQ(text, u"No entities to select");
    EXPECT_EQ(type & MB_ICONMASK, uint32_t(MB_ICONWARNING));
    EXPECT_FALSE(ResultOf(105));
}

TEST_F(GenericCommandsTest, FindEntityById) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    VzDbLine* inModel = AddLine(ms_, 150, 70, 160, 80);
    AddLine(ms_, 0, 0, 10, 10);
    VzDbLine* erased = AddLine(ms_, 30, 30, 40, 40);
    erased->flags |= kEntErased;
    VzDbLine* onSheet = AddLine(layout, 5, 5, 25, 15);
    const auto idText = [](const VzDbEntity* e) { return FromUtf8(std::to_string(e->GetId())); };
    struct Case {
        std::u16string typed;
        bool confirm;
        std::u16string box;  // empty: none
        bool result;
        VzDbEntity* selected;
        VzDbBlock* shown;
    };
    const Case cases[] = {
        {idText(inModel), true, u"", true, inModel, ms_},
        {u"  +" + idText(inModel) + u" ", true, u"", true, inModel, ms_},
        {idText(onSheet), true, u"", true, onSheet, layout},  // another block is shown first
        {u"0", true, u"Not Found", false, nullptr, ms_},
        {u"999999", true, u"Not Found", false, nullptr, ms_},
        {u"12abc", true, u"Not Found", false, nullptr, ms_},
        {u"-" + idText(inModel), true, u"Not Found", false, nullptr, ms_},
        {u"", true, u"Not Found", false, nullptr, ms_},
        {idText(erased), true, u"Entity is deleted", false, nullptr, ms_},
        {idText(inModel), false, u"", false, nullptr, ms_},  // the box cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed '" << ToUtf8(c.typed) << "'");
        ASSERT_TRUE(view_->SetBlock(ms_, true));
        ms_->Unselect();
        layout->Unselect();
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        ExpectFindMenu(1);
        std::u16string caption, prompt, box;
        const bool first = &c == &cases[0];
        ExpectInput(c.typed, c.confirm, &caption, &prompt, first ? "find_by_id_input" : "");
        if (!c.box.empty())
            ExpectBox(&box);
        EXPECT_TRUE(Run(105));
        if (first || c.shown == layout)
            SaveScreenshot(host_, first ? "find_by_id_found" : "find_by_id_on_sheet");
        EXPECT_EQ(caption, u"Find entity by ID...");
        EXPECT_EQ(prompt, u"Enter ID value :");
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(ResultOf(105), c.result);
        EXPECT_EQ(view_->DisplayedBlock(), c.shown);
        const std::vector<VzDbEntity*> selected = Selected(c.shown);
        if (!c.selected) {
            EXPECT_TRUE(selected.empty());
            continue;
        }
        EXPECT_EQ(selected, std::vector<VzDbEntity*>{c.selected});
        // The view is zoomed to the entity found.
        const VzDRect v = view_->Visible().Ordered();
        EXPECT_NEAR(v.CenterX(), (c.selected->extents.x1 + c.selected->extents.x2) / 2, 1e-6);
    }
}

TEST_F(GenericCommandsTest, FindBlockReferencesAddsThemToTheSelection) {
    VzDbBlock* door = drawing_->Blocks().AddBlockRecord();
    VzDbBlock* window = drawing_->Blocks().AddBlockRecord();
    ASSERT_TRUE(drawing_->Blocks().SetBlockName(door, u"Door"));
    ASSERT_TRUE(drawing_->Blocks().SetBlockName(window, u"Window"));
    AddLine(door, 0, 0, 10, 0);
    AddLine(window, 0, 0, 0, 10);
    VzDbBlockRef* a = ms_->AddBlockRef(door, CGePoint{20, 20}, 1, 1, 0);
    VzDbBlockRef* b = ms_->AddBlockRef(door, CGePoint{60, 20}, 1, 1, 0);
    VzDbBlockRef* gone = ms_->AddBlockRef(door, CGePoint{90, 20}, 1, 1, 0);
    ASSERT_TRUE(a && b && gone);
    gone->flags |= kEntErased;
    VzDbLine* other = AddLine(ms_, 100, 50, 120, 60);
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout->AddBlockRef(window, CGePoint{5, 5}, 1, 1, 0), nullptr);
    struct Case {
        std::u16string typed;
        std::u16string box;
        bool result;
        std::vector<VzDbEntity*> selected;
    };
    const Case cases[] = {
        {u"door", u"2 entities have been found", true, {other, a, b}},  // added to the line selected
        {u"DOOR", u"2 entities have been found", true, {other, a, b}},
        {u"Window", u"Not Found", false, {other}},  // referenced on the sheet only
        {u"Nothing", u"Not Found", false, {other}},
        {u"", u"Not Found", false, {other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        ms_->Unselect();
        ASSERT_TRUE(ms_->SelectEntity(other, true));
        ExpectFindMenu(2);
        std::u16string caption, prompt, box;
        ExpectInput(c.typed, true, &caption, &prompt);
        ExpectBox(&box);
        EXPECT_TRUE(Run(105));
        EXPECT_EQ(caption, u"Find block references...");
        EXPECT_EQ(prompt, u"Block name");
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(ResultOf(105), c.result);
        std::vector<VzDbEntity*> selected = Selected(ms_);
        EXPECT_EQ(std::set<VzDbEntity*>(selected.begin(), selected.end()),
                  std::set<VzDbEntity*>(c.selected.begin(), c.selected.end()));
    }
}

TEST(GenericObjectIdText, ReadsDecimalIdsOnly) {
    struct Case {
        std::u16string_view text;
        bool ok;
        uint64_t id;
    };
    const Case cases[] = {
        {u"17", true, 17}, {u" 17 ", true, 17}, {u"+5", true, 5}, {u"0", true, 0},
        {u"18446744073709551615", true, UINT64_MAX},
        {u"18446744073709551616", false, 0},  // one past the range
        {u"", false, 0}, {u"  ", false, 0}, {u"+", false, 0}, {u"-1", false, 0}, {u"1 2", false, 0},
        {u"0x10", false, 0}, {u"1.5", false, 0}, {u"٣", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t id = 12345;
        EXPECT_EQ(ParseObjectIdText(c.text, id), c.ok) << ToUtf8(std::u16string(c.text));
        if (c.ok)
            EXPECT_EQ(id, c.id);
    }
}

}  // namespace generic_commands_test
