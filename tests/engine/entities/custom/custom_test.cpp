// The custom entity: records of kinds without a class are kept byte for byte through reading and writing,
// damaged byte counts fail without keeping bytes, and the entity takes part in nothing but the common rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../../database/drawing_file_fixture.h"
#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "database/snap_request.h"
#include "entities/custom/custom.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/vz_stream.h"

namespace {

class CustomTest : public DrawingFileTest {
protected:
    // The record of a custom entity holding `data`: the common part of an empty one, the count, the bytes.
    static std::vector<uint8_t> RecordWith(VzDbCustom& blank, const std::vector<uint8_t>& data) {
        const WrittenRecord w = WriteRecord(blank);
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<std::ptrdiff_t>(w.baseSize));
        RecordBytes tail;
        tail.Put(static_cast<uint32_t>(data.size()));
        tail.data.insert(tail.data.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), tail.data.begin(), tail.data.end());
        return bytes;
    }

    // Adds a custom entity of kind `kind` holding `data` to the drawing's model space.
    static VzDbCustom* AddCustom(VzDrawing& d, int16_t kind, const std::vector<uint8_t>& data) {
        auto* e = new VzDbCustom(d.ModelSpace(), kind);
        EXPECT_TRUE(ReadRecord(*e, RecordWith(*e, data)));
        EXPECT_EQ(d.ModelSpace()->AddEntity(e), e);
        return e;
    }

    static VzDbCustom* OnlyCustom(const VzDrawing& d) {
        VzDbEntity* e = d.ModelSpace()->FirstEntity();
        EXPECT_NE(e, nullptr);
        EXPECT_EQ(d.ModelSpace()->EntityCount(), 1u);
        return e && e->type == kEntTypeCustom ? static_cast<VzDbCustom*>(e) : nullptr;
    }
};

TEST_F(CustomTest, RecordOfAKindWithoutClassIsKeptAndWrittenBackAsCustom) {
    auto d = NewDrawing();
    const std::vector<uint8_t> data{0x41, 0x00, 0xFE};
    VzDbCustom* held = AddCustom(*d, 999, data);
    const std::vector<uint8_t> record = WriteRecord(*held).bytes;
    std::vector<uint8_t> image = Image(*d);

    // The writer writes the record under type 1000; make it a record of kind 999 as another program wrote it.
    const auto at = std::search(image.begin(), image.end(), record.begin(), record.end());
    ASSERT_NE(at, image.end());
    ASSERT_GE(at - image.begin(), 2);
    int16_t written = 0;
    std::memcpy(&written, &*(at - 2), sizeof written);
    EXPECT_EQ(written, kEntTypeCustom);
    const int16_t foreign = 999;
    std::memcpy(&*(at - 2), &foreign, sizeof foreign);

    auto read = FromImage(image);
    ASSERT_NE(read, nullptr);
    VzDbCustom* c = OnlyCustom(*read);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CustomType(), 999);
    EXPECT_EQ(c->Data(), data);
    EXPECT_EQ(std::u16string(c->GetTypeName()), u"Custom");

    // Saved again it is a type-1000 record with the same bytes, and reads back as a custom entity of 1000.
    const std::vector<uint8_t> again = Image(*read);
    std::memcpy(&*(at - 2), &written, sizeof written);
    EXPECT_EQ(again, image) << Difference(again, image);
    auto second = FromImage(again);
    ASSERT_NE(second, nullptr);
    VzDbCustom* c2 = OnlyCustom(*second);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->CustomType(), kEntTypeCustom);
    EXPECT_EQ(c2->Data(), data);
}

TEST_F(CustomTest, EmptyDataBlockIsACompleteRecord) {
    auto d = NewDrawing();
    AddCustom(*d, 4321, {});
    const std::vector<uint8_t> image = Image(*d);
    auto read = FromImage(image);
    ASSERT_NE(read, nullptr);
    VzDbCustom* c = OnlyCustom(*read);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Data().empty());
    EXPECT_EQ(Image(*read), image);
}

