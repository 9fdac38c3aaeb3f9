// Selecting entities of a block and editing the selection, through the exports.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "host_samples.h"
#include "entity_test_util.h"
#include "support/cpu_time.h"

namespace {

using entity_test::kPropEntSelected;

class BlockSelectTest : public HostTest {
protected:
    bool Selected(HANDLE e) { return vzPropGetBool(e, kPropEntSelected) != 0; }
    // The selection as the walk of the exports reports it.
    std::vector<HANDLE> Selection() {
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstSel(model); e; e = vzBlockGetNextSel(model))
            out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(BlockSelectTest, SelectEntWithoutEntitySelectsAllOrNoneAndReportsIt) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE b = vzBlockAddCircle(model, 0, 0, 1, 0);
    EXPECT_EQ(vzBlockSelectEnt(model, nullptr, 1), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(b));
    EXPECT_EQ(vzBlockSelectEnt(model, drawing, 0), 1);  // not an entity: counts as none
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(Selected(b));
    EXPECT_EQ(vzBlockSelectEnt(model, b, 1), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_TRUE(Selected(b));
    EXPECT_EQ(vzBlockUnselect(model), 1);
    EXPECT_FALSE(Selected(b));
    EXPECT_EQ(vzBlockGetFirstSel(model), nullptr);
}

TEST_F(BlockSelectTest, MoveCopiesKeepsSourcesAndCanSelectTheCopies) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 10, 0);
    vzBlockSelectEnt(model, a, 1);
    EXPECT_EQ(vzBlockSelMove(model, 5, 5, 1, 1), 1);
    EXPECT_EQ(EntityCount(model), 2);
    ExpectLine(a, 0, 0, 10, 0);
    EXPECT_FALSE(Selected(a));
    HANDLE copy = vzBlockGetFirstSel(model);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, a);
    ExpectLine(copy, 5, 5, 15, 5);

    // Without copying, the selection itself moves.
    EXPECT_EQ(vzBlockSelMove(model, -5, 0, 0, 0), 1);
    ExpectLine(copy, 0, 5, 10, 5);
    EXPECT_EQ(EntityCount(model), 2);
}

TEST_F(BlockSelectTest, RotateScaleAndMirrorTheSelection) {
    HANDLE a = vzBlockAddLine(model, 1, 0, 2, 0);
    HANDLE untouched = vzBlockAddLine(model, 1, 0, 2, 0);
    vzBlockSelectEnt(model, a, 1);
    EXPECT_EQ(vzBlockSelRotate(model, 0, 0, std::numbers::pi / 2, 0, 0), 1);
    ExpectLine(a, 0, 1, 0, 2);
    EXPECT_EQ(vzBlockSelScale(model, 0, 0, 3, 0, 0), 1);
    ExpectLine(a, 0, 3, 0, 6);
    // A factor of 0 could not be taken back: nothing happens.
    EXPECT_EQ(vzBlockSelScale(model, 0, 0, 0, 0, 0), 1);
    ExpectLine(a, 0, 3, 0, 6);
    EXPECT_EQ(vzBlockSelMirror(model, 0, 0, 1, 1, 0, 0), 1);  // about y = x
    ExpectLine(a, 3, 0, 6, 0);
    ExpectLine(untouched, 1, 0, 2, 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockSelectTest, EraseAlignSplitAndJoin) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 4, 0);
    HANDLE b = vzBlockAddLine(model, 4, 0, 4, 3);
    HANDLE c = vzBlockAddCircle(model, 50, 50, 1, 0);

    vzBlockSelectEnt(model, c, 1);
    EXPECT_EQ(vzBlockSelAlign(model, 1, 100, 0), 1);  // left side to x = 100
    EXPECT_NEAR(vzPropGetFloat(c, VZ_PROP_ENT_XMIN), 100, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(c, VZ_PROP_CIRCLE_YCEN), 50, 1e-9);
    EXPECT_EQ(vzBlockSelErase(model), 1);
    EXPECT_TRUE(IsErased(c));
    EXPECT_EQ(vzBlockGetFirstSel(model), nullptr);

    vzBlockSelectEnt(model, a, 1);
    vzBlockSelectEnt(model, b, 1);
    HANDLE joined = vzBlockSelJoin(model, 0.01);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(vzPropGetInt(joined, VZ_PROP_ENT_TYPE), 102);
    EXPECT_TRUE(IsErased(a));
    EXPECT_TRUE(IsErased(b));

    HANDLE d = vzBlockAddLine(model, 0, 10, 9, 10);
    vzBlockUnselect(model);
    vzBlockSelectEnt(model, d, 1);
    const int before = EntityCount(model);
    EXPECT_EQ(vzBlockSelSplit(model, 1), 1);  // too few parts: nothing
    EXPECT_EQ(EntityCount(model), before);
    EXPECT_EQ(vzBlockSelSplit(model, 3), 1);
    EXPECT_EQ(EntityCount(model), before + 2);  // three live pieces in place of the line
    EXPECT_TRUE(IsErased(d));
}

