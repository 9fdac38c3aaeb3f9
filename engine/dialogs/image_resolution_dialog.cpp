// "Image Resolution": the pixel size a placed image's picture is resampled to, with the size of a pixel
// and of the whole image in drawing units, the proportions kept or not, and the resampling method. Typing
// in one field recomputes the others at once; values out of range change nothing. OK resamples the
// placed image; Cancel and the close box leave it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "dialogs/image_dialogs.h"
#include "entities/raster/image_ref.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace image_res_dlg {

using namespace image_resolution_ids;

constexpr int kDecimals = 5;
// Characters read from the fields, with the terminator: the pixel size, the pixel counts, the sizes in
// drawing units. The pixel counts read seven characters, so that a count of more than four digits is seen
// whole and refused rather than cut to its first four digits.
constexpr int kPixelSizeField = 12;
constexpr int kCountField = 8;
constexpr int kUnitsField = 10;
constexpr double kMaxTypedCount = 9999.0;
constexpr int kMethodCount = 6;

const VzDialogTemplate kImageResolutionTemplate{
    kImageResolutionDialogId, 190, 199, u"Image Resolution",
    {
        {VzControlKind::GroupBox, kSourceGroup, 7, 7, 176, 28, u"Origin", 0},
        {VzControlKind::Label, kSourceSizeLabel, 15, 19, 80, 9, u"Width x Height :", 0},
        {VzControlKind::Label, kSourceSize, 97, 19, 80, 9, u"", 0},
        {VzControlKind::GroupBox, kTargetGroup, 7, 41, 176, 128, u"Resampled", 0},
        {VzControlKind::Label, kPixelSizeLabel, 15, 55, 80, 9, u"Pixel size :", 0},
        {VzControlKind::Edit, kPixelSize, 97, 53, 78, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kPixelsHeading, 60, 72, 54, 9, u"Pixels", 0},
        {VzControlKind::Label, kUnitsHeading, 118, 72, 57, 9, u"Units", 0},
        {VzControlKind::Label, kWidthLabel, 15, 86, 43, 9, u"Width :", 0},
        {VzControlKind::Edit, kWidthPixels, 60, 84, 54, 12, u"", kEditFieldStyle},
        {VzControlKind::Edit, kWidthUnits, 118, 84, 57, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kHeightLabel, 15, 102, 43, 9, u"Height :", 0},
        {VzControlKind::Edit, kHeightPixels, 60, 100, 54, 12, u"", kEditFieldStyle},
        {VzControlKind::Edit, kHeightUnits, 118, 100, 57, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kKeepProportions, 15, 120, 160, 10, u"Constrain original proportions", WS_TABSTOP},
        {VzControlKind::Label, kMethodLabel, 15, 141, 60, 9, u"Method :", 0},
        {VzControlKind::ComboList, kMethod, 77, 139, 98, 80, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::PushButton, kSourceButton, 7, 178, 60, 14, u"Origin", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 78, 178, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 133, 178, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterImageResolution(&kImageResolutionTemplate);

constexpr VzKeyedText kImageResolutionTexts[] = {
    {0, u"DG_IMAGERES"},
    {kSourceGroup, u"DG_IRES_SRC"},
    {kSourceSizeLabel, u"DG_IRES_SRCSIZE"},
    {kTargetGroup, u"DG_IRES_DEST"},
    {kPixelSizeLabel, u"DG_IRES_PIXEL"},
    {kPixelsHeading, u"DG_IRES_UNITPIX"},
    {kUnitsHeading, u"DG_IRES_UNITDRW"},
    {kWidthLabel, u"DG_IRES_W"},
    {kHeightLabel, u"DG_IRES_H"},
    {kKeepProportions, u"DG_IRES_SYNC"},
    {kMethodLabel, u"DG_IRES_METHOD"},
    {kSourceButton, u"DG_IRES_BUTSRC"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};
constexpr const char16_t* kMethodKeys[kMethodCount] = {u"DG_IRES_METHOD0", u"DG_IRES_METHOD1", u"DG_IRES_METHOD2",
                                                       u"DG_IRES_METHOD3", u"DG_IRES_METHOD4", u"DG_IRES_METHOD5"};

// The working values while the dialog is open.
struct ImageResolutionState {
    bool running = false;
    uint32_t ownWidth = 0, ownHeight = 0;  // the picture's own pixel size (0 x 0 without a picture)
    uint32_t w = 0, h = 0;                 // the pixel size to resample to
    double u = 0.0, v = 0.0;               // the size in drawing units
    double p = 0.0;                        // the size of a pixel in drawing units
    int32_t method = 0;
    bool writing = false;  // the dialog writes its fields: their notifications are not the user's
};
ImageResolutionState g_imageRes;

bool KeepProportions() { return EngineDialogsState().imageResolutionKeepsProportions; }

// The whole number nearest to a count computed from sizes, within the range of the pixel counts.
uint32_t NearestCount(double x) {
    if (!(x > 0.0))
        return 0;
    return static_cast<uint32_t>(std::min(x + 0.5, 2147483647.0));
}

double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// The method list is worth choosing from only while the picture is resampled.
void EnableImageResolution(HWND dialog) {
    const ImageResolutionState& s = g_imageRes;
    const bool resampled = s.w != s.ownWidth || s.h != s.ownHeight;
    EnableDialogItems(dialog, {kMethodLabel, kMethod}, resampled);
}

// Every value field but the one being typed, then the enabling.
void WriteValues(HWND dialog, int typed) {
    const ImageResolutionState& s = g_imageRes;
    g_imageRes.writing = true;
    const auto put = [&](int id, const std::u16string& text) {
        if (id != typed)
            SetDlgItemText(dialog, id, text);
    };
    put(kPixelSize, FormatDecimal(s.p, kDecimals, false));
    put(kWidthPixels, FormatDecimal(static_cast<double>(s.w), 0, false));
    put(kHeightPixels, FormatDecimal(static_cast<double>(s.h), 0, false));
    put(kWidthUnits, FormatDecimal(s.u, kDecimals, false));
    put(kHeightUnits, FormatDecimal(s.v, kDecimals, false));
    g_imageRes.writing = false;
    EnableImageResolution(dialog);
}

void FillImageResolution(HWND dialog) {
    ImageResolutionState& s = g_imageRes;
    s.writing = true;
    FillKeyedList(dialog, kMethod, kMethodKeys, kMethodCount, s.method);
    SetDlgItemTextFormat(dialog, kSourceSize, u"%d x %d",
                         {static_cast<int64_t>(s.ownWidth), static_cast<int64_t>(s.ownHeight)});
    CheckDialogItem(dialog, kKeepProportions, KeepProportions());
    s.writing = false;
    WriteValues(dialog, 0);
}

// A value typed into one field: the others follow by the proportions rule. A value out of range changes
// nothing, but the other fields are written again all the same.
void ValueTyped(HWND dialog, int id) {
    ImageResolutionState& s = g_imageRes;
    const bool keep = KeepProportions();
    switch (id) {
    case kPixelSize: {
        const double value = ReadNumberField(dialog, id, kPixelSizeField);
        if (value > 0.0) {
            s.p = value;
            s.w = NearestCount(s.u / s.p);
            s.h = NearestCount(s.v / s.p);
        }
        break;
    }
    case kWidthPixels:
    case kHeightPixels: {
        const double value = std::trunc(ReadNumberField(dialog, id, kCountField));
        if (value < 1.0 || value > kMaxTypedCount)
            break;
        const auto count = static_cast<uint32_t>(value);
        if (id == kWidthPixels) {
            s.w = count;
            if (keep) {
                s.p = Ratio(s.u, s.w);
                s.h = NearestCount(Ratio(s.v, s.p));
            } else {
                s.u = s.w * s.p;
            }
        } else {
            s.h = count;
            if (keep) {
                s.p = Ratio(s.v, s.h);
                s.w = NearestCount(Ratio(s.u, s.p));
            } else {
                s.v = s.h * s.p;
            }
        }
        break;
    }
    case kWidthUnits:
    case kHeightUnits: {
        const double value = ReadNumberField(dialog, id, kUnitsField);
        if (!(value > 0.0))
            break;
        if (id == kWidthUnits) {
            s.u = value;
            if (keep) {
                s.p = Ratio(s.u, s.w);
                s.v = s.h * s.p;
            } else {
                s.w = NearestCount(Ratio(s.u, s.p));
            }
        } else {
            s.v = value;
            if (keep) {
                s.p = Ratio(s.v, s.h);
                s.u = s.w * s.p;
            } else {
                s.h = NearestCount(Ratio(s.v, s.p));
            }
        }
        break;
    }
    default:
        return;
    }
    WriteValues(dialog, id);
}

// Back to the picture's own pixel size; the size in drawing units stays.
void SourceSize(HWND dialog) {
    ImageResolutionState& s = g_imageRes;
    s.w = s.ownWidth;
    s.h = s.ownHeight;
    s.p = s.w < s.h ? Ratio(s.v, s.h) : Ratio(s.u, s.w);
    WriteValues(dialog, 0);
}

intptr_t ImageResolutionProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    ImageResolutionState& s = g_imageRes;
    // Centred on the screen at every opening; no Help.
    const VzDialogFrame frame{nullptr, kImageResolutionTexts, nullptr, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillImageResolution(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        switch (id) {
        case IDOK:
            EndDialog(dialog, IDOK);
            return 1;
        case kSourceButton:
            SourceSize(dialog);
            return 1;
        case kKeepProportions:
            EngineDialogsState().imageResolutionKeepsProportions = !KeepProportions();
            return 1;
        case kMethod:
            if (notification == CBN_SELCHANGE) {
                const intptr_t method = SendDlgItemMessage(dialog, kMethod, CB_GETCURSEL, 0, 0);
                if (method >= 0 && method < kMethodCount)
                    s.method = static_cast<int32_t>(method);
            }
            return 1;
        case kPixelSize:
        case kWidthPixels:
        case kHeightPixels:
        case kWidthUnits:
        case kHeightUnits:
            if (notification == EN_CHANGE && !s.writing)
                ValueTyped(dialog, id);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace image_res_dlg
}  // namespace

bool RunImageResolutionDialog(const VzDialogView* view, VzDbImageRef& image) {
    using image_res_dlg::g_imageRes;
    if (g_imageRes.running)
        return false;
    intptr_t result = -1;
    uint32_t w = 0, h = 0;
    double u = 0.0, v = 0.0;
    int32_t method = 0;
    {
        g_imageRes = image_res_dlg::ImageResolutionState{};
        image_res_dlg::ImageResolutionState& s = g_imageRes;
        s.running = true;
        const VzDbImage* record = image.GetImage();
        if (const CQyDib* picture = record ? record->GetPicture() : nullptr; picture && picture->IsValid()) {
            s.ownWidth = static_cast<uint32_t>(std::max(0, picture->Width()));
            s.ownHeight = picture->Rows();
        }
        s.w = static_cast<uint32_t>(std::max(0, image.PixelColumns()));
        s.h = static_cast<uint32_t>(std::max(0, image.PixelRows()));
        s.u = image.GetWidth();
        s.v = image.GetHeight();
        s.p = image_res_dlg::Ratio(s.u, s.w);
        s.method = std::clamp(image.GetResampleMethod(), 0, image_res_dlg::kMethodCount - 1);
        const VzDialogStateReset<image_res_dlg::ImageResolutionState> reset(s);
        result = DialogBoxParam(kImageResolutionDialogId, DialogViewWindow(view), image_res_dlg::ImageResolutionProc, 0);
        w = s.w;
        h = s.h;
        u = s.u;
        v = s.v;
        method = s.method;
    }
    RestoreDialogViewFocus(view);
    if (result != IDOK || w == 0 || h == 0)
        return false;
    // A size in drawing units left as it was is passed on as none: the placement keeps its own.
    const bool sameSize = u == image.GetWidth() && v == image.GetHeight();
    image.SetSquarePixels(true);
    image.SetWidth(u);
    image.SetHeight(v);
    return image.Resize(static_cast<int32_t>(w), static_cast<int32_t>(h), method, sameSize ? 0.0 : u,
                        sameSize ? 0.0 : v);
}
