// The custom entity: records of kinds without a class are kept byte for byte through reading and writing,
// damaged byte counts fail without keeping bytes, and the entity takes part in nothing but the common rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../../database/drawing_file_fixture.h"
#include "../linear/record_test_bytes.h"
#include "entities/custom/custom.h"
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

}  // namespace
