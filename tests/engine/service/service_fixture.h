#pragma once

// The engine services at their library-load state, with a temp folder of their own: the engine folder
// (root/engine), the user's configuration home (XDG_CONFIG_HOME = root/xdg, so the configuration folder is
// root/xdg/vizenta) and HOME (root/home), so that no test reads or writes the real user's files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "api/api_frame.h"
#include "database/events.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "service/engine_globals.h"
#include "service/engine_start.h"
#include "support/temp_folder.h"

namespace vz_service_test {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline std::u16string U(const fs::path& p) { return FromUtf8(p.string()); }

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline void ResetAll() {
    ResetEngineServices();
    EngineEventState().Reset();
    ApiFrameState().Reset();
}

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("vz_service_");
        root = scratch->Path();
        engine = root / "engine";
        fs::create_directories(engine);
        fs::create_directories(root / "home");
        xdg.emplace("XDG_CONFIG_HOME", (root / "xdg").string());
        home.emplace("HOME", (root / "home").string());
        ResetAll();
        EngineAttachAt(U(engine));
    }
    void TearDown() override {
        ResetAll();
        xdg.reset();
        home.reset();
        scratch.reset();
    }

    // The configuration folder the engine chooses in this fixture.
    fs::path ConfigFolder() const { return root / "xdg" / "vizenta"; }

    std::optional<TempFolder> scratch;
    fs::path root;
    fs::path engine;
    std::optional<ScopedEnv> xdg;
    std::optional<ScopedEnv> home;
};

}  // namespace vz_service_test
