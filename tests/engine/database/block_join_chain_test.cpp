// The chain that the one-chain joins (JoinAll, SelJoin) find: compared, element by element and vertex by
// vertex, with a plain reading of its rule (every search a scan over all pieces) on many generated sets of
// pieces (branches, loops, coincident and reversed pieces, gaps at the tolerance, far coordinates, odd
// tolerances), and the work of a long chain, which must grow about linearly with its length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "entities/block_ops/block_join.h"
#include "db_entity_fixture.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "support/cpu_time.h"

namespace {

// The chain rule read plainly: the start is the first element whose first vertex no other element's end
// touches (else whose last vertex none touches, reversed); every element inside a loop: the first, closed.
// Then, in turn, the first free element (in list order) with an end at the chain's end, reversed when it is
// its last vertex that touches.
bool ReferenceChain(const std::vector<VzDbEntity*>& pieces, std::vector<VzJoinElement>& elements, bool& closed,
                    double tol) {
    elements.clear();
    closed = false;
    std::vector<VzJoinElement> all;
    for (VzDbEntity* e : pieces) {
        VzJoinElement el;
        if (!IsJoinPiece(e) || !GetJoinPieceVertices(e, false, el.vertices))
            continue;
        el.source = e;
        all.push_back(std::move(el));
    }
    if (all.size() < 2)
        return false;
    const auto first = [&](size_t j) { return all[j].vertices.front().point; };
    const auto last = [&](size_t j) { return all[j].vertices.back().point; };
    const auto otherTouches = [&](size_t self, const CGePoint& p) {
        for (size_t j = 0; j < all.size(); ++j) {
            if (j != self && (JoinPointsTouch(first(j), p, tol) || JoinPointsTouch(last(j), p, tol)))
                return true;
        }
        return false;
    };
    size_t current = 0;
    closed = true;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!otherTouches(i, first(i))) {
            current = i, closed = false;
            break;
        }
        if (!otherTouches(i, last(i))) {
            ReverseJoinVertices(all[i].vertices);
            current = i, closed = false;
            break;
        }
    }
    for (;;) {
        all[current].free = false;
        elements.push_back(all[current]);
        const CGePoint end = last(current);
        size_t next = all.size();
        for (size_t j = 0; j < all.size(); ++j) {
            if (!all[j].free)
                continue;
            if (JoinPointsTouch(first(j), end, tol)) {
                next = j;
                break;
            }
            if (JoinPointsTouch(last(j), end, tol)) {
                ReverseJoinVertices(all[j].vertices);
                next = j;
                break;
            }
        }
        if (next == all.size())
            break;
        current = next;
    }
    if (elements.size() < 2) {
        elements.clear();
        closed = false;
        return false;
    }
    if (closed && !JoinPointsTouch(elements.back().vertices.back().point, elements.front().vertices.front().point, tol))
        closed = false;
    return true;
}

bool SameVertex(const VzJoinVertex& a, const VzJoinVertex& b) {
    return a.point.x == b.point.x && a.point.y == b.point.y && a.bulge == b.bulge && a.startWidth == b.startWidth &&
           a.endWidth == b.endWidth && a.flags == b.flags;
}

class BlockJoinChainTest : public DbEntityTest {
protected:
    std::vector<VzDbEntity*> Entities() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            out.push_back(e);
        return out;
    }

    // The chain of the block's entities and the plain rule's agree in every detail.
    void ExpectSameChain(double tol, const char* what, int seed) {
        const std::vector<VzDbEntity*> pieces = Entities();
        std::vector<VzJoinElement> want, got;
        bool wantClosed = false, gotClosed = false;
        const bool wantFound = ReferenceChain(pieces, want, wantClosed, tol);
        const bool gotFound = CollectChainVertices(pieces, got, gotClosed, tol, false);
        ASSERT_EQ(gotFound, wantFound) << what << " seed " << seed;
        ASSERT_EQ(gotClosed, wantClosed) << what << " seed " << seed;
        ASSERT_EQ(got.size(), want.size()) << what << " seed " << seed;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].source, want[i].source) << what << " seed " << seed << " element " << i;
            ASSERT_EQ(got[i].vertices.size(), want[i].vertices.size()) << what << " seed " << seed;
            for (size_t k = 0; k < got[i].vertices.size(); ++k)
                ASSERT_TRUE(SameVertex(got[i].vertices[k], want[i].vertices[k]))
                    << what << " seed " << seed << " element " << i << " vertex " << k;
        }
    }

    VzDbPolyline* AddPolyline(const std::vector<CGePoint>& points, std::mt19937& rng) {
        VzDbPolyline* pl = AddPolylineToBlock(ms, kFitBulge, false, nullptr);
        pl->underConstruction = 0;
        std::uniform_int_distribution<int> pick(0, 3);
        for (const CGePoint& p : points) {
            const double bulge = 0.25 * pick(rng) - 0.5, startWidth = 0.1 * pick(rng), endWidth = 0.2 * pick(rng);
            VzVertex* v = pl->LinkVertex(new VzVertex(pl, p, bulge, startWidth, endWidth));
            v->flags = static_cast<uint8_t>(pick(rng) == 0 ? 1 : 0);
        }
        pl->Update();
        return pl;
    }
};

