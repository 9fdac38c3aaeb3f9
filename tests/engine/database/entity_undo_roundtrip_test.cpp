// Selection edits on a selection that holds one populated entity of every class the engine builds: undo
// gives back every entity's file record byte for byte as it was before the edit, redo as it was after, and
// every edit leaves exactly one record between the group marks.

#include <functional>
#include <vector>

#include "database/block.h"
#include "database/undo.h"
#include "drawing_file_fixture.h"
#include "entity_records.h"
#include "entity_samples.h"
#include "foundation/vz_stream.h"

namespace {

class EntityUndoRoundTripTest : public DrawingFileTest {
protected:
    // A drawing with one sample of every kind in the model space (the file round-trip test names a
    // constructible type that lacks a sample), all selected.
    std::unique_ptr<VzDrawing> MixedDrawing() {
        auto d = NewDrawing();
        AddSampleRecords(*d);
        VzDbBlock* model = d->ModelSpace();
        for (const auto& [type, maker] : EntitySampleMakers()) {
            VzDbEntity* e = maker(*model);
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

        ExpectUndoRedoRoundTrip(*d, *model, before, after);
    }
}

}  // namespace
