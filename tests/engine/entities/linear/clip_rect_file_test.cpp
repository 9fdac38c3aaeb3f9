// The clip rectangle's file record and the block reference attribute record.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../../database/db_entity_fixture.h"
#include "database/prop_exchange.h"
#include "database/selection.h"
#include "entities/linear/attrib_record.h"
#include "entities/linear/clip_rect.h"
#include "record_test_bytes.h"

namespace {

// A string as the stream writes it: a 16-bit count, then the UTF-16 characters.
void PutString(RecordBytes& b, std::u16string_view text) {
    b.Put<uint16_t>(static_cast<uint16_t>(text.size()));
    for (char16_t c : text)
        b.Put<char16_t>(c);
}

void PutGeometry(RecordBytes& b) {
    b.Put<double>(1.5).Put<double>(-2.0).Put<double>(30.0).Put<double>(20.0).Put<double>(0.25);
}

class ClipRectFileTest : public DbEntityTest {
protected:
    VzDbClipRect* Rect() {
        VzDbClipRect* r = ms->NewClipRect();
        EXPECT_NE(r, nullptr);
        return r;
    }
};

TEST_F(ClipRectFileTest, RecordHoldsNumberNameAndFiveDoubles) {
    VzDbClipRect* r = Rect();
    r->SetRect(CGePoint{1.5, -2.0}, 30.0, 20.0, 7.0);  // SetRect keeps the angle as given
    r->SetNumber(-4);
    // Property 5391 keeps the first 15 characters of a longer name.
    EnginePropExchange().SetText(u"ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE(r->PutProp(VZ_PROP_CRECT_NAME, kVzPropText));
    EXPECT_EQ(r->GetName(), u"ABCDEFGHIJKLMNO");

    const WrittenRecord w = WriteRecord(*r);
    RecordBytes expected;
    expected.Put<int32_t>(-4);
    PutString(expected, u"ABCDEFGHIJKLMNO");
    expected.Put<double>(1.5).Put<double>(-2.0).Put<double>(30.0).Put<double>(20.0).Put<double>(7.0);
    ASSERT_EQ(w.bytes.size(), w.baseSize + expected.data.size());
    EXPECT_EQ(std::vector<uint8_t>(w.bytes.begin() + static_cast<std::ptrdiff_t>(w.baseSize), w.bytes.end()),
              expected.data);

    // Read back into a fresh rectangle: every value, the extents computed from them.
    auto* back = VzDbClipRect::Create(ms);
    ASSERT_TRUE(ReadRecord(*back, w.bytes));
    EXPECT_EQ(back->GetNumber(), -4);
    EXPECT_EQ(back->GetName(), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(back->GetCenter().x, 1.5);
    EXPECT_EQ(back->GetAngle(), 7.0);
    EXPECT_GT(back->extentsSize, 0.0);
    delete back;
}

TEST_F(ClipRectFileTest, VersionsAndDamagedRecords) {
    struct Case {
        const char* name;
        int32_t version;
        bool named;             // number and name (version 107 on) or one key string
        std::u16string text;
        bool ok;
        int32_t number;
        std::u16string storedName;
    };
    const Case cases[] = {
        {"old key", 106, false, u"12", true, 12, u""},
        {"old key with text", 106, false, u" -7 North", true, -7, u""},
        {"old key without digits", 106, false, u"North", true, 0, u""},
        {"old key of 16", 106, false, std::u16string(16, u'9'), true, 2147483647, u""},
        {"old key of 17", 106, false, std::u16string(17, u'1'), false, 0, u""},
        {"name of 63", 107, true, std::u16string(63, u'x'), true, 5, std::u16string(15, u'x')},
        {"name of 64", 140, true, std::u16string(64, u'x'), false, 0, u""},
    };
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version);
        if (c.named)
            b.Put<int32_t>(5);
        PutString(b, c.text);
        PutGeometry(b);
        VzDbClipRect r(ms);
        bool error = false;
        EXPECT_EQ(ReadRecord(r, b.data, c.version, &error), c.ok) << c.name;
        EXPECT_EQ(error, !c.ok) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.GetNumber(), c.number) << c.name;
        EXPECT_EQ(r.GetName(), c.storedName) << c.name;
        EXPECT_EQ(r.GetWidth(), 30.0) << c.name;
        EXPECT_EQ(r.GetAngle(), 0.25) << c.name;
    }
    // A record cut short anywhere fails without reading past its end.
    RecordBytes full;
    PutOldCommonPart(full, 150);
    full.Put<int32_t>(3);
    PutString(full, u"A");
    PutGeometry(full);
    for (size_t cut = 0; cut < full.data.size(); ++cut) {
        VzDbClipRect r(ms);
        EXPECT_FALSE(ReadRecord(r, std::vector<uint8_t>(full.data.begin(), full.data.begin() + cut), 150))
            << cut;
    }
}

// ---- attribute records ----

// Registered as a live entity, as a definition entity is: attributes follow only live definitions.
struct FakeAttdef final : VzAttdefLink {
    VzLiveMark live{this, VzLiveKind::Entity};
    CGePoint position;
    uint16_t flags = 0;
    CGePoint AttdefPosition() const override { return position; }
    uint16_t AttdefFlags() const override { return flags; }
};

