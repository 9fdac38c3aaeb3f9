#pragma once

#include <string>
#include <string_view>

// Settings profiles: the engine's settings (those of its settings file) saved under a name of the user's
// choice and loaded back, so that one user can keep several set-ups and switch between them.
//
// A profile file is the settings file's text between a first line naming the format and a last line
// marking its end, so that a file of another kind or one cut short is refused as a whole: a profile is
// either applied completely or not at all. Profiles are written through a temporary file renamed over the
// target, so that a failed save leaves the old profile intact.

// First line of a profile file.
inline constexpr std::u16string_view kProfileSignature = u"VIZENTA-PROFILE-1";
// Key of the last line.
inline constexpr std::u16string_view kProfileEndKey = u"PROFILE_END";
// Profiles hold a few kilobytes; anything much larger is not one.
inline constexpr size_t kMaxProfileBytes = 256u * 1024;

// The profile text of the settings now in force.
std::string FormatSettingsProfile();
// Writes the settings now in force to `path`. False (the file as it was) when it cannot be written.
bool SaveSettingsProfile(std::u16string_view path);
// Reads the profile at `path` and makes its settings those in force. False, with every setting unchanged,
// when the file is missing, unreadable, too large, not a profile or cut short.
bool LoadSettingsProfile(std::u16string_view path);
