// Importing shapefiles: files written by an independent shapefile writer (pyshp), and damaged copies of
// them made byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "database/layer.h"
#include "database/point_style.h"
#include "entities/block_ops/shapefile_import.h"
#include "db_entity_fixture.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "foundation/utf_convert.h"

namespace fs = std::filesystem;

namespace {

using XY = std::pair<double, double>;
// Turns an engine point into a std::pair, which has the equality and printing that the EXPECT_EQ
// checks rely on.
XY P(const CGePoint& p) { return XY{p.x, p.y}; }

// Writes the fixture shapefiles into the folder with pyshp.
constexpr const char* kWriterScript = R"PY(
import sys, shapefile
d = sys.argv[1]

def writer(name, kind):
    w = shapefile.Writer(d + '/' + name, shapeType=kind)
    w.field('n', 'N')
    return w

w = writer('Wells', shapefile.POINT)
for p in [(12.5, 3.25), (1.0, 2.0), (-4.5, 0.001)]:
    w.point(*p); w.record(1)
w.close()

w = writer('multi', shapefile.MULTIPOINT)
w.multipoint([(1, 1), (2, 2), (3, 3)]); w.record(1)
w.null(); w.record(2)
w.multipoint([(5, 5)]); w.record(3)
w.close()

w = writer('lines', shapefile.POLYLINE)
w.line([[(0, 0), (1, 0), (1, 0), (2, 1)], [(5, 5), (6, 6)]]); w.record(1)
w.null(); w.record(2)
w.line([[(7, 7)], [(8, 8), (9, 9), (10, 10)]]); w.record(3)
w.close()

w = writer('polys', shapefile.POLYGON)
w.poly([[(0, 0), (0, 10), (10, 10), (10, 0), (0, 0)], [(2, 2), (4, 2), (4, 4), (2, 4), (2, 2)]]); w.record(1)
w.poly([[(0, 0), (10, 0), (10, 10), (0, 0)]]); w.record(2)
w.close()

w = writer('big', shapefile.POLYGON)
ring = [(float(i), float(i % 7)) for i in range(30000)]
w.poly([ring + [ring[0]]]); w.record(1)
w.close()

w = writer('pointz', shapefile.POINTZ)
w.pointz(1, 2, 3); w.record(1)
w.close()

w = writer('linez', shapefile.POLYLINEZ)
w.linez([[(0, 0, 1), (1, 1, 2)]]); w.record(1)
w.close()
)PY";

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives the same
// empty string as an empty file, so a caller that depends on the contents has to check the size
// itself.
std::string ReadAll(const fs::path& p) {
    std::string bytes;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// Returns void because the fatal ASSERT macros need that. A failed ASSERT leaves only this
// function, and the caller carries on after the call.
void WriteAll(const fs::path& p, const std::string& bytes) {
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// Overwrites four bytes in place, lowest byte first, and never grows the string, so at + 4 must
// lie within it. The cast to unsigned gives negative values a defined bit pattern: 11 becomes 0B
// 00 00 00 and -1 becomes FF FF FF FF.
void PutLittle32(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
// The same with the highest byte first, as the file code, the file length and the record headers
// are stored. For example, -8 becomes FF FF FF F8.
void PutBig32(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
}
void PutLittleDouble(std::string& b, size_t at, double v) {
    std::memcpy(&b[at], &v, 8);  // the test machine is little-endian, as the record contents are
}
// Each byte goes through uint8_t before it is merged. Where char is signed, a byte of 0x80 or more
// would otherwise be sign-extended and set all the bits above it.
int32_t GetBig32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return static_cast<int32_t>(v);
}

// Gives each test its own folder for shapefiles, on top of the drawing and the model space (ms)
// that the base fixture provides. A test usually writes the fixtures, imports one and compares the
// returned count with what Live finds in the block.
class ShapefileImportTest : public DbEntityTest {
protected:
    // The process id and the test name keep tests that run at the same time in separate folders.
    // The folder is removed before it is created because a process id can come round again and an
    // aborted run leaves its files behind.
    void SetUp() override {
        DbEntityTest::SetUp();
        dir = fs::temp_directory_path() /
              ("vz_shp_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        DbEntityTest::TearDown();
    }

    // The pyshp fixtures in the test folder.
    void WriteFixtures() {
        const fs::path script = dir / "write.py";
        WriteAll(script, kWriterScript);
        // The interpreter path is a string macro set outside this code. The quotes around both
        // paths keep a temporary folder with spaces in its name as one shell argument each.
        const std::string cmd = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "' '" + dir.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "pyshp (python3-pyshp) must be installed";
    }

    // Imports the file into a fresh drawing's model space (the fixture's drawing is replaced).
    size_t Import(const fs::path& p, VzDbLayer* layer = nullptr) {
        return ms->LoadShapefile(FromUtf8(p.string()), layer);
    }
    // Writes the bytes under the given name and imports them from there. A repeated call with the
    // same name overwrites the previous file, which lets the byte-by-byte loops run thousands of
    // imports without filling the folder. For point files the name also decides the name of the
    // point style.
    size_t ImportBytes(const std::string& bytes, const char* name = "t.shp") {
        WriteAll(dir / name, bytes);
        return Import(dir / name);
    }
    // Replaces the whole drawing, so ms has to be fetched again, and every layer, style or entity
    // pointer taken before the call is dead. Imports add to whatever ms already holds, so tests
    // that compare all of Live start each case here.
    void FreshDrawing() {
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
    }

    // Collects the entities in block order, which the tests compare with the order of records and
    // parts in the file. Erased entities can still stand in the chain and are left out.
    std::vector<VzDbEntity*> Live() const {
        std::vector<VzDbEntity*> out;
        for (CQyObject* o = ms->FirstEntity(); o; o = o->GetNextItem())
            if (!static_cast<VzDbEntity*>(o)->IsErased())
                out.push_back(static_cast<VzDbEntity*>(o));
        return out;
    }
    // Casts without a check, so the caller must know that the entity is a polyline. Only the x and
    // y of each vertex are returned.
    static std::vector<XY> Vertices(const VzDbEntity* e) {
        std::vector<XY> out;
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            out.push_back(XY{v->x, v->y});
        return out;
    }
    size_t StyleCount() const {
        size_t n = 0;
        for (VzDbPntStyle* s = drawing->PointStyles().FirstStyle(); s; s = drawing->PointStyles().NextStyle(s))
            ++n;
        return n;
    }

    fs::path dir;
};

TEST_F(ShapefileImportTest, PointFileMakesKeyedPointsWithAStyleNamedLikeTheFile) {
    WriteFixtures();
    VzDbLayer* layer = drawing->Layers().Add(u"Wells layer", 3, nullptr, 0);
    ASSERT_NE(layer, nullptr);
    // Listening starts after the layer is added and before the import, so the count of three
    // further down belongs to the imported points.
    Listen(VZ_EVENT_ADDENTITY);

    EXPECT_EQ(Import(dir / "Wells.shp", layer), 3u);
    auto* style = drawing->PointStyles().FindStyle(u"Wells");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->mode, 32);
    EXPECT_EQ(style->size, -0.5);
    EXPECT_EQ(drawing->PointStyles().GetCurrent(), style);
    EXPECT_EQ(drawing->Layers().GetCurrent(), layer);

    const std::vector<VzDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 3u);
    // Coordinates arrive multiplied by 1000: 12.5 in the file becomes 12500 in the drawing, and
    // 0.001 becomes 1.
    const CGePoint want[] = {{12500, 3250}, {1000, 2000}, {-4500, 1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(live[i]->type, kEntTypePoint);
        const auto* pt = static_cast<const VzDbPoint*>(live[i]);
        EXPECT_EQ(pt->Position().x, want[i].x);
        EXPECT_NEAR(pt->Position().y, want[i].y, 1e-9);
        // The user key is the number of the record the entity came from, and records count from 1.
        EXPECT_EQ(pt->userKey, int32_t(i + 1));
        EXPECT_EQ(pt->GetStyle(), style);
        EXPECT_EQ(pt->GetLayer(), layer);
    }
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 3u);
    // The block extents must have grown to take in the leftmost point (-4500) and the rightmost
    // (12500). The checks are inequalities because the extents may be wider than the points.
    EXPECT_LE(ms->extents.x1, -4500.0);
    EXPECT_GE(ms->extents.x2, 12500.0);

    // A style of that name (without regard to case) is taken as it is and made current.
    FreshDrawing();
    VzDbPntStyle* own = drawing->PointStyles().AddDefault(u"WELLS", 0, 2.0);
    ASSERT_NE(own, nullptr);
    // Makes another style current first, so that finding the WELLS style current afterwards can
    // only be the work of the import.
    drawing->PointStyles().SetCurrent(drawing->PointStyles().FirstStyle());
    const size_t styles = StyleCount();
    EXPECT_EQ(Import(dir / "Wells.shp"), 3u);
    EXPECT_EQ(StyleCount(), styles);
    EXPECT_EQ(drawing->PointStyles().GetCurrent(), own);
    EXPECT_EQ(own->mode, 0);
    EXPECT_EQ(static_cast<VzDbPoint*>(Live()[0])->GetStyle(), own);
}

TEST_F(ShapefileImportTest, MultiPointsCountEachPointAndNullRecordsAreSkipped) {
    WriteFixtures();
    EXPECT_EQ(Import(dir / "multi.shp"), 4u);
    const std::vector<VzDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 4u);
    // The three points of record 1 share its key. Record 2 is a null shape that yields nothing but
    // still uses up its number, so the last point has key 3, not 2.
    const int32_t keys[] = {1, 1, 1, 3};
    const double xs[] = {1000, 2000, 3000, 5000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(live[i]->userKey, keys[i]);
        EXPECT_EQ(static_cast<const VzDbPoint*>(live[i])->Position().x, xs[i]);
    }
    EXPECT_NE(drawing->PointStyles().FindStyle(u"multi"), nullptr);
}

