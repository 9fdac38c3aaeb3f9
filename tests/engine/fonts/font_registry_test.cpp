#include <gtest/gtest.h>

#include <string>

#include "fonts/font_registry.h"
#include "font_test_support.h"
#include "foundation/text_case.h"

using namespace fonttest;

namespace {

std::string SmallFont(const std::string& name) {
    return BuildVectorFont("02", name, 100, 0, false, {{u'A', 80, 90, "", {{{0, 0}, {40, 100}, {80, 0}}}}});
}

int CountRecords(const VzFontRegistry& reg, uint8_t kind) {
    int n = 0;
    for (const VzAvaFont* r = GetFirstAvailableFont(reg); r; r = GetNextAvailableFont(reg, r))
        n += r->kind == kind;
    return n;
}

}  // namespace

TEST(FontRegistry, NormalisesFaceNames) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"Arial Bold Italic", u"Arial"}, {u"Arial Black", u"Arial Black"}, {u"Arial", u"Arial"},
        {u"Segoe UI Extra Bold", u"Segoe UI"}, {u"Bold Font", u"Bold Font"}, {u"Times  New Roman ", u"Times New Roman"},
        {u"Courier New italic", u"Courier New italic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeFaceName(c.in), c.out) << ToUtf8(c.in);
}

TEST(FontRegistry, SystemEntriesAddTheirFacesOnce) {
    VzFontRegistry reg;
    VzAvaFont* last = AddTrueTypeFaces(reg, u"Cambria & Cambria Math (TrueType)", u"cambria.ttc", 1234);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, u"Cambria Math");
    ASSERT_EQ(reg.available.Count(), 2u);
    const VzAvaFont* first = GetFirstAvailableFont(reg);
    EXPECT_EQ(first->name, u"Cambria");
    EXPECT_EQ(first->fileName, u"cambria.ttc");
    EXPECT_EQ(first->GetId(), 1u);
    EXPECT_EQ(last->GetId(), 2u);
    EXPECT_EQ(AddTrueTypeFaces(reg, u"Cambria Bold (TrueType)", u"cambriab.ttf", 1), nullptr);
    EXPECT_EQ(reg.available.Count(), 2u);
    EXPECT_TRUE(VzAvaFont::IsAvaFont(first));
    CQyFont font;
    EXPECT_FALSE(VzAvaFont::IsAvaFont(&font));
    EXPECT_EQ(GetNextAvailableFont(reg, nullptr), nullptr);
}

TEST(FontRegistry, ScanListsVectorFilesAndSystemFaces) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "romans.vzf", SmallFont("romans"));
    WriteBytes(dir / "broken.vzf", "short");
    WriteBytes(dir / "notes.txt", SmallFont("not a font file"));
    VzFontRegistry reg;
    reg.fontFolder = U(dir);
    const int count = ScanVectorFonts(reg);
    EXPECT_EQ(count, static_cast<int>(reg.available.Count()));
    EXPECT_EQ(CountRecords(reg, kAvaFontVector), 2);
    EXPECT_GT(CountRecords(reg, kAvaFontTrueType), 0);

    // An unreadable file is listed under its title.
    const VzAvaFont* broken = FindAvailableFont(reg, u"broken", kFindVector);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->fileSize, 5);
    // By header name without case, and by file name through the .shx alias.
    const VzAvaFont* romans = FindAvailableFont(reg, u"ROMANS", kFindVector);
    ASSERT_NE(romans, nullptr);
    EXPECT_EQ(romans->fileName, u"romans.vzf");
    EXPECT_EQ(FindAvailableFont(reg, u"romans.shx", kFindAnyFont), romans);
    EXPECT_EQ(FindAvailableFont(reg, u"ROMANS", kFindTrueType), nullptr);

    // The system faces: one record per family, file names in lower case; the default face stands in for
    // Arial.
    const VzAvaFont* dejavu = FindAvailableFont(reg, u"dejavu sans", kFindTrueType);
    ASSERT_NE(dejavu, nullptr);
    EXPECT_EQ(dejavu->fileName, ToLowerText(dejavu->fileName));
    EXPECT_EQ(FindAvailableFont(reg, dejavu->fileName, kFindAnyFont), dejavu);
    ASSERT_NE(reg.defaultFace, nullptr);
    EXPECT_EQ(reg.defaultFace->name, u"Liberation Sans");

    // A rescan numbers the records anew.
    EXPECT_EQ(ScanVectorFonts(reg), count);
    EXPECT_EQ(GetFirstAvailableFont(reg)->GetId(), 1u);
}

