// Translation sources and the vz_make_lng tool that turns them into language files.

#include <sys/wait.h>

#include "foundation/file_search.h"
#include "lng_python.h"
#include "service/default_texts.h"
#include "service/lang_source.h"

namespace vz_service_test {
namespace {

using LangSourceTest = ServiceTest;

// The seven source lines must give five entries. The comment line sits right behind a UTF-8 byte
// order mark, so it counts as a comment only if the mark is dropped first, and the last line has
// no newline yet must still be read.
TEST_F(LangSourceTest, ParsesLinesEscapesAndComments) {
    const std::string source =
        "\xEF\xBB\xBF# a comment\n"
        "\n"
        "PROP_ALL\tTout\r\n"
        "TT_SNAPGRID \tGrille\n"
        "DG_LAY_NODEL3\t\\n\\tCouche 0\\\\x\n"
        "PROP_YES\tOui\tvraiment\n"
        "CMD_ECW\tECW && Jpeg2000";
    std::vector<VzLangSourceEntry> entries;
    VzLangSourceError error;
    ASSERT_TRUE(ParseLangSource(source, entries, error)) << error.message;
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].key, u"PROP_ALL");
    // This line of the source ends in CR LF; a carriage return left behind would make the text
    // differ here.
    EXPECT_EQ(entries[0].text, u"Tout");
    // The blank before the tab belongs to the key. Trimming it would give a different key, one
    // that a lookup of "TT_SNAPGRID " would not match.
    EXPECT_EQ(entries[1].key, u"TT_SNAPGRID ");
    // The source holds backslash-n, backslash-t and a doubled backslash as typed characters; they
    // become a newline, a tab and one backslash.
    EXPECT_EQ(entries[2].text, u"\n\tCouche 0\\x");
    // Just the first tab separates key from text; a later one stays in the text.
    EXPECT_EQ(entries[3].text, u"Oui\tvraiment");
    EXPECT_EQ(entries[4].text, u"ECW && Jpeg2000");
    // And back to the same entries.
    std::vector<VzLangSourceEntry> again;
    // Entries are compared, not bytes, because the mark, comment and blank line are not part of
    // them. The newline in entry 2 has to be escaped again, or it would split the entry into two
    // lines.
    ASSERT_TRUE(ParseLangSource(FormatLangSource(entries), again, error));
    ASSERT_EQ(again.size(), entries.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].key, entries[i].key);
        EXPECT_EQ(again[i].text, entries[i].text);
    }
}

