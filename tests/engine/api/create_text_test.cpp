// The text creators: argument rules, the current style's values, what the host hears of each creation and
// the undo records they leave.

#include <cmath>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/text.h"

namespace {

// Collects what a host procedure hears while texts are created, as one flat list of numbers. The
// tests compare that list with the expected order, and also check refused arguments, the values
// taken from the current style, the skip flag and undo. The three creators differ in what they
// accept: a plain position, a position with alignment and sizes, or two points that the text must
// span.
struct Heard {
    std::vector<int> events;  // event id, then the property id of an entity-property event
};

// The list comes back out of the event through its user-data property, since a plain function has
// no other way to reach the test's local object.
void HearProc(void* event) {
    auto* heard = static_cast<Heard*>(vzPropGetHandle(event, 12003));
    heard->events.push_back(vzPropGetInt(event, 12001));
    if (heard->events.back() == VZ_EVENT_ENTPROP)
        heard->events.push_back(vzPropGetInt(event, 12021));
}

class CreateTextTest : public ApiTest {
protected:
    size_t EntityCount() const { return ms->EntityCount(); }
};

// Alignments 11 and 12 need two points, so the one-point creator refuses them, and the two-point
// creator refuses 3. The count at the end proves that no refused call left an entity.
TEST_F(CreateTextTest, ArgumentRulesGiveNullAndLeaveNothing) {
    const size_t before = EntityCount();
    EXPECT_EQ(vzBlockAddText(nullptr, u"x", 0, 0), nullptr);
    EXPECT_EQ(vzBlockAddText(line, u"x", 0, 0), nullptr);  // not a block
    EXPECT_EQ(vzBlockAddText(ms, u"x", NAN, 0), nullptr);
    EXPECT_EQ(vzBlockAddText2(ms, u"x", 0, 0, 11, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(vzBlockAddText2(ms, u"x", 0, 0, 12, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(vzBlockAddText2(ms, u"x", 0, 0, 9, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(vzBlockAddText3(ms, u"x", 0, 0, 5, 0, 3, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddText3(ms, u"x", 0, 0, INFINITY, 0, 12, 1, 0), nullptr);
    EXPECT_EQ(EntityCount(), before);
}

TEST_F(CreateTextTest, TextsTakeTheCurrentStyleAndTheirValues) {
    // The style has to be current before the creators run, because they take their defaults from
    // it at that time.
    VzDbTextStyle* style = drawing->TextStyles().Add(u"Notes", u"simplex", false);
    style->SetHeight(4.0);
    style->SetWidthFactor(0.75);
    ASSERT_TRUE(style->MakeCurrent());
    auto* a = static_cast<VzDbText*>(vzBlockAddText(ms, nullptr, 1, 2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Style(), style);
    EXPECT_EQ(a->height, 4.0);
    EXPECT_EQ(a->widthFactor, 0.75);
    EXPECT_EQ(a->Text(), u"");
    EXPECT_EQ(a->position.x, 1);
    EXPECT_FALSE(a->IsChanged());  // updated

    // The tab is dropped from the text, which gives "Hallway".
    auto* b = static_cast<VzDbText*>(vzBlockAddText2(ms, u"Hall\tway", 3, 4, 7, 2.5, 21, 1.0, 0.2));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text(), u"Hallway");
    EXPECT_EQ(b->align, 7);
    EXPECT_EQ(b->height, 2.5);
    EXPECT_EQ(b->widthFactor, 0.75);  // 21 refused: the style's stays
    EXPECT_EQ(b->rotation, 1.0);
    EXPECT_EQ(b->oblique, 0.2);
    // Centre top: the insertion point lies half the text width along and the height above the origin.
    EXPECT_NEAR(b->origin.x + b->textWidth / 2 * std::cos(1.0) - 2.5 * std::sin(1.0), 3, 1e-9);

    // The direction from (0,0) to (0,10) gives the rotation π/2. Under alignment 12 the value 2.0
    // is the height, which is kept while the text is fitted to the length.
    auto* fit = static_cast<VzDbText*>(vzBlockAddText3(ms, u"Fit", 0, 0, 0, 10, 12, 2.0, 0));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->align, 12);
    EXPECT_EQ(fit->height, 2.0);
    EXPECT_NEAR(fit->rotation, M_PI / 2, 1e-12);
    EXPECT_NEAR(fit->extents.y2, 10, 1e-9);  // the glyphs reach the second point
    // Under alignment 11 the same argument is the width factor: 1.5 is kept, and the text still
    // ends at x = 8.
    auto* aligned = static_cast<VzDbText*>(vzBlockAddText3(ms, u"Al", 0, 0, 8, 0, 11, 1.5, 0));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(aligned->widthFactor, 1.5);
    EXPECT_NEAR(aligned->extents.x2, 8, 1e-9);
}

TEST_F(CreateTextTest, TheHostHearsTheAnnouncementThenTheTwoPointValues) {
    Heard heard;
    vzEventSetProc(VZ_EVENT_ADDENTITY, &HearProc, 0, &heard);
    vzEventSetProc(VZ_EVENT_ENTPROP, &HearProc, 0, &heard);
    ASSERT_NE(vzBlockAddText(ms, u"One", 0, 0), nullptr);
    EXPECT_EQ(heard.events, (std::vector<int>{VZ_EVENT_ADDENTITY}));
    heard.events.clear();
    ASSERT_NE(vzBlockAddText3(ms, u"Two", 0, 0, 5, 0, 11, 1.5, 0.1), nullptr);
    // Each property change adds two numbers, the event and the property id, so four changes after
    // the announcement make nine entries.
    EXPECT_EQ(heard.events, (std::vector<int>{VZ_EVENT_ADDENTITY, VZ_EVENT_ENTPROP, 5414, VZ_EVENT_ENTPROP, 5419,
                                              VZ_EVENT_ENTPROP, 5412, VZ_EVENT_ENTPROP, 5405}));
    // The skip-announcement flag swallows one announcement.
    heard.events.clear();
    ms->EditMark = true;
    ASSERT_NE(vzBlockAddText(ms, u"Three", 0, 0), nullptr);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(ms->EditMark);
    // The flag was cleared by the text before, so this one is announced again.
    ASSERT_NE(vzBlockAddText(ms, u"Four", 0, 0), nullptr);
    EXPECT_EQ(heard.events, (std::vector<int>{VZ_EVENT_ADDENTITY}));
}

TEST_F(CreateTextTest, AnOpenGroupGetsTwoAddRecordsAndUndoTakesTheTextAway) {
    drawing->undo.BeginGroup();
    auto* t = static_cast<VzDbText*>(vzBlockAddText(ms, u"Undo me", 0, 0));
    drawing->undo.EndGroup();
    ASSERT_NE(t, nullptr);
    size_t adds = 0;
    // Counts add records of any entity; that is enough because the group holds the creation of one
    // text only.
    for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
        adds += dynamic_cast<const CUndoAddEntity*>(r) != nullptr;
    EXPECT_EQ(adds, 2u);
    // One undo takes back the whole group, so the two records for the same text need no second
    // call. The entity stays readable and is marked erased.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_TRUE(t->IsErased());
}

}  // namespace
