// The plug-in option functions: the host program names a plug-in by its record name (without regard to
// case; for a library of several interfaces its first one) and sets or reads one of its options.

#include <string>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "service/plugin_records.h"

namespace {

// The value of the option in the shared text buffer (emptied first); the plug-in's record, null when no
// record has that name.
const VzPluginRecord* ReadOption(const char16_t* plugin, const char16_t* option) {
    ReturnSharedText(u"");
    const VzPluginRecord* record = FindPluginByName(HostText(plugin));
    if (record)
        ReturnSharedText(record->GetOption(HostText(option)));
    return record;
}

}  // namespace

VZ_API BOOL vzPlugSetOption(const char16_t* szPlugin, const char16_t* szOption, const char16_t* szValue,
                            BOOL bSave) {
    return ApiGuard(BOOL{0}, [&] {
        const VzPluginRecord* record = FindPluginByName(HostText(szPlugin));
        return record ? record->SetOption(HostText(szOption), HostText(szValue), bSave != 0) : 0;
    });
}

VZ_API const char16_t* vzPlugGetOption(const char16_t* szPlugin, const char16_t* szOption) {
    return ApiGuard(static_cast<const char16_t*>(u""), [&]() -> const char16_t* {
        return ReadOption(szPlugin, szOption) ? SharedTextAddress() : u"";
    });
}

VZ_API BOOL vzPlugGetOption2(const char16_t* szPlugin, const char16_t* szOption) {
    return ApiGuard(BOOL{0}, [&] { return ReadOption(szPlugin, szOption) ? 1 : 0; });
}
