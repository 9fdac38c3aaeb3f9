// The block commands through scripted runs of the real view and dialogs, answered by control id: BLOCK makes,
// converts, keeps or deletes, picks its base point, redefines after the question, refuses a block that would
// draw itself and leaves no preview block; INSERT places through its dialog with typed values or on the
// screen, explodes, fills attributes, repeats the last insertion and leaves no trace when given up; BLOCKS
// opens a block for editing in place and places the chosen block; SCALEB scales the view's block. Each change
// is one undo step that gives the saved drawing back byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "commands/cmd_block.h"
#include "commands/cmd_draw_common.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/cmd_window.h"
#include "edit_commands_fixture.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/text/attdef.h"
#include "entities/text/text.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "test_paths.h"

namespace block_commands_test {

using draw_commands_fixture::Narrow;

constexpr int32_t kBlockCmd = 508, kBlocksCmd = 509, kInsertCmd = 216, kScaleBlockCmd = 113;

class BlockCommandsTest : public edit_commands_fixture::EditCommandTest {
protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        BlockDialogsState().Reset();
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));  // no object snap: clicks land where they are made
        EngineSelSettings().enableGrips = false;
    }
    void TearDown() override {
        BlockDialogsState().Reset();
        EditCommandTest::TearDown();
    }

    // Two lines and a circle, all selected; the undo history starts after them.
    void MakeSelection() {
        Select(Line(20, 20, 60, 20));
        Select(Line(20, 20, 20, 50));
        Select(Ready(ms_->AddCircle(CGePoint{40, 35}, 5)));
        ForgetSetUpKeepSelection();
    }
    void Select(VzDbEntity* e) { ms_->selection.Select(e, true); }
    void ForgetSetUpKeepSelection() { drawing_->undo.Clear(); }

    // A block definition "Porte" holding a line (0, 0)-(10, 0) and a circle at (5, 5) of radius 2.
    VzDbBlock* MakePorte(std::u16string_view name = u"Porte") {
        VzDbBlock* b = drawing_->Blocks().FindOrAdd(name, nullptr);
        EXPECT_NE(b, nullptr);
        b->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
        b->AddCircle(CGePoint{5, 5}, 2);
        b->Update();
        return b;
    }

    // The next dialog is of the template: `act` runs on it, then `press` (0: nothing more) unless it ended.
    void ExpectDialog(int templateId, std::function<void(HWND)> act, int press) {
        ScriptDialog(templateId, act, press == 0 ? -1 : press);
    }
    // Insert Block: the three on-screen choices set as given (clicked when they differ).
    static void SetOnScreen(HWND d, bool point, bool scale, bool rotation) {
        using namespace insert_block_ids;
        const auto set = [d](int id, bool on) {
            if ((IsDlgButtonChecked(d, id) == BST_CHECKED) != on)
                TestClick(d, id);
        };
        set(kPointOnScreen, point);
        set(kScaleOnScreen, scale);
        set(kRotationOnScreen, rotation);
    }

    // Insert Block with nothing left to the screen: the point, the uniform scale and the angle typed (the
    // line of the sorted block list chosen first when `line` is not negative).
    void ExpectTypedInsertion(const char16_t* x, const char16_t* y, const char16_t* scale, const char16_t* angle,
                              int line = -1) {
        using namespace insert_block_ids;
        ExpectDialog(kInsertBlockDialogId, [=](HWND d) {
            if (line >= 0)
                TestSelect(d, kNameList, line);
            SetOnScreen(d, false, false, false);
            TestType(d, kX, x);
            TestType(d, kY, y);
            TestType(d, kScaleX, scale);
            TestType(d, kAngle, angle);
        }, IDOK);
    }

    std::vector<VzDbBlockRef*> Refs() { return Entities<VzDbBlockRef>(kEntTypeBlockRef); }
};

// ---- BLOCK ----------------------------------------------------------------------------------------------

TEST_F(BlockCommandsTest, BlockConvertsTheSelectionIntoAReferenceAtTheCentreInOneUndoStep) {
    using namespace block_def_ids;
    MakeSelection();
    const std::vector<uint8_t> before = Bytes();
    std::u16string shownX, shownY, count;
    bool convertChecked = false;
    ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
        shownX = GetDlgItemText(d, kBaseX);
        shownY = GetDlgItemText(d, kBaseY);
        count = GetDlgItemText(d, kCount);
        convertChecked = IsDlgButtonChecked(d, kConvert) == BST_CHECKED;
        TestType(d, kNameCombo, u"Fenetre");
        TestType(d, kDescr, u"Fenêtre de façade");
    }, IDOK);
    vzWndExeCommand(h_, kBlockCmd, 0);
    const std::vector<uint8_t> after = Bytes();
    // The base point shown is the centre of the selection's extents: (20..60, 20..50) -> (40, 35).
    EXPECT_EQ(Narrow(shownX), "40.0000");
    EXPECT_EQ(Narrow(shownY), "35.0000");
    EXPECT_EQ(Narrow(count), "3 objects selected");
    EXPECT_TRUE(convertChecked);
    VzDbBlock* made = drawing_->Blocks().FindBlock(u"Fenetre");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LiveEntityCount(), 3u);
    EXPECT_EQ(made->GetDescription(), u"Fenêtre de façade");
    EXPECT_DOUBLE_EQ(made->basePoint.x, 40.0);
    EXPECT_DOUBLE_EQ(made->basePoint.y, 35.0);
    // One reference in place of the three, drawing them where they were: its extents are theirs.
    ASSERT_EQ(EntityCount(), 1u);
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->Block(), made);
    EXPECT_DOUBLE_EQ(refs[0]->Position().x, 40.0);
    EXPECT_DOUBLE_EQ(refs[0]->Position().y, 35.0);
    EXPECT_NEAR(refs[0]->extents.x1, 20.0, 1e-9);
    EXPECT_NEAR(refs[0]->extents.y1, 20.0, 1e-9);
    EXPECT_NEAR(refs[0]->extents.x2, 60.0, 1e-9);
    EXPECT_NEAR(refs[0]->extents.y2, 50.0, 1e-9);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    EXPECT_EQ(drawing_->Blocks().FindBlock(kPreviewBlockName), nullptr);
    ExpectOneExactUndoStep(before, after);
}

