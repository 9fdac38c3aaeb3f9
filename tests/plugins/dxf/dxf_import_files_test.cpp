// DXF files written by ezdxf, an independent DXF library, in every version the import reads, opened through
// the engine (which hands files of the extension to the plug-in): counts, layers, colours, linetypes,
// geometry, block structure and identities. And the round trip: a drawing saved by the DXF writer and read
// back is the same drawing.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dxf_block_files.h"
#include "dxf_fixture.h"
#include "dxf_mtext_files.h"
#include "dxf_reader.h"
#include "dxf_table_files.h"
#include "support/cpu_time.h"
#include "test_paths.h"

namespace dxf_import_files_test {

using namespace dxf_test;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// Equal to 1e-9 relative (absolute near zero).
void ExpectClose(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Names match without regard to case (the writer writes them in upper case, as DXF release 10 does).
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

class DxfImportFilesTest : public DxfTest {
protected:
    std::vector<HANDLE> Entities(HANDLE block) {
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e))
            out.push_back(e);
        return out;
    }
    static double F(HANDLE h, int id) { return vzPropGetFloat(h, id); }
    static int I(HANDLE h, int id) { return vzPropGetInt(h, id); }
    static std::string Type(HANDLE e) { return std::to_string(I(e, VZ_PROP_ENT_TYPE)); }
    static std::string LayerName(HANDLE e) { return Narrow(vzPropGetStr(vzPropGetHandle(e, VZ_PROP_ENT_LAYER), VZ_PROP_TREC_NAME)); }

    // Writes the sample drawing with ezdxf in `version`; the path, empty when ezdxf failed.
    fs::path MakeSample(const std::string& version) {
        const fs::path path = TempDir() / ("sample_" + version + ".dxf");
        const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + kVzTestSourceDir +
                                    "/tests/plugins/dxf/dxf_make_sample.py' " + version + " '" + path.string() + "'";
        return std::system(command.c_str()) == 0 ? path : fs::path();
    }
};

