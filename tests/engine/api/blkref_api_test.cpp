// Block references through the exports: the three creators, the attribute functions, attribute handles
// and their properties, vzDrwUpdateBlkRefs, and what undo, redo and deletion leave of them.

#include <cmath>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/block_table.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/attrib_record.h"
#include "entities/text/attdef.h"

namespace {

class BlkRefApiTest : public ApiTest {
protected:
    // A block definition holding the line (0, 0)-(1, 1); base point (0, 0) unless given.
    HANDLE UnitBlock(const char16_t* name, double baseX = 0, double baseY = 0) {
        HANDLE b = vzDrwAddBlock(drawing.get(), name, baseX, baseY);
        EXPECT_NE(b, nullptr);
        EXPECT_NE(vzBlockAddLine(b, 0, 0, 1, 1), nullptr);
        return b;
    }

    // A unit block with the attribute definitions "room no" (default "101") and "AREA" (default "12").
    HANDLE TaggedBlock(const char16_t* name, double baseX = 0, double baseY = 0) {
        HANDLE b = UnitBlock(name, baseX, baseY);
        EXPECT_NE(vzBlockAddAttDef(b, 0, u"room no", u"Room?", u"101", 4, 5, 0, 2, 1, 0, 0), nullptr);
        EXPECT_NE(vzBlockAddAttDef(b, 0, u"AREA", u"Area?", u"12", 4, 8, 0, 2, 1, 0, 0), nullptr);
        return b;
    }

    static VzDbBlockRef* Ref(HANDLE h) { return static_cast<VzDbBlockRef*>(h); }

    static std::vector<std::u16string> Tags(HANDLE ref) {
        std::vector<std::u16string> tags;
        for (HANDLE a = vzBlkRefGetFirstAtt(ref); a; a = vzBlkRefGetNextAtt(ref, a))
            tags.push_back(std::u16string(vzPropGetStr(a, vzapi::VZ_PROP_ATTDEF_TAG)));
        return tags;
    }

    // The add-entity events heard while the test runs.
    void CountAdditions() {
        const F_VZEVENT count = [](void* r) { ++*static_cast<int*>(static_cast<VzEventRecord*>(r)->userPtr); };
        SetEventProc(::VZ_EVENT_ADDENTITY, count, 0, &additions);
    }

    // A new drawing read from the test drawing's memory image (vzDeleteDrawing frees it); null when that
    // failed.
    HANDLE ReadBack() const {
        const int size = vzDrwSaveMem(drawing.get(), nullptr, 0);
        EXPECT_GT(size, 0);
        std::vector<uint8_t> image(static_cast<size_t>(size > 0 ? size : 0));
        EXPECT_EQ(vzDrwSaveMem(drawing.get(), image.data(), size), size);
        HANDLE copy = vzCreateDrawing();
        if (vzDrwLoadMem(copy, image.data(), nullptr) == 1)
            return copy;
        ADD_FAILURE() << "the image did not read back";
        vzDeleteDrawing(copy);
        return nullptr;
    }

    // The last block reference of a drawing's model space.
    static VzDbEntity* LastRef(HANDLE d) {
        VzDbEntity* last = nullptr;
        const VzDbBlock* model = static_cast<VzDrawing*>(d)->ModelSpace();
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            if (e->type == kEntTypeBlockRef)
                last = e;
        return last;
    }

