// The drawing clipboard of a view: copy (402) and cut (401) of the selection through the system clipboard,
// the paste command (403) at a clicked or typed point, pasting into another drawing with its records mapped
// by name, the polylines under a clip rectangle (32205), damaged clipboard data refused, and a paste in
// another process (under an X server, where the clipboard is shared between processes).

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "database/block_table.h"
#include "database/drawing_clipboard.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "draw_commands_fixture.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "entities/text/text.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/gui_app.h"
#include "platform/window.h"

#include "support/test_child_process.h"

namespace clipboard_commands_test {

using draw_commands_fixture::DrawCommandTest;
namespace fs = std::filesystem;

constexpr int32_t kCut = 401, kCopy = 402, kPaste = 403, kClipPolylines = 32205;
// The environment variable that makes the second-process test's child paste (its value: the file to save).
constexpr char kPeerVariable[] = "VZ_CLIPBOARD_PEER_FILE";

// What a user or a file sees of an entity: kind, id, layer, linetype, colour, lasting flags and geometry.
// Session marks (selection, changed) are left out.
std::string EntityState(const VzDbEntity& e) {
    std::string s = std::to_string(e.type) + "/" + std::to_string(e.key) + "/";
    if (e.GetLayer())
        s += ToUtf8(e.GetLayer()->GetName());
    s += "/";
    if (e.GetLinetype())
        s += ToUtf8(e.GetLinetype()->GetName());
    const uint32_t lasting = e.flags & ~(kEntSelected | kEntSelState | kEntChanged | kEntCopied | kEntPickMark);
    s += "/" + std::to_string(e.color) + "/" + std::to_string(lasting) + "/";
    for (uint8_t b : e.TakeGeometrySnapshot())
        s += std::to_string(b) + ",";
    return s;
}

// Every entity of the block (erased ones as such) in list order.
std::vector<std::string> BlockState(const VzDbBlock& block) {
    std::vector<std::string> out;
    for (const VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        out.push_back(e->IsErased() ? std::string("erased ") + std::to_string(e->key) : EntityState(*e));
    return out;
}

std::vector<VzDbEntity*> LiveEntities(const VzDbBlock& block) {
    std::vector<VzDbEntity*> out;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased())
            out.push_back(e);
    return out;
}

std::vector<VzDbEntity*> Selected(const VzDbBlock& block) {
    std::vector<VzDbEntity*> out;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (e->IsSelected())
            out.push_back(e);
    return out;
}

// The bytes of the drawing as a file holds it.
std::vector<uint8_t> DrawingImage(const VzDrawing& drawing) {
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0)
        drawing.SaveToMemory(image.data(), image.size());
    return image;
}

using XY = std::pair<double, double>;
XY P(const CGePoint& p) { return {p.x, p.y}; }
std::vector<XY> Ps(const std::vector<CGePoint>& points) {
    std::vector<XY> out;
    for (const CGePoint& p : points)
        out.push_back(P(p));
    return out;
}

uint32_t DrawingFormat() { return RegisterClipboardFormat(kDrawingClipboardFormat); }
uint32_t PolylinesFormat() { return RegisterClipboardFormat(kPolygonListClipboardFormat); }

class ClipboardTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        // Each test starts with an empty clipboard, except the other process of the cross-process test,
        // which pastes what the first process left there.
        if (!std::getenv(kPeerVariable))
            EmptyClipboard();
        other_ = std::make_unique<VzDrawing>();
        other_->ResetToDefaults();
    }
    void TearDown() override {
        view_->SetBlock(ms_, false);
        DrawCommandTest::TearDown();
    }

    // The source drawing: a block "Porte" holding a line on layer "Menuiserie" and a reference to a block
    // "Poignee" (a circle); a hundred other lines; then the three lines a test copies, on layer "Murs"
    // (colour 0x0000FF, linetype "Tirets"); returns those three.
    std::vector<VzDbEntity*> FillSource() {
        VzDbLinetype* dashed = drawing_->Linetypes().Add(u"Tirets", u"A,5,-2");
        VzDbLayer* walls = drawing_->Layers().Add(u"Murs", 0x0000FF, dashed, -3);
        VzDbLayer* joinery = drawing_->Layers().Add(u"Menuiserie", 0x00FF00, nullptr, -3);
        VzDbBlock* handle = drawing_->Blocks().FindOrAdd(u"Poignee", nullptr);
        handle->AddCircle(CGePoint{0, 0}, 0.5);
        VzDbBlock* door = drawing_->Blocks().FindOrAdd(u"Porte", nullptr);
        door->AddLine(CGePoint{0, 0}, CGePoint{0, 9})->SetLayer(joinery);
        door->AddBlockRef(handle, CGePoint{0.5, 4.5}, 1, 1, 0);
        for (int i = 0; i < 100; ++i)
            ms_->AddLine(CGePoint{1.0 * i, 90}, CGePoint{1.0 * i + 0.5, 95});
        std::vector<VzDbEntity*> three;
        for (int i = 0; i < 3; ++i) {
            VzDbLine* line = ms_->AddLine(CGePoint{10.0 + 10 * i, 20}, CGePoint{15.0 + 10 * i, 40});
            line->SetLayer(walls);
            line->SetLinetype(dashed);
            three.push_back(line);
        }
        return three;
    }
    void Select(const std::vector<VzDbEntity*>& entities) {
        ms_->Unselect();
        for (VzDbEntity* e : entities)
            ASSERT_TRUE(ms_->SelectEntity(e, true));
    }
    bool Run(int32_t id) { return vzWndExeCommand(h_, id, 0) != 0; }
    // The view shows model space of the other drawing.
    VzDbBlock* ShowOther() {
        view_->SetBlock(other_->ModelSpace(), false);
        return other_->ModelSpace();
    }
    // The number of undo steps the drawing holds: undone one by one, then all redone again.
    static int UndoSteps(VzDrawing& drawing, VzDbBlock* block) {
        int steps = 0;
        while (steps < 100 && drawing.undo.Undo(block))
            ++steps;
        for (int i = 0; i < steps; ++i)
            drawing.undo.Redo(block);
        return steps;
    }

    std::unique_ptr<VzDrawing> other_;
};

