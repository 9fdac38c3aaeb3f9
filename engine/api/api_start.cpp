// Engine start-up and shutdown: vzInitialize and vzUninitialize.
#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/api_progress.h"
#include "api/vizenta.h"
#include "database/qy_dib_hooks.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/drawing_progress_box.h"
#include "platform/message_box.h"
#include "service/ecw_library.h"
#include "service/engine_globals.h"
#include "service/engine_start.h"
#include "view/view_print_settings.h"

namespace {

// An ECW library that was found but lacks an entry point is reported once the engine starts (nothing is
// shown while the library loads): an error box with no owner.
void ReportBrokenEcwLibrary() {
    const VzEngineGlobals& g = EngineGlobals();
    const std::u16string message = EcwMissingFunctionMessage(g.ecwLibrary);
    if (!message.empty())
        VzMessageBox(nullptr, message, g.appName, MB_OK | MB_ICONERROR);
}

// The picture reader's failure texts, shown on the active window with one confirmation button.
void ShowPictureMessage(std::u16string_view text, std::u16string_view caption) {
    VzMessageBox(nullptr, text, caption, MB_OK);
}

}  // namespace

VZ_API BOOL vzInitialize() {
    return ApiGuard(BOOL{0}, [] {
        // Start-up asks the print settings for the system's default printer.
        RegisterDefaultPrinterQuery();
        const int started = EngineInitialize();
        if (started)
            ReportBrokenEcwLibrary();
        if (!EnginePictureMessages().show)
            EnginePictureMessages().show = ShowPictureMessage;
        EnginePictureProgress().advance = HostProgressFollowsPicture;
        // Loads and saves show their progress (their plug-ins' too) in the progress box of the call.
        RegisterDrawingProgressBox();
        // Blocks copied over blocks of the same name ask before redefining them, whoever copies them.
        InstallReloadQuestion();
        return started;
    });
}

VZ_API BOOL vzUninitialize(BOOL bSave) {
    return ApiGuard(BOOL{0}, [&] {
        const int ended = EngineUninitialize(bSave);
        // The creators' staging polyline goes with the engine (a new start makes a new one).
        if (ended)
            ApiCreateState().Reset();
        return ended;
    });
}
