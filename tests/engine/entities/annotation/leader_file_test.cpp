// The leader's record in the drawing file: what the writer writes, an older record with its elevation,
// records that cannot be read, the geometry record, copies and copies into another drawing.

#include <cstring>
#include <memory>
#include <vector>

#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

TEST_F(LeaderTest, RecordRoundTripAndItsLayout) {
    VzDbLeader* l = Leader(u"Wall \U0001F600 %%c", {10, -2}, 1.5, {-3, 4});
    l->SetAlign(2);
    l->SetLandingDir(true);
    l->Update();
    EXPECT_EQ(l->type, kEntTypeLeader);
    EXPECT_EQ(std::u16string(l->GetTypeName()), u"Leader");
    EXPECT_TRUE(l->flags & kEntDimOwn);
    EXPECT_EQ(l->GetGeomSize(), 80u);
    const WrittenRecord w = WriteRecord(*l);
    const uint8_t* p = w.bytes.data() + w.baseSize;
    uint64_t styleId = 0;
    std::memcpy(&styleId, p, 8);
    EXPECT_EQ(styleId, dimStyle->key);
    uint32_t flagsWord = 0;
    std::memcpy(&flagsWord, p + 8, 4);
    EXPECT_EQ(flagsWord, VzDbLeader::kFlagVerticalLanding);
    double values[5];
    std::memcpy(values, p + 12, sizeof values);
    EXPECT_EQ(values[0], -3);
    EXPECT_EQ(values[3], -2);
    EXPECT_EQ(values[4], 1.5);
    EXPECT_EQ(w.bytes.back(), 2);  // the justification ends the record

    VzDbLeader copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(LeaderState::Of(copy), LeaderState::Of(*l));
    EXPECT_TRUE(copy.flags & kEntDimOwn);
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
    copy.Update();
    EXPECT_EQ(copy.LandingEnd().y, l->LandingEnd().y);

    // The longest text the setter keeps is written whole and reads again.
    l->SetText(std::u16string(VzDbLeader::kMaxTextChars, u'w'));
    const WrittenRecord big = WriteRecord(*l);
    VzDbLeader bigCopy(model);
    ASSERT_TRUE(ReadRecord(bigCopy, big.bytes));
    EXPECT_EQ(bigCopy.Text().size(), VzDbLeader::kMaxTextChars);
}

TEST_F(LeaderTest, OlderRecordReadsTheElevationAfterTheLanding) {
    for (int32_t version : {53, 54}) {
        RecordBytes b;
        PutOldCommonPart(b, version, 900, 4.5);
        b.Put<uint64_t>(dimStyle->key).Put<uint32_t>(0x200);
        b.Put<double>(1).Put<double>(2).Put<double>(3).Put<double>(4).Put<double>(5);
        if (version < 54)
            b.Put<double>(12);
        b.Put<uint16_t>(2).Put<char16_t>(u'h').Put<char16_t>(u'i').Put<uint8_t>(1);
        VzDbLeader l(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = version;
        s.idsByVersion = true;
        ASSERT_TRUE(l.Load(s)) << version;
        EXPECT_EQ(s.count, b.data.size()) << version;
        EXPECT_EQ(LeaderState::Of(l), (LeaderState{1, 2, 3, 4, 5, 1, 0x200, u"hi", dimStyle})) << version;
        EXPECT_EQ(l.elevation, version < 54 ? 12 : 4.5) << version;
    }
}

TEST_F(LeaderTest, RecordsThatCannotBeRead) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    const WrittenRecord w = WriteRecord(*l);
    // A style id that names no dimension style of the drawing.
    std::vector<uint8_t> unknown = w.bytes;
    const uint64_t missing = 987654;
    std::memcpy(unknown.data() + w.baseSize, &missing, 8);
    bool error = false;
    VzDbLeader a(model);
    EXPECT_FALSE(ReadRecord(a, unknown, 0, &error));
    EXPECT_TRUE(error);
    // A text longer than any the engine writes.
    RecordBytes b;
    b.data.assign(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + 52));
    b.Put<uint16_t>(VzDbLeader::kMaxTextChars + 1);
    b.data.resize(b.data.size() + 2 * (VzDbLeader::kMaxTextChars + 1) + 1, 0x41);
    VzDbLeader c(model);
    EXPECT_FALSE(ReadRecord(c, b.data, 0, &error));
    EXPECT_TRUE(error);
    // Cut short anywhere.
    for (size_t cut : {size_t{4}, size_t{30}, w.bytes.size() - w.baseSize - 1}) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + cut));
        VzDbLeader d(model);
        EXPECT_FALSE(ReadRecord(d, bytes, 0, &error)) << cut;
    }
    // A damaged justification or landing distance gives way to the defaults.
    std::vector<uint8_t> damaged = w.bytes;
    damaged.back() = 9;
    const double negative = -4;
    std::memcpy(damaged.data() + w.baseSize + 44, &negative, 8);
    VzDbLeader e(model);
    ASSERT_TRUE(ReadRecord(e, damaged));
    EXPECT_EQ(e.Align(), 0);
    EXPECT_EQ(e.LandingDistance(), 0);
}

TEST_F(LeaderTest, GeometryRecordAndCopies) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    l->SetAlign(1);
    l->SetLandingAttach(true);
    l->Update();
    std::vector<uint8_t> geom(l->GetGeomSize());
    ASSERT_TRUE(l->GetGeom(geom.data(), geom.size()));
    EXPECT_FALSE(l->SetGeom(geom.data(), geom.size() - 1));
    l->Move(CGePoint{5, 5});
    log.events.clear();
    ASSERT_TRUE(l->SetGeom(geom.data(), geom.size()));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(l->TextPoint().x, 10);
    EXPECT_EQ(l->LandingEnd().x, 5.5);

    // A copy keeps the justification, the options, the style and the text.
    VzDbEntity* e = l->CopyToBlock(model);
    ASSERT_NE(e, nullptr);
    auto* copy = static_cast<VzDbLeader*>(e);
    EXPECT_EQ(LeaderState::Of(*copy), LeaderState::Of(*l));
    copy->Update();
    EXPECT_EQ(copy->TextInsertion().x, 8);

    // Into another drawing: the style of the same name is taken (made there when missing).
    VzDrawing other;
    other.ResetToDefaults();
    VzDbEntity* moved = l->CopyToDrawing(other.ModelSpace());
    ASSERT_NE(moved, nullptr);
    auto* there = static_cast<VzDbLeader*>(moved);
    ASSERT_NE(there->DimStyle(), nullptr);
    EXPECT_TRUE(other.DimStyles().IsMember(there->DimStyle()));
    EXPECT_EQ(there->DimStyle()->GetName(), dimStyle->GetName());
    there->Update();
    EXPECT_EQ(there->Text(), u"ab");
}

TEST_F(LeaderTest, TheDimensionStyleCountsAsUsed) {
    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    VzDbLeader* a = Leader(u"a", {0, 0}, 0, {1, 1});
    VzDbLeader* b = Leader(u"b", {0, 0}, 0, {1, 1});
    ASSERT_TRUE(b->SetDimStyle(other));
    drawing.CountRecordUse();
    EXPECT_EQ(dimStyle->useCount, 1);
    EXPECT_EQ(other->useCount, 1);
    // An erased leader uses nothing.
    ASSERT_TRUE(a->SetErased(true));
    drawing.CountRecordUse();
    EXPECT_EQ(dimStyle->useCount, 0);
}

}  // namespace
}  // namespace undo_test