    int additions = 0;
};

TEST_F(BlkRefApiTest, PlacesTheBlockComputedAnnouncedAndRecordedTwice) {
    HANDLE b = UnitBlock(u"UNIT");
    CountAdditions();
    drawing->undo.BeginGroup();
    HANDLE h = vzBlockAddBlockRef(ms, b, 10, 0, 2, 0);
    drawing->undo.EndGroup();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    VzDbBlockRef* ref = Ref(h);
    EXPECT_EQ(ref->type, kEntTypeBlockRef);
    EXPECT_EQ(ref->Block(), b);
    EXPECT_EQ(ref->ScaleX(), 2);
    EXPECT_EQ(ref->ScaleY(), 2);
    EXPECT_TRUE(ms->flags & kVzBlockHasRefs);
    EXPECT_FALSE(ref->IsChanged());
    EXPECT_NEAR(ref->extents.x1, 10, 1e-12);
    EXPECT_NEAR(ref->extents.y1, 0, 1e-12);
    EXPECT_NEAR(ref->extents.x2, 12, 1e-12);
    EXPECT_NEAR(ref->extents.y2, 2, 1e-12);
    EXPECT_EQ(additions, 1);
    EXPECT_EQ(AddRecords(h), 2u);

    // A quarter turn about the insertion point.
    HANDLE turned = vzBlockAddBlockRef(ms, b, 0, 0, 1, std::acos(0.0));
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(Ref(turned)->extents.x1, -1, 1e-12);
    EXPECT_NEAR(Ref(turned)->extents.y2, 1, 1e-12);
}

TEST_F(BlkRefApiTest, RefusesBadHandlesAndValuesLeavingTheBlockAsItWas) {
    HANDLE b = UnitBlock(u"UNIT");
    HANDLE layout = vzDrwAddBlockPaper(drawing.get(), u"Sheet", 0, 0, 297, 210);
    ASSERT_NE(layout, nullptr);
    VzDrawing elsewhere;
    elsewhere.ResetToDefaults();
    VzDbBlock* foreign = elsewhere.Blocks().FindOrAdd(u"F", nullptr);
    ASSERT_NE(foreign->AddLine(CGePoint{0, 0}, CGePoint{1, 1}), nullptr);
    const size_t count = ms->Entities().Count();
    const uint64_t lastId = drawing->nextId;
    struct Case {
        const char* what;
        HANDLE block;
        HANDLE definition;
        double scale, angle;
        uint32_t error;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"no block", nullptr, b, 1, 0, kVzErrWrongObject},
        {"a line as block", line, b, 1, 0, kVzErrWrongObject},
        {"no definition", ms, nullptr, 1, 0, kVzErrNone},
        {"a line as definition", ms, line, 1, 0, kVzErrNone},
        {"the model space as definition", ms, ms, 1, 0, kVzErrNone},
        {"a layout as definition", ms, layout, 1, 0, kVzErrNone},
        {"a definition of another drawing", ms, foreign, 1, 0, kVzErrNone},
        {"scale 0", ms, b, 0, 0, kVzErrNone},
        {"scale beyond range", ms, b, 1e10, 0, kVzErrNone},
        {"scale not a number", ms, b, nan, 0, kVzErrNone},
        {"angle not a number", ms, b, 1, nan, kVzErrNone},
    };
    for (const Case& c : cases) {
        SetErrorCode(99);
        EXPECT_EQ(vzBlockAddBlockRef(c.block, c.definition, 0, 0, c.scale, c.angle), nullptr) << c.what;
        EXPECT_EQ(ErrorCode(), c.error) << c.what;
    }
    EXPECT_EQ(ms->Entities().Count(), count);
    EXPECT_EQ(drawing->nextId, lastId);
}

