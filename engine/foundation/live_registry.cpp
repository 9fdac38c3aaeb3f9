#include "foundation/live_registry.h"

namespace {
VzLiveRegistry g_liveObjects;
}

VzLiveRegistry& LiveObjects() { return g_liveObjects; }