TEST_F(BlockCommandsTest, BlockObjectsOptionsRetainAndDeleteAndTheOptionIsKeptBetweenRuns) {
    using namespace block_def_ids;
    struct Case {
        const char* name;
        int radio;
        size_t liveAfter;
        size_t selectedAfter;
    };
    const Case cases[] = {{"retain", kRetain, 3, 0}, {"delete", kDelete, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceDrawing();
        MakeSelection();
        const std::vector<uint8_t> before = Bytes();
        ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
            TestType(d, kNameCombo, u"B");
            TestClick(d, c.radio);
        }, IDOK);
        vzWndExeCommand(h_, kBlockCmd, 0);
        ASSERT_NE(drawing_->Blocks().FindBlock(u"B"), nullptr);
        EXPECT_EQ(drawing_->Blocks().FindBlock(u"B")->LiveEntityCount(), 3u);
        EXPECT_EQ(EntityCount(), c.liveAfter);
        EXPECT_EQ(Refs().size(), 0u);
        EXPECT_EQ(ms_->selection.Count(), c.selectedAfter);
        EXPECT_EQ(static_cast<CCmd_BLOCK*>(view_->FindCommandById(kBlockCmd))->Def.mode, c.radio - kRetain);
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(Bytes() == before);
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
    }
}

TEST_F(BlockCommandsTest, BlockWithNothingSelectedShowsNoSelectedEntitiesAndNoDialog) {
    MessageSeen seen;
    WatchMessage(seen);
    vzWndExeCommand(h_, kBlockCmd, 0);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(Narrow(seen.text), "No selected entities");
    EXPECT_EQ(seen.type & 0xF0u, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(drawing_->Blocks().CountPlainBlocks(), 0u);
}

TEST_F(BlockCommandsTest, PickPointKeepsTheTypedValuesAndComesBackWithTheClickedBasePoint) {
    using namespace block_def_ids;
    MakeSelection();
    ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
        TestType(d, kNameCombo, u"Seuil");
        TestType(d, kDescr, u"pierre");
        TestClick(d, kRetain);
    }, kPickBase);
    VzTestResponder::Expect(VzModalKind::CommandLoop, [this](VzModal&) -> intptr_t {
        Refocus();
        MoveTo(30, 40);
        EXPECT_EQ(Narrow(view_->CursorText()), "30.0, 40.0");
        Click(30, 40);
        return 0;
    });
    std::u16string name, descr, x, y;
    bool retain = false;
    size_t previewBlocks = 0;
    ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
        name = GetDlgItemText(d, kNameCombo);
        descr = GetDlgItemText(d, kDescr);
        x = GetDlgItemText(d, kBaseX);
        y = GetDlgItemText(d, kBaseY);
        retain = IsDlgButtonChecked(d, kRetain) == BST_CHECKED;
        // The preview block exists while the dialog runs and is never listed.
        previewBlocks = drawing_->Blocks().FindBlock(kPreviewBlockName) ? 1 : 0;
        EXPECT_EQ(SendDlgItemMessage(d, kNameCombo, CB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(kPreviewBlockName.data())),
                  CB_ERR);
    }, IDOK);
    vzWndExeCommand(h_, kBlockCmd, 0);
    EXPECT_EQ(Narrow(name), "Seuil");
    EXPECT_EQ(Narrow(descr), "pierre");
    EXPECT_EQ(Narrow(x), "30.0000");
    EXPECT_EQ(Narrow(y), "40.0000");
    EXPECT_TRUE(retain);
    EXPECT_EQ(previewBlocks, 1u);
    VzDbBlock* made = drawing_->Blocks().FindBlock(u"Seuil");
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->basePoint.x, 30.0);
    EXPECT_DOUBLE_EQ(made->basePoint.y, 40.0);
    EXPECT_EQ(drawing_->Blocks().FindBlock(kPreviewBlockName), nullptr);
    EXPECT_EQ(EntityCount(), 3u);
}

TEST_F(BlockCommandsTest, EmptyNameAndAnExistingNameAreAskedAboutAndRedefinitionIsUndoneWhole) {
    using namespace block_def_ids;
    VzDbBlock* porte = MakePorte();
    // A reference of the block elsewhere in the drawing follows its new contents.
    VzDbBlockRef* placed = ms_->AddBlockRef(porte, CGePoint{150, 50}, 1, 1, 0);
    ASSERT_NE(placed, nullptr);
    MakeSelection();
    const std::vector<uint8_t> before = Bytes();
    std::u16string warning, question1, question2;
    ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
        AnswerMessage(IDOK, &warning);
        TestClick(d, IDOK);  // no name
        TestType(d, kNameCombo, u"PORTE");
        AnswerMessage(IDNO, &question1);
        TestClick(d, IDOK);  // No: the dialog stays
        EXPECT_TRUE(IsDialogRunning(d));
        TestClick(d, kRetain);
        AnswerMessage(IDYES, &question2);
        TestClick(d, IDOK);
    }, 0);
    vzWndExeCommand(h_, kBlockCmd, 0);
    EXPECT_EQ(Narrow(warning), "You must specify a block name");
    EXPECT_EQ(Narrow(question1), "Block \"PORTE\" already exist.\n Do you want to redefine it?");
    EXPECT_EQ(question2, question1);
    EXPECT_EQ(porte->LiveEntityCount(), 3u);
    EXPECT_EQ(porte->GetName(), u"Porte");
    EXPECT_DOUBLE_EQ(porte->basePoint.x, 40.0);
    // The placed reference draws the new contents: (20..60) about the base 40 -> 130..170 around x 150.
    EXPECT_NEAR(placed->extents.x1, 130.0, 1e-9);
    EXPECT_NEAR(placed->extents.x2, 170.0, 1e-9);
    const std::vector<uint8_t> after = Bytes();
    ExpectOneExactUndoStep(before, after);
    EXPECT_EQ(porte->LiveEntityCount(), 2u);
    EXPECT_NEAR(placed->extents.x2, 160.0, 1e-9);
}