// A block may not draw itself, directly or through the blocks it places.
TEST_F(BlkRefApiTest, LoopsAreRefusedByHandleAndById) {
    HANDLE a = UnitBlock(u"A");
    HANDLE b = UnitBlock(u"B");
    HANDLE c = UnitBlock(u"C");
    ASSERT_NE(vzBlockAddBlockRef(a, b, 0, 0, 1, 0), nullptr);
    ASSERT_NE(vzBlockAddBlockRef(b, c, 0, 0, 1, 0), nullptr);
    const auto id = [](HANDLE blk) { return static_cast<int>(static_cast<VzDbBlock*>(blk)->GetId()); };
    EXPECT_EQ(vzBlockAddBlockRef(a, a, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRef(c, a, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRef(b, a, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRefID(c, id(a), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRefID(a, id(a), 0, 0, 1, 0), nullptr);
    // The model space is no definition: no reference to it.
    EXPECT_EQ(vzBlockAddBlockRefID(a, id(ms), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(static_cast<VzDbBlock*>(c)->Entities().Count(), 1u);
    EXPECT_EQ(static_cast<VzDbBlock*>(a)->Entities().Count(), 2u);
    // Placing the same block twice, or one the other way round, is no loop.
    EXPECT_NE(vzBlockAddBlockRef(a, c, 0, 0, 1, 0), nullptr);
    EXPECT_NE(vzBlockAddBlockRef(ms, a, 0, 0, 1, 0), nullptr);
}

// A reference pointed at another block afterwards is checked as a new one: built from the innermost block
// outwards, a nesting refuses the loop that re-pointing its innermost reference would close.
TEST_F(BlkRefApiTest, RepointingAReferenceIntoALoopIsRefused) {
    HANDLE inner = UnitBlock(u"INNER");
    HANDLE leaf = UnitBlock(u"LEAF");
    HANDLE innerRef = vzBlockAddBlockRef(inner, leaf, 0, 0, 1, 0);
    ASSERT_NE(innerRef, nullptr);
    HANDLE middle = UnitBlock(u"MIDDLE");
    ASSERT_NE(vzBlockAddBlockRef(middle, inner, 0, 0, 1, 0), nullptr);
    HANDLE outer = UnitBlock(u"OUTER");
    ASSERT_NE(vzBlockAddBlockRef(outer, middle, 0, 0, 1, 0), nullptr);
    EXPECT_FALSE(vzPropPutHandle(innerRef, vzapi::VZ_PROP_BLKREF_NAME, outer));
    EXPECT_FALSE(vzPropPutHandle(innerRef, vzapi::VZ_PROP_BLKREF_NAME, inner));
    EXPECT_EQ(Ref(innerRef)->Block(), static_cast<VzDbBlock*>(leaf));
    // A block beside the nesting is no loop.
    HANDLE other = UnitBlock(u"OTHER");
    EXPECT_TRUE(vzPropPutHandle(innerRef, vzapi::VZ_PROP_BLKREF_NAME, other));
    EXPECT_EQ(Ref(innerRef)->Block(), static_cast<VzDbBlock*>(other));
}

TEST_F(BlkRefApiTest, ByIdTheReferenceHoldsTheIdUntilTheDrawingIsRead) {
    HANDLE b = UnitBlock(u"UNIT");
    const uint64_t id = static_cast<VzDbBlock*>(b)->GetId();
    CountAdditions();
    drawing->undo.BeginGroup();
    HANDLE h = vzBlockAddBlockRefID(ms, static_cast<int>(id), 5, 0, 3, 0);
    drawing->undo.EndGroup();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Ref(h)->Block(), nullptr);
    EXPECT_EQ(Ref(h)->BlockId(), id);
    EXPECT_EQ(Ref(h)->ScaleX(), 3);
    EXPECT_EQ(Ref(h)->ScaleY(), 3);
    EXPECT_TRUE(Ref(h)->IsChanged());  // not computed
    EXPECT_EQ(additions, 1);
    EXPECT_EQ(AddRecords(h), 1u);

    // The hexadecimal form: either case; an empty, null or over-long text or id 0 gives nothing.
    std::u16string hex;
    for (uint64_t v = id; v; v >>= 4)
        hex.insert(hex.begin(), u"0123456789abcdef"[v & 15]);
    std::u16string upper = hex;
    for (char16_t& ch : upper)
        if (ch >= u'a')
            ch = static_cast<char16_t>(ch - 32);
    HANDLE lower = vzBlockAddBlockRefIDH(ms, hex.c_str(), 0, 0, 1, 0);
    HANDLE fromUpper = vzBlockAddBlockRefIDH(ms, (u"000" + upper).c_str(), 0, 0, 1, 0);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(fromUpper, nullptr);
    EXPECT_EQ(Ref(lower)->BlockId(), id);
    EXPECT_EQ(Ref(fromUpper)->BlockId(), id);
    const size_t count = ms->Entities().Count();
    for (const char16_t* bad : {static_cast<const char16_t*>(nullptr), u"", u"0", u"10000000000000000", u"xyz"})
        EXPECT_EQ(vzBlockAddBlockRefIDH(ms, bad, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRefID(ms, 0, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddBlockRefID(ms, static_cast<int>(id), 0, 0, 0, 0), nullptr);
    SetErrorCode(0);
    EXPECT_EQ(vzBlockAddBlockRefIDH(line, hex.c_str(), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    EXPECT_EQ(ms->Entities().Count(), count);

    // Read back, every reference is bound and computed.
    HANDLE copy = ReadBack();
    ASSERT_NE(copy, nullptr);
    int bound = 0;
    VzDbBlock* copyMs = static_cast<VzDrawing*>(copy)->ModelSpace();
    for (VzDbEntity* e = copyMs->FirstEntity(); e; e = copyMs->NextEntity(e)) {
        if (e->type != kEntTypeBlockRef)
            continue;
        ++bound;
        EXPECT_NE(static_cast<VzDbBlockRef*>(e)->Block(), nullptr);
        EXPECT_FALSE(e->IsChanged());
    }
    EXPECT_EQ(bound, 3);
    vzDeleteDrawing(copy);
}

TEST_F(BlkRefApiTest, AttributesAreWalkedFoundReadAndPut) {
    HANDLE b = TaggedBlock(u"ROOM");
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(Tags(ref), (std::vector<std::u16string>{u"ROOM_NO", u"AREA"}));
    // Tags compare without regard to case; a blank stands for the underscore it became.
    HANDLE room = vzBlkRefGetAtt(ref, u"Room_no");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room, vzBlkRefGetFirstAtt(ref));
    EXPECT_EQ(vzBlkRefGetAtt(ref, u"area"), vzBlkRefGetNextAtt(ref, room));
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"ROOM_NO")), u"101");
    EXPECT_EQ(vzBlkRefGetAttVal(ref, u"area"), SharedTextAddress());

    struct Put {
        const char* what;
        HANDLE ref;
        const char16_t* tag;
        const char16_t* value;
        int result;
        std::u16string after;  // the value of ROOM_NO afterwards
    };
    const Put puts[] = {
        {"put", ref, u"room_NO", u"204", 1, u"204"},
        {"null value refused", ref, u"ROOM_NO", nullptr, 0, u"204"},
        {"empty value", ref, u"ROOM_NO", u"", 1, u""},
        {"missing tag", ref, u"DOOR", u"1", 0, u""},
        {"not a reference", line, u"ROOM_NO", u"1", 0, u""},
        {"no handle", nullptr, u"ROOM_NO", u"1", 0, u""},
        {"again", ref, u"room no", u"305", 0, u""},  // the blank is not an underscore in a look-up
        {"last", ref, u"ROOM_NO", u"305", 1, u"305"},
    };
    for (const Put& p : puts) {
        SetErrorCode(42);
        EXPECT_EQ(vzBlkRefPutAttVal(p.ref, p.tag, p.value), p.result) << p.what;
        EXPECT_EQ(ErrorCode(), 42u) << p.what;  // these functions leave the code alone
        EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"ROOM_NO")), p.after) << p.what;
    }
    for (const auto& [h, tag] : std::vector<std::pair<HANDLE, const char16_t*>>{
             {ref, u"DOOR"}, {ref, nullptr}, {line, u"AREA"}, {nullptr, u"AREA"}, {b, u"AREA"}}) {
        EXPECT_EQ(Text(vzBlkRefGetAttVal(h, tag)), u"###");
        EXPECT_EQ(vzBlkRefGetAtt(h, tag), nullptr);
    }
    EXPECT_EQ(vzBlkRefGetFirstAtt(line), nullptr);

    // An attribute added by hand is unbound: it reads and writes, and the next rebuild drops it.
    HANDLE extra = vzBlkRefAddAtt(ref, u"note", u"hello");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Tags(ref), (std::vector<std::u16string>{u"ROOM_NO", u"AREA", u"NOTE"}));
    EXPECT_EQ(vzBlkRefGetNextAtt(ref, extra), nullptr);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"Note")), u"hello");
    EXPECT_EQ(vzBlkRefAddAtt(line, u"X", u"Y"), nullptr);

    // The next attribute of one reference is never taken from another's list.
    HANDLE other = vzBlockAddBlockRef(ms, b, 5, 0, 1, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(vzBlkRefGetNextAtt(other, room), nullptr);
    EXPECT_EQ(vzBlkRefGetNextAtt(nullptr, room), nullptr);
    EXPECT_EQ(vzBlkRefGetNextAtt(ref, line), nullptr);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(other, u"ROOM_NO")), u"101");
}

