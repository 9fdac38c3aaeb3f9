// The three pages of "Dimension Styles" that edit one dimension style: Geometry (extension lines, arrows,
// centre marks), Text (style, height, frame, placement) and Units (formats, precisions, separator, round
// off, prefix and suffix, scales). Each fills its controls from the style and stores its edit fields on OK;
// the lists the user picks from store at once, as the main dialog's preview follows them.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dim_styles_dialog.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace dim_pages_dlg {

// Edit fields are read up to their first 11 characters.
constexpr int kFieldSize = 12;
// Shapes are numbered 0 to 19, and the number is also the shape's line in the arrow lists.
constexpr int kArrowShapes = 20;
// CBS_SORT is left out on purpose: the pages read a line's index as a stored code. The text style
// list adds the flag for itself and is matched by name instead.
constexpr uint32_t kListStyle = WS_TABSTOP | WS_VSCROLL;
// Bits of the flags that suppress trailing zeros.
constexpr int32_t kLinearZerosBit = 8;
// The two flag words use different bits for the same choice, so the constants must not be swapped.
constexpr int32_t kAngularZerosBit = 2;

// The text is copied into a string first because CB_ADDSTRING takes a terminated text, which a
// string_view need not be.
void AddLine(HWND dialog, int id, std::u16string_view text) {
    const std::u16string line(text);
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(line.c_str()));
}

// The order of the keys fixes the line numbers, and with them the codes that the fill and store
// functions convert.
void AddKeyedLines(HWND dialog, int id, std::initializer_list<const char16_t*> keys) {
    for (const char16_t* key : keys)
        AddLine(dialog, id, DialogText(key));
}

// Without a selection the answer is CB_ERR, which is -1. Callers that store the line as a code
// test for a negative value first.
intptr_t SelectedLine(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0); }

// Line -1 clears the selection; the unit lists use that for a stored code they have no line for.
void SelectLine(HWND dialog, int id, intptr_t line) {
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<uintptr_t>(line), 0);
}

// Asks for the length first and makes the buffer one character longer for the terminator. A line
// that does not exist answers with a negative length and gives an empty text.
std::u16string LineText(HWND dialog, int id, intptr_t line) {
    const intptr_t length = SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, static_cast<uintptr_t>(line), 0);
    if (length < 0)
        return {};
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<uintptr_t>(line), reinterpret_cast<intptr_t>(buffer.data()));
    return std::u16string(buffer.data());
}

double ReadField(HWND dialog, int id) { return ReadNumberField(dialog, id, kFieldSize); }

// What the open page works on. The three pages share one record, so only one of them can be open
// at a time. RunPage sets it up for the length of the dialog, and the fill, store and selection
// functions reach the style through it.
struct PageState {
    VzDbDimStyle* style = nullptr;
    // With this set, neither OK nor a selection in a list writes to the style.
    bool locked = false;
    // The texts the edit fields were filled with: a field the user left alone keeps the stored value (the
    // field shows at most five decimals, and a template may hold more than a prefix and a suffix).
    std::vector<std::pair<int, std::u16string>> shown;
};
PageState g_page;

// Remembers the text read back from the control, not the one passed in, so a change the control
// itself makes to the text does not look like an edit.
void ShowField(HWND dialog, int id, std::u16string_view text) {
    SetDlgItemText(dialog, id, text);
    g_page.shown.emplace_back(id, GetDlgItemText(dialog, id));
}

// Remembers the number as the field displays it, which may be rounded; Edited compares texts, not
// values.
void ShowNumber(HWND dialog, int id, double value) {
    WriteNumberField(dialog, id, value);
    g_page.shown.emplace_back(id, GetDlgItemText(dialog, id));
}

// Compares the field's present text with the one remembered when it was filled, so a change the
// user typed and took back is no edit. A field that was never remembered counts as edited, and its
// content is then stored.
bool Edited(HWND dialog, int id) {
    for (const auto& [shownId, text] : g_page.shown)
        if (shownId == id)
            return GetDlgItemText(dialog, id) != text;
    return true;
}

// The field's number when the user changed it, else the stored value.
void StoreNumber(HWND dialog, int id, double& value) {
    // Without this test, OK on an untouched page would replace a stored 0.1234567 by the rounded
    // number on display.
    if (Edited(dialog, id))
        value = ReadField(dialog, id);
}

// The number of a field that holds a size whose sign the page shows elsewhere (a check box, a list): the
// size the user typed, else the stored one, without its sign.
double StoreMagnitude(HWND dialog, int id, double stored) {
    // Starts from the stored size, which StoreNumber leaves alone when the field was not edited. A
    // stored -2.5 comes back as 2.5, and a typed -3 as 3; the caller then puts on the sign that
    // its check box or list calls for.
    double size = std::fabs(stored);
    StoreNumber(dialog, id, size);
    return std::fabs(size);
}

