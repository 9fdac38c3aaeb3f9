// What a host hears of the attribute definition's changes, undo and redo of them, the quiet block, grips,
// and the property values, rows and texts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/text/attdef.h"
#include "foundation/lang_table.h"

namespace undo_test {
namespace {

// Everything of a definition that its setters, transforms and grips can change.
struct AttdefState {
    // Raw bytes of the geometry record. They are compared byte for byte, so an undone value must
    // come back identical in every bit, not merely close.
    std::vector<uint8_t> geom;
    std::u16string tag, prompt, value;
    int32_t attFlags = 0;
    // Compared by address: two styles with equal settings still count as different.
    const VzDbTextStyle* style = nullptr;

    // Takes a snapshot by copying the geometry record out and blanking the fields no setter owns,
    // then adding the texts, flags and style. The buffer must hold at least one whole GeomRecord,
    // since that many bytes are copied out and back.
    static AttdefState Of(const VzDbAttdef& a) {
        AttdefState s;
        s.geom.resize(a.GetGeomSize());
        a.GetGeom(s.geom.data(), s.geom.size());
        // The computed values are left out: the comparison is of what the setters store.
        VzDbAttdef::GeomRecord r;
        std::memcpy(&r, s.geom.data(), sizeof r);
        r.ox = r.oy = r.textWidth = 0;
        // The align point is an input only under these two alignments. Under the others it is
        // blanked like the computed values, so a difference in it cannot fail a comparison.
        if (r.align != VzDbAttdef::kAlignAligned && r.align != VzDbAttdef::kAlignFit)
            r.ax = r.ay = 0;
        std::memcpy(s.geom.data(), &r, sizeof r);
        s.tag = a.Tag(), s.prompt = a.Prompt(), s.value = a.Value();
        s.attFlags = a.attFlags;
        s.style = a.Style();
        return s;
    }
    bool operator==(const AttdefState& o) const {
        return geom == o.geom && tag == o.tag && prompt == o.prompt && value == o.value && attFlags == o.attFlags &&
               style == o.style;
    }
};

// Gives each test a clean property exchange, an event log already listening and a helper that
// makes a laid-out definition. The exchange is reached through a global accessor, so it is reset
// both before and after a test to keep a leftover value from feeding the next one.
class AttdefEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    AttdefEventsTest() {
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~AttdefEventsTest() override { EnginePropExchange().Reset(); }

    // Makes a definition at (1, 2) with height 2, which the expected numbers in the tests start
    // from. It throws instead of using ASSERT because gtest's fatal assertions work only in
    // functions returning void.
    VzDbAttdef* Def(std::u16string_view tag, int32_t align = 0) {
        VzDbAttdef* a = model->AddAttdef(0, tag, u"Prompt", u"Value", CGePoint{1, 2}, align, 2, 1, 0, 0);
        if (!a)
            throw std::runtime_error("definition refused");
        // The layout is done and the log emptied here, so that neither the events of the creation
        // nor a pending change are taken for the work of the tested call.
        a->Update();
        log.events.clear();
        return a;
    }

    std::vector<int32_t> PropEvents() { return log.TakePropIds(); }

