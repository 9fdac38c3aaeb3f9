// Dialog fonts and dialog units: base units from the dialog font, as Windows computes them.

#include <QFontMetrics>
#include <QString>

#include <array>
#include <algorithm>
#include <cstdlib>

#include "platform/dialog_impl.h"
#include "platform/gui_app.h"

namespace {

// Faces of Windows dialogs and their usual neighbours, which no Linux system has: a metric-compatible
// sans-serif face stands in for them.
constexpr std::array<std::u16string_view, 7> kWindowsDialogFaces = {
    u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Microsoft Sans Serif", u"Tahoma", u"Segoe UI",
    u"System"};

bool SameFace(std::u16string_view a, std::u16string_view b) {
    return QString::compare(ToQt(a), ToQt(b), Qt::CaseInsensitive) == 0;
}

QString ResolveFace(std::u16string_view face) {
    if (face.empty())
        return QStringLiteral("Liberation Sans");
    for (std::u16string_view known : kWindowsDialogFaces) {
        if (SameFace(face, known))
            return QStringLiteral("Liberation Sans");
    }
    return ToQt(face);
}

// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = (product < 0) != (c < 0) ? -(std::llabs(c) / 2) : std::llabs(c) / 2;
    return static_cast<int>((product + half) / c);
}

}  // namespace

QFont DialogFont(std::u16string_view face, int pointSize) {
    QFont font(ResolveFace(face));
    font.setStyleHint(QFont::SansSerif);
    // Points at 96 dots per inch, as the templates were designed: 8 points are 11 pixels.
    const int points = pointSize > 0 && pointSize < 100 ? pointSize : 8;
    font.setPixelSize(MulDiv(points, 96, 72));
    return font;
}

void BaseUnitsOfFont(const QFont& font, int* baseX, int* baseY) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *baseX = std::max(1, (width / 26 + 1) / 2);
    *baseY = std::max(1, metrics.height());
}

QRect DialogUnitsToPixels(const VzDialogState& state, int x, int y, int cx, int cy) {
    const int left = MulDiv(x, state.baseX, 4);
    const int top = MulDiv(y, state.baseY, 8);
    const int right = MulDiv(x + cx, state.baseX, 4);
    const int bottom = MulDiv(y + cy, state.baseY, 8);
    return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

VzRect MapDialogRect(HWND dialog, VzRect units) {
    VzDialogState state;
    VzWnd* wnd = WndFromHandle(dialog);
    if (wnd && wnd->dialog) {
        state.baseX = wnd->dialog->baseX;
        state.baseY = wnd->dialog->baseY;
    } else if (EnsureGuiApplication()) {
        BaseUnitsOfFont(DialogFont(u"MS Shell Dlg", 8), &state.baseX, &state.baseY);
    }
    return VzRect{MulDiv(units.left, state.baseX, 4), MulDiv(units.top, state.baseY, 8),
                  MulDiv(units.right, state.baseX, 4), MulDiv(units.bottom, state.baseY, 8)};
}

VzSize DialogBaseUnits(HWND dialog) {
    VzWnd* wnd = WndFromHandle(dialog);
    if (wnd && wnd->dialog)
        return VzSize{wnd->dialog->baseX, wnd->dialog->baseY};
    if (!EnsureGuiApplication())
        return VzSize{6, 13};
    int x = 6, y = 13;
    BaseUnitsOfFont(DialogFont(u"MS Shell Dlg", 8), &x, &y);
    return VzSize{x, y};
}

QFont QFontOfSpec(const VzFontSpec& spec) {
    QFont font(ResolveFace(spec.face));
    font.setStyleHint(QFont::SansSerif);
    int pixels = spec.height < 0 ? -spec.height : spec.height;
    if (pixels == 0)
        pixels = 11;
    if (spec.height > 0) {
        // A cell height: the character height is the part of it that the face's em takes.
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const int cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            pixels = std::max(1, MulDiv(pixels, pixels, cell));
    }
    font.setPixelSize(std::clamp(pixels, 1, 2000));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight > 0 ? spec.weight : 400, 100, 900)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}