TEST_F(LangSourceTest, ReportsTheFirstBadLine) {
    struct Case {
        std::string source;
        size_t line;
    };
    for (const Case& c : std::vector<Case>{{"A\tb\nno tab here\n", 2}, {"\n\n\tempty key\n", 3}, {"A\t\xff\xfe\n", 1}}) {
        std::vector<VzLangSourceEntry> entries;
        VzLangSourceError error;
        EXPECT_FALSE(ParseLangSource(c.source, entries, error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
    }
}

// Runs a program of the build and returns its exit status.
int RunProgram(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. A program ended by a signal has
    // no exit code and gives -1, which no test can take for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MakeLngTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        tool = fs::path(ToUtf8(ProgramFolder())) / "vz_make_lng";
        // A skip raised in SetUp also keeps the test body from running, so no test goes on to call
        // a tool that does not exist.
        if (!fs::exists(tool))
            GTEST_SKIP() << "vz_make_lng is not built beside the tests";
    }
    fs::path tool;
};

TEST_F(MakeLngTest, MakesAFileTheEngineLoads) {
    const fs::path source = root / "francais.txt";
    WriteBytes(source,
               "# French texts\n"
               "PROP_ALL\tTout\n"
               "PROP_YES\tOui\n"
               "ECW_CANTOPEN\tImpossible d'ouvrir le fichier ECW\\n%s\n"
               "TT_SNAPGRID \tParam\xC3\xA8tres de la grille\n"
               "UNKNOWN_TO_ENGINE\tignored\n");
    const fs::path lng = root / "vz_francais.lng";
    // The single quotes keep the shell from splitting paths at blanks. The third argument is the
    // language name stored in the file.
    ASSERT_EQ(RunProgram("'" + tool.string() + "' '" + source.string() + "' '" + lng.string() + "' Francais"), 0);

    const std::string decoded = DecodeLngWithPython(lng);
    EXPECT_NE(decoded.find("TAG VZLNG01\n"), std::string::npos);
    EXPECT_NE(decoded.find("NAME Francais\n"), std::string::npos);
    // The tool does not check keys against the engine, so UNKNOWN_TO_ENGINE is counted here; it is
    // dropped later, when the table loads the file.
    EXPECT_NE(decoded.find("COUNT 5\n"), std::string::npos);
    EXPECT_NE(decoded.find("TRAILING 0\n"), std::string::npos);

    // Loading replaces texts of keys the table already has and adds none, so the defaults must be
    // in place first. PROP_NO, absent from the source, therefore keeps its English "No".
    SetDefaultTexts();
    VzLangTable& table = EngineLangTable();
    ASSERT_TRUE(table.LoadFile(U(lng)));
    EXPECT_EQ(table.LanguageName(), u"Francais");
    EXPECT_EQ(table.Lookup(u"PROP_ALL"), u"Tout");
    EXPECT_EQ(table.Lookup(u"PROP_YES"), u"Oui");
    EXPECT_EQ(table.Lookup(u"PROP_NO"), u"No");
    EXPECT_EQ(table.Lookup(u"ECW_CANTOPEN"), u"Impossible d'ouvrir le fichier ECW\n%s");
    EXPECT_EQ(table.Lookup(u"TT_SNAPGRID "), u"Param\u00e8tres de la grille");
    EXPECT_EQ(table.Find(u"UNKNOWN_TO_ENGINE"), nullptr);
    EXPECT_EQ(table.Count(), DefaultTexts().size());
}

TEST_F(MakeLngTest, DefaultsAsASourceGiveBackTheBuiltInTexts) {
    const fs::path source = root / "english.txt";
    ASSERT_EQ(RunProgram("'" + tool.string() + "' --defaults '" + source.string() + "'"), 0);
    std::vector<VzLangSourceEntry> entries;
    VzLangSourceError error;
    ASSERT_TRUE(ParseLangSource(ReadBytes(source), entries, error)) << error.message;
    ASSERT_EQ(entries.size(), DefaultTexts().size());
    // Order counts as well as content: entry i of the written source must be default text i.
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].key, DefaultTexts()[i].key);
        ASSERT_EQ(entries[i].text, DefaultTexts()[i].text);
    }
    const fs::path lng = root / "english.lng";
    ASSERT_EQ(RunProgram("'" + tool.string() + "' '" + source.string() + "' '" + lng.string() + "'"), 0);
    VzLangTable table;
    // The table needs its keys before the load, and the name "none" makes sure that "english"
    // below can come only from the file.
    FillLangTable(table, entries, u"none");
    ASSERT_TRUE(table.LoadFile(U(lng)));
    EXPECT_EQ(table.LanguageName(), u"english");  // the source's file title
}

TEST_F(MakeLngTest, BadSourceFailsWithoutOutput) {
    const fs::path source = root / "bad.txt";
    WriteBytes(source, "PROP_ALL\tTout\nno tab\n");
    const fs::path lng = root / "bad.lng";
    EXPECT_NE(RunProgram("'" + tool.string() + "' '" + source.string() + "' '" + lng.string() + "' 2>/dev/null"), 0);
    // The first line of the source is valid, so this also shows that no partial file stays behind
    // when a later line fails.
    EXPECT_FALSE(fs::exists(lng));
    EXPECT_NE(RunProgram("'" + tool.string() + "' 2>/dev/null"), 0);
}

}  // namespace
}  // namespace vz_service_test
