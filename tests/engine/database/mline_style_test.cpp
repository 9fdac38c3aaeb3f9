/*
 * Exercises multiline styles and their table inside a real drawing, from naming and line editing
 * to snapshots, the file record and copies between drawings. Each test gets a fresh drawing reset
 * to its defaults, and most add a style, change it and read its fields straight back. Offset edits
 * and added lines leave the style marked as changed until SortLines puts the lines in descending
 * order and refreshes the cached extremes. Property tests hand values over through one exchange
 * object, so the slot must be filled before PutProp and read right after GetProp.
 */
#include <gtest/gtest.h>

#include <memory>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "foundation/object_id.h"
#include "tables_fixture.h"

namespace {

class MlineStyleTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }

    VzDbMlineStyleTable& Styles() { return drawing->MlineStyles(); }
    // Values stay in the exchange between calls, so a test must set the slot that matches the kind
    // it passes, or PutProp would see what an earlier call left there.
    VzPropExchange& X() { return EnginePropExchange(); }
    VzDbLinetype* Continuous() { return drawing->Linetypes().FindContinuous(); }

    // The offsets of the lines in use, in order.
    static std::vector<double> Offsets(const VzDbMlineStyle& s) {
        std::vector<double> out;
        for (int32_t i = 0; i < s.LineCount(); ++i)
            out.push_back(s.LineAt(i)->offset);
        return out;
    }

    // Freed with the fixture object, which gtest destroys after TearDown, so style pointers taken
    // from the drawing's own table stay usable through the whole test body.
    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(MlineStyleTest, AddingNamesStylesAndTheirTwoLines) {
    VzDbMlineStyle* standard = Styles().FindStandard();
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsDefault());
    EXPECT_EQ(Styles().GetCurrent(), standard);

    // Takes number 2 in lower case before any automatic name is made. The unnamed styles below
    // then become Style1 and Style3, because the search for a free name ignores case.
    ASSERT_NE(Styles().Add(u"style2"), nullptr);
    // nextId is the last key handed out, not the next free one, so the style added next must get
    // before + 1.
    const uint64_t before = drawing->nextId;
    VzDbMlineStyle* one = Styles().Add(u"");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetName(), u"Style1");
    EXPECT_EQ(one->key, before + 1);
    VzDbMlineStyle* three = Styles().Add(u"");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetName(), u"Style3");
    EXPECT_EQ(Styles().GetCurrent(), standard);  // only the first style becomes current
    // Names are compared without regard to case, so this clashes with the drawing's own Standard
    // style and nothing is added.
    EXPECT_EQ(Styles().Add(u"standard"), nullptr);

    // A new style comes with two lines already in descending order and its extremes filled in, so
    // it starts unchanged and needs no SortLines.
    EXPECT_EQ(Offsets(*one), (std::vector<double>{1.0, -1.0}));
    EXPECT_EQ(one->minOffset, -1.0);
    EXPECT_EQ(one->maxOffset, 1.0);
    EXPECT_EQ(one->currentLine, 0);
    EXPECT_EQ(one->changed, 0);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(one->GetLineColor(i), 0x80000100u);
        EXPECT_EQ(one->GetLineLinetype(i), Continuous());
    }
    EXPECT_FALSE(one->IsDefault());

    // A name is cut to 255 characters before it is compared.
    const std::u16string longName = std::u16string(255, u'n');
    ASSERT_NE(Styles().Add(longName), nullptr);
    // The 259 characters are cut to the same 255 as the name just added, so this counts as a
    // duplicate.
    EXPECT_EQ(Styles().Add(longName + u"tail"), nullptr);

    // A table built directly has no Standard style, unlike the drawing's own, so the first Add
    // also decides which style is current.
    VzDbMlineStyleTable empty(drawing.get());
    VzDbMlineStyle* first = empty.Add(u"First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(empty.GetCurrent(), first);
}

