/*
 * Holds the one settings record that EngineSelSettings hands out by reference.
 */
#include "database/selection_settings.h"

namespace {

VzSelSettings g_selSettings;

}  // namespace

VzSelSettings& EngineSelSettings() { return g_selSettings; }