TEST_F(BlockCommandsTest, ABlockTheSelectionDrawsIsRefusedAndNothingChanges) {
    using namespace block_def_ids;
    VzDbBlock* inner = MakePorte(u"Interieur");
    VzDbBlock* outer = drawing_->Blocks().FindOrAdd(u"Exterieur", nullptr);
    ASSERT_NE(outer->AddBlockRef(inner, CGePoint{0, 0}, 1, 1, 0), nullptr);
    outer->Update();
    // The selection holds a reference of "Exterieur", which draws "Interieur": neither may be refilled from
    // it.
    Select(Ready(ms_->AddBlockRef(outer, CGePoint{50, 50}, 1, 1, 0)));
    Select(Line(0, 0, 5, 5));
    ForgetSetUpKeepSelection();
    const std::vector<uint8_t> before = Bytes();
    for (const char16_t* name : {u"interieur", u"EXTERIEUR"}) {
        std::u16string warning;
        ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) {
            TestType(d, kNameCombo, name);
            AnswerMessage(IDOK, &warning);
            TestClick(d, IDOK);
            EXPECT_TRUE(IsDialogRunning(d));
        }, IDCANCEL);
        vzWndExeCommand(h_, kBlockCmd, 0);
        EXPECT_EQ(Narrow(warning).substr(0, 6), "Block ");
        EXPECT_NE(Narrow(warning).find("references itself"), std::string::npos);
        EXPECT_TRUE(Bytes() == before);
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            Select(e);
    }
    EXPECT_EQ(inner->LiveEntityCount(), 2u);
    EXPECT_EQ(outer->LiveEntityCount(), 1u);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// ---- INSERT ---------------------------------------------------------------------------------------------

TEST_F(BlockCommandsTest, InsertWithTypedValuesPlacesWithoutClicksAsOneUndoStep) {
    using namespace insert_block_ids;
    MakePorte();
    MakePorte(u"Autre");
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    const uint64_t nextId = drawing_->nextId;
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) {
        // Sorted list: "Autre" first; the reference shows the table's first ordinary block.
        EXPECT_EQ(SendDlgItemMessage(d, kNameList, CB_GETCOUNT, 0, 0), 2);
        TestSelect(d, kNameList, 1);  // Porte
        SetOnScreen(d, false, false, false);
        TestType(d, kX, u"100");
        TestType(d, kY, u"30.5");
        TestClick(d, kUniform);  // off
        TestType(d, kScaleX, u"2");
        TestType(d, kScaleY, u"3");
        TestType(d, kAngle, u"90");
    }, IDOK);
    vzWndExeCommand(h_, kInsertCmd, 0);
    const std::vector<uint8_t> after = Bytes();
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    const VzDbBlockRef& r = *refs[0];
    EXPECT_EQ(r.Block()->GetName(), u"Porte");
    EXPECT_DOUBLE_EQ(r.Position().x, 100.0);
    EXPECT_DOUBLE_EQ(r.Position().y, 30.5);
    EXPECT_DOUBLE_EQ(r.ScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(r.ScaleY(), 3.0);
    EXPECT_NEAR(r.Angle(), draw_commands_fixture::kPi / 2, 1e-12);
    EXPECT_FALSE(r.flags & kEntHidden);
    // The line (0, 0)-(10, 0) of the block turned a quarter and scaled: (100, 30.5)-(100, 50.5).
    EXPECT_NEAR(r.extents.x1, 100.0 - 3.0 * 7.0, 1e-9);
    EXPECT_NEAR(r.extents.y2, 30.5 + 20.0, 1e-9);
    EXPECT_EQ(BlockDialogsState().insertLast, refs[0]);
    EXPECT_DOUBLE_EQ(BlockDialogsState().insertX, 100.0);
    ExpectOneExactUndoStep(before, after);
    EXPECT_EQ(drawing_->nextId, nextId + 1);
}

