#pragma once

// Helpers of the window and dialog tests: a window class whose procedure records every message, a per-test
// hook to answer messages, and waiting for the event loop.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

struct WinMessage {
    HWND window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// What the recording procedure heard, and an optional answer of the test: the hook returns true when it
// handled the message (its answer in *result).
struct WinRecorder {
    std::vector<WinMessage> heard;
    std::function<bool(HWND, uint32_t, uintptr_t, intptr_t, intptr_t* result)> hook;

    std::vector<WinMessage> Of(HWND window, uint32_t message) const {
        std::vector<WinMessage> out;
        for (const WinMessage& m : heard)
            if (m.window == window && m.message == message)
                out.push_back(m);
        return out;
    }
    size_t Count(HWND window, uint32_t message) const { return Of(window, message).size(); }
    // The messages of one window among a set of interesting ones, in order.
    std::vector<uint32_t> Sequence(HWND window, std::initializer_list<uint32_t> interesting) const {
        std::vector<uint32_t> out;
        for (const WinMessage& m : heard)
            for (uint32_t i : interesting)
                if (m.window == window && m.message == i)
                    out.push_back(m.message);
        return out;
    }
};
inline WinRecorder winRecorder;

inline intptr_t RecordingProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    winRecorder.heard.push_back(WinMessage{window, message, wParam, lParam});
    intptr_t result = 0;
    if (winRecorder.hook && winRecorder.hook(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProc(window, message, wParam, lParam);
}

inline constexpr char16_t kRecordingClass[] = u"VzTestRecorder";
inline constexpr char16_t kRecordingDblClass[] = u"VzTestRecorderDbl";

inline void RegisterRecordingClasses() {
    if (!IsWindowClassRegistered(kRecordingClass)) {
        VzWindowClass cls;
        cls.name = kRecordingClass;
        cls.proc = RecordingProc;
        cls.background = RGB(255, 255, 255);
        ASSERT_TRUE(RegisterWindowClass(cls));
        cls.name = kRecordingDblClass;
        cls.style = CS_DBLCLKS;
        ASSERT_TRUE(RegisterWindowClass(cls));
    }
}

// Runs the event loop until the condition holds or the time is up; whether it holds. The wait ends as soon
// as the condition holds: the long default only keeps a busy machine's delays from failing a test.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the event loop for the time given, and at least once however late the thread gets to it (a busy
// machine may keep it waiting past the whole time).
inline void RunEventsFor(int milliseconds) {
    ProcessPendingEvents();
    WaitUntil([] { return false; }, milliseconds);
}

// A fixture with the recording classes and a clean recorder; windows made with Make are destroyed after
// the test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        RegisterRecordingClasses();
        winRecorder = WinRecorder();
    }
    void TearDown() override {
        // The test's hook may hold references to the test's own variables, gone now: the windows' last
        // messages go to the recorder alone.
        winRecorder.hook = nullptr;
        for (HWND w : made_)
            if (IsWindow(w))
                DestroyWindow(w);
        winRecorder = WinRecorder();
        ProcessPendingEvents();
    }
    HWND Make(uint32_t style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0,
              const char16_t* className = kRecordingClass, void* param = nullptr) {
        HWND made = CreateVzWindow(className, u"test window", style, x, y, w, h, parent, id, param);
        if (made)
            made_.push_back(made);
        return made;
    }
    std::vector<HWND> made_;
};

// Installs a responder whose failures are recorded instead of failing the test, for the length of a scope;
// the test program's own responder comes back afterwards.
class RecordingResponder {
public:
    RecordingResponder() {
        VzTestResponder::Install([this](const std::string& failure) { failures.push_back(failure); });
    }
    ~RecordingResponder() {
        VzTestResponder::Install([](const std::string& failure) { ADD_FAILURE() << failure; });
    }
    std::vector<std::string> failures;
};
