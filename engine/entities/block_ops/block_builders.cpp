// Entities built out of other entities or out of the block's extents: clip rectangles over the model
// space, polylines split at their self-intersections, shapes gathered from curves, old multi-part
// polylines turned into shapes, and shapes of hatch lines.
#include <cmath>
#include <cstdint>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "entities/block_ops/entity_queries.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/shape.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/hatch_outline.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

namespace {

// Sizes of clip rectangles are taken only above this.
constexpr double kMinCellSize = 1e-5;
// The most cells one DivideClipRects makes: each is an entity, and a grid past this is no tiling a
// drawing can use, only a way to exhaust memory.
constexpr int64_t kMaxClipRectCells = 1000000;
// Capacities of the draw buffer that receives the outlines to hatch.
constexpr uint64_t kHatchBufferPoints = 64000;
constexpr uint64_t kHatchBufferRuns = 30000;

// The recompute and base point every gathered shape ends with.
void FinishShape(VzDbShape& shape) {
    shape.Update();
    shape.ResetBasePoint();
}

}  // namespace

// ---- clip rectangles ----

VzDbClipRect* VzDbBlock::AddClipRect(const CGePoint& centre, double width, double height, double angle,
                                      std::optional<int32_t> number) {
    VzDbClipRect* rect = NewClipRect();
    if (!rect)
        return nullptr;
    if (number)
        rect->SetNumber(*number);
    rect->SetRect(centre, width, height, angle);
    rect->Update();
    AnnounceEntity(rect);
    return rect;
}

int32_t VzDbBlock::DivideClipRects(int32_t columns, int32_t rows, bool deleteOld) {
    if (kind != kVzBlockModel || columns < 1 || rows < 1 ||
        int64_t{columns} * int64_t{rows} > kMaxClipRectCells)
        return 0;
    if (deleteOld)
        DeleteAllClipRects();
    CGeLine area = extents;
    if (area.x1 == 0.0 && area.y1 == 0.0 && area.x2 == 0.0 && area.y2 == 0.0)
        area = CGeLine{0.0, 0.0, 100.0, 100.0};
    const double w = (area.x2 - area.x1) / columns;
    const double h = (area.y2 - area.y1) / rows;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            VzDbClipRect* rect = NewClipRect();
            if (!rect)
                return 0;
            // SetRect keeps the old width or height where the cell's is not above the minimum, and reports
            // the change of placement unless the block is quiet.
            const CGePoint centre{area.x1 + (c + 0.5) * w, area.y1 + (r + 0.5) * h};
            rect->SetRect(centre, w > kMinCellSize ? w : 0.0, h > kMinCellSize ? h : 0.0, 0.0);
            rect->Update();
            AnnounceEntity(rect);
        }
    }
    return columns * rows;
}

// ---- polylines split at their self-intersections ----

VzDbPolyline* VzDbBlock::SplitPlineBySI(VzDbPolyline* polyline) {
    if (!polyline || !IsMember(polyline))
        return nullptr;
    CGePolyline points;
    if (!polyline->GetPoints(points, false, false) || points.Count() == 0)
        return nullptr;
    CQyList pieces;
    if (points.SplitBySelfIntersections(pieces) == 0)
        return nullptr;
    VzDbPolyline* first = nullptr;
    for (CQyObject* item = pieces.GetFirst(); item; item = item->GetNextItem()) {
        const auto* piece = dynamic_cast<const CItemPline*>(item);
        if (!piece || piece->Count() == 0)
            continue;
        VzDbPolyline* pl = NewPolyline();
        if (!pl)
            break;
        {
            VzQuietSetterScope quiet(this);
            pl->SetFit(kFitBulge);
            pl->SetClosed(piece->IsClosed());
        }
        // The caller ends the piece (clears the flag and announces it): its vertices get no records of
        // their own.
        pl->SetPendingAdd(true);
        pl->SetFromPointList(*piece);
        pl->Update();
        if (!first)
            first = pl;
    }
    return first;
}

// ---- shapes gathered from curves ----

VzDbShape* VzDbBlock::AddShapeFromSel(bool erase) {
    if (selection.Count() == 0)
        return nullptr;
    // The selected entities first, so that erasing cannot disturb the walk of the selection list.
    std::vector<VzDbEntity*> selected;
    selected.reserve(selection.Count());
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem())
        if (VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity)
            selected.push_back(e);
    VzDbShape* shape = NewShape();
    if (!shape)
        return nullptr;
    size_t copied = 0;
    for (VzDbEntity* e : selected) {
        if (!VzDbShape::IsMemberType(e->type))
            continue;
        if (!shape->AddEntity(e))
            continue;
        ++copied;
        if (erase)
            e->SetErased(true);
    }
    if (copied == 0) {
        // Nothing to gather: the empty shape goes again and gives its id back.
        RemoveFailedCreation(this, shape);
        return nullptr;
    }
    FinishShape(*shape);
    if (erase)
        Unselect();
    return shape;
}

