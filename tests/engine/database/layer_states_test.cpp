/*
 * Checks the layer states of a drawing's layer table: named sets of layer copies, held in memory
 * and written to and read from a stream. The fixture builds one drawing with layers A and B; a
 * test fills states from them, saves these into a memory image and loads that image into a second
 * drawing. Loading matches each saved layer to one of the reading drawing by id, so a test gives
 * the target's layers the ids of the source before it reads. The last two tests work on the bytes
 * themselves, with a handwritten record and with shortened or altered input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/layer_states.h"
#include "database/record_io.h"
#include "tables_fixture.h"

namespace {

// The drawing owns both layers; a and b are plain pointers into its table and are valid only while
// the drawing lives.
class LayerStatesTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        // The two layers cover both colour forms, an index marked by 0x80 in the top byte and a
        // plain RGB value, and both a positive and a negative line weight.
        a = drawing->Layers().Add(u"A", 0x80000001, nullptr, 25);
        b = drawing->Layers().Add(u"B", 0x00FF8040, nullptr, -3);
    }

    // A state of the layers given, with the id.
    VzLayStates* MakeState(uint64_t id, std::u16string_view name, const std::vector<VzDbLayer*>& saved) {
        // AddState numbers the state itself; overwriting the key lets a test choose the id, even
        // one that another state already has.
        VzLayStates* state = drawing->Layers().AddState();
        state->key = id;
        state->SetName(name);
        // The count has to be set before the layers, because SetLayer refuses an index outside it.
        state->SetCount(static_cast<int32_t>(saved.size()));
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_TRUE(state->SetLayer(static_cast<int32_t>(i), saved[i]));
        return state;
    }

    // Writes the states of the drawing and reads them into `target`'s layer table.
    bool RoundTrip(VzDrawing& target, MemoryImage& image) {
        EXPECT_TRUE(drawing->Layers().SaveStates(image.writer));
        // The image has to be finished before a reader is opened on it.
        image.Finish();
        auto reader = image.Reader();
        return target.Layers().LoadStates(*reader);
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbLayer* a = nullptr;
    VzDbLayer* b = nullptr;
};

TEST_F(LayerStatesTest, StatesAreNumberedAndCopyWholeLayers) {
    VzDbLayerTable& layers = drawing->Layers();
    VzLayStates* first = layers.AddState();
    VzLayStates* second = layers.AddState();
    EXPECT_EQ(first->key, 1u);
    EXPECT_EQ(second->key, 2u);
    first->key = 7;
    // The keys are now 7 and 2, and the new state gets 8: one more than the highest key, not one
    // more than the last key or the number of states.
    EXPECT_EQ(layers.AddState()->key, 8u);
    // The order is that of adding, not of the keys, which now run 7, 2, 8.
    EXPECT_EQ(layers.GetNextState(layers.GetFirstState()), second);

    a->SetDescription(u"kept");
    // Two slots exist after this, 0 and 1. Index 2, index -1 and a null layer are each refused
    // with false.
    first->SetCount(2);
    EXPECT_TRUE(first->SetLayer(1, a));
    EXPECT_FALSE(first->SetLayer(2, a));
    EXPECT_FALSE(first->SetLayer(-1, a));
    EXPECT_FALSE(first->SetLayer(0, nullptr));
    const VzDbLayer* copy = first->LayerAt(1);
    EXPECT_EQ(copy->key, a->key);
    EXPECT_EQ(copy->GetName(), u"A");
    EXPECT_EQ(copy->GetDescription(), u"kept");
    EXPECT_EQ(copy->lineWeight, 25);
    EXPECT_EQ(first->LayerAt(2), nullptr);
    // The copy is no member of the table.
    EXPECT_EQ(layers.Count(), 3u);
    // The copy in the state has the same key, yet the search by id still gives the table's own
    // layer.
    EXPECT_EQ(layers.FindLayerById(a->key), a);

    // A name that is too long is cut to kMaxName characters, not refused.
    first->SetName(std::u16string(300, u'n'));
    EXPECT_EQ(first->GetName().size(), VzLayStates::kMaxName);
    second->SetName(u"b");
    EXPECT_LT(VzLayStates::CompareNames(*second, *first), 0);
    EXPECT_EQ(VzLayStates::CompareNames(*second, *second), 0);
}

TEST_F(LayerStatesTest, SwitchesColourAndLineWeightSurviveTheFile) {
    a->SetVisible(false);
    a->SetLocked(true);
    b->SetPrintable(false);
    MakeState(5, u"Plan", {a, b});

    MemoryImage image;
    VzDrawing target;
    target.ResetToDefaults();
    // Colour and line weight differ from those of the source, so the values compared below can
    // come only from the saved state.
    VzDbLayer* ta = target.Layers().Add(u"A", 1, nullptr, 0);
    VzDbLayer* tb = target.Layers().Add(u"B", 1, nullptr, 0);
    // Without equal ids the saved layers would count as vanished and the state would come back
    // empty.
    ta->SetId(a->key);
    tb->SetId(b->key);
    ASSERT_TRUE(RoundTrip(target, image));

    const VzLayStates* state = target.Layers().GetFirstState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->key, 5u);
    EXPECT_EQ(state->GetName(), u"Plan");
    ASSERT_EQ(state->Count(), 2);
    const VzDbLayer* ca = state->LayerAt(0);
    const VzDbLayer* cb = state->LayerAt(1);
    EXPECT_EQ(ca->key, a->key);
    EXPECT_FALSE(ca->IsOn());
    EXPECT_TRUE(ca->IsLocked());
    EXPECT_TRUE(ca->IsPrintable());
    EXPECT_EQ(ca->color, 0x80000001u);
    EXPECT_EQ(ca->lineWeight, 25);
    EXPECT_EQ(ca->GetLinetype(), nullptr);  // copies carry no linetype after loading
    EXPECT_TRUE(cb->IsOn());
    EXPECT_FALSE(cb->IsLocked());
    EXPECT_FALSE(cb->IsPrintable());
    EXPECT_EQ(cb->color, 0x00FF8040u);
    EXPECT_EQ(cb->lineWeight, -3);

    // The bytes of the second saved layer: its linetype id is written as 0.
    const size_t nameBytes = 2 + 2 * 4;
    // One saved layer takes 25 bytes: id 8, three switches 3, colour 4, linetype id 8, line weight
    // 2.
    const size_t entry = 8 + 3 + 4 + 8 + 2;
    // State count 4, state id 8, name 10, layer count 4, the first entry 25, then id, switches and
    // colour of the second entry 15: the linetype id starts at byte 66.
    const size_t linetypeAt = 4 + 8 + nameBytes + 4 + entry + 8 + 3 + 4;
    // Starting from 1 makes sure that the 0 found below was copied from the image.
    uint64_t linetypeId = 1;
    std::memcpy(&linetypeId, image.bytes.data() + linetypeAt, sizeof linetypeId);
    EXPECT_EQ(linetypeId, 0u);
}

TEST_F(LayerStatesTest, ReadingDropsRepeatedStatesAndVanishedLayers) {
    MakeState(3, u"first", {a});
    // Of two states with one id the first read is kept; the second must still be read through, or
    // the states behind it would be lost.
    MakeState(3, u"repeat", {b});
    MakeState(4, u"gone", {b});
    MakeState(6, u"mixed", {b, a});

    // The reading drawing has layer A only.
    MemoryImage image;
    VzDrawing target;
    target.ResetToDefaults();
    target.Layers().Add(u"A", 1, nullptr, 0)->SetId(a->key);
    ASSERT_TRUE(RoundTrip(target, image));

    std::vector<std::u16string> names;
    std::vector<int32_t> counts;
    for (const VzLayStates* s = target.Layers().GetFirstState(); s; s = target.Layers().GetNextState(s)) {
        names.push_back(s->GetName());
        counts.push_back(s->Count());
    }
    // The state "gone" stays in the list with no layers; losing its layers does not remove a
    // state.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"first", u"gone", u"mixed"}));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 0, 1}));
    // Layer A was saved at index 1 of "mixed" and now answers at 0: the layers that remain close
    // up over the dropped one.
    EXPECT_EQ(target.Layers().GetNextState(target.Layers().GetNextState(target.Layers().GetFirstState()))
                  ->LayerAt(0)->key,
              a->key);
}

TEST_F(LayerStatesTest, AStoredLineWeightOutOfRangeReadsAsTheBlankOne) {
    MemoryImage image;
    VzStream& w = image.writer;
    PutValue<int32_t>(w, 1);  // one state
    WriteObjectId(1, w);
    StreamWriteString(w, std::u16string_view(u"s"));
    PutValue<int32_t>(w, 1);  // one saved layer
    // This must be the id of a layer in the reading drawing, otherwise the entry would be dropped
    // and LayerAt(0) would give null.
    WriteObjectId(a->key, w);
    PutValue<uint8_t>(w, 1);
    PutValue<uint8_t>(w, 0);
    PutValue<uint8_t>(w, 1);
    PutValue<uint32_t>(w, 0x80000002);
    WriteObjectId(0, w);
    PutValue<int16_t>(w, -2);
    image.Finish();
    auto reader = image.Reader();
    ASSERT_TRUE(drawing->Layers().LoadStates(*reader));
    const VzDbLayer* copy = drawing->Layers().GetFirstState()->LayerAt(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->lineWeight, -3);
    // The record has no fill colour; the copy shows the default index 7, not the stored colour
    // with index 2.
    EXPECT_EQ(copy->fillColor, 0x80000007u);
}

TEST_F(LayerStatesTest, DamagedCountsAndTruncationFail) {
    MakeState(1, u"one", {a, b});
    MemoryImage image;
    ASSERT_TRUE(drawing->Layers().SaveStates(image.writer));
    image.Finish();
    for (size_t length = 0; length < image.bytes.size(); ++length) {
        VzDrawing target;
        auto reader = image.Reader(0, length);
        EXPECT_FALSE(target.Layers().LoadStates(*reader)) << length;
    }
    // Counts far beyond what the input holds are refused before anything is allocated.
    for (size_t at : {size_t{0}, size_t{4 + 8 + 2 + 6}}) {
        // Each round damages one count in a new copy: at 0 the number of states, at 20 the number
        // of layers in the state, after count 4, id 8, name length 2 and the three characters of
        // "one" in 6 bytes.
        std::vector<uint8_t> bytes = image.bytes;
        // This is the largest positive 32-bit value, so a check for negative counts alone would
        // not refuse it.
        const int32_t huge = 0x7FFFFFFF;
        std::memcpy(bytes.data() + at, &huge, sizeof huge);
        VzStream s;
        StreamOpenMemory(s, bytes.data(), bytes.size());
        VzDrawing target;
        EXPECT_FALSE(target.Layers().LoadStates(s)) << at;
    }
}

}  // namespace
