#include "foundation/text_case.h"

#include <gtest/gtest.h>

#include <sstream>

#include "text_test_python.h"

namespace {

// Python's str.lower over the blocks the folding covers (a character that lowers to more than one, the
// dotted capital I, is compared by its first).
TEST(TextCase, AgreesWithPythonOverTheCoveredBlocks) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "the system's Python is not available";
    const auto output = RunSystemPython(
        "for c in list(range(0x180)) + list(range(0x380, 0x3b0)) + list(range(0x400, 0x460)):\n"
        "    print(c, ord(chr(c).lower()[0]))\n");
    ASSERT_TRUE(output.has_value());
    std::istringstream lines(*output);
    int c = 0, lower = 0, count = 0;
    while (lines >> c >> lower) {
        ++count;
        EXPECT_EQ(ToLowerChar(static_cast<char16_t>(c)), lower) << std::hex << c;
    }
    EXPECT_GT(count, 500);
}

TEST(TextCase, CompareWithoutCase) {
    EXPECT_TRUE(EqualsNoCase(u"LastDir", u"lastdir"));
    EXPECT_TRUE(EqualsNoCase(u"\u00c9T\u00c9", u"\u00e9t\u00e9"));
    EXPECT_FALSE(EqualsNoCase(u"KEY ", u"KEY"));
    EXPECT_FALSE(EqualsNoCase(u"a", u"b"));
    EXPECT_EQ(ToLowerText(u"Plan.VZD"), u"plan.vzd");
    EXPECT_EQ(ToLowerChar(u'\u4e2d'), u'\u4e2d');
}

}  // namespace
