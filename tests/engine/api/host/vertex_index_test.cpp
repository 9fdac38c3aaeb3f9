// Vertices of long polylines and multilines reached by index through the exports: the vertex at an index,
// its values put and read through its handle, and its index read back, at random places and after
// vertices were inserted and deleted. Each such access costs about the same however long the list is.

#include <algorithm>
#include <random>
#include <vector>

#include "host_samples.h"
#include "support/cpu_time.h"

namespace {

constexpr int kVertexIndexProp = 10009;

class VertexIndexTest : public HostTest {
protected:
    // An ended polyline (or a multiline) of `count` vertices at (i, 0); the vertex handles in order.
    std::vector<HANDLE> MakeLong(int count, bool mline, HANDLE& entity) {
        entity = mline ? vzBlockAddMline(model, 0, 0) : vzBlockAddPolyline(model, 0, 0, 0);
        std::vector<HANDLE> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            out.push_back(mline ? vzMlineAddVer(entity, nullptr, i, 0) : vzPlineAddVer(entity, nullptr, i, 0));
        if (!mline)
            vzPlineEnd(entity);
        return out;
    }
    static HANDLE VertexAt(HANDLE entity, bool mline, int index) {
        return mline ? vzMlineGetVer(entity, index) : vzPlineGetVer(entity, index);
    }
};

TEST_F(VertexIndexTest, RandomAccessByIndexStaysExactThroughInsertsAndDeletes) {
    for (const bool mline : {false, true}) {
        HANDLE e = nullptr;
        std::vector<HANDLE> handles = MakeLong(3000, mline, e);
        ASSERT_NE(e, nullptr);
        std::mt19937 rng(mline ? 11 : 12);
        double y = 1.0;
        for (int round = 0; round < 300; ++round) {
            std::uniform_int_distribution<size_t> pos(0, handles.size() - 1);
            // An edit at a random place or at an end: inserted before a vertex, appended, or deleted.
            const size_t at = round % 4 == 3 ? handles.size() - 1 : pos(rng);
            switch (round % 3) {
            case 0: {
                HANDLE v = mline ? vzMlineAddVer(e, handles[at], -1, round) : vzPlineAddVer(e, handles[at], -1, round);
                ASSERT_NE(v, nullptr);
                handles.insert(handles.begin() + static_cast<std::ptrdiff_t>(at), v);
                break;
            }
            case 1: {
                HANDLE v = mline ? vzMlineAddVer(e, nullptr, -2, round) : vzPlineAddVer(e, nullptr, -2, round);
                ASSERT_NE(v, nullptr);
                handles.push_back(v);
                break;
            }
            case 2:
                ASSERT_EQ(mline ? vzMlineDeleteVer(e, handles[at]) : vzPlineDeleteVer(e, handles[at]), 1);
                handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
            // Then a few vertices by index: the right handle, a value put and read back, the index read.
            std::uniform_int_distribution<size_t> now(0, handles.size() - 1);
            for (size_t i : {now(rng), now(rng), size_t{0}, handles.size() - 1}) {
                HANDLE v = VertexAt(e, mline, static_cast<int>(i));
                ASSERT_EQ(v, handles[i]) << (mline ? "multiline" : "polyline") << " round " << round << " index " << i;
                ASSERT_EQ(vzPropPutFloat(v, VZ_PROP_VER_Y, y), 1);
                ASSERT_EQ(vzPropGetFloat(v, VZ_PROP_VER_Y), y);
                if (!mline) {
                    ASSERT_EQ(vzPropGetInt(v, kVertexIndexProp), static_cast<int>(i));
                }
                y += 1.0;
            }
        }
        EXPECT_EQ(VertexAt(e, mline, static_cast<int>(handles.size())), nullptr);
        EXPECT_EQ(WalkChain(e, mline ? vzMlineGetFirstVer : vzPlineGetFirstVer,
                            mline ? vzMlineGetNextVer : vzPlineGetNextVer),
                  handles);
    }
}

TEST_F(VertexIndexTest, AccessByIndexCostsNoWalkAlongTheList) {
    constexpr int kCount = 200000;
    HANDLE pl = nullptr;
    const std::vector<HANDLE> vertices = MakeLong(kCount, false, pl);
    ASSERT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), kCount);

    // The yardstick: one walk over the whole list through the exports.
    const auto walk = [&] {
        size_t n = 0;
        for (HANDLE v = vzPlineGetFirstVer(pl); v; v = vzPlineGetNextVer(pl, v))
            ++n;
        ASSERT_EQ(n, static_cast<size_t>(kCount));
    };
    // Two thousand vertices at random places: each the handle by index, a coordinate put through it and
    // its index read. A walk from the nearer end for each would cost hundreds of whole walks.
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> any(0, kCount - 1);
    const auto random = [&] {
        for (int k = 0; k < 2000; ++k) {
            const int i = any(rng);
            HANDLE v = vzPlineGetVer(pl, i);
            ASSERT_EQ(v, vertices[static_cast<size_t>(i)]);
            ASSERT_EQ(vzPropPutFloat(v, VZ_PROP_VER_X, i + 0.5), 1);
            ASSERT_EQ(vzPropGetInt(v, kVertexIndexProp), i);
        }
    };
    // Processor time, the best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns(walk, random);
    EXPECT_LT(t.Ratio(1e-3), 10.0) << "whole walk " << t.small << " s, 2000 random accesses " << t.large << " s";
}

}  // namespace
