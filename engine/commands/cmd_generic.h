#pragma once

// The id-only commands of a view: one switch over their ids (dialogs, toggles, one-shot operations of the
// view). After every id, handled or not, the host hears of it (event 212).

#include <cstdint>

class VzCmdView;

// Runs the id-only command; true only for the settings dialogs 101 to 104 when confirmed and for 105 when
// the find found something.
bool RunGenericCommand(VzCmdView& window, int32_t id, int32_t param);
