#pragma once

// A drawing for the fillet tests with helpers to make the entities, read the arc a fillet made and compare
// the block's file records before and after an edit.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include "../database/db_entity_fixture.h"
#include "database/block.h"
#include "database/undo.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"
#include "foundation/vz_stream.h"

class FilletTest : public DbEntityTest {
protected:
    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* line = AddLine(x1, y1, x2, y2);
        line->Update();
        return line;
    }
    VzDbPolyline* Pline(std::initializer_list<CGePoint> points) {
        CGePolyline list;
        for (const CGePoint& p : points)
            list.AddVertex(p);
        return ms->AddPolylineFromPoints(list);
    }
    VzDbCircle* Circle(double cx, double cy, double r) { return ms->AddCircle(CGePoint{cx, cy}, r); }
    VzDbArc* Arc(double cx, double cy, double r, double start, double sweep) {
        return ms->AddArc(CGePoint{cx, cy}, r, start, sweep);
    }

    // The arcs of the block in list order.
    std::vector<VzDbArc*> Arcs() const {
        std::vector<VzDbArc*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            if (e->type == kEntTypeArc && !e->IsErased())
                out.push_back(static_cast<VzDbArc*>(e));
        return out;
    }

    // The file record of every live entity of the block by id.
    std::map<uint64_t, std::vector<uint8_t>> Records() const {
        std::map<uint64_t, std::vector<uint8_t>> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e)) {
            if (e->IsErased())
                continue;
            VzStream counter;
            EXPECT_TRUE(StreamOpenMemory(counter, nullptr, std::numeric_limits<uint64_t>::max()));
            EXPECT_TRUE(e->Save(counter));
            std::vector<uint8_t> bytes(static_cast<size_t>(counter.count) + 1);
            VzStream s;
            EXPECT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
            EXPECT_TRUE(e->Save(s));
            bytes.resize(static_cast<size_t>(s.count));
            out[e->GetId()] = std::move(bytes);
        }
        return out;
    }
};

inline void ExpectPoint(const CGePoint& got, double x, double y, const char* what, double tol = 1e-9) {
    EXPECT_NEAR(got.x, x, tol) << what;
    EXPECT_NEAR(got.y, y, tol) << what;
}

inline void ExpectSeg(const VzDbLine* line, double x1, double y1, double x2, double y2, double tol = 1e-9) {
    ExpectPoint(line->Start(), x1, y1, "line start", tol);
    ExpectPoint(line->End(), x2, y2, "line end", tol);
}

inline double DistToSegment2(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double nn = dx * dx + dy * dy;
    double t = nn > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / nn : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The fillet arc touches the line: its centre lies `radius` from the bounded line and one of its end points
// lies on the line.
inline void ExpectTouchesLine(const CGeArc& arc, const CGePoint& a, const CGePoint& b, const char* what) {
    const CGePoint c = arc.Centre();
    EXPECT_NEAR(DistToSegment2(c, a, b), arc.radius, 1e-9) << what << ": centre to line";
    const double ds = DistToSegment2(arc.StartPoint(), a, b), de = DistToSegment2(arc.EndPoint(), a, b);
    EXPECT_NEAR(std::min(ds, de), 0.0, 1e-9) << what << ": no arc end on the line";
}

// The fillet arc touches the circle: its centre lies R + r or |R - r| from the circle's centre and one of
// its end points lies on the circle.
inline void ExpectTouchesCircle(const CGeArc& arc, const CGePoint& centre, double r, const char* what) {
    const double d = std::hypot(arc.cx - centre.x, arc.cy - centre.y);
    EXPECT_NEAR(std::min(std::fabs(d - (r + arc.radius)), std::fabs(d - std::fabs(r - arc.radius))), 0.0, 1e-9)
        << what << ": centre distance";
    const auto onCircle = [&](const CGePoint& p) { return std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - r); };
    EXPECT_NEAR(std::min(onCircle(arc.StartPoint()), onCircle(arc.EndPoint())), 0.0, 1e-9)
        << what << ": no arc end on the circle";
}
