// The barcode encoder: settings, the encoding entry point with its placement and failure figure, and the
// information texts. The symbologies live in barcode_linear.cpp and barcode_2d.cpp.
#include "foundation/barcode/barcode.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/item_list.h"
#include "foundation/qy_list.h"

namespace {

// The failure figure: the word ERR between two side bars, in a frame of 100 by 50.
struct FailureOutline {
    // Number of points; the first 2 * count values of xy are used, as x, y pairs.
    int count;
    double xy[24];
};
// The small squares at x 48 to 53 and 73 to 78 lie inside the two R outlines and rely on the
// even-odd fill to come out as holes.
constexpr FailureOutline kFailureFigure[] = {
    {4, {0, 0, 0, 50, 7, 50, 7, 0}},
    {4, {93, 0, 93, 50, 100, 50, 100, 0}},
    {4, {40, 50, 60, 50, 60, 45, 40, 45}},
    {4, {40, 0, 40, 5, 60, 5, 60, 0}},
    {12, {18, 10, 18, 40, 33, 40, 33, 35, 23, 35, 23, 28, 30, 28, 30, 23, 23, 23, 23, 15, 33, 15, 33, 10}},
    {10, {43, 10, 43, 40, 58, 40, 58, 25, 54, 25, 58, 10, 53, 10, 49, 25, 48, 25, 48, 10}},
    {4, {48, 35, 53, 35, 53, 30, 48, 30}},
    {10, {68, 10, 68, 40, 83, 40, 83, 25, 79, 25, 83, 10, 78, 10, 74, 25, 73, 25, 73, 10}},
    {4, {73, 35, 78, 35, 78, 30, 73, 30}},
    {4, {18, 50, 28, 50, 28, 45, 18, 45}},
    {4, {73, 50, 83, 50, 83, 45, 73, 45}},
    {4, {73, 5, 83, 5, 83, 0, 73, 0}},
    {4, {18, 5, 28, 5, 28, 0, 18, 0}},
};

std::u16string AsciiToU16(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string IntText(int64_t v) {
    return AsciiToU16(std::to_string(v));
}

CGeVertex* NextVertex(const CGePolyline* p, const CGeVertex* v) {
    return static_cast<CGeVertex*>(p->vertices.GetNext(v));
}

// The tag is tested before the cast because a caller's list may also hold items of other kinds;
// those give null, and the loops skip them.
CItemPline* AsPolygon(CQyObject* item) {
    return item && item->tag == kPolygonItemTag ? static_cast<CItemPline*>(item) : nullptr;
}

}  // namespace

CGeBarcode::CGeBarcode() = default;

CGeBarcode::~CGeBarcode() = default;

// The codes have gaps (0, 1, 6 to 9, 21 to 24), so a plain range test would accept unknown ones.
bool CGeBarcode::IsTypeCode(int64_t code) {
    switch (code) {
    case kBarcodeCode39:
    case kBarcodeCode93:
    case kBarcodeCode128:
    case kBarcodeEan13:
    case kBarcodeItf:
    case kBarcodeEan8:
    case kBarcodeQr:
    case kBarcodeMicroQr:
    case kBarcodeDataMatrix:
    case kBarcodeDataMatrixRect:
        return true;
    default:
        return false;
    }
}

bool CGeBarcode::SetType(int64_t code) {
    if (!IsTypeCode(code))
        return false;
    // The version is only meaningful together with its symbology: a QR version 5 kept for Micro QR
    // would make GetSizeText report a wrong size.
    if (code != typeCode)
        version = 0;
    typeCode = code;
    return true;
}

bool CGeBarcode::SetText(std::u16string_view value) {
    if (value.empty())
        return false;
    text.reserve(value.size() + 16);  // room for the encoders' padding and check digits
    text.assign(value);
    return true;
}

bool CGeBarcode::SetWidth(double w) {
    // The negated comparison also refuses NaN, which fails every comparison; isfinite then catches
    // infinity. The other size setters follow the same pattern.
    if (!(w > 1e-4) || !std::isfinite(w))
        return false;
    width = w;
    return true;
}

bool CGeBarcode::SetHeight(double h) {
    if (!(h > 1e-4) || !std::isfinite(h))
        return false;
    height = h;
    return true;
}

bool CGeBarcode::SetTextBandHeight(double t) {
    if (!(t >= 0.0) || !std::isfinite(t))
        return false;
    textBandHeight = t;
    return true;
}

bool CGeBarcode::SetQuietZone(double q) {
    if (!(q >= 0.0) || !std::isfinite(q))
        return false;
    quietZone = q;
    return true;
}

bool CGeBarcode::SetOffset(double d) {
    if (!(d >= 0.0) || !std::isfinite(d))
        return false;
    offset = d;
    return true;
}

bool CGeBarcode::SetWideRatio(double r) {
    // No isfinite test is needed here: NaN fails both comparisons and infinity fails the upper
    // one.
    if (!(r >= 2.0 && r <= 3.0))
        return false;
    wideRatio = r;
    return true;
}

void CGeBarcode::SetRotation(double angle) {
    if (std::isfinite(angle))
        rotation = NormalizeAngle(angle);
}

void CGeBarcode::CopyFrom(const CGeBarcode& o) {
    typeCode = o.typeCode;
    origin = o.origin;
    width = o.width;
    height = o.height;
    textBandHeight = o.textBandHeight;
    rotation = o.rotation;
    // SetText refuses an empty text and would leave the old one in place, so an empty source is
    // copied by clearing.
    if (!SetText(o.text))
        text.clear();
    checkCharFlag = o.checkCharFlag;
    padCodewords = o.padCodewords;
    freeBits = o.freeBits;
    barCount = o.barCount;
    rows = o.rows;
    moduleWidth = o.moduleWidth;
    wideRatio = o.wideRatio;
    quietZone = o.quietZone;
    offset = o.offset;
    invert = o.invert;
    version = o.version;
    ecLevel = o.ecLevel;
    dataMode = o.dataMode;
    mask = o.mask;
    checkChar = o.checkChar;
    std::copy(std::begin(o.ean13Limits), std::end(o.ean13Limits), ean13Limits);
    std::copy(std::begin(o.ean8Limits), std::end(o.ean8Limits), ean8Limits);
}

bool CGeBarcode::IsBlank() const {
    // all_of is true for an empty range, so an empty text counts as blank too. Only the space
    // character counts; a tab does not.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

CQyObject* CGeBarcode::FirstNewItem() const {
    // A null mark means the list was empty when the encoding began, so its first item is already
    // new.
    return mark ? output->GetNext(mark) : output->GetFirst();
}

void CGeBarcode::RemoveNewItems() {
    // Deletes from the tail back to the mark, which leaves the items the caller had in the list
    // before. With a null mark the list ends up empty.
    while (output->GetLast() && output->GetLast() != mark)
        output->Delete(output->GetLast());
}

// Checks the request, lets the symbology draw its polygons into output, then shrinks and places
// only those new items. The type code, output and mark stay set after the call, so a later
// Encode(mode) repeats the symbology given here.
bool CGeBarcode::Encode(int64_t code, CQyList* list, int mode) {
    errorCode = kBarcodeErrNone;
    // This test comes before the lists are touched, so a blank text leaves the polygons of the
    // previous encoding in the own list.
    if (IsBlank()) {
        errorCode = kBarcodeErrBlank;
        return false;
    }
    if (list) {
        output = list;
    } else {
        output = &polygons;
        polygons.Clear();
    }
    // Has to be taken after the own list is cleared and before anything is drawn, since it is what
    // separates this symbol from items already in the caller's list.
    mark = output->GetLast();
    if (!SetType(code)) {
        errorCode = kBarcodeErrType;
        return false;
    }
    bool ok = false;
    switch (typeCode) {
    case kBarcodeCode39: ok = EncodeCode39(); break;
    case kBarcodeCode93: ok = EncodeCode93(); break;
    case kBarcodeCode128:
        // A text of digits alone goes to the separate digit encoder: "2024" does, "20-24" does
        // not.
        ok = std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })
                 ? EncodeCode128C()
                 : EncodeCode128();
        break;
    case kBarcodeEan13: ok = EncodeEan(true); break;
    case kBarcodeEan8: ok = EncodeEan(false); break;
    case kBarcodeItf: ok = EncodeItf(); break;
    default: ok = Encode2D(typeCode, mode); break;
    }
    // Size mode skips the placement for two-dimensional codes only; a linear code is drawn and
    // placed as in full mode.
    if (ok && !(Is2D() && mode == kBarcodeSizeMode)) {
        // Shrinking comes before placement so that the frame Place2D rebuilds for an inverted
        // symbol keeps its full size.
        if (offset > 0.0)
            ShrinkNewPolygons();
        if (Is2D())
            Place2D();
        else
            PlaceLinear();
        return true;
    }
    // Half-drawn parts are removed first so that the figure stands alone. The result is false
    // although the list has gained polygons, and errorCode may still be 0.
    if (mode == kBarcodeFullMode) {
        RemoveNewItems();
        DrawFailureFigure();
        return false;
    }
    if (mode == kBarcodeSizeMode)
        return errorCode == kBarcodeErrNone && ok;
    return false;
}

