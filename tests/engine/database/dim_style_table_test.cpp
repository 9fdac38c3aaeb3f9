/*
 * Checks how the table of dimension styles names, numbers, renames and imports its styles. Names
 * are unique without regard to case, and a new style takes its id from the drawing's counter and
 * its text style from the drawing's first one. The tests use either the fixture's drawing with its
 * default records or a bare one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "tables_fixture.h"

namespace {

class DimStyleTableTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    VzDbDimStyleTable& Styles() { return drawing->DimStyles(); }
    std::unique_ptr<VzDrawing> drawing;
};

}  // namespace

TEST_F(DimStyleTableTest, UnnamedStylesTakeTheFirstFreeNumber) {
    // This drawing is not reset to its defaults, so its table starts empty and the numbering
    // starts at 1.
    VzDrawing fresh;
    VzDbDimStyleTable& t = fresh.DimStyles();
    EXPECT_EQ(t.Add(u"")->GetName(), u"Style1");
    ASSERT_NE(t.Add(u"style2"), nullptr);
    // "style2" was given by hand in lower case and still occupies the number 2, so the next free
    // one is 3.
    EXPECT_EQ(t.Add(u"")->GetName(), u"Style3");
    EXPECT_EQ(t.Add(u"")->GetName(), u"Style4");
    EXPECT_EQ(t.GetCurrent(), t.First());  // the first one became current
    EXPECT_EQ(t.Add(u"STYLE1"), nullptr);   // a given name in use
    // A name of 300 characters is cut to 255 and not refused.
    EXPECT_EQ(t.Add(std::u16string(300, u'x'))->GetName().size(), 255u);

    // Once Style1 to Style99 exist, a hundredth unnamed style cannot be added.
    for (int i = 5; i <= 99; ++i)
        ASSERT_NE(t.Add(u""), nullptr) << i;
    EXPECT_EQ(t.Add(u""), nullptr);
    EXPECT_EQ(t.FindStyle(u"Style99")->GetName(), u"Style99");
}

TEST_F(DimStyleTableTest, NewStylesTakeIdsAndTheFirstTextStyle) {
    const uint64_t before = drawing->nextId;
    VzDbDimStyle* s = Styles().Add(u"Mine");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->key, before + 1);
    EXPECT_EQ(drawing->nextId, before + 1);
    EXPECT_EQ(s->GetTextStyle(), drawing->TextStyles().First());

    VzDbDimStyle* standard = static_cast<VzDbDimStyle*>(Styles().FindDefault());
    ASSERT_NE(standard, nullptr);
    EXPECT_FALSE(Styles().Rename(standard, u"Other"));
    EXPECT_EQ(standard->GetName(), u"Standard");
    EXPECT_FALSE(Styles().Rename(s, u"standard"));
    // An empty name counts as success but changes nothing.
    EXPECT_TRUE(Styles().Rename(s, u""));
    EXPECT_EQ(s->GetName(), u"Mine");
    EXPECT_TRUE(Styles().Rename(s, u"Yours"));
    EXPECT_EQ(s->GetName(), u"Yours");

    // Imported from another drawing: found by name, or added with the other's values and a text style of
    // this drawing.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbDimStyle* theirs = other.DimStyles().Add(u"Theirs");
    VzDbDimStyle* imported = Styles().ImportFrom(theirs);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetName(), u"Theirs");
    EXPECT_TRUE(drawing->TextStyles().IsMember(imported->GetTextStyle()));
    // A second import finds the style by its name and adds no duplicate.
    EXPECT_EQ(Styles().ImportFrom(theirs), imported);
    EXPECT_EQ(Styles().ImportFrom(nullptr), nullptr);
}
