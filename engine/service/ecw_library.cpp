#include "service/ecw_library.h"

#include <dlfcn.h>

#include <string>

#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"

void LoadEcwLibrary(VzEcwLibrary& library, std::u16string_view engineFolder) {
    if (library.handle)
        return;
    library.loadError.clear();
    library.missingFunction.clear();
    library.available = false;
    library.functions.fill(nullptr);

    const std::u16string local = JoinPath(engineFolder, FromUtf8(kEcwLibraryName));
    library.filePresent = !engineFolder.empty() && IsExistingFile(local);
    if (library.filePresent)
        library.handle = ::dlopen(ToNativePath(local).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle)
        library.handle = ::dlopen(std::string(kEcwLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
        const char* error = ::dlerror();
        library.loadError = FromUtf8(error ? error : "");
        return;
    }

    for (size_t i = 0; i < kEcwFunctionNames.size(); ++i) {
        library.functions[i] = ::dlsym(library.handle, kEcwFunctionNames[i]);
        if (!library.functions[i]) {
            library.missingFunction = FromUtf8(kEcwFunctionNames[i]);
            return;
        }
    }
    library.available = true;
}

void UnloadEcwLibrary(VzEcwLibrary& library) {
    if (library.handle)
        ::dlclose(library.handle);
    library.handle = nullptr;
    library.available = false;
    library.functions.fill(nullptr);
}

std::u16string EcwMissingFunctionMessage(const VzEcwLibrary& library) {
    if (library.missingFunction.empty())
        return {};
    std::u16string message(EngineLangTable().Lookup(u"ECW_NOTSUPP"));
    message += u"\nCan't find function '";
    message += library.missingFunction;
    message += u"'";
    return message;
}
