// The polyline exports that walk, find and edit vertices, and split a polyline at its self-intersections.
// None of them sets the error code: a handle of the wrong kind gives 0 or null.

#include <cstdint>
#include <vector>

#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"
#include "foundation/live_registry.h"

namespace {

// The vertex before or after a vertex of the polyline (no wrap-around), or null.
void* NeighbourVertex(void* hPline, void* hVer, bool next) {
    VzDbPolyline* pl = AsPolyline(hPline);
    if (!pl)
        return nullptr;
    VzVertex* v = AsVertexOf(*pl, hVer);
    if (!v)
        return nullptr;
    return next ? v->Next() : v->Prev();
}

}  // namespace

VZ_API HANDLE vzPlineGetFirstVer(HANDLE hPline) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        return pl ? pl->FirstVertex() : nullptr;
    });
}

VZ_API HANDLE vzPlineGetLastVer(HANDLE hPline) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        return pl ? pl->LastVertex() : nullptr;
    });
}

VZ_API HANDLE vzPlineGetNextVer(HANDLE hPline, HANDLE hVer) {
    return ApiGuard<HANDLE>(nullptr, [&] { return NeighbourVertex(hPline, hVer, true); });
}

VZ_API HANDLE vzPlineGetPrevVer(HANDLE hPline, HANDLE hVer) {
    return ApiGuard<HANDLE>(nullptr, [&] { return NeighbourVertex(hPline, hVer, false); });
}

VZ_API HANDLE vzPlineGetVer(HANDLE hPline, int Index) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl || Index < 0)
            return nullptr;
        // Constant time at any index: the vertex list keeps an index of its vertices.
        return pl->VertexAt(Index);
    });
}

VZ_API HANDLE vzPlineGetVerPt(HANDLE hPline, double X, double Y, double Tolerance) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        return pl ? pl->FindVertexAt(CGePoint{X, Y}, Tolerance) : nullptr;
    });
}

VZ_API HANDLE vzPlineGetSeg(HANDLE hPline, double X, double Y, double Tolerance) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        return pl ? pl->FindSegmentAt(CGePoint{X, Y}, Tolerance) : nullptr;
    });
}

VZ_API BOOL vzPlineDeleteVer(HANDLE hPline, HANDLE hVer) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        if (!hVer) {
            pl->ClearVertices();
            // The emptied polyline is recomputed like any other change (extents, measures).
            pl->MarkChanged();
            return 1;
        }
        VzVertex* v = AsVertexOf(*pl, hVer);
        return v && pl->DeleteVertex(v) ? 1 : 0;
    });
}

VZ_API int vzPlineDelExVers(HANDLE hPline, double Tolerance) {
    return ApiGuard<int>(0, [&]() -> int {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        const int64_t deleted = pl->DeleteExtraVertices(Tolerance);
        if (deleted > 0)
            pl->MarkChanged();
        return static_cast<int>(deleted);
    });
}

VZ_API BOOL vzPlineSetStartVer(HANDLE hPline, HANDLE hVer) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        VzVertex* v = AsVertexOf(*pl, hVer);
        return v && pl->SetStartVertex(v) ? 1 : 0;
    });
}

VZ_API BOOL vzPlineReverse(HANDLE hPline) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        pl->Reverse();
        return 1;
    });
}

VZ_API BOOL vzPlineMakeArrow(HANDLE hPline, double Size1, double Size2) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl || !pl->MakeArrow(Size1, Size2))
            return 0;
        pl->MarkChanged();
        return 1;
    });
}

VZ_API HANDLE vzPlineSplitBySI(HANDLE hPline, BOOL bSelect, BOOL bErase) {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl || !pl->owner)
            return nullptr;
        VzDbBlock* block = pl->owner;
        VzDbPolyline* first = block->SplitPlineBySI(pl);
        // The pieces are appended in order at the end of the block's list, the first one first. They are
        // listed before any event runs: a host's event procedure may change the block.
        std::vector<VzDbEntity*> pieces;
        for (CQyObject* item = first; item; item = item->GetNextItem())
            pieces.push_back(static_cast<VzDbEntity*>(item));
        const auto live = [](const void* object) { return LiveObjects().IsLive(object, VzLiveKind::Entity); };
        const auto blockLive = [block] { return LiveObjects().IsLive(block, VzLiveKind::Block); };
        // The pieces wait as pending additions: each is announced now (event and undo record).
        VzDrawing* drawing = block->GetDrawing();
        for (VzDbEntity* piece : pieces) {
            if (!live(piece))
                continue;
            auto* piecePline = static_cast<VzDbPolyline*>(piece);
            if (piecePline->IsPendingAdd()) {
                piecePline->SetPendingAdd(false);
                NotifyEntityAdded(drawing, piecePline, false);
            }
        }
        // The source is erased only when pieces replace it: erasing it with nothing split would lose it.
        if (first && bErase && live(pl)) {
            pl->SetErased(true);
            if (blockLive())
                block->Unselect();
        }
        if (first && bSelect && blockLive()) {
            block->Unselect();
            for (VzDbEntity* piece : pieces)
                if (live(piece) && blockLive())
                    block->SelectEntity(piece, true);
        }
        if (!blockLive())
            return nullptr;
        block->UpdateExtents(nullptr);
        return first && live(first) ? first : nullptr;
    });
}
