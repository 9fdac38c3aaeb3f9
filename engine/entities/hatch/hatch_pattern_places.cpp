/*
 * Forwards each request to one registered function pointer, caching nothing, so answers stay
 * current.
 */
#include "entities/hatch/hatch_pattern_places.h"

namespace {
VzHatchPatternPlacesSource g_source = nullptr;
}  // namespace

void SetHatchPatternPlacesSource(VzHatchPatternPlacesSource source) { g_source = source; }

VzHatchPatternPlaces HatchPatternPlaces() { return g_source ? g_source() : VzHatchPatternPlaces{}; }
