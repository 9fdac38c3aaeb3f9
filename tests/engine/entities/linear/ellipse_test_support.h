#pragma once

// A drawing with its defaults for the ellipse tests, with a log of what a host procedure hears, helpers to
// make ellipses and draw buffers, and the ellipse's whole state for exact comparisons after undo and redo.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "database/selection_settings.h"
#include "entities/linear/ellipse.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of an ellipse that its setters, transforms and grips can change, with the closed flag.
struct EllipseState {
    double cx, cy, r1, r2, rotation, start, sweep;
    bool sector, closed;

    static EllipseState Of(const VzDbEllipse& e) {
        return EllipseState{e.cx,    e.cy,         e.r1,      e.r2, e.rotation, e.startAngle,
                            e.sweep, e.sector, (e.flags & kEntClosed) != 0};
    }
    bool operator==(const EllipseState& o) const {
        return cx == o.cx && cy == o.cy && r1 == o.r1 && r2 == o.r2 && rotation == o.rotation &&
               start == o.start && sweep == o.sweep && sector == o.sector && closed == o.closed;
    }
};

inline std::ostream& operator<<(std::ostream& os, const EllipseState& s) {
    return os << "(" << s.cx << ", " << s.cy << ") r1=" << s.r1 << " r2=" << s.r2 << " rot=" << s.rotation
              << " start=" << s.start << " sweep=" << s.sweep << " sector=" << s.sector << " closed=" << s.closed;
}

class EllipseTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    EllipseTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~EllipseTest() override {
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
    }

    // An ellipse of the model space with its extents computed; the events of making it are forgotten.
    VzDbEllipse* Ellipse(double cx, double cy, double r1, double r2, double rotation = 0.0, double start = 0.0,
                         double sweep = 0.0) {
        VzDbEllipse* e = model->AddEllipse(CGePoint{cx, cy}, r1, r2, rotation, start, sweep);
        EXPECT_NE(e, nullptr);
        log.events.clear();
        return e;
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
