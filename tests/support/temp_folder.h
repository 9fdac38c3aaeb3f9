#pragma once

// A test's scratch folder under the system's temporary folder, and small file helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A fresh folder under the system's temporary folder, named `stem` and a random number. When the test that
// made it passes, it is removed with everything in it; when the test failed it is kept for inspection, and
// its path is said on the error output. A folder that outlives the tests (a static one, given to a program
// for its whole run) is removed at the end unless a test of the program failed.
class TempFolder {
public:
    explicit TempFolder(std::string_view stem = "vz_test_") {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / (std::string(stem) + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder() {
        if (kept_)
            return;
        if (Failed()) {
            std::fprintf(stderr, "The files of the failed test are kept in %s\n", path_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder stays after the test whatever its result (to look at what a passing test wrote).
    void Keep() { kept_ = true; }
    // A path inside the folder, in the operating system's form and in the engine's (UTF-16).
    std::string Native(std::string_view name) const { return (path_ / name).string(); }
    std::u16string Engine(std::string_view name) const { return (path_ / name).u16string(); }

    // Names of the entries of the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // Whether the running test failed; between tests (or after them), whether any test failed.
    static bool Failed() {
        const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
        if (unit->current_test_info())
            return ::testing::Test::HasFailure();
        return unit->failed_test_count() > 0 || unit->ad_hoc_test_result().Failed();
    }

    std::filesystem::path path_;
    bool kept_ = false;
};

inline void WriteTestFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