// A flag bit from a check box.
void StoreCheckedBit(HWND dialog, int id, int32_t& flags, int32_t bit) {
    // The other bits stay as they are: from flags 12, clearing bit 8 leaves 4.
    if (DialogItemChecked(dialog, id))
        flags |= bit;
    else
        flags &= ~bit;
}

// What the three pages answer alike: the frame (no kept place, centred each time; no Help button; Escape
// and the close box end without OK), the filling at WM_INITDIALOG, and OK, which stores the page's fields
// unless the drawing is locked. True when the message was one of these, with the answer in `answer`.
bool AnswerPage(HWND dialog, uint32_t message, uintptr_t wParam, std::span<const VzKeyedText> texts,
                void (*fill)(HWND), void (*store)(HWND), intptr_t& answer) {
    const VzDialogFrame frame{nullptr, texts, nullptr, 0, IDCANCEL, IDCANCEL};
    // The frame sees each message first; only what it leaves unanswered reaches the code below.
    if (HandleDialogFrame(dialog, message, wParam, frame, answer))
        return true;
    if (message == WM_INITDIALOG) {
        OpenDialogFrame(dialog, frame);
        fill(dialog);
        answer = 1;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // A locked page closes in the same way and also ends with IDOK, but the style keeps its
        // values.
        if (!g_page.locked)
            store(dialog);
        EndDialog(dialog, IDOK);
        answer = 1;
        return true;
    }
    return false;
}

// Fills g_page before the dialog starts, because WM_INITDIALOG already reads the style from it;
// `reset` clears the record on the way out. The style is held by pointer and must live until the
// dialog has closed. A result other than IDOK means that the page was left without OK.
intptr_t RunPage(int templateId, HWND parent, VzDbDimStyle& style, bool locked, VzDlgProc proc) {
    g_page = PageState{&style, locked, {}};
    const VzDialogStateReset<PageState> reset(g_page);
    return DialogBoxParam(templateId, parent, proc, 0);
}

// ---- Geometry --------------------------------------------------------------------------------------------

using namespace dim_geometry_ids;

