// The property side of the TIN entity: its counts and extents, its names and texts, its isoline and fill
// settings, its display switches and colours, and the project header written into exchange files.
#include "entities/tin/tin_entity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/utf_convert.h"

namespace {

// Display switch of each view property, by id from 7051 (-1: no switch of that id).
constexpr int kTinSwitchOfId[15] = {
    kTinShowPoints, kTinShowPointNames, kTinShowPointNumbers, kTinShowPointZ, kTinShowTriangles, kTinShowFill,
    -1, kTinShowTriangleNumbers, kTinShowFlow, kTinShowBoundary, kTinShowBoundaryNumbers, kTinShowIsolines,
    kTinShowIsolineZ, kTinShowGridCells, kTinShowTrackZ};
// Colour slot of each colour property, by id from 7071.
constexpr int kTinColourOfId[11] = {
    kTinColTriangle, kTinColTriangleNumber, kTinColFlow, kTinColIsoline, kTinColMajorIsoline, kTinColFillOutline,
    kTinColBoundary, kTinColBoundaryVertex, kTinColStepFill, kTinColFront, kTinColFrontMark};

// Rows stand in the order the property list asks for them by index, so moving a line here moves it
// on screen. Adding or removing one means changing kOwnRowCount too: a table too long does not
// compile, but one too short is filled up with zeroed rows. Headings carry id 0, and read-only
// rows have no case in PutProp or SetPropText.
constexpr VzPropRowSpec kTinRows[VzDbTIN::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_TIN", 0},
    {kPropTinName, VZ_EDIT_VALUE, u"PROP_TIN_NAME", 0},
    {kPropTinDescr, VZ_EDIT_TEXT, u"PROP_TIN_DESCR", 0},
    {kPropTinPtypeCount, VZ_EDIT_VALUE, u"PROP_TIN_NPTYPES", VZ_ROW_READONLY},
    {kPropTinPointCount, VZ_EDIT_VALUE, u"PROP_TIN_NPT", VZ_ROW_READONLY},
    {kPropTinTriangleCount, VZ_EDIT_VALUE, u"PROP_TIN_NTR", VZ_ROW_READONLY},
    {kPropTinBoundaryCount, VZ_EDIT_VALUE, u"PROP_TIN_NBPT", VZ_ROW_READONLY},
    {kPropTinIsolineCount, VZ_EDIT_VALUE, u"PROP_TIN_NISO", VZ_ROW_READONLY},
    {kPropTinHasFill, VZ_EDIT_TOGGLE, u"PROP_TIN_HASCFILL", VZ_ROW_READONLY},
    {0, VZ_EDIT_HEADING, u"PROP_TIN_VIEW", 0},
    {kPropTinViewPoints, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWPT", 0},
    {kPropTinViewPointNames, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWPTT", 0},
    {kPropTinViewPointNumbers, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWPTI", 0},
    {kPropTinViewPointZ, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWPTZ", 0},
    {kPropTinViewTriangles, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWTR", 0},
    {kPropTinViewTriangleNumbers, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWTRI", 0},
    {kPropTinViewFlow, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWTRV", 0},
    {kPropTinViewBoundary, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWBND", 0},
    {kPropTinViewBoundaryNumbers, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWBNDI", 0},
    {kPropTinViewIsolines, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWISO", 0},
    {kPropTinViewIsolineZ, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWISOH", 0},
    {kPropTinViewFill, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWCF", 0},
    {kPropTinViewTrackZ, VZ_EDIT_TOGGLE, u"PROP_TIN_VIEWZ", 0},
};

// Caps a count at the largest int32_t instead of letting the cast wrap: 3,000,000,000 comes out as
// 2,147,483,647. A negative signed count cast to uint64_t by the caller would also end at the cap.
int32_t CountOf(uint64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

std::u16string DecimalOf(int64_t n) { return FromUtf8(std::to_string(n)); }

}  // namespace

int TinSwitchOfProp(int32_t id) {
    // The bounds test must come first, since the difference is used directly as an index. Id 7058
    // gives index 7, the triangle numbers; 7057 lies inside the range but finds the -1 at index 6,
    // so callers test for sw >= 0. The table must keep one slot for each id from 7051 to 7065.
    return id >= kPropTinViewPoints && id <= kPropTinViewTrackZ ? kTinSwitchOfId[id - kPropTinViewPoints] : -1;
}

int TinColourOfProp(int32_t id) {
    // The range 7071 to 7081 covers the eleven slots exactly: 7071 reads index 0 and 7081 index
    // 10. A new colour id needs both kPropTinColLast and the table extended.
    return id >= kPropTinColFirst && id <= kPropTinColLast ? kTinColourOfId[id - kPropTinColFirst] : -1;
}

// Copies the table row, adds the disabled flag according to the surface's present state, and lets
// SetRowFromTable fill the caller's row. The state is read anew on each call, so a row's flag can
// change after a switch is set or triangles appear. An index outside 0 to 22 is refused.
bool VzDbTIN::GetPropRow(int index, VzPropItem& row) const {
    if (index < 0 || index >= kOwnRowCount)
        return false;
    // Rows of layers that cannot show are disabled.
    VzPropRowSpec entry = kTinRows[index];
    const bool pointsShown = show[kTinShowPoints];
    const bool hasTriangles = !triangles.IsEmpty();
    bool disabled = false;
    switch (entry.id) {
    // Names, numbers and heights are labels of the points, so they depend on the points' own
    // switch.
    case kPropTinViewPointNames:
    case kPropTinViewPointNumbers:
    case kPropTinViewPointZ: disabled = !pointsShown; break;
    case kPropTinViewTriangles:
    case kPropTinViewTrackZ: disabled = !hasTriangles; break;
    // These need both triangles to exist and their display to be on; the row for the triangles
    // themselves needs only the first.
    case kPropTinViewTriangleNumbers:
    case kPropTinViewFlow: disabled = !hasTriangles || !show[kTinShowTriangles]; break;
    case kPropTinViewBoundary: disabled = !HasBoundary(); break;
    case kPropTinViewBoundaryNumbers: disabled = !HasBoundary() || !show[kTinShowBoundary]; break;
    case kPropTinViewIsolineZ: disabled = !show[kTinShowIsolines]; break;
    case kPropTinViewFill: disabled = !HasFillRaster(); break;
    default: break;
    }
    if (disabled)
        entry.flags |= VZ_ROW_DISABLED;
    // Passes the altered local copy as a table of one row, hence index 0 and not `index`; the
    // shared constant table is left as it was.
    return SetRowFromTable(&entry, 1, 0, row);
}

// Leaves the value in the engine's shared exchange object, in the member that suits the property:
// flag, integer, double or text. True means the id was known and the value is there; the caller
// must read it before another property call overwrites it. Ids below 5100 belong to the base
// entity.
bool VzDbTIN::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    if (const int sw = TinSwitchOfProp(id); sw >= 0) {
        x.SetBool(show[static_cast<size_t>(sw)]);
        return true;
    }
    if (const int c = TinColourOfProp(id); c >= 0) {
        // Only the low 24 bits are handed out, so a stored 0xFF102030 is reported as 0x102030.
        // PutProp applies the same mask when storing.
        x.intValue = static_cast<int32_t>(colours[static_cast<size_t>(c)] & 0x00FFFFFF);
        return true;
    }
    // Header ids 7091 to 7097 map to the header texts 0 to 6 by subtraction, so ids and array must
    // keep the same order.
    if (id >= kPropTinHeaderFirst && id <= kPropTinHeaderLast) {
        x.SetText(header[static_cast<size_t>(id - kPropTinHeaderFirst)]);
        return true;
    }
    switch (id) {
    // Name and description are held by pointers that are null when unset; both cases read as an
    // empty text.
    case kPropTinName: x.SetText(name ? *name : std::u16string()); return true;
    case kPropTinDescr: x.SetText(comment ? *comment : std::u16string()); return true;
    case kPropTinFileName: x.SetText(fileName); return true;
    case kPropTinPtypeCount: x.intValue = CountOf(ptypes.Count()); return true;
    // This is the count stored at the last refresh, not a fresh count of the points.
    case kPropTinPointCount: x.intValue = CountOf(static_cast<uint64_t>(CachedPointCount())); return true;
    case kPropTinTriangleCount: x.intValue = CountOf(static_cast<uint64_t>(CachedTriangleCount())); return true;
    // boundaryCount is trusted only while HasBoundary() holds; otherwise 0 is reported, whatever
    // the field contains.
    case kPropTinBoundaryCount: x.intValue = CountOf(HasBoundary() ? boundaryCount : 0); return true;
    case kPropTinIsolineCount: x.intValue = CountOf(isolines.Count()); return true;
    case kPropTinHasFill: x.SetBool(HasFillRaster()); return true;
    case kPropTinImagesFolder: x.SetText(imagesFolder); return true;
    case kPropTinXmin: x.doubleValue = xmin; return true;
    case kPropTinXmax: x.doubleValue = xmax; return true;
    case kPropTinYmin: x.doubleValue = ymin; return true;
    case kPropTinYmax: x.doubleValue = ymax; return true;
    case kPropTinZmin: x.doubleValue = zmin; return true;
    case kPropTinZmax: x.doubleValue = zmax; return true;
    case kPropTinDx: x.doubleValue = xmax - xmin; return true;
    case kPropTinDy: x.doubleValue = ymax - ymin; return true;
    case kPropTinDz: x.doubleValue = zmax - zmin; return true;
    case kPropTinIsoBase: x.doubleValue = isoBase; return true;
    case kPropTinIsoStep: x.doubleValue = isoStep; return true;
    case kPropTinIsoBold: x.intValue = static_cast<int32_t>(majorEvery); return true;
    case kPropTinIsoSmooth: x.SetBool(smoothIsolines); return true;
    case kPropTinFillDz: x.doubleValue = fillZStep; return true;
    case kPropTinFillCell: x.doubleValue = fillCellSize; return true;
    // The raster sides are unsigned 32-bit values; limiting them before the cast keeps a huge
    // width from turning negative.
    case kPropTinFillWidth: x.intValue = static_cast<int32_t>(std::min<uint32_t>(fillRaster.width, INT32_MAX)); return true;
    case kPropTinFillHeight: x.intValue = static_cast<int32_t>(std::min<uint32_t>(fillRaster.height, INT32_MAX)); return true;
    default: return false;
    }
}

// Takes the new value from the shared exchange object, with `kind` telling which form the caller
// put there. Ids are tried in the same order as in GetProp. False means nothing was changed: the
// id is unknown or read-only, such as a count or an extent, or the value was refused.
bool VzDbTIN::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    if (const int sw = TinSwitchOfProp(id); sw >= 0) {
        show[static_cast<size_t>(sw)] = x.FlagOf(kind);
        return true;
    }
    if (const int c = TinColourOfProp(id); c >= 0) {
        colours[static_cast<size_t>(c)] = static_cast<uint32_t>(x.IntOf(kind)) & 0x00FFFFFF;
        return true;
    }
    if (id >= kPropTinHeaderFirst && id <= kPropTinHeaderLast) {
        // Header texts are read straight from x.text with no conversion, so a value of another
        // kind is refused before that member is touched.
        if (kind != kVzPropText)
            return false;
        SetHeaderText(static_cast<TinHeaderText>(id - kPropTinHeaderFirst), x.text);
        return true;
    }
    switch (id) {
    case kPropTinName:
    case kPropTinDescr:
    case kPropTinImagesFolder:
        if (kind != kVzPropText)
            return false;
        // Goes through SetPropText so that the rules for empty and overlong texts are kept in one
        // place.
        return SetPropText(id, x.text);
    case kPropTinIsoBase: {
        const double v = x.NumberOf(kind);
        // The base may be zero or negative, since it is only a reference height; infinities and
        // NaN are refused.
        if (!std::isfinite(v))
            return false;
        isoBase = v;
        return true;
    }
    case kPropTinIsoStep: {
        const double v = x.NumberOf(kind);
        // Written as a negated comparison because NaN fails every comparison: `v <= 0.0` would let
        // it pass this half of the test. Zero, negative and infinite steps leave the old one in
        // place.
        if (!(v > 0.0) || !std::isfinite(v))
            return false;
        isoStep = v;
        return true;
    }
    case kPropTinIsoBold: {
        const int32_t v = x.IntOf(kind);
        // Accepts 2 to 10 inclusive; 1 or 11 returns false and keeps the previous value.
        if (v < 2 || v > 10)
            return false;
        majorEvery = static_cast<uint32_t>(v);
        return true;
    }
    case kPropTinIsoSmooth: smoothIsolines = x.FlagOf(kind); return true;
    // The limits depend on the surface's size, so the setter checks them and its verdict is
    // returned unchanged.
    case kPropTinFillDz: return SetZStep(x.NumberOf(kind));
    case kPropTinFillCell: return SetFillCellSize(x.NumberOf(kind));
    default: return false;
    }
}

// Covers fewer properties than GetProp: extents, isoline settings, fill settings, colours and
// header texts have no text form here and return false.
bool VzDbTIN::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    // Every switch but the grid cells' shows as a text.
    if (const int sw = TinSwitchOfProp(id); sw >= 0 && id != kPropTinViewGrid) {
        out = show[static_cast<size_t>(sw)] ? u"1" : u"0";
        return true;
    }
    switch (id) {
    case kPropTinName: out = name ? *name : std::u16string(); return true;
    // Cut to one unit less than the exchange's text limit; the name above is given whole.
    case kPropTinDescr: out = comment ? comment->substr(0, VzPropExchange::kMaxText - 1) : std::u16string(); return true;
    case kPropTinPtypeCount: out = DecimalOf(CountOf(ptypes.Count())); return true;
    // Written from the 64-bit count without the cap, so 3,000,000,000 points show in full here
    // while GetProp reports 2,147,483,647.
    case kPropTinPointCount: out = DecimalOf(CachedPointCount()); return true;
    case kPropTinTriangleCount: out = DecimalOf(CachedTriangleCount()); return true;
    case kPropTinBoundaryCount: out = DecimalOf(HasBoundary() ? static_cast<int64_t>(boundaryCount) : 0); return true;
    case kPropTinIsolineCount: out = DecimalOf(static_cast<int64_t>(isolines.Count())); return true;
    case kPropTinHasFill: out = HasFillRaster() ? u"1" : u"0"; return true;
    default: return false;
    }
}

// Accepts the display switches except the grid's, the name, the description and the images folder.
// Other ids from 5100 up return false, so numeric settings must go through PutProp.
bool VzDbTIN::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (const int sw = TinSwitchOfProp(id); sw >= 0 && id != kPropTinViewGrid) {
        // Any number other than zero switches the layer on: "2" counts as on, "0" as off.
        show[static_cast<size_t>(sw)] = TextToInt64(text) != 0;
        return true;
    }
    switch (id) {
    case kPropTinName:
        // An empty text frees the string, so that null remains the one stored form of "no name";
        // the description follows the same rule.
        if (text.empty())
            name.reset();
        else
            name = std::make_unique<std::u16string>(text);
        return true;
    case kPropTinDescr:
        if (text.empty())
            comment.reset();
        else
            comment = std::make_unique<std::u16string>(text);
        return true;
    // Keeps the first 255 UTF-16 units; a text of 300 loses its last 45, and a shorter one is
    // stored whole.
    case kPropTinImagesFolder: imagesFolder = std::u16string(text.substr(0, 255)); return true;
    default: return false;
    }
}
