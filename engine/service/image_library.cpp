#include "service/image_library.h"

#include <dlfcn.h>

#include <string>

#include "foundation/utf_convert.h"
#include "service/engine_folders.h"

namespace {

using FreeImageInitialiseFn = void (*)(int loadLocalPluginsOnly);
using FreeImageDeInitialiseFn = void (*)();

// The library from the engine's own folder when it lies there, else wherever the system keeps it.
void* OpenLibrary(std::u16string_view engineFolder, std::string_view name) {
    const std::u16string local = JoinPath(engineFolder, FromUtf8(name));
    if (!engineFolder.empty() && IsExistingFile(local)) {
        if (void* handle = ::dlopen(ToNativePath(local).c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return ::dlopen(std::string(name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void* VzImageLibrary::Symbol(const char* name) const {
    return handle ? ::dlsym(handle, name) : nullptr;
}

bool LoadImageLibrary(VzImageLibrary& library, std::u16string_view engineFolder) {
    if (library.handle)
        return true;
    library.handle = OpenLibrary(engineFolder, kImageLibraryName);
    if (!library.handle)
        return false;
    if (auto init = reinterpret_cast<FreeImageInitialiseFn>(library.Symbol("FreeImage_Initialise")))
        init(1);
    return true;
}

void UnloadImageLibrary(VzImageLibrary& library) {
    if (!library.handle)
        return;
    if (auto deinit = reinterpret_cast<FreeImageDeInitialiseFn>(library.Symbol("FreeImage_DeInitialise")))
        deinit();
    if (::dlclose(library.handle) == 0)
        library.handle = nullptr;
}
