#pragma once

// A drawing with its default dimension style for the linear and aligned dimension tests: arrows 2.5 long
// (closed filled, set back by their length), text height 2.5, extension offset 0.625 and extension beyond
// the line 1.25; the events of entity properties are listened to.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "../../database/event_log.h"
#include "database/dim_style.h"
#include "database/prop_exchange.h"
#include "entities/annotation/dim_lin.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of a linear dimension that its setters, transforms and grips can change.
struct DimLinState {
    double x1, y1, x2, y2, tx, ty, angle;
    uint32_t dimFlags;
    VzDbDimStyle* style;

    static DimLinState Of(const VzDbDimLin& d) {
        return DimLinState{d.Point1().x,  d.Point1().y, d.Point2().x, d.Point2().y, d.TextPoint().x,
                           d.TextPoint().y, d.Angle(),  d.dimFlags,   d.DimStyle()};
    }
    bool operator==(const DimLinState& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && tx == o.tx && ty == o.ty && angle == o.angle &&
               style == o.style;
    }
};

inline std::ostream& operator<<(std::ostream& os, const DimLinState& s) {
    return os << "DP1 (" << s.x1 << ", " << s.y1 << ") DP2 (" << s.x2 << ", " << s.y2 << ") TP (" << s.tx << ", "
              << s.ty << ") angle " << s.angle << " flags " << s.dimFlags;
}

class DimLinTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    DimLinTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        dimStyle = static_cast<VzDbDimStyle*>(drawing.DimStyles().GetCurrent());
        EXPECT_NE(dimStyle, nullptr);
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~DimLinTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
    }

    // A linear dimension of the model space, updated; the events of making it are forgotten.
    VzDbDimLin* DimLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& tp, double angle) {
        VzDbDimLin* d = model->AddDimLin(p1, p2, tp, angle);
        EXPECT_NE(d, nullptr);
        log.events.clear();
        return d;
    }

    static VzDrawBuffer Buffer(uint64_t points = 20000, uint64_t runs = 1000) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    // Every point of the buffer is a number.
    static bool AllFinite(const VzDrawBuffer& b) {
        for (uint64_t i = 0; i < b.pointCount && i < b.points.size(); ++i)
            if (!std::isfinite(b.points[i].x) || !std::isfinite(b.points[i].y))
                return false;
        return true;
    }

    VzDbDimStyle* dimStyle = nullptr;
    EventLog log;
};

}  // namespace undo_test
