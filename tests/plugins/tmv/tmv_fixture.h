#pragma once

// Tolmar drawings written by the tests' writer, opened through the engine (the plug-in host finds
// Plugin_Tmv.so beside the engine library) and inspected through the engine's exports.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/api/host/file_test_util.h"
#include "engine/api/host/host_fixture.h"
#include "plugins/plugin_library.h"
#include "test_paths.h"
#include "tmv_test_writer.h"

namespace tmv_test {

namespace fs = std::filesystem;

using file_test::U16;
using file_test::WriteBytes;

using TmvProgress = void (*)(int, int, void*);
using TmvImportFn = int (*)(int, void*, const char16_t*, TmvProgress, char16_t*);

class TmvTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(plugin.Loaded()) << kVzTestTmvPlugin;
    }

    // Writes the bytes as a .tmv file of the test's folder; its path.
    fs::path WriteTmv(const std::string& bytes, const char* name = "plan.tmv") {
        const fs::path path = TempDir() / name;
        WriteBytes(path, bytes);
        return path;
    }
    // Opens the bytes through the engine; the engine's result.
    int Open(const std::string& bytes, const char* name = "plan.tmv") {
        return vzDrwLoad(drawing, U16(WriteTmv(bytes, name)).c_str(), nullptr);
    }
    // Calls the plug-in's import directly.
    int ImportDirect(const fs::path& path, char16_t* error, TmvProgress progress = nullptr, int iface = 0) {
        return plugin.Entry<TmvImportFn>("VzPlug_Import")(iface, drawing, U16(path).c_str(), progress, error);
    }

    HANDLE Model() { return vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); }
    // The entities of a block in order.
    static std::vector<HANDLE> Entities(HANDLE block) {
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e))
            out.push_back(e);
        return out;
    }
    static int Type(HANDLE e) { return vzPropGetInt(e, VZ_PROP_ENT_TYPE); }
    static std::u16string Str(HANDLE h, int prop) {
        const char16_t* p = vzPropGetStr(h, prop);
        return p ? std::u16string(p) : std::u16string(u"<null>");
    }

    plugin_test::PluginLibrary plugin{kVzTestTmvPlugin};
};

}  // namespace tmv_test
