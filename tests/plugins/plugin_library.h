#pragma once

// A plug-in library the engine loaded, opened once more by the tests to reach its entry points directly.

#include <dlfcn.h>

namespace plugin_test {

class PluginLibrary {
public:
    explicit PluginLibrary(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~PluginLibrary() {
        if (handle_)
            ::dlclose(handle_);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    template <typename Fn>
    Fn Entry(const char* name) const {
        return reinterpret_cast<Fn>(handle_ ? ::dlsym(handle_, name) : nullptr);
    }
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_;
};

}  // namespace plugin_test