// ---------------------------------------------------------------- copy and paste between drawings

TEST_F(ClipboardTest, ThreeLinesCopiedArriveAloneInAnotherDrawingWithTheirRecords) {
    const std::vector<VzDbEntity*> three = FillSource();
    const std::vector<std::string> sourceBefore = BlockState(*ms_);
    Select(three);
    EXPECT_TRUE(view_->ClipboardHasData() == false);
    Run(kCopy);
    // The copy leaves the drawing as it was and nothing selected; the clipboard holds drawing data.
    EXPECT_TRUE(Selected(*ms_).empty());
    EXPECT_EQ(BlockState(*ms_), sourceBefore);
    EXPECT_TRUE(IsClipboardFormatAvailable(DrawingFormat()));
    EXPECT_TRUE(view_->ClipboardHasData());
    for (const VzDbBlock* b = drawing_->Blocks().FirstBlock(); b; b = drawing_->Blocks().NextBlock(b))
        EXPECT_EQ(b->flags & kVzBlockClipboardMark, 0u);
    for (const VzDbEntity* e : three)
        EXPECT_EQ(e->flags & kEntCopyMark, 0u);

    // The image holds the three lines of model space, not the hundred others.
    std::vector<uint8_t> data;
    ASSERT_TRUE(GetClipboardData(DrawingFormat(), data));
    VzDrawing image;
    ASSERT_TRUE(image.LoadFromMemory(data.data(), data.size()));
    EXPECT_EQ(LiveEntities(*image.ModelSpace()).size(), 3u);

    VzDbBlock* target = ShowOther();
    other_->undo.Clear();
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    const std::vector<VzDbEntity*> pasted = LiveEntities(*target);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(Selected(*target), pasted);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(pasted[i]->type, kEntTypeLine);
        const auto* line = static_cast<const VzDbLine*>(pasted[i]);
        EXPECT_EQ(P(line->Start()), XY(10.0 + 10 * i, 20));
        EXPECT_EQ(P(line->End()), XY(15.0 + 10 * i, 40));
        // The records are the other drawing's own, made there by name with the source's values.
        ASSERT_NE(line->GetLayer(), nullptr);
        EXPECT_EQ(line->GetLayer()->GetDrawing(), other_.get());
        EXPECT_EQ(line->GetLayer()->GetName(), u"Murs");
        EXPECT_EQ(line->GetLayer()->color, 0x0000FFu);
        ASSERT_NE(line->GetLinetype(), nullptr);
        EXPECT_EQ(line->GetLinetype()->GetDrawing(), other_.get());
        EXPECT_EQ(line->GetLinetype()->GetName(), u"Tirets");
    }
    // Block definitions nothing pasted refers to stay behind.
    EXPECT_EQ(other_->Blocks().FindBlock(u"Porte"), nullptr);
    EXPECT_EQ(other_->Blocks().FindBlock(u"Poignee"), nullptr);
    for (const VzDbBlock* b = other_->Blocks().FirstBlock(); b; b = other_->Blocks().NextBlock(b))
        EXPECT_EQ(b->flags & (kVzBlockClipboardMark | kVzBlockImportFilled | kVzBlockImportReloaded), 0u);
    EXPECT_EQ(UndoSteps(*other_, target), 1);

    // The clipboard still holds the data: a second paste gives a second set.
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    EXPECT_EQ(LiveEntities(*target).size(), 6u);
    EXPECT_EQ(Selected(*target).size(), 3u);
    EXPECT_EQ(UndoSteps(*other_, target), 2);
}

TEST_F(ClipboardTest, ReferencesBringTheirBlocksTextsTheirStylesAndExistingLayersAreUsed) {
    FillSource();
    VzDbTextStyle* title = drawing_->TextStyles().Add(u"Titre", u"Arial", true);
    VzDbText* text = ms_->AddText(u"Façade sud", CGePoint{50, 50}, 2.5, 0);
    ASSERT_NE(text, nullptr);
    text->SetStyle(title);
    VzDbBlockRef* ref = ms_->AddBlockRef(drawing_->Blocks().FindBlock(u"Porte"), CGePoint{60, 10}, 2, 2, 0);
    ASSERT_NE(ref, nullptr);
    ref->SetLayer(drawing_->Layers().FindLayer(u"Murs"));
    Select({text, ref});
    Run(kCopy);

    // The other drawing has a layer "MURS" of its own colour: the pasted reference goes on it.
    VzDbLayer* theirWalls = other_->Layers().Add(u"MURS", 0x123456, nullptr, -3);
    const size_t layersBefore = other_->Layers().Count();
    VzDbBlock* target = ShowOther();
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    const std::vector<VzDbEntity*> pasted = LiveEntities(*target);
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_EQ(pasted[0]->type, kEntTypeText);
    const auto* pastedText = static_cast<const VzDbText*>(pasted[0]);
    EXPECT_EQ(pastedText->Text(), u"Façade sud");
    ASSERT_NE(pastedText->Style(), nullptr);
    EXPECT_EQ(pastedText->Style()->GetName(), u"Titre");
    EXPECT_EQ(pastedText->Style()->GetDrawing(), other_.get());

    ASSERT_EQ(pasted[1]->type, kEntTypeBlockRef);
    const auto* pastedRef = static_cast<const VzDbBlockRef*>(pasted[1]);
    EXPECT_EQ(pastedRef->GetLayer(), theirWalls);
    EXPECT_EQ(theirWalls->color, 0x123456u);
    EXPECT_EQ(other_->Layers().Count(), layersBefore + 1);  // "Menuiserie" of the block's line only
    // The block and the block it nests were made and filled in the other drawing.
    VzDbBlock* door = other_->Blocks().FindBlock(u"Porte");
    VzDbBlock* handle = other_->Blocks().FindBlock(u"Poignee");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(pastedRef->Block(), door);
    const std::vector<VzDbEntity*> doorEntities = LiveEntities(*door);
    ASSERT_EQ(doorEntities.size(), 2u);
    EXPECT_EQ(doorEntities[0]->GetLayer()->GetName(), u"Menuiserie");
    ASSERT_EQ(doorEntities[1]->type, kEntTypeBlockRef);
    EXPECT_EQ(static_cast<const VzDbBlockRef*>(doorEntities[1])->Block(), handle);
    EXPECT_EQ(LiveEntities(*handle).size(), 1u);
    // The reference is computed: its box is the block's, scaled by 2 at (60, 10).
    EXPECT_NEAR(pastedRef->extents.x1, 60.0, 1e-9);
    EXPECT_NEAR(pastedRef->extents.y2, 28.0, 1e-9);
}

