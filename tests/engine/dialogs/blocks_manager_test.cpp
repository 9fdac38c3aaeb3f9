// The Blocks manager's Rename and Delete scripted by control id: names unique without regard to case (a
// layout's block name included), the own name in other letters, the first free "Block %d", a referenced
// block that cannot be deleted, "Delete all unused blocks" and its count, the last block deleted, the
// block chosen becoming current, no undo record; and a French picture of each dialog.

#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_view.h"
#include "entities/blockref/block_ref.h"
#include "test_paths.h"

namespace blocks_manager_test {

using namespace blocks_manager_ids;

// Runs the Blocks manager through RunBlocksDialog while queued scripts play the user. A test
// queues the manager's script first, then one for each dialog or message box its clicks open, in
// the order they appear; the scripts run only once RunBlocksDialog is called. Values read from the
// windows go into locals, because the controls exist only while their dialog is open, and are
// checked after the call returns. Lines and Choose are static and find the drawing through
// drawingOf_, so a test must set that pointer before its scripts run.
class BlocksManagerTest : public DialogTest {
protected:
    // The dialogs' remembered state is shared by the whole program, so it is cleared before the
    // view is tied to this test's own drawing.
    void SetUp() override {
        DialogTest::SetUp();
        BlockDialogsState().Reset();
        drawing_.ResetToDefaults();
        view_.drawing = &drawing_;
        view_.displayedBlock = drawing_.ModelSpace();
    }
    // The texts go back to the defaults because the French test loads another table into the
    // shared one. The base class is torn down last, mirroring SetUp.
    void TearDown() override {
        BlockDialogsState().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // A block of one line, with a comment.
    VzDbBlock* AddBlock(std::u16string_view name, std::u16string_view comment = {}) {
        VzDbBlock* b = drawing_.Blocks().FindOrAdd(name, nullptr);
        if (b) {
            b->AddLine(CGePoint{0, 0}, CGePoint{10, 5});
            // Besides the line the block gets a circle, so it holds two entities.
            b->AddCircle(CGePoint{5, 2.5}, 2.0);
            b->SetDescription(comment);
            b->Update();
        }
        return b;
    }
    // A reference of the block in the model space.
    void Refer(VzDbBlock* block) {
        VzDbBlockRef* ref = VzDbBlockRef::Create(drawing_.ModelSpace());
        // A fatal assertion leaves only this helper, not the test that called it; the test would
        // go on with no reference to the block.
        ASSERT_NE(drawing_.ModelSpace()->AddEntity(ref), nullptr);
        ref->SetBlock(block);
    }
    // The names of the list's lines, in order (each line's item data is its block's serial number).
    static std::vector<std::u16string> Lines(HWND d) {
        std::vector<std::u16string> out;
        // An error answer is -1, which skips the loop and gives an empty list.
        const intptr_t n = SendDlgItemMessage(d, kList, LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            const intptr_t serial = SendDlgItemMessage(d, kList, LB_GETITEMDATA, static_cast<uintptr_t>(i), 0);
            const VzDbBlock* b = BlockBySerial(drawingOf_->Blocks(), static_cast<uint64_t>(serial));
            // A serial number that finds no block becomes "?", so the mismatch shows in the
            // compared list instead of ending in a null access.
            out.emplace_back(b ? b->GetName() : u"?");
        }
        return out;
    }
    // Selects the line showing the block.
    static void Choose(HWND d, std::u16string_view name) {
        // The match is exact, letter case included, and the line's position in Lines is the index
        // selected. A name that is not listed leaves the selection as it was.
        const std::vector<std::u16string> lines = Lines(d);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == name)
                ASSERT_TRUE(TestSelect(d, kList, static_cast<int>(i)));
    }
    // Queues "Rename Block" filled with the texts and ended by OK; `shownName` receives what it showed.
    static void ExpectRename(std::u16string name, std::u16string comment, std::u16string* shownName = nullptr) {
        // The script runs after this function has returned, hence the captures by value. Only the
        // pointer shownName is shared, so its target must outlive the dialog. The script clicks OK
        // itself, which is why the ending passed is 0.
        ExpectDialogEnded(kRenameBlockDialogId, [=](HWND r) {
            // The name must be read before the typing below replaces it.
            if (shownName)
                *shownName = GetDlgItemText(r, rename_block_ids::kName);
            TestType(r, rename_block_ids::kName, name);
            TestType(r, rename_block_ids::kComment, comment);
            TestClick(r, IDOK);
        }, 0);
    }
    size_t UndoRecords() const { return drawing_.undo.Records().Count(); }

