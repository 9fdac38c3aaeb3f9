#pragma once

// A drawing with its defaults for the road plan tests, with a log of what a host procedure hears and road
// plans built from vertex tables.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "entities/linear/road_plan.h"
#include "foundation/geometry/geom_state.h"

namespace road_test {

// One vertex as the tests give it: point, radius, transitions.
struct VertexSpec {
    double x, y, r = 0.0, l1 = 0.0, l2 = 0.0;
};

class RoadPlanTest : public ::testing::Test, public undo_test::DrawingFixtureBase {
protected:
    RoadPlanTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~RoadPlanTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
    }

    // A road plan of the model space with the vertices (their curve values stored as given, without the
    // fit checks of SetCurve) and its alignment computed; the events of making it are forgotten.
    VzDbRPlan* Plan(std::initializer_list<VertexSpec> spec) {
        VzDbRPlan* r = model->NewRPlan();
        EXPECT_NE(r, nullptr);
        if (!r)
            return nullptr;
        for (const VertexSpec& v : spec)
            r->AddVertex(CGePoint{v.x, v.y}, v.r, v.l1, v.l2);
        r->Update();
        log.events.clear();
        return r;
    }

    // Everything the alignment keeps per vertex, for exact comparisons.
    static std::vector<std::vector<double>> StateOf(const VzDbRPlan& r) {
        std::vector<std::vector<double>> out;
        for (const VzRPlanRec* v = r.FirstVertex(); v; v = v->Next())
            out.push_back({v->x, v->y, v->radius, v->transition1, v->transition2, v->startChainage,
                           v->endChainage, v->curve.tangent1, v->curve.tangent2, double(v->failed)});
        out.push_back({r.TotalLength(), double(r.IsValid()), r.MarkSize(), double(r.MarkArcs())});
        return out;
    }

    undo_test::EventLog log;
};

}  // namespace road_test
