// Dimensions read from other programs' files, opened through the engine, saved again as DXF and read back
// with ezdxf, an independent DXF library. A dimension whose picture block is in the file stays a reference
// to that block, which the saved file must give a name that readers draw through an INSERT (an anonymous
// "*D" block is drawn by most readers only for its own DIMENSION). A dimension without its picture block
// becomes the engine's dimension of its kind, so that it is drawn, measured and saved as a dimension.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dxf_block_names.h"
#include "dxf_fixture.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace dxf_dimensions_test {

using namespace dxf_test;

constexpr double kPi = 3.14159265358979323846;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

std::string Utf8Of(const char16_t* text) { return text ? ToUtf8(text) : std::string("<null>"); }

std::string NumText(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// What dxf_dim_rows.py reads of a file with ezdxf: its blocks, dimensions, references and lines.
std::vector<Row> DimRows(const fs::path& file) { return RunScriptRows("dxf_dim_rows.py", "'" + file.string() + "'"); }

// Fields of a DIM row: handle, owner, picture block, 70, then x, y of the points 10, 11, 13, 14, 15, then the
// text and ezdxf's measurement.
enum DimField { kDimHandle = 1, kDimOwner, kDimBlock, kDimKind, kP10, kP11 = kP10 + 2, kP13 = kP10 + 4,
                kP14 = kP10 + 6, kP15 = kP10 + 8, kDimText = kP10 + 10, kDimMeasure };

// The rows of one kind by their second field (a handle, or a block's name).
std::map<std::string, Row> RowsByKey(const std::vector<Row>& rows, const std::string& kind) {
    std::map<std::string, Row> out;
    for (const Row& r : RowsOf(rows, kind))
        out.emplace(r[1], r);
    return out;
}

// The lines of a block as texts of their ends, rounded so that the last bit of a computed end does not count.
std::multiset<std::string> LinesOf(const std::vector<Row>& rows, const std::string& owner) {
    auto rounded = [](const std::string& v) { return std::to_string(std::round(Num(v) * 1e9) / 1e9); };
    std::multiset<std::string> out;
    for (const Row& r : RowsOf(rows, "LINE", owner))
        out.insert(rounded(r[2]) + " " + rounded(r[3]) + " " + rounded(r[4]) + " " + rounded(r[5]));
    return out;
}

class DxfDimensionsTest : public DxfTest {
protected:
    // Every dimension of `source` (as ezdxf reads it) arrives as a reference to its picture, and the saved
    // file places that picture through an INSERT, at the origin, of a named block that holds something; the
    // file's named blocks keep their names. `count` is how many dimensions the file holds.
    void ExpectPicturesPlacedUnderNames(const fs::path& source, size_t count) {
        SCOPED_TRACE(source.filename().string());
        const std::vector<Row> before = DimRows(source);
        ASSERT_FALSE(before.empty()) << "ezdxf could not read " << source;
        ASSERT_TRUE(Open(source));
        const fs::path saved = Save((source.stem().string() + "_saved.dxf").c_str());
        ASSERT_EQ(this->saved, 1);
        const std::vector<Row> after = DimRows(saved);
        ASSERT_FALSE(after.empty()) << "ezdxf could not read " << saved;
        const std::map<std::string, Row> references = RowsByKey(after, "INSERT");
        const std::map<std::string, Row> blocks = RowsByKey(after, "BLOCK");
        std::set<std::string> pictures;
        for (const Row& dim : RowsOf(before, "DIM")) {
            const std::string& h = dim[kDimHandle];
            ASSERT_NE(dim[kDimBlock], "-") << h;
            const auto ref = references.find(h);
            ASSERT_NE(ref, references.end()) << "dimension " << h << " is not placed in the saved file";
            const std::string& name = ref->second[3];
            EXPECT_NE(name[0], '*') << "dimension " << h << " placed through the anonymous block " << name;
            const auto block = blocks.find(name);
            ASSERT_NE(block, blocks.end()) << name;
            EXPECT_EQ(block->second[2], "0") << name;
            EXPECT_NE(block->second[3], "0") << "an empty picture " << name;
            EXPECT_EQ(Num(ref->second[4]), 0.0);
            EXPECT_EQ(Num(ref->second[5]), 0.0);
            pictures.insert(name);
        }
        EXPECT_EQ(RowsOf(before, "DIM").size(), count);
        EXPECT_EQ(pictures.size(), count) << "each dimension has a picture of its own";
        // The named blocks of the source keep their names: no picture took one of them.
        for (const Row& b : RowsOf(before, "BLOCK")) {
            std::string upper = b[1];
            for (char& c : upper)
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : (c == ' ' ? '_' : c);
            EXPECT_FALSE(pictures.count(upper)) << "a picture took the name of the block " << b[1];
        }
    }
};

// A picture drawn by ezdxf into "*D1", beside a block of the user's named D1: the saved file places the
// picture through an INSERT of a named block of its own holding the same lines, and D1 stays the user's.
TEST_F(DxfDimensionsTest, ImportedPictureIsPlacedUnderANameReadersDraw) {
    const fs::path source = TempDir() / "picture.dxf";
    const std::vector<Row> made = RunScriptRows("dxf_dim_picture_sample.py", "'" + source.string() + "'");
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].size(), 2u);
    const std::string handle = made[0][0], picture = made[0][1];
    ASSERT_EQ(picture, "*D1");
    const std::vector<Row> before = DimRows(source);
    ASSERT_TRUE(Open(source));
    SaveAndRead("picture_saved.dxf");  // ezdxf reads it and its audit finds nothing
    const std::vector<Row> after = DimRows(TempDir() / "picture_saved.dxf");

    const std::map<std::string, Row> references = RowsByKey(after, "INSERT");
    ASSERT_TRUE(references.count(handle));
    const std::string block = references.at(handle)[3];
    EXPECT_NE(block[0], '*');
    EXPECT_NE(block, "D1");
    const std::map<std::string, Row> blocks = RowsByKey(after, "BLOCK");
    ASSERT_TRUE(blocks.count(block));
    EXPECT_EQ(blocks.at(block)[2], "0");
    // The same lines, where they were.
    EXPECT_EQ(LinesOf(before, picture).size(), 4u);
    EXPECT_EQ(LinesOf(after, block), LinesOf(before, picture));
    // The user's block keeps its name, its circle and its reference.
    ASSERT_TRUE(blocks.count("D1"));
    EXPECT_EQ(blocks.at("D1")[3], "1");
    bool userPlaced = false;
    for (const Row& r : RowsOf(after, "INSERT"))
        userPlaced |= r[2] == "*MODEL" && r[3] == "D1";
    EXPECT_TRUE(userPlaced);
}

