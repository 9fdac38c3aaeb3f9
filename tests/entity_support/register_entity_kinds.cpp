// Test programs that link the entity classes without the engine library register the entity kinds with
// the drawing database before any test runs, as the engine's start-up does: a drawing a test reads or
// builds then finds every kind.
#include "entities/block_ops/entity_kinds.h"

namespace {

const bool kEntityKindsRegistered = [] {
    RegisterEntityKinds();
    return true;
}();

}  // namespace