// Undo of a paste gives back the drawing exactly as before: the layers, linetype, text style and blocks
// the paste made go with the pasted entities; redo brings all of them back.
TEST_F(ClipboardTest, UndoOfAPasteTakesBackTheRecordsItMade) {
    FillSource();
    VzDbTextStyle* title = drawing_->TextStyles().Add(u"Titre", u"Arial", true);
    VzDbText* text = ms_->AddText(u"Façade sud", CGePoint{50, 50}, 2.5, 0);
    ASSERT_NE(text, nullptr);
    text->SetStyle(title);
    VzDbBlockRef* ref = ms_->AddBlockRef(drawing_->Blocks().FindBlock(u"Porte"), CGePoint{60, 10}, 2, 2, 0);
    ASSERT_NE(ref, nullptr);
    ref->SetLayer(drawing_->Layers().FindLayer(u"Murs"));
    Select({text, ref});
    Run(kCopy);

    VzDbBlock* target = ShowOther();
    other_->undo.Clear();
    const std::vector<uint8_t> before = DrawingImage(*other_);
    const size_t layers = other_->Layers().Count(), linetypes = other_->Linetypes().Count();
    const size_t styles = other_->TextStyles().Count(), blocks = other_->Blocks().Count();
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    ASSERT_NE(other_->Blocks().FindBlock(u"Porte"), nullptr);
    ASSERT_NE(other_->Layers().FindLayer(u"Murs"), nullptr);
    const std::vector<uint8_t> after = DrawingImage(*other_);
    ASSERT_NE(after, before);

    ASSERT_TRUE(other_->undo.Undo(target));
    EXPECT_TRUE(DrawingImage(*other_) == before) << "the drawing as before the paste";
    EXPECT_EQ(other_->Layers().Count(), layers);
    EXPECT_EQ(other_->Linetypes().Count(), linetypes);
    EXPECT_EQ(other_->TextStyles().Count(), styles);
    EXPECT_EQ(other_->Blocks().Count(), blocks);
    EXPECT_EQ(other_->Blocks().FindBlock(u"Porte"), nullptr);
    EXPECT_EQ(other_->Layers().FindLayer(u"Murs"), nullptr);
    ASSERT_TRUE(other_->undo.Redo(target));
    EXPECT_TRUE(DrawingImage(*other_) == after) << "the paste again";
    ASSERT_TRUE(other_->undo.Undo(target));
    EXPECT_TRUE(DrawingImage(*other_) == before);
    EXPECT_FALSE(other_->undo.Undo(target));
    // A new step drops the undone paste; the records it held go back to their tables only while something
    // still points to them (its erased entities), and the drawing stays whole.
    other_->undo.BeginGroup();
    target->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    other_->undo.EndGroup();
    EXPECT_FALSE(other_->undo.Redo(target));
    other_->UpdateAllBlocks();
}

// A block of the same name: pasted from another drawing its definition is replaced by the copied one; pasted
// back into the drawing it came from, the drawing's own block is used as it is.
TEST_F(ClipboardTest, ABlockOfTheSameNameIsReplacedFromAnotherDrawingAndKeptFromTheSameOne) {
    FillSource();
    VzDbBlock* door = drawing_->Blocks().FindBlock(u"Porte");
    VzDbBlockRef* ref = ms_->AddBlockRef(door, CGePoint{60, 10}, 1, 1, 0);
    ASSERT_NE(ref, nullptr);
    Select({ref});
    Run(kCopy);

    // Same drawing: the block changed since the copy keeps its change.
    door->AddLine(CGePoint{1, 1}, CGePoint{2, 2});
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    EXPECT_EQ(LiveEntities(*door).size(), 3u);
    EXPECT_EQ(drawing_->Blocks().CountPlainBlocks(), 2u);
    ASSERT_EQ(Selected(*ms_).size(), 1u);
    EXPECT_EQ(static_cast<VzDbBlockRef*>(Selected(*ms_)[0])->Block(), door);

    // Another drawing with its own "Porte" (a circle): replaced by the copied definition.
    VzDbBlock* theirDoor = other_->Blocks().FindOrAdd(u"Porte", nullptr);
    theirDoor->AddCircle(CGePoint{0, 0}, 3);
    VzDbBlock* target = ShowOther();
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    EXPECT_EQ(other_->Blocks().FindBlock(u"Porte"), theirDoor);
    const std::vector<VzDbEntity*> now = LiveEntities(*theirDoor);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->type, kEntTypeLine);
    EXPECT_EQ(now[1]->type, kEntTypeBlockRef);
    EXPECT_EQ(static_cast<VzDbBlockRef*>(LiveEntities(*target)[0])->Block(), theirDoor);
}