TEST(FontRegistry, BuiltinFontsFillTheFirstSlots) {
    VzFontRegistry reg;
    EXPECT_EQ(LoadBuiltinFonts(reg, U(DataFonts())), 3);
    ASSERT_EQ(reg.loaded.count, 3);
    EXPECT_EQ(GetLoadedFont(reg, 0)->name, u"simplex");
    EXPECT_EQ(GetLoadedFont(reg, 1)->name, u"complex");
    EXPECT_EQ(GetLoadedFont(reg, -1)->name, u"monotxt");
    EXPECT_EQ(GetLoadedFont(reg, 3), nullptr);
    EXPECT_EQ(FindLoadedFont(reg, u"complex"), GetLoadedFont(reg, 1));
    EXPECT_EQ(FindLoadedFont(reg, u"COMPLEX"), nullptr);  // exact names
    EXPECT_EQ(AddFontFromResource(reg, u"x", U(DataFonts()), 104, false), nullptr);
    EXPECT_EQ(BuiltinFontFile(kBuiltinFontMonotxt), u"monotxt.vzf");
}

TEST(FontRegistry, FullTableKeepsItsFallbackFont) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "f.vzf", SmallFont("header"));
    VzFontRegistry reg;
    ASSERT_EQ(LoadBuiltinFonts(reg, U(DataFonts())), 3);
    CQyFont* simplex = GetLoadedFont(reg, 0);
    for (int i = 3; i < kLoadedFontSlots; ++i) {
        CQyFont* f = AddFontFromFile(reg, u"font" + FromUtf8(std::to_string(i)), U(dir / "f.vzf"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f, GetLoadedFont(reg, i));
    }
    ASSERT_EQ(reg.loaded.count, 15);
    // A sixteenth new name is refused: slot 0 keeps simplex, the fallback of every text style.
    EXPECT_EQ(AddFontFromFile(reg, u"sixteenth", U(dir / "f.vzf")), nullptr);
    EXPECT_EQ(reg.loaded.count, 15);
    EXPECT_EQ(GetLoadedFont(reg, 0), simplex);
    EXPECT_EQ(simplex->name, u"simplex");
    EXPECT_NE(simplex->GetGlyph(u'A', false), nullptr);
    // A name already in the table reloads its slot, in the same font object.
    CQyFont* again = AddFontFromFile(reg, u"font5", U(dir / "f.vzf"));
    EXPECT_EQ(again, GetLoadedFont(reg, 5));
    EXPECT_EQ(reg.loaded.count, 15);
}

TEST(FontRegistry, FailingLoadsLeaveTheTableAsItWas) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "bad.vzf", "not a font");
    WriteBytes(dir / "good.vzf", SmallFont("header"));
    VzFontRegistry reg;
    ASSERT_NE(AddFontFromFile(reg, u"mine", U(dir / "good.vzf")), nullptr);
    ASSERT_EQ(reg.loaded.count, 1);
    // A failing load of a new name adds nothing; of a loaded name it keeps the loaded font.
    EXPECT_EQ(AddFontFromFile(reg, u"other", U(dir / "bad.vzf")), nullptr);
    EXPECT_EQ(reg.loaded.count, 1);
    EXPECT_EQ(AddFontFromFile(reg, u"mine", U(dir / "bad.vzf")), nullptr);
    EXPECT_EQ(reg.loaded.count, 1);
    EXPECT_NE(GetLoadedFont(reg, 0)->GetGlyph(u'A', false), nullptr);

    // From memory; an empty name keeps the header's name and still answers the font.
    const std::string image = SmallFont("from header");
    CQyFont* mem = AddFontFromMemory(reg, u"", image.data(), image.size());
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->name, u"from header");
    EXPECT_EQ(mem->fileName, u"<embedded>");
    EXPECT_EQ(AddFontFromMemory(reg, u"x", image.data(), 50), nullptr);
    EXPECT_EQ(reg.loaded.count, 2);
}

TEST(FontRegistry, OpenFontByNameFallsBackInOrder) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "romans.vzf", SmallFont("romans"));
    VzFontRegistry reg;
    reg.fontFolder = U(dir);
    ASSERT_EQ(LoadBuiltinFonts(reg, U(DataFonts())), 3);
    ScanVectorFonts(reg);

    CQyFont font;
    // A loaded vector font, by name without case.
    EXPECT_EQ(OpenFontByName(reg, font, u"COMPLEX", false), kFontOpened);
    EXPECT_EQ(font.name, u"complex");
    EXPECT_FALSE(font.IsTrueType());
    // A vector font file of the font folder, read on demand.
    EXPECT_EQ(OpenFontByName(reg, font, u"romans", false), kFontOpened);
    EXPECT_TRUE(font.IsOpen());
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);
    // A listed system face, asked for as a vector font.
    EXPECT_EQ(OpenFontByName(reg, font, u"DejaVu Sans", false), kFontOpened);
    EXPECT_TRUE(font.IsTrueType());
    // A Windows face that is not installed under its name: the face the system puts in its place.
    EXPECT_EQ(OpenFontByName(reg, font, u"Arial", true), kFontDefaultFace);
    EXPECT_TRUE(font.IsTrueType());
    EXPECT_EQ(font.FaceFamily(), u"Liberation Sans");
    // An unknown vector font: a copy of slot 0.
    EXPECT_EQ(OpenFontByName(reg, font, u"nosuchfont", false), kFontFallback);
    EXPECT_EQ(font.name, u"simplex");
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);

    // Bold through the registry opens the bold face of the family.
    CQyFont bold;
    bold.bold = 1;
    EXPECT_EQ(OpenFontByName(reg, bold, u"Liberation Sans", true), kFontOpened);
    EXPECT_NE(ToLowerText(bold.FaceStyle()).find(u"bold"), std::u16string::npos);

    // Without any loaded font the fallback leaves the font closed.
    VzFontRegistry empty;
    CQyFont none;
    EXPECT_EQ(OpenFontByName(empty, none, u"nosuchfont", false), kFontFallback);
    EXPECT_FALSE(none.HasSource());
}

