// The TIN exports: a TIN built from staged points or read from a TIN file, points added by type name,
// walks over point types, points and triangles (a handle of another TIN refused), triangulation, heights
// checked against the plane the points lie on, edges and their neighbours, boundary points, section points
// and saving.

#include <filesystem>
#include <string>
#include <unistd.h>

#include "api/global_props.h"
#include "api_fixture.h"
#include "entities/tin/tin_entity.h"
#include "foundation/utf_convert.h"

namespace {

// Drives the TIN exports through plain handles and checks the answers against numbers worked out
// by hand. Most tests start from MakeGridTin, whose points lie on one tilted plane, so the height
// expected at a position is simply Plane(x, y), whichever way the grid cells are split. Heights,
// triangles, edges and sections need vzTIN_Triangulate first, while point and type walks work on
// the bare points. Some tests cast a handle to its engine class to compare exported answers with
// the stored items.
class TinApiTest : public ApiTest {
protected:
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so tests that never set the path, or failed
        // before saving, pass through here as well.
        std::filesystem::remove(file, ec);
        ApiTest::TearDown();
    }
    // A 5 x 4 grid of points 10 apart on the plane z = 0.5x - 0.25y + 3, added through the export.
    HANDLE MakeGridTin() {
        // A TIN cannot be made from an empty stage, so the point (0, 0) is staged with a null
        // handle first; the loop below skips it through `i || j`.
        ApiOk(vzTIN_AddPoint(nullptr, u"Sol", 0, 0, Plane(0, 0)));
        HANDLE tin = vzBlockAddTIN(ms, nullptr, 0);
        EXPECT_NE(tin, nullptr);
        // Rows are the outer loop, so the list runs (0, 0), (10, 0) ... (40, 0), (0, 10) and so
        // on. Later tests rely on this order. The row at y = 30 gets the second type, which makes
        // 15 points "Sol" and 5 "Bordure".
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i)
                if (i || j)
                    ApiOk(vzTIN_AddPoint(tin, j == 3 ? u"Bordure" : u"Sol", 10.0 * i, 10.0 * j, Plane(10.0 * i, 10.0 * j)));
        return tin;
    }
    // ASSERT_EQ needs a function returning void, which MakeGridTin is not. A failure here is
    // recorded but leaves just this helper, so the caller carries on.
    static void ApiOk(BOOL r) { ASSERT_EQ(r, 1); }
    // The coefficients and the grid coordinates are exact in binary, so heights at grid points can
    // be compared with EXPECT_EQ: Plane(10, 0) is exactly 8.
    static double Plane(double x, double y) { return 0.5 * x - 0.25 * y + 3; }
    static int Walk(HANDLE tin, HANDLE (*first)(HANDLE), HANDLE (*next)(HANDLE, HANDLE)) {
        int n = 0;
        // The limit ends a walk that runs in a circle; the count is then 100000 and fails the
        // caller's comparison instead of hanging the test.
        for (HANDLE h = first(tin); h && n < 100000; h = next(tin, h))
            ++n;
        return n;
    }
    // Kept in the fixture rather than in the test, so the saved file is removed even when an
    // ASSERT leaves the test early.
    std::filesystem::path file;
};

TEST_F(TinApiTest, StagedPointsMakeATinAndTheStageEmpties) {
    ApiOk(vzTIN_AddPoint(nullptr, u"", 1, 2, 3));
    ApiOk(vzTIN_AddPoint(nullptr, u"Arbre tr\u00e8s haut du jardin", 4, 5, 6));
    HANDLE tin = vzBlockAddTIN(ms, nullptr, 0);
    ASSERT_NE(tin, nullptr);
    EXPECT_EQ(static_cast<VzDbEntity*>(tin)->type, kEntTypeTin);
    EXPECT_EQ(Walk(tin, vzTIN_PntGetFirst, vzTIN_PntGetNext), 2);
    EXPECT_NE(vzTIN_PtypeGetByName(tin, u"Noname"), nullptr) << "a point without a type name";
    EXPECT_NE(vzTIN_PtypeGetByName(tin, u"Arbre tr\u00e8s haut"), nullptr) << "type names keep 15 characters";
    EXPECT_EQ(vzTIN_PtypeGetByName(tin, u"noname"), nullptr) << "names are compared exactly";
    // The first call used up the staged points, so without a path neither reader 0 nor reader 1
    // has anything to build from.
    EXPECT_EQ(vzBlockAddTIN(ms, nullptr, 0), nullptr) << "nothing staged any more";
    EXPECT_EQ(vzBlockAddTIN(ms, nullptr, 1), nullptr);
    EXPECT_EQ(vzPropGetInt(tin, vzapi::VZ_PROP_TIN_NPT), 2);
}

