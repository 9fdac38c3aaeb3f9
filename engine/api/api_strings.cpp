// The language strings: vzStrGet, vzStrAdd, vzStrSet, vzStrFileLoad, vzStrFileSave.
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "foundation/lang_table.h"
#include "service/lang_strings.h"

// The shared text buffer holds 8000 characters with its terminator, so a text comes back cut to 7999.
namespace {
constexpr size_t kMaxReturnedChars = kVzSharedTextChars - 1;
}

VZ_API const char16_t* vzStrGet(const char16_t* szKey) {
    return ApiGuard(static_cast<const char16_t*>(nullptr), [&] {
        const std::u16string_view text = EngineLangTable().Lookup(HostText(szKey));
        // Starting at 0, substr is valid even for an empty text, and a shorter text passes whole:
        // 10 characters stay 10, while 9000 lose their last 1001.
        return ReturnSharedText(text.substr(0, kMaxReturnedChars));
    });
}

VZ_API BOOL vzStrAdd(const char16_t* szKey, const char16_t* szText) {
    return ApiGuard(BOOL{0}, [&] {
        // Only null pointers are refused here, without an error code; an empty string goes on to
        // the table.
        if (!szKey || !szText)
            return 0;
        EngineLangTable().Add(HostText(szKey), HostText(szText));
        return 1;
    });
}

VZ_API BOOL vzStrSet(const char16_t* szKey, const char16_t* szText) {
    return ApiGuard(BOOL{0}, [&] {
        // The key is tested before the text, so a call with both null still sets the error code,
        // while a null text alone gives 0 and sets none here.
        if (!szKey) {
            SetErrorCode(kVzErrStringTag);
            return 0;
        }
        if (!szText)
            return 0;
        if (!EngineLangTable().Set(HostText(szKey), HostText(szText))) {
            SetErrorCode(kVzErrStringTag);
            return 0;
        }
        return 1;
    });
}

VZ_API BOOL vzStrFileLoad(const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&] { return LoadLanguageFile(HostText(szFileName)) ? 1 : 0; });
}

VZ_API BOOL vzStrFileSave(const char16_t* szFileName, const char16_t* szLanguage) {
    return ApiGuard(BOOL{0}, [&] {
        const std::u16string_view name = HostText(szFileName);
        // An empty name is refused before any saving starts; the language is passed on unchecked,
        // and the load above leaves its name to the loader.
        if (name.empty())
            return 0;
        return SaveLanguageFile(name, HostText(szLanguage)) ? 1 : 0;
    });
}
