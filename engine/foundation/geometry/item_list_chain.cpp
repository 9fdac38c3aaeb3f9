#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/geometry/item_list.h"

// Chaining loose segments into polylines (contour lines of triangulated surfaces).
//
// The chain is extended, over and over, by the first piece in list order whose start or end meets the
// chain's end (the start being tried before the end of that piece). A plain scan from the head of the list
// per step costs a pass over the remaining pieces for every vertex, which is quadratic for long contours.
// Short chains are grown by that scan; once a few dozen scans have been made, the remaining pieces
// are indexed by their ends in a grid of cells at least as large as the tolerance, and each step looks only
// at the cells around the chain's end, choosing the same piece the scan would choose (the lowest list
// position, start before end). Chaining a whole list at once keeps the grid from one polyline to the next.

namespace {

// Matches within the tolerance, both coordinates, bounds included.
bool EndsMeet(double x, double y, const CGePoint& e, double tolerance) {
    return std::fabs(x - e.x) <= tolerance && std::fabs(y - e.y) <= tolerance;
}

// Scans (each a walk over the remaining pieces) made before the grid pays for itself.
constexpr int kScanStepsBeforeGrid = 32;

struct Match {
    CItemLine* piece = nullptr;
    bool atStart = false;  // the piece's start met the chain's end: its end is appended
    size_t gridIndex = 0;  // the piece's place in the grid, when the grid found it
};

// Deletes a member of the list without the search of CQyList::Remove.
void DeletePiece(CQyList& pieces, CItemLine* piece) {
    pieces.MoveToHead(piece);
    pieces.RemoveFirst();
}

// The plain scan from the head.
Match ScanForMatch(const CQyList& pieces, const CGePoint& e, double tolerance) {
    for (CQyObject* o = pieces.GetFirst(); o; o = o->GetNextItem()) {
        auto* piece = static_cast<CItemLine*>(o);
        if (EndsMeet(piece->x1, piece->y1, e, tolerance))
            return {piece, true};
        if (EndsMeet(piece->x2, piece->y2, e, tolerance))
            return {piece, false};
    }
    return {};
}

// The remaining pieces indexed by the cells of their two ends.
class PieceGrid {
public:
    PieceGrid(const CQyList& pieces, double tolerance) : tolerance_(tolerance) {
        for (CQyObject* o = pieces.GetFirst(); o; o = o->GetNextItem())
            pieces_.push_back(static_cast<CItemLine*>(o));
        used_.assign(pieces_.size(), false);

        // Extents of the finite ends; an end that is not finite never meets a finite chain end within a
        // finite tolerance, and no chain end that is not finite meets anything.
        bool any = false;
        for (const CItemLine* p : pieces_) {
            for (const auto& [x, y] : {std::pair{p->x1, p->y1}, std::pair{p->x2, p->y2}}) {
                if (!std::isfinite(x) || !std::isfinite(y))
                    continue;
                if (!any) {
                    minX_ = maxX_ = x;
                    minY_ = maxY_ = y;
                    any = true;
                }
                minX_ = std::min(minX_, x);
                maxX_ = std::max(maxX_, x);
                minY_ = std::min(minY_, y);
                maxY_ = std::max(maxY_, y);
            }
        }
        // Cells at least a little larger than the tolerance, so that a match lies in the 3 x 3 cells around
        // the chain's end, and no more than kCellsPerSide along the longer side.
        const double span = std::max(maxX_ - minX_, maxY_ - minY_);
        cell_ = std::max(tolerance * 1.01, span / kCellsPerSide);
        if (!std::isfinite(span) || !std::isfinite(cell_)) {
            usable_ = false;  // ends near the largest doubles: the scan handles them
            return;
        }
        if (!(cell_ > 0.0))
            cell_ = 1.0;

        entries_.reserve(pieces_.size() * 2);
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const CItemLine* p = pieces_[i];
            AddEntry(p->x1, p->y1, i, true);
            AddEntry(p->x2, p->y2, i, false);
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    Match Find(const CGePoint& e) const {
        int64_t cx = 0;
        int64_t cy = 0;
        if (!CellOf(e.x, e.y, cx, cy))
            return {};
        size_t bestIndex = SIZE_MAX;
        bool bestAtStart = false;
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                const uint64_t key = Key(cx + dx, cy + dy);
                auto range = std::equal_range(entries_.begin(), entries_.end(), Entry{key, 0, false},
                                              [](const Entry& a, const Entry& b) { return a.key < b.key; });
                for (auto it = range.first; it != range.second; ++it) {
                    if (used_[it->index] || it->index > bestIndex)
                        continue;
                    if (it->index == bestIndex && bestAtStart)
                        continue;  // the start of that piece already matched
                    const CItemLine* p = pieces_[it->index];
                    const bool meets = it->atStart ? EndsMeet(p->x1, p->y1, e, tolerance_)
                                                   : EndsMeet(p->x2, p->y2, e, tolerance_);
                    if (meets) {
                        bestIndex = it->index;
                        bestAtStart = it->atStart;
                    }
                }
            }
        }
        if (bestIndex == SIZE_MAX)
            return {};
        return {pieces_[bestIndex], bestAtStart, bestIndex};
    }

    // False when the ends cannot be put in cells (their spread overflows); the grid must not be used then.
    bool Usable() const { return usable_; }

