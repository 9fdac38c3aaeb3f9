// The built-in English texts: their order, their limits, and that every language key in the engine's
// sources has one.

#include <map>
#include <regex>
#include <set>

#include "service/default_texts.h"
#include "service_fixture.h"
#include "test_paths.h"

namespace vz_service_test {
namespace {

using DefaultTextsTest = ServiceTest;

TEST_F(DefaultTextsTest, OriginalListAndItsRuns) {
    const auto texts = DefaultTexts();
    ASSERT_GE(texts.size(), kOriginalDefaultTextCount);
    // Entry numbers are 1-based: the first entry of each run, and the two attribute headings.
    const std::map<size_t, std::u16string_view> entries = {
        {1, u"PROP_ALL"},    {83, u"PROP_BLKATT"},  {257, u"PROP_BLKREF_ATT"}, {473, u"LMI_ZOOMEXT"},
        {585, u"TIN_NOTSEL"}, {940, u"DG_OK"},       {2068, u"TT_NEW"},     {2175, u"DG_APERS"},
        {2215, u"MRU_DG_PREVIEW"},
    };
    for (const auto& [number, key] : entries)
        EXPECT_EQ(texts[number - 1].key, key) << number;
    EXPECT_EQ(texts[82].text, u"Block Attributes");
    EXPECT_EQ(texts[256].text, u"Attributes");
}

TEST_F(DefaultTextsTest, KeysAndTextsKeepTheLanguageFileLimits) {
    std::set<std::u16string_view> seen;
    size_t blanks = 0;
    for (const VzDefaultText& t : DefaultTexts()) {
        ASSERT_FALSE(t.key.empty());
        EXPECT_LE(t.key.size(), 40u) << ToUtf8(t.key);
        EXPECT_FALSE(t.text.empty()) << ToUtf8(t.key);
        EXPECT_LE(t.text.size(), 250u) << ToUtf8(t.key);
        for (char16_t c : t.key) {
            const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u' ';
            EXPECT_TRUE(ok) << ToUtf8(t.key);
        }
        blanks += t.key.back() == u' ';
        EXPECT_TRUE(seen.insert(t.key).second) << "key listed twice: " << ToUtf8(t.key);
    }
    EXPECT_EQ(blanks, 1u);  // "TT_SNAPGRID "
}

TEST_F(DefaultTextsTest, QuotedTextsAreKept) {
    const std::map<std::u16string_view, std::u16string_view> quoted = {
        {u"ECW_NOTSUPP", u"ECW & JP2 is not supported"},
        {u"TIN_TRISTEPINFO", u"<Enter> - step triangulation\n<Page> - step 10\n<Shift+Page> - step 100\n<Esc> - cancel"},
        {u"UNKNOWN_COMMAND", u"Unknown command %c%s%c.  Press F1 for help."},
        {u"DG_LAY_NODEL3", u"\n\nThe following layers cannot be deleted:\n\tLayer 0\n\tThe current layer\n\tLayers containing objects"},
        {u"PAPER_A4", u"A4,  210 x 297 (8.3 x 11.7 in.)"},
        {u"COLOR_LTGREY", u"Light Grey"},
        {u"DIMS_SPACE", u"' ' (Space)"},
        {u"TT_SNAPGRID ", u"Grid Settings"},
    };
    std::map<std::u16string_view, std::u16string_view> first;
    for (const VzDefaultText& t : DefaultTexts())
        first.emplace(t.key, t.text);
    for (const auto& [key, text] : quoted)
        EXPECT_EQ(first[key], text) << ToUtf8(key);
}

// Every text literal of the engine's sources that looks like a language key of a known family (the part
// before the first underscore) must have a built-in text, so that no key ever shows as itself.
TEST_F(DefaultTextsTest, EveryKeyTheEngineUsesHasAText) {
    std::set<std::u16string> keys;
    std::set<std::string> families;
    for (const VzDefaultText& t : DefaultTexts()) {
        keys.insert(std::u16string(t.key));
        families.insert(ToUtf8(t.key.substr(0, t.key.find(u'_'))));
    }
    const std::regex literal(R"re(u"([A-Z][A-Z0-9]*)(_[A-Z0-9_]+ ?)")re");
    std::map<std::string, std::string> missing;
    for (const char* folder : {"engine", "app"}) {
        const fs::path base = fs::path(kVzTestSourceDir) / folder;
        if (!fs::exists(base))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string source = ReadBytes(entry.path());
            // Each u" up to the next quote is matched alone: searching the regular expression through
            // whole files takes far longer, for the same literals.
            for (size_t at = source.find("u\""); at != std::string::npos; at = source.find("u\"", at + 1)) {
                const size_t close = source.find('"', at + 2);
                if (close == std::string::npos)
                    break;
                std::smatch match;
                const std::string candidate = source.substr(at, close + 1 - at);
                if (!std::regex_match(candidate, match, literal))
                    continue;
                const std::string key = match[1].str() + match[2].str();
                if (families.count(match[1].str()) && !keys.count(FromUtf8(key)))
                    missing.emplace(key, entry.path().string());
            }
        }
    }
    for (const auto& [key, file] : missing)
        ADD_FAILURE() << "language key " << key << " (used in " << file << ") has no built-in text";
}

}  // namespace
}  // namespace vz_service_test
