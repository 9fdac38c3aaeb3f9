/*
 * Keeps one engine-wide error code; each set replaces the last.
 */
#include "service/engine_error_code.h"

namespace {

uint32_t g_engineErrorCode = kVzErrNone;

}  // namespace

void SetErrorCode(uint32_t code) { g_engineErrorCode = code; }

uint32_t ErrorCode() { return g_engineErrorCode; }
