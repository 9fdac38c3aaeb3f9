// A host whose event procedure for property changes (event 135) frees what the change is working on: the
// entity it names, the other entities of the drawing, or the whole drawing. Every entity kind goes through
// the exports that change it (property puts, the transforms, the grip move, the selection edits); each
// export must return without touching what was freed, and what is left stays usable. The engine's own
// walk over every property and grip of every kind is tests/engine/database/entity_freed_by_event_test.cpp;
// this program runs against a sanitized engine library in the sanitizer build as well.

#include <functional>
#include <string>
#include <vector>

#include "entity_test_util.h"

using namespace entity_test;

namespace {

enum class Frees { Entity, Others, Drawing };

// What the procedure does, and what it found; the procedure gets nothing of the test but the event handle.
struct FreeingHost {
    Frees frees = Frees::Entity;
    HANDLE drawing = nullptr;  // null once the procedure deleted it
    bool freed = false;
    int heard = 0;
};
FreeingHost g_host;

void FreeOnFirstChange(void* event) {
    ++g_host.heard;
    if (g_host.freed)
        return;
    g_host.freed = true;
    HANDLE block = vzPropGetHandle(event, VZ_PROP_EVENT_BLOCK);
    HANDLE entity = vzPropGetHandle(event, VZ_PROP_EVENT_ENTITY);
    switch (g_host.frees) {
    case Frees::Entity:
        vzBlockDeleteEnt(block, entity);  // a shape's member is no entity of the block: refused
        break;
    case Frees::Others:
        for (HANDLE e : AllEntities(block))
            if (e != entity)
                vzBlockDeleteEnt(block, e);
        break;
    case Frees::Drawing:
        vzDeleteDrawing(g_host.drawing);
        g_host.drawing = nullptr;
        break;
    }
}

// Adds an entity of one kind to the model space. (Clip rectangles have no creating export yet; the engine's
// own test covers them.)
struct Kind {
    const char* name;
    std::function<HANDLE(HANDLE drawing, HANDLE model)> make;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"line", [](HANDLE, HANDLE m) { return vzBlockAddLine(m, 1, 2, 7, 5); }},
        {"polyline", [](HANDLE, HANDLE m) { return AddPolyline(m, {{0, 0}, {4, 1}, {5, 6}}, true); }},
        {"circle", [](HANDLE, HANDLE m) { return vzBlockAddCircle(m, 3, 4, 2.5, 0); }},
        {"point", [](HANDLE, HANDLE m) { return vzBlockAddPoint(m, 3, 4); }},
        {"construction line", [](HANDLE, HANDLE m) { return vzBlockAddXline(m, 1, 1, 0.5, 0); }},
        {"rectangle", [](HANDLE, HANDLE m) { return vzBlockAddRect(m, 3, 4, 6, 2, 0.25, 0); }},
        {"shape",
         [](HANDLE, HANDLE m) {
             vzBlockBeginShape(m);
             vzBlockAddLine(m, 0, 0, 3, 1);
             AddPolyline(m, {{3, 1}, {5, 4}, {1, 6}}, false);
             return vzBlockAddShape(m);
         }},
        {"spiral", [](HANDLE, HANDLE m) { return vzBlockAddSpiral(m, 3, 4, 2, 3, 0, 1); }},
        {"Bezier",
         [](HANDLE, HANDLE m) {
             HANDLE b = vzBlockAddBezier(m);
             vzBezierAddVer(b, nullptr, 0, 0);
             vzBezierAddVer(b, nullptr, 4, 3);
             vzBezierAddVer(b, nullptr, 8, 1);
             return b;
         }},
        {"multiline",
         [](HANDLE, HANDLE m) {
             HANDLE ml = vzBlockAddMline(m, 0, 0);
             vzMlineAddVer(ml, nullptr, 0, 0);
             vzMlineAddVer(ml, nullptr, 5, 1);
             vzMlineAddVer(ml, nullptr, 6, 7);
             return ml;
         }},
        {"road plan",
         [](HANDLE, HANDLE m) {
             HANDLE r = vzBlockAddRPlan(m);
             vzRPlanAddVer(r, 0, 0);
             vzRPlanAddVer(r, 400, 0);
             vzRPlanAddVer(r, 650, 300);
             return r;
         }},
        {"external reference", [](HANDLE, HANDLE m) { return vzBlockAddXref(m, u"site.vzd", 3, 4, 1, 1, 0); }},
    };
    return kinds;
}

