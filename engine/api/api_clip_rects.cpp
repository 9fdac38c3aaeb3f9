// The drawing's clip rectangles: adding, dividing the model space into a grid of them, deleting, walking,
// choosing the active one and saving what lies inside the active one as a drawing of its own.
//
// The drawing is the main handle of every function here (error code 0 or 1). A clip rectangle handle must be
// a clip rectangle of that drawing's model space: the drawing keeps a pointer to its active one, which only
// its own model space's deletion path clears.

#include <cmath>
#include <cstdint>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "entities/block_ops/clip_rect_list.h"
#include "entities/linear/clip_rect.h"

namespace {

// The drawing's model space, or null.
VzDbBlock* ModelOf(VzDrawing* drawing) { return drawing ? drawing->ModelSpace() : nullptr; }

// The handle as a clip rectangle of the drawing's model space (erased or not), or null.
VzDbClipRect* ClipRectOf(VzDrawing* drawing, HANDLE handle) {
    auto* rect = static_cast<VzDbClipRect*>(AsEntityOfType(handle, kEntTypeClipRect));
    VzDbBlock* model = ModelOf(drawing);
    return rect && model && rect->owner == model && model->IsMember(rect) ? rect : nullptr;
}

}  // namespace

VZ_API BOOL vzCRectsAdd(HANDLE hDrw, int Key, double X, double Y, double Width, double Height) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        VzDbBlock* model = ModelOf(d);
        if (!model)
            return 0;
        // A size the rectangle cannot take would leave it at its default 1 x 1 and still report success.
        if (!(Width > VzDbClipRect::kMinSize) || !(Height > VzDbClipRect::kMinSize) || !std::isfinite(Width) ||
            !std::isfinite(Height) || !std::isfinite(X) || !std::isfinite(Y))
            return 0;
        if (model->FindClipRect(Key))
            return 0;
        const CGePoint centre{X + Width / 2.0, Y + Height / 2.0};
        VzDbClipRect* rect = model->AddClipRect(centre, Width, Height, 0.0, Key);
        return rect && EntityStillLive(rect) ? 1 : 0;
    });
}

VZ_API int vzCRectsDivide(HANDLE hDrw, int nCols, int nRows, BOOL bDeleteOld) {
    return ApiGuard(0, [&]() -> int {
        VzDbBlock* block = ModelOf(MainHandle(AsDrawing(hDrw)));
        if (!block)
            return 0;
        // The grid covers the extents as they are now, not as the last recompute left them.
        block->Update();
        return block->DivideClipRects(nCols, nRows, bDeleteOld != 0);
    });
}

VZ_API BOOL vzCRectsDelete(HANDLE hDrw, HANDLE hCRect) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        VzDbClipRect* rect = ClipRectOf(d, hCRect);
        // The block's deletion path also leaves the drawing without an active clip rectangle when it was
        // this one.
        return rect && ModelOf(d)->RemoveClipRect(rect) ? 1 : 0;
    });
}

VZ_API BOOL vzCRectsClear(HANDLE hDrw) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* model = ModelOf(MainHandle(AsDrawing(hDrw)));
        if (!model)
            return 0;
        model->DeleteAllClipRects();
        return 1;
    });
}

VZ_API BOOL vzCRectsActive(HANDLE hDrw, HANDLE hCRect) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        if (!hCRect) {
            d->SetCurrentClipRect(nullptr);
            return 1;
        }
        // Another drawing's rectangle would stay behind as a dangling pointer once that drawing frees it.
        VzDbClipRect* rect = ClipRectOf(d, hCRect);
        if (!rect || rect->IsErased())
            return 0;
        d->SetCurrentClipRect(rect);
        return 1;
    });
}

VZ_API HANDLE vzCRectsGetActive(HANDLE hDrw) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        return d ? d->CurrentClipRect() : nullptr;
    });
}

VZ_API HANDLE vzCRectsGetFirst(HANDLE hDrw) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* model = ModelOf(MainHandle(AsDrawing(hDrw)));
        return model ? model->FirstClipRect() : nullptr;
    });
}

VZ_API HANDLE vzCRectsGetNext(HANDLE hDrw, HANDLE hCRect) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbClipRect* rect = ClipRectOf(MainHandle(AsDrawing(hDrw)), hCRect);
        return rect ? NextClipRect(rect) : nullptr;
    });
}

VZ_API HANDLE vzCRectsGetWithID(HANDLE hDrw, int Key) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* model = ModelOf(MainHandle(AsDrawing(hDrw)));
        return model ? model->FindClipRect(Key) : nullptr;
    });
}

VZ_API BOOL vzCRectsSave(HANDLE hDrw, HANDLE hCRect, const char16_t* szFileName) {
    (void)hCRect;  // the active clip rectangle is saved, whatever is passed here
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        VzDbBlock* model = ModelOf(d);
        if (!model)
            return 0;
        auto* active = static_cast<VzDbClipRect*>(d->CurrentClipRect());
        if (!active || active->IsErased())
            return 0;
        // A name a drawing cannot keep whole is refused rather than cut to another file's name (a longer one
        // is read far enough to be refused).
        const std::u16string_view name = HostText(szFileName, VzDrawing::kMaxFileName + 5);
        if (name.empty() || !VzDrawing::FileNameFits(name)) {
            SetErrorCode(kVzErrFileName);
            return 0;
        }
        VzDrawing piece;
        piece.ResetToDefaults();
        if (!model->ClipRectToPolylines(active, &piece))
            return 0;
        VzDbBlock* pieceModel = piece.ModelSpace();
        if (!pieceModel || !pieceModel->FirstEntity())
            return 0;  // nothing lies inside the rectangle
        piece.UpdateAllBlocks();
        if (!piece.SaveFile(name, nullptr, 0, nullptr, nullptr)) {
            SetErrorCode(kVzErrSave);
            return 0;
        }
        return 1;
    });
}
