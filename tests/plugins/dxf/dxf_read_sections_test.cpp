// The sections of a DXF file read into records: HEADER variables, the four tables with their merges,
// the BLOCKS section, the entity dispatch and the files the parse refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_reader.h"
#include "dxf_read_text.h"

namespace dxf_read_sections_test {

using dxf_read_test::DxfText;
using dxf_read_test::Eof;
using dxf_read_test::Groups;
using dxf_read_test::Section;

// Short DXF texts are built from groups, loaded from memory, and the resulting records compared
// with what the groups say. The tests follow the order of a file: header variables, then tables
// that merge into default records by name, then blocks, entities and the rules by which a parse
// fails. Some tests work below the level of a load: they reset a reader, set its cursor or its
// current entities themselves and call a single step. The last ones check that look-ups by name
// and handle follow each rename and change of handle. Names match in any case throughout, while a
// merged record shows the form merged last.
constexpr double kPi = 3.14159265358979323846;

// A TABLES section holding one table of that name with the given records' groups.
std::string Table(const std::string& name, const Groups& records) {
    // The head carries handle 2, below those of the default records, so it does not shift the
    // numbers given to records without a handle. The count under 70 stays 1 however many records
    // follow; the tests with several records show that it does not limit the reading.
    Groups body = {{0, "TABLE"}, {2, name}, {5, "2"}, {70, "1"}};
    body.insert(body.end(), records.begin(), records.end());
    body.push_back({0, "ENDTAB"});
    return Section("TABLES", body);
}

TEST(DxfReadHeader, Variables) {
    struct Case {
        const char* what;
        Groups groups;
        // Tells whether the header holds what the case expects, for one field or several.
        std::function<bool(const CDxfHeader&)> holds;
    };
    // Each refused value must leave the default, which the checks name: 0 for AUNITS, 4 for
    // AUPREC, 1.0 for LTSCALE, 4 for INSUNITS, 3 for LUPREC. A point is taken whole or not at all:
    // $INSBASE with 10 and 20 but no 30 stays at the origin, although 1 and 2 were there to read.
    // After an unknown name one group is passed over as its value, even when that group has code 9
    // like a name.
    const Case cases[] = {
        {"AUNITS 3", {{9, "$AUNITS"}, {70, "3"}}, [](const CDxfHeader& h) { return h.m_aUnits == 3; }},
        {"AUNITS 7 refused", {{9, "$AUNITS"}, {70, "7"}}, [](const CDxfHeader& h) { return h.m_aUnits == 0; }},
        {"AUNITS -1 refused", {{9, "$AUNITS"}, {70, "-1"}}, [](const CDxfHeader& h) { return h.m_aUnits == 0; }},
        {"AUPREC 8", {{9, "$AUPREC"}, {70, "8"}}, [](const CDxfHeader& h) { return h.m_auPrec == 8; }},
        {"AUPREC -1 refused", {{9, "$AUPREC"}, {70, "-1"}}, [](const CDxfHeader& h) { return h.m_auPrec == 4; }},
        {"LTSCALE 2.5", {{9, "$LTSCALE"}, {40, "2.5"}}, [](const CDxfHeader& h) { return h.m_ltScale == 2.5; }},
        {"LTSCALE 0 refused", {{9, "$LTSCALE"}, {40, "0"}}, [](const CDxfHeader& h) { return h.m_ltScale == 1.0; }},
        {"LTSCALE text refused", {{9, "$LTSCALE"}, {40, "abc"}}, [](const CDxfHeader& h) { return h.m_ltScale == 1.0; }},
        {"INSUNITS 6", {{9, "$INSUNITS"}, {70, "6"}}, [](const CDxfHeader& h) { return h.m_insUnits == 6; }},
        {"INSUNITS 21 refused", {{9, "$INSUNITS"}, {70, "21"}}, [](const CDxfHeader& h) { return h.m_insUnits == 4; }},
        {"LUNITS 2", {{9, "$LUNITS"}, {70, "2"}}, [](const CDxfHeader& h) { return h.m_lUnits == 2; }},
        {"LUPREC 9 refused", {{9, "$LUPREC"}, {70, "9"}}, [](const CDxfHeader& h) { return h.m_luPrec == 3; }},
        {"ANGBASE in radians", {{9, "$ANGBASE"}, {50, "90"}},
         [](const CDxfHeader& h) { return std::abs(h.m_angBase - kPi / 2) < 1e-12; }},
        {"ANGDIR non-zero is 1", {{9, "$ANGDIR"}, {70, "5"}}, [](const CDxfHeader& h) { return h.m_angDir == 1; }},
        {"LWDISPLAY non-zero is 1", {{9, "$LWDISPLAY"}, {290, "-2"}}, [](const CDxfHeader& h) { return h.m_lwDisplay == 1; }},
        {"CECOLOR any", {{9, "$CECOLOR"}, {62, "-3"}}, [](const CDxfHeader& h) { return h.m_ceColor == -3; }},
        {"texts", {{9, "$CELTYPE"}, {6, "DASHED"}, {9, "$TEXTSTYLE"}, {7, "Notes"}, {9, "$COMMENTS"}, {1, " a b "}},
         [](const CDxfHeader& h) { return h.m_celType == u"DASHED" && h.m_textStyle == u"Notes" && h.m_comments == u" a b "; }},
        {"EXTMIN three reals", {{9, "$EXTMIN"}, {10, "1.5"}, {20, "-2"}, {30, "3e2"}},
         [](const CDxfHeader& h) { return h.m_extMin == DxfPoint{1.5, -2.0, 300.0}; }},
        {"PLIMMAX two reals", {{9, "$PLIMMAX"}, {10, "420"}, {20, "297"}},
         [](const CDxfHeader& h) { return h.m_pLimMax == DxfPoint{420.0, 297.0, 0.0}; }},
        {"HANDSEED", {{9, "$HANDSEED"}, {5, "2A0"}}, [](const CDxfHeader& h) { return h.m_handSeed == 0x2A0u; }},
        {"TEXTSIZE", {{9, "$TEXTSIZE"}, {40, "3.5"}}, [](const CDxfHeader& h) { return h.m_textSize == 3.5; }},
        {"PDMODE and PDSIZE", {{9, "$PDMODE"}, {70, "35"}, {9, "$PDSIZE"}, {40, "-5"}},
         [](const CDxfHeader& h) { return h.m_pdMode == 35 && h.m_pdSize == -5.0; }},
        {"unknown variable and its value passed over", {{9, "$FOO"}, {9, "x"}, {9, "$TEXTSIZE"}, {40, "4"}},
         [](const CDxfHeader& h) { return h.m_textSize == 4.0; }},
        {"name under another code is no variable", {{1, "$TEXTSIZE"}, {40, "4"}}, [](const CDxfHeader& h) { return h.m_textSize == 2.5; }},
        // A variable short of its values does not swallow the next variable.
        {"variable without value", {{9, "$TEXTSIZE"}, {9, "$PDMODE"}, {70, "3"}},
         [](const CDxfHeader& h) { return h.m_textSize == 2.5 && h.m_pdMode == 3; }},
        {"point short of values", {{9, "$INSBASE"}, {10, "1"}, {20, "2"}, {9, "$PDMODE"}, {70, "3"}},
         [](const CDxfHeader& h) { return h.m_insBase == DxfPoint{} && h.m_pdMode == 3; }},
    };
    for (const Case& c : cases) {
        CDxfReader reader;
        // A refused value is no parse error: the load succeeds and only the variable keeps its
        // default.
        ASSERT_TRUE(reader.LoadBytes(Section("HEADER", c.groups) + Eof())) << c.what;
        EXPECT_TRUE(c.holds(reader.m_header)) << c.what;
    }
}

TEST(DxfReadHeader, VariableLastInSectionDoesNotEatEndsec) {
    CDxfReader reader;
    // The group after $CLAYER is ENDSEC. Taken as the value, it would put "ENDSEC" into the layer
    // name and leave the section without an end, so the table after it would be lost.
    ASSERT_TRUE(reader.LoadBytes(Section("HEADER", {{9, "$CLAYER"}}) +
                                 Table("LAYER", {{0, "LAYER"}, {2, "Walls"}, {62, "3"}}) + Eof()));
    EXPECT_EQ(reader.m_header.m_cLayer, u"0");
    ASSERT_NE(reader.FindLayer(u"Walls"), nullptr);  // the tables after the header are still read
}

TEST(DxfReadTables, LayerGroups) {
    CDxfReader reader;
    // The four layers cover the sign of the colour, the flag bits, true colour and line weight,
    // each with a value out of range somewhere. "Off5" names its linetype in another case than the
    // LTYPE record does.
    ASSERT_TRUE(reader.LoadBytes(
        Table("LTYPE", {{0, "LTYPE"}, {2, "DASHED"}, {5, "30"}}) +
        Table("LAYER", {{0, "LAYER"}, {2, "Off5"}, {62, "-5"}, {6, "dashed"},
                        {0, "LAYER"}, {2, "Zero"}, {62, "0"}, {70, "7"}, {290, "0"},
                        {0, "LAYER"}, {2, "True"}, {420, "16711680"}, {370, "35"}, {62, "300"},
                        {0, "LAYER"}, {2, "Bad"}, {370, "1001"}, {420, "1193046"}}) +
        Eof()));
    const CDxfLayer* off5 = reader.FindLayer(u"off5");
    ASSERT_NE(off5, nullptr);
    // A negative colour means the layer is off, and its absolute value is the colour: -5 gives off
    // and 5.
    EXPECT_TRUE(off5->m_off);
    EXPECT_EQ(off5->m_color, 5);
    EXPECT_EQ(off5->m_ltypeName, u"dashed");
    EXPECT_EQ(off5->m_ltype, reader.FindLtype(u"DASHED"));  // linked after the parse
    const CDxfLayer* zero = reader.FindLayer(u"Zero");
    ASSERT_NE(zero, nullptr);
    EXPECT_FALSE(zero->m_off);
    // Colour 0 is not taken, so the default 7 stays, and being no negative number it does not turn
    // the layer off.
    EXPECT_EQ(zero->m_color, 7);
    // 70 = 7 sets all three bits: 1 frozen, 2 frozen in new viewports, 4 locked.
    EXPECT_TRUE(zero->m_frozen && zero->m_frozenNewVp && zero->m_locked);
    EXPECT_FALSE(zero->m_plot);
    const CDxfLayer* red = reader.FindLayer(u"True");
    ASSERT_NE(red, nullptr);
    // The file holds red in the highest of the three bytes and the reader in the lowest, so
    // 16711680 turns into 255.
    EXPECT_EQ(red->m_trueColor, 255);  // 0xFF0000 red as 0x00BBGGRR
    EXPECT_EQ(red->m_lineWeight, 35);
    EXPECT_EQ(red->m_color, 7);  // 300 is no colour index
    const CDxfLayer* bad = reader.FindLayer(u"Bad");
    ASSERT_NE(bad, nullptr);
    // 1001 is no valid line weight, so the default -3 remains.
    EXPECT_EQ(bad->m_lineWeight, -3);
    EXPECT_EQ(bad->m_trueColor, 0x563412);  // 0x123456
    // A layer that names no linetype is linked to Continuous.
    EXPECT_EQ(bad->m_ltype, reader.FindLtype(u"Continuous"));
}

TEST(DxfReadTables, MergesIntoTheDefaultsAndByName) {
    CDxfReader reader;
    // The tables hold a record for the default layer, two that differ only in case and one for the
    // default text style. None of the defaults may appear twice afterwards.
    ASSERT_TRUE(reader.LoadBytes(
        Table("LAYER", {{0, "LAYER"}, {2, "0"}, {5, "2A"}, {62, "3"},
                        {0, "LAYER"}, {2, "walls"}, {62, "1"},
                        {0, "LAYER"}, {2, "WALLS"}, {62, "2"}}) +
        Table("STYLE", {{0, "STYLE"}, {2, "STANDARD"}, {3, "arial.ttf"}, {50, "15"}, {70, "4"}, {71, "6"}, {5, "3B"}}) +
        Eof()));
    ASSERT_EQ(reader.m_layers.size(), 2u);
    // The merge fills the existing object instead of replacing it, so the reader's pointer to
    // layer 0 stays good.
    EXPECT_EQ(reader.m_layer0, reader.m_layers[0].get());
    EXPECT_EQ(reader.m_layer0->m_handle, 0x2Au);
    EXPECT_EQ(reader.m_layer0->m_color, 3);
    EXPECT_TRUE(reader.m_layer0->m_isLayer0);
    EXPECT_EQ(reader.m_layers[1]->Name(), u"WALLS");  // the form last merged
    EXPECT_EQ(reader.m_layers[1]->m_color, 2);
    // Neither form of the name brings a handle. The style table follows the layer table, yet its
    // 3B is already counted.
    EXPECT_EQ(reader.m_layers[1]->m_handle, 0x3Cu);  // numbered above the file's largest handle, 0x3B, once
    ASSERT_EQ(reader.m_styles.size(), 1u);
    const CDxfStyle& standard = *reader.m_styles[0];
    EXPECT_EQ(standard.Name(), u"STANDARD");
    EXPECT_TRUE(standard.m_isStandard);
    EXPECT_EQ(standard.m_font, u"arial.ttf");
    EXPECT_EQ(standard.m_handle, 0x3Bu);
    EXPECT_NEAR(standard.m_oblique, 15 * kPi / 180, 1e-12);
    // 70 = 4 sets the vertical bit and leaves bit 1, the shape file, clear. 71 = 6 is 2 for
    // backward plus 4 for upside down.
    EXPECT_TRUE(standard.m_vertical);
    EXPECT_FALSE(standard.m_shapeFile);
    EXPECT_TRUE(standard.m_backward && standard.m_upsideDown);
}

TEST(DxfReadTables, RecordsWithoutHandleAreNumberedOn) {
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(Table("LTYPE", {{0, "LTYPE"}, {2, "A"}, {0, "LTYPE"}, {2, "B"}, {0, "LTYPE"}, {2, "bylayer"}}) + Eof()));
    // The default records end at 0x1F, so the first free number is 0x20. Numbers are given in file
    // order.
    EXPECT_EQ(reader.FindLtype(u"A")->m_handle, 0x20u);
    EXPECT_EQ(reader.FindLtype(u"B")->m_handle, 0x21u);
    EXPECT_EQ(reader.m_ltByLayer->m_handle, 0x15u);  // a default keeps its fixed handle
    EXPECT_EQ(reader.m_ltByLayer->Name(), u"bylayer");
    EXPECT_EQ(reader.m_ltByLayer->m_kind, 2);
    // Three defaults plus A and B; "bylayer" merged into its default and adds nothing.
    EXPECT_EQ(reader.m_ltypes.size(), 5u);
}

