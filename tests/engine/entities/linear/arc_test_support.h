#pragma once

// A drawing with its defaults for the arc tests, with a log of what a host procedure hears, helpers to make
// arcs and draw buffers, and the arc's whole state for exact comparisons after undo and redo.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "database/selection_settings.h"
#include "entities/linear/arc.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of an arc that its setters, transforms, builders and grips can change.
struct ArcState {
    double cx, cy, r, start, sweep;
    bool sector;

    static ArcState Of(const CGeArc& a) { return ArcState{a.cx, a.cy, a.radius, a.startAngle, a.sweep, a.sector}; }
    bool operator==(const ArcState& o) const {
        return cx == o.cx && cy == o.cy && r == o.r && start == o.start && sweep == o.sweep && sector == o.sector;
    }
};

inline std::ostream& operator<<(std::ostream& os, const ArcState& s) {
    return os << "(" << s.cx << ", " << s.cy << ") r=" << s.r << " start=" << s.start << " sweep=" << s.sweep
              << " sector=" << s.sector;
}

// The states agree within a tolerance (angles compared as directions).
inline void ExpectArcNear(const CGeArc& a, const ArcState& want, double tol = 1e-9) {
    EXPECT_NEAR(a.cx, want.cx, tol);
    EXPECT_NEAR(a.cy, want.cy, tol);
    EXPECT_NEAR(a.radius, want.r, tol);
    EXPECT_NEAR(std::remainder(a.startAngle - want.start, 2 * 3.14159265358979323846), 0.0, tol);
    EXPECT_NEAR(a.sweep, want.sweep, tol);
    EXPECT_EQ(a.sector, want.sector);
}

class ArcTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ArcTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~ArcTest() override {
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
    }

    // An arc of the model space with its extents computed; the events of making it are forgotten.
    VzDbArc* Arc(double cx, double cy, double r, double start, double sweep) {
        VzDbArc* a = model->AddArc(CGePoint{cx, cy}, r, start, sweep);
        EXPECT_NE(a, nullptr);
        if (a)
            a->Update();
        log.events.clear();
        return a;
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