TEST_F(MlineStyleTest, Renaming) {
    VzDbMlineStyle* style = Styles().Add(u"Wall");
    // Even the style's own present name counts as taken, so renaming to it returns false.
    EXPECT_FALSE(Styles().Rename(style, u"Wall"));
    EXPECT_FALSE(Styles().Rename(style, u"STANDARD"));
    // An empty name means "keep the old one": the call reports success and the name stays Wall.
    EXPECT_TRUE(Styles().Rename(style, u""));
    EXPECT_EQ(style->GetName(), u"Wall");
    EXPECT_TRUE(Styles().Rename(style, u"Fence"));
    EXPECT_EQ(style->GetName(), u"Fence");
    // The default style keeps its name; Rename refuses it even though Other is free.
    EXPECT_FALSE(Styles().Rename(Styles().FindStandard(), u"Other"));
    X().SetText(u"Hedge");
    EXPECT_TRUE(style->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EXPECT_EQ(style->GetName(), u"Hedge");
    X().SetText(u"hedge");
    // Takes the name from the exchange text rather than from an argument, and ignores case:
    // "hedge" finds Hedge.
    EXPECT_TRUE(Styles().SetCurrentByName());
    EXPECT_EQ(Styles().GetCurrent(), style);
    EXPECT_TRUE(Styles().SetCurrentById(Styles().FindStandard()->key));
    EXPECT_FALSE(Styles().SetCurrentById(0xFFFFFF));
}

TEST_F(MlineStyleTest, LinesSortAddAndDelete) {
    VzDbMlineStyle* style = Styles().Add(u"S");
    ASSERT_TRUE(style->DeleteLine(100));  // back to +1, -1
    ASSERT_TRUE(style->SetLineOffset(0, 0.5));
    ASSERT_TRUE(style->SetLineOffset(1, -0.5));
    // The new line is appended, giving 0.5, -0.5, 0.0, and the order stays that way until
    // SortLines runs.
    ASSERT_TRUE(style->AddLine(0.0));
    EXPECT_EQ(style->changed, 1);
    // Returns the number of lines, and also recomputes minOffset and maxOffset and clears the
    // changed mark.
    EXPECT_EQ(style->SortLines(), 3);
    EXPECT_EQ(Offsets(*style), (std::vector<double>{0.5, 0.0, -0.5}));
    EXPECT_EQ(style->minOffset, -0.5);
    EXPECT_EQ(style->maxOffset, 0.5);
    EXPECT_EQ(style->changed, 0);

    // Line indexes: below the count, none up to 99, the current line from 100.
    double offset = 9;
    uint32_t color = 9;
    EXPECT_FALSE(style->GetLine(50, offset, color));
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(color, 0u);
    EXPECT_FALSE(style->GetLine(-1, offset, color));
    style->currentLine = 2;
    // Any index from 100 up stands for currentLine, here 2, which is the line at -0.5 after
    // sorting.
    ASSERT_TRUE(style->GetLine(120, offset, color));
    EXPECT_EQ(offset, -0.5);
    EXPECT_EQ(style->GetLineColor(50), 0x80000000u);
    EXPECT_EQ(style->GetLineLinetype(50), nullptr);

    // Three lines exist already, so the loop adds 13 more (3 to 15) and fills the style to its
    // limit of 16.
    for (int i = 3; i < VzDbMlineStyle::kMaxLines; ++i)
        ASSERT_TRUE(style->AddLine(i));
    EXPECT_FALSE(style->AddLine(17));  // a seventeenth line
    EXPECT_EQ(style->LineCount(), 16);

    while (style->LineCount() > 2)
        ASSERT_TRUE(style->DeleteLine(0));
    EXPECT_FALSE(style->DeleteLine(0));  // a style keeps two lines
    style->currentLine = 1;
    // Index 100 succeeds where index 0 was just refused: on a style with two lines it puts back
    // the default pair instead of removing one, and moves currentLine from 1 to 0.
    EXPECT_TRUE(style->DeleteLine(100));
    EXPECT_EQ(style->currentLine, 0);
    EXPECT_EQ(Offsets(*style), (std::vector<double>{1.0, -1.0}));
    EXPECT_EQ(style->GetLineLinetype(0), Continuous());

    // Lines only take linetypes of their own drawing.
    VzDrawing other;
    other.ResetToDefaults();
    // The linetype has the right name but belongs to another drawing. Membership is what counts,
    // so both adding a line with it and assigning it to an existing line fail.
    EXPECT_FALSE(style->AddLine(3.0, 0x80000001, other.Linetypes().FindContinuous()));
    EXPECT_FALSE(style->SetLineLinetype(0, other.Linetypes().FindContinuous()));
}

TEST_F(MlineStyleTest, CurrentLineProperties) {
    VzDbMlineStyle* style = Styles().Add(u"S");
    ASSERT_TRUE(style->AddLine(0.0, 0x80000003));
    // Sorting moves the coloured line from the end to index 1, the index that is made current
    // next.
    style->SortLines();  // 1, 0, -1
    X().intValue = 1;
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_ILINE, kVzPropInt));
    X().doubleValue = 0.25;
    // Changes the current line in place and marks the style as changed. The lines are not sorted
    // again here, so index 1 still names the same line.
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_OFFSET, kVzPropDouble));
    EXPECT_EQ(style->LineAt(1)->offset, 0.25);
    EXPECT_EQ(style->changed, 1);
    ASSERT_TRUE(style->GetProp(VZ_PROP_MLSTYLE_COLOR));
    EXPECT_EQ(X().text, u"3");
    X().intValue = 9;
    EXPECT_FALSE(style->PutProp(VZ_PROP_MLSTYLE_ILINE, kVzPropInt));
    EXPECT_EQ(style->currentLine, 0);

    // Red goes in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E and become 0x1E140A.
    X().SetText(u"10,20,30");
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_COLOR, kVzPropText));
    EXPECT_EQ(style->LineAt(0)->color, 0x1E140Au);
    // Text that cannot be read as a colour is not refused; the call succeeds and stores
    // 0x80000007.
    X().SetText(u"no colour");
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_COLOR, kVzPropText));
    EXPECT_EQ(style->LineAt(0)->color, 0x80000007u);

    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    ASSERT_NE(dashed, nullptr);
    X().handle = dashed;
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_LTYPE, kVzPropHandle));
    EXPECT_EQ(style->LineAt(0)->linetype, dashed);
    EXPECT_FALSE(drawing->Linetypes().Delete(dashed));  // in use by the style
    // Handles carry no type of their own, so PutProp has to check that the record is a linetype.
    // After the refusal the line still has the dashed one, and GetProp replaces the style pointer
    // left in the exchange.
    X().handle = style;  // not a linetype
    EXPECT_FALSE(style->PutProp(VZ_PROP_MLSTYLE_LTYPE, kVzPropHandle));
    ASSERT_TRUE(style->GetProp(VZ_PROP_MLSTYLE_LTYPE));
    EXPECT_EQ(X().handle, dashed);

    X().boolValue = true;
    ASSERT_TRUE(style->PutProp(VZ_PROP_MLSTYLE_ENDARC, kVzPropBool));
    EXPECT_EQ(style->flags & 0x400u, 0x400u);
    ASSERT_TRUE(style->GetProp(VZ_PROP_MLSTYLE_NLINES));
    EXPECT_EQ(X().intValue, 3);
    // The line count and the default mark cannot be written through properties. The count changes
    // through AddLine and DeleteLine instead.
    EXPECT_FALSE(style->PutProp(VZ_PROP_MLSTYLE_NLINES, kVzPropInt));
    EXPECT_FALSE(style->PutProp(VZ_PROP_MLSTYLE_DEFAULT, kVzPropBool));
    EXPECT_FALSE(style->GetProp(4292));

    // Without lines the current-line properties answer nothing.
    VzDbMlineStyle* blank = Styles().NewRecord();
    ASSERT_TRUE(blank->GetProp(VZ_PROP_MLSTYLE_COLOR));
    EXPECT_EQ(X().text, u"ByBlock");
    X().doubleValue = 1;
    EXPECT_FALSE(blank->PutProp(VZ_PROP_MLSTYLE_OFFSET, kVzPropDouble));
    X().SetText(u"1");
    EXPECT_FALSE(blank->PutProp(VZ_PROP_MLSTYLE_COLOR, kVzPropText));
}

