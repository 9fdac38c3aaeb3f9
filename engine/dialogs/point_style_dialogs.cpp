// "Set Point Type" and "Select Text Style", the dialogs the point styles manager opens for one point
// style. Each runs on working values and a preview drawing of its own; the values go back to the caller
// only on OK, and the preview (its view first, then its drawing) is gone when the runner returns.

#include "dialogs/point_style_dialogs.h"

#include <cmath>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "entities/linear/point.h"
#include "entities/text/text.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "view/view_window.h"

// The dialogs' own names sit in a namespace of their own: other dialogs compiled in the same batch use the
// same short names.
namespace {
namespace point_style_dlg {

using namespace point_type_ids;
using namespace select_text_style_ids;

// ---- "Set Point Type" -----------------------------------------------------------------------------------

constexpr int32_t kSymbolBits = 0x1f;
constexpr int32_t kCircleBit = 32, kSquareBit = 64, kRhombBit = 128, kFilledBit = 256;
// The size field is read up to its first 11 characters.
constexpr int kSizeFieldSize = 12;
// The preview shows the square (-1, -1)-(1, 1) with the symbol at its centre, this many units large.
constexpr double kPreviewHalfSide = 1.0;
constexpr double kPreviewSymbolSize = 0.9;

constexpr uint32_t kListStyle = WS_TABSTOP | WS_VSCROLL;

const VzDialogTemplate kPointTypeTemplate{
    kPointTypeDialogId, 200, 146, u"Point Style",
    {
        {VzControlKind::Label, kSymbolLabel, 7, 9, 40, 9, u"Point ", 0},
        {VzControlKind::ComboList, kSymbolList, 50, 7, 143, 80, u"", kListStyle},
        {VzControlKind::GroupBox, kOptionsGroup, 7, 24, 90, 62, u"Options", 0},
        {VzControlKind::CheckBox, kCircleCheck, 14, 36, 78, 10, u"Circle", WS_TABSTOP},
        {VzControlKind::CheckBox, kSquareCheck, 14, 48, 78, 10, u"Square", WS_TABSTOP},
        {VzControlKind::CheckBox, kRhombCheck, 14, 60, 78, 10, u"Rhomb", WS_TABSTOP},
        {VzControlKind::CheckBox, kFilledCheck, 14, 72, 78, 10, u"Filled", WS_TABSTOP},
        {VzControlKind::GroupBox, kPointPreviewGroup, 103, 24, 90, 62, u"Preview", 0},
        {VzControlKind::OwnerDraw, kPointPreviewFrame, 110, 35, 76, 45, u"", 0},
        {VzControlKind::Label, kSizeLabel, 7, 94, 66, 9, u"Size :", 0},
        {VzControlKind::Edit, kSizeEdit, 75, 92, 50, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::ComboList, kUnitList, 75, 108, 118, 40, u"", kListStyle},
        {VzControlKind::DefPushButton, IDOK, 33, 127, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 88, 127, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 143, 127, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterPointType(&kPointTypeTemplate);

constexpr VzKeyedText kPointTypeTexts[] = {
    {0, u"DG_SELPTYPE"},
    {kSymbolLabel, u"DG_SPT_POINT"},
    {kOptionsGroup, u"DG_SPT_OPTIONS"},
    {kCircleCheck, u"DG_SPT_CIRCLE"},
    {kSquareCheck, u"DG_SPT_SQUARE"},
    {kRhombCheck, u"DG_SPT_RHOMB"},
    {kFilledCheck, u"DG_SPT_FILLED"},
    {kSizeLabel, u"DG_SPT_SIZE"},
    {kPointPreviewGroup, u"DG_SPT_PREVIEW"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// The symbol lines, in the order of their values.
constexpr const char16_t* kSymbolKeys[] = {u"DG_SPT_PIXEL", u"DG_SPT_NONE", u"DG_SPT_PLUS", u"DG_SPT_X",
                                           u"DG_SPT_TICK"};

struct OptionBit {
    int id;
    int32_t bit;
};
constexpr OptionBit kOptionBits[] = {
    {kCircleCheck, kCircleBit}, {kSquareCheck, kSquareBit}, {kRhombCheck, kRhombBit}, {kFilledCheck, kFilledBit}};

struct PointTypeState {
    bool running = false;
    const VzDialogView* view = nullptr;
    int32_t mode = 0;   // the working mode
    double size = 0.0;  // the working size (read at OK)
    VzDialogPreview* preview = nullptr;
    VzDbPoint* point = nullptr;  // the preview's point
};
PointTypeState g_pointType;

void FillPointType(HWND dialog) {
    const PointTypeState& s = g_pointType;
    for (const char16_t* key : kSymbolKeys)
        SendDlgItemMessage(dialog, kSymbolList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(DialogText(key).c_str()));
    // A symbol value beyond the list selects no line.
    SendDlgItemMessage(dialog, kSymbolList, CB_SETCURSEL, static_cast<uintptr_t>(s.mode & kSymbolBits), 0);
    for (const char16_t* key : {u"DG_SPT_ABSSIZE", u"DG_SPT_RELSIZE"})
        SendDlgItemMessage(dialog, kUnitList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(DialogText(key).c_str()));
    SendDlgItemMessage(dialog, kUnitList, CB_SETCURSEL, s.size > 0.0 ? 0 : 1, 0);
    for (const OptionBit& o : kOptionBits)
        CheckDlgButton(dialog, o.id, (s.mode & o.bit) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(dialog, kSizeEdit, FormatDecimal(std::fabs(s.size), 4, true));
}

void RepaintPreview(HWND dialog, int frameId) { InvalidateRect(GetDlgItem(dialog, frameId), nullptr, false); }

// The preview's point is drawn by the preview drawing's current point style, which takes the edited mode at
// a size that fills most of the shown square.
void PaintPointType(const VzDrawItem& item) {
    PointTypeState& s = g_pointType;
    if (!s.preview)
        return;
    {
        VzDialogPreview::Quiet quiet;
        auto* current = static_cast<VzDbPntStyle*>(s.preview->Drawing().PointStyles().GetCurrent());
        if (current) {
            current->SetMode(s.mode);
            current->SetSize(kPreviewSymbolSize);
        }
        if (s.point) {
            s.point->SetMode(s.mode);
            s.point->SetSize(kPreviewSymbolSize);
        }
    }
    s.preview->Paint(item, [](VzWindow& view) {
        view.ZoomRect(-kPreviewHalfSide, -kPreviewHalfSide, kPreviewHalfSide, kPreviewHalfSide);
    });
}

// The size as typed, its sign from the unit: above 0 drawing units, below 0 a percentage.
void StorePointSize(HWND dialog) {
    PointTypeState& s = g_pointType;
    const double typed = std::fabs(ReadNumberField(dialog, kSizeEdit, kSizeFieldSize));
    const bool relative = SendDlgItemMessage(dialog, kUnitList, CB_GETCURSEL, 0, 0) == 1;
    s.size = relative ? -typed : typed;
}

intptr_t PointTypeProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PointTypeState& s = g_pointType;
    const VzDialogFrame frame{&EngineDialogsState().pointTypePlace, kPointTypeTexts, s.view, kPointTypeHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillPointType(dialog);
        return 1;
    case WM_DRAWITEM:
        if (const VzDrawItem* item = DrawItemOf(lParam, kPointPreviewFrame)) {
            PaintPointType(*item);
            return 1;
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            StorePointSize(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case kSymbolList:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const intptr_t line = SendDlgItemMessage(dialog, kSymbolList, CB_GETCURSEL, 0, 0);
                if (line >= 0 && line <= 4)
                    s.mode = (s.mode & ~kSymbolBits) | static_cast<int32_t>(line);
                RepaintPreview(dialog, kPointPreviewFrame);
            }
            return 1;
        default:
            for (const OptionBit& o : kOptionBits)
                if (id == o.id) {
                    s.mode ^= o.bit;
                    RepaintPreview(dialog, kPointPreviewFrame);
                    return 1;
                }
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- "Select Text Style" --------------------------------------------------------------------------------

// The extents box shown when the preview text has none, its margin, and the zoom out after fitting it.
constexpr double kEmptyBoxSide = 100.0;
constexpr double kBoxMargin = 0.01;
constexpr double kPreviewZoomOut = 0.8;
// The close box ends the dialog with this (not OK).
constexpr intptr_t kClosedByBox = 16;
// The sample text of the point styles manager: at most 63 characters, this when none is set.
constexpr size_t kMaxSampleChars = 63;
constexpr std::u16string_view kDefaultSample = u"pt07";

const VzDialogTemplate kSelectTextStyleTemplate{
    kSelectTextStyleDialogId, 170, 226, u"Select Text Style",
    {
        {VzControlKind::ListBox, kStyleList, 7, 7, 156, 90, u"", WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
        {VzControlKind::GroupBox, kStylePreviewGroup, 7, 101, 156, 96, u"Preview", 0},
        {VzControlKind::OwnerDraw, kStylePreviewFrame, 14, 113, 142, 78, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 8, 205, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 62, 205, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 116, 205, 47, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterSelectTextStyle(&kSelectTextStyleTemplate);

constexpr VzKeyedText kSelectTextStyleTexts[] = {
    {0, u"DG_SELTSTYLE"},
    {kStylePreviewGroup, u"DG_STS_PREVIEW"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct SelectTextStyleState {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    VzDbTextStyle* choice = nullptr;  // the working choice (null: none)
    // The caller's style is not one of the drawing's: no line shows it, and unless a line is chosen OK
    // leaves it as it was.
    bool keepCaller = false;
    std::u16string sample;
    VzDialogPreview* preview = nullptr;
    VzDbText* text = nullptr;           // the preview's text
    VzDbTextStyle* shownStyle = nullptr;  // the preview drawing's copy of the chosen style
    CGeLine box{0.0, 0.0, kEmptyBoxSide, kEmptyBoxSide};  // what the preview frames
};
SelectTextStyleState g_selectTextStyle;

std::u16string SampleText() {
    const std::u16string& sample = EngineSettings().pointStyleSample;
    if (sample.empty())
        return std::u16string(kDefaultSample);
    return std::u16string(CutToBuffer(sample, static_cast<int>(kMaxSampleChars + 1)));
}

// The preview text takes the chosen style's look (its font through a copy of the style in the preview's
// drawing), or no text for none; the framed box follows its extents.
void ShowTextStyle() {
    SelectTextStyleState& s = g_selectTextStyle;
    if (!s.text)
        return;
    VzDialogPreview::Quiet quiet;
    const VzDbTextStyle* chosen = s.choice;
    if (chosen && s.shownStyle) {
        s.shownStyle->CopyFromOther(*chosen);
        s.text->SetStyle(s.shownStyle);
        s.text->SetOblique(chosen->oblique);
        s.text->SetWidthFactor(chosen->widthFactor);
        s.text->SetBackward((chosen->flags & kVzTextStyleBackward) != 0);
        s.text->SetUpsideDown((chosen->flags & kVzTextStyleUpsideDown) != 0);
        s.text->SetText(s.sample);
    } else {
        s.text->SetText(u"");
    }
    s.text->MarkChanged();
    s.text->Update();
    if (VzDbBlock* model = s.preview->Model())
        model->UpdateExtents(nullptr);
    const CGeLine& e = s.text->extents;
    const bool none = s.text->Text().empty() || (e.x1 == 0.0 && e.y1 == 0.0 && e.x2 == 0.0 && e.y2 == 0.0);
    s.box = none ? CGeLine{0.0, 0.0, kEmptyBoxSide, kEmptyBoxSide} : e;
}

void PaintSelectTextStyle(const VzDrawItem& item) {
    SelectTextStyleState& s = g_selectTextStyle;
    if (!s.preview)
        return;
    const CGeLine box = s.box;
    s.preview->Paint(item, [box](VzWindow& view) {
        const double mx = (box.x2 - box.x1) * kBoxMargin / 2.0, my = (box.y2 - box.y1) * kBoxMargin / 2.0;
        view.ZoomRect(box.x1 - mx, box.y1 - my, box.x2 + mx, box.y2 + my);
        view.ZoomByFactor(kPreviewZoomOut, false, 0.0, 0.0);
    });
}

void FillStyleList(HWND dialog) {
    SelectTextStyleState& s = g_selectTextStyle;
    const intptr_t blank = SendDlgItemMessage(dialog, kStyleList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u" "));
    SendDlgItemMessage(dialog, kStyleList, LB_SETITEMDATA, static_cast<uintptr_t>(blank), 0);
    intptr_t selected = s.choice || s.keepCaller ? -1 : blank;
    // Ordered as the table dialogs order records: larger order value first, then the name.
    for (VzDbTableRecord* record : s.drawing->TextStyles().SortedIndex()) {
        if (record->IsDeleted())
            continue;
        const std::u16string name = record->GetDisplayName();
        const intptr_t line =
            SendDlgItemMessage(dialog, kStyleList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        SendDlgItemMessage(dialog, kStyleList, LB_SETITEMDATA, static_cast<uintptr_t>(line),
                           static_cast<intptr_t>(record->GetId()));
        if (record == s.choice)
            selected = line;
    }
    SendDlgItemMessage(dialog, kStyleList, LB_SETCURSEL, static_cast<uintptr_t>(selected), 0);
}

// The style of a line (null for the blank line or a style gone meanwhile).
VzDbTextStyle* StyleOfLine(HWND dialog, intptr_t line) {
    const SelectTextStyleState& s = g_selectTextStyle;
    const auto id = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, static_cast<uintptr_t>(line), 0));
    return id == 0 ? nullptr : static_cast<VzDbTextStyle*>(s.drawing->TextStyles().FindRecordById(id));
}

intptr_t SelectTextStyleProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SelectTextStyleState& s = g_selectTextStyle;
    const VzDialogFrame frame{&EngineDialogsState().selectTextStylePlace, kSelectTextStyleTexts, s.view, kSelectTextStyleHelpNumber, IDCANCEL, kClosedByBox};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillStyleList(dialog);
        ShowTextStyle();
        return 1;
    case WM_DRAWITEM:
        if (const VzDrawItem* item = DrawItemOf(lParam, kStylePreviewFrame)) {
            PaintSelectTextStyle(*item);
            return 1;
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            EndDialog(dialog, IDOK);
            return 1;
        case kStyleList: {
            const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_GETCURSEL, 0, 0);
            if (HIWORD(wParam) == LBN_SELCHANGE && line >= 0) {
                s.choice = StyleOfLine(dialog, line);
                s.keepCaller = false;
                ShowTextStyle();
                RepaintPreview(dialog, kStylePreviewFrame);
            } else if (HIWORD(wParam) == LBN_DBLCLK && line >= 0) {
                EndDialog(dialog, IDOK);
            }
            return 1;
        }
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace point_style_dlg
}  // namespace

bool RunPointTypeDialog(const VzDialogView* view, int32_t& mode, double& size) {
    using namespace point_style_dlg;
    PointTypeState& s = g_pointType;
    if (s.running)
        return false;
    intptr_t result = -1;
    {
        s = PointTypeState{};
        const VzDialogStateReset<PointTypeState> reset(s);
        s.running = true;
        s.view = view;
        s.mode = mode;
        s.size = size;
        // The preview drawing shows one point; its point display settings are the edited ones.
        auto preview = std::make_unique<VzDialogPreview>();
        {
            VzDialogPreview::Quiet quiet;
            preview->Drawing().units.pointDisplayMode = mode;
            preview->Drawing().units.pointDisplaySize = size;
            if (VzDbBlock* model = preview->Model())
                s.point = model->AddPoint(CGePoint{0.0, 0.0});
        }
        s.preview = preview.get();
        result = DialogBoxParam(kPointTypeDialogId, DialogViewWindow(view), PointTypeProc, 0);
        if (result == IDOK) {
            mode = s.mode;
            size = s.size;
        }
        s.point = nullptr;
        s.preview = nullptr;
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}

bool RunSelectTextStyleDialog(const VzDialogView* view, VzDbTextStyle*& style) {
    using namespace point_style_dlg;
    SelectTextStyleState& s = g_selectTextStyle;
    VzDrawing* drawing = DialogViewDrawing(view);
    if (s.running || !drawing)
        return false;
    intptr_t result = -1;
    {
        s = SelectTextStyleState{};
        const VzDialogStateReset<SelectTextStyleState> reset(s);
        s.running = true;
        s.view = view;
        s.drawing = drawing;
        // A style of another drawing (or one gone) is no choice of this one.
        s.choice = drawing->TextStyles().IsMember(style) ? style : nullptr;
        s.keepCaller = style && !s.choice;
        s.sample = SampleText();
        auto preview = std::make_unique<VzDialogPreview>();
        {
            VzDialogPreview::Quiet quiet;
            s.shownStyle = preview->Drawing().TextStyles().Add(u"Preview", u"simplex", false);
            if (VzDbBlock* model = preview->Model()) {
                s.text = model->NewText(false);
                if (s.text)
                    s.text->SetHeight(1.0);
            }
        }
        s.preview = preview.get();
        result = DialogBoxParam(kSelectTextStyleDialogId, DialogViewWindow(view), SelectTextStyleProc, 0);
        if (result == IDOK && !s.keepCaller)
            style = s.choice;
        s.text = nullptr;
        s.shownStyle = nullptr;
        s.preview = nullptr;
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}

bool EditPointStyleType(const VzDialogView* view, VzDbPntStyle& style) {
    int32_t mode = style.mode;
    double size = style.size;
    if (!RunPointTypeDialog(view, mode, size))
        return false;
    style.SetMode(mode);
    style.SetSize(size);  // 0 is stored as -1
    return true;
}

bool EditPointStyleTextStyle(const VzDialogView* view, VzDbPntStyle& style) {
    VzDbTextStyle* chosen = style.GetTextStyle();
    if (!RunSelectTextStyleDialog(view, chosen))
        return false;
    style.SetTextStyle(chosen);
    return true;
}