TEST_F(TinApiTest, TriangulatedGridGivesThePlanesHeightsAndWalks) {
    HANDLE tin = MakeGridTin();
    ASSERT_NE(tin, nullptr);
    EXPECT_EQ(Walk(tin, vzTIN_PntGetFirst, vzTIN_PntGetNext), 20);
    EXPECT_EQ(Walk(tin, vzTIN_PtypeGetFirst, vzTIN_PtypeGetNext), 2) << "Sol, Bordure";
    EXPECT_EQ(vzTIN_TriGetFirst(tin), nullptr);
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    // 20 points on a 5 x 4 grid: 2 * 20 - 2 - 14 hull points = 24 triangles.
    EXPECT_EQ(Walk(tin, vzTIN_TriGetFirst, vzTIN_TriGetNext), 24);
    EXPECT_EQ(vzPropGetInt(tin, vzapi::VZ_PROP_TIN_NTR), 24);
    // Expected heights are 3.5, 4.25 and 22.375; for example 0.5 * 17.25 - 0.25 * 29.5 + 3 = 4.25.
    for (const auto& [x, y] : {std::pair{3.0, 4.0}, std::pair{17.25, 29.5}, std::pair{39.0, 0.5}}) {
        double z = -1;
        ASSERT_EQ(vzTIN_GetZ(tin, x, y, &z), 1);
        EXPECT_NEAR(z, Plane(x, y), 1e-12);
        EXPECT_NE(vzTIN_TriGetByPos(tin, x, y), nullptr);
    }
    // The grid ends at x = 40, so 41 lies outside the triangles and has no height.
    EXPECT_EQ(vzTIN_GetZ(tin, 41, 5, nullptr), 0);
    EXPECT_EQ(vzTIN_GetZ(tin, 5, 6, nullptr), 1) << "a null output is allowed";
    EXPECT_EQ(vzTIN_TriGetByPos(tin, -1, 5), nullptr);

    // Every triangle has three edges; those on the border have no neighbour.
    int border = 0;
    for (HANDLE t = vzTIN_TriGetFirst(tin); t; t = vzTIN_TriGetNext(tin, t))
        for (int e = 0; e < 3; ++e) {
            // The answer is left in the engine-wide properties and replaced by the next call, so
            // it has to be read before moving on to another edge.
            ASSERT_EQ(vzTIN_TriGetEdge(tin, t, e), 1);
            EXPECT_NE(EngineGlobalProps().tinEdgePoint1, nullptr);
            border += EngineGlobalProps().tinEdgeTriangle == nullptr;
        }
    // The outline has 4 + 3 + 4 + 3 = 14 edges, each seen once. The other 72 - 14 = 58 visits are
    // 29 inner edges seen from both sides.
    EXPECT_EQ(border, 14);
    // Edge numbers are 0 to 2. A refused number also clears the shared result, so no point of the
    // previous edge is left to be mistaken for an answer.
    EXPECT_EQ(vzTIN_TriGetEdge(tin, vzTIN_TriGetFirst(tin), 3), 0);
    EXPECT_EQ(EngineGlobalProps().tinEdgePoint1, nullptr);

    // The section along y = 15 crosses every vertical and diagonal edge between the rows.
    const int n = vzTIN_InterLine(tin, -5, 15, 45, 15);
    // The vertical edges at x = 0, 10, 20, 30 and 40 alone give five crossings.
    EXPECT_GE(n, 5);
    // lastX starts left of the section's start at -5, so the first point passes the order check;
    // equal x values are accepted too.
    double x = 0, y = 0, z = 0, lastX = -10;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(vzTIN_InterGetPoint(tin, i, &x, &y, &z), 1);
        EXPECT_NEAR(y, 15, 1e-9);
        EXPECT_NEAR(z, Plane(x, y), 1e-9);
        EXPECT_GE(x, lastX) << "by distance from the start";
        lastX = x;
    }
    // An index past the end also resets the outputs: y was about 15 from the last good point, and
    // the sum is now 0.
    EXPECT_EQ(vzTIN_InterGetPoint(tin, n, &x, &y, &z), 0);
    EXPECT_EQ(x + y + z, 0.0);
}

