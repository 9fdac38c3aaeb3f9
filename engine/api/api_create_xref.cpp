// The creator of external-drawing references.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/external_drawings.h"
#include "database/xref_entity.h"

VZ_API HANDLE vzBlockAddXref(HANDLE hBlock, const char16_t* szFileName, double X, double Y, double ScaleX,
                             double ScaleY, double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // Built quietly, updated and announced by the block (one add-entity record, no second one).
        VzDbXref* xref = block->AddXref(HostText(szFileName), {X, Y}, ScaleX, ScaleY, Angle);
        if (!xref || !EntityStillLive(xref))
            return nullptr;
        // The referenced drawing comes from the engine's list, read into it when it is not there yet; a
        // file that cannot be read leaves the reference without a drawing.
        VzXrefDrw* record = xref->GetXrefDrw();
        if (record && !record->GetDrawing() && !record->loading) {
            record->Load();
            xref->Update();
        }
        return xref;
    });
}