// Undo of a paste that replaced definitions of the same name gives them back: the block of the copied
// reference and the block it nests take back their own entities (the same ones, with their ids), base point,
// units and record part, and the references that draw them, directly or through another block, draw them as
// before. Redo gives the copied definitions again; the saved drawing is the same byte for byte each way.
TEST_F(ClipboardTest, UndoOfAPasteGivesBackTheDefinitionsItReplaced) {
    FillSource();
    VzDbBlockRef* copied = ms_->AddBlockRef(drawing_->Blocks().FindBlock(u"Porte"), CGePoint{60, 10}, 1, 1, 0);
    ASSERT_NE(copied, nullptr);
    Select({copied});
    Run(kCopy);

    // The other drawing's own "Porte" (a circle and a line on a layer of its own) and "Poignee" (a line),
    // drawn by references in model space, "Porte" also through a block "Cadre".
    VzDbLayer* frames = other_->Layers().Add(u"Cadres", 0xFF0000, nullptr, -3);
    VzDbBlock* theirHandle = other_->Blocks().FindOrAdd(u"Poignee", nullptr);
    theirHandle->AddLine(CGePoint{-3, -3}, CGePoint{3, 3});
    VzDbBlock* theirDoor = other_->Blocks().FindOrAdd(u"Porte", nullptr);
    VzDbEntity* circle = theirDoor->AddCircle(CGePoint{5, 5}, 5);
    theirDoor->AddLine(CGePoint{0, 0}, CGePoint{10, 0})->SetLayer(frames);
    theirDoor->basePoint = CGePoint{2, 3};
    theirDoor->units = 4;
    theirDoor->SetDescription(u"leur porte");
    theirDoor->extraInts[0] = 7;
    VzDbBlock* frame = other_->Blocks().FindOrAdd(u"Cadre", nullptr);
    frame->AddLine(CGePoint{-2, -2}, CGePoint{14, -2});
    ASSERT_NE(frame->AddBlockRef(theirDoor, CGePoint{0, 0}, 1, 1, 0), nullptr);
    VzDbBlock* target = ShowOther();
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    VzDbBlockRef* doorRef = target->AddBlockRef(theirDoor, CGePoint{100, 50}, 2, 2, 0);
    VzDbBlockRef* handleRef = target->AddBlockRef(theirHandle, CGePoint{150, 50}, 2, 2, 0);
    VzDbBlockRef* frameRef = target->AddBlockRef(frame, CGePoint{20, 60}, 2, 2, 0);
    ASSERT_TRUE(doorRef && handleRef && frameRef);
    other_->UpdateAllBlocks();
    other_->undo.Clear();

    const std::vector<uint8_t> before = DrawingImage(*other_);
    const std::vector<std::string> doorBefore = BlockState(*theirDoor), handleBefore = BlockState(*theirHandle);
    const std::vector<VzDbEntity*> doorEntities = LiveEntities(*theirDoor);
    const uint32_t doorFlags = theirDoor->flags;
    const CGeLine doorBox = doorRef->extents, handleBox = handleRef->extents, frameBox = frameRef->extents;
    const auto picture = [this] {
        view_->Redraw();
        VzBitmap bitmap;
        EXPECT_TRUE(GrabWindow(view_->Window(), bitmap));
        return std::vector<uint32_t>(bitmap.Bits(), bitmap.Bits() + bitmap.Width() * bitmap.Height());
    };
    const std::vector<uint32_t> pictureBefore = picture();
    SaveScreenshot(host_, "clipboard_replaced_before");

    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    // Both definitions are the copied ones now, and the references draw them.
    EXPECT_EQ(other_->Blocks().FindBlock(u"Porte"), theirDoor);
    std::vector<VzDbEntity*> now = LiveEntities(*theirDoor);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->type, kEntTypeLine);
    ASSERT_EQ(now[1]->type, kEntTypeBlockRef);
    EXPECT_EQ(static_cast<VzDbBlockRef*>(now[1])->Block(), theirHandle);
    ASSERT_EQ(LiveEntities(*theirHandle).size(), 1u);
    EXPECT_EQ(LiveEntities(*theirHandle)[0]->type, kEntTypeCircle);
    EXPECT_EQ(P(theirDoor->basePoint), XY(0, 0));
    EXPECT_NE(doorRef->extents.x2, doorBox.x2);
    const std::vector<uint8_t> after = DrawingImage(*other_);
    ASSERT_NE(after, before);
    EXPECT_NE(picture(), pictureBefore);
    SaveScreenshot(host_, "clipboard_replaced_pasted");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(other_->undo.Undo(target));
        EXPECT_TRUE(DrawingImage(*other_) == before) << "the drawing as before the paste";
        EXPECT_EQ(BlockState(*theirDoor), doorBefore);
        EXPECT_EQ(BlockState(*theirHandle), handleBefore);
        EXPECT_EQ(LiveEntities(*theirDoor), doorEntities) << "the same entities";
        EXPECT_EQ(LiveEntities(*theirDoor)[0], circle);
        EXPECT_EQ(P(theirDoor->basePoint), XY(2, 3));
        EXPECT_EQ(theirDoor->units, 4);
        EXPECT_EQ(theirDoor->GetDescription(), u"leur porte");
        EXPECT_EQ(theirDoor->extraInts[0], 7);
        EXPECT_EQ(theirDoor->flags, doorFlags);
        EXPECT_EQ(P(CGePoint{doorRef->extents.x1, doorRef->extents.y1}), P(CGePoint{doorBox.x1, doorBox.y1}));
        EXPECT_EQ(P(CGePoint{doorRef->extents.x2, doorRef->extents.y2}), P(CGePoint{doorBox.x2, doorBox.y2}));
        EXPECT_EQ(P(CGePoint{handleRef->extents.x2, handleRef->extents.y2}), P(CGePoint{handleBox.x2, handleBox.y2}));
        EXPECT_EQ(P(CGePoint{frameRef->extents.x1, frameRef->extents.y1}), P(CGePoint{frameBox.x1, frameBox.y1}));
        EXPECT_EQ(P(CGePoint{frameRef->extents.x2, frameRef->extents.y2}), P(CGePoint{frameBox.x2, frameBox.y2}));
        EXPECT_TRUE(picture() == pictureBefore) << "the references draw the old definitions";
        if (round == 0)
            SaveScreenshot(host_, "clipboard_replaced_undone");

        ASSERT_TRUE(other_->undo.Redo(target));
        EXPECT_TRUE(DrawingImage(*other_) == after) << "the paste again";
        now = LiveEntities(*theirDoor);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(static_cast<VzDbBlockRef*>(now[1])->Block(), theirHandle);
    }
    ASSERT_TRUE(other_->undo.Undo(target));
    EXPECT_TRUE(DrawingImage(*other_) == before);
    EXPECT_FALSE(other_->undo.Undo(target));

    // A new step drops the undone paste and the copied definitions it held; the drawing stays as it was.
    other_->undo.BeginGroup();
    target->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    other_->undo.EndGroup();
    EXPECT_FALSE(other_->undo.Redo(target));
    EXPECT_EQ(BlockState(*theirDoor), doorBefore);
    EXPECT_EQ(BlockState(*theirHandle), handleBefore);

    // Pasted again and left done: the drawing goes with the old definitions its undo list holds.
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    EXPECT_EQ(LiveEntities(*theirDoor).size(), 2u);
    view_->SetBlock(ms_, false);
    other_.reset();
}

