// The header, the tables and the entities' common groups as written: layer, linetype and style names in
// their file form, colours, handles and the handle seed, read back with ezdxf and in the file's own lines.

#include "dxf_fixture.h"

namespace dxf_tables_test {

using namespace dxf_test;

// Turns the entity's id, which the engine gives as UTF-16 text, into the narrow string the rows
// from ezdxf hold, so that it can serve as the key of Find on kHandle. Copying unit by unit is
// enough because hex digits are ASCII; a null id becomes an empty string.
std::string Hex(HANDLE e) {
    const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
    const std::u16string text = id ? id : u"";
    return std::string(text.begin(), text.end());
}

// The value of the first group `code` after the line `after` (from line `from` on); "<none>" if missing.
std::string GroupAfter(const std::vector<std::string>& lines, const std::string& after, const std::string& code,
                       size_t from = 0) {
    // The lines alternate between group code and value, so the step is two and `i` stays on a
    // code. `from` must therefore be even: an odd one would compare codes with `after` and values
    // with `code`.
    for (size_t i = from; i + 1 < lines.size(); i += 2)
        if (lines[i + 1] == after)
            for (size_t j = i + 2; j + 1 < lines.size(); j += 2) {
                // Group 0 starts the next record. Stopping there keeps a group missing from this
                // record from being answered with the value of a later one.
                if (lines[j] == "  0")
                    return "<none>";
                // Codes are compared as the file writes them, padded to three characters, so
                // callers pass "  5" or " 10" and not "5" or "10".
                if (lines[j] == code)
                    return lines[j + 1];
            }
    return "<none>";
}

class DxfTablesTest : public DxfTest {};

// Each layer carries one trait to look for in the file: a name with characters to replace and a
// linetype of its own, a hidden state, and a true colour with a locked state.
TEST_F(DxfTablesTest, LayersWithTheirFileNamesColoursAndStates) {
    HANDLE dashDot = vzDrwAddLinetype(drawing, u"dash dot", u"A,1,-0.5,0,-0.5");
    ASSERT_NE(dashDot, nullptr);
    HANDLE slashed = vzDrwAddLayer(drawing, u"a/b c", u"3", dashDot, -1);
    HANDLE off = vzDrwAddLayer(drawing, u"Hidden?", u"1", nullptr, -1);
    HANDLE locked = vzDrwAddLayer(drawing, u"Caf\u00e9", u"255,0,0", nullptr, -1);
    ASSERT_TRUE(slashed && off && locked);
    ASSERT_EQ(vzPropPutBool(off, VZ_PROP_LAYER_VISIBLE, 0), 1);
    ASSERT_EQ(vzPropPutBool(locked, VZ_PROP_LAYER_LOCKED, 1), 1);
    HANDLE onSlashed = vzBlockAddLine(model, 0, 0, 1, 1);
    ASSERT_EQ(vzPropPutHandle(onSlashed, VZ_PROP_ENT_LAYER, slashed), 1);
    // vzBlockAddPolyline takes no points, so the vertices are gathered by these calls before it.
    // The call with handle 1 comes first and adds no vertex itself: the same three calls give two
    // VERTEX rows in the handle test below.
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 1, 1);
    HANDLE pline = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_EQ(vzPropPutHandle(pline, VZ_PROP_ENT_LAYER, slashed), 1);

    const std::vector<Row> rows = SaveAndRead();
    // Fields: name, colour, linetype, flags.
    const Row a = Find(rows, "LAYER", 1, "A_B_C");
    // The row's kind and four fields. The size is asserted because Find gives an empty row when
    // nothing matches, and the indexing below would then run past its end.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[2], "3");
    EXPECT_EQ(a[3], "DASH_DOT");
    EXPECT_EQ(a[4], "0");
    const Row h = Find(rows, "LAYER", 1, "HIDDEN_");
    ASSERT_EQ(h.size(), 5u);
    EXPECT_EQ(h[2], "-1");  // off: the colour negative
    const Row c = Find(rows, "LAYER", 1, "CAF\u00c9");  // only ASCII letters change case: \u00e9 stays as it is
    ASSERT_TRUE(c.empty());
    const Row cafe = Find(rows, "LAYER", 1, "CAF\u00e9");
    ASSERT_EQ(cafe.size(), 5u);
    EXPECT_EQ(cafe[2], "1");  // the nearest palette colour of pure red
    EXPECT_EQ(cafe[4], "4");  // locked

