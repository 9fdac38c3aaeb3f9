// A host procedure that frees, from inside the event a change reports (135), what the change is working on:
// the entity itself, the other entities of its drawing, or the whole drawing. Every kind of entity goes
// through every change that reports: each property put that fires the event, each transform, each grip
// move (by the entity and by a grip drag of the selection) and each selection edit. The engine must touch
// nothing freed afterwards (AddressSanitizer proves it: this program runs under it in CI), and what lives
// on stays usable: the drawing is recomputed, undone and redone after the change.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/events.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/sel_edit.h"
#include "database/selection.h"
#include "entities/linear/circle.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "entity_samples.h"
#include "foundation/live_registry.h"

namespace {

// What the host procedure frees when it first hears of a change.
enum class Frees { Entity, Others, Drawing };

const char* Name(Frees f) {
    switch (f) {
    case Frees::Entity: return "the entity";
    case Frees::Others: return "the other entities";
    case Frees::Drawing: return "the drawing";
    }
    return "";
}

// A drawing on the heap (the procedure may delete it) with an entity of the kind under test between two
// others, all three selected.
struct Scene {
    VzDrawing* drawing = nullptr;
    VzDbBlock* model = nullptr;
    VzDbEntity* entity = nullptr;

    explicit Scene(int16_t type) {
        drawing = new VzDrawing;
        drawing->ResetToDefaults();
        AddSampleRecords(*drawing);  // records of every table, for the properties that name one
        model = drawing->ModelSpace();
        model->AddLine(CGePoint{-40.0, -30.0}, CGePoint{35.0, 20.0});
        entity = EntitySampleMakers().at(type)(*model);
        model->AddCircle(CGePoint{12.0, -7.0}, 4.5);
        model->Update();
    }
    ~Scene() {
        if (Alive())
            delete drawing;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool Alive() const { return LiveObjects().IsLive(drawing, VzLiveKind::Drawing); }
    void SelectAll() {
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            model->selection.Select(e, true);
    }
};

// The host side: on the first report of a change of the scene it frees what it was told to.
struct Host {
    Scene* scene = nullptr;
    Frees frees = Frees::Entity;
    bool freed = false;
    VzLiveWatch<VzDbEntity> freedEntity;  // with Frees::Entity
    int reports = 0;

    static void Proc(void* handle) {
        auto* r = static_cast<VzEventRecord*>(handle);
        static_cast<Host*>(r->userPtr)->Heard(*r);
    }

