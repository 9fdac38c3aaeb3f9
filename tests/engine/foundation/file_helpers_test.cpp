#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "support/temp_folder.h"
#include "foundation/backup_copy.h"
#include "foundation/file_search.h"
#include "foundation/file_times.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "support/killed_save.h"
#include "support/not_a_file.h"

namespace fs = std::filesystem;

namespace {

std::u16string WithBackslashes(std::u16string path) {
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    return path;
}

// ---- SafeFileWriter ----

TEST(SafeFileWriter, CommitReplacesTheTargetAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string target = folder.Native("list.dat");
    WriteTestFile(target, "old");
    ::chmod(target.c_str(), 0640);

    SafeFileWriter w;
    ASSERT_TRUE(w.Open(folder.Engine("list.dat")));
    EXPECT_EQ(fs::path(w.TempPath()).parent_path(), folder.Path());  // beside the target, so rename works
    EXPECT_TRUE(w.Write("new "));
    EXPECT_TRUE(w.Write("data"));
    EXPECT_EQ(ReadTestFile(target), "old");
    EXPECT_TRUE(w.Commit());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(ReadTestFile(target), "new data");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"list.dat"});
}

TEST(SafeFileWriter, AnythingButACommitLeavesTheTarget) {
    TempFolder folder;
    const std::string target = folder.Native("list.dat");
    WriteTestFile(target, "old");
    {
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(target));
        w.Write("abandoned");
    }
    {
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(target));
        w.Write("failed");
        w.Fail();
        EXPECT_FALSE(w.Write("more"));
        EXPECT_FALSE(w.Commit());
    }
    {
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(target));
        w.Write("discarded");
        w.Discard();
        EXPECT_FALSE(w.Commit());
    }
    {
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(target));
        EXPECT_FALSE(w.Write(nullptr, 4));
        EXPECT_FALSE(w.Commit());
    }
    EXPECT_EQ(ReadTestFile(target), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"list.dat"});
}

TEST(SafeFileWriter, FailsWhereNoFileCanBeWritten) {
    TempFolder folder;
    SafeFileWriter w;
    EXPECT_FALSE(w.Open(folder.Engine("missing/list.dat")));
    EXPECT_FALSE(w.Open(u""));
    EXPECT_FALSE(w.Open(folder.Engine("") + u"/"));
    EXPECT_FALSE(w.Write("x"));
    // A folder in the target's place is refused at once; no temporary file is made.
    fs::create_directory(folder.Path() / "sub");
    WriteTestFile(folder.Native("sub/keep"), "k");
    EXPECT_FALSE(w.Open(folder.Engine("sub")));
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub"});
}

// Only a regular file is replaced: a pipe, a device, a folder, or a link to one, stays as it was, and no
// temporary file is left beside it.
TEST(SafeFileWriter, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    TempFolder folder;
    const fs::path dir = folder.Path();
    ASSERT_TRUE(not_a_file::MakePipe(dir / "pipe"));
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "pipe", dir / "to_pipe");
    // The device is a null device of the test's own (never the system's, which a wrong writer running as
    // root would replace).
    if (!not_a_file::MakeNullDevice(dir / "null"))
        GTEST_SKIP() << "no device can be made here";
    fs::create_symlink("null", dir / "to_null");
    fs::create_symlink("folder", dir / "to_folder");
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    fs::create_symlink("to_null", dir / "to_to_null");
    const std::vector<std::string> before = folder.Entries();
    const not_a_file::Entry nullBefore = not_a_file::Look(fs::canonical(dir / "null"));
    ASSERT_EQ(nullBefore.type, fs::file_type::character);
    for (const char* name : {"pipe", "to_pipe", "null", "to_null", "to_to_null", "folder", "to_folder", "loop_a"}) {
        SCOPED_TRACE(name);
        const not_a_file::Entry was = not_a_file::Look(dir / name);
        SafeFileWriter w;
        EXPECT_FALSE(w.Open(folder.Engine(name)));
        EXPECT_FALSE(w.Write("x"));
        EXPECT_FALSE(w.Commit());
        EXPECT_FALSE(WriteFileSafely(folder.Engine(name), "x", 1));
        EXPECT_EQ(not_a_file::Look(dir / name), was) << not_a_file::Describe(not_a_file::Look(dir / name));
    }
    EXPECT_EQ(not_a_file::Look(fs::canonical(dir / "null")), nullBefore);
    EXPECT_EQ(folder.Entries(), before);
}

