// Blocks read from drawing files: a whole drawing as one block, and the block definitions of a file.

#include <string>

#include "host_fixture.h"

namespace {

}  // namespace

// Writes a small drawing file before each test and reads it back into another drawing in two ways.
// One export turns the file's model space into a single block, the other copies the block
// definitions stored in it. The source drawing is deleted after saving, so what the tests find can
// only come from the file. The entity counts tell which part was read and whether an existing
// block was refilled or kept.
class HostBlockFileTest : public HostTest {
protected:
    // A drawing file with two lines in its model space and the block definitions A (1 line) and B (2).
    void SetUp() override {
        HostTest::SetUp();
        HANDLE src = vzCreateDrawing();
        ASSERT_NE(src, nullptr);
        HANDLE srcModel = vzPropGetHandle(src, VZ_PROP_DRW_BLOCK_MODEL);
        vzBlockAddLine(srcModel, 0, 0, 1, 0);
        vzBlockAddLine(srcModel, 0, 0, 0, 1);
        vzBlockAddLine(vzDrwAddBlock(src, u"A", 0, 0), 0, 0, 1, 1);
        HANDLE b = vzDrwAddBlock(src, u"B", 0, 0);
        vzBlockAddLine(b, 0, 0, 2, 2);
        vzBlockAddLine(b, 0, 0, 3, 3);
        file = (TempDir() / "parts.vzd").u16string();
        ASSERT_EQ(vzDrwSave(src, file.c_str(), 0, nullptr), 1);
        vzDeleteDrawing(src);
    }
    std::u16string file;
};

TEST_F(HostBlockFileTest, WholeDrawingBecomesOneBlock) {
    HANDLE blk = vzDrwAddBlockFile(drawing, u"Whole", file.c_str(), 0, nullptr);
    ASSERT_NE(blk, nullptr);
    EXPECT_EQ(RecordName(blk), u"Whole");
    EXPECT_EQ(vzPropGetInt(blk, VZ_PROP_BLOCK_NENTS), 2);
    // Without a name the block is called after the file, less its extension.
    HANDLE byTitle = vzDrwAddBlockFile(drawing, u"", file.c_str(), 0, nullptr);
    ASSERT_NE(byTitle, nullptr);
    EXPECT_EQ(RecordName(byTitle), u"parts");
    const std::u16string missing = (TempDir() / "missing.vzd").u16string();
    EXPECT_EQ(vzDrwAddBlockFile(drawing, u"M", missing.c_str(), 0, nullptr), nullptr);
    EXPECT_EQ(vzDrwAddBlockFile(drawing, u"M", u"", 0, nullptr), nullptr);
    // The failed calls must not leave a half-made block under the requested name.
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"M"), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostBlockFileTest, DefinitionsOfAFileAreCopiedAndRefilledInMode1EveryTime) {
    // An empty name asks for every definition in the file.
    HANDLE last = vzDrwAddBlockFromFile(drawing, u"", file.c_str(), 0, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(RecordName(last), u"B");  // the result of the last definition
    HANDLE a = vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_BLOCK_NENTS), 1);

    // The second round shows that refilling works repeatedly, not just on the first call.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(vzBlockAddLine(a, 9, 9, 10, 10), nullptr);
        ASSERT_EQ(vzPropGetInt(a, VZ_PROP_BLOCK_NENTS), 2);
        // The same handle comes back, so the block is refilled in place and handles to it stay
        // valid.
        EXPECT_EQ(vzDrwAddBlockFromFile(drawing, u"", file.c_str(), 1, nullptr), last);
        EXPECT_EQ(vzPropGetInt(a, VZ_PROP_BLOCK_NENTS), 1) << round;  // refilled from the file
    }
    // Mode 0 keeps what is there.
    ASSERT_NE(vzBlockAddLine(a, 9, 9, 10, 10), nullptr);
    // The lower-case name still finds A, and the added line survives.
    EXPECT_EQ(vzDrwAddBlockFromFile(drawing, u"a", file.c_str(), 0, nullptr), a);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_BLOCK_NENTS), 2);

    // A name that the file does not hold gives null.
    EXPECT_EQ(vzDrwAddBlockFromFile(drawing, u"Nope", file.c_str(), 0, nullptr), nullptr);
    const std::u16string missing = (TempDir() / "missing.vzd").u16string();
    EXPECT_EQ(vzDrwAddBlockFromFile(drawing, u"", missing.c_str(), 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}
