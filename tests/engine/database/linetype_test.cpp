/*
 * Checks linetypes from definition text to drawn outlines: parsing into elements, the table of a
 * drawing, properties, the binary record, .lin files and the texts and shapes set into a pattern.
 * A definition reaches a record through ParseDefinition, the table's Add, AddFromFile or a
 * property, and ends up as a list of signed lengths, positive for dashes, negative for gaps and
 * zero for dots, some of which carry a text or shape. The tests look at that list and at what is
 * derived from it. Each test gets a new drawing with default tables, while the property exchange
 * and the font registry are reached through engine-wide functions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "tables_fixture.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a drawing with defaults and a shortcut to its linetype table. The table pointer
// is borrowed from the drawing and is valid only as long as the drawing lives.
class LinetypeTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // The linetype state belongs to the engine and not to the drawing, so it is reset before
        // and after each test; otherwise one test's state would reach the next.
        EngineLinetypeState().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        linetypes = &drawing->Linetypes();
    }
    void TearDown() override {
        EngineLinetypeState().Reset();
        // The folder is empty unless the test called WriteFile, so there is something to remove
        // only then.
        if (!folder.empty())
            fs::remove_all(folder);
        TablesTest::TearDown();
    }

    // A file of these bytes in a fresh temporary folder.
    std::u16string WriteFile(const std::string& name, const std::string& bytes) {
        // The first call makes the folder and later calls of the same test add their files to it.
        // Test name and process id keep test processes that run side by side apart.
        if (folder.empty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            folder = fs::temp_directory_path() / ("vz_linetype_" + std::string(test->name()) + "_" +
                                                  std::to_string(::getpid()));
            fs::create_directories(folder);
        }
        const fs::path path = folder / name;
        // Binary mode keeps CR LF and bytes above 0x7F as written. The stream is a temporary that
        // closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return FromUtf8(path.string());
    }

    // Collects the signed lengths in order, which lets a whole pattern be compared at once.
    static std::vector<double> Lengths(const VzDbLinetype& lt) {
        std::vector<double> out;
        for (int32_t i = 0; i < lt.ElementCount(); ++i)
            out.push_back(lt.Element(i).length);
        return out;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbLinetypeTable* linetypes = nullptr;
    fs::path folder;
};

TEST_F(LinetypeTest, ANewDrawingHasTheThreeSpecialLinetypes) {
    ASSERT_EQ(linetypes->Count(), 3u);
    EXPECT_EQ(linetypes->FindContinuous()->GetName(), u"Continuous");
    EXPECT_EQ(linetypes->FindContinuous()->GetDescription(), u"Continuous solid line");
    EXPECT_EQ(linetypes->FindByBlock()->GetName(), u"ByBlock");
    EXPECT_EQ(linetypes->GetCurrent(), linetypes->FindByLayer());
    for (VzDbTableRecord* r = linetypes->First(); r; r = linetypes->Next(r))
        EXPECT_TRUE(r->IsDefault());

    // Without defaults the special records do not exist yet. Adding one by name is enough to make
    // it special, and case does not matter: "bylayer" becomes the record FindByLayer returns.
    VzDrawing bare;  // no defaults yet
    VzDbLinetype* lt = bare.Linetypes().Add(u"bylayer");
    ASSERT_NE(lt, nullptr);
    EXPECT_TRUE(lt->IsByLayer());
    EXPECT_EQ(bare.Linetypes().FindByLayer(), lt);
}

// The pattern length is the sum of the absolute lengths and the dash total the sum of the positive
// ones. For .5,-.25,0,-.25 that is 0.5 + 0.25 + 0 + 0.25 = 1.0 and 0.5.
TEST_F(LinetypeTest, DefinitionsGiveTheirPatterns) {
    struct Case {
        std::u16string text;
        std::vector<double> lengths;
        double patternLength;
        double dashTotal;
    };
    // The leading A is optional, blanks, a plus sign and exponents are accepted, and a field that
    // is no number, the x, counts as 0. The last text has 17 numbers of which 15 are kept: eight
    // dashes and seven gaps, so 15 in length with 8 of dashes.
    const std::vector<Case> cases = {
        {u"A,1,-1", {1, -1}, 2, 1},
        {u"12.7,-6.35", {12.7, -6.35}, 19.05, 12.7},
        {u"A,.5,-.25,0,-.25", {0.5, -0.25, 0, -0.25}, 1.0, 0.5},
        {u" A, +2 ,  -1e0,x", {2, -1, 0}, 3, 2},
        {u"1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1", std::vector<double>(15), 15, 8},
    };
    for (const Case& c : cases) {
        VzDbLinetype record(drawing.get());
        ASSERT_TRUE(record.ParseDefinition(c.text)) << ToUtf8(c.text);
        std::vector<double> expected = c.lengths;
        // The long case holds only 15 zeros as a marker of its size; the real values, 1 and -1 in
        // turn starting with a dash, are filled in here.
        if (c.lengths.size() == 15)
            for (size_t i = 0; i < 15; ++i)
                expected[i] = i % 2 ? -1.0 : 1.0;
        EXPECT_EQ(Lengths(record), expected) << ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(record.PatternLength(), c.patternLength) << ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(record.DashTotal(), c.dashTotal) << ToUtf8(c.text);
    }
}

TEST_F(LinetypeTest, ShortAndFailedDefinitions) {
    VzDbLinetype lt(drawing.get());
    ASSERT_TRUE(lt.ParseDefinition(u"1"));
    EXPECT_EQ(lt.ElementCount(), 1);
    EXPECT_TRUE(lt.GetDefinitionText().empty());  // 3 characters or fewer are not kept

    ASSERT_TRUE(lt.ParseDefinition(u"A,1,-1"));
    EXPECT_EQ(lt.GetDefinitionText(), u"A,1,-1");
    EXPECT_FALSE(lt.ParseDefinition(u""));
    // No field here is a number, so parsing fails, whereas a single bad field among numbers, as in
    // the test above, is read as 0.
    EXPECT_FALSE(lt.ParseDefinition(u"A,A,A,A"));
    EXPECT_EQ(lt.ElementCount(), 2);  // the former pattern stays
    EXPECT_EQ(lt.GetDefinitionText(), u"A,A,A,A");  // the text is replaced
}

TEST_F(LinetypeTest, ComplexElements) {
    VzDbLinetype lt(drawing.get());
    ASSERT_TRUE(lt.ParseDefinition(u"0.5,-0.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-0.25"));
    // The bracketed part adds no length of its own. It is attached to the number before it, so the
    // text sits on element 1, the gap of -0.2.
    ASSERT_EQ(Lengths(lt), (std::vector<double>{0.5, -0.2, -0.25}));
    const VzLtElement& gas = lt.Element(1);
    EXPECT_EQ(gas.text, u"GAS");
    EXPECT_EQ(gas.isText, 1);
    EXPECT_EQ(gas.style, u"STANDARD");
    EXPECT_DOUBLE_EQ(gas.scale, 0.1);
    EXPECT_EQ(gas.rotation, 0.0);
    // R gives a rotation relative to the line and leaves this flag at 0; A, used further down,
    // sets it to 1.
    EXPECT_EQ(gas.absRotation, 0);
    EXPECT_DOUBLE_EQ(gas.dx, -0.1);
    EXPECT_DOUBLE_EQ(gas.dy, -0.05);
    EXPECT_FALSE(lt.Element(0).IsComplex());

    // Shapes, absolute rotation, a second complex part right after the first, one before any number.
    // The quoted empty text of the last part names nothing, so no element carries it.
    ASSERT_TRUE(lt.ParseDefinition(u"[TRACK1,ltypeshp.shx,a=90, s=2],2,[\"A\",x],[\"B\",x],[\"\",x]"));
    // The shape stands before any number and gets an element of length 0 to carry it. "A" goes on
    // the 2, and "B" needs a carrier of its own because that element is already taken, which makes
    // three.
    ASSERT_EQ(lt.ElementCount(), 3);
    EXPECT_EQ(lt.Element(0).length, 0.0);
    EXPECT_EQ(lt.Element(0).text, u"TRACK1");
    // Quotes make the difference: a quoted name is a text, an unquoted one a shape.
    EXPECT_EQ(lt.Element(0).isText, 0);
    EXPECT_EQ(lt.Element(0).style, u"ltypeshp.shx");
    EXPECT_EQ(lt.Element(0).absRotation, 1);
    // Angles are written in degrees and kept in radians, so 90 becomes half of pi.
    EXPECT_NEAR(lt.Element(0).rotation, 1.5707963267948966, 1e-15);
    EXPECT_EQ(lt.Element(0).scale, 2.0);
    EXPECT_EQ(lt.Element(1).text, u"A");
    EXPECT_EQ(lt.Element(1).length, 2.0);
    EXPECT_EQ(lt.Element(2).text, u"B");
    EXPECT_EQ(lt.Element(2).length, -1e-8);  // the carrier of the second part
}

TEST_F(LinetypeTest, ScaleAndElementSelection) {
    VzDbLinetype lt(drawing.get());
    // A scale of 0 is accepted and stored as 1. Negative values, NaN and 2000000 are refused,
    // while 1000000 still passes.
    EXPECT_TRUE(lt.SetScale(0.0));
    EXPECT_EQ(lt.scale, 1.0);
    EXPECT_FALSE(lt.SetScale(-1.0));
    EXPECT_FALSE(lt.SetScale(2000000.0));
    EXPECT_FALSE(lt.SetScale(std::nan("")));
    EXPECT_TRUE(lt.SetScale(1000000.0));
    EXPECT_TRUE(lt.SetScale(0.5));

    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(lt.ParseDefinition(u"A,1,-1"));
    // The property includes the linetype's scale: the pattern is 2 long and the scale 0.5, which
    // gives 1.0. PatternLength itself leaves the scale out.
    ASSERT_TRUE(lt.GetProp(VZ_PROP_LTYPE_PATLEN));
    EXPECT_DOUBLE_EQ(x.doubleValue, 1.0);

    // This property chooses, counting from 0, which element the element properties read. An index
    // beyond the two elements is refused and the earlier choice stays.
    x.intValue = 0;
    ASSERT_TRUE(lt.PutProp(VZ_PROP_LTYPE_IELEM, kVzPropInt));
    x.intValue = 3;
    EXPECT_FALSE(lt.PutProp(VZ_PROP_LTYPE_IELEM, kVzPropInt));
    ASSERT_TRUE(lt.GetProp(VZ_PROP_LTYPE_ELEM_LEN));
    EXPECT_EQ(x.doubleValue, 1.0);  // still element 0
    x.intValue = 1;
    ASSERT_TRUE(lt.PutProp(VZ_PROP_LTYPE_IELEM, kVzPropInt));
    ASSERT_TRUE(lt.GetProp(VZ_PROP_LTYPE_ELEM_LEN));
    EXPECT_EQ(x.doubleValue, -1.0);
    ASSERT_TRUE(lt.GetProp(VZ_PROP_LTYPE_ELEM_COMPLEX));
    EXPECT_FALSE(x.boolValue);
    ASSERT_TRUE(lt.GetProp(VZ_PROP_LTYPE_NELEMS));
    EXPECT_EQ(x.intValue, 2);

    // Putting the definition text parses it at once, so the element count changes from 2 to 4.
    x.text = u"A,3,-1,0,-1";
    EXPECT_TRUE(lt.PutProp(VZ_PROP_LTYPE_DEFTEXT, kVzPropText));
    EXPECT_EQ(lt.ElementCount(), 4);
    // The property applies the same limits as SetScale, and whether a linetype is continuous can
    // be read but not put.
    x.doubleValue = -3.0;
    EXPECT_FALSE(lt.PutProp(VZ_PROP_LTYPE_SCALE, kVzPropDouble));
    EXPECT_FALSE(lt.PutProp(VZ_PROP_LTYPE_CONTINUOUS, kVzPropBool));
    ASSERT_TRUE(linetypes->FindByLayer()->GetProp(VZ_PROP_LTYPE_BYLAYER));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(linetypes->FindByLayer()->GetProp(VZ_PROP_LTYPE_SPECIAL));
    EXPECT_TRUE(x.boolValue);
}

TEST_F(LinetypeTest, RenamingAndFindOrCopy) {
    VzDbLinetype* dashed = linetypes->Add(u"Dashed", u"A,1,-1", u"Dashed __ __");
    ASSERT_NE(dashed, nullptr);
    // Names are compared without case, so "DASHED" counts as taken and Add returns null.
    EXPECT_EQ(linetypes->Add(u"DASHED"), nullptr);
    // The special linetypes keep their names, and a change of case alone is refused as well, since
    // the new name is already found in the table.
    EXPECT_FALSE(linetypes->Rename(linetypes->FindContinuous(), u"Solid"));
    EXPECT_FALSE(linetypes->Rename(dashed, u"dashed"));
    EXPECT_TRUE(linetypes->Rename(dashed, u""));
    EXPECT_TRUE(linetypes->Rename(dashed, u"Dash"));
    EXPECT_EQ(dashed->GetName(), u"Dash");
    // Renaming through the property is checked too: the name of a special linetype cannot be taken
    // over.
    EnginePropExchange().text = u"ByBlock";
    EXPECT_FALSE(dashed->PutProp(VZ_PROP_TREC_NAME, kVzPropText));

    VzDrawing other;
    other.ResetToDefaults();
    // The first call makes a record that belongs to the other drawing. The second finds it by name
    // and returns the same one instead of a second copy.
    VzDbLinetype* copy = other.Linetypes().FindOrCopy(dashed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawing(), &other);
    EXPECT_EQ(copy->GetName(), u"Dash");
    EXPECT_EQ(copy->GetDescription(), u"Dashed __ __");
    EXPECT_EQ(Lengths(*copy), Lengths(*dashed));
    EXPECT_EQ(copy->GetDefinitionText(), u"A,1,-1");
    EXPECT_EQ(other.Linetypes().FindOrCopy(dashed), copy);
    // A special linetype is not copied; the other drawing's own ByLayer answers for it.
    EXPECT_EQ(other.Linetypes().FindOrCopy(linetypes->FindByLayer()), other.Linetypes().FindByLayer());
}

TEST_F(LinetypeTest, FileRecordRoundTrip) {
    // The two bracketed parts hang on the gaps before them, so the elements are 2, -1, -1 and 0: a
    // pattern length of 4 and a dash total of 2.
    VzDbLinetype* lt = linetypes->Add(u"Mixed", u"A,2,-1,[\"GAS\",Standard,S=.5,A=30,X=1,Y=2],-1,[TRACK1,shapes],0");
    ASSERT_NE(lt, nullptr);
    ASSERT_EQ(lt->ElementCount(), 4);
    lt->SetScale(3.0);

    MemoryImage image;
    ASSERT_TRUE(lt->Save(image.writer));
    image.Finish();
    auto reader = image.Reader();
    VzDbLinetype* read = linetypes->NewRecord();
    ASSERT_TRUE(read->Load(*reader));
    EXPECT_EQ(read->GetName(), u"Mixed");
    EXPECT_EQ(read->GetDefinitionText(), lt->GetDefinitionText());
    EXPECT_EQ(read->scale, 3.0);
    EXPECT_EQ(Lengths(*read), Lengths(*lt));
    // Still 4.0 with a scale of 3, because the scale is kept beside the lengths and not multiplied
    // into them.
    EXPECT_DOUBLE_EQ(read->PatternLength(), 4.0);
    EXPECT_DOUBLE_EQ(read->DashTotal(), 2.0);
    const VzLtElement& text = read->Element(1);
    EXPECT_EQ(text.text, u"GAS");
    EXPECT_EQ(text.isText, 1);
    EXPECT_EQ(text.style, u"Standard");
    EXPECT_EQ(text.absRotation, 1);
    // Compared with the source element instead of 30, since the angle is held in radians.
    EXPECT_DOUBLE_EQ(text.rotation, lt->Element(1).rotation);
    EXPECT_EQ(text.scale, 0.5);
    EXPECT_EQ(text.dx, 1.0);
    EXPECT_EQ(text.dy, 2.0);
    // A shape the file keeps by its code: the name's first code unit until it is rendered.
    const VzLtElement& shape = read->Element(2);
    EXPECT_TRUE(shape.HasShapeCode());
    EXPECT_EQ(shape.ShapeCode(), u'T');
    EXPECT_EQ(shape.isText, 0);
    EXPECT_EQ(shape.style, u"shapes");
}

TEST_F(LinetypeTest, DamagedRecordsFail) {
    VzDbLinetype* lt = linetypes->Add(u"Dashed", u"A,1,-1,[\"X\",Standard],-1");
    MemoryImage image;
    ASSERT_TRUE(lt->Save(image.writer));
    image.Finish();
    // Each shortened copy, from nothing to one byte short, is loaded into a new record and has to
    // fail.
    for (size_t length = 0; length < image.bytes.size(); ++length) {
        auto reader = image.Reader(0, length);
        VzDbLinetype read(drawing.get());
        EXPECT_FALSE(read.Load(*reader)) << length;
    }

    // An element count above 15, and an element kind the writer never writes (read as a text).
    MemoryImage tail;
    // The record is put together by hand: the common part, the definition text, the scale, the
    // element count and then one element with its length, kind, text, style and four doubles.
    // Order and widths must match what Load reads.
    lt->SaveCommon(tail.writer);
    StreamWriteString(tail.writer, std::u16string_view(u"A,1"));
    PutValue<double>(tail.writer, 1.0);
    // The writer's count before the next write is the offset of the element count byte, which is
    // changed in place further down.
    const size_t countAt = static_cast<size_t>(tail.writer.count);
    PutValue<uint8_t>(tail.writer, 1);
    PutValue<double>(tail.writer, -2.0);
    PutValue<uint8_t>(tail.writer, 7);
    StreamWriteString(tail.writer, std::u16string_view(u"Q"));
    StreamWriteString(tail.writer, std::u16string_view(u"Standard"));
    for (double d : {0.0, 0.0, 1.0, 0.0})
        PutValue<double>(tail.writer, d);
    tail.Finish();
    {
        auto reader = tail.Reader();
        VzDbLinetype read(drawing.get());
        ASSERT_TRUE(read.Load(*reader));
        EXPECT_EQ(read.Element(0).text, u"Q");
        EXPECT_EQ(read.Element(0).isText, 1);
        // The single element is a gap of -2, which counts with its absolute length.
        EXPECT_EQ(read.PatternLength(), 2.0);
    }
    // One above the 15 elements a pattern can hold; the rest of the image stays as it was.
    tail.bytes[countAt] = 16;
    auto reader = tail.Reader();
    VzDbLinetype read(drawing.get());
    EXPECT_FALSE(read.Load(*reader));
}

TEST_F(LinetypeTest, AddFromFileReadsOneLinetype) {
    const std::u16string file = WriteFile(
        "test.lin",
        ";; comment\r\n*NOCOMMA\r\n1,-1\r\n*DASHED,Dashed __ __\r\nA,.5,-.25\r\n*SHORT,Too short\r\n1,\r\n"
        "*ACCENT,Tiret \xE9l\xE9gant\r\n*SKIPPED,header after the taken one\r\nA,3,-1,0,-1\r\n*LAST,At the end\r\n");
    // The first argument names the new record and the last the linetype in the file, which is
    // found whatever its case.
    VzDbLinetype* dashed = linetypes->AddFromFile(u"MyDashed", file, u"dashed");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->GetDescription(), u"Dashed __ __");
    EXPECT_EQ(Lengths(*dashed), (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(dashed->GetDefinitionText(), u"A,.5,-.25");

    // Windows-1252 text; the definition is the next line that is no header.
    VzDbLinetype* accent = linetypes->AddFromFile(u"Accent", file, u"ACCENT");
    ASSERT_NE(accent, nullptr);
    EXPECT_EQ(accent->GetDescription(), u"Tiret \u00E9l\u00E9gant");
    // The line after the ACCENT header is another header, so the search goes on to "A,3,-1,0,-1",
    // which has four elements.
    EXPECT_EQ(accent->ElementCount(), 4);

    EXPECT_EQ(linetypes->AddFromFile(u"MyDashed", file, u"DASHED"), nullptr);  // name taken
    // The remaining calls each fail for their own reason: a header without a comma is not found,
    // the definition "1," is too short, LAST has no line after its header, MISSING is not in the
    // file, and the last path does not exist.
    EXPECT_EQ(linetypes->AddFromFile(u"x1", file, u"NOCOMMA"), nullptr);
    EXPECT_EQ(linetypes->AddFromFile(u"x2", file, u"SHORT"), nullptr);
    EXPECT_EQ(linetypes->AddFromFile(u"x3", file, u"LAST"), nullptr);
    EXPECT_EQ(linetypes->AddFromFile(u"x4", file, u"MISSING"), nullptr);
    EXPECT_EQ(linetypes->AddFromFile(u"x5", file + u".none", u"DASHED"), nullptr);

    // The byte order mark makes the text read as UTF-8, so each two-byte sequence becomes one
    // letter. The name is asked for with a capital accented letter to show that case is ignored
    // beyond ASCII too.
    const std::u16string utf8 = WriteFile("utf8.lin", "\xEF\xBB\xBF*D\xC3\xA9,d\xC3\xA9j\xC3\xA0\n12,-3\n");
    VzDbLinetype* u = linetypes->AddFromFile(u"U", utf8, u"D\u00C9");  // the name compares without case
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetDescription(), u"d\u00E9j\u00E0");
}

TEST_F(LinetypeTest, TheShippedLinetypeFileHasTheStandardPatterns) {
    const std::u16string file = FromUtf8(std::string(kVzTestSourceDir) + "/data/acadiso.lin");
    struct Case {
        std::u16string name;
        std::vector<double> lengths;
    };
    const std::vector<Case> cases = {
        {u"DASHED", {12, -3}},
        {u"HIDDEN", {6, -3}},
        {u"DOT", {0, -3}},
        {u"DASHDOT", {12, -3, 0, -3}},
        {u"CENTER", {24, -3, 6, -3}},
        {u"BORDER", {12, -3, 12, -3, 0, -3}},
        {u"PHANTOM", {30, -3, 6, -3, 6, -3}},
        {u"ISO_DASH_SPACE", {12, -18}},
        {u"ISO_LONG_DASH_DOUBLE_DOT", {24, -3, 0, -3, 0, -3}},
    };
    for (const Case& c : cases) {
        VzDbLinetype* lt = linetypes->AddFromFile(c.name, file, c.name);
        ASSERT_NE(lt, nullptr) << ToUtf8(c.name);
        EXPECT_EQ(Lengths(*lt), c.lengths) << ToUtf8(c.name);
        EXPECT_FALSE(lt->GetDescription().empty());
    }
    VzDbLinetype* gas = linetypes->AddFromFile(u"GAS_LINE", file, u"gas_line");
    ASSERT_NE(gas, nullptr);
    // The element count is three because the text hangs on the gap before it and adds no element.
    ASSERT_EQ(gas->ElementCount(), 3);
    EXPECT_EQ(gas->Element(1).text, u"GAS");
    EXPECT_EQ(gas->Element(1).style, u"Standard");

    // Every linetype of the file reads.
    std::u16string text;
    ASSERT_TRUE(ReadTextFile(file, text));
    size_t headers = 0;
    // A header is a star right after a line feed. pos stands on the line feed, so the name begins
    // two characters further and runs up to the comma; the step by one keeps the search from
    // finding the same header again.
    for (size_t pos = 0; (pos = text.find(u"\n*", pos)) != std::u16string::npos; ++pos) {
        const size_t comma = text.find(u',', pos);
        const std::u16string name = text.substr(pos + 2, comma - pos - 2);
        VzLinFileEntry entry;
        ASSERT_TRUE(FindLinFileEntry(text, name, entry)) << ToUtf8(name);
        // A record outside the table is used, so names already added above cannot clash.
        VzDbLinetype lt(drawing.get());
        EXPECT_TRUE(lt.ParseDefinition(entry.definition)) << ToUtf8(name);
        EXPECT_GE(lt.ElementCount(), 2) << ToUtf8(name);
        ++headers;
    }
    EXPECT_GE(headers, 30u);
}

TEST_F(LinetypeTest, TextElementsAreRenderedWithTheirStyle) {
    // The style is stored as "Face" and the definition below asks for "face": styles are found
    // without regard to case.
    VzDbTextStyle* face = drawing->TextStyles().Add(u"Face", u"", false);
    face->SetFont(u"DejaVu Sans", true);
    if (!face->Font()->IsTrueType())
        GTEST_FAIL() << "no system face could be opened";
    VzDbLinetype* lt = linetypes->Add(u"Gas", u"A,12,-1,[\"GAS\",face,S=2.5,R=0.0,X=0.5,Y=-1.25],-7");
    ASSERT_NE(lt, nullptr);
    const VzLtElement& gas = lt->Element(1);
    ASSERT_GT(gas.contourCount, 0);
    // The points of all contours lie one after another in a single array, and contourPoints holds
    // how many belong to each; their sum is the number of points in use.
    int32_t points = 0;
    for (int32_t c = 0; c < gas.contourCount; ++c)
        points += gas.contourPoints[static_cast<size_t>(c)];
    ASSERT_GT(points, 0);
    EXPECT_LE(points, VzLtElement::kMaxPoints);
    // The three letters, 2.5 high, start at the x offset and lie around the y offset.
    double minX = 1e9, minY = 1e9, maxY = -1e9;
    for (int32_t i = 0; i < points; ++i) {
        const CGePoint& p = gas.points[static_cast<size_t>(i)];
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_GE(minX, 0.5 - 1e-9);
    // The extent is measured from the start of the element and includes the x offset. Three
    // letters 2.5 high must together be wider than one height and narrower than three, so it lies
    // between 3.0 and 8.0.
    EXPECT_GT(gas.extent, 0.5 + 2.5);
    EXPECT_LT(gas.extent, 0.5 + 3 * 2.5);
    // The baseline lies at the y offset of -1.25 and the tops 2.5 above it, at 1.25. The
    // tolerances leave room for round letters that pass these lines a little.
    EXPECT_NEAR(minY, -1.25, 0.1);
    EXPECT_NEAR(maxY, -1.25 + 2.5, 0.2);

    // A long text stops at 100 points or 20 contours.
    VzDbLinetype* longText = linetypes->Add(u"Long", u"A,1,[\"ABCDEFGHIJKLMNO\",Face],-1");
    ASSERT_NE(longText, nullptr);
    const VzLtElement& e = longText->Element(0);
    int32_t total = 0;
    for (int32_t c = 0; c < e.contourCount; ++c)
        total += e.contourPoints[static_cast<size_t>(c)];
    EXPECT_LE(e.contourCount, VzLtElement::kMaxContours);
    EXPECT_LE(total, VzLtElement::kMaxPoints);
    // The text is cut and not dropped: a good part of the outline must remain.
    EXPECT_GT(total, 50);

    // A style the drawing does not have leaves the element without render data.
    VzDbLinetype* missing = linetypes->Add(u"Missing", u"A,1,[\"X\",NoSuchStyle],-1");
    EXPECT_EQ(missing->Element(0).contourCount, 0);
}

TEST_F(LinetypeTest, VectorFontTextsAndShapesAreRendered) {
    const std::u16string fonts = FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts");
    if (!fs::exists(ToUtf8(fonts) + "/simplex.vzf"))
        GTEST_FAIL() << "the built-in vector fonts are not generated";
    VzFontRegistry& reg = EngineFonts();
    // The font registry is shared by the engine, so its folder is remembered here and put back at
    // the end.
    const std::u16string savedFolder = reg.fontFolder;
    reg.fontFolder = fonts;
    ASSERT_GE(LoadBuiltinFonts(reg, fonts), 1);
    // The styles must pick up the loaded fonts before the linetype is added, because its elements
    // already have their outlines when Add returns.
    drawing->TextStyles().ReloadFonts();

    VzDbLinetype* lt = linetypes->Add(u"Vector", u"A,2,[\"Z\",Standard,S=2],-1,[65,simplex.shx,S=3],-1,[NOPE,simplex],-1");
    ASSERT_NE(lt, nullptr);
    ASSERT_EQ(lt->ElementCount(), 4);
    EXPECT_GT(lt->Element(0).contourCount, 0);  // the text in the style's vector font
    const VzLtElement& shape = lt->Element(1);
    // An unquoted number is taken as the shape code itself, here 65, without a search by name.
    EXPECT_EQ(shape.ShapeCode(), 65);
    EXPECT_GT(shape.contourCount, 0);
    EXPECT_GT(shape.extent, 0.0);
    EXPECT_TRUE(lt->Element(2).HasShapeCode());  // a name the font lacks gives code 0, drawn as nothing
    EXPECT_EQ(lt->Element(2).ShapeCode(), 0);
    EXPECT_EQ(lt->Element(2).contourCount, 0);

    // The registry is emptied and its folder restored first; only then do the styles reload, so
    // that they follow the registry as it now is.
    reg.Reset();
    reg.fontFolder = savedFolder;
    drawing->TextStyles().ReloadFonts();
}

}  // namespace