    EventLog log;
};

// Runs each operation on a fresh definition inside its own undo group, compares the event ids,
// then checks that one Undo restores the earlier snapshot and one Redo the later one. Operations
// with no expected events must leave the snapshot as it was.
TEST_F(AttdefEventsTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbAttdef&)>;
    struct Case {
        const char* name;
        Op op;
        // Property ids in the order they must be heard. The vectors are compared whole, so a
        // repeated, missing or swapped event fails the case.
        std::vector<int32_t> events;
        // Zero keeps the alignment given by Def; any other value is set, together with an align
        // point, before the first snapshot.
        uint8_t align = 0;
    };
    VzDbTextStyle* other = drawing.TextStyles().Add(u"Other", u"simplex", false);
    ASSERT_NE(other, nullptr);
    // Builds an operation that loads the exchange just before the put, as PutProp takes its value
    // from there. The id and value are captured by copy because the operation runs long after this
    // call has returned.
    const auto put = [](int32_t id, double value) {
        return [id, value](VzDbAttdef& a) {
            EnginePropExchange().doubleValue = value;
            a.PutProp(id, kVzPropDouble);
        };
    };
    // The ids follow from the start at (1, 2). Mirroring across the y axis takes x to -1 and
    // leaves y at 2, so 5508 is absent. A quarter turn about the origin gives (-2, 1), so both
    // coordinates are reported. The refused oblique of 1.24 radians is about 71.05 degrees.
    const Case cases[] = {
        {"tag", [](VzDbAttdef& a) { a.SetTag(u"new tag"); }, {5503}},
        {"prompt", [](VzDbAttdef& a) { a.SetPrompt(u"Which?"); }, {5504}},
        {"value", [](VzDbAttdef& a) { a.SetValue(u"42"); }, {5505}},
        {"flags word", [](VzDbAttdef& a) { a.SetAttFlags(0x31); }, {5501}},
        {"style", [other](VzDbAttdef& a) { a.SetStyle(other); }, {5502}},
        {"alignment", [](VzDbAttdef& a) { a.SetAlign(4); }, {5506}},
        {"position", [](VzDbAttdef& a) { a.SetPosition(CGePoint{3, 4}); }, {5507, 5508}},
        {"position y", [](VzDbAttdef& a) { a.SetPosY(-4); }, {5508}},
        {"height", [](VzDbAttdef& a) { a.SetHeight(0); }, {5510}},
        {"width factor", [](VzDbAttdef& a) { a.SetWidthFactor(0.5); }, {5511}},
        {"rotation", [](VzDbAttdef& a) { a.SetRotation(-M_PI / 2); }, {5512}},
        {"oblique", [](VzDbAttdef& a) { a.SetOblique(-0.3); }, {5513}},
        {"align point", [](VzDbAttdef& a) { a.SetAlignPoint(CGePoint{9, 9}); }, {5516, 5517}, 12},
        {"upside down", [](VzDbAttdef& a) { a.SetUpsideDown(true); }, {5518}},
        {"backward", [](VzDbAttdef& a) { a.SetBackward(true); }, {5519}},
        {"invisible", [](VzDbAttdef& a) { a.SetInvisible(true); }, {5526}},
        {"lock", [](VzDbAttdef& a) { a.SetLockPosition(true); }, {5527}},
        {"multiline", [](VzDbAttdef& a) { a.SetMultiline(true); }, {5528}},
        {"move", [](VzDbAttdef& a) { a.Move(CGePoint{1, -1}); }, {5507, 5508}},
        {"move aligned", [](VzDbAttdef& a) { a.Move(CGePoint{1, 0}); }, {5507, 5516}, 11},
        {"scale", [](VzDbAttdef& a) { a.Scale(CGePoint{0, 0}, 2, 3); }, {5507, 5508, 5510}},
        {"rotate", [](VzDbAttdef& a) { a.Rotate(CGePoint{0, 0}, M_PI / 2); }, {5507, 5508, 5512}},
        {"mirror", [](VzDbAttdef& a) { a.Mirror(0, 0, 0, 1); }, {5507, 5512, 5518}},
        {"insertion grip", [](VzDbAttdef& a) { a.MoveGrip(0, CGePoint{7, 7}); }, {5507, 5508}},
        {"rotation grip", [](VzDbAttdef& a) { a.MoveGrip(1, CGePoint{1, 5}); }, {5512}},
        {"corner grip", [](VzDbAttdef& a) { a.MoveGrip(6, CGePoint{40, 40}); }, {5510}},
        {"height put", put(kPropAttdefHeight, 3), {5510}},
        {"x text", [](VzDbAttdef& a) { a.SetPropText(kPropAttdefPosX, u"-17.5"); }, {5507}},
        {"value text", [](VzDbAttdef& a) { a.SetPropText(kPropAttdefValue, u"B12"); }, {5505}},
        {"oblique text", [](VzDbAttdef& a) { a.SetPropText(kPropAttdefOblique, u"10"); }, {5513}},
        {"invisible text", [](VzDbAttdef& a) { a.SetPropText(kPropAttdefInvisible, u"1"); }, {5526}},
        // Nothing changes, nothing is heard.
        {"same tag", [](VzDbAttdef& a) { EXPECT_TRUE(a.SetTag(u"door")); }, {}},
        {"alignment 9", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetAlign(9)); }, {}},
        {"height below -50", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetHeight(-50.5)); }, {}},
        {"height NaN", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetHeight(std::nan(""))); }, {}},
        {"width 0.04", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetWidthFactor(0.04)); }, {}},
        {"width 21", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetWidthFactor(21)); }, {}},
        {"oblique 71 degrees", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetOblique(1.24)); }, {}},
        {"rotation inf", [](VzDbAttdef& a) { EXPECT_FALSE(a.SetRotation(INFINITY)); }, {}},
        {"move by nothing", [](VzDbAttdef& a) { a.Move(CGePoint{0, 0}); }, {}},
        {"scale by 0", [](VzDbAttdef& a) { a.Scale(CGePoint{5, 5}, 0, 2); }, {}},
        {"tag put", [](VzDbAttdef& a) {
             // A text is ready in the exchange, so the refusals below come from the properties
             // themselves and not from a lack of input.
             EnginePropExchange().SetText(u"X");
             EXPECT_FALSE(a.PutProp(kPropAttdefTag, kVzPropText));
             EXPECT_FALSE(a.PutProp(kPropAttdefPrompt, kVzPropText));
         }, {}},
        {"grip 10", [](VzDbAttdef& a) { EXPECT_FALSE(a.MoveGrip(10, CGePoint{1, 1})); }, {}},
    };
    for (const Case& c : cases) {
        VzDbAttdef* a = Def(u"door", 0);
        // Must come before the snapshot and the undo group. Otherwise Undo would be compared with
        // a state that lacks this alignment, and its events would be counted with those of the
        // operation.
        if (c.align) {
            a->SetAlign(c.align);
            a->SetAlignPoint(CGePoint{6, 2});
            a->Update();
            log.events.clear();
        }
        const AttdefState before = AttdefState::Of(*a);
        // The group lets a single Undo take back an operation that changes several properties,
        // such as the mirror.
        drawing.undo.BeginGroup();
        c.op(*a);
        drawing.undo.EndGroup();
        // A grip move lays the definition out at once; every other change leaves that to the update.
        const bool grip = std::string(c.name).find("grip") != std::string::npos;
        // The word "grip" in a case's name selects this expectation, so mind it when naming or
        // renaming a case that changes something.
        EXPECT_EQ(a->IsChanged(), !c.events.empty() && !grip) << c.name;
        // Runs before the events are compared, so an event raised by the layout itself would also
        // show up as an extra id.
        a->UpdateIfChanged();
        const AttdefState after = AttdefState::Of(*a);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        if (c.events.empty()) {
            EXPECT_TRUE(after == before) << c.name;
        } else {
            EXPECT_FALSE(after == before) << c.name;
            ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
            EXPECT_TRUE(AttdefState::Of(*a) == before) << c.name;
            ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
            EXPECT_TRUE(AttdefState::Of(*a) == after) << c.name;
        }
        log.events.clear();
        // The definition is destroyed and the undo list emptied, so the next case's Undo finds
        // only its own group. The log is cleared last because erasing may be heard too.
        a->SetErased(true);
        model->DestroyErasedEntities();
        drawing.undo.Clear();
        log.events.clear();
    }
}

