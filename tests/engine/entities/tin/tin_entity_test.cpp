// The TIN entity: its record through the drawing file's entity slots, the copy that keeps the whole surface,
// picking, the transforms (heights read back at the moved places), the property rows and the ranges of its
// properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "entities/tin/tin_entity.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/item_list.h"
#include "foundation/vz_stream.h"

namespace {

// Runs a VzDbTIN through a full life: points, triangles and a boundary go in, then the surface is
// saved, copied, picked, transformed, edited by property and put back from a snapshot. The fixture
// gives every test a fresh surface in tin, and most tests fill it with MakePlane, whose heights
// follow a formula so that an expected z can be computed anywhere. Two surfaces are compared by
// their record bytes. Property values do not travel as arguments but through the shared
// EnginePropExchange, which is why it is reset on both sides of each test.
class TinEntityTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EnginePropExchange().Reset();
        tin = static_cast<VzDbTIN*>(NewEntityOfType(ms, kEntTypeTin));
        ASSERT_NE(tin, nullptr);
        tin->GetDefaultPtype();
    }
    void TearDown() override {
        EnginePropExchange().Reset();
        DbEntityTest::TearDown();
    }
    // A 4 x 3 grid of points 10 apart with z = 2x + 3y + 1 (a plane: every triangle gives it back),
    // triangulated, with its four corners as the boundary.
    void MakePlane() {
        // Points go in row by row, x fastest, and the choice of corners below relies on that
        // order. The heights run from 1 at (0,0) to 2*30 + 3*20 + 1 = 121 at (30,20).
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                tin->AddPoint(10.0 * i, 10.0 * j, Plane(10.0 * i, 10.0 * j));
        ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
        std::vector<CTinPoint*> corners;
        for (auto* o = tin->points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            if ((p->x == 0 || p->x == 30) && (p->y == 0 || p->y == 20))
                corners.push_back(p);
        }
        // The corners are found in the order (0,0), (30,0), (0,20), (30,20), which as a ring would
        // cross itself. Swapping the last two gives (0,0), (30,0), (30,20), (0,20).
        std::swap(corners[2], corners[3]);  // round the rectangle
        ASSERT_TRUE(tin->SetBoundary(corners));
        tin->Update();
    }
    static double Plane(double x, double y) { return 2 * x + 3 * y + 1; }
    // The value must be in the exchange field that matches the kind before PutProp is called,
    // since the call itself carries only the id and the kind. The result is false when the
    // property refuses the value.
    bool PutDouble(int32_t id, double v) {
        EnginePropExchange().doubleValue = v;
        return tin->PutProp(id, kVzPropDouble);
    }
    bool PutInt(int32_t id, int32_t v) {
        EnginePropExchange().intValue = v;
        return tin->PutProp(id, kVzPropInt);
    }
    bool PutText(int32_t id, const std::u16string& v) {
        EnginePropExchange().text = v;
        return tin->PutProp(id, kVzPropText);
    }
    std::vector<uint8_t> Record(const VzDbTIN& t) {
        std::vector<uint8_t> bytes;
        // EXPECT and not ASSERT, because a fatal check can only return from a void function. On
        // failure the test goes on with whatever bytes there are.
        EXPECT_TRUE(t.WriteRecordBytes(bytes));
        return bytes;
    }

    // The same record, or the offset where the two first differ.
    void ExpectSameRecord(const VzDbTIN& a, const VzDbTIN& b) {
        const std::vector<uint8_t> x = Record(a), y = Record(b);
        // The form with both ends stops at the end of the shorter record, so records of different
        // length show up as one iterator short of its end. The message prints -1 for the side that
        // ran out.
        const auto at = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
        EXPECT_TRUE(at.first == x.end() && at.second == y.end())
            << "sizes " << x.size() << " and " << y.size() << ", first difference at " << (at.first - x.begin())
            << ": " << int(at.first == x.end() ? -1 : *at.first) << " against " << int(at.second == y.end() ? -1 : *at.second);
    }

    VzDbTIN* tin = nullptr;
};

