#include "service/engine_globals.h"

#include "foundation/utf_convert.h"

namespace {

// The host never unloads the engine library, so nothing runs the detach step at process exit: by then the
// loader may have finalised the outside libraries already, and the system frees everything else.
VzEngineGlobals g_engineGlobals;

}  // namespace

VzEngineGlobals& EngineGlobals() {
    if (!g_engineGlobals.attached)
        EnsureEngineAttached();
    return g_engineGlobals;
}

VzEngineGlobals& EngineGlobalsNoAttach() { return g_engineGlobals; }

void ResetEngineGlobals() {
    if (g_engineGlobals.attached)
        EngineDetach();
    g_engineGlobals = VzEngineGlobals{};
}

void SetEngineAppName(std::u16string_view name) {
    VzEngineGlobals& g = EngineGlobals();
    g.appName = CutText(name, kMaxAppNameChars);
    g.messageCaption = g.appName;
}

void SetEngineHelpFileName(std::u16string_view name) { EngineGlobals().helpFileName = CutText(name, kMaxHelpFileChars); }

void SetEngineDefaultDrawingExt(std::u16string_view ext) {
    EngineGlobals().defaultDrawingExt = ext.empty() ? std::u16string_view(u"vzd") : CutText(ext, kMaxDrawingExtChars);
}

const uint8_t* EngineAlphaTable() {
    const VzEngineGlobals& g = EngineGlobals();
    return g.alphaTable.size() == kAlphaTableSize ? g.alphaTable.data() : nullptr;
}

