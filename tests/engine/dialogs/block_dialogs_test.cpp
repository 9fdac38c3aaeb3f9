// The block dialogs scripted by control id: "Insert Block" (the line of a block not listed, uniform scale,
// Cancel giving everything back), "Select Block" (the blank line, the blocks listed), the reload question
// with its answers for all, the manager's Add through "Select blocks" (marks, Select All, the whole drawing
// as one block), and pictures of each dialog with the program's French texts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "file_dialog_script.h"
#include "test_paths.h"

namespace block_dialogs_test {

std::string Ascii(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c < 128 ? c : '?');
    return out;
}

// A block of one line (0, 0)-(size, size / 2).
VzDbBlock* AddBlock(VzDrawing& drawing, std::u16string_view name, double size = 10.0) {
    VzDbBlock* b = drawing.Blocks().FindOrAdd(name, nullptr);
    if (b) {
        b->AddLine(CGePoint{0, 0}, CGePoint{size, size / 2});
        b->Update();
    }
    return b;
}

// The drawing the fake reader gives for any file: five blocks besides its model space, which holds a line.
bool ReadFiveBlocks(VzDrawing& drawing, std::u16string_view, std::u16string&) {
    drawing.ResetToDefaults();
    drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{3, 4});
    for (const char16_t* name : {u"Arbre", u"Banc", u"Porte", u"Fenetre", u"Lampe"})
        AddBlock(drawing, name, 4.0);
    return true;
}

class BlockDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        BlockDialogsState().Reset();
        drawing_.ResetToDefaults();
        view_.drawing = &drawing_;
        view_.displayedBlock = drawing_.ModelSpace();
    }
    void TearDown() override {
        BlockDialogsState().Reset();
        EngineBlockImportServices().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    void UseFrench() { ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts; }

    VzDrawing drawing_;
    VzDialogView view_;
};

TEST_F(BlockDialogsTest, InsertBlockTakesTheLineOfTheReferencesBlockAndCancelGivesEverythingBack) {
    using namespace insert_block_ids;
    VzDbBlock* porte = AddBlock(drawing_, u"Porte");
    AddBlock(drawing_, u"Arbre");
    VzDbBlock* porteBis = AddBlock(drawing_, u"PorteBis");
    VzDbBlock* deleted = AddBlock(drawing_, u"Ancien");
    deleted->SetDeleted(true);
    VzDbBlockRef* ref = VzDbBlockRef::Create(drawing_.ModelSpace());
    ASSERT_NE(drawing_.ModelSpace()->AddEntity(ref), nullptr);
    ref->SetBlock(porte);
    ref->SetPos(CGePoint{5, 6});
    ref->SetScale(2, 3);
    // "Porte" listed: its own line is chosen, and the table's current block becomes it.
    int lines = 0;
    std::u16string chosen, y;
    bool yEnabled = true;
    ExpectDialogEnded(kInsertBlockDialogId, [&](HWND d) {
        lines = static_cast<int>(SendDlgItemMessage(d, kNameList, CB_GETCOUNT, 0, 0));
        chosen = GetDlgItemText(d, kNameList);
        EXPECT_EQ(Ascii(GetDlgItemText(d, kX)), "5");
        EXPECT_EQ(Ascii(GetDlgItemText(d, kScaleY)), "3");
        // Uniform scale is on at first; turning it off and on makes y equal x and disables the field.
        TestClick(d, kUniform);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kScaleY)));
        TestClick(d, kUniform);
        yEnabled = IsWindowEnabled(GetDlgItem(d, kScaleY));
        y = GetDlgItemText(d, kScaleY);
        EXPECT_DOUBLE_EQ(ref->ScaleY(), 2.0);
        TestSelect(d, kNameList, 2);  // PorteBis
        EXPECT_EQ(ref->Block(), porteBis);
        TestClick(d, kScaleOnScreen);
        TestClick(d, kExplode);
    }, IDCANCEL);
    EXPECT_EQ(RunInsertBlockDialog(&view_, *ref), 0);
    EXPECT_EQ(lines, 3) << "deleted blocks and model space are not listed";
    EXPECT_EQ(Ascii(chosen), "Porte");
    EXPECT_FALSE(yEnabled);
    EXPECT_EQ(Ascii(y), "3") << "the y field is not rewritten";
    EXPECT_EQ(ref->Block(), porte);
    EXPECT_DOUBLE_EQ(ref->ScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(ref->ScaleY(), 3.0);
    EXPECT_DOUBLE_EQ(ref->Position().y, 6.0);
    EXPECT_FALSE(BlockDialogsState().askScale);
    EXPECT_FALSE(BlockDialogsState().explode);
    EXPECT_TRUE(BlockDialogsState().uniformScale);

    // A block not in the list (deleted): the first line beginning with its name, else the first line.
    ref->SetBlock(deleted);
    ExpectDialogEnded(kInsertBlockDialogId, [&](HWND d) { chosen = GetDlgItemText(d, kNameList); }, IDOK);
    EXPECT_EQ(RunInsertBlockDialog(&view_, *ref), 1);
    EXPECT_EQ(Ascii(chosen), "Arbre");
    EXPECT_EQ(ref->Block()->GetName(), u"Arbre");
    EXPECT_EQ(drawing_.Blocks().GetCurrent(), ref->Block());
}

