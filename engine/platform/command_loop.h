#pragma once

// The nested event loop in which a view command runs: every event of the application is delivered while it
// runs (other windows stay live, host procedures may be called), until the command ends it.

#include <string_view>

#include "platform/win_defs.h"

class QEventLoop;

class VzCommandLoop {
public:
    enum class End { Exited, Quit };

    VzCommandLoop() = default;
    VzCommandLoop(const VzCommandLoop&) = delete;
    VzCommandLoop& operator=(const VzCommandLoop&) = delete;

    // Runs the loop until Exit is called (Exited) or the application's loops are told to quit (Quit). An
    // Exit called before Run makes Run return at once. `window` and `name` describe the command to a test
    // script: with the test responder installed the loop takes the next script of kind CommandLoop, which
    // runs inside it and must end the command; a command the script leaves running is reported and the loop
    // ends (the caller cancels the command). Under the offscreen platform without the responder no user can
    // drive the command: the loop delivers the events already queued (input a host posted before the
    // command started), then ends. Without an application it ends at once.
    End Run(HWND window, std::u16string_view name);
    // Ends the running loop (from any handler called inside it); harmless when it is not running.
    void Exit();
    bool Running() const { return loop_ != nullptr; }
    bool ExitRequested() const { return exitRequested_; }

private:
    QEventLoop* loop_ = nullptr;
    bool exitRequested_ = false;
};
