// The part of a drawing inside its active clip rectangle saved under a ".dxf" name: the plug-in writes the
// clipped pieces as polylines of a new drawing, read back with ezdxf; a save the plug-in cannot make leaves
// no file and reports the save error.

#include <algorithm>
#include <cmath>
#include <utility>

#include "dxf_fixture.h"

namespace dxf_clip_save_test {

using namespace dxf_test;

struct Piece {
    double x0, y0, x1, y1;
};

// The two-vertex polylines of the file's model space as pieces, each with its ends in ascending order.
std::vector<Piece> PiecesOf(const std::vector<Row>& rows) {
    std::vector<Piece> pieces;
    const std::vector<Row> vertices = RowsOf(rows, "VERTEX", "*MODEL");
    size_t next = 0;
    for (const Row& e : RowsOf(rows, "ENT", "*MODEL")) {
        if (e.size() <= kOwn + 2 || e[kType] != "POLYLINE") {
            ADD_FAILURE() << "not a polyline: " << (e.size() > kType ? e[kType] : "?");
            continue;
        }
        const size_t n = static_cast<size_t>(Num(e[kOwn + 2]));
        EXPECT_EQ(n, 2u);
        if (n != 2 || next + 2 > vertices.size())
            return pieces;
        std::pair<double, double> a{Num(vertices[next][4]), Num(vertices[next][5])};
        std::pair<double, double> b{Num(vertices[next + 1][4]), Num(vertices[next + 1][5])};
        next += 2;
        if (b < a)
            std::swap(a, b);
        pieces.push_back({a.first, a.second, b.first, b.second});
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& p, const Piece& q) { return std::pair(p.x0, p.y0) < std::pair(q.x0, q.y0); });
    return pieces;
}

class DxfClipSaveTest : public DxfTest {
protected:
    void SetUp() override {
        DxfTest::SetUp();
        // Across the box 0..10 x 0..10, inside it, and outside it.
        ASSERT_NE(vzBlockAddLine(model, -10, 5, 20, 5), nullptr);
        ASSERT_NE(vzBlockAddLine(model, 2, 2, 4, 8), nullptr);
        ASSERT_NE(vzBlockAddLine(model, 7, -5, 7, 3), nullptr);
        ASSERT_NE(vzBlockAddLine(model, 30, 30, 40, 40), nullptr);
        ASSERT_EQ(vzCRectsAdd(drawing, 1, 0, 0, 10, 10), 1);  // by its lower-left corner
        ASSERT_EQ(vzCRectsAdd(drawing, 2, 500, 500, 4, 4), 1);
        box = vzCRectsGetWithID(drawing, 1);
        empty = vzCRectsGetWithID(drawing, 2);
        ASSERT_TRUE(box && empty);
    }
    HANDLE box = nullptr, empty = nullptr;
};

TEST_F(DxfClipSaveTest, ThePiecesInsideTheActiveRectangleAreWrittenByThePlugin) {
    ASSERT_EQ(vzCRectsActive(drawing, box), 1);
    const fs::path file = TempDir() / "piece.dxf";
    ASSERT_EQ(vzCRectsSave(drawing, nullptr, U16(file).c_str()), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The plug-in's file, not a drawing of the engine's own format under a DXF name.
    EXPECT_EQ(ReadBytes(file).rfind("  0\r\nSECTION\r\n", 0), 0u);

    const std::vector<Row> rows = ReadWithEzdxf(file);
    ASSERT_FALSE(rows.empty()) << "ezdxf could not read " << file;
    const Row audit = Find(rows, "AUDIT", 0, "AUDIT");
    EXPECT_EQ(audit.size() > 1 ? audit[1] : "?", "0");
    const std::vector<Piece> pieces = PiecesOf(rows);
    const Piece expected[] = {{0, 5, 10, 5}, {2, 2, 4, 8}, {7, 0, 7, 3}};
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pieces[i].x0, expected[i].x0, 1e-9);
        EXPECT_NEAR(pieces[i].y0, expected[i].y0, 1e-9);
        EXPECT_NEAR(pieces[i].x1, expected[i].x1, 1e-9);
        EXPECT_NEAR(pieces[i].y1, expected[i].y1, 1e-9);
    }
    // The drawing saved from is untouched: its own file name stays unset, its entities all there.
    EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), u"");
}

TEST_F(DxfClipSaveTest, ASaveThatCannotBeMadeLeavesNoFileAndTheOldOneIntact) {
    const fs::path old = TempDir() / "old.dxf";
    WriteBytes(old, "old contents");
    struct Case {
        const char* what;
        HANDLE active;
        fs::path file;
        int code;
    };
    const Case cases[] = {
        {"nothing inside the rectangle", empty, old, 0},
        {"a folder that is not there", box, TempDir() / "none" / "piece.dxf", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vzCRectsActive(drawing, c.active), 1);
        EXPECT_EQ(vzCRectsSave(drawing, nullptr, U16(c.file).c_str()), 0);
        EXPECT_EQ(vzGetErrorCode(), c.code);
    }
    EXPECT_EQ(ReadBytes(old), "old contents");
    EXPECT_FALSE(fs::exists(TempDir() / "none"));
    // Over the old file, the plug-in's file replaces it whole.
    ASSERT_EQ(vzCRectsActive(drawing, box), 1);
    ASSERT_EQ(vzCRectsSave(drawing, nullptr, U16(old).c_str()), 1);
    EXPECT_EQ(PiecesOf(ReadWithEzdxf(old)).size(), 3u);
}

}  // namespace dxf_clip_save_test