// The labels' plain numbers tie them to kGeometryTexts, which replaces the captions written here
// by those of the language table; a number changed in one place must be changed in the other. Each
// arrow list has its owner-drawn picture in the same row, and kArrowPictures pairs the two.
const VzDialogTemplate kGeometryTemplate{
    kDimGeometryPageId, 200, 237, u"Geometry",
    {
        {VzControlKind::GroupBox, 211, 7, 7, 186, 48, u"Extention Lines", 0},
        {VzControlKind::Label, 216, 14, 21, 118, 9, u"Extend beyond dim lines :", 0},
        {VzControlKind::Edit, kExtBeyond, 136, 19, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 218, 14, 37, 118, 9, u"Offset from origin :", 0},
        {VzControlKind::Edit, kExtOffset, 136, 35, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, 241, 7, 60, 186, 80, u"Arrowheads", 0},
        {VzControlKind::Label, 242, 14, 74, 44, 9, u"1st :", 0},
        {VzControlKind::ComboList, kArrow1, 60, 72, 104, 120, u"", kListStyle},
        {VzControlKind::OwnerDraw, kArrow1Picture, 168, 72, 18, 12, u"", 0},
        {VzControlKind::Label, 244, 14, 90, 44, 9, u"2nd :", 0},
        {VzControlKind::ComboList, kArrow2, 60, 88, 104, 120, u"", kListStyle},
        {VzControlKind::OwnerDraw, kArrow2Picture, 168, 88, 18, 12, u"", 0},
        {VzControlKind::Label, 246, 14, 106, 44, 9, u"Leader :", 0},
        {VzControlKind::ComboList, kLeaderArrow, 60, 104, 104, 120, u"", kListStyle},
        {VzControlKind::OwnerDraw, kLeaderPicture, 168, 104, 18, 12, u"", 0},
        {VzControlKind::Label, 248, 14, 122, 118, 9, u"Arrow size :", 0},
        {VzControlKind::Edit, kArrowSize, 136, 120, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, 231, 7, 145, 186, 48, u"Center Marks for Circles", 0},
        {VzControlKind::Label, 232, 14, 159, 44, 9, u"Type :", 0},
        {VzControlKind::ComboList, kCenterType, 60, 157, 126, 60, u"", kListStyle},
        {VzControlKind::Label, 234, 14, 175, 118, 9, u"Size :", 0},
        {VzControlKind::Edit, kCenterSize, 136, 173, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 75, 212, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
    }};
// RunPage names the template by its id alone, so it is registered here, during static
// initialisation.
const VzDialogTemplateRegistrar kRegisterGeometry(&kGeometryTemplate);

constexpr VzKeyedText kGeometryTexts[] = {
    {0, u"DG_DS_CAPGEOM"},     {211, u"DG_DS_EXT"},       {216, u"DG_DS_EXTEXT"},
    {218, u"DG_DS_EXTOFF"},    {241, u"DG_DS_ARROW"},     {242, u"DG_DS_ARR1"},
    {244, u"DG_DS_ARR2"},      {246, u"DG_DS_ARRLEADER"}, {248, u"DG_DS_ARRSIZE"},
    {231, u"DG_DS_CMARK"},     {232, u"DG_DS_CMARKTYPE"}, {234, u"DG_DS_CMARKSIZE"},
    {IDOK, u"DG_OK"},
};

// The pictures beside the arrow lists: the shape chosen in the list, drawn as a dimension line's end.
struct ArrowPicture {
    int picture;
    int list;
};
// GeometryProc looks up the picture to paint in this table and walks all of it to redraw after a
// selection. A further arrow list needs an entry here.
constexpr ArrowPicture kArrowPictures[] = {{kArrow1Picture, kArrow1}, {kArrow2Picture, kArrow2}, {kLeaderPicture, kLeaderArrow}};

// The outline of a shape at unit size with its tip at (0, 0), and the stub of dimension line behind it, fitted
// into the picture with a margin; black on white.
void PaintArrowPicture(const VzDrawItem& item, int64_t shape) {
    VzDC& dc = *item.dc;
    dc.FillSolidRect(item.rect, GetSysColor(COLOR_WINDOW));
    // A throwaway style of arrow size 1 and scale 1 makes the outline, so the picture follows
    // MakeArrow and needs no shape data of its own. It belongs to no drawing, and the edited style
    // is not touched.
    VzDbDimStyle sample(nullptr);
    sample.settings.arrowSize = 1.0;
    sample.settings.overallScale = 1.0;
    sample.settings.arrow1 = shape;
    VzDbDimStyle::ArrowPoints points{};
    int count = 0;
    bool filled = false;
    sample.MakeArrow(0, CGePoint{0.0, 0.0}, 0.0, points, count, filled);
    // The line runs on the side the outline lies (to the right for symmetric shapes), two sizes long.
    double sumX = 0.0;
    for (int i = 0; i < count; ++i)
        sumX += points[static_cast<size_t>(i)].x;
    // Outline points at x 0, -1 and -1 add up to -2, so the line ends at -2; a sum of zero or more
    // puts its end at 2.
    const double lineEnd = sumX < 0.0 ? -2.0 : 2.0;
    // The box starts with the whole line and half a unit above and below it, then grows to take in
    // the outline. It is therefore at least 2 wide and 1 high, and the divisions for the scale are
    // never by zero.
    double x0 = std::min(0.0, lineEnd), x1 = std::max(0.0, lineEnd), y0 = -0.5, y1 = 0.5;
    for (int i = 0; i < count; ++i) {
        const CGePoint& p = points[static_cast<size_t>(i)];
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    constexpr int kMargin = 2;
    // The smaller of the two scales serves both directions, so the shape keeps its proportions. A
    // picture of 36 by 24 pixels and a box of 2 by 1 give the smaller of 32 / 2 and 20 / 1, which
    // is 16 pixels per unit.
    const double scale = std::min((item.rect.Width() - 2 * kMargin) / (x1 - x0), (item.rect.Height() - 2 * kMargin) / (y1 - y0));
    const double cx = (item.rect.left + item.rect.right) / 2.0, cy = (item.rect.top + item.rect.bottom) / 2.0;
    // Maps the middle of the box to the middle of the picture. The y term is subtracted because
    // pixel rows count downwards. With a box from 0 to 2, scale 16 and the middle at pixel 18, x =
    // 0 lands on 18 - 16 = 2, just inside the margin.
    auto pixel = [&](double x, double y) {
        return VzPoint{static_cast<int>(std::lround(cx + (x - (x0 + x1) / 2) * scale)),
                       static_cast<int>(std::lround(cy - (y - (y0 + y1) / 2) * scale))};
    };
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, ink});
    const VzPoint a = pixel(0.0, 0.0), b = pixel(lineEnd, 0.0);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    std::vector<VzPoint> outline;
    for (int i = 0; i < count; ++i)
        outline.push_back(pixel(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y));
    // An area needs three points. An unfilled shape, or a filled one with just two points, is
    // drawn as an open line, and with fewer points only the dimension line shows.
    if (filled && count >= 3) {
        const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, ink});
        dc.Polygon(outline.data(), count);
        dc.SelectBrush(oldBrush);
    } else if (count >= 2) {
        dc.Polyline(outline.data(), count);
    }
    // The device context belongs to the caller, so its former pen goes back, as the brush did
    // above.
    dc.SelectPen(oldPen);
}

// A stored shape beyond the list shows as shape 0.
intptr_t ArrowLine(int64_t code) { return code >= 0 && code < kArrowShapes ? static_cast<intptr_t>(code) : 0; }

