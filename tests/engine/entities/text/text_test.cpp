// The single-line text: control codes of the display text, its file record, layout by alignment, extents,
// picking and copying.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "entities/text/text.h"

namespace undo_test {
namespace {

// Checks the single-line text from its control codes to its file record, layout, picking and
// transforms. Texts are made in the fixture's model block by one helper, which writes alignment
// and flags straight into the fields and then calls Update to work out the width, origin and
// extents. Tests that change layout fields later must call Update again before they read those
// results. Record tests write an entity to bytes, read them into a fresh one and compare the bytes
// written again. Boxes are compared exactly, while results of trigonometry and font widths get a
// small tolerance.
void ExpectBox(const CGeLine& b, double x1, double y1, double x2, double y2) {
    EXPECT_EQ(b.x1, x1);
    EXPECT_EQ(b.y1, y1);
    EXPECT_EQ(b.x2, x2);
    EXPECT_EQ(b.y2, y2);
}

class TextTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // A failed creation is recorded and null is returned, because the fatal assertions cannot be
    // used in a function that returns a value. Alignment and flags are set after creation, so the
    // Update here is what makes the origin agree with them.
    VzDbText* Text(std::u16string_view s, double x, double y, double h, uint8_t align = 0, uint8_t flags = 0) {
        VzDbText* t = model->AddText(s, CGePoint{x, y}, h, 0.0);
        EXPECT_NE(t, nullptr);
        if (t) {
            t->align = align;
            t->textFlags = flags;
            t->Update();
        }
        return t;
    }
};

TEST(TextCodes, ControlCodesExpandAndNeverReadPastTheText) {
    struct Case {
        std::u16string in, out;
    };
    // Three digits after the percent signs are a decimal character code: %%065BC gives character
    // 65, an A, and then the plain BC. Code 0 and codes above 255 stay as typed, and so does a
    // code that is cut short or has a wrong digit. The underline and overline switches vanish from
    // the result.
    const Case cases[] = {
        {u"20%%d", u"20\u00B0"},       {u"%%C8", u"\u22058"},        {u"%%p1", u"\u00B11"},
        {u"100%%%", u"100%"},          {u"%%065BC", u"ABC"},         {u"%%000x", u"%%000x"},
        {u"a%%ub%%Oc", u"abc"},        {u"\\U+00E9!", u"\u00E9"  u"!"}, {u"\\U+00E", u"\\U+00E"},
        {u"\\U+00G9", u"\\U+00G9"},    {u"%%", u"%%"},               {u"x%%d", u"x\u00B0"},
        {u"%%d", u"\u00B0"},           {u"ab%%", u"ab%%"},           {u"%%256", u"%%256"},
        // Double-byte characters of the East Asian code pages (bytes as Python's codecs give them).
        {u"\\M+18ABF", u"\u6F22"},     {u"\\M+3C7D1", u"\uD55C"},     {u"\\M+59D68", u"\u6F22"},
        {u"\\M+6BA7E!", u"\u6F22!"},   {u"\\M+18AB", u"\\M+18AB"},     {u"\\M+x8ABF", u"\\M+x8ABF"},
        {u"\\M+18AGF", u"\\M+18AGF"},
        // Half of a surrogate pair is no character.
        {u"\\U+D83D", u"\\U+D83D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VzDbText::ExpandControlCodes(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST_F(TextTest, SetTextDropsControlCharactersAndNeverSplitsAPairAtTheLimit) {
    VzDbText* t = Text(u"", 0, 0, 1);
    t->SetText(u"a\tb\r\nc");
    EXPECT_EQ(t->Text(), u"abc");
    // One unit below the limit plus a pair of two units is one unit too many. A plain cut would
    // keep the first half of the pair, so the whole pair has to go and the length stays at the
    // limit less one.
    std::u16string longText(VzDbText::kMaxChars - 1, u'x');
    longText += u"\U0001F600";  // the pair would straddle the limit
    t->SetText(longText);
    EXPECT_EQ(t->Text().size(), VzDbText::kMaxChars - 1);
    EXPECT_EQ(t->Text().back(), u'x');
}

TEST_F(TextTest, RecordRoundTripsAndCarriesAlignPointAndLabelOffsetsOnlyWhenUsed) {
    VzDbText* plain = Text(u"Door", 1, 2, 0.5);
    VzDbText* fit = Text(u"Door", 1, 2, 0.5, VzDbText::kAlignFit);
    fit->alignPoint = CGePoint{5, 2};
    // The negative height makes this a label, which is what brings the offsets into its record.
    VzDbText* label = Text(u"Door", 1, 2, -12);
    label->labelDx = -7, label->labelDy = 33;
    const WrittenRecord wp = WriteRecord(*plain), wf = WriteRecord(*fit), wl = WriteRecord(*label);
    const size_t plainSize = wp.bytes.size() - wp.baseSize;
    // A style id of 8 bytes, seven doubles, two single bytes, a character count of 2 bytes and
    // four characters of 2 bytes make 76. The alignment point adds two doubles, giving 92, and the
    // label offsets add 4 bytes, giving 80.
    EXPECT_EQ(plainSize, 8u + 7 * 8 + 1 + 1 + 2 + 4 * 2);
    EXPECT_EQ(wf.bytes.size() - wf.baseSize, plainSize + 16);
    EXPECT_EQ(wl.bytes.size() - wl.baseSize, plainSize + 4);
    for (VzDbText* source : {plain, fit, label}) {
        const WrittenRecord w = WriteRecord(*source);
        VzDbText copy(model);
        ASSERT_TRUE(ReadRecord(copy, w.bytes));
        // Comparing the bytes written again also covers the stored fields that have no check of
        // their own here.
        EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
        EXPECT_EQ(copy.Text(), u"Door");
        EXPECT_EQ(copy.Style(), source->Style());
    }
    VzDbText copy(model);
    ASSERT_TRUE(ReadRecord(copy, wl.bytes));
    EXPECT_EQ(copy.labelDx, -7);
    EXPECT_EQ(copy.labelDy, 33);
}

TEST_F(TextTest, RecordNamingNoStyleOrCutShortFails) {
    VzDbText* t = Text(u"Window", 0, 0, 1);
    const WrittenRecord w = WriteRecord(*t);
    std::vector<uint8_t> bytes = w.bytes;
    const uint64_t noStyle = 0x7FFFFFFF12345ULL;
    // The style id is the first value after the common part, so overwriting 8 bytes at baseSize
    // leaves the rest of the record as written.
    std::memcpy(bytes.data() + w.baseSize, &noStyle, sizeof noStyle);
    VzDbText other(model);
    bool error = false;
    EXPECT_FALSE(ReadRecord(other, bytes, 0, &error));
    EXPECT_TRUE(error);
    // Runs from a record with nothing after the common part to one that lacks just its last byte.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        VzDbText copy(model);
        // Cleared for each cut, or the true left by the cut before would hide a read that fails
        // without reporting an error.
        error = false;
        EXPECT_FALSE(ReadRecord(copy, std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + long(cut)), 0, &error))
            << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(TextTest, AlignmentPlacesTheOriginAndFitReachesTheAlignmentPoint) {
    VzDbText* left = Text(u"ABC", 10, 20, 2);
    ASSERT_GT(left->textWidth, 0.0);
    // The width depends on the font, so the expected places below are given in terms of it and not
    // as fixed numbers.
    const double w = left->textWidth;
    EXPECT_EQ(left->origin.x, 10);
    EXPECT_EQ(left->origin.y, 20);
    EXPECT_NEAR(left->alignPoint.x, 10 + w, 1e-12);
    struct Case {
        uint8_t align, flags;
        double ox, oy;
    };
    // The remainder of the code by 3 picks left, middle or right, and the quotient picks baseline,
    // half height or top. Code 4 thus puts the origin w / 2 to the left and, at height 2, 1 below
    // the position: 20 - 1 = 19. A flip turns the offset round: code 6 would give 18, upside down
    // it gives 22.
    const Case cases[] = {
        {1, 0, 10 - w / 2, 20},  {2, 0, 10 - w, 20},          {4, 0, 10 - w / 2, 19},
        {8, 0, 10 - w, 18},      {2, VzDbText::kFlagBackward, 10 + w, 20},
        {6, VzDbText::kFlagUpsideDown, 10, 22},
    };
    for (const Case& c : cases) {
        VzDbText* t = Text(u"ABC", 10, 20, 2, c.align, c.flags);
        EXPECT_NEAR(t->origin.x, c.ox, 1e-9) << int(c.align) << " " << int(c.flags);
        EXPECT_NEAR(t->origin.y, c.oy, 1e-9) << int(c.align) << " " << int(c.flags);
    }
    // Fit: the last cell's right edge lands on the alignment point, the height stays.
    VzDbText* fit = Text(u"ABC", 0, 0, 2);
    fit->align = VzDbText::kAlignFit;
    // The point lies 10 straight above the position, so the text turns by a quarter. Its width at
    // factor 1 is w, hence a factor of 10 / w fills the distance.
    fit->alignPoint = CGePoint{0, 10};
    fit->Update();
    EXPECT_EQ(fit->height, 2);
    EXPECT_NEAR(fit->rotation, M_PI / 2, 1e-12);
    EXPECT_NEAR(fit->widthFactor, 10 / w, 1e-9);
    EXPECT_NEAR(fit->extents.y2, 10, 1e-9);
    // Aligned: the width factor stays, the height follows.
    VzDbText* aligned = Text(u"ABC", 0, 0, 2);
    aligned->align = VzDbText::kAlignAligned;
    // Three times the natural width with an unchanged factor needs three times the height, 2 * 3 =
    // 6.
    aligned->alignPoint = CGePoint{w * 3, 0};
    aligned->Update();
    EXPECT_EQ(aligned->widthFactor, 1);
    EXPECT_NEAR(aligned->height, 6, 1e-9);
}

TEST_F(TextTest, EmptyTextAndLabelExtents) {
    VzDbText* empty = Text(u"", 4, 5, 2);
    EXPECT_TRUE(empty->DisplayText().empty());
    // With no characters to measure, the box reaches half the height to each side of the position:
    // 4 - 1 to 4 + 1 and 5 - 1 to 5 + 1.
    ExpectBox(empty->extents, 3, 4, 5, 6);
    VzDbText* label = Text(u"Room", 4, 5, -12);
    // A label's height is not in drawing units, so its extents shrink to the position itself.
    ExpectBox(label->extents, 4, 5, 4, 5);
}

TEST_F(TextTest, CrossingPickFindsACharacterCellButNotTheGapAboveIt) {
    VzDbText* t = Text(u"I I", 0, 0, 10);
    const CGeLine& e = t->extents;
    // With both switches at 0 the window has to hold the whole extents; the next window starts
    // inside them and so finds nothing.
    EXPECT_TRUE(t->HitTest(CGeLine{e.x1 - 1, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));  // inside
    EXPECT_FALSE(t->HitTest(CGeLine{e.x1 + 1, e.y1 + 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    EXPECT_TRUE(t->HitTest(CGeLine{e.x1 - 0.1, 4, e.x1 + 0.1, 4.2}, 1, 0));         // on the first cell
    EXPECT_FALSE(t->HitTest(CGeLine{e.x2 + 1, 4, e.x2 + 2, 4.2}, 1, 0));            // beside the text
}

TEST_F(TextTest, CopyCarriesEverythingAndTheRecordMatches) {
    VzDbText* t = Text(u"Stair %%d", 3, 4, 1.5, 5, VzDbText::kFlagBackward);
    t->oblique = 0.2, t->charSpacing = 0.5, t->widthFactor = 0.8;
    // The three fields were written directly, so width and extents are stale until this call.
    t->Update();
    auto* copy = static_cast<VzDbText*>(t->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, kEntTypeText);
    copy->Update();
    const WrittenRecord a = WriteRecord(*t), b = WriteRecord(*copy);
    // Just the part after baseSize is compared; the common part of the two entities stays out of
    // it.
    EXPECT_EQ(std::vector<uint8_t>(a.bytes.begin() + long(a.baseSize), a.bytes.end()),
              std::vector<uint8_t>(b.bytes.begin() + long(b.baseSize), b.bytes.end()));
    ExpectBox(copy->extents, t->extents.x1, t->extents.y1, t->extents.x2, t->extents.y2);
    EXPECT_EQ(copy->DisplayText(), u"Stair \u00B0");
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(TextTest, TransformsMoveTurnScaleAndFlipTheText) {
    VzDbText* t = Text(u"AB", 1, 0, 2);
    // A quarter turn about the origin takes (1, 0) to (0, 1).
    t->Rotate(CGePoint{0, 0}, M_PI / 2);
    EXPECT_NEAR(t->position.x, 0, 1e-12);
    EXPECT_NEAR(t->position.y, 1, 1e-12);
    EXPECT_NEAR(t->rotation, M_PI / 2, 1e-12);
    // The position takes the sign of the y factor, 1 * -2 = -2, but the height takes its size, 2 *
    // 2 = 4.
    t->Scale(CGePoint{0, 0}, 3, -2);
    EXPECT_EQ(t->height, 4);
    EXPECT_NEAR(t->position.y, -2, 1e-12);
    t->Mirror(0, 0, 1, 0);  // about the x axis: the baseline turns from up to down, the text flips
    EXPECT_NEAR(t->position.y, 2, 1e-12);
    EXPECT_NEAR(t->rotation, 3 * M_PI / 2, 1e-12);
    EXPECT_TRUE(t->textFlags & VzDbText::kFlagUpsideDown);
    VzDbText* label = Text(u"L", 0, 0, -12);
    label->Scale(CGePoint{0, 0}, 5, 5);
    EXPECT_EQ(label->height, -12);
}

}  // namespace
}  // namespace undo_test
