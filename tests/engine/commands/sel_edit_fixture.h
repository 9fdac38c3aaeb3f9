#pragma once

// What the tests of the selection editing commands (MOVE, COPY, ROTATE, SCALE, MIRROR, ERASE) share besides
// the editing command fixture: a drawing of one entity of each kind, all selected, the entities' defining
// points read through their grips, and the transforms computed in the test.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/selection.h"
#include "database/undo.h"
#include "edit_commands_fixture.h"
#include "entities/annotation/dim_lin.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/text/text.h"

namespace sel_edit_fixture {

using draw_commands_fixture::kPi;

// A point map of the test's own: what a transform does to a defining point.
using PointMap = std::function<CGePoint(const CGePoint&)>;

inline PointMap Moved(double dx, double dy) {
    return [=](const CGePoint& p) { return CGePoint{p.x + dx, p.y + dy}; };
}
inline PointMap Rotated(double cx, double cy, double a) {
    return [=](const CGePoint& p) {
        const double x = p.x - cx, y = p.y - cy;
        return CGePoint{cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
    };
}
inline PointMap Scaled(double cx, double cy, double f) {
    return [=](const CGePoint& p) { return CGePoint{cx + (p.x - cx) * f, cy + (p.y - cy) * f}; };
}
// Mirrored about the line through (x1, y1) and (x2, y2).
inline PointMap Mirrored(double x1, double y1, double x2, double y2) {
    return [=](const CGePoint& p) {
        const double ux = x2 - x1, uy = y2 - y1, len2 = ux * ux + uy * uy;
        const double t = ((p.x - x1) * ux + (p.y - y1) * uy) / len2;
        const double fx = x1 + t * ux, fy = y1 + t * uy;
        return CGePoint{2.0 * fx - p.x, 2.0 * fy - p.y};
    };
}

// The defining points of an entity: its point grips; a circle by its centre (its quadrant grips stay on
// the axes whatever turns it; the radius is checked apart).
inline std::vector<CGePoint> DefiningPoints(const VzDbEntity& e) {
    std::vector<CGePoint> out;
    if (e.type == kEntTypeCircle) {
        const auto& c = static_cast<const VzDbCircle&>(e);
        out.push_back(CGePoint{c.circle.cx, c.circle.cy});
        return out;
    }
    // The grips of a text and a block reference include the corners of their box, which stays upright:
    // their insertion points.
    if (e.type == kEntTypeText) {
        out.push_back(static_cast<const VzDbText&>(e).position);
        return out;
    }
    if (e.type == kEntTypeBlockRef) {
        out.push_back(static_cast<const VzDbBlockRef&>(e).Position());
        return out;
    }
    for (int i = 0; i < 1000; ++i) {
        VzGrip g;
        if (!e.GetGrip(i, g))
            break;
        if (g.kind == 0)
            out.push_back(g.point);
    }
    return out;
}

// Whether `actual` holds `expected` mapped, point for point in any order, within `tol`.
inline bool SamePointSet(std::vector<CGePoint> expected, const std::vector<CGePoint>& actual, double tol,
                         std::string& why) {
    if (expected.size() != actual.size()) {
        why = "point counts " + std::to_string(expected.size()) + " / " + std::to_string(actual.size());
        return false;
    }
    std::vector<bool> used(actual.size(), false);
    for (const CGePoint& p : expected) {
        bool found = false;
        for (size_t i = 0; i < actual.size() && !found; ++i)
            if (!used[i] && std::fabs(actual[i].x - p.x) <= tol && std::fabs(actual[i].y - p.y) <= tol)
                used[i] = found = true;
        if (!found) {
            why = "no point near (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") among";
            for (const CGePoint& a : actual)
                why += " (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")";
            return false;
        }
    }
    return true;
}

class SelEditTest : public edit_commands_fixture::EditCommandTest {
protected:
    // Command ids.
    static constexpr int32_t kCopy = 410, kErase = 411, kMove = 412, kRotate = 413, kScale = 414, kMirror = 415;