TEST(DxfReadTables, LinetypeElements) {
    CDxfReader reader;
    // The linetypes cover more lengths than the count allows, an element with a shape, a count far
    // too large, a negative count, and groups that come before the element they would belong to.
    ASSERT_TRUE(reader.LoadBytes(
        Table("STYLE", {{0, "STYLE"}, {2, "Shapes"}, {5, "50"}, {3, "ltypeshp.shx"}, {70, "1"}}) +
        Table("LTYPE", {{0, "LTYPE"}, {2, "Three"}, {73, "2"}, {49, "1"}, {49, "2"}, {49, "3"},
                        {0, "LTYPE"}, {2, "Shaped"}, {3, "with a shape"}, {40, "1.5"}, {72, "65"}, {73, "2"},
                        {49, "1.0"}, {74, "4"}, {75, "132"}, {340, "50"}, {46, "0.1"}, {50, "30"}, {44, "-0.1"}, {45, "0.2"},
                        {49, "-0.5"},
                        {0, "LTYPE"}, {2, "Huge"}, {73, "2000000000"}, {49, "1"},
                        {0, "LTYPE"}, {2, "Negative"}, {73, "-4"}, {49, "1"}, {9, "x"},
                        {0, "LTYPE"}, {2, "Before"}, {49, "7"}, {73, "1"}, {44, "5"}}) +
        Eof()));
    const CDxfLtype* three = reader.FindLtype(u"three");
    // Asserted before the elements are indexed; the same holds for the counts below.
    ASSERT_EQ(three->Count(), 2);
    EXPECT_EQ(three->m_elements[0].m_length, 3.0);  // the third length overwrites element 0
    EXPECT_EQ(three->m_elements[1].m_length, 2.0);

    const CDxfLtype* shaped = reader.FindLtype(u"Shaped");
    ASSERT_EQ(shaped->Count(), 2);
    EXPECT_EQ(shaped->m_description, u"with a shape");
    EXPECT_EQ(shaped->m_patternLength, 1.5);
    // The groups after a 49 belong to that element until the next 49, so the shape, style, scale,
    // rotation and offsets all land in element 0.
    const CDxfLtypeElement& e = shaped->m_elements[0];
    EXPECT_EQ(e.m_shape, 132);
    EXPECT_EQ(e.m_styleHandle, 0x50u);
    // The file gives the style only as handle 50; the link to the record is made from it.
    EXPECT_EQ(e.m_style, reader.FindStyle(u"Shapes"));
    EXPECT_FALSE(e.m_absRotation);  // 74 = 4: only bit 1 is the absolute rotation
    EXPECT_EQ(e.m_scale, 0.1);
    EXPECT_EQ(e.m_rotation, 30.0);
    EXPECT_EQ(e.m_offsetX, -0.1);
    EXPECT_EQ(e.m_offsetY, 0.2);
    EXPECT_EQ(shaped->m_elements[1].m_length, -0.5);
    std::u16string pattern;
    ASSERT_TRUE(shaped->PatternText(pattern));
    // A shape is written as its number and the font file of its style, followed by scale, relative
    // rotation and offsets. Whole numbers keep one decimal, and the second element adds just its
    // length.
    EXPECT_EQ(pattern, u"1.0,[132,ltypeshp.shx,S=0.1,R=30.0,X=-0.1,Y=0.2],-0.5");

    // A count the rest of the file cannot hold is cut to what it can: no allocation of 2e9 elements.
    const CDxfLtype* huge = reader.FindLtype(u"Huge");
    // The few groups left in the file bound the count, so the exact number depends on what
    // follows; the test asks only for a small one.
    EXPECT_LT(huge->Count(), 100);
    EXPECT_EQ(huge->m_elements[0].m_length, 1.0);
    // With no elements, the 49 that follows has nowhere to go and is dropped.
    EXPECT_EQ(reader.FindLtype(u"Negative")->Count(), 0);
    // Element groups before the count address no element.
    const CDxfLtype* before = reader.FindLtype(u"Before");
    ASSERT_EQ(before->Count(), 1);
    EXPECT_EQ(before->m_elements[0].m_length, 0.0);
    // The 44 does come after the count, but no length after the count has opened an element yet,
    // so the offset is dropped too.
    EXPECT_EQ(before->m_elements[0].m_offsetX, 0.0);
}

