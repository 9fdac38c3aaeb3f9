/*
 * Holds the shared paint settings record, which callers change by reference.
 */
#include "service/paint_settings.h"

namespace {

VzPaintSettings g_paintSettings;

}  // namespace

VzPaintSettings& EnginePaintSettings() { return g_paintSettings; }