// A change made through the exports to the entity (`model` its drawing's model space).
struct Change {
    std::string name;
    std::function<void(HANDLE entity, HANDLE model)> apply;
};

std::vector<Change> Changes() {
    std::vector<Change> changes = {
        // The values the defect report named, and one of every other kind; a kind without the property
        // refuses the put.
        {"colour", [](HANDLE e, HANDLE) { vzPropPutInt(e, VZ_PROP_ENT_COLOR, 0x00336699); }},
        {"circle radius", [](HANDLE e, HANDLE) { vzPropPutFloat(e, VZ_PROP_CIRCLE_RADIUS, 4.25); }},
        {"line end", [](HANDLE e, HANDLE) { vzPropPutFloat(e, VZ_PROP_LINE_XEND, 9.5); }},
        {"rectangle size", [](HANDLE e, HANDLE) { vzPropPutFloat(e, VZ_PROP_RECT_WIDTH, 0.5); }},
        {"polyline vertex", [](HANDLE e, HANDLE) { vzPropPutFloat(vzPlineGetVer(e, 1), VZ_PROP_VER_X, 9.5); }},
        {"point position", [](HANDLE e, HANDLE) { vzPropPutFloat(e, VZ_PROP_POINT_POSX, 9.5); }},
        {"multiline scale", [](HANDLE e, HANDLE) { vzPropPutFloat(e, VZ_PROP_MLINE_SCALE, 2.5); }},
        {"construction line base", [](HANDLE e, HANDLE) { vzPropPutFloat(e, 5151, 9.5); }},
        {"spiral radius", [](HANDLE e, HANDLE) { vzPropPutFloat(e, 5823, 9.5); }},
        {"road plan marks", [](HANDLE e, HANDLE) { vzPropPutFloat(e, 6303, 9.5); }},
        {"reference position", [](HANDLE e, HANDLE) { vzPropPutFloat(e, 5844, 9.5); }},
        // The transforms, the grip move and the selection edits.
        {"move", [](HANDLE e, HANDLE) { vzEntMove(e, 1.5, -2.25); }},
        {"scale", [](HANDLE e, HANDLE) { vzEntScale(e, 0.5, 1, 1.5); }},
        {"rotate", [](HANDLE e, HANDLE) { vzEntRotate(e, 2, -1, 0.5); }},
        {"mirror", [](HANDLE e, HANDLE) { vzEntMirror(e, 0, 0, 1, 2); }},
        {"align", [](HANDLE e, HANDLE) { vzEntAlign(e, 5, 100, 50); }},
    };
    for (int grip = 0; grip < 10; ++grip)
        changes.push_back({"grip " + std::to_string(grip), [grip](HANDLE e, HANDLE) {
                               // Off the grip's place: the entity's first point moved is as good as any.
                               vzEntPutGrip(e, grip, 11.5 + grip, -3.25);
                           }});
    for (int copy = 0; copy < 2; ++copy) {
        const std::string of = copy ? " of copies" : "";
        const auto selectAll = [](HANDLE model) {
            for (HANDLE x : AllEntities(model))
                vzBlockSelectEnt(model, x, 1);
        };
        changes.push_back({"selection move" + of, [=](HANDLE, HANDLE m) {
                               selectAll(m);
                               vzBlockSelMove(m, 3, 1, copy, 1);
                           }});
        changes.push_back({"selection scale" + of, [=](HANDLE, HANDLE m) {
                               selectAll(m);
                               vzBlockSelScale(m, 1, 1, 0.5, copy, 1);
                           }});
        changes.push_back({"selection rotate" + of, [=](HANDLE, HANDLE m) {
                               selectAll(m);
                               vzBlockSelRotate(m, 1, 1, 0.75, copy, 1);
                           }});
        changes.push_back({"selection mirror" + of, [=](HANDLE, HANDLE m) {
                               selectAll(m);
                               vzBlockSelMirror(m, 0, 5, 10, 6, copy, 1);
                           }});
    }
    changes.push_back({"selection align", [](HANDLE, HANDLE m) {
                           for (HANDLE x : AllEntities(m))
                               vzBlockSelectEnt(m, x, 1);
                           vzBlockSelAlign(m, 5, 100, 50);
                       }});
    return changes;
}

