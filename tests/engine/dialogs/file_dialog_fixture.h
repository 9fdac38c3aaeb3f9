#pragma once

// The drawing file dialogs under scripted answers: a fresh temporary folder, the engine's texts, file-type
// lists and plug-in records at their start-up values, and helpers that queue file-dialog scripts.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "file_dialog_script.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/common_dialogs.h"
#include "platform/shell_dialogs.h"
#include "platform/test_responder.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        SetDefaultTexts();
        BuildFileFilters();
        folder = std::filesystem::temp_directory_path() /
                 ("vz_file_dialog_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "file dialogs expected but not opened";
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ResetState();
    }

    static void ResetState() {
        EnginePlugins().Reset();
        EngineFileTypes().Reset();
        FileDialogState().Reset();
        ShellDialogState().Reset();
        EngineLangTableState().Reset();
        EngineGlobals().lastFolder.clear();
        SetEngineDefaultDrawingExt(u"");
    }

    std::u16string PathOf(const std::string& name) const { return FromUtf8((folder / name).string()); }
    // The folder as the dialogs remember it: with its final separator.
    std::u16string FolderWithSlash() const { return FromUtf8(folder.string()) + u"/"; }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    // A plug-in record of the kind for the extensions (comma-separated), with its filter text; `library`
    // is a loaded library handle or null.
    static VzPluginRecord& AddPlugin(int32_t kind, std::u16string_view extensions, std::u16string_view filter,
                                     void* library = nullptr) {
        auto record = std::make_unique<VzPluginRecord>(kind, 0, u"Plugin_Test", library);
        record->extensions.assign(extensions);
        record->filter.assign(filter);
        VzPluginRecord& out = *record;
        EnginePlugins().records.push_back(std::move(record));
        return out;
    }

    std::filesystem::path folder;
};

inline constexpr char16_t kDxfFilter[] = u"DXF drawing (*.dxf)|*.dxf|";
