// Point sets and segment lists of the geometry library: the list and its indexes (by X, by number, by Y
// and Z after sorting) through adds, inserts and removals, the nearest-point search, and 100,000 points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "rectify/geometry_nodes.h"

namespace geom_nodes_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

gPoint* Numbered(double x, double y, const QString& no) {
    auto* p = new gPoint(x, y, 0);
    p->Txp = no + QStringLiteral("|rest");
    return p;
}

// Every point of the list is in the X and number indexes exactly once under its own key, and nothing else
// is; the walks by X meet the points in ascending X.
void ExpectIndexesMatchTheList(gNodes& n) {
    std::multiset<const gPoint*> listed;
    for (const gPoint* p : n.Points)
        if (p)
            listed.insert(p);
    std::multiset<const gPoint*> byX, byNo;
    for (const auto& [key, p] : n.mPointX) {
        EXPECT_EQ(key, p->x);
        byX.insert(p);
    }
    for (const auto& [key, p] : n.mPointN) {
        EXPECT_EQ(key, p->GetNo());
        byNo.insert(p);
    }
    EXPECT_EQ(byX, listed);
    EXPECT_EQ(byNo, listed);
    double last = -kInf;
    size_t walked = 0;
    for (gPoint* p = n.XPremier(); p; p = n.XSuivant(), ++walked) {
        EXPECT_LE(last, p->x);
        last = p->x;
    }
    EXPECT_EQ(walked, listed.size());
}

TEST(GeomNodesTest, AddKeepsListOrderAndBothIndexes) {
    gNodes n;
    EXPECT_EQ(n.XPremier(), nullptr);
    EXPECT_EQ(n.XSuivant(), nullptr);
    EXPECT_EQ(n.XPrec(), nullptr);
    gPoint* c = n.Add(Numbered(3, 0, "C"));
    gPoint* a = n.Add(Numbered(1, 0, "A"));
    gPoint* b1 = n.Add(Numbered(2, 5, "B"));
    gPoint* b2 = n.Add(Numbered(2, -5, "B"));
    ASSERT_EQ(n.GetCount(), 4);
    EXPECT_EQ(n.GetItem(0), c);
    EXPECT_EQ(n.GetItem(3), b2);
    EXPECT_EQ(n.GetItem(4), nullptr);
    EXPECT_EQ(n.GetItem(-1), nullptr);
    // By X ascending, equal X in insertion order; walk forward and back.
    EXPECT_EQ(n.XPremier(), a);
    EXPECT_EQ(n.XSuivant(), b1);
    EXPECT_EQ(n.XSuivant(), b2);
    EXPECT_EQ(n.XPrec(), b1);
    EXPECT_EQ(n.XPrec(), a);
    EXPECT_EQ(n.XPrec(), nullptr);  // at the first: stays there
    EXPECT_EQ(n.XSuivant(), b1);
    EXPECT_EQ(n.XSuivant(), b2);
    EXPECT_EQ(n.XSuivant(), c);
    EXPECT_EQ(n.XSuivant(), nullptr);
    EXPECT_EQ(n.XSuivant(), nullptr);  // past the end stays there
    // By number.
    EXPECT_EQ(n.ParNo("B"), b1);
    EXPECT_EQ(n.mPointN.count("B"), 2u);
    EXPECT_EQ(n.ParNo("Z"), nullptr);
    ExpectIndexesMatchTheList(n);
}

