#pragma once

// The Plugins dialog: one row per interface of every plug-in library found at start-up, whose check box
// switches the interface on or off, the details of the selected one and its library's own options dialog.
// The enabled flags change at once (there is no Cancel); the file-type lists of the file dialogs are
// rebuilt when the dialog closes.

#include <cstdint>
#include <string>

struct VzDialogView;
class VzPluginRecord;

inline constexpr int kPluginsDialogId = 2044;

// Control ids.
inline constexpr int kPluginsList = 102;
inline constexpr int kPluginsDetailsGroup = 110;
inline constexpr int kPluginsFileName = 112;
inline constexpr int kPluginsVersion = 114;
inline constexpr int kPluginsTime = 116;
inline constexpr int kPluginsDescription = 118;
inline constexpr int kPluginsAuthor = 120;
inline constexpr int kPluginsCopyright = 122;
inline constexpr int kPluginsEnableButton = 131;
inline constexpr int kPluginsOptionsButton = 132;

// Column widths used when the settings hold 0.
inline constexpr int kPluginsDefaultColumnWidths[4] = {200, 80, 100, 70};

// Runs the dialog over the view's window (the active window without a view); afterwards the view is
// repainted, the file-type lists are rebuilt from the enabled interfaces and the view gets the focus back.
// False when the dialog could not run.
bool RunPluginsDialog(const VzDialogView* view);

// ---- the texts of a row (also for tests) ----
// "1.2.3.4"
std::u16string PluginVersionText(const VzPluginRecord& record);
// The library's file name, "Plugin_Xchg.so"; empty without a name.
std::u16string PluginFileNameText(const VzPluginRecord& record);
// "12 K": the file size in whole kilobytes.
std::u16string PluginFileSizeText(const VzPluginRecord& record);
// The file time in local time, "14.12.2026  09:05"; empty when the time is unknown (0).
std::u16string PluginTimeText(const VzPluginRecord& record);
