/*
 * Runs CQyFont against vector font files, both the built-in ones and small images made by
 * BuildVectorFont. A test opens a font with Open or OpenMem, asks GetGlyph for characters and
 * compares the result with known numbers. Coordinates and widths come back divided by the units of
 * the font's header, so sizes are expected near 1.0 rather than in file units. Further tests
 * damage the bytes to see what is still readable, and copy fonts to check which glyphs and indexes
 * stay shared and what survives closing the source. The last two compare the built-in fonts with
 * an independent Python reader and with the generator's output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fonts/qy_font.h"
#include "fonts/vector_font_format.h"
#include "font_test_support.h"
#include "test_paths.h"

using namespace fonttest;

namespace {

// Two glyphs: 'A' with a name and two contours, 'B' a single stroke; units 100.
std::vector<TestGlyph> SampleGlyphs() {
    // The fields are code, right edge, advance, name and contours; a point may carry a third
    // value, its flag. With units 100, 'A' reads back as right 0.8 and advance 0.9, and its point
    // (40, 100) as (0.4, 1.0). Later tests count on these numbers and on 'B' being the last
    // record.
    return {
        {u'A', 80, 90, "Alpha", {{{0, 0}, {40, 100}, {80, 0}}, {{20, 50}, {60, 50}}}},
        {u'B', 50, 70, "", {{{10, 10, 0}, {20, 20, 1}}}},
    };
}

}  // namespace

TEST(VectorFont, BuiltinFontsHaveTheirGlyphSets) {
    struct Case {
        const char* file;
        const char16_t* name;
        size_t glyphs;
    } cases[] = {{"simplex.vzf", u"simplex", 350}, {"complex.vzf", u"complex", 380}, {"monotxt.vzf", u"monotxt", 284}};
    // The glyph counts are exact, so adding a character to a built-in font means changing this
    // table as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CQyFont font;
        ASSERT_TRUE(font.Open(U(DataFonts() / c.file), true));
        EXPECT_EQ(font.name, c.name);
        EXPECT_EQ(font.index.size(), c.glyphs);
        EXPECT_EQ(font.units, 10000.0);
        EXPECT_EQ(font.filled, 0);       // open strokes
        EXPECT_EQ(font.widePoints, 0);   // four-byte points
        EXPECT_EQ(font.version, 2);
        EXPECT_FALSE(font.IsOpen());     // read whole
        // Every glyph was read, strokes have no point flags, and its contour sizes match its points.
        EXPECT_EQ(font.loadedGlyphs, c.glyphs);
        // Walks the index directly instead of calling GetGlyph, because a null pointer here means
        // that Open(..., true) skipped the record, and a later request must not get the chance to
        // hide that.
        for (const auto& entry : font.index) {
            ASSERT_NE(entry.glyph, nullptr) << entry.code;
            EXPECT_FALSE(entry.glyph->HasFlags());
            EXPECT_EQ(entry.glyph->TotalPoints(), entry.glyph->points.size());
            EXPECT_GT(entry.glyph->advance, 0.0) << entry.code;
        }
        // Capitals are one unit high.
        const CQyGlyph* h = font.GetGlyph(u'H', false);
        ASSERT_NE(h, nullptr);
        double top = 0;
        for (const CGePoint& p : h->points)
            top = std::max(top, p.y);
        // At 10000 units to the cap height, the tolerance of 1e-3 allows a top between 9990 and
        // 10010 file units.
        EXPECT_NEAR(top, 1.0, 1e-3);
        // The characters the engine relies on.
        for (char16_t code : {u'0', u'Z', u'z', u'\u00B0', u'\u00B1', u'\u00D8', u'\u2205', u'\u20AC'})
            EXPECT_NE(font.GetGlyph(code, false), nullptr) << static_cast<int>(code);
        // Each image measures as the whole file.
        const std::string bytes = ReadBytes(DataFonts() / c.file);
        // Measuring the whole file shows that no stray bytes follow the last glyph record. An
        // image embedded in a larger buffer can then be delimited by this function.
        EXPECT_EQ(MeasureVectorFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), bytes.size());
    }
}

// A glyph without contours must still be found, as its advance moves the text on. Its right edge
// is 0 because there is no ink, while the advance of 0.905 equals 9050 units out of 10000.
TEST(VectorFont, SpaceOfSimplexHasNoContourAndItsAdvance) {
    CQyFont font;
    ASSERT_TRUE(font.Open(U(DataFonts() / "simplex.vzf"), true));
    const CQyGlyph* space = font.GetGlyph(32, false);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->ContourCount(), 0u);
    EXPECT_EQ(space->right, 0.0);
    EXPECT_DOUBLE_EQ(space->advance, 0.905);
}

// The same two glyphs are written in the three record layouts and must read back alike, apart from
// the metrics and names that version 01 cannot hold.
TEST(VectorFont, ReadsGlyphRecordsOfEveryVersion) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    for (const char* version : {"00", "01", "02"}) {
        SCOPED_TRACE(version);
        const fs::path file = dir / (std::string("v") + version + ".vzf");
        WriteBytes(file, BuildVectorFont(version, "sample", 100, 0, false, SampleGlyphs()));
        // With readAll the records are read during Open and the file is released, so IsOpen is
        // false afterwards. Without it the file stays open and GetGlyph fetches a record when it
        // is first asked for. Both ways must give the same glyph.
        for (bool readAll : {true, false}) {
            CQyFont font;
            ASSERT_TRUE(font.Open(U(file), readAll));
            EXPECT_EQ(font.IsOpen(), !readAll);
            const CQyGlyph* a = font.GetGlyph(u'A', false);
            ASSERT_NE(a, nullptr);
            ASSERT_EQ(a->ContourCount(), 2u);
            EXPECT_EQ(a->ContourSize(0), 3u);
            EXPECT_EQ(a->ContourSize(1), 2u);
            // Asking for the contour after the last one gives size 0 rather than a read past the
            // end of the list.
            EXPECT_EQ(a->ContourSize(2), 0u);
            EXPECT_DOUBLE_EQ(a->points[1].x, 0.4);
            EXPECT_DOUBLE_EQ(a->points[1].y, 1.0);
            EXPECT_DOUBLE_EQ(a->advance, 0.9);
            // Version 1 has one width for both metrics and no glyph names.
            EXPECT_DOUBLE_EQ(a->right, std::string(version) == "01" ? 0.9 : 0.8);
            EXPECT_EQ(a->name, std::string(version) == "01" ? u"" : u"Alpha");
        }
    }
}

TEST(VectorFont, RefusesWrongHeaders) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    // The damaged images start from this valid one, so a refusal can be put down to the single
    // thing changed. The header takes 100 bytes and an index entry 6: cutting at 99 breaks the
    // header, and cutting at 105 leaves the first entry one byte short.
    const std::string good = BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"version 03", BuildVectorFont("03", "sample", 100, 0, false, SampleGlyphs())},
        {"version digits", BuildVectorFont("0x", "sample", 100, 0, false, SampleGlyphs())},
        {"tag", "XMFONT" + good.substr(6)},
        {"short header", good.substr(0, 99)},
        {"no units", BuildVectorFont("02", "sample", 0, 0, false, SampleGlyphs())},
        {"short index", good.substr(0, 105)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir / "bad.vzf", c.bytes);
        CQyFont font;
        EXPECT_FALSE(font.Open(U(dir / "bad.vzf"), true));
        // A refused file must leave nothing behind in the object. The same object then tries the
        // same bytes from memory, so both ways of opening have to reject them.
        EXPECT_FALSE(font.HasSource());
        EXPECT_FALSE(font.OpenMem(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(font.GetGlyph(u'A', false), nullptr);
    }
}

// The 1 passed after the units is the filled mark and the true asks for wide points, which store a
// flag beside x and y. The flags of 'B' are 0 and then 1, so a reader that mixed up the order or
// used one default for both would fail.
TEST(VectorFont, WidePointsCarryTheirFlags) {
    const std::string bytes = BuildVectorFont("02", "wide", 100, 1, true, SampleGlyphs());
    CQyFont font;
    ASSERT_TRUE(font.OpenMem(bytes.data(), bytes.size()));
    EXPECT_EQ(font.fileName, u"<embedded>");
    EXPECT_EQ(font.filled, 1);
    const CQyGlyph* b = font.GetGlyph(u'B', false);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->HasFlags());
    EXPECT_EQ(b->pointFlags[0], 0);
    EXPECT_EQ(b->pointFlags[1], 1);
}

TEST(VectorFont, MissingCodesGiveThePlaceholderOnlyWhenAsked) {
    const std::string bytes = BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs());
    CQyFont font;
    ASSERT_TRUE(font.OpenMem(bytes.data(), bytes.size()));
    EXPECT_EQ(font.GetGlyph(u'Z', false), nullptr);
    const CQyGlyph* box = font.GetGlyph(u'Z', true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TotalPoints(), 5u);  // the unframed box
    EXPECT_DOUBLE_EQ(box->advance, 0.9);
    // An index entry stores its code in two bytes, so 0x10000 cannot occur in one. The lookup has
    // to report it as missing and not cut it down to 16 bits.
    EXPECT_EQ(font.GetGlyph(0x10000, false), nullptr);
    EXPECT_TRUE(font.HasChar(u'B'));
    EXPECT_FALSE(font.HasChar(u'C'));
}

// The record of 'B' takes 8 bytes of fixed fields, no name, 1 byte for its contour size and 2
// points of 4 bytes: 17 in all. Cutting 3 leaves 14 of them, so the glyph is dropped whole, and
// the measured length ends where the record of 'A' does.
TEST(VectorFont, TruncatedImageLosesOnlyTheGlyphsBeyondIt) {
    const std::string bytes = BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs());
    // Cut inside the record of 'B', the last one.
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    CQyFont font;
    ASSERT_TRUE(font.OpenMem(cut.data(), cut.size()));
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);
    EXPECT_EQ(font.GetGlyph(u'B', false), nullptr);
    EXPECT_NE(font.GetGlyph(u'B', true), nullptr);  // placeholder
    EXPECT_EQ(MeasureVectorFontImage(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()),
              bytes.size() - 17);  // the 17-byte record of 'B' is not counted
}

// Header and index are complete, so Open succeeds, and the missing last byte shows up when
// GetGlyph reads the record of 'B'. That failure must not spoil 'A', which lies before it.
TEST(VectorFont, ShortFileOpenForDemandReadingLosesOnlyUnreadableGlyphs) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    const std::string bytes = BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs());
    WriteBytes(dir / "short.vzf", bytes.substr(0, bytes.size() - 1));
    CQyFont font;
    ASSERT_TRUE(font.Open(U(dir / "short.vzf"), false));
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);
    EXPECT_EQ(font.GetGlyph(u'B', false), nullptr);
}

TEST(VectorFont, UnsortedIndexIsStillFound) {
    auto glyphs = SampleGlyphs();
    // Puts 'B' ahead of 'A' in the file. A binary search for 'A' over that order would settle on
    // the entry of 'B' and report 'A' as missing, so the lookup may not trust the order found in
    // the file.
    std::swap(glyphs[0], glyphs[1]);
    const std::string bytes = BuildVectorFont("02", "sample", 100, 0, false, glyphs);
    CQyFont font;
    ASSERT_TRUE(font.OpenMem(bytes.data(), bytes.size()));
    ASSERT_NE(font.GetGlyph(u'A', false), nullptr);
    EXPECT_EQ(font.GetGlyph(u'A', false)->name, u"Alpha");
    EXPECT_NE(font.GetGlyph(u'B', false), nullptr);
}

TEST(VectorFont, CopiesAreIndependentOfTheirSource) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "f.vzf", BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs()));
    CQyFont source;
    ASSERT_TRUE(source.Open(U(dir / "f.vzf"), false));  // glyphs on demand
    ASSERT_NE(source.GetGlyph(u'A', false), nullptr);
    CQyFont copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    // Closing the source before using the copy is the point of the test: 'A' had been read already
    // and travels with the copy, whereas 'B' had not and must still be read from the file.
    source.Close();
    ASSERT_NE(copy.GetGlyph(u'A', false), nullptr);  // copied glyph
    ASSERT_NE(copy.GetGlyph(u'B', false), nullptr);  // read from the copy's own file handle
    EXPECT_EQ(copy.name, u"sample");

    // Copying from a font that was never opened fails and also drops what the target held, so a
    // caller cannot go on using the old font after a failed copy.
    CQyFont empty;
    EXPECT_FALSE(copy.CopyFrom(empty));
    EXPECT_FALSE(copy.HasSource());
}

// Every text style that opens a loaded font holds a copy of it: the copies share the glyphs already built
// (a drawing of a thousand styles holds the glyphs once), and a glyph outlives the font it was read by.
TEST(VectorFont, CopiesShareTheGlyphsOfTheirSource) {
    const std::string bytes = BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs());
    auto source = std::make_unique<CQyFont>();
    ASSERT_TRUE(source->OpenMem(bytes.data(), bytes.size()));
    const CQyGlyph* a = source->GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    std::vector<std::unique_ptr<CQyFont>> copies;
    for (int i = 0; i < 1000; ++i) {
        copies.push_back(std::make_unique<CQyFont>());
        ASSERT_TRUE(copies.back()->CopyFrom(*source));
        // Compares addresses, not contents: equal outlines at different addresses would mean that
        // the copy had built its own glyph.
        ASSERT_EQ(copies.back()->GetGlyph(u'A', false), a);
    }
    // From here on the copies alone keep the glyph alive. Reading its name and points below is
    // valid because ownership is shared and does not rest with the source.
    source.reset();
    const CQyGlyph* kept = copies.front()->GetGlyph(u'A', false);
    ASSERT_EQ(kept, a);
    EXPECT_EQ(kept->name, u"Alpha");
    EXPECT_FALSE(kept->points.empty());
}

// The index is shared too, until a copy changes it: a copy that reads a glyph on demand takes its own index
// first, and neither its source nor the other copies see that glyph appear.
TEST(VectorFont, CopiesShareTheIndexUntilOneReadsAGlyphOfItsOwn) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "f.vzf", BuildVectorFont("02", "sample", 100, 0, false, SampleGlyphs()));
    CQyFont source;
    ASSERT_TRUE(source.Open(U(dir / "f.vzf"), false));  // glyphs on demand
    ASSERT_NE(source.GetGlyph(u'A', false), nullptr);
    CQyFont reading;
    CQyFont other;
    ASSERT_TRUE(reading.CopyFrom(source));
    ASSERT_TRUE(other.CopyFrom(source));
    EXPECT_TRUE(reading.index.SharesWith(source.index));
    EXPECT_TRUE(other.index.SharesWith(source.index));

    // 'B' had not been read before the copies were made, so this request stores a new glyph in the
    // index of the reading copy and forces it to part from the shared one.
    ASSERT_NE(reading.GetGlyph(u'B', false), nullptr);
    EXPECT_FALSE(reading.index.SharesWith(source.index));
    EXPECT_TRUE(other.index.SharesWith(source.index));
    ASSERT_EQ(source.index.size(), 2u);
    EXPECT_EQ(source.index[1].code, u'B');
    EXPECT_EQ(source.index[1].glyph, nullptr);
    EXPECT_EQ(reading.GetGlyph(u'A', false), source.GetGlyph(u'A', false));  // the glyph read before: shared

    // Closing empties the index of the source, while the other copy, which still shared it, keeps
    // both entries and can read 'B' through its own file.
    source.Close();
    EXPECT_TRUE(source.index.empty());
    ASSERT_NE(other.GetGlyph(u'B', false), nullptr);
    EXPECT_EQ(other.index.size(), 2u);
}

TEST(VectorFont, NamesAndFileNames) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "Romans.vzf", BuildVectorFont("02", "a-font-name-longer-than-thirty-characters", 100, 0, false,
                                                   SampleGlyphs()));
    CQyFont font;
    ASSERT_TRUE(font.Open(U(dir / "Romans.vzf"), true));
    EXPECT_EQ(font.name, u"a-font-name-longer-than-thirty");  // 30 characters
    // The comparison leaves out folder, letter case and extension: ROMANS.SHX in another folder
    // matches Romans.vzf, but romanc differs in its last letter.
    EXPECT_TRUE(font.MatchesFileName(u"C:\\fonts\\ROMANS.SHX"));
    EXPECT_FALSE(font.MatchesFileName(u"romanc.shx"));
    // An empty name is ignored and the old one stays, while an overlong one is cut to 62
    // characters.
    font.SetName(u"");
    EXPECT_EQ(font.name, u"a-font-name-longer-than-thirty");
    font.SetName(std::u16string(70, u'n'));
    EXPECT_EQ(font.name.size(), 62u);

    // The name at offset 8 of any file of 100 bytes or more, whatever its tag.
    std::string other(120, '\0');
    other.replace(0, 8, "NOTAFONT");
    // The literal is split after \xE9 because c and d are hex digits and would otherwise be taken
    // into the escape. The zero byte that follows in the buffer ends the name.
    other.replace(8, 5, "Ab\xE9" "cd");
    WriteBytes(dir / "other.bin", other);
    std::u16string name;
    ASSERT_TRUE(ReadFontFileName(U(dir / "other.bin"), name));
    EXPECT_EQ(name, u"Ab\u00E9cd");
    WriteBytes(dir / "tiny.bin", other.substr(0, 99));
    EXPECT_FALSE(ReadFontFileName(U(dir / "tiny.bin"), name));
    EXPECT_FALSE(ReadFontFileName(U(dir / "missing.bin"), name));
}

// The handle of a destroyed font must be answered with null, and so must the address of a plain
// int. Neither may be read as a font, so the lookup has to work from the address alone.
TEST(VectorFont, FontHandlesAreRecognised) {
    auto font = std::make_unique<CQyFont>();
    const void* handle = font.get();
    EXPECT_EQ(FontFromHandle(handle), font.get());
    int notAFont = 0;
    EXPECT_EQ(FontFromHandle(&notAFont), nullptr);
    EXPECT_EQ(FontFromHandle(nullptr), nullptr);
    font.reset();
    EXPECT_EQ(FontFromHandle(handle), nullptr);
}

TEST(VectorFont, IndependentReaderAgreesOnTheBuiltinGlyphs) {
    // Python's struct module reads the points of "A" in simplex; the engine must read the same.
    const std::string script =
        "import struct\n"
        "d=open('" + (DataFonts() / "simplex.vzf").string() + "','rb').read()\n"
        "n,u,f,b=struct.unpack_from('<HHII',d,56)\n"
        "for i in range(n):\n"
        "  c,o=struct.unpack_from('<HI',d,100+6*i)\n"
        "  if c==65:\n"
        "    p=b+o\n"
        "    r,a,t,C,L=struct.unpack_from('<hhhBB',d,p); p+=8+L\n"
        "    s=d[p:p+C]; p+=C\n"
        "    print(r,a,C,sum(s),*[v for k in range(sum(s)) for v in struct.unpack_from('<hh',d,p+4*k)])\n";
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "read.py", script);
    // The script goes through a file because its quotes and line breaks would not survive
    // unchanged on a shell command line.
    std::FILE* pipe = ::popen(("/usr/bin/python3 " + (dir / "read.py").string()).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<long> values;
    long v;
    while (std::fscanf(pipe, "%ld", &v) == 1)
        values.push_back(v);
    ::pclose(pipe);
    // The output starts with right edge, advance, contour count and point count, followed by x and
    // y pairs. Point i therefore sits at 4 + 2i and 5 + 2i, for example point 3 at 10 and 11. If
    // Python fails, nothing is read and the test stops here.
    ASSERT_GE(values.size(), 4u);

    CQyFont font;
    ASSERT_TRUE(font.Open(U(DataFonts() / "simplex.vzf"), true));
    const CQyGlyph* a = font.GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->right, values[0] / 10000.0);
    EXPECT_DOUBLE_EQ(a->advance, values[1] / 10000.0);
    EXPECT_EQ(a->ContourCount(), static_cast<uint32_t>(values[2]));
    ASSERT_EQ(a->points.size(), static_cast<size_t>(values[3]));
    for (size_t i = 0; i < a->points.size(); ++i) {
        EXPECT_DOUBLE_EQ(a->points[i].x, values[4 + 2 * i] / 10000.0);
        EXPECT_DOUBLE_EQ(a->points[i].y, values[5 + 2 * i] / 10000.0);
    }
}

TEST(VectorFont, CommittedFontsAreWhatTheGeneratorWrites) {
    // Missing source data fails the test instead of skipping it, so an incomplete setup cannot
    // pass unnoticed.
    if (!fs::exists("/usr/share/hershey-fonts/rowmans.jhf"))
        GTEST_FAIL() << "hershey-fonts-data is not installed";
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " " +
                                (fs::path(kVzTestSourceDir) / "tools" / "gen_vector_fonts.py").string() +
                                " --out " + dir.string() + " > /dev/null";
    // The generator writes to the scratch folder, which leaves the committed fonts untouched for
    // the byte comparison below.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"simplex.vzf", "complex.vzf", "monotxt.vzf"})
        EXPECT_TRUE(ReadBytes(dir / file) == ReadBytes(DataFonts() / file)) << file;
}
