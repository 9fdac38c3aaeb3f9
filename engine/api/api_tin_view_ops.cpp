// The TIN exports that may run through a view: triangulation, duplicate points, automatic boundary, contours
// and colour fill.
// With a view that shows the TIN's block the operation is the view's (its progress display, no dialog, no
// message) with the TIN as the block's current TIN for the call only; without one the surface's own
// operation runs without progress.

#include <algorithm>
#include <cstdint>

#include "api/api_frame.h"
#include "api/api_tin_items.h"
#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/tin/tin_entity.h"
#include "view/view_window.h"

namespace {

// The view, when it shows the block the TIN lies in and the TIN became its current TIN. The window argument
// sets the error code as every view export does (1 for a handle that is no live view).
VzWindow* TinViewFor(HANDLE hVzWnd, VzDbTIN& tin) {
    VzWindow* view = CheckedView(hVzWnd);
    if (!view || !view->DisplayedBlock() || tin.owner != view->DisplayedBlock())
        return nullptr;
    return view->SetCurrentTin(&tin, false) ? view : nullptr;
}

// The call's current TIN is let go again.
void ReleaseTinView(VzWindow* view) {
    if (view && view->DisplayedBlock())
        view->DisplayedBlock()->SetCurrentTIN(nullptr, false);
}

}  // namespace

VZ_API BOOL vzTIN_Triangulate(HANDLE hTin, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        BOOL result = 1;
        // Through the view when the TIN has a boundary to triangulate; the view reports 1 whatever came of it.
        VzWindow* view = TinViewFor(hVzWnd, *tin);
        if (view && !tin->HasBoundary()) {
            ReleaseTinView(view);
            view = nullptr;
        }
        if (view) {
            view->TinTriangulate(0, false);
            ReleaseTinView(view);
        } else {
            result = tin->Triangulate(nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
        }
        tin->Update();
        return result;
    });
}

VZ_API int vzTIN_PntDelDup(HANDLE hTin, double Tolerance, HANDLE hVzWnd) {
    return ApiGuard(0, [&]() -> int {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        // With a view, under its progress box.
        VzWindow* view = CheckedView(hVzWnd);
        size_t removed = 0;
        if (view) {
            VzWindow::InUse inUse(view);
            removed = view->TinRemoveDupPoints(*tin, Tolerance);
        } else {
            removed = tin->DeleteDupPoints(Tolerance, nullptr, nullptr);
        }
        tin->Update();
        return static_cast<int>(std::min<size_t>(removed, INT32_MAX));
    });
}

VZ_API BOOL vzTIN_Bnd(HANDLE hTin, double MaxEdgeLength, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin || !tin->SetBoundarySearchDistance(MaxEdgeLength))
            return 0;
        bool made = false;
        if (VzWindow* view = TinViewFor(hVzWnd, *tin)) {
            made = view->TinBoundaryAuto(false);
            ReleaseTinView(view);
        } else {
            made = tin->MakeBoundary(nullptr, nullptr);
        }
        return made ? 1 : 0;
    });
}

VZ_API int vzTIN_Isolines(HANDLE hTin, double Step, int MajorInterval, HANDLE hVzWnd) {
    return ApiGuard(0, [&]() -> int {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        if (Step == 0.0) {
            tin->ClearIsolines();
            return 0;
        }
        if (!(Step > 0.0) || !tin->SetIsolineStep(Step) || MajorInterval < 2 || MajorInterval > 10 ||
            !tin->SetIsolineMajorEvery(static_cast<uint32_t>(MajorInterval)))
            return 0;
        size_t made = 0;
        if (VzWindow* view = TinViewFor(hVzWnd, *tin)) {
            made = view->TinIsolines(false);
            ReleaseTinView(view);
        } else {
            made = tin->MakeIsolines(nullptr, nullptr);
        }
        return static_cast<int>(std::min<size_t>(made, INT32_MAX));
    });
}

VZ_API BOOL vzTIN_ColorFill(HANDLE hTin, double ZStep, double CellSize, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        // A cell size of 0 removes the fill.
        if (CellSize == 0.0) {
            tin->ClearFillRaster();
            return 1;
        }
        // The height step is kept even when the cell size is refused afterwards.
        if (!CheckedView(hVzWnd) || !tin->SetZStep(ZStep) || !tin->SetFillCellSize(CellSize))
            return 0;
        VzWindow* view = TinViewFor(hVzWnd, *tin);
        if (!view)
            return 0;
        const bool made = view->TinColorFill(false);
        ReleaseTinView(view);
        return made ? 1 : 0;
    });
}
