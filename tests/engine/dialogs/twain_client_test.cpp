// The TWAIN client against a scripted data source manager: acquiring, page transfers, close requests and a
// missing manager library.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/twain_client.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"

namespace {

// A data source manager with one source, scripted by the test; it records every triplet it is called with.
struct FakeManager {
    // One record is appended for a call that passes the identity check in FakeEntry, in call
    // order, so both the number of calls and their presence can be checked.
    struct CallRecord {
        uint32_t dg;
        uint16_t dat;
        uint16_t msg;
    };
    std::vector<CallRecord> calls;
    uint16_t userSelect = TWRC_SUCCESS;
    uint16_t openDs = TWRC_SUCCESS;
    uint16_t enableDs = TWRC_SUCCESS;
    // With a value of 1 the first MSG_CLOSEDS returns TWRC_FAILURE and counts this down to 0; the
    // next one succeeds. That is how a source is left open after it was disabled.
    int closeDsFailures = 0;          // MSG_CLOSEDS fails this many times first
    uint16_t eventResult = TWRC_DSEVENT;
    uint16_t eventMessage = 0;        // TWMessage the next MSG_PROCESSEVENT reports (then 0)
    int pages = 0;                    // pages waiting when the source reports a transfer ready
    std::vector<uint16_t> transferResults;  // per page; TWRC_XFERDONE when not given
    // Number of transfers ended so far, and so also the index of the current page. MSG_GET reads
    // it and MSG_ENDXFER advances it, so asking twice without ending gives the same page.
    int transferred = 0;
    // Kept for comparing addresses; the fake does not read what it points to, so a null or a plain
    // int will do as the message.
    const void* lastEvent = nullptr;