TEST(DxfReadTables, PatternText) {
    // Lives outside the case blocks because the elements keep a pointer to it until the loop at
    // the end. Text elements print its name, shape elements its font.
    CDxfStyle style;
    style.SetName(u"Notes");
    style.m_font = u"romans.shx";
    auto element = [](double length) {
        CDxfLtypeElement e;
        e.m_length = length;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<CDxfLtypeElement> elements;
        // With null the call must return false and leave the output empty.
        const char16_t* text;  // null: no pattern
    };
    std::vector<Case> cases;
    cases.push_back({"plain dashes", {element(12.7), element(-6.35)}, u"12.7,-6.35"});
    cases.push_back({"whole numbers keep one decimal", {element(5), element(-2), element(0)}, u"5.0,-2.0,0.0"});
    cases.push_back({"five decimals", {element(0.123456789)}, u"0.12346"});
    cases.push_back({"no elements", {}, nullptr});
    {
        CDxfLtypeElement text = element(0.5);
        text.m_text = u"GAS";
        text.m_style = &style;
        // A scale of 0 is left out of the text, as are the zero offsets. The absolute rotation
        // prints as A=, the relative one as R=.
        text.m_scale = 0.0;
        text.m_rotation = 90;
        text.m_absRotation = true;
        cases.push_back({"text with absolute rotation, no scale", {text, element(-1)},
                         u"0.5,[\"GAS\",Notes,A=90.0],-1.0"});
        // The case above holds its own copy of the element, so clearing the style here changes
        // only the next case. With no style to name, the bracket is dropped as a whole.
        text.m_style = nullptr;
        cases.push_back({"text without linked style: only the length", {text}, u"0.5"});
    }
    {
        CDxfLtypeElement shape = element(0);
        shape.m_shape = 7;
        shape.m_style = &style;
        shape.m_scale = 2;
        shape.m_rotation = 0;
        cases.push_back({"shape, relative rotation 0 left out", {shape}, u"0.0,[7,romans.shx,S=2.0]"});
    }
    for (const Case& c : cases) {
        CDxfLtype ltype;
        ltype.m_elements = c.elements;
        // Filled beforehand to show that the text is replaced, not appended to, and that it is
        // cleared when there is no pattern.
        std::u16string out = u"old";
        EXPECT_EQ(ltype.PatternText(out), c.text != nullptr) << c.what;
        EXPECT_EQ(out, c.text ? c.text : u"") << c.what;
    }
    // A pattern longer than the engine takes is cut.
    CDxfLtype many;
    // 400 times "-1.25" with 399 commas would be 2399 characters. The result must have exactly the
    // maximum length, so the cut may fall inside an element.
    many.m_elements.assign(400, element(-1.25));
    std::u16string out;
    ASSERT_TRUE(many.PatternText(out));
    EXPECT_EQ(out.size(), CDxfLtype::kMaxPatternText);
}