TEST_F(CustomTest, DamagedCountsFailAndKeepNoBytes) {
    auto d = NewDrawing();
    VzDbCustom blank(d->ModelSpace(), 999);
    const std::vector<uint8_t> good = RecordWith(blank, {1, 2, 3, 4});
    const size_t base = WriteRecord(blank).baseSize;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> countTooLarge = good;
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(countTooLarge.data() + base, &huge, sizeof huge);
    const Case cases[] = {
        {"count cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(base + 2))},
        {"bytes cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"count beyond the input", countTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbCustom e(d->ModelSpace(), 999);
        ASSERT_TRUE(ReadRecord(e, good));
        bool error = false;
        EXPECT_FALSE(ReadRecord(e, c.bytes, 0, &error));
        EXPECT_TRUE(error);
        EXPECT_TRUE(e.Data().empty());
    }
}

TEST_F(CustomTest, TakesPartInNothingButTheCommonRows) {
    auto d = NewDrawing();
    VzDbCustom* c = AddCustom(*d, 999, {7, 8, 9});
    c->Update();
    EXPECT_FALSE(c->IsChanged());
    EXPECT_EQ(c->extents.x1, 0.0);
    EXPECT_EQ(c->extents.y1, 0.0);
    EXPECT_EQ(c->extents.x2, 0.0);
    EXPECT_EQ(c->extents.y2, 0.0);
    EXPECT_FALSE(c->HitTest(CGeLine{-1, -1, 1, 1}, 0, 0));
    EXPECT_FALSE(c->HitTest(CGeLine{-1, -1, 1, 1}, 1, 1));
    EXPECT_EQ(c->CopyToBlock(d->ModelSpace()), nullptr);
    EXPECT_EQ(c->GetGeomSize(), 0u);
    EXPECT_EQ(c->GetOwnPropRowCount(), 0);
    VzGrip grip{};
    EXPECT_FALSE(c->GetGrip(0, grip));
    EXPECT_FALSE(c->GetProp(5100));
    EXPECT_FALSE(c->PutProp(5101, 0));
    EXPECT_EQ(c->Data(), (std::vector<uint8_t>{7, 8, 9}));
}

// A memory image handed over without its length (the API's load of a drawing from memory with size 0)
// tells no size. A type-1000 record, which this engine wrote, is read as its structure gives it, so a
// drawing that holds a kept record loads from such an image; a record of an unknown kind, whose form is
// only a guess, is refused there (reading it could run past the image).
TEST_F(CustomTest, ReadsFromInputOfUnknownSize) {
    auto d = NewDrawing();
    for (const int16_t kind : {int16_t{kEntTypeCustom}, int16_t{999}}) {
        SCOPED_TRACE(kind);
        VzDbCustom blank(d->ModelSpace(), kind);
        std::vector<uint8_t> record = RecordWith(blank, {5, 0, 250});
        VzStream s;
        ASSERT_TRUE(StreamOpenMemoryImage(s, record.data()));
        VzDbCustom e(d->ModelSpace(), kind);
        const bool own = kind == kEntTypeCustom;
        EXPECT_EQ(e.Load(s), own);
        EXPECT_EQ(s.error, !own);
        EXPECT_EQ(e.Data(), (own ? std::vector<uint8_t>{5, 0, 250} : std::vector<uint8_t>{}));
        if (own)
            EXPECT_EQ(s.count, record.size());
    }

    AddCustom(*d, 999, {1, 2, 3, 4, 5});
    const std::vector<uint8_t> image = Image(*d);
    auto back = NewDrawing();
    ASSERT_TRUE(back->LoadFromMemoryImage(image.data()));
    VzDbCustom* c = OnlyCustom(*back);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Data(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Image(*back), image);
}

// Layer and colour go through the common properties, as values and as texts, each change announced once
// and undone; every id of a class's own range is refused.
TEST_F(CustomTest, CommonPropertiesThroughTheExchange) {
    auto d = NewDrawing();
    VzDbLayer* walls = d->Layers().Add(u"Walls", 0x80000101u, nullptr, -1);
    ASSERT_NE(walls, nullptr);
    VzDbCustom* c = AddCustom(*d, 999, {7});
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    VzPropExchange& x = EnginePropExchange();

    d->undo.BeginGroup();
    x.intValue = 0x00112233;
    EXPECT_TRUE(c->PutProp(kPropEntColor, kVzPropInt));
    x.handle = walls;
    EXPECT_TRUE(c->PutProp(kPropEntLayer, kVzPropHandle));
    d->undo.EndGroup();
    EXPECT_EQ(c->color, 0x00112233u);
    EXPECT_EQ(c->GetLayer(), walls);
    ASSERT_EQ(log.Of(VZ_EVENT_ENTPROP).size(), 1u) << "the colour change is announced once";
    EXPECT_EQ(log.Of(VZ_EVENT_ENTPROP)[0].entity, c);

    x.Reset();
    ASSERT_TRUE(c->GetProp(kPropEntLayer));
    EXPECT_EQ(x.handle, walls);
    std::u16string text;
    EXPECT_TRUE(c->GetPropText(kPropEntLayer, text));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(c->SetPropText(kPropEntLtScale, u"3.5"));
    EXPECT_EQ(c->ltScale, 3.5f);

    // Ids from the own-property range on are refused by all four operations.
    for (int32_t id : {5100, 5101, 5351, 6297, 10001}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(c->GetProp(id));
        EXPECT_FALSE(c->PutProp(id, kVzPropInt));
        EXPECT_FALSE(c->GetPropText(id, text));
        EXPECT_FALSE(c->SetPropText(id, u"1"));
    }
    EXPECT_EQ(c->GetPropRowCount(), c->GetBasePropRowCount());
    VzPropItem row;
    EXPECT_TRUE(c->GetAnyPropRow(c->GetBasePropRowCount() - 1, row));
    EXPECT_FALSE(c->GetAnyPropRow(c->GetBasePropRowCount(), row));

    ASSERT_TRUE(d->undo.Undo(d->ModelSpace()));
    EXPECT_EQ(c->color, d->color);
    EXPECT_EQ(c->Data(), (std::vector<uint8_t>{7}));
}

// Nothing is drawn or snapped to, and no transform, explode or offset touches the record.
TEST_F(CustomTest, DrawsSnapsAndTransformsNothing) {
    auto d = NewDrawing();
    VzDbCustom* c = AddCustom(*d, 999, {1, 2});
    const std::vector<uint8_t> before = WriteRecord(*c).bytes;

    VzDrawBuffer buffer;
    buffer.Allocate(64, 8);
    c->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 0u);
    EXPECT_EQ(buffer.pointCount, 0u);
    VzSnapRequest snap;
    snap.modes = ~0u;
    snap.aperture = 1e9;
    EXPECT_FALSE(c->Snap(snap));
    EXPECT_EQ(snap.kind, 0u);

    c->Move(CGePoint{5, 5});
    c->Scale(CGePoint{1, 1}, 2, 3);
    c->Rotate(CGePoint{1, 1}, 0.5);
    c->Mirror(0, 0, 1, 1);
    c->Update();
    int count = -1;
    VzDbEntity* first = c;
    EXPECT_FALSE(c->Explode(count, first));
    EXPECT_FALSE(c->Offset(1.0, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    uint8_t geom[16] = {};
    EXPECT_FALSE(c->GetGeom(geom, sizeof geom));
    EXPECT_TRUE(c->TakeGeometrySnapshot().empty());
    EXPECT_EQ(WriteRecord(*c).bytes, before);
    EXPECT_EQ(d->ModelSpace()->EntityCount(), 1u);
    EXPECT_EQ(c->extentsSize, 0.0);
}

}  // namespace
