// The engine library: the exported vz... functions are defined beside this file; the foundation and the
// rest of the engine are linked in as static libraries whose symbols stay hidden.
#include "api/vz_export.h"
#include "editing/editing_hooks.h"
#include "entities/block_ops/entity_kinds.h"

namespace {

// The entity kinds are registered with the drawing database as the library loads, before a host can make
// or open a drawing through any export.
const bool kEntityKindsRegistered = [] {
    RegisterEntityKinds();
    RegisterEditingHooks();
    return true;
}();

}  // namespace
