// The exported dialogs: the value box of the host (vzDgGetValue).

#include <string>

#include "api/api_frame.h"
#include "api/global_props.h"
#include "api/vizenta.h"
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "platform/window.h"

VZ_API BOOL vzDgGetValue(HANDLE hOwner, int X, int Y, const char16_t* szCaption, const char16_t* szPrompt) {
    return ApiGuard(BOOL{0}, [&] {
        HWND owner = static_cast<HWND>(hOwner);
        // A window of the engine or the host's; any other handle would have to be a view.
        if (owner && !IsWindow(owner) && !IsHostWindow(owner)) {
            SetErrorCode(kVzErrWrongObject);
            return 0;
        }
        if (!owner)
            owner = GetActiveWindow();
        // The box edits the engine's input text (global property 23), which keeps what was confirmed last.
        std::u16string text = EngineGlobalProps().inputText;
        const std::u16string caption = TranslateHashText(HostText(szCaption));
        const std::u16string prompt = TranslateHashText(HostText(szPrompt));
        const bool confirmed = RunInputDialog(owner, VzPoint{X, Y}, caption, prompt, text,
                                              static_cast<int>(kVzSharedTextChars));
        if (IsWindow(owner))
            SetFocus(owner);
        if (!confirmed)
            return 0;
        EngineGlobalProps().inputText = text;
        ReturnSharedText(text);
        return 1;
    });
}
