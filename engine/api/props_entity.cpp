// Entity properties through the property exchange: every id goes to the entity's own get and put slots,
// which hand the common ids (below 5100) to the entity base's handlers in the database.

#include "api/prop_dispatch.h"
#include "database/entity.h"

bool EntityPropGet(VzDbEntity& entity, int32_t id) { return entity.GetProp(id); }

bool EntityPropPut(VzDbEntity& entity, int32_t id, int32_t kind) { return entity.PutProp(id, kind); }
