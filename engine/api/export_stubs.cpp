// Failure stubs of every export. Each one returns its export's failure value and leaves the engine error
// code as it is. They are weak definitions: the real definition of an export, in any source of the engine
// library, replaces its stub at link time, so an export that is not built yet still binds and fails
// softly. `nm -D libVizenta64.so` shows the exports still served by a stub with the kind 'W'.

#include "api/vizenta.h"

#define VZ_FAILURE_STUB(result, name, params, args, failure) \
    extern "C" __attribute__((weak, visibility("default"))) result name params { return failure; }

VZ_EXPORTS(VZ_FAILURE_STUB)
