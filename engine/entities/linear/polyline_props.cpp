// The property side of the polyline: its own rows for each fit kind, its values through the property
// exchange and their texts in the property window. The rows of the current vertex (ids 10001-10025) read
// and write that vertex; ids 1, 2, 11, 20 and 21 exist only as rows and texts.
#include <cmath>
#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex_values.h"
#include "foundation/geometry/fillet.h"
#include "foundation/number_text.h"

namespace {

// Ids of the rows that show no property of the exchange.
enum : int32_t {
    // These ids lie below 5100, a range the text functions otherwise pass to the base entity. Both
    // GetPropText and SetPropText therefore test for them by name first, and a new id of this sort
    // has to join both tests.
    kRowCurrentIndex = 1,   // index of the current vertex
    kRowConstRadius = 2,    // the constant-radius bit
    kRowSegment = 11,       // "i - j": the vertices of the current segment
    kRowTangentLength = 20, // corner tangent length of the current vertex's radius
    kRowBisector = 21,      // corner bisector distance of the current vertex's radius
};

// One row of the property window as constant data. FillRow turns it into a VzPropItem, so the
// tables below fix the order of the rows and state-dependent flags are worked out separately in
// KindRow.
struct RowSpec {
    int32_t id;               // 0: a heading
    int32_t editKind;
    // A view, not a copy: the tables pass string literals, which live as long as the program. A
    // key built at run time would have to outlive the spec.
    std::u16string_view key;
    uint32_t flags;
};

constexpr RowSpec Heading(std::u16string_view key) { return RowSpec{0, VZ_EDIT_HEADING, key, 0}; }
constexpr RowSpec Value(int32_t id, std::u16string_view key, uint32_t flags = 0) {
    return RowSpec{id, VZ_EDIT_VALUE, key, flags};
}
constexpr RowSpec Toggle(int32_t id, std::u16string_view key, uint32_t flags = 0) {
    return RowSpec{id, VZ_EDIT_TOGGLE, key, flags};
}

// Rows 0-7 of every fit kind.
constexpr RowSpec kCommonRows[] = {
    Heading(u"PROP_PLINE"),
    RowSpec{kPropPlineFit, VZ_EDIT_LIST, u"PROP_PLINE_FIT", VZ_ROW_REBUILD},
    Toggle(kPropPlineClosed, u"PROP_PLINE_CLOSED"),
    Toggle(kPropPlineClockwise, u"PROP_CLOCKWISE", VZ_ROW_READONLY),
    Value(kPropPlineElevation, u"PROP_Z"),
    Value(kPropPlineWidth, u"PROP_PLINE_W"),
    Value(kPropPlineLength, u"PROP_LENGTH", VZ_ROW_READONLY),
    Value(kPropPlineArea, u"PROP_AREA", VZ_ROW_READONLY),
};

// Rows from 8 on, by fit kind.
constexpr RowSpec kBulgeRows[] = {
    Value(kPropPlineVertexCount, u"PROP_PLINE_NVERS", VZ_ROW_READONLY),
    Heading(u"PROP_PLINE_VER"),
    Value(kRowCurrentIndex, u"PROP_PLINE_IVER"),
    Value(kPropVertexX, u"PROP_PLINE_VERX"),
    Value(kPropVertexY, u"PROP_PLINE_VERY"),
    Value(kPropVertexZ, u"PROP_PLINE_VERZ"),
    Value(kPropVertexBulge, u"PROP_PLINE_BULGE"),
    Heading(u"PROP_PLINE_SEGMENT"),
    Value(kRowSegment, u"PROP_PLINE_SEGVERS", VZ_ROW_READONLY),
    Value(kPropVertexSegDx, u"PROP_PLINE_SEGDX"),
    Value(kPropVertexSegDy, u"PROP_PLINE_SEGDY"),
    Value(kPropVertexSegAngle, u"PROP_PLINE_SEGANG"),
    Value(kPropVertexSegLength, u"PROP_PLINE_SEGLEN"),
    Value(kPropVertexArcAngle, u"PROP_PLINE_SEGARCANG"),
    Value(kPropVertexArcHeight, u"PROP_PLINE_SEGARCH"),
    Value(kPropVertexArcLength, u"PROP_PLINE_SEGARCLEN"),
    Value(kPropVertexArcRadius, u"PROP_PLINE_SEGARCRAD"),
    Value(kPropVertexStartWidth, u"PROP_PLINE_WSTA"),
    Value(kPropVertexEndWidth, u"PROP_PLINE_WEND"),
};

// Kinds 5 and 6; the first five rows of kinds 7, 101 and 102.
constexpr RowSpec kVertexRows[] = {
    Value(kPropPlineVertexCount, u"PROP_PLINE_NVERS", VZ_ROW_READONLY),
    Heading(u"PROP_PLINE_VER"),
    Value(kRowCurrentIndex, u"PROP_PLINE_IVER"),
    Value(kPropVertexX, u"PROP_PLINE_VERX"),
    Value(kPropVertexY, u"PROP_PLINE_VERY"),
};

// Follows the five vertex rows, so it is row 13 of the Bezier kind (8 common rows + 5).
constexpr RowSpec kBezierRow = Value(kPropVertexWeight, u"PROP_PLINE_VERW");

// Rows 13-15 of the round kind. All three look at the same stored number, the vertex's bulge
// field, which holds the corner radius in this kind; the last two convert it through the corner's
// geometry.
constexpr RowSpec kRoundRows[] = {
    Value(kPropVertexRadius, u"PROP_PLINE_RADIUS"),
    Value(kRowTangentLength, u"PROP_PLINE_RADTANG"),
    Value(kRowBisector, u"PROP_PLINE_RADBISS"),
};

// Kind 99, rows 8-12 (the flags of 9-11 depend on the polyline); then the vertex rows.
constexpr RowSpec kSplineRows[] = {
    Toggle(kPropPlineHasStartAngle, u"PROP_PLINE_HASANGSTA"),
    Value(kPropPlineStartAngle, u"PROP_PLINE_ANGSTA"),
    Toggle(kPropPlineHasEndAngle, u"PROP_PLINE_HASANGEND"),
    Value(kPropPlineEndAngle, u"PROP_PLINE_ANGEND"),
    Value(kPropPlineSplineResolution, u"PROP_PLINE_RESOLSPL"),
};

// Carries no flags of its own because KindRow decides on each request whether the row is disabled.
constexpr RowSpec kFixedRow = Toggle(kPropVertexFixed, u"PROP_PLINE_FIX");

// The kinds offered in the list, in this order. SetFit does not consult this table but tests with
// IsKnownFitKind, so a new kind needs both, besides its cases in KindRow and GetOwnPropRowCount.
constexpr int32_t kFitChoices[] = {kFitBulge, kFitQuad, kFitCubic, kFitBezier, kFitSpline, kFitRound, kFitLinQuad};

// The index of the first kind-specific row, now 8. Adding a common row moves every later row and
// also changes the literal totals in GetOwnPropRowCount.
constexpr int kCommonCount = static_cast<int>(std::size(kCommonRows));
// Counts the vertex rows of the table, not the vertices of the polyline.
constexpr int kVertexCount = static_cast<int>(std::size(kVertexRows));

// Takes the flags apart from the spec because KindRow may have replaced them for the polyline's
// present state; spec.flags is not read here.
void FillRow(VzPropItem& row, const RowSpec& spec, uint32_t flags) {
    // A heading has no id, value or choices, so it returns before the steps that need them.
    if (spec.editKind == VZ_EDIT_HEADING) {
        SetHeadingRow(row, spec.key, 0);
        return;
    }
    SetRow(row, spec.id, spec.editKind, spec.key, flags);
    if (spec.editKind == VZ_EDIT_TOGGLE)
        SetYesNoChoices(row);
    if (spec.id == kPropPlineFit)
        for (int32_t kind : kFitChoices)
            row.AddChoice(kind);
}

// The row spec of an own row from 8 on, with its flags for the polyline's present state; false past the
// kind's rows.
bool KindRow(const VzDbPolyline& pl, int index, RowSpec& spec, uint32_t& flags) {
    // The position within the kind's own rows. Row 13 of a Bezier polyline gives 13 - 8 = 5, one
    // past the vertex rows, and so picks the weight row.
    const int i = index - kCommonCount;
    flags = 0;
    // Copies a table row with its fixed flags if the position lies inside the table. A position
    // outside it leaves spec untouched and gives false, which also covers an index below the
    // common rows.
    auto from = [&](const RowSpec* rows, int count, int at) {
        if (at < 0 || at >= count)
            return false;
        spec = rows[at];
        flags = spec.flags;
        return true;
    };
    switch (pl.fit) {
    case kFitBulge:
        return from(kBulgeRows, static_cast<int>(std::size(kBulgeRows)), i);
    case kFitQuad:
    case kFitCubic:
        return from(kVertexRows, kVertexCount, i);
    case kFitBezier:
        if (i == kVertexCount) {
            spec = kBezierRow;
            return true;
        }
        return from(kVertexRows, kVertexCount, i);
    case kFitRound:
        if (i >= kVertexCount)
            return from(kRoundRows, static_cast<int>(std::size(kRoundRows)), i - kVertexCount);
        return from(kVertexRows, kVertexCount, i);
    case kFitLinQuad:
        if (i == kVertexCount) {
            // The ends of an open polyline are always fixed.
            spec = kFixedRow;
            // Without a current vertex this is false and the row stays enabled, though a text
            // typed into it then changes nothing.
            const bool atEnd = pl.current && (pl.current == pl.FirstVertex() || pl.current == pl.LastVertex());
            flags = !pl.IsClosed() && atEnd ? VZ_ROW_DISABLED : 0u;
            return true;
        }
        return from(kVertexRows, kVertexCount, i);
    case kFitSpline: {
        const int splineCount = static_cast<int>(std::size(kSplineRows));
        // The spline's own five rows come first, so the vertex rows are shifted once more: row 15
        // gives i = 7, then 7 - 5 = 2, the row of the current index.
        if (i >= splineCount)
            return from(kVertexRows, kVertexCount, i - splineCount);
        if (!from(kSplineRows, splineCount, i))
            return false;
        const bool closed = pl.IsClosed();
        switch (spec.id) {
        case kPropPlineStartAngle:
            // The angle can be edited only while its toggle is on; the stored angle itself is kept
            // when the toggle goes off.
            flags = (pl.plineFlags & kPlineHasStartAngle) ? 0u : VZ_ROW_DISABLED;
            break;
        case kPropPlineHasEndAngle:
            // A closed spline has one tangent where it starts and ends, and the setters copy it
            // from the start, so both end rows are disabled while it is closed.
            flags = closed ? VZ_ROW_DISABLED : 0u;
            break;
        case kPropPlineEndAngle:
            flags = !(pl.plineFlags & kPlineHasEndAngle) || closed ? VZ_ROW_DISABLED : 0u;
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

// The vertex ids the polyline answers for its current vertex.
bool IsVertexRowId(int32_t id) {
    // Wider than IsVertexNumberId: the fixed mark, the index and the first/last tests are vertex
    // ids too, but are not plain numbers that GetVertexNumber and PutVertexNumber handle here.
    return IsVertexNumberId(id) || id == kPropVertexFixed || id == kPropVertexIndex || id == kPropVertexIsFirst ||
           id == kPropVertexIsLast;
}

// Indexes are 64-bit in the vertex list but the text helper is given 32 bits, so this narrows.
std::u16string IndexText(int64_t index) { return IntToText(static_cast<int32_t>(index)); }

// The form SetPropText reads back: it takes any non-zero integer as on.
std::u16string BitText(bool on) { return on ? u"1" : u"0"; }

// Tangent length and bisector distance of the current vertex's corner; false without both neighbours.
bool CornerValues(const VzDbPolyline& pl, double& tangent, double& bisector) {
    // Cleared first so that a caller gets zeros on each path that does not reach the fillet
    // computation.
    tangent = bisector = 0.0;
    const VzVertex* v = pl.current;
    const VzVertex* prev = v ? pl.PrevWrapped(v) : nullptr;
    const VzVertex* next = v ? pl.NextWrapped(v) : nullptr;
    if (!prev || !next)
        return false;
    // The bulge field is read as the corner radius here. A sharp corner, with radius 0, skips the
    // computation and still succeeds with both values 0, unlike a missing neighbour, which gives
    // false.
    if (v->bulge > 0.0)
        FilletTangentAndDistance(prev->Point(), v->Point(), next->Point(), v->bulge, &tangent, &bisector);
    return true;
}

}  // namespace

// ---- rows ----

int VzDbPolyline::GetOwnPropRowCount() const {
    // Each total is the 8 common rows plus what KindRow can deliver: 8 + 19 = 27 for bulges, 8 + 5
    // = 13, 8 + 5 + 1 = 14, 8 + 5 + 5 = 18 for splines and 8 + 5 + 3 = 16 for round. The numbers
    // are written out, so a change to a table must be repeated here. An unknown kind has no rows
    // at all, not even the common ones.
    switch (fit) {
    case kFitBulge: return 27;
    case kFitQuad:
    case kFitCubic: return 13;
    case kFitBezier:
    case kFitLinQuad: return 14;
    case kFitSpline: return 18;
    case kFitRound: return 16;
    default: return 0;
    }
}

// The index counts the polyline's own rows from 0. On false the row is left unfilled.
bool VzDbPolyline::GetPropRow(int index, VzPropItem& row) const {
    if (index < 0 || index >= GetOwnPropRowCount())
        return false;
    if (index < kCommonCount) {
        FillRow(row, kCommonRows[index], kCommonRows[index].flags);
        return true;
    }
    RowSpec spec{};
    uint32_t flags = 0;
    if (!KindRow(*this, index, spec, flags))
        return false;
    FillRow(row, spec, flags);
    return true;
}

// ---- values ----

bool VzDbPolyline::GetProp(int32_t id) {
    // The small row ids go to the base as well here, so the exchange never answers for them; their
    // values pass through the text functions.
    if (id < 5100)
        return GetBaseProp(id);
    // The vertex ids answer for the current vertex.
    if (IsVertexRowId(id))
        return current ? current->GetProp(id) : false;
    // The result is left in the engine's exchange object rather than returned. Each case fills
    // just the fields that belong to its property, so a caller should read those alone and only
    // after true.
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropPlineFit:
        x.intValue = fit;
        return true;
    case kPropPlineClosed:
        x.SetBool(IsClosed());
        return true;
    case kPropPlineVertexCount:
        x.intValue = vertexCount;
        x.int64Value = vertexCount;
        return true;
    case kPropPlineWidth:
        x.doubleValue = width;
        // Two facts under one id: the number is the stored width, the bool tells whether it is
        // marked as holding for the whole polyline. PutProp gives the two forms different meanings
        // as well.
        x.boolValue = (plineFlags & kPlineConstWidth) != 0;
        return true;
    case kPropPlineLength:
        x.doubleValue = CurrentLength();
        return true;
    case kPropPlineArea:
        x.doubleValue = CurrentArea();
        return true;
    case kPropPlineClockwise:
        x.SetBool(CurrentClockwise());
        return true;
    case kPropPlineCounterClockwise:
        x.SetBool(!CurrentClockwise());
        return true;
    case kPropPlineElevation:
        x.doubleValue = elevation;
        return true;
    case kPropPlineUniformZ:
        // An exact comparison of every vertex z with the elevation, without tolerance. A polyline
        // without vertices counts as uniform.
        x.SetBool(HasUniformZ());
        return true;
    case kPropPlineRoundRadius:
        x.doubleValue = roundRadius;
        x.boolValue = (plineFlags & kPlineConstRadius) != 0;
        return true;
    case kPropPlineChamfer:
        x.SetBool((plineFlags & kPlineChamfer) != 0);
        return true;
    case kPropPlineHasStartAngle:
        x.SetBool((plineFlags & kPlineHasStartAngle) != 0);
        return true;
    case kPropPlineStartAngle:
        x.doubleValue = startAngle;
        return true;
    case kPropPlineHasEndAngle:
        x.SetBool((plineFlags & kPlineHasEndAngle) != 0);
        return true;
    case kPropPlineEndAngle:
        x.doubleValue = endAngle;
        return true;
    case kPropPlineMasking:
        // Not a stored bit: it is derived from being closed, filled and having the background fill
        // colour, so changing one of these can end the masking.
        x.SetBool(IsMasking());
        return true;
    default:
        return false;  // 5313 shows a row but has no value
    }
}

// True means that the id accepts this kind of value, not that something changed: the results of
// the setters are dropped, and they may refuse a value that is not finite.
bool VzDbPolyline::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (IsVertexRowId(id))
        return current ? current->PutProp(id, kind) : false;
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropPlineFit:
        SetFit(x.IntOf(kind));  // an unknown kind is refused and leaves the polyline as it is
        return true;
    case kPropPlineClosed:
        // May touch vertices too: closing a spline can append a closing vertex, and opening a
        // bulge polyline sets the last vertex's bulge to 0.
        SetClosed(x.FlagOf(kind));
        return true;
    case kPropPlineWidth:
        // The bool form carries no new width. It writes the stored width onto every vertex again,
        // which evens out widths set one by one.
        if (kind == kVzPropBool)
            ReapplyWidth();
        else if (kind == kVzPropDouble)
            SetWidth(x.doubleValue);
        else
            return false;
        return true;
    case kPropPlineElevation:
        // Moves every vertex to this z, not just the stored elevation.
        SetZ(x.NumberOf(kind));
        return true;
    case kPropPlineRoundRadius:
        // The bool form sets the constant-radius bit in any fit kind, while the double form writes
        // the radius to every vertex and is refused by the setter unless the kind is round.
        if (kind == kVzPropBool)
            SetConstRadius(x.boolValue);
        else if (kind == kVzPropDouble)
            SetRoundRadius(x.doubleValue);
        else
            return false;
        return true;
    case kPropPlineChamfer:
        SetChamfer(x.FlagOf(kind));
        return true;
    case kPropPlineHasStartAngle:
        SetHasStartAngle(x.FlagOf(kind));
        return true;
    case kPropPlineStartAngle:
        // On a closed spline this also overwrites the end angle and copies the start toggle to the
        // end toggle.
        SetStartAngle(x.NumberOf(kind));
        return true;
    case kPropPlineHasEndAngle:
        SetHasEndAngle(x.FlagOf(kind));
        return true;
    case kPropPlineEndAngle:
        SetEndAngle(x.NumberOf(kind));
        return true;
    case kPropPlineMasking:
        // Not symmetric: turning it on closes and fills the polyline, while turning it off just
        // changes a background fill colour to the foreground and leaves it closed and filled.
        SetMasking(x.FlagOf(kind));
        return true;
    default:
        return false;  // the read-only values (count, length, area, orientation) take no put
    }
}

// ---- texts ----

bool VzDbPolyline::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100 && id != kRowCurrentIndex && id != kRowConstRadius && id != kRowSegment &&
        id != kRowTangentLength && id != kRowBisector)
        return VzDbEntity::GetPropText(id, out);
    // Cases that return true without setting a text rely on this: a known id with nothing to show
    // gives an empty string, an unknown one gives false.
    out.clear();
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kRowCurrentIndex: out = IndexText(CurrentIndex()); return true;
    case kRowConstRadius: out = BitText((plineFlags & kPlineConstRadius) != 0); return true;
    case kRowSegment: {
        const VzVertex* next = current ? NextWrapped(current) : nullptr;
        if (!next) {
            out = u"No segment";
            return true;
        }
        const int64_t index = CurrentIndex();
        // A segment that ends at the first vertex shows 0 as its end. With four vertices and
        // current index 3 that gives "3 - 0", while index 1 gives "1 - 2".
        out = IndexText(index) + u" - " + IndexText(next == FirstVertex() ? 0 : index + 1);
        return true;
    }
    case kRowTangentLength:
    case kRowBisector: {
        double tangent = 0.0, bisector = 0.0;
        // Without both neighbours the text stays empty, but a sharp corner shows a formatted zero.
        if (CornerValues(*this, tangent, bisector))
            out = FormatLengthText(drawing, id == kRowTangentLength ? tangent : bisector);
        return true;
    }
    case kPropPlineFit: out = IntToText(fit); return true;
    case kPropPlineClosed: out = BitText(IsClosed()); return true;
    case kPropPlineVertexCount: out = IntToText(vertexCount); return true;
    case kPropPlineClockwise: out = BitText(CurrentClockwise()); return true;
    case kPropPlineCounterClockwise: out = BitText(!CurrentClockwise()); return true;
    case kPropPlineUniformZ: out = BitText(HasUniformZ()); return true;
    case kPropPlineChamfer: out = BitText((plineFlags & kPlineChamfer) != 0); return true;
    case kPropPlineHasStartAngle: out = BitText((plineFlags & kPlineHasStartAngle) != 0); return true;
    case kPropPlineHasEndAngle: out = BitText((plineFlags & kPlineHasEndAngle) != 0); return true;
    case kPropPlineMasking: out = BitText(IsMasking()); return true;
    case kPropPlineWidth:
        // The star stands for widths not marked as constant, where a single number would mislead.
        out = (plineFlags & kPlineConstWidth) ? FormatLengthText(drawing, width) : u"*";
        return true;
    case kPropPlineLength: out = FormatLengthText(drawing, CurrentLength()); return true;
    case kPropPlineArea: out = FormatLengthText(drawing, CurrentArea()); return true;
    // The star appears as soon as one vertex z differs from the stored elevation.
    case kPropPlineElevation: out = HasUniformZ() ? FormatLengthText(drawing, elevation) : u"*"; return true;
    case kPropPlineRoundRadius: out = FormatLengthText(drawing, roundRadius); return true;
    case kPropPlineStartAngle: out = FormatAngleText(drawing, startAngle); return true;
    case kPropPlineEndAngle: out = FormatAngleText(drawing, endAngle); return true;
    case kPropPlineSplineResolution: return true;  // shown without a value
    default: break;
    }
    // The index and first/last ids end here with false: the exchange answers for them, but they
    // have no text.
    if (!IsVertexNumberId(id) && id != kPropVertexFixed)
        return false;
    // The current vertex's values; empty without one, and the segment values (the widths too, which
    // describe the segment) empty where the vertex starts none.
    if (!current)
        return true;
    if (id == kPropVertexFixed) {
        // In the linear-quadratic kind a bulge of 0 is the fixed mark. SetFit clears all bulges on
        // entering that kind, so every vertex starts out fixed.
        out = BitText(current->bulge == 0.0);
        return true;
    }
    // The widths are added by hand because IsSegmentId does not cover them, yet they too need a
    // segment to describe.
    const bool segmentValue = IsSegmentId(id) || id == kPropVertexStartWidth || id == kPropVertexEndWidth;
    if (segmentValue && !SegmentEndVertex(*current))
        return true;
    double value = 0.0;
    GetVertexNumber(*current, id, value);
    if (id == kPropVertexSegAngle)
        out = FormatAngleText(drawing, value);
    else if (id == kPropVertexArcAngle)
        out = FormatAngleText(drawing, value, false);  // a sweep keeps its sign and size
    else
        out = FormatLengthText(drawing, value);
    return true;
}

