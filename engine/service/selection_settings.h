#pragma once

#include <string>

#include "database/selection_settings.h"

class VzCfgFile;

// Reads the 18 SEL_* keys from a loaded settings file; a missing key keeps the current value. Numbers are
// not held to the ranges of the global properties; only the pick-box and grip sizes must lie in 0..1000
// (a value outside is ignored like a missing key).
void SelectionSettingsRead(VzSelSettings& settings, const VzCfgFile& file);
// Appends the 18 lines "SEL_...=%d\n" in their fixed order; flags as 0 or 1.
void SelectionSettingsWrite(const VzSelSettings& settings, std::string& out);
