// The surface model: point types, points with their names and notes, triangles with their planes, and
// the edits that keep them consistent.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tin/qy_tin.h"
#include "tin_new_triangle.h"

namespace {

// Makes a string of an exact length, so a test can sit right on a limit and then one past it, as
// with 127 and 128 characters.
std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

}  // namespace

TEST(TinModel, NewSurfaceIsValidWithTheStatedDefaults) {
    CQyTIN tin;
    EXPECT_TRUE(tin.IsValid());
    // A new surface holds no type at all. The default one is made on demand, and until some type
    // is current AddPoint returns null.
    EXPECT_TRUE(tin.ptypes.IsEmpty());
    EXPECT_EQ(tin.isoStep, 1.0);
    EXPECT_EQ(tin.majorEvery, 5u);
    EXPECT_EQ(tin.vectorScale, 30.0);
    EXPECT_TRUE(tin.show[kTinShowPoints]);
    EXPECT_FALSE(tin.show[kTinShowFill]);
    EXPECT_EQ(tin.colours[kTinColIsoline], 0x009B00u);
    // The boundary array has its full capacity from the start, so its size does not tell whether a
    // boundary is set. HasBoundary answers that.
    EXPECT_EQ(tin.boundary.size(), CQyTIN::kBoundaryCapacity);
}

TEST(TinModel, DefaultPointTypeIsMadeOnce) {
    CQyTIN tin;
    CTinPtype* first = tin.GetDefaultPtype();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, u"Default");
    EXPECT_EQ(first->colour, 0x0000FFu);
    EXPECT_EQ(first->key, 1u);
    EXPECT_EQ(tin.GetDefaultPtype(), first);
    EXPECT_EQ(tin.ptypes.Count(), 1u);
    // Making the default type also makes it current. The other tests rely on this when they call
    // GetDefaultPtype just before their first AddPoint and ignore the result.
    EXPECT_TRUE(first->IsCurrent());
}

TEST(TinModel, UnnamedPointTypesTakeTheFirstFreeNumber) {
    CQyTIN tin;
    EXPECT_EQ(tin.AddPtype(u"")->name, u"Ptype1");
    EXPECT_EQ(tin.AddPtype(u"")->name, u"Ptype2");
    CQyTIN gap;
    gap.AddPtype(u"Ptype1");
    gap.AddPtype(u"Ptype3");
    // Ptype1 and Ptype3 are taken, so the gap at 2 is filled. A number taken from the count of
    // types (2 + 1 = 3) would collide with Ptype3.
    EXPECT_EQ(gap.AddPtype(u"")->name, u"Ptype2");
    // An existing name gives the type that has it.
    EXPECT_EQ(gap.AddPtype(u"Ptype3"), gap.FindPtypeByName(u"Ptype3"));
    CQyTIN full;
    // 299 unnamed types can be made. The next request returns null, so a caller has to check the
    // result before using it.
    for (int i = 0; i < 299; ++i) ASSERT_NE(full.AddPtype(u""), nullptr);
    EXPECT_EQ(full.AddPtype(u""), nullptr);
}

TEST(TinModel, PointTypeNamesStayUnique) {
    CQyTIN tin;
    CTinPtype* a = tin.AddPtype(u"Arbre");
    tin.AddPtype(u"Borne");
    EXPECT_FALSE(a->SetName(u""));
    EXPECT_FALSE(a->SetName(u"Arbre"));  // its own name counts too
    EXPECT_FALSE(a->SetName(u"Borne"));
    EXPECT_TRUE(a->SetName(u"arbre"));   // the comparison is case-sensitive
    // The return value is the length that was kept: of the 20 characters given, 15 remain.
    EXPECT_EQ(a->SetDrawText(Repeat(u'x', 20)), 15u);
}