TEST(DxfReadTables, BlockRecords) {
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(
        Table("BLOCK_RECORD", {{0, "BLOCK_RECORD"}, {2, "*MODEL_SPACE"}, {5, "1F"},
                               {0, "BLOCK_RECORD"}, {2, "*PAPER_SPACE0"}, {5, "58"}, {70, "1"}, {280, "0"}, {281, "1"},
                               {0, "BLOCK_RECORD"}, {2, "Door"}, {5, "40"}}) +
        Eof()));
    // The default model space, which took the first record, and two new blocks.
    ASSERT_EQ(reader.m_blocks.size(), 3u);
    EXPECT_EQ(reader.m_modelSpace->Name(), u"*MODEL_SPACE");
    // The kind of space follows from the name: 1 for the model space, 2 for a paper space. The
    // digit at the end of *PAPER_SPACE0 does not matter.
    EXPECT_EQ(reader.m_modelSpace->m_space, 1);
    const CDxfBlock* paper = reader.FindBlock(u"*Paper_Space0");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->m_space, 2);
    EXPECT_EQ(paper->m_handle, 0x58u);
    // 70, 280 and 281 of a block record go to the flags, explodable and scalable in that order.
    EXPECT_EQ(paper->m_recordFlags, 1);
    EXPECT_EQ(paper->m_explodable, 0);
    EXPECT_EQ(paper->m_scalable, 1);
    EXPECT_EQ(reader.FindBlockByHandle(0x40), reader.FindBlock(u"DOOR"));
}

