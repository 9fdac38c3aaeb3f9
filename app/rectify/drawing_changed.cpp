/*
 * Reads and writes two engine properties of a drawing, its changed flag and its undo switch. Each
 * guard class notes the state when built and restores it when destroyed, so the writes it covers
 * must lie within its scope.
 */
#include "rectify/drawing_changed.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

cGardeModifie::cGardeModifie(std::initializer_list<HANDLE> drawings) {
    size_t n = 0;
    for (HANDLE d : drawings)
        if (d != nullptr && n < etats_.size())
            etats_[n++] = {d, vzPropGetBool(d, vzapi::VZ_PROP_DRW_CHANGED)};
}

cGardeModifie::~cGardeModifie() {
    for (const Etat& e : etats_)
        if (e.hDrw != nullptr && vzPropGetBool(e.hDrw, vzapi::VZ_PROP_DRW_CHANGED) != e.modifie)
            vzPropPutBool(e.hDrw, vzapi::VZ_PROP_DRW_CHANGED, e.modifie);
}

bool DessinModifie(HANDLE hDrw) { return hDrw != nullptr && vzPropGetBool(hDrw, vzapi::VZ_PROP_DRW_CHANGED) != 0; }

void MarqueModifie(HANDLE hDrw, bool modifie) {
    if (hDrw != nullptr)
        vzPropPutBool(hDrw, vzapi::VZ_PROP_DRW_CHANGED, modifie ? 1 : 0);
}

cSansAnnulation::cSansAnnulation(HANDLE hDrw) : hDrw_(hDrw) {
    // Only a switch made here is undone: inside an outer guard the property already reads 0, and
    // coupe_ stays false.
    if (hDrw_ != nullptr && vzPropGetBool(hDrw_, vzapi::VZ_PROP_DRW_UNDO) != 0)
        coupe_ = vzPropPutBool(hDrw_, vzapi::VZ_PROP_DRW_UNDO, 0) != 0;
}

cSansAnnulation::~cSansAnnulation() {
    if (coupe_)
        vzPropPutBool(hDrw_, vzapi::VZ_PROP_DRW_UNDO, 1);
}
