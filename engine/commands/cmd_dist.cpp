// DIST: distances measured as chains or single segments, labelled on the view.

#include "commands/cmd_dist.h"

#include <cmath>
#include <numbers>
#include <cstdlib>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "foundation/geometry/angles.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/view_settings.h"

namespace dist_cmd {

constexpr double kPi = std::numbers::pi;
// Segments shorter than this on the screen get no label.
constexpr double kLabelMinPixels = 30.0;
// Labels anchored farther than this outside the view are not drawn (they could not reach into it).
constexpr double kLabelReachPixels = 2000.0;

// The bounds themselves are excluded: with a client area from 0 to 800, x = 2799 passes and 2800
// does not.
bool Reaches(const VzPixelRect& client, double x, double y) {
    return x > client.left - kLabelReachPixels && x < client.right + kLabelReachPixels &&
           y > client.top - kLabelReachPixels && y < client.bottom + kLabelReachPixels;
}

double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace dist_cmd

// The angle is in degrees and the escapement in tenths of a degree. The remainder catches rounding
// up to a full turn: 359.97 gives 3600 and so 0.
VzFontSpec MeasureFont(const VzViewSettings& settings, double angle) {
    VzFontSpec font = DefaultGuiFont();
    font.height = settings.measureFontHeight;
    font.weight = FW_NORMAL;
    font.escapement = int(std::lround(angle * 10.0)) % 3600;
    return font;
}

std::u16string MeasureNumber(double value, int decimals) { return FormatDecimal(value, decimals, true); }

// Takes pixel points and returns degrees: from (0,0) to (10,-10), up and to the right on the
// screen, it gives 45.
double MeasureScreenAngle(const VzDPoint& a, const VzDPoint& b) {
    // Pixel rows grow downwards: the screen's counter-clockwise turn is that of (dx, -dy).
    return NormalizeAngle(std::atan2(a.y - b.y, b.x - a.x)) * 180.0 / dist_cmd::kPi;
}

// Text between 90 and 270 degrees would stand on its head and is turned by half a turn: 120
// becomes 300, and 200 becomes 20. Exactly 90 and 270 stay. The result tells the caller that the
// reading direction was reversed, which matters for text anchored at one end.
bool MeasureUprightAngle(double& angle) {
    if (angle > 90.0 && angle < 270.0) {
        angle = std::fmod(angle + 180.0, 360.0);
        return true;
    }
    return false;
}

CCmd_DIST::CCmd_DIST(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key)
    : CBaseCmd(view, id, word, key) {}

// Chains kept by the keeping exit stay in the list beyond their run and are released here at the
// latest.
CCmd_DIST::~CCmd_DIST() { PolygonListClear(chains_); }

// Chains kept from an earlier run are not cleared, so they go on counting in the prompt's total.
// With current_ null the first click opens a new chain, and clearOnExit_ is set again because only
// the keeping exit of the menu turns it off.
bool CCmd_DIST::Start(int32_t /*param*/) {
    Step = 1;
    clearOnExit_ = true;
    current_ = nullptr;
    UpdatePrompt();
    return true;
}

void CCmd_DIST::Finish() {
    if (clearOnExit_)
        ClearChains();
    else
        DropShortLastChain();
    current_ = nullptr;
}

// The point is moved only once there is a last point to align with. From (0,0), (3,10) becomes
// (0,10) and (10,3) becomes (10,0); a tie such as (5,5) goes to the horizontal. On false, out is
// not written.
bool CCmd_DIST::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    if (!orthoSnap_ || Step != 2 || (in.x == last_.x && in.y == last_.y))
        return false;
    // Onto the vertical through the last point when the point is nearer to it than to the horizontal.
    if (std::fabs(in.x - last_.x) < std::fabs(in.y - last_.y))
        out = VzDPoint{last_.x, in.y};
    else
        out = VzDPoint{in.x, last_.y};
    return true;
}

void CCmd_DIST::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    // An infinite or undefined coordinate would spread into each length and total computed from
    // the chain.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    last_ = point;
    // Either there is no open chain or the last one was finished, so this click sets the first
    // vertex of a new one.
    if (Step != 2 || !current_) {
        current_ = AddPolygonItem(chains_, 0);
        current_->AddVertex(CGePoint{point.x, point.y});
        Step = 2;
    } else {
        current_->AddVertex(CGePoint{point.x, point.y});
        // A single segment is complete with its second vertex; letting go of the chain makes the
        // next click start another.
        if (mode_ == kSeparate) {
            current_ = nullptr;
            Step = 1;
        }
    }
    // The count comes before the prompt, since PromptOfState reads vertexCount_ to choose its
    // wording.
    Recount();
    UpdatePrompt();
    Window->Redraw();
}