TEST_F(BlockCommandsTest, InsertOnScreenScaleOfOneAtTheBlockSizeAndRotationTowardsTheClick) {
    using namespace insert_block_ids;
    MakePorte();  // extents (0, 0)-(10, 7): block size 10
    ForgetSetUp();
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) { SetOnScreen(d, true, true, true); }, IDOK);
    std::u16string pointReadout, scaleReadout, angleReadout;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Refocus();
        MoveTo(50, 40);
        pointReadout = view_->CursorText();
        Click(50, 40);
        Click(50, 40);  // on the insertion point: ignored
        MoveTo(60, 40);
        scaleReadout = view_->CursorText();
        Click(60, 40);  // 10 away: scale 1
        MoveTo(50, 60);
        angleReadout = view_->CursorText();
        SaveScreenshot(host_, "insert_block_rotation");
        Click(50, 60);  // straight up: a quarter turn
        return 0;
    });
    vzWndExeCommand(h_, kInsertCmd, 0);
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_DOUBLE_EQ(refs[0]->Position().x, 50.0);
    EXPECT_DOUBLE_EQ(refs[0]->Position().y, 40.0);
    EXPECT_NEAR(refs[0]->ScaleX(), 1.0, 1e-12);
    EXPECT_NEAR(refs[0]->ScaleY(), 1.0, 1e-12);
    EXPECT_NEAR(refs[0]->Angle(), draw_commands_fixture::kPi / 2, 1e-12);
    EXPECT_EQ(Narrow(pointReadout), "50.0, 40.0");
    EXPECT_EQ(Narrow(scaleReadout).substr(0, 2), "S=");
    EXPECT_EQ(Narrow(angleReadout).substr(0, 2), "A=");
    EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(BlockCommandsTest, AGivenUpInsertionLeavesNoTrace) {
    using namespace insert_block_ids;
    VzDbBlock* porte = MakePorte();
    VzDbBlock* autre = MakePorte(u"Autre");
    drawing_->Blocks().SetCurrentBlock(porte);
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    const uint64_t nextId = drawing_->nextId;
    // Cancel after changing the block, the choices and the fields.
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) {
        TestSelect(d, kNameList, 0);  // Autre
        SetOnScreen(d, false, true, true);
        TestClick(d, kExplode);
        TestType(d, kX, u"12");
    }, IDCANCEL);
    vzWndExeCommand(h_, kInsertCmd, 0);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(drawing_->nextId, nextId);
    EXPECT_EQ(ListCount(), 0u);
    EXPECT_EQ(drawing_->Blocks().GetCurrent(), porte);
    EXPECT_TRUE(BlockDialogsState().askPosition);
    EXPECT_FALSE(BlockDialogsState().askScale);
    EXPECT_FALSE(BlockDialogsState().explode);
    (void)autre;
    // Esc while the point is picked, then the right button.
    for (int way = 0; way < 2; ++way) {
        ExpectDialog(kInsertBlockDialogId, nullptr, IDOK);
        VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
            Refocus();
            MoveTo(40, 40);
            if (way == 0)
                Escape();
            else
                RightClick(40, 40);
            return 0;
        });
        vzWndExeCommand(h_, kInsertCmd, 0);
        EXPECT_TRUE(Bytes() == before);
        EXPECT_EQ(drawing_->nextId, nextId);
        EXPECT_FALSE(ms_->NoNotify);
    }
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

TEST_F(BlockCommandsTest, ExplodeAfterInsertionLeavesTheBlocksEntitiesAndTheirAttributeTextOneUndoStep) {
    using namespace insert_block_ids;
    VzDbBlock* porte = MakePorte();
    ASSERT_NE(porte->AddAttdef(0, u"NUM", u"Numéro", u"P12", CGePoint{0, -3}, 0, 1.5, 1.0, 0.0, 0.0), nullptr);
    porte->Update();
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) {
        SetOnScreen(d, false, false, false);
        TestType(d, kX, u"100");
        TestType(d, kY, u"50");
        TestClick(d, kExplode);
    }, IDOK);
    vzWndExeCommand(h_, kInsertCmd, 0);
    const std::vector<uint8_t> after = Bytes();
    EXPECT_EQ(Refs().size(), 0u);
    EXPECT_EQ(ListCount(), 3u) << "the reference itself is gone, not erased";
    const auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->Start().x, 100.0);
    EXPECT_DOUBLE_EQ(lines[0]->End().x, 110.0);
    const auto texts = Entities<VzDbText>(kEntTypeText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), u"P12");
    EXPECT_EQ(Entities<VzDbCircle>(kEntTypeCircle).size(), 1u);
    EXPECT_EQ(BlockDialogsState().insertLast, nullptr);
    ExpectOneExactUndoStep(before, after);
}

TEST_F(BlockCommandsTest, AnInsertedReferenceCarriesTheBlocksAttributesWithTheirDefaults) {
    VzDbBlock* porte = MakePorte();
    ASSERT_NE(porte->AddAttdef(0, u"NUM", u"Numéro", u"P12", CGePoint{0, -3}, 0, 1.5, 1.0, 0.0, 0.0), nullptr);
    porte->Update();
    BlockDialogsState().askPosition = false;
    ExpectDialog(kInsertBlockDialogId, nullptr, IDOK);
    vzWndExeCommand(h_, kInsertCmd, 0);
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    ASSERT_EQ(refs[0]->AttribCount(), 1u);
    std::u16string value;
    EXPECT_TRUE(refs[0]->GetAttribValue(u"NUM", value));
    EXPECT_EQ(value, u"P12");
}

TEST_F(BlockCommandsTest, RepeatedInsertionTakesTheLastValuesWithoutTheDialogAndParameterThreeOnlyResets) {
    using namespace insert_block_ids;
    MakePorte();
    MakePorte(u"Autre");
    ExpectTypedInsertion(u"70", u"20", u"0.5", u"45", 1);  // Porte
    vzWndExeCommand(h_, kInsertCmd, 1);
    drawing_->Blocks().SetCurrentBlock(drawing_->Blocks().FindBlock(u"Autre"));
    // Parameter 2: the same block again at the same place, no dialog opens.
    vzWndExeCommand(h_, kInsertCmd, 2);
    auto refs = Refs();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1]->Block(), refs[0]->Block());
    EXPECT_DOUBLE_EQ(refs[1]->Position().x, 70.0);
    EXPECT_DOUBLE_EQ(refs[1]->ScaleX(), 0.5);
    EXPECT_NEAR(refs[1]->Angle(), draw_commands_fixture::kPi / 4, 1e-12);
    auto& insert = *static_cast<CCmd_INSERT*>(view_->FindCommandById(kInsertCmd));
    EXPECT_EQ(insert.Mode, 1);
    // Parameter 3 places nothing and brings the dialog back for the next run.
    vzWndExeCommand(h_, kInsertCmd, 3);
    EXPECT_EQ(insert.Mode, 0);
    EXPECT_EQ(Refs().size(), 2u);
}