TEST_F(MlineStyleTest, NamedStandardInLowerCaseIsTheDefault) {
    VzDbMlineStyleTable table(drawing.get());
    VzDbMlineStyle* style = table.Add(u"standard");
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->IsDefault());
    EXPECT_EQ(table.FindStandard(), style);
    // SetName changes the name without the checks Rename makes. The default mark was set when the
    // style was added and does not follow the name afterwards.
    style->SetName(u"Other");
    EXPECT_TRUE(style->IsDefault());
}

TEST_F(MlineStyleTest, SavedStateUndoesTheDialogsEdits) {
    VzDbMlineStyle* style = Styles().Add(u"Wall");
    // Takes a snapshot of the styles present now. The one added next has none, so RestoreState
    // leaves it in the table with its name.
    Styles().SaveState(true);
    VzDbMlineStyle* added = Styles().Add(u"New");
    ASSERT_TRUE(style->AddLine(0.3));
    ASSERT_TRUE(style->SetLineOffset(0, 7.0));
    style->SortLines();
    style->SetName(u"Renamed");
    style->flags |= kVzMlineStyleJoints;
    // Brings back the name, lines, extremes and flags together, then drops the snapshot, so a
    // second undo needs a new SaveState(true).
    Styles().RestoreState();
    EXPECT_EQ(style->GetName(), u"Wall");
    EXPECT_EQ(Offsets(*style), (std::vector<double>{1.0, -1.0}));
    EXPECT_EQ(style->maxOffset, 1.0);
    EXPECT_EQ(style->flags & kVzMlineStyleJoints, 0u);
    EXPECT_FALSE(style->HasStyleSnapshot());
    EXPECT_EQ(added->GetName(), u"New");

    // A saved copy keeps the linetypes it names alive.
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    ASSERT_TRUE(style->SetLineLinetype(0, dashed));
    Styles().SaveState(true);
    ASSERT_TRUE(style->SetLineLinetype(0, Continuous()));
    // No line of the style uses the dashed linetype any more; the snapshot alone still holds it,
    // and that is enough to block the deletion.
    EXPECT_FALSE(drawing->Linetypes().Delete(dashed));
    Styles().RestoreState();
    EXPECT_EQ(style->GetLineLinetype(0), dashed);
    Styles().SaveState(true);
    Styles().SaveState(false);  // dropped
    // With the snapshot dropped, this line was the last user of the dashed linetype, so deleting
    // it now succeeds.
    ASSERT_TRUE(style->SetLineLinetype(0, Continuous()));
    EXPECT_TRUE(drawing->Linetypes().Delete(dashed));
}

