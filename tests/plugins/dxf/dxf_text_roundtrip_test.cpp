// Texts and layer names in characters that Windows-1252 lacks (Cyrillic, Greek, Chinese, a character beyond
// the first 65,536) through a round trip: a drawing opened from a DXF file (or made by the test) is saved
// again, read back with ezdxf, an independent DXF library (dxf_dump.py decodes the \U+XXXX escapes as CAD
// programs do; ezdxf 0.18 leaves them as written), and opened again through the engine. Every text and layer
// name reads as the drawing held it, none with a '?' in place of a character.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_read_text.h"
#include "foundation/ansi_text.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace dxf_text_roundtrip_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

std::u16string Str16(HANDLE object, int prop) {
    const char16_t* text = vzPropGetStr(object, prop);
    return text ? std::u16string(text) : std::u16string();
}

// The texts of the drawing's TEXT records by id: a text's string, a window text's shown text, each line
// break a blank as the file's values have them.
std::map<std::string, std::u16string> TextsById(HANDLE drawing) {
    std::map<std::string, std::u16string> texts;
    for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
        for (HANDLE e = vzBlockGetFirstEnt(b); e; e = vzBlockGetNextEnt(b, e)) {
            const int type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
            if (type != VZ_ENT_TEXT && type != VZ_ENT_TEXTWIN)
                continue;
            std::u16string text = Str16(e, type == VZ_ENT_TEXT ? VZ_PROP_TEXT_TEXT : VZ_PROP_TEXTWIN_DISPTEXT);
            for (char16_t& c : text)
                if (c < 0x20)
                    c = u' ';
            texts[ToUtf8(Str16(e, VZ_PROP_ENT_ID).c_str())] = text;
        }
    return texts;
}

// A layer name as a layer name of the file may hold it: ASCII letters in upper case, blanks and the
// characters no layer name may hold as '_'.
std::u16string FileLayerName(std::u16string name) {
    for (char16_t& c : name) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c < 0x21 || std::u16string_view(u"<>/\\:;?*|=,\u201c\u2018").find(c) != std::u16string_view::npos)
            c = u'_';
    }
    return name;
}

std::set<std::u16string> LayerNames(HANDLE drawing) {
    std::set<std::u16string> names;
    for (HANDLE l = vzDrwGetFirstObject(drawing, VZ_TABLE_LAYER); l; l = vzDrwGetNextObject(drawing, l))
        names.insert(Str16(l, VZ_PROP_TREC_NAME));
    return names;
}

bool OutsideWindows1252(const std::u16string& text) {
    for (char16_t c : text)
        if (c != u'?' && WideCharToAnsi(c) == '?')
            return true;
    return false;
}

class DxfTextRoundTripTest : public DxfTest {
protected:
    // Saves the drawing, reads it with ezdxf and opens it again: every text and layer name of the drawing
    // comes back as it was (a text longer than the file holds its start). The texts in characters
    // outside Windows-1252.
    int ExpectRoundTrip() {
        const std::map<std::string, std::u16string> before = TextsById(drawing);
        const std::set<std::u16string> layers = LayerNames(drawing);
        const std::vector<Row> rows = SaveAndRead("texts.dxf");

        int outside = 0, compared = 0;
        for (const Row& r : RowsOf(rows, "ENT")) {
            const auto it = before.find(r[kHandle]);
            if (r[kType] != "TEXT" || it == before.end())
                continue;
            ++compared;
            const std::u16string read = FromUtf8(r[kOwn]);
            outside += OutsideWindows1252(it->second) ? 1 : 0;
            // The file's texts hold at most 499 characters: a longer one keeps its start.
            if (it->second.size() <= 499)
                EXPECT_EQ(r[kOwn], ToUtf8(it->second.c_str())) << "text " << r[kHandle];
            else
                EXPECT_EQ(it->second.compare(0, read.size(), read), 0) << "text " << r[kHandle];
        }
        EXPECT_EQ(compared, static_cast<int>(before.size()));
        std::set<std::u16string> fileLayers;
        for (const Row& r : RowsOf(rows, "LAYER"))
            fileLayers.insert(FromUtf8(r[1]));
        for (const std::u16string& name : layers)
            EXPECT_TRUE(fileLayers.count(FileLayerName(name))) << "layer " << ToUtf8(name.c_str());

        // Opened again, the import decodes the escapes.
        EXPECT_EQ(vzDrwLoad(drawing, U16(TempDir() / "texts.dxf").c_str(), nullptr), 1);
        const std::map<std::string, std::u16string> after = TextsById(drawing);
        for (const auto& [id, text] : before) {
            const auto it = after.find(id);
            EXPECT_NE(it, after.end()) << "text " << id;
            if (it != after.end() && text.size() <= 499)
                EXPECT_EQ(ToUtf8(it->second.c_str()), ToUtf8(text.c_str())) << "text " << id;
        }
        const std::set<std::u16string> layersAfter = LayerNames(drawing);
        for (const std::u16string& name : layers)
            EXPECT_TRUE(layersAfter.count(FileLayerName(name))) << "layer " << ToUtf8(name.c_str());
        return outside;
    }
};

