/*
 * Checks how a drawing block owns its entities: it adds them, stamps them with the current
 * settings, finds them by id and key, frees them, and writes and reads them with the block's
 * record. AddEntity puts an entity in the list, while the separate AnnounceEntity call fires the
 * event and records the addition for undo. The deletion tests free entities outright and then run
 * undo and redo over the same step, so the undo list must have let go of what was freed. The two
 * walking helpers scan the list in order and give the reference answers for the index lookups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/undo.h"
#include "db_entity_fixture.h"
#include "foundation/vz_stream.h"
#include "support/cpu_time.h"

using BlockEntityTest = DbEntityTest;

namespace {

// The answers a walk of the list gives.
VzDbEntity* WalkById(const VzDbBlock& b, uint64_t id) {
    // The first match in list order wins, so when two entities share an id the earlier one is the
    // expected answer. Erased entities count here.
    for (VzDbEntity* e = b.FirstEntity(); e; e = b.NextEntity(e)) {
        if (e->key == id)
            return e;
    }
    return nullptr;
}

// Erased entities are passed over, unlike in the id walk: erasing the first holder of a shared key
// hands the answer to the next live holder in the list.
VzDbEntity* WalkByKey(const VzDbBlock& b, int32_t key) {
    for (VzDbEntity* e = b.FirstEntity(); e; e = b.NextEntity(e)) {
        if (e->userKey == key && !e->IsErased())
            return e;
    }
    return nullptr;
}

// The result is a snapshot of pointers in list order, erased entities included. It has to be taken
// again after a deletion, because the pointers do not keep anything alive.
std::vector<VzDbEntity*> ListOf(const VzDbBlock& b) {
    std::vector<VzDbEntity*> out;
    for (VzDbEntity* e = b.FirstEntity(); e; e = b.NextEntity(e))
        out.push_back(e);
    return out;
}

}  // namespace

TEST_F(BlockEntityTest, AddEntityGivesIdsAndStampsCurrentSettings) {
    // nextId holds the last id given out, not the next free one: the two lines get next + 1 and
    // next + 2, and the counter then rests on next + 2.
    const uint64_t next = drawing->nextId;
    drawing->color = 0x80000003u;
    drawing->fillColor = 0x80000004u;
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 1, 0);
    EXPECT_EQ(a->key, next + 1);
    EXPECT_EQ(b->key, next + 2);
    EXPECT_EQ(drawing->nextId, next + 2);
    EXPECT_EQ(a->owner, ms);
    EXPECT_EQ(a->GetLayer(), drawing->Layers().CurrentLayer());
    EXPECT_EQ(a->GetLinetype(), drawing->Linetypes().GetCurrent());
    EXPECT_EQ(a->color, 0x80000003u);
    EXPECT_EQ(a->fillColor, 0x80000004u);
    EXPECT_TRUE(a->IsChanged());
    EXPECT_EQ(ms->EntityCount(), 2u);
    EXPECT_EQ(ms->FirstEntity(), a);
    EXPECT_EQ(ms->LastEntity(), b);
    // Refused: null, an entity already listed, an entity of another block.
    EXPECT_EQ(ms->AddEntity(nullptr), nullptr);
    EXPECT_EQ(ms->AddEntity(a), nullptr);
    // This block belongs to the same drawing, so the refusal depends on the owning block and not
    // on the drawing. The stranger is declared after it and is therefore destroyed first, while
    // its block still exists.
    VzDbBlock other(drawing.get(), kVzBlockDefinition);
    VzDbLine stranger(&other);
    EXPECT_EQ(ms->AddEntity(&stranger), nullptr);
    EXPECT_EQ(ms->EntityCount(), 2u);
}

TEST_F(BlockEntityTest, AddEntityTakesOnlyValuesInRange) {
    struct Case {
        double ltScale;
        int32_t lineWeight;
        float expectedScale;
        int16_t expectedWeight;
    };
    // Both ranges include their ends: 0.001 to 1000 for the scale and -3 to 32500 for the weight.
    // A value just outside, such as 0.0005 or -4, is replaced by the default, 1.0 or -1, and is
    // not clamped to the nearest limit.
    const Case cases[] = {{0.0005, -4, 1.0f, -1}, {2000, 32501, 1.0f, -1}, {0.001, -3, 0.001f, -3},
                          {1000, 32500, 1000.0f, 32500}};
    for (const Case& c : cases) {
        drawing->ltScale = c.ltScale;
        drawing->lineWeight = c.lineWeight;
        VzDbLine* line = ms->NewLine();
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->ltScale, c.expectedScale) << c.ltScale;
        EXPECT_EQ(line->lineWeight, c.expectedWeight) << c.lineWeight;
    }
}

TEST_F(BlockEntityTest, ClosedEntitiesGetTheCurrentFilling) {
    VzDbFilling* none = drawing->Fillings().FirstFilling();
    auto* second = static_cast<VzDbFilling*>(drawing->Fillings().Next(none));
    ASSERT_NE(second, nullptr);
    drawing->Fillings().SetCurrent(second);
    VzDbLine* open = ms->NewLine();
    EXPECT_EQ(open->GetFilling(), none);
    // The closed flag has to be set before AddEntity, since the filling is chosen while the entity
    // is being added. That is why this line is built by hand instead of through NewLine, which
    // gave the open line the first filling although the second was current.
    auto* closed = new VzDbLine(ms);
    closed->SetClosedFlag(true);
    ASSERT_EQ(ms->AddEntity(closed), closed);
    EXPECT_EQ(closed->GetFilling(), second);
}

TEST_F(BlockEntityTest, ReferencesAndAttributeDefinitionsMarkTheBlock) {
    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->flags & (kVzBlockHasRefs | kVzBlockHasAttdefs), 0u);
    // The type passed to the constructor is enough to set the flag on the block; no reference
    // target is needed.
    def->AddEntity(new VzDbEntity(def, 0, kEntTypeBlockRef));
    EXPECT_EQ(def->flags & kVzBlockHasRefs, kVzBlockHasRefs);
    def->AddEntity(new VzDbEntity(def, 0, kEntTypeAttdef));
    EXPECT_EQ(def->flags & kVzBlockHasAttdefs, kVzBlockHasAttdefs);
}

TEST_F(BlockEntityTest, AddingAndAnnouncingAreSeparateSteps) {
    Listen(VZ_EVENT_ADDENTITY);
    drawing->undo.BeginGroup();
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 0u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), 0u);
    ms->AnnounceEntity(line);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), 1u);
    // The one-shot flag swallows exactly one announcement.
    ms->EditMark = true;
    VzDbLine* second = AddLine(0, 0, 2, 2);
    ms->AnnounceEntity(second);
    // The skipped announcement resets the flag itself, so the caller sets it again for each
    // announcement it wants to suppress.
    EXPECT_FALSE(ms->EditMark);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), 1u);
    // This repeat is what puts the second line into the undo group. Without it the Undo below
    // would have no record of that line and would leave it unerased.
    ms->AnnounceEntity(second);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 2u);
    drawing->undo.EndGroup();
    // Undo erases the announced entities.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    // Undoing an addition only marks the entity as erased. The object stays in memory, which keeps
    // these pointers valid and lets Redo bring the same object back.
    EXPECT_TRUE(line->IsErased());
    EXPECT_TRUE(second->IsErased());
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_FALSE(line->IsErased());
}

TEST_F(BlockEntityTest, QuietScopePutsSwitchesBack) {
    SetEventsEnabled(true);
    drawing->undo.SetRecording(true);
    {
        VzQuietSetterScope quiet(ms);
        EXPECT_FALSE(EventsEnabled());
        EXPECT_FALSE(drawing->undo.IsRecording());
    }
    EXPECT_TRUE(EventsEnabled());
    EXPECT_TRUE(drawing->undo.IsRecording());
    SetEventsEnabled(false);
    { VzQuietSetterScope quiet(ms); }
    // The scope restores the state it found instead of simply switching events on: they were off
    // before it, so they stay off after it.
    EXPECT_FALSE(EventsEnabled());
}

TEST_F(BlockEntityTest, EmptyEntityCreatorsAndFailedCreations) {
    EXPECT_EQ(NewEntityOfType(ms, 9999), nullptr);
    EXPECT_EQ(NewEntityOfType(nullptr, kEntTypeLine), nullptr);
    const uint64_t next = drawing->nextId;
    VzDbEntity* e = NewEntityOfType(ms, kEntTypeLine);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(drawing->nextId, next + 1);
    // Taking back a failed creation also returns its id. The counter went from next to next + 1
    // and comes back to next, so a failed attempt leaves no gap.
    EXPECT_TRUE(RemoveFailedCreation(ms, e));
    EXPECT_EQ(drawing->nextId, next);
    EXPECT_EQ(ms->EntityCount(), 0u);
}

TEST_F(BlockEntityTest, RemovingTheTailGivesBackOnlyTheLastId) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // Another object took the next id after the line: giving the line's id back would hand out an id twice.
    VzDbLayer* layer = drawing->Layers().Add(u"Later", 0x80000001u, nullptr, -1);
    ASSERT_NE(layer, nullptr);
    const uint64_t next = drawing->nextId;
    // The layer's id is newer than the line's, so the counter no longer rests on the line's id and
    // must not move when the line goes.
    EXPECT_GT(next, line->key);
    EXPECT_TRUE(ms->RemoveLastEntity());
    EXPECT_EQ(drawing->nextId, next);
    // The block is empty by now, and removing from an empty block reports false.
    EXPECT_FALSE(ms->RemoveLastEntity());
}

TEST_F(BlockEntityTest, IndexesAnswerAsAWalkDoes) {
    // The fixed seed makes each run repeat the same sequence of operations, so a failing step
    // number can be reproduced.
    std::mt19937 rng(12345);
    std::vector<VzDbEntity*> live;
    for (int step = 0; step < 4000; ++step) {
        // Out of 100 draws, 35 add, 30 set a key, 10 toggle erasure, 10 delete one entity, 3
        // reverse the list, 2 repeat an id and 10 delete a batch. An empty block always adds,
        // which also keeps the later rng() % live.size() from dividing by zero.
        const int op = static_cast<int>(rng() % 100);
        if (op < 35 || live.empty()) {
            live.push_back(AddLine(0, 0, 1, 1));
        } else if (op < 65) {
            // Only the keys 0 to 6 are used, so many entities share one and the index has to pick
            // the first live holder.
            live[rng() % live.size()]->SetKey(static_cast<int32_t>(rng() % 7));
        } else if (op < 75) {
            VzDbEntity* e = live[rng() % live.size()];
            e->SetErased(!e->IsErased());
        } else if (op < 85) {
            const size_t i = rng() % live.size();
            ms->DestroyEntity(live[i]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op < 88) {
            // Reversing changes which holder of a shared key or id comes first, so the indexes
            // have to follow the new order and not the order of insertion.
            ms->EntitiesForReorder().Reverse();
        } else if (op < 90) {
            // A record read from a damaged file can repeat an id.
            VzDbEntity* a = live[rng() % live.size()];
            VzDbEntity* b = live[rng() % live.size()];
            std::vector<uint8_t> buffer(4096);
            VzStream w;
            // Saving one entity and loading the record into the other gives both the same id. The
            // load replaces the id of an entity that is already listed, so the index must drop the
            // old id as well as take the new one.
            StreamOpenMemory(w, buffer.data(), buffer.size());
            a->Save(w);
            // The byte count is read before the stream is closed, and the reader is then opened on
            // just those bytes and not on the whole buffer.
            const size_t size = w.count;
            StreamClose(w);
            VzStream r;
            StreamOpenMemory(r, buffer.data(), size);
            b->Load(r);
            StreamClose(r);
        } else {
            // Batch deletion with repeats and a null.
            std::vector<VzDbEntity*> batch;
            // The picked entities leave the live list at once, so no later pick in this batch or
            // in a later step can reach a freed one.
            for (int k = 0; k < 5 && !live.empty(); ++k) {
                const size_t i = rng() % live.size();
                batch.push_back(live[i]);
                batch.push_back(live[i]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            }
            batch.push_back(nullptr);
            // Each entity is in the batch twice, plus one null: three picks make 7 entries, and (7
            // - 1) / 2 gives 3 deletions. Repeats and the null must not be counted.
            EXPECT_EQ(ms->DestroyEntities(batch), (batch.size() - 1) / 2);
        }
        // A check walks the list once for each live entity, which is too slow to do at each step.
        // It runs at every 97th step and then at each of the last 99.
        if (step % 97 == 0 || step > 3900) {
            ASSERT_EQ(ms->EntityCount(), live.size());
            for (int32_t key = 0; key < 7; ++key)
                ASSERT_EQ(ms->FindEntityByKey(key), WalkByKey(*ms, key)) << "step " << step << " key " << key;
            for (VzDbEntity* e : live)
                ASSERT_EQ(ms->FindEntityById(e->key), WalkById(*ms, e->key)) << "step " << step;
            ASSERT_EQ(ms->FindEntityById(drawing->nextId + 100), nullptr);
        }
    }
}

TEST_F(BlockEntityTest, DeletionThatBypassesUndoThenUndoAndRedo) {
    // One step adds six lines and changes the colour of three; then some of them are freed outright.
    drawing->undo.BeginGroup();
    std::vector<VzDbLine*> lines;
    for (int i = 0; i < 6; ++i) {
        VzDbLine* line = AddLine(i, 0, i, 1);
        ms->AnnounceEntity(line);
        lines.push_back(line);
    }
    for (int i = 0; i < 3; ++i)
        lines[static_cast<size_t>(i) * 2]->SetColor(0x80000001u);
    drawing->undo.EndGroup();
    ms->Update();
    const uint32_t refsBefore = lines[0]->undoRefs;
    EXPECT_GT(refsBefore, 0u);

    ms->selection.Add(lines[0]);
    ms->selection.Add(lines[1]);
    VzDbEntity* doomed[] = {lines[0], lines[1], lines[4]};
    EXPECT_EQ(ms->DestroyEntities(doomed), 3u);
    // Both selected lines were among those freed, so the selection must be empty and not hold
    // dangling pointers.
    EXPECT_EQ(ms->selection.Count(), 0u);
    EXPECT_EQ(ms->EntityCount(), 3u);

    // The rest of the step stays undoable and never touches what was freed.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    for (VzDbEntity* e : ListOf(*ms)) {
        EXPECT_TRUE(e->IsErased());
        EXPECT_EQ(e->color, 0x80000100u);
    }
    ASSERT_TRUE(drawing->undo.Redo(ms));
    for (VzDbEntity* e : ListOf(*ms))
        EXPECT_FALSE(e->IsErased());
    EXPECT_EQ(lines[2]->color, 0x80000001u);

    // Freeing everything leaves a step with nothing to replay; undo and redo stay safe.
    ms->DestroyAllEntities();
    EXPECT_EQ(ms->EntityCount(), 0u);
    // The results of these calls are not checked, since there may be nothing to replay. What
    // counts is that no add or property record remains afterwards.
    drawing->undo.Undo(ms);
    drawing->undo.Redo(ms);
    EXPECT_EQ(CountUndo(kUndoAddEntity) + CountUndo(kUndoEntProp), 0u);
}

TEST_F(BlockEntityTest, DeletingUndoneEntitiesBeforeRedo) {
    drawing->undo.BeginGroup();
    VzDbLine* a = AddLine(0, 0, 1, 1);
    ms->AnnounceEntity(a);
    VzDbLine* b = AddLine(0, 0, 2, 2);
    ms->AnnounceEntity(b);
    drawing->undo.EndGroup();
    ASSERT_TRUE(drawing->undo.Undo(ms));
    // Undo has just marked both lines as erased, so this frees the very entities that the redo
    // step would bring back.
    EXPECT_EQ(ms->DestroyErasedEntities(), 2u);
    drawing->undo.Redo(ms);
    drawing->undo.Undo(ms);
    EXPECT_EQ(ms->EntityCount(), 0u);
}

TEST_F(BlockEntityTest, ForeignAndStaleDeletionsAreRefused) {
    VzDbLine* a = AddLine(0, 0, 1, 1);
    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    VzDbLine* inDef = def->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    EXPECT_FALSE(ms->DestroyEntity(inDef));
    EXPECT_FALSE(ms->DestroyEntity(nullptr));
    EXPECT_TRUE(def->IsMember(inDef));
    // The id is copied first because the pointer may not be read once the line is destroyed.
    const uint64_t id = a->key;
    EXPECT_TRUE(ms->DestroyEntity(a));
    EXPECT_EQ(ms->FindEntityById(id), nullptr);
}

TEST_F(BlockEntityTest, UpdateAndExtents) {
    Listen(VZ_EVENT_EXTENTS);
    AddLine(0, 0, 10, 5);
    AddLine(-2, 1, 3, 8);
    ms->Update();
    // The box is the union of both lines: x runs from -2 to 3 and from 0 to 10, y from 1 to 8 and
    // from 0 to 5, which gives -2, 0, 10, 8.
    EXPECT_EQ(ms->extents.x1, -2);
    EXPECT_EQ(ms->extents.y1, 0);
    EXPECT_EQ(ms->extents.x2, 10);
    EXPECT_EQ(ms->extents.y2, 8);
    EXPECT_TRUE(ms->upToDate);
    EXPECT_EQ(CountFired(VZ_EVENT_EXTENTS), 1u);
    ms->Update();
    EXPECT_EQ(CountFired(VZ_EVENT_EXTENTS), 1u);  // unchanged: no event
    VzDbLine* far = AddLine(100, 100, 101, 101);
    // The line brings its own box up to date first, because the next call extends the block's box
    // by it.
    far->Update();
    ms->UpdateExtents(far);
    EXPECT_EQ(ms->extents.x2, 101);
    far->SetErased(true);
    // Passing null recomputes the box from the entities that are not erased. Extending by a single
    // entity can only enlarge the box, so shrinking from 101 back to 10 needs this form.
    ms->UpdateExtents(nullptr);
    EXPECT_EQ(ms->extents.x2, 10);
    EXPECT_EQ(drawing->modelCentreScale, 1.0);
}

TEST_F(BlockEntityTest, Units) {
    drawing->units.drawingUnits = 4;
    VzDbBlock def(drawing.get(), kVzBlockDefinition);
    def.SetUnits(1);
    EXPECT_DOUBLE_EQ(def.GetUnitsFactor(), 25.4);
    def.SetUnits(21);
    // The value 21 is refused, and the units set before it stay in force.
    EXPECT_EQ(def.GetUnits(), 1);
    def.SetUnits(4);
    EXPECT_DOUBLE_EQ(def.GetUnitsFactor(), 1.0);
    def.SetUnits(0);
    EXPECT_DOUBLE_EQ(def.GetUnitsFactor(), 1.0);
    ms->SetUnits(13);
    // This block does not take units of its own: the field stays 0 and GetUnits answers with the
    // drawing's 4.
    EXPECT_EQ(ms->units, 0);
    EXPECT_EQ(ms->GetUnits(), 4);
}

TEST_F(BlockEntityTest, BlockRecordRoundTrip) {
    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    ASSERT_NE(def, nullptr);
    def->SetName(u"Door");
    def->SetUnits(13);
    def->SetBasePoint(CGePoint{1.5, -2});
    // The corners are given in the wrong order on purpose. After the round trip they come back
    // sorted as 0, 5, 10, 20.
    def->SetViewRect(CGeLine{10, 20, 0, 5});
    def->singleGrip = true;
    def->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    def->AddLine(CGePoint{0, 0}, CGePoint{2, 0})->SetErased(true);
    def->AddLine(CGePoint{0, 0}, CGePoint{3, 0})->SetKey(5);

    std::vector<uint8_t> buffer(1 << 16);
    VzStream w;
    ASSERT_TRUE(StreamOpenMemory(w, buffer.data(), buffer.size()));
    ASSERT_TRUE(def->Save(w));
    const size_t size = w.count;
    StreamClose(w);

    VzDrawing other;
    other.ResetToDefaults();
    VzDbBlock* read = other.Blocks().AddBlockRecord();
    VzStream r;
    ASSERT_TRUE(StreamOpenMemory(r, buffer.data(), size));
    ASSERT_TRUE(read->Load(r));
    EXPECT_EQ(read->kind, kVzBlockDefinition);
    EXPECT_EQ(read->units, 13);
    EXPECT_EQ(read->basePoint.x, 1.5);
    EXPECT_TRUE(read->singleGrip);
    EXPECT_EQ(read->viewRect.x1, 0);
    EXPECT_EQ(read->viewRect.y1, 5);
    EXPECT_EQ(read->viewRect.x2, 10);
    EXPECT_EQ(read->viewRect.y2, 20);
    ASSERT_EQ(read->EntityCount(), 2u);
    auto* second = static_cast<VzDbLine*>(read->LastEntity());
    // An end at 3 shows that the erased middle line, which ended at 2, was left out of the record:
    // three lines were added and two are read.
    EXPECT_EQ(second->seg.x2, 3);
    EXPECT_EQ(read->FindEntityByKey(5), second);
    EXPECT_EQ(read->FindEntityById(second->key), second);
    // The drawing keeps track of the highest id met while reading, which must be no lower than the
    // id of an entity just read.
    EXPECT_GE(other.highestIdRead, second->key);

    // Every shorter form of the record fails cleanly.
    for (size_t n = 0; n < size; n += 7) {
        VzDbBlock* partial = other.Blocks().AddBlockRecord();
        VzStream p;
        // Lengths go up in steps of 7 and stay below the full size, so no pass sees a complete
        // record. Each pass loads into a new block, so nothing left by an earlier failure can
        // influence it.
        ASSERT_TRUE(StreamOpenMemory(p, buffer.data(), n == 0 ? 1 : n));
        EXPECT_FALSE(partial->Load(p)) << n;
    }
}

TEST_F(BlockEntityTest, DestroyingTheBlockFreesItsEntities) {
    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    drawing->undo.BeginGroup();
    VzDbLine* line = def->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    def->AnnounceEntity(line);
    drawing->undo.EndGroup();
    EXPECT_TRUE(LiveObjects().IsLive(line, VzLiveKind::Entity));
    EXPECT_TRUE(LiveObjects().IsLive(def, VzLiveKind::Block));
    def->DestroyAllEntities();
    // The registry is asked by address, so the check never reads the freed line.
    EXPECT_FALSE(LiveObjects().IsLive(line, VzLiveKind::Entity));
    EXPECT_TRUE(drawing->Blocks().Remove(def));
    drawing->undo.Undo(ms);
    drawing->undo.Redo(ms);
}

// Creating, walking, erasing, finding and deleting entities one by one stay linear: half a million
// entities cost about eight times what 62,500 cost, where a walk per deletion (as a searching unlink would
// do) would cost sixty-four times, and hours for the larger block.
TEST_F(BlockEntityTest, HalfAMillionEntitiesStayLinear) {
    const auto lifeOf = [this](int count) {
        std::vector<VzDbEntity*> all;
        all.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            VzDbLine* line = AddLine(i, 0, i, 1);
            if (i % 1000 == 0)
                line->SetKey(i / 1000 + 1);
            all.push_back(line);
        }
        size_t walked = 0;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            walked += e->SetErased(true) ? 1 : 0;
        EXPECT_EQ(walked, static_cast<size_t>(count));
        EXPECT_EQ(ms->FindEntityById(all[static_cast<size_t>(count / 2)]->key), all[static_cast<size_t>(count / 2)]);
        EXPECT_EQ(ms->FindEntityByKey(50), nullptr);  // erased
        // Reviving the line must make its key findable again, although nothing sets the key a
        // second time.
        all[49000]->SetErased(false);
        EXPECT_EQ(ms->FindEntityByKey(50), all[49000]);
        // Delete from both ends inwards, one at a time (a search from either end would walk half the block
        // each time; going along the block keeps the processor's caches as useful to both sizes).
        for (size_t front = 0, back = all.size(); front < back;) {
            // The second test of front against back keeps the middle entity of an odd count from
            // being deleted twice.
            EXPECT_TRUE(ms->DestroyEntity(all[front++]));
            if (front < back)
                EXPECT_TRUE(ms->DestroyEntity(all[--back]));
        }
        EXPECT_EQ(ms->EntityCount(), 0u);
    };
    // Processor time, the best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns([&] { lifeOf(62500); }, [&] { lifeOf(500000); });
    // The limit of 30 lies between the factor of about 8 expected of linear work and the 64 of
    // quadratic work, which leaves room for noise in the timing.
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 62,500 entities, " << t.large << " s for 500,000";
}

TEST_F(BlockEntityTest, BlockProperties) {
    // One exchange object carries the values both ways: the test fills the field of the matching
    // type before PutProp and reads the answer from it after GetProp.
    VzPropExchange& x = EnginePropExchange();
    VzDbBlock* door = drawing->Blocks().AddBlockRecord();
    ASSERT_TRUE(drawing->Blocks().SetBlockName(door, u"Door"));
    VzDbBlock* window = drawing->Blocks().AddBlockRecord();
    ASSERT_TRUE(drawing->Blocks().SetBlockName(window, u"Window"));

    // Names are compared without regard to case, so DOOR clashes with the other block's Door and
    // is refused, while Gate is free.
    x.text = u"DOOR";
    EXPECT_FALSE(window->PutProp(4002, kVzPropText));
    x.text = u"Gate";
    EXPECT_TRUE(window->PutProp(4002, kVzPropText));
    EXPECT_TRUE(window->GetName() == u"Gate");

    x.intValue = 13;
    // The call reports success here, yet the block's own units stay 0, as with SetUnits.
    EXPECT_TRUE(ms->PutProp(4804, kVzPropInt));
    EXPECT_EQ(ms->units, 0);
    EXPECT_TRUE(door->PutProp(4804, kVzPropInt));
    ASSERT_TRUE(door->GetProp(4804));
    EXPECT_EQ(x.intValue, 13);

    x.boolValue = true;
    EXPECT_FALSE(door->PutProp(4851, kVzPropBool));
    EXPECT_FALSE(door->GetProp(4851));
    EXPECT_FALSE(door->GetProp(4999));

    x.doubleValue = 2.5;
    EXPECT_TRUE(door->PutProp(4801, kVzPropDouble));
    EXPECT_EQ(door->basePoint.x, 2.5);
    // This property accepts a double, so the same id offered as text is refused.
    EXPECT_FALSE(door->PutProp(4801, kVzPropText));

    x.text = u"1A2B";
    // The text is read as a hexadecimal number and is written back in the same form.
    EXPECT_TRUE(door->PutProp(4816, kVzPropText));
    EXPECT_EQ(door->viewId, 0x1A2Bu);
    ASSERT_TRUE(door->GetProp(4816));
    EXPECT_TRUE(x.text == u"1A2B");

    door->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    door->AddLine(CGePoint{0, 0}, CGePoint{1, 0})->SetErased(true);
    ASSERT_TRUE(door->GetProp(4821));
    // One of the two lines is erased, and the count covers only the live one.
    EXPECT_EQ(x.intValue, 1);
    ASSERT_TRUE(ms->GetProp(4811));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(door->GetProp(4814));
    EXPECT_TRUE(x.boolValue);
}