// Fills each list before selecting in it, since a line can only be selected once it exists. The
// shape names come from the keys DIMS_ARR_0 to DIMS_ARR_19, added in number order so that line and
// shape number agree. ShowNumber also records each field's text for the test on OK.
void FillGeometry(HWND dialog) {
    const VzDimStyleSettings& v = g_page.style->settings;
    for (int id : {kArrow1, kArrow2, kLeaderArrow})
        for (int shape = 0; shape < kArrowShapes; ++shape)
            AddLine(dialog, id, DialogText(FormatDialogText(u"DIMS_ARR_%d", {shape})));
    SelectLine(dialog, kArrow1, ArrowLine(v.arrow1));
    SelectLine(dialog, kArrow2, ArrowLine(v.arrow2));
    SelectLine(dialog, kLeaderArrow, ArrowLine(v.leaderArrow));
    AddKeyedLines(dialog, kCenterType, {u"DIMS_NONE", u"DIMS_MARK", u"DIMS_LINE"});
    SelectLine(dialog, kCenterType, v.centerMark > 0.0 ? 1 : v.centerMark < 0.0 ? 2 : 0);
    ShowNumber(dialog, kCenterSize, std::fabs(v.centerMark));
    ShowNumber(dialog, kExtBeyond, v.extensionBeyond);
    ShowNumber(dialog, kExtOffset, v.extensionOffset);
    ShowNumber(dialog, kArrowSize, v.arrowSize);
}

// The first arrowhead takes the second with it when both were the same.
void ArrowChosen(HWND dialog, int id) {
    // The list on the screen keeps the new line, but the style of a locked page does not follow
    // it.
    if (g_page.locked)
        return;
    VzDimStyleSettings& v = g_page.style->settings;
    const intptr_t line = SelectedLine(dialog, id);
    if (line < 0)
        return;
    if (id == kArrow1) {
        // Compared before arrow1 is overwritten. With both at 3, choosing 5 sets both to 5; with 3
        // and 4, only the first becomes 5. Storing arrow1 first would break the comparison.
        if (v.arrow2 == v.arrow1) {
            v.arrow2 = line;
            SelectLine(dialog, kArrow2, line);
        }
        v.arrow1 = line;
    } else {
        v.arrow2 = line;
    }
}

// Runs on OK. The first and second arrow are absent because ArrowChosen has stored them already,
// while the leader's arrow and the centre mark reach the style only here.
void StoreGeometry(HWND dialog) {
    VzDimStyleSettings& v = g_page.style->settings;
    StoreNumber(dialog, kExtBeyond, v.extensionBeyond);
    StoreNumber(dialog, kExtOffset, v.extensionOffset);
    StoreNumber(dialog, kArrowSize, v.arrowSize);
    const double size = StoreMagnitude(dialog, kCenterSize, v.centerMark);
    const intptr_t type = SelectedLine(dialog, kCenterType);
    v.centerMark = type == 1 ? size : type == 2 ? -size : 0.0;
    const intptr_t leader = SelectedLine(dialog, kLeaderArrow);
    // Without a selection the stored shape stays.
    if (leader >= 0)
        v.leaderArrow = leader;
}

