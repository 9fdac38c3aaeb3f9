#include "platform/qt_text.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kMaxFontPixels = 4000;

// Faces of Windows dialogs and their usual neighbours.
constexpr std::array<std::u16string_view, 7> kWindowsDialogFaces = {
    u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Microsoft Sans Serif", u"Tahoma", u"Segoe UI",
    u"System"};

}  // namespace

QString ResolveFontFace(std::u16string_view face) {
    if (face.empty())
        return QStringLiteral("Liberation Sans");
    const QString asked = ToQt(face);
    for (std::u16string_view known : kWindowsDialogFaces) {
        if (QString::compare(asked, ToQt(known), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Liberation Sans");
    }
    return asked;
}

QFont FontOfSpec(const VzFontSpec& spec, bool forWidgets, int* emPixels) {
    QFont font(ResolveFontFace(spec.face));
    font.setStyleHint(QFont::SansSerif);
    if (!forWidgets) {
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setKerning(false);
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight <= 0 ? FW_NORMAL : spec.weight, 1, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    int pixels = -DefaultGuiFont().height;
    if (spec.height < 0) {
        pixels = spec.height < -kMaxFontPixels ? kMaxFontPixels : -spec.height;
    } else if (spec.height > 0) {
        // A cell height: the em that gives this ascent plus descent.
        font.setPixelSize(100);
        const QFontMetrics probe(font);
        const int cell = std::max(probe.ascent() + probe.descent(), 1);
        pixels = static_cast<int>(std::lround(std::min(spec.height, kMaxFontPixels) * 100.0 / cell));
    }
    pixels = std::clamp(pixels, 1, kMaxFontPixels);
    font.setPixelSize(pixels);
    if (emPixels)
        *emPixels = pixels;
    if (spec.width > 0) {
        // The average character width of a system face is the width of its letter x (not the mean of
        // the face's own table, which counts capitals and wide signs): the face is stretched so that the
        // x is as wide as asked.
        const QFontMetricsF natural(font);
        const qreal x = natural.horizontalAdvance(QLatin1Char('x'));
        const qreal reference = x > 0 ? x : std::max<qreal>(natural.averageCharWidth(), 1);
        font.setStretch(static_cast<int>(std::clamp<qreal>(std::round(spec.width * 100 / reference), 1, 4000)));
    }
    return font;
}