TEST_F(TinApiTest, HandlesOfAnotherTinOrKindAreRefused) {
    HANDLE a = MakeGridTin();
    // The stage is empty again after MakeGridTin, so b is made of this single point.
    ApiOk(vzTIN_AddPoint(nullptr, u"Sol", 1, 1, 1));
    HANDLE b = vzBlockAddTIN(ms, nullptr, 0);
    ASSERT_NE(b, nullptr);
    HANDLE pointOfA = vzTIN_PntGetFirst(a);
    ASSERT_NE(pointOfA, nullptr);
    EXPECT_EQ(vzTIN_PntGetNext(b, pointOfA), nullptr);
    EXPECT_NE(vzTIN_PntGetNext(a, pointOfA), nullptr);
    EXPECT_EQ(vzTIN_TriGetNext(a, pointOfA), nullptr) << "a point is no triangle";
    EXPECT_EQ(vzTIN_PntGetFirst(ms), nullptr);
    // This value points at no object, so it has to be recognised as unknown without being
    // dereferenced.
    EXPECT_EQ(vzTIN_PntGetFirst(reinterpret_cast<HANDLE>(0x1234)), nullptr);
    EXPECT_EQ(vzTIN_AddPoint(reinterpret_cast<HANDLE>(0x1234), u"Sol", 0, 0, 0), 0);
    // A walk still finds its next point after another TIN was walked in between.
    HANDLE second = vzTIN_PntGetNext(a, pointOfA);
    EXPECT_NE(vzTIN_PntGetFirst(b), nullptr);
    EXPECT_NE(vzTIN_PntGetNext(a, second), nullptr);
}