    void Heard(const VzEventRecord& r) {
        ++reports;
        if (freed || !scene->Alive())
            return;
        freed = true;
        VzDbBlock* model = scene->model;
        // The entity the event names, or the one under test when the event names a part of it (a shape's
        // member is no entity of the block).
        VzDbEntity* named = model->IsMember(r.entity) ? r.entity : scene->entity;
        switch (frees) {
        case Frees::Entity:
            freedEntity = VzLiveWatch<VzDbEntity>(named, VzLiveKind::Entity);
            model->RemoveEntity(named);
            break;
        case Frees::Others: {
            std::vector<VzDbEntity*> others;
            for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
                if (e != r.entity)
                    others.push_back(e);
            model->DestroyEntities(others);
            break;
        }
        case Frees::Drawing:
            delete scene->drawing;
            break;
        }
    }
};

// One change applied to the scene.
struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
};

// Runs the change on a new scene with a host that frees `frees`; the change runs inside an undo group.
// Returns whether the host procedure freed something.
bool RunFreeing(int16_t type, const Change& change, Frees frees) {
    EngineEventState().Reset();
    Scene scene(type);
    if (!scene.entity) {
        ADD_FAILURE() << "no sample of type " << type;
        return false;
    }
    Host host;
    host.scene = &scene;
    host.frees = frees;
    SetEventProc(VZ_EVENT_ENTPROP, &Host::Proc, 0, &host);
    scene.drawing->undo.BeginGroup();
    change.apply(scene);
    SetEventProc(VZ_EVENT_ENTPROP, nullptr, 0, nullptr);
    EngineKeyState().Reset();
    if (scene.Alive()) {
        // What is left is a working drawing.
        scene.drawing->undo.EndGroup();
        scene.model->Update();
        EXPECT_TRUE(scene.drawing->undo.Undo(scene.model)) << change.name;
        EXPECT_TRUE(scene.drawing->undo.Redo(scene.model)) << change.name;
        scene.model->Update();
        if (host.freed && frees == Frees::Entity) {
            EXPECT_EQ(host.freedEntity.Get(), nullptr) << change.name;
        }
    }
    EngineEventState().Reset();
    return host.freed;
}

// ---- the changes ----

// How a property is put: through the property exchange with a value of one kind (the host's property
// functions), or as a text through the property panel's entry.
enum PutKind : int32_t { kPutDouble, kPutInt, kPutBool, kPutInt64, kPutText, kPutPanelText, kPutKinds };

// The vertex a vertex property is put on: the second of the entity's vertex list, null for kinds without
// vertex handles.
VzVertex* SecondVertex(VzDbEntity& e) {
    VzVertex* first = nullptr;
    if (auto* pl = dynamic_cast<VzDbPolyline*>(&e))
        first = pl->FirstVertex();
    else if (auto* ml = dynamic_cast<VzDbMline*>(&e))
        first = ml->FirstVertex();
    return first && first->Next() ? first->Next() : first;
}

// Whether the entity (or its second vertex) knows the property: it answers a get of it (the entity, or
// its property panel's text of it).
bool Knows(VzDbEntity& e, bool onVertex, int32_t id) {
    EnginePropExchange().Reset();
    std::u16string text;
    if (!onVertex)
        return e.GetProp(id) || e.GetPropText(id, text);
    VzVertex* v = SecondVertex(e);
    return v && v->GetProp(id);
}

// The choices of the entity's list row of the property (record serials, modes), none for other rows.
std::vector<int64_t> RowChoices(VzDbEntity& e, int32_t id) {
    for (int index = 0; index < e.GetPropRowCount(); ++index) {
        VzPropItem row;
        row.Init();
        if (e.GetAnyPropRow(index, row) && row.id == id)
            return row.choices;
    }
    return {};
}

// One put of a property: on the entity or on its vertex, of a kind, with the property's value now moved a
// little (so that the put is a change), with a given value or with a choice of its list row (record
// serials differ from drawing to drawing: the choice is looked up in the scene put to).
struct Put {
    bool onVertex = false;
    int32_t id = 0;
    PutKind kind = kPutDouble;
    bool moved = true;
    double value = 0.0;
    int choice = -1;

