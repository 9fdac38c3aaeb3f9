/*
 * Checks point styles, which combine a display mode and size with an optional block and an
 * optional text style. Both references are held as a pointer, a key and a flag bit that must
 * change together, and much of the code watches that they do. A style holding a block keeps it
 * from being removed, so several tests detach the block first and then show that removal works.
 * Records read from a file carry just the ids until ResolveRefs binds them, which has to wait
 * until the blocks and text styles exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/point_style.h"
#include "database/prop_exchange.h"
#include "database/text_style.h"
#include "tables_fixture.h"

namespace {

class PointStyleTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }

    VzDbPntStyleTable& Styles() { return drawing->PointStyles(); }
    VzPropExchange& X() { return EnginePropExchange(); }

    // Fills the text slot of the exchange and then calls PutProp. The result says whether the call
    // was accepted, which does not prove that a value was stored: ValueProperties shows
    // out-of-range numbers ignored with a true result.
    bool PutText(VzDbPntStyle* s, int32_t id, std::u16string_view text) {
        X().SetText(text);
        return s->PutProp(id, kVzPropText);
    }
    bool PutDouble(VzDbPntStyle* s, int32_t id, double value) {
        X().doubleValue = value;
        return s->PutProp(id, kVzPropDouble);
    }
    // The void pointer drops the record's type, so telling a block from a layer is left to
    // PutProp. A null handle detaches the reference.
    bool PutHandle(VzDbPntStyle* s, int32_t id, void* handle) {
        X().handle = handle;
        return s->PutProp(id, kVzPropHandle);
    }

    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(PointStyleTest, NewDrawingHasTheStandardStyle) {
    ASSERT_EQ(Styles().Count(), 1u);
    VzDbPntStyle* standard = Styles().FirstStyle();
    EXPECT_EQ(standard->GetName(), u"Standard");
    EXPECT_TRUE(standard->IsDefault());
    EXPECT_TRUE(standard->IsCurrent());
    VzDbTextStyle* text = drawing->TextStyles().FindDefaultStyle();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(standard->GetTextStyle(), text);
    // The key is kept beside the pointer because the file record stores ids, from which the
    // pointer is found again after loading.
    EXPECT_EQ(standard->textStyleId, text->key);
    EXPECT_EQ(standard->textHeight, text->height);
    EXPECT_TRUE(standard->flags & kVzPntStyleHasTextStyle);
    EXPECT_EQ(standard->GetBlock(), nullptr);
    EXPECT_EQ(standard->blockScale, 1.0);
    // Mode and size are taken from the drawing's point display settings when the style is made.
    EXPECT_EQ(standard->mode, drawing->units.pointDisplayMode);
    EXPECT_EQ(standard->size, drawing->units.pointDisplaySize);
    EXPECT_EQ(Styles().AddStandard(), nullptr);  // only on an empty table
}

TEST_F(PointStyleTest, AddingNamesAndRefusals) {
    VzDbPntStyleTable empty(drawing.get());
    // Nothing can be added to an empty table, with either call: the Standard style has to be there
    // first.
    EXPECT_EQ(empty.Add(u"A", nullptr, 1, nullptr, 1, 1), nullptr);
    EXPECT_EQ(empty.AddDefault(u"A", 3, 1), nullptr);

    // Add has no arguments for mode and size and copies them from these settings, so they are
    // changed first to make the copy visible.
    drawing->units.pointDisplayMode = 34;
    drawing->units.pointDisplaySize = 2.0;
    // The numbers are the block scale, the text height and the text width factor, each following
    // the record it belongs to. They are accepted even without a block or text style.
    VzDbPntStyle* first = Styles().Add(u"", nullptr, 2.0, nullptr, 3.0, 0.5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"Style1");
    EXPECT_EQ(first->mode, 34);
    EXPECT_EQ(first->size, 2.0);
    EXPECT_EQ(first->blockScale, 2.0);
    EXPECT_FALSE(first->IsCurrent());
    // nextId already counts the new style, so it equals the key that was just handed out.
    EXPECT_EQ(first->key, drawing->nextId);
    EXPECT_EQ(Styles().Add(u"style1", nullptr, 1, nullptr, 1, 1), nullptr);

    // Unlike Add, this takes mode and size as arguments and attaches the drawing's default text
    // style by itself.
    VzDbPntStyle* marker = Styles().AddDefault(u"Marker", 3, 0.0);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->size, -1.0);  // 0 is stored as -1
    EXPECT_EQ(marker->mode, 3);
    EXPECT_EQ(marker->GetTextStyle(), drawing->TextStyles().FindDefaultStyle());
    EXPECT_EQ(marker->textHeight, 2.5);

    // Records of another drawing are refused: the style could keep a pointer to a freed record.
    VzDrawing other;
    other.ResetToDefaults();
    // A valid block, but owned by the other drawing, so Add returns null and uses up no name or
    // number.
    VzDbBlock* foreign = other.Blocks().FindOrAdd(u"F", nullptr);
    EXPECT_EQ(Styles().Add(u"X", foreign, 1, nullptr, 1, 1), nullptr);
    EXPECT_EQ(Styles().Add(u"Y", nullptr, 1, other.TextStyles().FirstStyle(), 1, 1), nullptr);

    // Style1 .. Style99 taken: no unnamed style.
    for (int i = 2; i <= 99; ++i)
        ASSERT_NE(Styles().Add(u"", nullptr, 1, nullptr, 1, 1), nullptr);
    EXPECT_EQ(Styles().Add(u"", nullptr, 1, nullptr, 1, 1), nullptr);

    EXPECT_TRUE(Styles().Rename(first, u""));
    // Clashes with Marker because case is ignored, the same rule that refused style1 above.
    EXPECT_FALSE(Styles().Rename(first, u"MARKER"));
    EXPECT_FALSE(Styles().Rename(Styles().FirstStyle(), u"Other"));
    EXPECT_TRUE(Styles().Rename(first, u"Dots"));
    EXPECT_EQ(first->GetName(), u"Dots");
    EXPECT_FALSE(Styles().Delete(Styles().FirstStyle()));
    EXPECT_TRUE(Styles().Delete(first));
}

TEST_F(PointStyleTest, BlockProperty) {
    VzDbPntStyle* style = Styles().AddDefault(u"P", 0, 1.0);
    VzDbBlock* door = drawing->Blocks().FindOrAdd(u"Door", nullptr);
    ASSERT_NE(door, nullptr);

    // Reading succeeds without a block and answers with a null handle and empty text, so callers
    // must test the handle and not just the result.
    ASSERT_TRUE(style->GetProp(VZ_PROP_PSTYLE_BLOCK));
    EXPECT_EQ(X().handle, nullptr);
    EXPECT_EQ(X().text, u"");

    // The block is looked up by name without regard to case, and the pointer, key and flag are set
    // in one step.
    EXPECT_TRUE(PutText(style, VZ_PROP_PSTYLE_BLOCK, u"DOOR"));
    EXPECT_EQ(style->GetBlock(), door);
    EXPECT_EQ(style->blockId, door->key);
    EXPECT_TRUE(style->flags & kVzPntStyleHasBlock);
    ASSERT_TRUE(style->GetProp(VZ_PROP_PSTYLE_BLOCK));
    EXPECT_EQ(X().handle, door);
    // The answer is the block's own spelling, not the DOOR that was put in.
    EXPECT_EQ(X().text, u"Door");
    // The style keeps the block alive.
    EXPECT_FALSE(drawing->Blocks().Remove(door));

    // A failed put leaves the old block attached: neither an unknown name, a record of another
    // type, a foreign block nor a wrong value kind clears it.
    EXPECT_FALSE(PutText(style, VZ_PROP_PSTYLE_BLOCK, u"Window"));
    EXPECT_EQ(style->GetBlock(), door);
    VzDbLayer* layer = drawing->Layers().FirstLayer();
    EXPECT_FALSE(PutHandle(style, VZ_PROP_PSTYLE_BLOCK, layer));
    VzDrawing other;
    other.ResetToDefaults();
    // Right type and right name, but from another drawing, so the name does not help and the
    // handle is refused.
    EXPECT_FALSE(PutHandle(style, VZ_PROP_PSTYLE_BLOCK, other.Blocks().FindOrAdd(u"Door", nullptr)));
    X().doubleValue = 1.0;
    EXPECT_FALSE(style->PutProp(VZ_PROP_PSTYLE_BLOCK, kVzPropDouble));
    EXPECT_EQ(style->GetBlock(), door);

    // Empty text detaches the block and clears the pointer, key and flag together, which also
    // frees the block to be removed below.
    EXPECT_TRUE(PutText(style, VZ_PROP_PSTYLE_BLOCK, u""));
    EXPECT_EQ(style->GetBlock(), nullptr);
    EXPECT_EQ(style->blockId, 0u);
    EXPECT_FALSE(style->flags & kVzPntStyleHasBlock);
    EXPECT_TRUE(drawing->Blocks().Remove(door));

    VzDbBlock* window = drawing->Blocks().FindOrAdd(u"Window", nullptr);
    EXPECT_TRUE(PutHandle(style, VZ_PROP_PSTYLE_BLOCK, window));
    EXPECT_EQ(style->GetBlock(), window);
    EXPECT_TRUE(PutHandle(style, VZ_PROP_PSTYLE_BLOCK, nullptr));
    EXPECT_EQ(style->GetBlock(), nullptr);
}

TEST_F(PointStyleTest, ValueProperties) {
    VzDbPntStyle* style = Styles().AddDefault(u"P", 0, 1.0);
    // Zero is replaced by -1, the same rule AddDefault applies to its size argument.
    EXPECT_TRUE(PutDouble(style, VZ_PROP_PSTYLE_SIZE, 0.0));
    EXPECT_EQ(style->size, -1.0);
    // 0.05 is outside the accepted range while 10.0 is inside it. An ignored value still returns
    // true, so the field itself has to be checked.
    EXPECT_TRUE(PutDouble(style, VZ_PROP_PSTYLE_TWIDTH, 0.05));  // ignored
    EXPECT_EQ(style->textWidthFactor, 1.0);
    EXPECT_TRUE(PutDouble(style, VZ_PROP_PSTYLE_TWIDTH, 10.0));
    EXPECT_EQ(style->textWidthFactor, 10.0);
    EXPECT_TRUE(PutDouble(style, VZ_PROP_PSTYLE_BSCALE, -1.0));
    EXPECT_EQ(style->blockScale, 1.0);
    // Zero is a valid text height and is stored as given, unlike a zero size.
    EXPECT_TRUE(PutDouble(style, VZ_PROP_PSTYLE_THEIGHT, 0.0));
    EXPECT_EQ(style->textHeight, 0.0);
    X().intValue = 66;
    EXPECT_TRUE(style->PutProp(VZ_PROP_PSTYLE_MODE, kVzPropInt));
    EXPECT_EQ(style->mode, 66);
    X().boolValue = true;
    EXPECT_TRUE(style->PutProp(VZ_PROP_PSTYLE_FIXED, kVzPropBool));
    // The mask covers the two lowest flag bits: setting the fixed property turns on 0x2 and must
    // leave 0x1 clear.
    EXPECT_EQ(style->flags & 0x3u, 0x2u);
    ASSERT_TRUE(style->GetProp(VZ_PROP_PSTYLE_FIXED));
    EXPECT_TRUE(X().boolValue);
    ASSERT_TRUE(style->GetProp(VZ_PROP_PSTYLE_SNAP));
    EXPECT_FALSE(X().boolValue);

    EXPECT_TRUE(PutText(style, VZ_PROP_PSTYLE_TSTYLE, u""));
    EXPECT_EQ(style->GetTextStyle(), nullptr);
    // A label needs both a text style and a true argument; taking away either one hides it.
    EXPECT_FALSE(style->ShowsLabel(true));
    EXPECT_TRUE(PutText(style, VZ_PROP_PSTYLE_TSTYLE, u"standard"));
    EXPECT_TRUE(style->ShowsLabel(true));
    EXPECT_FALSE(style->ShowsLabel(false));

    // The default mark reads but is not written; names follow the table's rules.
    ASSERT_TRUE(style->GetProp(VZ_PROP_PSTYLE_DEFAULT));
    EXPECT_FALSE(X().boolValue);
    EXPECT_FALSE(style->PutProp(VZ_PROP_PSTYLE_DEFAULT, kVzPropBool));
    // Names put through the property obey the same rules as Rename: duplicates and the default
    // style are refused, and an empty name is accepted.
    EXPECT_FALSE(PutText(style, VZ_PROP_TREC_NAME, u"STANDARD"));
    EXPECT_TRUE(PutText(style, VZ_PROP_TREC_NAME, u""));
    EXPECT_TRUE(PutText(style, VZ_PROP_TREC_NAME, u"Q"));
    EXPECT_EQ(style->GetName(), u"Q");
    EXPECT_FALSE(PutText(Styles().FirstStyle(), VZ_PROP_TREC_NAME, u"R"));
    EXPECT_FALSE(style->GetProp(4275));
}

TEST_F(PointStyleTest, FileRecordReadsBackAndResolvesItsReferences) {
    VzDbBlock* door = drawing->Blocks().FindOrAdd(u"Door", nullptr);
    VzDbTextStyle* text = drawing->TextStyles().FindDefaultStyle();
    VzDbPntStyle* style = Styles().Add(u"Full", door, 2.5, text, 1.75, 0.8);
    ASSERT_NE(style, nullptr);
    style->SetMode(0x162);
    style->SetSize(-3.0);
    style->SetSnap(true);
    // The scale 4.0 and the two 9.0 values differ from the defaults on purpose. Without a block or
    // text style they are not saved, so the copy comes back with 1.0, 2.5 and 1.0.
    VzDbPntStyle* bare = Styles().Add(u"Bare", nullptr, 4.0, nullptr, 9.0, 9.0);

    MemoryImage image;
    ASSERT_TRUE(style->Save(image.writer));
    // The length of the first record alone, which bounds the cuts tried at the end of the test.
    const size_t fullSize = static_cast<size_t>(image.writer.count);
    ASSERT_TRUE(bare->Save(image.writer));
    image.Finish();

    // One reader serves both records, so the second Load works only if the first one stops exactly
    // where its record ends.
    auto reader = image.Reader();
    VzDbPntStyle* copy = Styles().NewRecord();
    ASSERT_TRUE(copy->Load(*reader));
    EXPECT_EQ(copy->GetName(), u"Full");
    // Load restores the saved key too, so the copy and the original share a key while both are in
    // the table.
    EXPECT_EQ(copy->key, style->key);
    EXPECT_EQ(copy->GetBlock(), nullptr);  // bound after all blocks and text styles are read
    // Looks up the loaded ids in the drawing and sets the pointers. Calling it before the blocks
    // are there would lose the block, as the end of this test shows.
    copy->ResolveRefs();
    EXPECT_EQ(copy->GetBlock(), door);
    EXPECT_EQ(copy->GetTextStyle(), text);
    EXPECT_EQ(copy->blockScale, 2.5);
    EXPECT_EQ(copy->textHeight, 1.75);
    EXPECT_EQ(copy->textWidthFactor, 0.8);
    EXPECT_EQ(copy->mode, 0x162);
    EXPECT_EQ(copy->size, -3.0);
    EXPECT_EQ(copy->flags, style->flags);

    VzDbPntStyle* copy2 = Styles().NewRecord();
    ASSERT_TRUE(copy2->Load(*reader));
    copy2->ResolveRefs();
    // Absent groups keep the values Load starts from.
    EXPECT_EQ(copy2->blockScale, 1.0);
    EXPECT_EQ(copy2->textHeight, 2.5);
    EXPECT_EQ(copy2->textWidthFactor, 1.0);
    EXPECT_EQ(copy2->GetBlock(), nullptr);
    EXPECT_EQ(copy2->GetTextStyle(), nullptr);

    // A block that the drawing no longer holds: the style loads without it.
    ASSERT_TRUE(copy->Load(*image.Reader()));
    ASSERT_TRUE(Styles().Remove(copy2));
    style->SetBlock(nullptr);
    ASSERT_TRUE(drawing->Blocks().Remove(door));
    // The copy still carries the id of the removed door. The lookup fails, so the id and flag are
    // cleared, while the text style is bound as usual.
    Styles().ResolveAllRefs();
    EXPECT_EQ(copy->GetBlock(), nullptr);
    EXPECT_EQ(copy->blockId, 0u);
    EXPECT_FALSE(copy->flags & kVzPntStyleHasBlock);
    EXPECT_EQ(copy->GetTextStyle(), text);

    // Every cut of the record fails without reading past its end.
    for (size_t n = 0; n < fullSize; ++n) {
        // A new style for each length, made outside the table, so a half-read record cannot
        // influence the next attempt or the drawing.
        VzDbPntStyle probe(drawing.get());
        EXPECT_FALSE(probe.Load(*image.Reader(0, n))) << n;
    }
}

TEST_F(PointStyleTest, FindOrCopyBringsBlockAndTextStyleAlong) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbBlock* mark = other.Blocks().FindOrAdd(u"Mark", nullptr);
    // One line in the block lets the entity count below prove that its contents were copied, not
    // just its name.
    mark->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    VzDbTextStyle* labels = other.TextStyles().Add(u"Labels", u"complex", false);
    VzDbPntStyle* source = other.PointStyles().Add(u"Survey", mark, 3.0, labels, 0.5, 2.0);
    ASSERT_NE(source, nullptr);
    // Mode and the fixed mark are not arguments of Add, so they are set separately to show that
    // they travel with the copy.
    source->SetMode(35);
    source->SetFixed(true);

    VzDbPntStyle* copy = Styles().FindOrCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), u"Survey");
    ASSERT_NE(copy->GetBlock(), nullptr);
    // The copy must refer to a block of the receiving drawing. The source drawing is local to this
    // test and is destroyed before the fixture's one.
    EXPECT_TRUE(drawing->Blocks().IsMember(copy->GetBlock()));
    EXPECT_EQ(copy->GetBlock()->GetName(), u"Mark");
    EXPECT_EQ(copy->GetBlock()->LiveEntityCount(), 1u);
    ASSERT_NE(copy->GetTextStyle(), nullptr);
    EXPECT_TRUE(drawing->TextStyles().IsMember(copy->GetTextStyle()));
    EXPECT_EQ(copy->GetTextStyle()->GetName(), u"Labels");
    EXPECT_EQ(copy->mode, 35);
    EXPECT_EQ(copy->blockScale, 3.0);
    EXPECT_EQ(copy->textHeight, 0.5);
    EXPECT_TRUE(copy->IsFixed());
    // Copying again returns the style already made, and a null source gives null instead of a new
    // style.
    EXPECT_EQ(Styles().FindOrCopy(source), copy);
    EXPECT_EQ(Styles().FindOrCopy(nullptr), nullptr);
}

}  // namespace