    // The data group is left out of the match, and the answer covers all calls since the vector
    // was last emptied.
    bool Has(uint16_t dat, uint16_t msg) const {
        for (const CallRecord& c : calls)
            if (c.dat == dat && c.msg == msg)
                return true;
        return false;
    }
};
// The entry point has no parameter for test data, so the script and the records have to be global.
// SetUp assigns a new one so that nothing carries over between tests.
FakeManager g_fake;
// Distinct addresses that stand for the images the source hands over.
char g_images[8];

// The answer depends on msg alone; dat and dg are just recorded. Messages without a branch of
// their own, such as MSG_DISABLEDS and MSG_CLOSEDSM, succeed through the default. MSG_GET is taken
// as an image transfer whatever dat says, so a client asking for other data with MSG_GET would
// need a branch here.
uint16_t FakeEntry(TW_IDENTITY* origin, TW_IDENTITY* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data) {
    (void)dest;
    // Calls that do not carry the application's identity fail before they are recorded. 703 is the
    // minor version that the identity test below expects, so the two must be changed together.
    if (!origin || origin->Version.MinorNum != 703)
        return TWRC_FAILURE;
    g_fake.calls.push_back({dg, dat, msg});
    switch (msg) {
    case MSG_USERSELECT:
        // The chosen source is written into the caller's identity on success alone; the three page
        // test finds the 42 again in TwainState().sourceIdentity.
        if (g_fake.userSelect == TWRC_SUCCESS)
            static_cast<TW_IDENTITY*>(data)->Id = 42;
        return g_fake.userSelect;
    case MSG_OPENDS:
        return g_fake.openDs;
    case MSG_ENABLEDS:
        return g_fake.enableDs;
    case MSG_CLOSEDS:
        if (g_fake.closeDsFailures > 0) {
            --g_fake.closeDsFailures;
            return TWRC_FAILURE;
        }
        return TWRC_SUCCESS;
    case MSG_PROCESSEVENT: {
        auto* event = static_cast<TW_EVENT*>(data);
        g_fake.lastEvent = event->pEvent;
        event->TWMessage = g_fake.eventMessage;
        // The message is reported once. Left set, it would start the transfer or the closing again
        // at the next event.
        g_fake.eventMessage = 0;
        return g_fake.eventResult;
    }
    case MSG_GET: {
        const size_t page = static_cast<size_t>(g_fake.transferred);
        // Pages past the end of transferResults succeed. With {TWRC_FAILURE, TWRC_XFERDONE}, page
        // 0 gives a null image and page 1 gives the address of g_images[1].
        const uint16_t rc = page < g_fake.transferResults.size() ? g_fake.transferResults[page] : TWRC_XFERDONE;
        *static_cast<void**>(data) = rc == TWRC_XFERDONE ? &g_images[page % 8] : nullptr;
        return rc;
    }
    case MSG_ENDXFER:
        ++g_fake.transferred;
        // The count left after this page: with 3 pages it goes 2, 1, 0. A test must set pages to
        // at least the number of transfers it causes, as a negative difference would wrap to a
        // large unsigned count.
        static_cast<TW_PENDINGXFERS*>(data)->Count = static_cast<uint16_t>(g_fake.pages - g_fake.transferred);
        return TWRC_SUCCESS;
    default:
        return TWRC_SUCCESS;
    }
}

// The wParam of the WM_TWAIN_IMAGE messages in order of arrival; a 0 is a page whose transfer
// failed.
std::vector<uintptr_t> g_received;

// Stands at the receiving end of the client: returning 0 marks the image message as handled, and
// everything else gets the default treatment.
intptr_t TargetProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_TWAIN_IMAGE) {
        g_received.push_back(wParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives a test a real target window and a client state with nothing open. The client state, the
// fake and the received images are globals, so SetUp has to clear all three.
class TwainClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        SetDefaultTexts();  // the messages go through the language table
        TwainState().Reset();
        g_fake = FakeManager{};
        g_received.clear();
        // The window class stays registered for the life of the process while SetUp runs once per
        // test, so a second registration is avoided.
        if (!IsWindowClassRegistered(u"TwainTarget"))
            ASSERT_TRUE(RegisterWindowClass(VzWindowClass{u"TwainTarget", TargetProc}));
        target_ = CreateVzWindow(u"TwainTarget", u"Images", WS_POPUP, 0, 0, 200, 100, nullptr, 0, nullptr);
        ASSERT_NE(target_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(target_);
        TwainState().Reset();
    }
    // Puts the fake in place of a loaded library. It comes after a Reset of the state, as in the
    // loop over the close cases; tests that leave it out go through the loading of the library.
    static void UseFake() { TwainState().testEntry = &FakeEntry; }
    // The library pointer is not part of this, because a library can stay loaded while no manager
    // is open.
    static bool AllClosed() {
        const VzTwainState& s = TwainState();
        return !s.managerOpen && !s.sourceOpen && !s.sourceEnabled;
    }
    HWND target_ = nullptr;
};

TEST_F(TwainClientTest, IdentityKeepsTheStandardLayoutAndValues) {
    const TW_IDENTITY id = TwainApplicationIdentity();
    // The offsets show the packing: 4 bytes of Id, then 42 of Version (four 16-bit numbers and 34
    // characters) give 46. Two 16-bit protocol numbers put the 32-bit groups at 50, and
    // Manufacturer at 54; natural alignment would move them to 52 and 56.
    EXPECT_EQ(offsetof(TW_IDENTITY, Version), 4u);
    EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMajor), 46u);
    EXPECT_EQ(offsetof(TW_IDENTITY, Manufacturer), 54u);
    EXPECT_EQ(id.Version.MajorNum, 1);
    EXPECT_EQ(id.Version.MinorNum, 703);
    EXPECT_EQ(id.Version.Language, 13);
    const uint32_t groups = id.SupportedGroups;  // a packed member: read by value
    EXPECT_EQ(groups, 3u);
    EXPECT_STREQ(id.Version.Info, "TWAIN_32 Twacker 1.7.0.3 01/18/99");
    EXPECT_STREQ(id.ProductName, "TWACKER_32");
}