// AnswerPage takes the messages that the pages have in common. What remains is painting the
// pictures and following the arrow lists.
intptr_t GeometryProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (intptr_t answer = 0; AnswerPage(dialog, message, wParam, kGeometryTexts, FillGeometry, StoreGeometry, answer))
        return answer;
    switch (message) {
    case WM_DRAWITEM:
        for (const ArrowPicture& a : kArrowPictures)
            if (const VzDrawItem* item = DrawItemOf(lParam, a.picture)) {
                // The shape is read from the list and not from the style, because the style does
                // not hold a new leader arrow before OK, nor any new choice on a locked page.
                // ArrowLine turns a missing selection, -1, into shape 0.
                PaintArrowPicture(*item, ArrowLine(SendDlgItemMessage(dialog, a.list, CB_GETCURSEL, 0, 0)));
                return 1;
            }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if ((id == kArrow1 || id == kArrow2) && HIWORD(wParam) == CBN_SELCHANGE)
            ArrowChosen(dialog, id);
        // The leader list only has its picture redrawn here; StoreGeometry stores its choice.
        if ((id == kArrow1 || id == kArrow2 || id == kLeaderArrow) && HIWORD(wParam) == CBN_SELCHANGE) {
            // The three pictures are redrawn together, as a choice in the first list may also have
            // changed the second.
            for (const ArrowPicture& a : kArrowPictures)
                InvalidateRect(GetDlgItem(dialog, a.picture), nullptr, false);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- Text ------------------------------------------------------------------------------------------------

using namespace dim_text_ids;

// The text style list is the sorted one, so its line numbers say nothing about the order of the
// drawing's style table. FillText and StoreText therefore go by the style's name.
const VzDialogTemplate kTextTemplate{
    kDimTextPageId, 244, 190, u"Text",
    {
        {VzControlKind::GroupBox, 301, 7, 7, 230, 66, u"Text Appearance", 0},
        {VzControlKind::Label, 302, 14, 21, 88, 9, u"Text style :", 0},
        {VzControlKind::ComboList, kTextStyle, 104, 19, 126, 100, u"", kListStyle | CBS_SORT},
        {VzControlKind::Label, 306, 14, 38, 88, 9, u"Text height :", 0},
        {VzControlKind::Edit, kTextHeight, 104, 36, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kFrame, 14, 55, 190, 10, u"Draw frame around text", WS_TABSTOP},
        {VzControlKind::GroupBox, 311, 7, 80, 230, 82, u"Text Placement", 0},
        {VzControlKind::Label, 312, 14, 94, 88, 9, u"Vertical :", 0},
        {VzControlKind::ComboList, kVertical, 104, 92, 126, 50, u"", kListStyle},
        {VzControlKind::Label, 314, 14, 111, 88, 9, u"Alignment :", 0},
        {VzControlKind::ComboList, kHorizontal, 104, 109, 126, 50, u"", kListStyle},
        {VzControlKind::Label, 316, 14, 128, 190, 9, u"Offset from dim line :", 0},
        {VzControlKind::Edit, kOffset, 104, 141, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 97, 169, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
    }};
const VzDialogTemplateRegistrar kRegisterText(&kTextTemplate);

constexpr VzKeyedText kTextTexts[] = {
    {0, u"DG_DS_CAPTEXT"}, {301, u"DG_DS_TEXT"},   {302, u"DG_DS_TSTYLE"}, {306, u"DG_DS_TH"},
    {kFrame, u"DG_DS_TRECT"}, {311, u"DG_DS_TPLACE"}, {312, u"DG_DS_TVERT"}, {314, u"DG_DS_TALIGN"},
    {316, u"DG_DS_TOFF"},  {IDOK, u"DG_OK"},
};

// Lists the drawing's text styles, leaving out deleted records, and selects the one in use before
// it shows the other settings. A style that belongs to no drawing gets an empty list.
void FillText(HWND dialog) {
    const VzDbDimStyle& style = *g_page.style;
    const VzDimStyleSettings& v = style.settings;
    if (VzDrawing* drawing = style.GetDrawing())
        for (VzDbTableRecord* r = drawing->TextStyles().First(); r; r = drawing->TextStyles().Next(r))
            if (!r->IsDeleted())
                AddLine(dialog, kTextStyle, r->GetDisplayName());
    intptr_t line = 0;
    if (const VzDbTextStyle* ts = style.GetTextStyle()) {
        const std::u16string name = ts->GetDisplayName();
        // The line has to be searched for because the list sorts its entries. A start of -1
        // searches from the top.
        line = SendDlgItemMessage(dialog, kTextStyle, CB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1),
                                  reinterpret_cast<intptr_t>(name.c_str()));
        if (line < 0)
            line = 0;
    }
    SelectLine(dialog, kTextStyle, line);
    ShowNumber(dialog, kTextHeight, v.textHeight);
    // The sign of the gap says whether the text has a frame: -0.09 checks the box and shows 0.09
    // as the offset.
    CheckDialogItem(dialog, kFrame, v.textGap < 0.0);
    ShowNumber(dialog, kOffset, std::fabs(v.textGap));
    AddKeyedLines(dialog, kVertical, {u"DIMS_CENTERED", u"DIMS_ABOVE"});
    SelectLine(dialog, kVertical, v.textVertical == 0 ? 0 : 1);
    AddKeyedLines(dialog, kHorizontal, {u"DIMS_HORIZ", u"DIMS_ALIGNED"});
    SelectLine(dialog, kHorizontal, v.textHorizontal == 1 ? 0 : 1);
}

// Nothing on this page reaches the style before OK, so the lists are stored here together with the
// fields.
void StoreText(HWND dialog) {
    VzDbDimStyle& style = *g_page.style;
    VzDimStyleSettings& v = style.settings;
    const intptr_t line = SelectedLine(dialog, kTextStyle);
    VzDrawing* drawing = style.GetDrawing();
    if (line >= 0 && drawing) {
        // The chosen line is matched by its text against the records that are not deleted, the
        // same set FillText listed. If none matches, the style keeps its text style.
        const std::u16string chosen = LineText(dialog, kTextStyle, line);
        for (VzDbTableRecord* r = drawing->TextStyles().First(); r; r = drawing->TextStyles().Next(r))
            if (!r->IsDeleted() && CompareRecordNames(r->GetDisplayName(), chosen) == 0) {
                // The cast relies on the text style table holding only VzDbTextStyle records.
                style.SetTextStyle(static_cast<VzDbTextStyle*>(r));
                break;
            }
    }
    StoreNumber(dialog, kTextHeight, v.textHeight);
    const double gap = StoreMagnitude(dialog, kOffset, v.textGap);
    // Puts the frame into the sign again: 0.09 with the box checked is stored as -0.09. Zero
    // cannot carry a sign that FillText would see, so a frame needs an offset above 0.
    v.textGap = DialogItemChecked(dialog, kFrame) ? -gap : gap;
    const intptr_t vertical = SelectedLine(dialog, kVertical);
    if (vertical >= 0)
        v.textVertical = static_cast<int32_t>(vertical);
    const intptr_t horizontal = SelectedLine(dialog, kHorizontal);
    if (horizontal >= 0)
        v.textHorizontal = horizontal == 0 ? 1 : 0;
}

// The page reacts to nothing beyond what AnswerPage handles; other messages get 0, meaning not
// handled.
intptr_t TextProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    intptr_t answer = 0;
    return AnswerPage(dialog, message, wParam, kTextTexts, FillText, StoreText, answer) ? answer : 0;
}

// ---- Units -----------------------------------------------------------------------------------------------

using namespace dim_units_ids;

// The two precision lists depend on the format lists above them, so FillPrecisions fills them anew
// whenever a format is chosen. Both check boxes for trailing zeros take their caption from the
// same language key.
const VzDialogTemplate kUnitsTemplate{
    kDimUnitsPageId, 350, 165, u"Units",
    {
        {VzControlKind::GroupBox, 401, 7, 7, 178, 150, u"Linear Dimensions", 0},
        {VzControlKind::Label, 402, 14, 21, 80, 9, u"Unit format :", 0},
        {VzControlKind::ComboList, kLinearFormat, 96, 19, 82, 80, u"", kListStyle},
        {VzControlKind::Label, 404, 14, 37, 80, 9, u"Precision :", 0},
        {VzControlKind::ComboList, kLinearPrecision, 96, 35, 82, 110, u"", kListStyle},
        {VzControlKind::Label, 406, 14, 53, 80, 9, u"Decimal separator :", 0},
        {VzControlKind::ComboList, kSeparator, 96, 51, 82, 50, u"", kListStyle},
        {VzControlKind::Label, 408, 14, 69, 80, 9, u"Round off :", 0},
        {VzControlKind::Edit, kRoundOff, 96, 67, 82, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 410, 14, 85, 80, 9, u"Prefix :", 0},
        {VzControlKind::Edit, kPrefix, 96, 83, 82, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 412, 14, 101, 80, 9, u"Suffix :", 0},
        {VzControlKind::Edit, kSuffix, 96, 99, 82, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 414, 14, 117, 80, 9, u"Measurement Scale :", 0},
        {VzControlKind::Edit, kMeasureScale, 96, 115, 82, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kLinearZeros, 14, 136, 164, 10, u"Supress trailing zeros", WS_TABSTOP},
        {VzControlKind::GroupBox, 421, 191, 7, 152, 66, u"Angular Dimensions", 0},
        {VzControlKind::Label, 422, 198, 21, 54, 9, u"Unit format :", 0},
        {VzControlKind::ComboList, kAngularFormat, 254, 19, 82, 80, u"", kListStyle},
        {VzControlKind::Label, 424, 198, 37, 54, 9, u"Precision :", 0},
        {VzControlKind::ComboList, kAngularPrecision, 254, 35, 82, 110, u"", kListStyle},
        {VzControlKind::CheckBox, kAngularZeros, 198, 55, 118, 10, u"Supress trailing zeros", WS_TABSTOP},
        {VzControlKind::Label, 451, 191, 82, 152, 9, u"Overall scale for dim. features :", 0},
        {VzControlKind::Edit, kOverallScale, 191, 94, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 293, 143, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
    }};
const VzDialogTemplateRegistrar kRegisterUnits(&kUnitsTemplate);

constexpr VzKeyedText kUnitsTexts[] = {
    {0, u"DG_DS_CAPUNIT"}, {401, u"DG_DS_LUNIT"},  {402, u"DG_DS_LUFMT"},   {404, u"DG_DS_LUPREC"},
    {406, u"DG_DS_LUDEC"}, {408, u"DG_DS_ROUND"},  {410, u"DG_DS_PREFIX"},  {412, u"DG_DS_SUFFIX"},
    {414, u"DG_DS_MSCALE"}, {kLinearZeros, u"DG_DS_SUPZERO"}, {421, u"DG_DS_AUNITS"}, {422, u"DG_DS_AUFMT"},
    {424, u"DG_DS_AUPREC"}, {kAngularZeros, u"DG_DS_SUPZERO"}, {451, u"DG_DS_SCALE"}, {IDOK, u"DG_OK"},
};

// Precisions run from 0 to 8, and a precision is also its line in the list. kFractions has entries
// for 1 to 8, so a higher count needs more fractions there.
constexpr int kPrecisions = 9;
// Precision p uses entry p - 1, whose denominator is 2 to the power p: precision 3 shows 1/8.
constexpr std::array<const char16_t*, 8> kFractions = {u"1/2",  u"1/4",  u"1/8",   u"1/16",
                                                       u"1/32", u"1/64", u"1/128", u"1/256"};

// The count must not be negative, as the cast would turn it into a huge length.
std::u16string Zeros(int count) { return std::u16string(static_cast<size_t>(count), u'0'); }
// "0" for precision 0, else "0." and that many zeros.
std::u16string DecimalSample(int precision) { return precision == 0 ? u"0" : u"0." + Zeros(precision); }
// Only lengthens: a text that already has `width` characters or more comes back whole.
std::u16string PaddedTo(std::u16string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), u' ');
    return text;
}

}  // namespace dim_pages_dlg
}  // namespace

