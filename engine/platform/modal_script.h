#pragma once

// How a modal window that opens now is answered: by the user (a real loop), by a test script, or at once
// as cancelled when no user can answer (a test without a script, the offscreen platform). Private to the
// platform layer.

#include <string>

#include "platform/test_responder.h"

enum class VzModalPlan { User, Script, Cancel };

struct VzModalDecision {
    VzModalPlan plan = VzModalPlan::User;
    VzModalScript script;  // for VzModalPlan::Script
};

// Takes the next script when the responder is installed (reporting a missing or mismatched one), or decides
// that nobody can answer.
VzModalDecision DecideModal(const VzModal& modal);
// Puts a script back in front of the queue (its modal window ended before the script could run).
void ReturnScript(VzModalKind kind, VzModalScript script);
// A description for failure reports: the kind, caption, text and template.
std::string DescribeModal(const VzModal& modal);
