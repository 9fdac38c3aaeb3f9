#pragma once

// Tests of the exports as a host sees them: the engine library is loaded with dlopen and every export is
// bound by name (the host binding), nothing of the engine is linked. Each test gets a fresh drawing made by
// vzCreateDrawing and its model space; the drawing is deleted after the test.
//
// The library is loaded and started (vzInitialize, with the settings folder in a fresh temporary folder)
// once per process.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

// The host imports the API constants into the global namespace, as the main program does.
#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"

// The name of a table record; "<null>" when the engine gives none.
inline std::u16string RecordName(HANDLE record) {
    const char16_t* p = vzPropGetStr(record, VZ_PROP_TREC_NAME);
    return p ? std::u16string(p) : std::u16string(u"<null>");
}

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    // The text an export returned (engine texts are UTF-16); "<null>" for a null pointer.
    static std::u16string Text(const char16_t* p) { return p ? std::u16string(p) : std::u16string(u"<null>"); }

    // A fresh folder for files a test writes; removed after the test when it passed.
    std::filesystem::path TempDir();

    HANDLE drawing = nullptr;
    HANDLE model = nullptr;

private:
    std::optional<TempFolder> tempDir_;
};
