// Shared libraries loaded by name, with the handles this layer gave out, so that a wrong handle is refused
// instead of reaching the system loader.

#include <dlfcn.h>

#include <map>
#include <string>

#include "foundation/utf_convert.h"
#include "platform/window.h"

namespace {

struct LoadedLibraries {
    std::map<void*, int> counts;  // handle -> loads not yet freed
};
LoadedLibraries libraries;

}  // namespace

void* LoadLibraryByName(std::u16string_view pathOrName) {
    if (pathOrName.empty() || pathOrName.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::string name = ToUtf8(std::u16string(pathOrName));
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
        ++libraries.counts[handle];
    return handle;
}

void* GetProcAddress(void* library, const char* name) {
    if (!library || !name || !libraries.counts.count(library))
        return nullptr;
    return dlsym(library, name);
}

bool FreeLibrary(void* library) {
    const auto it = libraries.counts.find(library);
    if (it == libraries.counts.end())
        return false;
    if (--it->second == 0)
        libraries.counts.erase(it);
    return dlclose(library) == 0;
}
