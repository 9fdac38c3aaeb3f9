// The read stream under both Tolmar readers: the file header and the primitives.

#include <gtest/gtest.h>

#include "tmv_stream.h"
#include "tmv_test_writer.h"

namespace tmv_test {
namespace {

// Checks the read stream on small byte strings held in memory, without any drawing file. Over
// opens a stream on such a string, mostly one built with TmvBytes, and the tests then read from it
// in sequence, so each expectation depends on how much the reads before it consumed.
CTmvStream Over(const std::string& bytes) {
    CTmvStream s;
    s.OpenBytes(bytes);
    return s;
}

TEST(TmvStreamTest, HeaderVersionsOfBothGenerationsAndNoOther) {
    // The eighth byte varies freely, but a header of seven bytes fails. A refused version is still
    // reported, as with 612; digits stop at the first other character, so 06A9 gives 6, while a
    // leading space is skipped.
    const struct {
        std::string bytes;
        bool ok;
        int version;
        bool v5;
    } kCases[] = {
        {"TMV0649\x01", true, 649, false}, {"TMV0613?", true, 613, false}, {"TMV0650", false, 0, false},
        {"TMV0531 ", true, 531, true},     {"TMV0537 ", true, 537, true},  {"TMV0612 ", false, 612, false},
        {"TMV0651 ", false, 651, false},   {"TMV0530 ", false, 530, false}, {"TMV0538 ", false, 538, false},
        {"tmv0649 ", false, 0, false},     {"TMV06A9 ", false, 6, false},  {"TMV     ", false, 0, false},
        {"TMV0700 ", false, 700, false},   {"TMV", false, 0, false},        {"TMV 640 ", true, 640, false},
    };
    for (const auto& c : kCases) {
        CTmvStream s = Over(c.bytes);
        // Starts at the opposite of the expected value, so a reader that leaves the flag untouched
        // on success fails the test.
        bool v5 = !c.v5;
        EXPECT_EQ(s.ReadHeader(v5), c.ok) << c.bytes;
        EXPECT_EQ(s.version, c.version) << c.bytes;
        if (c.ok)
            EXPECT_EQ(v5, c.v5) << c.bytes;
    }
}

TEST(TmvStreamTest, TextsFitTheirCapacityLessOne) {
    TmvBytes b;
    b.Text8(std::string(127, 'a')).Text8(std::string(128, 'b'));
    CTmvStream s = Over(b.bytes);
    std::string text;
    EXPECT_TRUE(s.ReadText(text, 128));
    EXPECT_EQ(text.size(), 127u);
    // The string still holds the 127 letters of the first read, so the check after this one shows
    // that a refused text clears it.
    EXPECT_FALSE(s.ReadText(text, 128));
    EXPECT_TRUE(text.empty());
}

TEST(TmvStreamTest, EmptyTextsTakeOnlyTheirLength) {
    TmvBytes b;
    b.Text8("").WText(u"").U8(7);
    CTmvStream s = Over(b.bytes);
    // Both strings start non-empty to show that an empty text overwrites them. The two lengths
    // take 2 bytes each, leaving 1 of the 5.
    std::string a = "x";
    std::u16string w = u"y";
    EXPECT_TRUE(s.ReadText(a, 10));
    EXPECT_TRUE(s.ReadWideText(w, 10));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(w.empty());
    EXPECT_EQ(s.Remaining(), 1u);
}

TEST(TmvStreamTest, ShortReadsFailAndZeroBytesSucceedAtTheEnd) {
    CTmvStream s = Over("abc");
    char buf[4] = {};
    EXPECT_FALSE(s.ReadBytes(buf, 4));
    // Succeeds only if the refused read of 4 bytes consumed nothing.
    EXPECT_TRUE(s.ReadBytes(buf, 3));
    EXPECT_TRUE(s.ReadBytes(buf, 0));
    uint16_t n = 0;
    EXPECT_FALSE(s.Read(n));
}

TEST(TmvStreamTest, CountsBeyondTheFileAreRefusedBeforeAnythingIsAllocated) {
    TmvBytes b;
    b.U32(0x7FFFFFFF).U16(1);  // two billion units announced, one present
    CTmvStream s = Over(b.bytes);
    std::u16string w;
    EXPECT_FALSE(s.ReadWideChars(w));
    EXPECT_TRUE(w.empty());
    TmvBytes t;
    // 50 is below the capacity of 128, so the refusal comes from the 5 bytes present and not from
    // the capacity limit.
    t.U16(50).Raw("short");
    CTmvStream s2 = Over(t.bytes);
    std::string text;
    EXPECT_FALSE(s2.ReadText(text, 128));
}

}  // namespace
}  // namespace tmv_test