// While the block is quiet, values are still stored, but no event and no undo record is made.
// Height and position do not even mark the definition as changed, whereas the backward flag and
// value that follow do.
TEST_F(AttdefEventsTest, AQuietBlockStoresPlacementSilently) {
    VzDbAttdef* a = Def(u"door");
    model->NoNotify = true;
    a->SetHeight(7);
    a->SetPosition(CGePoint{5, 5});
    EXPECT_FALSE(a->IsChanged());
    a->SetBackward(true);
    a->SetValue(u"quiet");
    EXPECT_TRUE(a->IsChanged());
    model->NoNotify = false;
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_EQ(a->height, 7);
    EXPECT_EQ(a->Value(), u"quiet");
    // This also relies on Def leaving no undo record behind.
    EXPECT_TRUE(drawing.undo.Records().IsEmpty());
}

// Both flags are set first so that the style has something to clear. The expected order puts the
// two flag events, 5518 and 5519, before the style's own 5502.
TEST_F(AttdefEventsTest, ASystemFontStyleClearsTheMirrorFlags) {
    VzDbAttdef* a = Def(u"door");
    a->SetBackward(true);
    a->SetUpsideDown(true);
    VzDbTextStyle* win = drawing.TextStyles().Add(u"Win", u"Arial", true);
    ASSERT_NE(win, nullptr);
    // Drops the events of setting the two flags, which carry the same ids as the ones expected
    // below.
    log.events.clear();
    EXPECT_TRUE(a->SetStyle(win));
    EXPECT_EQ(PropEvents(), (std::vector<int32_t>{5518, 5519, 5502}));
    EXPECT_FALSE(a->IsBackward());
    EXPECT_FALSE(a->IsUpsideDown());
    EXPECT_FALSE(a->SetStyle(nullptr));
}

