// What a host procedure hears of the text's changes, undo and redo of them, and the values its setters refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/text_style.h"
#include "entities/text/text.h"

namespace undo_test {
namespace {

// Everything of a text that its setters, transforms and grips can change.
struct TextState {
    // Compared byte for byte below, so it starts zeroed and the fields that may differ without a
    // real change are cleared in Of.
    VzDbText::GeomRecord geom{};
    std::u16string text;
    const VzDbTextStyle* style = nullptr;
    int32_t dx = 0, dy = 0;

    // Takes copies, so a snapshot stays as it was while the text goes on changing. Only the style
    // is held by pointer, and it is compared by identity, not by its contents.
    static TextState Of(const VzDbText& t) {
        TextState s;
        t.GetGeom(&s.geom, sizeof s.geom);
        // Derived by the layout, not by the changes themselves.
        s.geom.ox = s.geom.oy = s.geom.textWidth = 0.0;
        // The alignment point counts only for the two alignments that fit the text between two
        // points; for the others it is cleared so that it cannot make two states differ.
        if (t.align != VzDbText::kAlignAligned && t.align != VzDbText::kAlignFit)
            s.geom.ax = s.geom.ay = 0.0;
        s.text = t.Text();
        s.style = t.Style();
        s.dx = t.labelDx, s.dy = t.labelDy;
        return s;
    }
    bool operator==(const TextState& o) const {
        // memcmp asks for the same bits, not for near values: even 0.0 against -0.0 counts as a
        // difference. Undo therefore has to put back the stored numbers themselves, not recompute
        // them.
        return std::memcmp(&geom, &o.geom, sizeof geom) == 0 && text == o.text && style == o.style && dx == o.dx &&
               dy == o.dy;
    }
};

// Gives each test two extra styles beside the drawing's default one and a log of property and add
// events. The property exchange is shared by the whole engine, so it is reset before and after
// each test to keep a value left by one put from reaching the next.
class TextEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    TextEventsTest() {
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
        // Neither style is made current here, so texts made by Text() start with the default style
        // and setting either one is a real change.
        other = drawing.TextStyles().Add(u"Other", u"simplex", false);
        system = drawing.TextStyles().Add(u"System", u"DejaVu Sans", true);
    }
    ~TextEventsTest() override { EnginePropExchange().Reset(); }

    // Alignment and flags are written straight into the fields, past the setters, so they are part
    // of the starting state. The log is emptied last, which leaves a test only the events of its
    // own calls.
    VzDbText* Text(uint8_t align = 0, uint8_t flags = 0) {
        VzDbText* t = model->AddText(u"Door", CGePoint{1, 2}, 2, 0.0);
        EXPECT_NE(t, nullptr);
        t->align = align;
        t->textFlags = flags;
        // Ten units to the right of the position at the same y (1 to 11, both at y 2), so a fitted
        // text starts on a level baseline.
        if (t->HasAlignPoint())
            t->alignPoint = CGePoint{11, 2};
        t->Update();
        log.events.clear();
        return t;
    }

    std::vector<int32_t> PropEvents() { return log.TakePropIds(); }