TEST_F(DxfImportFilesTest, EzdxfSamplesOfEveryVersion) {
    for (const std::string version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013"}) {
        SCOPED_TRACE(version);
        const fs::path path = MakeSample(version);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(vzDrwLoad(drawing, U16(path).c_str(), nullptr), 1);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        const std::vector<HANDLE> all = Entities(model);
        if (all.empty())
            GTEST_FAIL() << "this build's reader parses no sections";

        // What ezdxf reads of the same file: the entities of the model space in order, with their handles.
        const std::vector<Row> rows = ReadWithEzdxf(path);
        const std::vector<Row> expected = RowsOf(rows, "ENT", "*MODEL");
        ASSERT_EQ(all.size(), expected.size());
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(Narrow(vzPropGetStr(all[i], VZ_PROP_ENT_ID)), expected[i][kHandle]) << expected[i][kType];

        // Layers, their colours and linetypes.
        HANDLE walls = vzDrwGetObjectByName(drawing, 1, u"Walls");
        HANDLE doors = vzDrwGetObjectByName(drawing, 1, u"Doors");
        HANDLE hidden = vzDrwGetObjectByName(drawing, 1, u"Hidden");
        ASSERT_TRUE(walls && doors && hidden);
        EXPECT_EQ(I(walls, VZ_PROP_LAYER_COLORI), 1);
        EXPECT_EQ(I(doors, VZ_PROP_LAYER_COLORI), 3);
        EXPECT_FALSE(vzPropGetBool(hidden, VZ_PROP_LAYER_VISIBLE));
        EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_VISIBLE));
        EXPECT_EQ(Narrow(vzPropGetStr(vzPropGetHandle(walls, VZ_PROP_LAYER_LINETYPE), VZ_PROP_TREC_NAME)), "DASHED2");

        // The block and its reference.
        HANDLE door = vzDrwGetObjectByName(drawing, 10, u"DOOR");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(F(door, VZ_PROP_BLOCK_XBASE), 0.5);
        EXPECT_EQ(F(door, VZ_PROP_BLOCK_YBASE), 0.25);
        const std::vector<HANDLE> inDoor = Entities(door);
        ASSERT_EQ(inDoor.size(), 3u);
        EXPECT_EQ(I(inDoor[0], VZ_PROP_ENT_TYPE), VZ_ENT_LINE);
        EXPECT_EQ(LayerName(inDoor[0]), "Doors");
        EXPECT_EQ(I(inDoor[1], VZ_PROP_ENT_TYPE), VZ_ENT_ARC);
        EXPECT_EQ(I(inDoor[2], VZ_PROP_ENT_TYPE), VZ_ENT_ATTDEF);

        size_t n = 0;
        HANDLE ref = all[n++];
        ASSERT_EQ(I(ref, VZ_PROP_ENT_TYPE), VZ_ENT_BLOCKREF);
        EXPECT_EQ(vzPropGetHandle(ref, VZ_PROP_BLKREF_NAME), door);
        ExpectClose(F(ref, VZ_PROP_BLKREF_POSX), 10, "insert x");
        ExpectClose(F(ref, VZ_PROP_BLKREF_POSY), 20, "insert y");
        ExpectClose(F(ref, VZ_PROP_BLKREF_SCX), 2, "insert scale");
        ExpectClose(F(ref, VZ_PROP_BLKREF_ROTATION), 30 * kRad, "insert rotation");
        EXPECT_EQ(Text(vzBlkRefGetAttVal(ref, u"NUMBER")), u"D-17");

        HANDLE line = all[n++];
        ASSERT_EQ(I(line, VZ_PROP_ENT_TYPE), VZ_ENT_LINE);
        EXPECT_EQ(LayerName(line), "Walls");
        ExpectClose(F(line, VZ_PROP_LINE_XSTA), 1.25, "line");
        ExpectClose(F(line, VZ_PROP_LINE_YEND), -4.5, "line");

        HANDLE circle = all[n++];
        ASSERT_EQ(I(circle, VZ_PROP_ENT_TYPE), VZ_ENT_CIRCLE);
        EXPECT_EQ(I(circle, VZ_PROP_ENT_COLORI), 4);
        ExpectClose(F(circle, VZ_PROP_CIRCLE_RADIUS), 2.5, "circle");

        HANDLE arc = all[n++];
        ASSERT_EQ(I(arc, VZ_PROP_ENT_TYPE), VZ_ENT_ARC);
        ExpectClose(F(arc, VZ_PROP_ARC_ANGSTA), 30 * kRad, "arc start");
        ExpectClose(F(arc, VZ_PROP_ARC_ANGARC), 90 * kRad, "arc sweep");

        HANDLE point = all[n++];
        ASSERT_EQ(I(point, VZ_PROP_ENT_TYPE), VZ_ENT_POINT);
        ExpectClose(F(point, VZ_PROP_ENT_Z), 0.5, "point z");

        HANDLE text = all[n++];
        ASSERT_EQ(I(text, VZ_PROP_ENT_TYPE), VZ_ENT_TEXT);
        EXPECT_EQ(Text(vzPropGetStr(text, VZ_PROP_TEXT_TEXT)), u"Hello");
        ExpectClose(F(text, VZ_PROP_TEXT_HEIGHT), 0.75, "text height");
        ExpectClose(F(text, VZ_PROP_TEXT_ROTATION), 15 * kRad, "text rotation");

        HANDLE outline = all[n++];
        ASSERT_EQ(I(outline, VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
        EXPECT_TRUE(vzPropGetBool(outline, VZ_PROP_PLINE_CLOSED));
        HANDLE v0 = vzPlineGetFirstVer(outline);
        ASSERT_NE(v0, nullptr);
        ExpectClose(F(v0, VZ_PROP_VER_BULGE), 0.5, "bulge");
        EXPECT_EQ(I(outline, VZ_PROP_PLINE_NVERS), 3);

        HANDLE space = all[n++];
        ASSERT_EQ(I(space, VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
        double z = 1.0;
        for (HANDLE v = vzPlineGetFirstVer(space); v; v = vzPlineGetNextVer(space, v), z += 1.0)
            ExpectClose(F(v, VZ_PROP_VER_Z), z, "3D vertex z");

        HANDLE solid = all[n++];
        ASSERT_EQ(I(solid, VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
        EXPECT_EQ(I(solid, VZ_PROP_PLINE_NVERS), 3);
        EXPECT_TRUE(vzPropGetBool(solid, VZ_PROP_ENT_FILLED));

        // The outline of the TRACE as ezdxf draws it.
        HANDLE trace = all[n++];
        ASSERT_EQ(I(trace, VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        int corner = 0;
        for (HANDLE v = vzPlineGetFirstVer(trace); v && corner < 4; v = vzPlineGetNextVer(trace, v), ++corner) {
            ExpectClose(F(v, VZ_PROP_VER_X), corners[corner][0], "trace x");
            ExpectClose(F(v, VZ_PROP_VER_Y), corners[corner][1], "trace y");
        }
        EXPECT_EQ(corner, 4);
        if (version == "R12")
            continue;

        HANDLE ellipse = all[n++];
        ASSERT_EQ(I(ellipse, VZ_PROP_ENT_TYPE), VZ_ENT_ELLIPSE);
        ExpectClose(F(ellipse, VZ_PROP_ELL_R1), 4, "ellipse a");
        ExpectClose(F(ellipse, VZ_PROP_ELL_R2), 2, "ellipse b");
        ExpectClose(F(ellipse, VZ_PROP_ELL_ANGARC), kPi, "ellipse sweep");

        EXPECT_EQ(I(all[n++], VZ_PROP_ENT_TYPE), VZ_ENT_MTEXT);
        EXPECT_EQ(I(all[n++], VZ_PROP_ENT_TYPE), VZ_ENT_XLINE);
        EXPECT_EQ(I(all[n++], VZ_PROP_ENT_TYPE), VZ_ENT_XLINE);
        EXPECT_EQ(I(all[n++], VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);

        HANDLE hatch = all[n++];
        ASSERT_EQ(I(hatch, VZ_PROP_ENT_TYPE), VZ_ENT_HATCH);
        ExpectClose(F(hatch, VZ_PROP_HATCH_ANGLE), kPi / 4, "hatch angle");
        ExpectClose(F(hatch, VZ_PROP_HATCH_SCALE), 2, "hatch scale");
        EXPECT_EQ(I(hatch, VZ_PROP_ENT_COLORI), 2);

        // The dimension is a reference of its picture block, which holds the drawn lines and texts.
        HANDLE dimension = all[n++];
        ASSERT_EQ(I(dimension, VZ_PROP_ENT_TYPE), VZ_ENT_BLOCKREF);
        HANDLE picture = vzPropGetHandle(dimension, VZ_PROP_BLKREF_NAME);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(Entities(picture).size(), 3u);
        EXPECT_EQ(F(dimension, VZ_PROP_BLKREF_POSX), 0.0);
    }
}

TEST_F(DxfImportFilesTest, ADrawingSavedAsDxfReadsBackEqual) {
    HANDLE layer = vzDrwAddLayer(drawing, u"Plan", u"5", nullptr, 0);
    ASSERT_NE(layer, nullptr);
    HANDLE line = vzBlockAddLine(model, 1.5, 2.25, -3.125, 4.0);
    vzPropPutHandle(line, VZ_PROP_ENT_LAYER, layer);
    vzBlockAddCircle(model, 3, 4, 1.75, 0);
    vzBlockAddArc(model, -1, -2, 2.5, 0.5, 1.25);
    vzBlockAddPoint(model, 7, 8);
    HANDLE block = vzDrwAddBlock(drawing, u"MARK", 0, 0);
    vzBlockAddLine(block, 0, 0, 1, 1);
    vzBlockAddBlockRef(model, block, 5, 6, 1.0, 0.25);
    HANDLE pline = vzBlockAddPolyline(model, 0, 1, 0);
    vzPlineAddVer2(pline, nullptr, 0, 0, 0.5, 0, 0);
    vzPlineAddVer2(pline, nullptr, 4, 0, 0, 0, 0);
    vzPlineAddVer2(pline, nullptr, 4, 3, 0, 0, 0);
    vzPlineEnd(pline);
    HANDLE text = vzBlockAddText2(model, u"Room 4", 2, 3, 0, 0.5, 1.0, 0.25, 0.0);
    vzPropPutInt(text, VZ_PROP_ENT_COLORI, 3);
    struct Seen {
        int type;
        std::string layer;
        double a, b;
        int color;
    };
    auto describe = [](HANDLE e) {
        const int type = I(e, VZ_PROP_ENT_TYPE);
        Seen seen{type, LayerName(e), 0, 0, I(e, VZ_PROP_ENT_COLORI)};
        switch (type) {
        case VZ_ENT_LINE: seen.a = F(e, VZ_PROP_LINE_XSTA), seen.b = F(e, VZ_PROP_LINE_YEND); break;
        case VZ_ENT_CIRCLE: seen.a = F(e, VZ_PROP_CIRCLE_XCEN), seen.b = F(e, VZ_PROP_CIRCLE_RADIUS); break;
        case VZ_ENT_ARC: seen.a = F(e, VZ_PROP_ARC_ANGSTA), seen.b = F(e, VZ_PROP_ARC_ANGARC); break;
        case VZ_ENT_POINT: seen.a = F(e, VZ_PROP_POINT_POSX), seen.b = F(e, VZ_PROP_POINT_POSY); break;
        case VZ_ENT_BLOCKREF: seen.a = F(e, VZ_PROP_BLKREF_POSX), seen.b = F(e, VZ_PROP_BLKREF_ROTATION); break;
        case VZ_ENT_POLYLINE:
            seen.a = F(vzPlineGetFirstVer(e), VZ_PROP_VER_BULGE), seen.b = F(e, VZ_PROP_PLINE_LENGTH);
            break;
        case VZ_ENT_TEXT: seen.a = F(e, VZ_PROP_TEXT_HEIGHT), seen.b = F(e, VZ_PROP_TEXT_ROTATION); break;
        default: break;
        }
        return seen;
    };
    std::vector<Seen> before;
    std::vector<std::string> ids;
    for (HANDLE e : Entities(model)) {
        before.push_back(describe(e));
        ids.push_back(Narrow(vzPropGetStr(e, VZ_PROP_ENT_ID)));
    }
    const fs::path path = Save("round.dxf");
    ASSERT_EQ(saved, 1);

    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(other, U16(path).c_str(), nullptr), 1);
    HANDLE otherModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    const std::vector<HANDLE> after = Entities(otherModel);
    if (after.empty()) {
        vzDeleteDrawing(other);
        GTEST_FAIL() << "this build's reader parses no sections";
    }
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const Seen s = describe(after[i]);
        EXPECT_EQ(s.type, before[i].type) << i;
        EXPECT_EQ(s.color, before[i].color) << i;
        EXPECT_TRUE(SameName(s.layer, before[i].layer)) << i << ": " << s.layer << " " << before[i].layer;
        ExpectClose(s.a, before[i].a, "first value of entity " + std::to_string(i));
        ExpectClose(s.b, before[i].b, "second value of entity " + std::to_string(i));
        EXPECT_EQ(Narrow(vzPropGetStr(after[i], VZ_PROP_ENT_ID)), ids[i]) << "the handle is the id";
    }
    vzDeleteDrawing(other);
}

// ---- files of many blocks ----

using dxf_block_files::BlockNaming;
using dxf_block_files::BlockNesting;
using dxf_block_files::BlocksText;

struct BlockFileKind {
    BlockNesting nesting;
    BlockNaming naming;
    const char* what;
};
constexpr BlockFileKind kBlockFileKinds[] = {
    {BlockNesting::Flat, BlockNaming::ByName, "flat, release 12"},
    {BlockNesting::Nested, BlockNaming::ByName, "nested, release 12"},
    {BlockNesting::Flat, BlockNaming::ByHandle, "flat, release 2000"},
    {BlockNesting::Nested, BlockNaming::ByHandle, "nested, release 2000"},
};

// Every block comes in with its line, every reference with its block, whether the model space places each
// block or each block places the one before it.
TEST_F(DxfImportFilesTest, ManyBlocksComeInWhole) {
    constexpr int kCount = 400;
    for (const BlockFileKind& kind : kBlockFileKinds) {
        SCOPED_TRACE(kind.what);
        const fs::path path = TempDir() / "blocks.dxf";
        WriteBytes(path, BlocksText(kCount, kind.nesting, kind.naming));
        ASSERT_EQ(vzDrwLoad(drawing, U16(path).c_str(), nullptr), 1);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        const bool nested = kind.nesting == BlockNesting::Nested;
        const std::vector<HANDLE> placed = Entities(model);
        ASSERT_EQ(placed.size(), nested ? 1u : static_cast<size_t>(kCount));
        for (int i = 0; i < kCount; ++i) {
            const std::string name = "B" + std::to_string(i);
            HANDLE block = vzDrwGetObjectByName(drawing, 10, U16(name).c_str());
            ASSERT_NE(block, nullptr) << name;
            const std::vector<HANDLE> inside = Entities(block);
            ASSERT_EQ(inside.size(), nested && i > 0 ? 3u : 2u) << name;
            EXPECT_EQ(I(inside[0], VZ_PROP_ENT_TYPE), VZ_ENT_LINE) << name;
            EXPECT_EQ(F(inside[0], VZ_PROP_LINE_YEND), i % 1000) << name;
            EXPECT_EQ(I(inside[1], VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE) << name;
            EXPECT_EQ(I(inside[1], VZ_PROP_PLINE_NVERS), 2) << name;
            // The reference that places this block: in the block after it, or in the model space.
            HANDLE ref = nested ? (i + 1 < kCount ? Entities(vzDrwGetObjectByName(drawing, 10,
                                                                                  U16("B" + std::to_string(i + 1)).c_str()))[2]
                                                  : placed[0])
                                : placed[static_cast<size_t>(i)];
            EXPECT_EQ(vzPropGetHandle(ref, VZ_PROP_BLKREF_NAME), block) << name;
        }
    }
}

// The import's cost grows with the number of blocks, not with its square: a file of 8 times the blocks
// takes well under 30 times the processor time (the best of a few runs made side by side; a quadratic import takes 64
// times as long). The reader is also timed alone, where a look-up through all blocks per group would stand
// out most.
TEST_F(DxfImportFilesTest, ManyBlocksLoadInLinearTime) {
    constexpr int kSmall = 1500;
    constexpr int kLarge = 8 * kSmall;
    for (const BlockFileKind& kind : kBlockFileKinds) {
        SCOPED_TRACE(kind.what);
        const std::string texts[2] = {BlocksText(kSmall, kind.nesting, kind.naming),
                                      BlocksText(kLarge, kind.nesting, kind.naming)};
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        for (int size = 0; size < 2; ++size)
            WriteBytes(files[size], texts[size]);
        auto load = [&](int size) {
            vzDrwNew(drawing, nullptr, nullptr);
            return cpu_time::SecondsOf([&] { EXPECT_EQ(vzDrwLoad(drawing, U16(files[size]).c_str(), nullptr), 1); });
        };
        auto read = [&](int size) {
            CDxfReader reader;
            return cpu_time::SecondsOf([&] { EXPECT_TRUE(reader.LoadBytes(texts[size])); });
        };
        const cpu_time::Turns loads = cpu_time::InTurns([&] { return load(0); }, [&] { return load(1); });
        const cpu_time::Turns reads = cpu_time::InTurns([&] { return read(0); }, [&] { return read(1); });
        EXPECT_EQ(vzDrwCountObjects(drawing, 10), kLarge + 1);
        EXPECT_LT(loads.Ratio(), 30.0) << loads.small << " s for " << kSmall << " blocks, " << loads.large
                                       << " s for " << kLarge;
        EXPECT_LT(reads.Ratio(), 30.0) << "reader alone: " << reads.small << " s for " << kSmall << " blocks, "
                                       << reads.large << " s for " << kLarge;
    }
}

// A file of many dimension styles opens in a time that grows with the file: four times the records (layers
// and dimension styles alike) take less than eight times the processor time, by the best of a few runs made
// side by side, each into an emptied drawing (four to five times on a quiet machine, six and a half on a loaded
// one; a look-up through every style read before takes about thirteen times as long). Every style comes in.
TEST_F(DxfImportFilesTest, ManyTableRecordsLoadInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
    WriteBytes(files[0], dxf_table_files::TablesText(kSmall));
    WriteBytes(files[1], dxf_table_files::TablesText(kLarge));
    auto load = [&](const fs::path& file) {
        vzDrwNew(drawing, nullptr, nullptr);
        return cpu_time::SecondsOf([&] { EXPECT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1); });
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); }, 5);
    // The engine's own Standard style beside the file's.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_DIMSTYLE), kLarge + 1);
    HANDLE last = vzDrwGetObjectByName(drawing, VZ_TABLE_DIMSTYLE, U16("D" + std::to_string(kLarge - 1)).c_str());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(F(last, VZ_PROP_DIMSTYLE_TH), 1 + (kLarge - 1) % 100);
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " records of each table, " << t.large << " s for "
                              << kLarge;
}

// A file of many multi-line texts, each followed by the section of an embedded object, opens in a time that
// grows with the file: four times the texts take less than eight times the processor time (about four and a
// half times on a quiet machine, six on a loaded one; a look-up through every text read before would take
// sixteen), by the best of three turns made side by side, each into an emptied
// drawing. Every text comes in where its own groups put it, not where the embedded object's do.
TEST_F(DxfImportFilesTest, ManyEmbeddedObjectsLoadInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
    WriteBytes(files[0], dxf_mtext_files::EmbeddedObjectsText(kSmall));
    WriteBytes(files[1], dxf_mtext_files::EmbeddedObjectsText(kLarge));
    auto load = [&](const fs::path& file) {
        vzDrwNew(drawing, nullptr, nullptr);
        return cpu_time::SecondsOf([&] { EXPECT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1); });
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); });
    model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    const std::vector<HANDLE> texts = Entities(model);
    ASSERT_EQ(texts.size(), static_cast<size_t>(kLarge));
    for (int i : {0, kLarge / 2 + 17, kLarge - 1}) {
        EXPECT_EQ(I(texts[i], VZ_PROP_ENT_TYPE), VZ_ENT_MTEXT) << i;
        EXPECT_EQ(F(texts[i], VZ_PROP_MTEXT_POSX), dxf_mtext_files::EmbeddedTextX(i)) << i;
        EXPECT_EQ(F(texts[i], VZ_PROP_MTEXT_POSY), dxf_mtext_files::EmbeddedTextY(i)) << i;
        EXPECT_EQ(F(texts[i], VZ_PROP_MTEXT_ROTATION), 0.0) << i;
    }
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " texts, " << t.large << " s for " << kLarge;
}

}  // namespace dxf_import_files_test
