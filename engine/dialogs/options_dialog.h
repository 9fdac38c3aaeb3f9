#pragma once

// The Options dialog of a view ("Paramètres du système"): the view and cursor options of the view as a grid
// of name and value beside the list of option groups, with Load and Save of a settings profile (.vzr) and
// Default. The three step rows (zoom, horizontal and vertical pan) show the view's fixed steps and take
// typed values without storing them; the other rows name options the view sets elsewhere.
//
// Save writes the engine's settings into the chosen profile file, Load makes the settings of a profile
// file those in force (a damaged file is refused with a message and changes nothing); either makes the
// profile's folder the engine's configuration folder, where the settings files are written when the engine
// shuts down.

#include <functional>
#include <string>

#include "dialogs/tree_grid_frame.h"

struct VzDialogView;

inline constexpr int kOptionsDialogId = 1946;
inline constexpr int kOptionsLoadId = 907;
inline constexpr int kOptionsSaveId = 908;
inline constexpr int kOptionsDefaultId = 909;
inline constexpr int kOptionsGroupCursor = 1000;
inline constexpr int kOptionsHelpNumber = 66;

// Option rows.
enum : int {
    kOptShowArrow = 1001,
    kOptShowCross = 1002,
    kOptCrossSize = 1003,
    kOptShowPrompt = 1004,
    kOptRulers = 1005,
    kOptZoomStep = 1006,
    kOptPanHStep = 1007,
    kOptPanVStep = 1008,
    kOptRealtimeScroll = 1009,
    kOptPixelEntities = 1010,
    kOptResDots = 1012,
    kOptResDotColor = 1013,
    kOptResDotFillColor = 1014,
};

// The view's zoom factor and pan fractions that the step rows show.
inline constexpr double kOptionsZoomStep = 1.3;
inline constexpr double kOptionsPanStep = 0.333;

// What the dialog needs of its view besides the common record.
struct VzOptionsView {
    const VzDialogView* view = nullptr;
    int crossSize = 100;
    // OK: the view lays itself out again.
    std::function<void()> relayout;
    // Always, as the dialog closes: the view repaints itself.
    std::function<void()> redraw;
};

// Runs the dialog over the view; true when it ended with OK. False at once while one is open.
bool RunOptionsDialog(const VzOptionsView& options);

// The filter of the profile file dialogs.
inline constexpr std::u16string_view kProfileFilter = u"Profils Vizenta  (*.vzr)|*.vzr|";

// The dialog kind's remembered state (geometry, column widths, selected group) and its grid, for tests.
VzTreeGridState& OptionsDialogState();
struct VzOptionsColumns {
    int nameWidth = 0, valueWidth = 0;
};
VzOptionsColumns& OptionsDialogColumns();
// Back to the state at library load.
void ResetOptionsDialog();
