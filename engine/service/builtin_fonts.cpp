#include "service/builtin_fonts.h"

#include <string>

#include "fonts/font_registry.h"
#include "service/engine_globals.h"

// The built-in fonts ship in the program's data/fonts folder beside the engine library.
int LoadBuiltinFonts() {
    const VzEngineGlobals& g = EngineGlobals();
    std::u16string folder = g.engineFolder;
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    folder += u"data/fonts";
    return LoadBuiltinFonts(EngineFonts(), folder);
}

int ScanVectorFonts() {
    EngineFonts().fontFolder = EngineGlobals().fontSearchFolder;
    return ScanVectorFonts(EngineFonts());
}