    // The entity, its vertices and its sequence end all name the layer in its file form.
    EXPECT_EQ(Find(rows, "ENT", kHandle, Hex(onSlashed))[kLayer], "A_B_C");
    for (const Row& v : RowsOf(rows, "VERTEX"))
        EXPECT_EQ(v[3], "A_B_C");
    for (const Row& s : RowsOf(rows, "SEQEND"))
        EXPECT_EQ(s[3], "A_B_C");
}

TEST_F(DxfTablesTest, NamesThatBecomeOneInTheFileStayApart) {
    // Three layers whose names all read A_B in the file, each with its own colour and its own line.
    struct Case {
        // The order of the cases matters: the layers are created in it, and the first to claim A_B
        // keeps the plain name. The second layer is called A_B in the drawing already, yet gets
        // A_B_2 because "a b" took the name before it.
        const char16_t* name;
        const char16_t* color;
        const char* fileName;
    } const cases[] = {{u"a b", u"1", "A_B"}, {u"A_B", u"3", "A_B_2"}, {u"a?b", u"5", "A_B_3"}};
    // Kept in the order of `cases`, so that one index finds both a line and what is expected of
    // it.
    std::vector<HANDLE> lines;
    for (const Case& c : cases) {
        HANDLE layer = vzDrwAddLayer(drawing, c.name, c.color, nullptr, -1);
        ASSERT_NE(layer, nullptr);
        HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
        ASSERT_EQ(vzPropPutHandle(line, VZ_PROP_ENT_LAYER, layer), 1);
        lines.push_back(line);
    }
    // Two blocks whose names differ by a blank and an underscore, each referenced once.
    HANDLE lower = vzDrwAddBlock(drawing, u"door frame", 0, 0);
    HANDLE upper = vzDrwAddBlock(drawing, u"door_frame", 0, 0);
    ASSERT_TRUE(lower && upper);
    // One entity in the first block and two in the second, so that the counts at the end tell
    // which content went under which name.
    vzBlockAddLine(lower, 0, 0, 1, 0);
    vzBlockAddCircle(upper, 0, 0, 1, 0);
    vzBlockAddCircle(upper, 0, 0, 2, 0);
    HANDLE refLower = vzBlockAddBlockRef(model, lower, 0, 0, 1, 0);
    HANDLE refUpper = vzBlockAddBlockRef(model, upper, 5, 0, 1, 0);

    const std::vector<Row> rows = SaveAndRead();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Row layer = Find(rows, "LAYER", 1, cases[i].fileName);
        ASSERT_EQ(layer.size(), 5u);
        // The colours here are plain palette numbers, so their digits can be narrowed one by one
        // and compared with the field.
        const std::u16string color = cases[i].color;
        EXPECT_EQ(layer[2], std::string(color.begin(), color.end()));
        EXPECT_EQ(Find(rows, "ENT", kHandle, Hex(lines[i]))[kLayer], cases[i].fileName);
    }
    // For a block reference the first field of its own is the name of the block it inserts, which
    // must be the name that block got in the file.
    const std::string lowerName = Find(rows, "ENT", kHandle, Hex(refLower))[kOwn];
    const std::string upperName = Find(rows, "ENT", kHandle, Hex(refUpper))[kOwn];
    EXPECT_EQ(lowerName, "DOOR_FRAME");
    EXPECT_EQ(upperName, "DOOR_FRAME_2");
    // Counts the entities listed under each block name: the single line for DOOR_FRAME, the two
    // circles for DOOR_FRAME_2. Swapped references or merged blocks would change these numbers.
    EXPECT_EQ(RowsOf(rows, "ENT", lowerName).size(), 1u);
    EXPECT_EQ(RowsOf(rows, "ENT", upperName).size(), 2u);
}

