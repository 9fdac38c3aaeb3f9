#include "host_fixture.h"
#include "test_paths.h"

#include "support/bound_engine_stop.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <string>

// The host's wrappers with the exports' names, defined once for the whole test program.
VZ_DEFINE_EXPORT_WRAPPERS()

namespace {

// The engine started once for the test program is stopped at its end.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new BoundEngineStop);
    return true;
}();

}  // namespace

void HostTest::SetUpTestSuite() {
    if (VzBinding().ghLibInst)
        return;
    // The engine keeps its settings under XDG_CONFIG_HOME: keep the tests away from the user's own.
    // The folder goes when the program ends.
    static const TempFolder config("vz_host_config_");
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ASSERT_EQ(VzLoadLibFrom(kVzTestEngineLibrary), 1) << VzBinding().loadError << VzBinding().missingName;
    ASSERT_EQ(vzInitialize(), 1);
}

void HostTest::SetUp() {
    ASSERT_NE(VzBinding().ghLibInst, nullptr);
    drawing = vzCreateDrawing();
    ASSERT_NE(drawing, nullptr);
    model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    ASSERT_NE(model, nullptr);
}

void HostTest::TearDown() {
    if (drawing)
        vzDeleteDrawing(drawing);
    drawing = model = nullptr;
    // The palette is the engine's own, shared by every drawing: a test that changed it leaves the next one
    // the default colours.
    vzColorLoadPalette(u"<default>", nullptr);
    tempDir_.reset();
}

std::filesystem::path HostTest::TempDir() {
    if (!tempDir_)
        tempDir_.emplace("vz_host_test_");
    return tempDir_->Path();
}