// Values are bounded by what the shared text and the drawing file carry: the longest one is read back
// whole, a longer one is refused rather than cut or saved unreadable.
TEST_F(BlkRefApiTest, LongValuesStayWithinTheSharedTextAndTheFile) {
    HANDLE b = TaggedBlock(u"ROOM");
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    ASSERT_NE(ref, nullptr);
    std::u16string longest(VzAttrib::kMaxValue, u'v');
    longest.back() = u'z';
    ASSERT_EQ(vzBlkRefPutAttVal(ref, u"AREA", longest.c_str()), 1);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"AREA")), longest);
    const std::u16string tooLong(VzAttrib::kMaxValue + 1, u'w');
    EXPECT_EQ(vzBlkRefPutAttVal(ref, u"AREA", tooLong.c_str()), 0);
    EXPECT_EQ(vzBlkRefAddAtt(ref, u"X", tooLong.c_str()), nullptr);
    const std::u16string longTag(VzAttrib::kMaxText + 1, u'T');
    EXPECT_EQ(vzBlkRefAddAtt(ref, longTag.c_str(), u""), nullptr);
    EXPECT_EQ(vzPropPutStr(vzBlkRefGetAtt(ref, u"AREA"), vzapi::VZ_PROP_ATTDEF_VALUE, tooLong.c_str()), 1);
    EXPECT_EQ(std::u16string(vzBlkRefGetAttVal(ref, u"AREA")).size(), VzAttrib::kMaxValue);  // the put's own cut
    ASSERT_EQ(vzBlkRefPutAttVal(ref, u"AREA", longest.c_str()), 1);

    HANDLE copy = ReadBack();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(LastRef(copy), nullptr);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(LastRef(copy), u"AREA")), longest);
    vzDeleteDrawing(copy);
}