class EntityFreedByEventHostTest : public HostTest {
protected:
    // Runs the change on an entity of the kind between two others, in a drawing of its own, with the
    // procedure freeing `frees`. Returns whether the procedure freed something.
    bool Run(const Kind& kind, const Change& change, Frees frees) {
        g_host = FreeingHost{};
        g_host.frees = frees;
        g_host.drawing = vzCreateDrawing();
        HANDLE m = vzPropGetHandle(g_host.drawing, VZ_PROP_DRW_BLOCK_MODEL);
        vzBlockAddLine(m, -40, -30, 35, 20);
        HANDLE entity = kind.make(g_host.drawing, m);
        EXPECT_NE(entity, nullptr) << kind.name;
        vzBlockAddCircle(m, 12, -7, 4.5, 0);
        vzDrwUndoRecord(g_host.drawing, 0);
        vzEventSetProc(VZ_EVENT_ENTPROP, FreeOnFirstChange, 0, nullptr);
        change.apply(entity, m);
        vzEventSetProc(VZ_EVENT_ENTPROP, nullptr, 0, nullptr);
        if (HANDLE d = g_host.drawing) {
            // What is left works: the change undone and redone, the drawing recomputed.
            vzDrwUndoRecord(d, 1);
            vzDrwUndo(d, 0);
            vzDrwUndo(d, 1);
            EXPECT_EQ(vzBlockUpdate(m, 1, nullptr), 1);
            for (HANDLE e : AllEntities(m))
                EXPECT_EQ(vzEntUpdate(e), 1);
            EXPECT_EQ(vzDeleteDrawing(d), 1);
        }
        return g_host.freed;
    }
};

TEST_F(EntityFreedByEventHostTest, EveryKindEveryChangeEveryFreeing) {
    for (const Kind& kind : Kinds()) {
        int reported = 0;
        for (const Change& change : Changes())
            for (Frees frees : {Frees::Entity, Frees::Others, Frees::Drawing}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
                reported += Run(kind, change, frees) ? 1 : 0;
            }
        // The colour, the transforms (of most kinds) and the selection edits report: the procedure ran.
        EXPECT_GE(reported, 3 * 5) << kind.name;
    }
}

// The cases of the defect report one by one: the export returns, the entity is gone, the drawing works.
TEST_F(EntityFreedByEventHostTest, ReportedCasesFreeTheEntityCleanly) {
    const std::vector<std::pair<const char*, std::function<HANDLE(HANDLE)>>> cases = {
        {"circle radius",
         [](HANDLE m) {
             HANDLE c = vzBlockAddCircle(m, 0, 0, 1, 0);
             vzEventSetProc(VZ_EVENT_ENTPROP, FreeOnFirstChange, 0, nullptr);
             EXPECT_EQ(vzPropPutFloat(c, VZ_PROP_CIRCLE_RADIUS, 2), 1);
             return c;
         }},
        {"move",
         [](HANDLE m) {
             HANDLE l = vzBlockAddLine(m, 0, 0, 1, 1);
             vzEventSetProc(VZ_EVENT_ENTPROP, FreeOnFirstChange, 0, nullptr);
             EXPECT_EQ(vzEntMove(l, 1, 1), 1);
             return l;
         }},
        {"grip",
         [](HANDLE m) {
             HANDLE l = vzBlockAddLine(m, 0, 0, 1, 1);
             vzEventSetProc(VZ_EVENT_ENTPROP, FreeOnFirstChange, 0, nullptr);
             EXPECT_EQ(vzEntPutGrip(l, 1, 5, 5), 1);
             return l;
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        g_host = FreeingHost{};
        g_host.frees = Frees::Entity;
        g_host.drawing = drawing;
        HANDLE e = run(model);
        vzEventSetProc(VZ_EVENT_ENTPROP, nullptr, 0, nullptr);
        EXPECT_TRUE(g_host.freed);
        // The freed handle is refused as any unknown handle is.
        EXPECT_EQ(vzEntType(e, 101) + vzEntType(e, 103), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_TRUE(AllEntities(model).empty());
    }
}

}  // namespace