TEST_F(TinApiTest, NearestPointBoundaryAndSavedFile) {
    HANDLE tin = MakeGridTin();
    ASSERT_NE(tin, nullptr);
    // (5, 5) is as far from (0, 0) as from (10, 0), (0, 10) and (10, 10): the first in list order wins.
    auto* near = static_cast<CTinPoint*>(vzTIN_PntGetNear(tin, 5, 5));
    ASSERT_NE(near, nullptr);
    // Grid coordinates are never negative, so a zero sum means the point (0, 0).
    EXPECT_EQ(near->x + near->y, 0.0);
    EXPECT_EQ(vzTIN_BndGetPoint(tin, -1), nullptr) << "no boundary yet";
    auto* t = static_cast<VzDbTIN*>(tin);
    std::vector<CTinPoint*> corners;
    // Corners are gathered in list order, so front() is (0, 0) and back() is (40, 30). Index -1
    // below asks for the last one, and 4 is one past the end.
    for (auto* o = t->points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if ((p->x == 0 || p->x == 40) && (p->y == 0 || p->y == 30))
            corners.push_back(p);
    }
    ASSERT_TRUE(t->SetBoundary(corners));
    EXPECT_EQ(vzTIN_BndGetPoint(tin, -1), corners.back());
    EXPECT_EQ(vzTIN_BndGetPoint(tin, 0), corners.front());
    EXPECT_EQ(vzTIN_BndGetPoint(tin, 4), nullptr);

    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    // The process id keeps test runs going on at the same time from sharing a file.
    file = std::filesystem::temp_directory_path() / ("vz_tin_api_" + std::to_string(::getpid()) + ".tin");
    const std::u16string path = FromUtf8(file.string());
    // The unknown format is tried before the good save, as the file would otherwise exist already
    // and the next check would prove nothing.
    EXPECT_EQ(vzTIN_Save(tin, path.c_str(), 2, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(vzTIN_Save(tin, path.c_str(), 0, 0), 1);
    HANDLE back = vzBlockAddTIN(ms, path.c_str(), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Walk(back, vzTIN_PntGetFirst, vzTIN_PntGetNext), 20);
    // The triangles come from the file: vzTIN_Triangulate is not called on the TIN read back.
    EXPECT_EQ(Walk(back, vzTIN_TriGetFirst, vzTIN_TriGetNext), Walk(tin, vzTIN_TriGetFirst, vzTIN_TriGetNext));
    EXPECT_EQ(std::u16string(vzPropGetStr(back, vzapi::VZ_PROP_TIN_NAME)), FromUtf8(file.stem().string()));
    EXPECT_EQ(vzBlockAddTIN(ms, u"/nowhere/absent.tin", 0), nullptr);
    EXPECT_EQ(vzBlockAddTIN(ms, path.c_str(), 2), nullptr);
}

TEST_F(TinApiTest, MovedPointsTakeTheirTrianglesAlongAndDuplicatesGo) {
    using namespace vzapi;
    HANDLE tin = MakeGridTin();
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    // Raise the point at (20, 10) by 6: its triangles follow once updated, the others are not touched.
    HANDLE p = vzTIN_PntGetNear(tin, 20, 10);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(vzPropPutFloat(p, VZ_PROP_TINPT_Z, Plane(20, 10) + 6), 1);
    double z = 0;
    // Heights are taken from planes stored with the triangles, so this is still 10.875 although
    // the point has moved from 10.5 to 16.5.
    ASSERT_EQ(vzTIN_GetZ(tin, 21, 10.5, &z), 1);
    EXPECT_NEAR(z, Plane(21, 10.5), 1e-9) << "the planes wait for the update";
    int around = 0;
    for (auto* o = static_cast<VzDbTIN*>(tin)->triangles.GetFirst(); o; o = o->GetNextItem())
        around += static_cast<CTinTrian*>(o)->HasPoint(static_cast<CTinPoint*>(p));
    // Four grid cells meet at this inner point, and each gives it at least one triangle.
    EXPECT_GE(around, 4);
    EXPECT_EQ(vzTIN_TriUpdate(tin, p), around) << "the triangles of the point";
    ASSERT_EQ(vzTIN_GetZ(tin, 21, 10.5, &z), 1);
    // The raise fades linearly towards the neighbouring points. At (1, 0.5) from the raised point,
    // 0.9 or 0.85 of it remains, depending on the cell's diagonal: 5.4 or 5.1, both above 5.
    EXPECT_GT(z, Plane(21, 10.5) + 5);
    EXPECT_EQ(vzTIN_TriUpdate(tin, nullptr), 24) << "every triangle";
    // The raised point reaches 16.5 but the corner (40, 0) is at 23, so the maximum stays 23.
    EXPECT_EQ(vzPropGetFloat(tin, VZ_PROP_TIN_ZMAX), Plane(20, 10) + 6 > Plane(40, 0) ? Plane(20, 10) + 6 : Plane(40, 0));

    // Two points within the tolerance of earlier ones go.
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 10.01, 0, 0), 1);
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 30, 29.99, 0), 1);
    EXPECT_EQ(vzTIN_PntDelDup(tin, 0.05, nullptr), 2);
    EXPECT_EQ(Walk(tin, vzTIN_PntGetFirst, vzTIN_PntGetNext), 20);
    EXPECT_EQ(vzPropGetInt(tin, VZ_PROP_TIN_NPT), 20);
    EXPECT_EQ(vzTIN_PntDelDup(ms, 0.05, nullptr), 0);
}

