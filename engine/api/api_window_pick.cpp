// Entities of the block a view shows: by key, by id, under a pixel or a point, inside a rectangle; and the
// process-wide result list of the list variants, read with vzWndGetEntity. Every export returns null (or 0)
// when the view shows no block. No host event fires while they pick.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "api/api_block_walk.h"
#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "foundation/geometry/ge_point.h"
#include "view/view_window.h"

namespace {

// The entities of the last list pick, in block order; a host reads it right after the fill.
std::vector<HANDLE>& ResultList() {
    static std::vector<HANDLE> list;
    return list;
}

void FreeResultList() {
    ResultList().clear();
    ResultList().shrink_to_fit();
}

// A pick by the block of a view: host events off (no veto reaches the host from these exports), the block
// told which view picks and the view's units per pixel as the hit reach of curves; all put back afterwards.
class PickScope {
public:
    PickScope(VzWindow& view, VzDbBlock& block)
        : block_(block), savedWindow_(block.pickWindow), savedPixel_(EntityState().hitPixelSize) {
        block.pickWindow = &view;
        EntityState().hitPixelSize = view.UnitsPerPixel();
    }
    ~PickScope() {
        block_.pickWindow = savedWindow_;
        EntityState().hitPixelSize = savedPixel_;
    }
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;

private:
    VzEventsOffScope eventsOff_;
    VzDbBlock& block_;
    void* savedWindow_;
    double savedPixel_;
};

// The pick box of a pixel: around the view's last cursor point when both coordinates are negative, else
// around the pixel's drawing point; half-size the pick box size in pixels.
struct PixelPick {
    CGeLine box;
    double halfSize;
};

PixelPick PickAtPixel(const VzWindow& view, int px, int py) {
    const VzDPoint p = px < 0 && py < 0 ? view.CursorPoint() : view.PixelToDrawing(px, py);
    const double h = std::max(EngineSelSettings().pickBoxSize, 0) * view.UnitsPerPixel();
    return {CGeLine{p.x - h, p.y - h, p.x + h, p.y + h}, h};
}

bool IsUsableBox(const CGeLine& box) {
    return std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) && std::isfinite(box.y2);
}

HANDLE PickOne(VzWindow& view, const CGeLine& box, double margin) {
    VzDbBlock* block = view.DisplayedBlock();
    if (!block || !IsUsableBox(box))
        return nullptr;
    PickScope scope(view, *block);
    VzDbEntity* e = block->PickEntByPoint(box, margin, false);
    return e == VzDbBlock::PickRefused() ? nullptr : e;
}

// Fills the result list with the entities the box hits, at most `maxCount` of them (negative: all), in block
// order; returns the count.
int PickList(VzWindow& view, const CGeLine& box, int mode1, int mode2, int maxCount) {
    VzDbBlock* block = view.DisplayedBlock();
    if (!block || maxCount == 0 || !IsUsableBox(box))
        return 0;
    PickScope scope(view, *block);
    block->ClearPickMarks();
    const size_t hits = block->PickEntsByRect(box, mode1, mode2, false);
    if (hits == 0)
        return 0;
    const size_t n = maxCount < 0 ? hits : std::min(hits, static_cast<size_t>(maxCount));
    std::vector<HANDLE>& list = ResultList();
    list.reserve(n);
    for (CQyObject* item = block->Entities().GetFirst(); item && list.size() < n; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->flags & kEntPickMark)
            list.push_back(e);
    }
    block->ClearPickMarks();
    return static_cast<int>(list.size());
}

}  // namespace

VZ_API HANDLE vzWndGetEntByKey(HANDLE hVzWnd, int Key) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) -> HANDLE {
        VzDbBlock* block = v.DisplayedBlock();
        return block ? block->FindEntityByKey(Key) : nullptr;
    });
}

VZ_API HANDLE vzWndGetEntByID(HANDLE hVzWnd, int Id) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) -> HANDLE {
        VzDbBlock* block = v.DisplayedBlock();
        return block ? block->FindEntityById(SignExtendedId(Id)) : nullptr;
    });
}

VZ_API HANDLE vzWndGetEntByIDH(HANDLE hVzWnd, const char16_t* szHexId) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) -> HANDLE {
        VzDbBlock* block = v.DisplayedBlock();
        return block ? FindEntityByHexId(*block, szHexId) : nullptr;
    });
}

VZ_API HANDLE vzWndGetEntByPoint(HANDLE hVzWnd, int PixelX, int PixelY) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) {
        const PixelPick pick = PickAtPixel(v, PixelX, PixelY);
        return PickOne(v, pick.box, pick.halfSize);
    });
}

VZ_API HANDLE vzWndGetEntByPoint2(HANDLE hVzWnd, double X, double Y, double Dist) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) -> HANDLE {
        // A negative distance would turn the square inside out.
        if (!(Dist >= 0))
            return nullptr;
        return PickOne(v, CGeLine{X - Dist, Y - Dist, X + Dist, Y + Dist}, Dist);
    });
}

VZ_API int vzWndGetEntsByRect(HANDLE hVzWnd, double X0, double Y0, double X1, double Y1, BOOL bCrossing,
                              int MaxCount) {
    FreeResultList();
    return OnViewOr(0, hVzWnd, [&](VzWindow& v) {
        const CGeLine box{std::min(X0, X1), std::min(Y0, Y1), std::max(X0, X1), std::max(Y0, Y1)};
        return PickList(v, box, bCrossing ? 1 : 0, 0, MaxCount);
    });
}

VZ_API int vzWndGetEntsByPoint(HANDLE hVzWnd, int PixelX, int PixelY, int MaxCount) {
    FreeResultList();
    return OnViewOr(0, hVzWnd, [&](VzWindow& v) {
        return PickList(v, PickAtPixel(v, PixelX, PixelY).box, 1, 1, MaxCount);
    });
}

VZ_API HANDLE vzWndGetEntity(int Index) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (Index == -1) {
            FreeResultList();
            return nullptr;
        }
        const std::vector<HANDLE>& list = ResultList();
        return Index >= 0 && static_cast<size_t>(Index) < list.size() ? list[static_cast<size_t>(Index)] : nullptr;
    });
}