TEST_F(BlockSelectTest, SelBlockMakesABlockFromTheSelection) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 4, 0);
    HANDLE b = vzBlockAddCircle(model, 2, 2, 1, 0);
    // Nothing selected: nothing made.
    EXPECT_EQ(vzBlockSelBlock(model, u"Part", 0, 0, 2, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);

    vzBlockSelectEnt(model, nullptr, 1);
    HANDLE made = vzBlockSelBlock(model, u"Part", 1, 2, 2, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(vzPropGetBool(made, VZ_PROP_BLOCK_ISBLOCK), 1);
    EXPECT_EQ(EntityCount(made), 2);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(made, VZ_PROP_BLOCK_XBASE), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(made, VZ_PROP_BLOCK_YBASE), 2);
    EXPECT_TRUE(IsErased(a));  // mode 2 erases the selection
    EXPECT_TRUE(IsErased(b));
    HANDLE copy = vzBlockGetFirstEnt(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(Selected(copy));

    HANDLE c = vzBlockAddLine(model, 0, 0, 1, 1);
    vzBlockSelectEnt(model, c, 1);
    // The name exists (any letter case): only with replace.
    EXPECT_EQ(vzBlockSelBlock(model, u"PART", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(EntityCount(made), 2);
    EXPECT_EQ(vzBlockSelBlock(model, u"PART", 0, 0, 0, 1), made);
    EXPECT_EQ(EntityCount(made), 1);
    EXPECT_FALSE(IsErased(c));       // other modes keep the entities
    EXPECT_FALSE(Selected(c));     // and clear the selection
}

TEST_F(BlockSelectTest, SelBlockNeverEmptiesTheModelSpaceOrALayout) {
    HANDLE layout = vzDrwAddBlockPaper(drawing, u"Sheet", 100, 0, 200, 100);
    ASSERT_NE(layout, nullptr);
    HANDLE inLayout = vzBlockAddLine(layout, 0, 0, 1, 0);
    HANDLE inModel = vzBlockAddLine(model, 0, 0, 1, 0);
    vzBlockSelectEnt(layout, inLayout, 1);
    const std::u16string modelName = Text(vzPropGetStr(model, VZ_PROP_TREC_NAME));
    EXPECT_EQ(vzBlockSelBlock(layout, modelName.c_str(), 0, 0, 2, 1), nullptr);
    EXPECT_EQ(EntityCount(model), 1);
    EXPECT_FALSE(IsErased(inModel));
    EXPECT_FALSE(IsErased(inLayout));
}

TEST_F(BlockSelectTest, EverySelectionExportRefusesAWrongBlock) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    vzBlockSelectEnt(model, a, 1);
    const std::vector<std::function<long long(HANDLE)>> calls = {
        [&](HANDLE b) { return (long long)vzBlockSelectEnt(b, a, 1); },
        [](HANDLE b) { return (long long)vzBlockUnselect(b); },
        [](HANDLE b) { return (long long)vzBlockSelErase(b); },
        [](HANDLE b) { return (long long)vzBlockSelExplode(b); },
        [](HANDLE b) { return (long long)vzBlockSelMove(b, 1, 1, 0, 0); },
        [](HANDLE b) { return (long long)vzBlockSelRotate(b, 0, 0, 1, 0, 0); },
        [](HANDLE b) { return (long long)vzBlockSelScale(b, 0, 0, 2, 0, 0); },
        [](HANDLE b) { return (long long)vzBlockSelMirror(b, 0, 0, 1, 1, 0, 0); },
        [](HANDLE b) { return (long long)vzBlockSelAlign(b, 1, 0, 0); },
        [](HANDLE b) { return (long long)vzBlockSelSplit(b, 2); },
        [](HANDLE b) { return (long long)(vzBlockSelJoin(b, 0.1) != nullptr); },
        [](HANDLE b) { return (long long)(vzBlockSelBlock(b, u"X", 0, 0, 2, 1) != nullptr); },
    };
    HANDLE other = vzCreateDrawing();
    HANDLE freedModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    vzDeleteDrawing(other);
    for (HANDLE wrong : {HANDLE{nullptr}, freedModel, a, drawing}) {
        for (size_t i = 0; i < calls.size(); ++i) {
            vzBlockGetFirstEnt(model);
            EXPECT_EQ(calls[i](wrong), 0) << "call " << i;
            EXPECT_EQ(vzGetErrorCode(), 1) << "call " << i;
        }
    }
    // Nothing happened to the selected line.
    EXPECT_TRUE(Selected(a));
    ExpectLine(a, 0, 0, 1, 0);
    EXPECT_EQ(EntityCount(model), 1);
}

// Entities selected one by one, then all but every thousandth unselected one by one in a scattered order:
// each call costs the same whatever the size of the selection (a search of the selection per call took
// tens of seconds for 100,000), and the walk reports the rest in the order they were selected in.
TEST_F(BlockSelectTest, UnselectingOneByOneKeepsSelectionOrderAndIsNotQuadratic) {
    // Processor seconds of unselecting `count` lines chosen evenly among the same 50,000 (so that the
    // processor's caches serve both sizes alike), each thousandth kept, from both ends of the selection in
    // turn (first, last, second, second last ...: a search of the selection from either end would walk half
    // of it each time).
    constexpr int kLines = 50000;
    std::vector<HANDLE> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(vzBlockAddLine(model, i, 0, i, 1));
    const auto unselect = [&](int count) {
        const int step = kLines / count;
        std::vector<HANDLE> chosen;
        for (int i = 0; i < count; ++i)
            chosen.push_back(lines[static_cast<size_t>(i * step)]);
        // Selected back to front, so that the selection order is not the block's order.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            EXPECT_EQ(vzBlockSelectEnt(model, *it, 1), 1);
        std::vector<HANDLE> doomed;
        std::vector<HANDLE> kept;
        for (int i = count - 1; i >= 0; --i)
            (i % 1000 == 0 ? kept : doomed).push_back(chosen[static_cast<size_t>(i)]);
        std::vector<HANDLE> order;
        for (size_t front = 0, back = doomed.size(); front < back;) {
            order.push_back(doomed[front++]);
            if (front < back)
                order.push_back(doomed[--back]);
        }
        const double seconds = cpu_time::SecondsOf([&] {
            for (HANDLE e : order)
                ASSERT_EQ(vzBlockSelectEnt(model, e, 0), 1);
        });
        EXPECT_EQ(Selection(), kept);
        EXPECT_FALSE(Selected(doomed.front()));
        EXPECT_TRUE(Selected(kept.front()));
        vzBlockSelectEnt(model, nullptr, 0);
        return seconds;
    };
    // Eight times the lines: about eight times as long, where a search per call costs sixty-four times.
    // Processor time, the best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns([&] { return unselect(kLines / 8); }, [&] { return unselect(kLines); });
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 6,250 lines, " << t.large << " s for 50,000";
    vzBlockClear(model, nullptr);
}