// A link stays a link and the file at the end of its chain gets the data, even when that file does not
// exist yet; what replaces the target between the opening and the commit is not replaced either.
TEST(SafeFileWriter, LinkChainsAreFollowedAndTheTargetCheckedAgainAtCommit) {
    TempFolder folder;
    const fs::path dir = folder.Path();
    fs::create_directory(dir / "data");
    WriteTestFile(folder.Native("data/real.dat"), "old");
    fs::create_symlink("data/real.dat", dir / "first");  // relative to the link's folder
    fs::create_symlink(dir / "first", dir / "second");
    fs::create_symlink("data/later.dat", dir / "dangling");
    const std::string data = "through two links";
    EXPECT_TRUE(WriteFileSafely(folder.Engine("second"), data.data(), data.size()));
    EXPECT_EQ(ReadTestFile(folder.Native("data/real.dat")), data);
    EXPECT_EQ(fs::read_symlink(dir / "second"), dir / "first");
    EXPECT_EQ(fs::read_symlink(dir / "first"), "data/real.dat");
    EXPECT_TRUE(WriteFileSafely(folder.Engine("dangling"), "new", 3));
    EXPECT_EQ(fs::read_symlink(dir / "dangling"), "data/later.dat");
    EXPECT_EQ(ReadTestFile(folder.Native("data/later.dat")), "new");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"dangling", "data", "first", "second"}));

    SafeFileWriter w;
    ASSERT_TRUE(w.Open(folder.Engine("data/real.dat")));
    EXPECT_TRUE(w.Write("late"));
    fs::remove(dir / "data/real.dat");
    ASSERT_TRUE(not_a_file::MakePipe(dir / "data/real.dat"));
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(fs::symlink_status(dir / "data/real.dat").type(), fs::file_type::fifo);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"later.dat", "real.dat"}));
}

