// A host procedure that frees, from inside an event a fillet fires (an entity's changed property while the
// corner step or the trims move an end, the new arc's announcement), the entity named, the other entities
// or the whole drawing. The fillet must touch nothing freed afterwards (AddressSanitizer proves it when
// this program runs under it) and what lives on stays usable.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polyline.h"
#include "foundation/live_registry.h"

namespace {

// Runs a fillet on three pairs of entities while an event procedure frees something in the middle
// of it, then uses whatever is left. For each combination the test builds a fresh drawing, hands a
// Host to SetEventProc as user pointer, and calls FilletEntities. Proc finds the Host again
// through the event record, and Heard counts the reports and frees at the chosen one. The test
// then asks Alive before it touches the drawing again.
enum class Frees { Named, Others, Drawing };

struct Host {
    VzDrawing* drawing = nullptr;
    Frees frees = Frees::Named;
    int freeAt = 1;  // the report that frees
    int reports = 0;

    // Looks the address up in the registry, so it can be asked after the drawing was deleted; the
    // pointer is not cleared then.
    bool Alive() const { return LiveObjects().IsLive(drawing, VzLiveKind::Drawing); }

    static void Proc(void* handle) {
        auto* r = static_cast<VzEventRecord*>(handle);
        static_cast<Host*>(r->userPtr)->Heard(*r);
    }

    void Heard(const VzEventRecord& r) {
        // Counting comes before the test, so reports fired by the removal itself are already past
        // freeAt and cannot free again.
        if (++reports != freeAt || !Alive())
            return;
        VzDbBlock* model = drawing->ModelSpace();
        switch (frees) {
        case Frees::Named:
            if (model->IsMember(r.entity))
                model->RemoveEntity(r.entity);
            break;
        case Frees::Others: {
            // Collected first, because NextEntity cannot step on from an entity that has been
            // destroyed.
            std::vector<VzDbEntity*> others;
            for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
                if (e != r.entity)
                    others.push_back(e);
            model->DestroyEntities(others);
            break;
        }
        case Frees::Drawing:
            delete drawing;
            break;
        }
    }
};

VzDbPolyline* Pline(VzDbBlock& block, std::initializer_list<CGePoint> points) {
    CGePolyline list;
    for (const CGePoint& p : points)
        list.AddVertex(p);
    return block.AddPolylineFromPoints(list);
}

// The pairs: each needs its corner step to move ends before the arc is made.
struct Pair {
    const char* what;
    std::function<std::pair<VzDbEntity*, VzDbEntity*>(VzDbBlock&)> make;
    CGePoint pick1, pick2;
};

}  // namespace

TEST(FilletHostFreesTest, NothingFreedIsTouched) {
    const Pair pairs[] = {
        {"two lines",
         [](VzDbBlock& b) {
             // The corner is (10, 0): the first line must grow from x = 8, the second from y = 2.
             return std::pair<VzDbEntity*, VzDbEntity*>{b.AddLine({0, 0}, {8, 0}), b.AddLine({10, 2}, {10, 10})};
         },
         {5, 0}, {10, 5}},
        {"two polylines",
         [](VzDbBlock& b) {
             return std::pair<VzDbEntity*, VzDbEntity*>{Pline(b, {{-10, 5}, {-10, 0}, {-2, 0}}),
                                                        Pline(b, {{0, 2}, {0, 10}, {5, 10}})};
         },
         {-5, 0}, {0, 5}},
        {"two arcs",
         [](VzDbBlock& b) {
             // The first arc ends at 0.77 + 0.7 = 1.47, short of the crossing at (0, 0), which
             // lies at pi/2 on its circle.
             return std::pair<VzDbEntity*, VzDbEntity*>{b.AddArc({0, -10}, 10, 0.77, 0.7),
                                                        b.AddArc({-10, 0}, 10, -0.3, 1.1)};
         },
         {3.62, -0.68}, {-1.22, 4.79}},
    };
    for (const Pair& pair : pairs) {
        for (const Frees frees : {Frees::Named, Frees::Others, Frees::Drawing}) {
            for (const double radius : {0.0, 1.0}) {
                // When a fillet fires fewer reports than this, nothing is freed and it simply runs
                // to its end.
                for (int at = 1; at <= 8; ++at) {
                    SCOPED_TRACE(testing::Message() << pair.what << ", frees " << static_cast<int>(frees)
                                                    << " at report " << at << ", radius " << radius);
                    EngineEventState().Reset();
                    Host host;
                    host.drawing = new VzDrawing;
                    host.drawing->ResetToDefaults();
                    host.frees = frees;
                    host.freeAt = at;
                    VzDbBlock* model = host.drawing->ModelSpace();
                    const auto [a, b] = pair.make(*model);
                    ASSERT_TRUE(a && b);
                    // Registered after the pair is made, so that adding the two entities does not
                    // count as reports.
                    SetEventProc(VZ_EVENT_ENTPROP, &Host::Proc, 0, &host);
                    SetEventProc(VZ_EVENT_ADDENTITY, &Host::Proc, 0, &host);
                    host.drawing->undo.BeginGroup();
                    VzDbEntity* out = nullptr;
                    model->FilletEntities(a, b, pair.pick1, pair.pick2, radius, &out);
                    // The procedures hold the address of the local host, and undo, redo and the
                    // delete below must not free anything more.
                    EngineEventState().Reset();
                    if (!host.Alive())
                        continue;
                    host.drawing->undo.EndGroup();
                    // If the host removed the new arc on its announcement, out must not still name
                    // it.
                    if (out) {
                        EXPECT_TRUE(model->IsMember(out));
                    }
                    model->Update();
                    host.drawing->undo.Undo(model);
                    host.drawing->undo.Redo(model);
                    delete host.drawing;
                }
            }
        }
    }
}
