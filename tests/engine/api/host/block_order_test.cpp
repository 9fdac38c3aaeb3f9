// Ordering a block's entities through the exports: regrouping by layer, sorting by sort values, the jump
// length of a layer and the travelling-salesman placeholder.

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "host_samples.h"

namespace {

class BlockOrderTest : public HostTest {
protected:
    // Every entity of the model space in list order, erased ones included.
    std::vector<HANDLE> All() { return AllEntities(model); }
    HANDLE Layer(const char16_t* name) {
        HANDLE layer = vzDrwAddLayer(drawing, name, u"", nullptr, -1);
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    HANDLE LineOn(HANDLE layer, double x) {
        HANDLE e = vzBlockAddLine(model, x, 0, x + 1, 0);
        EXPECT_EQ(vzPropPutHandle(e, VZ_PROP_ENT_LAYER, layer), 1);
        return e;
    }
    uint64_t Id(HANDLE e) { return static_cast<uint64_t>(static_cast<uint32_t>(vzPropGetInt(e, VZ_PROP_ENT_ID))); }

    // A host's sort table: pairs of (entity id, sort value), 16 bytes each.
    static std::vector<unsigned char> Table(const std::vector<std::pair<uint64_t, uint64_t>>& pairs) {
        std::vector<unsigned char> bytes(pairs.size() * 16);
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::memcpy(&bytes[i * 16], &pairs[i].first, 8);
            std::memcpy(&bytes[i * 16 + 8], &pairs[i].second, 8);
        }
        return bytes;
    }
};

}  // namespace

TEST_F(BlockOrderTest, RegroupsByLayerTableOrderKeepingTheOrderWithinALayer) {
    HANDLE a = Layer(u"A");
    HANDLE b = Layer(u"B");
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    HANDLE b1 = LineOn(b, 1);
    HANDLE a1 = LineOn(a, 2);
    HANDLE b2 = LineOn(b, 3);
    HANDLE z1 = LineOn(layer0, 4);
    HANDLE a2 = LineOn(a, 5);
    vzEntErase(a2, 1);  // erased entities are regrouped too
    EXPECT_EQ(vzBlockOrderByLayers(model, nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(All(), (std::vector<HANDLE>{z1, a1, a2, b1, b2}));
    // A parent window changes nothing in the result.
    int notAWindow = 0;
    EXPECT_EQ(vzBlockSortEnts(model, 1, &notAWindow), 1);
    EXPECT_EQ(All(), (std::vector<HANDLE>{z1, a1, a2, b1, b2}));
}

TEST_F(BlockOrderTest, EmptyBlockOrdersAndSorts) {
    EXPECT_EQ(vzBlockOrderByLayers(model, nullptr), 1);
    EXPECT_EQ(vzBlockSortEnts(model, 0, nullptr), 1);
    EXPECT_EQ(vzBlockSortEnts2(model, nullptr, 0), 1);
    EXPECT_TRUE(All().empty());
}

TEST_F(BlockOrderTest, SortsStablyBySortValue) {
    const std::vector<int> values = {5, 0, 5, 1};
    std::vector<HANDLE> e;
    for (int v : values) {
        e.push_back(vzBlockAddLine(model, v, 0, v + 1, 0));
        ASSERT_EQ(vzPropPutInt(e.back(), VZ_PROP_ENT_SORTVALUE, v), 1);
    }
    EXPECT_EQ(vzBlockSortEnts(model, 0, nullptr), 1);
    EXPECT_EQ(All(), (std::vector<HANDLE>{e[1], e[3], e[0], e[2]}));
}

TEST_F(BlockOrderTest, SortTableSetsTheValuesFirst) {
    std::vector<HANDLE> e;
    for (int i = 0; i < 4; ++i)
        e.push_back(vzBlockAddLine(model, i, 0, i + 1, 0));
    vzEntErase(e[2], 1);
    // Unsigned comparison: a value above 2^63 goes after all smaller ones. A repeated id takes the value of
    // the first pair that names it.
    const uint64_t huge = (uint64_t{1} << 63) + 1;
    // e[3] has no pair and keeps 0; only as many pairs as the block has entities are read, so the fifth
    // pair is never looked at.
    const auto table = Table({{Id(e[0]), huge}, {Id(e[1]), 7}, {Id(e[2]), 3}, {Id(e[1]), 1}, {Id(e[3]), 9}});
    EXPECT_EQ(vzBlockSortEnts2(model, table.data(), 5), 1);
    EXPECT_EQ(All(), (std::vector<HANDLE>{e[3], e[2], e[1], e[0]}));
    EXPECT_EQ(Text(vzPropGetStr(e[0], VZ_PROP_ENT_SORTVALUE)), u"8000000000000001");
    EXPECT_EQ(vzPropGetInt(e[1], VZ_PROP_ENT_SORTVALUE), 7);
}

TEST_F(BlockOrderTest, SortTableIsReadOnlyAsFarAsTheHostSaysItReaches) {
    std::vector<HANDLE> e;
    for (int i = 0; i < 3; ++i) {
        e.push_back(vzBlockAddLine(model, i, 0, i + 1, 0));
        vzPropPutInt(e.back(), VZ_PROP_ENT_SORTVALUE, 10 - i);  // 10, 9, 8
    }
    // Only the first pair is inside the count: e[2] takes 1, the others keep their values.
    const auto table = Table({{Id(e[2]), 1}, {Id(e[0]), 100}, {Id(e[1]), 200}});
    EXPECT_EQ(vzBlockSortEnts2(model, table.data(), 1), 1);
    EXPECT_EQ(All(), (std::vector<HANDLE>{e[2], e[1], e[0]}));
    // No table, or a count of 0 or below: the values stay, the block is sorted by them.
    vzPropPutInt(e[2], VZ_PROP_ENT_SORTVALUE, 50);
    EXPECT_EQ(vzBlockSortEnts2(model, nullptr, 3), 1);
    EXPECT_EQ(All(), (std::vector<HANDLE>{e[1], e[0], e[2]}));
    EXPECT_EQ(vzBlockSortEnts2(model, table.data(), -4), 1);
    EXPECT_EQ(vzPropGetInt(e[2], VZ_PROP_ENT_SORTVALUE), 50);
}

TEST_F(BlockOrderTest, SortValuesAreNotKeptInTheDrawingFile) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    vzPropPutInt(a, VZ_PROP_ENT_SORTVALUE, 42);
    const std::u16string path = (TempDir() / "sorted.vzd").u16string();
    ASSERT_EQ(vzDrwSave(drawing, path.c_str(), 0, nullptr), 1);
    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(other, path.c_str(), nullptr), 1);
    HANDLE otherModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE loaded = vzBlockGetFirstEnt(otherModel);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(vzPropGetInt(loaded, VZ_PROP_ENT_SORTVALUE), 0);
    vzDeleteDrawing(other);
}

