#pragma once

// The view window with its command layer: the command list built when the view opens, the execution of
// commands by id in a nested loop, the recent commands, the command line and the "Value" box. Views made
// through the exports are of this class; a VzWindow made otherwise has no commands.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/qy_list.h"
#include "view/view_window.h"

class CBaseCmd;
class CCmd_CMD1;
class VzCommandLoop;

class VzCmdView : public VzWindow {
public:
    static constexpr size_t kRecentCount = 20;
    static constexpr size_t kCursorTextChars = 255;

    // Makes and opens a view in `parent` with its command list (VzWindow::Create for a command view); null
    // when the window cannot be made.
    static VzCmdView* Create(HWND parent, int32_t styleFlags, int x = kDefaultX, int y = kDefaultY,
                             int width = kDefaultWidth, int height = kDefaultHeight);
    // The command view behind a view; null for a view without commands.
    static VzCmdView* Of(VzWindow* view);
    ~VzCmdView() override;

    // ---- the command list ----
    // Appends a command unless one with its id is there (the new object is then deleted and null returned).
    CBaseCmd* AddCommand(CBaseCmd* command);
    // The same for an id-only command.
    CCmd_CMD1* AddGenericCommand(int32_t id, const char16_t* word, const char16_t* key);
    // The first command with the id / with the word (case ignored; an empty word finds nothing).
    CBaseCmd* FindCommandById(int32_t id) const;
    CBaseCmd* FindCommandByWord(std::u16string_view word) const;
    const CQyList& Commands() const { return commands_; }
    // The running command, or null.
    CBaseCmd* CurrentCommand() const;
    // The ids of the most recently started commands, most recent first; 0 ends the list.
    const std::array<int32_t, kRecentCount>& RecentIds() const { return recent_; }
    // The view's distance and area commands, whose marks stay on the view between runs.
    CBaseCmd* DistanceCommand() const { return distance_; }
    CBaseCmd* AreaCommand() const { return area_; }

    // ---- execution ----
    // Runs a command by id: view navigation and the magnifier inline (a running command goes on), 1003
    // cancels everything; any other id ends the running command and runs the new one, returning when it is
    // over. False when the view is locked, the id is refused in print preview, unknown, or the command was
    // cancelled from inside its loop.
    bool ExecuteCommand(int32_t id, int32_t param) override;
    // Called by a command that ended itself (Done): its nested loop ends.
    void CommandDone(CBaseCmd& command);

    // ---- what commands need of the view ----
    // The displayed block while it and its drawing live (null once either was freed).
    VzDbBlock* ShownBlock() { return LiveBlock(); }
    // The readout beside the cursor (language key or text), cut to 255 characters; empty clears it.
    void SetCursorText(std::u16string_view text);
    const std::u16string& CursorText() const { return PromptText(); }
    // The swallow-click flag: set before a popup opens over the view, so that a press reaching the view
    // while it is set is dropped.
    void SetSwallowClick(bool on) { ignoreNextLeftPress_ = on; }
    bool SwallowClick() const { return ignoreNextLeftPress_; }
    // The last click point (none: -12345.678 and pixels -12345678).
    VzDPoint LastClickPoint() const { return lastClickPoint_; }
    void ResetLastClickPoint();
    // Draws an entity under construction / the selection moved by a preview transform.
    void DrawTempEntity(VzDC& dc, VzDbEntity& entity);
    void DrawSelectionPreview(VzDC& dc, const VzPreviewXform& transform);
    // The overlay colour the running command's marks are drawn in.
    COLORREF OverlayColor() const { return Settings().cursorColor; }
    // The view's pick box half size in drawing units (the pick tolerance of one-entity picks).
    double PickTolerance() const;
    // Opens a popup menu at the last mouse position over the view and answers the chosen item's id (0 when
    // dismissed); the view is redrawn afterwards. With `swallow` the swallow-click flag is set first; a chosen
    // item clears it (no press closed the popup), a dismissed popup leaves it to swallow the closing press.
    int32_t TrackCommandPopup(const std::vector<VzMenuItem>& items, bool swallow);
    // A message box over the view with the caption given; the pressed button.
    int MessageOver(std::u16string_view text, std::u16string_view caption, uint32_t type);
    // The cross-hair cursor on or off, shown at once from the back buffer.
    void SetCrossHairFlag(bool on);
    // Whether drawing commands end after one entity (view property 359).
    bool OneShot() const { return Settings().singleObject; }