TEST(TinModel, PointTypeInUseMayNotBeDeleted) {
    CQyTIN tin;
    CTinPtype* t = tin.GetDefaultPtype();
    tin.AddPoint(1, 2, 3);
    // The test recounts before it reads refs or asks MayDelete, since both checks below depend on
    // how many points use the type.
    tin.CountPointsPerType();
    EXPECT_EQ(t->refs, 1u);
    // With true the single point of this type blocks the deletion. With false the use by points
    // does not stand in the way.
    EXPECT_FALSE(t->MayDelete(true));
    EXPECT_TRUE(t->MayDelete(false));
    CTinPtype* unused = tin.AddPtype(u"Vide");
    tin.CountPointsPerType();
    EXPECT_TRUE(unused->MayDelete(true));
}

TEST(TinModel, PointsTakeTheCurrentTypeAndNumbersInTurn) {
    CQyTIN tin;
    // The refused call uses up no number: the first point that is really added, a, still gets 0.
    EXPECT_EQ(tin.AddPoint(0, 0, 0), nullptr);  // no current type
    tin.GetDefaultPtype();
    // A newly added type becomes the current one, taking over from the default. That is why the
    // default needs an explicit MakeCurrent before b is added.
    CTinPtype* other = tin.AddPtype(u"Mur");
    CTinPoint* a = tin.AddPoint(1, 1, 1);
    EXPECT_EQ(a->ptype, other);
    tin.GetDefaultPtype()->MakeCurrent();
    CTinPoint* b = tin.AddPoint(2, 2, 2);
    EXPECT_EQ(b->ptype, tin.GetDefaultPtype());
    EXPECT_EQ(a->number, 0u);
    EXPECT_EQ(b->number, 1u);
    EXPECT_EQ(tin.FindPointByNumber(1), b);
    // Both coordinates are 0.05 away from b, inside the tolerance of 0.1.
    EXPECT_EQ(tin.FindPointNear(2.05, 1.95, 0.1), b);
    EXPECT_EQ(tin.FindPointNear(2.1, 2, 0.1), nullptr);  // the bounds are strict
    // A type of another surface is refused.
    CQyTIN foreign;
    EXPECT_FALSE(b->SetPtype(foreign.GetDefaultPtype(), &tin));
    EXPECT_TRUE(b->SetPtype(other, &tin));
}

TEST(TinModel, PointNamesHoldOneTo127Characters) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* p = tin.AddPoint(0, 0, 0);
    p->SetName(Repeat(u'a', 127));
    ASSERT_TRUE(p->name);
    EXPECT_EQ(p->name->size(), 127u);
    // A name that is too long is not cut. It leaves the point without a name, so the valid one of
    // 127 characters set before is lost too.
    p->SetName(Repeat(u'a', 128));
    EXPECT_FALSE(p->name);
    // A real name is set first, so that the empty text has something to clear.
    p->SetName(u"Borne 12");
    p->SetName(u"");
    EXPECT_FALSE(p->name);
}

TEST(TinModel, NoteLinesHoldTenLinesOf31Characters) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* p = tin.AddPoint(0, 0, 0);
    // The point has no note yet. Writing the last line, index 9, creates one with the nine lines
    // before it left empty, hence the nine line breaks counted below.
    EXPECT_TRUE(p->SetNoteLine(9, Repeat(u'z', 31)));
    EXPECT_FALSE(p->SetNoteLine(9, Repeat(u'z', 32)));
    EXPECT_FALSE(p->SetNoteLine(10, u"x"));
    ASSERT_TRUE(p->note);
    EXPECT_EQ(std::count(p->note->begin(), p->note->end(), u'\n'), 9);
    EXPECT_TRUE(p->SetNoteLine(2, u"troisième"));
    char16_t buffer[40];
    EXPECT_TRUE(p->GetNoteLine(2, buffer, 40));
    EXPECT_EQ(std::u16string(buffer), u"troisième");
    EXPECT_TRUE(p->GetNoteLine(9, buffer, 40));
    EXPECT_EQ(std::u16string(buffer), Repeat(u'z', 31));
    // The text has 9 characters, which do not fit a buffer of 7, so the call fails.
    EXPECT_FALSE(p->GetNoteLine(2, buffer, 7));
    // A note that does not split into ten short lines is read and written as nothing.
    p->SetNote(Repeat(u'y', 40));
    EXPECT_FALSE(p->GetNoteLine(0, buffer, 40));
    // A failed read still leaves an empty string in the buffer, not the text of the previous read.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(p->SetNoteLine(0, u"a"));
    // The refused write keeps the note exactly as it was. It is not replaced by a fresh set of ten
    // lines.
    EXPECT_EQ(*p->note, Repeat(u'y', 40));
    // Here each line is short enough, but there are eleven of them, one more than a note may have
    // for access by line.
    p->SetNote(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
    EXPECT_FALSE(p->SetNoteLine(0, u"a"));
}