// The samples of the precision lists: what a zero value looks like in the format at precision 0 to 8.
std::u16string DimLinearPrecisionSample(int32_t format, int precision) {
    using namespace dim_pages_dlg;
    // The codes follow the lines that FillUnits adds, counted from 1: scientific, decimal,
    // engineering, architectural, fractional. Decimal and unknown codes take the default. The
    // precision must lie between 0 and 8, since cases 4 and 5 use it as an index.
    switch (format) {
    case 1:
        return DecimalSample(precision) + u"E+01";
    case 3:
        return u"0'-0" + (precision == 0 ? std::u16string() : u"." + Zeros(precision)) + u"\" ";
    case 4:
        // Padding brings the samples to one length: the one with 1/2 has 9 characters and gets two
        // blanks, while the one with 1/128 already has 11.
        return precision == 0 ? std::u16string(u"0'-0\"")
                              : PaddedTo(u"0'-0 " + std::u16string(kFractions[static_cast<size_t>(precision - 1)]) + u"\"", 11);
    case 5:
        // Here the sample with 1/128 has 7 characters, so the one with 1/2, which has 5, gets two
        // blanks.
        return precision == 0 ? std::u16string(u"0")
                              : PaddedTo(u"0 " + std::u16string(kFractions[static_cast<size_t>(precision - 1)]), 7);
    default:
        return DecimalSample(precision);
    }
}