TEST(AttribRecord, WritesAndReadsTagValueAndDisplacement) {
    VzAttrib a(u"room number", u"Kitchen 1");
    EXPECT_EQ(a.tag, u"ROOM_NUMBER");
    a.displacement = CGePoint{2.5, -1.0 / 3.0};

    std::vector<uint8_t> buffer(256);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, buffer.data(), buffer.size()));
    ASSERT_TRUE(a.Save(s));
    RecordBytes expected;
    PutString(expected, u"ROOM_NUMBER");
    PutString(expected, u"Kitchen 1");
    expected.Put<double>(2.5).Put<double>(-1.0 / 3.0).Put<double>(0.0);
    ASSERT_EQ(s.count, expected.data.size());
    EXPECT_EQ(std::memcmp(buffer.data(), expected.data.data(), expected.data.size()), 0);

    // The reserved double is ignored on reading.
    expected.data.resize(expected.data.size() - 8);
    expected.Put<double>(99.0);
    VzAttrib back(u"TAG", u"VALUE");
    VzStream r;
    ASSERT_TRUE(StreamOpenMemory(r, expected.data.data(), expected.data.size()));
    r.version = 160;
    ASSERT_TRUE(back.Load(r));
    EXPECT_EQ(back.tag, u"ROOM_NUMBER");
    EXPECT_EQ(back.value, u"Kitchen 1");
    EXPECT_EQ(back.displacement.x, 2.5);
    EXPECT_EQ(back.displacement.y, -1.0 / 3.0);

    // A tag longer than 2046 characters fails the load.
    RecordBytes longTag;
    PutString(longTag, std::u16string(2047, u'A'));
    PutString(longTag, u"v");
    longTag.Put<double>(0).Put<double>(0).Put<double>(0);
    VzAttrib failed(u"TAG", u"VALUE");
    VzStream f;
    ASSERT_TRUE(StreamOpenMemory(f, longTag.data.data(), longTag.data.size()));
    EXPECT_FALSE(failed.Load(f));
    EXPECT_TRUE(f.error);
}

TEST(AttribRecord, OldFilesHoldADefinitionRecord) {
    // Version 153 (and 50, which has the extra double before the sizes), each alignment kind.
    struct Case {
        int32_t version;
        uint8_t align;
    };
    for (const Case c : {Case{153, 0}, Case{153, 11}, Case{153, 12}, Case{50, 4}, Case{40, 1}}) {
        RecordBytes b;
        PutOldCommonPart(b, c.version);
        b.Put<uint16_t>(0x10);  // flags word
        if (c.version < 40)
            b.Put<int32_t>(0);
        else if (c.version < 49)
            b.Put<int32_t>(0).Put<int32_t>(0);
        else
            b.Put<uint64_t>(0);  // text style
        if (c.version <= 40)
            b.Put<double>(0).Put<double>(0).Put<double>(0);
        b.Put<double>(5.0).Put<double>(6.0);  // position
        if (c.version < 54)
            b.Put<double>(0);
        b.Put<double>(2.5).Put<double>(1.0).Put<double>(0.0).Put<double>(0.0);
        b.Put<uint8_t>(c.align);
        if (c.align == 11 || c.align == 12)
            b.Put<double>(7.0).Put<double>(8.0);
        b.Put<uint8_t>(0);
        PutString(b, u"door type");
        PutString(b, u"Which door?");
        PutString(b, u"Oak");
        b.Put<uint8_t>(0xEE);  // what follows the record

        VzAttrib a(u"TAG", u"VALUE");
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(a.Load(s)) << c.version << " " << int(c.align);
        EXPECT_EQ(a.tag, u"DOOR_TYPE");
        EXPECT_EQ(a.value, u"Oak");
        EXPECT_EQ(a.displacement.x, 0.0);
        // The whole record and nothing more was read.
        EXPECT_EQ(s.ReadByte(), 0xEE) << c.version << " " << int(c.align);
    }
}

TEST(AttribRecord, GripAndLockFollowTheDefinition) {
    VzAttrib a(u"t", u"v");
    VzGrip grip;
    EXPECT_FALSE(a.GetGrip(grip));
    EXPECT_FALSE(a.IsPositionLocked());
    FakeAttdef def;
    def.position = CGePoint{10.0, 20.0};
    a.definition = VzAttdefTie(&def, &def);
    a.displacement = CGePoint{1.0, -2.0};
    ASSERT_TRUE(a.GetGrip(grip));
    EXPECT_EQ(grip.point.x, 11.0);
    EXPECT_EQ(grip.point.y, 18.0);
    EXPECT_EQ(grip.basePoint.x, 11.0);
    EXPECT_EQ(grip.kind, 0);
    EXPECT_FALSE(a.IsPositionLocked());
    def.flags = 0x10;
    EXPECT_TRUE(a.IsPositionLocked());
    // Tags are upper-cased beyond ASCII too.
    a.SetTag(u"\u00e9tage n\u00b0");
    EXPECT_EQ(a.tag, u"\u00c9TAGE_N\u00b0");
}

// The tie to a definition lasts as long as the definition: once it is freed the attribute reads as unbound.
TEST(AttribRecord, AFreedDefinitionIsNotFollowed) {
    VzAttrib a(u"t", u"v");
    auto def = std::make_unique<FakeAttdef>();
    def->flags = 0x10;
    a.definition = VzAttdefTie(def.get(), def.get());
    VzGrip grip;
    ASSERT_TRUE(a.GetGrip(grip));
    ASSERT_TRUE(a.IsPositionLocked());
    def.reset();
    EXPECT_EQ(a.definition.Get(), nullptr);
    EXPECT_EQ(a.definition.Entity(), nullptr);
    EXPECT_FALSE(a.GetGrip(grip));
    EXPECT_FALSE(a.IsPositionLocked());
    // Another definition made since, wherever it lands, is not taken for the freed one.
    auto next = std::make_unique<FakeAttdef>();
    EXPECT_EQ(a.definition.Get(), nullptr);
}

}  // namespace