void CGeBarcode::ShrinkNewPolygons() {
    // The distance is capped at a third of a module, so even with both sides of a one-module bar
    // moved in, a third of it remains. With a module of 0.3, an offset of 0.2 becomes 0.1 and one
    // of 0.05 is kept.
    const double d = std::min(moduleWidth / 3.0, offset);
    if (!(d > 0.0))
        return;
    for (CQyObject* item = FirstNewItem(); item; item = output->GetNext(item)) {
        if (CItemPline* p = AsPolygon(item))
            p->OffsetInPlace(d);
    }
}

// Turns each vertex about (0, 0) and then adds the origin, which makes the origin the pivot. With
// a quarter turn and the origin at (5, 5), the point (10, 0) lands on (5, 15).
void CGeBarcode::PlaceLinear() {
    const double c = std::cos(rotation), s = std::sin(rotation);
    // The exact comparison is enough, as it only saves arithmetic: cos 0 is 1 and sin 0 is 0, so
    // both branches agree at 0.
    const bool turn = rotation != 0.0;
    for (CQyObject* item = FirstNewItem(); item; item = output->GetNext(item)) {
        CItemPline* p = AsPolygon(item);
        if (!p)
            continue;
        for (CGeVertex* v = p->First(); v; v = NextVertex(p, v)) {
            const double x = v->x, y = v->y;
            v->x = turn ? x * c - y * s + origin.x : x + origin.x;
            v->y = turn ? x * s + y * c + origin.y : y + origin.y;
        }
    }
}

