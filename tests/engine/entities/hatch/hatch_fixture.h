#pragma once

// A drawing with hatches made in its model space: new hatches, plain hatches of staged loops, and their
// loops and points read back through the boundary accessors.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../database/event_log.h"
#include "database/block.h"
#include "entities/hatch/hatch.h"

namespace undo_test {

inline const std::vector<CGePoint> kSquare10 = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Clockwise, so that it subtracts from the counter-clockwise square.
inline const std::vector<CGePoint> kHole2 = {{4, 4}, {4, 6}, {6, 6}, {6, 4}};

class HatchFixture : public ::testing::Test, public DrawingFixtureBase {
protected:
    VzDbHatch* NewHatch() {
        auto* h = static_cast<VzDbHatch*>(model->AddEntity(VzDbHatch::Create(model)));
        EXPECT_NE(h, nullptr);
        return h;
    }

    // A plain hatch of the loops, each given by its points.
    VzDbHatch* PlainHatch(const std::vector<std::vector<CGePoint>>& loops) {
        VzDbHatch* h = NewHatch();
        h->StartBoundary();
        for (const auto& loop : loops) {
            for (const CGePoint& p : loop)
                EXPECT_TRUE(h->AddBoundaryPoint(p));
            EXPECT_TRUE(h->EndBoundaryLoop());
        }
        h->EndBoundary();
        return h;
    }

    static std::vector<uint32_t> LoopSizes(const VzDbHatch& h) {
        std::vector<uint32_t> sizes;
        uint32_t n = 0;
        for (size_t i = 0; h.GetLoopSize(i, n); ++i)
            sizes.push_back(n);
        return sizes;
    }

    static std::vector<CGePoint> Points(const VzDbHatch& h) {
        std::vector<CGePoint> out;
        CGePoint p;
        for (size_t i = 0; h.GetBoundaryPoint(i, p); ++i)
            out.push_back(p);
        return out;
    }
};

}  // namespace undo_test
