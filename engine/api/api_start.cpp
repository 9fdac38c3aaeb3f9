// Engine start-up and shutdown: vzInitialize and vzUninitialize.
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "service/engine_start.h"

VZ_API BOOL vzInitialize() {
    return ApiGuard(BOOL{0}, [] { return EngineInitialize(); });
}

VZ_API BOOL vzUninitialize(BOOL bSave) {
    return ApiGuard(BOOL{0}, [&] { return EngineUninitialize(bSave); });
}
