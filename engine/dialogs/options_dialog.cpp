/*
 * Shows the options as a grid of names and values and reports whether the dialog ended with OK.
 * RunOptionsDialog prepares the columns and cell callbacks, then hands a constant description of
 * rows, buttons and handlers to the shared tree-grid runner, which returns the id that ended it.
 * One global object holds the state the callbacks read, since they get no context of their own; it
 * also carries column widths from one run to the next. Loading or saving a profile moves the
 * engine's configuration folder to the folder of the chosen file.
 */
#include "dialogs/options_dialog.h"

#include <climits>

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "service/engine_globals.h"
#include "service/settings_profiles.h"

namespace {

// State that outlives a single run. The pointer in running belongs to the caller, is held only
// during the run, and doubles as the guard against a second one.
struct VzOptionsDialogWorld {
    VzTreeGridState frame;
    VzOptionsColumns columns;
    const VzOptionsView* running = nullptr;
    int crossSize = 100;

    VzOptionsDialogWorld() { Reset(); }
    // Call this only between runs: clearing running lifts the guard while an open dialog would
    // still be using the frame.
    void Reset() {
        frame.grid.ClearRows();
        frame.left = frame.top = -1;
        frame.width = 550;
        frame.height = 400;
        frame.treeWidth = 180;
        frame.selectedGroup = kOptionsGroupCursor;
        columns = VzOptionsColumns{};
        running = nullptr;
    }
};

VzOptionsDialogWorld g_options;

// Gives the text key for a row's name, or an empty view for an unknown id. The keys are literals,
// so the returned views never dangle.
std::u16string_view OptionRowKey(int id) {
    switch (id) {
        case kOptShowArrow: return u"DG_OPT_CUR_SHOWARROW";
        case kOptShowCross: return u"DG_OPT_CUR_SHOWCROSS";
        case kOptCrossSize: return u"DG_OPT_CUR_SIZECROSS";
        case kOptShowPrompt: return u"DG_OPT_CUR_SHOWPROMPT";
        case kOptRulers: return u"DG_OPT_WND_RULERS";
        case kOptZoomStep: return u"DG_OPT_WND_ZOOMSTEP";
        case kOptPanHStep: return u"DG_OPT_WND_PANHSTEP";
        case kOptPanVStep: return u"DG_OPT_WND_PANVSTER";
        case kOptRealtimeScroll: return u"DG_OPT_WND_RTSCROLLB";
        case kOptPixelEntities: return u"DG_OPT_WND_PIXENT";
        case kOptResDots: return u"DG_OPT_WND_RESDOTS";
        case kOptResDotColor: return u"DG_OPT_WND_RESDOTCOL";
        case kOptResDotFillColor: return u"DG_OPT_WND_RESDOTFCOL";
        default: return {};
    }
}

bool IsStepRow(int id) { return id == kOptZoomStep || id == kOptPanHStep || id == kOptPanVStep; }

// Returns false and leaves text untouched for rows without a value text. Both pan rows show the
// same constant, and the cross size comes from the copy taken when the run began.
bool OptionValueText(int id, std::u16string& text) {
    switch (id) {
        case kOptCrossSize: text = IntToText(g_options.crossSize); return true;
        case kOptZoomStep: text = FormatDecimal(kOptionsZoomStep, 5, true); return true;
        case kOptPanHStep:
        case kOptPanVStep: text = FormatDecimal(kOptionsPanStep, 5, true); return true;
        default: return false;
    }
}

// Draws the values of the step rows. The value column is owner-drawn, so this handler has to put
// the text there itself.
void DrawOptionCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int columnId) {
    std::u16string text;
    if (!dc || columnId != kTreeGridValueColumn || !IsStepRow(OptionRowId(row)) ||
        !OptionValueText(OptionRowId(row), text))
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(cell.left + 1, cell.top + 1, text);
}

// Writes the flag for each cell clicked, so it becomes false outside the value cells of step rows
// rather than keeping its earlier setting.
void ClickOptionCell(CQyGridWnd*, CQyTRow* row, int columnId, bool* edit) {
    if (edit)
        *edit = columnId == kTreeGridValueColumn && IsStepRow(OptionRowId(row));
}

// Cancelling, an empty path or a failed transfer returns early, so the configuration folder
// changes only after a profile was really read or written.
void RunProfileDialog(HWND dialog, bool save) {
    VzFileDialogRequest request;
    request.save = save;
    request.title = DialogText(save ? u"DG_OPT_SAVE" : u"DG_OPT_LOAD");
    request.filter = std::u16string(kProfileFilter);
    request.defaultExt = u"vzr";
    request.folder = EngineGlobals().configFolder;
    request.filterIndex = 1;
    // Saving may name a new file but asks before replacing one; loading needs an existing file.
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    request.pathMustExist = true;
    if (!RunFileDialog(dialog, request) || request.path.empty())
        return;
    const bool done = save ? SaveSettingsProfile(request.path) : LoadSettingsProfile(request.path);
    if (!done) {
        const std::u16string text =
            FormatDialogText(DialogText(save ? u"DG_OPT_ERR_SAVE" : u"DG_OPT_ERR_LOAD"), {request.path});
        VzMessageBox(dialog, text, DialogText(u"DG_OPTIONS"), MB_OK | MB_ICONERROR);
        return;
    }
    // The settings files follow the profile: they are written to its folder when the engine shuts down.
    const std::u16string folder = GetFileFolder(request.path, false);
    // An empty folder text keeps the previous folder, so the settings files still have a place to
    // go.
    if (!folder.empty())
        EngineGlobals().configFolder = folder;
}