TEST_F(DxfTextRoundTripTest, TextsOfOtherCodePagesKeepTheirCharacters) {
    const struct {
        const char* name;
        int outside;  // texts in characters outside Windows-1252, at least
    } files[] = {
        {"zcad_em_1251.dxf", 7},
        {"zcad_unsupported_entities_1251.dxf", 242},
        {"qcad_text018_utf8.dxf", 12},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(vzDrwLoad(drawing, U16(kRealFiles / f.name).c_str(), nullptr), 1);
        EXPECT_GE(ExpectRoundTrip(), f.outside);
    }
}

TEST_F(DxfTextRoundTripTest, CyrillicGreekChineseAndFacesInTextsAndLayerNames) {
    HANDLE layer = vzDrwAddLayer(drawing, u"\u0421\u043b\u043e\u0439 \u0394 \u6728", u"7", nullptr, 0);
    ASSERT_NE(layer, nullptr);
    const char16_t* texts[] = {
        u"\u0428\u04204",                   // ШР4
        u"\u03a9\u03bc\u03ad\u03b3\u03b1",  // Ωμέγα
        u"\u6f22\u5b57 \U0001F600",         // 漢字 and a face beyond the first 65,536 characters
        u"\\U+0041 as written",             // no escape: a backslash and what follows
    };
    // A text of as many Cyrillic letters as the file's longest text holds, each written as a 7-byte escape.
    const std::u16string longest(499, u'\u0416');
    std::vector<HANDLE> made;
    for (const std::u16string& text : {std::u16string(texts[0]), std::u16string(texts[1]), std::u16string(texts[2]),
                                      std::u16string(texts[3]), longest}) {
        HANDLE t = vzBlockAddText2(model, text.c_str(), 0, 0, 0, 2.5, 1, 0, 0);
        ASSERT_NE(t, nullptr);
        vzPropPutHandle(t, VZ_PROP_ENT_LAYER, layer);
        made.push_back(t);
    }
    const std::string bytes = [&] {
        Save("texts.dxf");
        return ReadBytes(TempDir() / "texts.dxf");
    }();
    // The escapes as the file holds them.
    EXPECT_NE(bytes.find("\r\n\\U+0428\\U+04204\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\\U+6F22\\U+5B57 \\U+D83D\\U+DE00"), std::string::npos);
    EXPECT_NE(bytes.find("\\U+005CU+0041 as written"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\\U+0421\\U+043B\\U+043E\\U+0439_\\U+0394_\\U+6728\r\n"), std::string::npos);
    EXPECT_EQ(ExpectRoundTrip(), 4);
}

// A multi-line text goes into the file as the strokes the engine draws of it, in a block of its own: the
// paragraph of 1,025 characters of a real file keeps every character (at least one stroke each, and its
// last lines where the drawing shows them), not only those of the engine's first 500 parts. A text longer
// than the file's texts (499 characters) keeps its start, and the report says so.
TEST_F(DxfTextRoundTripTest, LongTextsAreWrittenWholeOrTold) {
    ASSERT_EQ(vzDrwLoad(drawing, U16(kRealFiles / "dxfparser_mtext.dxf").c_str(), nullptr), 1);
    HANDLE model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE paragraph = nullptr;
    for (HANDLE e = vzBlockGetFirstEnt(model); e && !paragraph; e = vzBlockGetNextEnt(model, e))
        paragraph = Str16(e, VZ_PROP_ENT_ID) == u"26B" ? e : nullptr;
    ASSERT_NE(paragraph, nullptr);
    ASSERT_EQ(vzPropGetInt(paragraph, VZ_PROP_ENT_TYPE), VZ_ENT_MTEXT);
    const std::u16string text = Str16(paragraph, VZ_PROP_MTEXT_TEXT);
    EXPECT_GT(text.size(), 1000u);
    size_t letters = 0;
    for (char16_t c : text)
        letters += c > u' ' ? 1 : 0;
    const double bottom = vzPropGetFloat(paragraph, VZ_PROP_ENT_YMIN);
    const double top = vzPropGetFloat(paragraph, VZ_PROP_ENT_YMAX);
    // A text of 600 characters on one line.
    ASSERT_NE(vzBlockAddText2(model, std::u16string(600, u'a').c_str(), 0, -20, 0, 2.5, 1, 0, 0), nullptr);

    const std::vector<Row> rows = SaveAndRead("long.dxf");
    EXPECT_EQ(ExportReport(),
              u"Non écrit dans le fichier DXF : 1 texte de plus de 499 caractères (seul son début est écrit).");
    const Row insert = Find(rows, "ENT", kHandle, "26B");
    ASSERT_GT(insert.size(), static_cast<size_t>(kOwn));
    EXPECT_EQ(insert[kType], "INSERT");
    const Row block = Find(rows, "BLOCK", 1, insert[kOwn]);
    ASSERT_EQ(block.size(), 5u);
    EXPECT_GE(std::stoul(block[4]), letters);
    const Row box = Find(rows, "BOX", 1, "26B");
    ASSERT_EQ(box.size(), 6u);
    // The strokes reach the text's last line and no further (a letter's descent within the text's box).
    const double height = top - bottom;
    EXPECT_NEAR(Num(box[3]), bottom, 0.02 * height);
    EXPECT_NEAR(Num(box[5]), top, 0.02 * height);
}

// Multi-line texts of thousands of characters go into the file to their last character, whatever the strokes
// their fonts draw: what each one's block draws, read with ezdxf, spans the engine's box of the text. 70 lines
// of 100 characters, or 40 in a font of many strokes, draw many times more strokes than the engine's export
// holds in one row of parts; the last line, the longest, ends each text on the right and at the bottom, so
// that a text cut anywhere before its end shows on two sides.
TEST_F(DxfTextRoundTripTest, LongMultiLineTextsAreWrittenToTheirLastCharacter) {
    constexpr double kHeight = 2.5;
    const struct {
        const char16_t* font;  // of the text's style; null: the drawing's standard style
        int lines;
        double y;
    } cases[] = {{nullptr, 70, 0.0}, {u"complex", 40, -300.0}};
    struct Written {
        HANDLE mtext;
        size_t letters;
        double box[4];
    };
    std::vector<Written> texts;
    for (const auto& c : cases) {
        std::u16string text;
        size_t letters = 0;
        for (int line = 0; line < c.lines; ++line) {
            if (line != 0)
                text += u"\\P";
            const int length = line + 1 == c.lines ? 120 : 100;
            for (int i = 0; i < length; ++i, ++letters) {
                const int letter = (line + i) % 52;
                text += static_cast<char16_t>(letter < 26 ? u'A' + letter : u'a' + letter - 26);
            }
        }
        HANDLE mtext = vzBlockAddMText(model, text.c_str(), 0, c.y, 0, 0, 0, kHeight, 1);
        ASSERT_NE(mtext, nullptr);
        if (c.font) {
            HANDLE style = vzDrwAddTextStyle(drawing, c.font, c.font, 0);
            ASSERT_NE(style, nullptr);
            vzPropPutHandle(mtext, VZ_PROP_MTEXT_TEXTSTYLE, style);
        }
        Written w{mtext, letters, {}};
        for (int side = 0; side < 4; ++side)
            w.box[side] = vzPropGetFloat(mtext, VZ_PROP_ENT_XMIN + side);
        ASSERT_GT(w.box[3] - w.box[1], (c.lines - 1) * kHeight);
        texts.push_back(w);
    }

    const fs::path path = Save("long_mtext.dxf");
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"");
    const std::vector<Row> rows = RunScriptRows("dxf_block_extents.py", "'" + path.string() + "'");
    for (const Written& w : texts) {
        const std::string id = ToUtf8(vzPropGetStr(w.mtext, VZ_PROP_ENT_ID));
        SCOPED_TRACE(id);
        const Row insert = Find(rows, "INSERT", 1, id);
        ASSERT_EQ(insert.size(), 8u);
        EXPECT_EQ(Num(insert[3]), 0.0);
        EXPECT_EQ(Num(insert[4]), 0.0);
        const Row block = Find(rows, "BLOCK", 1, insert[2]);
        ASSERT_EQ(block.size(), 7u);
        EXPECT_GE(std::stoul(block[2]), w.letters);  // a stroke at least per letter
        // The strokes lie within the text's box and reach its sides (within a letter's descent).
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(Num(block[3 + side]), w.box[side], 0.5 * kHeight) << "side " << side;
    }
}

// A multi-line text of the file longer than the engine's multi-line texts (7,996 characters) keeps its
// start, and the import's report, which the host reads as the option "IMP_REPORT", says so; a text of
// 7,996 characters is kept whole and told of nowhere.
TEST_F(DxfTextRoundTripTest, MultiLineTextsBeyondTheEngineKeepTheirStartAndAreTold) {
    auto letters = [](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += static_cast<char>('a' + i % 26);
        return text;
    };
    // The text in pieces of 250 bytes (group 3), the last in group 1, as writers give long texts.
    auto mtext = [](const std::string& handle, const std::string& text) {
        dxf_read_test::Groups groups = {{0, "MTEXT"}, {5, handle}, {8, "0"},   {10, "0"},
                                        {20, "0"},     {30, "0"},    {40, "2.5"}};
        size_t at = 0;
        for (; text.size() - at > 250; at += 250)
            groups.push_back({3, text.substr(at, 250)});
        groups.push_back({1, text.substr(at)});
        return groups;
    };
    const struct {
        size_t length;
        const char16_t* report;
    } cases[] = {
        {7996, u""},
        {8100, u"Lu en partie : 1 texte multiligne de plus de 7996 caractères (seul son début est gardé)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text = letters(c.length);
        const fs::path path = TempDir() / "long_mtext_in.dxf";
        WriteBytes(path, dxf_read_test::Header("AC1015") + dxf_read_test::Section("ENTITIES", mtext("2A", text)) +
                             dxf_read_test::Eof());
        ASSERT_TRUE(Open(path));
        HANDLE e = vzBlockGetFirstEnt(model);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(vzPropGetInt(e, VZ_PROP_ENT_TYPE), VZ_ENT_MTEXT);
        const std::u16string kept = Str16(e, VZ_PROP_MTEXT_TEXT);
        EXPECT_EQ(kept.size(), std::min<size_t>(c.length, 7996));
        EXPECT_EQ(ToUtf8(kept.c_str()), text.substr(0, kept.size()));
        char16_t report[256] = {};
        plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"IMP_REPORT", report);
        EXPECT_EQ(std::u16string(report), c.report);
    }
}

}  // namespace dxf_text_roundtrip_test