    // The piece found at this place leaves the grid (it is about to be deleted from the list).
    void MarkUsed(size_t index) { used_[index] = true; }

    // The place of the first piece still in the list (its head), or SIZE_MAX.
    size_t FirstUnused() {
        while (firstUnused_ < used_.size() && used_[firstUnused_])
            ++firstUnused_;
        return firstUnused_ < used_.size() ? firstUnused_ : SIZE_MAX;
    }

private:
    static constexpr double kCellsPerSide = 4096.0;

    struct Entry {
        uint64_t key;
        size_t index;
        bool atStart;
    };

    // Cell coordinates, offset so that the cells around every stored end are non-negative. False when the
    // point is not finite or lies too far from every stored end to meet one.
    bool CellOf(double x, double y, int64_t& cx, int64_t& cy) const {
        const double fx = std::floor((x - minX_) / cell_);
        const double fy = std::floor((y - minY_) / cell_);
        constexpr double kLimit = kCellsPerSide * 2.0 + 16.0;
        if (!(fx >= -2.0 && fx <= kLimit && fy >= -2.0 && fy <= kLimit))
            return false;
        cx = static_cast<int64_t>(fx) + 2;
        cy = static_cast<int64_t>(fy) + 2;
        return true;
    }

    static uint64_t Key(int64_t cx, int64_t cy) {
        return (static_cast<uint64_t>(cx) << 32) | static_cast<uint64_t>(static_cast<uint32_t>(cy));
    }

    void AddEntry(double x, double y, size_t index, bool atStart) {
        int64_t cx = 0;
        int64_t cy = 0;
        if (CellOf(x, y, cx, cy))
            entries_.push_back({Key(cx, cy), index, atStart});
    }

    double tolerance_;
    double minX_ = 0.0, minY_ = 0.0, maxX_ = 0.0, maxY_ = 0.0;
    double cell_ = 1.0;
    std::vector<CItemLine*> pieces_;
    std::vector<bool> used_;
    std::vector<Entry> entries_;
    size_t firstUnused_ = 0;
    bool usable_ = true;
};

// What one chaining keeps from polyline to polyline: the grid once built, and the scan steps that count
// towards building it.
struct ChainState {
    std::optional<PieceGrid> grid;
    int scanSteps = 0;
    bool gridRefused = false;
};

// Grows one polyline from the head of the list (the rule of ChainLinePieces).
bool ChainOne(CQyList& pieces, double tolerance, CGePolyline& polyline, uint64_t& vertexCount, ChainState& state) {
    uint64_t count = 0;
    auto finish = [&](bool piecesRemain) {
        polyline.CloseIfEndsMeet();
        vertexCount = count;
        return piecesRemain;
    };
    auto* first = static_cast<CItemLine*>(pieces.GetFirst());
    if (!first)
        return finish(false);
    if (state.grid) {
        // The head of the list is the first piece the grid has not given out.
        const size_t index = state.grid->FirstUnused();
        if (index != SIZE_MAX)
            state.grid->MarkUsed(index);
    }

    polyline.AddVertex(first->Start());
    polyline.AddVertex(first->End());
    CGePoint end = first->End();
    DeletePiece(pieces, first);
    count = 2;

    // The grid indexes the pieces once the scan has done enough work for it to pay; only a finite,
    // non-negative tolerance gives cells (any other tolerance is left to the scan, which handles every value).
    const bool gridUsable = tolerance >= 0.0 && std::isfinite(tolerance);
    bool reversed = false;
    while (!pieces.IsEmpty()) {
        if (!state.grid && gridUsable && !state.gridRefused && state.scanSteps >= kScanStepsBeforeGrid) {
            state.grid.emplace(pieces, tolerance);
            if (!state.grid->Usable()) {
                state.grid.reset();
                state.gridRefused = true;
            }
        }
        Match m;
        if (state.grid) {
            m = state.grid->Find(end);
        } else {
            m = ScanForMatch(pieces, end, tolerance);
            ++state.scanSteps;
        }
        if (!m.piece) {
            if (reversed)
                return finish(true);
            // Grow the chain at its other end.
            reversed = true;
            polyline.Reverse();
            end = polyline.Last()->Point();
            continue;
        }
        const CGePoint next = m.atStart ? m.piece->End() : m.piece->Start();
        polyline.AddVertex(next);
        ++count;
        end = next;
        if (state.grid)
            state.grid->MarkUsed(m.gridIndex);
        DeletePiece(pieces, m.piece);
    }
    return finish(false);
}

}  // namespace

bool ChainLinePieces(CQyList& pieces, double tolerance, CGePolyline& polyline, uint64_t& vertexCount) {
    ChainState state;
    return ChainOne(pieces, tolerance, polyline, vertexCount, state);
}

size_t ChainAllLinePieces(CQyList& pieces, double tolerance, CQyList& polylines, std::vector<uint64_t>* vertexCounts) {
    ChainState state;
    size_t made = 0;
    while (!pieces.IsEmpty()) {
        auto* item = new CItemPline(0);
        uint64_t count = 0;
        ChainOne(pieces, tolerance, *item, count, state);
        polylines.Append(item);
        if (vertexCounts)
            vertexCounts->push_back(count);
        ++made;
    }
    return made;
}