TEST_F(MlineStyleTest, FileRecordReadsBack) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    VzDbMlineStyle* style = Styles().Add(u"Road");
    // Appended behind 1.0 and -1.0, so the record is written unsorted. In the copy this line sits
    // at index 1, which is where the dashed linetype is looked for.
    ASSERT_TRUE(style->AddLine(0.0, 0x00FF00, dashed));
    ASSERT_TRUE(style->SetLineColor(0, 0x80000001));
    style->color = 0x123456;
    style->values = {1.5, -2.5};
    style->flags |= kVzMlineStyleStartArc;
    MemoryImage image;
    ASSERT_TRUE(style->Save(image.writer));
    image.Finish();

    // Load does not apply the table's name rules: the copy takes the name Road while the original
    // still has it.
    VzDbMlineStyle* copy = Styles().NewRecord();
    ASSERT_TRUE(copy->Load(*image.Reader()));
    EXPECT_EQ(copy->GetName(), u"Road");
    EXPECT_EQ(copy->color, 0x123456u);
    EXPECT_EQ(copy->values[1], -2.5);
    EXPECT_EQ(copy->flags, style->flags);
    EXPECT_EQ(Offsets(*copy), (std::vector<double>{1.0, 0.0, -1.0}));  // sorted on reading
    EXPECT_EQ(copy->LineAt(0)->color, 0x80000001u);
    EXPECT_EQ(copy->LineAt(1)->linetype, dashed);
    EXPECT_EQ(copy->LineAt(2)->linetype, Continuous());

    // Tries each shorter length, from an empty image to one byte missing, with a new style each
    // time so that nothing from an earlier attempt can help.
    for (size_t n = 0; n < image.bytes.size(); ++n) {
        VzDbMlineStyle probe(drawing.get());
        EXPECT_FALSE(probe.Load(*image.Reader(0, n))) << n;
    }
}