void CCmd_DIST::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    const VzLangTable& texts = EngineLangTable();
    auto item = [&](int32_t id, const char16_t* key, bool checked = false, bool disabled = false) {
        VzMenuItem m;
        m.id = id;
        m.text = std::u16string(texts.Lookup(key));
        m.checked = checked;
        m.disabled = disabled;
        return m;
    };
    VzMenuItem separator;
    separator.separator = true;
    // Break is greyed out in separate mode, where a segment ends by itself at its second click.
    const std::vector<VzMenuItem> menu = {
        item(kItemBreak, u"DIST_MENU_BREAK", false, mode_ == kSeparate),
        item(kItemUndoLine, u"DIST_MENU_UNDO"),
        item(kItemClear, u"DIST_MENU_CLEAR"),
        separator,
        item(kItemSerial, u"DIST_MENU_SERIAL", mode_ == kSerial),
        item(kItemSeparate, u"DIST_MENU_SEPARATE", mode_ == kSeparate),
        separator,
        item(kItemOrthoSnap, u"DIST_MENU_SNAP", orthoSnap_),
        separator,
        item(kItemExitKeep, u"DIST_MENU_EXIT"),
        item(kItemExitClear, u"DIST_MENU_EXITCLR"),
    };
    const int32_t chosen = Window->TrackCommandPopup(menu, true);
    if (chosen == 0)
        return;
    RunMenuItem(chosen);
}

void CCmd_DIST::RunMenuItem(int32_t item) {
    switch (item) {
    case kItemExitKeep:
        // The open chain has to be let go first, because DropShortLastChain spares the current one
        // and a lone start vertex would otherwise be kept.
        current_ = nullptr;
        DropShortLastChain();
        Recount();
        clearOnExit_ = false;
        Done();
        return;
    case kItemExitClear:
        // The chains themselves are cleared by Finish, which reads this flag.
        clearOnExit_ = true;
        Done();
        return;
    case kItemSerial:
        // An open single segment, one vertex so far, stays current and simply grows on as a chain.
        if (mode_ == kSeparate) {
            mode_ = kSerial;
            UpdatePrompt();
        }
        break;
    case kItemSeparate:
        if (current_ && mode_ == kSerial) {
            mode_ = kSeparate;
            // A chain of segments already measured ends here; the next click starts a single segment.
            if (current_->Count() >= 2) {
                current_ = nullptr;
                Step = 1;
            }
            UpdatePrompt();
        } else if (!current_) {
            mode_ = kSeparate;
        }
        break;
    case kItemOrthoSnap:
        orthoSnap_ = !orthoSnap_;
        break;
    case kItemClear:
        // The mode and the ortho snap keep their settings; only the measured chains go.
        ClearChains();
        Step = 1;
        UpdatePrompt();
        break;
    case kItemUndoLine: {
        auto* lastChain = static_cast<CItemPline*>(chains_.GetLast());
        if (!lastChain)
            break;
        // Undo takes back one vertex of the newest chain. An open chain A, B, C loses C and goes
        // on from B; a finished segment A, B loses B, and the lone A is then dropped below.
        if (lastChain->Count() > 1)
            lastChain->RemoveLastVertex();
        else {
            // current_ is cleared before the chain is deleted, or it would be left pointing at a
            // freed object.
            if (current_ == lastChain)
                current_ = nullptr;
            chains_.Delete(lastChain);
            lastChain = nullptr;
        }
        // The rubber line has to start from the vertex that is now last, so last_ follows the
        // shortened chain. In the other case no chain is open and the next click begins anew.
        if (current_ && current_ == lastChain) {
            last_ = VzDPoint{current_->Last()->x, current_->Last()->y};
        } else {
            current_ = nullptr;
            Step = 1;
            // A finished segment undone leaves no lone vertex behind.
            DropShortLastChain();
        }
        Recount();
        UpdatePrompt();
        break;
    }
    case kItemBreak:
        // The finished chain stays on the view and only the link to it is cut; a chain of one
        // vertex measures nothing and is removed.
        if (current_) {
            current_ = nullptr;
            DropShortLastChain();
            Recount();
            Step = 1;
            UpdatePrompt();
        }
        break;
    default:
        break;
    }
    // The two exits return earlier, so this redraw serves the items after which the command goes
    // on.
    if (Window->IsValid())
        Window->Redraw();
}