TEST_F(BlockCommandsTest, ARotationTypedInAClockwiseDrawingFromABaseOfNinetyIsStoredAsZero) {
    using namespace insert_block_ids;
    MakePorte();
    drawing_->units.angleBase = draw_commands_fixture::kPi / 2;
    drawing_->units.anglesClockwise = 1;
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) {
        SetOnScreen(d, false, false, false);
        TestType(d, kAngle, u"90");
    }, IDOK);
    vzWndExeCommand(h_, kInsertCmd, 0);
    ASSERT_EQ(Refs().size(), 1u);
    EXPECT_NEAR(Refs()[0]->Angle(), 0.0, 1e-12);
}

TEST_F(BlockCommandsTest, InsertRefusesWithoutBlocksAndBothPlacingCommandsRefuseWhileABlockIsEdited) {
    std::u16string text;
    AnswerMessage(IDOK, &text);
    vzWndExeCommand(h_, kInsertCmd, 0);
    EXPECT_EQ(Narrow(text), "The drawing don't have blocks.");
    VzDbBlock* porte = MakePorte();
    ASSERT_TRUE(view_->OpenBlockEdit(porte));
    for (int32_t id : {kInsertCmd, kBlocksCmd}) {
        std::u16string refused;
        AnswerMessage(IDOK, &refused);
        vzWndExeCommand(h_, id, 0);
        EXPECT_EQ(Narrow(refused), "This command is not available in 'Edit Block' mode");
    }
    EXPECT_EQ(porte->LiveEntityCount(), 2u);
}

// ---- BLOCKS -----------------------------------------------------------------------------------------------

TEST_F(BlockCommandsTest, BlocksEditOpensTheBlockForEditingInPlaceAndReferencesFollowTheEdit) {
    using namespace blocks_manager_ids;
    MakePorte(u"Autre");
    VzDbBlock* porte = MakePorte();
    VzDbBlockRef* placed = ms_->AddBlockRef(porte, CGePoint{100, 50}, 1, 1, 0);
    ASSERT_NE(placed, nullptr);
    std::u16string caption, entities, refs;
    ExpectDialog(kBlocksManagerDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        TestSelect(d, kList, 1);  // Porte (block order: by name)
        entities = GetDlgItemText(d, kEnts);
        refs = GetDlgItemText(d, kRefs);
    }, kEdit);
    vzWndExeCommand(h_, kBlocksCmd, 0);
    EXPECT_EQ(Narrow(caption), "Blocks  (2)");
    EXPECT_EQ(Narrow(entities), "2");
    EXPECT_EQ(Narrow(refs), "1");
    ASSERT_TRUE(view_->IsEditingBlock());
    EXPECT_EQ(view_->DisplayedBlock(), porte);
    // A line drawn in the block, then the editor closed: the reference draws it with the block's entities.
    VzTestResponder::Expect(VzModalKind::CommandLoop, [this](VzModal&) -> intptr_t {
        Refocus();
        Click(1, 6);
        Click(9, 6);
        AnswerPopup(kDrawMenuExit);
        RightClick(9, 6);
        return 0;
    });
    vzWndExeCommand(h_, 202, 0);  // LINE
    EXPECT_EQ(porte->LiveEntityCount(), 3u);
    vzWndExeCommand(h_, 439, 0);
    EXPECT_FALSE(view_->IsEditingBlock());
    EXPECT_EQ(view_->DisplayedBlock(), ms_);
    placed->flags |= kEntChanged;
    placed->Update();
    EXPECT_NEAR(placed->extents.y2, 57.0, 1e-9);
}

TEST_F(BlockCommandsTest, BlocksInsertPlacesTheChosenBlockThroughTheInsertDialog) {
    using namespace blocks_manager_ids;
    MakePorte(u"Autre");
    VzDbBlock* porte = MakePorte();
    ForgetSetUp();
    ExpectDialog(kBlocksManagerDialogId, [&](HWND d) { TestSelect(d, kList, 1); }, kInsert);
    ExpectDialog(kInsertBlockDialogId, nullptr, IDOK);
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Refocus();
        Click(60, 30);
        return 0;
    });
    vzWndExeCommand(h_, kBlocksCmd, 0);
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->Block(), porte);
    EXPECT_DOUBLE_EQ(refs[0]->Position().x, 60.0);
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(BlockCommandsTest, BlocksDisplayBasePointStartsFromTheViewAndIsHandedBackToIt) {
    using namespace blocks_manager_ids;
    MakePorte();
    ForgetSetUp();
    // The view shows no base point: the box starts clear; ticking it shows the point in the view afterwards.
    ASSERT_TRUE(vzPropPutBool(h_, vzapi::VZ_PROP_WND_BASEPOINT, 0));
    int shownAtStart = -1;
    ExpectDialog(kBlocksManagerDialogId, [&](HWND d) {
        shownAtStart = IsDlgButtonChecked(d, kShowBase);
        TestClick(d, kShowBase);
    }, kClose);
    vzWndExeCommand(h_, kBlocksCmd, 0);
    EXPECT_EQ(shownAtStart, BST_UNCHECKED);
    EXPECT_EQ(vzPropGetBool(h_, vzapi::VZ_PROP_WND_BASEPOINT), 1);
    // And back: it starts ticked now, and clearing it clears the view's.
    ExpectDialog(kBlocksManagerDialogId, [&](HWND d) {
        shownAtStart = IsDlgButtonChecked(d, kShowBase);
        TestClick(d, kShowBase);
    }, kClose);
    vzWndExeCommand(h_, kBlocksCmd, 0);
    EXPECT_EQ(shownAtStart, BST_CHECKED);
    EXPECT_EQ(vzPropGetBool(h_, vzapi::VZ_PROP_WND_BASEPOINT), 0);
    EXPECT_EQ(UndoSteps(), 0u);
}