TEST_F(BlkRefApiTest, PuttingAValueHasTheReferenceRecomputed) {
    HANDLE b = TaggedBlock(u"ROOM");
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    ASSERT_NE(ref, nullptr);
    ASSERT_FALSE(Ref(ref)->IsChanged());
    const double before = Ref(ref)->extents.x2;
    ASSERT_EQ(vzBlkRefPutAttVal(ref, u"AREA", u"a much longer value than before"), 1);
    EXPECT_TRUE(Ref(ref)->IsChanged());
    ASSERT_EQ(vzBlockUpdate(ms, 1, nullptr), 1);
    EXPECT_FALSE(Ref(ref)->IsChanged());
    // The attribute's text counts in the box: the longer value widens it.
    EXPECT_GT(Ref(ref)->extents.x2, before + 1);
}

TEST_F(BlkRefApiTest, AttributeHandlesReadTheirDefinitionsProperties) {
    // Base point (1, 20): positions are given from it, x from its x and y from its y.
    HANDLE b = TaggedBlock(u"ROOM", 1, 20);
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    HANDLE room = vzBlkRefGetAtt(ref, u"ROOM_NO");
    ASSERT_NE(room, nullptr);
    HANDLE def = static_cast<VzDbBlock*>(b)->FindAttdefByTag(u"ROOM_NO");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(room, vzapi::VZ_PROP_ATTDEF_TAG)), u"ROOM_NO");
    EXPECT_EQ(Text(vzPropGetStr(room, vzapi::VZ_PROP_ATTDEF_VALUE)), u"101");
    EXPECT_EQ(Text(vzPropGetStr(room, vzapi::VZ_PROP_ATTDEF_PROMPT)), u"Room?");
    const struct {
        int id;
        double base;
    } points[] = {{vzapi::VZ_PROP_ATTDEF_POSX, 1},  {vzapi::VZ_PROP_ATTDEF_POSY, 20}, {vzapi::VZ_PROP_ATTDEF_X0, 1},
                  {vzapi::VZ_PROP_ATTDEF_Y0, 20},   {vzapi::VZ_PROP_ATTDEF_ADX, 1},  {vzapi::VZ_PROP_ATTDEF_ADY, 20}};
    for (const auto& p : points)
        EXPECT_DOUBLE_EQ(vzPropGetFloat(room, p.id), vzPropGetFloat(def, p.id) - p.base) << p.id;
    EXPECT_DOUBLE_EQ(vzPropGetFloat(room, vzapi::VZ_PROP_ATTDEF_POSX), 3);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(room, vzapi::VZ_PROP_ATTDEF_POSY), -15);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(room, vzapi::VZ_PROP_ATTDEF_HEIGHT), 2);
    EXPECT_EQ(vzPropGetHandle(room, vzapi::VZ_PROP_ATTDEF_TEXTSTYLE), drawing->TextStyles().GetCurrent());
    EXPECT_EQ(vzPropGetHandle(room, 5522), static_cast<VzDbEntity*>(def)->GetLayer());
    EXPECT_EQ(Text(vzPropGetStr(room, 5522)), u"0");
    EXPECT_EQ(PropGetDispatch(room, 5521, kVzPropText), 1);
    EXPECT_EQ(PropGetDispatch(room, 5509, kVzPropInt), 0);
    EXPECT_EQ(PropGetDispatch(room, 5526, kVzPropBool), 0);

    // Writing: only the value.
    EXPECT_EQ(vzPropPutStr(room, vzapi::VZ_PROP_ATTDEF_VALUE, u"7"), 1);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"room_no")), u"7");
    EXPECT_EQ(vzPropPutStr(room, vzapi::VZ_PROP_ATTDEF_TAG, u"X"), 0);
    EXPECT_EQ(vzPropPutFloat(room, vzapi::VZ_PROP_ATTDEF_HEIGHT, 5), 0);

    // An unbound attribute answers its tag and value only.
    HANDLE extra = vzBlkRefAddAtt(ref, u"note", u"n");
    EXPECT_EQ(Text(vzPropGetStr(extra, vzapi::VZ_PROP_ATTDEF_TAG)), u"NOTE");
    EXPECT_EQ(PropGetDispatch(extra, vzapi::VZ_PROP_ATTDEF_FLAGS, kVzPropInt), 0);
    EXPECT_EQ(PropGetDispatch(extra, vzapi::VZ_PROP_ATTDEF_POSX, kVzPropDouble), 0);

    EXPECT_TRUE(IsAttribObject(room));
    EXPECT_FALSE(IsAttribObject(ref));
    EXPECT_FALSE(IsAttribObject(line));
    EXPECT_FALSE(IsAttribObject(drawing.get()));
    EXPECT_FALSE(IsAttribObject(nullptr));
}