TEST(DxfReadBlocks, OwnerHandleAndName) {
    // Both records must be read before the BLOCKS section, so that a BLOCK can find its record by
    // owner handle or by name.
    const std::string tables =
        Table("BLOCK_RECORD", {{0, "BLOCK_RECORD"}, {2, "Door"}, {5, "40"}, {0, "BLOCK_RECORD"}, {2, "Window"}, {5, "41"}});
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(
        tables +
        Section("BLOCKS", {{0, "BLOCK"}, {5, "42"}, {330, "40"}, {8, "0"}, {2, "Renamed?"}, {70, "2"},
                           {10, "1"}, {20, "2"}, {30, "3"}, {4, "the door"}, {1, "x.dxf"},
                           {0, "LINE"}, {8, "0"}, {0, "ENDBLK"},
                           // Owner handle of no block, but a block of that name: it takes the BLOCK's handle.
                           {0, "BLOCK"}, {5, "60"}, {330, "99"}, {2, "window"}, {0, "ENDBLK"},
                           // A new block.
                           {0, "BLOCK"}, {2, "Fresh"}, {0, "ENDBLK"}}) +
        Eof()));
    // The model space, Door, Window and Fresh: the first two BLOCKs fill existing blocks and only
    // the third adds one.
    ASSERT_EQ(reader.m_blocks.size(), 4u);
    const CDxfBlock* door = reader.FindBlockByHandle(0x40);
    ASSERT_NE(door, nullptr);
    // The owner handle 40 is tried before the name, so "Renamed?" is ignored and the block's own
    // 42 does not replace 0x40.
    EXPECT_EQ(door->Name(), u"Door");  // found by its handle: keeps name and handle
    EXPECT_EQ(door->m_base, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(door->m_flags, 2);
    EXPECT_EQ(door->m_description, u"the door");
    EXPECT_EQ(door->m_xrefPath, u"x.dxf");
    const CDxfBlock* window = reader.FindBlock(u"Window");
    // Here the owner handle 99 finds nothing and the name decides. The record's 0x41 gives way to
    // the BLOCK's own 0x60.
    EXPECT_EQ(window->m_handle, 0x60u);
    const CDxfBlock* fresh = reader.FindBlock(u"Fresh");
    ASSERT_NE(fresh, nullptr);
    // One above the largest handle so far: the file's 0x60, then 0x61 given to the door's LINE.
    EXPECT_EQ(fresh->m_handle, 0x62u);
    // ENDBLK closes the block; a pointer left here would draw later entities into it.
    EXPECT_EQ(reader.m_curBlock, nullptr);
}

TEST(DxfReadBlocks, R12SpacesByName) {
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(
        Section("BLOCKS", {{0, "BLOCK"}, {8, "0"}, {2, "$MODEL_SPACE"}, {70, "0"}, {0, "ENDBLK"},
                           {0, "BLOCK"}, {8, "0"}, {2, "$PAPER_SPACE"}, {70, "0"}, {0, "ENDBLK"},
                           {0, "BLOCK"}, {2, "$Paper_Space"}, {0, "ENDBLK"}}) +
        Eof()));
    // The default model space comes first, then the two blocks from the file.
    ASSERT_EQ(reader.m_blocks.size(), 3u);  // the second $Paper_Space is the same block
    EXPECT_EQ(reader.m_blocks[1]->Name(), u"$MODEL_SPACE");
    // $MODEL_SPACE stays an ordinary block with space 0 and keeps its name; the reader's own model
    // space is not touched by it.
    EXPECT_EQ(reader.m_blocks[1]->m_space, 0);
    // The paper space, in contrast, takes the name and kind it has in later versions.
    EXPECT_EQ(reader.m_blocks[2]->Name(), u"*Paper_Space");
    EXPECT_EQ(reader.m_blocks[2]->m_space, 2);
    EXPECT_EQ(reader.m_modelSpace->m_space, 1);
}

// The dispatch walked directly on groups that hold no section (stored as they stand: no file holds them).
struct Walk {
    CDxfReader reader;
    // Reset sets up the default records, among them the model space that takes entities without a
    // block. The cursor points into the store, so it can be set only after the groups are loaded.
    explicit Walk(const Groups& groups) {
        reader.Reset();
        reader.m_groups.Load(DxfText(groups));
        reader.m_cursor = reader.FirstGroup();
    }
    // Group numbers count from 0.
    int64_t At() const { return reader.m_cursor ? static_cast<int64_t>(reader.m_groups.IndexOf(reader.m_cursor)) : -1; }
};

