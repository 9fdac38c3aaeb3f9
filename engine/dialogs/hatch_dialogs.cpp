// The hatch dialogs. Both list the patterns of the engine's current hatch pattern file (the solid fill
// first), show the pattern chosen in a preview and let the user pick another pattern file, which becomes the
// current one at once. "Hatch" also takes the angle and the scale, and shows how many pattern repeats the
// scale gives across the area to hatch. Nothing typed is refused with a message: a scale that is not a
// number reads 0, a negative one is ignored.

#include "dialogs/hatch_dialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/hatch_preview.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "foundation/geometry/angles.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/text_case.h"
#include "foundation/text_file.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {
namespace hatch_dlg {

using namespace hatch_dialog_ids;

constexpr int kHatchHelpNumber = 54;
constexpr int kScaleFieldSize = 13;
constexpr int kAngleFieldSize = 13;  // 12 characters and the terminator
constexpr std::u16string_view kPatternFilter = u"Hatch pattern file  (*.pat)|*.pat|";


const VzDialogTemplate kHatchTemplate{
    kHatchDialogId, 260, 154, u"Hatch",
    {
        {VzControlKind::Label, kFileLabel, 7, 8, 40, 9, u"File :", 0},
        {VzControlKind::Edit, kFileEdit, 50, 6, 183, 12, u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::PushButton, kFileButton, 237, 5, 16, 14, u"...", WS_TABSTOP},
        {VzControlKind::Label, kPatternLabel, 7, 25, 40, 9, u"Pattern :", 0},
        {VzControlKind::ComboList, kPatternCombo, 50, 23, 203, 120, u"", WS_TABSTOP | WS_VSCROLL | CBS_SORT},
        {VzControlKind::GroupBox, kPreviewGroup, 7, 42, 150, 88, u"Preview", 0},
        {VzControlKind::OwnerDraw, kPreview, 14, 54, 136, 70, u"", 0},
        {VzControlKind::Label, kAngleLabel, 164, 48, 89, 9, u"Angle :", 0},
        {VzControlKind::Edit, kAngleEdit, 164, 58, 89, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kScaleLabel, 164, 77, 89, 9, u"Scale :", 0},
        {VzControlKind::Edit, kScaleEdit, 164, 87, 89, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kDensityText, 164, 106, 89, 20, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 93, 135, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 148, 135, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 203, 135, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterHatch(&kHatchTemplate);

constexpr VzKeyedText kHatchTexts[] = {
    {0, u"DG_HATCH"},
    {kFileLabel, u"DG_HAT_FILE"},
    {kPatternLabel, u"DG_HAT_PATTERN"},
    {kPreviewGroup, u"DG_HAT_VIEW"},
    {kAngleLabel, u"DG_HAT_ANGLE"},
    {kScaleLabel, u"DG_HAT_SCALE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

const VzDialogTemplate kSelectTemplate{
    kSelectHatchPatternDialogId, 296, 186, u"Select Hatch Patten",
    {
        {VzControlKind::Label, kFileLabel, 7, 8, 40, 9, u"File :", 0},
        {VzControlKind::Edit, kFileEdit, 50, 6, 219, 12, u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::PushButton, kFileButton, 273, 5, 16, 14, u"...", WS_TABSTOP},
        {VzControlKind::Label, kPatternLabel, 7, 25, 120, 9, u"Pattern :", 0},
        {VzControlKind::ListBox, kPatternList, 7, 35, 120, 126, u"",
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY},
        {VzControlKind::Label, kPreviewGroup, 134, 25, 155, 9, u"Preview", 0},
        {VzControlKind::OwnerDraw, kPreview, 134, 35, 155, 124, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 129, 166, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 184, 166, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 239, 166, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterSelect(&kSelectTemplate);

constexpr VzKeyedText kSelectTexts[] = {
    {0, u"DG_HATCH2"},
    {kFileLabel, u"DG_HAT_FILE"},
    {kPatternLabel, u"DG_HAT_PATTERN"},
    {kPreviewGroup, u"DG_HAT_VIEW"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// ---- what the two share ---------------------------------------------------------------------------------

// One open dialog of either kind: the view it runs for, its preview, and (Hatch) the working record.
struct HatchDialogRun {
    bool running = false;
    bool filling = false;  // the controls are being filled: their notifications are ignored
    bool withParams = false;  // the Hatch dialog (angle, scale, density)
    int listId = kPatternCombo;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    VzHatchParams prm;             // the working copy (Hatch); its name is also the Select dialog's choice
    double patternSize = 0.0;      // the extent of the pattern chosen (0: solid)
    std::vector<VzHatchPatternLine> lines;
    std::unique_ptr<VzHatchPreview> preview;
};
HatchDialogRun g_hatchRun;
HatchDialogRun g_selectRun;

VzHatchDialogsState g_hatchDialogsState;

std::u16string& CurrentPatternFile() { return EngineGlobals().defaultHatchPatternFile; }

bool IsCombo(const HatchDialogRun& run) { return run.listId == kPatternCombo; }

uint32_t ListMessage(const HatchDialogRun& run, uint32_t comboMessage, uint32_t listMessage) {
    return IsCombo(run) ? comboMessage : listMessage;
}

std::u16string ListEntry(HWND dialog, const HatchDialogRun& run, int index) {
    const intptr_t length =
        SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_GETLBTEXTLEN, LB_GETTEXTLEN), uintptr_t(index), 0);
    if (length < 0)
        return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_GETLBTEXT, LB_GETTEXT), uintptr_t(index),
                       reinterpret_cast<intptr_t>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The colour the preview draws in: the drawing's current colour as it shows on the screen, white where that
// would vanish into the preview's black background.
COLORREF PreviewColor(const VzDrawing* drawing) {
    const uint32_t rgb = drawing ? ColorToRgb(drawing->color, drawing) & 0xFFFFFF : 0xFFFFFF;
    return rgb == VzHatchPreview::kBackground ? RGB(255, 255, 255) : rgb;
}

// The typed angle of the Hatch dialog, as the record will take it.
double TypedAngle(HWND dialog, const HatchDialogRun& run) {
    const std::u16string text(CutToBuffer(GetDlgItemText(dialog, kAngleEdit), kAngleFieldSize));
    return NormalizeAngle(ParseAngleText(run.drawing, text));
}

// Density: the pattern repeats the typed scale gives across the larger side of the area to hatch.
void RefreshDensity(HWND dialog, const HatchDialogRun& run) {
    if (!(run.patternSize > 0.0)) {
        SetDlgItemText(dialog, kDensityText, u" ");
        return;
    }
    const double scale = ReadNumberField(dialog, kScaleEdit, kScaleFieldSize);
    const CGeLine& box = run.prm.BoundaryBox;
    const double side = std::max(std::fabs(box.x2 - box.x1), std::fabs(box.y2 - box.y1));
    const std::u16string value = scale > 0.0 ? FormatDecimal(side / run.patternSize / scale, 5, false) : u"***";
    SetDlgItemText(dialog, kDensityText, DialogText(u"DG_HAT_DENSITY") + u" = " + value);
}

void RepaintPreview(HWND dialog) { InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, false); }

// The list entry chosen becomes the chosen pattern: its name into the record, its lines into the preview.
void ApplySelection(HWND dialog, HatchDialogRun& run) {
    intptr_t p = SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_GETCURSEL, LB_GETCURSEL), 0, 0);
    if (p < 0)
        p = 0;
    run.prm.PatternName = PatternNameOfEntry(ListEntry(dialog, run, static_cast<int>(p)));
    g_hatchDialogsState.keptIndex = static_cast<int>(p);
    run.lines.clear();
    std::u16string text;
    if (!run.prm.PatternName.empty() &&
        ReadHatchPatternFile(CurrentPatternFile(), EngineGlobals().supportFolder, run.prm.PatternName, text))
        ParseHatchPatternText(text, run.lines);
    run.patternSize = HatchPatternExtent(run.lines);
    if (run.preview)
        run.preview->Show(run.lines, run.prm.PatternName, run.withParams ? TypedAngle(dialog, run) : 0.0);
    RepaintPreview(dialog);
    if (run.withParams) {
        EnableWindow(GetDlgItem(dialog, kAngleEdit), p > 0);
        EnableWindow(GetDlgItem(dialog, kScaleEdit), p > 0);
        RefreshDensity(dialog, run);
    }
}

// Fills the list from the current pattern file and selects `index` (the solid entry when the list is
// shorter); the file's name goes to the read-only field.
void FillPatterns(HWND dialog, HatchDialogRun& run, int index) {
    run.filling = true;
    SetDlgItemText(dialog, kFileEdit, CurrentPatternFile());
    SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_RESETCONTENT, LB_RESETCONTENT), 0, 0);
    for (const std::u16string& entry : ReadPatternEntries(CurrentPatternFile()))
        SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_ADDSTRING, LB_ADDSTRING), 0,
                           reinterpret_cast<intptr_t>(entry.c_str()));
    const intptr_t count = SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_GETCOUNT, LB_GETCOUNT), 0, 0);
    if (index < 0 || index >= count)
        index = 0;
    SendDlgItemMessage(dialog, run.listId, ListMessage(run, CB_SETCURSEL, LB_SETCURSEL), uintptr_t(index), 0);
    run.filling = false;
}

