// The program's tests start the engine once for the whole test program (and the program's own start runs
// in several of them): it is stopped at the end, as the program stops it.

#include "support/bound_engine_stop.h"

namespace {

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new BoundEngineStop);
    return true;
}();

}  // namespace
