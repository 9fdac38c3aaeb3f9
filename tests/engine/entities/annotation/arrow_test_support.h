#pragma once

// A drawing with its defaults for the arrow tests, a log of what a host procedure hears, and the arrow's
// whole state for exact comparisons after undo and redo.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "entities/annotation/arrow.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of an arrow that its setters, transforms and grips can change.
struct ArrowState {
    double sx, sy, ex, ey, w, sw, sl;
    int32_t value;
    bool sharp;

    static ArrowState Of(const VzDbArrow& a) {
        return ArrowState{a.Start().x,          a.Start().y,       a.End().x,
                          a.End().y,            a.WidthRatio(),    a.SpikeWidthRatio(),
                          a.SpikeLengthRatio(), a.Value(),         a.IsSharp()};
    }
    bool operator==(const ArrowState& o) const {
        return sx == o.sx && sy == o.sy && ex == o.ex && ey == o.ey && w == o.w && sw == o.sw && sl == o.sl &&
               value == o.value && sharp == o.sharp;
    }
};

inline std::ostream& operator<<(std::ostream& os, const ArrowState& s) {
    return os << "(" << s.sx << ", " << s.sy << ")->(" << s.ex << ", " << s.ey << ") w=" << s.w << " sw=" << s.sw
              << " sl=" << s.sl << " value=" << s.value << " sharp=" << s.sharp;
}

class ArrowTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ArrowTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~ArrowTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
    }

    // An arrow of the model space with its extents computed; the events of making it are forgotten.
    VzDbArrow* Arrow(double x1, double y1, double x2, double y2) {
        VzDbArrow* a = model->AddArrow(CGePoint{x1, y1}, CGePoint{x2, y2});
        EXPECT_NE(a, nullptr);
        if (a)
            a->Update();
        log.events.clear();
        return a;
    }

    static VzDrawBuffer Buffer(uint64_t points = 2000, uint64_t runs = 100) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    EventLog log;
};

}  // namespace undo_test