// An Open dialog for a pattern file, starting at `start` (a file or nothing) in `folder`; true with the
// file chosen in `path`.
bool AskPatternFile(HWND owner, std::u16string_view start, std::u16string_view folder, std::u16string& path) {
    VzFileDialogRequest request;
    request.filter = std::u16string(kPatternFilter);
    request.defaultExt = u"pat";
    request.folder = std::u16string(folder);
    request.path = std::u16string(start);
    request.filterIndex = 1;
    request.fileMustExist = true;
    request.overwritePrompt = false;
    if (!RunFileDialog(owner, request) || request.path.empty())
        return false;
    path = request.path;
    return true;
}

// "...": another pattern file becomes the current one; the list is filled from it, the solid entry chosen.
void PickPatternFile(HWND dialog, HatchDialogRun& run) {
    const std::u16string current = CurrentPatternFile();
    std::u16string folder = GetFileFolder(current, false);
    if (folder.empty())
        folder = EngineGlobals().supportFolder;
    std::u16string chosen;
    if (!AskPatternFile(dialog, GetFileTitle(current, true), folder, chosen))
        return;
    CurrentPatternFile() = chosen;
    FillPatterns(dialog, run, 0);
    ApplySelection(dialog, run);
}

// The preview the size of its control, the list filled with `initialIndex` chosen, and the choice applied.
void InitDialog(HWND dialog, HatchDialogRun& run, int initialIndex) {
    run.preview = std::make_unique<VzHatchPreview>(PreviewColor(run.drawing));
    VzRect area;
    if (GetClientRect(GetDlgItem(dialog, kPreview), &area))
        run.preview->SetArea(area.Width(), area.Height());
    FillPatterns(dialog, run, initialIndex);
    ApplySelection(dialog, run);
}

