#pragma once

// What the tests of the editing commands share (trim, extend, break, fillet, offset, split, join, explode,
// and through sel_edit_fixture.h move, copy, rotate, scale, mirror, erase): the drawing command fixture with
// entities made ready for picking, the state of model space as the file records of its live entities and
// the drawing as it would be saved (to compare before a command and after its undo), the undo steps a
// command left, the entities a run added, the points of the pieces a command made, and the message boxes
// watched.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "engine/database/entity_records.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/rect.h"
#include "entities/linear/vertex.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/polyline.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace edit_commands_fixture {

using draw_commands_fixture::kPi;
using Points = std::vector<CGePoint>;

constexpr int32_t kTrim = 441;
constexpr int32_t kExtend = 442;
constexpr int32_t kBreak = 444;
constexpr int32_t kFillet = 446;

// One vertex of a test polyline: its point and the bulge of the segment that follows it.
struct PV {
    double x, y, bulge = 0.0;
};

// A polyline of (x, y, bulge) vertices added to the block as a user would have drawn it, with the fit type
// given (the bulges then stay on the vertices as the fitting found them).
inline VzDbPolyline* AddPolylineTo(VzDbBlock& block, const std::vector<std::array<double, 3>>& vertices, bool closed,
                                   int32_t fit = kFitBulge) {
    VzDbPolyline* pl = block.AddPolyline(0, closed, nullptr);
    if (!pl)
        return nullptr;
    for (const auto& v : vertices)
        pl->AddVertex(CGePoint{v[0], v[1]}, v[2]);
    pl->SetPendingAdd(false);
    pl->flags |= kEntChanged;
    if (fit != kFitBulge) {
        EXPECT_TRUE(pl->SetFit(fit));
    }
    pl->Update();
    block.UpdateExtents(nullptr);
    return pl;
}