TEST(DxfReadEntities, Dispatch) {
    struct Case {
        const char* what;
        Groups groups;
        bool result;
        int64_t cursor;  // group number at return, -1 for none
    };
    // At success the cursor rests on the last group before the end mark, so a caller that steps on
    // meets the mark itself. In the first case ENDSEC is group 6 and the cursor stands at 5.
    // Started on an end mark, the walk does not move and stays at 0. When the groups run out, an
    // ordinary entity still gives true with a null cursor, while IMAGE or SEQEND as the last
    // entity gives false.
    const Case cases[] = {
        {"unknown entities passed over up to ENDSEC",
         {{0, "LEADER"}, {5, "A"}, {10, "1"}, {0, "LINE"}, {8, "0"}, {0, "MLINE"}, {0, "ENDSEC"}}, true, 5},
        {"ENDBLK ends the walk", {{0, "CIRCLE"}, {40, "1"}, {0, "ENDBLK"}, {0, "LINE"}}, true, 1},
        {"IMAGE skipped", {{0, "IMAGE"}, {5, "1"}, {340, "2"}, {0, "ENDSEC"}}, true, 2},
        {"IMAGE last", {{0, "IMAGE"}, {5, "1"}}, false, -1},
        {"SEQEND last", {{0, "SEQEND"}}, false, -1},
        {"SEQEND then entity", {{0, "SEQEND"}, {8, "0"}, {0, "ENDSEC"}}, true, 1},
        {"groups end after entities", {{0, "LINE"}, {8, "0"}, {0, "WHATEVER"}, {1, "x"}}, true, -1},
        {"entity without groups at the end", {{0, "LINE"}}, true, -1},
        {"empty entities", {{0, "LINE"}, {0, "ARC"}, {0, "HATCH"}, {0, "ENDSEC"}}, true, 2},
        {"started on an end", {{0, "ENDBLK"}, {0, "LINE"}}, true, 0},
    };
    for (const Case& c : cases) {
        // The walk is made anew for each case, as reading entities moves the cursor and stores
        // into the reader.
        Walk walk(c.groups);
        EXPECT_EQ(walk.reader.ReadEntities(), c.result) << c.what;
        EXPECT_EQ(walk.At(), c.cursor) << c.what;
    }
}

TEST(DxfReadEntities, SeqendEndsTheCurrentPolylineAndInsert) {
    Walk walk({{0, "SEQEND"}, {8, "0"}, {0, "ENDSEC"}});
    CDxfEntPolyline polyline;
    CDxfEntInsert insert;
    // The reader only points at these two and does not own them, so they can stand on the stack.
    // Both pointers must be null after SEQEND; otherwise later vertices or attributes could be
    // joined to an entity that is already complete.
    walk.reader.m_curPolyline = &polyline;
    walk.reader.m_curInsert = &insert;
    EXPECT_TRUE(walk.reader.ReadEntities());
    EXPECT_EQ(walk.reader.m_curPolyline, nullptr);
    EXPECT_EQ(walk.reader.m_curInsert, nullptr);
}

TEST(DxfReadParse, FilesRefusedOrRead) {
    const std::string header = Section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}});
    struct Case {
        const char* what;
        std::string bytes;
        bool result;
    };
    // A missing EOF is forgiven only when a whole ENTITIES section was read and nothing follows
    // it. A section, table or block that starts and does not end is refused, as is a SECTION
    // without its name. Stray ENDBLK and ENDTAB marks inside a section are passed over, and so are
    // comments with code 999, even outside the sections. Any other group outside a section, or an
    // EOF inside one, means that lines were lost, and the load fails.
    const Case cases[] = {
        {"whole file", header + Section("ENTITIES", {{0, "LINE"}, {8, "0"}}) + Eof(), true},
        {"no EOF after a whole ENTITIES section", header + Section("ENTITIES", {{0, "LINE"}}), true},
        {"no EOF and no ENTITIES section", header + Section("TABLES", {}), false},
        {"no EOF and entities followed by a section cut", header + Section("ENTITIES", {{0, "LINE"}}) + DxfText({{0, "SECTION"}, {2, "OBJECTS"}}), false},
        {"unknown section passed over", Section("THUMBNAILIMAGE", {{90, "3"}, {310, "0A0B"}}) + header + Eof(), true},
        {"CLASSES and OBJECTS skipped", Section("CLASSES", {{0, "CLASS"}, {1, "X"}}) + Section("OBJECTS", {{0, "DICTIONARY"}}) + Eof(), true},
        {"SECTION without name group", DxfText({{0, "SECTION"}, {0, "EOF"}}), false},
        {"SECTION the last group", header + DxfText({{0, "SECTION"}}), false},
        {"HEADER cut off", DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}}), false},
        {"header value past the last group", DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "1"}}), false},
        {"CLASSES cut off", DxfText({{0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}}), false},
        {"OBJECTS cut off", DxfText({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}}), false},
        {"ENTITIES cut off", DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}}), false},
        {"ENTITIES with IMAGE last", DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "IMAGE"}, {8, "0"}}), false},
        {"BLOCKS cut off", DxfText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "LINE"}}), false},
        {"BLOCK the last group", DxfText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}}), false},
        {"TABLE the last group", DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}}), false},
        {"table cut off", DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}}), false},
        {"skipped table cut off", DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "VPORT"}, {0, "VPORT"}}), false},
        {"TABLES cut off between tables",
         DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {0, "ENDTAB"}}), false},
        {"ENDBLK among the entities",
         DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDBLK"}, {0, "LINE"}, {0, "ENDBLK"}, {0, "ENDSEC"}}) + Eof(), true},
        {"ENDTAB and ENDBLK in odd places",
         DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "ENDTAB"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"},
                  {0, "ENDBLK"}, {0, "LINE"}, {0, "ENDTAB"}, {0, "ENDSEC"}}) + Eof(),
         true},
        {"SECTION without name before a whole section",
         DxfText({{0, "SECTION"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {0, "ENDSEC"}}) + Eof(), false},
        {"TABLE without name before ENDSEC", DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {0, "ENDSEC"}, {0, "EOF"}}), true},
        // Lines lost or changed take the start or the end of a section or a record with them.
        {"the file's end inside a section", DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {0, "EOF"}}), false},
        {"an entity outside the sections", header + DxfText({{0, "LINE"}, {8, "0"}}) + Eof(), false},
        {"ENDSEC outside the sections", header + DxfText({{0, "ENDSEC"}}) + Eof(), false},
        {"the start of the first entity lost", Section("ENTITIES", {{5, "INSERT"}, {5, "2D0"}, {2, "B"}}) + Eof(), false},
        {"a comment before the first entity", Section("ENTITIES", {{999, "made by hand"}, {0, "LINE"}}) + Eof(), true},
        {"entities under a name no section has", Section("ENTITIEZ", {{0, "LINE"}, {8, "0"}}) + Eof(), false},
        {"comments outside the sections", DxfText({{999, "made by hand"}}) + header + Eof(), true},
        {"unknown table passed over", Table("ACME", {{0, "ACME"}, {2, "x"}}) + Eof(), true},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so that no result depends on the bytes loaded before.
        CDxfReader reader;
        EXPECT_EQ(reader.LoadBytes(c.bytes), c.result) << c.what;
    }
}

