/*
 * Measures and paints text on a device context with the toolkit's fonts. Public calls obtain a
 * font through FontOf, which keeps the last one made in the context and rebuilds it when the
 * description changes. Drawing ends in DrawTextLine, which lays one line out in its own unturned
 * frame, turns it by the font's escapement and paints the glyphs as a region in the text colour.
 * ExtTextOut and DrawText narrow the context's clip around that call and put it back, so state
 * changed before drawing must be restored after it.
 */
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/dc_internal.h"
#include "platform/gui_app.h"

// The toolkit font of a font description, made when the description changes.
struct DcFontCache {
    // The key of the cache: FontOf compares it with the wanted description to decide whether the
    // font can be used again.
    VzFontSpec wanted;
    QFont font;
    // Serves as the glyph margin in DrawTextLine and gives the internal leading in GetTextMetrics.
    int emPixels = 0;  // the character height (em) in pixels
};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Limits both the requested height and the resulting em, so the arithmetic in MakeFont stays
// small.
constexpr int kMaxPixelSize = 4000;

// The direction of the base line is not part of the toolkit font: the text is turned as it is drawn.
bool SameFont(const VzFontSpec& a, const VzFontSpec& b) {
    // A field that MakeFont reads must be compared here too, or FontOf would go on returning a
    // font made from the old value.
    return a.face == b.face && a.height == b.height && a.width == b.width &&
           a.weight == b.weight && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

// The size is passed explicitly, so the text needs no terminator, and the characters are copied,
// so the result may outlive the view.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Dialog faces of the other system resolve to the closest faces installed here.
void InstallFaceSubstitutes() {
    // The substitution table belongs to the whole process and insertSubstitutions adds to it, so
    // one run is enough.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList sans = {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg 2"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
}

// The sign of the height selects its meaning: negative is an em height, positive a cell height,
// and zero takes the default GUI font's height. The em chosen is also returned through emPixels.
QFont MakeFont(const VzFontSpec& wanted, int& emPixels) {
    InstallFaceSubstitutes();
    QFont font(ToQString(wanted.face));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    // Without kerning an advance does not depend on the neighbouring letter, which suits
    // DrawTextLine, where the underline is placed by measuring the text before it.
    font.setKerning(false);
    // A weight of zero or less counts as normal; the others are held to 1..1000, the range the
    // toolkit accepts.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(wanted.weight <= 0 ? FW_NORMAL : wanted.weight, 1, 1000)));
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    // Used when the height is 0. The default height is expected to be negative, an em height,
    // hence the sign change.
    int pixels = -DefaultGuiFont().height;
    if (wanted.height < 0) {
        // The limit is tested before the sign is changed, because negating the lowest int would
        // overflow.
        pixels = wanted.height < -kMaxPixelSize ? kMaxPixelSize : -wanted.height;
    } else if (wanted.height > 0) {
        // A cell height: the em that gives this ascent plus descent.
        font.setPixelSize(100);
        const QFontMetrics probe(font);
        // The font is measured at 100 pixels and scaled. If ascent plus descent is 120 there, a
        // wanted cell of 24 gives 24 * 100 / 120 = 20 pixels. The minimum of 1 prevents a division
        // by zero.
        const int cell = std::max(probe.ascent() + probe.descent(), 1);
        pixels = static_cast<int>(std::lround(std::min(wanted.height, kMaxPixelSize) * 100.0 / cell));
    }
    // A very small cell height can round to 0, which is not a valid pixel size.
    pixels = std::clamp(pixels, 1, kMaxPixelSize);
    font.setPixelSize(pixels);
    emPixels = pixels;
    // The stretch is a percentage of the natural average width, so it is measured after the size
    // is set: a wanted width of 6 against a natural 8 gives 75. A width of 0 keeps the natural
    // proportions.
    if (wanted.width > 0) {
        const int natural = std::max(QFontMetrics(font).averageCharWidth(), 1);
        font.setStretch(std::clamp(wanted.width * 100 / natural, 1, 4000));
    }
    return font;
}

// The toolkit font of the description, or null when the process has no GUI application to make fonts
// with (one is made when none exists; a host's core application cannot make any).
std::shared_ptr<const DcFontCache> FontOf(std::shared_ptr<DcFontCache>& cache, const VzFontSpec& wanted) {
    EnsureGuiApplication();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Callers hold their own share of the font, so replacing the cache entry does not invalidate
    // one that is still in use.
    if (!cache || !SameFont(cache->wanted, wanted)) {
        auto made = std::make_shared<DcFontCache>();
        made->wanted = wanted;
        made->font = MakeFont(wanted, made->emPixels);
        cache = std::move(made);
    }
    return cache;
}

// Text with its menu-prefix ampersands taken out: "&&" stands for '&', and '&' before a character marks
// it for underlining (its index in the result, or -1).
std::u16string StripPrefix(std::u16string_view text, int& underline) {
    // "&Save && E&xit" becomes "Save & Exit" with underline 8, the index of 'x': when several
    // characters are marked, the last one wins.
    std::u16string out;
    underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        // An ampersand at the very end has nothing to mark and is kept as text.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&')
                underline = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

namespace {

// Draws one line of text: the reference point (device pixels) placed by the alignment flags; returns its
// advance width. `underline` is the index of a character to underline, or -1.
int DrawTextLine(VzDC::Impl& d, double x, double y, std::u16string_view text, uint32_t align, int underline) {
    const auto font = FontOf(d.fontCache, d.s.font);
    if (!font)
        return 0;
    const DcFontCache& fc = *font;
    const QFontMetrics fm(fc.font);
    const QString qtext = ToQString(text);
    const int width = fm.horizontalAdvance(qtext);
    const int ascent = fm.ascent(), descent = fm.descent();
    double left = 0;
    // TA_CENTER contains the TA_RIGHT bit, so the centre is tested first and by equality; testing
    // TA_RIGHT first would treat centred text as right-aligned. The same holds for TA_BASELINE and
    // TA_BOTTOM below.
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    double baseline = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -descent;
    else
        baseline = ascent;
    // The escapement is in tenths of a degree, counterclockwise. With 900 the cosine is 0 and the
    // sine 1, so a point u along the base line lands at (x, y - u) and the text climbs.
    const double angle = d.s.font.escapement / 10.0;
    const double rad = angle * kPi / 180.0, c = std::cos(rad), sn = std::sin(rad);
    // A point of the text's own frame (x along the base line, y down) in device pixels.
    auto place = [&](double u, double v) { return raster::PointD{x + u * c + v * sn, y - u * sn + v * c}; };
    std::vector<DcContour> box(1);
    box[0].closed = true;
    box[0].points = {place(left, baseline - ascent), place(left + width, baseline - ascent),
                     place(left + width, baseline + descent), place(left, baseline + descent)};
    // The background is the turned cell box, painted before the glyphs so that they stay on top.
    // Text without width has no box to fill.
    if (d.s.bkMode == OPAQUE && width > 0) {
        DcInk back;
        back.color = VzBitmap::FromColor(d.s.bkColor);
        d.PaintRegion(d.FillArea(box, ALTERNATE), back);
    }
    if (text.empty())
        return width;
    // The glyphs are rendered into an upright rectangle, so the bounds of the turned box are
    // needed.
    double minX = box[0].points[0].x, maxX = minX, minY = box[0].points[0].y, maxY = minY;
    for (const raster::PointD& p : box[0].points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Glyphs may reach past their advance (italics, overhangs): a margin of an em around the box.
    const int margin = fc.emPixels;
    // Converting a double outside the range of int is undefined. The limit of 1e9 also leaves room
    // to add the margin without overflow.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    const VzRect area{clampInt(std::floor(minX)) - margin, clampInt(std::floor(minY)) - margin,
                      clampInt(std::ceil(maxX)) + margin, clampInt(std::ceil(maxY)) + margin};
    // The painter's translation and rotation repeat what place() does, so glyphs and background
    // line up. The toolkit turns clockwise for positive angles, hence the minus sign.
    std::vector<PixelRegion> glyphs = d.RenderLevels(area, 1, [&](QPainter& p) {
        p.setFont(fc.font);
        p.setPen(QColor(1, 1, 1));
        p.translate(x, y);
        p.rotate(-angle);
        p.drawText(QPointF(left, baseline), qtext);
        // The mark is a bar one pixel high, just below the base line, as wide as the marked
        // character. It uses the pen's colour and so falls into the same region as the glyphs.
        if (underline >= 0 && underline < qtext.size()) {
            const int from = fm.horizontalAdvance(qtext.left(underline));
            const int len = fm.horizontalAdvance(qtext.mid(underline, 1));
            p.fillRect(QRectF(left + from, baseline + 1, len, 1), QColor(1, 1, 1));
        }
    });
    DcInk ink;
    ink.color = VzBitmap::FromColor(d.s.textColor);
    d.PaintRegion(glyphs[0], ink);
    return width;
}

}  // namespace

bool VzDC::TextOut(int x, int y, std::u16string_view text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

// With a rectangle, ETO_OPAQUE fills it under the existing clip and ETO_CLIPPED then confines the
// text to it; without one both flags have no effect.
bool VzDC::ExtTextOut(int x, int y, uint32_t options, const VzRect* rect, std::u16string_view text) {
    Impl& d = *impl_;
    const bool updateCp = (d.s.textAlign & TA_UPDATECP) != 0;
    // In this mode the caller's point is ignored and the text starts at the current position,
    // which is moved on after drawing.
    if (updateCp) {
        x = d.s.pos.x;
        y = d.s.pos.y;
    }
    const PixelRegion clip = d.s.clip;
    if (rect) {
        const VzRect r = d.DevRect(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE) {
            DcInk back;
            back.color = VzBitmap::FromColor(d.s.bkColor);
            d.PaintRegion(PixelRegion::FromRect(r), back);
        }
        if (options & ETO_CLIPPED)
            d.s.clip = PixelRegion::Combine(clip, PixelRegion::FromRect(r), RGN_AND, r);
    }
    const int width = DrawTextLine(d, d.DevX(x), d.DevY(y), text, d.s.textAlign, -1);
    // Restored before returning, as the narrowing holds for this one call.
    d.s.clip = clip;
    if (updateCp) {
        const uint32_t align = d.s.textAlign;
        const double rad = d.s.font.escapement / 10.0 * kPi / 180.0;
        // Left-aligned text moves the position forward by its width, right-aligned text back, and
        // centred text leaves it. With width 50 and escapement 900 the offsets are 0 in x and -50
        // in y, following the turned base line.
        const int move = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -width : width;
        d.s.pos = VzPoint{Impl::DevCoord(x, static_cast<int>(std::lround(move * std::cos(rad)))),
                          Impl::DevCoord(y, static_cast<int>(-std::lround(move * std::sin(rad))))};
    }
    return true;
}

// Measures the line as if unturned: the escapement plays no part. The height is ascent plus
// descent, the same line height DrawText uses, and the size is empty when no font can be made.
VzSize VzDC::GetTextExtent(std::u16string_view text) const {
    const auto font = FontOf(impl_->fontCache, impl_->s.font);
    if (!font)
        return VzSize{};
    const DcFontCache& fc = *font;
    const QFontMetrics fm(fc.font);
    return VzSize{fm.horizontalAdvance(ToQString(text)), fm.ascent() + fm.descent()};
}

VzTextMetrics VzDC::GetTextMetrics() const {
    const auto font = FontOf(impl_->fontCache, impl_->s.font);
    if (!font)
        return VzTextMetrics{};
    const DcFontCache& fc = *font;
    const QFontMetrics fm(fc.font);
    VzTextMetrics tm;
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    // The part of the cell above the em: a height of 16 with an em of 13 gives 3. Fonts whose cell
    // is smaller than the em report 0.
    tm.internalLeading = std::max(tm.height - fc.emPixels, 0);
    tm.externalLeading = std::max(fm.leading(), 0);
    tm.aveCharWidth = fm.averageCharWidth();
    tm.maxCharWidth = fm.maxWidth();
    return tm;
}

namespace {

struct TextLine {
    std::u16string text;
    // An index into this line's own text, not the paragraph's; -1 for no mark.
    int underline = -1;
};

// Breaks a paragraph into lines no wider than `width` at spaces; a word wider than the width keeps a line
// of its own. `underline` is the index in the paragraph of a character to underline, or -1.
void WrapWords(const std::u16string& paragraph, int underline, int width, const QFontMetrics& fm,
               std::vector<TextLine>& out) {
    size_t start = 0;
    // An empty paragraph still passes once and yields one empty line, which keeps blank lines in
    // the layout.
    while (start <= paragraph.size()) {
        // Words are added while the line fits. If "one two" fits but "one two three" does not,
        // lastFit stops at 7, the line is "one two", and the next starts at 8 with "three".
        size_t end = start, lastFit = std::u16string::npos;
        for (;;) {
            size_t space = paragraph.find(u' ', end);
            const size_t wordEnd = space == std::u16string::npos ? paragraph.size() : space;
            const std::u16string_view candidate(paragraph.data() + start, wordEnd - start);
            // The first candidate is accepted whatever its width, since lastFit is still unset.
            // Without that an overlong word would never be placed.
            if (fm.horizontalAdvance(ToQString(candidate)) > width && lastFit != std::u16string::npos)
                break;
            lastFit = wordEnd;
            if (space == std::u16string::npos)
                break;
            end = space + 1;
        }
        // The mark is rebased to the line: index 8 in a line starting at 8 becomes 0. A mark on a
        // space dropped at the break belongs to no line.
        const bool marked = underline >= static_cast<int>(start) && underline < static_cast<int>(lastFit);
        out.push_back({paragraph.substr(start, lastFit - start), marked ? underline - static_cast<int>(start) : -1});
        if (lastFit >= paragraph.size())
            break;
        // Spaces at the break are skipped, so the next line starts with a word and trailing spaces
        // add no empty line.
        start = lastFit;
        while (start < paragraph.size() && paragraph[start] == u' ')
            ++start;
        if (start >= paragraph.size())
            break;
    }
}

}  // namespace

// Splits the text into lines first, then either measures them into the rectangle (DT_CALCRECT) or
// draws them. Returns the text height, or 0 when no font can be made.
int VzDC::DrawText(std::u16string_view text, VzRect& rect, uint32_t format) {
    Impl& d = *impl_;
    const auto font = FontOf(d.fontCache, d.s.font);
    if (!font)
        return 0;
    const DcFontCache& fc = *font;
    const QFontMetrics fm(fc.font);
    // The rectangle held to a range where its sizes and centres cannot overflow.
    const VzRect area{Impl::DevCoord(rect.left, 0), Impl::DevCoord(rect.top, 0), Impl::DevCoord(rect.right, 0),
                      Impl::DevCoord(rect.bottom, 0)};
    const int lineHeight = fm.ascent() + fm.descent();
    int underline = -1;
    std::u16string body = (format & DT_NOPREFIX) ? std::u16string(text) : StripPrefix(text, underline);

    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        // Line ends are replaced one for one, so the underline index stays right.
        for (char16_t& ch : body)
            if (ch == u'\r' || ch == u'\n')
                ch = u' ';
        lines.push_back({body, underline});
    } else {
        size_t at = 0;
        for (;;) {
            const size_t nl = body.find(u'\n', at);
            std::u16string paragraph = body.substr(at, nl == std::u16string::npos ? std::u16string::npos : nl - at);
            if (!paragraph.empty() && paragraph.back() == u'\r')
                paragraph.pop_back();
            // Finds the paragraph holding the mark and rebases it: in "ab\ncd" index 4 lies in the
            // second paragraph, which starts at 3, and becomes 1.
            const bool marked = underline >= static_cast<int>(at) &&
                                (nl == std::u16string::npos || underline < static_cast<int>(nl));
            const int mark = marked ? underline - static_cast<int>(at) : -1;
            if (format & DT_WORDBREAK)
                WrapWords(paragraph, mark, area.Width(), fm, lines);
            else
                lines.push_back({paragraph, mark});
            if (nl == std::u16string::npos)
                break;
            at = nl + 1;
        }
    }
    // Not done when measuring, so DT_CALCRECT reports the width of the full text.
    if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) {
        for (TextLine& line : lines) {
            const QString q = ToQString(line.text);
            if (fm.horizontalAdvance(q) > area.Width()) {
                const QString cut = fm.elidedText(q, Qt::ElideRight, std::max(area.Width(), 0));
                line.text.assign(reinterpret_cast<const char16_t*>(cut.utf16()), static_cast<size_t>(cut.size()));
                // The marked character may have been cut away, so the mark is dropped.
                line.underline = -1;
            }
        }
    }
    const int total = lineHeight * static_cast<int>(lines.size());
    // Left and top stay where they are. When wrapping, the incoming width sets the breaks, and a
    // single long word can still make the result wider.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(ToQString(line.text)));
        rect.right = area.left + widest;
        rect.bottom = area.top + total;
        return total;
    }
    int top = area.top;
    if (format & DT_SINGLELINE) {
        // With a height of 30 and a line of 16 the text starts 7 below the top. Several lines
        // always start at the top.
        if (format & DT_VCENTER)
            top = area.top + (area.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = area.bottom - lineHeight;
    }
    const PixelRegion clip = d.s.clip;
    if (!(format & DT_NOCLIP)) {
        const VzRect r = d.DevRect(area.left, area.top, area.right, area.bottom);
        d.s.clip = PixelRegion::Combine(clip, PixelRegion::FromRect(r), RGN_AND, r);
    }
    // SameFont ignores the escapement, so clearing it does not rebuild the cached font. It is
    // restored after the loop together with the clip.
    const int escapement = d.s.font.escapement;
    d.s.font.escapement = 0;  // laid out in lines across the rectangle
    int y = top;
    for (const TextLine& line : lines) {
        const int width = fm.horizontalAdvance(ToQString(line.text));
        int x = area.left;
        // Text wider than the rectangle gives a negative offset and sticks out equally on both
        // sides.
        if (format & DT_CENTER)
            x = area.left + (area.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = area.right - width;
        // The position is already worked out, so the context's own alignment is not used.
        DrawTextLine(d, d.DevX(x), d.DevY(y), line.text, TA_LEFT | TA_TOP, line.underline);
        y += lineHeight;
    }
    d.s.font.escapement = escapement;
    d.s.clip = clip;
    // For centred or bottom text the result runs from the rectangle's top to the text's lower
    // edge: an offset of 7 and a line of 16 give 23.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - area.top + lineHeight : total;
}
