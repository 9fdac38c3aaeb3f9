#pragma once

// The file records of a block's live entities, to check that an edit's undo and redo give back every
// entity's record byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "foundation/vz_stream.h"

// The file record of one entity, as a drawing file holds it.
inline std::vector<uint8_t> EntityRecord(const VzDbEntity& e) {
    VzStream counter;
    EXPECT_TRUE(StreamOpenMemory(counter, nullptr, std::numeric_limits<uint64_t>::max()));
    EXPECT_TRUE(e.Save(counter));
    std::vector<uint8_t> bytes(static_cast<size_t>(counter.count) + 1);  // the stream wants room to spare
    VzStream s;
    EXPECT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    EXPECT_TRUE(e.Save(s));
    bytes.resize(static_cast<size_t>(s.count));
    return bytes;
}

// The file record of every live entity of the block by id, with its type: a difference names the entity.
struct BlockState {
    std::map<uint64_t, std::pair<int16_t, std::vector<uint8_t>>> records;
    bool operator==(const BlockState&) const = default;
};

inline BlockState StateOf(const VzDbBlock& block) {
    BlockState state;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (!e->IsErased())
            state.records[e->key] = {e->type, EntityRecord(*e)};
    }
    return state;
}

inline void ExpectSameState(const BlockState& got, const BlockState& want, const char* when) {
    EXPECT_EQ(got.records.size(), want.records.size()) << when;
    for (const auto& [id, record] : want.records) {
        const auto it = got.records.find(id);
        if (it == got.records.end()) {
            ADD_FAILURE() << when << ": entity " << id << " of type " << record.first << " is missing";
            continue;
        }
        const std::vector<uint8_t>& bytes = it->second.second;
        size_t at = 0;
        while (at < bytes.size() && at < record.second.size() && bytes[at] == record.second[at])
            ++at;
        EXPECT_TRUE(bytes == record.second) << when << ": entity of type " << record.first
                                            << " differs from byte " << at << " of " << record.second.size();
    }
}

// Undoes the drawing's last step, redoes it and undoes it again, recomputing the blocks after each, and
// checks the block's records against those before and after the step.
inline void ExpectUndoRedoRoundTrip(VzDrawing& drawing, VzDbBlock& block, const BlockState& before,
                                    const BlockState& after) {
    ASSERT_TRUE(drawing.undo.Undo(&block));
    drawing.UpdateAllBlocks();
    ExpectSameState(StateOf(block), before, "after undo");
    ASSERT_TRUE(drawing.undo.Redo(&block));
    drawing.UpdateAllBlocks();
    ExpectSameState(StateOf(block), after, "after redo");
    ASSERT_TRUE(drawing.undo.Undo(&block));
    drawing.UpdateAllBlocks();
    ExpectSameState(StateOf(block), before, "after the second undo");
}