VzDbShape* VzDbBlock::AddShapeFromMarked() {
    VzDbEntity* last = LastEntity();
    if (!last)
        return nullptr;
    const VzShapeMarkState& markState = ShapeMarkState();
    VzDbEntity* mark = nullptr;
    if (markState.hasEntity) {
        mark = FindEntityById(markState.entityId);
        // A marked entity that has left the block can no longer tell where the new curves begin.
        if (!mark)
            return nullptr;
    }
    if (mark == last)
        return nullptr;
    VzDbShape* shape = NewShape();
    if (!shape)
        return nullptr;
    std::vector<VzDbEntity*> gathered;
    for (VzDbEntity* e = mark ? NextEntity(mark) : FirstEntity(); e && e != shape; e = NextEntity(e)) {
        if (VzDbShape::IsMemberType(e->type) && shape->AddEntity(e))
            gathered.push_back(e);
    }
    DestroyEntities(gathered);
    FinishShape(*shape);
    return shape;
}

// ---- old multi-part polylines ----

VzDbShape* VzDbBlock::SplitMultipartPolyline(VzDbPolyline* polyline) {
    if (!polyline || !IsMember(polyline) || CurveState().OldBreakCount < 2)
        return nullptr;
    const int32_t fitKind = polyline->fit;
    const bool closed = polyline->IsClosed();
    VzDbShape* shape = NewShape();
    if (!shape)
        return nullptr;

    VzDbPolyline* part = AddPolyline(fitKind, closed, nullptr);
    // A finished part of more than 2 vertices goes into the shape; the working polyline, never announced,
    // leaves the block again (it is the block's tail) and gives its id back. A shorter part stays a
    // polyline of its own, still pending for its caller like every part made here.
    const auto closePart = [&](VzDbPolyline* pl) {
        if (pl->VertexCount() > 2) {
            shape->AddEntity(pl);
            RemoveFailedCreation(this, pl);
        } else if (pl->VertexCount() == 0) {
            RemoveFailedCreation(this, pl);
        } else {
            pl->Update();
        }
    };
    for (const VzVertex* v = polyline->FirstVertex(); v && part; v = v->Next()) {
        VzVertex* copy = part->AddVertexCopy(*v);
        if (!copy)
            continue;
        if ((v->flags & VzVertex::kFlagBreak) == 0)
            continue;
        copy->flags &= static_cast<uint8_t>(~VzVertex::kFlagBreak);
        closePart(part);
        // The next part only when there are vertices left for it.
        part = v->Next() ? AddPolyline(fitKind, closed, nullptr) : nullptr;
    }
    if (part)
        closePart(part);

    shape->Update();
    shape->ResetBasePoint();
    // The source's common properties, flags and extended data; the shape keeps its own class byte.
    const uint8_t classByte = shape->GetClassByte();
    shape->CopyBaseFrom(*polyline, true, true);
    shape->SetClassByte(classByte);
    polyline->SetErased(true);
    return shape;
}

// ---- hatching a shape ----

VzDbShape* VzDbBlock::HatchToShape(VzDbShape* shape, double step, double angle, int32_t mode) {
    if (!shape || (mode != 1 && mode != 2) || !(step > 0.0) || !std::isfinite(step) || !std::isfinite(angle))
        return nullptr;
    // The boundary: the shape's members as it draws them, open members chained into paths; the hatch
    // takes the closed runs only.
    if (shape->IsChanged())
        shape->Update();
    VzDrawBuffer buffer;
    buffer.Allocate(kHatchBufferPoints, kHatchBufferRuns);
    shape->Draw(buffer);
    CGeHatchParams params(step, angle, 0.0);
    params.firstOffset = step / 2.0;

    if (mode == 1) {
        CQyList lines;
        if (GenerateHatchLines(params, buffer, lines, nullptr) == 0)
            return nullptr;
        VzDbShape* result = NewShape();
        if (!result)
            return nullptr;
        for (const CQyObject* item = lines.GetFirst(); item; item = item->GetNextItem()) {
            const auto* seg = dynamic_cast<const CItemLine*>(item);
            if (!seg)
                continue;
            // Each line is made in the block to take the drawing's current properties, copied into the
            // shape and taken out again at once (it is the block's tail; its id is given back).
            VzDbLine* line = AddLine(seg->Start(), seg->End());
            if (!line)
                continue;
            result->AddEntity(line);
            RemoveFailedCreation(this, line);
        }
        FinishShape(*result);
        return result;
    }

    PolygonList outlines;
    if (BuildOutlinesFromSegments(params, buffer, outlines) == 0)
        return nullptr;
    VzDbShape* result = NewShape();
    if (!result)
        return nullptr;
    for (const CItemPline* item = FirstPolygonItem(outlines); item; item = NextPolygonItem(item)) {
        if (item->Count() == 0)
            continue;
        VzDbPolyline* pl = NewPolyline();
        if (!pl)
            continue;
        {
            VzQuietSetterScope quiet(this);
            pl->SetFit(kFitBulge);
            pl->SetClosed(item->IsClosed());
            pl->SetPendingAdd(true);
            pl->SetFromPointList(*item);
            pl->SetPendingAdd(false);
        }
        pl->Update();
        result->AddEntity(pl);
        RemoveFailedCreation(this, pl);
    }
    FinishShape(*result);
    return result;
}