TEST(TinModel, TrianglePlaneGivesTheHeightsOfItsCorners) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 1);
    CTinPoint* b = tin.AddPoint(10, 0, 3);
    CTinPoint* c = tin.AddPoint(0, 10, 6);
    CTinTrian* t = tin.AddTriangle(a, b, c, true);
    ASSERT_NE(t, nullptr);
    for (const CTinPoint* p : {a, b, c}) EXPECT_NEAR(t->ZAt(p->x, p->y), p->z, 1e-12);
    // The plane is z = 1 + 0.2x + 0.5y, so at (5, 5) it gives 1 + 1 + 2.5 = 4.5. This is also the
    // middle of edge b-c, (3 + 6) / 2.
    EXPECT_NEAR(t->ZAt(5, 5), 1 + 1 + 2.5, 1e-12);
    EXPECT_FALSE(t->flat);
    EXPECT_EQ(t->xmax, 10);
    EXPECT_EQ(t->zmin, 1);
    EXPECT_EQ(t->zmax, 6);
    EXPECT_NEAR(std::hypot(std::hypot(t->nx, t->ny), t->nz), 1, 1e-12);
    // Rejected with the check: a missing or repeated corner.
    EXPECT_EQ(tin.AddTriangle(a, a, c, true), nullptr);
    EXPECT_EQ(tin.AddTriangle(a, nullptr, c, true), nullptr);
    // The points were numbered 0, 1 and 2 as they were added. These corners already form t, yet
    // the call succeeds: the check looks at the corners and does not refuse a second triangle on
    // them.
    EXPECT_EQ(tin.AddTriangleByNumbers(0, 1, 2, true)->p3, c);
}

TEST(TinModel, FlatTriangleHasAnUprightNormalAndNoFlow) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinTrian* t = AddTriangleOfNewPoints(tin, {0, 0, 4}, {1, 0, 4}, {0, 1, 4});
    EXPECT_TRUE(t->flat);
    EXPECT_EQ(t->nx, 0);
    EXPECT_EQ(t->ny, 0);
    // Only the size is compared, so the test accepts a normal pointing up or down.
    EXPECT_EQ(std::fabs(t->nz), 1);
    // Zero is also the direction of a slope down towards +x, as the next triangle shows, so a
    // caller needs the flat flag to tell the two apart.
    EXPECT_EQ(t->FlowDirection(), 0);
    // A slope down towards +x (normal taken counter-clockwise, up).
    CTinTrian* s = AddTriangleOfNewPoints(tin, {0, 0, 4}, {1, 0, 3}, {0, 1, 4});
    EXPECT_NEAR(s->FlowDirection(), 0, 1e-12);
    // A triangle without area keeps a level plane instead of dividing by zero.
    CTinTrian* d = AddTriangleOfNewPoints(tin, {0, 0, 1}, {1, 1, 2}, {2, 2, 3});
    // The three corners lie on the line y = x, so they define no single plane. The test asks only
    // for a finite height, not for a particular one.
    EXPECT_TRUE(std::isfinite(d->ZAt(5, 5)));
}

TEST(TinModel, ContainsPointIsStrictForBothOrders) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(6, 0, 0);
    CTinPoint* c = tin.AddPoint(0, 6, 0);
    // The same corners are taken in both turning directions, because a test on the sign of the
    // side alone would work for just one of them.
    for (CTinTrian* t : {tin.AddTriangle(a, b, c, true), tin.AddTriangle(a, c, b, true)}) {
        EXPECT_TRUE(t->ContainsPoint(2, 2));
        EXPECT_FALSE(t->ContainsPoint(0, 0));
        // This point is on the edge a-b and the next, (3, 3), on the edge b-c, where x + y = 6.
        // Edges and corners count as outside.
        EXPECT_FALSE(t->ContainsPoint(3, 0));
        EXPECT_FALSE(t->ContainsPoint(3, 3));
        EXPECT_FALSE(t->ContainsPoint(5, 5));
    }
}

