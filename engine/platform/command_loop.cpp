// The nested loop of a running view command (see command_loop.h).

#include <QEventLoop>
#include <QTimer>

#include "platform/command_loop.h"
#include "platform/gui_app.h"
#include "platform/modal_script.h"

VzCommandLoop::End VzCommandLoop::Run(HWND window, std::u16string_view name) {
    if (exitRequested_ || loop_ || !EnsureGuiApplication())
        return End::Exited;
    VzModal modal;
    modal.kind = VzModalKind::CommandLoop;
    modal.window = window;
    modal.text = std::u16string(name);
    VzModalDecision decision = DecideModal(modal);
    QEventLoop loop;
    loop_ = &loop;
    if (decision.plan == VzModalPlan::Cancel) {
        // Nobody can drive the command (no display, no script): what is already queued for it (input a
        // host posted before starting it) is delivered, then the loop ends.
        while (!exitRequested_ && loop.processEvents(QEventLoop::AllEvents)) {
        }
        loop_ = nullptr;
        return End::Exited;
    }
    bool quit = true;
    if (decision.plan == VzModalPlan::Script) {
        QTimer::singleShot(0, &loop, [this, &modal, script = std::move(decision.script)] {
            VzModal seen = modal;
            script(seen);
            if (loop_ && !exitRequested_) {
                VzTestResponder::ReportFailure("the script left the command running: " + DescribeModal(modal));
                Exit();
            }
        });
    }
    // The loop ends through Exit, or with the application's loops when they are told to quit.
    if (!exitRequested_)
        loop.exec();
    quit = !exitRequested_;
    loop_ = nullptr;
    return quit ? End::Quit : End::Exited;
}

void VzCommandLoop::Exit() {
    exitRequested_ = true;
    if (loop_)
        loop_->exit(0);
}