void CGeBarcode::Place2D() {
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double q = quietZone;
    CQyObject* first = FirstNewItem();
    for (CQyObject* item = first; item; item = output->GetNext(item)) {
        CItemPline* p = AsPolygon(item);
        if (!p)
            continue;
        for (CGeVertex* v = p->First(); v; v = NextVertex(p, v)) {
            // Matrix rows run downwards from y = 0, so y is counted from the inner top edge. With
            // height 50 and quiet zone 4, the point (0, -3) becomes (4, 43). The height must
            // already be that of this symbol.
            const double x = q + v->x, y = height - q + v->y;
            v->x = x * c - y * s + origin.x;
            v->y = x * s + y * c + origin.y;
        }
    }
    // The first new item is taken to be the frame and is redrawn as the whole rectangle, quiet
    // zone included, so an encoder must append the frame before the modules. The corners are
    // already in symbol coordinates and get no quiet zone shift.
    if (invert) {
        if (CItemPline* frame = AsPolygon(first)) {
            const CGePoint corners[4] = {{0, 0}, {0, height}, {width, height}, {width, 0}};
            frame->Clear();
            for (const CGePoint& k : corners)
                frame->AddVertexXY(k.x * c - k.y * s + origin.x, k.x * s + k.y * c + origin.y);
            frame->closed = true;
        }
    }
}

void CGeBarcode::DrawFailureFigure() {
    // Stretches the 100 by 50 figure to the symbol's rectangle: width 200 and height 25 give the
    // factors 2 and 0.5, so (7, 50) becomes (14, 25) before rotation.
    const double sx = width / 100.0, sy = height / 50.0;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (const FailureOutline& o : kFailureFigure) {
        auto* p = new CItemPline();
        for (int i = 0; i < o.count; ++i) {
            const double x = o.xy[2 * i] * sx, y = o.xy[2 * i + 1] * sy;
            p->AddVertexXY(x * c - y * s + origin.x, x * s + y * c + origin.y);
        }
        p->closed = true;
        output->Append(p);
    }
}

// The vertex order, top left, top right, bottom right, bottom left, is a contract: InvertBars
// rewrites the x values by their position in this order.
void CGeBarcode::AddBar(double x0, double x1, double bottom) {
    auto* p = new CItemPline();
    p->AddVertexXY(x0, height);
    p->AddVertexXY(x1, height);
    p->AddVertexXY(x1, bottom);
    p->AddVertexXY(x0, bottom);
    p->closed = true;
    output->Append(p);
    ++barCount;
}

