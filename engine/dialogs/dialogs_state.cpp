/*
 * Holds the one dialog state object that EngineDialogsState hands out by reference.
 */
#include "dialogs/dialogs_state.h"

namespace {

VzDialogsState g_dialogsState;

}  // namespace

VzDialogsState& EngineDialogsState() { return g_dialogsState; }