// The block a paste goes into is never emptied by a nested block of its own name, and keeps its own base
// point, units and record part (a copy into a block would otherwise give it those of the copied block).
TEST_F(ClipboardTest, TheTargetBlockKeepsItsContentsAndRecord) {
    FillSource();
    VzDbBlock* door = drawing_->Blocks().FindBlock(u"Porte");
    ms_->basePoint = CGePoint{7, 8};
    ms_->SetDescription(u"source");
    VzDbBlockRef* ref = ms_->AddBlockRef(door, CGePoint{60, 10}, 1, 1, 0);
    Select({ref});
    Run(kCopy);

    // The other drawing's block "Poignee" is shown (as in the block editor) and the copied "Porte" nests a
    // reference to "Poignee".
    VzDbBlock* theirHandle = other_->Blocks().FindOrAdd(u"Poignee", nullptr);
    theirHandle->AddCircle(CGePoint{0, 0}, 1);
    theirHandle->AddCircle(CGePoint{0, 0}, 2);
    theirHandle->basePoint = CGePoint{1, 2};
    theirHandle->SetDescription(u"mine");
    theirHandle->extraInts[0] = 42;
    const uint32_t flagsBefore = theirHandle->flags;
    view_->SetBlock(theirHandle, false);
    // The pasted "Porte" is made, with its own reference to "Poignee"; a reference to it inside "Poignee"
    // would make "Poignee" draw itself without end: it is refused, and nothing is pasted.
    EXPECT_FALSE(view_->PasteFromClipboard(nullptr) && !Selected(*theirHandle).empty());
    std::vector<VzDbEntity*> now = LiveEntities(*theirHandle);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->type, kEntTypeCircle);
    EXPECT_EQ(now[1]->type, kEntTypeCircle);
    EXPECT_EQ(P(theirHandle->basePoint), XY(1, 2));
    EXPECT_EQ(theirHandle->GetDescription(), u"mine");
    EXPECT_EQ(theirHandle->extraInts[0], 42);
    EXPECT_EQ(theirHandle->flags, flagsBefore);
    VzDbBlock* theirDoor = other_->Blocks().FindBlock(u"Porte");
    ASSERT_NE(theirDoor, nullptr);
    now = LiveEntities(*theirDoor);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->type, kEntTypeLine);
    ASSERT_EQ(now[1]->type, kEntTypeBlockRef);
    EXPECT_EQ(static_cast<VzDbBlockRef*>(now[1])->Block(), theirHandle);
    EXPECT_TRUE(theirHandle->CanReferenceBlock(theirHandle) == false);

    // Pasted into model space instead, the reference is taken; model space keeps its own record.
    VzDbBlock* target = ShowOther();
    target->basePoint = CGePoint{3, 4};
    target->SetDescription(u"plan");
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    ASSERT_EQ(LiveEntities(*target).size(), 1u);
    EXPECT_EQ(static_cast<VzDbBlockRef*>(LiveEntities(*target)[0])->Block(), theirDoor);
    EXPECT_EQ(P(target->basePoint), XY(3, 4));
    EXPECT_EQ(target->GetDescription(), u"plan");
    EXPECT_NE(target->flags & kVzBlockHasRefs, 0u);
}

// ---------------------------------------------------------------- cut, paste command, undo