// Checks where the grips lie, what dragging a side does to height and width factor, and how the
// set of grips shrinks under the fit alignment. It ends with snapping.
TEST_F(AttdefEventsTest, GripsFollowTheAlignment) {
    VzDbAttdef* a = Def(u"door");
    VzGrip g;
    ASSERT_TRUE(a->GetGrip(0, g));
    EXPECT_EQ(g.point.x, 1);
    ASSERT_TRUE(a->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    CGePoint box[4];
    ASSERT_TRUE(a->GetBoxPoints(box));
    // Grips 2 to 9 go round the text box, with a corner at each even index: 2 gives corner 0, 6
    // gives corner 2, 8 gives corner 3. For the odd ones only their existence is checked here.
    for (int i = 2; i <= 9; ++i) {
        ASSERT_TRUE(a->GetGrip(i, g)) << i;
        const CGePoint& corner = box[(i - 2) / 2];
        if (i % 2 == 0) {
            EXPECT_EQ(g.point.x, corner.x) << i;
            EXPECT_EQ(g.point.y, corner.y) << i;
        }
    }
    EXPECT_FALSE(a->GetGrip(10, g));
    // A grip on the right side middle doubles the height; the width factor keeps the text width.
    ASSERT_TRUE(a->GetGrip(5, g));
    const double width = a->textWidth;
    // The target lies twice as far above the insertion point as the grip does. Height goes from 2
    // to 4 and the width factor from 1 to 0.5, so their product, and with it the text width, stays
    // the same.
    ASSERT_TRUE(a->MoveGrip(5, CGePoint{g.point.x, a->position.y + 2 * (g.point.y - a->position.y)}));
    EXPECT_NEAR(a->height, 4, 1e-12);
    EXPECT_NEAR(a->widthFactor, 0.5, 1e-12);
    EXPECT_NEAR(a->textWidth, width, 1e-9);
    a->SetAlign(VzDbAttdef::kAlignFit);
    a->SetAlignPoint(CGePoint{20, 2});
    a->Update();
    // Under this alignment grip 1 is no longer the rotation grip but sits on the align point, with
    // kind 0, and the box grips are gone.
    ASSERT_TRUE(a->GetGrip(1, g));
    EXPECT_EQ(g.kind, 0);
    EXPECT_EQ(g.point.x, 20);
    EXPECT_FALSE(a->GetGrip(2, g));

    VzSnapRequest r;
    r.modes = kSnapInsertion;
    // The cursor is straight above the insertion point at (1, 2), hence the distance of 1.
    r.cursor = CGePoint{1, 3};
    EXPECT_TRUE(a->Snap(r));
    EXPECT_EQ(r.kind, uint32_t{kSnapInsertion});
    EXPECT_EQ(r.distance, 1);
    r.modes = kSnapEnd;
    // Clears the hit found above, so that it cannot influence the second request.
    r.ClearResult();
    EXPECT_FALSE(a->Snap(r));
}

TEST_F(AttdefEventsTest, RowsDependOnTheAlignment) {
    VzDbAttdef* a = Def(u"door");
    EXPECT_EQ(a->GetOwnPropRowCount(), 20);
    struct Expect {
        int row;
        int32_t id, kind;
        // One read-only column for each tested alignment: 0, 11 and 12. Hidden values have columns
        // for 0 and 11 only, which is why the loop skips that check at 12.
        uint8_t readOnly0, readOnly11, readOnly12, hidden0, hidden11;
    };
    // Rows are locked where the alignment fixes their value. Height (5510) is read-only at 11
    // only, the width factor (5511) at 12 only and rotation (5512) at both, while the align point
    // (5516) can be edited only at those two.
    const Expect rows[] = {
        {1, 5503, VZ_EDIT_VALUE, 0, 0, 0, 0, 0},  {6, 5510, VZ_EDIT_VALUE, 0, 1, 0, 0, 0},
        {7, 5512, VZ_EDIT_VALUE, 0, 1, 1, 0, 0},  {8, 5511, VZ_EDIT_VALUE, 0, 0, 1, 0, 0},
        {12, 5516, VZ_EDIT_VALUE, 1, 0, 0, 1, 0}, {16, 5519, VZ_EDIT_TOGGLE, 0, 1, 1, 0, 1},
        {19, 5527, VZ_EDIT_TOGGLE, 0, 0, 0, 0, 0},
    };
    for (uint8_t align : {0, 11, 12}) {
        a->SetAlign(align);
        for (const Expect& e : rows) {
            VzPropItem row;
            row.Init();
            ASSERT_TRUE(a->GetPropRow(e.row, row));
            EXPECT_EQ(row.id, e.id) << e.row;
            EXPECT_EQ(row.editKind, e.kind) << e.row;
            const uint8_t ro = align == 0 ? e.readOnly0 : align == 11 ? e.readOnly11 : e.readOnly12;
            EXPECT_EQ(row.readOnly != 0, ro != 0) << e.row << " " << int(align);
            if (align != 12) {
                EXPECT_EQ(row.valueHidden != 0, (align == 0 ? e.hidden0 : e.hidden11) != 0) << e.row;
            }
        }
    }
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(a->GetPropRow(5, row));
    // The values 9 and 10 are left out, matching the setter and the put, which refuse them.
    EXPECT_EQ(row.choices, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    // The rows above depend on the alignment: changing it rebuilds them.
    EXPECT_NE(row.rebuildRows, 0);
    ASSERT_TRUE(a->GetPropRow(4, row));
    EXPECT_EQ(row.choices.size(), drawing.TextStyles().Count());
    // With 20 rows counted from 0, row 19 is the last.
    EXPECT_FALSE(a->GetPropRow(20, row));
}

TEST_F(AttdefEventsTest, ValueTextsAndPropertyValues) {
    VzDbAttdef* a = Def(u"door");
    struct Case {
        int32_t id;
        std::u16string text;
    };
    // Looked up instead of written out, so the test does not depend on the language in use. A
    // height of 0 must read as this text.
    const std::u16string byStyle(EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    a->SetHeight(0);
    a->SetOblique(0.5);
    // The tag given as "door" reads back in capitals. An oblique of 0.5 radians is 28.6479
    // degrees, shown as 28.65. The align point reads as empty because alignment 0 does not use it.
    const Case cases[] = {
        {5503, u"DOOR"},    {5504, u"Prompt"}, {5505, u"Value"}, {5506, u"0"},   {5510, byStyle},
        {5511, u"1"},       {5513, u"28.65"},  {5516, u""},      {5518, u"0"},   {5526, u"0"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        ASSERT_TRUE(a->GetPropText(c.id, out)) << c.id;
        if (c.id == 5511)
            EXPECT_EQ(out, FormatLengthText(&drawing, 1)) << c.id;
        else
            EXPECT_EQ(out, c.text) << c.id;
    }
    std::u16string out;
    EXPECT_FALSE(a->GetPropText(5509, out));
    EXPECT_FALSE(a->SetPropText(5520, u"1"));
    // An id outside the 55xx group is accepted here as well and reaches the elevation.
    EXPECT_TRUE(a->SetPropText(5051, u"2.5"));
    EXPECT_EQ(a->elevation, 2.5);
    // The style by its number in the list, by handle and by name.
    VzDbTextStyle* other = drawing.TextStyles().Add(u"Other", u"simplex", false);
    ASSERT_NE(other, nullptr);
    std::u16string serial;
    // The number consists of ASCII digits only, so widening each char gives the same text in
    // UTF-16.
    for (char c : std::to_string(other->Serial()))
        serial.push_back(static_cast<char16_t>(c));
    // Setting 5502 as text takes the style's number, while the put further down takes its name.
    // Reading the property fills both the handle and the name.
    EXPECT_TRUE(a->SetPropText(5502, serial));
    EXPECT_EQ(a->Style(), other);
    ASSERT_TRUE(a->GetProp(5502));
    EXPECT_EQ(EnginePropExchange().handle, other);
    EXPECT_EQ(EnginePropExchange().text, u"Other");
    EnginePropExchange().SetText(u"STANDARD");
    EXPECT_TRUE(a->PutProp(5502, kVzPropText));
    EXPECT_NE(a->Style(), other);
    // The address of a plain int serves as a handle that belongs to no text style. The put must
    // refuse it, then accept the real style through the same path.
    int foreign = 0;
    EnginePropExchange().handle = &foreign;
    EXPECT_FALSE(a->PutProp(5502, kVzPropHandle));
    EnginePropExchange().handle = other;
    EXPECT_TRUE(a->PutProp(5502, kVzPropHandle));
    EXPECT_EQ(a->Style(), other);
    // Values the setters refuse make the put fail.
    EnginePropExchange().intValue = 10;
    EXPECT_FALSE(a->PutProp(5506, kVzPropInt));
    EnginePropExchange().SetText(u"Answer");
    EXPECT_TRUE(a->PutProp(5505, kVzPropText));
    EXPECT_EQ(a->Value(), u"Answer");
    ASSERT_TRUE(a->GetProp(5514));
    EXPECT_EQ(EnginePropExchange().doubleValue, a->origin.x);
    // Property 5520 can be neither read here nor set as text above.
    EXPECT_FALSE(a->GetProp(5520));
}

}  // namespace
}  // namespace undo_test