TEST_F(DxfTablesTest, EntityColoursAndLinetypes) {
    HANDLE dashDot = vzDrwAddLinetype(drawing, u"dash dot", u"A,1,-0.5,0,-0.5");
    ASSERT_NE(dashDot, nullptr);
    struct Case {
        // The cases cover a colour and linetype left to the layer, which read back as "-", the
        // block's colour as 0, a palette number kept as it is, and a true colour one step from
        // pure blue, which goes to the nearest palette entry, 5.
        const char16_t* color;
        bool ownLinetype;
        const char* colorGroup;
        const char* linetypeGroup;
    } const cases[] = {
        {u"ByLayer", false, "-", "-"},
        {u"ByBlock", false, "0", "-"},
        {u"3", true, "3", "DASH_DOT"},
        {u"0,0,254", false, "5", "-"},
    };
    std::vector<HANDLE> lines;
    for (const Case& c : cases) {
        HANDLE e = vzBlockAddLine(model, 0, 0, 1, 0);
        vzPropPutStr(e, VZ_PROP_ENT_COLOR, c.color);  // 0 when the colour is the one it has
        if (c.ownLinetype) {
            ASSERT_EQ(vzPropPutHandle(e, VZ_PROP_ENT_LINETYPE, dashDot), 1);
        }
        lines.push_back(e);
    }
    const std::vector<Row> rows = SaveAndRead();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const Row r = Find(rows, "ENT", kHandle, Hex(lines[i]));
        ASSERT_GT(r.size(), static_cast<size_t>(kColor));
        EXPECT_EQ(r[kColor], cases[i].colorGroup);
        EXPECT_EQ(r[kLinetype], cases[i].linetypeGroup);
    }
    // The linetype's record: its file name and its dashes.
    const Row lt = Find(rows, "LTYPE", 1, "DASH_DOT");
    // Three leading fields, then one for each dash. The definition "A,1,-0.5,0,-0.5" has four
    // numbers after its letter, and they come back in the same order, with the gaps negative and
    // the dot as zero.
    ASSERT_EQ(lt.size(), 3u + 4u);
    EXPECT_EQ(lt[3], "1.0");
    EXPECT_EQ(lt[4], "-0.5");
    EXPECT_EQ(lt[5], "0.0");
    EXPECT_EQ(lt[6], "-0.5");
}

TEST_F(DxfTablesTest, HandlesAreTheEngineIdsAndVerticesCountFromTheSeed) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 1, 1);
    HANDLE pline = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_TRUE(line && pline);
    // Read after the line and the polyline are made, since the numbers expected below count on
    // from the seed as it stands when the drawing is saved.
    const char16_t* seedText = vzPropGetStr(drawing, VZ_PROP_DRW_HANDSEED);
    ASSERT_NE(seedText, nullptr);
    const std::u16string seed16 = seedText;
    const uint64_t nextId = std::stoull(std::string(seed16.begin(), seed16.end()), nullptr, 16);

    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    const std::vector<std::string> lines = FileLines(path);
    char expectedSeed[32];
    // The seed in the file lies 1,000,000 above the engine's, which leaves room for the handles
    // given to vertices and sequence ends during the export. With an engine seed of 30 (hex) the
    // file says f4270. The comparison is of text, so the digits must be in lower case.
    std::snprintf(expectedSeed, sizeof expectedSeed, "%llx", static_cast<unsigned long long>(nextId + 1000000));
    EXPECT_EQ(GroupAfter(lines, "$HANDSEED", "  5"), expectedSeed);

    const std::vector<Row> rows = ReadWithEzdxf(path);
    EXPECT_EQ(Find(rows, "ENT", kHandle, Hex(line))[kType], "LINE");
    const std::vector<Row> v = RowsOf(rows, "VERTEX");
    const std::vector<Row> s = RowsOf(rows, "SEQEND");
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(s.size(), 1u);
    char h[32];
    // Vertices and the sequence end have no engine id to reuse and are numbered on from the seed
    // plus one: with a seed of 30 (hex) the vertices are 31 and 32 and the sequence end 33.
    std::snprintf(h, sizeof h, "%llx", static_cast<unsigned long long>(nextId + 1));
    EXPECT_EQ(v[0][2], h);
    std::snprintf(h, sizeof h, "%llx", static_cast<unsigned long long>(nextId + 2));
    EXPECT_EQ(v[1][2], h);
    std::snprintf(h, sizeof h, "%llx", static_cast<unsigned long long>(nextId + 3));
    EXPECT_EQ(s[0][2], h);
}