// Attribute handles live exactly as long as their attributes: deleting the reference or a rebuild that
// drops one leaves a handle that every function refuses.
TEST_F(BlkRefApiTest, AttributeHandlesOfFreedAttributesAreRefused) {
    HANDLE b = TaggedBlock(u"ROOM");
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    HANDLE room = vzBlkRefGetAtt(ref, u"ROOM_NO");
    HANDLE extra = vzBlkRefAddAtt(ref, u"NOTE", u"x");
    ASSERT_NE(extra, nullptr);
    ASSERT_EQ(vzDrwUpdateBlkRefs(drawing.get(), b), 1);
    EXPECT_FALSE(IsAttribObject(extra));
    EXPECT_EQ(PropGetDispatch(extra, vzapi::VZ_PROP_ATTDEF_TAG, kVzPropText), 0);
    EXPECT_EQ(vzBlkRefGetNextAtt(ref, extra), nullptr);
    EXPECT_TRUE(IsAttribObject(room));

    // A definition deleted outright is not followed before the next rebuild unbinds its attribute.
    HANDLE area = vzBlkRefGetAtt(ref, u"AREA");
    ASSERT_EQ(vzBlockDeleteEnt(b, static_cast<VzDbBlock*>(b)->FindAttdefByTag(u"AREA")), 1);
    EXPECT_EQ(PropGetDispatch(area, vzapi::VZ_PROP_ATTDEF_FLAGS, kVzPropInt), 0);
    EXPECT_EQ(PropGetDispatch(area, vzapi::VZ_PROP_ATTDEF_POSX, kVzPropDouble), 0);
    EXPECT_EQ(Text(vzPropGetStr(area, vzapi::VZ_PROP_ATTDEF_TAG)), u"AREA");
    ASSERT_EQ(vzDrwUpdateBlkRefs(drawing.get(), b), 1);
    EXPECT_FALSE(IsAttribObject(area));

    ASSERT_EQ(vzBlockDeleteEnt(ms, ref), 1);
    EXPECT_FALSE(IsAttribObject(room));
    EXPECT_EQ(PropGetDispatch(room, vzapi::VZ_PROP_ATTDEF_VALUE, kVzPropText), 0);
    EXPECT_EQ(vzPropPutStr(room, vzapi::VZ_PROP_ATTDEF_VALUE, u"x"), 0);
    EXPECT_EQ(vzBlkRefGetNextAtt(ref, room), nullptr);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"ROOM_NO")), u"###");
}