// Even indices are bars and odd ones spaces, so each call starts with a bar. Widths 2, 1, 3 from x
// = 10 draw bars at 10 to 12 and 13 to 16 and return 16, where the caller can go on.
double CGeBarcode::DrawElements(double x, const double* widths, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (i % 2 == 0)
            AddBar(x, x + widths[i], 0.0);
        x += widths[i];
    }
    return x;
}

// Reuses each bar's polygon for the gap to its left and appends one more for the gap after the
// last bar. With width 20, bars at 3 to 5 and 8 to 9 become gaps at 0 to 3, 5 to 8 and 9 to 20.
// The bars must be in ascending x and not yet placed, because the gaps are measured from 0 to
// width; barCount keeps the number of bars.
void CGeBarcode::InvertBars() {
    if (!invert)
        return;
    double previousRight = 0.0;
    CItemPline* last = nullptr;
    for (CQyObject* item = FirstNewItem(); item; item = output->GetNext(item)) {
        CItemPline* p = AsPolygon(item);
        if (!p)
            continue;
        // The extents are read before the vertices move, because the bar's right edge is
        // overwritten below but is still needed as the start of the next gap.
        CGeLine box;
        p->GetExtents(box);
        const double left = box.x1, right = box.x2;
        CGeVertex* v = p->First();
        // (left, H) (right, H) (right, b) (left, b) becomes the gap before the bar.
        v->x = previousRight;
        v = NextVertex(p, v);
        v->x = left;
        v = NextVertex(p, v);
        v->x = left;
        v = NextVertex(p, v);
        v->x = previousRight;
        previousRight = right;
        last = p;
    }
    // Without any bar there is no closing gap either, so an encoding that drew nothing stays
    // empty.
    if (last) {
        auto* p = new CItemPline();
        p->AddVertexXY(previousRight, height);
        p->AddVertexXY(width, height);
        p->AddVertexXY(width, 0.0);
        p->AddVertexXY(previousRight, 0.0);
        p->closed = true;
        output->Append(p);
    }
}

bool CGeBarcode::NextMask(bool forward) {
    if (typeCode != kBarcodeQr)
        return false;
    if (forward) {
        // Without a valid request the step starts from the mask last chosen: 3 leads to 4, and 7
        // wraps round to 0.
        const int64_t from = requestedMask >= 0 && requestedMask <= 7 ? requestedMask : mask;
        requestedMask = (from + 1) % 8;
        // The remainder keeps the sign, so a mask of -5 would give -4; a negative value would not
        // count as a forced mask.
        if (requestedMask < 0)
            requestedMask = 0;
        return true;
    }
    if (requestedMask == -1)
        return false;
    requestedMask = -1;
    return true;
}

bool CGeBarcode::GetEanTextAnchors(double out[5]) const {
    const double* limits = nullptr;
    if (typeCode == kBarcodeEan13)
        limits = ean13Limits;
    else if (typeCode == kBarcodeEan8)
        limits = ean8Limits;
    else
        return false;
    // With a module of 0.5, a quiet zone of 5 and first limits of 10 and 30, the anchors begin 4,
    // 11, 29. They are distances along the unrotated symbol; neither origin nor rotation is
    // applied.
    const double x2 = 2.0 * moduleWidth;
    out[0] = quietZone - x2;
    out[1] = limits[0] + x2;
    out[2] = limits[1] - x2;
    out[3] = limits[2] + x2;
    out[4] = limits[3] - x2;
    return true;
}

std::u16string CGeBarcode::GetSizeText() const {
    // Version 0 means that no size is known, for instance after SetType changed the symbology.
    if (version == 0 || !Is2D())
        return u"0";
    switch (typeCode) {
    case kBarcodeQr: {
        // Each version adds four modules a side: version 1 gives 21, version 7 gives 45.
        const int64_t side = 4 * version + 17;
        return IntText(side) + u" x " + IntText(side) + u" (" + IntText(version) + u")";
    }
    case kBarcodeMicroQr: {
        // Each version adds two modules a side: version 1 gives 11, version 4 gives 17.
        const int64_t side = 2 * version + 9;
        return IntText(side) + u" x " + IntText(side) + u" (" + IntText(version) + u")";
    }
    case kBarcodeDataMatrix:
        return IntText(barCount) + u" x " + IntText(rows);
    // The rectangular symbol is named rows first, unlike the square one: 8 down and 18 across
    // reads "8 x 18".
    case kBarcodeDataMatrixRect:
        return IntText(rows) + u" x " + IntText(barCount);
    default:
        return u"0";
    }
}