TEST(TinModel, SwapTrianglesTurnsTheSharedEdgeOfAConvexQuadrilateral) {
    struct Case {
        double bx, by;  // B's third corner
        bool swapped;
    };
    // A = (u, v, a) with u = (0, 0), v = (4, 0), a = (2, -2); B = (v, u, b).
    const Case cases[] = {
        {2, 2, true},       // diagonals cross at their middles
        {2, -1.8, false},   // b on a's side: not convex
        {-1.6, 2, false},   // the new diagonal meets the old one 5 % along it
    };
    // Each case gets a surface of its own, since a swap changes the triangles. In the third case
    // a-b crosses u-v at x = 0.2, and 0.2 / 4 is the 5 %: the shape is still convex, but the
    // crossing is too near u.
    for (const Case& k : cases) {
        CQyTIN tin;
        tin.GetDefaultPtype();
        CTinPoint* u = tin.AddPoint(0, 0, 0);
        CTinPoint* v = tin.AddPoint(4, 0, 0);
        CTinPoint* a = tin.AddPoint(2, -2, 0);
        CTinPoint* b = tin.AddPoint(k.bx, k.by, 0);
        CTinTrian* ta = tin.AddTriangle(u, v, a, true);
        CTinTrian* tb = tin.AddTriangle(v, u, b, true);
        EXPECT_EQ(tin.SwapTriangles(ta, tb), k.swapped) << k.bx << ", " << k.by;
        if (k.swapped) {
            // The swap rewrites the two triangles in place, so the pointers ta and tb stay usable
            // and both now hold the new diagonal a-b.
            EXPECT_TRUE(ta->HasEdge(a, b));
            EXPECT_TRUE(tb->HasEdge(a, b));
            EXPECT_FALSE(ta->HasEdge(u, v));
            EXPECT_NEAR(ta->ZAt(1, 0), 0, 1e-12);
        }
    }
    // The shared edge run the same way by both: no swap.
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* u = tin.AddPoint(0, 0, 0);
    CTinPoint* v = tin.AddPoint(4, 0, 0);
    CTinTrian* ta = tin.AddTriangle(u, v, tin.AddPoint(2, -2, 0), true);
    // The positions are those of the first case, which did swap. Only the order of u and v
    // differs, so the refusal comes from the direction of the shared edge.
    CTinTrian* tb = tin.AddTriangle(u, v, tin.AddPoint(2, 2, 0), true);
    EXPECT_FALSE(tin.SwapTriangles(ta, tb));
}

TEST(TinModel, DeletingPointsTakesTheirTrianglesAndTheBoundaryTheyBelongTo) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(10, 0, 0);
    CTinPoint* c = tin.AddPoint(10, 10, 0);
    CTinPoint* d = tin.AddPoint(0, 10, 0);
    CTinPoint* m = tin.AddPoint(5, 5, 0);
    // The corners are given clockwise, and m is left out as it lies inside. Being no vertex of the
    // boundary, m can be deleted later without losing it.
    ASSERT_TRUE(tin.SetBoundary({a, d, c, b}));
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(tin.triangles.Count(), 4u);
    // Only m lies in the rectangle. All four triangles meet at m, so they go with it and none are
    // left.
    EXPECT_EQ(tin.DeletePointsInRect(4, 4, 6, 6, 0), 1u);
    EXPECT_EQ(tin.triangles.Count(), 0u);
    EXPECT_TRUE(tin.HasBoundary());
    EXPECT_FALSE(tin.points.Contains(m));
    EXPECT_TRUE(tin.DeletePoint(a));
    // Losing one vertex drops the whole boundary. It is not closed again over the remaining three
    // points.
    EXPECT_FALSE(tin.HasBoundary());
    EXPECT_FALSE(tin.DeletePoint(a));
    // A foreign point is no boundary vertex.
    CQyTIN other;
    other.GetDefaultPtype();
    EXPECT_FALSE(tin.SetBoundary({b, c, other.AddPoint(1, 1, 1)}));
}

