// A stand-in for the engine library in the binding tests: every export as its failure stub, plus one
// function that the engine does not have. Each build of it hides chosen exports through its version
// script, so the tests can watch the binding stop at a missing name.

#include "api/vizenta.h"

#define VZ_STAND_IN_EXPORT(result, name, params, args, failure) \
    extern "C" __attribute__((visibility("default"))) result name params { return failure; }

VZ_EXPORTS(VZ_STAND_IN_EXPORT)

extern "C" __attribute__((visibility("default"))) int vzStandInExtra() { return 1; }