TEST_F(ClipboardTest, CutErasesAsOneUndoStepAndThePasteCommandPlacesTheCornerOnThePoint) {
    const std::vector<VzDbEntity*> three = FillSource();
    const std::vector<std::string> before = BlockState(*ms_);
    Select(three);
    drawing_->undo.Clear();
    Run(kCut);
    for (const VzDbEntity* e : three)
        EXPECT_TRUE(e->IsErased());
    EXPECT_TRUE(Selected(*ms_).empty());
    EXPECT_EQ(UndoSteps(*drawing_, ms_), 1);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(BlockState(*ms_), before);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));

    // The paste command: a typed point, then a clicked one; each paste is one undo step.
    VzDbBlock* target = ShowOther();
    other_->undo.Clear();
    const std::vector<std::string> empty = BlockState(*target);
    std::u16string prompt;
    EXPECT_TRUE(RunCommand(kPaste, [&] {
        prompt = view_->CommandPrompt();
        MoveTo(30, 30);
        SaveScreenshot(host_, "clipboard_paste_prompt");
        Type(u"100,50");
    }));
    EXPECT_EQ(prompt, u" Paste from clipboard ");
    std::vector<VzDbEntity*> pasted = LiveEntities(*target);
    ASSERT_EQ(pasted.size(), 3u);
    CGeLine box;
    ASSERT_TRUE(target->GetSelExtents(box));
    EXPECT_NEAR(box.x1, 100.0, 1e-9);
    EXPECT_NEAR(box.y1, 50.0, 1e-9);
    EXPECT_NEAR(box.x2, 125.0, 1e-9);
    EXPECT_NEAR(box.y2, 70.0, 1e-9);
    const std::vector<std::string> afterFirst = BlockState(*target);

    EXPECT_TRUE(RunCommand(kPaste, [&] { Click(20, 30); }));
    pasted = LiveEntities(*target);
    ASSERT_EQ(pasted.size(), 6u);
    ASSERT_TRUE(target->GetSelExtents(box));
    EXPECT_NEAR(box.x1, 20.0, 1e-9);
    EXPECT_NEAR(box.y1, 30.0, 1e-9);
    EXPECT_EQ(Selected(*target).size(), 3u);
    const std::vector<std::string> afterSecond = BlockState(*target);
    SaveScreenshot(host_, "clipboard_pasted");

    // Two steps: undone, each gives back exactly the state before it; redone, the state after it.
    ASSERT_TRUE(other_->undo.Undo(target));
    std::vector<std::string> now = BlockState(*target);
    std::vector<std::string> expected = afterFirst;
    for (size_t i = 3; i < 6; ++i)
        expected.push_back("erased " + std::to_string(pasted[i]->key));
    EXPECT_EQ(now, expected);
    ASSERT_TRUE(other_->undo.Undo(target));
    EXPECT_EQ(LiveEntities(*target).size(), 0u);
    EXPECT_FALSE(other_->undo.Undo(target));
    ASSERT_TRUE(other_->undo.Redo(target));
    ASSERT_TRUE(other_->undo.Redo(target));
    EXPECT_EQ(BlockState(*target), afterSecond);
    (void)empty;
}

TEST_F(ClipboardTest, PasteCommandWithoutDataWarnsAndDoesNotRun) {
    std::u16string text;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&text](VzModal& m) -> intptr_t {
        text = m.text;
        EXPECT_NE(m.type & MB_ICONWARNING, 0u);
        return IDOK;
    });
    Run(kPaste);
    EXPECT_EQ(text, u"Clipboard does not contain Vizenta data");
    EXPECT_EQ(view_->RunningCommand(), nullptr);
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(ClipboardTest, PasteCommandPopupResumesOrExits) {
    const std::vector<VzDbEntity*> three = FillSource();
    Select(three);
    Run(kCopy);
    const size_t count = EntityCount();
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kPaste, [&] {
        AnswerPopup(2, &items);  // Resume
        RightClick(50, 50);
        AnswerPopup(1);  // Exit
        RightClick(50, 50);
    }));
    EXPECT_EQ(Ids(items), (std::vector<int>{2, -1, 1}));
    EXPECT_EQ(EntityCount(), count);
}

// ---------------------------------------------------------------- damaged data

// Drawing data cut short at every length, and random bytes: nothing is pasted and the target drawing keeps
// every byte it had.
TEST_F(ClipboardTest, DamagedDrawingDataPastesNothingAndLosesNothing) {
    VzDbLayer* walls = drawing_->Layers().Add(u"Murs", 0x0000FF, nullptr, -3);
    VzDbBlock* door = drawing_->Blocks().FindOrAdd(u"Porte", nullptr);
    door->AddLine(CGePoint{0, 0}, CGePoint{0, 9});
    ms_->AddLine(CGePoint{0, 0}, CGePoint{5, 5})->SetLayer(walls);
    ms_->AddBlockRef(door, CGePoint{3, 3}, 1, 1, 0);
    std::vector<uint8_t> data;
    Select({ms_->FirstEntity(), ms_->LastEntity()});
    ASSERT_TRUE(WriteSelectionClipboardData(*ms_, data));
    const size_t imageSize = data.size() - kClipboardDataTail;
    for (size_t i = imageSize; i < data.size(); ++i)
        ASSERT_EQ(data[i], 0);
    VzDbBlock* target = other_->ModelSpace();
    target->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    const std::vector<uint8_t> targetBefore = DrawingImage(*other_);
    const std::vector<std::string> stateBefore = BlockState(*target);
    std::vector<VzDbEntity*> pasted;
    size_t refused = 0;
    for (size_t cut = 0; cut < imageSize; ++cut) {
        const VzPasteResult r = PasteSelectionClipboardData(*target, data.data(), cut, nullptr, pasted);
        ASSERT_NE(r, VzPasteResult::kPasted) << "cut at " << cut;
        refused += r == VzPasteResult::kUnreadable;
        ASSERT_TRUE(pasted.empty());
        ASSERT_EQ(target->EntityCount(), 1u) << "cut at " << cut;
    }
    EXPECT_EQ(refused, imageSize);
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> noise(static_cast<size_t>(random() % 4000));
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(random());
        // Half of them start as a real image does, so that the reader goes further in.
        if (round % 2 == 0)
            std::copy(data.begin(), data.begin() + std::min<size_t>(64, noise.size()), noise.begin());
        ASSERT_EQ(PasteSelectionClipboardData(*target, noise.data(), noise.size(), nullptr, pasted),
                  VzPasteResult::kUnreadable);
    }
    EXPECT_EQ(BlockState(*target), stateBefore);
    EXPECT_EQ(DrawingImage(*other_), targetBefore);
    // The whole image (with or without its zero tail) pastes.
    EXPECT_EQ(PasteSelectionClipboardData(*target, data.data(), imageSize, nullptr, pasted), VzPasteResult::kPasted);
    EXPECT_EQ(pasted.size(), 2u);
}

