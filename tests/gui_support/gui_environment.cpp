// Linked into every GUI test program: windows and dialogs run under the offscreen platform, every modal
// window is answered by a script or fails its test at once, and a test that leaves scripts unused fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui_support/gui_environment.h"
#include "platform/test_responder.h"

void InstallDefaultTestResponder() {
    VzTestResponder::Install([](const std::string& failure) { ADD_FAILURE() << failure; });
}

namespace {

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        InstallDefaultTestResponder();
    }
    void TearDown() override { VzTestResponder::Uninstall(); }
};

// Fails a test that ends with scripts nobody used (the modal windows they were for never opened), then
// clears them so that the next test starts with an empty queue. It runs before the result printer hears of
// the test's end, so the failure shows with the test.
class UnusedScriptsCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!VzTestResponder::Installed())
            return;
        if (const size_t unused = VzTestResponder::Clear())
            ADD_FAILURE() << unused << " scripted answer(s) left unused: the modal window(s) they were for never opened";
    }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Events of a test's end go to the listeners in the reverse order of their adding: the check, added
    // after the printer, speaks first.
    listeners.Append(new UnusedScriptsCheck);
    return true;
}();

}  // namespace
