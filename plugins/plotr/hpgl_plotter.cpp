/*
 * Turns HP-GL/2 commands, handed one at a time to Execute, into points, lines, polylines, circles
 * and texts on a sink. Positions are held in plotter units: user coordinates pass through
 * ToPlotter on the way in, and Mm applies the rotation and the unit size on the way out. Pen-down
 * moves gather in one open stroke, which EndStroke has to finish before the colour or rotation
 * changes or another element is drawn. The colour goes out just before an element, and only when
 * it differs from the last one sent.
 */
#include "hpgl_plotter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/ansi_text.h"
#include "hpgl_numbers.h"
#include "hpgl_pe.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The plotter's P1 and P2 when a plot sets none (an A4 sheet, landscape).
constexpr double kDefaultP1x = 250.0, kDefaultP1y = 596.0, kDefaultP2x = 10250.0, kDefaultP2y = 7796.0;
// Label character cell of a plot that sets no size: 1.9 mm wide, 2.7 mm high.
constexpr double kDefaultCharWidth = 76.0, kDefaultCharHeight = 108.0;
constexpr double kUnitsPerCm = 400.0;
// Scaling points are whole plotter units within the plotter's range, -2^30 to 2^30 - 1.
constexpr double kPlotterRange = 1073741824.0;
// More arc chords than this would draw nothing more visible.
constexpr int kMaxArcChords = 3600;

// Red is in the low byte, as PenColorCommand packs it: 0x0000FF is red and 0xFF0000 is blue.
constexpr std::array<uint32_t, 9> kStartPens = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                0xFF0000, 0xFF00FF, 0xFFFF00, 0x000000};
constexpr uint32_t kGreyPen = 0x808080;

bool IsCommand(char first, char second, const char* name) { return first == name[0] && second == name[1]; }

// Cuts towards zero, so 2.9 is pen 2. A value that is not finite or reaches a million gives -1,
// which no caller accepts as a pen, colour component or angle; testing first keeps lround within
// its range.
long PenNumber(double v) { return std::isfinite(v) && std::fabs(v) < 1e6 ? std::lround(std::trunc(v)) : -1; }

// Clamping comes before rounding, so 1e12 becomes 2^30 - 1. Anything not finite becomes 0, which
// keeps P1 and P2 finite.
double ScalingPointUnits(double v) {
    return std::isfinite(v) ? std::round(std::clamp(v, -kPlotterRange, kPlotterRange - 1.0)) : 0.0;
}

// A character size of SI or SR: the parameter at `index` (above 0, below 10000) times `unit`, in plotter
// units; `fallback` where there is no such parameter, or where the size would be no size at all (nothing
// left once in millimetres) or no number.
double CharacterSize(const std::vector<double>& v, size_t index, double unit, double fallback) {
    // Both sizes must be present, so a lone parameter makes width and height fall back alike. The
    // negated test also catches NaN, which fails both comparisons.
    if (v.size() < 2 || !(v[index] > 0.0 && v[index] < 1e4))
        return fallback;
    const double units = v[index] * unit;
    return std::isfinite(units) && units * HpglPlotter::kMillimetresPerUnit > 0.0 ? units : fallback;
}

}  // namespace

// The pen table is filled here and not in Reset, so colours set by PC outlast IN and DF. Reset
// begins by ending the stroke, so strokePoints_ must already be 0 when it is called.
HpglPlotter::HpglPlotter(VectorSink& sink) : sink_(sink) {
    for (size_t i = 0; i < pens_.size(); ++i)
        pens_[i] = i < kStartPens.size() ? kStartPens[i] : kGreyPen;
    Reset(true);
}

// Turns counter-clockwise about the plotter origin: at 90, (100, 0) becomes (0, 100). Only output
// passes through here; pos_, P1 and P2 stay unrotated.
VecPoint HpglPlotter::Mm(Point p) const {
    switch (rotation_) {
        case 90: p = {-p.y, p.x}; break;
        case 180: p = {-p.x, -p.y}; break;
        case 270: p = {p.y, -p.x}; break;
        default: break;
    }
    return {p.x * kMillimetresPerUnit, p.y * kMillimetresPerUnit};
}

