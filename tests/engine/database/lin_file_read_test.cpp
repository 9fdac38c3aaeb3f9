// Reading every definition of a linetype file, as the Load Linetypes list shows them: the shipped file and
// damaged or unusual texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/linetype.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace lin_file_read_test {

using namespace std::string_literals;

struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> names;  // the definitions listed, in order
};

std::vector<std::u16string> Names(const std::vector<VzLinFileDefinition>& defs) {
    std::vector<std::u16string> names;
    for (const VzLinFileDefinition& d : defs)
        names.push_back(d.name);
    return names;
}

TEST(LinFileReadTest, DefinitionsFollowTheirHeaders) {
    const std::u16string longLine(600, u'x');
    const Case cases[] = {
        {"two plain definitions", u"*A,first\nA,1,-1\n*B,second\nA,2,-2\n", {u"A", u"B"}},
        {"the last line has no line feed", u"*A,first\nA,1,-1\n*B,second\nA,2,-2", {u"A"}},
        {"a last header without a line feed", u"*A,first\nA,1,-1\n*B,second", {u"A"}},
        {"a comment after a header is its definition", u"*A,first\n;; note\n", {u"A"}},
        {"an empty line drops the header", u"*A,first\n\nA,1,-1\n", {}},
        {"two characters are too few", u"*A,first\nA,\n*B,b\nA,1\n", {u"B"}},
        {"a header without comma leaves the earlier one waiting", u"*A,first\n*NOCOMMA\nA,1,-1\n", {u"A"}},
        {"a later header replaces a waiting one", u"*A,first\n*B,second\nA,1,-1\n", {u"B"}},
        {"lines before any header are passed over", u";; comment\nA,1,-1\n*A,a\nA,1\n", {u"A"}},
        {"line ends of CR LF", u"*A,first\r\nA,1,-1\r\n*B,b\r\nA,2\r\n", {u"A", u"B"}},
        {"an overlong pattern line drops its header", u"*A,a\n" + longLine + u"\n*B,b\nA,1\n", {u"B"}},
        {"an overlong header is passed over", u"*B,b\n*" + longLine + u",x\nA,1\n", {u"B"}},
        {"a zero character ends a line", u"*A\0,a\nA,1\n*B,b\nA,\0\n*C,c\nA,1\n"s, {u"C"}},
        {"an empty text", u"", {}},
        {"only line feeds", u"\n\n\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ReadLinFileDefinitions(c.text)), c.names) << c.what;
}

TEST(LinFileReadTest, TextsAreSplitAndCut) {
    const std::u16string name(100, u'N'), description(400, u'd'), pattern = u"A," + std::u16string(700, u'1');
    const std::u16string text = u"*DASH,Dash, with a comma\r\nA,12,-3\n*" + name + u"," + description + u"\n" +
                                pattern + u"\n";
    // The pattern line of 702 characters counts as one without a line feed: it is cut only when it fits.
    std::vector<VzLinFileDefinition> defs = ReadLinFileDefinitions(text);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name, u"DASH");
    EXPECT_EQ(defs[0].description, u"Dash, with a comma");
    EXPECT_EQ(defs[0].definition, u"A,12,-3");

    const std::u16string fitting = u"A," + std::u16string(504, u'1');  // 506 characters: read whole, kept 499
    defs = ReadLinFileDefinitions(u"*" + name + u"," + description.substr(0, 300) + u"\n" + fitting + u"\n");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name, name.substr(0, 63));
    EXPECT_EQ(defs[0].description, description.substr(0, 255));
    EXPECT_EQ(defs[0].definition, fitting.substr(0, 499));
}

TEST(LinFileReadTest, TheShippedFileListsAllItsLinetypes) {
    // Counted independently of the engine: 38 headers, each followed by its pattern.
    std::vector<VzLinFileDefinition> defs;
    ASSERT_TRUE(LoadLinFileDefinitions(FromUtf8(std::string(kVzTestSourceDir) + "/data/acadiso.lin"), defs));
    ASSERT_EQ(defs.size(), 38u);
    EXPECT_EQ(defs.front().name, u"DASHED");
    EXPECT_EQ(defs.front().description, u"Dashed __ __ __ __ __ __ __ __ __ __ __ __");
    EXPECT_EQ(defs.front().definition, u"A,12,-3");
    EXPECT_EQ(defs.back().name, u"HOT_WATER_SUPPLY");
    EXPECT_EQ(defs.back().definition, u"A,12,-1,[\"HW\",Standard,S=2.5,R=0.0,X=0,Y=-1.25],-5");
    // Every definition is one the linetype parser takes.
    for (const VzLinFileDefinition& d : defs) {
        VzLinFileEntry entry;
        ASSERT_TRUE(FindLinFileEntry(std::u16string(u"*") + d.name + u"," + d.description + u"\n" + d.definition + u"\n",
                                     d.name, entry));
        EXPECT_EQ(entry.definition, d.definition);
    }

    // A file that cannot be read leaves the list as it was.
    std::vector<VzLinFileDefinition> kept(2);
    EXPECT_FALSE(LoadLinFileDefinitions(u"/nonexistent/folder/missing.lin", kept));
    EXPECT_EQ(kept.size(), 2u);
}

}  // namespace lin_file_read_test