TEST(FontRegistry, EngineRegistryResets) {
    InitFontRegistry();
    VzFontRegistry& reg = EngineFonts();
    AddFontReplacement(reg, u"a", u"b");
    ASSERT_EQ(LoadBuiltinFonts(reg, U(DataFonts())), 3);
    InitFontRegistry();
    EXPECT_EQ(EngineFonts().loaded.count, 0);
    EXPECT_TRUE(EngineFonts().replacements.IsEmpty());
    FreeFontRegistry();
}

// ---- the font map file ----

TEST(FontMap, ReadsTheWholeFile) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    const std::string longName(300, 'x');
    WriteBytes(dir / "map.fmp",
               "romanc;romans\r\n"
               "\n"                       // a blank line does not end the file
               "A;B;C\n"                  // A maps to BC
               "Empty;\n"                 // no replacement: skipped
               "no separator\n"
               ";nothing\n"
               "caf\xE9;Arial\n"          // Windows-1252 from Windows
               + longName + ";long\n"
               "last;one");               // no line end
    VzFontRegistry reg;
    ASSERT_TRUE(LoadFontMapFile(reg, U(dir / "map.fmp")));
    EXPECT_EQ(reg.fontMapFile, U(dir / "map.fmp"));
    std::vector<std::pair<std::u16string, std::u16string>> got;
    for (const CQyObject* i = reg.replacements.GetFirst(); i; i = i->GetNextItem()) {
        const auto* r = static_cast<const VzRepFont*>(i);
        got.emplace_back(r->fontName, r->replacement);
    }
    const std::vector<std::pair<std::u16string, std::u16string>> want{
        {u"romanc", u"romans"}, {u"A", u"BC"}, {u"caf\u00E9", u"Arial"}, {FromUtf8(longName), u"long"}, {u"last", u"one"}};
    EXPECT_EQ(got, want);
    ASSERT_NE(FindFontReplacement(reg, u"ROMANC"), nullptr);
    EXPECT_EQ(FindFontReplacement(reg, u"ROMANC")->replacement, u"romans");
}

TEST(FontMap, WritesWhatItReadsBack) {
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    VzFontRegistry reg;
    // A missing file: false, but the path is kept for the save.
    EXPECT_FALSE(LoadFontMapFile(reg, U(dir / "new.fmp")));
    EXPECT_TRUE(SaveFontMapFile(reg));  // nothing to write, no file made
    EXPECT_FALSE(fs::exists(dir / "new.fmp"));

    EXPECT_TRUE(AddFontReplacement(reg, u"Ελληνικά", u"DejaVu Sans"));
    EXPECT_TRUE(AddFontReplacement(reg, u"x", u"y;z"));           // kept as "yz", as the file gives it back
    EXPECT_FALSE(AddFontReplacement(reg, u"a;b", u"c"));          // the file cannot hold it
    EXPECT_FALSE(AddFontReplacement(reg, u"line\nbreak", u"c"));
    EXPECT_FALSE(AddFontReplacement(reg, u"", u"c"));
    ASSERT_TRUE(SaveFontMapFile(reg));
    EXPECT_EQ(ReadBytes(dir / "new.fmp"), "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC;DejaVu Sans\nx;yz\n");

    VzFontRegistry back;
    ASSERT_TRUE(LoadFontMapFile(back, U(dir / "new.fmp")));
    ASSERT_EQ(back.replacements.Count(), 2u);
    EXPECT_EQ(static_cast<const VzRepFont*>(back.replacements.GetFirst())->fontName, u"Ελληνικά");

    // Names longer than the line limit are cut on a character boundary.
    ClearFontReplacements(back);
    EXPECT_TRUE(back.replacements.IsEmpty());
    EXPECT_TRUE(AddFontReplacement(back, std::u16string(200, u'é'), u"r"));
    ASSERT_TRUE(SaveFontMapFile(back));
    const std::string bytes = ReadBytes(dir / "new.fmp");
    EXPECT_EQ(bytes.find(';'), 248u);
    VzFontRegistry again;
    ASSERT_TRUE(LoadFontMapFile(again, U(dir / "new.fmp")));
    EXPECT_EQ(static_cast<const VzRepFont*>(again.replacements.GetFirst())->fontName, std::u16string(124, u'é'));
}
