/*
 * Keeps the one modifier-key record that callers share by reference.
 */
#include "database/key_state.h"

namespace {
VzKeyState g_keyState;
}

VzKeyState& EngineKeyState() { return g_keyState; }