TEST(SafeFileWriter, WholeFileAndNewFile) {
    TempFolder folder;
    const std::string bytes("a\0b", 3);
    EXPECT_TRUE(WriteFileSafely(folder.Engine("new.bin"), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadTestFile(folder.Native("new.bin")), bytes);
    EXPECT_TRUE(WriteFileSafely(folder.Engine("empty.bin"), nullptr, 0));
    EXPECT_TRUE(fs::exists(folder.Path() / "empty.bin"));
    EXPECT_EQ(fs::file_size(folder.Path() / "empty.bin"), 0u);
}

TEST(SafeFileWriter, WritesThroughALinkAndLongNames) {
    TempFolder folder;
    WriteTestFile(folder.Native("real.dat"), "old");
    fs::create_symlink(folder.Path() / "real.dat", folder.Path() / "link.dat");
    const std::string data = "through the link";
    EXPECT_TRUE(WriteFileSafely(folder.Engine("link.dat"), data.data(), data.size()));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.dat"));
    EXPECT_EQ(ReadTestFile(folder.Native("real.dat")), data);

    const std::string longName(250, 'n');  // near the 255-byte limit of a file name
    EXPECT_TRUE(WriteFileSafely(folder.Engine(longName), data.data(), data.size()));
    EXPECT_EQ(ReadTestFile(folder.Native(longName)), data);
}

TEST(SafeFileWriter, TemporaryNameCanKeepTheTargetsExtension) {
    TempFolder folder;
    const std::string longName = std::string(250, 'n') + ".tso";
    struct Case {
        std::string target;
        bool keep;
        const char* ending;  // of the temporary file's name
    } const cases[] = {
        {"plan.tso", true, ".tso"},
        {"plan.tso", false, ""},
        {"archive.tar.gz", true, ".gz"},
        {"noextension", true, ""},
        {".hidden", true, ""},                       // a leading dot starts no extension
        {"odd.a-very-long-extension", true, ""},    // longer than extensions are
        {longName, true, ".tso"},                     // within the file name limit all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SafeFileWriter w;
        ASSERT_TRUE(w.Open(folder.Engine(c.target), c.keep));
        // ".<name>.tmp-<process id>-<process start>-<8 hex digits><ending>"
        const std::string temp = fs::path(w.TempPath()).filename().string();
        const std::string ending = c.ending;
        const std::string mark = ".tmp-" + std::to_string(::getpid()) + "-";
        ASSERT_GT(temp.size(), ending.size() + 13) << temp;
        EXPECT_EQ(temp.substr(temp.size() - ending.size()), ending) << temp;
        EXPECT_EQ(temp[temp.size() - ending.size() - 9], '-') << temp;
        EXPECT_NE(temp.find(mark), std::string::npos) << temp;
        EXPECT_LE(temp.size(), 255u);
        EXPECT_TRUE(w.Write("x"));
        EXPECT_TRUE(w.Commit());
        EXPECT_EQ(ReadTestFile(folder.Native(c.target)), "x");
    }
}

// A writer that gets the temporary name as text finds the very file made: the target's name is cut between
// characters, whatever its bytes, and the temporary name stays within the system's limit of 255 bytes.
TEST(SafeFileWriter, TemporaryNamesSurviveTheTripThroughText) {
    TempFolder folder;
    std::string cjk, accents = "a", emoji = "a", bad;
    for (int i = 0; i < 67; ++i)
        cjk += "\xE6\xBC\xA2";
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    for (int i = 0; i < 62; ++i)
        emoji += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 100; ++i)
        bad += i % 2 ? "\xC3\xA9" : "\xFF";  // bytes that are no UTF-8 between characters
    std::string limit;
    for (int i = 0; i < 83; ++i)
        limit += "\xE5\x90\x8D";
    limit += "ab.dxf";  // 255 bytes, the longest name the system takes
    for (const std::string& name : {cjk + ".dxf", accents + ".dxf", emoji + ".dxf", bad + ".dxf", limit}) {
        SCOPED_TRACE(name);
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(folder.Native(name), true));
        const std::string temp = fs::path(w.TempPath()).filename().string();
        EXPECT_LE(temp.size(), 255u);
        EXPECT_TRUE(IsValidUtf8(temp)) << temp;
        EXPECT_EQ(ToUtf8(FromUtf8(w.TempPath())), w.TempPath());
        EXPECT_EQ(temp.substr(temp.size() - 4), ".dxf");
        w.Discard();
    }
}

// A file filled by its name counts only when something wrote it: the file made at Open filled in place, or
// a file put in its place; the file left empty, or gone, is never committed.
TEST(SafeFileWriter, AFileFilledByItsNameIsCommittedOnlyWhenWritten) {
    TempFolder folder;
    const std::string target = folder.Native("plan.dxf");
    enum class Fill { None, InPlace, Replaced, Removed };
    for (Fill fill : {Fill::None, Fill::InPlace, Fill::Replaced, Fill::Removed}) {
        SCOPED_TRACE(static_cast<int>(fill));
        WriteTestFile(target, "old");
        SafeFileWriter w;
        ASSERT_TRUE(w.OpenNative(target, true, SafeFileWriter::Filler::ByName));
        if (fill == Fill::InPlace)
            WriteTestFile(w.TempPath(), "new");
        if (fill == Fill::Replaced) {
            WriteTestFile(folder.Native("made"), "new");
            fs::rename(folder.Native("made"), w.TempPath());
        }
        if (fill == Fill::Removed)
            fs::remove(w.TempPath());
        const bool written = fill == Fill::InPlace || fill == Fill::Replaced;
        EXPECT_EQ(w.CheckWrittenByName(), written);
        EXPECT_EQ(w.Commit(), written);
        EXPECT_EQ(ReadTestFile(target), written ? "new" : "old");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.dxf"});
    }
}