TEST(TinModel, ExtentsAndClear) {
    CQyTIN tin;
    // A value other than zero is set by hand, so the test can tell a height that is kept from one
    // that is reset.
    tin.zmin = -3;
    tin.UpdateExtents();
    EXPECT_EQ(tin.xmax, 0);
    EXPECT_EQ(tin.zmin, -3);  // kept with no point
    tin.GetDefaultPtype();
    tin.AddPoint(1, 5, 7);
    tin.AddPoint(-2, 3, 9);
    tin.UpdateExtents();
    EXPECT_EQ(tin.xmin, -2);
    EXPECT_EQ(tin.ymax, 5);
    EXPECT_EQ(tin.zmin, 7);
    EXPECT_EQ(tin.zmax, 9);
    tin.Reset();
    EXPECT_EQ(tin.points.Count(), 0u);
    // One type is left after the reset and it is current, since the AddPoint below works without a
    // call to GetDefaultPtype. Numbering starts again at 0.
    EXPECT_EQ(tin.ptypes.Count(), 1u);
    EXPECT_EQ(tin.nextPointNumber, 0u);
    EXPECT_EQ(tin.AddPoint(0, 0, 0)->number, 0u);
}

TEST(TinModel, CutAtLevelGivesThePieceAtThatHeight) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    // The plane is z = x + y, so level 5 runs from (5, 0) to (0, 5), and level 10 is the whole
    // edge between the two upper corners.
    CTinTrian* t = AddTriangleOfNewPoints(tin, {0, 0, 0}, {10, 0, 10}, {0, 10, 10});
    CGeLine cut;
    ASSERT_TRUE(t->CutAtLevel(5, cut));
    EXPECT_NEAR(cut.x1, 5, 1e-12);
    EXPECT_NEAR(cut.y1, 0, 1e-12);
    EXPECT_NEAR(cut.x2, 0, 1e-12);
    EXPECT_NEAR(cut.y2, 5, 1e-12);
    // At a corner's height only one point: nothing; at the top edge's height: that edge.
    EXPECT_FALSE(t->CutAtLevel(0, cut));
    EXPECT_EQ(cut.x2, 0);
    ASSERT_TRUE(t->CutAtLevel(10, cut));
    EXPECT_EQ(cut.x1, 10);
    EXPECT_EQ(cut.y2, 10);
    EXPECT_FALSE(t->CutAtLevel(11, cut));
}

TEST(TinModel, SectionCrossesEachEdgeOnceInOrderOfDistance) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(10, 0, 10);
    CTinPoint* c = tin.AddPoint(10, 10, 20);
    CTinPoint* d = tin.AddPoint(0, 10, 10);
    tin.AddTriangle(a, b, c, true);
    tin.AddTriangle(a, c, d, true);
    // Across the square at y = 5, from right to left: edges b-c, a-c (shared), a-d.
    EXPECT_EQ(tin.SectionLine(12, 5, -2, 5), 3u);
    double x, y, z;
    ASSERT_TRUE(tin.GetSectionPoint(0, x, y, z));
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(z, 15, 1e-12);
    ASSERT_TRUE(tin.GetSectionPoint(1, x, y, z));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(z, 10, 1e-12);
    ASSERT_TRUE(tin.GetSectionPoint(2, x, y, z));
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(z, 5, 1e-12);
    EXPECT_FALSE(tin.GetSectionPoint(3, x, y, z));
    EXPECT_EQ(x, 0);
    // The same edge offered again, either way round, adds nothing.
    const CGeLine line{12, 5, -2, 5};
    EXPECT_FALSE(tin.AddSectionPoint(line, c, b));
    EXPECT_FALSE(tin.AddSectionPoint(line, b, c));
}

