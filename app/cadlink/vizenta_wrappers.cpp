// The program's wrappers of the engine's exports: one function with each export's own name and signature,
// calling it through the bound pointer, or giving the zero of its result while the engine is not loaded.

#include "api/vizenta_binding.h"

VZ_DEFINE_EXPORT_WRAPPERS()