    EventLog log;
    VzDbTextStyle* other = nullptr;
    VzDbTextStyle* system = nullptr;
};

// Runs each operation on a fresh text inside one undo group, compares the ids heard with the
// expected list, then undoes and redoes it and compares whole states.
TEST_F(TextEventsTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbText&)>;
    struct Case {
        const char* name;
        uint8_t align, flags;
        Op op;
        // The expected property ids in the order they are raised; an empty list marks an operation
        // that must be refused or change nothing.
        std::vector<int32_t> events;
    };
    const uint8_t up = VzDbText::kFlagUpsideDown, back = VzDbText::kFlagBackward, fit = VzDbText::kAlignFit;
    // The ids follow from the start at (1, 2) with height 2. Mirroring in the y axis turns x from
    // 1 to -1 and keeps y, so 5407 comes without 5408. Rotating about (1, 2), the text's own
    // position, leaves only 5413. The top grip at y 6 makes the height 4, and the width factor
    // halves to keep the text width, hence 5406 and 5412. A rotation of a full turn equals the
    // present 0 and is not heard.
    const Case cases[] = {
        {"text", 0, 0, [](VzDbText& t) { t.SetText(u"Window \U0001F600"); }, {5402}},
        {"style", 0, 0, [&](VzDbText& t) { t.SetStyle(other); }, {5401}},
        {"style by name", 0, 0, [](VzDbText& t) { t.SetStyleByName(u"oTHER"); }, {5401}},
        {"system style clears the flags", 0, up | back, [&](VzDbText& t) { t.SetStyle(system); }, {5421, 5422, 5401}},
        {"align", 0, 0, [](VzDbText& t) { t.SetAlign(4); }, {5405}},
        {"height", 0, 0, [](VzDbText& t) { t.SetHeight(3.5); }, {5406}},
        {"label height", 0, 0, [](VzDbText& t) { t.SetHeight(-50); }, {5406}},
        {"by style", 0, 0, [](VzDbText& t) { t.SetWidthFactor(0); }, {5412}},
        {"width factor", 0, 0, [](VzDbText& t) { t.SetWidthFactor(20); }, {5412}},
        {"rotation", 0, 0, [](VzDbText& t) { t.SetRotation(-M_PI / 2); }, {5413}},
        {"oblique", 0, 0, [](VzDbText& t) { t.SetOblique(-VzDbText::kMaxOblique); }, {5414}},
        {"spacing", 0, 0, [](VzDbText& t) { t.SetCharSpacing(3); }, {5415}},
        {"position", 0, 0, [](VzDbText& t) { t.SetPosition(CGePoint{5, 6}); }, {5407, 5408}},
        {"position y", 0, 0, [](VzDbText& t) { t.SetPosY(-1); }, {5408}},
        {"align point", fit, 0, [](VzDbText& t) { t.SetAlignPoint(CGePoint{12, 3}); }, {5419, 5420}},
        {"upside down", 0, 0, [](VzDbText& t) { t.SetUpsideDown(true); }, {5421}},
        {"backward off", 0, back, [](VzDbText& t) { t.SetBackward(false); }, {5422}},
        {"move", 0, 0, [](VzDbText& t) { t.Move(CGePoint{1, -1}); }, {5407, 5408}},
        {"move fit", fit, 0, [](VzDbText& t) { t.Move(CGePoint{1, 0}); }, {5407, 5419}},
        {"scale", 0, 0, [](VzDbText& t) { t.Scale(CGePoint{0, 0}, 2, 3); }, {5407, 5408, 5406}},
        {"rotate", 0, 0, [](VzDbText& t) { t.Rotate(CGePoint{1, 2}, 1.0); }, {5413}},
        {"mirror", 0, 0, [](VzDbText& t) { t.Mirror(0, 0, 0, 1); }, {5407, 5413, 5421}},
        {"grip 0", 0, 0, [](VzDbText& t) { t.MoveGrip(0, CGePoint{7, 7}); }, {5407, 5408}},
        {"rotation grip", 0, 0, [](VzDbText& t) { t.MoveGrip(1, CGePoint{1, 9}); }, {5413}},
        {"top grip", 0, 0, [](VzDbText& t) { t.MoveGrip(5, CGePoint{1, 6}); }, {5406, 5412}},
        {"text put", 0, 0, [](VzDbText& t) {
             // A put takes its value from the exchange, so it has to be filled before the call;
             // the second argument tells which kind of value to read.
             EnginePropExchange().SetText(u"Put");
             t.PutProp(kPropTextText, kVzPropText);
         }, {5402}},
        {"oblique text", 0, 0, [](VzDbText& t) { t.SetPropText(kPropTextOblique, u"15"); }, {5414}},
        {"undo of a text style put", 0, 0, [&](VzDbText& t) {
             EnginePropExchange().handle = other;
             t.PutProp(kPropTextStyle, kVzPropHandle);
         }, {5401}},
        // Refused or unchanged: nothing is heard, nothing changes.
        {"same text", 0, 0, [](VzDbText& t) { t.SetText(u"Door"); }, {}},
        {"align 9", 0, 0, [](VzDbText& t) { t.SetAlign(9); }, {}},
        {"height below -50", 0, 0, [](VzDbText& t) { t.SetHeight(-50.5); }, {}},
        {"height NaN", 0, 0, [](VzDbText& t) { t.SetHeight(std::nan("")); }, {}},
        {"width 0.04", 0, 0, [](VzDbText& t) { t.SetWidthFactor(0.04); }, {}},
        {"width 21", 0, 0, [](VzDbText& t) { t.SetWidthFactor(21); }, {}},
        {"oblique 71 degrees", 0, 0, [](VzDbText& t) { t.SetOblique(71 * M_PI / 180); }, {}},
        {"spacing 3.1", 0, 0, [](VzDbText& t) { t.SetCharSpacing(3.1); }, {}},
        {"spacing -0", 0, 0, [](VzDbText& t) { t.SetCharSpacing(-0.5); }, {}},
        {"position infinite", 0, 0, [](VzDbText& t) { t.SetPosX(INFINITY); }, {}},
        {"same rotation", 0, 0, [](VzDbText& t) { t.SetRotation(2 * M_PI); }, {}},
        {"label offset 51", 0, 0, [](VzDbText& t) { t.SetLabelOffsetX(51); }, {}},
        {"null style", 0, 0, [](VzDbText& t) { t.SetStyle(nullptr); }, {}},
        {"unknown style", 0, 0, [](VzDbText& t) { t.SetStyleByName(u"none such"); }, {}},
        {"move by nothing", 0, 0, [](VzDbText& t) { t.Move(CGePoint{0, 0}); }, {}},
        {"grip 10", 0, 0, [](VzDbText& t) { t.MoveGrip(10, CGePoint{0, 0}); }, {}},
        {"fit has no box grips", fit, 0, [](VzDbText& t) { t.MoveGrip(5, CGePoint{0, 9}); }, {}},
    };
    for (const Case& c : cases) {
        VzDbText* t = Text(c.align, c.flags);
        const TextState before = TextState::Of(*t);
        // One group per operation lets a single Undo take back all its properties, three of them
        // for the scale case.
        drawing.undo.BeginGroup();
        c.op(*t);
        drawing.undo.EndGroup();
        // The layout derives the rotation and the width factor of a fitted text.
        t->UpdateIfChanged();
        const TextState after = TextState::Of(*t);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // A refused operation has nothing to take back, so the undo and redo steps are left out
        // for it.
        if (c.events.empty()) {
            EXPECT_TRUE(after == before) << c.name;
            continue;
        }
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        // No update runs between Undo and this comparison, so undo itself must also restore what
        // the layout had derived for a fitted text.
        EXPECT_TRUE(TextState::Of(*t) == before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(TextState::Of(*t) == after) << c.name;
        log.events.clear();
    }
}

TEST_F(TextEventsTest, EventsCarryOldAndNewValues) {
    VzDbText* t = Text();
    t->SetText(u"Hall");
    t->SetStyle(other);
    const std::vector<LoggedEvent> events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text1, u"Door");
    EXPECT_EQ(events[0].text2, u"Hall");
    // The text was never given a style explicitly, yet the old value is the default style's id.
    // Style events carry ids, text events the two strings.
    EXPECT_EQ(events[1].oldValue, static_cast<int64_t>(drawing.TextStyles().FindDefaultStyle()->GetId()));
    EXPECT_EQ(events[1].newValue, static_cast<int64_t>(other->GetId()));
}

