// Select Color.

#include "dialogs/color_dialog.h"

#include <string>
#include <vector>

#include "database/color_text.h"
#include "database/drawing.h"
#include "dialogs/palette_file.h"
#include "dialogs/color_items.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/palette_file_dialog.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {

// Runs the modal Select Color dialog over one shared state, g_selectColor, which holds the
// caller's colour and the colour chosen so far. RunSelectColorDialog fills that state and opens
// the template, and SelectColorProc then turns clicks on buttons and palette cells into changes of
// the current colour. After such a change RefreshColorDialog rewrites the controls from the state,
// so the state and not the controls carries the choice. The typed text is the exception: it is
// read back only on OK. Drawing and hit testing share the same cell functions, so a click lands on
// the cell that is seen.
constexpr int kTrueColorRadio = 101;
constexpr int kIndexColorRadio = 102;
constexpr int kChooseTrueColor = 103;
constexpr int kPaletteGroup = 104;
constexpr int kLargePalette = 105;
constexpr int kSmallPalette = 106;
constexpr int kRgbText = 107;
constexpr int kByLayerButton = 108;
constexpr int kByBlockButton = 109;
constexpr int kActiveLabel = 110;
constexpr int kActiveText = 111;
constexpr int kNewLabel = 112;
constexpr int kColorEdit = 113;
constexpr int kColorSample = 114;
constexpr int kColorHelpNumber = 10;
// Characters of a typed colour, with the terminator.
constexpr int kColorEditCount = 19;

// Items of the palette menu.
constexpr int kMenuSavePalette = 1;
constexpr int kMenuLoadPalette = 2;
constexpr int kMenuDefaultPalette = 3;

// WS_GROUP on the first radio button and again on the "Select True Color" button closes the radio
// group after two members, so the arrow keys move only between these two. The sizes of the palette
// fields are only the space they may use: FitPaletteFields trims them to whole cells when the
// dialog opens.
const VzDialogTemplate kSelectColorTemplate{
    kSelectColorDialogId, 249, 252, u"Select Color",
    {
        {VzControlKind::RadioButton, kTrueColorRadio, 7, 7, 120, 10, u"True Color", WS_GROUP | WS_TABSTOP},
        {VzControlKind::RadioButton, kIndexColorRadio, 7, 19, 120, 10, u"Index Color", 0},
        {VzControlKind::PushButton, kChooseTrueColor, 142, 10, 100, 14, u"Select True Color", WS_GROUP | WS_TABSTOP},
        {VzControlKind::GroupBox, kPaletteGroup, 7, 33, 235, 130, u"AutoCAD Color Index (ACI)", 0},
        {VzControlKind::OwnerDraw, kLargePalette, 13, 45, 223, 80, u"", 0},
        {VzControlKind::OwnerDraw, kSmallPalette, 13, 129, 130, 28, u"", 0},
        {VzControlKind::Label, kRgbText, 150, 133, 86, 9, u"RGB:", 0},
        {VzControlKind::PushButton, kByLayerButton, 7, 169, 60, 14, u"ByLayer", WS_TABSTOP},
        {VzControlKind::PushButton, kByBlockButton, 72, 169, 60, 14, u"ByBlock", WS_TABSTOP},
        {VzControlKind::Label, kActiveLabel, 7, 192, 62, 9, u"Active Color :", 0},
        {VzControlKind::Label, kActiveText, 72, 192, 80, 9, u"", 0},
        {VzControlKind::Label, kNewLabel, 7, 208, 62, 9, u"New Color :", 0},
        {VzControlKind::Edit, kColorEdit, 72, 206, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::OwnerDraw, kColorSample, 162, 188, 80, 32, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 84, 231, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 138, 231, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 192, 231, 50, 14, u"Help", WS_TABSTOP},
    }};
// The template is registered during static initialisation, because RunSelectColorDialog names the
// dialog by its id alone.
const VzDialogTemplateRegistrar kRegisterSelectColor(&kSelectColorTemplate);