// ---- SCALEB -----------------------------------------------------------------------------------------------

TEST_F(BlockCommandsTest, ScaleBlockAboutTheTypedBasePointInOneUndoStepAndAFactorOfOneChangesNothing) {
    using namespace scale_block_ids;
    VzDbLine* l = Line(20, 20, 40, 20);
    ForgetSetUp();
    const std::vector<uint8_t> unchanged = Bytes();
    const auto before = State();
    ExpectDialog(kScaleBlockDialogId, [&](HWND d) { TestType(d, kValue, u"1"); }, IDOK);
    vzWndExeCommand(h_, kScaleBlockCmd, 0);
    EXPECT_TRUE(Bytes() == unchanged);
    std::u16string shownValue, shownX;
    ExpectDialog(kScaleBlockDialogId, [&](HWND d) {
        shownValue = GetDlgItemText(d, kValue);
        shownX = GetDlgItemText(d, kX);
        TestType(d, kValue, u"2");
        TestType(d, kX, u"10");
        TestType(d, kY, u"10");
    }, IDOK);
    vzWndExeCommand(h_, kScaleBlockCmd, 0);
    EXPECT_EQ(Narrow(shownValue), "1");
    EXPECT_EQ(Narrow(shownX), "0.0000000");  // the block's base point
    EXPECT_DOUBLE_EQ(l->Start().x, 30.0);
    EXPECT_DOUBLE_EQ(l->Start().y, 30.0);
    EXPECT_DOUBLE_EQ(l->End().x, 70.0);
    EXPECT_DOUBLE_EQ(BlockDialogsState().scaleValue, 2.0);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    // The view shows the scaled block whole; one undo step gives the entities back.
    ExpectUndoSteps(1, before, State(), "scale block");
}

// ---- typed at the command line ---------------------------------------------------------------------------

TEST_F(BlockCommandsTest, BlockTypedAtTheCommandLineMakesTheBlockFromTheSelection) {
    using namespace block_def_ids;
    MakeSelection();
    ExpectDialog(kBlockDefinitionDialogId, [&](HWND d) { TestType(d, kNameCombo, u"Fenetre"); }, IDOK);
    Type(u"block");
    VzDbBlock* made = drawing_->Blocks().FindBlock(u"Fenetre");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LiveEntityCount(), 3u);
    ASSERT_EQ(Refs().size(), 1u);
    EXPECT_EQ(Refs()[0]->Block(), made);
    EXPECT_EQ(view_->CommandHistory().find(u"Unknown command"), std::u16string::npos);
    EXPECT_EQ(UndoSteps(), 1u);
}

// INSERT asks for each point it places at the command line and takes what is typed there: a point, then a
// bare number as the scale factor, then one as the angle. An answer to what was typed before it (an unknown
// word) is never shown again as its prompt. The placed reference is read back through the exports.
TEST_F(BlockCommandsTest, InsertAsksAtTheCommandLineAndTakesTypedPointScaleAndAngle) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzCmdwinUpdate(cmdwin_));  // the command window's prompt in French from the start
    MakePorte();
    ForgetSetUp();
    const auto promptLine = [&] { return VzCmdWnd::FromHandle(cmdwin_)->PromptLineText(); };
    Type(u"bloc");
    const std::u16string unknown = u"Commande inconnue \"BLOC\"";
    ASSERT_NE(view_->CommandHistory().find(unknown), std::u16string::npos);
    ExpectDialog(kInsertBlockDialogId, [&](HWND d) { SetOnScreen(d, true, true, true); }, IDOK);
    std::vector<std::u16string> prompts;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Refocus();
        MoveTo(120, 70);
        prompts.push_back(promptLine());
        Type(u"30,40");
        prompts.push_back(promptLine());
        MoveTo(120, 70);
        SaveScreenshot(host_, "insert_typed_scale_prompt");
        Type(u"2");
        prompts.push_back(promptLine());
        Type(u"90");
        return 0;
    });
    Type(u"insert");
    const std::vector<std::u16string> asked = {u"Indiquez le point d'insertion : ",
                                               u"Indiquez le facteur d'échelle : ",
                                               u"Indiquez l'angle de rotation : "};
    EXPECT_EQ(prompts, asked);
    const auto refs = Refs();
    ASSERT_EQ(refs.size(), 1u);
    HANDLE ref = refs[0];
    EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_POSX), 30.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_POSY), 40.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_SCX), 2.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_SCY), 2.0);
    EXPECT_NEAR(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_ROTATION), draw_commands_fixture::kPi / 2, 1e-12);
    EXPECT_EQ(UndoSteps(), 1u);
    // The typed values went into the history after their questions; the unknown word's answer is there once.
    const std::u16string& history = view_->CommandHistory();
    for (const char16_t* line : {u"Indiquez le point d'insertion : 30,40", u"Indiquez le facteur d'échelle : 2",
                                 u"Indiquez l'angle de rotation : 90"})
        EXPECT_NE(history.find(line), std::u16string::npos) << Narrow(line);
    EXPECT_EQ(history.find(unknown), history.rfind(unknown));
    EXPECT_EQ(promptLine(), u"Commande : ");
    EXPECT_TRUE(view_->CurrentPrompt().empty());
}

// ---- blocks kept to their insertion grip ---------------------------------------------------------------

