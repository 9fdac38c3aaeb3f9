// The typed property functions: each loads or reads one register of the property exchange around a call
// of the dispatcher. None of them touches the engine error code.

#include <string_view>

#include "api/api_frame.h"
#include "api/prop_dispatch.h"
#include "api/vizenta.h"
#include "foundation/utf_convert.h"

namespace {

constexpr int32_t kTextPassThroughId = 24;  // a null-handle text id answered with 1 and no change

// Dispatches a read of `kind` and hands back the exchange for the caller to read its register.
VzPropExchange& Read(HANDLE h, int id, int32_t kind, int32_t* accepted = nullptr) {
    const int32_t result = PropGetDispatch(h, id, kind);
    if (accepted)
        *accepted = result;
    return EnginePropExchange();
}

}  // namespace

VZ_API BOOL vzPropGetBool(HANDLE hObject, int idProp) {
    return ApiGuard(BOOL{0}, [&] { return Read(hObject, idProp, kVzPropBool).boolValue ? 1 : 0; });
}

VZ_API int vzPropGetInt(HANDLE hObject, int idProp) {
    return ApiGuard(0, [&] { return Read(hObject, idProp, kVzPropInt).intValue; });
}

VZ_API double vzPropGetFloat(HANDLE hObject, int idProp) {
    return ApiGuard(0.0, [&] { return Read(hObject, idProp, kVzPropDouble).doubleValue; });
}

VZ_API HANDLE vzPropGetHandle(HANDLE hObject, int idProp) {
    return ApiGuard(HANDLE{nullptr}, [&] { return Read(hObject, idProp, kVzPropHandle).handle; });
}

VZ_API const char16_t* vzPropGetStr(HANDLE hObject, int idProp) {
    return ApiGuard(static_cast<const char16_t*>(nullptr), [&] {
        Read(hObject, idProp, kVzPropText);
        return SharedTextAddress();
    });
}

VZ_API int vzPropGetStr2(HANDLE hObject, int idProp) {
    return ApiGuard(0, [&] {
        int32_t accepted = 0;
        const VzPropExchange& x = Read(hObject, idProp, kVzPropText, &accepted);
        return accepted ? static_cast<int>(HostText(x.text.c_str(), x.text.size()).size()) : 0;
    });
}

VZ_API int vzPropGetChar(int Index) {
    const std::u16string& text = SharedText();
    if (Index < 0 || Index >= static_cast<int>(kVzSharedTextChars))
        return 0;
    return static_cast<size_t>(Index) < text.size() ? text[static_cast<size_t>(Index)] : 0;
}

VZ_API BOOL vzPropPutBool(HANDLE hObject, int idProp, BOOL Value) {
    return ApiGuard(BOOL{0}, [&] {
        VzPropExchange& x = EnginePropExchange();
        x.boolValue = Value != 0;
        x.intValue = Value != 0 ? 1 : 0;
        return PropPutDispatch(hObject, idProp, kVzPropBool);
    });
}

VZ_API BOOL vzPropPutInt(HANDLE hObject, int idProp, int Value) {
    return ApiGuard(BOOL{0}, [&] {
        EnginePropExchange().intValue = Value;
        return PropPutDispatch(hObject, idProp, kVzPropInt);
    });
}

VZ_API BOOL vzPropPutFloat(HANDLE hObject, int idProp, double Value) {
    return ApiGuard(BOOL{0}, [&] {
        EnginePropExchange().doubleValue = Value;
        return PropPutDispatch(hObject, idProp, kVzPropDouble);
    });
}

VZ_API BOOL vzPropPutHandle(HANDLE hObject, int idProp, HANDLE hValue) {
    return ApiGuard(BOOL{0}, [&] {
        EnginePropExchange().handle = hValue;
        return PropPutDispatch(hObject, idProp, kVzPropHandle);
    });
}

VZ_API BOOL vzPropPutStr(HANDLE hObject, int idProp, const char16_t* szValue) {
    return ApiGuard(BOOL{0}, [&] {
        if (!hObject && idProp == kTextPassThroughId)
            return 1;
        // At most 7999 characters, read no further than that; the 8000th cell holds the terminator.
        const std::u16string_view text = HostText(szValue, kVzPropPutTextChars + 1);
        SharedText().assign(text.substr(0, SurrogateSafeLength(text, kVzPropPutTextChars)));
        return PropPutDispatch(hObject, idProp, kVzPropText);
    });
}
