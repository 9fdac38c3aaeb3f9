#include "engine_calls.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
void Bind(void* library, const char* name, Fn& fn) {
    void* address = library ? ::dlsym(library, name) : nullptr;
    if (!address)
        address = ::dlsym(RTLD_DEFAULT, name);
    fn = reinterpret_cast<Fn>(address);
}

}  // namespace

bool DxfEngineCalls::Complete() const {
    return propGetInt && propGetFloat && propGetStr && propGetBool && propGetHandle && propPutInt &&
           drwCountObjects && drwGetFirstObject && drwGetNextObject && blockGetFirstEnt && blockGetNextEnt &&
           plineGetFirstVer && plineGetNextVer && colorGetIndex;
}

bool BindEngineCalls(DxfEngineCalls& calls) {
    // RTLD_NOLOAD: only a library already in the process; the plug-in never loads an engine of its own.
    void* engine = ::dlopen("libVizenta64.so", RTLD_NOW | RTLD_NOLOAD);
    Bind(engine, "vzPropGetInt", calls.propGetInt);
    Bind(engine, "vzPropGetFloat", calls.propGetFloat);
    Bind(engine, "vzPropGetStr", calls.propGetStr);
    Bind(engine, "vzPropGetBool", calls.propGetBool);
    Bind(engine, "vzPropGetHandle", calls.propGetHandle);
    Bind(engine, "vzPropPutInt", calls.propPutInt);
    Bind(engine, "vzDrwCountObjects", calls.drwCountObjects);
    Bind(engine, "vzDrwGetFirstObject", calls.drwGetFirstObject);
    Bind(engine, "vzDrwGetNextObject", calls.drwGetNextObject);
    Bind(engine, "vzBlockGetFirstEnt", calls.blockGetFirstEnt);
    Bind(engine, "vzBlockGetNextEnt", calls.blockGetNextEnt);
    Bind(engine, "vzPlineGetFirstVer", calls.plineGetFirstVer);
    Bind(engine, "vzPlineGetNextVer", calls.plineGetNextVer);
    Bind(engine, "vzColorGetIndex", calls.colorGetIndex);
    // The reference taken by dlopen is dropped again: the engine stays loaded by whoever loaded it.
    if (engine)
        ::dlclose(engine);
    return calls.Complete();
}
