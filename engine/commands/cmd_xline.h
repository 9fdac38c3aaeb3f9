#pragma once

// The view's construction line command keeps its fixed angle between runs; the view's window property
// reaches it here.

#include <cstdint>

class VzCmdView;

inline constexpr int32_t kXlineCommandId = 203;

// The fixed angle of the view's construction line command (radians); false, with 0, when the view's command
// list holds no such command.
bool XlineCommandAngle(const VzCmdView& view, double& angle);
// Sets that angle, brought into [0, 2pi); false when there is no such command or the angle is not a number.
bool SetXlineCommandAngle(VzCmdView& view, double angle);