// The dimensions of three real files (293 of a detail sheet, 126 of a floor plan, those of QCAD's sample of
// every entity, some in blocks of their own): each is placed through a named block.
TEST_F(DxfDimensionsTest, ImportedDimensionsOfRealFilesArePlacedUnderNamesReadersDraw) {
    ExpectPicturesPlacedUnderNames(kRealFiles / "dxfparser_cw750_details.dxf", 293);
    ExpectPicturesPlacedUnderNames(kRealFiles / "sky_floorplan.dxf", 126);
    ExpectPicturesPlacedUnderNames(kRealFiles / "qcad_entities_utf8.dxf", 44);
}

// The name an anonymous block of another file takes: a name of release 10 (at most 31 of A-Z, 0-9, '$', '-',
// '_'), without the '*'.
TEST(DxfDrawableBlockName, KeepsTheRulesOfRelease10Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"*D12", "D12"},
        {"*u3", "U3"},
        {"**X7", "X7"},
        {"*", "BLOCK"},
        {"*A.B C/D", "A_B_C_D"},
        {"*$-_9", "$-_9"},
        {"*D1234567890123456789012345678901234", "D123456789012345678901234567890"},
    };
    for (const auto& [anonymous, drawable] : cases)
        EXPECT_EQ(DrawableBlockName(anonymous), drawable) << anonymous;
    EXPECT_TRUE(IsAnonymousBlockName("*D1"));
    EXPECT_FALSE(IsAnonymousBlockName("D1"));
    EXPECT_FALSE(IsAnonymousBlockName(""));
}