// WM_DRAWITEM of the preview.
intptr_t DrawPreview(intptr_t lParam, HatchDialogRun& run) {
    const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
    if (!item || item->ctlId != kPreview || !run.preview)
        return 0;
    run.preview->Paint(*item);
    return 1;
}

// ---- "Hatch" --------------------------------------------------------------------------------------------

intptr_t HatchProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HatchDialogRun& s = g_hatchRun;
    const VzDialogFrame frame{&g_hatchDialogsState.hatchPlace, kHatchTexts, s.view, kHatchHelpNumber, IDCANCEL, 16};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        s.filling = true;
        SetDlgItemText(dialog, kAngleEdit, FormatAngleText(s.drawing, s.prm.Angle));
        SetDlgItemText(dialog, kScaleEdit, FormatDecimal(s.prm.Scale, 5, false));
        s.filling = false;
        InitDialog(dialog, s, g_hatchDialogsState.keptIndex);
        return 1;
    case WM_DRAWITEM:
        return DrawPreview(lParam, s);
    case WM_COMMAND: {
        if (s.filling)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK: {
            const double scale = ReadNumberField(dialog, kScaleEdit, kScaleFieldSize);
            if (scale >= 0.0)
                s.prm.Scale = scale;
            s.prm.Angle = TypedAngle(dialog, s);
            EndDialog(dialog, IDOK);
            return 1;
        }
        case kFileButton:
            PickPatternFile(dialog, s);
            return 1;
        case kPatternCombo:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                ApplySelection(dialog, s);
            return 1;
        case kScaleEdit:
            RefreshDensity(dialog, s);
            return 1;
        case kAngleEdit:
            // The preview turns with the angle typed.
            if (HIWORD(wParam) == EN_CHANGE && s.preview) {
                s.preview->Show(s.lines, s.prm.PatternName, TypedAngle(dialog, s));
                RepaintPreview(dialog);
            }
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- "Select Hatch Pattern" -----------------------------------------------------------------------------

intptr_t SelectProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HatchDialogRun& s = g_selectRun;
    const VzDialogFrame frame{&g_hatchDialogsState.selectPlace, kSelectTexts, s.view, kHatchHelpNumber, IDCANCEL, 16};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG: {
        OpenDialogFrame(dialog, frame);
        // The caller's pattern is found by its name (letter case aside), whatever the description after
        // it; the list is sorted, so its place is looked up once the list is filled.
        const std::u16string wanted = s.prm.PatternName;
        InitDialog(dialog, s, 0);
        if (!wanted.empty()) {
            const intptr_t count = SendDlgItemMessage(dialog, kPatternList, LB_GETCOUNT, 0, 0);
            for (intptr_t i = 0; i < count; ++i)
                if (EqualsNoCase(PatternNameOfEntry(ListEntry(dialog, s, static_cast<int>(i))), wanted)) {
                    SendDlgItemMessage(dialog, kPatternList, LB_SETCURSEL, uintptr_t(i), 0);
                    break;
                }
        } else {
            SendDlgItemMessage(dialog, kPatternList, LB_SETCURSEL, 0, 0);
        }
        ApplySelection(dialog, s);
        return 1;
    }
    case WM_DRAWITEM:
        return DrawPreview(lParam, s);
    case WM_COMMAND: {
        if (s.filling)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK: EndDialog(dialog, IDOK); return 1;
        case kFileButton: PickPatternFile(dialog, s); return 1;
        case kPatternList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ApplySelection(dialog, s);
            return 1;
        default: return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace hatch_dlg
}  // namespace

VzHatchDialogsState& HatchDialogsState() { return hatch_dlg::g_hatchDialogsState; }

std::vector<std::u16string> ReadPatternEntries(std::u16string_view path) {
    std::vector<std::u16string> entries{std::u16string(kSolidPatternEntry)};
    std::u16string file;
    if (path.empty() || !ReadTextFile(path, file))
        return entries;
    for (size_t pos = 0; pos < file.size();) {
        size_t end = file.find(u'\n', pos);
        if (end == std::u16string::npos)
            end = file.size();
        std::u16string_view line(file.data() + pos, end - pos);
        pos = end + 1;
        // The line end is dropped, whether the line has one or not (the last line of a file may not).
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (line.size() > 1 && line[0] == u'*')
            entries.emplace_back(line.substr(1, 255));
    }
    return entries;
}

std::u16string PatternNameOfEntry(std::u16string_view entry) {
    if (entry == kSolidPatternEntry)
        return {};
    return std::u16string(CutPatternName(entry.substr(0, entry.find(u','))));
}

bool RunHatchDialog(const VzDialogView* view, VzHatchParams& prm) {
    using namespace hatch_dlg;
    HatchDialogRun& s = g_hatchRun;
    if (s.running)
        return false;
    // Without a pattern file to list, one is asked for first.
    if (!IsExistingFile(CurrentPatternFile())) {
        std::u16string chosen;
        if (!AskPatternFile(DialogViewWindow(view), u"", EngineGlobals().supportFolder, chosen)) {
            RestoreDialogViewFocus(view);
            return false;
        }
        CurrentPatternFile() = chosen;
        // The folder the user found the patterns in is where support files are looked for from now on.
        EngineGlobals().supportFolder = GetFileFolder(chosen, false);
    }
    intptr_t result = -1;
    {
        s = HatchDialogRun{};
        s.running = true;
        s.withParams = true;
        s.listId = kPatternCombo;
        s.view = view;
        s.drawing = DialogViewDrawing(view);
        s.prm = prm;
        const VzDialogStateReset<HatchDialogRun> reset(s);
        result = DialogBoxParam(kHatchDialogId, DialogViewWindow(view), HatchProc, 0);
        if (result == IDOK) {
            prm.PatternName = s.prm.PatternName;
            prm.Angle = s.prm.Angle;
            prm.Scale = s.prm.Scale;
        }
    }
    prm.PatternFile = CurrentPatternFile();
    RestoreDialogViewFocus(view);
    return result == IDOK;
}

bool RunSelectHatchPatternDialog(HWND parent, const VzDialogView* view, std::u16string& name) {
    using namespace hatch_dlg;
    HatchDialogRun& s = g_selectRun;
    if (s.running)
        return false;
    intptr_t result = -1;
    {
        s = HatchDialogRun{};
        s.running = true;
        s.listId = kPatternList;
        s.view = view;
        s.drawing = DialogViewDrawing(view);
        s.prm.PatternName = name;
        const VzDialogStateReset<HatchDialogRun> reset(s);
        result = DialogBoxParam(kSelectHatchPatternDialogId, parent, SelectProc, 0);
        if (result == IDOK)
            name = s.prm.PatternName;
    }
    return result == IDOK;
}
