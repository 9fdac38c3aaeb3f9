#pragma once

// A drawing with its defaults for the multiline tests, with a log of the host events, helpers to make
// styles, multilines and draw buffers, and the runs a multiline draws.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../../database/event_log.h"
#include "database/mline_style.h"
#include "database/prop_exchange.h"
#include "database/selection_settings.h"
#include "entities/linear/mline.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

class MlineTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    MlineTest() {
        ResetGeometryState();
        CurveState().Reset();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~MlineTest() override {
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        CurveState().Reset();
    }

    // A style of the drawing with the offsets (at least two) and the flags.
    VzDbMlineStyle* Style(std::initializer_list<double> offsets, uint32_t styleFlags = 0) {
        VzDbMlineStyle* s = drawing.MlineStyles().Add(u"");
        EXPECT_NE(s, nullptr);
        int32_t i = 0;
        for (double o : offsets) {
            if (i < s->LineCount())
                s->SetLineOffset(i, o);
            else
                s->AddLine(o);
            ++i;
        }
        s->SortLines();
        s->flags |= styleFlags;
        return s;
    }

    // A multiline of the model space with the style and the vertices (point and bulge); the events of
    // making it are forgotten.
    VzDbMline* Mline(VzDbMlineStyle* style, std::initializer_list<CGePoint> points, bool closed = false,
                     int32_t fit = 0) {
        VzDbMline* m = model->AddMline(fit, closed);
        EXPECT_NE(m, nullptr);
        if (!m)
            return nullptr;
        m->SetStyle(style);
        m->SetScale(1.0);
        m->SetJustification(VzDbMline::kJustZero);
        for (const CGePoint& p : points)
            m->AddVertex(p);
        m->Update();
        log.events.clear();
        return m;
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

    // The runs the multiline draws into a fresh buffer (16 segments per full turn for arcs).
    static std::vector<std::vector<CGePoint>> Runs(VzDbMline& m, int32_t segments = 16) {
        VzDrawBuffer b;
        b.Allocate(20000, 1000);
        b.segmentCount = segments;
        m.Draw(b);
        std::vector<std::vector<CGePoint>> runs;
        for (uint64_t r = 0; r < b.runCount; ++r) {
            const uint64_t start = b.RunStart(r);
            runs.emplace_back(b.points.begin() + static_cast<long>(start),
                              b.points.begin() + static_cast<long>(start + b.RunPointCount(r)));
        }
        return runs;
    }

    EventLog log;
};

}  // namespace undo_test
