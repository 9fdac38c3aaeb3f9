// The group store of the DXF reader: line pairs of code and value as files hold them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "dxf_read_text.h"

namespace dxf_read_groups_test {

namespace fs = std::filesystem;
using dxf_read_test::DxfText;
using namespace std::string_literals;

// Byte strings are loaded into the group store and read back as pairs of code and value, to pin
// down how lines are split, where reading stops and which line is named when a code is due and
// none stands there. Small helpers walk the store from its first group and copy the pairs out, or
// write the bytes to a temporary file for the tests that go through the whole reader. Those later
// tests check that line ends make no difference, that text of another kind is refused with only
// the default records left, and that progress is reported in phases.
struct Pair {
    int64_t code;
    std::string value;
};

// Follows Next from the first group until it gives null, so an empty store yields an empty vector.
// Each text is copied into a string of its own, so the pairs may outlive the store.
std::vector<Pair> Stored(const CDxfGroupStore& store) {
    std::vector<Pair> out;
    for (const CDxfGroup* g = store.First(); g; g = store.Next(g))
        out.push_back({g->m_code, std::string(g->Text())});
    return out;
}

// The store dies on return; only the copied pairs leave.
std::vector<Pair> StoredOf(const std::string& bytes) {
    CDxfGroupStore store;
    store.Load(bytes);
    return Stored(store);
}

// Binary mode keeps the line ends as given, which the CR LF tests depend on. The stream is closed
// when the function returns, so the file is complete before a reader opens it. The caller removes
// it.
fs::path TempFile(const std::string& name, const std::string& bytes) {
    const fs::path p = fs::temp_directory_path() / ("dxf_read_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

// Widens byte by byte. The step through unsigned char keeps a byte above 0x7F from being
// sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string U16(const fs::path& p) {
    std::u16string out;
    for (char c : p.string())
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

TEST(DxfReadGroups, ValuesOfAnyLengthReadBackUnchanged) {
    const std::string v31(31, 'a'), v32(32, 'b'), v5000(5000, 'c');
    const auto pairs = StoredOf(DxfText({{1, v31}, {1, v32}, {1, v5000}, {2, " lead and trail "}}));
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].value, v31);
    EXPECT_EQ(pairs[1].value, v32);
    EXPECT_EQ(pairs[2].value, v5000);
    EXPECT_EQ(pairs[3].value, " lead and trail ");  // blanks stay part of the value
}

TEST(DxfReadGroups, OnlyTheValuesStayHeld) {
    // The code lines and line ends are dropped as the lines are split: the store keeps each value and its
    // terminator, whatever the codes' width and the line ends.
    std::string bytes;
    size_t valueBytes = 0;
    // Even pairs use code 8 and LF, odd ones code 10 and CR LF, so the two forms alternate in one
    // text. A third of the values are the same word, the others numbers with six decimals, such as
    // "0.125000" for i = 1.
    for (int i = 0; i < 3000; ++i) {
        const std::string value = i % 3 == 0 ? "LINE" : std::to_string(i * 0.125);
        bytes += (i % 2 ? "  10\r\n" : "  8\n") + value + (i % 2 ? "\r\n" : "\n");
        // One byte more for the terminator: "LINE" counts 5.
        valueBytes += value.size() + 1;
    }
    CDxfGroupStore store;
    store.Load(bytes);
    ASSERT_EQ(store.Count(), 3000u);
    EXPECT_EQ(store.TextBytes(), valueBytes);
    EXPECT_EQ(store.At(0)->Text(), "LINE");
    EXPECT_EQ(store.At(0)->m_code, 8);
    // 2999 is odd and no multiple of 3, so the last pair is a number, "374.875000", under code 10.
    EXPECT_EQ(store.At(2999)->Text(), std::to_string(2999 * 0.125));
    EXPECT_EQ(store.At(2999)->m_code, 10);
}

TEST(DxfReadGroups, LineRules) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> values;  // codes are checked separately below
    };
    // The strings with a zero byte carry the s suffix, as a plain literal would end at that byte
    // when made into a string. Only the exact text EOF under code 0 stops reading, and it is
    // stored itself before the rest is dropped.
    const Case cases[] = {
        {"EOF with CR LF stops reading", "  0\r\nEOF\r\n  1\r\nafter\r\n", {"EOF"}},
        {"EOF followed by a blank does not stop", "0\nEOF \n1\nafter\n", {"EOF ", "after"}},
        {"EOF under another code does not stop", "1\nEOF\n1\nafter\n", {"EOF", "after"}},
        {"last line without LF", "1\nfirst\n1\nlast", {"first", "last"}},
        {"code line without value line is dropped", "1\nfirst\n2\n", {"first"}},
        {"value starting with a zero byte is dropped with its code", "1\n\0x\n1\nkept\n"s, {"kept"}},
        {"zero byte inside a value ends it", "1\nab\0cd\n"s, {"ab"}},
        {"CR only before LF is dropped", "1\na\rb\r\n", {"a\rb"}},
        {"empty value", "1\n\n1\nx\n", {"", "x"}},
        {"empty bytes", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        for (const Pair& p : StoredOf(c.bytes))
            values.push_back(p.value);
        // Whole vectors are compared, so a value too many or out of order fails as well.
        EXPECT_EQ(values, c.values) << c.what;
    }
}