TEST(DxfReadParse, TableCutOffKeepsItsOpenRecordOut) {
    CDxfReader reader;
    // A record is merged when the next one starts or the table ends. LAYER B completes A, but
    // ENDSEC comes where ENDTAB is due, so B is still open when the parse fails.
    EXPECT_FALSE(reader.LoadBytes(DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"},
                                           {2, "A"}, {0, "LAYER"}, {2, "B"}, {0, "ENDSEC"}, {0, "EOF"}})));
    // What was merged before the failure stays in the reader; a false result does not mean that
    // the lists are empty.
    EXPECT_NE(reader.FindLayer(u"A"), nullptr);
    EXPECT_EQ(reader.FindLayer(u"B"), nullptr);
    EXPECT_TRUE(reader.m_fileName.empty());
}

TEST(DxfReadParse, LargestHandleOfTheWholeFile) {
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(Table("LAYER", {{0, "LAYER"}, {2, "NoHandle"}}) +
                                 Section("ENTITIES", {{0, "LINE"}, {5, "FFF"}, {8, "0"}}) + Eof()));
    // The layer stands before the LINE, yet gets a number above the LINE's FFF. Handles further
    // down the file must be known before the first number is given, or two records could end up
    // with the same one.
    EXPECT_EQ(reader.FindLayer(u"NoHandle")->m_handle, 0x1000u);
}

TEST(DxfReadParse, ALoadStartsAnew) {
    CDxfReader reader;
    ASSERT_TRUE(reader.LoadBytes(Table("LAYER", {{0, "LAYER"}, {2, "A"}, {5, "99"}}) + Eof()));
    EXPECT_EQ(reader.m_layers.size(), 2u);
    // The second text holds nothing but EOF, so whatever is found afterwards comes from the
    // defaults.
    ASSERT_TRUE(reader.LoadBytes(Eof()));
    EXPECT_EQ(reader.m_layers.size(), 1u);
    // The 0x99 of the first load is forgotten; numbering would start at 0x20 again.
    EXPECT_EQ(reader.m_maxHandle, 0x1Fu);
    EXPECT_EQ(reader.m_layer0->m_handle, 0x10u);
}

}  // namespace dxf_read_sections_test

namespace dxf_read_sections_test {

TEST(DxfReadLookups, FollowRenamesAndNewRecords) {
    CDxfReader reader;
    // Gives the reader its default records without a file, so layer 0 and the model space exist
    // below.
    reader.Reset();
    CDxfLayer* a = reader.AddLayer(u"A");
    ASSERT_NE(a, nullptr);
    // A name that is already there gives null and adds nothing, in contrast to a merge, which
    // would fill the existing record.
    EXPECT_EQ(reader.AddLayer(u"a"), nullptr);  // the name exists, in any case
    EXPECT_EQ(reader.FindLayer(u"a"), a);
    a->SetName(u"a");  // a merge renames a record only to the same name in another case
    EXPECT_EQ(a->Name(), u"a");
    EXPECT_EQ(reader.FindLayer(u"A"), a);
    // The digit runs through 0 to 9 and the number of x grows by one every ten rounds, so the 500
    // names differ, from "L0x" to "L9" with fifty x. Looking up after so many additions shows that
    // new records are found as the list grows.
    for (int i = 0; i < 500; ++i)
        ASSERT_NE(reader.AddLayer(u"L" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + std::u16string(static_cast<size_t>(i / 10 + 1), u'x')), nullptr);
    // Layer 0, the renamed layer and the 500 new ones.
    EXPECT_EQ(reader.m_layers.size(), 502u);
    // Five x belong to i = 40 to 49, so this is the layer added at i = 49, asked for in capitals.
    EXPECT_NE(reader.FindLayer(u"L9XXXXX"), nullptr);

    CDxfBlock* block = reader.AddBlock(u"Door");
    const uint64_t first = block->m_handle;
    EXPECT_EQ(reader.FindBlockByHandle(first), block);
    // After the change the new handle must find the block and the old one must find nothing.
    reader.SetBlockHandle(*block, 0x999);
    EXPECT_EQ(reader.FindBlockByHandle(0x999), block);
    EXPECT_EQ(reader.FindBlockByHandle(first), nullptr);

    reader.Reset();  // the lists start anew, and so do their look-ups
    EXPECT_EQ(reader.FindLayer(u"b"), nullptr);
    EXPECT_EQ(reader.FindBlockByHandle(0x999), nullptr);
    // The defaults are made again, so their handles and names must lead to the new records, not to
    // the ones before the reset.
    EXPECT_EQ(reader.FindBlockByHandle(0x1F), reader.m_modelSpace);
    EXPECT_EQ(reader.FindLayer(u"0"), reader.m_layer0);
}

}  // namespace dxf_read_sections_test