// ---- dimensions without their picture block ----

struct Pt {
    double x, y;
};

Pt OntoLine(Pt p, Pt on, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double t = (p.x - on.x) * ux + (p.y - on.y) * uy;
    return {on.x + t * ux, on.y + t * uy};
}

// One DIMENSION record without a group 2, from its groups (code, value).
std::string DimensionRecord(const std::vector<std::pair<int, std::string>>& groups) {
    std::string out = "0\nDIMENSION\n";
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

std::vector<std::pair<int, std::string>> Point(int code, Pt p) {
    return {{code, NumText(p.x)}, {code + 10, NumText(p.y)}, {code + 20, "0.0"}};
}

// A dimension of each kind, written as QCAD writes them (no picture block): the kind, the definition points
// and the text come back in the engine and in the saved file, the style the file names is the engine's.
TEST_F(DxfDimensionsTest, DimensionWithoutPictureBecomesTheEngineDimensionOfItsKind) {
    const double turn = kPi / 6, c60 = 0.5, s60 = std::sqrt(3.0) / 2, c45 = std::sqrt(0.5);
    // Rotated at 30 degrees: the dimension line through (-2, 9), the text at its middle.
    const Pt r13{0, 0}, r14{10, 4};
    const Pt rDef = OntoLine(r14, {-2, 9}, turn);
    const Pt rText = OntoLine({5, 2}, {-2, 9}, turn);
    // Aligned: the line 3 to the left of the points.
    const Pt a13{20, 0}, a14{26, 8}, aDef{26 - 2.4, 8 + 1.8}, aText{23 - 2.4, 4 + 1.8};
    std::string entities;
    auto add = [&](const char* handle, int kind, std::vector<std::pair<int, std::string>> groups) {
        groups.insert(groups.begin(), {{5, handle}, {8, "COTES"}, {70, std::to_string(kind)}});
        entities += DimensionRecord(groups);
    };
    auto join = [](std::initializer_list<std::vector<std::pair<int, std::string>>> parts) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    add("100", 32, join({Point(10, rDef), Point(11, rText), Point(13, r13), Point(14, r14),
                         {{50, "30.0"}, {1, "<> mm"}, {3, "Big"}}}));
    add("101", 33, join({Point(10, aDef), Point(11, aText), Point(13, a13), Point(14, a14), {{1, "ABC"}}}));
    add("102", 34, join({Point(13, {42, 0}), Point(14, {50, 0}), Point(15, {40 + c60, s60}),
                         Point(10, {40 + 6 * c60, 6 * s60}), Point(16, {45, 3}), Point(11, {45, 3})}));
    add("103", 37, join({Point(15, {60, 0}), Point(13, {70, 0}), Point(14, {60 + 10 * c45, 10 * c45}),
                         Point(10, {68, 3}), Point(11, {68, 3})}));
    // Radial kinds: the text beyond the point on the curve, on the line from the centre.
    add("104", 35, join({Point(15, {83, 4}), Point(10, {77, -4}), Point(11, {84.8, 6.4})}));
    add("108", 35, join({Point(15, {93, 4}), Point(10, {87, -4}), Point(11, {85.2, -6.4})}));  // text beyond 10
    add("105", 36, join({Point(10, {100, 0}), Point(15, {103, 4}), Point(11, {104.8, 6.4})}));
    add("106", 38 + 64, join({Point(10, {0, 0}), Point(13, {120, 7}), Point(14, {125, 15}), Point(11, {125, 15})}));
    add("107", 38, join({Point(10, {0, 0}), Point(13, {130, 9}), Point(14, {140, 12}), Point(11, {140, 12})}));
    const std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n"
                             "0\nSTYLE\n5\n40\n2\nNarrow\n70\n0\n40\n0.0\n41\n0.8\n3\ntxt\n0\nENDTAB\n"
                             "0\nTABLE\n2\nDIMSTYLE\n70\n1\n"
                             "0\nDIMSTYLE\n105\n30\n2\nBig\n70\n0\n140\n5.0\n41\n4.0\n340\n40\n"
                             "0\nENDTAB\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    const fs::path source = TempDir() / "no_pictures.dxf";
    WriteBytes(source, file);
    ASSERT_TRUE(Open(source));

    struct Expected {
        const char* handle;
        int type;
        double measure;  // a length, or an angle in degrees
        const char* text;
    };
    const Expected expected[] = {
        {"100", VZ_ENT_DIMLIN, 10 * std::cos(turn) + 4 * std::sin(turn), "<> mm"},
        {"101", VZ_ENT_DIMALI, 10, "ABC"},
        {"102", VZ_ENT_DIMANG, 60, ""},
        {"103", VZ_ENT_DIMANG, 45, ""},
        {"104", VZ_ENT_DIMDIA, 10, ""},
        {"108", VZ_ENT_DIMDIA, 10, ""},
        {"105", VZ_ENT_DIMRAD, 5, ""},
        {"106", VZ_ENT_DIMORD, 120, ""},
        {"107", VZ_ENT_DIMORD, 9, ""},
    };
    std::map<std::string, HANDLE> byId = EntitiesById(drawing);
    ASSERT_EQ(byId.size(), 9u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.handle);
        HANDLE dim = byId[e.handle];
        ASSERT_NE(dim, nullptr);
        ASSERT_EQ(vzPropGetInt(dim, VZ_PROP_ENT_TYPE), e.type);
        const double scale = e.type == VZ_ENT_DIMANG ? 180 / kPi : 1.0;
        EXPECT_NEAR(vzPropGetFloat(dim, VZ_PROP_DIM_MEAS) * scale, e.measure, 1e-9);
        EXPECT_EQ(Utf8Of(vzPropGetStr(dim, VZ_PROP_DIM_TEXT)), e.text);
        EXPECT_EQ(Utf8Of(vzPropGetStr(vzPropGetHandle(dim, VZ_PROP_ENT_LAYER), VZ_PROP_TREC_NAME)), "COTES");
    }
    // The points as the engine holds them.
    HANDLE rotated = byId["100"], aligned = byId["101"], ordinate = byId["106"];
    EXPECT_EQ(vzPropGetFloat(rotated, VZ_PROP_DIMLIN_DP2X), 10.0);
    EXPECT_EQ(vzPropGetFloat(rotated, VZ_PROP_DIMLIN_DP2Y), 4.0);
    EXPECT_NEAR(vzPropGetFloat(rotated, VZ_PROP_DIMLIN_ANGLE), turn, 1e-12);
    EXPECT_NEAR(vzPropGetFloat(rotated, VZ_PROP_DIMLIN_TPX), rText.x, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(rotated, VZ_PROP_DIMLIN_TPY), rText.y, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(aligned, VZ_PROP_DIMALI_TPX), aText.x, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(aligned, VZ_PROP_DIMALI_TPY), aText.y, 1e-9);
    EXPECT_TRUE(vzPropGetBool(ordinate, VZ_PROP_DIMORD_XDATUM));
    EXPECT_FALSE(vzPropGetBool(byId["107"], VZ_PROP_DIMORD_XDATUM));
    EXPECT_EQ(vzPropGetFloat(ordinate, VZ_PROP_DIMORD_TPX), 125.0);
    EXPECT_EQ(vzPropGetFloat(ordinate, VZ_PROP_DIMORD_TPY), 15.0);
    // The file's dimension style, under its handle, with its text height.
    HANDLE big = vzPropGetHandle(rotated, VZ_PROP_DIM_DIMSTYLE);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(Utf8Of(vzPropGetStr(big, VZ_PROP_TREC_NAME)), "Big");
    EXPECT_EQ(Utf8Of(vzPropGetStr(big, VZ_PROP_TREC_ID)), "30");
    EXPECT_EQ(vzPropGetFloat(big, VZ_PROP_DIMSTYLE_TH), 5.0);
    EXPECT_EQ(vzPropGetFloat(big, VZ_PROP_DIMSTYLE_ARRSIZE), 4.0);
    HANDLE narrow = vzPropGetHandle(big, VZ_PROP_DIMSTYLE_TSTYLE);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(Utf8Of(vzPropGetStr(narrow, VZ_PROP_TREC_NAME)), "Narrow");
    EXPECT_NE(vzPropGetHandle(aligned, VZ_PROP_DIM_DIMSTYLE), big);

    // Saved and read back: the kinds a release 10 file knows come back as dimensions with their points,
    // text and measurement; an ordinate dimension (later than release 10) as the INSERT of what it draws.
    SaveAndRead("no_pictures_saved.dxf");  // ezdxf reads it and its audit finds nothing
    const std::vector<Row> rows = DimRows(TempDir() / "no_pictures_saved.dxf");
    std::map<std::string, Row> saved = RowsByKey(rows, "DIM");
    const std::map<std::string, Row> references = RowsByKey(rows, "INSERT");
    auto point = [](const Row& r, int field) { return Pt{Num(r[field]), Num(r[field + 1])}; };
    auto expectPoint = [](Pt got, Pt want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    };
    const std::map<std::string, std::string> kinds = {{"100", "0"}, {"101", "1"}, {"102", "2"}, {"103", "2"},
                                                      {"104", "3"}, {"108", "3"}, {"105", "4"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.handle);
        if (e.type == VZ_ENT_DIMORD) {
            EXPECT_TRUE(references.count(e.handle));
            continue;
        }
        ASSERT_TRUE(saved.count(e.handle));
        const Row& r = saved[e.handle];
        EXPECT_EQ(std::to_string(std::stoi(r[kDimKind]) & 15), kinds.at(e.handle));
        EXPECT_EQ(r[kDimText], *e.text ? e.text : "-");
        ASSERT_NE(r[kDimMeasure], "-");
        EXPECT_NEAR(Num(r[kDimMeasure]), e.measure, 1e-7);
    }
    expectPoint(point(saved["100"], kP13), r13, "rotated 13");
    expectPoint(point(saved["100"], kP14), r14, "rotated 14");
    expectPoint(point(saved["100"], kP10), rDef, "rotated 10");
    expectPoint(point(saved["100"], kP11), rText, "rotated 11");
    expectPoint(point(saved["101"], kP13), a13, "aligned 13");
    expectPoint(point(saved["101"], kP14), a14, "aligned 14");
    expectPoint(point(saved["101"], kP10), aDef, "aligned 10");
    expectPoint(point(saved["104"], kP15), {83, 4}, "diameter 15");
    expectPoint(point(saved["104"], kP10), {77, -4}, "diameter 10");
    // A diameter's text beyond its far end: the same diameter, whose end on the text's side is its point on
    // the curve now; the text where it was.
    expectPoint(point(saved["108"], kP15), {87, -4}, "diameter, text beyond, 15");
    expectPoint(point(saved["108"], kP10), {93, 4}, "diameter, text beyond, 10");
    expectPoint(point(saved["108"], kP11), {85.2, -6.4}, "diameter, text beyond, 11");
    expectPoint(point(saved["105"], kP10), {100, 0}, "radius 10");
    expectPoint(point(saved["105"], kP15), {103, 4}, "radius 15");
    // The angle's legs, whichever order and direction the file gives them in.
    auto legs = [&](const Row& r) {
        std::set<std::pair<double, double>> ends;
        for (int field : {kP13, kP14, kP15, kP10})
            ends.emplace(std::round(Num(r[field]) * 1e6) / 1e6, std::round(Num(r[field + 1]) * 1e6) / 1e6);
        return ends;
    };
    const std::set<std::pair<double, double>> twoLines = {
        {42, 0}, {50, 0}, {std::round((40 + c60) * 1e6) / 1e6, std::round(s60 * 1e6) / 1e6},
        {std::round((40 + 6 * c60) * 1e6) / 1e6, std::round(6 * s60 * 1e6) / 1e6}};
    EXPECT_EQ(legs(saved["102"]), twoLines);
}

