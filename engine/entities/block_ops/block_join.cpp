// Joining loose pieces whose ends touch into polylines: the selection's join, the one-chain join of a
// block and the block-wide join of every chain.

#include "entities/block_ops/block_join.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/join_progress.h"
#include "database/undo.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/vertex.h"

// ---- pieces and their vertices ----

namespace {

// Arcs with a larger bulge (nearly a full turn) are no join pieces.
constexpr double kMaxJoinArcBulge = 100.0;
// Segments per full turn of an arc joined as points.
constexpr int kJoinArcSegments = 64;

}  // namespace

CJPair::CJPair(VzDbEntity* e) : entity(e) {}

void CJPair::Reverse() {
    std::swap(start, end);
    reversed = reversed ? 0 : 1;
}

bool JoinPointsTouch(const CGePoint& a, const CGePoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool IsJoinPiece(const VzDbEntity* e) {
    // A piece that cannot be erased would stay beside the polyline made from it.
    if (!e || e->IsErased() || e->IsHiddenOrOff() || (e->flags & kEntNoErase))
        return false;
    switch (e->type) {
    case kEntTypeLine:
        return true;
    case kEntTypePolyline: {
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        if (pl->IsClosed() || pl->VertexCount() < 2)
            return false;
        // The join keeps the vertices and their bulges; a fitted curve would change its shape.
        return pl->fit == kFitBulge || pl->fit == kFitRound;
    }
    case kEntTypeArc:
        // An arc joins as one bulge segment; one of nearly a full turn has a bulge no vertex should carry.
        return std::fabs(static_cast<const VzDbArc*>(e)->GetBulge()) <= kMaxJoinArcBulge;
    default:
        return false;
    }
}

bool GetJoinPieceEnds(const VzDbEntity* e, CGePoint& start, CGePoint& end) {
    if (!e)
        return false;
    switch (e->type) {
    case kEntTypeLine: {
        const auto* line = static_cast<const VzDbLine*>(e);
        start = line->Start();
        end = line->End();
        return true;
    }
    case kEntTypePolyline: {
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        if (pl->VertexCount() < 2)
            return false;
        start = pl->FirstVertex()->Point();
        end = pl->LastVertex()->Point();
        return true;
    }
    case kEntTypeArc: {
        const auto* arc = static_cast<const VzDbArc*>(e);
        start = arc->StartPoint();
        end = arc->EndPoint();
        return true;
    }
    default:
        return false;
    }
}

bool GetJoinPieceVertices(const VzDbEntity* e, bool arcsAsPoints, std::vector<VzJoinVertex>& out) {
    out.clear();
    if (!e)
        return false;
    switch (e->type) {
    case kEntTypeLine: {
        const auto* line = static_cast<const VzDbLine*>(e);
        out.push_back(VzJoinVertex{line->Start()});
        out.push_back(VzJoinVertex{line->End()});
        return true;
    }
    case kEntTypePolyline: {
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            out.push_back(VzJoinVertex{v->Point(), v->bulge, v->startWidth, v->endWidth, v->flags});
        return out.size() >= 2;
    }
    case kEntTypeArc: {
        const auto* arc = static_cast<const VzDbArc*>(e);
        if (!arcsAsPoints) {
            out.push_back(VzJoinVertex{arc->StartPoint(), arc->GetBulge()});
            out.push_back(VzJoinVertex{arc->EndPoint()});
            return true;
        }
        CGePoint points[CGeArc::kMaxPoints];
        const int n = arc->ComputePoints(points, kJoinArcSegments, false);
        for (int i = 0; i < n; ++i)
            out.push_back(VzJoinVertex{points[i]});
        return out.size() >= 2;
    }
    default:
        return false;
    }
}

void ReverseJoinVertices(std::vector<VzJoinVertex>& v) {
    const size_t n = v.size();
    if (n < 2)
        return;
    // Segment i runs from v[i] to v[i + 1]; reversed, it starts at the old v[i + 1].
    std::vector<VzJoinVertex> r(n);
    for (size_t i = 0; i < n; ++i)
        r[i].point = v[n - 1 - i].point, r[i].flags = v[n - 1 - i].flags;
    for (size_t i = 0; i + 1 < n; ++i) {
        const VzJoinVertex& seg = v[n - 2 - i];
        r[i].bulge = -seg.bulge;
        r[i].startWidth = seg.endWidth;
        r[i].endWidth = seg.startWidth;
    }
    v = std::move(r);
}

namespace {

// Cells of a hash over the pieces' ends, so that the pieces with an end near a point are found without a
// scan of all of them. Piece i has the ends ends[2 i] and ends[2 i + 1]; each cell lists its pieces in
// ascending order.
class EndCells {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    EndCells(double tolerance, const std::vector<CGePoint>& ends) {
        // Cells at least as wide as the tolerance: touching ends lie in the same or a neighbouring cell.
        // Bounded below so that cell numbers stay within range for far coordinates. A tolerance too large
        // for cells (infinite) puts every end in one cell, ends that are not finite too (such a tolerance
        // lets them touch); under any other they touch nothing and are left out.
        double span = 0.0;
        for (const CGePoint& p : ends) {
            if (std::isfinite(p.x) && std::isfinite(p.y))
                span = std::max({span, std::fabs(p.x), std::fabs(p.y)});
        }
        const double reach = tolerance > 0.0 ? tolerance : 0.0;  // NaN and below 0: only equal ends touch
        size_ = std::max({2.0 * reach, span * 1e-9, 1e-12});
        oneCell_ = !std::isfinite(size_);
        for (size_t k = 0; k < ends.size(); ++k) {
            const CGePoint& p = ends[k];
            if (oneCell_ || (std::isfinite(p.x) && std::isfinite(p.y)))
                cells_[KeyOf(p)].items.push_back(static_cast<uint32_t>(k / 2));
        }
    }
    // The pieces with an end in the 3 x 3 cells round the point, in ascending order, without repeats.
    void Near(const CGePoint& p, std::vector<uint32_t>& out) {
        out.clear();
        ForEachCell(p, [&](const Cell& c) {
            out.insert(out.end(), c.items.begin() + static_cast<std::ptrdiff_t>(c.skip), c.items.end());
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    // The smallest piece with an end in the 3 x 3 cells round the point that `accept` takes, or kNone.
    // Pieces that `gone` reports (they never count again) are dropped from the front of each cell on the
    // way, so that a walk using the pieces up in ascending order does not step over them each time.
    template <class Accept, class Gone>
    uint32_t FirstNear(const CGePoint& p, Accept accept, Gone gone) {
        uint32_t best = kNone;
        ForEachCell(p, [&](Cell& c) {
            while (c.skip < c.items.size() && gone(c.items[c.skip]))
                ++c.skip;
            for (size_t k = c.skip; k < c.items.size() && c.items[k] < best; ++k) {
                if (accept(c.items[k])) {
                    best = c.items[k];
                    break;
                }
            }
        });
        return best;
    }

private:
    struct Cell {
        std::vector<uint32_t> items;
        size_t skip = 0;  // leading items dropped by FirstNear
    };

    // Visits the cells round the point (the one cell when there is only one).
    template <class Visit>
    void ForEachCell(const CGePoint& p, Visit visit) {
        if (oneCell_) {
            if (auto it = cells_.find(0); it != cells_.end())
                visit(it->second);
            return;
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const int64_t cx = CellOf(p.x), cy = CellOf(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                if (auto it = cells_.find(Key(cx + dx, cy + dy)); it != cells_.end())
                    visit(it->second);
            }
        }
    }
    int64_t CellOf(double v) const {
        const double c = std::floor(v / size_);
        return static_cast<int64_t>(std::clamp(c, -1e15, 1e15));
    }
    uint64_t KeyOf(const CGePoint& p) const { return oneCell_ ? 0 : Key(CellOf(p.x), CellOf(p.y)); }
    static uint64_t Key(int64_t x, int64_t y) {
        return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
    }
    double size_;
    bool oneCell_;
    std::unordered_map<uint64_t, Cell> cells_;
};

const CGePoint& FirstPoint(const VzJoinElement& e) { return e.vertices.front().point; }
const CGePoint& LastPoint(const VzJoinElement& e) { return e.vertices.back().point; }

// Appends a piece's vertices to the chain's: the first piece gives all of them; a later one starts where
// the chain ends, so the chain's last vertex takes the segment values of the piece's first vertex.
void AppendPieceVertices(std::vector<VzJoinVertex>& chain, const std::vector<VzJoinVertex>& piece) {
    if (piece.empty())
        return;
    size_t from = 0;
    if (!chain.empty()) {
        VzJoinVertex& joint = chain.back();
        joint.bulge = piece.front().bulge;
        joint.startWidth = piece.front().startWidth;
        joint.endWidth = piece.front().endWidth;
        joint.flags = piece.front().flags;
        from = 1;
    }
    chain.insert(chain.end(), piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end());
}

// The chain's vertices as a polyline's: a closed chain drops its last vertex, which repeats the first.
std::vector<VzJoinVertex> ChainVertices(const std::vector<std::vector<VzJoinVertex>>& pieces, bool closed) {
    std::vector<VzJoinVertex> out;
    for (const auto& piece : pieces)
        AppendPieceVertices(out, piece);
    if (closed && out.size() > 2)
        out.pop_back();
    if (!out.empty() && !closed) {
        out.back().bulge = 0.0;
        out.back().startWidth = out.back().endWidth = 0.0;
    }
    return out;
}

// Diagonal of the entity's box, recomputed first when the entity is out of date.
double BoxDiagonal(VzDbEntity* e) {
    if (e->IsChanged())
        e->Update();
    return std::hypot(e->extents.x2 - e->extents.x1, e->extents.y2 - e->extents.y1);
}

// A new, empty, open polyline of the block under construction (no announcement, no undo).
VzDbPolyline* NewJoinPolyline(VzDbBlock* block, int32_t fit) {
    VzDbPolyline* pl = AddPolylineToBlock(block, fit, false, nullptr);
    if (pl)
        pl->underConstruction = 0;
    return pl;
}

void FillPolyline(VzDbPolyline* pl, const std::vector<VzJoinVertex>& vertices, bool closed) {
    for (const VzJoinVertex& v : vertices) {
        VzVertex* nv = pl->LinkVertex(new VzVertex(pl, v.point, v.bulge, v.startWidth, v.endWidth));
        nv->flags = v.flags;
    }
    if (closed)
        pl->plineFlags |= kPlineClosed;
    else
        pl->plineFlags &= ~kPlineClosed;
    pl->SetClosedFlag(closed);
    pl->MarkChanged();
}

// The common part of the first piece on the polyline (or circle) made: layer, linetype and its scale, line
// weight, colours, filling, elevation, flags (less the selection and picked marks; the new entity keeps its
// own class byte and closed flag) and, when the piece has any, its extended data.
void TakeCommonFrom(VzDbEntity* pl, const VzDbEntity& source, int32_t key) {
    const uint32_t own = pl->flags & (kEntClassByteMask | kEntClosed);
    pl->CopyBaseFrom(source, true, source.xdata != nullptr);
    constexpr uint32_t kNotTaken =
        kEntClassByteMask | kEntClosed | kEntSelected | kEntPickMark | kEntErased | kEntHatchBoundary;
    pl->flags = (pl->flags & ~kNotTaken) | own;
    pl->SetKey(key);
}

// Reference to the drawing's undo list, or null for a block without a drawing.
VzUndoList* UndoOf(VzDbBlock* block) {
    VzDrawing* d = block->GetDrawing();
    return d ? &d->undo : nullptr;
}

std::vector<VzDbEntity*> SelectedEntities(const VzDbBlock& block) {
    std::vector<VzDbEntity*> out;
    for (const CQyObject* n = block.selection.Entities().GetFirst(); n; n = n->GetNextItem())
        out.push_back(static_cast<const VzEntPtr*>(n)->entity);
    return out;
}

std::vector<VzDbEntity*> BlockPieces(const VzDbBlock& block) {
    std::vector<VzDbEntity*> out;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (IsJoinPiece(e))
            out.push_back(e);
    }
    return out;
}

}  // namespace

bool CollectChainVertices(std::span<VzDbEntity* const> pieces, std::vector<VzJoinElement>& elements, bool& closed,
                          double tolerance, bool arcsAsPoints) {
    elements.clear();
    closed = false;
    std::vector<VzJoinElement> all;
    for (VzDbEntity* e : pieces) {
        if (!IsJoinPiece(e))
            continue;
        VzJoinElement el;
        if (!GetJoinPieceVertices(e, arcsAsPoints, el.vertices))
            continue;
        el.source = e;
        all.push_back(std::move(el));
    }
    if (all.size() < 2)
        return false;

    // Both ends of every element in cells: each search below looks at the elements near one point only.
    std::vector<CGePoint> ends;
    ends.reserve(2 * all.size());
    for (const VzJoinElement& el : all) {
        ends.push_back(FirstPoint(el));
        ends.push_back(LastPoint(el));
    }
    EndCells cells(tolerance, ends);
    const auto touches = [&](size_t j, const CGePoint& p) {
        return JoinPointsTouch(FirstPoint(all[j]), p, tolerance) || JoinPointsTouch(LastPoint(all[j]), p, tolerance);
    };
    const auto never = [](uint32_t) { return false; };
    // Whether an end of another element than `self` touches the point.
    const auto otherEndTouches = [&](size_t self, const CGePoint& p) {
        const auto other = [&](uint32_t j) { return j != self && touches(j, p); };
        return cells.FirstNear(p, other, never) != EndCells::kNone;
    };

    // The start: an element with a free end; none means every element is inside a loop.
    size_t start = 0;
    closed = true;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!otherEndTouches(i, FirstPoint(all[i]))) {
            start = i;
            closed = false;
            break;
        }
        if (!otherEndTouches(i, LastPoint(all[i]))) {
            ReverseJoinVertices(all[i].vertices);
            start = i;
            closed = false;
            break;
        }
    }

    // The walk: the free element of the lowest index that touches the chain's end comes next.
    size_t current = start;
    for (;;) {
        all[current].free = false;
        elements.push_back(std::move(all[current]));
        const CGePoint end = LastPoint(elements.back());
        const auto freeTouching = [&](uint32_t j) { return all[j].free && touches(j, end); };
        const auto used = [&](uint32_t j) { return !all[j].free; };
        const uint32_t next = cells.FirstNear(end, freeTouching, used);
        if (next == EndCells::kNone)
            break;
        if (!JoinPointsTouch(FirstPoint(all[next]), end, tolerance))
            ReverseJoinVertices(all[next].vertices);
        current = next;
    }
    // A piece that touches nothing is no chain: joining it alone would only turn it into a polyline.
    if (elements.size() < 2) {
        elements.clear();
        closed = false;
        return false;
    }
    // A loop is closed only when the walk comes back to where it started.
    if (closed && !JoinPointsTouch(LastPoint(elements.back()), FirstPoint(elements.front()), tolerance))
        closed = false;
    return true;
}

bool LineCrossesSegments(const VzDbEntity* e, std::span<const CGeLine> segments) {
    if (!e || e->type != kEntTypeLine)
        return false;
    const auto* line = static_cast<const VzDbLine*>(e);
    const CGePoint a = line->Start();
    const CGePoint b = line->End();
    const double rx = b.x - a.x, ry = b.y - a.y;
    for (const CGeLine& s : segments) {
        const double sx = s.x2 - s.x1, sy = s.y2 - s.y1;
        const double det = rx * sy - ry * sx;
        if (std::fabs(det) <= 1e-7)
            continue;
        const double qx = s.x1 - a.x, qy = s.y1 - a.y;
        const double t = (qx * sy - qy * sx) / det;
        const double u = (qx * ry - qy * rx) / det;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            return true;
    }
    return false;
}

// ---- the block's join operations ----

bool VzDbBlock::CollectBlockChain(std::vector<VzJoinElement>& elements, bool& closed, double tolerance) const {
    const std::vector<VzDbEntity*> pieces = BlockPieces(*this);
    return CollectChainVertices(pieces, elements, closed, tolerance, false);
}

bool VzDbBlock::CollectSelChain(std::vector<VzJoinElement>& elements, bool& closed, double tolerance) const {
    const std::vector<VzDbEntity*> pieces = SelectedEntities(*this);
    return CollectChainVertices(pieces, elements, closed, tolerance, false);
}

namespace {

// Makes the polyline of a chain found by CollectChainVertices, erases the sources and returns the ids for
// the join record (the polyline's, then the sources' in chain order). `wholeCommon` gives the polyline the
// first piece's whole common part (else only colour, fill colour, layer, linetype and line weight).
VzDbPolyline* BuildFromElements(VzDbBlock* block, const std::vector<VzJoinElement>& elements, bool closed,
                                bool wholeCommon, std::vector<uint64_t>& ids) {
    VzDbEntity* first = elements.front().source;
    const int32_t fit = first->type == kEntTypePolyline ? static_cast<VzDbPolyline*>(first)->fit : kFitBulge;
    VzDbPolyline* pl = NewJoinPolyline(block, fit);
    if (!pl)
        return nullptr;
    if (wholeCommon) {
        TakeCommonFrom(pl, *first, 0);
    } else {
        pl->SetColor(first->color);
        pl->SetFillColor(first->fillColor);
        pl->SetLayer(first->GetLayer());
        pl->SetLinetype(first->GetLinetype());
        if (first->lineWeight >= -3 && first->lineWeight <= 32500)
            pl->lineWeight = first->lineWeight;
    }
    ids.push_back(pl->key);

    std::vector<std::vector<VzJoinVertex>> pieces;
    bool xdataTaken = first->xdata != nullptr && wholeCommon;
    for (const VzJoinElement& el : elements) {
        pieces.push_back(el.vertices);
        if (!xdataTaken && el.source->xdata) {
            pl->CopyXData(el.source->xdata.get());
            xdataTaken = true;
        }
        ids.push_back(el.source->key);
    }
    FillPolyline(pl, ChainVertices(pieces, closed), closed);
    for (const VzJoinElement& el : elements)
        el.source->SetErased(true);
    pl->Update();
    return pl;
}

// rect: the selected polylines that are rectangles (closed, four vertices, equal corner angles) replaced by
// rectangle entities of the same centre, sides and angle; one join record (mode 1, pairs of the rectangle's
// and the polyline's ids) undoes them all. Whether any was replaced.
bool ConvertSelRectPolylines(VzDbBlock& block) {
    VzUndoList* undo = UndoOf(&block);
    const bool recording = undo && undo->IsCollecting();
    std::vector<uint64_t> pairs;
    {
        std::unique_ptr<VzUndoRecordingOffScope> off;
        if (undo)
            off = std::make_unique<VzUndoRecordingOffScope>(*undo);
        for (VzDbEntity* e : SelectedEntities(block)) {
            if (e->type != kEntTypePolyline || e->IsErased())
                continue;
            auto* pl = static_cast<VzDbPolyline*>(e);
            CGePoint centre;
            double width = 0.0, height = 0.0, angle = 0.0, radius = 0.0;
            int32_t mode = 0;
            if (!pl->GetRectangle(centre, width, height, angle, radius, mode))
                continue;
            VzDbRect* rect = block.AddRect(centre, width, height, angle, 0.0, 0);
            if (!rect)
                continue;
            rect->SetColor(pl->color);
            rect->SetFillColor(pl->fillColor);
            rect->SetLinetype(pl->GetLinetype());
            rect->lineWeight = pl->lineWeight;
            rect->SetFilledFlag((pl->flags & kEntFilled) != 0);
            rect->Update();
            pl->SetErased(true);
            pairs.push_back(rect->key);
            pairs.push_back(pl->key);
        }
    }
    if (pairs.empty())
        return false;
    block.selection.Clear();
    block.UpdateExtents(nullptr);
    if (recording)
        undo->AddJoin(pairs, 1);
    return true;
}
// ---- end rect ----

}  // namespace

bool VzDbBlock::SelJoin(double tolerance, VzDbPolyline** result) {
    if (result)
        *result = nullptr;
    VzUndoList* undo = UndoOf(this);
    const bool recording = undo && undo->IsCollecting();
    std::vector<uint64_t> ids;
    std::vector<VzDbEntity*> shortPieces;
    VzDbPolyline* pl = nullptr;
    {
        std::unique_ptr<VzUndoRecordingOffScope> off;
        if (undo)
            off = std::make_unique<VzUndoRecordingOffScope>(*undo);
        // Pieces too short to matter go before chaining.
        for (VzDbEntity* e : SelectedEntities(*this)) {
            if (IsJoinPiece(e) && BoxDiagonal(e) < tolerance / 2.0) {
                e->SetErased(true);
                shortPieces.push_back(e);
            }
        }
        std::vector<VzJoinElement> elements;
        bool closed = false;
        if (CollectSelChain(elements, closed, tolerance)) {
            pl = BuildFromElements(this, elements, closed, false, ids);
            if (pl) {
                selection.Clear();
                UpdateExtents(nullptr);
            }
        }
    }
    if (recording) {
        if (pl) {
            // The short pieces come back with the sources on undo.
            for (VzDbEntity* e : shortPieces)
                ids.push_back(e->key);
            undo->AddJoin(ids, 0);
        } else if (!shortPieces.empty()) {
            undo->AddSelErase(shortPieces);
        }
    }
    if (!pl && !shortPieces.empty())
        UpdateExtents(nullptr);
    if (result)
        *result = pl;
    if (pl)
        return true;
    // rect: with no chain, each selected closed rectangular polyline becomes a rectangle entity.
    return ConvertSelRectPolylines(*this);
}

bool VzDbBlock::JoinAll(double tolerance, VzDbPolyline** result) {
    if (result)
        *result = nullptr;
    VzUndoList* undo = UndoOf(this);
    const bool recording = undo && undo->IsCollecting();
    std::vector<uint64_t> ids;
    VzDbPolyline* pl = nullptr;
    {
        std::unique_ptr<VzUndoRecordingOffScope> off;
        if (undo)
            off = std::make_unique<VzUndoRecordingOffScope>(*undo);
        std::vector<VzJoinElement> elements;
        bool closed = false;
        if (CollectBlockChain(elements, closed, tolerance)) {
            pl = BuildFromElements(this, elements, closed, true, ids);
            if (pl)
                UpdateExtents(nullptr);
        }
    }
    if (recording && pl)
        undo->AddJoin(ids, 0);
    if (result)
        *result = pl;
    return pl != nullptr;
}

namespace {

// A closed chain of two half circles, or of four quarter circles, of one circle: that circle. The bulges
// may stray a little from 1 and tan(pi / 8), the centres and radii by a thousandth of the radius.
bool ChainMakesCircle(std::span<CJPair* const> chain, bool closed, CGeCircle& circle) {
    if (!closed || (chain.size() != 2 && chain.size() != 4))
        return false;
    const VzDbArc* first = nullptr;
    for (const CJPair* p : chain) {
        const auto* arc = p->entity->type == kEntTypeArc ? dynamic_cast<const VzDbArc*>(p->entity) : nullptr;
        if (!arc)
            return false;
        const double b = std::fabs(arc->GetBulge());
        const bool half = b >= 0.99 && b <= 1.01;
        const bool quarter = chain.size() == 4 && b >= 0.414 && b <= 0.41442;
        if (!half && !quarter)
            return false;
        if (!first)
            first = arc;
        const double tolerance = 1e-3 * first->radius;
        if (PointDistance(arc->Centre(), first->Centre()) > tolerance ||
            std::fabs(arc->radius - first->radius) > tolerance)
            return false;
        circle = CGeCircle{arc->radius, arc->cx, arc->cy};
    }
    return true;
}

}  // namespace

VzDbEntity* VzDbBlock::ChainToPolyline(std::span<CJPair* const> chain, bool closed, size_t& pieces) {
    if (chain.empty())
        return nullptr;
    CGeCircle round;
    if (ChainMakesCircle(chain, closed, round)) {
        VzDbCircle* circle = nullptr;
        {
            VzQuietSetterScope quiet(this);
            circle = NewCircle();
            if (!circle)
                return nullptr;
            TakeCommonFrom(circle, *chain.front()->entity, chain.front()->entity->userKey);
            circle->SetCenter(round.Centre());
            circle->SetRadius(round.radius);
            for (CJPair* p : chain) {
                p->entity->SetErased(true);
                ++pieces;
            }
        }
        circle->Update();
        return circle;
    }
    VzDbPolyline* pl = nullptr;
    {
        VzQuietSetterScope quiet(this);
        pl = NewJoinPolyline(this, kFitBulge);
        if (!pl)
            return nullptr;
        TakeCommonFrom(pl, *chain.front()->entity, chain.front()->entity->userKey);
        std::vector<std::vector<VzJoinVertex>> parts;
        for (CJPair* p : chain) {
            std::vector<VzJoinVertex> v;
            GetJoinPieceVertices(p->entity, false, v);
            if (p->reversed)
                ReverseJoinVertices(v);
            parts.push_back(std::move(v));
        }
        FillPolyline(pl, ChainVertices(parts, closed), closed);
        for (CJPair* p : chain) {
            p->entity->SetErased(true);
            ++pieces;
        }
        // Closed outlines come out in one orientation.
        if (closed && !pl->VertexOutlineClockwise())
            pl->Reverse();
    }
    pl->Update();
    return pl;
}

bool VzDbBlock::JoinAllProgress(double tolerance, size_t& piecesJoined, size_t& polylinesMade,
                                VzJoinProgress* progress) {
    piecesJoined = 0;
    polylinesMade = 0;
    // Inside an open undo group the pieces stay, erased, and records name them; otherwise they go for good.
    VzUndoList* undo = UndoOf(this);
    const bool recording = undo && undo->IsCollecting();
    const auto report = [progress](int32_t phase, size_t a, size_t b) {
        return !progress || progress->Report(phase, static_cast<int64_t>(a), static_cast<int64_t>(b));
    };
    std::vector<std::unique_ptr<CJPair>> pairs;
    std::vector<VzDbEntity*> tinyPieces;
    {
        VzQuietSetterScope quiet(this);
        for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
            if (!IsJoinPiece(e))
                continue;
            if (BoxDiagonal(e) < tolerance / 2.0) {
                if (e->SetErased(true) && recording)
                    tinyPieces.push_back(e);
                continue;
            }
            auto pair = std::make_unique<CJPair>(e);
            if (GetJoinPieceEnds(e, pair->start, pair->end))
                pairs.push_back(std::move(pair));
        }
    }
    if (recording && !tinyPieces.empty())
        undo->AddSelErase(tinyPieces);
    std::vector<CGePoint> ends;
    ends.reserve(2 * pairs.size());
    for (const auto& p : pairs) {
        ends.push_back(p->start);
        ends.push_back(p->end);
    }
    bool going = report(VzJoinProgress::kCellsStart, ends.size(), 0);
    EndCells cells(tolerance, ends);
    going = going && report(VzJoinProgress::kCellsDone, ends.size(), 0) &&
            report(VzJoinProgress::kStart, pairs.size(), 0);

    std::vector<uint32_t> near;
    std::vector<CJPair*> chain;
    std::vector<uint64_t> ids;
    // The display hears of the work every few pieces; it throttles its own updates.
    constexpr uint32_t kReportEvery = 64;
    for (uint32_t first = 0; going && first < pairs.size(); ++first) {
        if (first % kReportEvery == 0 && !report(VzJoinProgress::kJoining, piecesJoined, polylinesMade)) {
            going = false;
            break;
        }
        if (pairs[first]->used)
            continue;
        chain.assign(1, pairs[first].get());
        chain.front()->state = CJPair::kFirst;
        bool reversedOnce = false;
        bool closed = false;
        for (;;) {
            CJPair* r = chain.back();
            cells.Near(r->end, near);
            CJPair* next = nullptr;
            for (uint32_t i : near) {
                CJPair* p = pairs[i].get();
                if (p == r || p->used)
                    continue;
                if (p->state == CJPair::kFirst) {
                    if (chain.size() > 1 && JoinPointsTouch(p->start, r->end, tolerance)) {
                        closed = true;
                        break;
                    }
                    continue;
                }
                if (p->state != CJPair::kFree)
                    continue;
                if (JoinPointsTouch(p->start, r->end, tolerance)) {
                    next = p;
                    break;
                }
                if (JoinPointsTouch(p->end, r->end, tolerance)) {
                    p->Reverse();
                    next = p;
                    break;
                }
            }
            if (closed)
                break;
            if (next) {
                next->state = CJPair::kInChain;
                chain.push_back(next);
                continue;
            }
            if (reversedOnce)
                break;
            // Nothing continues the chain here: grow it at its other end.
            reversedOnce = true;
            std::reverse(chain.begin(), chain.end());
            for (CJPair* p : chain) {
                p->Reverse();
                p->state = CJPair::kInChain;
            }
            chain.front()->state = CJPair::kFirst;
        }
        if (chain.size() < 2) {
            // A piece with no neighbour stays as it is.
            chain.front()->state = CJPair::kFree;
            if (chain.front()->reversed)
                chain.front()->Reverse();
            continue;
        }
        for (CJPair* p : chain) {
            p->used = 1;
            p->state = CJPair::kFree;
        }
        VzDbEntity* made = ChainToPolyline(chain, closed, piecesJoined);
        if (!made)
            continue;
        ++polylinesMade;
        if (recording) {
            ids.assign(1, made->key);
            for (const CJPair* p : chain)
                ids.push_back(p->entity->key);
            undo->AddJoin(ids, 0);
        }
    }
    if (going)
        report(VzJoinProgress::kJoining, piecesJoined, polylinesMade);
    pairs.clear();
    // Outside an undo group the pieces joined and whatever was erased before go for good, through the one
    // deletion path.
    if (!recording)
        DestroyErasedEntities();
    UpdateExtents(nullptr);
    return false;
}
