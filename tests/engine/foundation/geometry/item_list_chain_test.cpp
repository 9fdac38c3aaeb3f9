/*
 * Chains loose segments into polylines and compares three ways of doing it: repeated calls that
 * take one polyline at a time, a single call that takes them all, and a plain reference scan
 * written here. Each way yields a vector of Chain records, which ExpectSame compares without a
 * tolerance. The order of the segments in the list is part of the input, because the first fitting
 * piece wins when several meet one end. Small hand-made cases state the expected vertices, and
 * random and extreme ones rely on the reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <random>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"

// Chaining loose segments into polylines.
namespace {

using namespace geomtest;

using ChainTest = GeometryTest;

// One finished polyline together with what the chaining call reported about it.
struct Chain {
    std::vector<CGePoint> points;
    bool closed = false;
    // Vertices counted as the chain grew, including the one that returns to the start: a closed
    // square has count 5 but 4 points.
    uint64_t count = 0;
    // True while pieces remain for a further chain.
    bool more = false;
};

void AddLines(CQyList& list, const std::vector<CGeLine>& segments) {
    for (const CGeLine& s : segments)
        AppendLineItem(list, s);
}

// All polylines that repeated calls make of the segments.
std::vector<Chain> ChainAll(const std::vector<CGeLine>& segments, double tolerance) {
    CQyList list;
    AddLines(list, segments);
    std::vector<Chain> out;
    // A call that starts a chain uses up at least one piece, so n segments make at most n chains.
    // The bound stops the loop even if more stayed true, and the check for an empty list below
    // would then report it. An empty input still makes one call and gives one empty chain.
    for (size_t guard = 0; guard <= segments.size(); ++guard) {
        CGePolyline poly;
        Chain c;
        c.more = ChainLinePieces(list, tolerance, poly, c.count);
        c.points = Points(poly);
        c.closed = poly.IsClosed();
        out.push_back(c);
        if (!c.more)
            break;
    }
    EXPECT_TRUE(list.IsEmpty());
    return out;
}

// The same through ChainAllLinePieces.
std::vector<Chain> ChainAllAtOnce(const std::vector<CGeLine>& segments, double tolerance) {
    CQyList list;
    AddLines(list, segments);
    CQyList polylines;
    std::vector<uint64_t> counts;
    // Empty input gives no chain here but one empty chain from ChainAll, so the two are comparable
    // only when there are segments.
    const size_t n = ChainAllLinePieces(list, tolerance, polylines, &counts);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(n, polylines.Count());
    EXPECT_EQ(n, counts.size());
    std::vector<Chain> out;
    for (const CQyObject* o = polylines.GetFirst(); o; o = o->GetNextItem()) {
        const auto* item = static_cast<const CItemPline*>(o);
        Chain c;
        c.points = Points(*item);
        c.closed = item->IsClosed();
        // out.size() is still the index of the current polyline, as its chain is added only at the
        // end of the loop body.
        c.count = counts[out.size()];
        // The single call reports no such flag for each chain, so it is derived from the list:
        // every polyline but the last has more after it.
        c.more = o->GetNextItem() != nullptr;
        out.push_back(c);
    }
    return out;
}

// The chaining rule as a plain scan from the head of the remaining pieces after every step, to hold the
// indexed search to the same choices.
std::vector<Chain> ReferenceChainAll(const std::vector<CGeLine>& segments, double d) {
    std::list<CGeLine> pieces(segments.begin(), segments.end());
    // Each axis is tested on its own, with the limit included, so the reach is a square and not a
    // circle. A tolerance of 0 asks for equal coordinates, and a negative or NaN tolerance, or a
    // NaN coordinate, never meets.
    auto meets = [d](double x, double y, const CGePoint& e) {
        return std::fabs(x - e.x) <= d && std::fabs(y - e.y) <= d;
    };
    std::vector<Chain> out;
    while (true) {
        CGePolyline poly;
        Chain c;
        if (pieces.empty()) {
            out.push_back(c);
            break;
        }
        // The head of the list starts the chain, which makes the result depend on the list order.
        const CGeLine first = pieces.front();
        pieces.pop_front();
        poly.AddVertex(first.Start());
        poly.AddVertex(first.End());
        CGePoint e = first.End();
        c.count = 2;
        // Counts scans that found nothing. It is not reset after a hit: once one end has failed,
        // pieces are only removed, so that end can never find a partner later.
        int misses = 0;
        while (!pieces.empty()) {
            auto it = pieces.begin();
            for (; it != pieces.end(); ++it) {
                // The start is tried before the end, so a piece with both ends in reach is walked
                // forwards. The chain moves on to the far end, and the near end is dropped: after
                // (6, 5), the piece (6, 5.00005)-(7, 5) adds only (7, 5).
                if (meets(it->x1, it->y1, e)) {
                    e = it->End();
                    break;
                }
                if (meets(it->x2, it->y2, e)) {
                    e = it->Start();
                    break;
                }
            }
            if (it == pieces.end()) {
                if (++misses == 2)
                    break;
                // The first miss turns the chain round so that it can grow from its other end; the
                // second miss means that both ends are exhausted.
                poly.Reverse();
                e = poly.Last()->Point();
                continue;
            }
            poly.AddVertex(e);
            ++c.count;
            pieces.erase(it);
        }
        // This comes after the counting, so count keeps the closing vertex even when the closed
        // polyline no longer stores it.
        poly.CloseIfEndsMeet();
        c.more = !pieces.empty();
        c.points = Points(poly);
        c.closed = poly.IsClosed();
        out.push_back(c);
        if (!c.more)
            break;
    }
    return out;
}

// Equal coordinates, NaN matching NaN.
bool Same(const CGePoint& a, const CGePoint& b) {
    // NaN is unequal to itself, so without the second test a chain through a NaN vertex would
    // differ even from an identical one. Zeros of either sign count as equal.
    auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
    return same(a.x, b.x) && same(a.y, b.y);
}

// The sizes are asserted before the loops index into both vectors; the other differences are
// reported without stopping.
void ExpectSame(const std::vector<Chain>& got, const std::vector<Chain>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].count, want[i].count) << "chain " << i;
        EXPECT_EQ(got[i].closed, want[i].closed) << "chain " << i;
        EXPECT_EQ(got[i].more, want[i].more) << "chain " << i;
        ASSERT_EQ(got[i].points.size(), want[i].points.size()) << "chain " << i;
        for (size_t j = 0; j < got[i].points.size(); ++j) {
            EXPECT_TRUE(Same(got[i].points[j], want[i].points[j])) << "chain " << i << " vertex " << j;
        }
    }
}

TEST_F(ChainTest, OpenChainInOneCall) {
    // The second piece is stored backwards. Its end meets (1, 0), so it adds (2, 0), and the third
    // piece then adds (2, 1): four vertices in all.
    const std::vector<Chain> c = ChainAll({{0, 0, 1, 0}, {2, 0, 1, 0}, {2, 0, 2, 1}}, 1e-4);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_FALSE(c[0].more);
    EXPECT_EQ(c[0].count, 4u);
    EXPECT_FALSE(c[0].closed);
    ASSERT_EQ(c[0].points.size(), 4u);
    EXPECT_EQ(c[0].points[2].x, 2);
    EXPECT_EQ(c[0].points[3].y, 1);
}

TEST_F(ChainTest, SquareInAnyOrderCloses) {
    // The same four sides in different orders and directions. In the second row the chain runs (1,
    // 1), (0, 1), (0, 0), (1, 0) and back to (1, 1), which makes 5 counted vertices.
    const std::vector<std::vector<CGeLine>> orders = {
        {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}},
        {{1, 1, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}},
        {{0, 1, 0, 0}, {1, 0, 1, 1}, {1, 0, 0, 0}, {0, 1, 1, 1}},
    };
    for (const auto& segments : orders) {
        const std::vector<Chain> c = ChainAll(segments, 1e-4);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].count, 5u);
        EXPECT_TRUE(c[0].closed);
        EXPECT_EQ(c[0].points.size(), 4u);
    }
}

TEST_F(ChainTest, MiddlePieceGrowsBothWays) {
    // The first piece lies in the middle; the chain ends reversed, running from the far end back.
    const std::vector<Chain> c = ChainAll({{2, 0, 3, 0}, {0, 0, 1, 0}, {3, 0, 4, 0}, {1, 0, 2, 0}}, 1e-4);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].count, 5u);
    // The chain first grows over x = 2, 3, 4, is turned round to 4, 3, 2 and then takes 1 and 0,
    // so vertex i lies at x = 4 - i.
    ASSERT_EQ(c[0].points.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c[0].points[i].x, 4 - i);
}

TEST_F(ChainTest, SeparateChainsNeedSeveralCalls) {
    // The first call passes over the pieces around (5, 5) and leaves them for the second, where
    // the gap of 0.00005 is below the tolerance of 0.0001.
    const std::vector<Chain> c = ChainAll({{0, 0, 1, 0}, {5, 5, 6, 5}, {1, 0, 1, 1}, {6, 5.00005, 7, 5}}, 1e-4);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(c[0].more);
    EXPECT_EQ(c[0].count, 3u);
    EXPECT_FALSE(c[1].more);
    EXPECT_EQ(c[1].count, 3u);  // joined within the tolerance
}

TEST_F(ChainTest, EmptyAndDegenerateInput) {
    CQyList list;
    CGePolyline poly;
    // Starts at a wrong value so that the check shows the call writes 0 even when there is nothing
    // to chain.
    uint64_t count = 99;
    EXPECT_FALSE(ChainLinePieces(list, 1e-4, poly, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(poly.Count(), 0u);
    CQyList polylines;
    EXPECT_EQ(ChainAllLinePieces(list, 1e-4, polylines), 0u);
    EXPECT_TRUE(polylines.IsEmpty());

    // Zero-length pieces, a NaN piece and a NaN tolerance all end.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<CGeLine> odd = {{1, 1, 1, 1}, {1, 1, 1, 1}, {nan, 0, 1, 1}, {1, 1, 2, 2}};
    // At 1e-4 all four pieces form one chain: the NaN piece joins by its end (1, 1), nothing meets
    // its NaN end, and after the reversal (2, 2) is added on the other side. At -1 and NaN nothing
    // meets, so each piece stays a chain of its own.
    for (double tol : {1e-4, 0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
        const std::vector<Chain> c = ChainAll(odd, tol);
        EXPECT_LE(c.size(), odd.size());
        ExpectSame(c, ReferenceChainAll(odd, tol));
        ExpectSame(ChainAllAtOnce(odd, tol), c);
    }
}

// Ends spread over the whole range of doubles: the chain is still found (the index cannot be used there).
TEST_F(ChainTest, EndsNearTheLargestDoubles) {
    std::vector<CGeLine> segments;
    const double big = 1e308;
    // Neighbouring doubles near 1e308 lie about 2e292 apart, so steps of 1e294 stay distinct.
    // Adjacent pieces compute their shared end from the same expression and get exactly equal
    // values, which a tolerance of 1e-4 needs at this size.
    for (int i = 0; i < 100; ++i)
        segments.push_back(CGeLine{-big + i * 1e294, 0, -big + (i + 1) * 1e294, 0});
    // This piece lies at the other extreme. The distance to the rest is about 2e308, which is
    // beyond the largest double and overflows to infinity.
    segments.push_back(CGeLine{big, 0, big - 1e300, 0});
    std::shuffle(segments.begin(), segments.end(), std::mt19937(3));
    const std::vector<Chain> want = ReferenceChainAll(segments, 1e-4);
    ExpectSame(ChainAll(segments, 1e-4), want);
    ExpectSame(ChainAllAtOnce(segments, 1e-4), want);
    ASSERT_EQ(want.size(), 2u);
    // The 100 joined pieces have 101 vertices and the lone piece has 2. The shuffle decides which
    // chain comes first, so only the sum is checked.
    EXPECT_EQ(want[0].points.size() + want[1].points.size(), 103u);
}

// Random segment sets: long contours cut into shuffled, randomly oriented pieces (the indexed search takes
// over), branching networks where several pieces meet one end (the choice of the first piece in list order
// matters), and ends jittered around the tolerance.
TEST_F(ChainTest, SameChoicesAsThePlainScan) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 75; ++round) {
        std::vector<CGeLine> segments;
        // The tolerance repeats every 3 rounds and the kind every 5, so the 75 rounds run each of
        // the 15 combinations five times.
        const double d = round % 3 == 0 ? 1e-4 : (round % 3 == 1 ? 0.0 : 0.3);
        const int kind = round % 5;
        if (kind == 4) {
            // Many short contours: the whole-list chaining keeps its grid from one to the next.
            for (int c = 0; c < 300; ++c) {
                CGePoint p{unit(rng) * 50, unit(rng) * 50};
                const int n = 2 + static_cast<int>(unit(rng) * 5);
                for (int i = 0; i < n; ++i) {
                    const CGePoint q{p.x + unit(rng) - 0.5, p.y + unit(rng) - 0.5};
                    segments.push_back(CGeLine{p.x, p.y, q.x, q.y});
                    // The next piece starts from the very same coordinates, so the joints hold
                    // even when the tolerance is 0.
                    p = q;
                }
            }
        } else if (kind == 0 || kind == 1) {
            // Contours: a few random walks, one closed.
            for (int c = 0; c < 4; ++c) {
                CGePoint p{unit(rng) * 100, unit(rng) * 100};
                const CGePoint start = p;
                const int n = 20 + static_cast<int>(unit(rng) * 150);
                for (int i = 0; i < n; ++i) {
                    CGePoint q{p.x + unit(rng) * 2 - 1, p.y + unit(rng) * 2 - 1};
                    // The last piece of the first walk ends exactly on its start, so a closed
                    // contour is present at every tolerance.
                    if (c == 0 && i == n - 1)
                        q = start;
                    segments.push_back(unit(rng) < 0.5 ? CGeLine{p.x, p.y, q.x, q.y} : CGeLine{q.x, q.y, p.x, p.y});
                    p = q;
                }
            }
        } else {
            // A lattice network: edges between neighbouring nodes of a small grid, many meeting at a node.
            const int n = 12;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // The random number is drawn before the border test, so each node uses two
                    // draws whether or not it has a neighbour.
                    if (unit(rng) < 0.7 && i + 1 < n)
                        segments.push_back(CGeLine{double(i), double(j), double(i + 1), double(j)});
                    if (unit(rng) < 0.7 && j + 1 < n)
                        segments.push_back(CGeLine{double(i), double(j), double(i), double(j + 1)});
                }
            }
            if (kind == 3) {
                // The shifts reach 2e-4 either way, so with a tolerance of 1e-4 some ends at a
                // node still meet and others do not. Starts move along x and ends along y.
                for (CGeLine& s : segments) {
                    s.x1 += (unit(rng) - 0.5) * 4e-4;
                    s.y2 += (unit(rng) - 0.5) * 4e-4;
                }
            }
        }
        std::shuffle(segments.begin(), segments.end(), rng);
        const std::vector<Chain> want = ReferenceChainAll(segments, d);
        ExpectSame(ChainAll(segments, d), want);
        ExpectSame(ChainAllAtOnce(segments, d), want);
        // Stops at the first round that differs; later rounds would only bury its messages.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

TEST_F(ChainTest, LongContourChainsWhole) {
    // A circle of 20000 pieces in shuffled order and direction.
    const int n = 20000;
    std::vector<CGeLine> segments;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * 3.141592653589793 * i / n;
        // The modulo brings the last piece back to angle 0, so it ends on exactly the same point
        // as the first one starts. Each piece is about 0.031 long, far more than the tolerance, so
        // only true neighbours join.
        const double a1 = 2 * 3.141592653589793 * ((i + 1) % n) / n;
        segments.push_back(CGeLine{std::cos(a0) * 100, std::sin(a0) * 100, std::cos(a1) * 100, std::sin(a1) * 100});
        if (i % 2)
            segments.back().Reverse();
    }
    std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
    const std::vector<Chain> c = ChainAll(segments, 1e-4);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].closed);
    ExpectSame(ChainAllAtOnce(segments, 1e-4), c);
    // 20000 pieces give 20001 counted vertices, the last one back at the start, while the closed
    // polyline stores 20000.
    EXPECT_EQ(c[0].count, static_cast<uint64_t>(n + 1));
    EXPECT_EQ(c[0].points.size(), static_cast<size_t>(n));
}

}  // namespace
