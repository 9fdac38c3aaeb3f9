#pragma once

// The plug-ins vector_import_tests loads: built beside the engine library, where the engine finds them.

#include <filesystem>
#include <string>

#include "test_paths.h"

namespace vector_test {

inline std::string PluginBesideEngine(const char* name) {
    return (std::filesystem::path(kVzTestEngineLibrary).parent_path() / name).string();
}
inline const std::string kPlotrPlugin = PluginBesideEngine("Plugin_Plotr.so");
inline const std::string kIllusPlugin = PluginBesideEngine("Plugin_Illus.so");

}  // namespace vector_test