// The codes count from 0 in the order of the angular format list: decimal degrees, degrees with
// minutes and seconds, grads, radians. Code 0 and unknown codes take the default.
std::u16string DimAngularPrecisionSample(int32_t format, int precision) {
    using namespace dim_pages_dlg;
    switch (format) {
    case 1:
        if (precision == 0)
            return u"0d";
        if (precision == 1)
            return u"0d00'";
        // Precision 0 shows degrees, 1 adds minutes and 2 adds seconds; each step beyond adds a
        // decimal to the seconds, so precision 5 shows three of them.
        return u"0d00'00" + (precision == 2 ? std::u16string() : u"." + Zeros(precision - 2)) + u"\" ";
    case 2:
        return DecimalSample(precision) + u"g";
    case 3:
        return DecimalSample(precision) + u"r";
    default:
        return DecimalSample(precision);
    }
}

namespace {
namespace dim_pages_dlg {

// Rebuilds one precision list for the format now held by the style, so a new format must be stored
// before the call. Emptying the list drops its selection, and the stored precision is selected
// again at the end; one outside 0 to 8 leaves the list without a selection.
void FillPrecisions(HWND dialog, bool linear) {
    const VzDimStyleSettings& v = g_page.style->settings;
    const int id = linear ? kLinearPrecision : kAngularPrecision;
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    const int count = kPrecisions;
    for (int p = 0; p < count; ++p)
        AddLine(dialog, id, linear ? DimLinearPrecisionSample(v.linearFormat, p)
                                   : DimAngularPrecisionSample(v.angularFormat, p));
    const int32_t stored = linear ? v.linearPrecision : v.angularPrecision;
    SelectLine(dialog, id, stored >= 0 && stored < count ? stored : -1);
}

void FillUnits(HWND dialog) {
    const VzDbDimStyle& style = *g_page.style;
    const VzDimStyleSettings& v = style.settings;
    AddKeyedLines(dialog, kLinearFormat,
                  {u"DIMS_SCIENTIFIC", u"DIMS_DECIMAL", u"DIMS_ENGINEER", u"DIMS_ARCHITEC", u"DIMS_FRACTION"});
    SelectLine(dialog, kLinearFormat, v.linearFormat >= 1 && v.linearFormat <= 5 ? v.linearFormat - 1 : -1);
    FillPrecisions(dialog, true);
    AddKeyedLines(dialog, kSeparator, {u"DIMS_PERIOD", u"DIMS_COMMA", u"DIMS_SPACE"});
    // A separator other than a point or a comma shows as the space line; the style keeps its own
    // character until a line is chosen.
    SelectLine(dialog, kSeparator, v.decimalSeparator == u'.' ? 0 : v.decimalSeparator == u',' ? 1 : 2);
    ShowNumber(dialog, kRoundOff, v.roundingStep);
    std::u16string prefix, suffix;
    // The style holds prefix and suffix in one template, with a pair of angle brackets between
    // them for the measured value.
    style.SplitTemplate(prefix, suffix);
    ShowField(dialog, kPrefix, prefix);
    ShowField(dialog, kSuffix, suffix);
    ShowNumber(dialog, kMeasureScale, v.measureScale);
    CheckDialogItem(dialog, kLinearZeros, (v.linearFlags & kLinearZerosBit) != 0);
    AddKeyedLines(dialog, kAngularFormat, {u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN"});
    // Angular formats are stored from 0, so here the code is the line itself, without the shift of
    // the linear list.
    SelectLine(dialog, kAngularFormat, v.angularFormat >= 0 && v.angularFormat <= 3 ? v.angularFormat : -1);
    FillPrecisions(dialog, false);
    CheckDialogItem(dialog, kAngularZeros, (v.angularFlags & kAngularZerosBit) != 0);
    ShowNumber(dialog, kOverallScale, v.overallScale);
}

// The lists store their choice at once.
void UnitsListChosen(HWND dialog, int id) {
    // Also keeps a locked page's precision list as it was filled, since the format in the style
    // does not change.
    if (g_page.locked)
        return;
    VzDimStyleSettings& v = g_page.style->settings;
    const intptr_t line = SelectedLine(dialog, id);
    if (line < 0)
        return;
    const auto value = static_cast<int32_t>(line);
    switch (id) {
    case kLinearFormat:
        v.linearFormat = value + 1;
        FillPrecisions(dialog, true);
        break;
    case kAngularFormat:
        v.angularFormat = value;
        FillPrecisions(dialog, false);
        break;
    case kLinearPrecision: v.linearPrecision = value; break;
    case kAngularPrecision: v.angularPrecision = value; break;
    case kSeparator: v.decimalSeparator = value == 0 ? u'.' : value == 1 ? u',' : u' '; break;
    default: break;
    }
}

// Runs on OK for the edit fields and check boxes. The page's lists are absent because
// UnitsListChosen stored them when they were chosen.
void StoreUnits(HWND dialog) {
    VzDbDimStyle& style = *g_page.style;
    VzDimStyleSettings& v = style.settings;
    StoreNumber(dialog, kRoundOff, v.roundingStep);
    // Prefix and suffix share one template, so an edit to either one rewrites it from both fields.
    // When neither was edited the stored template stays whole, including anything the two fields
    // do not show.
    if (Edited(dialog, kPrefix) || Edited(dialog, kSuffix)) {
        // Twelve characters hold the 11 that are read and the terminator; longer input is cut. A
        // prefix R and a suffix mm end up on either side of the bracket pair.
        char16_t prefix[kFieldSize] = {}, suffix[kFieldSize] = {};
        GetDlgItemText(dialog, kPrefix, prefix, kFieldSize);
        GetDlgItemText(dialog, kSuffix, suffix, kFieldSize);
        // SetTextTemplate keeps the first 15 characters.
        style.SetTextTemplate(FormatDialogText(u"%s<>%s", {prefix, suffix}));
    }
    StoreNumber(dialog, kMeasureScale, v.measureScale);
    StoreNumber(dialog, kOverallScale, v.overallScale);
    StoreCheckedBit(dialog, kLinearZeros, v.linearFlags, kLinearZerosBit);
    StoreCheckedBit(dialog, kAngularZeros, v.angularFlags, kAngularZerosBit);
}

// Lists are the only controls this page follows while it is open; its fields and check boxes wait
// for OK.
intptr_t UnitsProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    if (intptr_t answer = 0; AnswerPage(dialog, message, wParam, kUnitsTexts, FillUnits, StoreUnits, answer))
        return answer;
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        // A list that UnitsListChosen has no case for changes nothing.
        UnitsListChosen(dialog, LOWORD(wParam));
        return 1;
    }
    return 0;
}

}  // namespace dim_pages_dlg
}  // namespace

// True when the page was closed with OK, also for a locked style. False does not mean an unchanged
// style: choices in the first two arrow lists are stored at once and remain. A caller that wants
// to drop them must pass a copy or keep one.
bool RunDimGeometryPage(HWND parent, VzDbDimStyle& style, bool locked) {
    return dim_pages_dlg::RunPage(kDimGeometryPageId, parent, style, locked, dim_pages_dlg::GeometryProc) == IDOK;
}

// This page writes to the style only on OK, so after false the style is as it was.
bool RunDimTextPage(HWND parent, VzDbDimStyle& style, bool locked) {
    return dim_pages_dlg::RunPage(kDimTextPageId, parent, style, locked, dim_pages_dlg::TextProc) == IDOK;
}

// As on the geometry page, choices made in the lists remain in the style when the page is left
// without OK; the edit fields and check boxes are then not stored.
bool RunDimUnitsPage(HWND parent, VzDbDimStyle& style, bool locked) {
    return dim_pages_dlg::RunPage(kDimUnitsPageId, parent, style, locked, dim_pages_dlg::UnitsProc) == IDOK;
}