TEST(DxfReadGroups, CodesAreIntegersBetweenBlanks) {
    // Covers leading and trailing blanks, both signs, a tab before CR LF and a zero byte behind
    // the digits.
    const auto pairs = StoredOf("  999\ncomment\n 10 \nx\n-5\nneg\n+7\t\r\nplus\n0\0after zero\nz\n"s);
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0].code, 999);  // kept, no reader uses it
    EXPECT_EQ(pairs[1].code, 10);
    EXPECT_EQ(pairs[2].code, -5);
    EXPECT_EQ(pairs[3].code, 7);
    EXPECT_EQ(pairs[4].code, 0);  // a zero byte ends the line's text
}

TEST(DxfReadGroups, ALineThatIsNoCodeWhereACodeIsDueEndsTheGroups) {
    // A line lost or repeated shifts the pairs: values stand where codes are due.
    struct Case {
        const char* what;
        std::string bytes;
        size_t groups;
        // Counted from 1 over code and value lines alike.
        size_t badLine;  // 0: none
    };
    const Case cases[] = {
        {"every code an integer", "0\nSECTION\n2\nENTITIES\n", 2, 0},
        {"a name where a code is due", "0\nSECTION\nENTITIES\n0\n", 1, 3},
        {"a real where a code is due", "10\n1.5\n20\n2.5\n2.5\n30\n", 2, 5},
        {"digits and letters", "1\na\n10x\nv\n", 1, 3},
        {"an empty line", "1\na\n\nv\n", 1, 3},
        {"blanks alone", "1\na\n   \nv\n", 1, 3},
        {"a sign alone", "1\na\n-\nv\n", 1, 3},
        {"the first line", "AutoCAD Binary DXF\r\n\x1a\n", 0, 1},
        {"a byte order mark before the first code", "\xEF\xBB\xBF" "0\nSECTION\n", 1, 0},
        {"a code without its value at the end", "1\na\nx", 1, 0},
        // What editors leave after the last group ends the groups as the end of the file does.
        {"blank lines after the last group", "0\nENDSEC\n\n\n\n", 1, 0},
        {"an end-of-file mark after the last group", "0\nENDSEC\n\x1a\n\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        CDxfGroupStore store;
        store.Load(c.bytes);
        EXPECT_EQ(store.Count(), c.groups) << c.what;
        EXPECT_EQ(store.BadCodeLine(), c.badLine) << c.what;
    }
}

TEST(DxfReadGroups, CursorWalksBothWays) {
    std::string bytes;
    for (int i = 0; i < 2500; ++i)
        bytes += "1\n" + std::to_string(i) + "\n";
    CDxfGroupStore store;
    store.Load(bytes);
    ASSERT_EQ(store.Count(), 2500u);
    // Next and Prev must undo each other and give the same group object, not just an equal one.
    // Before the first group, after the last and at an index equal to the count the answer is
    // null.
    const CDxfGroup* g = store.At(999);
    const CDxfGroup* next = store.Next(g);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(store.IndexOf(next), 1000u);
    EXPECT_EQ(next->Text(), "1000");
    EXPECT_EQ(store.Prev(next), g);
    EXPECT_EQ(store.Prev(store.First()), nullptr);
    EXPECT_EQ(store.Next(store.At(2499)), nullptr);
    EXPECT_EQ(store.At(2500), nullptr);
}

TEST(DxfReadGroups, CrLfAndLfFilesReadTheSame) {
    const dxf_read_test::Groups groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$CLAYER"}, {8, "Walls"},
                                          {9, "$TEXTSIZE"}, {40, "3.5"},  {0, "ENDSEC"},   {0, "EOF"}};
    const fs::path lf = TempFile("lf.dxf", DxfText(groups, "\n"));
    const fs::path crlf = TempFile("crlf.dxf", DxfText(groups, "\r\n"));
    for (const fs::path& p : {lf, crlf}) {
        CDxfReader reader;
        ASSERT_TRUE(reader.Load(U16(p))) << p;
        // The EOF group is part of the count: all eight groups are stored.
        EXPECT_EQ(reader.m_groups.Count(), groups.size());
        EXPECT_EQ(reader.m_header.m_cLayer, u"Walls");
        EXPECT_DOUBLE_EQ(reader.m_header.m_textSize, 3.5);
        EXPECT_EQ(reader.m_fileName, U16(p));
    }
    fs::remove(lf);
    fs::remove(crlf);
}

