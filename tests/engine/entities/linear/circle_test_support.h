#pragma once

// A drawing with its defaults for the circle tests, with a log of what a host procedure hears, helpers to
// make circles and draw buffers, and the circle's whole state for exact comparisons after undo and redo.

#include <gtest/gtest.h>

#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "database/selection_settings.h"
#include "entities/linear/circle.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of a circle that its setters, transforms and grips can change.
struct CircleState {
    double cx, cy, r, start;
    bool clockwise;

    static CircleState Of(const VzDbCircle& c) {
        return CircleState{c.circle.cx, c.circle.cy, c.circle.radius, c.StartAngle(), c.IsClockwise()};
    }
    bool operator==(const CircleState& o) const {
        return cx == o.cx && cy == o.cy && r == o.r && start == o.start && clockwise == o.clockwise;
    }
};

inline std::ostream& operator<<(std::ostream& os, const CircleState& s) {
    return os << "(" << s.cx << ", " << s.cy << ") r=" << s.r << " start=" << s.start << " cw=" << s.clockwise;
}

class CircleTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    CircleTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~CircleTest() override {
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
    }

    // A circle of the model space with its extents computed; the events of making it are forgotten.
    VzDbCircle* Circle(double cx, double cy, double r) {
        VzDbCircle* c = model->AddCircle(CGePoint{cx, cy}, r);
        EXPECT_NE(c, nullptr);
        if (c)
            c->Update();
        log.events.clear();
        return c;
    }

    // The property ids of the entity-property events heard since the last call.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        log.events.clear();
        return ids;
    }

    static VzDrawBuffer Buffer(uint64_t points = 2000, uint64_t runs = 100) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    EventLog log;
};

}  // namespace undo_test