TEST_F(TwainClientTest, MissingManagerLibraryShowsTheMessageAndOpensNothing) {
    // An empty folder and a name the system does not know: the manager cannot be loaded.
    if (LoadLibraryByName(u"libtwaindsm.so"))
        GTEST_SKIP() << "a TWAIN manager is installed on this machine";
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("vz_twain_" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    TwainState().libraryFolder = empty.u16string();
    std::u16string text;
    uint32_t type = 0;
    // The answer is queued before the acquire, because the message box is modal and has to be
    // answered while TwainAcquire is still running.
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& modal) {
        text = modal.text;
        type = modal.type;
        return IDOK;
    });
    TwainAcquire(target_);
    EXPECT_EQ(text, u"The file libtwaindsm.so is not found");
    // The mask 0xF0 picks the icon bits out of the message box type, leaving the button bits out
    // of the comparison.
    EXPECT_EQ(type & 0xF0u, MB_ICONERROR);
    EXPECT_TRUE(AllClosed());
    EXPECT_EQ(TwainState().library, nullptr);
    EXPECT_FALSE(TwainProcessEvent(nullptr, target_));
    std::filesystem::remove_all(empty);
}

TEST_F(TwainClientTest, ALibraryThatIsNoManager) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz_twain_nomanager_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    TwainState().libraryFolder = folder.u16string();
    const std::filesystem::path manager = folder / "libtwaindsm.so";

    // A text file under the manager's name: it cannot be loaded, which is reported like a missing file.
    { std::ofstream(manager) << "not a library\n"; }
    // Skipped where the system can load a manager by this name, since the expected message would
    // then not appear.
    if (!LoadLibraryByName(u"libtwaindsm.so")) {
        std::u16string text;
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& modal) {
            text = modal.text;
            return IDOK;
        });
        TwainAcquire(target_);
        EXPECT_EQ(text, u"The file libtwaindsm.so is not found");
        EXPECT_TRUE(AllClosed());
    }

    // A real library without DSM_Entry: silent, nothing opens, and it stays loaded for the next attempt.
    const std::filesystem::path other = "/lib/x86_64-linux-gnu/libz.so.1";
    if (std::filesystem::exists(other)) {
        // The text file has to go first: create_symlink throws when the path already exists.
        std::filesystem::remove(manager);
        std::filesystem::create_symlink(other, manager);
        TwainAcquire(target_);
        EXPECT_TRUE(AllClosed());
        void* loaded = TwainState().library;
        EXPECT_NE(loaded, nullptr);
        EXPECT_EQ(TwainState().entry, nullptr);
        // No message box is scripted for either attempt. The same pointer after the second one
        // shows that the loaded library was used again.
        TwainAcquire(target_);
        EXPECT_EQ(TwainState().library, loaded);
        EXPECT_TRUE(AllClosed());
        // Acquiring leaves the library loaded, so the test releases it itself.
        FreeLibrary(loaded);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(TwainClientTest, ThreePagesArriveAndTheSourceClosesAfterTheLast) {
    UseFake();
    TwainAcquire(target_);
    ASSERT_TRUE(TwainState().sourceEnabled);
    const uint32_t sourceId = TwainState().sourceIdentity.Id;
    EXPECT_EQ(sourceId, 42u);
    g_fake.pages = 3;
    g_fake.eventMessage = MSG_XFERREADY;
    int message = 0;
    // One event carries the whole session: the ready message starts a get and an end for pages 0,
    // 1 and 2, and the count of 0 after the third closes source and manager before the call
    // returns.
    EXPECT_TRUE(TwainProcessEvent(&message, target_));
    EXPECT_EQ(g_fake.lastEvent, &message);
    ASSERT_EQ(g_received.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(g_received[i], reinterpret_cast<uintptr_t>(&g_images[i]));
    EXPECT_TRUE(AllClosed());
    EXPECT_TRUE(g_fake.Has(DAT_USERINTERFACE, MSG_DISABLEDS));
    EXPECT_TRUE(g_fake.Has(DAT_PARENT, MSG_CLOSEDSM));
    // Nothing is open any more: messages are not the source's.
    EXPECT_FALSE(TwainProcessEvent(&message, target_));
}

TEST_F(TwainClientTest, AFailedTransferIsEndedAndGivesNoImage) {
    UseFake();
    TwainAcquire(target_);
    g_fake.pages = 2;
    g_fake.transferResults = {TWRC_FAILURE, TWRC_XFERDONE};
    g_fake.eventMessage = MSG_XFERREADY;
    TwainProcessEvent(nullptr, target_);
    // A failed page still sends its message, with a 0 for the image, so the target hears of both
    // pages.
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0], 0u);
    EXPECT_EQ(g_received[1], reinterpret_cast<uintptr_t>(&g_images[1]));
    // The failed transfer must be ended as well; without that the pending count would not drop and
    // the second page would not be reached.
    EXPECT_EQ(g_fake.transferred, 2);
    EXPECT_TRUE(AllClosed());
}