TEST_F(DxfTablesTest, TextStylesAndTheTextsUsingThem) {
    HANDLE style = vzDrwAddTextStyle(drawing, u"titles big", u"simplex", 0);
    ASSERT_NE(style, nullptr);
    vzPropPutFloat(style, VZ_PROP_TSTYLE_WSCALE, 0.75);
    // The engine takes angles in radians and the file holds degrees: 0.25 reads back as about
    // 14.32, and the rotation of 0.2 given to the third text as about 11.46.
    vzPropPutFloat(style, VZ_PROP_TSTYLE_OBLIQUE, 0.25);
    vzPropPutFloat(style, VZ_PROP_TSTYLE_HEIGHT, 4);
    vzPropPutBool(style, VZ_PROP_TSTYLE_BACKWARD, 1);
    HANDLE styled = vzBlockAddText2(model, u"Styled", 0, 0, 0, 2, 1, 0, 0);
    ASSERT_EQ(vzPropPutHandle(styled, VZ_PROP_TEXT_TEXTSTYLE, style), 1);
    HANDLE standard = vzBlockAddText2(model, u"Standard", 0, 5, 0, 2, 1, 0, 0);
    HANDLE flags = vzBlockAddText2(model, u"Flags", 0, 10, 0, 2, 1, 0, 0.2);
    vzPropPutBool(flags, VZ_PROP_TEXT_BACKWARD, 1);
    vzPropPutBool(flags, VZ_PROP_TEXT_UPDOWN, 1);

    const std::vector<Row> rows = SaveAndRead();
    // Fields: name, font, width, oblique, fixed height, last height used, generation flags.
    const Row st = Find(rows, "STYLE", 1, "TITLES_BIG");
    ASSERT_EQ(st.size(), 8u);
    EXPECT_EQ(st[2], "simplex");  // the font file without its extension
    EXPECT_NEAR(Num(st[3]), 0.75, 1e-12);
    EXPECT_NEAR(Num(st[4]), 0.25 * 180 / 3.141592653589793, 1e-9);
    EXPECT_EQ(st[5], "0.0");  // no fixed height: the texts give theirs
    // The style's height of 4 goes into the last height used. As a fixed height it would override
    // the height of 2 the texts carry.
    EXPECT_NEAR(Num(st[6]), 4, 1e-12);
    EXPECT_EQ(st[7], "2");

    // Text fields: style at 8 after the header, generation flags at 11.
    const Row a = Find(rows, "ENT", kHandle, Hex(styled));
    ASSERT_EQ(a.size(), kOwn + 14u);
    EXPECT_EQ(a[kOwn + 8], "TITLES_BIG");
    const Row b = Find(rows, "ENT", kHandle, Hex(standard));
    ASSERT_EQ(b.size(), kOwn + 14u);
    EXPECT_EQ(b[kOwn + 8], "-");  // the standard style is not named
    const Row f = Find(rows, "ENT", kHandle, Hex(flags));
    ASSERT_EQ(f.size(), kOwn + 14u);
    // The flags add up: backward is 2, as the style above shows alone, and upside down adds 4,
    // giving 6.
    EXPECT_EQ(f[kOwn + 11], "6");
    EXPECT_NEAR(Num(f[kOwn + 7]), 0.2 * 180 / 3.141592653589793, 1e-9);
}

TEST_F(DxfTablesTest, HeaderPointDisplayAndElevations) {
    vzPropPutInt(drawing, VZ_PROP_DRW_PDMODE, 35);
    vzPropPutFloat(drawing, VZ_PROP_DRW_PDSIZE, 0.625);
    HANDLE circle = vzBlockAddCircle(model, 1, 2, 3, 0);
    // The circle is created with plane coordinates only; its elevation is a property of its own
    // and must come out as the third coordinate of the centre.
    ASSERT_EQ(vzPropPutFloat(circle, VZ_PROP_ENT_Z, 12.5), 1);
    const std::vector<Row> rows = SaveAndRead();
    EXPECT_EQ(Find(rows, "HEADER", 1, "$PDMODE")[2], "35");
    EXPECT_EQ(Find(rows, "HEADER", 1, "$PDSIZE")[2], "0.625");
    // The file itself says AC1006, which the layout test checks in the raw lines; this is the
    // value after ezdxf has raised it.
    EXPECT_EQ(Find(rows, "HEADER", 1, "$ACADVER")[2], "AC1009");  // ezdxf reads releases before 12 as 12
    const Row c = Find(rows, "ENT", kHandle, Hex(circle));
    ASSERT_EQ(c.size(), kOwn + 4u);
    EXPECT_EQ(c[kOwn + 2], "12.5");
}

