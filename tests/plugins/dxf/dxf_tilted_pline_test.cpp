// Polylines drawn in a plane tilted against the drawing's: seen from above, an arc of such a polyline is an
// elliptical one. It comes in as points along the arc the file defines, and is saved so; the original and the
// saved file are read with ezdxf, an independent DXF library, whose paths take each arc from the polyline's
// plane to the drawing (dxf_pline_arcs.py). A polyline seen from below keeps its arcs, turning the other way.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "test_paths.h"

namespace dxf_tilted_pline_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

class DxfTiltedPlineTest : public DxfTest {
protected:
    std::vector<HANDLE> Vertices(HANDLE pline) {
        std::vector<HANDLE> out;
        for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v))
            out.push_back(v);
        return out;
    }
    // The line the engine draws along an entity: its one chain, else, for a polyline of straight segments
    // drawn as a band of its widths, its vertices (a closed one ending on its start); else none.
    std::vector<std::array<double, 2>> CentreLine(HANDLE e) {
        std::vector<std::array<double, 2>> points = DrawnPoints(e);
        if (!points.empty() || vzPropGetInt(e, VZ_PROP_ENT_TYPE) != VZ_ENT_POLYLINE)
            return points;
        for (HANDLE v : Vertices(e)) {
            if (vzPropGetFloat(v, VZ_PROP_VER_BULGE) != 0.0)
                return {};
            points.push_back({vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y)});
        }
        if (!points.empty() && vzPropGetBool(e, VZ_PROP_PLINE_CLOSED))
            points.push_back(points.front());
        return points;
    }
    // The polyline of the small file of `entities`, its only entity.
    HANDLE OpenOne(const std::string& entities) {
        const fs::path path = TempDir() / "pline.dxf";
        WriteBytes(path, "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
        if (!Open(path))
            return nullptr;
        HANDLE e = vzBlockGetFirstEnt(model);
        return e && vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_POLYLINE && !vzBlockGetNextEnt(model, e) ? e
                                                                                                         : nullptr;
    }
};

// The bulged polylines of a file whose plane is tilted about 19 degrees: what the engine draws of each and
// what its export holds lie within 0.5 % of the curve's size of the curve the file defines.
TEST_F(DxfTiltedPlineTest, ArcsInATiltedPlaneKeepTheirShapeSeenFromAbove) {
    const fs::path source = kRealFiles / "poli_all210_r12.dxf";
    ASSERT_TRUE(Open(source));
    const fs::path saved = Save("tilted_again.dxf");
    ASSERT_EQ(this->saved, 1);
    const fs::path drawn = TempDir() / "drawn.txt";
    {
        std::ofstream out(drawn);
        out.precision(17);
        for (const auto& [id, e] : EntitiesById(drawing))
            for (const std::array<double, 2>& p : CentreLine(e))
                out << id << ' ' << p[0] << ' ' << p[1] << '\n';
    }
    const std::vector<Row> rows =
        RunScriptRows("dxf_pline_arcs.py", "'" + source.string() + "' '" + drawn.string() + "' '" + saved.string() + "'");
    const std::vector<Row> curves = RowsOf(rows, "ARCS");
    EXPECT_EQ(curves.size(), 13u);
    for (const Row& r : curves) {
        SCOPED_TRACE("polyline " + r[1]);
        const double size = Num(r[2]);
        EXPECT_LE(Num(r[3]), 5e-3 * size) << "drawn, size " << size;
        EXPECT_LE(Num(r[4]), 5e-3 * size) << "saved, size " << size;
    }
}

// A circle of radius 2 drawn as two arcs in the plane of extrusion (0, 0.6, 0.8) is an ellipse seen from
// above, 4 wide and 3.2 high, not a circle; the polyline stays closed and has no arcs left.
TEST_F(DxfTiltedPlineTest, ATiltedCircleIsAnEllipseSeenFromAbove) {
    HANDLE e = OpenOne("0\nLWPOLYLINE\n90\n2\n70\n1\n10\n-2\n20\n0\n42\n1\n10\n2\n20\n0\n42\n1\n"
                       "210\n0\n220\n0.6\n230\n0.8\n");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED));
    const std::vector<HANDLE> vertices = Vertices(e);
    EXPECT_GT(vertices.size(), 20u);
    for (HANDLE v : vertices)
        EXPECT_EQ(vzPropGetFloat(v, VZ_PROP_VER_BULGE), 0.0);
    const std::vector<std::array<double, 2>> points = DrawnPoints(e);
    ASSERT_FALSE(points.empty());
    std::array<double, 2> low = points[0], high = points[0];
    for (const std::array<double, 2>& p : points)
        for (int a = 0; a < 2; ++a)
            low[a] = std::min(low[a], p[a]), high[a] = std::max(high[a], p[a]);
    EXPECT_NEAR(high[0] - low[0], 4.0, 0.02);
    EXPECT_NEAR(high[1] - low[1], 3.2, 0.02);
}

