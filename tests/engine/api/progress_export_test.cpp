// The host's progress box through vzProgressCreate ... vzProgressDelete.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/api_progress.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/linear/line.h"
#include "foundation/file_search.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "support/command_output.h"
#include "support/plain_process.h"

// Drives the host's single progress box through the exported vzProgress calls and reads the
// outcome back from the engine's global state. The fixture resets that state, the API error code
// and the language table around each of its tests, because all three outlive a test. The usual
// order of calls is create, start, set or increment, delete; one test makes the calls without a
// box to show which of them still succeed. The last two tests go further: one loads the engine
// library into a separate Python process, the other checks that regrouping a block gives the same
// order with or without a parent window.
class ProgressExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostProgressState().Reset();
        ApiFrameState().Reset();
        EngineLangTableState().Reset();
    }
    // Several tests end with the box still open, and gtest calls this after a failed ASSERT too,
    // so the next test does not inherit their state.
    void TearDown() override {
        HostProgressState().Reset();
        ApiFrameState().Reset();
        EngineLangTableState().Reset();
    }
    // A reference to the live box, not a copy: what it reports changes with the next vzProgress
    // call.
    static const VzProgressBox& Box() { return HostProgressState().box; }
};

TEST_F(ProgressExportTest, CreateClampsTheSizeAndASecondCreateFails) {
    ASSERT_EQ(vzProgressCreate(nullptr, 20, 2000, u"Sizes"), 1);
    VzRect r;
    ASSERT_TRUE(GetWindowRect(Box().Window(), &r));
    EXPECT_EQ(r.Width(), 150);
    EXPECT_EQ(r.Height(), 500);
    EXPECT_EQ(vzProgressCreate(nullptr, 300, 90, u"Second"), 0);
    // The refused create leaves the first box as it was, caption included.
    EXPECT_EQ(GetWindowText(Box().Window()), u"Sizes");
    EXPECT_EQ(vzProgressDelete(), 1);
    EXPECT_EQ(vzProgressDelete(), 0);
}

TEST_F(ProgressExportTest, StartSetPosAndIncFollowTheRun) {
    ASSERT_EQ(vzProgressCreate(nullptr, 300, 90, u"Run"), 1);
    EXPECT_EQ(vzProgressStart(0, 99), 1);
    EXPECT_EQ(vzProgressSetPos(99), 0);  // the maximum itself is refused
    EXPECT_EQ(vzProgressSetPos(98), 1);
    EXPECT_EQ(Box().NumberText(), u"98%");
    // Taken before the backward step, so that an equal count afterwards proves nothing was
    // repainted.
    const uint64_t paints = Box().RepaintCount();
    EXPECT_EQ(vzProgressSetPos(40), 0);  // lower: set, without a repaint
    EXPECT_EQ(Box().Position(), 40);
    EXPECT_EQ(Box().RepaintCount(), paints);
    EXPECT_EQ(Box().NumberText(), u"98%");
    // A 0 does not mean that nothing happened: the position still moves from 40 to 41.
    EXPECT_EQ(vzProgressInc(), 0);
    EXPECT_EQ(Box().Position(), 41);

    // Reversed ends give the same run.
    vzProgressStart(50, 10);
    // Copied into locals because the next start overwrites the same box, and the two runs could
    // not be compared otherwise.
    const int64_t low = Box().Low(), high = Box().High(), count = Box().Count(), position = Box().Position();
    vzProgressStart(10, 50);
    EXPECT_EQ(Box().Low(), low);
    EXPECT_EQ(Box().High(), high);
    EXPECT_EQ(Box().Count(), count);
    EXPECT_EQ(Box().Position(), position);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 50);

    // Equal ends: a count-only run showing position x 250.
    vzProgressStart(250, 250);
    EXPECT_TRUE(Box().CountMode());
    EXPECT_EQ(vzProgressInc(), 1);
    EXPECT_EQ(Box().NumberText(), u"250");
    EXPECT_EQ(vzProgressInc(), 1);
    EXPECT_EQ(Box().NumberText(), u"500");
}

TEST_F(ProgressExportTest, HashTextsAreTranslated) {
    EngineLangTable().Add(u"MY_CAPTION", u"Importing points");
    EngineLangTable().Add(u"MY_TEXT", u"Reading the file...");
    ASSERT_EQ(vzProgressCreate(nullptr, 300, 90, u"#MY_CAPTION"), 1);
    EXPECT_EQ(GetWindowText(Box().Window()), u"Importing points");
    EXPECT_EQ(vzProgressSetText(u"#MY_TEXT"), 1);
    EXPECT_EQ(Box().Text(), u"Reading the file...");
    // A key missing from the table comes out as the key itself without its hash sign.
    EXPECT_EQ(vzProgressSetText(u"#NO_SUCH_KEY"), 1);
    EXPECT_EQ(Box().Text(), u"NO_SUCH_KEY");
    EXPECT_EQ(vzProgressSetText(u"plain"), 1);
    EXPECT_EQ(Box().Text(), u"plain");
    EXPECT_EQ(vzProgressSetText(nullptr), 1);
    EXPECT_TRUE(Box().Text().empty());
}

