// The Plugins dialog.

#include "dialogs/plugins_dialog.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"
#include "platform/list_view.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"

namespace {

constexpr int kColumnCount = 4;

// The literal ids 111 to 121 are the captions beside the values; kPluginsTexts repeats them, so
// the two must be changed together. There is no close button: the dialog ends by Escape or its
// close box.
const VzDialogTemplate kPluginsTemplate{
    kPluginsDialogId, 330, 252, u"Plugins",
    {
        {VzControlKind::ListView, kPluginsList, 7, 7, 316, 112, u"", WS_TABSTOP | WS_BORDER},
        {VzControlKind::GroupBox, kPluginsDetailsGroup, 7, 124, 316, 102, u"Details", 0},
        {VzControlKind::Label, 111, 14, 137, 56, 9, u"FileName :", 0},
        {VzControlKind::Label, kPluginsFileName, 72, 137, 244, 9, u"", 0},
        {VzControlKind::Label, 113, 14, 149, 56, 9, u"Version :", 0},
        {VzControlKind::Label, kPluginsVersion, 72, 149, 244, 9, u"", 0},
        {VzControlKind::Label, 115, 14, 161, 56, 9, u"Timestamp :", 0},
        {VzControlKind::Label, kPluginsTime, 72, 161, 244, 9, u"", 0},
        {VzControlKind::Label, 117, 14, 173, 56, 9, u"Description :", 0},
        {VzControlKind::Edit, kPluginsDescription, 72, 172, 244, 26, u"",
         ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER},
        {VzControlKind::Label, 119, 14, 202, 56, 9, u"Author :", 0},
        {VzControlKind::Label, kPluginsAuthor, 72, 202, 244, 9, u"", 0},
        {VzControlKind::Label, 121, 14, 214, 56, 9, u"Copyright :", 0},
        {VzControlKind::Label, kPluginsCopyright, 72, 214, 244, 9, u"", 0},
        {VzControlKind::PushButton, kPluginsEnableButton, 7, 232, 90, 14, u"Disable Plugin", WS_TABSTOP},
        {VzControlKind::PushButton, kPluginsOptionsButton, 102, 232, 70, 14, u"Options...", WS_TABSTOP},
    },
};
const VzDialogTemplateRegistrar kRegisterPlugins(&kPluginsTemplate);

// The enable button has no entry, because its text depends on the record and ShowDetails writes
// it; OnInit applies these texts after that, so an entry here would overwrite it.
constexpr VzKeyedText kPluginsTexts[] = {
    {0, u"DG_PLUGINS"},        {kPluginsDetailsGroup, u"DG_PLG_DETAILS"}, {111, u"DG_PLG_FILENAME"},
    {113, u"DG_PLG_VER"},      {115, u"DG_PLG_TIME"},                      {117, u"DG_PLG_DESC"},
    {119, u"DG_PLG_AUTHOR"},   {121, u"DG_PLG_COPYRIGHT"},                 {kPluginsOptionsButton, u"DG_PLG_OPTIONS"},
};

struct ColumnSpec {
    std::u16string_view headerKey;
    bool rightAligned;
};
// The order here must match the cells FillList inserts and the widths in pluginDialogColumns,
// which are paired by index.
constexpr std::array<ColumnSpec, kColumnCount> kColumns{{
    {u"DG_PLG_HFUNC", false},
    {u"DG_PLG_HVER", false},
    {u"DG_PLG_HFILENAME", true},
    {u"DG_PLG_HFILESIZE", true},
}};

// The running dialog's state. The current record is kept by its id, so that a record list changed under
// the dialog leaves nothing dangling.
struct PluginsDialogState {
    const VzDialogView* view = nullptr;
    int64_t currentId = 0;  // 0: none yet
    bool filling = false;    // set while the dialog writes its own controls
};
PluginsDialogState g_pluginsState;
// Kept outside PluginsDialogState because OnInit replaces that whole state while the dialog is
// running.
bool g_running = false;  // one Plugins dialog at a time

// Callers look the record up anew for each action and keep no pointer; null means id 0 or a record
// that is gone.
VzPluginRecord* RecordById(int64_t id) {
    if (id == 0)
        return nullptr;
    for (const auto& record : EnginePlugins().records)
        if (record->id == id)
            return record.get();
    return nullptr;
}

// The list row showing the record with `id`; -1 when none does.
int RowOfRecord(HWND list, int64_t id) {
    const int count = ListViewItemCount(list);
    for (int row = 0; row < count; ++row)
        if (ListViewItemData(list, row) == id)
            return row;
    return -1;
}

// Silences the notifications caused by the dialog's own writes, which PluginsProc drops while the
// flag is set. The scopes must not nest: the end of an inner one clears the flag for the outer one
// too, so FillList closes its scopes before it calls ShowDetails or MakeCurrent.
class FillingScope {
public:
    FillingScope() { g_pluginsState.filling = true; }
    ~FillingScope() { g_pluginsState.filling = false; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;
};

// Writes the details of the current record, or blanks them and disables both buttons when there is
// none. It leaves the list alone, so callers bring the check mark up to date themselves.
void ShowDetails(HWND dialog) {
    const FillingScope filling;
    const VzPluginRecord* record = RecordById(g_pluginsState.currentId);
    if (!record) {
        for (int id : {kPluginsFileName, kPluginsVersion, kPluginsTime, kPluginsDescription, kPluginsAuthor,
                       kPluginsCopyright})
            SetDlgItemText(dialog, id, u"");
        EnableWindow(GetDlgItem(dialog, kPluginsEnableButton), false);
        EnableWindow(GetDlgItem(dialog, kPluginsOptionsButton), false);
        return;
    }
    SetDlgItemText(dialog, kPluginsFileName, PluginFileNameText(*record));
    SetDlgItemText(dialog, kPluginsVersion, PluginVersionText(*record));
    SetDlgItemText(dialog, kPluginsTime, PluginTimeText(*record));
    SetDlgItemText(dialog, kPluginsDescription, record->description);
    SetDlgItemText(dialog, kPluginsAuthor, record->author);
    SetDlgItemText(dialog, kPluginsCopyright, record->copyright);
    EnableWindow(GetDlgItem(dialog, kPluginsEnableButton), true);
    EnableWindow(GetDlgItem(dialog, kPluginsOptionsButton), record->hasOptions);
    // The button names what a press will do, so an enabled plug-in offers Disable.
    SetDlgItemText(dialog, kPluginsEnableButton, DialogText(record->enabled ? u"DG_PLG_DISABLE" : u"DG_PLG_ENABLE"));
}

// The row became the current one: its record is shown and the row remembered for the next run.
void MakeCurrent(HWND dialog, HWND list, int row) {
    // A row whose record is gone changes neither the current record nor the remembered row.
    const int64_t id = ListViewItemData(list, row);
    if (!RecordById(id))
        return;
    g_pluginsState.currentId = id;
    EngineDialogsState().pluginsRow = row;
    ShowDetails(dialog);
}

// Rows are inserted at the top, so the list shows the records last first.
void FillList(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPluginsList);
    {
        const FillingScope filling;
        ListViewDeleteAll(list);
        for (const auto& record : EnginePlugins().records) {
            const std::u16string version = PluginVersionText(*record);
            const std::u16string fileName = PluginFileNameText(*record);
            const std::u16string size = PluginFileSizeText(*record);
            ListViewInsertItem(list, 0, {record->interfaceName, version, fileName, size},
                               record->id, record->enabled);
        }
    }
    const int count = ListViewItemCount(list);
    g_pluginsState.currentId = 0;
    // Returns before the clamp below, whose upper bound would be -1 with no rows, less than its
    // lower bound, which std::clamp does not allow.
    if (count == 0) {
        ShowDetails(dialog);
        return;
    }
    // A remembered row beyond the list (fewer plug-ins than last time) falls back to the last one.
    const int row = std::clamp(EngineDialogsState().pluginsRow, 0, count - 1);
    {
        // The selection made here is not passed on to OnItemChanged; MakeCurrent is called once by
        // hand after it.
        const FillingScope filling;
        ListViewSelect(list, row);
    }
    MakeCurrent(dialog, list, row);
}

void OnInit(HWND dialog, const VzDialogView* view) {
    g_pluginsState = PluginsDialogState{};
    g_pluginsState.view = view;
    // A reference into the settings, so the widths completed here are also the ones kept there.
    // Saved widths {120, 0} grow to {120, 0, 0, 0}, and the three entries that are not positive
    // take their defaults.
    std::vector<int32_t>& widths = EngineSettings().pluginDialogColumns;
    widths.resize(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        if (widths[static_cast<size_t>(i)] <= 0)
            widths[static_cast<size_t>(i)] = kPluginsDefaultColumnWidths[i];
    PlaceKeptDialog(dialog, EngineDialogsState().pluginsPlace);
    SetDialogIcons(dialog);
    HWND list = GetDlgItem(dialog, kPluginsList);
    for (int i = 0; i < kColumnCount; ++i)
        ListViewAddColumn(list, DialogText(kColumns[static_cast<size_t>(i)].headerKey), widths[static_cast<size_t>(i)],
                          kColumns[static_cast<size_t>(i)].rightAligned);
    FillList(dialog);
    ApplyDialogTexts(dialog, kPluginsTexts);
}

// Handles check mark and selection changes alike. A mark set on a row that is not selected changes
// its record but leaves the details on the current one, unless there is no current one yet.
void OnItemChanged(HWND dialog, const VzListViewChange& change) {
    HWND list = GetDlgItem(dialog, kPluginsList);
    VzPluginRecord* record = RecordById(ListViewItemData(list, change.item));
    if (!record)
        return;  // a row whose record is gone
    record->enabled = change.checked;
    if (change.selected || g_pluginsState.currentId == 0)
        MakeCurrent(dialog, list, change.item);
}

void OnToggle(HWND dialog) {
    VzPluginRecord* record = RecordById(g_pluginsState.currentId);
    if (!record)
        return;
    // The record changes before the list: if setting the mark is reported as a change,
    // OnItemChanged writes back the same value.
    record->enabled = !record->enabled;
    HWND list = GetDlgItem(dialog, kPluginsList);
    const int row = RowOfRecord(list, record->id);
    if (row >= 0)
        ListViewSetChecked(list, row, record->enabled);
    ShowDetails(dialog);
}

void OnOptions(HWND dialog) {
    const VzPluginRecord* record = RecordById(g_pluginsState.currentId);
    if (!record || !record->hasOptions)
        return;
    record->RunOptionsDialog(dialog, EngineGlobals().saveSettings);
    // The record is looked up again by id here, as the list of records may have changed while the
    // options were open.
    ShowDetails(dialog);
}

// Escape and the close box both end here. The widths are read before EndDialog, while the list
// still exists.
void OnClose(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPluginsList);
    std::vector<int32_t>& widths = EngineSettings().pluginDialogColumns;
    widths.resize(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        widths[static_cast<size_t>(i)] = ListViewColumnWidth(list, i);
    EndDialog(dialog, 0);
}

intptr_t PluginsProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInit(dialog, reinterpret_cast<const VzDialogView*>(lParam));
            return 1;
        case WM_NOTIFY: {
            const auto* change = reinterpret_cast<const VzListViewChange*>(lParam);
            // Without the filling test, rows written by FillList could come back as user changes
            // and move the current record.
            if (!g_pluginsState.filling && change && change->id == kPluginsList && change->code == LVN_ITEMCHANGED)
                OnItemChanged(dialog, *change);
            return 1;
        }
        case WM_COMMAND:
            if (g_pluginsState.filling)
                return 1;
            switch (LOWORD(wParam)) {
                case kPluginsEnableButton: OnToggle(dialog); break;
                case kPluginsOptionsButton: OnOptions(dialog); break;
                case IDCANCEL: OnClose(dialog); break;  // Escape closes like the close box
                default: break;
            }
            return 1;
        case WM_MOVE:
            // Recorded on each move, so OnClose has no place to save.
            RememberDialogPlace(dialog, EngineDialogsState().pluginsPlace);
            return 0;
        case WM_CLOSE:
            OnClose(dialog);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::u16string PluginVersionText(const VzPluginRecord& record) {
    if (!record.hasVersion)
        return {};  // a library that tells no version
    const auto& v = record.version;
    return FormatDialogText(u"%d.%d.%d.%d", {int{v[0]}, int{v[1]}, int{v[2]}, int{v[3]}});
}

std::u16string PluginFileNameText(const VzPluginRecord& record) {
    // A record named raster shows as raster.so, an unnamed one as nothing instead of a bare
    // extension.
    return record.name.empty() ? std::u16string() : FormatDialogText(u"%s.%s", {record.name, u"so"});
}

std::u16string PluginFileSizeText(const VzPluginRecord& record) {
    // Whole kilobytes, rounded down: 2047 bytes show as 1 K and anything below 1024 as 0 K.
    return FormatDialogText(u"%d K", {static_cast<int64_t>(record.fileSize / 1024)});
}

std::u16string PluginTimeText(const VzPluginRecord& record) {
    return FormatLocalFileTime(record.fileTime, u"%d.%d.%d  %02d:%02d");
}

// Runs one dialog at a time and, when it closes, repaints the view, rebuilds the file filters now
// that plug-ins may have been switched on or off, and returns the focus.
bool RunPluginsDialog(const VzDialogView* view) {
    if (g_running)
        return false;
    g_running = true;
    const VzDialogStateReset<PluginsDialogState> reset(g_pluginsState);
    const intptr_t result = DialogBoxParam(kPluginsDialogId, DialogViewWindow(view), PluginsProc,
                                           reinterpret_cast<intptr_t>(view));
    if (HWND window = DialogViewWindow(view))
        InvalidateRect(window, nullptr, true);
    BuildFileFilters();
    RestoreDialogViewFocus(view);
    // Cleared only after the follow-up steps, so a call arriving during them is still refused.
    g_running = false;
    // OnClose ends the dialog with 0, so only a dialog that could not run gives false here.
    return result != -1;
}
