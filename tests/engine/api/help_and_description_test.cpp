// vzHelp (the help folder beside the engine, opened in the desktop's viewer) and vzGetDrwXData (a drawing
// file's description and extra data read without loading the drawing).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/drawing.h"
#include "foundation/utf_convert.h"
#include "platform/desktop_url.h"
#include "service/engine_globals.h"

namespace help_and_description_test {

namespace fs = std::filesystem;

// Points the engine at a temporary folder and replaces the desktop viewer with a recorder, so
// vzHelp can be checked by the addresses it hands over without opening anything.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vz_help_" + std::to_string(::getpid()));
        // Leftovers of an earlier run with the same process id would make the missing-help test
        // find pages.
        fs::remove_all(root_);
        fs::create_directories(root_ / "engine");
        EngineAttachAt(FromUtf8((root_ / "engine").string()));
        // The lambda holds this and reads answer_ at each call, so a test can change the viewer's
        // reply midway. It must not outlive the fixture, which is why TearDown replaces it first.
        SetDesktopViewerForTests([this](const std::u16string& url) {
            opened_.push_back(ToUtf8(url));
            return answer_;
        });
    }
    void TearDown() override {
        SetDesktopViewerForTests({});
        ResetEngineGlobals();
        fs::remove_all(root_);
    }
    // Creates the missing parent folders too, so the first page written also brings the help
    // folder into being.
    void Write(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "<html><body>help</body></html>";
    }
    fs::path Help() const { return root_ / "engine" / "help"; }

    fs::path root_;
    std::vector<std::string> opened_;
    bool answer_ = true;
};

// The first two calls run with no help folder at all; the third runs once the folder exists but
// holds only another page. The viewer must not be reached in any of them.
TEST_F(HelpTest, MissingHelpGivesZero) {
    EXPECT_FALSE(vzHelp(nullptr));
    EXPECT_FALSE(vzHelp(u"default.htm"));
    Write(Help() / "other.htm");
    EXPECT_FALSE(vzHelp(nullptr));  // the folder is there, its start page is not
    EXPECT_TRUE(opened_.empty());
}

struct TopicCase {
    const char16_t* topic;
    const char* opens;  // the end of the address handed to the viewer, or null when refused
};

TEST_F(HelpTest, TopicsOpenOnlyFilesInsideTheHelpFolder) {
    Write(Help() / "default.htm");
    Write(Help() / "drawing" / "layers.htm");
    // This page really exists one level above the help folder, so "../secret.htm" and the link are
    // refused for where they lead and not because the target is missing.
    Write(root_ / "engine" / "secret.htm");
    fs::create_symlink(root_ / "engine" / "secret.htm", Help() / "link.htm");
    const std::vector<TopicCase> cases = {
        {nullptr, "/help/default.htm"},
        {u"", "/help/default.htm"},
        {u"drawing/layers.htm", "/help/drawing/layers.htm"},
        {u"drawing\\layers.htm#colours", "/help/drawing/layers.htm#colours"},
        {u"./drawing//layers.htm", "/help/drawing/layers.htm"},
        {u"../x", nullptr},
        {u"../secret.htm", nullptr},
        {u"drawing/../default.htm", nullptr},
        {u"/etc/hostname", nullptr},
        {u"\\default.htm", nullptr},
        {u"C:\\help\\default.htm", nullptr},
        {u"file:default.htm", nullptr},
        {u"missing.htm", nullptr},
        {u"drawing", nullptr},   // a folder is no page
        {u"link.htm", nullptr},  // leads outside the folder
    };
    for (const TopicCase& c : cases) {
        SCOPED_TRACE(c.topic ? ToUtf8(c.topic) : "(null)");
        // Emptied for each case, so the size check below counts only the addresses from this call.
        opened_.clear();
        // The result is reduced to yes or no and compared with whether the case expects an
        // address.
        EXPECT_EQ(vzHelp(c.topic) != 0, c.opens != nullptr);
        if (!c.opens) {
            EXPECT_TRUE(opened_.empty());
            continue;
        }
        // Must stop the test on failure, since the lines below read element 0.
        ASSERT_EQ(opened_.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(opened_[0].rfind("file:///", 0), 0u) << opened_[0];
        const std::string end = c.opens;
        // Compares only the tail, because the temporary folder's path varies. For the 17
        // characters of "/help/default.htm" and an address of 60, the tail starts at 43. The min
        // keeps the subtraction from wrapping round when the address is shorter than the expected
        // end.
        EXPECT_EQ(opened_[0].substr(opened_[0].size() - std::min(end.size(), opened_[0].size())), end);
    }
    // The desktop's refusal is the result.
    answer_ = false;
    // The start page exists here and opened in the first case, so only the viewer's answer can
    // turn the result to zero.
    EXPECT_FALSE(vzHelp(nullptr));
    const std::u16string longTopic(5000, u'a');
    EXPECT_FALSE(vzHelp(longTopic.c_str()));
}

// Saves real drawings to a temporary folder, reads them with vzGetDrwXData and looks at the
// outcome through property calls on a null object. That outcome outlives the call, so the API
// state is reset both before and after each test.
class DescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApiFrameState().Reset();
        root_ = fs::temp_directory_path() / ("vz_descr_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        ApiFrameState().Reset();
        fs::remove_all(root_);
    }
    std::u16string Path(const char* name) const { return FromUtf8((root_ / name).string()); }
    // A drawing saved with a description and `size` bytes of extra data 0, 1, 2, ...
    std::u16string Saved(const char* name, std::u16string_view description, int size) {
        VzDrawing d;
        d.ResetToDefaults();
        d.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{10, 10});
        d.SetDescription(description);
        if (size > 0) {
            // The size is set before the bytes are written through XData(). EXPECT is used because
            // a fatal ASSERT cannot stand in a function that returns a value.
            EXPECT_TRUE(d.SetXDataSize(size));
            for (int i = 0; i < size; ++i)
                d.XData()[i] = uint8_t(i);
        }
        const std::u16string path = Path(name);
        EXPECT_TRUE(d.SaveFile(path, nullptr, 0, nullptr, nullptr));
        return path;
    }
    // A null object makes the property calls answer from the last vzGetDrwXData. The text is
    // copied into a string here, so later calls cannot change it.
    static std::u16string Description() { return vzPropGetStr(nullptr, vzapi::VZ_PROP_DRW_DESCR); }
    static int Size() { return vzPropGetInt(nullptr, vzapi::VZ_PROP_DRW_XDATASIZE); }
    static const uint8_t* Bytes() {
        return static_cast<const uint8_t*>(vzPropGetHandle(nullptr, vzapi::VZ_PROP_DRW_XDATA));
    }

    fs::path root_;
};