    // One entity of each kind round (80, 50), all selected: a line, a polyline with bulges, an arc, a circle,
    // an ellipse, a rectangle, a text, a block reference, a hatch with a hole and a linear dimension.
    void MakeDrawingOfEachKind() {
        // Clicks land where they are clicked: no object snap, and no grips (the selection's grips catch
        // the cursor). The fixture's tear-down puts the selection settings back.
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));
        EngineSelSettings().enableGrips = false;
        VzDbBlock& b = *ms_;
        Add(b.AddLine(CGePoint{60, 40}, CGePoint{75, 47}));
        VzDbPolyline* p = AddPolylineToBlock(ms_, 0, false, nullptr);
        p->AddVertex(CGePoint{62, 60}, 0.5, 0.0, 0.0);
        p->AddVertex(CGePoint{70, 62}, -0.25, 0.0, 0.0);
        p->AddVertex(CGePoint{74, 68}, 0.0, 0.0, 0.0);
        p->Update();
        Add(p);
        Add(b.AddArc(CGePoint{90, 45}, 6, 0.3, 1.9));
        Add(b.AddCircle(CGePoint{100, 60}, 5));
        Add(b.AddEllipse(CGePoint{85, 65}, 6, 3, 0.4, 0.0, 2.0 * kPi));
        Add(b.AddRect(CGePoint{70, 35}, 8, 4, 0.2, 0.0, 0));
        Add(b.AddText(u"Mur", CGePoint{95, 35}, 3, 0.25));
        VzDbBlock* placed = drawing_->Blocks().FindBlock(u"Porte");
        if (!placed) {
            placed = drawing_->Blocks().FindOrAdd(u"Porte", nullptr);
            ASSERT_NE(placed, nullptr);
            placed->AddLine(CGePoint{0, 0}, CGePoint{4, 2});
            placed->Update();
        }
        VzDbBlockRef* r = VzDbBlockRef::Create(ms_);
        ms_->AddEntity(r);
        r->SetBlock(placed);
        r->SetPos(CGePoint{105, 45});
        r->SetScale(1.5, 1.0);
        r->SetAngle(0.3);
        r->Update();
        Add(r);
        auto* h = static_cast<VzDbHatch*>(ms_->AddEntity(VzDbHatch::Create(ms_)));
        h->StartBoundary();
        for (CGePoint q : {CGePoint{50, 50}, CGePoint{58, 50}, CGePoint{58, 58}, CGePoint{50, 58}})
            h->AddBoundaryPoint(q);
        h->EndBoundaryLoop();
        for (CGePoint q : {CGePoint{52, 52}, CGePoint{55, 52}, CGePoint{54, 55}})
            h->AddBoundaryPoint(q);
        h->EndBoundaryLoop();
        h->EndBoundary();
        h->Update();
        Add(h);
        Add(b.AddDimLin(CGePoint{60, 72}, CGePoint{80, 75}, CGePoint{70, 78}, 0.0, u""));
        ms_->Update();
        ms_->selection.BuildGrips(false);
        view_->UpdateFromBlock();
        view_->Redraw();
    }

    // A new, empty drawing in the view in place of the fixture's.
    void ResetDrawing() {
        ReplaceDrawing();
        kinds_.clear();
    }

    void Add(VzDbEntity* e) {
        ASSERT_NE(e, nullptr);
        ms_->selection.Select(e, true);
        kinds_.push_back(e);
    }

    // The defining points of every entity of the drawing made, in order.
    std::vector<std::vector<CGePoint>> Shapes() const {
        std::vector<std::vector<CGePoint>> out;
        for (const VzDbEntity* e : kinds_)
            out.push_back(DefiningPoints(*e));
        return out;
    }

    // Every entity made (`entities`, in order) has the shape `before` mapped (a circle's radius times
    // `radiusFactor`).
    void ExpectMapped(const std::vector<VzDbEntity*>& entities, const std::vector<std::vector<CGePoint>>& before,
                      const std::vector<double>& radiiBefore, const PointMap& map, double radiusFactor,
                      const std::string& name) {
        ASSERT_EQ(entities.size(), before.size()) << name;
        for (size_t i = 0; i < entities.size(); ++i) {
            std::vector<CGePoint> expected;
            for (const CGePoint& p : before[i])
                expected.push_back(map(p));
            std::string why;
            EXPECT_TRUE(SamePointSet(expected, DefiningPoints(*entities[i]), 1e-7, why))
                << name << ", entity type " << entities[i]->type << ": " << why;
            if (entities[i]->type == kEntTypeCircle)
                EXPECT_NEAR(static_cast<const VzDbCircle*>(entities[i])->circle.radius, radiiBefore[i] * radiusFactor,
                            1e-9)
                    << name;
        }
    }
    std::vector<double> Radii() const {
        std::vector<double> out;
        for (const VzDbEntity* e : kinds_)
            out.push_back(e->type == kEntTypeCircle ? static_cast<const VzDbCircle*>(e)->circle.radius : 0.0);
        return out;
    }

    // The live entities of model space after the first `skip`, in list order (the copies of a run).
    std::vector<VzDbEntity*> LiveEntitiesFrom(size_t skip) const {
        std::vector<VzDbEntity*> out;
        size_t n = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!(e->flags & kEntErased) && n++ >= skip)
                out.push_back(e);
        return out;
    }

    // The selected entities, in selection order.
    std::vector<VzDbEntity*> Selected() const {
        std::vector<VzDbEntity*> out;
        for (const CQyObject* n = ms_->selection.Entities().GetFirst(); n; n = n->GetNextItem())
            out.push_back(static_cast<const VzEntPtr*>(n)->entity);
        return out;
    }

    std::vector<VzDbEntity*> kinds_;
};

}  // namespace sel_edit_fixture
