// The drawing's tables as the host walks them: sorting, counting, finding and enumerating records by
// table kind, the renumbering of imported ids, and deleting a record.

#include <cstdint>

#include "api/api_drawing_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "foundation/object_id.h"

namespace {

// Renumbers the records of one table (layers, linetypes, text styles, dimension styles) or of those four
// (kind -1) when some record carries the keep-id mark; other kinds are left alone.
void RenumberTables(VzDrawing& d, int32_t kind) {
    if (kind == kVzTableStyles) {
        for (int32_t k : {kVzRecLayer, kVzRecLinetype, kVzRecTextStyle, kVzRecDimStyle})
            d.TableOfKind(k)->RenumberIds();
        return;
    }
    // The range test relies on these four kinds having neighbouring values, with layer lowest and
    // dimension style highest.
    if (kind >= kVzRecLayer && kind <= kVzRecDimStyle)
        d.TableOfKind(kind)->RenumberIds();
}

// Reads the block's own kind, which hides the record kind used elsewhere here; the model space
// counts as a layout.
bool IsLayoutKind(const VzDbBlock* b) { return b->kind == kVzBlockModel || b->kind == kVzBlockLayout; }

}  // namespace

// Kind 11 sorts the whole block table, because layouts have no table of their own. Multiline
// styles get 0 and stay unsorted.
VZ_API BOOL vzDrwSortObjects(HANDLE hDrw, int Kind) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, true);
        if (!table)
            return 0;
        // The model space heads the block table whatever order values the other blocks carry.
        VzDbBlock* model = table->Kind() == kVzRecBlock ? d->ModelSpace() : nullptr;
        table->SortByOrder();
        // Has to follow the sort, which would otherwise put the model space back where its order
        // value belongs.
        if (model)
            table->MoveToHead(model);
        if (table->Kind() == kVzRecLayer)
            d->Layers().NotifyChanged(0);
        return 1;
    });
}

VZ_API int vzDrwCountObjects(HANDLE hDrw, int Kind) {
    return ApiGuard(0, [&]() -> int {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        // Kind 11 is answered before the table lookup, which refuses it here and would make the
        // count 0.
        if (Kind == kVzTableLayouts)
            return static_cast<int>(d->Blocks().CountLayouts(true));
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, false);
        return table ? static_cast<int>(table->Count()) : 0;
    });
}

VZ_API HANDLE vzDrwGetObjectByName(HANDLE hDrw, int Kind, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d || !szName)
            return nullptr;
        const std::u16string_view name = HostText(szName);
        if (Kind == kVzTableLayouts)
            return d->Blocks().FindLayout(name);
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, false);
        return table ? table->FindByName(name) : nullptr;
    });
}

VZ_API HANDLE vzDrwGetObjectByID(HANDLE hDrw, int Kind, int Id) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d || Id == 0)
            return nullptr;
        // This one id is a command, not a search: the null that follows says nothing about
        // success. Kind -1 has an effect only on this path, since the lookup below knows no such
        // table.
        if (Id == VzDbTableRecord::kKeepIdMark) {
            RenumberTables(*d, Kind);
            return nullptr;
        }
        // With kind 11 the search covers all blocks, so the result may be a block that is no
        // layout, unlike in vzDrwGetObjectByName.
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, true);
        // The sign is carried into the upper half: Id -2 looks for 0xFFFFFFFFFFFFFFFE, not
        // 0x00000000FFFFFFFE.
        return table ? table->FindRecordById(static_cast<uint64_t>(static_cast<int64_t>(Id))) : nullptr;
    });
}

// The text can name ids wider than the 32 bits of vzDrwGetObjectByID. The keep-id mark has no
// special meaning here, so no renumbering starts.
VZ_API HANDLE vzDrwGetObjectByIDH(HANDLE hDrw, int Kind, const char16_t* szHexId) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        const std::u16string_view text = HostText(szHexId, 64);
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, true);
        const uint64_t id = ParseHexHandle(text);
        return table && id != 0 ? table->FindRecordById(id) : nullptr;
    });
}

VZ_API HANDLE vzDrwGetFirstObject(HANDLE hDrw, int Kind) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        if (Kind == kVzTableLayouts) {
            // The choice outlives this call and holds for later vzDrwGetNextObject calls on blocks
            // until a walk of kind 10 starts.
            ApiDrawingState().layoutEnumeration = true;
            return d->Blocks().FirstLayout(true);
        }
        VzDbSymbolTable* table = TableForKind(*d, Kind, false, false);
        if (!table)
            return nullptr;
        // Other kinds leave the flag alone, so a host may walk layers in the middle of a layout
        // walk without disturbing it.
        if (Kind == kVzRecBlock)
            ApiDrawingState().layoutEnumeration = false;
        return table->First();
    });
}

// hDrw only has to be a valid drawing; the record decides which drawing and table are walked.
VZ_API HANDLE vzDrwGetNextObject(HANDLE hDrw, HANDLE hObject) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbTableRecord* record = AsTableRecord(hObject);
        if (!record || !record->GetDrawing())
            return nullptr;
        // The walk goes on in the record's own table.
        VzDbSymbolTable* table = TableForKind(*record->GetDrawing(), record->Kind(), false, false);
        // A record no longer listed in its table ends the walk, so a host that deletes while
        // walking must fetch the next record first. Multiline styles end here too, as the lookup
        // gives them no table.
        if (!table || !table->IsMember(record))
            return nullptr;
        if (record->Kind() != kVzRecBlock || !ApiDrawingState().layoutEnumeration)
            return table->Next(record);
        auto* block = static_cast<VzDbBlock*>(record);
        // An ordinary block has no place in a layout walk, so the walk stops instead of jumping to
        // some layout.
        if (!IsLayoutKind(block))
            return nullptr;
        return record->GetDrawing()->Blocks().NextLayout(block);
    });
}

VZ_API BOOL vzDrwDeleteObject(HANDLE hDrw, HANDLE hObject) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        VzDbTableRecord* record = AsTableRecord(hObject);
        if (!record)
            return 0;
        VzDbSymbolTable* table = TableForKind(*d, record->Kind(), false, false);
        // Only a record of this drawing; a table's default records and the built-in fill styles stay.
        if (!table || !table->IsMember(record) || record->IsDefault())
            return 0;
        // Layers, images, fill styles and blocks go through their own table's removal; calling the
        // general one for them would bypass those steps.
        switch (record->Kind()) {
        case kVzRecLayer:
            return d->Layers().Delete(static_cast<VzDbLayer*>(record));  // fires 303
        case kVzRecImage:
            return d->Images().RemoveImage(static_cast<VzDbImage*>(record));
        case kVzRecFilling:
            if (static_cast<VzDbFilling*>(record)->IsNone())
                return 0;
            return d->Fillings().Remove(record);
        case kVzRecBlock:
            return d->Blocks().Remove(static_cast<VzDbBlock*>(record));
        default:
            // Reached by linetypes, text styles, dimension styles and point styles; multiline
            // styles were already turned away for want of a table.
            return table->Remove(record);  // a record still in use stays
        }
    });
}