// A save killed midway leaves nothing beside its target when this writer fills the file (it has no name
// until it is complete); a file filled by its name (a plug-in's) is left under a name that carries the
// killed process, and the next save of the target clears it, with what its own writer left, but never the
// temporary file of a save still going on in another process.
TEST(SafeFileWriter, AKilledSaveLeavesNothingTheNextSaveDoesNotClear) {
    TempFolder folder;
    const std::string vzd = folder.Native("plan.vzd"), dxf = folder.Native("plan.dxf");
    WriteTestFile(vzd, "old");
    WriteTestFile(dxf, "old");
    const std::string chunk(65536, 'x');
    const pid_t killedWriting = killed_save::KillDuring(
        [&] {
            SafeFileWriter w;
            if (w.OpenNative(vzd))
                for (int i = 0; i < 64; ++i)
                    w.Write(chunk);
        },
        300000);
    ASSERT_GT(killedWriting, 0);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"plan.dxf", "plan.vzd"}));
    EXPECT_EQ(ReadTestFile(vzd), "old");

    const pid_t killedFilling = killed_save::KillDuring(
        [&] {
            SafeFileWriter w;
            if (!w.OpenNative(dxf, true, SafeFileWriter::Filler::ByName))
                return;
            std::ofstream filler(w.TempPath(), std::ios::binary | std::ios::trunc);
            for (int i = 0; i < 64; ++i)
                filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())).flush();
        },
        300000);
    ASSERT_GT(killedFilling, 0);
    std::vector<std::string> left = folder.Entries();
    ASSERT_EQ(left.size(), 3u);
    const std::string filled = left[0];
    EXPECT_EQ(filled.rfind(".plan.dxf.tmp-" + std::to_string(killedFilling) + "-", 0), 0u) << filled;
    EXPECT_EQ(filled.substr(filled.size() - 4), ".dxf") << filled;
    // What the plug-in's own writer would have left beside the file it filled.
    killed_save::FakeTemporary(folder.Path().string(), filled, killedFilling);
    killed_save::LiveProcess live;
    ASSERT_GT(live.Pid(), 0);
    const std::string kept = killed_save::FakeTemporary(folder.Path().string(), "plan.dxf", live.Pid(), ".dxf");
    killed_save::FakeTemporary(folder.Path().string(), "plan.dxf", live.Pid(), "", "1");  // its number given again
    killed_save::FakeTemporary(folder.Path().string(), "plan.dxf", killedWriting);
    ASSERT_TRUE(WriteFileSafely(folder.Engine("plan.dxf"), "new", 3));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{kept, "plan.dxf", "plan.vzd"}));
    EXPECT_EQ(ReadTestFile(dxf), "new");
}

// ---- Names holding '\' ----

// A Linux file name may hold '\': a path is taken as given when it names something (or, to be written,
// when its folder exists), and with '\' as '/' only otherwise.
TEST(NativePath, ABackslashIsASeparatorOnlyWhenTheNameAsGivenCannotBeMeant) {
    TempFolder folder;
    fs::create_directories(folder.Native("x"));
    fs::create_directories(folder.Native("sub/deeper"));
    WriteTestFile(folder.Native("x/y.vzd"), "slash");
    WriteTestFile(folder.Native("c\\d.vzd"), "backslash");
    const std::string base = folder.Native("");
    struct Case {
        const char* name;
        const char* read;   // the path a reader opens
        const char* write;  // the path a writer makes
    } const cases[] = {
        {"c\\d.vzd", "c\\d.vzd", "c\\d.vzd"},
        {"x\\y.vzd", "x/y.vzd", "x\\y.vzd"},
        {"sub\\deeper/z.vzd", "sub/deeper/z.vzd", "sub/deeper/z.vzd"},
        {"x/plain.vzd", "x/plain.vzd", "x/plain.vzd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToNativePath(FromUtf8(base + c.name)), base + c.read);
        EXPECT_EQ(ToNativeWritePath(FromUtf8(base + c.name)), base + c.write);
    }
}

// ---- FindFileOnSearchPath ----

// Sets an environment variable and the current folder for one test, and restores both afterwards.
class SearchPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd = fs::current_path();
        if (const char* p = std::getenv("PATH"))
            savedPath = p;
        for (const char* sub : {"cwd", "prog", "prog/b_tools", "prog/a_data", "prog/c_more", "extra", "bin1",
                                "bin2"})
            fs::create_directories(folder.Path() / sub);
        fs::current_path(folder.Path() / "cwd");
        setenv("PATH", (folder.Native("bin1") + "::" + folder.Native("bin2")).c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(savedCwd);
        if (savedPath)
            setenv("PATH", savedPath->c_str(), 1);
        else
            unsetenv("PATH");
    }

    int Find(std::u16string_view name, std::u16string& out) {
        return FindFileOnSearchPath(name, &out, folder.Engine("extra"), folder.Engine("prog"));
    }
    void Put(const std::string& relative) { WriteTestFile(folder.Native(relative), "x"); }

    TempFolder folder;
    fs::path savedCwd;
    std::optional<std::string> savedPath;
};

