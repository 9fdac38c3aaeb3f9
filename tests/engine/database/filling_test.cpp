/*
 * Exercises a drawing's table of fill styles, from creating and naming styles to mapping them
 * between drawings and storing them in files. A style holds two line families plus a flag for
 * turning with the entity, and most tests change these fields directly or through setters and then
 * compare them exactly. The fixture gives each test a new drawing whose table begins with the none
 * and default styles. The index of the current family is shared by all styles, so it is reset
 * around each test. The record tests build a byte image, finish it and only then read it back,
 * often as an older file version.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/filling.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "tables_fixture.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class FillingTest : public TablesTest {
protected:
    // The language entries must be in place before ResetToDefaults, because the built-in styles
    // take their names from them. The family selection is reset first, so that a choice made in an
    // earlier test cannot redirect an index here.
    void SetUp() override {
        TablesTest::SetUp();
        EngineFillingFamily().Reset();
        // The built-in styles are named in the user's language.
        EngineLangTable().Add(u"FILL_NONE", u"Keine");
        EngineLangTable().Add(u"FILL_DEFAULT", u"Vorgabe");
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    // The selection is reset again for whatever test runs next. The drawing is a member of the
    // fixture, so it outlives this function and is destroyed with the fixture object.
    void TearDown() override {
        EngineFillingFamily().Reset();
        TablesTest::TearDown();
    }

    VzDbFillingTable& Table() { return drawing->Fillings(); }
    // Both helpers go by position, first and second record. That holds only while the table is
    // unsorted, so a test that sorts must fetch these pointers beforehand.
    VzDbFilling* NoneStyle() { return Table().FirstFilling(); }
    VzDbFilling* DefaultStyle() { return Table().NextFilling(Table().FirstFilling()); }

    // A style of kind 0 with both families set apart from the defaults.
    VzDbFilling* Distinct(std::u16string_view name) {
        VzDbFilling* f = Table().Add(name, kVzFillUser);
        EXPECT_NE(f, nullptr);
        f->familyOn = {0, 1};
        f->spacing = {0.75, 2.5};
        f->angle = {0.3, -1.25};
        f->offset = {0.125, 4.0};
        f->rotateWithEntity = 0;
        return f;
    }

    // Compares kind, families and flag, but not name, description or key. Exact comparison of
    // doubles is right because the values are copied or stored in full, never recomputed.
    static void ExpectSameLines(const VzDbFilling& a, const VzDbFilling& b) {
        EXPECT_EQ(a.styleKind, b.styleKind);
        EXPECT_EQ(a.familyOn, b.familyOn);
        EXPECT_EQ(a.spacing, b.spacing);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.rotateWithEntity, b.rotateWithEntity);
    }

    std::unique_ptr<VzDrawing> drawing;
};

// ---- creation and names ------------------------------------------------------------------------------

TEST_F(FillingTest, EachKindStartsWithItsDefaults) {
    struct Case {
        int32_t kind;
        uint8_t on0;
        double spacing;
        int32_t order;
    };
    // Only the none style starts with family 0 off and a spacing of 0. An unknown kind such as -7
    // is accepted and gets the same defaults as a user style. The order values decide where
    // SortByOrder puts a style.
    for (const Case& c : {Case{kVzFillNone, 0, 0.0, 2}, Case{kVzFillDefault, 1, 0.1, 1},
                          Case{kVzFillUser, 1, 0.1, 0}, Case{kVzFillOldLines, 1, 0.1, 0}, Case{-7, 1, 0.1, 0}}) {
        SCOPED_TRACE(c.kind);
        VzDbFilling f(drawing.get(), c.kind);
        EXPECT_EQ(f.familyOn[0], c.on0);
        EXPECT_EQ(f.familyOn[1], 0);
        EXPECT_EQ(f.spacing[0], c.spacing);
        EXPECT_EQ(f.spacing[1], c.spacing);
        EXPECT_EQ(f.angle[0], 0.0);
        EXPECT_EQ(f.offset[1], 0.0);
        EXPECT_EQ(f.rotateWithEntity, 1);
        EXPECT_EQ(f.Order(), c.order);
        EXPECT_EQ(f.IsNone(), c.kind == kVzFillNone);
        EXPECT_EQ(f.IsDefault(), c.kind == kVzFillDefault);
    }
}

TEST_F(FillingTest, NewDrawingHeadsTheTableWithTheBuiltInStylesInTheUsersLanguage) {
    ASSERT_EQ(Table().Count(), 2u);
    EXPECT_TRUE(NoneStyle()->IsNone());
    EXPECT_EQ(NoneStyle()->GetName(), u"Keine");
    EXPECT_TRUE(DefaultStyle()->IsDefault());
    EXPECT_EQ(DefaultStyle()->GetName(), u"Vorgabe");
}

TEST_F(FillingTest, GeneratedNamesSkipNamesTakenInAnyLetterCase) {
    ASSERT_NE(Table().Add(u"HatchStyle1", kVzFillUser), nullptr);
    ASSERT_NE(Table().Add(u"hatchstyle2", kVzFillUser), nullptr);
    // An empty name asks for a generated one. Number 1 is taken as written and number 2 in small
    // letters, so the first free name is number 3.
    VzDbFilling* third = Table().Add(u"", kVzFillUser);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), u"HatchStyle3");
    EXPECT_EQ(Table().Add(u"HATCHSTYLE3", kVzFillUser), nullptr);
    // Two built-in styles and three added ones; the refused fourth name left no record behind.
    EXPECT_EQ(Table().Count(), 5u);
}

TEST_F(FillingTest, AllGeneratedNamesTakenGivesNull) {
    // Generated numbers run from 1 to 99. With the two built-in styles that makes 101 records, and
    // the next unnamed request gets null without adding anything.
    for (int i = 1; i <= 99; ++i)
        ASSERT_NE(Table().Add(u"", kVzFillUser), nullptr) << i;
    EXPECT_EQ(Table().Add(u"", kVzFillUser), nullptr);
    EXPECT_EQ(Table().Count(), 101u);
    EXPECT_NE(Table().Add(u"Brick", kVzFillUser), nullptr);  // a given name still works
}

TEST_F(FillingTest, RenamingFollowsTheRulesOfEachKind) {
    VzDbFilling* brick = Table().Add(u"Brick", kVzFillUser);
    VzDbFilling* stone = Table().Add(u"Stone", kVzFillUser);
    ASSERT_TRUE(brick && stone);
    struct Case {
        VzDbFilling* record;
        std::u16string asked;
        bool result;
        std::u16string after;
    };
    // The rows run in order on the same records, so brick is called BRICK by the time it is
    // renamed to Clay. A built-in style reports success while ignoring the name, even when the
    // name asked for belongs to another style.
    const std::vector<Case> cases = {
        {DefaultStyle(), u"Anything", true, u"Vorgabe"},  // built-in: keeps its language name
        {NoneStyle(), u"Stone", true, u"Keine"},
        {brick, u"STONE", false, u"Brick"},  // another record's name in other letters
        {brick, u"", true, u"Brick"},        // empty: nothing changes
        {brick, u"BRICK", true, u"BRICK"},   // its own name in other letters
        {brick, u"Clay", true, u"Clay"},
        {stone, u"vorgabe", false, u"Stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked.begin(), c.asked.end()));
        EXPECT_EQ(Table().SetRecordName(c.record, c.asked), c.result);
        EXPECT_EQ(c.record->GetName(), c.after);
    }
    // Belonging to the same drawing is not enough: this record was never added to the table, so
    // renaming it is refused, as it is for null.
    VzDbFilling stranger(drawing.get(), kVzFillUser);
    EXPECT_FALSE(Table().SetRecordName(&stranger, u"X"));
    EXPECT_FALSE(Table().SetRecordName(nullptr, u"X"));
}

TEST_F(FillingTest, RemovingTheCurrentStyleMakesTheNoneStyleCurrent) {
    VzDbFilling* brick = Table().Add(u"Brick", kVzFillUser);
    ASSERT_TRUE(Table().SetCurrent(brick));
    ASSERT_TRUE(Table().Remove(brick));
    EXPECT_EQ(Table().GetCurrent(), NoneStyle());
}

TEST_F(FillingTest, CurrentBySerialAndByName) {
    VzDbFilling* brick = Table().Add(u"Brick", kVzFillUser);
    EXPECT_TRUE(Table().SetCurrentBySerial(brick->Serial()));
    EXPECT_EQ(Table().GetCurrent(), brick);
    // No style is found under serial 0, and a failed lookup must leave the current style as it
    // was. The lookup by name below ignores letter case.
    EXPECT_FALSE(Table().SetCurrentBySerial(0));
    EXPECT_EQ(Table().GetCurrent(), brick);
    EXPECT_TRUE(Table().SetCurrentByName(u"vORGABE"));
    EXPECT_EQ(Table().GetCurrent(), DefaultStyle());
}

// ---- families ----------------------------------------------------------------------------------------

TEST_F(FillingTest, SettersRefuseValuesThatCannotBeDrawnAndChangeNothing) {
    VzDbFilling* f = Table().Add(u"Brick", kVzFillUser);
    struct Case {
        const char* what;
        // A pointer to member lets one loop drive all three setters, since they share a signature.
        bool (VzDbFilling::*set)(double, int32_t);
        double value;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"spacing 0", &VzDbFilling::SetSpacing, 0.0, false},
        {"spacing negative", &VzDbFilling::SetSpacing, -1.0, false},
        {"spacing NaN", &VzDbFilling::SetSpacing, kNaN, false},
        {"spacing infinite", &VzDbFilling::SetSpacing, kInf, false},
        {"spacing tiny", &VzDbFilling::SetSpacing, 1e-300, true},
        {"offset negative", &VzDbFilling::SetOffset, -0.1, false},
        {"offset NaN", &VzDbFilling::SetOffset, kNaN, false},
        {"offset 0", &VzDbFilling::SetOffset, 0.0, true},
        {"angle infinite", &VzDbFilling::SetAngle, -kInf, false},
        {"angle negative", &VzDbFilling::SetAngle, -2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copies are taken anew for every row, because accepted rows do change the style. A
        // refused row is then checked against the state just before it.
        const auto spacing = f->spacing, angle = f->angle, offset = f->offset;
        // Index 1 is passed throughout, so family 0 must still hold its default spacing of 0.1
        // afterwards. Spacing has to be finite and above zero, with no smaller limit: 1e-300
        // passes.
        EXPECT_EQ((f->*c.set)(c.value, 1), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(f->spacing, spacing);
            EXPECT_EQ(f->angle, angle);
            EXPECT_EQ(f->offset, offset);
        }
    }
    EXPECT_EQ(f->GetSpacing(1), 1e-300);
    EXPECT_EQ(f->GetAngle(1), -2.0);
    EXPECT_EQ(f->spacing[0], 0.1);  // family 0 untouched
    // The three values are accepted together or not at all: the valid spacing of 1.0 must not be
    // stored when the angle beside it is NaN.
    EXPECT_FALSE(f->SetFamily(1.0, kNaN, 0.0));
    EXPECT_FALSE(f->SetFamily(kInf, 0.0, 0.0));
    EXPECT_EQ(f->spacing[0], 0.1);
}

TEST_F(FillingTest, AnIndexAboveOneAddressesTheCurrentFamily) {
    VzDbFilling* f = Table().Add(u"Brick", kVzFillUser);
    // Only 0 and 1 can be selected. The choice is static, so it applies to every style and not
    // just to this one.
    EXPECT_FALSE(VzDbFilling::SelectFamily(2));
    EXPECT_FALSE(VzDbFilling::SelectFamily(-1));
    ASSERT_TRUE(VzDbFilling::SelectFamily(1));
    // With family 1 selected, the indexes 2, 7, 99 and -1 all reach family 1, while index 0 still
    // means family 0. After switching the selection to 0, index 5 reads family 0 instead.
    EXPECT_TRUE(f->SetSpacing(3.0, 2));
    f->SetFamilyOn(true, 7);
    EXPECT_EQ(f->spacing[1], 3.0);
    EXPECT_EQ(f->familyOn[1], 1);
    EXPECT_EQ(f->GetSpacing(99), 3.0);
    EXPECT_TRUE(f->IsFamilyOn(-1));
    EXPECT_EQ(f->GetSpacing(0), 0.1);
    ASSERT_TRUE(VzDbFilling::SelectFamily(0));
    EXPECT_EQ(f->GetSpacing(5), 0.1);
    // This call takes no index and writes to the selected family, here 0; the 3.0 stored in family
    // 1 stays.
    EXPECT_TRUE(f->SetFamily(2.0, 0.5, 0.25));
    EXPECT_EQ(f->spacing[0], 2.0);
    EXPECT_EQ(f->offset[0], 0.25);
    EXPECT_EQ(f->spacing[1], 3.0);
}

// ---- properties ----------------------------------------------------------------------------------------

TEST_F(FillingTest, OnlyCommonPropertiesBelow4100AndNeverTheName) {
    VzDbFilling* f = Table().Add(u"Brick", kVzFillUser);
    // Property values travel through this shared exchange object: GetProp leaves its text there,
    // and PutProp takes what SetText placed there before the call.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(f->GetProp(VZ_PROP_TREC_NAME));
    EXPECT_EQ(std::u16string(x.text), u"Brick");
    EXPECT_FALSE(f->GetProp(4100));
    x.SetText(u"Stone");
    // The name can be read as a property but not written. Renaming goes through the table, which
    // is where names are checked against the other records.
    EXPECT_FALSE(f->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EXPECT_EQ(f->GetName(), u"Brick");
    EXPECT_FALSE(f->PutProp(4100, kVzPropText));
    x.SetText(u"Red bricks");
    EXPECT_TRUE(f->PutProp(VZ_PROP_TREC_DESCR, kVzPropText));
    EXPECT_EQ(f->GetDescription(), u"Red bricks");
}

// ---- mapping between drawings ----------------------------------------------------------------------------

TEST_F(FillingTest, MappingAStyleOfAnotherDrawing) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbFillingTable& theirs = other.Fillings();
    VzDbFilling* theirDefault = theirs.NextFilling(theirs.FirstFilling());
    theirDefault->spacing = {0.5, 0.5};
    theirDefault->angle = {1.0, 0.0};
    theirDefault->rotateWithEntity = 0;
    theirDefault->SetDescription(u"theirs");
    // Spelled in small letters to show that styles are matched by name without regard to case. The
    // spacing of 9.0 would give it away if our own style were overwritten.
    VzDbFilling* theirBrick = theirs.Add(u"brick", kVzFillUser);
    theirBrick->spacing[0] = 9.0;
    VzDbFilling* theirStone = theirs.Add(u"Stone", kVzFillUser);
    theirStone->spacing[0] = 7.0;
    theirStone->familyOn = {1, 1};

    VzDbFilling* ourBrick = Table().Add(u"Brick", kVzFillUser);
    const std::u16string ourDefaultName = DefaultStyle()->GetName();

    // The none style maps to our none style, and so does a null record, so a caller with no style
    // still gets a valid one.
    EXPECT_EQ(Table().MapRecord(theirs.FirstFilling()), NoneStyle());
    EXPECT_EQ(Table().MapRecord(nullptr), NoneStyle());
    // The default style takes over the incoming values but keeps its name.
    EXPECT_EQ(Table().MapRecord(theirDefault), DefaultStyle());
    ExpectSameLines(*DefaultStyle(), *theirDefault);
    EXPECT_EQ(DefaultStyle()->GetDescription(), u"theirs");
    EXPECT_EQ(DefaultStyle()->GetName(), ourDefaultName);
    // A style of a known name maps to ours, which keeps its values.
    EXPECT_EQ(Table().MapRecord(theirBrick), ourBrick);
    EXPECT_EQ(ourBrick->spacing[0], 0.1);
    // An unknown name is added with the incoming values.
    VzDbFilling* stone = Table().MapRecord(theirStone);
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(Table().IsMember(stone));
    EXPECT_EQ(stone->GetName(), u"Stone");
    ExpectSameLines(*stone, *theirStone);
    // The second call finds the copy by its name and returns it, so mapping many entities with the
    // same style adds just one record.
    EXPECT_EQ(Table().MapRecord(theirStone), stone);  // once only
    EXPECT_EQ(Table().MapRecord(stone), stone);       // our own record stands for itself
}

TEST_F(FillingTest, MappingFindsTheBuiltInStylesOfASortedTable) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbFilling* theirDefault = other.Fillings().DefaultStyle();
    theirDefault->spacing = {0.5, 0.5};
    VzDbFilling* brick = Distinct(u"Brick");
    VzDbFilling* stone = Table().Add(u"Stone", kVzFillUser);
    // Fetched before sorting, while the positional helpers still point at the right records.
    VzDbFilling* none = NoneStyle();
    VzDbFilling* ours = DefaultStyle();
    // Sorting by order value puts the user styles (0) first, then the default (1) and none (2) styles.
    Table().SortByOrder();
    ASSERT_EQ(Table().FirstFilling(), brick);
    EXPECT_EQ(Table().NoneStyle(), none);
    EXPECT_EQ(Table().DefaultStyle(), ours);
    EXPECT_EQ(Table().MapRecord(other.Fillings().NoneStyle()), none);
    // After the sort the order is Brick, Stone, default, none. Looking up the default style by
    // position would hit Stone and write 0.5 into it, so the table has to find built-in styles by
    // their kind.
    EXPECT_EQ(Table().MapRecord(theirDefault), ours);
    EXPECT_EQ(ours->spacing[0], 0.5);
    EXPECT_EQ(stone->spacing[0], 0.1);  // the style in second place keeps its values
    EXPECT_EQ(stone->styleKind, kVzFillUser);
}

TEST_F(FillingTest, MappingIntoATableWithoutBuiltInStyles) {
    VzDrawing other;
    other.ResetToDefaults();
    // A second table on the same drawing, not the drawing's own, so it starts without the built-in
    // styles. Mapping then has nothing to fall back on and gives null.
    VzDbFillingTable empty(drawing.get());
    EXPECT_EQ(empty.MapRecord(other.Fillings().NoneStyle()), nullptr);
    EXPECT_EQ(empty.MapRecord(other.Fillings().DefaultStyle()), nullptr);
    VzDbFilling* only = empty.Add(u"Only", kVzFillUser);
    EXPECT_EQ(empty.NoneStyle(), only);
    // With no built-in style present the first record stands in. It is returned but not filled: a
    // user style must not take over the values or the kind of an incoming default style.
    EXPECT_EQ(empty.MapRecord(other.Fillings().DefaultStyle()), only);
    EXPECT_EQ(only->spacing[0], 0.1);
    EXPECT_EQ(only->styleKind, kVzFillUser);
}

// ---- file record ---------------------------------------------------------------------------------------

// The common record of a table record as a file of the given version holds it (no extended data).
void WriteCommonRecord(VzStream& s, int32_t version, uint64_t id, std::u16string_view name) {
    if (version >= 49)
        PutValue<uint64_t>(s, id);
    else
        PutValue<int32_t>(s, static_cast<int32_t>(id));
    StreamWriteString(s, name);
    StreamWriteString(s, std::u16string_view());
    PutValue<int32_t>(s, 0);  // flags
    if (version >= 106)
        PutValue<int32_t>(s, 0);  // order value
    if (version >= 45) {
        for (int i = 0; i < 5; ++i)
            PutValue<int32_t>(s, 0);
        for (int i = 0; i < 5; ++i)
            PutValue<double>(s, 0.0);
    }
}

// One family as files write it: the on switch, spacing, angle, offset and `reserved` doubles.
void WriteFamily(VzStream& s, uint8_t on, double spacing, double angle, double offset, int reserved) {
    PutValue<uint8_t>(s, on);
    PutValue<double>(s, spacing);
    PutValue<double>(s, angle);
    PutValue<double>(s, offset);
    for (int i = 0; i < reserved; ++i)
        PutValue<double>(s, 99.0);  // never read as a value
}

// A record of the given version: the common record, the kind, then `body`.
template <class Body>
void OldRecord(MemoryImage& image, int32_t version, int32_t kind, Body body) {
    WriteCommonRecord(image.writer, version, 77, u"Old");
    PutValue<int32_t>(image.writer, kind);
    body(image.writer);
    PutValue<uint32_t>(image.writer, 0xFEEDBEEF);  // what follows the record
    image.Finish();
}

// Reads a record and checks that the reader stops exactly before what follows it.
void LoadAndExpectEnd(VzDbFilling& f, MemoryImage& image, int32_t version) {
    auto reader = image.Reader(version);
    ASSERT_TRUE(f.Load(*reader));
    EXPECT_EQ(GetValue<uint32_t>(*reader), 0xFEEDBEEFu);
    EXPECT_FALSE(reader->error);
}

TEST_F(FillingTest, RecordPartHasItsFixedLayout) {
    VzDbFilling* f = Distinct(u"Brick");
    MemoryImage common;
    ASSERT_TRUE(f->SaveCommon(common.writer));
    common.Finish();
    MemoryImage whole;
    ASSERT_TRUE(f->Save(whole.writer));
    whole.Finish();
    // The common part is saved on its own to learn its length. The rest is 152 bytes: kind 4,
    // count 1, two families of 65, flag 1 and two doubles.
    ASSERT_EQ(whole.bytes.size(), common.bytes.size() + 152);
    const uint8_t* part = whole.bytes.data() + common.bytes.size();
    // Bytes are copied out because the record is packed: the first spacing sits at offset 6, where
    // a double could not be read directly without breaking alignment. The sample argument only
    // supplies the type.
    auto at = [&](size_t offset, auto sample) {
        decltype(sample) v;
        std::memcpy(&v, part + offset, sizeof v);
        return v;
    };
    EXPECT_EQ(at(0, int32_t{}), kVzFillUser);
    // The family count, followed by family 0 from offset 5 to 69 and family 1 from 70 to 134. That
    // places the flag at 135 and the closing reserve at 136.
    EXPECT_EQ(at(4, uint8_t{}), 2);
    EXPECT_EQ(at(5, uint8_t{}), 0);
    EXPECT_EQ(at(6, double{}), 0.75);
    EXPECT_EQ(at(14, double{}), 0.3);
    EXPECT_EQ(at(22, double{}), 0.125);
    for (size_t r = 0; r < 5; ++r)
        EXPECT_EQ(at(30 + 8 * r, double{}), 0.0);
    EXPECT_EQ(at(70, uint8_t{}), 1);
    EXPECT_EQ(at(71, double{}), 2.5);
    EXPECT_EQ(at(79, double{}), -1.25);
    EXPECT_EQ(at(87, double{}), 4.0);
    EXPECT_EQ(at(135, uint8_t{}), 0);
    EXPECT_EQ(at(136, double{}), 0.0);
    EXPECT_EQ(at(144, double{}), 0.0);
}

TEST_F(FillingTest, RecordReadsBackWithBothFamiliesAndTheFlag) {
    for (int32_t kind : {kVzFillUser, kVzFillNone, kVzFillDefault, kVzFillOldLines, 12345}) {
        SCOPED_TRACE(kind);
        VzDbFilling* f = Distinct(u"");
        // The kind is set directly, after the style was made as a user style, so all kinds are
        // saved with the same line values. The unknown 12345 must come back unchanged and not be
        // turned into a known kind.
        f->styleKind = kind;
        MemoryImage image;
        ASSERT_TRUE(f->Save(image.writer));
        image.Finish();
        VzDbFilling back(drawing.get(), kVzFillUser);
        ASSERT_TRUE(back.Load(*image.Reader()));
        ExpectSameLines(back, *f);
        EXPECT_EQ(back.key, f->key);
        EXPECT_EQ(back.GetName(), f->GetName());
        // Loading a record also raises the drawing's highest id to at least the one read.
        EXPECT_GE(drawing->highestIdRead, f->key);
    }
}

TEST_F(FillingTest, OlderFilesKeepLineDataOnlyForKind101) {
    // Version 150: a style of kind 0 ends after its kind and has the defaults of its kind.
    {
        MemoryImage image;
        OldRecord(image, 150, kVzFillUser, [](VzStream&) {});
        VzDbFilling f(drawing.get(), kVzFillUser);
        // Stale values are planted on purpose. The record holds no line data, so loading must put
        // the defaults of the kind in their place and not leave 5.0 standing.
        f.spacing = {5.0, 5.0};
        f.rotateWithEntity = 0;
        LoadAndExpectEnd(f, image, 150);
        ExpectSameLines(f, VzDbFilling(nullptr, kVzFillUser));
        EXPECT_EQ(f.GetName(), u"Old");
    }
    // Version 150, the none style: its own defaults (both families off).
    {
        MemoryImage image;
        OldRecord(image, 150, kVzFillNone, [](VzStream&) {});
        // Starts as a user style, so the off switch and the spacing of 0 can only come from the
        // kind found in the record.
        VzDbFilling f(drawing.get(), kVzFillUser);
        LoadAndExpectEnd(f, image, 150);
        EXPECT_EQ(f.styleKind, kVzFillNone);
        EXPECT_EQ(f.familyOn[0], 0);
        EXPECT_EQ(f.spacing[0], 0.0);
    }
    // Version 150, kind 101: the families and the flag.
    {
        MemoryImage image;
        // For this kind, version 150 already has the full layout: count, two families with five
        // reserved doubles each, the flag and two closing doubles.
        OldRecord(image, 150, kVzFillOldLines, [](VzStream& s) {
            PutValue<int8_t>(s, 2);
            WriteFamily(s, 1, 0.5, 0.25, 0.0, 5);
            WriteFamily(s, 1, 1.5, -0.25, 0.5, 5);
            PutValue<uint8_t>(s, 0);
            PutValue<double>(s, 0.0);
            PutValue<double>(s, 0.0);
        });
        VzDbFilling f(drawing.get(), kVzFillUser);
        LoadAndExpectEnd(f, image, 150);
        EXPECT_EQ(f.styleKind, kVzFillOldLines);
        EXPECT_EQ(f.familyOn, (std::array<uint8_t, 2>{1, 1}));
        EXPECT_EQ(f.spacing, (std::array<double, 2>{0.5, 1.5}));
        EXPECT_EQ(f.angle, (std::array<double, 2>{0.25, -0.25}));
        EXPECT_EQ(f.offset, (std::array<double, 2>{0.0, 0.5}));
        EXPECT_EQ(f.rotateWithEntity, 0);
    }
    // Version 26, kind 101: families of six doubles, no flag and no reserve after them.
    {
        MemoryImage image;
        // The body ends right after the second family, 99 bytes in all (1 + 2 * 49). A reader
        // expecting the later layout would run into the marker.
        OldRecord(image, 26, kVzFillOldLines, [](VzStream& s) {
            PutValue<int8_t>(s, 2);
            WriteFamily(s, 0, 0.5, 0.25, 0.0, 3);
            WriteFamily(s, 1, 2.0, 1.0, 0.75, 3);
        });
        VzDbFilling f(drawing.get(), kVzFillUser);
        // Set to 0 beforehand, so the 1 checked below proves that the flag falls back to the
        // default when the file does not hold it.
        f.rotateWithEntity = 0;
        LoadAndExpectEnd(f, image, 26);
        EXPECT_EQ(f.familyOn, (std::array<uint8_t, 2>{0, 1}));
        EXPECT_EQ(f.spacing, (std::array<double, 2>{0.5, 2.0}));
        EXPECT_EQ(f.offset, (std::array<double, 2>{0.0, 0.75}));
        EXPECT_EQ(f.rotateWithEntity, 1);  // the default of the kind
    }
}

TEST_F(FillingTest, FamilyCountsOtherThanTwo) {
    // One family: the second keeps the defaults of the kind.
    {
        MemoryImage image;
        // In version 160 a user style does carry its line data, unlike the same kind in version
        // 150.
        OldRecord(image, 160, kVzFillUser, [](VzStream& s) {
            PutValue<int8_t>(s, 1);
            WriteFamily(s, 1, 3.0, 0.0, 0.0, 5);
            PutValue<uint8_t>(s, 1);
            PutValue<double>(s, 0.0);
            PutValue<double>(s, 0.0);
        });
        VzDbFilling f(drawing.get(), kVzFillUser);
        // The 8.0 must give way to the default of 0.1: a family missing from the file does not
        // keep what the object held before.
        f.spacing[1] = 8.0;
        LoadAndExpectEnd(f, image, 160);
        EXPECT_EQ(f.spacing, (std::array<double, 2>{3.0, 0.1}));
    }
    // Four families: the extra two are read past and dropped.
    {
        MemoryImage image;
        OldRecord(image, 160, kVzFillUser, [](VzStream& s) {
            // The reader keeps two families but has to consume all four. Otherwise it would take
            // the start of the third family for the flag, and the marker check would fail.
            PutValue<int8_t>(s, 4);
            WriteFamily(s, 1, 1.0, 0.0, 0.0, 5);
            WriteFamily(s, 1, 2.0, 0.0, 0.0, 5);
            WriteFamily(s, 1, 3.0, 0.0, 0.0, 5);
            WriteFamily(s, 1, 4.0, 0.0, 0.0, 5);
            PutValue<uint8_t>(s, 0);
            PutValue<double>(s, 0.0);
            PutValue<double>(s, 0.0);
        });
        VzDbFilling f(drawing.get(), kVzFillUser);
        LoadAndExpectEnd(f, image, 160);
        EXPECT_EQ(f.spacing, (std::array<double, 2>{1.0, 2.0}));
        EXPECT_EQ(f.rotateWithEntity, 0);
    }
    // A negative count is damage: refused, the line values unchanged.
    {
        MemoryImage image;
        OldRecord(image, 160, kVzFillUser, [](VzStream& s) {
            PutValue<int8_t>(s, -1);
            WriteFamily(s, 1, 1.0, 0.0, 0.0, 5);
        });
        VzDbFilling f(drawing.get(), kVzFillUser);
        f.spacing = {6.0, 6.0};
        // Nothing may be stored before the count has been checked, so the planted 6.0 stays in
        // both families.
        EXPECT_FALSE(f.Load(*image.Reader(160)));
        EXPECT_EQ(f.spacing, (std::array<double, 2>{6.0, 6.0}));
    }
}

TEST_F(FillingTest, EveryCutRecordFailsAndLeavesTheLineValues) {
    VzDbFilling* source = Distinct(u"Brick");
    MemoryImage image;
    ASSERT_TRUE(source->Save(image.writer));
    image.Finish();
    // Tries every length from 0 to one byte short of the whole record, so the cut falls inside
    // each field in turn.
    for (size_t n = 0; n < image.bytes.size(); ++n) {
        // The probe is a none style, whose defaults differ from Brick in every compared field
        // group. A reader that stored values as it went would be caught, so everything, the kind
        // included, has to be held back until the last byte is in.
        VzDbFilling probe(drawing.get(), kVzFillNone);
        EXPECT_FALSE(probe.Load(*image.Reader(0, n))) << n;
        ExpectSameLines(probe, VzDbFilling(nullptr, kVzFillNone));
    }
}

TEST_F(FillingTest, DrawingKeepsItsFillStylesThroughItsFile) {
    VzDbFilling* brick = Distinct(u"Brick");
    // A built-in style is changed as well, since its line values must be saved like those of a
    // user style and not be rebuilt from defaults.
    DefaultStyle()->spacing[0] = 0.25;
    DefaultStyle()->rotateWithEntity = 0;
    ASSERT_TRUE(Table().SetCurrent(brick));
    // Called with no buffer, this returns the size needed. The second call must then write exactly
    // that many bytes.
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(drawing->SaveToMemory(image.data(), image.size()), size);

    VzDrawing back;
    back.ResetToDefaults();
    ASSERT_TRUE(back.LoadFromMemory(image.data(), image.size()));
    VzDbFillingTable& table = back.Fillings();
    // The receiving drawing already had its own two built-in styles, so a count of 3 shows that
    // loading replaced them and did not add to them.
    ASSERT_EQ(table.Count(), 3u);
    for (const VzDbFilling* f = Table().FirstFilling(); f; f = Table().NextFilling(f)) {
        // Records are paired by key, which the file preserves, so the check does not depend on
        // table order.
        const auto* same = static_cast<const VzDbFilling*>(table.FindRecordById(f->key));
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->GetName(), f->GetName());
        ExpectSameLines(*same, *f);
    }
    // The current style is compared by name because the loaded drawing has its own record objects;
    // the pointer to brick belongs to the first drawing.
    ASSERT_NE(table.GetCurrent(), nullptr);
    EXPECT_EQ(table.GetCurrent()->GetName(), u"Brick");
    EXPECT_TRUE(table.FirstFilling()->IsNone());
}

}  // namespace