TEST_F(ShapefileImportTest, LinesAndPolygonsBecomePolylinesPartByPart) {
    WriteFixtures();
    // Counted once in the fixture's drawing but compared with a fresh drawing per case, so both
    // must start out with the same number of styles.
    const size_t styles = StyleCount();
    // One expected polyline. The vertices are in drawing units, 1000 times the file's coordinates,
    // and the key repeats when several parts come from one record.
    struct Want {
        int32_t key;
        bool closed;
        std::vector<XY> vertices;
    };
    struct Case {
        const char* file;
        std::vector<Want> want;
    };
    const Case cases[] = {
        // A repeated point gives one vertex; a part of one point is skipped.
        {"lines.shp",
         {{1, false, {{0, 0}, {1000, 0}, {2000, 1000}}},
          {1, false, {{5000, 5000}, {6000, 6000}}},
          {3, false, {{8000, 8000}, {9000, 9000}, {10000, 10000}}}}},
        // Each ring is closed and loses its closing repeat, holes included.
        {"polys.shp",
         {{1, true, {{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}}},
          {1, true, {{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}}},
          {2, true, {{0, 0}, {10000, 0}, {10000, 10000}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FreshDrawing();
        EXPECT_EQ(Import(dir / c.file), c.want.size());
        const std::vector<VzDbEntity*> live = Live();
        ASSERT_EQ(live.size(), c.want.size());
        for (size_t i = 0; i < live.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(live[i]->type, kEntTypePolyline);
            const auto* pl = static_cast<const VzDbPolyline*>(live[i]);
            EXPECT_EQ(pl->userKey, c.want[i].key);
            EXPECT_EQ(pl->IsClosed(), c.want[i].closed);
            EXPECT_EQ(Vertices(pl), c.want[i].vertices);
            // The polyline must be fully entered in the block, with no add still outstanding.
            EXPECT_FALSE(pl->IsPendingAdd());
            EXPECT_FALSE(pl->IsChanged());  // recomputed
        }
        EXPECT_EQ(StyleCount(), styles);  // no point style for line and polygon files
    }
}

TEST_F(ShapefileImportTest, LongRingBecomesAChainClosedOnItsFirstPoint) {
    WriteFixtures();
    EXPECT_EQ(Import(dir / "big.shp"), 2u);
    const std::vector<VzDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    const std::vector<XY> a = Vertices(live[0]);
    const std::vector<XY> b = Vertices(live[1]);
    // The ring has 30001 points, or 30000 without the closing repeat, and is split in two. The
    // first polyline takes points 0 to 14999. The second repeats point 14999 to join on, takes
    // points 15000 to 29999 and ends on point 0, which makes 1 + 15000 + 1 = 15002 vertices.
    ASSERT_EQ(a.size(), 15000u);
    ASSERT_EQ(b.size(), 15002u);
    // Neither half may carry the closed flag, which would draw a line from its own end back to its
    // own start. The ring closes through the shared end points checked below.
    EXPECT_FALSE(static_cast<VzDbPolyline*>(live[0])->IsClosed());
    EXPECT_FALSE(static_cast<VzDbPolyline*>(live[1])->IsClosed());
    EXPECT_EQ(a.front(), (XY{0, 0}));
    EXPECT_EQ(a.back(), (XY{14999000, (14999 % 7) * 1000.0}));
    EXPECT_EQ(b.front(), a.back());
    EXPECT_EQ(b[1], (XY{15000000, (15000 % 7) * 1000.0}));
    EXPECT_EQ(b[15000], (XY{29999000, (29999 % 7) * 1000.0}));
    EXPECT_EQ(b.back(), a.front());
    // Both halves come from the same record, so the second one keeps key 1 as well.
    EXPECT_EQ(live[1]->userKey, 1);
}

TEST_F(ShapefileImportTest, ZVariantsAreSkipped) {
    WriteFixtures();
    const size_t styles = StyleCount();
    EXPECT_EQ(Import(dir / "linez.shp"), 0u);
    EXPECT_EQ(StyleCount(), styles);
    // A point Z file still counts as a point file for its style, but its records are not imported.
    EXPECT_EQ(Import(dir / "pointz.shp"), 0u);
    EXPECT_EQ(StyleCount(), styles + 1);
    EXPECT_TRUE(Live().empty());
}

TEST_F(ShapefileImportTest, UndoTakesTheWholeImportAway) {
    WriteFixtures();
    // Both imports go into one undo group, so the single Undo below has to take back polylines and
    // points together.
    drawing->undo.BeginGroup();
    ASSERT_EQ(Import(dir / "polys.shp"), 3u);
    ASSERT_EQ(Import(dir / "Wells.shp"), 3u);
    drawing->undo.EndGroup();
    // Three polylines and three points leave one undo record each. Vertices leave none of their
    // own, since they go in as part of a new polyline.
    EXPECT_EQ(CountUndo(kUndoAddEntity), 6u);
    EXPECT_EQ(CountUndo(kUndoPlineVer), 0u);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_TRUE(Live().empty());
}

TEST_F(ShapefileImportTest, FileCutShortKeepsTheRecordsCompleteBeforeTheCut) {
    WriteFixtures();
    for (const char* name : {"lines", "polys", "multi"}) {
        SCOPED_TRACE(name);
        const std::string full = ReadAll(dir / (std::string(name) + ".shp"));
        const std::string index = ReadAll(dir / (std::string(name) + ".shx"));
        ASSERT_GT(full.size(), 100u);
        // Where each record ends, from the writer's own index file, and the keys the full import gives.
        std::vector<size_t> recordEnds;
        // The index has a 100-byte header and then 8 bytes per record: offset and content length,
        // both big-endian and in 16-bit words. The length leaves out the record's own header of 4
        // words. The first record of lines.shp has offset 50 and length 74, so it ends at (50 + 4
        // + 74) * 2 = byte 256.
        for (size_t at = 100; at + 8 <= index.size(); at += 8)
            recordEnds.push_back(size_t(GetBig32(index, at) + 4 + GetBig32(index, at + 4)) * 2);
        // Checks the conversion above against the real file: the last record must end exactly
        // where the file does.
        ASSERT_EQ(recordEnds.back(), full.size());
        FreshDrawing();
        ASSERT_GT(ImportBytes(full), 0u);
        std::vector<int32_t> allKeys;
        for (VzDbEntity* e : Live())
            allKeys.push_back(e->userKey);

        // Tries every possible length, from an empty file to one that lacks only its last byte.
        // The last record is therefore never complete here.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            SCOPED_TRACE(cut);
            FreshDrawing();
            const size_t styles = StyleCount();
            const size_t got = ImportBytes(full.substr(0, cut));
            int32_t complete = 0;  // records (numbered from 1) that end before the cut
            // A record that ends exactly at the cut counts as complete. With lines.shp cut at 300,
            // record 1 (ending at 256) and the null record 2 (ending at 268) are complete, so the
            // two polylines with key 1 are expected and the one with key 3 is not.
            while (size_t(complete) < recordEnds.size() && recordEnds[complete] <= cut)
                ++complete;
            std::vector<int32_t> want;
            for (int32_t k : allKeys)
                if (k <= complete)
                    want.push_back(k);
            std::vector<int32_t> keys;
            for (VzDbEntity* e : Live())
                keys.push_back(e->userKey);
            ASSERT_EQ(keys, want);
            ASSERT_EQ(got, want.size());
            if (cut < 100) {
                ASSERT_EQ(StyleCount(), styles);  // no header: nothing in the drawing changes
            }
        }
    }
}

TEST_F(ShapefileImportTest, DamagedFilesAreRefusedWithoutChangingTheDrawing) {
    WriteFixtures();
    const std::string good = ReadAll(dir / "polys.shp");
    // The first record: its header at 100, its content at 108 (two parts, ten points).
    constexpr size_t rec = 100, content = 108, parts = content + 36, points = content + 40, starts = content + 44;
    // The two part starts take 4 bytes each, so the X of the first point follows 8 bytes after
    // them and its Y another 8 bytes on.
    constexpr size_t firstX = starts + 8;
    // Byte offset of the second record's header: the first header, its 8 bytes, then the content
    // length converted from words. With 212 bytes of content this is 100 + 8 + 212 = 320.
    const size_t second = rec + 8 + size_t(GetBig32(good, rec + 4)) * 2;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything. The offsets above are
        // constants and usable without capture, but the second record's offset and the NaN are
        // run-time values and have to be passed in.
        void (*damage)(std::string&, size_t second, double nan);
    };
    const Case cases[] = {
        {"file code", [](std::string& b, size_t, double) { PutBig32(b, 0, 9995); }},
        {"file length below the header", [](std::string& b, size_t, double) { PutBig32(b, 24, 49); }},
        {"negative file length", [](std::string& b, size_t, double) { PutBig32(b, 24, -8); }},
        {"file length ends inside a record",
         [](std::string& b, size_t, double) { PutBig32(b, 24, int32_t(b.size() / 2 - 4)); }},
        {"garbage after the last record", [](std::string& b, size_t, double) {
             // Six bytes are too few for a record header of 8, and the file length is raised to
             // include them, so they count as part of the file rather than as something after its
             // end.
             b += std::string(6, '\x01');
             PutBig32(b, 24, int32_t(b.size() / 2));
         }},
        {"content length beyond the file", [](std::string& b, size_t, double) { PutBig32(b, rec + 4, 0x7FFFFFFF); }},
        {"content length negative", [](std::string& b, size_t, double) { PutBig32(b, rec + 4, -2); }},
        {"content length without a shape type", [](std::string& b, size_t, double) { PutBig32(b, rec + 4, 0); }},
        {"content length too short for the record",
         [](std::string& b, size_t, double) { PutBig32(b, rec + 4, GetBig32(b, rec + 4) - 8); }},
        {"huge point count", [](std::string& b, size_t, double) { PutLittle32(b, points, 0x7FFFFFFF); }},
        {"negative point count", [](std::string& b, size_t, double) { PutLittle32(b, points, -1); }},
        {"point count one too many", [](std::string& b, size_t, double) { PutLittle32(b, points, 11); }},
        {"huge part count", [](std::string& b, size_t, double) { PutLittle32(b, parts, 0x40000000); }},
        {"negative part count", [](std::string& b, size_t, double) { PutLittle32(b, parts, -3); }},
        {"part start beyond the points", [](std::string& b, size_t, double) { PutLittle32(b, starts + 4, 11); }},
        {"negative part start", [](std::string& b, size_t, double) { PutLittle32(b, starts + 4, -1); }},
        {"coordinate not a number", [](std::string& b, size_t, double n) { PutLittleDouble(b, firstX, n); }},
        {"coordinate that overflows when scaled",
         [](std::string& b, size_t, double) { PutLittleDouble(b, firstX + 8, 1e307); }},
        // The first record is sound: nothing of it may stay when a later one is damaged.
        {"second record damaged", [](std::string& b, size_t s, double) { PutLittle32(b, s + 8 + 40, 1000); }},
        {"second record turned into a multipoint too short for its count",
         [](std::string& b, size_t s, double) {
             // The content stays as long as it was for a polygon of four points, 112 bytes, while
             // 100 points of 16 bytes would need 1600. A multipoint has no part count, so its
             // point count stands at 36 instead of 40.
             PutLittle32(b, s + 8, kShpMultiPoint);
             PutLittle32(b, s + 8 + 36, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes, second, nan);
        FreshDrawing();
        const size_t styles = StyleCount();
        // The target layer is added before the current layer and nextId are noted, so its own
        // effects are not mistaken for changes by the import. A successful import would make this
        // layer current, which a refused one must not do.
        VzDbLayer* layer = drawing->Layers().Add(u"Target", 1, nullptr, 0);
        VzDbTableRecord* currentLayer = drawing->Layers().GetCurrent();
        const uint64_t nextId = drawing->nextId;
        WriteAll(dir / "bad.shp", bytes);
        EXPECT_EQ(Import(dir / "bad.shp", layer), 0u);
        EXPECT_TRUE(Live().empty());
        // Stricter than Live being empty: not even an erased entity may be left in the block.
        EXPECT_EQ(ms->FirstEntity(), nullptr);
        // No object id may have been used up either.
        EXPECT_EQ(drawing->nextId, nextId);
        EXPECT_EQ(StyleCount(), styles);
        EXPECT_EQ(drawing->Layers().GetCurrent(), currentLayer);
    }

    // Records of a type the import does not use are skipped; the rest of the file is imported.
    std::string other = good;
    // Only the polygon of the second record remains, as the first record, with its two rings, now
    // has a type that is passed over. Its length still serves to find the next record.
    PutLittle32(other, content, 31);
    FreshDrawing();
    EXPECT_EQ(ImportBytes(other), 1u);
    // A header that claims more than the file holds, with the file ending on a record boundary: the file
    // was cut after its last complete record, which all stay.
    std::string longer = good;
    // The length is in words, so the header now claims 200 bytes more than there are.
    PutBig32(longer, 24, GetBig32(good, 24) + 100);
    FreshDrawing();
    EXPECT_EQ(ImportBytes(longer), 3u);
    // A missing file, an empty one and a folder.
    FreshDrawing();
    EXPECT_EQ(Import(dir / "none.shp"), 0u);
    EXPECT_EQ(ImportBytes(std::string()), 0u);
    EXPECT_EQ(Import(dir), 0u);
    EXPECT_TRUE(Live().empty());
}

// Every byte of small files set to a few telling values: whatever the import answers, it never reads
// outside the file (the sanitizer build checks that) and the count it returns is what the block received.
TEST_F(ShapefileImportTest, EveryDamagedByteIsHandled) {
    WriteFixtures();
    for (const char* name : {"lines.shp", "multi.shp"}) {
        SCOPED_TRACE(name);
        const std::string good = ReadAll(dir / name);
        for (size_t at = 0; at < good.size(); ++at) {
            // Every value is tried on an untouched copy, so just one byte differs from the good
            // file. In the top byte of a number, 0x80 and 0xFF set the sign bit, which gives
            // negative counts, lengths and offsets.
            for (const uint8_t value : {0x00, 0x80, 0xFF}) {
                std::string bytes = good;
                bytes[at] = static_cast<char>(value);
                FreshDrawing();
                const size_t got = ImportBytes(bytes);
                ASSERT_EQ(got, Live().size()) << "byte " << at << " = " << int(value);
            }
        }
    }
}

// Tests the indexing step by itself, without a drawing: it lists the records to import and reports
// a cut, and the coordinates are then read from the bytes through a listed record.
TEST(ShapefileIndexTest, ListsOnlyUsedRecordTypesAndFlagsACut) {
    // A header and two records built by hand: a null shape and a point.
    std::string b(100, '\0');
    PutBig32(b, 0, kShpFileCode);
    PutLittle32(b, 28, 1000);
    PutLittle32(b, 32, kShpPoint);
    // An 8-byte header and 4 bytes of content, hence the length of 2 words. The shape type stays
    // zero from the fill, which marks a null shape.
    std::string nullRec(12, '\0');
    PutBig32(nullRec, 0, 1);
    PutBig32(nullRec, 4, 2);
    // An 8-byte header and 20 bytes of content, hence 10 words: the type at 8, X at 12 and Y at
    // 20.
    std::string pointRec(28, '\0');
    PutBig32(pointRec, 0, 2);
    PutBig32(pointRec, 4, 10);
    PutLittle32(pointRec, 8, kShpPoint);
    PutLittleDouble(pointRec, 12, 1.5);
    PutLittleDouble(pointRec, 20, -2.0);
    b += nullRec + pointRec;
    // Set last because it needs the final size: 100 + 12 + 28 = 140 bytes, or 70 words.
    PutBig32(b, 24, int32_t(b.size() / 2));

    const auto span = [](const std::string& s) {
        // The span only refers to the string's bytes, so the string must outlive it. That is why
        // the shortened copy below is a named variable.
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    VzShpIndex index;
    ASSERT_EQ(IndexShapefile(span(b), index), VzShpResult::Ok);
    EXPECT_FALSE(index.cutShort);
    EXPECT_EQ(index.fileShapeType, kShpPoint);
    ASSERT_EQ(index.records.size(), 1u);
    // The null shape is not listed, yet the point keeps the number from its own header.
    EXPECT_EQ(index.records[0].number, 2);
    // The point comes back in file units; the factor of 1000 is not applied at this stage.
    EXPECT_EQ(P(ShpRecordPoint(span(b), index.records[0], 0)), (XY{1.5, -2.0}));

    // With one byte gone the point record is incomplete while the header still claims 140 bytes.
    // That counts as a cut and not as damage, so the result remains Ok. The index object is
    // reused, so the record from the first call must also be gone.
    const std::string cut = b.substr(0, b.size() - 1);
    ASSERT_EQ(IndexShapefile(span(cut), index), VzShpResult::Ok);
    EXPECT_TRUE(index.cutShort);
    EXPECT_TRUE(index.records.empty());
}

}  // namespace
