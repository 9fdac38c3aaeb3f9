/*
 * Loads the engine's shared library at run time and fills one function pointer per export. The
 * export list VZ_EXPORTS is expanded into the pointers, their names and their setters, so the same
 * index means the same function in each. A load call opens the library, keeps its handle in the
 * shared binding state and has SetProcAddr look up the names. The exported functions can be called
 * through their pointers once loading has returned 1.
 */
#include "api/vizenta_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#define VZ_BINDING_DEFINE(result, name, params, args, failure) tf##name pf##name = nullptr;
VZ_EXPORTS(VZ_BINDING_DEFINE)
#undef VZ_BINDING_DEFINE

#define VZ_BINDING_NAME(result, name, params, args, failure) #name,
const char* const gVzExportNames[VZ_EXPORT_COUNT] = {VZ_EXPORTS(VZ_BINDING_NAME)};
#undef VZ_BINDING_NAME

namespace {

VzBindingState gBinding;

// One setter per pointer, in binding order, so that one loop binds them all.
using PointerSetter = void (*)(void* address);
#define VZ_BINDING_SETTER(result, name, params, args, failure) \
    [](void* address) { pf##name = reinterpret_cast<tf##name>(address); },
const PointerSetter kPointerSetters[VZ_EXPORT_COUNT] = {VZ_EXPORTS(VZ_BINDING_SETTER)};
#undef VZ_BINDING_SETTER

constexpr const char* kEngineFileName = "libVizenta64.so";

// The folder of the running program, with a trailing '/', or empty when it cannot be told.
std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return {};
    std::string text(path, static_cast<size_t>(length));
    size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

void* OpenLibrary(const char* path) {
    // Discards an error left from an earlier call, so the text read below belongs to this dlopen.
    // RTLD_NOW makes unresolved symbols fail here and not at a first call.
    dlerror();
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        gBinding.loadError = error != nullptr ? error : "cannot load the library";
    } else {
        gBinding.loadError.clear();
    }
    return handle;
}

}  // namespace

VzBindingState& VzBinding() { return gBinding; }

// Forgets the handle without closing it, so vzFreeLib has to run first if the library is to be
// unloaded.
void ResetBinding() {
    for (PointerSetter set : kPointerSetters)
        set(nullptr);
    gBinding = VzBindingState{};
}

// Stops at the first missing name. If the third is missing, boundCount is 2, the third pointer is
// null and later ones keep what they held.
BOOL SetProcAddr(VzMissingExportReport report) {
    gBinding.boundCount = 0;
    gBinding.missingName.clear();
    if (gBinding.ghLibInst == nullptr)
        return 0;
    for (int i = 0; i < VZ_EXPORT_COUNT; ++i) {
        const char* szFuncName = gVzExportNames[i];
        void* address = dlsym(gBinding.ghLibInst, szFuncName);
        kPointerSetters[i](address);
        if (address == nullptr) {
            gBinding.missingName = szFuncName;
            if (report != nullptr)
                report(szFuncName);
            return 0;
        }
        ++gBinding.boundCount;
    }
    return 1;
}

BOOL VzLoadLibFrom(const char* szPath, VzMissingExportReport report) {
    gBinding.ghLibInst = szPath != nullptr && *szPath != '\0' ? OpenLibrary(szPath) : nullptr;
    if (gBinding.ghLibInst == nullptr)
        return 0;
    return SetProcAddr(report);
}

BOOL vzLoadLib64(VzMissingExportReport report) {
    // The program's own folder first, as the library search order of the original platform does.
    std::string folder = ProgramFolder();
    void* handle = nullptr;
    if (!folder.empty())
        handle = OpenLibrary((folder + kEngineFileName).c_str());
    // A bare name without a slash makes dlopen use the system's search path.
    if (handle == nullptr)
        handle = OpenLibrary(kEngineFileName);
    gBinding.ghLibInst = handle;
    if (handle == nullptr)
        return 0;
    return SetProcAddr(report);
}

void vzFreeLib() {
    if (gBinding.ghLibInst != nullptr)
        dlclose(gBinding.ghLibInst);
    // Clearing the handle makes a second call do nothing.
    gBinding.ghLibInst = nullptr;
}