TEST_F(DxfTablesTest, FileLayoutSectionsAndLineEnds) {
    vzBlockAddLine(model, 0, 0, 1, 1);
    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    const std::string bytes = ReadBytes(path);
    // Every line ends with CR LF, and there is no bare LF.
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ++lf;
            // Adds one only where a CR stands directly before the LF, so the two counts agree
            // exactly when there is no bare LF.
            crlf += i > 0 && bytes[i - 1] == '\r';
        }
    // Without a lower bound an empty file would pass the comparison below with 0 equal to 0.
    EXPECT_GT(lf, 20u);
    EXPECT_EQ(lf, crlf);
    const std::vector<std::string> lines = FileLines(path);
    // The loops below, and GroupAfter, rely on codes at even places and values at odd ones.
    ASSERT_EQ(lines.size() % 2, 0u);
    // Group codes right-aligned in three characters.
    for (size_t i = 0; i < lines.size(); i += 2)
        ASSERT_EQ(lines[i].size(), 3u) << i << ": '" << lines[i] << "'";
    std::vector<std::string> sections;
    // From the code at `i`, the name lies three lines on: "  0", "SECTION", "  2", then the name.
    // The bound of `i + 3` keeps that read inside the lines.
    for (size_t i = 0; i + 3 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 1] == "SECTION")
            sections.push_back(lines[i + 3]);
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
    EXPECT_EQ(lines[lines.size() - 1], "EOF");
    EXPECT_EQ(GroupAfter(lines, "$ACADVER", "  1"), "AC1006");
    std::vector<std::string> tables;
    for (size_t i = 0; i + 3 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 1] == "TABLE")
            tables.push_back(lines[i + 3]);
    // Comparing whole vectors checks the order of the tables and that there are no others, as well
    // as their presence.
    EXPECT_EQ(tables, (std::vector<std::string>{"LTYPE", "LAYER", "STYLE", "VIEW", "UCS"}));
}

TEST_F(DxfTablesTest, PrecisionOptionSetsTheDecimals) {
    // Each coordinate tries one rule of number writing: a third is rounded, 2.5 drops its trailing
    // zeros, 100 keeps one decimal as "100.0", and -1e-12 vanishes or not with the precision. With
    // 16 decimals it is written out without an exponent, otherwise it becomes a zero that keeps
    // its sign. With 0 decimals the point goes too, and 2.5, an exact tie, rounds to the even 2.
    vzBlockAddLine(model, 1.0 / 3.0, 2.5, 100, -1e-12);
    struct Case {
        int decimals;
        const char *third, *half, *hundred, *tiny;
    } const cases[] = {
        {10, "0.3333333333", "2.5", "100.0", "-0.0"},
        {3, "0.333", "2.5", "100.0", "-0.0"},
        {16, "0.3333333333333333", "2.5", "100.0", "-0.000000000001"},
        {0, "0", "2", "100", "-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        // Through the engine's option function, as the program sets it.
        const std::string n = std::to_string(c.decimals);
        // Set before each Save, since the same drawing is exported again for every case and only
        // the option changes.
        ASSERT_EQ(vzPlugSetOption(u"Plugin_Xchg", u"EXP_DXFPREC", std::u16string(n.begin(), n.end()).c_str(), 1),
                  1);
        const fs::path path = Save();
        ASSERT_EQ(saved, 1);
        const std::vector<std::string> lines = FileLines(path);
        // The drawing holds a single line, so the first LINE record is the one: groups 10 and 20
        // are its start, 11 and 21 its end.
        EXPECT_EQ(GroupAfter(lines, "LINE", " 10"), c.third);
        EXPECT_EQ(GroupAfter(lines, "LINE", " 20"), c.half);
        EXPECT_EQ(GroupAfter(lines, "LINE", " 11"), c.hundred);
        EXPECT_EQ(GroupAfter(lines, "LINE", " 21"), c.tiny);
        // ezdxf reads every form back.
        EXPECT_EQ(RowsOf(ReadWithEzdxf(path), "ENT").size(), 1u);
    }
}

}  // namespace dxf_tables_test