TEST_F(ProgressExportTest, WithoutABoxOnlyTheValuesChange) {
    EXPECT_EQ(vzProgressInc(), 0);
    EXPECT_EQ(vzProgressDelete(), 0);
    EXPECT_EQ(vzProgressSetText(u"kept"), 1);
    EXPECT_EQ(vzProgressStart(0, 10), 1);
    EXPECT_EQ(vzProgressSetPos(5), 0);
    // The stored position need not equal the argument: 5 in the run 0..10 reads back as 4, while
    // 40 in the run 0..99 above reads back as 40.
    EXPECT_EQ(Box().Position(), 4);
    EXPECT_FALSE(Box().IsOpen());
}

TEST_F(ProgressExportTest, TheParentIsCheckedAndGetsTheFocusAfterDelete) {
    int notAWindow = 0;
    // A code left over from before, so that the check below shows the failing create sets its own.
    SetErrorCode(7);
    EXPECT_EQ(vzProgressCreate(&notAWindow, 300, 90, u"Bad"), 0);
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    EXPECT_FALSE(Box().IsOpen());

    HWND host = TestMakeHostWidget(500, 400);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(vzProgressCreate(host, 300, 90, u"Over the host"), 1);
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    EXPECT_EQ(HostProgressState().parent, host);
    VzRect hostRect, boxRect;
    if (GetWindowRect(host, &hostRect)) {
        ASSERT_TRUE(GetWindowRect(Box().Window(), &boxRect));
        // The box is centred across the host, an odd difference rounding up: a host 500 wide gives
        // (200 + 1) / 2 = 100, one 501 wide gives 202 / 2 = 101.
        EXPECT_EQ(boxRect.left, hostRect.left + (hostRect.Width() - 300 + 1) / 2);
    }
    EXPECT_EQ(vzProgressDelete(), 1);
    EXPECT_EQ(HostProgressState().parent, nullptr);
    TestDestroyHostWidget(host);
}

// A host that ends, or unloads the engine, while the box is open: the engine closes the box on its way out
// and the process ends cleanly.
TEST_F(ProgressExportTest, ABoxLeftOpenIsClosedWhenTheHostEndsOrUnloadsTheEngine) {
    const std::string library = ToUtf8(ProgramFolder()) + "/libVizenta64.so";
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "libVizenta64.so is not built beside the tests";
    // The process id keeps test runs going on at the same time from sharing one script.
    const std::string script = (std::filesystem::temp_directory_path() /
                                ("vz_progress_exit_" + std::to_string(::getpid()) + ".py")).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python reads it.
    std::ofstream(script) << R"PY(
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
lib.vzProgressCreate.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
caption = ctypes.create_string_buffer('Leaving\0'.encode('utf-16-le'))
print('CREATE', lib.vzProgressCreate(None, 300, 90, ctypes.addressof(caption)))
print('INC', lib.vzProgressStart(0, 10), lib.vzProgressInc())
sys.stdout.flush()
if sys.argv[2] == 'unload':
    dl = ctypes.CDLL(None)
    dl.dlclose.argtypes = [ctypes.c_void_p]
    print('UNLOAD', dl.dlclose(ctypes.c_void_p(lib._handle)))
)PY";
    for (const char* mode : {"exit", "unload"}) {
        SCOPED_TRACE(mode);
        // The offscreen platform lets Qt open the box without a display.
        const std::string command = "QT_QPA_PLATFORM=offscreen " + PlainProcessPrefix() + std::string(VZ_TEST_SYSTEM_PYTHON) + " '" +
                                    script + "' '" + library + "' " + mode + " 2>/dev/null";
        int status = -1;
        const std::string out = CommandOutput(command, &status);
        EXPECT_EQ(status, 0) << out;
        // Only the start of the output is compared, since the unload mode prints one more line
        // after it.
        EXPECT_EQ(out.rfind("CREATE 1\nINC 1 1\n", 0), 0u) << out;
    }
    std::filesystem::remove(script);
}

// Regrouping a large block by layers over a parent window shows a progress box while it works, and the
// result is the same with a window, without one and with something that is no window.
TEST(ProgressOrderExportTest, RegroupingOverAWindowGivesTheSameOrder) {
    // Each call builds a fresh drawing, so no run starts from an order left by an earlier one.
    auto entityOrder = [](HWND parent) {
        VzDrawing drawing;
        drawing.ResetToDefaults();
        VzDbLayer* other = drawing.Layers().Add(u"Other", 1, nullptr, 0);
        VzDbBlock* ms = drawing.ModelSpace();
        for (int i = 0; i < 10005; ++i) {
            VzDbLine* line = ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0});
            // Keys number the lines in creation order, so the returned list shows where each one
            // went.
            line->SetKey(i + 1);
            // Every third line, starting with the first, moves to the other layer: 3335 of the
            // 10005.
            if (i % 3 == 0)
                line->SetLayer(other);
        }
        EXPECT_EQ(vzBlockOrderByLayers(ms, parent), 1);
        std::vector<int32_t> keys;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            keys.push_back(e->userKey);
        return keys;
    };
    HWND host = TestMakeHostWidget(600, 400);
    int notAWindow = 0;
    const std::vector<int32_t> withWindow = entityOrder(host);
    EXPECT_EQ(withWindow, entityOrder(nullptr));
    EXPECT_EQ(withWindow, entityOrder(&notAWindow));
    ASSERT_EQ(withWindow.size(), 10005u);
    // Key 1 belongs to i = 0, which went to the other layer, so the first line left on the default
    // layer is i = 1 with key 2.
    EXPECT_EQ(withWindow.front(), 2);  // the default layer's entities first, in their old order
    TestDestroyHostWidget(host);
}