struct ChainCase {
    const char* what;
    int lattice;      // ends on the points 0 .. lattice of a square lattice of spacing 1
    int pieces;
    double tol;
    double jitter;    // each end moved by up to this much (exactly this much on some)
    double offset;    // added to every coordinate
    bool polylines;   // some pieces are polylines of three vertices with bulges, widths and flags
};

TEST_F(BlockJoinChainTest, ChainMatchesThePlainRuleOnGeneratedPieces) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ChainCase cases[] = {
        {"sparse lattice", 12, 30, 0.01, 0.0, 0.0, false},
        {"dense lattice (branches, loops, coincident)", 3, 40, 0.01, 0.0, 0.0, false},
        {"with polylines", 4, 40, 0.01, 0.0, 0.0, true},
        {"jitter round the tolerance", 4, 60, 0.25, 0.25, 0.0, false},
        {"far coordinates", 5, 50, 0.25, 0.25, 1e7, true},
        {"tolerance 0", 3, 40, 0.0, 0.0, 0.0, false},
        {"negative tolerance", 3, 20, -1.0, 0.0, 0.0, false},
        {"NaN tolerance", 3, 20, nan, 0.0, 0.0, false},
        {"infinite tolerance", 6, 30, inf, 0.0, 0.0, true},
        {"tolerance past the coordinates", 6, 30, 1e300, 0.0, -3.0, false},
    };
    for (const ChainCase& c : cases) {
        for (int seed = 0; seed < 40; ++seed) {
            SetUp();
            std::mt19937 rng(static_cast<uint32_t>(seed * 7919 + 17));
            std::uniform_int_distribution<int> coord(0, c.lattice);
            std::uniform_real_distribution<double> shake(-c.jitter, c.jitter);
            std::uniform_int_distribution<int> kind(0, 5);
            const auto point = [&]() {
                double dx = shake(rng), dy = shake(rng);
                if (kind(rng) == 0)
                    dx = dx < 0 ? -c.jitter : c.jitter;  // exactly at the tolerance
                return CGePoint{coord(rng) + dx + c.offset, coord(rng) + dy + c.offset};
            };
            for (int i = 0; i < c.pieces; ++i) {
                if (c.polylines && kind(rng) < 2) {
                    AddPolyline({point(), point(), point()}, rng);
                } else {
                    const CGePoint a = point();
                    ms->AddLine(a, kind(rng) == 0 ? a : point());  // some of no length
                }
            }
            ExpectSameChain(c.tol, c.what, seed);
            if (HasFatalFailure())
                return;
        }
    }
}

// A chain of touching collinear lines, shuffled and some reversed, of `count` pieces.
void AddShuffledChain(VzDbBlock* ms, int count, uint32_t seed) {
    std::vector<std::pair<CGePoint, CGePoint>> lines;
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        const CGePoint a{double(i), 0.0}, b{double(i + 1), 0.0};
        lines.push_back(rng() % 3 == 0 ? std::make_pair(b, a) : std::make_pair(a, b));
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    for (const auto& l : lines)
        ms->AddLine(l.first, l.second);
}

TEST_F(BlockJoinChainTest, LongShuffledChainBecomesOnePolylineInOrder) {
    constexpr int kCount = 3000;
    AddShuffledChain(ms, kCount, 5);
    ExpectSameChain(0.01, "long chain", 5);
    VzDbPolyline* pl = nullptr;
    ASSERT_TRUE(ms->JoinAll(0.01, &pl));
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->VertexCount(), kCount + 1);
    // From one free end to the other, one step each.
    const double from = pl->FirstVertex()->x;
    ASSERT_TRUE(from == 0.0 || from == kCount);
    const double step = from == 0.0 ? 1.0 : -1.0;
    double x = from;
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next(), x += step) {
        ASSERT_EQ(v->x, x);
        ASSERT_EQ(v->y, 0.0);
    }
}

// Processor seconds of one JoinAll over a chain of `count` lines in order (the chain's making not counted).
double JoinAllSeconds(int count) {
    EngineEventState().Reset();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    VzDbBlock* ms = drawing->ModelSpace();
    for (int i = 0; i < count; ++i)
        ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i + 1), 0.0});
    VzDbPolyline* pl = nullptr;
    const double seconds = cpu_time::SecondsOf([&] { EXPECT_TRUE(ms->JoinAll(0.01, &pl)); });
    EXPECT_EQ(pl ? pl->VertexCount() : 0, count + 1);
    return seconds;
}

TEST_F(BlockJoinChainTest, JoinAllWorkGrowsAboutLinearlyWithTheChain) {
    // Thirty-two times the pieces: linear work takes about thirty-two times as long, two to four times that
    // once the data outgrow the caches (70 to 120 times here), a search over all pieces at each step a
    // thousand times. Processor time, the best of interleaved turns.
    const cpu_time::Turns t =
        cpu_time::InTurns([] { return JoinAllSeconds(1000); }, [] { return JoinAllSeconds(32000); }, 4);
    EXPECT_LT(t.Ratio(), 350.0) << "1000 pieces: " << t.small << " s, 32000: " << t.large << " s";
}

}  // namespace