TEST_F(TinEntityTest, EntityRecordReadsBackTheWholeSurface) {
    MakePlane();
    tin->SetPropText(kPropTinName, u"Parcelle \u00e9t\u00e9");
    tin->show[kTinShowFlow] = true;
    std::vector<uint8_t> bytes(1 << 16);
    VzStream out;
    ASSERT_TRUE(StreamOpenMemory(out, bytes.data(), bytes.size()));
    ASSERT_TRUE(tin->Save(out));
    auto* back = static_cast<VzDbTIN*>(NewEntityOfType(ms, kEntTypeTin));
    VzStream in;
    // The reader is given only the out.count bytes written, not the whole 65536-byte buffer, so a
    // Load that wanted more than Save wrote would run out of data.
    ASSERT_TRUE(StreamOpenMemory(in, bytes.data(), out.count));
    ASSERT_TRUE(back->Load(in));
    EXPECT_EQ(in.count, out.count) << "the whole record and nothing more is read";
    ExpectSameRecord(*back, *tin);
    EXPECT_EQ(back->CachedPointCount(), 12);
    // The 4 x 3 points make 3 x 2 cells of two triangles each: 12, the same as the number of
    // points by chance.
    EXPECT_EQ(back->CachedTriangleCount(), 12);
    std::u16string name;
    ASSERT_TRUE(back->GetPropText(kPropTinName, name));
    EXPECT_EQ(name, u"Parcelle \u00e9t\u00e9");
    // Both surfaces in the block now carry this name, and the search gives the one made first, not
    // the one read back.
    EXPECT_EQ(ms->FindTinByName(u"Parcelle \u00e9t\u00e9"), tin);

    // A record cut short is refused.
    VzStream cut;
    ASSERT_TRUE(StreamOpenMemory(cut, bytes.data(), out.count - 9));
    auto* damaged = static_cast<VzDbTIN*>(NewEntityOfType(ms, kEntTypeTin));
    EXPECT_FALSE(damaged->Load(cut));
}

TEST_F(TinEntityTest, CopyKeepsNameSettingsBoundaryAndTriangles) {
    MakePlane();
    tin->SetPropText(kPropTinName, u"Talus");
    // The colour and the switch are changed before copying, so a copy that merely started from
    // defaults would give a different record.
    tin->colours[kTinColBoundary] = 0x00123456;
    tin->show[kTinShowPoints] = false;
    auto* copy = static_cast<VzDbTIN*>(tin->CopyToBlock(ms));
    ASSERT_NE(copy, nullptr);
    ExpectSameRecord(*copy, *tin);
    EXPECT_TRUE(copy->HasBoundary());
    EXPECT_EQ(copy->CachedTriangleCount(), 12);
}

TEST_F(TinEntityTest, PickInsideOnlyFindsATriangleUnderTheCentreOrAPointOrBoundaryEdge) {
    // Without triangles: a point strictly inside the box.
    tin->AddPoint(5, 5, 1);
    tin->AddPoint(25, 5, 1);
    tin->AddPoint(15, 25, 1);
    // The same box round the point (5,5) is asked twice with the last two arguments exchanged, so
    // only those arguments decide between the miss here and the hit on the next line.
    EXPECT_FALSE(tin->HitTest(CGeLine{4, 4, 6, 6}, 1, 0)) << "only picks inside";
    EXPECT_TRUE(tin->HitTest(CGeLine{4, 4, 6, 6}, 0, 1));
    EXPECT_FALSE(tin->HitTest(CGeLine{5, 5, 6, 6}, 0, 1)) << "on the box's edge is not inside";
    // A boundary edge crossing the box.
    std::vector<CTinPoint*> ring;
    for (auto* o = tin->points.GetFirst(); o; o = o->GetNextItem())
        ring.push_back(static_cast<CTinPoint*>(o));
    // Three points form a proper ring in any order, so the list order will do here.
    ASSERT_TRUE(tin->SetBoundary(ring));
    // The edge from (5,5) to (25,5) passes through this box, though no point lies in it.
    EXPECT_TRUE(tin->HitTest(CGeLine{14, 4, 16, 6}, 0, 1));
    // At y = 10 the sides of the ring are at x = 7.5 and x = 22.5, well clear of this box. It lies
    // inside the boundary, but that alone is no hit.
    EXPECT_FALSE(tin->HitTest(CGeLine{14, 9, 16, 11}, 0, 1));
    // With triangles: the triangle under the centre.
    ASSERT_TRUE(tin->Triangulate(nullptr, nullptr, nullptr, nullptr));
    // The same box as the last miss: its centre (15,10) now lies on a triangle. The next box has
    // its centre at (1,21), outside the surface, where the left side is at x = 13.
    EXPECT_TRUE(tin->HitTest(CGeLine{14, 9, 16, 11}, 0, 1));
    EXPECT_FALSE(tin->HitTest(CGeLine{0, 20, 2, 22}, 0, 1));
}

