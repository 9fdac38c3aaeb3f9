// The font exports: the engine font table and the list of available fonts.
#include <cstdint>
#include <string>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "service/engine_globals.h"

namespace {

// The built-in fonts' files sit in the data/fonts folder beside the engine library; on this platform
// that folder stands for the library's resources.
std::u16string BuiltinFontFolder() {
    std::u16string folder = EngineGlobals().engineFolder;
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder + u"data/fonts";
}

}  // namespace

VZ_API HANDLE vzFontGetFirst() {
    return ApiGuard(HANDLE{nullptr}, [&] {
        return const_cast<void*>(static_cast<const void*>(GetFirstAvailableFont(EngineFonts())));
    });
}

VZ_API HANDLE vzFontGetNext(HANDLE hAvaFont) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (!VzAvaFont::IsAvaFont(hAvaFont))
            return nullptr;
        const auto* record = static_cast<const VzAvaFont*>(hAvaFont);
        return const_cast<void*>(static_cast<const void*>(GetNextAvailableFont(EngineFonts(), record)));
    });
}

VZ_API HANDLE vzFontAddRes(const char16_t* szFontName, HANDLE hModule, int idResource) {
    (void)hModule;  // the built-in fonts are files of the program's data folder here
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (!szFontName)
            return nullptr;
        return AddFontFromResource(EngineFonts(), HostText(szFontName), BuiltinFontFolder(), idResource, false);
    });
}

VZ_API HANDLE vzFontAddFile(const char16_t* szFontName, const char16_t* szFileName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (!szFontName || !szFileName)
            return nullptr;
        return AddFontFromFile(EngineFonts(), HostText(szFontName), HostText(szFileName));
    });
}

VZ_API HANDLE vzFontAddBin(const char16_t* szFontName, const void* pData) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (!szFontName || !pData)
            return nullptr;
        // The export takes no size: the image's own header, index and glyph records tell it.
        const size_t size = MeasureVectorFontImage(static_cast<const uint8_t*>(pData), SIZE_MAX);
        if (size == 0)
            return nullptr;
        return AddFontFromMemory(EngineFonts(), HostText(szFontName), pData, size);
    });
}

VZ_API HANDLE vzFontGetChar(HANDLE hFont, int CharCode) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        CQyFont* font = FontFromHandle(hFont);
        if (!font || CharCode < 0)
            return nullptr;
        return const_cast<void*>(static_cast<const void*>(font->GetGlyph(static_cast<uint32_t>(CharCode), false)));
    });
}

VZ_API const char16_t* vzFontGetName(const char16_t* szFileName) {
    return ApiGuard(static_cast<const char16_t*>(u""), [&] {
        std::u16string name;
        if (szFileName)
            ReadFontFileName(HostText(szFileName), name);
        return ReturnSharedText(std::u16string_view(name).substr(0, 255));
    });
}