TEST_F(SearchPathTest, SearchesTheFoldersInOrder) {
    struct Case {
        const char* file;      // created before the search (the cases build on each other)
        const char* found;     // expected path, relative to the temporary folder
        int result;
    };
    // Each step adds a file that the search finds before the ones of the previous steps.
    const Case cases[] = {
        {"bin2/support.lin", "bin2/support.lin", kFoundOnPath},
        {"bin1/support.lin", "bin1/support.lin", kFoundOnPath},
        {"prog/c_more/support.lin", "prog/c_more/support.lin", kFoundInProgramSubFolder},
        {"prog/b_tools/support.lin", "prog/b_tools/support.lin", kFoundInProgramSubFolder},
        {"extra/support.lin", "extra/support.lin", kFoundInExtraFolder},
        {"prog/support.lin", "prog/support.lin", kFoundInProgramFolder},
        {"cwd/support.lin", "cwd/support.lin", kFoundInCurrentFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(c.file);
        std::u16string out;
        // A Windows path whose folder does not exist here: only its file name counts.
        EXPECT_EQ(Find(u"C:\\Program Files\\Old\\support.lin", out), c.result);
        EXPECT_EQ(out, folder.Engine(c.found));
    }
}

TEST_F(SearchPathTest, NameAsGivenComesFirst) {
    Put("extra/plan.pat");
    Put("cwd/plan.pat");
    std::u16string out;
    const std::u16string given = WithBackslashes(folder.Engine("extra/plan.pat"));
    EXPECT_EQ(Find(given, out), kFoundAsGiven);
    EXPECT_EQ(out, folder.Engine("extra/plan.pat"));  // in the engine's form
    EXPECT_EQ(Find(u"plan.pat", out), kFoundAsGiven);  // relative to the current folder
    EXPECT_EQ(out, u"plan.pat");
}

TEST_F(SearchPathTest, NotFoundEmptiesTheOutput) {
    std::u16string out = u"previous";
    EXPECT_EQ(Find(u"nowhere.dat", out), kFileNotFound);
    EXPECT_TRUE(out.empty());
    out = u"previous";
    EXPECT_EQ(Find(u"", out), kFileNotFound);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Find(u"some/folder/", out), kFileNotFound);  // no file name at all
    EXPECT_EQ(FindFileOnSearchPath(u"nowhere.dat"), kFileNotFound);
}

TEST_F(SearchPathTest, ProgramFolderIsTheRunningExecutables) {
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), FromUtf8(exe.parent_path().string()));
    std::u16string out;
    EXPECT_EQ(FindFileOnSearchPath(FromUtf8(exe.filename().string()), &out), kFoundInProgramFolder);
    EXPECT_EQ(out, FromUtf8(exe.string()));
}

// ---- GetFileTimes ----

