// The test responder: scripted answers for modal windows, and the rule that no modal window waits for a
// user who cannot come.

#include <QGuiApplication>

#include <cstdio>
#include <deque>
#include <string>
#include <utility>

#include "foundation/utf_convert.h"
#include "platform/modal_script.h"
#include "platform/test_responder.h"

namespace {

// The process-wide state behind the static methods; scripts are used strictly from the front, each
// tagged with the kind of window it expects.
struct ResponderState {
    bool installed = false;
    std::function<void(const std::string&)> onFailure;
    std::deque<std::pair<VzModalKind, VzModalScript>> scripts;
};
ResponderState responder;

// Under the offscreen platform (tests, servers) nobody sees a window, so nobody can answer one.
bool NobodyCanAnswer() {
    // The platform name is asked for only when an application exists; without one the answer is
    // false.
    const QString platform = QGuiApplication::instance() ? QGuiApplication::platformName() : QString();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

const char* ModalKindName(VzModalKind kind) {
    switch (kind) {
        case VzModalKind::Dialog: return "dialog";
        case VzModalKind::MessageBox: return "message box";
        case VzModalKind::FileDialog: return "file dialog";
        case VzModalKind::FolderDialog: return "folder dialog";
        case VzModalKind::ColorChooser: return "colour chooser";
        case VzModalKind::PopupMenu: return "popup menu";
        case VzModalKind::PointWait: return "wait for a point";
        case VzModalKind::PrinterSetup: return "printer setup";
        case VzModalKind::CommandLoop: return "running command";
    }
    // Reached only by a value outside the enumeration.
    return "modal window";
}

// Builds the wording for failure reports from whichever fields are filled: a message box with
// caption "Save", text "Replace?" and type 4 reads: message box "Save": "Replace?" (type 4).
std::string DescribeModal(const VzModal& modal) {
    std::string text = ModalKindName(modal.kind);
    if (modal.kind == VzModalKind::Dialog)
        text += " (template " + std::to_string(modal.templateId) + ")";
    if (!modal.caption.empty())
        text += " \"" + ToUtf8(modal.caption) + "\"";
    if (!modal.text.empty())
        text += ": \"" + ToUtf8(modal.text) + "\"";
    if (modal.kind == VzModalKind::MessageBox)
        text += " (type " + std::to_string(modal.type) + ")";
    if (modal.kind == VzModalKind::PopupMenu && modal.menu)
        text += " of " + std::to_string(modal.menu->size()) + " items";
    return text;
}

// Installing again replaces the procedure and drops scripts left in the queue, so each
// installation starts empty.
void VzTestResponder::Install(std::function<void(const std::string& failure)> onFailure) {
    responder.installed = true;
    responder.onFailure = std::move(onFailure);
    responder.scripts.clear();
}

void VzTestResponder::Uninstall() {
    // Assigning a fresh state also releases the procedure and the scripts with whatever they
    // captured.
    responder = ResponderState();
}

bool VzTestResponder::Installed() {
    return responder.installed;
}

void VzTestResponder::Expect(VzModalKind kind, VzModalScript script) {
    responder.scripts.emplace_back(kind, std::move(script));
}

size_t VzTestResponder::Pending() {
    return responder.scripts.size();
}

size_t VzTestResponder::Clear() {
    const size_t count = responder.scripts.size();
    responder.scripts.clear();
    return count;
}

// An installed responder without a procedure falls back to the error output as well.
void VzTestResponder::ReportFailure(const std::string& failure) {
    if (responder.installed && responder.onFailure) {
        responder.onFailure(failure);
        return;
    }
    std::fputs(("Vizenta: " + failure + "\n").c_str(), stderr);
}

// Decides in order: with the responder installed, the front script or a cancel; without it, a
// cancel where nobody can answer; otherwise the decision keeps its default plan.
VzModalDecision DecideModal(const VzModal& modal) {
    VzModalDecision decision;
    if (responder.installed) {
        if (responder.scripts.empty()) {
            VzTestResponder::ReportFailure("no script for the " + DescribeModal(modal) + "; answered as cancelled");
            decision.plan = VzModalPlan::Cancel;
            return decision;
        }
        // The script that does not match stays at the front, so it is still waiting when the next
        // modal window opens.
        if (responder.scripts.front().first != modal.kind) {
            VzTestResponder::ReportFailure(std::string("the next script is for a ") +
                                           ModalKindName(responder.scripts.front().first) + ", but the " +
                                           DescribeModal(modal) + " opened; answered as cancelled");
            decision.plan = VzModalPlan::Cancel;
            return decision;
        }
        decision.plan = VzModalPlan::Script;
        // The script is moved out before its entry is removed, so it can queue or clear scripts
        // while it runs without destroying itself.
        decision.script = std::move(responder.scripts.front().second);
        responder.scripts.pop_front();
        return decision;
    }
    if (NobodyCanAnswer()) {
        VzTestResponder::ReportFailure("the " + DescribeModal(modal) +
                                       " cannot wait for a user under the offscreen platform; answered as cancelled");
        decision.plan = VzModalPlan::Cancel;
    }
    return decision;
}

// An empty result means that neither a script nor a cancel applies and the caller has to let the
// user answer. A value of 0 is an answer, so callers must test for presence and not for zero.
std::optional<intptr_t> AnswerWithoutUser(VzModal& modal) {
    VzModalDecision decision = DecideModal(modal);
    if (decision.plan == VzModalPlan::Cancel)
        return 0;
    if (decision.plan == VzModalPlan::Script)
        return decision.script(modal);
    return std::nullopt;
}