// Through the view: damaged data shows the read failure, the paste command keeps waiting, nothing is added
// and no undo step is left.
TEST_F(ClipboardTest, DamagedDataThroughTheViewShowsTheReadFailure) {
    FillSource();
    Select({ms_->FirstEntity()});
    std::vector<uint8_t> data;
    ASSERT_TRUE(WriteSelectionClipboardData(*ms_, data));
    data.resize(data.size() / 2);
    ASSERT_TRUE(SetClipboardData({{DrawingFormat(), data}}));
    VzDbBlock* target = ShowOther();
    other_->undo.Clear();
    std::u16string text;
    EXPECT_FALSE(RunCommand(kPaste, [&] {
        VzTestResponder::Expect(VzModalKind::MessageBox, [&text](VzModal& m) -> intptr_t {
            text = m.text;
            EXPECT_NE(m.type & MB_ICONERROR, 0u);
            return IDOK;
        });
        Click(50, 50);
        EXPECT_NE(view_->RunningCommand(), nullptr);  // still waiting for a point
        ProcessPendingEvents();  // the view has the focus back after the box
        PumpWindowMessages(host_);
        Escape();
        EXPECT_EQ(view_->RunningCommand(), nullptr);
    }));
    EXPECT_EQ(text, u"Can't read data from clipboard");
    EXPECT_EQ(LiveEntities(*target).size(), 0u);
    EXPECT_EQ(UndoSteps(*other_, target), 0);
}

// ---------------------------------------------------------------- plain polylines

struct PolylineCase {
    const char* name;
    std::vector<std::vector<CGePoint>> items;
    size_t polylines;  // made by the paste
};

TEST_F(ClipboardTest, PolylineDataPastesOpenPolylinesOnTheCurrentLayer) {
    const std::vector<PolylineCase> cases = {
        {"none", {}, 0},
        {"two", {{{0, 0}, {10, 0}, {10, 5}}, {{1, 1}, {2, 3}}}, 2},
        {"one point is no polyline", {{{4, 4}}, {{0, 0}, {3, 4}}}, 1},
    };
    VzDbLayer* current = other_->Layers().Add(u"Calque courant", 0x00AA00, nullptr, -3);
    ASSERT_TRUE(other_->Layers().SetCurrent(current));
    VzDbBlock* target = ShowOther();
    for (const PolylineCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonList list;
        for (const auto& points : c.items)
            AddPointsPolygon(list, points.data(), points.size(), false, 7);
        if (c.items.size() == 2 && c.items[0].size() == 1)
            FirstPolygonItem(list)->AddVertex(c.items[0][0]);  // SetFromPoints leaves one point out
        ASSERT_TRUE(SetClipboardData({{PolylinesFormat(), PolygonListToClipboardData(list)}}));
        ASSERT_TRUE(view_->ClipboardHasData());
        const size_t before = LiveEntities(*target).size();
        other_->undo.Clear();
        ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
        const std::vector<VzDbEntity*> all = LiveEntities(*target);
        ASSERT_EQ(all.size(), before + c.polylines);
        std::vector<VzDbEntity*> added(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(Selected(*target), added);
        size_t k = 0;
        for (const auto& points : c.items) {
            if (points.size() < 2)
                continue;
            ASSERT_EQ(added[k]->type, kEntTypePolyline);
            const auto* pl = static_cast<const VzDbPolyline*>(added[k++]);
            EXPECT_FALSE(pl->IsClosed());
            EXPECT_EQ(pl->GetLayer(), current);
            std::vector<CGePoint> got;
            for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
                got.push_back(v->Point());
            EXPECT_EQ(Ps(got), Ps(points));
        }
        EXPECT_EQ(UndoSteps(*other_, target), c.polylines ? 1 : 0);
    }
}

TEST_F(ClipboardTest, DamagedPolylineDataIsRefusedAndDrawingDataWinsOverPolylines) {
    PolygonList list;
    const std::vector<CGePoint> points{{0, 0}, {5, 5}, {9, 0}};
    AddPointsPolygon(list, points.data(), points.size(), false, 0);
    std::vector<uint8_t> plines = PolygonListToClipboardData(list);
    // The vertex count claims far more points than the data holds.
    std::vector<uint8_t> damaged = plines;
    damaged[64 + 8] = 0xFF;
    damaged[64 + 9] = 0xFF;
    ASSERT_TRUE(SetClipboardData({{PolylinesFormat(), damaged}}));
    VzDbBlock* target = ShowOther();
    std::u16string text;
    AnswerMessage(IDOK, &text);
    EXPECT_FALSE(view_->PasteFromClipboard(nullptr));
    EXPECT_EQ(text, u"Can't read data from clipboard");
    EXPECT_EQ(LiveEntities(*target).size(), 0u);

    // Both formats: the drawing data is taken.
    view_->SetBlock(ms_, false);
    const std::vector<VzDbEntity*> three = FillSource();
    Select(three);
    std::vector<uint8_t> drawingData;
    ASSERT_TRUE(WriteSelectionClipboardData(*ms_, drawingData));
    ASSERT_TRUE(SetClipboardData({{PolylinesFormat(), plines}, {DrawingFormat(), drawingData}}));
    ShowOther();
    ASSERT_TRUE(view_->PasteFromClipboard(nullptr));
    const std::vector<VzDbEntity*> pasted = LiveEntities(*target);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[0]->type, kEntTypeLine);
}