// DF passes false and so keeps the pen state, position, P1, P2 and rotation, which IN clears too.
// The selected colour survives both.
void HpglPlotter::Reset(bool clearPosition) {
    EndStroke();
    relative_ = false;
    scaling_ = false;
    scaleParams_.clear();
    labelTerminator_ = kDefaultLabelTerminator;
    charWidth_ = kDefaultCharWidth;
    charHeight_ = kDefaultCharHeight;
    labelAngle_ = 0.0;
    chordAngle_ = 5.0;
    if (clearPosition) {
        penDown_ = false;
        pos_ = {};
        p1_ = {kDefaultP1x, kDefaultP1y};
        p2_ = {kDefaultP2x, kDefaultP2y};
        rotation_ = 0;
    }
}

HpglPlotter::Point HpglPlotter::ToPlotter(double x, double y, bool relative) const {
    if (scaling_) {
        x *= scaleFactor_.x;
        y *= scaleFactor_.y;
        if (!relative) {
            x += scaleOrigin_.x - userMin_.x * scaleFactor_.x;
            y += scaleOrigin_.y - userMin_.y * scaleFactor_.y;
        }
    }
    if (relative)
        return {pos_.x + x, pos_.y + y};
    return {x, y};
}

// A length takes the x factor alone, so a circle stays round when the axes scale differently; fabs
// keeps a mirrored x axis from making it negative.
double HpglPlotter::ScaleLength(double d) const { return scaling_ ? d * std::fabs(scaleFactor_.x) : d; }

// A stroke of one or two points has not sent its colour yet, so it must end before color_ changes.
// Selecting the same colour again leaves the stroke running.
void HpglPlotter::UseColor(uint32_t rgb) {
    if (haveColor_ && rgb == color_)
        return;
    EndStroke();
    color_ = rgb;
    haveColor_ = true;
}

// Sends the colour, not an element, so it has to run just before each element is added. Until a
// pen has been selected nothing is sent.
void HpglPlotter::Emit() {
    if (haveColor_ && (!colorSent_ || sentColor_ != color_)) {
        sink_.SetColor(color_);
        sentColor_ = color_;
        colorSent_ = true;
    }
}

// One or two points are still held in strokeStart_ and go out here as a point or a line. A longer
// stroke has already been streamed and only needs closing.
void HpglPlotter::EndStroke() {
    if (strokePoints_ == 0)
        return;
    if (strokePoints_ > 2) {
        sink_.EndPolyline();
    } else {
        Emit();
        if (strokePoints_ == 1)
            sink_.AddPoint(strokeStart_[0]);
        else
            sink_.AddLine(strokeStart_[0], strokeStart_[1]);
    }
    strokePoints_ = 0;
}

// Two points are held back because only a third shows that the stroke is a polyline. For A, B, C,
// D the first two are stored, C opens the polyline and sends A, B and C, and D adds just itself,
// so a long stroke is never held in memory.
void HpglPlotter::StrokePoint(VecPoint p) {
    if (strokePoints_ < 2) {
        strokeStart_[strokePoints_++] = p;
        return;
    }
    if (strokePoints_ == 2) {
        Emit();
        sink_.BeginPolyline(false, false);
        sink_.AddVertex(strokeStart_[0]);
        sink_.AddVertex(strokeStart_[1]);
    }
    sink_.AddVertex(p);
    ++strokePoints_;
}

// A target that is not finite is ignored here and in MoveTo, which keeps pos_ finite for the arcs
// and labels that start from it.
void HpglPlotter::DrawTo(Point target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y))
        return;
    // A new stroke begins at the current position. If the target is that very position, it alone
    // is stored, and the stroke comes out as a point.
    if (strokePoints_ == 0 && (target.x != pos_.x || target.y != pos_.y))
        StrokePoint(Mm(pos_));
    StrokePoint(Mm(target));
    pos_ = target;
}

void HpglPlotter::MoveTo(Point target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y))
        return;
    EndStroke();
    pos_ = target;
}

void HpglPlotter::MoveOrDraw(Point target) {
    if (penDown_)
        DrawTo(target);
    else
        MoveTo(target);
}

// In relative mode each pair counts from where the previous one ended, because ToPlotter reads the
// pos_ just updated: 10,0,10,0 ends 20 units on without scaling. A last x without a y is dropped.
void HpglPlotter::PlotPairs(std::string_view params) {
    HpglNumberReader numbers(params);
    double x = 0.0, y = 0.0;
    while (numbers.Next(x) && numbers.Next(y))
        MoveOrDraw(ToPlotter(x, y, relative_));
}