TEST_F(TextEventsTest, QuietBlockStoresSilentlyButTheTextIsStillRebuilt) {
    VzDbText* t = Text();
    drawing.undo.BeginGroup();
    {
        VzQuietSetterScope quiet(model);
        model->NoNotify = true;
        t->SetHeight(4);
        t->SetPosition(CGePoint{9, 9});
        t->Move(CGePoint{1, 1});
        t->SetText(u"Quiet");
        model->NoNotify = false;
    }
    drawing.undo.EndGroup();
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_EQ(t->height, 4);
    // 9 from SetPosition plus 1 from Move: both took effect although neither was heard.
    EXPECT_EQ(t->position.x, 10);
    // The display text follows only through Update: the text setter marks it changed even when quiet.
    EXPECT_TRUE(t->IsChanged());
    t->Update();
    EXPECT_EQ(t->DisplayText(), u"Quiet");
}

TEST_F(TextEventsTest, StylePutAcceptsOnlyTheDrawingsOwnStyles) {
    VzDbText* t = Text();
    // A second drawing with its own style table: its default style is a valid object, but not one
    // of this drawing's, so both the put by handle and the direct setter must refuse it.
    VzDrawing elsewhere;
    elsewhere.ResetToDefaults();
    VzDbTextStyle* foreign = elsewhere.TextStyles().FindDefaultStyle();
    EnginePropExchange().handle = foreign;
    EXPECT_FALSE(t->PutProp(kPropTextStyle, kVzPropHandle));
    EXPECT_FALSE(t->SetStyle(foreign));
    EXPECT_EQ(t->Style(), drawing.TextStyles().FindDefaultStyle());
    // By name the style is looked up in the text's own drawing, without regard to case: OTHER
    // finds Other.
    EnginePropExchange().SetText(u"OTHER");
    EXPECT_TRUE(t->PutProp(kPropTextStyle, kVzPropText));
    EXPECT_EQ(t->Style(), other);
    // A single event for the whole test, so the two refused attempts were silent as well.
    EXPECT_TRUE(PropEvents() == std::vector<int32_t>{5401});
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(TextEventsTest, NewTextTakesTheCurrentStylesValuesQuietly) {
    // Each value differs from what a plain text has, such as height 3.0 against 1.0, so a value
    // that was not taken over would show.
    other->SetHeight(3.0);
    other->SetWidthFactor(0.8);
    other->SetOblique(0.1);
    other->SetRotation(0.5);
    other->SetAlign(4);
    other->SetBackward(true);
    ASSERT_TRUE(other->MakeCurrent());
    // Drops what the style's setters may have logged, so the check for silence below speaks of
    // NewText alone.
    log.events.clear();
    VzDbText* t = model->NewText(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Style(), other);
    EXPECT_EQ(t->height, 3.0);
    EXPECT_EQ(t->widthFactor, 0.8);
    EXPECT_EQ(t->oblique, 0.1);
    EXPECT_EQ(t->rotation, 0.5);
    EXPECT_EQ(t->align, 4);
    EXPECT_EQ(t->textFlags, VzDbText::kFlagBackward);
    EXPECT_TRUE(PropEvents().empty());
    // A system-font style: its flags are not taken.
    system->SetBackward(true);
    // Both flags are set on the style and the text must still end with 0, in line with SetStyle
    // clearing them for a system font.
    system->SetUpsideDown(true);
    ASSERT_TRUE(system->MakeCurrent());
    VzDbText* s = model->NewText(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Style(), system);
    EXPECT_EQ(s->textFlags, 0);
    // Without the flag: the plain defaults.
    VzDbText* plain = model->NewText();
    ASSERT_NE(plain, nullptr);
    // The system style is still current at this point, so the null style shows that a plain
    // NewText does not look at the current style.
    EXPECT_EQ(plain->Style(), nullptr);
    EXPECT_EQ(plain->height, 1.0);
}

}  // namespace
}  // namespace undo_test