TEST_F(DescriptionTest, DescriptionAndExtraDataOfAFile) {
    // With 300 bytes the pattern passes 255 and starts again: byte 256 holds 0 and byte 299 holds
    // 43.
    const std::u16string path = Saved("plan.vzd", u"Ground floor, north wing", 300);
    ASSERT_TRUE(vzGetDrwXData(path.c_str()));
    EXPECT_EQ(Description(), u"Ground floor, north wing");
    // Fatal, as the loop below reads 300 bytes through a bare pointer.
    ASSERT_EQ(Size(), 300);
    const uint8_t* bytes = Bytes();
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(bytes[i], uint8_t(i)) << i;

    // Read straight after a full file, so any text or bytes left over from that one would show.
    const std::u16string bare = Saved("bare.vzd", u"", 0);
    ASSERT_TRUE(vzGetDrwXData(bare.c_str()));
    EXPECT_EQ(Description(), u"");
    EXPECT_EQ(Size(), 0);
    EXPECT_EQ(Bytes(), nullptr);

    // An empty name frees the cache.
    ASSERT_TRUE(vzGetDrwXData(path.c_str()));
    // The cache was filled again just before, so the empty values below come from this call.
    // Unlike a file that cannot be read, an empty name reports success.
    EXPECT_TRUE(vzGetDrwXData(u""));
    EXPECT_EQ(Size(), 0);
    EXPECT_EQ(Description(), u"");
}

// Each damaged file is read just after a good one, which shows that a failed read clears the cache
// instead of leaving the good file's 64 bytes and text in place.
TEST_F(DescriptionTest, DamagedFilesGiveZeroAndAnEmptyCache) {
    const std::u16string good = Saved("good.vzd", u"Kept text", 64);
    std::ifstream in(ToUtf8(good), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that writing to index 1 is valid and that the 12-byte prefix really is a
    // shortened file.
    ASSERT_GT(whole.size(), 100u);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped[1] = 'X';  // the magic
    const std::vector<Damage> damaged = {
        {"empty.vzd", ""},
        {"magic.vzd", flipped},
        {"cut_in_header.vzd", whole.substr(0, 12)},
        {"noise.vzd", std::string(4096, '\xA7')},
    };
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(vzGetDrwXData(good.c_str()));  // the cache is full before each
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the next line reads them. Binary mode keeps them unchanged.
        std::ofstream(root_ / d.name, std::ios::binary) << d.bytes;
        EXPECT_FALSE(vzGetDrwXData(Path(d.name).c_str()));
        EXPECT_EQ(Size(), 0);
        EXPECT_EQ(Bytes(), nullptr);
        EXPECT_EQ(Description(), u"");
    }
    // A path with nothing behind it and a path naming a folder both give zero, like damaged
    // content.
    EXPECT_FALSE(vzGetDrwXData(Path("missing.vzd").c_str()));
    EXPECT_FALSE(vzGetDrwXData(FromUtf8(root_.string()).c_str()));  // a folder
}

}  // namespace help_and_description_test
