#pragma once

// The host side of the engine library: loads libVizenta64.so at run time and binds every export by name
// into a function pointer of its own, in binding order. The pointer of export vzName is pfvzName, of type
// tfvzName (a pointer to a function with exactly the export's parameters and result).
//
// Binding stops at the first name the library lacks: the pointers bound before it keep their addresses,
// its pointer is null, the later ones are not touched, and the library stays loaded. Only that first
// missing name is reported.
//
// The host's wrappers (functions with the exports' own names that call through the pointers and return
// the zero of their result when a pointer is null) are defined by expanding VZ_DEFINE_EXPORT_WRAPPERS()
// once, in one source file of the host; never in a program that links the engine itself.

#include <string>
#include <type_traits>

#include "api/vizenta.h"

#define VZ_BINDING_DECLARE(result, name, params, args, failure) \
    using tf##name = result(*) params;                          \
    extern tf##name pf##name;

VZ_EXPORTS(VZ_BINDING_DECLARE)

#undef VZ_BINDING_DECLARE

// Told the first export name (8-bit, as dlsym takes it) that the loaded library lacks; the program shows it
// in a message box captioned "Not found".
using VzMissingExportReport = void (*)(const char* szFuncName);

// The loaded library and the outcome of the last binding. ghLibInst is null until a load succeeds, is
// overwritten by every load attempt and cleared only by vzFreeLib.
struct VzBindingState {
    void* ghLibInst = nullptr;
    int boundCount = 0;         // pointers bound by the last SetProcAddr, in binding order
    std::string missingName;    // the first missing name of the last SetProcAddr, empty when none
    std::string loadError;      // why the last load failed (the loader's text), empty when it did not
};

VzBindingState& VzBinding();

// Back to the state at program start: library handle forgotten (not unloaded), every pointer null.
void ResetBinding();

// The export names in binding order.
extern const char* const gVzExportNames[VZ_EXPORT_COUNT];

// Loads "libVizenta64.so" from the program's own folder, else through the system's library search, then
// binds. 0 without a message when no library loads; otherwise the result of SetProcAddr.
BOOL vzLoadLib64(VzMissingExportReport report = nullptr);

// The same with the library file given by its path (UTF-8).
BOOL VzLoadLibFrom(const char* szPath, VzMissingExportReport report = nullptr);

// Binds all exports of the loaded library in binding order: 1 when all are bound; 0 when binding stops at
// a missing name (reported once through report when given) or when no library is loaded.
BOOL SetProcAddr(VzMissingExportReport report = nullptr);

// Unloads the library and clears ghLibInst; the pointers keep their (now dangling) values, so no wrapper
// may be called afterwards.
void vzFreeLib();

// Defines the host's wrappers: each calls its export through the bound pointer with its arguments
// unchanged, or returns the zero of its result (does nothing for the functions without a result) when the
// pointer is null.
template <class T>
constexpr T VzZeroResult() {
    if constexpr (!std::is_void_v<T>)
        return T{};
}

#define VZ_EXPORT_WRAPPER(result, name, params, args, failure)          \
    extern "C" result name params {                                     \
        if (pf##name == nullptr) return VzZeroResult<result>();         \
        return pf##name args;                                           \
    }
#define VZ_DEFINE_EXPORT_WRAPPERS() VZ_EXPORTS(VZ_EXPORT_WRAPPER)