    VzDrawing drawing_;
    VzDialogView view_;
    // It keeps its value after a test ends, when the drawing it points to is gone, so each test
    // starts by setting it again.
    static inline VzDrawing* drawingOf_ = nullptr;
};

// Renaming: the table of cases, each on a fresh "Porte" among "Fenetre" and a layout.
TEST_F(BlocksManagerTest, RenameKeepsNamesUniqueWithoutRegardToCase) {
    drawingOf_ = &drawing_;
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    // The name is copied because the loop below resets the drawing and adds the layout afresh. The
    // layout row of the table relies on that new layout getting the same name.
    const std::u16string layoutName(layout->GetName());
    std::u16string upperLayout;
    // Only the letters a to z are changed, by subtracting 32: 'a' (97) becomes 'A' (65).
    for (char16_t c : layoutName)
        upperLayout += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    // One name typed into the rename dialog. `refused` selects which windows are scripted: a
    // message box and a second rename dialog, or nothing more.
    struct Case {
        const char* what;
        std::u16string typed;
        bool refused;
        std::u16string stored;  // the name afterwards
    };
    // "PORTE" is accepted, since a block does not clash with itself, yet the stored name stays
    // "Porte". The empty name gives "Block 1" because no numbered block exists after the reset.
    const Case cases[] = {
        {"a new name", u"Porte d'entrée", false, u"Porte d'entrée"},
        {"own name in other letters", u"PORTE", false, u"Porte"},
        {"another block's name in other letters", u"fenetre", true, u"Porte"},
        {"a layout's block name in other letters", upperLayout, true, u"Porte"},
        {"the model space's name", u"*model_space", true, u"Porte"},
        {"empty: the first free numbered name", u"", false, u"Block 1"},
        {"a percent sign", u"100% bois", false, u"100% bois"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh drawing, so that a rename from the previous row cannot
        // cause a clash in this one.
        drawing_.ResetToDefaults();
        drawing_.Blocks().AddLayout(u"");
        view_.displayedBlock = drawing_.ModelSpace();
        VzDbBlock* porte = AddBlock(u"Porte", u"ancien");
        AddBlock(u"Fenetre");
        drawing_.Blocks().SetCurrentBlock(porte);
        // Counted after the blocks are made, so that only what the dialog records could make a
        // difference.
        const size_t undoBefore = UndoRecords();
        std::u16string shownAgain, nameField;
        ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
            Choose(d, u"Porte");
            TestClick(d, kRename);
            // The click on Rename returns once the dialogs it opened have ended, so this reads the
            // name as the manager shows it afterwards.
            nameField = GetDlgItemText(d, kName);
        }, kClose);
        ExpectRename(c.typed, u"nouveau");
        // A refusal opens three windows in turn: the rename dialog, the message box, then the
        // rename dialog again. The queue follows that order.
        if (c.refused) {
            VzModal seen;
            ExpectMessageBox(IDOK, &seen);
            // Reopened with what was entered; then given up.
            ExpectDialogEnded(kRenameBlockDialogId, [&](HWND r) {
                shownAgain = GetDlgItemText(r, rename_block_ids::kName);
            }, IDCANCEL);
            EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
            EXPECT_EQ(shownAgain, c.typed);
            EXPECT_EQ(seen.text, u"The specified block name already exist");
            EXPECT_EQ(seen.caption, u"Rename Block");
            // The comment typed beside a refused name is dropped with it.
            EXPECT_EQ(porte->GetDescription(), u"ancien");
        } else {
            EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
            EXPECT_EQ(porte->GetDescription(), u"nouveau");
            EXPECT_EQ(nameField, c.stored);  // control 125 shows the name as it is, '%' included
        }
        EXPECT_EQ(porte->GetName(), c.stored);
        // Holds on both paths: neither an accepted nor a refused rename can be undone.
        EXPECT_EQ(UndoRecords(), undoBefore);
    }
}