// QCAD writes its dimensions without picture blocks (6 in the flange drawing), and a release 13 file lacks
// the blocks of its 7: each arrives as the engine's dimension of its kind with the file's points, and is
// saved as a dimension that ezdxf measures as it measures the original.
TEST_F(DxfDimensionsTest, DimensionsOfRealFilesWithoutPicturesArriveAndSaveAsDimensions) {
    struct File {
        const char* name;
        size_t dimensions;
    };
    for (const File& f : {File{"qcad_flange.dxf", 6}, File{"r13_dos850.dxf", 7}}) {
        SCOPED_TRACE(f.name);
        const fs::path source = kRealFiles / f.name;
        const std::vector<Row> before = DimRows(source);
        ASSERT_FALSE(before.empty()) << "ezdxf could not read " << source;
        ASSERT_TRUE(Open(source));
        std::map<std::string, HANDLE> byId = EntitiesById(drawing);
        const fs::path saved = Save((std::string(f.name) + ".saved.dxf").c_str());
        ASSERT_EQ(this->saved, 1);
        const std::map<std::string, Row> after = RowsByKey(DimRows(saved), "DIM");
        for (const Row& dim : RowsOf(before, "DIM")) {
            const std::string& h = dim[kDimHandle];
            SCOPED_TRACE(h);
            ASSERT_TRUE(byId.count(h)) << "dimension " << h << " did not arrive";
            const int kind = std::stoi(dim[kDimKind]) & 15;
            static const std::map<int, int> engineType = {{0, VZ_ENT_DIMLIN}, {1, VZ_ENT_DIMALI},
                                                          {2, VZ_ENT_DIMANG}, {3, VZ_ENT_DIMDIA},
                                                          {4, VZ_ENT_DIMRAD}, {5, VZ_ENT_DIMANG},
                                                          {6, VZ_ENT_DIMORD}};
            EXPECT_EQ(vzPropGetInt(byId[h], VZ_PROP_ENT_TYPE), engineType.at(kind));
            const auto it = after.find(h);
            ASSERT_NE(it, after.end()) << "not saved as a dimension";
            const Row& back = it->second;
            EXPECT_EQ(std::stoi(back[kDimKind]) & 15, kind == 5 ? 2 : kind);
            const std::vector<int> fields = kind <= 1 ? std::vector<int>{kP13, kP14}
                                            : kind == 3 || kind == 4 ? std::vector<int>{kP15}
                                                                     : std::vector<int>{};
            for (int field : fields) {
                EXPECT_NEAR(Num(back[field]), Num(dim[field]), 1e-7) << "field " << field;
                EXPECT_NEAR(Num(back[field + 1]), Num(dim[field + 1]), 1e-7) << "field " << field;
            }
            EXPECT_EQ(back[kDimText], dim[kDimText]);
            if (dim[kDimMeasure] != "-") {
                ASSERT_NE(back[kDimMeasure], "-");
                EXPECT_NEAR(Num(back[kDimMeasure]), Num(dim[kDimMeasure]),
                            1e-6 * std::max(1.0, std::fabs(Num(dim[kDimMeasure]))));
            }
        }
        EXPECT_EQ(RowsOf(before, "DIM").size(), f.dimensions);
    }
}

}  // namespace dxf_dimensions_test
