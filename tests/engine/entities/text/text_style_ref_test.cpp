// The text-style lookups every text class shares: by name without regard to case and by the run-time
// serial the property window lists, in the text's own drawing; each class's setters go through them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "entities/text/arc_text.h"
#include "entities/text/attdef.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"

namespace undo_test {
namespace {

// Checks how a text entity finds a style and how the text classes take one. The constructor adds
// two styles to the fixture's drawing before a test body runs, one with a vector font and one with
// a system font, and the tests compare the returned pointers with them. The first test calls the
// two lookup functions directly. The second runs a table of five text classes through the same
// steps, so that a class is described by a few small functions and the loop holds the
// expectations.
class TextStyleRefTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    TextStyleRefTest() {
        other = drawing.TextStyles().Add(u"Other", u"simplex", false);
        system = drawing.TextStyles().Add(u"System", u"DejaVu Sans", true);
    }
    VzDbTextStyle* other = nullptr;
    VzDbTextStyle* system = nullptr;
};

TEST_F(TextStyleRefTest, LookupsFindTheStyleOfTheTextsOwnDrawing) {
    ASSERT_NE(other, nullptr);
    ASSERT_NE(system, nullptr);
    VzDbText* t = model->AddText(u"Door", CGePoint{1, 2}, 2, 0.0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TextStyleByName(*t, u"oTHER"), other);
    EXPECT_EQ(TextStyleByName(*t, u"System"), system);
    EXPECT_EQ(TextStyleByName(*t, u"none such"), nullptr);
    // An empty name and the serial 0 both find nothing, so neither can be used to ask for a
    // default style.
    EXPECT_EQ(TextStyleByName(*t, u""), nullptr);
    EXPECT_EQ(TextStyleBySerial(*t, other->Serial()), other);
    EXPECT_EQ(TextStyleBySerial(*t, 0), nullptr);

    // A style of another drawing is not found through this text, whatever its serial.
    VzDrawing elsewhere;
    elsewhere.ResetToDefaults();
    VzDbTextStyle* foreign = elsewhere.TextStyles().Add(u"Foreign", u"simplex", false);
    ASSERT_NE(foreign, nullptr);
    // This holds only while no style of this text's drawing has the same number, so serials must
    // not be counted afresh for a second drawing.
    EXPECT_EQ(TextStyleBySerial(*t, foreign->Serial()), nullptr);
    EXPECT_EQ(TextStyleByName(*t, u"Foreign"), nullptr);
}

// Each text class takes a style by name (any case) and, where it has one, by serial; an unknown name or
// serial is refused and the style stays.
TEST_F(TextStyleRefTest, EveryTextClassSetsItsStyleThroughTheLookups) {
    ASSERT_NE(other, nullptr);
    ASSERT_NE(system, nullptr);
    struct Case {
        const char* name;
        // Makes the entity in the given block; the other functions of the row cast it without a
        // check, so they must name the class made here.
        std::function<VzDbEntity*(VzDbBlock&)> make;
        std::function<VzDbTextStyle*(VzDbEntity&)> style;
        std::function<bool(VzDbEntity&, std::u16string_view)> byName;
        std::function<bool(VzDbEntity&, uint64_t)> bySerial;  // empty: the class has none
    };
    // To cover a further class, add a row whose casts agree with its make function, and leave the
    // last member empty if the class has no setter by serial.
    const std::vector<Case> cases = {
        {"text", [](VzDbBlock& b) { return b.AddText(u"Door", CGePoint{1, 2}, 2, 0.0); },
         [](VzDbEntity& e) { return static_cast<VzDbText&>(e).Style(); },
         [](VzDbEntity& e, std::u16string_view n) { return static_cast<VzDbText&>(e).SetStyleByName(n); }, {}},
        {"arc text", [](VzDbBlock& b) { return b.AddArcText(u"Gate", CGePoint{0, 0}, 5, 0.5, false, 1, 1, 0); },
         [](VzDbEntity& e) { return static_cast<VzDbArcText&>(e).Style(); },
         [](VzDbEntity& e, std::u16string_view n) { return static_cast<VzDbArcText&>(e).SetStyleByName(n); },
         [](VzDbEntity& e, uint64_t s) { return static_cast<VzDbArcText&>(e).SetStyleBySerial(s); }},
        {"attdef", [](VzDbBlock& b) { return b.AddAttdef(0, u"TAG", u"Tag?", u"v", CGePoint{0, 0}, 0, 1, 1, 0, 0); },
         [](VzDbEntity& e) { return static_cast<VzDbAttdef&>(e).Style(); },
         [](VzDbEntity& e, std::u16string_view n) { return static_cast<VzDbAttdef&>(e).SetStyleByName(n); },
         [](VzDbEntity& e, uint64_t s) { return static_cast<VzDbAttdef&>(e).SetStyleBySerial(s); }},
        {"mtext", [](VzDbBlock& b) { return b.AddMText(u"Wall", CGePoint{0, 0}, 10, 0, 0, 1, 1); },
         [](VzDbEntity& e) { return static_cast<VzDbMText&>(e).Style(); },
         [](VzDbEntity& e, std::u16string_view n) { return static_cast<VzDbMText&>(e).SetStyleByName(n); }, {}},
        {"system-font text", [](VzDbBlock& b) { return b.NewTextWin(true); },
         [](VzDbEntity& e) { return static_cast<VzDbTextWin&>(e).Style(); },
         [](VzDbEntity& e, std::u16string_view n) { return static_cast<VzDbTextWin&>(e).SetStyleByName(n); },
         [](VzDbEntity& e, uint64_t s) { return static_cast<VzDbTextWin&>(e).SetStyleBySerial(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbEntity* e = c.make(*model);
        ASSERT_NE(e, nullptr);
        // Setting the system style first gives the refused name below a known style to leave in
        // place.
        EXPECT_TRUE(c.byName(*e, u"sYSTEM"));
        EXPECT_EQ(c.style(*e), system);
        EXPECT_FALSE(c.byName(*e, u"none such"));
        EXPECT_EQ(c.style(*e), system);
        // An empty std::function tests false, and calling it would throw. The serial steps are the
        // last in the loop, so continue skips nothing else.
        if (!c.bySerial)
            continue;
        // Goes to the other style, because asking for the one already set would not show that the
        // setter did anything.
        EXPECT_TRUE(c.bySerial(*e, other->Serial()));
        EXPECT_EQ(c.style(*e), other);
        EXPECT_FALSE(c.bySerial(*e, 0));
        EXPECT_EQ(c.style(*e), other);
    }
}

}  // namespace
}  // namespace undo_test