    // ---- drawing commands: the view's continuation point and direction ----
    // Committing a line, polyline, spline or arrow stores where it ended and its direction of travel there; the
    // continue modes of the drawing commands start from them.
    void SetContinuation(const VzDPoint& point, double angle) {
        continuePoint_ = point;
        continueAngle_ = angle;
    }
    // ---- end drawing commands ----

    // ---- command line (command_line.cpp) ----
    void SubmitCommandText(std::u16string_view text, uintptr_t key) override;
    bool InputCommandText() override;
    // The points-array insertion for an existing points array (cmd_pt_array.cpp); false for another kind.
    bool InsertPointsArray(VzDbEntity* existing) override;
    bool AskGripValue(std::u16string_view titleKey, std::u16string_view value, VzPixelPoint at,
                      VzDPoint& point) override;
    int32_t AddRecentCommandItems(std::vector<VzMenuItem>& menu) override;

    // ---- the context menu's value boxes (cmd_view_value_boxes.cpp) ----
    // The Input box at the cursor (centred on the view while the cursor has no place on it), redrawing the
    // view afterwards: true with the number typed, when it is one of 0 or more.
    bool InputRadiusValue(double& value, int32_t kind, double maximum) override;
    bool InputBulgeText(std::u16string& text) override;
    // Asks for a radius of at least half the chord (again while it is smaller) and rebuilds the arc through
    // the same end points, in one undo step; false when cancelled or when no such arc exists.
    bool InputArcRadius(VzDbEntity& arc) override;
    // The boxes and progress displays of the TIN operations (cmd_view_tin_ui.cpp).
    VzTinUi* TinUi() override;
    // The deviation of the vertex reduction (CleanupValues().deviation, shown with 5 decimals): a number
    // above 0 confirmed replaces it (true); anything else keeps it (false).
    bool InputCoarseValue();
    // The kept bulge (CleanupValues().bulge, shown with 7 decimals): when confirmed the text read as a
    // number, of any sign (0 for a text that is none), replaces it (true).
    bool InputBulgeValue();

    // ---- context menu items of the command layer (cmd_rplan_vertex.cpp) ----
    // "Vertex Parameters..." of a road-plan vertex; every other item goes to the view.
    bool OnContextMenuCommand(int32_t id) override;

protected:
    VzCmdView() = default;
    // Builds the command list (every id-only command and every command class) and tells the host (event
    // 154 is fired by the caller of Create).
    void BuildCommandList();
    void DrawCommandOverlay(VzDC& dc) override;
    void OnDeletePending() override;

private:
    // One nested loop per running command; runs nest when a command starts another.
    struct Run {
        CBaseCmd* command;
        VzCommandLoop* loop;
    };
    void ExitLoopsOf(const CBaseCmd* command);
    void PushRecent(int32_t id);
    void PostCommandReset(int32_t id);
    // Where the value boxes open, in the view's client coordinates (-1, -1: centred on it).
    VzPoint ValueBoxPoint() const;
    // The Input box of the value boxes over the view; false when cancelled or when the view went away.
    bool AskValueText(std::u16string_view caption, std::u16string_view prompt, std::u16string& text);

    CQyList commands_;
    std::array<int32_t, kRecentCount> recent_{};
    std::vector<Run> runs_;
    CBaseCmd* distance_ = nullptr;
    CBaseCmd* area_ = nullptr;
};

// Reads one point from a typed text (absolute "x,y", relative "@dx,dy", polar "d<a" and "@d<a", "b" for the
// reference point, or a bare distance towards the cursor); false for a malformed text. `noDistance` refuses
// the bare distance; with `angleOnly` a bare number is an angle (the point 1000 units away at it).
bool ParsePointInput(VzWindow& window, std::u16string_view text, VzDPoint& out, bool noDistance, bool angleOnly);
// A typed angle in the drawing's angle unit, turned by its base angle and direction: radians counter-
// clockwise from the positive x axis (0 without a drawing).
double ParseAngleInput(VzWindow& window, std::u16string_view text);
// A typed length: false when the text holds "," "<" or "@".
bool ParseDistanceInput(std::u16string_view text, double& out);