    std::string Name() const {
        return std::string(onVertex ? "vertex property " : "property ") + std::to_string(id) + " put kind " +
               std::to_string(kind) +
               (moved ? " moved" : choice >= 0 ? " choice " + std::to_string(choice) : " value " + std::to_string(value));
    }
};

void PutChanged(Scene& s, Put put) {
    VzVertex* vertex = put.onVertex ? SecondVertex(*s.entity) : nullptr;
    if (put.onVertex && !vertex)
        return;
    if (put.choice >= 0) {
        const std::vector<int64_t> choices = RowChoices(*s.entity, put.id);
        if (put.choice >= static_cast<int>(choices.size()))
            return;
        put.value = static_cast<double>(choices[static_cast<size_t>(put.choice)]);
    }
    if (!Knows(*s.entity, put.onVertex, put.id))
        return;
    VzPropExchange& x = EnginePropExchange();
    int32_t exchangeKind = kVzPropDouble;
    switch (put.kind) {
    case kPutDouble:
        x.doubleValue = put.moved ? x.doubleValue + 1.25 : put.value;
        break;
    case kPutInt:
        x.intValue = put.moved ? x.intValue + 1 : static_cast<int32_t>(put.value);
        exchangeKind = kVzPropInt;
        break;
    case kPutBool:
        if (!put.moved)
            return;
        x.boolValue = !x.boolValue;
        x.intValue = x.boolValue ? 1 : 0;
        exchangeKind = kVzPropBool;
        break;
    case kPutInt64:
        x.int64Value = put.moved ? x.int64Value + 1 : static_cast<int64_t>(put.value);
        exchangeKind = kVzPropInt64;
        break;
    case kPutText:
    case kPutPanelText: {
        std::u16string text;
        if (!put.moved) {
            const std::string digits = std::to_string(static_cast<int64_t>(put.value));
            text.assign(digits.begin(), digits.end());
        } else if (!vertex && s.entity->GetPropText(put.id, text) && !text.empty() && text != u"0") {
            text += u"7";  // a number grows, a name changes
        } else {
            text = u"1.5";
        }
        if (put.kind == kPutPanelText) {
            if (!vertex)
                s.entity->SetPropText(put.id, text);
            return;
        }
        x.SetText(text);
        exchangeKind = kVzPropText;
        break;
    }
    default:
        return;
    }
    if (vertex)
        vertex->PutProp(put.id, exchangeKind);
    else
        s.entity->PutProp(put.id, exchangeKind);
}

// Values some properties take only, tried after the moved value: fit kinds, counts, indices.
constexpr double kOtherValues[] = {0.0, 1.0, 2.0, 5.0, 6.0, 101.0};

// Every property put that fires event 135 for an entity of the kind: each property the entity (or its
// vertex) knows is put with each kind, with the moved value and then with the other values and the
// choices of its property row, on a scene of its own, listening for the event; the first put of each kind
// that reports is kept.
std::vector<Change> ReportingPuts(int16_t type) {
    std::vector<std::pair<bool, int32_t>> known;
    std::map<int32_t, size_t> choiceCount;  // of the list rows
    {
        Scene scene(type);
        // The entity's own ids, and the vertex ids that act on its current vertex.
        for (int32_t id = 5001; id <= 10099; ++id)
            if (Knows(*scene.entity, false, id)) {
                known.push_back({false, id});
                choiceCount[id] = RowChoices(*scene.entity, id).size();
            }
        for (int32_t id = 10001; id <= 10099; ++id)
            if (Knows(*scene.entity, true, id))
                known.push_back({true, id});
    }
    // Puts that report nothing mostly change nothing either: they are tried one after another on one scene
    // (quick under the sanitizers), and a put that reports there is kept when it reports on a new scene too.
    const auto reports = [](Scene& scene, const Put& put) {
        EngineEventState().Reset();
        int heard = 0;
        SetEventProc(
            VZ_EVENT_ENTPROP, [](void* h) { ++*static_cast<int*>(static_cast<VzEventRecord*>(h)->userPtr); }, 0,
            &heard);
        PutChanged(scene, put);
        EngineEventState().Reset();
        return heard > 0;
    };
    std::vector<Change> puts;
    for (const auto& [onVertex, id] : known) {
        std::unique_ptr<Scene> shared;
        for (int32_t k = 0; k < kPutKinds; ++k) {
            const auto kind = static_cast<PutKind>(k);
            std::vector<Put> tries{Put{onVertex, id, kind, true, 0.0, -1}};
            for (double v : kOtherValues)
                tries.push_back(Put{onVertex, id, kind, false, v, -1});
            if (!onVertex)
                for (size_t c = 0; c < choiceCount[id]; ++c)
                    tries.push_back(Put{onVertex, id, kind, false, 0.0, static_cast<int>(c)});
            for (const Put& put : tries) {
                if (!shared)
                    shared = std::make_unique<Scene>(type);
                if (!reports(*shared, put))
                    continue;
                shared.reset();
                Scene fresh(type);
                if (reports(fresh, put)) {
                    puts.push_back({put.Name(), [put](Scene& sc) { PutChanged(sc, put); }});
                    break;
                }
            }
        }
    }
    return puts;
}

// A transform of the entity as the exports apply it: the transform, then the recompute and the block's
// extents.
Change TransformChange(std::string name, std::function<void(VzDbEntity&)> transform) {
    return {std::move(name), [transform](Scene& s) { GrowBlockExtents(EditEntity(*s.entity, transform)); }};
}

std::vector<Change> Transforms() {
    return {
        TransformChange("move", [](VzDbEntity& e) { e.Move(CGePoint{1.5, -2.25}); }),
        TransformChange("scale", [](VzDbEntity& e) { e.Scale(CGePoint{0.5, 1.0}, 1.5, 1.5); }),
        TransformChange("flip", [](VzDbEntity& e) { e.Scale(CGePoint{0.5, 1.0}, -1.0, 1.0); }),
        TransformChange("rotate", [](VzDbEntity& e) { e.Rotate(CGePoint{2.0, -1.0}, 0.5); }),
        TransformChange("mirror", [](VzDbEntity& e) { e.Mirror(0.0, 0.0, 1.0, 2.0); }),
    };
}

// Every grip of the entity moved off its place: by the entity as the grip export does it, and by a drag of
// the selection's grip; each with Ctrl up and down (some grips keep a direction or proportions with Ctrl).
std::vector<Change> GripMoves(int16_t type) {
    std::vector<Change> moves;
    Scene scene(type);
    for (int index = 0; index < 64; ++index) {
        VzGrip grip;
        if (!scene.entity->GetGrip(index, grip))
            continue;
        for (bool ctrl : {false, true}) {
            const std::string suffix = std::to_string(index) + (ctrl ? " with Ctrl" : "");
            moves.push_back({"grip " + suffix, [index, ctrl](Scene& s) {
                                 VzGrip g;
                                 if (!s.entity->GetGrip(index, g))
                                     return;
                                 EngineKeyState().ctrl = ctrl;
                                 const CGePoint to{g.point.x + 1.75, g.point.y - 0.5};
                                 GrowBlockExtents(EditEntity(*s.entity, [&](VzDbEntity& e) { e.MoveGrip(index, to); }));
                             }});
            moves.push_back({"grip drag " + suffix, [index, ctrl](Scene& s) {
                                 s.model->selection.Select(s.entity, true);
                                 s.model->selection.BuildGrips(false);
                                 CGePoint to;
                                 bool picked = false;
                                 for (CQyObject* n = s.model->selection.Grips().GetFirst(); n; n = n->GetNextItem()) {
                                     auto* g = static_cast<VzGrip*>(n);
                                     if (g->entity == s.entity && g->index == index && !picked) {
                                         g->picked = 1;
                                         picked = true;
                                         to = CGePoint{g->point.x + 1.75, g->point.y - 0.5};
                                     }
                                 }
                                 if (picked)
                                     s.model->DragGrip(to, false, ctrl, 5, false);
                             }});
        }
    }
    return moves;
}

// The selection edits, on all three entities (the one under test in the middle), in place and on copies.
std::vector<Change> SelectionEdits() {
    std::vector<Change> edits;
    for (bool copy : {false, true}) {
        const std::string on = copy ? " of copies" : "";
        edits.push_back({"selection move" + on, [copy](Scene& s) {
                             s.SelectAll();
                             s.model->SelMove(CGePoint{3.0, 1.0}, copy, true);
                         }});
        edits.push_back({"selection rotate" + on, [copy](Scene& s) {
                             s.SelectAll();
                             s.model->SelRotate(CGePoint{1.0, 1.0}, 0.75, copy, true);
                         }});
        edits.push_back({"selection scale" + on, [copy](Scene& s) {
                             s.SelectAll();
                             s.model->SelScale(CGePoint{1.0, 1.0}, 0.5, copy, true);
                         }});
        edits.push_back({"selection mirror" + on, [copy](Scene& s) {
                             s.SelectAll();
                             s.model->SelMirror(CGeLine{0.0, 5.0, 10.0, 6.0}, copy, true);
                         }});
    }
    edits.push_back({"selection align", [](Scene& s) {
                         s.SelectAll();
                         s.model->SelAlign(5, CGePoint{100.0, 50.0});
                     }});
    edits.push_back({"polar array", [](Scene& s) {
                         s.SelectAll();
                         VzSelArrayPolarParams p;
                         p.basePoint = CGePoint{5.0, 5.0};
                         p.centre = CGePoint{-20.0, 0.0};
                         p.count = 3;
                         p.fillAngle = 1.5;
                         p.rotateItems = 1;
                         s.model->SelArrayPolar(p);
                     }});
    edits.push_back({"rectangular array", [](Scene& s) {
                         s.SelectAll();
                         VzSelArrayRectParams p;
                         p.columns = 2;
                         p.rows = 2;
                         p.columnSpacing = 50.0;
                         p.rowSpacing = 40.0;
                         p.angle = 0.25;
                         p.rotateItems = 1;
                         s.model->SelArrayRect(p);
                     }});
    return edits;
}

class EntityFreedByEventTest : public ::testing::TestWithParam<int16_t> {};

std::string TypeName(const ::testing::TestParamInfo<int16_t>& info) { return "type" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(EveryKind, EntityFreedByEventTest,
                         ::testing::ValuesIn([] {
                             std::vector<int16_t> types;
                             for (const auto& [type, maker] : EntitySampleMakers())
                                 types.push_back(type);
                             return types;
                         }()),
                         TypeName);

// Each property put that reports frees what the host frees; every one of them reaches the host.
TEST_P(EntityFreedByEventTest, PropertyPuts) {
    const std::vector<Change> puts = ReportingPuts(GetParam());
    // The common properties (the colour at least) report for every kind.
    ASSERT_FALSE(puts.empty());
    for (const Change& put : puts)
        for (Frees frees : {Frees::Entity, Frees::Others, Frees::Drawing})
            EXPECT_TRUE(RunFreeing(GetParam(), put, frees)) << put.name << ", the host freeing " << Name(frees);
}

TEST_P(EntityFreedByEventTest, Transforms) {
    for (const Change& t : Transforms())
        for (Frees frees : {Frees::Entity, Frees::Others, Frees::Drawing})
            RunFreeing(GetParam(), t, frees);
}

TEST_P(EntityFreedByEventTest, GripMoves) {
    for (const Change& m : GripMoves(GetParam()))
        for (Frees frees : {Frees::Entity, Frees::Others, Frees::Drawing})
            RunFreeing(GetParam(), m, frees);
}

TEST_P(EntityFreedByEventTest, SelectionEdits) {
    for (const Change& edit : SelectionEdits())
        for (Frees frees : {Frees::Entity, Frees::Others, Frees::Drawing})
            RunFreeing(GetParam(), edit, frees);
}

}  // namespace

namespace {

// A creator that sets its values with the events on (the circle's centre, then its radius) hands back no
// circle that the host freed while it heard of the first value.
TEST(EntityFreedByEventCreationTest, ACircleFreedWhileItsCentreIsReportedIsNotReturned) {
    EngineEventState().Reset();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* model = drawing.ModelSpace();
    SetEventProc(
        VZ_EVENT_ENTPROP,
        [](void* h) {
            auto* r = static_cast<VzEventRecord*>(h);
            if (r->block && r->block->IsMember(r->entity))
                r->block->RemoveEntity(r->entity);
        },
        0, nullptr);
    EXPECT_EQ(model->AddCircle(CGePoint{1.0, 2.0}, 3.0), nullptr);
    EXPECT_EQ(model->EntityCount(), 0u);
    EngineEventState().Reset();
    VzDbCircle* kept = model->AddCircle(CGePoint{1.0, 2.0}, 3.0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Radius(), 3.0);
}

}  // namespace
