/*
 * Tests the layers of a drawing: their names, switches, colours and linetypes, their file record,
 * and the rules for deleting them. Each test starts from a drawing reset to its defaults, which
 * holds only layer "0". Property tests pass values through the one global exchange object: a put
 * reads its value from there and a get leaves its answer there, so a field keeps its old content
 * until something writes it. Tests of deletion build on references: an entity holds its layer, a
 * layer or its copy in a state holds a linetype, and a record that is held is not freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/layer_states.h"
#include "entities/linear/line.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "tables_fixture.h"

namespace {

// The layers pointer is a shortcut to the drawing's own table and owns nothing; SetUp sets it anew
// for each test.
class LayerTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        layers = &drawing->Layers();
    }

    // Putting a line on a layer is how the tests bring that layer into use, so that it cannot be
    // deleted.
    VzDbLine* AddLine(VzDbLayer* layer) {
        VzDbLine* line = drawing->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        line->SetLayer(layer);
        return line;
    }

    // Writes the layer, then reads it into a new record of `target` at the file version.
    VzDbLayer* RoundTrip(const VzDbLayer& layer, VzDrawing& target, int32_t version = 0) {
        MemoryImage image;
        EXPECT_TRUE(layer.Save(image.writer));
        image.Finish();
        auto reader = image.Reader(version);
        // The new record is already a member of the target's table before it is loaded. With the
        // source drawing as target, the table then holds two layers with the same name and id.
        VzDbLayer* read = target.Layers().NewRecord();
        EXPECT_TRUE(read->Load(*reader));
        return read;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbLayerTable* layers = nullptr;
};

// The other tests rely on these defaults, above all on colour index 7, line weight -3 and layer
// "0" being current.
TEST_F(LayerTest, ANewDrawingHasLayerZero) {
    ASSERT_EQ(layers->Count(), 1u);
    VzDbLayer* zero = layers->GetFirst();
    EXPECT_EQ(zero->GetName(), u"0");
    EXPECT_EQ(zero->color, 0x80000007u);
    EXPECT_EQ(zero->fillColor, 0x80000007u);
    EXPECT_EQ(zero->GetLinetype(), drawing->Linetypes().FindContinuous());
    EXPECT_EQ(zero->lineWeight, -3);
    EXPECT_TRUE(zero->IsOn());
    EXPECT_FALSE(zero->IsLocked());
    EXPECT_TRUE(zero->IsDefault());
    EXPECT_TRUE(zero->IsCurrent());
}

TEST_F(LayerTest, NumberedNamesAndRenaming) {
    ASSERT_NE(layers->Add(u"Layer1", 1, nullptr, 0), nullptr);
    VzDbLayer* second = layers->Add(u"layer2", 2, nullptr, 0);
    // An empty name asks the table for a numbered one; beside Layer1 and layer2 that is Layer3.
    VzDbLayer* third = layers->Add(u"", 3, nullptr, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), u"Layer3");
    // Names are compared without regard to case, so this one is taken and Add gives null.
    EXPECT_EQ(layers->Add(u"LAYER2", 2, nullptr, 0), nullptr);

    HostLog host;
    host.Listen(VZ_EVENT_LAYERTABLE);
    EXPECT_FALSE(layers->Rename(second, u"layer2"));  // its own name counts as taken
    EXPECT_FALSE(layers->Rename(second, u"layer1"));
    // A refused rename tells the host nothing.
    EXPECT_TRUE(host.entries.empty());
    // An empty name succeeds and keeps the old one, but it still counts as a rename and sends one
    // event.
    EXPECT_TRUE(layers->Rename(second, u""));
    EXPECT_EQ(second->GetName(), u"layer2");
    ASSERT_EQ(host.entries.size(), 1u);
    // A rename is announced with 0 here, while a switch is announced with its property id.
    EXPECT_EQ(host.entries[0].int1, 0);
    // The default layer keeps its name whatever is asked.
    EXPECT_FALSE(layers->Rename(layers->FindDefaultLayer(), u"Zero"));
    EXPECT_TRUE(layers->Rename(second, u"Walls"));
    EXPECT_EQ(layers->FindLayer(u"WALLS"), second);

    // The name put goes through the table's rename.
    EnginePropExchange().text = u"Layer1";
    // Layer1 is taken, so the put fails just as Rename would.
    EXPECT_FALSE(second->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EnginePropExchange().text = u"Doors";
    EXPECT_TRUE(second->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EXPECT_EQ(second->GetName(), u"Doors");
}

TEST_F(LayerTest, VisibilityAlwaysAnnounces) {
    VzDbLayer* zero = layers->GetFirst();
    HostLog host;
    host.Listen(VZ_EVENT_LAYERTABLE);
    // Layer "0" is already visible; the event comes even though nothing changes, which is why two
    // entries are expected below.
    zero->SetVisible(true);
    zero->SetVisible(false);
    ASSERT_EQ(host.entries.size(), 2u);
    EXPECT_EQ(host.entries[0].int1, VZ_PROP_LAYER_VISIBLE);
    EXPECT_EQ(host.entries[0].drawing, drawing.get());
    EXPECT_FALSE(zero->IsOn());
}

TEST_F(LayerTest, IsolationRestoresTheFormerStates) {
    VzDbLayer* zero = layers->GetFirst();
    VzDbLayer* a = layers->Add(u"A", 1, nullptr, 0);
    VzDbLayer* b = layers->Add(u"B", 2, nullptr, 0);
    VzDbLayer* c = layers->Add(u"C", 3, nullptr, 0);
    // One layer is off beforehand, to show that ending the isolation restores the former states
    // and does not simply switch everything on.
    c->SetVisible(false);
    auto states = [&] { return std::vector<bool>{zero->IsOn(), a->IsOn(), b->IsOn(), c->IsOn()}; };

    layers->IsolateLayer(a);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(layers->IsolatedLayer(), a);
    // Isolating the same layer again works as a toggle and ends the isolation.
    layers->IsolateLayer(a);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(layers->IsolatedLayer(), nullptr);

    layers->IsolateLayer(a);
    // Going straight from one layer to another must keep the states from before the first
    // isolation. Had they been saved again here, with only A on, the end of the isolation would
    // leave "0" and B off.
    layers->IsolateLayer(b);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true, false}));
    // Null ends the isolation whichever layer is isolated.
    layers->IsolateLayer(nullptr);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));

    // Deleting the isolated layer leaves no pointer behind.
    layers->IsolateLayer(c);
    EXPECT_TRUE(layers->Delete(c));
    EXPECT_EQ(layers->IsolatedLayer(), nullptr);
}

TEST_F(LayerTest, FileRecordRoundTrip) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    // Colour and fill colour take different forms, RGB and index, so a mix-up of the two fields
    // would show.
    VzDbLayer* walls = layers->Add(u"Walls", 0x00336699, dashed, 35);
    walls->fillColor = 0x80000005;
    walls->real1 = 1.5;
    walls->real2 = -2.25;
    // This value is not kept in the file: the record read back has 0.
    walls->runtimeInt = 9;
    walls->SetLocked(true);
    walls->SetPrintable(false);
    walls->SetOsnap(false);
    walls->SetHidden(true);
    walls->SetDescription(u"outer walls");

    // Reading into the same drawing lets the stored linetype id lead back to the very same
    // linetype.
    VzDbLayer* read = RoundTrip(*walls, *drawing);
    EXPECT_EQ(read->GetName(), u"Walls");
    EXPECT_EQ(read->key, walls->key);
    EXPECT_EQ(read->GetDescription(), u"outer walls");
    EXPECT_EQ(read->flags, walls->flags);
    EXPECT_EQ(read->color, 0x00336699u);
    EXPECT_EQ(read->fillColor, 0x80000005u);
    EXPECT_EQ(read->GetLinetype(), dashed);
    EXPECT_EQ(read->lineWeight, 35);
    EXPECT_EQ(read->real1, 1.5);
    EXPECT_EQ(read->real2, -2.25);
    EXPECT_EQ(read->runtimeInt, 0);
    // Loading raises the drawing's highest id read to at least the id of the record.
    EXPECT_GE(drawing->highestIdRead, walls->key);

    // Before version 109 the fill colour is the colour, whatever was stored.
    VzDbLayer* old = RoundTrip(*walls, *drawing, 108);
    EXPECT_EQ(old->fillColor, 0x00336699u);
}

TEST_F(LayerTest, LoadMendsColoursAndUnknownLinetypes) {
    // 0x80000100 is index 256, "by layer", and 0x80000000 is index 0, "by block". A layer cannot
    // take its colour from either, so loading puts index 7 in place of both.
    VzDbLayer* byLayer = layers->Add(u"X", 0x80000100, nullptr, -3);
    VzDbLayer* byBlock = layers->Add(u"Y", 0x80000000, nullptr, -3);
    EXPECT_EQ(RoundTrip(*byLayer, *drawing)->color, 0x80000007u);
    EXPECT_EQ(RoundTrip(*byBlock, *drawing)->color, 0x80000007u);

    // A linetype the reading drawing does not have: its "Continuous" stands in.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLinetype* foreign = other.Linetypes().Add(u"Foreign", u"A,2,-1");
    VzDbLayer* source = other.Layers().Add(u"Z", 1, foreign, 0);
    // The id is changed before the layer is saved, so that the stored id cannot match a linetype
    // of the reading drawing by chance.
    foreign->SetId(9999);
    VzDbLayer* read = RoundTrip(*source, *drawing);
    EXPECT_EQ(read->GetLinetype(), drawing->Linetypes().FindContinuous());

    // Layer "0" read from a file carries the default mark even when the flags lack it.
    VzDbLayer* zero = layers->GetFirst();
    zero->flags &= ~kVzRecFlagDefault;
    VzDrawing fresh;
    fresh.ResetToDefaults();
    // Removes the fresh drawing's own layer "0", so that the record read is the only one of that
    // name.
    fresh.Layers().Clear();
    VzDbLayer* readZero = RoundTrip(*zero, fresh);
    EXPECT_TRUE(readZero->IsDefault());
}

TEST_F(LayerTest, TruncatedRecordsFailWithoutHarm) {
    VzDbLayer* walls = layers->Add(u"Walls", 1, nullptr, 0);
    MemoryImage image;
    ASSERT_TRUE(walls->Save(image.writer));
    image.Finish();
    // Steps of 3 try cuts at many places in the record, beginning with no bytes at all.
    for (size_t length = 0; length < image.bytes.size(); length += 3) {
        auto reader = image.Reader(0, length);
        VzDbLayer* read = layers->NewRecord();
        EXPECT_FALSE(read->Load(*reader)) << length;
        // A record that failed to load is still a member of the table, and nothing may hold it:
        // the caller has to be able to delete it.
        EXPECT_TRUE(layers->Delete(read));
    }
}

TEST_F(LayerTest, PropertiesOfColoursLinetypeAndSwitches) {
    VzPropExchange& x = EnginePropExchange();
    // The low part, 0x103, is 259 and so above the highest colour index, 255. Such a colour reads
    // as empty text and white.
    VzDbLayer* l = layers->Add(u"P", 0x80000103, nullptr, 0);

    ASSERT_TRUE(l->GetProp(VZ_PROP_LAYER_COLOR));
    EXPECT_TRUE(x.text.empty());
    EXPECT_EQ(static_cast<uint32_t>(x.intValue), 0xFFFFFFu);

    x.text = u"bylayer";
    // A layer cannot have the colour "by layer", so the text is refused.
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_COLOR, kVzPropText));
    x.text = u"10, 20, 30";
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_COLOR, kVzPropText));
    // Red is the lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, which gives 0x1E140A.
    EXPECT_EQ(l->color, 0x1E140Au);
    ASSERT_TRUE(l->GetProp(VZ_PROP_LAYER_COLORT));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(static_cast<uint32_t>(x.intValue), 0x1E140Au);

    x.intValue = 5;
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
    EXPECT_EQ(l->color, 0x80000005u);
    ASSERT_TRUE(l->GetProp(VZ_PROP_LAYER_COLORI));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(x.intValue, 5);
    x.intValue = 300;  // no index: unchanged, still true
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
    EXPECT_EQ(l->color, 0x80000005u);

    x.intValue = static_cast<int32_t>(0xFF123456u);
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_FCOLORT, kVzPropInt));
    // Only the low 24 bits are taken; the 0xFF on top is dropped, so the value cannot pass for an
    // index colour.
    EXPECT_EQ(l->fillColor, 0x123456u);

    // Both this value and the next one leave the weight at 0, which the layer was added with, and
    // the put still answers true. A caller cannot tell from the result whether the weight was
    // taken.
    x.intValue = -2;
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_LWIDTH, kVzPropInt));
    EXPECT_EQ(l->lineWeight, 0);
    x.intValue = 40000;  // more than the file's 16 bits hold
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_LWIDTH, kVzPropInt));
    EXPECT_EQ(l->lineWeight, 0);
    x.intValue = 50;
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_LWIDTH, kVzPropInt));
    EXPECT_EQ(l->lineWeight, 50);

    // Linetypes: by handle only one of this drawing, by name without regard to case.
    VzDrawing other;
    other.ResetToDefaults();
    x.handle = other.Linetypes().FindContinuous();
    // The linetype has the right name but belongs to another drawing; holding it would leave a
    // pointer into that drawing.
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropHandle));
    x.handle = layers->GetFirst();  // a record, but no linetype
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropHandle));
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    x.handle = dashed;
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropHandle));
    EXPECT_EQ(l->GetLinetype(), dashed);
    x.text = u"continuous";
    EXPECT_TRUE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropText));
    EXPECT_EQ(l->GetLinetype(), drawing->Linetypes().FindContinuous());
    x.text = u"nothing";
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropText));
    // A linetype can be put as a handle or as text; a double is refused.
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropDouble));

    // Switches, some of them inverse.
    struct Case {
        // For an inverse switch the flag bit says the opposite of the property: visible is true
        // when the bit kVzLayerOff is clear.
        int32_t id;
        uint32_t bit;
        bool inverse;
    };
    for (const Case& c : {Case{VZ_PROP_LAYER_LOCKED, kVzLayerLocked, false}, Case{VZ_PROP_LAYER_PRINT, kVzLayerNoPrint, false},
                          Case{VZ_PROP_LAYER_HIDDEN, kVzLayerHidden, false}, Case{VZ_PROP_LAYER_FLAG20, kVzLayerFlag20, false},
                          Case{VZ_PROP_LAYER_VISIBLE, kVzLayerOff, true}, Case{VZ_PROP_LAYER_JUMPS, kVzLayerNoJumps, true},
                          Case{VZ_PROP_LAYER_OSNAP, kVzLayerNoOsnap, true}}) {
        for (bool value : {true, false}) {
            x.boolValue = value;
            EXPECT_TRUE(l->PutProp(c.id, kVzPropBool)) << c.id;
            // With visible, value true and inverse true compare as equal, so the bit must be
            // clear; with locked, true and false differ, so it must be set.
            EXPECT_EQ((l->flags & c.bit) != 0, value != c.inverse) << c.id;
            // The opposite value is placed in the exchange first, so a get that writes nothing
            // cannot pass.
            x.boolValue = !value;
            ASSERT_TRUE(l->GetProp(c.id));
            EXPECT_EQ(x.boolValue, value) << c.id;
        }
    }
    x.boolValue = true;
    // The default mark cannot be put from outside, and the refused put leaves the flag as it was.
    EXPECT_FALSE(l->PutProp(VZ_PROP_LAYER_DEFAULT, kVzPropBool));
    EXPECT_FALSE(l->IsDefault());
    EXPECT_FALSE(l->GetProp(4121));
}

TEST_F(LayerTest, RecordsInUseAreNotFreed) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,1,-1");
    VzDbLayer* walls = layers->Add(u"Walls", 1, dashed, 0);
    VzDbLine* line = AddLine(walls);

    EXPECT_FALSE(layers->Delete(walls));
    EXPECT_FALSE(drawing->Linetypes().Delete(dashed));  // the layer uses it
    EXPECT_TRUE(line->SetErased(true));
    EXPECT_FALSE(layers->Delete(walls));  // erased but undoable
    walls->SetDeleted(true);
    // Purging passes over a layer that is still in use, even when it is marked as deleted.
    layers->PurgeDeleted();
    EXPECT_TRUE(layers->IsMember(walls));

    // A layer state's copy also holds the linetype.
    VzLayStates* state = layers->AddState();
    // The copy of the layer made here takes its own hold on the linetype, separate from that of
    // the layer.
    state->SetCount(1);
    ASSERT_TRUE(state->SetLayer(0, walls));

    // Destroying the line gives up its hold on the layer, which erasing did not do because an undo
    // could bring the line back.
    drawing->ModelSpace()->DestroyEntity(line);
    EXPECT_TRUE(layers->Delete(walls));
    // The layer is gone, yet the copy in the state still holds the linetype until the states are
    // cleared.
    EXPECT_FALSE(drawing->Linetypes().Delete(dashed));
    layers->ClearStates();
    EXPECT_TRUE(drawing->Linetypes().Delete(dashed));
}

TEST_F(LayerTest, FindOrCopyTakesTheLayerAndItsLinetype) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLinetype* dashed = other.Linetypes().Add(u"Dashed", u"A,0.5,-0.25", u"Dashed __ __");
    VzDbLayer* source = other.Layers().Add(u"Walls", 0x80000003, dashed, 50);
    source->fillColor = 0x00112233;
    source->real1 = 4.0;
    // Unlike a trip through the file, copying between drawings takes runtime values along too.
    source->runtimeReal = 2.0;
    source->SetLocked(true);

    VzDbLayer* copy = layers->FindOrCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawing(), drawing.get());
    EXPECT_EQ(copy->color, 0x80000003u);
    EXPECT_EQ(copy->fillColor, 0x00112233u);
    EXPECT_EQ(copy->lineWeight, 50);
    EXPECT_EQ(copy->real1, 4.0);
    EXPECT_EQ(copy->runtimeReal, 2.0);
    EXPECT_TRUE(copy->IsLocked());
    ASSERT_NE(copy->GetLinetype(), nullptr);
    // The layer must not point at the other drawing's linetype, so that is copied as well, with
    // its elements and description.
    EXPECT_NE(copy->GetLinetype(), dashed);
    EXPECT_TRUE(drawing->Linetypes().IsMember(copy->GetLinetype()));
    EXPECT_EQ(copy->GetLinetype()->ElementCount(), 2);
    EXPECT_EQ(copy->GetLinetype()->GetDescription(), u"Dashed __ __");

    // A second call gives the layer already there, so copying many entities of one layer does not
    // multiply it.
    EXPECT_EQ(layers->FindOrCopy(source), copy);
    EXPECT_EQ(layers->FindOrCopy(nullptr), nullptr);
}

TEST_F(LayerTest, DeleteEntitiesRemovesOnlyThatLayersEntities) {
    VzDbLayer* walls = layers->Add(u"Walls", 1, nullptr, 0);
    VzDbLayer* zero = layers->GetFirst();
    VzDbLine* keep = AddLine(zero);
    AddLine(walls);
    VzDbLine* erased = AddLine(walls);
    // The erasing has to happen inside a group for the undo list to receive a record of it.
    drawing->undo.BeginGroup();
    erased->SetErased(true);  // leaves an undo record naming it
    drawing->undo.EndGroup();
    ASSERT_FALSE(drawing->undo.Records().IsEmpty());

    // The count includes the erased line, which still holds the layer. Null in place of a block
    // also reaches the model space.
    EXPECT_EQ(walls->DeleteEntities(nullptr), 2u);
    EXPECT_EQ(drawing->ModelSpace()->EntityCount(), 1u);
    EXPECT_EQ(drawing->ModelSpace()->FirstEntity(), keep);
    EXPECT_EQ(walls->RefCount(), 0u);
    // The erased line no longer exists, so a record left in the list would make this undo act on a
    // freed entity.
    drawing->undo.Undo(drawing->ModelSpace());  // the forgotten records are not replayed
    EXPECT_TRUE(layers->Delete(walls));
    // Given a block, the call removes that block's entities on the layer, here the one line kept
    // so far.
    EXPECT_EQ(zero->DeleteEntities(drawing->ModelSpace()), 1u);
}

TEST_F(LayerTest, ClearDropsStatesAndKeepsLayersInUse) {
    VzDbLayer* walls = layers->Add(u"Walls", 1, nullptr, 0);
    AddLine(walls);
    layers->AddState();
    // Gives Clear an isolated layer to forget, although the layer itself survives.
    layers->IsolateLayer(walls);
    EXPECT_EQ(layers->Clear(), 1u);
    EXPECT_TRUE(layers->States().IsEmpty());
    EXPECT_EQ(layers->IsolatedLayer(), nullptr);
    // The line holds this layer, so it stays. Layer "0" has no entities and goes, although it is
    // the default and current layer; the table is then left without a current one.
    EXPECT_EQ(layers->GetFirst(), walls);
    EXPECT_EQ(layers->CurrentLayer(), nullptr);
}

}  // namespace