TEST_F(BlkRefApiTest, UndoAndRedoKeepTheReferenceAndItsAttributes) {
    HANDLE b = TaggedBlock(u"ROOM");
    ASSERT_EQ(vzDrwUndoRecord(drawing.get(), 0), 1);
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    HANDLE byId = vzBlockAddBlockRefID(ms, static_cast<int>(static_cast<VzDbBlock*>(b)->GetId()), 3, 0, 1, 0);
    ASSERT_EQ(vzDrwUndoRecord(drawing.get(), 1), 1);
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(byId, nullptr);
    HANDLE room = vzBlkRefGetAtt(ref, u"ROOM_NO");
    ASSERT_EQ(vzBlkRefPutAttVal(ref, u"ROOM_NO", u"9"), 1);

    ASSERT_EQ(vzDrwUndo(drawing.get(), 0), 1);
    EXPECT_TRUE(Ref(ref)->IsErased());
    EXPECT_TRUE(Ref(byId)->IsErased());
    EXPECT_TRUE(IsAttribObject(room));  // an erased reference keeps its attributes for redo
    ASSERT_EQ(vzDrwUndo(drawing.get(), 1), 1);
    EXPECT_FALSE(Ref(ref)->IsErased());
    EXPECT_FALSE(Ref(byId)->IsErased());
    EXPECT_EQ(vzBlkRefGetAtt(ref, u"ROOM_NO"), room);
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"ROOM_NO")), u"9");
    // Undone once more and purged, the attributes go with the reference.
    ASSERT_EQ(vzDrwUndo(drawing.get(), 0), 1);
    ASSERT_EQ(vzBlockPurge(ms), 1);
    EXPECT_FALSE(IsAttribObject(room));
}

