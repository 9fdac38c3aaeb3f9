// A file the user may not write (read-only, another user's) is not replaced by the engine's safe writer nor
// by a backup copy, although the folder would let a rename through: the write is refused as a write in
// place would be. Checked as an ordinary user: a superuser's test runs its writes in a child process that
// has become user "nobody".

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "foundation/backup_copy.h"
#include "foundation/safe_file.h"
#include "support/limited_child.h"

namespace unwritable_target_test {

namespace fs = std::filesystem;

struct Owned {
    uid_t uid = 0;
    mode_t mode = 0;
    std::string bytes;
    bool operator==(const Owned&) const = default;
};

Owned Look(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {uid_t(-1), 0, {}};
    return {st.st_uid, mode_t(st.st_mode & 07777), ReadTestFile(path)};
}

// A folder the writing user owns, with its files: one of that user read-only, one of another user (when the
// test may make one), one of its own that it may write.
class UnwritableTarget : public ::testing::Test {
protected:
    void SetUp() override {
        root = ::geteuid() == 0;
        user = root ? limited_child::kNobody : -1;
        folder = dir.Path() / "dossier";
        fs::create_directory(folder);
        if (root) {
            // The user must reach the folder through the test's own.
            ::chmod(dir.Path().c_str(), 0755);
            ASSERT_EQ(::chown(folder.c_str(), uid_t(user), gid_t(user)), 0);
        }
        Make("lecture_seule", 0444, true);
        if (root)
            Make("autrui", 0644, false);
        Make("mien", 0644, true);
    }
    void Make(const std::string& stem, mode_t mode, bool users) {
        for (const char* ext : {".vzd", ".bak"}) {
            const std::string path = (folder / (stem + ext)).string();
            WriteTestFile(path, "contenu de " + stem + ext);
            if (root && users)
                ASSERT_EQ(::chown(path.c_str(), uid_t(user), gid_t(user)), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        }
        if (stem != "mien")
            refused.push_back(stem);
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    TempFolder dir;
    fs::path folder;
    bool root = false;
    long long user = -1;
    std::vector<std::string> refused;
};

TEST_F(UnwritableTarget, TheSafeWriterAndTheBackupCopyRefuseAFileTheUserMayNotWrite) {
    const std::vector<std::string> names = {"lecture_seule", "autrui", "mien"};
    if (!limited_child::Job().empty()) {
        // The child, as the ordinary user: each file written, then copied to its backup copy, in the
        // parent's folder (its own goes).
        std::error_code ec;
        fs::remove_all(dir.Path(), ec);
        if (!limited_child::BecomeUser())
            limited_child::End();
        const fs::path there(limited_child::Job());
        for (const std::string& stem : names) {
            if (!fs::exists(there / (stem + ".vzd")))
                continue;
            SafeFileWriter w;
            bool ok = w.OpenNative((there / (stem + ".vzd")).string());
            const int error = ok ? 0 : errno;
            ok = ok && w.Write("nouveau") && w.Commit();
            limited_child::Say(stem + ".vzd", ok, std::to_string(error));
            limited_child::Say(stem + ".bak", MakeBackupCopy(FromUtf8((there / (stem + ".vzd")).string())), "");
        }
        limited_child::End();
    }
    std::map<std::string, Owned> before;
    for (const auto& e : fs::directory_iterator(folder))
        before[e.path().filename().string()] = Look(e.path().string());
    const limited_child::Answers answers = limited_child::RunAgain(folder.string(), user);
    if (!answers.ran)
        GTEST_SKIP() << "no ordinary user to write as: " << answers.why;
    for (const std::string& stem : names) {
        if (!fs::exists(folder / (stem + ".vzd")))
            continue;
        SCOPED_TRACE(stem);
        const bool mayWrite = stem == "mien";
        const auto write = answers.byName.find(stem + ".vzd");
        const auto copy = answers.byName.find(stem + ".bak");
        ASSERT_NE(write, answers.byName.end()) << answers.byName.size() << " " << answers.why;
        ASSERT_NE(copy, answers.byName.end());
        EXPECT_EQ(write->second.value, mayWrite);
        EXPECT_EQ(copy->second.value, mayWrite);
        if (!mayWrite) {
            EXPECT_EQ(write->second.text, std::to_string(EACCES));  // the reason: permission refused
            EXPECT_EQ(Look(Path(stem + ".vzd")), before[stem + ".vzd"]);
            EXPECT_EQ(Look(Path(stem + ".bak")), before[stem + ".bak"]);
        } else {
            EXPECT_EQ(ReadTestFile(Path(stem + ".vzd")), "nouveau");
            EXPECT_EQ(ReadTestFile(Path(stem + ".bak")), "nouveau");
        }
    }
    // No temporary file is left.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, before.size());
}

}  // namespace unwritable_target_test
