// The block's big raster image creators.
#include "entities/raster/big_raster.h"

#include "database/block.h"
#include "database/entity_create.h"
#include "foundation/text_case.h"

// Finds or creates a block's big raster images by file name. FindOrAddBri returns FindBri's match
// if there is one, and otherwise makes an entity and loads the file into it under a quiet scope.
VzDbBRI* VzDbBlock::NewBri() { return static_cast<VzDbBRI*>(NewEntityOfType(this, kEntTypeBri)); }

VzDbBRI* VzDbBlock::FindBri(std::u16string_view fileName) {
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        if (!VzDbEntity::IsEntityHandle(item) || item->type != kEntTypeBri)
            continue;
        auto* bri = static_cast<VzDbBRI*>(item);
        // Compares with the name kept by the last successful load, which is the resolved path.
        if (!EqualsNoCase(bri->GetFileName(), fileName))
            continue;
        // An erased match is restored, not passed over.
        if (bri->IsErased())
            bri->SetErased(false);
        return bri;
    }
    return nullptr;
}

VzDbBRI* VzDbBlock::FindOrAddBri(std::u16string_view fileName) {
    if (VzDbBRI* found = FindBri(fileName))
        return found;
    VzDbBRI* bri = nullptr;
    {
        VzQuietSetterScope quiet(this);
        bri = NewBri();
        if (!bri)
            return nullptr;
        bri->LoadFile(fileName);
        bri->Update();
    }
    return bri;
}