TEST_F(BlocksManagerTest, AReferencedBlockCannotBeDeletedAndAnUnusedOneIsMarked) {
    drawingOf_ = &drawing_;
    VzDbBlock* arbre = AddBlock(u"Arbre");
    VzDbBlock* banc = AddBlock(u"Banc");
    Refer(arbre);
    // Both start at the opposite of what is expected, so a script that never ran would fail the
    // checks.
    bool deleteWithReference = true, deleteWithout = false;
    std::u16string question, caption;
    std::vector<std::u16string> after;
    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
        Choose(d, u"Arbre");
        deleteWithReference = IsWindowEnabled(GetDlgItem(d, kDelete));
        // Only one question is queued, for Banc. Were one to open here, it would take that script
        // and the text checked below would name Arbre.
        TestClick(d, kDelete);  // disabled: nothing opens
        Choose(d, u"Banc");
        deleteWithout = IsWindowEnabled(GetDlgItem(d, kDelete));
        TestClick(d, kDelete);
        after = Lines(d);
        caption = GetWindowText(d);
    }, kClose);
    ExpectDialogEnded(kDeleteBlockDialogId, [&](HWND q) {
        question = GetDlgItemText(q, delete_block_ids::kBlockName);
        TestClick(q, IDOK);
    }, 0);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    EXPECT_FALSE(deleteWithReference);
    EXPECT_TRUE(deleteWithout);
    EXPECT_EQ(question, u"\"Banc\" ?");
    EXPECT_FALSE(arbre->IsDeleted());
    // Deleting marks the block and keeps the object, so the pointer can still be asked.
    EXPECT_TRUE(banc->IsDeleted());
    EXPECT_EQ(after, std::vector<std::u16string>{u"Arbre"});
    EXPECT_EQ(caption, u"Blocks  (1)");
    EXPECT_EQ(drawing_.Blocks().GetCurrent(), arbre);  // the line left selected became current
}

TEST_F(BlocksManagerTest, DeleteAllUnusedCountsTheBlocksAlreadyMarked) {
    drawingOf_ = &drawing_;
    VzDbBlock* arbre = AddBlock(u"Arbre");
    VzDbBlock* banc = AddBlock(u"Banc");
    VzDbBlock* lampe = AddBlock(u"Lampe");
    VzDbBlock* porte = AddBlock(u"Porte");
    Refer(arbre);
    porte->SetDeleted(true);  // marked earlier
    VzModal seen;
    std::vector<std::u16string> after;
    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
        // Banc is the line chosen, but the box ticked in the question extends the deletion to
        // Lampe.
        Choose(d, u"Banc");
        TestClick(d, kDelete);
        after = Lines(d);
    }, kClose);
    ExpectDialogEnded(kDeleteBlockDialogId, [&](HWND q) {
        TestClick(q, delete_block_ids::kAllUnused);
        TestClick(q, IDOK);
    }, 0);
    ExpectMessageBox(IDOK, &seen);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    // Banc and Lampe are marked now and Porte was marked before: 2 + 1 = 3. Arbre is referenced
    // and is left out.
    EXPECT_EQ(seen.text, u"3 blocks have been deleted");
    EXPECT_FALSE(arbre->IsDeleted());
    EXPECT_TRUE(banc->IsDeleted());
    EXPECT_TRUE(lampe->IsDeleted());
    EXPECT_EQ(after, std::vector<std::u16string>{u"Arbre"});
}