TEST_F(BlockDialogsTest, SelectBlockOffersTheBlankLineAndTheOrdinaryBlocks) {
    using namespace select_block_ids;
    VzDbBlock* arbre = AddBlock(drawing_, u"Arbre");
    AddBlock(drawing_, u"Banc");
    AddBlock(drawing_, kPreviewBlockName);
    VzDbBlock* chosen = nullptr;
    std::u16string first;
    intptr_t count = 0, line = -1;
    ExpectDialogEnded(kSelectBlockDialogId, [&](HWND d) {
        count = SendDlgItemMessage(d, kList, LB_GETCOUNT, 0, 0);
        line = SendDlgItemMessage(d, kList, LB_GETCURSEL, 0, 0);
    }, IDOK);
    EXPECT_TRUE(RunSelectBlockDialog(&view_, nullptr, chosen));
    EXPECT_EQ(count, 3) << "the blank line, Arbre and Banc";
    EXPECT_EQ(line, 0);
    EXPECT_EQ(chosen, nullptr);
    // A double click on a line chooses its block; Cancel leaves the choice.
    ExpectDialog(kSelectBlockDialogId, [&](HWND d) { TestDoubleClick(d, kList, 1); });
    EXPECT_TRUE(RunSelectBlockDialog(&view_, nullptr, chosen));
    EXPECT_EQ(chosen, arbre);
    ExpectDialogEnded(kSelectBlockDialogId, [&](HWND d) {
        line = SendDlgItemMessage(d, kList, LB_GETCURSEL, 0, 0);
        TestSelect(d, kList, 2);
    }, IDCANCEL);
    EXPECT_FALSE(RunSelectBlockDialog(&view_, nullptr, chosen));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(chosen, arbre);
}

TEST_F(BlockDialogsTest, ReloadQuestionRemembersTheAnswersForAllAndNotTheCloseBox) {
    struct Turn {
        int press;  // 0: the close box
        bool expected;
    };
    std::u16string caption, text;
    const auto answer = [&](int press) {
        VzTestResponder::Expect(VzModalKind::Dialog, [&, press](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kQuestionDialogId);
            caption = GetWindowText(m.window);
            press == 0 ? TestClose(m.window) : TestClick(m.window, press);
            return 0;
        });
    };
    answer(0);
    EXPECT_FALSE(AskReloadBlockQuestion(nullptr, u"Porte"));
    EXPECT_EQ(Ascii(caption), "Redefine Block");
    answer(kAnswerYes);
    EXPECT_TRUE(AskReloadBlockQuestion(nullptr, u"Porte"));
    answer(kAnswerYesToAll);
    EXPECT_TRUE(AskReloadBlockQuestion(nullptr, u"Porte"));
    // No box from now on.
    EXPECT_TRUE(AskReloadBlockQuestion(nullptr, u"Banc"));
    BlockDialogsState().reloadAnswer = 0;
    answer(kAnswerNoToAll);
    EXPECT_FALSE(AskReloadBlockQuestion(nullptr, u"Porte"));
    EXPECT_FALSE(AskReloadBlockQuestion(nullptr, u"Banc"));
}