// The controls whose text RefreshColorDialog writes (RGB text, active colour, typed colour) are
// not in this list. That is why the texts can be applied after the first refresh without
// overwriting the values shown.
constexpr VzKeyedText kSelectColorTexts[] = {
    {0, u"DG_COLOR"},
    {kTrueColorRadio, u"DG_COL_RGB"},
    {kIndexColorRadio, u"DG_COL_INDEX"},
    {kChooseTrueColor, u"DG_COL_RGBSEL"},
    {kPaletteGroup, u"DG_COL_ACI"},
    {kByLayerButton, u"DG_COL_BYLAYER"},
    {kByBlockButton, u"DG_COL_BYBLOCK"},
    {kActiveLabel, u"DG_COL_ACTIVE"},
    {kNewLabel, u"DG_COL_NEW"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// The state of the one running dialog. The dialog procedure gets no object of its own and reaches
// everything through g_selectColor, so two runs cannot overlap; `running` enforces that.
struct SelectColorState {
    bool running = false;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    uint32_t current = 0;  // the colour shown as new
    uint32_t start = 0;    // the caller's colour
    // Whether ByLayer and ByBlock may be chosen. It governs the two buttons, their commands and
    // the reading of the typed text.
    bool allowByForms = false;
    int lastIndex = 7;     // the palette index to go back to from a true colour (0 ByBlock, 256 ByLayer)
    // True while RefreshColorDialog writes the controls, so that the notifications this causes are
    // not taken for the user's actions.
    bool filling = false;
};
SelectColorState g_selectColor;

HWND ColorDialogItem(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void InvalidateColorDialog(HWND dialog) {
    InvalidateRect(dialog, nullptr, true);
    // The palette fields and the sample are windows of their own, so each is invalidated by name
    // besides the dialog.
    for (int id : {kLargePalette, kSmallPalette, kColorSample})
        InvalidateRect(ColorDialogItem(dialog, id), nullptr, true);
}

// Shows the current colour: the radio buttons, the RGB text, the typed text, the starting colour's text.
void RefreshColorDialog(HWND dialog) {
    SelectColorState& s = g_selectColor;
    // Setting texts and focus sends WM_COMMAND back into SelectColorProc before the calls return.
    // The flag must stay set until the last control is written.
    s.filling = true;
    const bool trueColor = ColorIsRgb(s.current);
    CheckDlgButton(dialog, kTrueColorRadio, trueColor ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kIndexColorRadio, trueColor ? BST_UNCHECKED : BST_CHECKED);
    EnableWindow(ColorDialogItem(dialog, kChooseTrueColor), trueColor);
    // A true colour already appears as "r, g, b" in the typed colour, so the RGB text is filled
    // only for the other colours.
    if (trueColor) {
        SetDlgItemText(dialog, kRgbText, u"");
    } else {
        const COLORREF rgb = DialogColorRgb(s.current);
        SetDlgItemTextFormat(dialog, kRgbText, u"RGB: %d, %d, %d", {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)});
    }
    // "r, g, b", the index, ByBlock or ByLayer: the texts the typed colour is read from.
    std::u16string text;
    ColorToText(s.current, text);
    SetDlgItemText(dialog, kColorEdit, text);
    SetFocus(ColorDialogItem(dialog, kColorEdit));
    // Selects the whole text, so that the first key typed replaces it.
    SendDlgItemMessage(dialog, kColorEdit, EM_SETSEL, 0, -1);
    InvalidateColorDialog(dialog);
    SetDlgItemText(dialog, kActiveText, ColorDisplayText(s.start));
    EnableWindow(ColorDialogItem(dialog, kByLayerButton), s.allowByForms);
    EnableWindow(ColorDialogItem(dialog, kByBlockButton), s.allowByForms);
    s.filling = false;
}

// ---- palette cells -------------------------------------------------------------------------------------

COLORREF CellColor(int index) {
    // Index 7 is drawn in the view's foreground colour instead of its palette entry, with a
    // default when the dialog runs without a view.
    if (index == 7)
        return g_selectColor.view ? g_selectColor.view->foreground : DialogColorRgb(kVzColorForegroundValue);
    return GetPaletteEntry(index) & kVzRgbMask;
}

// The selected cell: four rectangles around it, one pixel apart, white, black, black, white from the inside.
void FrameSelectedCell(VzDC& dc, const VzRect& cell) {
    // Light and dark rings together keep the frame visible on a cell of any colour.
    static constexpr COLORREF kRings[4] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
    for (int k = 0; k < 4; ++k) {
        // The right and bottom of a rectangle lie one pixel outside it, hence the - 1. A cell from
        // left 12 to right 21 gets its first ring on its own edge pixels, 12 to 20, and its fourth
        // at 9 to 23.
        const int l = cell.left - k, t = cell.top - k, r = cell.right - 1 + k, b = cell.bottom - 1 + k;
        const VzPoint ring[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, kRings[k]});
        dc.Polyline(ring, 5);
        dc.SelectPen(old);
    }
}

// The cell of a palette index in the large or the small field (empty when the index is not there).
VzRect FieldCell(const VzRect& field, int index, bool large) {
    return large ? LargePaletteCell(field, index) : SmallPaletteCell(field, index);
}

void DrawPaletteField(const VzDrawItem& item, bool large) {
    item.dc->FillSolidRect(item.rect, GetSysColor(COLOR_BTNFACE));
    // Both fields walk all the indices and skip the empty cells: the large one shows 10 to 249,
    // the small one 1 to 9 and 250 to 255.
    for (int index = 1; index <= 255; ++index) {
        const VzRect cell = FieldCell(item.rect, index, large);
        if (!cell.IsEmpty())
            item.dc->FillSolidRect(cell, CellColor(index));
    }
    // The frame comes after all the cells because its outer rings reach over the neighbouring
    // ones, which would otherwise paint over it. A value without a cell here, such as 256, gets no
    // frame.
    const uint32_t current = g_selectColor.current;
    if (ColorIsIndex(current)) {
        const VzRect cell = FieldCell(item.rect, ColorGetIndex(current), large);
        if (!cell.IsEmpty())
            FrameSelectedCell(*item.dc, cell);
    }
}

// The sample: the starting colour at the top right, the current colour over it at the bottom left, special
// values in the colours they take in the view's drawing.
void DrawColorSample(const VzDrawItem& item) {
    const SelectColorState& s = g_selectColor;
    const VzRect& r = item.rect;
    item.dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    // Each colour leaves a fifth of the sample free on two sides. In a sample 129 wide and 49
    // high, q is 26 and p is 10, so the starting colour begins 26 pixels from the left and ends 10
    // above the bottom.
    const int q = (r.Width() + 1) / 5;
    const int p = (r.Height() + 1) / 5;
    item.dc->FillSolidRect(VzRect{r.left + q, r.top, r.right, r.bottom - p}, ColorToRgb(s.start, s.drawing));
    item.dc->FillSolidRect(VzRect{r.left, r.top + p, r.right - q, r.bottom}, ColorToRgb(s.current, s.drawing));
}

// The palette index whose cell holds the point (dialog client coordinates) strictly inside; 0 for none.
// The cells are found from the fields' places, as they are drawn.
int PaletteIndexAt(HWND dialog, VzPoint point) {
    for (const bool large : {true, false}) {
        HWND field = ColorDialogItem(dialog, large ? kLargePalette : kSmallPalette);
        VzRect client;
        VzPoint p = point;
        if (!GetClientRect(field, &client) || !ClientToScreen(dialog, &p) || !ScreenToClient(field, &p))
            continue;
        // An empty cell can hold no point, since nothing lies strictly between 0 and 0, so indices
        // of the other field need no check.
        for (int index = 1; index <= 255; ++index) {
            const VzRect c = FieldCell(client, index, large);
            if (p.x > c.left && p.x < c.right && p.y > c.top && p.y < c.bottom)
                return index;
        }
    }
    return 0;
}

// ---- commands ------------------------------------------------------------------------------------------

void SwitchToTrueColor() {
    // Does nothing for a true colour, so a second click on the radio button cannot overwrite
    // lastIndex.
    SelectColorState& s = g_selectColor;
    if (ColorIsRgb(s.current))
        return;
    s.lastIndex = ColorGetIndex(s.current);  // ByLayer 256; ByBlock, ByColor and the background 0
    s.current = DialogColorRgb(s.current);
}

// Returns to the index left by SwitchToTrueColor, whatever true colour was chosen in between: 30
// turned into RGB comes back as 30. A dialog opened on a true colour has no such index and goes to
// 7, the initial lastIndex.
void SwitchToIndexColor() {
    SelectColorState& s = g_selectColor;
    if (ColorIsRgb(s.current))
        IndexToColor(s.current, s.lastIndex);
}

// The chooser starts from the current colour and works on a copy, so cancelling it leaves the
// choice as it was. The custom colours live in the engine's dialog state and outlast this dialog.
void ChooseTrueColor(HWND dialog) {
    SelectColorState& s = g_selectColor;
    COLORREF color = DialogColorRgb(s.current);
    if (RunColorChooser(dialog, color, EngineDialogsState().customColors, nullptr))
        s.current = color & kVzRgbMask;
}

// Reads the typed colour for OK, cut to 18 characters. The text is parsed into a copy, so a text
// that is refused leaves the current colour alone; the warning is shown and the focus goes back to
// the edit.
bool AcceptTypedColor(HWND dialog) {
    SelectColorState& s = g_selectColor;
    std::u16string text = GetDlgItemText(dialog, kColorEdit);
    if (text.size() > static_cast<size_t>(kColorEditCount - 1))
        text.resize(static_cast<size_t>(kColorEditCount - 1));
    uint32_t color = s.current;
    if (ColorFromText(color, text, s.allowByForms)) {
        s.current = color;
        return true;
    }
    ShowDialogWarning(dialog, DialogText(u"DG_COL_INVALID"));
    SetFocus(ColorDialogItem(dialog, kColorEdit));
    return false;
}

void RunPaletteMenu(HWND dialog, VzPoint screen) {
    std::vector<VzMenuItem> items(4);
    items[0].id = kMenuSavePalette;
    items[0].text = DialogText(u"DG_COL_PALSAVE");
    items[1].id = kMenuLoadPalette;
    items[1].text = DialogText(u"DG_COL_PALLOAD");
    items[2].separator = true;
    items[3].id = kMenuDefaultPalette;
    items[3].text = DialogText(u"DG_COL_PALDEF");
    std::u16string used;
    // Leaving the menu without a choice falls to the default branch. A message follows only when
    // the file was really saved or loaded.
    switch (TrackPopupMenu(items, screen.x, screen.y, dialog)) {
    case kMenuSavePalette:
        if (SavePaletteChoosingFile(u"", dialog, used))
            ShowDialogWarning(dialog, FormatDialogText(DialogText(u"DG_COL_PALSAVE2"), {used}));
        break;
    case kMenuLoadPalette:
        if (LoadPaletteChoosingFile(u"", dialog, used)) {
            ShowDialogWarning(dialog, FormatDialogText(DialogText(u"DG_COL_PALLOAD2"), {used}));
            // CellColor asks for the palette entries at each paint, so a repaint is enough to
            // bring the loaded colours into the cells.
            InvalidateColorDialog(dialog);
        }
        break;
    case kMenuDefaultPalette:
        if (LoadPaletteChoosingFile(kDefaultPaletteName, dialog, used)) {
            ShowDialogWarning(dialog, DialogText(u"DG_COL_PALDEF2"));
            InvalidateColorDialog(dialog);
        }
        break;
    default:
        break;
    }
    SetFocus(dialog);
}

// The palette fields shrink to their cells (whole cells leave a strip at the right and the bottom of the
// space the template gives), the large one staying centred in its frame.
void FitPaletteFields(HWND dialog) {
    // Each cell row needs 3 extra pixels for its margins. A large field 335 wide gives (335 - 3) /
    // 24 = 13 pixels per cell, so it becomes 13 * 24 + 3 = 315 wide and moves right by 10. The
    // small field keeps its height, because its second row is placed from the bottom edge.
    for (const bool large : {true, false}) {
        HWND field = ColorDialogItem(dialog, large ? kLargePalette : kSmallPalette);
        VzRect r;
        if (!GetWindowRect(field, &r))
            continue;
        VzPoint topLeft{r.left, r.top};
        ScreenToClient(dialog, &topLeft);
        const int width = large ? (r.Width() - 3) / 24 * 24 + 3 : (r.Width() - 3) / 9 * 9 + 3;
        const int height = large ? (r.Height() - 3) / 10 * 10 + 3 : r.Height();
        const int x = large ? topLeft.x + (r.Width() - width) / 2 : topLeft.x;
        MoveWindow(field, x, topLeft.y, width, height, true);
    }
}

// Commands that may change the colour break out of the switch and end in a refresh, which also
// replaces any unconfirmed typed text. OK, Cancel and Help return directly, so a text refused by
// AcceptTypedColor stays in the edit to be corrected.
intptr_t SelectColorCommand(HWND dialog, int id) {
    SelectColorState& s = g_selectColor;
    switch (id) {
    case kTrueColorRadio:
        SwitchToTrueColor();
        break;
    case kIndexColorRadio:
        SwitchToIndexColor();
        break;
    case kChooseTrueColor:
        ChooseTrueColor(dialog);
        break;
    case kByLayerButton:
        // The button is disabled in this case too; the check keeps the rule for a command that
        // arrives by another way.
        if (s.allowByForms)
            s.current = kVzColorByLayerValue;
        break;
    case kByBlockButton:
        if (s.allowByForms)
            s.current = kVzColorByBlockValue;
        break;
    case IDOK:
        if (AcceptTypedColor(dialog))
            EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return 1;
    case kIdHelp:
        FireDialogHelp(s.view, kColorHelpNumber);
        return 1;
    default:
        return 0;
    }
    RefreshColorDialog(dialog);
    return 1;
}

intptr_t SelectColorProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SelectColorState& s = g_selectColor;
    switch (message) {
    case WM_INITDIALOG:
        PlaceKeptDialog(dialog, EngineDialogsState().colorPlace);
        SetDialogIcons(dialog);
        FitPaletteFields(dialog);
        RefreshColorDialog(dialog);
        ApplyDialogTexts(dialog, kSelectColorTexts);
        HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
        return 0;  // the focus is in the typed colour
    case WM_COMMAND:
        if (s.filling)
            return 1;
        // Drops the notifications of the edit, such as EN_CHANGE, so typing alone changes nothing
        // until OK. BN_CLICKED is 0, which also lets through the Cancel command that Esc sends.
        if (HIWORD(wParam) != BN_CLICKED)
            return 0;
        return SelectColorCommand(dialog, LOWORD(wParam));
    case WM_DRAWITEM: {
        const VzDrawItem* item = reinterpret_cast<const VzDrawItem*>(lParam);
        if (!item || !item->dc)
            return 0;
        if (item->ctlId == kLargePalette || item->ctlId == kSmallPalette)
            DrawPaletteField(*item, item->ctlId == kLargePalette);
        else if (item->ctlId == kColorSample)
            DrawColorSample(*item);
        else
            return 0;
        return 1;
    }
    case WM_LBUTTONDOWN: {
        if (const int index = PaletteIndexAt(dialog, VzPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            s.current = kVzColorPaletteBit + static_cast<uint32_t>(index);
            RefreshColorDialog(dialog);
        }
        return 1;
    }
    case WM_RBUTTONDOWN: {
        // The message carries client coordinates, while the menu is placed in screen coordinates.
        VzPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(dialog, &p);
        RunPaletteMenu(dialog, p);
        return 1;
    }
    case WM_CLOSE:
        // Any result but IDOK counts as not confirmed, so the close box leaves the caller's colour
        // unchanged.
        EndDialog(dialog, 16);
        return 1;
    case WM_MOVE:
        RememberDialogPlace(dialog, EngineDialogsState().colorPlace);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// The tens of the index choose the column and its last digit the row, by the place of that digit
// in kPaletteRowOrder, which must therefore contain each digit from 0 to 9. In a field 243 wide
// the cells step by 10 pixels: index 57 is in column 4, from left + 42 to left + 51, one pixel
// short of the next cell.
VzRect LargePaletteCell(const VzRect& item, int index) {
    if (index < 10 || index > 249)
        return {};
    const int w = (item.Width() - 3) / 24;
    const int h = (item.Height() - 3) / 10;
    const int column = (index - 10) / 10;
    int row = 0;
    while (kPaletteRowOrder[static_cast<size_t>(row)] != (index - 10) % 10)
        ++row;
    const int x = item.left + column * w + 2;
    const int y = item.top + row * h + 2;
    return VzRect{x, y, x + w - 1, y + h - 1};
}

// Two rows on a common grid of nine columns: 1 to 9 hang from the top edge, 250 to 255 stand on
// the bottom edge. At a height of 45, h is 42 / 7 * 3 = 18, so the rows cover 2 to 19 and 26 to 43
// with a gap between them.
VzRect SmallPaletteCell(const VzRect& item, int index) {
    const int w = (item.Width() - 3) / 9;
    const int h = (item.Height() - 3) / 7 * 3;
    int column = 0;
    int top = 0;
    if (index >= 1 && index <= 9) {
        column = index - 1;
        top = item.top + 2;
    } else if (index >= 250 && index <= 255) {
        column = index - 250;
        top = item.bottom - 2 - (h - 1);
    } else {
        return {};
    }
    const int x = item.left + column * w + 2;
    return VzRect{x, top, x + w - 1, top + h - 1};
}

// Returns true when the user confirmed, which does not mean that `color` changed: for a locked
// drawing it stays as it was. A call while the dialog is already running returns false at once and
// leaves the running state untouched.
bool RunSelectColorDialog(HWND parent, const VzDialogView* view, uint32_t& color, bool allowByForms) {
    SelectColorState& s = g_selectColor;
    if (s.running)
        return false;
    s = SelectColorState{};
    s.running = true;
    s.view = view;
    s.drawing = DialogViewDrawing(view);
    s.current = s.start = color;
    s.allowByForms = allowByForms;
    bool confirmed = false;
    {
        // The guard covers only this block, so the chosen colour is copied out of the state before
        // the block ends.
        const VzDialogStateReset<SelectColorState> reset(s);
        confirmed = DialogBoxParam(kSelectColorDialogId, parent ? parent : DialogViewWindow(view), SelectColorProc,
                                   0) == IDOK;
        // A write-protected drawing keeps its colours: the choice is confirmed but not handed over.
        if (confirmed && !(s.drawing && s.drawing->locked))
            color = s.current;
    }
    RestoreDialogViewFocus(view);
    return confirmed;
}
