// vzBlockAddAttDef: the definitions it makes, the tags it refuses, what a host hears and the undo records
// it leaves, and the definition's properties through the property exports.

#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/attdef.h"

namespace {

// Fixture for attribute definition tests: its helper makes definitions in the model space, and
// each test reads the result directly or through the property exports.
class CreateAttdefTest : public ApiTest {
protected:
    // Only tag, alignment and height vary. The rest is fixed, and the tests rely on it: flags
    // 0x10, prompt "Room?", value "101", position (4, 5).
    HANDLE Add(const char16_t* tag, int align = 0, double height = 2) {
        return vzBlockAddAttDef(ms, 0x10, tag, u"Room?", u"101", 4, 5, align, height, 1, 0, 0);
    }
};

TEST_F(CreateAttdefTest, MakesALaidOutDefinitionInTheCurrentStyle) {
    auto* a = static_cast<VzDbAttdef*>(Add(u"room no"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kEntTypeAttdef);
    // The tag is normalised on creation: letters go to upper case and the space becomes an
    // underscore.
    EXPECT_EQ(a->Tag(), u"ROOM_NO");
    EXPECT_EQ(a->Prompt(), u"Room?");
    EXPECT_EQ(a->Value(), u"101");
    // The lock comes from the 0x10 that Add passes as flags.
    EXPECT_TRUE(a->IsLockPosition());
    EXPECT_EQ(a->Style(), drawing->TextStyles().GetCurrent());
    EXPECT_FALSE(a->IsChanged());
    // A positive width shows that the text was measured during creation, with no separate update
    // call.
    EXPECT_GT(a->textWidth, 0);
    EXPECT_EQ(a->origin.x, 4);
    // Adding a definition also marks the owning block as having some.
    EXPECT_TRUE(ms->flags & kVzBlockHasAttdefs);
    // Null texts are empty texts.
    auto* empty = static_cast<VzDbAttdef*>(vzBlockAddAttDef(ms, 0, nullptr, nullptr, nullptr, 0, 0, 0, 1, 1, 0, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Tag().empty());
}

TEST_F(CreateAttdefTest, RefusesTheSameTagAndBadArgumentsWithoutAddingAnything) {
    ASSERT_NE(Add(u"TAG"), nullptr);
    // Counted after the first TAG is in, so the refused calls below must leave exactly this
    // number.
    const size_t count = ms->Entities().Count();
    EXPECT_EQ(Add(u"TAG"), nullptr);
    EXPECT_EQ(Add(u"TAG", 9), nullptr);
    // The tag is new here, so the refusal comes from the height of -60.
    EXPECT_EQ(Add(u"OTHER", 0, -60), nullptr);
    EXPECT_EQ(vzBlockAddAttDef(line, 0, u"X", u"", u"", 0, 0, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(vzBlockAddAttDef(nullptr, 0, u"X", u"", u"", 0, 0, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(ms->Entities().Count(), count);
    // Letter case makes another tag: both are taken.
    EXPECT_NE(Add(u"tag"), nullptr);
    EXPECT_NE(Add(u"Tag"), nullptr);
}

TEST_F(CreateAttdefTest, IsAnnouncedOnceAndUndoneWhole) {
    // The ids of the events heard, in order.
    std::vector<int32_t> heard;
    // A lambda without captures converts to a plain function pointer, so the list has to travel
    // through userPtr.
    const F_VZEVENT record = [](void* r) {
        auto* e = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(e->userPtr)->push_back(e->id);
    };
    SetEventProc(::VZ_EVENT_ADDENTITY, record, 0, &heard);
    // Both events feed one list, so a property event raised while the fields are filled in would
    // show up as an extra entry.
    SetEventProc(::VZ_EVENT_ENTPROP, record, 0, &heard);
    drawing->undo.BeginGroup();
    HANDLE a = Add(u"DOOR");
    drawing->undo.EndGroup();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(heard, std::vector<int32_t>{::VZ_EVENT_ADDENTITY});
    size_t records = 0;
    // Walks the whole undo list and counts by dynamic type, as it may hold other kinds of record.
    for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
        if (dynamic_cast<const CUndoAddEntity*>(r))
            ++records;
    EXPECT_EQ(records, 1u);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    // Undo marks the entity erased but keeps the object, so the handle can still be read.
    EXPECT_TRUE(static_cast<VzDbEntity*>(a)->IsErased());
}

TEST_F(CreateAttdefTest, PropertiesGoThroughTheExports) {
    HANDLE a = Add(u"door");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::u16string(vzPropGetStr(a, vzapi::VZ_PROP_ATTDEF_TAG)), u"DOOR");
    EXPECT_EQ(std::u16string(vzPropGetStr(a, vzapi::VZ_PROP_ATTDEF_PROMPT)), u"Room?");
    EXPECT_FALSE(vzPropPutStr(a, vzapi::VZ_PROP_ATTDEF_TAG, u"X"));
    EXPECT_TRUE(vzPropPutStr(a, vzapi::VZ_PROP_ATTDEF_VALUE, u"205"));
    EXPECT_EQ(std::u16string(vzPropGetStr(a, vzapi::VZ_PROP_ATTDEF_VALUE)), u"205");
    EXPECT_EQ(vzPropGetInt(a, vzapi::VZ_PROP_ATTDEF_FLAGS), 0x10);
    EXPECT_TRUE(vzPropGetBool(a, vzapi::VZ_PROP_ATTDEF_LOCK));
    EXPECT_TRUE(vzPropPutBool(a, vzapi::VZ_PROP_ATTDEF_INVIS, 1));
    // Invisible adds bit 0x01 and leaves the lock bit alone: 0x10 | 0x01 = 0x11.
    EXPECT_EQ(vzPropGetInt(a, vzapi::VZ_PROP_ATTDEF_FLAGS), 0x11);
    EXPECT_TRUE(vzPropPutFloat(a, vzapi::VZ_PROP_ATTDEF_HEIGHT, 3.5));
    EXPECT_EQ(vzPropGetFloat(a, vzapi::VZ_PROP_ATTDEF_HEIGHT), 3.5);
    EXPECT_FALSE(vzPropPutFloat(a, vzapi::VZ_PROP_ATTDEF_W, 30));
    // Alignment codes are not one unbroken range: 10 is refused, 12 is taken.
    EXPECT_FALSE(vzPropPutInt(a, vzapi::VZ_PROP_ATTDEF_ALIGN, 10));
    EXPECT_TRUE(vzPropPutInt(a, vzapi::VZ_PROP_ATTDEF_ALIGN, 12));
    EXPECT_EQ(vzPropGetInt(a, vzapi::VZ_PROP_ATTDEF_ALIGN), 12);
    HANDLE style = vzPropGetHandle(a, vzapi::VZ_PROP_ATTDEF_TEXTSTYLE);
    EXPECT_EQ(style, drawing->TextStyles().GetCurrent());
    EXPECT_FALSE(vzPropPutHandle(a, vzapi::VZ_PROP_ATTDEF_TEXTSTYLE, line));
    EXPECT_TRUE(vzPropPutHandle(a, vzapi::VZ_PROP_ATTDEF_TEXTSTYLE, style));
    // Still the x given to Add: the new height and alignment have not moved the position.
    EXPECT_EQ(vzPropGetFloat(a, vzapi::VZ_PROP_ATTDEF_POSX), 4);
}

}  // namespace
