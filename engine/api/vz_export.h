#pragma once

// Marks a function of the engine's exported API. The engine library is built with hidden visibility, so
// only functions marked this way reach its host and its plug-ins.
#if defined(VZ_BUILDING_ENGINE)
#define VZ_API extern "C" __attribute__((visibility("default")))
#else
#define VZ_API extern "C"
#endif
