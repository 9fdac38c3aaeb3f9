/*
 * Loads an optional image library at run time, from the engine folder or else by the loader's own
 * search, and binds its functions into a record the caller owns. Loading passes the bound
 * functions on to the raster reader's table only when none is missing, and unloading empties that
 * table before the library goes. The record also keeps why a load failed, and the message about a
 * missing function is built from it.
 */
#include "service/ecw_library.h"

#include <dlfcn.h>

#include <string>

#include "entities/raster/ecw_reader.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"

bool LoadEcwLibrary(VzEcwLibrary& library, std::u16string_view engineFolder) {
    if (library.handle)
        return true;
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
        // When the file in the engine folder failed to load too, this is the message of the second
        // attempt, by plain name.
        const char* error = ::dlerror();
        library.loadError = FromUtf8(error ? error : "");
        return false;
    }

    for (size_t i = 0; i < kEcwFunctionNames.size(); ++i) {
        library.functions[i] = ::dlsym(library.handle, kEcwFunctionNames[i]);
        if (!library.functions[i]) {
            library.missingFunction = FromUtf8(kEcwFunctionNames[i]);
            return false;
        }
    }
    library.available = true;
    // The entities reach the library through the reader table of their own layer.
    VzEcwEntryPoints entries;
    // The indexes follow the order of kEcwFunctionNames; reordering the names there would put
    // functions behind the wrong types here.
    entries.open = reinterpret_cast<VzEcwOpenFn>(library.functions[0]);
    entries.close = reinterpret_cast<VzEcwCloseFn>(library.functions[1]);
    entries.info = reinterpret_cast<VzEcwInfoFn>(library.functions[2]);
    entries.setView = reinterpret_cast<VzEcwSetViewFn>(library.functions[3]);
    entries.readLine = reinterpret_cast<VzEcwReadLineFn>(library.functions[4]);
    SetEcwReaderEntryPoints(entries);
    return true;
}

void UnloadEcwLibrary(VzEcwLibrary& library) {
    ClearEcwReaderEntryPoints();
    if (library.handle)
        ::dlclose(library.handle);
    // A null handle lets LoadEcwLibrary load again; the error texts stay until then.
    library.handle = nullptr;
    library.available = false;
    library.functions.fill(nullptr);
}

void ResetEcwLibrary(VzEcwLibrary& library) {
    ClearEcwReaderEntryPoints();
    library = VzEcwLibrary{};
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