class SingleGripTest : public BlockCommandsTest {
protected:
    // "Porte" with an attribute, kept to its insertion grip or not, as a drawing file brings it back: the
    // drawing is saved and read again into the view.
    VzDbBlock* ReopenWithPorte(bool singleGrip) {
        ReplaceDrawing();
        VzDbBlock* porte = MakePorte();
        EXPECT_NE(porte->AddAttdef(0, u"NUM", u"Numéro", u"P12", CGePoint{0, -3}, 0, 1.5, 1.0, 0.0, 0.0), nullptr);
        porte->Update();
        porte->singleGrip = singleGrip;
        const std::vector<uint8_t> bytes = Bytes();
        ReplaceDrawing();
        EXPECT_TRUE(drawing_->LoadFromMemory(bytes.data(), bytes.size()));
        ms_ = drawing_->ModelSpace();
        view_->SetBlock(ms_, false);
        EXPECT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        porte = drawing_->Blocks().FindBlock(u"Porte");
        EXPECT_NE(porte, nullptr);
        EXPECT_EQ(porte && porte->singleGrip, singleGrip);
        ForgetSetUp();
        return porte;
    }
    // The points the drawing offers for the snap besides its entities'.
    size_t ExtraSnapPoints() const {
        size_t n = 0;
        for (const CQyObject* o = drawing_->pointList.GetFirst(); o; o = o->GetNextItem())
            ++n;
        return n;
    }
};

// The insertion ends with the insertion point when the block is kept to that grip, whatever the dialog asked
// for on the screen; a position the reference cannot take leaves the insertion waiting. The drawing's extra
// snap points are emptied for the placement.
TEST_F(SingleGripTest, InsertOfASingleGripBlockEndsAtItsInsertionPoint) {
    for (const bool singleGrip : {true, false}) {
        SCOPED_TRACE(singleGrip ? "kept to its insertion grip" : "a plain block");
        ReopenWithPorte(singleGrip);
        drawing_->pointList.AddPointXY(CGePoint{150, 80});
        ExpectDialog(kInsertBlockDialogId, [&](HWND d) { SetOnScreen(d, true, true, true); }, IDOK);
        size_t snapPointsDuring = 99;
        int32_t stepAfterRefused = 0, stepAfterClick = 0;
        bool runningAfterClick = true;
        VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
            Refocus();
            snapPointsDuring = ExtraSnapPoints();
            auto* insert = static_cast<CCmd_INSERT*>(view_->FindCommandById(kInsertCmd));
            const double nan = std::numeric_limits<double>::quiet_NaN();
            insert->OnLButtonDown(VzDPoint{nan, 5.0}, VzPixelPoint{0, 0}, false, false);
            stepAfterRefused = insert->Step;
            Click(30, 40);
            stepAfterClick = insert->Step;
            runningAfterClick = view_->CurrentCommand() == insert && !insert->Finished;
            if (runningAfterClick)
                Escape();
            return 0;
        });
        vzWndExeCommand(h_, kInsertCmd, 0);
        EXPECT_EQ(snapPointsDuring, 0u);
        EXPECT_EQ(stepAfterRefused, 1);
        EXPECT_EQ(ExtraSnapPoints(), 0u);
        if (singleGrip) {
            EXPECT_FALSE(runningAfterClick);
            const auto refs = Refs();
            ASSERT_EQ(refs.size(), 1u);
            EXPECT_DOUBLE_EQ(vzPropGetFloat(refs[0], vzapi::VZ_PROP_BLKREF_POSX), 30.0);
            EXPECT_DOUBLE_EQ(vzPropGetFloat(refs[0], vzapi::VZ_PROP_BLKREF_POSY), 40.0);
            EXPECT_DOUBLE_EQ(vzPropGetFloat(refs[0], vzapi::VZ_PROP_BLKREF_SCX), 1.0);
            EXPECT_EQ(UndoSteps(), 1u);
        } else {
            EXPECT_TRUE(runningAfterClick);
            EXPECT_EQ(stepAfterClick, 2) << "a plain block goes on to its scale";
            EXPECT_EQ(Refs().size(), 0u);
        }
    }
}