TEST_F(BlockDialogsTest, AddFromFileCopiesTheMarkedBlocksOrTheWholeDrawing) {
    using namespace select_blocks_ids;
    EngineBlockImportServices().loadDrawing = &ReadFiveBlocks;
    // Select All counts the five blocks; then two are unmarked again by double clicks.
    std::u16string caption, afterAll, afterTwo;
    ExpectFileDialog(nullptr, u"/tmp/mobilier.vzd");
    ExpectDialogEnded(kSelectBlocksDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        TestClick(d, kSelectAll);
        afterAll = GetDlgItemText(d, kMarkedLabel);
        TestDoubleClick(d, kList, 1);
        TestDoubleClick(d, kList, 2);
        afterTwo = GetDlgItemText(d, kMarkedLabel);
    }, IDOK);
    VzDbBlock* last = LoadBlocksFromFile(&view_, nullptr);
    EXPECT_EQ(Ascii(caption), "Add Blocks from File:  mobilier.vzd");
    EXPECT_EQ(Ascii(afterAll), "5 blocks selected");
    EXPECT_EQ(Ascii(afterTwo), "3 blocks selected");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 3u);
    EXPECT_EQ(drawing_.Blocks().FindBlock(u"Arbre"), nullptr);  // block order: by name, Arbre and Banc unmarked
    EXPECT_NE(drawing_.Blocks().FindBlock(u"Porte"), nullptr);
    // One undo step takes the import back.
    ASSERT_TRUE(drawing_.undo.Undo(drawing_.ModelSpace()));
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 0u);
}

TEST_F(BlockDialogsTest, AddFromFileWithTheWholeDrawingMarkedMakesOneBlockNamedAfterTheFile) {
    using namespace select_blocks_ids;
    EngineBlockImportServices().loadDrawing = &ReadFiveBlocks;
    VzDbBlock* last = nullptr;
    // Line 0 marked with a block: the whole drawing comes as one block named after the file.
    ExpectFileDialog(nullptr, u"/tmp/mobilier.vzd");
    ExpectDialogEnded(kSelectBlocksDialogId, [&](HWND d) {
        TestDoubleClick(d, kList, 0);
        TestDoubleClick(d, kList, 3);
    }, IDOK);
    last = LoadBlocksFromFile(&view_, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Ascii(last->GetName()), "mobilier");
    EXPECT_EQ(last->LiveEntityCount(), 1u);
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 1u);

    // Nothing marked: nothing imported.
    ExpectFileDialog(nullptr, u"/tmp/mobilier.vzd");
    ExpectDialogEnded(kSelectBlocksDialogId, [](HWND) {}, IDOK);
    EXPECT_EQ(LoadBlocksFromFile(&view_, nullptr), nullptr);
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 1u);
}

TEST_F(BlockDialogsTest, AClickOnALinesTickMarksItAndAClickOnItsNameOnlyChoosesIt) {
    using namespace select_blocks_ids;
    EngineBlockImportServices().loadDrawing = &ReadFiveBlocks;
    std::vector<std::string> counts;
    ExpectFileDialog(nullptr, u"/tmp/mobilier.vzd");
    ExpectDialogEnded(kSelectBlocksDialogId, [&](HWND d) {
        HWND list = GetDlgItem(d, kList);
        const auto click = [&](int line, int x) {
            VzRect r;
            ASSERT_NE(SendDlgItemMessage(d, kList, LB_GETITEMRECT, uintptr_t(line), reinterpret_cast<intptr_t>(&r)),
                      LB_ERR);
            const int y = (r.top + r.bottom) / 2;
            TestMouse(list, WM_LBUTTONDOWN, x, y);
            TestMouse(list, WM_LBUTTONUP, x, y);
            counts.push_back(Ascii(GetDlgItemText(d, kMarkedLabel)) + " at " +
                             Ascii(GetDlgItemText(d, kPosition)));
        };
        click(2, 6);   // the tick of line 3: marked
        click(2, 6);   // the same tick again, the line already chosen: unmarked
        click(2, 6);   // marked again
        click(4, 60);  // the name of line 5: chosen, not marked
        click(1, 6);   // the tick of line 2: marked
    }, IDOK);
    VzDbBlock* last = LoadBlocksFromFile(&view_, nullptr);
    EXPECT_EQ(counts, (std::vector<std::string>{"1 blocks selected at 3/6", "0 blocks selected at 3/6",
                                                "1 blocks selected at 3/6", "1 blocks selected at 5/6",
                                                "2 blocks selected at 2/6"}));
    ASSERT_NE(last, nullptr);
    // Lines 2 and 3 in block order (higher order first, then by name): Arbre and Banc.
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 2u);
    EXPECT_NE(drawing_.Blocks().FindBlock(u"Arbre"), nullptr);
    EXPECT_NE(drawing_.Blocks().FindBlock(u"Banc"), nullptr);
}