TEST_F(BlkRefApiTest, UpdateBlkRefsRecomputesTheReferencesAndRebuildsAttributes) {
    HANDLE b = TaggedBlock(u"ROOM");
    HANDLE plain = UnitBlock(u"PLAIN");
    HANDLE ref = vzBlockAddBlockRef(ms, b, 0, 0, 1, 0);
    HANDLE other = vzBlockAddBlockRef(ms, plain, 0, 0, 1, 0);
    ASSERT_EQ(vzBlkRefPutAttVal(ref, u"ROOM_NO", u"A-1"), 1);

    SetErrorCode(0);
    EXPECT_EQ(vzDrwUpdateBlkRefs(nullptr, b), 0);
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    for (HANDLE notDefinition : {static_cast<HANDLE>(ms), static_cast<HANDLE>(line), HANDLE{nullptr}})
        EXPECT_EQ(vzDrwUpdateBlkRefs(drawing.get(), notDefinition), 0);
    VzDrawing elsewhere;
    elsewhere.ResetToDefaults();
    VzDbBlock* foreign = elsewhere.Blocks().FindOrAdd(u"F", nullptr);
    EXPECT_EQ(vzDrwUpdateBlkRefs(drawing.get(), foreign), 0);

    // The block grows and gains a definition.
    ASSERT_NE(vzBlockAddLine(b, 0, 0, 6, 3), nullptr);
    const CGeLine before = Ref(ref)->extents;
    ASSERT_NE(vzBlockAddAttDef(b, 0, u"OWNER", u"Owner?", u"nobody", 0, 0, 0, 2, 1, 0, 0), nullptr);
    EXPECT_EQ(Ref(ref)->extents.x2, before.x2);
    ASSERT_EQ(vzDrwUpdateBlkRefs(drawing.get(), b), 1);
    // The box holds the new line (to (6, 3)) and the attribute texts.
    EXPECT_GE(Ref(ref)->extents.x2, 6);
    EXPECT_GE(Ref(ref)->extents.y2, 3);
    EXPECT_NE(Ref(ref)->extents.x2, before.x2);
    EXPECT_FALSE(Ref(ref)->IsChanged());
    EXPECT_EQ(Tags(ref), (std::vector<std::u16string>{u"ROOM_NO", u"AREA", u"OWNER"}));
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"ROOM_NO")), u"A-1");
    EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"OWNER")), u"nobody");
    // A reference of another block keeps its box.
    EXPECT_NEAR(Ref(other)->extents.x2, 1, 1e-12);
}

// Five thousand blocks each placing the next, built and read back through the exports: every level is
// computed once as it is placed, and the file reads back with the same extents.
TEST_F(BlkRefApiTest, NestingFiveThousandDeepIsBuiltSavedAndRead) {
    constexpr int kDepth = 5000;
    HANDLE inner = vzDrwAddBlock(drawing.get(), u"N0", 0, 0);
    ASSERT_NE(vzBlockAddLine(inner, 0, 0, 1, 1), nullptr);
    for (int i = 1; i < kDepth; ++i) {
        const std::string name = "N" + std::to_string(i);
        HANDLE outer = vzDrwAddBlock(drawing.get(), std::u16string(name.begin(), name.end()).c_str(), 0, 0);
        ASSERT_NE(outer, nullptr) << i;
        ASSERT_NE(vzBlockAddBlockRef(outer, inner, 1, 0, 1, 0), nullptr) << i;
        inner = outer;
    }
    HANDLE top = vzBlockAddBlockRef(ms, inner, 0, 0, 1, 0);
    ASSERT_NE(top, nullptr);
    const auto check = [&](const VzDbEntity* ref) {
        ASSERT_NE(ref, nullptr);
        EXPECT_FALSE(ref->IsChanged());
        EXPECT_NEAR(ref->extents.x1, kDepth - 1, 1e-9);
        EXPECT_NEAR(ref->extents.x2, kDepth, 1e-9);
        EXPECT_NEAR(ref->extents.y2, 1, 1e-9);
    };
    check(Ref(top));

    HANDLE copy = ReadBack();
    ASSERT_NE(copy, nullptr);
    check(LastRef(copy));
    vzDeleteDrawing(copy);
}

}  // namespace