TEST_F(TwainClientTest, CloseRequestsAndFailedStepsCloseSourceAndManager) {
    struct Case {
        const char* name;
        uint16_t userSelect, openDs, enableDs;
        uint16_t closeMessage;  // 0: none sent
        bool openAfterAcquire;
    };
    const Case cases[] = {
        {"cancelled selection", TWRC_CANCEL, TWRC_SUCCESS, TWRC_SUCCESS, 0, false},
        {"source does not open", TWRC_SUCCESS, TWRC_FAILURE, TWRC_SUCCESS, 0, false},
        {"source does not enable", TWRC_SUCCESS, TWRC_SUCCESS, TWRC_FAILURE, 0, false},
        {"close request", TWRC_SUCCESS, TWRC_SUCCESS, TWRC_SUCCESS, MSG_CLOSEDSREQ, true},
        {"close ok", TWRC_SUCCESS, TWRC_SUCCESS, TWRC_SUCCESS, MSG_CLOSEDSOK, true},
    };
    for (const Case& c : cases) {
        // The state is reset before the fake is installed. The received images are not cleared
        // here, as none may arrive in any of the cases.
        TwainState().Reset();
        g_fake = FakeManager{};
        UseFake();
        g_fake.userSelect = c.userSelect;
        g_fake.openDs = c.openDs;
        g_fake.enableDs = c.enableDs;
        TwainAcquire(target_);
        EXPECT_EQ(TwainState().sourceOpen, c.openAfterAcquire) << c.name;
        if (c.closeMessage) {
            g_fake.eventMessage = c.closeMessage;
            EXPECT_TRUE(TwainProcessEvent(nullptr, target_)) << c.name;
        }
        EXPECT_TRUE(AllClosed()) << c.name;
        // The manager is closed even when the selection was cancelled and no source had been
        // opened.
        EXPECT_TRUE(g_fake.Has(DAT_PARENT, MSG_CLOSEDSM)) << c.name;
        EXPECT_TRUE(g_received.empty()) << c.name;
    }
}

TEST_F(TwainClientTest, AcquireWhileASourceIsOpen) {
    UseFake();
    TwainAcquire(target_);
    ASSERT_TRUE(TwainState().sourceEnabled);
    // Enabled: a second acquire changes nothing and asks the manager nothing.
    const size_t callsBefore = g_fake.calls.size();
    TwainAcquire(target_);
    // Comparing the number of recorded calls also catches requests that would leave the state
    // flags as they were.
    EXPECT_EQ(g_fake.calls.size(), callsBefore);
    EXPECT_TRUE(TwainState().sourceEnabled);

    // Disabled but left open (its close failed once): the next acquire closes it and the manager.
    g_fake.closeDsFailures = 1;
    g_fake.eventMessage = MSG_CLOSEDSREQ;
    // Disabling succeeds and closing fails once, which leaves sourceOpen set and sourceEnabled
    // clear, the state the next acquire must deal with.
    TwainProcessEvent(nullptr, target_);
    ASSERT_TRUE(TwainState().sourceOpen);
    ASSERT_FALSE(TwainState().sourceEnabled);
    // Emptied so that the two checks below see the second acquire alone; the first one did ask for
    // a source.
    g_fake.calls.clear();
    TwainAcquire(target_);
    EXPECT_TRUE(AllClosed());
    EXPECT_FALSE(g_fake.Has(DAT_IDENTITY, MSG_USERSELECT));
    EXPECT_TRUE(g_fake.Has(DAT_IDENTITY, MSG_CLOSEDS));
}

}  // namespace