TEST_F(BlockDialogsTest, AddFromFileThatCannotBeReadShowsTheErrorAndChangesNothing) {
    EngineBlockImportServices().loadDrawing = [](VzDrawing&, std::u16string_view, std::u16string&) { return false; };
    ExpectFileDialog(nullptr, u"/tmp/abime.vzd");
    VzModal seen;
    ExpectMessageBox(IDOK, &seen);
    EXPECT_EQ(LoadBlocksFromFile(&view_, nullptr), nullptr);
    EXPECT_EQ(seen.type & 0xF0u, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(drawing_.Blocks().CountPlainBlocks(), 0u);
}

TEST_F(BlockDialogsTest, BlockDialogsSpeakFrench) {
    UseFrench();
    VzDbBlock* porte = AddBlock(drawing_, u"Porte");
    AddBlock(drawing_, u"Fenêtre");
    VzDbBlock* ms = drawing_.ModelSpace();
    ms->selection.Select(ms->AddLine(CGePoint{0, 0}, CGePoint{10, 5}), true);
    ms->selection.Select(ms->AddCircle(CGePoint{5, 2}, 3), true);
    ms->Update();
    VzBlockDefPrm prm;
    prm.mode = 1;
    prm.basePoint = CGePoint{5, 2.5};
    std::u16string caption;
    ExpectDialogEnded(kBlockDefinitionDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        TestType(d, block_def_ids::kNameCombo, u"Façade");
        SaveDialogPicture(d, "french_block_definition");
    }, IDCANCEL);
    EXPECT_EQ(RunBlockDefinitionDialog(&view_, prm), 0);
    EXPECT_EQ(caption, u"Créer un bloc");

    VzDbBlockRef* ref = VzDbBlockRef::Create(ms);
    ASSERT_NE(ms->AddEntity(ref), nullptr);
    ref->SetBlock(porte);
    ExpectDialogEnded(kInsertBlockDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        SaveDialogPicture(d, "french_insert_block");
    }, IDCANCEL);
    RunInsertBlockDialog(&view_, *ref);
    EXPECT_EQ(caption, u"Insérer un bloc");

    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        SaveDialogPicture(d, "french_blocks_manager");
    }, blocks_manager_ids::kClose);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    EXPECT_EQ(caption, u"Blocs  (2)");

    VzDbBlock* choice = porte;
    ExpectDialogEnded(kSelectBlockDialogId, [&](HWND d) { SaveDialogPicture(d, "french_select_block"); }, IDCANCEL);
    RunSelectBlockDialog(&view_, nullptr, choice);

    ExpectDialogEnded(kScaleBlockDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        SaveDialogPicture(d, "french_scale_block");
    }, IDCANCEL);
    RunScaleBlockDialog(&view_);
    EXPECT_EQ(caption, u"Mettre le bloc à l'échelle");

    EngineBlockImportServices().loadDrawing = &ReadFiveBlocks;
    ExpectFileDialog(nullptr, u"/tmp/mobilier.vzd");
    ExpectDialogEnded(kSelectBlocksDialogId, [&](HWND d) {
        TestDoubleClick(d, select_blocks_ids::kList, 2);
        SaveDialogPicture(d, "french_select_blocks");
    }, IDCANCEL);
    LoadBlocksFromFile(&view_, nullptr);
}

}  // namespace block_dialogs_test
