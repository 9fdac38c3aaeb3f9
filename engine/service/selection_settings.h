#pragma once

#include <string>

#include "database/selection_settings.h"

class VzCfgFile;

// Reads the 18 SEL_* keys from a loaded settings file; a missing key keeps the current value, numbers have
// no range limit.
void SelectionSettingsRead(VzSelSettings& settings, const VzCfgFile& file);
// Appends the 18 lines "SEL_...=%d\n" in their fixed order; flags as 0 or 1.
void SelectionSettingsWrite(const VzSelSettings& settings, std::string& out);