// The colour is copied at selection, so a later PC for this pen shows only once the pen is
// selected again. Numbers outside 0 to 255 leave the colour as it is.
void HpglPlotter::SelectPen(long pen) {
    if (pen >= 0 && pen <= 255)
        UseColor(pens_[static_cast<size_t>(pen)]);
}

// A pen number alone restores the starting colour of pens 0 to 7; a pen number with three
// components sets a new one. Two or three values change nothing.
void HpglPlotter::PenColorCommand(const std::vector<double>& values) {
    if (values.empty())
        return;
    const long pen = PenNumber(values[0]);
    if (pen < 0 || pen > 255)
        return;
    if (values.size() == 1) {
        if (pen < 8)
            pens_[static_cast<size_t>(pen)] = kStartPens[static_cast<size_t>(pen)];
        return;
    }
    if (values.size() < 4)
        return;
    // The components are all checked before the table is written, so a bad one leaves the pen
    // unchanged. 255, 128, 0 is stored as 0x0080FF.
    long rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = PenNumber(values[static_cast<size_t>(i) + 1]);
        if (rgb[i] < 0 || rgb[i] > 255)
            return;
    }
    pens_[static_cast<size_t>(pen)] = static_cast<uint32_t>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
}

void HpglPlotter::PolylineEncoded(std::string_view params) {
    // The previous stroke is kept: it ends here, the encoded moves start from the current position.
    EndStroke();
    size_t pos = 0;
    bool sevenBit = false;
    if (!params.empty() && params[0] == '7') {
        sevenBit = true;
        pos = 1;
    }
    // The pen-up and absolute flags last for one coordinate pair, while the fraction holds until
    // the command ends or another ">" replaces it.
    bool penUpNext = false;
    bool absoluteNext = false;
    double fraction = 1.0;
    bool haveX = false;
    double x = 0.0;
    while (pos < params.size()) {
        const unsigned char c = static_cast<unsigned char>(params[pos]);
        // Unknown bytes below 63 are skipped as separators. From 63 up DecodePeNumber uses at
        // least one byte, so the loop always advances.
        if (c < 63) {
            ++pos;
            if (c == ':') {
                EndStroke();
                // The shift drops the sign bit: a decoded 6 selects pen 3.
                SelectPen(DecodePeNumber(params, pos, sevenBit) >> 1);
            } else if (c == '<') {
                penUpNext = true;
            } else if (c == '=') {
                absoluteNext = true;
            } else if (c == '>') {
                const long bits = DecodePeNumber(params, pos, sevenBit) >> 1;
                // A decoded 4 means two fraction bits, so each count is worth 0.25 units.
                fraction = std::ldexp(1.0, -static_cast<int>(std::clamp(bits, 0L, 26L)));
            }
            continue;
        }
        const double value = static_cast<double>(PeSignedValue(DecodePeNumber(params, pos, sevenBit))) * fraction;
        if (!haveX) {
            x = value;
            haveX = true;
            continue;
        }
        haveX = false;
        // Encoded coordinates are plotter units and bypass ToPlotter, so neither SC nor PR affects
        // them; without "=" they are relative to pos_.
        const Point target = absoluteNext ? Point{x, value} : Point{pos_.x + x, pos_.y + value};
        absoluteNext = false;
        if (penUpNext) {
            MoveTo(target);
            penUpNext = false;
        } else {
            // Draws whatever penDown_ says, and leaves that state alone for the commands that
            // follow.
            DrawTo(target);
        }
    }
    EndStroke();
}