// The clip rectangle's polylines: the lines of model space cut by the selected rectangle, as the clipboard's
// polyline data; the selection is cleared afterwards.
TEST_F(ClipboardTest, ClipRectangleCopiesTheGeometryInsideItAsPolylines) {
    ms_->AddLine(CGePoint{0, 10}, CGePoint{100, 10});    // crosses the rectangle: x 20..60 kept
    ms_->AddLine(CGePoint{30, 15}, CGePoint{40, 18});    // inside
    ms_->AddLine(CGePoint{0, 50}, CGePoint{100, 50});    // outside
    VzDbClipRect* clip = ms_->NewClipRect();
    ASSERT_NE(clip, nullptr);
    clip->SetRect(CGePoint{40, 12.5}, 40, 15, 0);  // (20, 5)-(60, 20)
    clip->Update();
    ASSERT_TRUE(ms_->SelectEntity(clip, true));
    Run(kClipPolylines);
    EXPECT_TRUE(Selected(*ms_).empty());
    std::vector<uint8_t> data;
    ASSERT_TRUE(GetClipboardData(PolylinesFormat(), data));
    PolygonList got;
    ASSERT_TRUE(PolygonListFromClipboardData(got, data.data(), data.size()));
    std::vector<std::vector<CGePoint>> pieces;
    for (const CItemPline* item = FirstPolygonItem(got); item; item = NextPolygonItem(item)) {
        std::vector<CGePoint> p;
        for (const CGeVertex* v = item->First(); v; v = v->Next())
            p.push_back(v->Point());
        pieces.push_back(p);
    }
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 2u);
    EXPECT_NEAR(pieces[0][0].x, 20.0, 1e-9);
    EXPECT_NEAR(pieces[0][1].x, 60.0, 1e-9);
    EXPECT_NEAR(pieces[0][0].y, 10.0, 1e-9);
    EXPECT_EQ(Ps(pieces[1]), (std::vector<XY>{{30, 15}, {40, 18}}));

    // Without a selected rectangle nothing is copied.
    EmptyClipboard();
    Run(kClipPolylines);
    EXPECT_FALSE(view_->ClipboardHasData());
}

// ---------------------------------------------------------------- another process

// Runs this test program again, only `test`, with `variable`=`value` in its environment, while this process
// keeps answering the clipboard's requests; the child's exit status, -1 when it did not run or end in time.
int RunChildServingTheClipboard(const char* test, const char* variable, const std::string& value) {
    const pid_t pid = SpawnTestChild(test, variable, value);
    if (pid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool UnderAnXServer() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    return platform && std::string(platform) == "xcb" && display && *display;
}

TEST_F(ClipboardTest, CopiedInOneProcessPastedInAnother) {
    if (!UnderAnXServer())
        GTEST_SKIP() << "the clipboard is shared between processes only under an X server (ctest runs this "
                        "test under xvfb-run with QT_QPA_PLATFORM=xcb)";
    FillSource();
    VzDbTextStyle* title = drawing_->TextStyles().Add(u"Titre", u"Arial", true);
    VzDbText* text = ms_->AddText(u"Façade", CGePoint{50, 50}, 2.5, 0);
    text->SetStyle(title);
    VzDbBlockRef* ref = ms_->AddBlockRef(drawing_->Blocks().FindBlock(u"Porte"), CGePoint{60, 10}, 1, 1, 0);
    ref->SetLayer(drawing_->Layers().FindLayer(u"Murs"));
    Select({text, ref});
    Run(kCopy);
    ASSERT_TRUE(view_->ClipboardHasData());

    const fs::path file = fs::temp_directory_path() / ("vz_clipboard_peer_" + std::to_string(getpid()) + ".vzd");
    fs::remove(file);
    ASSERT_EQ(RunChildServingTheClipboard("ClipboardTest.PasteOfTheOtherProcess", kPeerVariable, file.string()), 0);

    VzDrawing pastedDrawing;
    ASSERT_TRUE(pastedDrawing.LoadFile(FromUtf8(file.string()), nullptr, nullptr, false));
    fs::remove(file);
    const std::vector<VzDbEntity*> pasted = LiveEntities(*pastedDrawing.ModelSpace());
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_EQ(pasted[0]->type, kEntTypeText);
    EXPECT_EQ(static_cast<const VzDbText*>(pasted[0])->Text(), u"Façade");
    EXPECT_EQ(static_cast<const VzDbText*>(pasted[0])->Style()->GetName(), u"Titre");
    ASSERT_EQ(pasted[1]->type, kEntTypeBlockRef);
    EXPECT_EQ(pasted[1]->GetLayer()->GetName(), u"Murs");
    EXPECT_EQ(pasted[1]->GetLayer()->color, 0x0000FFu);
    const VzDbBlock* door = static_cast<const VzDbBlockRef*>(pasted[1])->Block();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetName(), u"Porte");
    EXPECT_EQ(LiveEntities(*door).size(), 2u);
    // The paste point (100, 60) is the lower-left corner of what was pasted.
    CGeLine box = pasted[0]->extents;
    for (const VzDbEntity* e : pasted)
        box = CGeLine{std::min(box.x1, e->extents.x1), std::min(box.y1, e->extents.y1),
                      std::max(box.x2, e->extents.x2), std::max(box.y2, e->extents.y2)};
    EXPECT_NEAR(box.x1, 100.0, 1e-6);
    EXPECT_NEAR(box.y1, 60.0, 1e-6);
}

// The other process of the test above: pastes what the clipboard holds at (100, 60) into a drawing of its
// own and saves it where the test asks. Skipped when the test program runs on its own.
TEST_F(ClipboardTest, PasteOfTheOtherProcess) {
    const char* file = std::getenv(kPeerVariable);
    if (!file)
        GTEST_SKIP() << "runs as the other process of CopiedInOneProcessPastedInAnother";
    ASSERT_TRUE(view_->ClipboardHasData());
    const VzDPoint at{100, 60};
    ASSERT_TRUE(view_->PasteFromClipboard(&at));
    ASSERT_TRUE(drawing_->SaveFile(FromUtf8(file), nullptr, 0, nullptr, nullptr));
}

}  // namespace clipboard_commands_test
