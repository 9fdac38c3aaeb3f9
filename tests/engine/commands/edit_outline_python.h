#pragma once

// The curves of the editing command tests as python outlines for shapely (the helpers of break_shapely.h:
// L, A, P), and the helpers run with the system's python.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "engine/editing/break_shapely.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/vertex.h"

namespace edit_commands_fixture {

inline std::string PyList(const std::vector<CGePoint>& points) {
    std::string s = "[";
    for (const CGePoint& p : points)
        s += PyPoint(p) + ",";
    return s + "]";
}

// The outline of a line, polyline, circle, arc or rectangle; empty for other entities.
inline std::string PyOutline(const VzDbEntity* e) {
    switch (e->type) {
    case kEntTypeLine: {
        const auto* l = static_cast<const VzDbLine*>(e);
        return "L(" + PyNum(l->Start().x) + "," + PyNum(l->Start().y) + "," + PyNum(l->End().x) + "," +
               PyNum(l->End().y) + ")";
    }
    case kEntTypePolyline: {
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        std::string s = "P([";
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            s += "(" + PyNum(v->x) + "," + PyNum(v->y) + "," + PyNum(v->bulge) + "),";
        return s + "]," + (pl->IsClosed() ? "True" : "False") + ")";
    }
    case kEntTypeCircle: {
        const auto* c = static_cast<const VzDbCircle*>(e);
        return "A(" + PyNum(c->Center().x) + "," + PyNum(c->Center().y) + "," + PyNum(c->Radius()) + ",0," +
               PyNum(2 * draw_commands_fixture::kPi) + ")";
    }
    case kEntTypeArc: {
        const auto& a = static_cast<const VzDbArc*>(e)->Geometry();
        return "A(" + PyNum(a.cx) + "," + PyNum(a.cy) + "," + PyNum(a.radius) + "," + PyNum(a.startAngle) + "," +
               PyNum(a.sweep) + ")";
    }
    case kEntTypeRect: {
        const auto* r = static_cast<const VzDbRect*>(e);
        const double c = std::cos(r->Angle()), s = std::sin(r->Angle());
        std::vector<CGePoint> corners;
        for (const auto& k : {std::array<double, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
            const double x = k[0] * r->Width() / 2, y = k[1] * r->Height() / 2;
            corners.push_back(CGePoint{r->Center().x + x * c - y * s, r->Center().y + x * s + y * c});
        }
        return PyList(corners);
    }
    default:
        return {};
    }
}

// Runs the helpers of break_shapely.h and `body` with the system's python; every number it printed.
inline std::vector<double> PythonNumbers(const std::string& body) {
    const auto out = RunSystemPython(std::string(kBreakCheckHelpers) + "\nfrom shapely.geometry import Polygon\n"
                                     "from shapely.ops import linemerge\n" + body);
    return out ? ParseNumbers(*out) : std::vector<double>{};
}

}  // namespace edit_commands_fixture
