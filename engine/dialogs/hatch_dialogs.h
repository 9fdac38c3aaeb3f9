#pragma once

// The hatch dialogs: "Hatch" chooses the pattern, angle and scale of the HATCH command's next hatch;
// "Select Hatch Pattern" chooses a pattern name only (the property window's pattern field). Both list the
// patterns of the engine's current hatch pattern file, let the user pick another file, and show the pattern
// chosen in a live preview.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialogs_state.h"
#include "foundation/geometry/ge_point.h"
#include "platform/win_defs.h"

struct VzDialogView;

// The HATCH command's record, kept in the command from run to run.
struct VzHatchParams {
    // The pattern file the name refers to (the current pattern file when the dialog ended with OK); empty
    // until the dialog ran once.
    std::u16string PatternFile;
    // The pattern's name, at most 63 characters; empty for a solid fill.
    std::u16string PatternName;
    double Angle = 0.0;  // radians, in [0, 2pi)
    double Scale = 1.0;
    // The extents of the area to hatch: the density shown is measured on them.
    CGeLine BoundaryBox;
};

// Template ids.
inline constexpr int kHatchDialogId = 0x7b3;
inline constexpr int kSelectHatchPatternDialogId = 0x7b4;

// Control ids (a script fills and presses them as a user would).
namespace hatch_dialog_ids {
inline constexpr int kFileEdit = 101;       // read-only: the current pattern file
inline constexpr int kFileLabel = 102;
inline constexpr int kFileButton = 103;     // "...": another pattern file
inline constexpr int kPatternLabel = 104;
inline constexpr int kPatternCombo = 105;   // Hatch: the patterns (sorted)
inline constexpr int kPreviewGroup = 106;   // Hatch: the group; Select: the label
inline constexpr int kPreview = 107;        // owner-drawn
inline constexpr int kAngleLabel = 108;
inline constexpr int kAngleEdit = 109;
inline constexpr int kScaleLabel = 110;
inline constexpr int kScaleEdit = 111;
inline constexpr int kDensityText = 112;
inline constexpr int kPatternList = 120;    // Select: the patterns (sorted)
}  // namespace hatch_dialog_ids

// The list entry of the solid fill; it sorts before every pattern.
inline constexpr std::u16string_view kSolidPatternEntry = u"  *SOLID*";

// The pattern entries of a pattern file: the solid entry, then the text after '*' of every header line
// (name, comma, description), unsorted. A file that cannot be read gives the solid entry alone.
std::vector<std::u16string> ReadPatternEntries(std::u16string_view path);
// The pattern name of an entry: the part before its first comma, at most 63 characters; empty for the
// solid entry.
std::u16string PatternNameOfEntry(std::u16string_view entry);

// The "Hatch" dialog over the view, for the record. When the current pattern file does not exist an Open
// dialog asks for one first (declined: false). True when the dialog ended with OK: the record then holds the
// chosen name, angle and scale, and its pattern file is the current pattern file.
bool RunHatchDialog(const VzDialogView* view, VzHatchParams& prm);

// The "Select Hatch Pattern" dialog over `parent`: `name` preselects the entry of that name (else the solid
// one); on OK it receives the chosen pattern's name (empty for solid), on Cancel it stays.
bool RunSelectHatchPatternDialog(HWND parent, const VzDialogView* view, std::u16string& name);

// What the hatch dialogs keep while the engine is loaded, with its reset for tests.
struct VzHatchDialogsState {
    // The list position of the pattern chosen last in either dialog (0: solid).
    int keptIndex = 0;
    VzKeptPlace hatchPlace;   // where the Hatch dialog was left
    VzKeptPlace selectPlace;  // where the Select Hatch Pattern dialog was left

    void Reset() { *this = VzHatchDialogsState{}; }
};
VzHatchDialogsState& HatchDialogsState();
