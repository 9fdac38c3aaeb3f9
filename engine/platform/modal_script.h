#pragma once

// How a modal window that opens now is answered: by the user (a real loop), by a test script, or at once
// as cancelled when no user can answer (a test without a script, the offscreen platform). Private to the
// platform layer.

#include <cstdint>
#include <optional>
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
// For the modal windows answered by a value (file, folder and colour dialogs, menus): the script's answer,
// or 0 when nobody can answer; nothing when the user answers through the real window.
std::optional<intptr_t> AnswerWithoutUser(VzModal& modal);
// A description for failure reports: the kind, caption, text and template.
std::string DescribeModal(const VzModal& modal);
