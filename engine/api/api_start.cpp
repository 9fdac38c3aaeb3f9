// Engine start-up and shutdown: vzInitialize and vzUninitialize.
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "platform/message_box.h"
#include "service/ecw_library.h"
#include "service/engine_globals.h"
#include "service/engine_start.h"

namespace {

// An ECW library that was found but lacks an entry point is reported once the engine starts (nothing is
// shown while the library loads): an error box with no owner.
void ReportBrokenEcwLibrary() {
    const VzEngineGlobals& g = EngineGlobals();
    const std::u16string message = EcwMissingFunctionMessage(g.ecwLibrary);
    if (!message.empty())
        VzMessageBox(nullptr, message, g.appName, MB_OK | MB_ICONERROR);
}

}  // namespace

VZ_API BOOL vzInitialize() {
    return ApiGuard(BOOL{0}, [] {
        const int started = EngineInitialize();
        if (started)
            ReportBrokenEcwLibrary();
        return started;
    });
}

VZ_API BOOL vzUninitialize(BOOL bSave) {
    return ApiGuard(BOOL{0}, [&] { return EngineUninitialize(bSave); });
}
