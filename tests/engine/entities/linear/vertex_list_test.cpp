// The index queries of a vertex list (the vertex at an index, the index of a vertex) against a plain array
// of the same vertices, through random edits of every kind the list offers: after each edit the answers
// near the ends (short walks of a stale index) and in the middle (the rebuilt index) must be exact, and
// vertices of another list or of none are never found.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "entities/linear/vertex.h"

namespace {

VzVertex* NewVertex(double x) { return new VzVertex(nullptr, CGePoint{x, 0.0}, 0.0, 0.0, 0.0); }

void ExpectSame(const VzVertexList& list, const std::vector<VzVertex*>& model, std::mt19937& rng, int step) {
    ASSERT_EQ(list.Count(), model.size()) << "step " << step;
    const auto n = static_cast<int64_t>(model.size());
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(n), nullptr);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    if (n == 0)
        return;
    // Both ends, the middle and random places, in both directions of the query, in an order that first
    // meets a stale index with a query near an end and then with one in the middle.
    std::vector<int64_t> probe{0, n - 1, std::min<int64_t>(5, n - 1), std::max<int64_t>(0, n - 6), n / 2};
    std::uniform_int_distribution<int64_t> any(0, n - 1);
    for (int i = 0; i < 6; ++i)
        probe.push_back(any(rng));
    for (int64_t i : probe) {
        ASSERT_EQ(list.At(i), model[static_cast<size_t>(i)]) << "step " << step << " index " << i;
        ASSERT_EQ(list.IndexOf(model[static_cast<size_t>(i)]), i) << "step " << step << " index " << i;
    }
}

TEST(VertexListTest, IndexQueriesFollowEveryKindOfEdit) {
    std::mt19937 rng(3);
    VzVertexList list;
    VzVertexList other;
    std::vector<VzVertex*> model;
    std::vector<VzVertex*> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(static_cast<VzVertex*>(other.Append(NewVertex(-i))));
    VzVertex loose;  // in no list
    double next = 0.0;
    for (int i = 0; i < 300; ++i)
        model.push_back(static_cast<VzVertex*>(list.Append(NewVertex(next++))));

    for (int step = 0; step < 1500; ++step) {
        const auto n = model.size();
        std::uniform_int_distribution<size_t> pos(0, n == 0 ? 0 : n - 1);
        switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
        case 0:
        case 1: {  // insert anywhere
            const size_t at = n == 0 ? 0 : pos(rng);
            VzVertex* v = NewVertex(next++);
            list.InsertBefore(n == 0 ? nullptr : model[at], v);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), v);
            break;
        }
        case 2:  // append
            model.push_back(static_cast<VzVertex*>(list.Append(NewVertex(next++))));
            break;
        case 3:  // prepend
            model.insert(model.begin(), static_cast<VzVertex*>(list.Prepend(NewVertex(next++))));
            break;
        case 4:
        case 5: {  // delete anywhere
            if (n == 0)
                break;
            const size_t at = pos(rng);
            list.Delete(model[at]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 6:  // delete at an end
            if (n > 0) {
                list.RemoveTail();
                model.pop_back();
            }
            break;
        case 7:
            list.Reverse();
            std::reverse(model.begin(), model.end());
            break;
        case 8:
            list.MoveHeadToTail();
            if (n > 1)
                std::rotate(model.begin(), model.begin() + 1, model.end());
            break;
        case 9: {  // move one vertex elsewhere
            if (n < 2)
                break;
            VzVertex* v = model[pos(rng)];
            VzVertex* ref = model[pos(rng)];
            if (list.MoveAfter(v, ref)) {
                model.erase(std::find(model.begin(), model.end(), v));
                model.insert(std::find(model.begin(), model.end(), ref) + 1, v);
            }
            break;
        }
        case 10:  // no edit: the index stays current
            break;
        case 11:  // emptied now and then, then refilled
            if (step % 300 == 0) {
                list.Clear();
                model.clear();
                for (int i = 0; i < 200; ++i)
                    model.push_back(static_cast<VzVertex*>(list.Append(NewVertex(next++))));
            }
            break;
        }
        ExpectSame(list, model, rng, step);
        if (HasFatalFailure())
            return;
        for (VzVertex* v : others)
            EXPECT_EQ(list.IndexOf(v), -1);
        EXPECT_EQ(list.IndexOf(&loose), -1);
    }
    // The other list answers for its own vertices, untouched by all this.
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(other.IndexOf(others[i]), static_cast<int64_t>(i));
}

TEST(VertexListTest, VertexOfAnotherLongListIsNeverFound) {
    // Both lists longer than a short walk, so that the answers come from the rebuilt index.
    VzVertexList a, b;
    std::vector<VzVertex*> inB;
    for (int i = 0; i < 500; ++i) {
        a.Append(NewVertex(i));
        inB.push_back(static_cast<VzVertex*>(b.Append(NewVertex(i))));
    }
    for (size_t i = 0; i < inB.size(); i += 37) {
        EXPECT_EQ(a.IndexOf(inB[i]), -1) << i;
        EXPECT_EQ(b.IndexOf(inB[i]), static_cast<int64_t>(i)) << i;
    }
}

}  // namespace