namespace dxf_read_sections_test {

// A BLOCK_RECORD merged after entities were read (a second TABLES section, or tables after the
// entities) keeps the block's entities, and with them the current POLYLINE the reader points at.
TEST(DxfReadTables, LateBlockRecordKeepsTheEntities) {
    CDxfReader reader;
    reader.Reset();
    auto polyline = std::make_unique<CDxfEntPolyline>();
    // Taken before the move, since the unique pointer is empty after it. It stays valid because
    // the entity itself is not moved, only its ownership.
    CDxfEntPolyline* kept = polyline.get();
    // With no current block and no owner handle the entity goes to the model space.
    ASSERT_EQ(reader.StoreEntity(std::move(polyline)), kept);
    reader.m_curPolyline = kept;
    CDxfBlock record;
    record.SetName(u"*MODEL_SPACE");
    record.m_handle = 0x70;
    // The name matches the model space in another case, so the merge must return that same block.
    // The record has an empty entity list; if it were copied over whole, the polyline would be
    // destroyed and m_curPolyline would dangle.
    EXPECT_EQ(reader.MergeBlockRecord(record), reader.m_modelSpace);
    ASSERT_EQ(reader.m_modelSpace->m_entities.size(), 1u);
    EXPECT_EQ(reader.m_modelSpace->m_entities[0].get(), kept);
    EXPECT_EQ(reader.m_modelSpace->m_handle, 0x70u);
    EXPECT_EQ(reader.m_modelSpace->Name(), u"*MODEL_SPACE");
}

}  // namespace dxf_read_sections_test

namespace dxf_read_sections_test {

// The look-ups follow every way a block changes its handle or name while a file is read: a BLOCK found by
// its name takes its own handle, a block record merged again takes the record's, the release 12 paper space
// is renamed at the end of the BLOCKS section. Entities naming their owner by handle land in that block.
TEST(DxfReadLookups, BlocksAreFoundUnderTheirCurrentHandleAndName) {
    CDxfReader reader;
    // Door starts as a record with handle 40. Its BLOCK names an owner 77 that no block has, so it
    // is found by name and takes 50. The entities then name 50, the paper space's 51, the outdated
    // 40 and the model space's 1F as their owners.
    ASSERT_TRUE(reader.LoadBytes(
        Table("BLOCK_RECORD", {{0, "BLOCK_RECORD"}, {2, "Door"}, {5, "40"}}) +
        Section("BLOCKS", {{0, "BLOCK"}, {5, "50"}, {330, "77"}, {2, "door"}, {0, "ENDBLK"},
                           {0, "BLOCK"}, {5, "51"}, {2, "$PAPER_SPACE"}, {0, "ENDBLK"},
                           {0, "BLOCK"}, {5, "52"}, {2, "Window"}, {0, "ENDBLK"}}) +
        Section("ENTITIES", {{0, "LINE"}, {5, "60"}, {330, "50"}, {8, "0"},
                             {0, "POINT"}, {5, "61"}, {330, "51"}, {8, "0"},
                             {0, "CIRCLE"}, {5, "62"}, {330, "40"}, {8, "0"},
                             {0, "ARC"}, {5, "63"}, {330, "1F"}, {8, "0"}}) +
        Eof()));
    CDxfBlock* door = reader.FindBlock(u"DOOR");
    CDxfBlock* paper = reader.FindBlock(u"*paper_space");
    CDxfBlock* window = reader.FindBlock(u"Window");
    ASSERT_TRUE(door && paper && window);
    // After the rename the old name must find nothing, while the new one finds the block in any
    // case.
    EXPECT_EQ(reader.FindBlock(u"$Paper_Space"), nullptr);
    EXPECT_EQ(paper->m_space, 2);
    struct Case {
        uint64_t handle;
        const CDxfBlock* block;
    };
    // The old 0x40 must find nothing, or the circle below would land in the door.
    const Case cases[] = {{0x50, door}, {0x40, nullptr}, {0x51, paper}, {0x52, window}, {0x1F, reader.m_modelSpace}};
    for (const Case& c : cases)
        EXPECT_EQ(reader.FindBlockByHandle(c.handle), c.block) << std::hex << c.handle;
    // The line went to the door by its new handle; the circle named the door's old handle, now no block's,
    // and went to the model space with the arc.
    ASSERT_EQ(door->m_entities.size(), 1u);
    EXPECT_EQ(door->m_entities[0]->m_handle, 0x60u);
    ASSERT_EQ(paper->m_entities.size(), 1u);
    EXPECT_EQ(paper->m_entities[0]->m_handle, 0x61u);
    EXPECT_EQ(reader.m_modelSpace->m_entities.size(), 2u);

    // A block record merged again takes the record's handle; two blocks of one handle: the first is found.
    CDxfBlock record;
    record.SetName(u"WINDOW");
    // The handle is chosen to be the door's, so from here on two blocks share 0x50.
    record.m_handle = 0x50;
    EXPECT_EQ(reader.MergeBlockRecord(record), window);
    // The door stands earlier in the list and therefore wins; the window's former 0x52 is released
    // all the same.
    EXPECT_EQ(reader.FindBlockByHandle(0x50), door);
    EXPECT_EQ(reader.FindBlockByHandle(0x52), nullptr);
    // Once the door moves away, 0x50 must lead to the window. A look-up that kept just one block
    // per handle and erased it here would lose the window.
    reader.SetBlockHandle(*door, 0x53);
    EXPECT_EQ(reader.FindBlockByHandle(0x50), window);
    EXPECT_EQ(reader.FindBlockByHandle(0x53), door);
}

}  // namespace dxf_read_sections_test