// A single-grip block placed by its insertion point alone has no step to give the scale and the rotation
// left to the screen: they take scale 1 and no rotation, not the values of the previous insertion that the
// dialog shows greyed; a value typed in the dialog is kept.
TEST_F(SingleGripTest, WhatIsLeftToTheScreenIsScaleOneAndNoRotationNotThePreviousInsertions) {
    using namespace insert_block_ids;
    const double kThirty = draw_commands_fixture::kPi / 6;
    struct Case {
        const char* what;
        bool scaleOnScreen, rotationOnScreen;
        double scale, angle;
    };
    const Case cases[] = {
        {"scale and rotation on screen", true, true, 1.0, 0.0},
        {"scale on screen", true, false, 1.0, kThirty},
        {"rotation on screen", false, true, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockDialogsState().Reset();
        ReopenWithPorte(true);
        // The previous insertion: scale 2 and 30 degrees, typed.
        ExpectTypedInsertion(u"10", u"10", u"2", u"30");
        vzWndExeCommand(h_, kInsertCmd, 0);
        ASSERT_EQ(Refs().size(), 1u);
        ASSERT_DOUBLE_EQ(Refs()[0]->ScaleX(), 2.0);
        // The next one, its point clicked and the rest left to the screen.
        std::u16string greyedScale, greyedAngle;
        ExpectDialog(kInsertBlockDialogId, [&](HWND d) {
            SetOnScreen(d, true, c.scaleOnScreen, c.rotationOnScreen);
            greyedScale = GetDlgItemText(d, kScaleX);
            greyedAngle = GetDlgItemText(d, kAngle);
        }, IDOK);
        bool runningAfterClick = true;
        VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
            Refocus();
            Click(30, 40);
            CBaseCmd* insert = view_->FindCommandById(kInsertCmd);
            runningAfterClick = view_->CurrentCommand() == insert && !insert->Finished;
            if (runningAfterClick)
                Escape();
            return 0;
        });
        vzWndExeCommand(h_, kInsertCmd, 0);
        // The dialog showed the previous insertion's values, greyed.
        EXPECT_EQ(Narrow(greyedScale), "2");
        EXPECT_EQ(Narrow(greyedAngle), "30.0");
        EXPECT_FALSE(runningAfterClick);
        const auto refs = Refs();
        ASSERT_EQ(refs.size(), 2u);
        VzDbBlockRef* placed = refs[0]->Position().x == 30.0 ? refs[0] : refs[1];
        EXPECT_DOUBLE_EQ(vzPropGetFloat(placed, vzapi::VZ_PROP_BLKREF_POSX), 30.0);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(placed, vzapi::VZ_PROP_BLKREF_POSY), 40.0);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(placed, vzapi::VZ_PROP_BLKREF_SCX), c.scale);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(placed, vzapi::VZ_PROP_BLKREF_SCY), c.scale);
        EXPECT_NEAR(vzPropGetFloat(placed, vzapi::VZ_PROP_BLKREF_ROTATION), c.angle, 1e-12);
        // Drawn as it stands: its extents are those of a reference made with these values.
        VzDbBlockRef* twin = Ready(ms_->AddBlockRef(placed->Block(), CGePoint{30, 40}, c.scale, c.scale, c.angle));
        ASSERT_NE(twin, nullptr);
        EXPECT_NEAR(placed->extents.x1, twin->extents.x1, 1e-9);
        EXPECT_NEAR(placed->extents.y1, twin->extents.y1, 1e-9);
        EXPECT_NEAR(placed->extents.x2, twin->extents.x2, 1e-9);
        EXPECT_NEAR(placed->extents.y2, twin->extents.y2, 1e-9);
        // The next insertion proposes what was placed.
        EXPECT_DOUBLE_EQ(BlockDialogsState().insertScaleX, c.scale);
        EXPECT_NEAR(BlockDialogsState().insertRotation, c.angle, 1e-12);
    }
}

struct GripCase {
    const char* name;
    bool singleGrip;
    int32_t gripMode;   // the drawing's grips of block references: 0 ten, 1 one, 2 two
    size_t grips;       // the selected reference's grips, its attribute's included
    bool cornerScales;  // the box's upper-right corner is a grip that scales the reference
};

// A selected reference shows its grips; one of a block kept to its insertion grip shows that grip alone in
// every grip mode, and only that grip moves it. Taking it empties the drawing's extra snap points.
TEST_F(SingleGripTest, ASingleGripReferenceShowsAndMovesByItsInsertionGripAlone) {
    const GripCase cases[] = {
        {"plain block, ten grips", false, 0, 11, true},
        {"kept to its insertion grip, grip mode 0", true, 0, 1, false},
        {"kept to its insertion grip, grip mode 1", true, 1, 1, false},
        {"kept to its insertion grip, grip mode 2", true, 2, 1, false},
    };
    for (const GripCase& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbBlock* porte = ReopenWithPorte(c.singleGrip);
        ASSERT_NE(porte, nullptr);
        drawing_->blockRefGrips = c.gripMode;
        EngineSelSettings().enableGrips = true;
        VzDbBlockRef* ref = Ready(ms_->AddBlockRef(porte, CGePoint{50, 40}, 1.0, 1.0, 0.0));
        ASSERT_NE(ref, nullptr);
        ForgetSetUp();
        Refocus();
        Click(57, 40);  // on the block's line: the reference is selected
        ASSERT_TRUE(ref->IsSelected());
        EXPECT_EQ(ms_->selection.GripCount(), c.grips);
        if (c.gripMode == 0) {
            // A closer look at the grips shown, then the view as the clicks below expect it.
            ASSERT_TRUE(vzWndZoomRect(h_, 30, 28, 80, 53));
            MoveTo(75, 30);
            SaveScreenshot(host_, c.singleGrip ? "single_grip_reference_selected" : "plain_reference_selected");
            ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        }
        // The insertion grip moves the reference; taking it empties the extra snap points.
        drawing_->pointList.AddPointXY(CGePoint{150, 80});
        Click(50, 40);
        if (c.singleGrip)
            EXPECT_EQ(ExtraSnapPoints(), 0u);
        Click(80, 60);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_POSX), 80.0);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_POSY), 60.0);
        // The upper-right corner of the box dragged as far out again as the box is large.
        ms_->Unselect();
        Click(87, 60);
        ASSERT_TRUE(ref->IsSelected());
        const CGeLine box = ref->extents;
        Click(box.x2, box.y2);
        Click(box.x2 + (box.x2 - box.x1), box.y2 + (box.y2 - box.y1));
        EXPECT_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_SCX) > 1.5, c.cornerScales);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_POSX), 80.0);
        Escape();
        // A host sees the same grips: the rotation grip is there to turn the reference only when the block
        // is not kept to its insertion grip (grip mode 1 has none either).
        double gx = 0, gy = 0;
        const bool rotationGrip = !c.singleGrip && c.gripMode != 1;
        EXPECT_TRUE(vzEntGetGrip(ref, 0, &gx, &gy));
        EXPECT_EQ(vzEntGetGrip(ref, 1, &gx, &gy) != 0, rotationGrip);
        EXPECT_EQ(vzEntPutGrip(ref, 1, 80, 90) != 0, rotationGrip);
        const double turned = rotationGrip ? draw_commands_fixture::kPi / 2 : 0.0;
        EXPECT_NEAR(vzPropGetFloat(ref, vzapi::VZ_PROP_BLKREF_ROTATION), turned, 1e-12);
    }
}

}  // namespace block_commands_test