TEST_F(BlocksManagerTest, CancellingTheQuestionDeletesNothing) {
    drawingOf_ = &drawing_;
    VzDbBlock* banc = AddBlock(u"Banc");
    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) { TestClick(d, kDelete); }, kClose);
    // The box is ticked before Cancel, so giving up must also drop the wider choice.
    ExpectDialogEnded(kDeleteBlockDialogId, [&](HWND q) { TestClick(q, delete_block_ids::kAllUnused); }, IDCANCEL);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    EXPECT_FALSE(banc->IsDeleted());
}

TEST_F(BlocksManagerTest, DeletingTheLastBlockLeavesAnEmptyList) {
    drawingOf_ = &drawing_;
    VzDbBlock* banc = AddBlock(u"Banc");
    // Banc is made current beforehand so that the last check can tell whether the deletion took
    // that away.
    drawing_.Blocks().SetCurrentBlock(banc);
    // The starting values are the reverse of those expected, so each button must really be read.
    bool rename = true, edit = true, del = true, add = false, close = false;
    std::u16string caption;
    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
        TestClick(d, kDelete);
        rename = IsWindowEnabled(GetDlgItem(d, kRename));
        edit = IsWindowEnabled(GetDlgItem(d, kEdit));
        del = IsWindowEnabled(GetDlgItem(d, kDelete));
        add = IsWindowEnabled(GetDlgItem(d, kAdd));
        close = IsWindowEnabled(GetDlgItem(d, kClose));
        caption = GetWindowText(d);
    }, kClose);
    ExpectDialogEnded(kDeleteBlockDialogId, [](HWND q) { TestClick(q, IDOK); }, 0);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    EXPECT_FALSE(rename);
    EXPECT_FALSE(edit);
    EXPECT_FALSE(del);
    EXPECT_TRUE(add);
    EXPECT_TRUE(close);
    EXPECT_EQ(caption, u"Blocks  (0)");
    EXPECT_NE(drawing_.Blocks().GetCurrent(), banc);  // a block marked deleted is nobody's choice
}

TEST_F(BlocksManagerTest, RenameAndDeleteSpeakFrench) {
    drawingOf_ = &drawing_;
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    AddBlock(u"Fenêtre", u"Double vitrage");
    AddBlock(u"Porte", u"Porte d'entrée en chêne");
    std::u16string renameCaption, deleteCaption, question;
    ExpectDialogEnded(kBlocksManagerDialogId, [&](HWND d) {
        Choose(d, u"Porte");
        SaveDialogPicture(d, "french_blocks_manager_rename_delete");
        TestClick(d, kRename);
        // Both dialogs end with Cancel, so Porte is still there and still chosen when Delete is
        // clicked.
        TestClick(d, kDelete);
    }, kClose);
    ExpectDialogEnded(kRenameBlockDialogId, [&](HWND r) {
        renameCaption = GetWindowText(r);
        SaveDialogPicture(r, "french_rename_block");
    }, IDCANCEL);
    ExpectDialogEnded(kDeleteBlockDialogId, [&](HWND q) {
        deleteCaption = GetWindowText(q);
        question = GetDlgItemText(q, delete_block_ids::kQuestion);
        SaveDialogPicture(q, "french_delete_block");
    }, IDCANCEL);
    EXPECT_EQ(RunBlocksDialog(&view_, nullptr), 0);
    EXPECT_EQ(renameCaption, u"Renommer le bloc");
    EXPECT_EQ(deleteCaption, u"Supprimer le bloc");
    EXPECT_EQ(question, u"Voulez-vous vraiment supprimer le bloc nommé");
}

}  // namespace blocks_manager_test
