// The block's barcode creator.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/text/text_style_ref.h"

VzDbBarcode* VzDbBlock::AddBarcode(const CGePoint& centre, double width, double height, double rotation,
                                   int32_t typeCode, std::u16string_view text) {
    if (!CGeBarcode::IsTypeCode(typeCode))
        return nullptr;
    auto* barcode = static_cast<VzDbBarcode*>(NewEntityOfType(this, kEntTypeBarcode));
    if (!barcode)
        return nullptr;
    {
        // Shaping the new barcode is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(this);
        barcode->SetType(typeCode);
        if (VzDbTextStyle* style = CurrentTextStyle(*this))
            barcode->SetTextStyle(style);
        barcode->SetPlacement(centre, width, height, rotation);
        barcode->SetCode(text);
        barcode->SetQuietZone(barcode->Is2D() ? barcode->Width() / 30.0 : barcode->Height() * 0.125);
    }
    barcode->Update();
    AnnounceEntity(barcode);
    return barcode;
}
