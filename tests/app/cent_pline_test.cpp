// The polyline wrapper against the engine: building, vertex access by index (inside and outside the list),
// deleting, bulges, closing, point transforms, the conversion of lines, rectangles and circles, and the
// outline drawn into a painter through a view.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cent_fixture.h"

namespace cent_pline_test {

using cent_test::CentTest;
using cent_test::Q;
using namespace vzapi;
using Points = std::vector<std::vector<double>>;

// Returning 1 keeps the point and 0 refuses it. The expected tables add 1 to z, so they hold only
// when Transforme passes option 0: (-1, 1, 0) becomes (9, 2, 1).
int Shift(double x, double y, double z, double* ox, double* oy, double* oz, int option) {
    *ox = x + 10;
    *oy = y * 2;
    *oz = z + option + 1;
    return 1;
}

// Refuses without writing the outputs, so a caller that used them after a 0 would read whatever
// they held before.
int RefuseAll(double, double, double, double*, double*, double*, int) { return 0; }

// Refuses only part of the points, and a zero x counts as kept. Of the x values -1, 2, -5 and 6
// used below, 2 and 6 pass, in their original order.
int KeepNonNegativeX(double x, double y, double z, double* ox, double* oy, double* oz, int) {
    if (x < 0)
        return 0;
    *ox = x;
    *oy = y;
    *oz = z;
    return 1;
}

// Drops z and bulge so that a test about order can list plain pairs. Each vertex must have at
// least two numbers, since the indexes are not checked.
Points XY(const Points& vertices) {
    Points out;
    for (const auto& v : vertices)
        out.push_back({v[0], v[1]});
    return out;
}

TEST_F(CentTest, PolylineBuiltVertexByVertexMeasuresAsShapelyDoes) {
    // Areas and lengths checked with shapely: Polygon(...).area 20.5, .length 17.676619087329467; the
    // open outline's length 10.60555127546399.
    const Points outline = {{0, 0}, {4, 0}, {4, 3}, {1, 5}, {-2, 2}};
    // The closing side is measured but not stored: the list keeps 5 vertices, while the length
    // includes the side from (-2, 2) back to (0, 0), the square root of 8.
    cPline closed = MakePline(true, outline);
    EXPECT_EQ(closed.GetNVers(), 5);
    EXPECT_TRUE(closed.GetClosed());
    EXPECT_NEAR(closed.GetSurface(), 20.5, 1e-9);
    EXPECT_NEAR(closed.GetLongueur(), 17.676619087329467, 1e-9);
    cPline open = MakePline(false, {{0, 0}, {4, 0}, {4, 3}, {1, 5}});
    EXPECT_FALSE(open.GetClosed());
    EXPECT_NEAR(open.GetLongueur(), 10.60555127546399, 1e-9);
    open.SetClosed(1);
    // A second wrapper on the same handle reads the flag, which shows that SetClosed reached the
    // entity and did not stay in the first wrapper.
    EXPECT_TRUE(cPline(open.hEnt).GetClosed());
    open.SetWidth(0.25);
    // Exact comparison is sound here because 0.25 has an exact binary form.
    EXPECT_EQ(vzPropGetFloat(open.hEnt, VZ_PROP_PLINE_W), 0.25);
    // Every vertex added recomputes the polyline: the measures are current without a further update.
    cPline growing = MakePline(false, {{0, 0}});
    // A null handle means append. The single segment from (0, 0) to (3, 4) is then 5 long.
    growing.AddVertex(nullptr, 3, 4, 0);
    EXPECT_NEAR(growing.GetLongueur(), 5.0, 1e-9);
}

TEST_F(CentTest, VerticesByIndexInsideAndOutsideTheList) {
    cPline p = MakePline(false, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct Case {
        int index;
        double x, y, z;
    };
    // The first index past the end, a negative one and a huge one must read as 0 and give a null
    // vertex, with no access outside the list.
    for (const Case& c : {Case{0, 1, 2, 3}, Case{1, 4, 5, 6}, Case{2, 7, 8, 9}, Case{3, 0, 0, 0},
                          Case{-1, 0, 0, 0}, Case{1 << 30, 0, 0, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(p.GetX(c.index), c.x);
        EXPECT_EQ(p.GetY(c.index), c.y);
        EXPECT_EQ(p.GetZ(c.index), c.z);
        EXPECT_EQ(p.GetVer(c.index) != nullptr, c.index >= 0 && c.index < 3);
        // GetVer leaves iVer on the vertex it found, or on null for a bad index. The check before
        // this one has already made that call, so the evaluation order of the two arguments here
        // does not matter.
        EXPECT_EQ(p.iVer.hEnt, p.GetVer(c.index));
    }
    p.SetX(1, -4);
    p.SetY(1, -5);
    p.SetZ(1, -6);
    // Outside the list nothing changes.
    for (int bad : {3, -1, 100}) {
        p.SetX(bad, 99);
        p.SetY(bad, 99);
        p.SetZ(bad, 99);
        p.SetBulge(bad, 1.0);
        EXPECT_EQ(p.DeleteVer(bad), 0);
    }
    // Vertices gives x, y, z and bulge. The zero bulges show that SetBulge with a bad index did
    // not fall on some other vertex, and the count of three that DeleteVer removed nothing.
    EXPECT_EQ(Vertices(p.hEnt), (Points{{1, 2, 3, 0}, {-4, -5, -6, 0}, {7, 8, 9, 0}}));
    // The entity's own elevation stays reachable beside the vertex z.
    p.SetZ(12.0);
    EXPECT_EQ(p.GetZ(), 12.0);
    // The overload without an index works on the entity and the one with an index on a vertex:
    // setting the elevation to 12 leaves the first vertex at its own z of 3.
    EXPECT_EQ(p.GetZ(0), 3.0);
}

TEST_F(CentTest, InsertDeleteBulgeAndClear) {
    cPline p = MakePline(false, {{0, 0}, {2, 0}, {4, 0}});
    const HANDLE first = p.GetVer(0);
    const HANDLE inserted = p.AddVertex(first, 1, 1, 5);
    ASSERT_NE(inserted, nullptr);
    // AddVertex also moves iVer to the new vertex, so code that goes on through iVer edits the
    // vertex just added.
    EXPECT_EQ(p.iVer.hEnt, inserted);
    // The new vertex goes in after the given one, with its z.
    EXPECT_EQ(Vertices(p.hEnt), (Points{{0, 0, 0, 0}, {1, 1, 5, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}}));
    // Index 2 is now the vertex (2, 0), because the insertion moved it up by one.
    p.SetBulge(2, 0.5);
    EXPECT_EQ(vzPropGetFloat(p.GetVer(2), VZ_PROP_VER_BULGE), 0.5);
    EXPECT_EQ(p.iVer.hEnt, p.GetVer(2));
    EXPECT_EQ(p.DeleteVer(3), 1);
    EXPECT_EQ(p.GetNVers(), 3);
    // Deleting the last vertex must leave its neighbour alone: (2, 0) still carries the bulge of
    // 0.5 set before.
    EXPECT_EQ(Vertices(p.hEnt)[2], (std::vector<double>{2, 0, 0, 0.5}));
    p.Clear();
    EXPECT_EQ(p.GetNVers(), 0);
    EXPECT_EQ(p.GetType(), VZ_ENT_POLYLINE);  // the polyline itself stays
    p.Clear();                                 // clearing an empty polyline is harmless
    EXPECT_EQ(p.GetNVers(), 0);
    // A vertex handle of another polyline is refused as the place to insert after.
    cPline other = MakePline(false, {{9, 9}, {8, 8}});
    // p is empty at this point, so a fallback to appending would show as a count of 1. The null
    // result and the count of 0 together rule that out.
    EXPECT_EQ(p.AddVertex(other.GetVer(0), 1, 1, 0), nullptr);
    EXPECT_EQ(p.GetNVers(), 0);
}

TEST_F(CentTest, AVertexAddedAfterAnotherFollowsIt) {
    struct Case {
        int after;  // index of the vertex to add after; -1: none (append)
        Points out;
    };
    // Adding after the last vertex (2) and appending (-1) must give the same list. The other two
    // rows catch an insertion placed before the given vertex instead of after it.
    const std::vector<Case> cases = {
        {0, {{0, 0}, {9, 9}, {2, 0}, {4, 0}}},
        {1, {{0, 0}, {2, 0}, {9, 9}, {4, 0}}},
        {2, {{0, 0}, {2, 0}, {4, 0}, {9, 9}}},
        {-1, {{0, 0}, {2, 0}, {4, 0}, {9, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // The closed flag must not change the place: on a closed polyline, a vertex added after
        // the last one still ends the list and does not wrap round to the start.
        for (const bool closed : {false, true}) {
            cPline p = MakePline(closed, {{0, 0}, {2, 0}, {4, 0}});
            const HANDLE after = c.after < 0 ? nullptr : p.GetVer(c.after);
            const HANDLE added = p.AddVertex(after, 9, 9, 0);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(XY(Vertices(p.hEnt)), c.out);
            // The returned handle must be the one found at the new position: one past the given
            // vertex, or index 3 when appended to three.
            EXPECT_EQ(p.GetVer(c.after < 0 ? 3 : c.after + 1), added);
        }
    }
}

TEST_F(CentTest, AnEmptyWrapperStagesVerticesForTheNextPolyline) {
    // This wrapper has no polyline yet, so the vertices are held until Add creates one and takes
    // them over. AddVertex therefore has to come before Add, and it still returns a usable handle
    // for each staged vertex.
    cPline staged;
    ASSERT_NE(staged.AddVertex(nullptr, 0, 0, 0), nullptr);
    ASSERT_NE(staged.AddVertex(nullptr, 5, 0, 0), nullptr);
    ASSERT_NE(staged.AddVertex(nullptr, 5, 5, 0), nullptr);
    ASSERT_NE(staged.Add(model, 0, 1, 0), nullptr);
    EXPECT_EQ(XY(Vertices(staged.hEnt)), (Points{{0, 0}, {5, 0}, {5, 5}}));
    // The stage is cleared: the next polyline starts empty.
    cPline next;
    ASSERT_NE(next.Add(model, 0, 0, 0), nullptr);
    EXPECT_EQ(next.GetNVers(), 0);
}

TEST_F(CentTest, ClosingAppendsTheFirstVertexOnlyWhenNeeded) {
    struct Case {
        const char* what;
        bool closed;
        Points in;
        Points out;  // x, y, z of every vertex after Fermer
    };
    // Only x and y decide whether the end meets the start: ending at z 2 over a start at z 1
    // counts as closed and adds nothing. When a vertex is added it copies the start with its z, as
    // the 7 in the first row shows. An open polyline, a single vertex and an empty list stay as
    // they are.
    const std::vector<Case> cases = {
        {"closed triangle", true, {{0, 0, 7}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0, 7}, {1, 0, 0}, {1, 1, 0}, {0, 0, 7}}},
        {"already ends on its start", true, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"ends on its start at another z", true, {{0, 0, 1}, {1, 0, 0}, {0, 0, 2}},
         {{0, 0, 1}, {1, 0, 0}, {0, 0, 2}}},
        {"open", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"single vertex", true, {{3, 3, 0}}, {{3, 3, 0}}},
        {"empty", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cPline p = MakePline(c.closed, c.in);
        p.Fermer();
        p.Fermer();  // a second closing changes nothing
        Points got;
        for (const auto& v : Vertices(p.hEnt))
            got.push_back({v[0], v[1], v[2]});
        EXPECT_EQ(got, c.out);
        // Fermer changes the vertex list only; the closed flag keeps the value it was built with.
        EXPECT_EQ(bool(p.GetClosed()), c.closed);
    }
}

TEST_F(CentTest, TransformsWriteTheKeptPointsIntoTheTarget) {
    cPline source = MakePline(false, {{-1, 1, 0}, {2, 3, 4}, {-5, 0, 0}, {6, 7, 8}});
    struct Case {
        const char* what;
        TTransformFunc transform;
        int count;
        Points xyz;
    };
    const std::vector<Case> cases = {
        {"shift", Shift, 4, {{9, 2, 1}, {12, 6, 5}, {5, 0, 1}, {16, 14, 9}}},
        {"some refused", KeepNonNegativeX, 2, {{2, 3, 4}, {6, 7, 8}}},
        {"all refused", RefuseAll, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target starts with three vertices of its own. The cases write four, two and none, so
        // any old vertex left behind would show in the comparison.
        cPline target = MakePline(false, {{100, 100}, {200, 200}, {300, 300}});
        EXPECT_EQ(source.Transforme(c.transform, target), c.count);
        Points got;
        for (const auto& v : Vertices(target.hEnt))
            got.push_back({v[0], v[1], v[2]});
        EXPECT_EQ(got, c.xyz);
    }
    // No transform: nothing happens to the target.
    cPline target = MakePline(false, {{1, 1}, {2, 2}});
    // A null transform and one that refuses all points both return 0, but they differ in effect:
    // the null one leaves the target's two vertices, while the refusing one empties the target.
    EXPECT_EQ(source.Transforme(nullptr, target), 0);
    EXPECT_EQ(target.GetNVers(), 2);
    EXPECT_EQ(source.GetNVers(), 4);
}

TEST_F(CentTest, TransformingAPolylineIntoItselfKeepsItsPoints) {
    cPline p = MakePline(false, {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    // Source and target are the same entity here. Emptying the target before its points had been
    // read would lose them and give 0 instead of 3.
    EXPECT_EQ(p.Transforme(Shift, p), 3);
    EXPECT_EQ(Vertices(p.hEnt), (Points{{11, 2, 1, 0}, {12, 4, 1, 0}, {13, 6, 1, 0}}));
}

TEST_F(CentTest, PointTransformMovesTheTargetPoint) {
    cPoint source, target;
    source.Add(model, 1, 2, 3);
    target.Add(model, 0, 0, 0);
    EXPECT_NE(source.Transforme(Shift, target), 0);
    EXPECT_EQ(target.GetX(), 11.0);
    EXPECT_EQ(target.GetY(), 4.0);
    EXPECT_EQ(target.GetZ(), 4.0);
    // A refused point stays where the last successful transform put it, at x 11. This differs from
    // polylines, where a refusal leaves the vertex out of the target.
    EXPECT_EQ(source.Transforme(RefuseAll, target), 0);
    EXPECT_EQ(source.Transforme(nullptr, target), 0);
    EXPECT_EQ(target.GetX(), 11.0);
    EXPECT_EQ(source.GetX(), 1.0);
}

TEST_F(CentTest, LinesRectanglesAndCirclesBecomePolylinesInTheirPlace) {
    const HANDLE layer = vzDrwAddLayer(drawing, u"Relevé", u"", nullptr, 0);
    const double a = 0.5, c = std::cos(a), s = std::sin(a);
    // Turns a corner about the origin by the angle a, counterclockwise. The rectangles are centred
    // on the origin, so their corners are (±2, ±1) before turning.
    auto turned = [&](double x, double y) { return std::vector<double>{x * c - y * s, x * s + y * c}; };
    struct Case {
        const char* what;
        std::function<cEnt*()> make;
        bool closed;
        Points xyzb;  // x, y, z and bulge of every vertex
        double length;
    };
    std::vector<std::unique_ptr<cEnt>> keep;
    // The cases need a plain pointer to call through, while keep owns the wrapper until the test
    // ends.
    auto own = [&](cEnt* e) {
        keep.emplace_back(e);
        return e;
    };
    // The length is measured in plan: the line runs 3 by 4 and gives 5, although z climbs from 3
    // to 6. The circle becomes two vertices at the ends of a diameter, each with bulge -1, which
    // is a clockwise half circle. With radius 2 each half is 2π long, together 4π.
    const std::vector<Case> cases = {
        {"line",
         [&] {
             const HANDLE line = vzBlockAddLine(model, 1, 2, 4, 6);
             vzPropPutFloat(line, VZ_PROP_LINE_ZSTA, 3);
             vzPropPutFloat(line, VZ_PROP_LINE_ZEND, 6);
             return own(new cLine(line));
         },
         false, {{1, 2, 3, 0}, {4, 6, 6, 0}}, 5.0},
        {"rectangle", [&] { return own(new cRect(vzBlockAddRect(model, 0, 0, 4, 2, 0, 0))); }, true,
         {{-2, -1, 0, 0}, {-2, 1, 0, 0}, {2, 1, 0, 0}, {2, -1, 0, 0}}, 12.0},
        {"turned rectangle", [&] { return own(new cRect(vzBlockAddRect(model, 0, 0, 4, 2, a, 0))); }, true,
         {{turned(-2, -1)[0], turned(-2, -1)[1], 0, 0}, {turned(-2, 1)[0], turned(-2, 1)[1], 0, 0},
          {turned(2, 1)[0], turned(2, 1)[1], 0, 0}, {turned(2, -1)[0], turned(2, -1)[1], 0, 0}},
         12.0},
        {"circle", [&] { return own(new cCercle(vzBlockAddCircle(model, 10, 5, 2, 0))); }, true,
         {{8, 5, 0, -1}, {12, 5, 0, -1}}, 4 * M_PI},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cEnt* e = k.make();
        ASSERT_NE(e->hEnt, nullptr);
        e->SetLayer(layer);
        // Layer and extended text have to be set before the conversion, since the checks below
        // look for them on the new polyline. U+00FF ends the record.
        e->SetXStr(Q(u"Mesure=1\u00FF"));
        const HANDLE poly = e->TransPoly();
        ASSERT_NE(poly, nullptr);
        ASSERT_NE(poly, e->hEnt);
        cPline p(poly);
        EXPECT_EQ(p.GetType(), VZ_ENT_POLYLINE);
        EXPECT_EQ(p.GetBlock(), model);
        EXPECT_EQ(bool(p.GetClosed()), k.closed);
        const Points got = Vertices(poly);
        // The sizes must match before the loops index both lists, so a mismatch stops the test
        // here.
        ASSERT_EQ(got.size(), k.xyzb.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t j = 0; j < 4; ++j)
                EXPECT_NEAR(got[i][j], k.xyzb[i][j], 1e-9) << i << "," << j;
        EXPECT_NEAR(p.GetLongueur(), k.length, 1e-6);
        // The polyline takes the entity's common properties; the entity is erased.
        EXPECT_EQ(p.GetLayer(), layer);
        EXPECT_EQ(p.GetFlag(Q(u"Mesure")), Q(u"1"));
        EXPECT_TRUE(e->GetDeleted());
    }
    // The kinds that need no conversion give their own handle and stay.
    cPoint point;
    point.Add(model, 1, 1, 0);
    EXPECT_EQ(point.TransPoly(), point.hEnt);
    EXPECT_FALSE(point.GetDeleted());
}

TEST_F(CentTest, WrappersMadeFromHandlesConvertByTheirOwnKind) {
    struct Case {
        const char* what;
        HANDLE entity;
        bool converts;
        int vertices;
    };
    // The handles outlive the wrappers that made them: the polyline's temporary wrapper is gone
    // before the loop reads its handle. Zero vertices marks a result that is not a polyline, whose
    // count is not checked.
    const std::vector<Case> cases = {
        {"line", vzBlockAddLine(model, 0, 0, 1, 0), true, 2},
        {"rectangle", vzBlockAddRect(model, 0, 0, 1, 1, 0, 0), true, 4},
        {"circle", vzBlockAddCircle(model, 0, 0, 1, 0), true, 2},
        {"text", vzBlockAddText(model, u"T", 0, 0), false, 0},
        {"arc", vzBlockAddArc(model, 0, 0, 1, 0, 1), false, 0},
        {"polyline", MakePline(false, {{0, 0}, {1, 1}}).hEnt, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.entity, nullptr);
        // GetEnt returns a base pointer, so TransPoly converts correctly only if the wrapper
        // behind it matches the entity's real kind.
        const std::unique_ptr<cEnt> wrapper = cEnt::GetEnt(c.entity);
        const HANDLE result = wrapper->TransPoly();
        EXPECT_EQ(result != c.entity, c.converts);
        EXPECT_EQ(bool(cEnt(c.entity).GetDeleted()), c.converts);
        // An entity that converts is expected to give a polyline; otherwise the result is the same
        // handle and its type must be unchanged.
        EXPECT_EQ(cEnt(result).GetType(), c.converts ? VZ_ENT_POLYLINE : cEnt(c.entity).GetType());
        if (c.vertices)
            EXPECT_EQ(cPline(result).GetNVers(), c.vertices);
    }
}

TEST_F(CentTest, ConversionIsUndoneInOneStepWithTheErasure) {
    cCercle circle(vzBlockAddCircle(model, 0, 0, 1, 0));
    const HANDLE poly = circle.TransPoly();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(ModelEntities(), std::vector<HANDLE>{poly});
    // Argument 0 undoes and 1 redoes. One undo must both remove the polyline and bring the circle
    // back; two separate steps would leave the model with both or neither.
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(ModelEntities(), std::vector<HANDLE>{circle.hEnt});
    ASSERT_EQ(vzDrwUndo(drawing, 1), 1);
    EXPECT_EQ(ModelEntities(), std::vector<HANDLE>{poly});
    // Inside a group the caller opened, the conversion joins that group.
    cLine line(vzBlockAddLine(model, 0, 0, 1, 0));
    cRect rect(vzBlockAddRect(model, 5, 5, 1, 1, 0, 0));
    // Argument 0 opens the group and 1 closes it. The line and the rectangle were created before
    // it opened, so the single undo below reverts both conversions and keeps the two entities.
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    const HANDLE p1 = line.TransPoly();
    const HANDLE p2 = rect.TransPoly();
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    EXPECT_EQ(ModelEntities(), (std::vector<HANDLE>{poly, p1, p2}));
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(ModelEntities(), (std::vector<HANDLE>{poly, line.hEnt, rect.hEnt}));
}

TEST_F(CentTest, OutlineDrawnThroughAViewLandsOnTheMappedPixels) {
    // Qt needs an application object before the first widget is built.
    EnsureApplication();
    QWidget host;
    host.resize(400, 300);
    host.show();
    const HANDLE view = vzCreateWindow(&host, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(vzWndSetBlock(view, drawing), 1);
    ASSERT_EQ(vzWndResize(view, 0, 0, 400, 300), 1);
    // The 40 by 30 area has the same 4:3 shape as the 400 by 300 window, so the square fits well
    // inside the image with white left around it.
    ASSERT_EQ(vzWndZoomRect(view, 0, 0, 40, 30), 1);
    cPline square = MakePline(true, {{10, 10}, {30, 10}, {30, 20}, {10, 20}});

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter's scope ends before the image is saved and read, so that painting on it is
        // finished.
        QPainter painter(&image);
        // The colour has red in its lowest byte, unlike QRgb: 0x000000FF must come out as
        // qRgb(255, 0, 0).
        square.Draw(view, &painter, 0x000000FF, 3);
    }
    cent_test::SaveScreenshot(image, "cent_pline_outline");
    // The corners of the square in pixels, as the view maps them.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Asking the view for the corners keeps the test free of any assumption about the scale or the
    // direction of y.
    ASSERT_EQ(vzWndCoordFromDrw(view, 10, 10, &x0, &y0), 1);
    ASSERT_EQ(vzWndCoordFromDrw(view, 30, 20, &x1, &y1), 1);
    const QRgb red = qRgb(255, 0, 0);
    // The middle of each side is sampled, away from the corners, where the shape of the line joins
    // could matter.
    for (const QPoint& onEdge : {QPoint((x0 + x1) / 2, y0), QPoint((x0 + x1) / 2, y1), QPoint(x0, (y0 + y1) / 2),
                                 QPoint(x1, (y0 + y1) / 2)})
        EXPECT_EQ(image.pixel(onEdge), red) << onEdge.x() << "," << onEdge.y();
    // The centre stays white because only the outline is drawn, even for a closed polyline.
    EXPECT_EQ(image.pixel((x0 + x1) / 2, (y0 + y1) / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));

    // Without a view (or with a closed one) no point can be mapped: nothing is drawn.
    QImage blank(100, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    {
        QPainter painter(&blank);
        square.Draw(nullptr, &painter, 0x000000FF, 3);
        square.Draw(view, nullptr, 0x000000FF, 3);
        // The base wrapper on the same polyline draws nothing, even with a valid view and painter;
        // the outline comes from cPline.
        cEnt(square.hEnt).Draw(view, &painter, 0x000000FF, 3);
    }
    QImage white(100, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(blank, white);
    vzDeleteWindow(view);
}

}  // namespace cent_pline_test