TEST(DxfReadGroups, FilesThatHoldNoDrawing) {
    // One reader serves all the loads below, so each result also shows that nothing of the load
    // before is left.
    CDxfReader reader;
    EXPECT_FALSE(reader.Load(u"/nonexistent/folder/none.dxf"));
    EXPECT_TRUE(reader.m_fileName.empty());

    // An empty file and a text of another kind are no drawing: refused, the reader left with only the
    // default records. The file's end alone is an empty drawing.
    for (const std::string& bytes : {std::string(), std::string("hello\nworld\nthis is\nno dxf\n")}) {
        const fs::path p = TempFile("other.dxf", bytes);
        EXPECT_FALSE(reader.Load(U16(p)));
        EXPECT_TRUE(reader.m_fileName.empty());
        EXPECT_EQ(reader.m_layers.size(), 1u);
        EXPECT_EQ(reader.m_ltypes.size(), 3u);
        EXPECT_EQ(reader.m_blocks.size(), 1u);
        // 0x1F is the handle of the default model space, the largest among the default records.
        EXPECT_EQ(reader.m_maxHandle, 0x1Fu);
        fs::remove(p);
    }
    const fs::path end = TempFile("end.dxf", "  0\r\nEOF\r\n");
    EXPECT_TRUE(reader.Load(U16(end)));
    EXPECT_EQ(reader.m_blocks.size(), 1u);
    fs::remove(end);
}

TEST(DxfReadGroups, ProgressReportsThePhases) {
    CDxfReader reader;
    std::vector<std::pair<int, uint64_t>> calls;
    reader.SetProgress([&](int phase, uint64_t value) { calls.push_back({phase, value}); });
    // Section start and name, variable name and value, ENDSEC and EOF make the six groups that the
    // numbers below refer to.
    ASSERT_TRUE(reader.LoadBytes(dxf_read_test::Section("HEADER", {{9, "$PDMODE"}, {70, "3"}}) + dxf_read_test::Eof()));
    ASSERT_GE(calls.size(), 3u);
    // Phase 0 comes first and carries the number of groups; phase 2 with value 0 closes the load.
    EXPECT_EQ(calls.front(), (std::pair<int, uint64_t>{0, 6}));
    EXPECT_EQ(calls.back(), (std::pair<int, uint64_t>{2, 0}));
    uint64_t last = 0;
    // Looks at the calls between the first and the last. Each must be phase 1 with a group
    // position from 1 to 6; i + 1 < size avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, 1);
        EXPECT_GE(calls[i].second, 1u);
        EXPECT_LE(calls[i].second, 6u);
        last = std::max(last, calls[i].second);
    }
    EXPECT_EQ(last, 6u);  // the walk reached the EOF group
}

}  // namespace dxf_read_groups_test