TEST(GeomNodesTest, RefusedAdds) {
    gNodes n;
    EXPECT_EQ(n.Add(nullptr), nullptr);
    struct Case {
        double x, y, z;
    } cases[] = {{kNaN, 0, 0}, {0, kNaN, 0}, {0, 0, kNaN}, {kInf, 0, 0}, {0, -kInf, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(n.Add(c.x, c.y, c.z), nullptr);
        EXPECT_EQ(n.AddUnique(c.x, c.y, c.z), nullptr);
        gPoint p(c.x, c.y, c.z);  // refused, so still the caller's
        EXPECT_EQ(n.Add(&p), nullptr);
        EXPECT_EQ(n.AddUnique(&p), nullptr);
        EXPECT_EQ(n.Proche(c.x, c.y, 1), nullptr);
    }
    EXPECT_EQ(n.GetCount(), 0);
    EXPECT_TRUE(n.mPointX.empty());
    // The same point twice is held once (it would be freed twice).
    gPoint* p = n.Add(1, 1, 1);
    EXPECT_EQ(n.Add(p), p);
    EXPECT_EQ(n.GetCount(), 1);
    EXPECT_EQ(n.mPointX.size(), 1u);
    EXPECT_EQ(n.Insert(0, p), nullptr);
    EXPECT_EQ(n.GetCount(), 1);
}

TEST(GeomNodesTest, NearestAndExactSearches) {
    gNodes n;
    EXPECT_EQ(n.Proche(0, 0, 10), nullptr);
    gPoint* left = n.Add(-1, 0, 0);
    gPoint* right = n.Add(1, 0, 0);
    gPoint* far = n.Add(0, 3, 0);
    // Equally near: the later one in X order.
    EXPECT_EQ(n.Proche(0, 0, 2), right);
    EXPECT_EQ(n.Proche(-0.9, 0, 2), left);
    EXPECT_EQ(n.Proche(0, 0, 0.5), nullptr);
    EXPECT_EQ(n.Proche(0, 2.5, 1), far);
    EXPECT_EQ(n.Proche(0, 0, -1), nullptr);
    EXPECT_EQ(n.Proche(0, 0, kNaN), nullptr);
    EXPECT_EQ(n.Egal(1, 0), right);
    EXPECT_EQ(n.Egal(1 + 1e-12, 0), nullptr);
    // AddUnique: an existing point at (x, y) whatever its z, unchanged.
    EXPECT_EQ(n.AddUnique(1, 0, 9), right);
    EXPECT_EQ(right->z, 0);
    EXPECT_EQ(n.GetCount(), 3);
    gPoint* mine = new gPoint(-1, 0, 4);
    EXPECT_EQ(n.AddUnique(mine), left);  // not taken: still the caller's
    delete mine;
    gPoint* fresh = n.AddUnique(5, 5, 5);
    EXPECT_EQ(n.GetCount(), 4);
    EXPECT_EQ(n.Egal(5, 5), fresh);
    // By Y after sorting.
    EXPECT_EQ(n.ProcheY(0, 2.5, 1), nullptr);  // not sorted yet
    n.TriY();
    EXPECT_EQ(n.ProcheY(0, 2.5, 1), far);
    EXPECT_EQ(n.ProcheY(0, 0, 2), right);
}

TEST(GeomNodesTest, InsertDeleteAndSortedWalks) {
    gNodes n;
    gPoint* a = n.Add(Numbered(5, 1, "5"));
    gPoint* b = n.Add(Numbered(1, 3, "1"));
    gPoint* outside = Numbered(9, 9, "9");
    EXPECT_EQ(n.Insert(2, outside), nullptr);  // position past the last: not taken
    EXPECT_EQ(n.Insert(-1, outside), nullptr);
    EXPECT_EQ(n.Insert(0, nullptr), nullptr);
    gPoint* c = n.Insert(1, outside);
    ASSERT_EQ(c, outside);
    EXPECT_EQ(n.GetItem(1), c);
    EXPECT_EQ(n.GetItem(2), b);
    EXPECT_EQ(n.ParNo("9"), c);  // an inserted point is found by its number too
    ExpectIndexesMatchTheList(n);

    c->z = -4;
    a->z = 2;
    b->z = 0;
    n.TriZ();
    n.TriY();
    EXPECT_EQ(n.ZPremier(), c);
    EXPECT_EQ(n.ZSuivant(), b);
    EXPECT_EQ(n.ZSuivant(), a);
    EXPECT_EQ(n.ZSuivant(), nullptr);
    EXPECT_EQ(n.YPremier(), a);
    EXPECT_EQ(n.YSuivant(), b);
    EXPECT_EQ(n.YSuivant(), c);
    EXPECT_EQ(n.YPrec(), b);

    // Removal from the middle: out of every index; a cursor on it goes to the end.
    EXPECT_EQ(n.XPremier(), b);
    EXPECT_EQ(n.Delete(3), 0);
    EXPECT_EQ(n.Delete(-1), 0);
    EXPECT_EQ(n.Delete(2), 1);  // b
    EXPECT_EQ(n.XSuivant(), nullptr);
    EXPECT_EQ(n.GetCount(), 2);
    EXPECT_EQ(n.ParNo("1"), nullptr);
    EXPECT_EQ(n.mPointY.size(), 2u);
    EXPECT_EQ(n.mPointZ.size(), 2u);
    ExpectIndexesMatchTheList(n);
    // A point moved after it was entered is still found and removed.
    a->x = 100;
    EXPECT_EQ(n.Delete(0), 1);
    EXPECT_EQ(n.mPointX.size(), 1u);
    EXPECT_EQ(n.XPremier(), c);
    n.Clear();
    EXPECT_EQ(n.GetCount(), 0);
    EXPECT_TRUE(n.mPointN.empty() && n.mPointX.empty() && n.mPointY.empty() && n.mPointZ.empty());
    EXPECT_EQ(n.XPremier(), nullptr);
}

// 100,000 points with repeated X values and numbers, half of them removed again: the indexes stay those of
// the list, and the nearest-point search agrees with a search over every point.
TEST(GeomNodesTest, HundredThousandPoints) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> grid(0, 2000);
    gNodes n;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const double x = grid(random) * 0.5, y = grid(random) * 0.5;
        auto* p = new gPoint(x, y, i);
        p->Txp = QString::number(i % 5000) + QStringLiteral("|");
        ASSERT_EQ(n.Add(p), p);
    }
    ASSERT_EQ(n.GetCount(), count);
    ExpectIndexesMatchTheList(n);
    // Equal X keep insertion order (z is the insertion number here).
    for (auto it = n.mPointX.begin(), next = std::next(it); next != n.mPointX.end(); ++it, ++next)
        if (it->first == next->first) {
            ASSERT_LT(it->second->z, next->second->z);
        }

    for (int i = count - 1; i >= 0; i -= 2)
        ASSERT_EQ(n.Delete(i), 1);
    ASSERT_EQ(n.GetCount(), count / 2);
    ExpectIndexesMatchTheList(n);
    EXPECT_EQ(n.mPointN.count(QStringLiteral("0")), 20u);  // numbers 0, 5000, ... of the even positions

    std::uniform_real_distribution<double> where(-10, 1010);
    for (int q = 0; q < 300; ++q) {
        const double x = where(random), y = where(random), tol = 3;
        const gPoint* got = n.Proche(x, y, tol);
        double best = tol;
        bool any = false;
        for (const gPoint* p : n.Points) {
            const double d = Distance(p->x - x, p->y - y);
            if (d <= best) {
                best = d;
                any = true;
            }
        }
        ASSERT_EQ(got != nullptr, any) << x << "," << y;
        if (got) {
            EXPECT_EQ(Distance(got->x - x, got->y - y), best);
        }
    }
}

