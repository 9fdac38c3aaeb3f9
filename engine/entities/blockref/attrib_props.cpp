// Attributes as objects a host holds by handle: the handle check and the properties read and written
// through the engine's property exchange.
//
// An attribute answers its tag and value itself; everything else is its definition's (the attribute
// definition of the referenced block that it answers), with positions given from the block's base point.
#include "entities/linear/attrib_record.h"

#include "database/block.h"
#include "database/prop_exchange.h"
#include "entities/text/attdef.h"
#include "foundation/live_registry.h"

namespace {

// The definition the attribute is bound to, while it is a live entity; a definition deleted outright before
// the next rebuild is not followed. Only a live entity is cast to its class.
VzDbAttdef* LiveDefinition(const VzAttrib& a) {
    const void* entity = a.definition.Entity();
    return entity ? static_cast<VzDbAttdef*>(static_cast<VzDbEntity*>(const_cast<void*>(entity))) : nullptr;
}

// Ids the definition answers as they are, and the entity ids of the common ones it answers in their place.
int32_t DefinitionPropOf(int32_t id) {
    switch (id) {
    case kPropAttdefFlags:
    case kPropAttdefStyle:
    case kPropAttdefPrompt:
    case kPropAttdefAlign:
    case kPropAttdefRotation:
    case kPropAttdefUpsideDown:
    case kPropAttdefBackward: return id;
    case 5521: return kPropEntColor;  // text and resolved RGB
    case 5522: return kPropEntLayer;
    case 5523: return kPropEntLinetype;
    case 5524: return kPropEntLtScale;
    case 5525: return kPropEntLineWeight;
    default: return 0;
    }
}

}  // namespace

bool IsAttribObject(const void* object) {
    // Every object registered as VzLiveKind::Other is a CQyObject, so its family tag can be read.
    return LiveObjects().IsLive(object, VzLiveKind::Other) &&
           static_cast<const CQyObject*>(object)->tag == VzAttrib::kHandleTag;
}

bool VzAttrib::GetProp(int32_t id) const {
    VzPropExchange& x = EnginePropExchange();
    if (id == kPropAttdefTag) {
        x.SetText(tag);
        return true;
    }
    if (id == kPropAttdefValue) {
        x.SetText(value);
        return true;
    }
    VzDbAttdef* def = LiveDefinition(*this);
    if (!def)
        return false;
    if (const int32_t same = DefinitionPropOf(id))
        return def->GetProp(same);
    const VzDbBlock* block = def->owner;
    const CGePoint base = block ? block->basePoint : CGePoint{};
    switch (id) {
    // Points of the definition measured from the block's base point: x less the base's x, y less its y.
    case kPropAttdefPosX: x.doubleValue = def->position.x - base.x; return true;
    case kPropAttdefPosY: x.doubleValue = def->position.y - base.y; return true;
    case kPropAttdefOriginX: x.doubleValue = def->origin.x - base.x; return true;
    case kPropAttdefOriginY: x.doubleValue = def->origin.y - base.y; return true;
    case kPropAttdefAlignX: x.doubleValue = def->alignPoint.x - base.x; return true;
    case kPropAttdefAlignY: x.doubleValue = def->alignPoint.y - base.y; return true;
    // The definition's own value, or its text style's where that is 0.
    case kPropAttdefHeight: x.doubleValue = def->GetEffHeight(); return true;
    case kPropAttdefWidth: x.doubleValue = def->GetEffWidthFactor(); return true;
    case kPropAttdefOblique: x.doubleValue = def->GetEffOblique(); return true;
    default: return false;
    }
}

bool VzAttrib::PutProp(int32_t id) {
    if (id != kPropAttdefValue)
        return false;
    const std::u16string& text = EnginePropExchange().text;
    if (text.size() > kMaxValue)
        return false;
    SetValue(text);
    return true;
}