TEST_F(TinEntityTest, TransformsMovePointsAndRecomputeThePlanes) {
    using std::numbers::pi;
    MakePlane();
    struct Case {
        const char* name;
        std::function<void(VzDbTIN&)> apply;
        std::function<CGePoint(CGePoint)> map;
    };
    // Each case pairs a transform with the same mapping written out by hand. For the place (3,4),
    // of height 2*3 + 3*4 + 1 = 19, the moved places are (103,-46), (1,2), (-4,3) and (-3,4), and
    // each must still give 19.
    const std::vector<Case> cases = {
        {"move", [](VzDbTIN& t) { t.Move({100, -50}); }, [](CGePoint p) { return CGePoint{p.x + 100, p.y - 50}; }},
        {"scale", [](VzDbTIN& t) { t.Scale({5, 5}, 2, 3); },
         [](CGePoint p) { return CGePoint{5 + (p.x - 5) * 2, 5 + (p.y - 5) * 3}; }},
        {"rotate", [](VzDbTIN& t) { t.Rotate({0, 0}, pi / 2); }, [](CGePoint p) { return CGePoint{-p.y, p.x}; }},
        {"mirror", [](VzDbTIN& t) { t.Mirror(0, 0, 0, 1); }, [](CGePoint p) { return CGePoint{-p.x, p.y}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case works on its own copy, so the transforms do not add up and tin keeps the
        // original plane.
        auto* t = static_cast<VzDbTIN*>(tin->CopyToBlock(ms));
        ASSERT_NE(t, nullptr);
        // Cleared first, so that the check after the call shows the transform itself setting the
        // flag and not the copying.
        t->flags &= ~kEntChanged;
        c.apply(*t);
        EXPECT_TRUE(t->IsChanged());
        t->Update();
        // The height of a place of the surface is found at its moved place.
        for (const CGePoint p : {CGePoint{3, 4}, CGePoint{17.5, 12}, CGePoint{28, 19}}) {
            const CGePoint q = c.map(p);
            double z = 0;
            ASSERT_TRUE(t->GetZAt(q.x, q.y, z)) << q.x << " " << q.y;
            // A tolerance is needed because the turned and scaled coordinates are rounded; pi / 2,
            // for one, has no exact double.
            EXPECT_NEAR(z, Plane(p.x, p.y), 1e-9);
        }
    }
}

TEST_F(TinEntityTest, IdentityTransformsChangeNothing) {
    MakePlane();
    const std::vector<uint8_t> before = Record(*tin);
    tin->flags &= ~kEntChanged;
    tin->Move({0, 0});
    tin->Scale({3, 3}, 1, 1);
    // A factor of zero would flatten the surface, so the whole call is ignored, including the
    // valid factor 2 for y.
    tin->Scale({3, 3}, 0, 2);
    tin->Rotate({3, 3}, 0);
    EXPECT_FALSE(tin->IsChanged());
    EXPECT_EQ(Record(*tin), before);
}

TEST_F(TinEntityTest, RowsFollowTheSwitches) {
    MakePlane();
    // Rows are numbered from 0, so 22 is the last valid index and 23 is refused further down.
    EXPECT_EQ(tin->GetOwnPropRowCount(), 23);
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(tin->GetPropRow(11, row));
    EXPECT_EQ(row.id, kPropTinViewPointNames);
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_EQ(row.readOnly, 0);
    tin->show[kTinShowPoints] = false;
    ASSERT_TRUE(tin->GetPropRow(11, row));
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_EQ(row.valueHidden, 1);
    ASSERT_TRUE(tin->GetPropRow(5, row));
    EXPECT_EQ(row.id, kPropTinTriangleCount);
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_FALSE(tin->GetPropRow(23, row));
    // The boundary rows and the height tracking follow the boundary and the triangles.
    ASSERT_TRUE(tin->GetPropRow(17, row));
    EXPECT_EQ(row.id, kPropTinViewBoundary);
    EXPECT_EQ(row.readOnly, 0);
    ASSERT_TRUE(tin->GetPropRow(22, row));
    EXPECT_EQ(row.id, kPropTinViewTrackZ);
    EXPECT_EQ(row.readOnly, 0);
    tin->DropBoundary();
    tin->DeleteAllTriangles();
    // Losing the boundary and the triangles does not remove rows: the indices stay the same and
    // the rows turn read-only.
    for (const int i : {17, 18, 22}) {
        ASSERT_TRUE(tin->GetPropRow(i, row));
        EXPECT_EQ(row.readOnly, 1) << i;
    }
}

TEST_F(TinEntityTest, PropertiesKeepTheirRanges) {
    // Heights from 10 to 266.
    tin->AddPoint(0, 0, 10);
    tin->AddPoint(1000, 0, 266);
    tin->AddPoint(0, 500, 100);
    tin->Update();
    // The accepted range ends at 10, and 1 is already too small. A refused value leaves the
    // setting alone, as the default of 5 shows.
    EXPECT_FALSE(PutInt(kPropTinIsoBold, 1));
    EXPECT_FALSE(PutInt(kPropTinIsoBold, 11));
    EXPECT_EQ(tin->majorEvery, 5u);
    EXPECT_TRUE(PutInt(kPropTinIsoBold, 10));
    EXPECT_EQ(tin->majorEvery, 10u);
    EXPECT_FALSE(PutDouble(kPropTinIsoStep, 0));
    EXPECT_EQ(tin->isoStep, 1.0);
    // Zero is not refused here, unlike for the isoline step, but replaced by a step derived from
    // the heights: (266 - 10) / 256 = 1.
    EXPECT_TRUE(PutDouble(kPropTinFillDz, 0));
    EXPECT_EQ(tin->fillZStep, 1.0) << "a 256th of the range";
    EXPECT_FALSE(PutDouble(kPropTinFillDz, 129));
    // The upper limit is half the height range, 256 / 2 = 128, and the limit itself is allowed.
    EXPECT_TRUE(PutDouble(kPropTinFillDz, 128));
    EXPECT_FALSE(PutDouble(kPropTinFillCell, 5.01));
    EXPECT_TRUE(PutDouble(kPropTinFillCell, 5));
    EXPECT_FALSE(PutInt(kPropTinPointCount, 7)) << "read-only";
    EXPECT_FALSE(PutInt(7099, 1));

    // The grid switch answers by id but not as a text.
    ASSERT_TRUE(PutInt(kPropTinViewGrid, 1));
    ASSERT_TRUE(tin->GetProp(kPropTinViewGrid));
    EXPECT_TRUE(EnginePropExchange().boolValue);
    std::u16string text;
    EXPECT_FALSE(tin->GetPropText(kPropTinViewGrid, text));
    EXPECT_TRUE(tin->SetPropText(kPropTinViewTriangles, u"0"));
    EXPECT_FALSE(tin->show[kTinShowTriangles]);
    EXPECT_TRUE(tin->GetPropText(kPropTinViewTriangles, text));
    EXPECT_EQ(text, u"0");

    // Header texts are cut to their fields.
    ASSERT_TRUE(PutText(kPropTinHeaderFirst, std::u16string(300, u'\u00e9')));
    EXPECT_EQ(tin->header[kTinPrjName].size(), 255u);
    // Header ids run on from kPropTinHeaderFirst, so + 4 reaches kTinVer. Each field has its own
    // limit: 300 characters became 255 above, and 40 become 31 here.
    ASSERT_TRUE(PutText(kPropTinHeaderFirst + 4, std::u16string(40, u'9')));
    EXPECT_EQ(tin->header[kTinVer].size(), 31u);

    ASSERT_TRUE(tin->GetProp(kPropTinDz));
    EXPECT_EQ(EnginePropExchange().doubleValue, 256.0);
    ASSERT_TRUE(tin->GetProp(kPropTinColFirst));
    EXPECT_EQ(EnginePropExchange().intValue, 0xFF0000);
    // An empty name removes it.
    ASSERT_TRUE(PutText(kPropTinName, u"Nord"));
    ASSERT_TRUE(tin->name);
    ASSERT_TRUE(PutText(kPropTinName, u""));
    EXPECT_FALSE(tin->name);
}

TEST_F(TinEntityTest, SnapshotPutBackGivesTheSurfaceAsItWas) {
    MakePlane();
    tin->isolines.Append(new CItemPline(0.0, 5.0, 30.0, 5.0));
    // Taken after the isoline is added, so the snapshot holds one. Putting it back must leave one,
    // not two.
    const std::vector<uint8_t> snapshot = tin->TakeGeometrySnapshot();
    ASSERT_FALSE(snapshot.empty());
    tin->Move({7, 8});
    ASSERT_TRUE(tin->PutGeometrySnapshot(snapshot));
    EXPECT_EQ(tin->isolines.Count(), 1u) << "the isolines read back replace those there were";
    // Comparing bytes asks for an exact return: moving back by (-7,-8) could leave rounding
    // differences, while the stored coordinates cannot.
    EXPECT_EQ(tin->TakeGeometrySnapshot(), snapshot);
    EXPECT_FALSE(tin->PutGeometrySnapshot({}));
}

TEST_F(TinEntityTest, AddPointsXyCountsWhatWasAdded) {
    // The pair with a NaN coordinate is left out of both the surface and the returned count, so
    // three pairs give 2.
    const std::vector<CGePoint> xy = {{1, 2}, {3, 4}, {NAN, 1}};
    EXPECT_EQ(tin->AddPointsXy(xy), 2u);
    EXPECT_EQ(tin->CachedPointCount(), 2);
}

}  // namespace
