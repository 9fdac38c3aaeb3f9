// Selection edits on a selection that holds one populated entity of every class the engine builds: undo
// gives back every entity's file record byte for byte as it was before the edit, redo as it was after, and
// every edit leaves exactly one record between the group marks.

#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "database/block.h"
#include "database/undo.h"
#include "drawing_file_fixture.h"
#include "entity_samples.h"
#include "foundation/vz_stream.h"

namespace {

// The file record of every live entity of the block by id, with its type: a difference names the entity.
struct BlockState {
    std::map<uint64_t, std::pair<int16_t, std::vector<uint8_t>>> records;
    bool operator==(const BlockState&) const = default;
};

BlockState StateOf(const VzDbBlock& block) {
    BlockState state;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (e->IsErased())
            continue;
        VzStream counter;
        EXPECT_TRUE(StreamOpenMemory(counter, nullptr, std::numeric_limits<uint64_t>::max()));
        EXPECT_TRUE(e->Save(counter));
        std::vector<uint8_t> bytes(static_cast<size_t>(counter.count) + 1);  // the stream wants room to spare
        VzStream s;
        EXPECT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
        EXPECT_TRUE(e->Save(s));
        bytes.resize(static_cast<size_t>(s.count));
        state.records[e->key] = {e->type, std::move(bytes)};
    }
    return state;
}

void ExpectSameState(const BlockState& got, const BlockState& want, const char* when) {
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

class EntityUndoRoundTripTest : public DrawingFileTest {
protected:
    // A drawing with one sample of every constructible type in the model space, all selected.
    std::unique_ptr<VzDrawing> MixedDrawing() {
        auto d = NewDrawing();
        AddSampleRecords(*d);
        VzDbBlock* model = d->ModelSpace();
        for (int16_t type : ConstructibleEntityTypes()) {
            const auto maker = EntitySampleMakers().find(type);
            if (maker == EntitySampleMakers().end())
                continue;  // the file round-trip test names the type that lacks a maker
            VzDbEntity* e = maker->second(*model);
            EXPECT_NE(e, nullptr) << "type " << type;
        }
        Settle(*d);
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            EXPECT_TRUE(model->SelectEntity(e, true)) << "type " << e->type;
        return d;
    }
};

TEST_F(EntityUndoRoundTripTest, EverySelectionEditUndoesAndRedoesTheWholeDrawingExactly) {
    struct Case {
        const char* name;
        std::function<void(VzDbBlock&)> edit;
    };
    const std::vector<Case> cases = {
        {"move", [](VzDbBlock& b) { b.SelMove({3.5, -2.25}, false, false); }},
        {"rotate", [](VzDbBlock& b) { b.SelRotate({1, 2}, 0.7, false, false); }},
        {"scale", [](VzDbBlock& b) { b.SelScale({-1, 3}, 2.5, false, false); }},
        {"mirror", [](VzDbBlock& b) { b.SelMirror(CGeLine{0, 0, 1, 2}, false, false); }},
        {"move copy", [](VzDbBlock& b) { b.SelMove({10, 0}, true, false); }},
        {"rotate copy", [](VzDbBlock& b) { b.SelRotate({0, 0}, 1.2, true, true); }},
        {"erase", [](VzDbBlock& b) { b.SelErase(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = MixedDrawing();
        VzDbBlock* model = d->ModelSpace();
        const BlockState before = StateOf(*model);

        d->undo.BeginGroup();
        c.edit(*model);
        d->undo.EndGroup();
        Settle(*d);
        const BlockState after = StateOf(*model);
        EXPECT_FALSE(before == after);
        EXPECT_EQ(d->undo.Records().Count(), 3u) << "group begin, one edit record, group end";

        ASSERT_TRUE(d->undo.Undo(model));
        Settle(*d);
        ExpectSameState(StateOf(*model), before, "after undo");
        ASSERT_TRUE(d->undo.Redo(model));
        Settle(*d);
        ExpectSameState(StateOf(*model), after, "after redo");
        ASSERT_TRUE(d->undo.Undo(model));
        Settle(*d);
        ExpectSameState(StateOf(*model), before, "after the second undo");
    }
}

}  // namespace