std::u16string CGeBarcode::GetModeText() const {
    // The symbology has to be chosen first because the numbers overlap: 1 is Base256 for Data
    // Matrix but Numeric for QR.
    if (typeCode == kBarcodeDataMatrix || typeCode == kBarcodeDataMatrixRect) {
        switch (dataMode) {
        case 1: return u"Base256";
        case 2: return u"ASCII";
        case 3: return u"C40";
        case 4: return u"TEXT";
        case 5: return u"EDIFACT";
        default: return u"undefined";
        }
    }
    if (typeCode == kBarcodeQr || typeCode == kBarcodeMicroQr) {
        switch (dataMode) {
        case 1: return u"Numeric";
        case 2: return u"Alphanumeric";
        case 4: return u"Byte";
        case 8: return u"Kanji";
        default: return u"undefined";
        }
    }
    return u"undefined";
}

std::u16string CGeBarcode::GetMaskText() const {
    static const char* const kQr[8] = {
        "0  (i+j)mod2",           "1  (i)mod2",           "2  (j)mod3",
        "3  (i+j)mod3",           "4  (i/2+j/3)mod2",     "5  (i*j)mod2+(i*j)mod3",
        "6  (i*j)mod3+i*j)mod2",  "7  (i*j)mod3+i+j)mod2",
    };
    // Micro QR has only four masks with a numbering of its own, so the same mask number names a
    // different formula than for QR.
    static const char* const kMicro[4] = {
        "0  (i)mod2", "1  (i/2+j/3)mod2", "2  (i*j)mod3+i*j)mod2", "3  (i*j)mod3+i+j)mod2",
    };
    if (typeCode == kBarcodeQr && mask >= 0 && mask < 8)
        return AsciiToU16(kQr[mask]);
    if (typeCode == kBarcodeMicroQr && mask >= 0 && mask < 4)
        return AsciiToU16(kMicro[mask]);
    return {};
}

bool CGeBarcode::CopyPolygons(CQyList& list) const {
    // Tested before the target is cleared, so on false the caller's list keeps its items.
    if (polygons.IsEmpty())
        return false;
    // The target must not be the own list, which would be emptied here before it is read.
    list.Clear();
    for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
        if (const CItemPline* p = AsPolygon(item))
            list.Append(new CItemPline(*p));
    }
    return true;
}

bool CGeBarcode::AddToDrawBuffer(VzDrawBuffer& buffer, uint32_t flags) const {
    if (polygons.IsEmpty())
        return false;
    const bool filledGroup = (flags & (16u | 2u | 4u)) != 0;
    const uint8_t firstKind = filledGroup ? 3 : static_cast<uint8_t>(flags & 1u);
    // In a filled group the first run gets kind 3 and later ones 1 when bit 0 is set, otherwise 3.
    // Flags 3 give 3, 1, 1; flags 2 give 3, 3, 3. Without a group, flags 1 give 1 for every run.
    const uint8_t laterKind = (flags & 1u) ? 1 : firstKind;
    // Remembered before anything is added, since the group's last run is found from it below.
    const uint64_t firstRun = buffer.runCount;
    std::vector<CGePoint> points;
    size_t added = 0;
    for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
        const CItemPline* p = AsPolygon(item);
        if (!p)
            continue;
        points.clear();
        for (const CGeVertex* v = p->First(); v; v = NextVertex(p, v))
            points.push_back(CGePoint{v->x, v->y});
        if (points.empty())
            continue;
        // When the buffer takes no more, the runs already added stay, the group is still ended on
        // the last of them, and the result is still true.
        if (!buffer.AddPoints(points.data(), points.size(), added == 0 ? firstKind : laterKind))
            break;
        ++added;
    }
    if (filledGroup && added > 0) {
        // Replaces the kind of the group's last run: 5, or 7 when it is also the first. With flags
        // 10 (2 and 8), three runs end in 13 and a single run is 15.
        uint8_t last = static_cast<uint8_t>((added == 1 ? 7 : 5) | (flags & 8u));
        // Bit 16 takes the place of bit 8: flags 24 with three runs give 13, then 5, then 21.
        if (flags & 16u)
            last = static_cast<uint8_t>((last & ~8u) | 16u);
        buffer.runFlags[firstRun + added - 1] = last;
    }
    return true;
}