// The widths of a bulged segment change along the points of its arc from its start width to its end width;
// the vertex after the arc keeps its own.
TEST_F(DxfTiltedPlineTest, ATiltedArcKeepsItsWidths) {
    HANDLE e = OpenOne("0\nPOLYLINE\n66\n1\n70\n0\n210\n0\n220\n0.6\n230\n0.8\n"
                       "0\nVERTEX\n10\n0\n20\n0\n40\n1\n41\n0\n42\n0.5\n"
                       "0\nVERTEX\n10\n4\n20\n0\n40\n0.25\n41\n0.25\n0\nSEQEND\n");
    ASSERT_NE(e, nullptr);
    const std::vector<HANDLE> vertices = Vertices(e);
    ASSERT_GT(vertices.size(), 4u);
    EXPECT_EQ(vzPropGetFloat(vertices.front(), VZ_PROP_VER_WSTA), 1.0);
    EXPECT_NEAR(vzPropGetFloat(vertices[vertices.size() - 2], VZ_PROP_VER_WEND), 0.0, 1e-12);
    for (size_t i = 0; i + 2 < vertices.size(); ++i)
        EXPECT_NEAR(vzPropGetFloat(vertices[i], VZ_PROP_VER_WEND), vzPropGetFloat(vertices[i + 1], VZ_PROP_VER_WSTA),
                    1e-12)
            << "vertex " << i;
    EXPECT_EQ(vzPropGetFloat(vertices.back(), VZ_PROP_VER_WSTA), 0.25);
    EXPECT_EQ(vzPropGetFloat(vertices.back(), VZ_PROP_VER_WEND), 0.25);
}

// Seen from below the polyline is still in the drawing's plane, mirrored: it keeps its vertices and its arc,
// which turns the other way.
TEST_F(DxfTiltedPlineTest, APolylineSeenFromBelowKeepsItsArcs) {
    HANDLE e = OpenOne("0\nLWPOLYLINE\n90\n2\n70\n0\n10\n1\n20\n2\n42\n0.5\n10\n5\n20\n2\n210\n0\n220\n0\n230\n-1\n");
    ASSERT_NE(e, nullptr);
    const std::vector<HANDLE> vertices = Vertices(e);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vzPropGetFloat(vertices[0], VZ_PROP_VER_BULGE), -0.5);
    EXPECT_EQ(vzPropGetFloat(vertices[0], VZ_PROP_VER_X), -1.0);
    EXPECT_EQ(vzPropGetFloat(vertices[1], VZ_PROP_VER_X), -5.0);
}

// A bulge of floating-point noise is a straight segment, and any other bulge an arc through the points that
// ezdxf's path of the entity holds, seen from above: on a polyline in a tilted plane, whose arcs come in as
// points, and on a side of a hatch's boundary (dxf_bulge_arcs.py). A tiny bulge once put the arc's middle 20
// units from a segment 10 long (1e-17), 1.5e284 units away (1e-300) or at no number at all (1e-320).
TEST_F(DxfTiltedPlineTest, BulgesOfNoiseAreStraightAndOthersArcsAsEzdxfDrawsThem) {
    const fs::path file = TempDir() / "bulges.dxf";
    const std::vector<Row> made = RunScriptRows("dxf_bulge_arcs.py", "make '" + file.string() + "'");
    ASSERT_TRUE(Open(file));
    const std::map<std::string, HANDLE> byId = EntitiesById(drawing);
    const fs::path drawn = TempDir() / "drawn.txt";
    std::map<std::string, double> bulgeOf;
    {
        std::ofstream out(drawn);
        out.precision(17);
        for (const Row& r : RowsOf(made, "BULGE")) {
            ASSERT_EQ(r.size(), 5u);
            bulgeOf[r[3]] = bulgeOf[r[4]] = Num(r[2]);
            const auto pline = byId.find(r[3]);
            const auto hatch = byId.find(r[4]);
            ASSERT_TRUE(pline != byId.end() && hatch != byId.end()) << "bulge " << r[2];
            for (const std::array<double, 2>& p : CentreLine(pline->second))
                out << r[3] << ' ' << p[0] << ' ' << p[1] << '\n';
            double x = 0.0, y = 0.0, x0 = 0.0, y0 = 0.0;
            int i = 0;
            for (; vzHatchGetPoint(hatch->second, i, &x, &y); ++i) {
                if (i == 0)
                    x0 = x, y0 = y;
                out << r[4] << ' ' << x << ' ' << y << '\n';
            }
            if (i > 0)
                out << r[4] << ' ' << x0 << ' ' << y0 << '\n';
        }
    }
    ASSERT_EQ(bulgeOf.size(), 20u);
    const std::vector<Row> arcs =
        RunScriptRows("dxf_bulge_arcs.py", "compare '" + file.string() + "' '" + drawn.string() + "'");
    ASSERT_EQ(RowsOf(arcs, "ARC").size(), 20u);
    for (const Row& r : RowsOf(arcs, "ARC")) {
        const double bulge = bulgeOf[r[1]];
        SCOPED_TRACE("entity " + r[1] + ", bulge " + std::to_string(bulge));
        const double size = Num(r[2]), deviation = Num(r[3]), length = Num(r[4]), fileLength = Num(r[5]);
        // Points at most 5 degrees apart lie within a thousandth of the size of the arc. A nearly straight
        // one lies within its sagitta (5 times the bulge) of the segment ezdxf draws straight.
        const bool noise = std::fabs(bulge) < 1e-6;
        EXPECT_LE(deviation, noise ? 1e-12 * size + 5.0 * std::fabs(bulge) : 1e-3 * size);
        EXPECT_NEAR(length, fileLength, (noise ? 1e-12 : 1e-3) * fileLength);
    }
}

}  // namespace dxf_tilted_pline_test