bool VzDbPolyline::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100 && id != kRowCurrentIndex && id != kRowConstRadius && id != kRowSegment &&
        id != kRowTangentLength && id != kRowBisector)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    // Marked first: the setters below report their change last, and the host may free the polyline while
    // it hears of it.
    MarkChanged();
    // After its setter a case must leave without touching a member, since the polyline may already
    // be gone. Read whatever is needed, such as the neighbours or the drawing, before the call.
    switch (id) {
    // An index outside the vertex list is refused and the former current vertex stays.
    case kRowCurrentIndex: SetCurrentIndex(TextToInt64(text)); break;
    case kRowConstRadius: SetConstRadius(TextToInt64(text) != 0); break;
    case kRowTangentLength:
    case kRowBisector: {
        VzVertex* v = current;
        if (!v)
            break;
        const VzVertex* prev = PrevWrapped(v);
        const VzVertex* next = NextWrapped(v);
        const double value = TextToDouble(text);
        double radius = 0.0;
        // The text is turned back into a radius, since that is the one value stored. A zero or
        // negative input, or a vertex without both neighbours, gives radius 0, a sharp corner. At
        // a right angle the tangent length equals the radius, so typing 5 under that row stores 5.
        if (prev && next && value > 0.0)
            radius = id == kRowTangentLength
                         ? FilletRadiusFromTangent(prev->Point(), v->Point(), next->Point(), value)
                         : FilletRadiusFromDistance(prev->Point(), v->Point(), next->Point(), value);
        PutVertexBulge(*v, radius);
        break;
    }
    case kPropPlineFit: {
        const int64_t kind = TextToInt64(text);
        // Tested before narrowing, because a wrapped number could hit a real kind: 4294967301
        // would become 5. A number in range but unknown is refused by SetFit.
        if (kind >= INT32_MIN && kind <= INT32_MAX)
            SetFit(static_cast<int32_t>(kind));
        break;
    }
    case kPropPlineClosed: SetClosed(TextToInt64(text) != 0); break;
    // A negative width becomes 0 in the setter, and the result goes to the start and end width of
    // every vertex.
    case kPropPlineWidth: SetWidth(TextToDouble(text)); break;
    case kPropPlineElevation: SetZ(TextToDouble(text)); break;
    case kPropPlineRoundRadius: SetRoundRadius(TextToDouble(text)); break;
    case kPropPlineChamfer: SetChamfer(TextToInt64(text) != 0); break;
    case kPropPlineHasStartAngle: SetHasStartAngle(TextToInt64(text) != 0); break;
    case kPropPlineHasEndAngle: SetHasEndAngle(TextToInt64(text) != 0); break;
    // Angles are parsed with the drawing at hand, as GetPropText formats them with it; a plain
    // number parse would not match the text shown.
    case kPropPlineStartAngle: SetStartAngle(ParseAngleText(drawing, text)); break;
    case kPropPlineEndAngle: SetEndAngle(ParseAngleText(drawing, text)); break;
    case kPropPlineMasking: SetMasking(TextToInt64(text) != 0); break;
    // Shown but not typed into: known, nothing to apply.
    case kRowSegment:
    // Listed so that they return true as known ids; without these cases they would reach the
    // default and be reported as unknown.
    case kPropPlineVertexCount:
    case kPropPlineLength:
    case kPropPlineArea:
    case kPropPlineClockwise:
    case kPropPlineCounterClockwise:
    case kPropPlineUniformZ:
    case kPropPlineSplineResolution:
        return true;
    default:
        if (!IsVertexRowId(id))
            return false;
        // Without a current vertex the id is still known, so the input is dropped and the result
        // is true.
        if (current) {
            // The inverse of the text shown: "1" stores bulge 0 and so fixes the vertex, "0"
            // stores 1.
            if (id == kPropVertexFixed)
                PutVertexBulge(*current, TextToInt64(text) != 0 ? 0.0 : 1.0);
            else if (id == kPropVertexSegAngle || id == kPropVertexArcAngle)
                PutVertexNumber(*current, id, ParseAngleText(drawing, text));
            else if (IsVertexNumberId(id))
                PutVertexNumber(*current, id, TextToDouble(text));
        }
        break;
    }
    // Tells the caller that the id is known. It does not report whether a setter accepted the
    // value.
    return true;
}
