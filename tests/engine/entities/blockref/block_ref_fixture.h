#pragma once

// The fixture of the block reference tests: a drawing with unit-square blocks and references placed in them.

#include <gtest/gtest.h>

#include <string_view>

#include "../../database/event_log.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "entities/blockref/block_ref.h"

namespace undo_test {

class BlockRefTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // A block definition holding the unit square (0, 0)-(1, 1) as four lines, recomputed.
    VzDbBlock* UnitSquareBlock(std::u16string_view name) {
        VzDbBlock* b = drawing.Blocks().FindOrAdd(name, nullptr);
        b->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
        b->AddLine(CGePoint{1, 0}, CGePoint{1, 1});
        b->AddLine(CGePoint{1, 1}, CGePoint{0, 1});
        b->AddLine(CGePoint{0, 1}, CGePoint{0, 0});
        b->Update();
        return b;
    }

    VzDbBlockRef* Ref(VzDbBlock* in, VzDbBlock* block, double x = 0, double y = 0) {
        auto* r = VzDbBlockRef::Create(in);
        in->AddEntity(r);
        EXPECT_TRUE(r->SetBlock(block));
        r->SetPos(CGePoint{x, y});
        return r;
    }
};

}  // namespace undo_test