// The points of an arc from its centre, radius, start angle and signed sweep, `steps` chords.
inline Points ArcPoints(double cx, double cy, double r, double start, double sweep, int steps = 1024) {
    Points out;
    for (int i = 0; i <= steps; ++i) {
        const double a = start + sweep * i / steps;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// The points a polyline with bulges runs through, each bulge turned into its arc: sweep 4 atan(bulge),
// turning left for a positive bulge.
inline Points BulgePathPoints(const std::vector<PV>& vertices, bool closed) {
    Points out;
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const PV& a = vertices[i];
        if (i + 1 == n && !closed) {
            out.push_back({a.x, a.y});
            break;
        }
        const PV& b = vertices[(i + 1) % n];
        if (a.bulge == 0.0) {
            out.push_back({a.x, a.y});
            continue;
        }
        const double sweep = 4.0 * std::atan(a.bulge);
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double r = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        // The centre lies on the chord's perpendicular bisector, to the left for a left turn of less than
        // half a circle.
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
        const double h = r * std::cos(sweep / 2.0) * (sweep > 0 ? 1.0 : -1.0);
        const double cx = mx - uy * h, cy = my + ux * h;
        const double start = std::atan2(a.y - cy, a.x - cx);
        Points arc = ArcPoints(cx, cy, r, start, sweep, 512);
        arc.pop_back();
        out.insert(out.end(), arc.begin(), arc.end());
    }
    if (closed)
        out.push_back(out.front());
    return out;
}

// Public, so that the case tables' functions given the fixture can use it.
class EditCommandTest : public draw_commands_fixture::DrawCommandTest {
public:
    using CommandViewTest::ms_;
    using DrawCommandTest::Entities;

protected:
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        DrawCommandTest::TearDown();
    }

public:
    // An entity made by a block creator, recomputed and in the extents, so that picks find it.
    template <class T>
    T* Ready(T* e) {
        EXPECT_NE(e, nullptr);
        if (e) {
            e->Update();
            ms_->UpdateExtents(e);
        }
        return e;
    }
    VzDbLine* Line(double x1, double y1, double x2, double y2) { return Ready(ms_->AddLine({x1, y1}, {x2, y2})); }
    VzDbPolyline* Pline(const std::vector<PV>& vertices, bool closed, int32_t fit = kFitBulge) {
        std::vector<std::array<double, 3>> list;
        for (const PV& v : vertices)
            list.push_back({v.x, v.y, v.bulge});
        return AddPolylineTo(*ms_, list, closed, fit);
    }
    VzDbPolyline* AddPolyline(const std::vector<std::array<double, 3>>& vertices, bool closed) {
        return AddPolylineTo(*ms_, vertices, closed);
    }

protected:
    // A new, empty drawing in the view in place of the fixture's, seen as at the start.
    void ReplaceDrawing() {
        auto fresh = std::make_unique<VzDrawing>();
        fresh->ResetToDefaults();
        ms_ = fresh->ModelSpace();
        view_->SetBlock(ms_, false);
        drawing_ = std::move(fresh);
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    }
    // Starts the undo history afresh once a test's drawing is built, so that a command's steps are the
    // only ones.
    void ForgetSetUp() {
        ms_->Unselect();
        drawing_->undo.Clear();
    }
    // The drawing as the engine saves it (the exact state undo must give back).
    std::vector<uint8_t> Bytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (!bytes.empty())
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        return bytes;
    }
    // One undo takes the drawing back to `before` and is the only step; redo gives `after` again.
    void ExpectOneExactUndoStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(Bytes() == before) << "undo gives back the drawing as it was";
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_TRUE(Bytes() == after) << "redo gives the edit again";
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "the command made one undo step";
    }

    // Model space as the file records of its live entities, by id.
    std::map<uint64_t, std::vector<uint8_t>> State() const {
        std::map<uint64_t, std::vector<uint8_t>> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!e->IsErased())
                out[e->key] = EntityRecord(*e);
        return out;
    }
    // The live entities of model space after the first `before` entries of its list (erased ones counted),
    // in list order.
    std::vector<VzDbEntity*> LiveAfter(size_t before) const {
        std::vector<VzDbEntity*> out;
        size_t i = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e), ++i)
            if (i >= before && !(e->flags & kEntErased))
                out.push_back(e);
        return out;
    }
    // The entries of model space's list, erased ones included.
    size_t ListCount() const {
        size_t n = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            ++n;
        return n;
    }
    // The live entities added after the entity id `last`.
    std::vector<VzDbEntity*> AddedAfter(uint64_t last) const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!e->IsErased() && e->key > last)
                out.push_back(e);
        return out;
    }
    uint64_t LastId() const { return ms_->LastEntity() ? ms_->LastEntity()->key : 0; }

    // The undo history holds `steps` steps since it was cleared: undoing them one by one ends at `before`
    // exactly, no further step is left, and redoing them all gives `after` again.
    void ExpectUndoSteps(size_t steps, const std::map<uint64_t, std::vector<uint8_t>>& before,
                         const std::map<uint64_t, std::vector<uint8_t>>& after, const std::string& what) {
        for (size_t i = 0; i < steps; ++i)
            ASSERT_TRUE(drawing_->undo.Undo(ms_)) << what << ": step " << i;
        EXPECT_TRUE(State() == before) << what << ": undo gives back the drawing before";
        EXPECT_FALSE(drawing_->undo.Undo(ms_)) << what << ": more steps than " << steps;
        for (size_t i = 0; i < steps; ++i)
            ASSERT_TRUE(drawing_->undo.Redo(ms_)) << what << ": redo " << i;
        EXPECT_TRUE(State() == after) << what << ": redo gives back the drawing after";
    }

    // Esc as a user presses it after a box.
    void EscapeFocused() {
        Refocus();
        Escape();
    }

    // After a run: nothing selected, grips as before the run, no temporary entity left.
    void ExpectCleanEnd(bool grips = true) {
        EXPECT_EQ(ms_->selection.Count(), 0u);
        EXPECT_EQ(EngineSelSettings().enableGrips, grips);
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }

    // The points a piece runs through: a line's ends, a polyline's drawn points, arcs and elliptic arcs
    // sampled finely.
    static Points PiecePoints(const VzDbEntity& e) {
        Points out;
        if (const auto* line = dynamic_cast<const VzDbLine*>(&e)) {
            out = {line->Start(), line->End()};
        } else if (const auto* pl = dynamic_cast<const VzDbPolyline*>(&e)) {
            CGePolyline path;
            EXPECT_TRUE(pl->GetPoints(path, true, true));
            for (const CGeVertex* v = path.First(); v; v = v->Next())
                out.push_back(v->Point());
        } else if (const auto* circle = dynamic_cast<const VzDbCircle*>(&e)) {
            out = ArcPoints(circle->circle.cx, circle->circle.cy, circle->circle.radius, 0, 2 * kPi, 512);
        } else if (const auto* rect = dynamic_cast<const VzDbRect*>(&e)) {
            CGePolyline path;
            EXPECT_GE(rect->GetOutlineList(path, 128), 2);
            for (const CGeVertex* v = path.First(); v; v = v->Next())
                out.push_back(v->Point());
        } else if (const auto* arc = dynamic_cast<const VzDbArc*>(&e)) {
            out = ArcPoints(arc->cx, arc->cy, arc->radius, arc->startAngle, arc->sweep, 512);
        } else if (const auto* el = dynamic_cast<const VzDbEllipse*>(&e)) {
            constexpr int kSteps = 1024;
            const double sweep = el->sweep == 0.0 ? 2 * kPi : el->sweep;
            for (int i = 0; i <= kSteps; ++i) {
                CGePoint p;
                el->PointAtAngle(el->startAngle + sweep * i / kSteps, &p);
                out.push_back(p);
            }
        } else {
            ADD_FAILURE() << "piece of type " << e.type;
        }
        return out;
    }

};

}  // namespace edit_commands_fixture