TEST_F(BlockOrderTest, JumpLengthSumsTheTravelBetweenBoxCentres) {
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    HANDLE other = Layer(u"Other");
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, nullptr, nullptr), 0);
    vzBlockAddLine(model, -1, 0, 1, 0);  // centre (0, 0)
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, nullptr, nullptr), 0);
    vzBlockAddLine(model, 2, 4, 4, 4);   // centre (3, 4)
    LineOn(other, 100);                  // another layer: not counted
    HANDLE gone = vzBlockAddLine(model, 50, 50, 60, 60);
    vzEntErase(gone, 1);                 // erased: not counted
    vzBlockAddLine(model, 3, -1, 3, 1);  // centre (3, 0)
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, nullptr, nullptr), 9);  // the current layer
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, layer0, nullptr), 9);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, other, nullptr), 0);
    // A table object of another kind carries no entities; anything else is no layer at all.
    HANDLE linetype = vzPropGetHandle(drawing, VZ_PROP_DRW_LTYPE_CONTINUOUS);
    ASSERT_NE(linetype, nullptr);
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, linetype, nullptr), 0);
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(model, gone, nullptr), 0);
    EXPECT_DOUBLE_EQ(vzBlockGetJumpsLen(nullptr, layer0, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(BlockOrderTest, SortTspChecksTheLayerAndLeavesTheOrder) {
    HANDLE a = vzBlockAddLine(model, 5, 0, 6, 0);
    HANDLE b = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    EXPECT_EQ(vzBlockSortTSP(model, nullptr, nullptr), 1);
    EXPECT_EQ(vzBlockSortTSP(model, layer0, nullptr), 1);
    EXPECT_EQ(vzBlockSortTSP(model, a, nullptr), 0);
    EXPECT_EQ(All(), (std::vector<HANDLE>{a, b}));
}

TEST_F(BlockOrderTest, EveryOrderExportRefusesAWrongBlock) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    const auto table = Table({{Id(a), 1}});
    const std::vector<std::function<double(HANDLE)>> calls = {
        [](HANDLE b) { return vzBlockOrderByLayers(b, nullptr); },
        [](HANDLE b) { return vzBlockSortEnts(b, 1, nullptr); },
        [](HANDLE b) { return vzBlockSortEnts(b, 0, nullptr); },
        [&](HANDLE b) { return vzBlockSortEnts2(b, table.data(), 1); },
        [](HANDLE b) { return vzBlockGetJumpsLen(b, nullptr, nullptr); },
        [](HANDLE b) { return vzBlockSortTSP(b, nullptr, nullptr); },
    };
    HANDLE other = vzCreateDrawing();
    HANDLE freedModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    vzDeleteDrawing(other);
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    for (HANDLE wrong : {HANDLE{nullptr}, freedModel, a, drawing, layer0}) {
        for (size_t i = 0; i < calls.size(); ++i) {
            vzBlockGetFirstEnt(model);
            EXPECT_EQ(calls[i](wrong), 0) << "call " << i;
            EXPECT_EQ(vzGetErrorCode(), 1) << "call " << i;
        }
    }
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_SORTVALUE), 0);
}