TEST_F(MlineStyleTest, DamagedRecords) {
    VzDbMlineStyle* style = Styles().Add(u"S");
    // A linetype id that the drawing does not hold: "Continuous" stands in.
    {
        // Writes the record by hand in the order Load reads it: common part, colour, two doubles,
        // a line count in one byte, then colour, linetype id and offset for each line.
        MemoryImage image;
        style->SaveCommon(image.writer);
        WriteColor(image.writer, 0x80000100);
        PutValue<double>(image.writer, 0.0);
        PutValue<double>(image.writer, 0.0);
        PutValue<uint8_t>(image.writer, 1);
        WriteColor(image.writer, 0x80000002);
        WriteObjectId(0xABCDEF, image.writer);
        PutValue<double>(image.writer, 2.0);
        image.Finish();
        VzDbMlineStyle copy(drawing.get());
        ASSERT_TRUE(copy.Load(*image.Reader()));
        // A single line is accepted on reading, although DeleteLine never goes below two.
        ASSERT_EQ(copy.LineCount(), 1);
        EXPECT_EQ(copy.LineAt(0)->linetype, Continuous());
    }
    // More than 16 lines.
    {
        MemoryImage image;
        style->SaveCommon(image.writer);
        WriteColor(image.writer, 0x80000100);
        PutValue<double>(image.writer, 0.0);
        PutValue<double>(image.writer, 0.0);
        PutValue<uint8_t>(image.writer, 17);
        // All 17 lines are written out in full, so the failure comes from the count and not from
        // running out of data. No lines remain in the refused style.
        for (int i = 0; i < 17; ++i) {
            WriteColor(image.writer, 0);
            WriteObjectId(0, image.writer);
            PutValue<double>(image.writer, i);
        }
        image.Finish();
        VzDbMlineStyle copy(drawing.get());
        EXPECT_FALSE(copy.Load(*image.Reader()));
        EXPECT_EQ(copy.LineCount(), 0);
    }
}

TEST_F(MlineStyleTest, FindOrCopyMapsLinetypesByName) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLinetype* dots = other.Linetypes().Add(u"Dots", u"A,0,-1");
    VzDbMlineStyle* source = other.MlineStyles().Add(u"Fence");
    // This line is not sorted into place, and the copy keeps the source's order, so the Dots line
    // is found at index 2.
    ASSERT_TRUE(source->AddLine(0.5, 0x80000004, dots));
    source->flags |= kVzMlineStyleJoints;
    source->color = 0x80000005;

    VzDbMlineStyle* copy = Styles().FindOrCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), u"Fence");
    EXPECT_EQ(copy->LineCount(), 3);
    EXPECT_EQ(copy->color, 0x80000005u);
    EXPECT_TRUE(copy->flags & kVzMlineStyleJoints);
    for (int32_t i = 0; i < copy->LineCount(); ++i) {
        VzDbLinetype* lt = copy->GetLineLinetype(i);
        ASSERT_NE(lt, nullptr);
        // Each linetype must belong to the receiving drawing. A pointer into the source drawing
        // would dangle once that drawing is destroyed at the end of the test.
        EXPECT_TRUE(drawing->Linetypes().IsMember(lt));
    }
    EXPECT_EQ(copy->GetLineLinetype(2)->GetName(), u"Dots");
    // The second call finds the style made by the first and returns it, so repeated copying does
    // not pile up duplicates.
    EXPECT_EQ(Styles().FindOrCopy(source), copy);
    EXPECT_EQ(Styles().FindOrCopy(nullptr), nullptr);
}

}  // namespace