void CCmd_DIST::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/,
                            COLORREF /*color*/) {
    if (Step != 2) {
        SetCursorText(u"POINT_0");
        return;
    }
    const double b = std::hypot(point.x - last_.x, point.y - last_.y);
    // The measured part of an open serial chain: with 30 already measured and the cursor 12 away,
    // the readout shows 12 and 42. On the first segment it is 0 and the single length is enough.
    const double a = current_ && mode_ == kSerial ? current_->Length() : 0.0;
    if (a > 0.0)
        SetCursorText(u" " + MeasureNumber(b) + u" / " + MeasureNumber(a + b));
    else
        SetCursorText(u" " + MeasureNumber(b));
    const VzViewSettings& s = Window->Settings();
    VzSavedPenBrush saved(dc);
    dc.SelectPen(VzPen{PS_SOLID, s.measureLineWidth, s.measureLineColor});
    Window->DrawLine(dc, last_, point);
}

void CCmd_DIST::OnPaint(VzDC& dc, COLORREF color) {
    // With no chains there is nothing to draw, so the device context is not touched.
    if (!FirstPolygonItem(chains_))
        return;
    const VzViewSettings& s = Window->Settings();
    VzSavedPenBrush saved(dc);
    const int savedState = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(s.measureTextColor);
    const VzPixelRect client = Window->GetClientRect();
    if (vertexCount_ >= 2) {
        dc.SelectPen(VzPen{PS_SOLID, s.measureLineWidth, s.measureLineColor});
        for (CItemPline* chain = FirstPolygonItem(chains_); chain; chain = NextPolygonItem(chain)) {
            double running = 0.0;
            int index = 0;
            for (CGeVertex* v = chain->First(); v; v = v->Next(), ++index) {
                CGeVertex* next = v->Next();
                if (next)
                    Window->DrawLineXY(dc, v->x, v->y, next->x, next->y);
                // The first vertex ends no segment, and the code below needs its previous vertex.
                if (index == 0)
                    continue;
                // The segment that ends at this vertex: its length along it, the running total at the vertex.
                CGeVertex* prev = v->Prev();
                const double length = dist_cmd::Distance(prev->Point(), v->Point());
                // Added before the test for short segments, so a segment too short for a label
                // still counts in the later totals.
                running += length;
                const VzDPoint a = Window->DrawingToPixelExact(prev->x, prev->y);
                const VzDPoint b = Window->DrawingToPixelExact(v->x, v->y);
                if (std::hypot(b.x - a.x, b.y - a.y) <= dist_cmd::kLabelMinPixels)
                    continue;
                const VzDPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
                if (dist_cmd::Reaches(client, middle.x, middle.y))
                    DrawSegmentLength(dc, a, b, length);
                // At the second vertex the total would only repeat the length of the first
                // segment, so totals begin with the third.
                if (index >= 2 && dist_cmd::Reaches(client, b.x, b.y)) {
                    const VzDPoint c = next ? Window->DrawingToPixelExact(next->x, next->y) : b;
                    DrawRunningTotal(dc, a, b, next ? &c : nullptr, running);
                }
            }
        }
    }
    dc.SelectPen(VzPen{PS_SOLID, 1, color});
    dc.SelectBrush(VzBrush{BS_SOLID, 0, s.measureTextColor});
    // The vertex marks come after the lines and labels and so lie on top of them. They stand
    // outside the count test, which lets a lone first click show its mark too.
    for (CItemPline* chain = FirstPolygonItem(chains_); chain; chain = NextPolygonItem(chain))
        for (CGeVertex* v = chain->First(); v; v = v->Next()) {
            const VzPixelPoint p = Window->DrawingToPixel(v->x, v->y);
            // GDI leaves out the right and bottom edge of a rectangle, so -3 and +4 give a square
            // of 7 pixels centred on the vertex.
            dc.Rectangle(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
        }
    dc.RestoreDC(savedState);
}

void CCmd_DIST::DrawSegmentLength(VzDC& dc, const VzDPoint& a, const VzDPoint& b, double length) const {
    // Along the segment, upright, centred on its middle with its bottom on it.
    double angle = MeasureScreenAngle(a, b);
    // The result is not needed: text centred on its anchor covers the same stretch of the segment
    // whether it was turned or not.
    MeasureUprightAngle(angle);
    dc.SelectFont(MeasureFont(Window->Settings(), angle));
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(int(std::lround((a.x + b.x) / 2)), int(std::lround((a.y + b.y) / 2)), MeasureNumber(length));
}

void CCmd_DIST::DrawRunningTotal(VzDC& dc, const VzDPoint& a, const VzDPoint& b, const VzDPoint* c,
                                 double total) const {
    // Along the bisector of the corner at b, on the side away from both segments (square to the last
    // segment at the chain's end), turned round when it would leave the view, then turned upright.
    double along = std::fmod(MeasureScreenAngle(a, b) + 90.0, 360.0);
    if (c) {
        const double back = MeasureScreenAngle(b, a) * dist_cmd::kPi / 180.0;
        const double ahead = MeasureScreenAngle(b, *c) * dist_cmd::kPi / 180.0;
        // The two unit vectors point from b along its segments, and their negated sum points away
        // from both. For a segment arriving from the left and going on upwards, back is 180 and
        // ahead is 90 degrees, which gives (1,-1) and so 315, down and to the right.
        const double sx = -(std::cos(back) + std::cos(ahead)), sy = -(std::sin(back) + std::sin(ahead));
        // On a straight run the two vectors cancel out and have no bisector, so the square
        // direction stays.
        if (std::hypot(sx, sy) > 1e-9)
            along = NormalizeAngle(std::atan2(sy, sx)) * 180.0 / dist_cmd::kPi;
    }
    const std::u16string text = u"  " + MeasureNumber(total) + u"  ";
    // The width is measured with the level font, as the angle of the label is not settled yet.
    dc.SelectFont(MeasureFont(Window->Settings(), 0.0));
    const double width = dc.GetTextExtent(text).cx;
    const double rad = along * dist_cmd::kPi / 180.0;
    const VzPixelRect client = Window->GetClientRect();
    // The far end of the label; y is subtracted because pixel rows grow downwards.
    const double ex = b.x + width * std::cos(rad), ey = b.y - width * std::sin(rad);
    if (ex < client.left || ex > client.right || ey < client.top || ey > client.bottom)
        along = std::fmod(along + 180.0, 360.0);
    const bool turned = MeasureUprightAngle(along);
    dc.SelectFont(MeasureFont(Window->Settings(), along));
    // A turned label is anchored by its right end, so it still extends the chosen way from b: a
    // direction of 120 is drawn at 300 degrees but runs from b towards 120. The blanks at both
    // ends of the text keep the number clear of the vertex either way.
    dc.SetTextAlign((turned ? TA_RIGHT : TA_LEFT) | TA_BASELINE);
    dc.TextOut(int(std::lround(b.x)), int(std::lround(b.y)), text);
}

// Sums over the whole list, including chains kept from earlier runs.
double CCmd_DIST::TotalLength() const {
    double total = 0.0;
    for (CItemPline* chain = FirstPolygonItem(chains_); chain; chain = NextPolygonItem(chain))
        total += chain->Length();
    return total;
}

// Searches backwards for the newest chain with a segment, passing over one that has only its start
// vertex. With a single chain of segments 30 and 12 the prompt gives 42 and then 12 in brackets;
// with fewer than three vertices in the list there is one segment at most, so its length stands
// alone.
std::u16string CCmd_DIST::PromptOfState() const {
    const std::u16string name(EngineLangTable().Lookup(u"CMD_DIST"));
    const CItemPline* measured = nullptr;
    for (CQyObject* node = chains_.GetLast(); node && !measured; node = node->GetPrevItem()) {
        const auto* chain = static_cast<const CItemPline*>(node);
        if (chain->Count() >= 2)
            measured = chain;
    }
    if (!measured)
        return name;
    const CGeVertex* end = measured->Last();
    const double d = dist_cmd::Distance(end->Prev()->Point(), end->Point());
    if (vertexCount_ < 3)
        return name + u" = " + MeasureNumber(d);
    return name + u" = " + MeasureNumber(TotalLength()) + u" (" + MeasureNumber(d) + u")";
}

// The list, the open chain and the count are reset together, since current_ would otherwise point
// into the cleared list. Step is left to the caller.
void CCmd_DIST::ClearChains() {
    PolygonListClear(chains_);
    current_ = nullptr;
    vertexCount_ = 0;
}

// OnPaint and PromptOfState rely on this stored count, so a change to the chains needs a recount
// before the prompt is updated or the view painted.
void CCmd_DIST::Recount() { vertexCount_ = PolygonListVertexCount(chains_); }

void CCmd_DIST::UpdatePrompt() {
    const std::u16string text = PromptOfState();
    Window->SetPrompt(text.c_str());
}

// A last chain with a single vertex measures nothing and is removed unless it is current_, whose
// first vertex is still waiting for the next click. Callers that end a chain therefore clear
// current_ beforehand.
void CCmd_DIST::DropShortLastChain() {
    auto* lastChain = static_cast<CItemPline*>(chains_.GetLast());
    if (lastChain && lastChain != current_ && lastChain->Count() < 2) {
        chains_.Delete(lastChain);
        Recount();
    }
}

CBaseCmd* NewCCmd_DIST(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIST(v, id, w, k);
}
