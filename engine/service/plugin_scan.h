#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The tests a library passes before the engine loads it as a plug-in.

// The text a plug-in carries in its ".vizenta_plugin" section: the first 14 characters of the section.
inline constexpr std::string_view kPluginMarker = "VIZENTA_PLUGIN";

// True when the file is a shared library for this machine (64-bit ELF of the engine's own architecture)
// whose ".vizenta_plugin" section begins with the marker. The file is only read, never loaded, so no code
// of a file that is no plug-in runs. False for anything else, damaged files included.
bool HasPluginMarker(std::u16string_view path);

// What a plug-in tells of itself in its ".vizenta_version" section (read from the file, never loaded):
// "key=value" lines of UTF-8 text, "FileVersion=a.b.c.d" (four numbers 0..65535) and "LegalCopyright=...".
// A library without the section, or with a line that does not read, leaves those fields empty.
struct VzPluginVersionInfo {
    bool hasVersion = false;
    uint16_t version[4] = {};
    std::u16string legalNotice;  // at most 63 characters
};
VzPluginVersionInfo ReadPluginVersionInfo(std::u16string_view path);

// Applies the scan's tests (name prefix "Plugin_", marker, VzPlug_CountIfaces) to one library: its
// interface count, 0 when it is no plug-in. `hasOptions` (when given) tells whether it exports
// VzPlug_DlgOptions.
int32_t CheckPluginFile(std::u16string_view path, bool* hasOptions);
// Loads the library, asks VzPlug_GetIType for the interface and releases it: the kind, 0 when it cannot.
int32_t GetPluginIType(std::u16string_view path, int32_t interfaceIndex);
