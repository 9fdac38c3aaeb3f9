#pragma once

// A drawing with its default dimension style (arrow size 2.5, text height 2.5, overall scale 1, filled
// closed arrowheads) for the tests of the diametric and radial dimensions.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "../../database/event_log.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/prop_exchange.h"
#include "entities/annotation/dim_radial.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of a radial or diametric dimension that its setters, transforms and grips can change.
struct RadialState {
    double cx, cy, rx, ry, tx, ty, direction, measured;
    uint32_t dimFlags;
    std::u16string text;
    VzDbDimStyle* style;

    static RadialState Of(const VzDbDimRadial& d) {
        return RadialState{d.Center().x,    d.Center().y, d.RadiusPoint().x, d.RadiusPoint().y,
                           d.TextPoint().x, d.TextPoint().y, d.Direction(),   d.MeasuredValue(),
                           d.dimFlags,      d.TextOverride(), d.DimStyle()};
    }
    // Points and values compared to a few units in the last place: undo replays coordinates, and the
    // direction and measured value are computed again from them.
    bool operator==(const RadialState& o) const {
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * (1.0 + std::fabs(a)); };
        return near(cx, o.cx) && near(cy, o.cy) && near(rx, o.rx) && near(ry, o.ry) && near(tx, o.tx) &&
               near(ty, o.ty) && near(direction, o.direction) && near(measured, o.measured) &&
               dimFlags == o.dimFlags && text == o.text && style == o.style;
    }
};

inline std::ostream& operator<<(std::ostream& os, const RadialState& s) {
    return os << "centre (" << s.cx << ", " << s.cy << ") radius point (" << s.rx << ", " << s.ry << ") text ("
              << s.tx << ", " << s.ty << ") direction " << s.direction << " measured " << s.measured << " flags "
              << s.dimFlags << " text size " << s.text.size();
}

class DimRadialTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    DimRadialTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        dimStyle = static_cast<VzDbDimStyle*>(drawing.DimStyles().GetCurrent());
        EXPECT_NE(dimStyle, nullptr);
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~DimRadialTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
    }

    // A dimension of the model space, made by the block's creator; the events of making it are forgotten.
    VzDbDimRadial* Make(bool diametric, const CGePoint& c, const CGePoint& r, const CGePoint& t,
                        std::u16string_view text = u"") {
        VzDbDimRadial* d = nullptr;
        if (diametric)
            d = model->AddDimDia(c, r, t, text);
        else
            d = model->AddDimRad(c, r, t, text);
        EXPECT_NE(d, nullptr);
        log.events.clear();
        return d;
    }
    VzDbDimDia* Dia(const CGePoint& c, const CGePoint& r, const CGePoint& t, std::u16string_view text = u"") {
        return static_cast<VzDbDimDia*>(Make(true, c, r, t, text));
    }

    static VzDrawBuffer Buffer(uint64_t points = 20000, uint64_t runs = 1000) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    VzDbDimStyle* dimStyle = nullptr;
    EventLog log;
};

}  // namespace undo_test
