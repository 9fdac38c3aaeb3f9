// Drawing-wide operations: finding entities of any block by key or id, the limits, exploding the model
// space, clearing user data and measuring text-style fonts.

#include <algorithm>
#include <cstdint>

#include "api/api_drawing_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "foundation/object_id.h"

namespace {

// The first entity of any block, in block-table order, with the id (erased ones count); 0 matches nothing.
VzDbEntity* FindEntityInDrawing(const VzDrawing& d, uint64_t id) {
    if (id == 0)
        return nullptr;
    const VzDbBlockTable& blocks = d.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        if (VzDbEntity* e = b->FindEntityById(id))
            return e;
    return nullptr;
}

// Zeroes the host's values of a record and frees its extended data (with the two flag bits describing it).
void ClearRecordUserData(VzDbTableRecord& r) {
    r.extraInts.fill(0);
    r.extraDoubles.fill(0.0);
    r.SetXDataSize(0);  // frees the block and clears the text and presence bits
}

}  // namespace

VZ_API HANDLE vzDrwGetEntByKey(HANDLE hDrw, int Key) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        const VzDbBlockTable& blocks = d->Blocks();
        for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
            if (VzDbEntity* e = b->FindEntityByKey(Key))
                return e;
        return nullptr;
    });
}

VZ_API HANDLE vzDrwGetEntByID(HANDLE hDrw, int Id) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        // The 32-bit id is widened with its sign, as the host's 64-bit ids are cut to 32 bits.
        return FindEntityInDrawing(*d, static_cast<uint64_t>(static_cast<int64_t>(Id)));
    });
}

VZ_API HANDLE vzDrwGetEntByIDH(HANDLE hDrw, const char16_t* szHexId) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        const std::u16string_view text = HostText(szHexId, 64);
        if (text.empty())
            return nullptr;
        return FindEntityInDrawing(*d, ParseHexHandle(text));
    });
}

VZ_API BOOL vzDrwSetLimits(HANDLE hDrw, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        const double xmin = std::min(X1, X2);
        const double ymin = std::min(Y1, Y2);
        const double xmax = std::max(X1, X2);
        const double ymax = std::max(Y1, Y2);
        if (xmax - xmin > 0.0 && ymax - ymin > 0.0) {
            d->limits = {xmin, ymin, xmax, ymax};
            d->limitsOn = 1;
        } else {
            d->limits = {0.0, 0.0, 0.0, 0.0};
            d->limitsOn = 0;
        }
        return 1;
    });
}

VZ_API BOOL vzDrwExplode(HANDLE hDrw, BOOL bKeepArcs) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        d->ExplodeModel(bKeepArcs != 0);
        return 1;
    });
}

VZ_API BOOL vzDrwPurge(HANDLE hDrw) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL { return MainHandle(AsDrawing(hDrw)) ? 1 : 0; });
}

VZ_API int vzDrwDeleteUnused(HANDLE, int) { return 0; }

VZ_API BOOL vzDrwClearXData(HANDLE hDrw, int Kind) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        if (Kind == kVzTableDrawing) {
            d->ClearXData();
            return 1;
        }
        // The fill style table (kind 9) is not one of the tables this call clears.
        VzDbSymbolTable* table = Kind == kVzRecFilling ? nullptr : TableForKind(*d, Kind, true, true);
        if (!table)
            return 0;
        for (VzDbTableRecord* r = table->First(); r; r = table->Next(r))
            ClearRecordUserData(*r);
        return 1;
    });
}

VZ_API BOOL vzDrwUpdateWinFonts(HANDLE hDrw, HANDLE hTextStyle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        if (!hTextStyle) {
            d->UpdateWinFonts();
            return 1;
        }
        auto* style = static_cast<VzDbTextStyle*>(AsTableRecordOfKind(hTextStyle, kVzRecTextStyle));
        if (!style)
            return 0;
        style->MeasureWinFont();
        return 1;
    });
}