TEST(GeomNodesTest, SegmentsSharedPointsAndDuplicates) {
    gSeg s;
    gUnSeg* ab = s.AddUnique(0, 0, 0, 1, 0, 0);
    gUnSeg* bc = s.AddUnique(1, 0, 5, 1, 1, 0);  // shares (1, 0) whatever its z
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(s.Nodes.GetCount(), 3);
    EXPECT_EQ(ab->p2, bc->p1);
    EXPECT_EQ(ab->Nb, 1);
    EXPECT_EQ(ab->Flag, 0);
    EXPECT_EQ(ab->hEnt, nullptr);
    // The same edge the other way round counts as a second addition.
    EXPECT_EQ(s.AddUnique(1, 0, 0, 0, 0, 0), ab);
    EXPECT_EQ(ab->Nb, 2);
    EXPECT_EQ(s.Egal(ab->p2, ab->p1), ab);
    EXPECT_EQ(s.Egal(ab->p1, bc->p2), nullptr);
    // Add (not unique) makes a second segment on the same points.
    gUnSeg* again = s.Add(0, 0, 0, 1, 0, 0);
    EXPECT_NE(again, ab);
    EXPECT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.Egal(ab->p1, ab->p2), ab);  // the first in list order
    EXPECT_EQ(s.mXSeg.count(0.0), 2u);
    EXPECT_EQ(s.mXSeg.count(1.0), 1u);

    EXPECT_EQ(s.DeleteDoublons(), 2);
    EXPECT_EQ(s.GetItem(0), bc);
    EXPECT_EQ(s.GetItem(1), again);
    EXPECT_EQ(s.mXSeg.size(), 2u);
    EXPECT_EQ(s.Delete(2), 0);
    EXPECT_EQ(s.Delete(-1), 0);
    EXPECT_EQ(s.Delete(0), 1);
    EXPECT_EQ(s.mXSeg.count(1.0), 0u);
    EXPECT_EQ(s.GetItem(1), nullptr);

    // Refusals: missing points, values that are not numbers.
    EXPECT_EQ(s.Add(nullptr, s.Nodes.GetItem(0)), nullptr);
    EXPECT_EQ(s.Add(static_cast<gUnSeg*>(nullptr)), nullptr);
    EXPECT_EQ(s.AddUnique(kNaN, 0, 0, 1, 1, 1), nullptr);
    EXPECT_EQ(s.Add(0, 0, 0, kInf, 1, 1), nullptr);
    EXPECT_EQ(s.AddUnique(nullptr, nullptr), nullptr);
    EXPECT_EQ(s.GetCount(), 1);

    // Points handed over by the caller are taken and freed; one the list holds already is left alone.
    gUnSeg* taken = s.AddUnique(new gPoint(4, 4, 0), new gPoint(5, 5, 0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->p1->x, 4);
    gUnSeg* fromHeld = s.AddUnique(taken->p1, taken->p2);
    EXPECT_EQ(fromHeld, taken);
    EXPECT_EQ(taken->Nb, 2);
    EXPECT_EQ(taken->p1->x, 4);  // still alive
    s.Clear();
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.Nodes.GetCount(), 0);
    EXPECT_TRUE(s.mXSeg.empty());
}

}  // namespace geom_nodes_test