void HpglPlotter::Arc(Point centre, double sweep, double chord) {
    if (!std::isfinite(sweep) || sweep == 0.0)
        return;
    // Radius and start angle are taken before the loop, since every chord moves pos_.
    const double dx = pos_.x - centre.x;
    const double dy = pos_.y - centre.y;
    const double radius = std::hypot(dx, dy);
    if (!std::isfinite(radius))
        return;
    const double start = std::atan2(dy, dx);
    // A chord angle that is missing, not positive or not finite gives way to chordAngle_, and the
    // result is held between 0.5 and 180 degrees.
    const double step = std::clamp(std::isfinite(chord) && chord > 0.0 ? chord : chordAngle_, 0.5, 180.0);
    const double turns = std::min(std::fabs(sweep), 360.0 * 10);
    // Rounding up makes equal chords that end exactly on the sweep: 90 degrees at 5 gives 18, and
    // 92 gives 19 slightly shorter ones.
    const int chords = std::clamp(static_cast<int>(std::ceil(turns / step)), 1, kMaxArcChords);
    const double sweepRad = std::copysign(turns, sweep) * kPi / 180.0;
    for (int k = 1; k <= chords; ++k) {
        const double a = start + sweepRad * k / chords;
        // With the pen up the arc draws nothing but still carries the position to its end.
        MoveOrDraw({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

// Drawn whether the pen is up or down, and the position stays at the centre. A negative radius
// counts by its size.
void HpglPlotter::Circle(double radius) {
    radius = std::fabs(ScaleLength(radius));
    if (!std::isfinite(radius) || radius <= 0.0)
        return;
    EndStroke();
    Emit();
    sink_.AddCircle(Mm(pos_), radius * kMillimetresPerUnit);
}

void HpglPlotter::Rectangle(Point corner) {
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
        return;
    EndStroke();
    Emit();
    // The corners are laid out before rotation and each goes through Mm, so the outline turns with
    // RO. The position stays at the first corner.
    const std::vector<VecPoint> outline = {Mm(pos_), Mm({corner.x, pos_.y}), Mm(corner), Mm({pos_.x, corner.y})};
    sink_.AddPolyline(outline, true, false);
}

void HpglPlotter::InputP1P2(const std::vector<double>& values) {
    if (values.size() >= 2) {
        // The size has to be taken before p1_ is overwritten. With the default points, IP 0,0
        // keeps 10000 by 7200 and puts P2 at (10000, 7200).
        const Point size{p2_.x - p1_.x, p2_.y - p1_.y};
        p1_ = {ScalingPointUnits(values[0]), ScalingPointUnits(values[1])};
        p2_ = values.size() >= 4 ? Point{ScalingPointUnits(values[2]), ScalingPointUnits(values[3])}
                                 : Point{p1_.x + size.x, p1_.y + size.y};
    } else {
        p1_ = {kDefaultP1x, kDefaultP1y};
        p2_ = {kDefaultP2x, kDefaultP2y};
    }
    // As on a plotter, P2 never shares a coordinate with P1: it moves one unit on. User units, relative
    // sizes and directions thus always have room.
    if (p2_.x == p1_.x)
        p2_.x += 1.0;
    if (p2_.y == p1_.y)
        p2_.y += 1.0;
    // User units follow P1 and P2.
    if (scaling_)
        Scale(std::vector<double>(scaleParams_));
}

void HpglPlotter::Scale(const std::vector<double>& values) {
    // Scaling stays off unless the factors prove usable, so SC with fewer than four values simply
    // switches it off.
    scaling_ = false;
    if (values.size() < 4)
        return;
    // Kept so that InputP1P2 can work the factors out again when P1 or P2 moves.
    scaleParams_ = values;
    const double type = values.size() >= 5 ? values[4] : 0.0;
    userMin_ = {values[0], values[2]};
    scaleOrigin_ = p1_;
    // Here the second and fourth values are the factors themselves, in plotter units per user
    // unit, and P2 plays no part.
    if (type == 2) {
        scaleFactor_ = {values[1], values[3]};
    } else {
        const double ux = values[1] - values[0];
        const double uy = values[3] - values[2];
        if (ux == 0.0 || uy == 0.0)
            return;
        scaleFactor_ = {(p2_.x - p1_.x) / ux, (p2_.y - p1_.y) / uy};
        if (type == 1) {
            // Isotropic: the smaller factor on both axes, the picture placed in the room left over.
            const double f = std::min(std::fabs(scaleFactor_.x), std::fabs(scaleFactor_.y));
            const double left = values.size() >= 6 ? values[5] : 50.0;
            const double bottom = values.size() >= 7 ? values[6] : 50.0;
            // copysign keeps a mirrored axis mirrored. With the default P1 and P2 and user ranges
            // of 0 to 100 the factors 100 and 72 both become 72; x has 10000 - 7200 = 2800 units
            // left over, and 50 percent of that moves the origin from 250 to 1650.
            const Point iso{std::copysign(f, scaleFactor_.x), std::copysign(f, scaleFactor_.y)};
            scaleOrigin_.x += (p2_.x - p1_.x - iso.x * ux) * left / 100.0;
            scaleOrigin_.y += (p2_.y - p1_.y - iso.y * uy) * bottom / 100.0;
            scaleFactor_ = iso;
        }
    }
    // ToPlotter relies on finite, non-zero factors and a finite origin; anything else leaves
    // coordinates in plotter units.
    scaling_ = std::isfinite(scaleFactor_.x) && std::isfinite(scaleFactor_.y) && scaleFactor_.x != 0.0 &&
               scaleFactor_.y != 0.0 && std::isfinite(scaleOrigin_.x) && std::isfinite(scaleOrigin_.y);
}

// Missing, zero or non-finite values leave the label horizontal. DR 1,1 with the default P1 and P2
// compares 10000 with 7200, giving about 36 degrees.
void HpglPlotter::LabelDirection(const std::vector<double>& values, double runScale, double riseScale) {
    labelAngle_ = 0.0;
    if (values.size() < 2)
        return;
    const double run = values[0] * runScale, rise = values[1] * riseScale;
    if (std::isfinite(run) && std::isfinite(rise) && (run != 0.0 || rise != 0.0))
        labelAngle_ = std::atan2(rise, run);
}

void HpglPlotter::Label(std::string_view text) {
    EndStroke();
    // Stays unrotated because positions built from it go through Mm later; the text angle does
    // not, so the rotation is added to it separately.
    const Point along{std::cos(labelAngle_), std::sin(labelAngle_)};
    // On the sheet the label turns with the plot (RO); the engine takes angles in [0, 2pi).
    double angle = std::fmod(labelAngle_ + rotation_ * kPi / 180.0, 2.0 * kPi);
    // fmod keeps the sign of its first argument, so a negative angle needs one more turn.
    if (angle < 0.0)
        angle += 2.0 * kPi;
    const Point up{-along.y, along.x};
    // At the default size a cell is 114 units and lines are 216 apart; three characters span 2 *
    // 114 + 76 = 304 units.
    const double advance = 1.5 * charWidth_;
    const double lineStep = 2.0 * charHeight_;
    const Point lineStart = pos_;
    double column = 0.0;  // characters from the start of the line
    double line = 0.0;    // lines below the first
    std::string run;
    Point runAt = pos_;
    // Turns a column and line into a plotter position, with lines counted against the up
    // direction.
    auto at = [&](double col, double ln) {
        return Point{lineStart.x + along.x * col * advance - up.x * ln * lineStep,
                     lineStart.y + along.y * col * advance - up.y * ln * lineStep};
    };
    auto flush = [&]() {
        if (!run.empty()) {
            Emit();
            // As the plotter draws it: a cell of 1.5 character widths per character, the last one's body
            // one character width wide.
            const double width = (static_cast<double>(run.size()) - 1.0) * advance + charWidth_;
            const VecPoint place = Mm(runAt);
            if (std::isfinite(place.x) && std::isfinite(place.y) && std::isfinite(width))
                sink_.AddText(AnsiToWide(run), place, charHeight_ * kMillimetresPerUnit, width * kMillimetresPerUnit,
                              angle);
            run.clear();
        }
    };
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The two act separately: a carriage return goes back to column 0 on the same line, a line
        // feed goes down and keeps the column. Either ends the run, as each run is one text on the
        // sink.
        if (c == '\r' || c == '\n') {
            flush();
            if (c == '\r')
                column = 0.0;
            else
                line += 1.0;
            continue;
        }
        // Other control characters are dropped without taking up a cell.
        if (c < 32)
            continue;
        if (run.empty())
            runAt = at(column, line);
        run += ch;
        column += 1.0;
    }
    flush();
    // The position ends behind the last character, so the next label continues there: "AB" at the
    // default size moves it 228 units along.
    const Point end = at(column, line);
    if (std::isfinite(end.x) && std::isfinite(end.y))
        pos_ = end;
}

// Coordinates that follow no command are plotted only while the pen is down.
void HpglPlotter::BareCoordinates(std::string_view params) {
    if (!penDown_)
        return;
    PlotPairs(params);
}

void HpglPlotter::Execute(char first, char second, std::string_view params) {
    // The commands that can carry long coordinate lists come first and read their text directly,
    // so such lists are not collected in numbers_.
    if (IsCommand(first, second, "PE")) {
        PolylineEncoded(params);
        return;
    }
    if (IsCommand(first, second, "PU") || IsCommand(first, second, "PD")) {
        // The pen state must change before the pairs are plotted. PU ends the stroke even without
        // coordinates, while a further PD continues the open one.
        penDown_ = second == 'D';
        if (!penDown_)
            EndStroke();
        PlotPairs(params);
        return;
    }
    if (IsCommand(first, second, "PA") || IsCommand(first, second, "PR")) {
        relative_ = second == 'R';
        PlotPairs(params);
        return;
    }
    // The buffer is reused by each command, so v is valid only within this call; Scale keeps its
    // own copy.
    ParseHpglNumbers(params, numbers_);
    const std::vector<double>& v = numbers_;
    if (IsCommand(first, second, "SP")) {
        if (!v.empty())
            SelectPen(PenNumber(v[0]));
    } else if (IsCommand(first, second, "PC")) {
        PenColorCommand(v);
    } else if (IsCommand(first, second, "AA") || IsCommand(first, second, "AR")) {
        // A missing chord angle is passed as 0, which Arc replaces with its default.
        if (v.size() >= 3)
            Arc(ToPlotter(v[0], v[1], second == 'R'), v[2], v.size() >= 4 ? v[3] : 0.0);
    } else if (IsCommand(first, second, "CI")) {
        if (!v.empty())
            Circle(v[0]);
    } else if (IsCommand(first, second, "EA") || IsCommand(first, second, "RA")) {
        if (v.size() >= 2)
            Rectangle(ToPlotter(v[0], v[1], false));
    } else if (IsCommand(first, second, "ER") || IsCommand(first, second, "RR")) {
        if (v.size() >= 2)
            Rectangle(ToPlotter(v[0], v[1], true));
    } else if (IsCommand(first, second, "IN")) {
        Reset(true);
    } else if (IsCommand(first, second, "DF")) {
        Reset(false);
    } else if (IsCommand(first, second, "IP")) {
        InputP1P2(v);
    } else if (IsCommand(first, second, "SC")) {
        Scale(v);
    } else if (IsCommand(first, second, "RO")) {
        // Stroke points are already rotated when stored, so ending the stroke keeps two rotations
        // out of one polyline. Any angle but 90, 180 or 270 means no rotation.
        EndStroke();
        const long angle = v.empty() ? 0 : PenNumber(v[0]);
        rotation_ = angle == 90 || angle == 180 || angle == 270 ? static_cast<int>(angle) : 0;
    } else if (IsCommand(first, second, "SI")) {
        // Sizes are in centimetres: 0.19 gives the default width of 76 units.
        charWidth_ = CharacterSize(v, 0, kUnitsPerCm, kDefaultCharWidth);
        charHeight_ = CharacterSize(v, 1, kUnitsPerCm, kDefaultCharHeight);
    } else if (IsCommand(first, second, "SR")) {
        // In hundredths of the distances from P1 to P2.
        charWidth_ = CharacterSize(v, 0, std::fabs(p2_.x - p1_.x) / 100.0, kDefaultCharWidth);
        charHeight_ = CharacterSize(v, 1, std::fabs(p2_.y - p1_.y) / 100.0, kDefaultCharHeight);
    } else if (IsCommand(first, second, "DI")) {
        LabelDirection(v, 1.0, 1.0);
    } else if (IsCommand(first, second, "DR")) {
        // Run and rise are shares of the distances from P1 to P2.
        LabelDirection(v, p2_.x - p1_.x, p2_.y - p1_.y);
    } else if (IsCommand(first, second, "CP")) {
        if (v.size() >= 2) {
            // Counts in label cells along the label's direction: 0,-1 goes one line down. MoveTo
            // draws nothing even with the pen down.
            const double across = v[0] * 1.5 * charWidth_;
            const double upward = v[1] * 2.0 * charHeight_;
            MoveTo({pos_.x + std::cos(labelAngle_) * across - std::sin(labelAngle_) * upward,
                    pos_.y + std::sin(labelAngle_) * across + std::cos(labelAngle_) * upward});
        }
    }
}