TEST(TinModel, EdgePickingAndBoundedDeletes) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(10, 0, 0);
    CTinPoint* c = tin.AddPoint(10, 10, 0);
    CTinPoint* d = tin.AddPoint(0, 10, 0);
    CTinTrian* lower = tin.AddTriangle(a, b, c, true);
    CTinTrian* upper = tin.AddTriangle(a, c, d, true);
    CTinPoint *u = nullptr, *v = nullptr;
    CTinTrian *t = nullptr, *n = nullptr;
    // A stroke across the diagonal.
    ASSERT_TRUE(tin.PickEdge({6, 4}, {4, 6}, u, v, t, n));
    EXPECT_EQ(t, lower);
    EXPECT_EQ(n, upper);
    EXPECT_TRUE(lower->HasEdge(u, v) && upper->HasEdge(u, v));
    EXPECT_FALSE(tin.PickEdge({20, 20}, {30, 30}, u, v, t, n));
    EXPECT_TRUE(tin.HasTwoTriangles());
    // Inside the rectangle: none whole; crossing its sides: both.
    EXPECT_EQ(tin.DeleteTrianglesInRect(-1, -1, 5, 11, false), 0u);
    EXPECT_EQ(tin.DeleteTrianglesInRect(-1, -1, 5, 11, true), 2u);
    EXPECT_FALSE(tin.HasTwoTriangles());
    CTinPoint* found[3];
    const uint64_t numbers[3] = {3, 0, 9};
    // The result is the number of points found. The answers keep the order of the request, and the
    // unknown number 9 leaves a null in its place.
    EXPECT_EQ(tin.FindPointsByNumber(numbers, found), 2);
    EXPECT_EQ(found[0], d);
    EXPECT_EQ(found[1], a);
    EXPECT_EQ(found[2], nullptr);
    EXPECT_EQ(tin.FindPointInRect(9, 9, 11, 11), c);
    // Starts as true so that the call has to clear it: c is the third point of four, and d still
    // follows.
    bool last = true;
    EXPECT_EQ(tin.GetThirdPoint(last), c);
    EXPECT_FALSE(last);
}

TEST(TinModel, StagedPointsMakeTypesByName) {
    CQyTIN tin;
    EXPECT_FALSE(tin.AddLoadedPoints({}));
    // No type exists beforehand: loading makes one for each distinct name, uses Noname for the
    // empty name and shares Borne between two points.
    ASSERT_TRUE(tin.AddLoadedPoints({{u"Borne", 1, 2, 3}, {u"", 4, 5, 6}, {u"Borne", 7, 8, 9},
                                     {u"Un nom bien trop long", 1, 1, 1}}));
    EXPECT_EQ(tin.points.Count(), 4u);
    ASSERT_NE(tin.FindPtypeByName(u"Noname"), nullptr);
    CTinPtype* borne = tin.FindPtypeByName(u"Borne");
    ASSERT_NE(borne, nullptr);
    // The counts are already right after loading, with no call to CountPointsPerType. The extents
    // checked below are likewise up to date without UpdateExtents.
    EXPECT_EQ(borne->refs, 2u);
    EXPECT_EQ(borne->drawText, u"Borne");
    // The type name was cut to its first 15 characters, so it is found under the short form.
    EXPECT_NE(tin.FindPtypeByName(u"Un nom bien tro"), nullptr);
    EXPECT_EQ(tin.xmax, 7);
    EXPECT_EQ(tin.zmax, 9);
}

TEST(TinModel, ProjectHeaderTextsKeepTheirCapacity) {
    CQyTIN tin;
    EXPECT_EQ(tin.header[kTinPrjName], u"PrjName");
    EXPECT_EQ(tin.header[kTinTime], u"Time");
    tin.SetHeaderText(kTinVer, std::u16string(40, u'9'));
    // A header text that is too long is cut, here from 40 characters to 31, unlike a point name,
    // which is dropped.
    EXPECT_EQ(tin.header[kTinVer].size(), 31u);
    tin.SetHeaderText(kTinUrl, u"https://exemple.fr");
    EXPECT_EQ(tin.header[kTinUrl], u"https://exemple.fr");
}