// True means the button was handled here, even when the user declined or the file operation
// failed; false leaves other ids to the caller.
bool OptionsCommand(HWND dialog, int id) {
    switch (id) {
        case kOptionsDefaultId:
            if (VzMessageBox(dialog, DialogText(u"DG_OPT_ASKDEFAULT"), DialogText(u"DG_OPTIONS"),
                             MB_YESNO | MB_ICONQUESTION) == IDYES)
                TreeGridBuildGroups(g_options.frame);
            return true;
        case kOptionsLoadId:
            RunProfileDialog(dialog, false);
            return true;
        case kOptionsSaveId:
            RunProfileDialog(dialog, true);
            return true;
        default:
            return false;
    }
}

// Built on the first call and shared afterwards. It stores text keys and function pointers, not
// the state of a run, so reuse is possible.
const VzTreeGridKind& OptionsKind() {
    static const VzTreeGridKind kind = [] {
        VzTreeGridKind k;
        k.templateId = kOptionsDialogId;
        k.captionKey = u"DG_OPTIONS";
        k.groups = {{kOptionsGroupCursor,
                     u"DG_OPT_CURSOR",
                     {kOptShowArrow, kOptShowCross, kOptCrossSize, kOptShowPrompt, kOptRulers, kOptZoomStep,
                      kOptPanHStep, kOptPanVStep, kOptRealtimeScroll, kOptPixelEntities, kOptResDots,
                      kOptResDotColor, kOptResDotFillColor}}};
        k.buttons = {{kTreeGridOkId, u"DG_OK", true},       {kTreeGridCancelId, u"DG_CANCEL", false},
                     {kOptionsLoadId, u"DG_OPT_LOAD", false}, {kOptionsSaveId, u"DG_OPT_SAVE", false},
                     {kOptionsDefaultId, u"DG_OPT_DEFAULT", false}, {kTreeGridHelpId, u"DG_HELP", false}};
        k.buttonGap = 3;
        k.minWidth = 520;
        k.minHeight = 200;
        k.helpNumber = kOptionsHelpNumber;
        k.rowKey = &OptionRowKey;
        k.valueText = &OptionValueText;
        // The view's steps are fixed: a typed value is not stored (no putValue).
        k.onCommand = &OptionsCommand;
        return k;
    }();
    return kind;
}

}  // namespace

VzTreeGridState& OptionsDialogState() { return g_options.frame; }
VzOptionsColumns& OptionsDialogColumns() { return g_options.columns; }
void ResetOptionsDialog() { g_options.Reset(); }

// The guard stays set until the callbacks and the focus change are done, so a nested call from any
// of them returns false. The options object must stay alive for the whole call.
bool RunOptionsDialog(const VzOptionsView& options) {
    if (g_options.running)
        return false;
    g_options.running = &options;
    g_options.crossSize = options.crossSize;
    VzOptionsColumns& columns = g_options.columns;
    // Wide enough for the longest French option name.
    if (columns.nameWidth <= 0)
        columns.nameWidth = 220;
    if (columns.valueWidth <= 0)
        columns.valueWidth = 120;
    CQyGridWnd& grid = g_options.frame.grid;
    // The grid survives between runs, so without this a second run would add its two columns to
    // the old ones.
    grid.RemoveColumns();
    grid.AddColumn(kTreeGridNameColumn, DialogText(u"DG_OPT_H_NAME"), columns.nameWidth, kGridTextLeft, false);
    grid.AddColumn(kTreeGridValueColumn, DialogText(u"DG_OPT_H_VALUE"), columns.valueWidth, kGridOwnerDraw, false);
    grid.OnDrawCell = &DrawOptionCell;
    grid.OnCellClick = &ClickOptionCell;
    const intptr_t result = RunTreeGridDialog(g_options.frame, OptionsKind(), options.view);
    // Relayout follows OK only, while the redraw below happens however the dialog ended. Either
    // callback may be unset.
    if (result == kTreeGridOkId && options.relayout)
        options.relayout();
    // Columns are read back by position, in the order they were added, after Cancel too: a name
    // column widened from 220 to 260 opens at 260 next time.
    if (const QyGridColumn* c = grid.GetColumn(0))
        columns.nameWidth = c->width;
    if (const QyGridColumn* c = grid.GetColumn(1))
        columns.valueWidth = c->width;
    if (options.redraw)
        options.redraw();
    RestoreDialogViewFocus(options.view);
    g_options.running = nullptr;
    return result == kTreeGridOkId;
}