TEST_F(TinApiTest, ItemPropertiesOfTheItemsJustHandedOut) {
    using namespace vzapi;
    HANDLE tin = MakeGridTin();
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    // Point types: a name another type has is refused, the short text keeps 15 characters.
    HANDLE sol = vzTIN_PtypeGetByName(tin, u"Sol");
    ASSERT_NE(sol, nullptr);
    EXPECT_EQ(vzPropPutStr(sol, VZ_PROP_TINPTYPE_NAME, u"Bordure"), 0);
    EXPECT_EQ(std::u16string(vzPropGetStr(sol, VZ_PROP_TINPTYPE_NAME)), u"Sol");
    EXPECT_EQ(vzPropPutStr(sol, VZ_PROP_TINPTYPE_TEXT, u"abcdefghijklmnopqrst"), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(sol, VZ_PROP_TINPTYPE_TEXT)), u"abcdefghijklmno");
    // Set on the type and read back below through a point of that type.
    ASSERT_EQ(vzPropPutInt(sol, VZ_PROP_TINPTYPE_COLOR, 0x00336699), 1);

    // Points: coordinates, type, name, data lines.
    HANDLE p = vzTIN_PntGetFirst(tin);
    p = vzTIN_PntGetNext(tin, p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vzPropGetFloat(p, VZ_PROP_TINPT_X), 10.0);
    EXPECT_EQ(vzPropGetFloat(p, VZ_PROP_TINPT_Z), Plane(10, 0));
    EXPECT_EQ(std::u16string(vzPropGetStr(p, VZ_PROP_TINPT_PTYPENAME)), u"Sol");
    EXPECT_EQ(vzPropGetInt(p, VZ_PROP_TINPT_COLOR), 0x00336699);
    EXPECT_EQ(vzPropGetHandle(p, VZ_PROP_TINPT_PTYPE), sol);
    EXPECT_EQ(vzPropPutStr(p, VZ_PROP_TINPT_NAME, u"Regard EU"), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(p, VZ_PROP_TINPT_NAME)), u"Regard EU");
    // An overlong name is accepted and empties the field, whereas an overlong data line further
    // down is refused and the old text stays.
    EXPECT_EQ(vzPropPutStr(p, VZ_PROP_TINPT_NAME, std::u16string(128, u'x').c_str()), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(p, VZ_PROP_TINPT_NAME)), u"") << "a name of 128 characters clears it";
    EXPECT_EQ(vzPropPutStr(p, VZ_PROP_TINPT_DATA4, std::u16string(31, u'd').c_str()), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(p, VZ_PROP_TINPT_DATA4)), std::u16string(31, u'd'));
    EXPECT_EQ(vzPropPutStr(p, VZ_PROP_TINPT_DATA4, std::u16string(32, u'e').c_str()), 0);
    EXPECT_EQ(std::u16string(vzPropGetStr(p, VZ_PROP_TINPT_DATA4)), std::u16string(31, u'd'));
    EXPECT_EQ(vzPropPutFloat(p, VZ_PROP_TINPT_Z, 100.0), 1);
    EXPECT_EQ(vzPropGetFloat(p, VZ_PROP_TINPT_Z), 100.0);
    EXPECT_EQ(vzPropGetInt(p, 710), 0) << "an id points do not have";

    // Triangles: vertices, flags and the mark bit.
    HANDLE t = vzTIN_TriGetByPos(tin, 3, 4);
    ASSERT_NE(t, nullptr);
    auto* tri = static_cast<CTinTrian*>(t);
    EXPECT_EQ(vzPropGetHandle(t, VZ_PROP_TINTRI_PT2), tri->p2);
    EXPECT_EQ(vzPropGetFloat(t, VZ_PROP_TINTRI_Y3), tri->p3->y);
    EXPECT_NEAR(vzPropGetFloat(t, VZ_PROP_TINTRI_CX), (tri->p1->x + tri->p2->x + tri->p3->x) / 3, 1e-12);
    EXPECT_EQ(vzPropGetFloat(t, VZ_PROP_TINTRI_WIDTH), 10.0);
    // 0x103 has bits 0, 1 and 8 set; bit 8 is not kept, so 3 is read back. The mark is bit 0, and
    // clearing it leaves 2.
    ASSERT_EQ(vzPropPutInt(t, VZ_PROP_TINTRI_FLAGS, 0x103), 1);
    EXPECT_TRUE(vzPropGetBool(t, VZ_PROP_TINTRI_MARK));
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TINTRI_FLAGS), 3);
    ASSERT_EQ(vzPropPutBool(t, VZ_PROP_TINTRI_MARK, 0), 1);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TINTRI_FLAGS), 2);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TINPT_ID), 0) << "a triangle is no point";

    // Once the triangles are made again, the old triangle's handle is refused without being read.
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    // The flags were 2 before, so 0 is the answer for an unknown handle. From here on `t` and
    // `tri` point to a triangle that is gone and must not be dereferenced.
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TINTRI_FLAGS), 0);
    EXPECT_EQ(vzPropGetInt(reinterpret_cast<HANDLE>(0x1234), VZ_PROP_TINTRI_NUM), 0);
}

}  // namespace