TEST(FileTimes, LastWriteTimeAsFiletime) {
    TempFolder folder;
    const std::string file = folder.Native("a.vzd");
    WriteTestFile(file, "x");
    // 2000-01-01 00:00:00.1234567 UTC: 12591158400 seconds after 1601-01-01.
    const timespec times[2] = {{946684800, 0}, {946684800, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    uint64_t lastWrite = 0;
    EXPECT_TRUE(GetFileTimes(FromUtf8(file), &lastWrite));
    EXPECT_EQ(lastWrite, 125911584001234567ull);
    EXPECT_TRUE(GetFileTimes(WithBackslashes(FromUtf8(file))));
}

TEST(FileTimes, FailsForWhatCannotBeOpened) {
    TempFolder folder;
    uint64_t lastWrite = 77;
    EXPECT_FALSE(GetFileTimes(folder.Engine("missing.vzd"), &lastWrite));
    EXPECT_FALSE(GetFileTimes(folder.Engine(""), &lastWrite));  // a folder
    EXPECT_FALSE(GetFileTimes(u"", &lastWrite));
    EXPECT_EQ(lastWrite, 77u);
}

TEST(FileTimes, ConversionFromTheSystemClock) {
    EXPECT_EQ(FileTimeFromUnix(0, 0), kFileTimeUnixEpoch);
    EXPECT_EQ(FileTimeFromUnix(-1, 999'999'900), kFileTimeUnixEpoch - 1);
    EXPECT_EQ(FileTimeFromUnix(-11'644'473'600, 0), 0u);   // 1601-01-01
    EXPECT_EQ(FileTimeFromUnix(-11'644'473'601, 0), 0u);   // before it
    EXPECT_EQ(FileTimeFromUnix(std::numeric_limits<int64_t>::max(), 0), std::numeric_limits<uint64_t>::max());
}

// ---- MakeBackupCopy ----

TEST(BackupCopy, NameReplacesTheExtensionOfTheFileNameOnly) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"plan.vzd", u"plan.bak"},
        {u"plan", u"plan.bak"},
        {u"plan.", u"plan.bak"},
        {u"a.b.c", u"a.b.bak"},
        {u"/home/a.b/plan", u"/home/a.b/plan.bak"},
        {u"/home/a.b/plan.vzd", u"/home/a.b/plan.bak"},
        {u"C:\\My.Drawings\\plan", u"C:\\My.Drawings\\plan.bak"},
        {u"/home/u/.vizenta", u"/home/u/.vizenta.bak"},
    };
    for (const auto& [name, copy] : cases)
        EXPECT_EQ(BackupCopyName(name), copy) << ToUtf8(name);
}

TEST(BackupCopy, CopiesAndReplacesAnOlderCopy) {
    TempFolder folder;
    fs::create_directory(folder.Path() / "a.b");
    std::string contents(200'000, '\0');
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 7);
    WriteTestFile(folder.Native("a.b/plan.vzd"), contents);
    WriteTestFile(folder.Native("a.b/plan.bak"), "older copy");
    WriteTestFile(folder.Native("a.b/notes"), "n");

    EXPECT_TRUE(MakeBackupCopy(folder.Engine("a.b/plan.vzd")));
    EXPECT_EQ(ReadTestFile(folder.Native("a.b/plan.bak")), contents);
    EXPECT_TRUE(MakeBackupCopy(WithBackslashes(folder.Engine("a.b/notes"))));
    EXPECT_EQ(ReadTestFile(folder.Native("a.b/notes.bak")), "n");
    EXPECT_EQ(ReadTestFile(folder.Native("a.b/plan.vzd")), contents);
    EXPECT_FALSE(fs::exists(folder.Path() / "a.bak"));
}

TEST(BackupCopy, NothingToCopyOrNowhereToCopyTo) {
    TempFolder folder;
    EXPECT_FALSE(MakeBackupCopy(folder.Engine("missing.vzd")));
    EXPECT_FALSE(fs::exists(folder.Path() / "missing.bak"));
    fs::create_directory(folder.Path() / "dir.vzd");
    EXPECT_FALSE(MakeBackupCopy(folder.Engine("dir.vzd")));
    EXPECT_FALSE(MakeBackupCopy(u""));
    // A folder in the copy's place: the copy fails and leaves no temporary file.
    WriteTestFile(folder.Native("plan.vzd"), "p");
    fs::create_directory(folder.Path() / "plan.bak");
    WriteTestFile(folder.Native("plan.bak/inside"), "i");
    EXPECT_FALSE(MakeBackupCopy(folder.Engine("plan.vzd")));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"dir.vzd", "plan.bak", "plan.vzd"}));
    EXPECT_EQ(ReadTestFile(folder.Native("plan.bak/inside")), "i");
}

}  // namespace
