#pragma once

// A drawing with its defaults for the polyline tests, with helpers to make polylines, run Python checks and
// count the events a host procedure receives.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "../../database/event_log.h"
#include "../../foundation/text_test_python.h"
#include "database/entity_create.h"
#include "database/key_state.h"
#include "database/selection_settings.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

struct PlVertexSpec {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

class PolylineTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        CurveState().Reset();
        EngineKeyState().Reset();
        EngineSelSettings().Reset();
    }
    void TearDown() override {
        CurveState().Reset();
        EngineSelSettings().Reset();
        DbEntityTest::TearDown();
    }

    // A polyline of the model space built from the vertices (linked directly: no events, no undo), with its
    // extents computed.
    VzDbPolyline* Pline(std::initializer_list<PlVertexSpec> vs, int32_t fit = kFitBulge, bool closed = false) {
        return Pline(std::vector<PlVertexSpec>(vs), fit, closed);
    }
    VzDbPolyline* Pline(const std::vector<PlVertexSpec>& vs, int32_t fit = kFitBulge, bool closed = false) {
        auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
        EXPECT_NE(pl, nullptr);
        pl->fit = fit;
        for (const PlVertexSpec& v : vs) {
            pl->LinkVertex(new VzVertex(pl, CGePoint{v.x, v.y}, v.bulge, v.startWidth, v.endWidth));
            if (v.startWidth > 0.0 || v.endWidth > 0.0)
                pl->plineFlags |= kPlineHasWidths;
        }
        if (closed) {
            pl->plineFlags |= kPlineClosed;
            pl->SetClosedFlag(true);
        }
        pl->Update();
        return pl;
    }

    // An open zig-zag of n vertices (x = i, y alternating 0 and 1).
    VzDbPolyline* ZigZag(size_t n, int32_t fit = kFitBulge, double bulge = 0.0) {
        std::vector<PlVertexSpec> vs(n);
        for (size_t i = 0; i < n; ++i)
            vs[i] = PlVertexSpec{double(i), double(i % 2), bulge};
        return Pline(vs, fit, false);
    }

    static std::vector<CGePoint> Points(const CGePolyline& pl) {
        std::vector<CGePoint> out;
        for (const CGeVertex* v = pl.First(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }

    // The shared fit buffer's points.
    static std::vector<CGePoint> SharedPoints() {
        const GeLibraryState& st = GeState();
        return std::vector<CGePoint>(st.SharedPointBuffer, st.SharedPointBuffer + st.SharedPointCount);
    }

    static VzDrawBuffer Buffer(uint64_t points = 70000, uint64_t runs = 30000) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    // Random offsets of polylines checked by shapely (polyline_offset_test.cpp).
    void RandomOffsets(int cases);

    // Whether the system interpreter has the module.
    static bool HasPythonModule(const char* module) {
        return RunSystemPython(std::string("import ") + module + "\nprint('ok')\n").value_or("").rfind("ok", 0) == 0;
    }
};
