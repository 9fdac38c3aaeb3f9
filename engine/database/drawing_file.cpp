// The drawing file format: VzDrawing::Write and VzDrawing::Read over the engine stream.
//
// Layout: magic "VZD%04d" and a zero byte; int32 L and L bytes of zlib-packed preview; the header values;
// the tables (linetypes, layers, layer states, text styles, point styles, dimension styles, multiline
// styles, images, fill styles), each as a count, the records and (mostly) the id of the current record; the
// blocks with their entities and the active layout; a trailer. Every record is written and read by its own
// class. Old versions (31..64, 100..159) lack some fields, which then take defaults, and hold sections that
// are read and dropped.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/drawing_file.h"
#include "database/drawing_props.h"
#include "database/entity.h"
#include "database/notify.h"
#include "database/record_io.h"
#include "foundation/compression.h"
#include "foundation/lang_table.h"
#include "foundation/object_id.h"
#include "foundation/vz_stream.h"
#include "foundation/geometry/curve_util.h"

namespace {

// Header texts: the description and the user texts are read up to the longest text a string of the
// stream can hold, so that every text the writer wrote reads back (the main program keeps its variable
// record in the description, which may be 8000 characters).
constexpr size_t kMaxHeaderText = 0xFFFF;
constexpr size_t kMaxIdentifierText = 39;
constexpr size_t kMaxOldStateName = 63;
constexpr size_t kMaxOldStateTail = 500;
constexpr size_t kMaxOldViewName = 256;
// The smallest possible table record (4-byte id, two empty strings, flags): bounds the counts read.
constexpr uint64_t kMinRecordBytes = 4 + 2 + 2 + 4;
constexpr int32_t kMaxOldStateIds = 1000;
using gecurve::kTwoPi;

std::u16string FormatMessageWithNumber(std::u16string_view text, int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::u16string out(text);
    out += u" (";
    for (const char* p = digits; p != end; ++p)
        out += static_cast<char16_t>(*p);
    out += u')';
    return out;
}

uint8_t Flag(uint8_t value) { return value ? 1 : 0; }

template <class T>
void Skip(VzStream& s, int count = 1) {
    for (int i = 0; i < count && !s.error; ++i)
        GetValue<T>(s);
}

void SkipString(VzStream& s, size_t capacity) {
    std::u16string text;
    StreamReadString(s, text, capacity);
}

// Whether `count` items of at least `minBytes` each can still be in the input.
bool CountFits(const VzStream& s, int64_t count, uint64_t minBytes) {
    return count >= 0 && static_cast<uint64_t>(count) <= RecordBytesLeft(s) / minBytes;
}

// The angle base as the reader keeps it: within [0, 2 pi), values far out of range and values that
// round to a full turn giving 0.
double ReduceAngleBase(double a) {
    if (!(a >= -1e6 && a <= 1e6))
        return 0.0;
    while (a < 0.0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    if (a < 1e-7 || a > kTwoPi - 1e-7)
        return 0.0;
    return a;
}

// ---- writer ------------------------------------------------------------------------------------------

void WriteMagic(VzStream& s) {
    char magic[8] = {'V', 'Z', 'D', 0, 0, 0, 0, 0};
    int32_t v = kVzDrawingFileVersion;
    for (int i = 6; i >= 3; --i, v /= 10)
        magic[i] = static_cast<char>('0' + v % 10);
    StreamWrite(s, magic, sizeof magic);
}

void WritePreview(VzStream& s, const void* preview, size_t size) {
    if (!preview || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        PutValue<int32_t>(s, 0);
        return;
    }
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[size]);
    const int64_t packedSize = packed ? CompressBuffer(packed.get(), size, preview, size, 6) : -1;
    if (packedSize < 0) {
        // Does not pack into fewer bytes than it has: marked with -1 and left out (readers skip it).
        PutValue<int32_t>(s, -1);
        return;
    }
    PutValue<int32_t>(s, static_cast<int32_t>(packedSize));
    StreamWrite(s, packed.get(), static_cast<size_t>(packedSize));
}

void WriteHeader(const VzDrawing& d, VzStream& s) {
    // 1-6: the part a header-only read returns.
    StreamWriteString(s, FormatHandleHex(d.identifier));
    StreamWriteString(s, d.GetDescription());
    for (int32_t v : d.userInts)
        PutValue<int32_t>(s, v);
    for (double v : d.userDoubles)
        PutValue<double>(s, v);
    for (int32_t i = 0; i < VzDrawing::kUserValueCount; ++i)
        StreamWriteString(s, d.GetUserText(i));
    PutValue<int32_t>(s, d.XDataSize());
    if (d.XDataSize() > 0)
        StreamWrite(s, d.XData(), static_cast<size_t>(d.XDataSize()));

    // 7-17: view colours, display value, point display and angles.
    const VzUnitsRecord& u = d.units;
    for (uint32_t c : {u.modelCursorColor, u.modelForeColor, u.modelBackColor, u.paperCursorColor,
                       u.paperForeColor, u.paperSheetColor})
        PutValue<uint32_t>(s, c);
    PutValue<int32_t>(s, 0);
    PutValue<uint32_t>(s, u.paperBackColor);
    PutValue<uint32_t>(s, u.paperShadowColor);
    PutValue<uint32_t>(s, u.clipRectColor);
    PutValue<float>(s, static_cast<float>(u.displayValue));
    PutValue<int16_t>(s, static_cast<int16_t>(u.pointDisplayMode));
    PutValue<float>(s, static_cast<float>(u.pointDisplaySize));
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.angularUnits));
    PutValue<double>(s, u.angleBase);
    PutValue<uint8_t>(s, Flag(static_cast<uint8_t>(u.anglesClockwise != 0)));
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.angularPrecision));

    // 18-30: current settings of new entities, line weights, barcodes and units.
    PutValue<uint32_t>(s, d.color);
    PutValue<uint32_t>(s, d.fillColor);
    PutValue<int16_t>(s, static_cast<int16_t>(d.lineWeight));
    PutValue<int16_t>(s, static_cast<int16_t>(d.defaultLineWeight));
    PutValue<double>(s, d.lwScale);
    PutValue<uint8_t>(s, static_cast<uint8_t>(d.lwDisplay));
    PutValue<float>(s, static_cast<float>(d.ltScale));
    PutValue<uint8_t>(s, static_cast<uint8_t>(d.barcodeType));
    PutValue<uint8_t>(s, Flag(d.solidBarcodes));
    PutValue<uint8_t>(s, 0);
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.drawingUnits));
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.linearUnits));
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.linearPrecision));

    // 33-41: layouts, multilines, curve resolutions and explode options.
    PutValue<uint8_t>(s, u.layoutWindowForAll);
    PutValue<uint8_t>(s, static_cast<uint8_t>(u.mlineJustification));
    PutValue<float>(s, static_cast<float>(u.mlineScale));
    PutValue<int16_t>(s, static_cast<int16_t>(u.textCurveResolution));
    PutValue<int16_t>(s, static_cast<int16_t>(u.circleResolution));
    PutValue<int16_t>(s, static_cast<int16_t>(u.splineResolution));
    PutValue<uint8_t>(s, Flag(u.explodeArcs));
    PutValue<uint8_t>(s, Flag(u.explodeBulgePlines));
    PutValue<uint8_t>(s, Flag(u.explodeSimplePlines));
    PutValue<uint8_t>(s, Flag(u.explodeTextToSplines));

    // 43-48: grid.
    const VzGridPrm& g = d.grid;
    PutValue<uint8_t>(s, Flag(g.show));
    PutValue<uint8_t>(s, Flag(g.snap));
    PutValue<double>(s, g.originX);
    PutValue<double>(s, g.originY);
    PutValue<double>(s, g.stepX);
    PutValue<double>(s, g.stepY);
    PutValue<int16_t>(s, static_cast<int16_t>(g.boldStepX));
    PutValue<int16_t>(s, static_cast<int16_t>(g.boldStepY));
    PutValue<uint32_t>(s, g.lineColor);
    PutValue<uint32_t>(s, g.boldColor);
    PutValue<uint8_t>(s, Flag(g.lineDotted));
    PutValue<uint8_t>(s, Flag(g.boldDotted));

    // 49-57: object snap and polar tracking.
    PutValue<int32_t>(s, d.osnap.modes);
    PutValue<uint8_t>(s, Flag(d.osnap.on));
    const VzPtrackPrm& p = d.ptrack;
    PutValue<uint8_t>(s, Flag(p.on));
    PutValue<double>(s, p.increment);
    PutValue<uint8_t>(s, p.relative ? 0 : 1);
    PutValue<uint8_t>(s, Flag(p.distanceOn));
    PutValue<double>(s, p.distanceStep);
    PutValue<uint8_t>(s, Flag(p.extraOn));
    const int32_t extra = std::clamp(p.extraCount, 0, VzPtrackPrm::kMaxExtraAngles);
    PutValue<uint8_t>(s, static_cast<uint8_t>(extra));
    for (int32_t i = 0; i < extra; ++i)
        PutValue<double>(s, p.extraAngles[static_cast<size_t>(i)]);

    // 58-60: rectangle snap.
    const VzSheetPrm& r = d.rectSnap;
    PutValue<uint8_t>(s, Flag(r.show));
    PutValue<uint8_t>(s, Flag(r.edgeSnap));
    for (double v : {r.left, r.bottom, r.right, r.top})
        PutValue<double>(s, v);
    PutValue<uint32_t>(s, r.modelColor);
    PutValue<uint32_t>(s, r.layoutColor);

    // 61-70: limits, reserved values, block reference grips, extents and fill styles.
    PutValue<double>(s, d.minPixelSize);
    for (double v : d.limits)
        PutValue<double>(s, v);
    PutValue<uint8_t>(s, Flag(d.limitsOn));
    for (int i = 0; i < 3; ++i)
        PutValue<uint8_t>(s, 0);
    PutValue<double>(s, 50.0);
    PutValue<uint8_t>(s, static_cast<uint8_t>(d.blockRefGrips));
    PutValue<uint8_t>(s, 0);
    PutValue<double>(s, 0.0);
    PutValue<double>(s, 0.0);
    PutValue<uint8_t>(s, 0);
    PutValue<uint8_t>(s, Flag(d.extentsWithOffLayers));
    PutValue<uint8_t>(s, Flag(d.fillStylesShown));
}

// A table: count, the records by their own writers, and the id of the current record when asked.
bool WriteTable(VzStream& s, const VzDbSymbolTable& table, bool withCurrent) {
    PutValue<int32_t>(s, static_cast<int32_t>(table.Count()));
    for (const VzDbTableRecord* r = table.First(); r && !s.error; r = table.Next(r))
        if (!r->Save(s))
            return FailRecord(s);
    if (withCurrent)
        WriteObjectId(table.GetCurrent() ? table.GetCurrent()->key : 0, s);
    return !s.error;
}

// ---- reader ------------------------------------------------------------------------------------------

// Everything a read keeps besides the drawing: the version, and the records it had to make because the
// file's version has no table for them. Those take their ids once the highest id of the file is known,
// so that they never share an id with an object the file holds.
struct ReadState {
    int32_t v = 0;
    std::vector<VzDbTableRecord*> made;
    void Made(VzDbTableRecord* r) {
        if (r)
            made.push_back(r);
    }
};

// Fields 1-6: identifier, description, user values and extra data.
bool ReadHeaderStart(VzDrawing& d, VzStream& s, int32_t v) {
    d.identifier = 0;
    if (v >= 34) {
        std::u16string text;
        if (!StreamReadString(s, text, kMaxIdentifierText))
            return false;
        if (v >= 100)
            d.identifier = ParseHexHandle(text);
    }
    if (d.identifier == 0)
        d.NewGuid();

    d.ClearXData();
    if (v >= 46) {
        std::u16string text;
        if (!StreamReadString(s, text, kMaxHeaderText))
            return false;
        // An empty description in the file leaves the drawing without one, rather than keeping the
        // description of whatever the drawing held before.
        d.SetDescription(text);
        StreamRead(s, d.userInts.data(), sizeof(int32_t) * d.userInts.size());
        for (double& value : d.userDoubles)
            value = StreamReadDouble(s);
        for (int32_t i = 0; i < VzDrawing::kUserValueCount && !s.error; ++i) {
            StreamReadString(s, text, kMaxHeaderText);
            d.SetUserText(i, text);
        }
    } else {
        d.SetDescription(std::u16string_view());
        d.userInts[0] = GetValue<int32_t>(s);
    }

    const int32_t size = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (size < 0 || static_cast<uint64_t>(size) > RecordBytesLeft(s) || size > VzDrawing::kMaxXDataSize)
        return FailRecord(s);
    if (size > 0) {
        if (!d.SetXDataSize(size))
            return FailRecord(s);  // no memory for it
        if (!StreamRead(s, d.XData(), static_cast<size_t>(size))) {
            d.SetXDataSize(0);
            return false;
        }
    }
    return !s.error;
}

// Fields 7-70.
void ReadHeaderRest(VzDrawing& d, VzStream& s, int32_t v) {
    VzUnitsRecord& u = d.units;

    // 7-11: view colours and the display value.
    if (v >= 47) {
        for (uint32_t* c : {&u.modelCursorColor, &u.modelForeColor, &u.modelBackColor, &u.paperCursorColor,
                            &u.paperForeColor, &u.paperSheetColor})
            *c = GetValue<uint32_t>(s);
        Skip<int32_t>(s);
        u.paperBackColor = GetValue<uint32_t>(s);
    } else {
        u.modelCursorColor = 0xFFFFFF;
        u.modelForeColor = 0xFFFFFF;
        u.modelBackColor = 0;
        u.paperCursorColor = 0;
        u.paperForeColor = 0;
        u.paperSheetColor = 0xFFFFFF;
        u.paperBackColor = 0xA9A9A9;
    }
    if (v >= 102) {
        u.paperShadowColor = GetValue<uint32_t>(s);
        u.clipRectColor = GetValue<uint32_t>(s);
    } else if (v < 47) {
        u.paperShadowColor = 0;
        u.clipRectColor = 0xFF;
    }
    if (v >= 108)
        u.displayValue = StreamReadFloat(s);
    else if (v < 47)
        u.displayValue = 0.2;

    // 12-17: point display and angles.
    if (v >= 48) {
        u.pointDisplayMode = GetValue<int16_t>(s);
        u.pointDisplaySize = StreamReadFloat(s);
        const uint8_t aunits = GetValue<uint8_t>(s);
        if (aunits <= 4)
            u.angularUnits = aunits;
        u.angleBase = ReduceAngleBase(StreamReadDouble(s));
        u.anglesClockwise = Flag(GetValue<uint8_t>(s));
        const uint8_t aprec = GetValue<uint8_t>(s);
        if (aprec <= 8)
            u.angularPrecision = aprec;
    } else {
        u.pointDisplayMode = 3;
        u.pointDisplaySize = -0.5;
        u.angularUnits = 0;
        u.angleBase = 0.0;
        u.anglesClockwise = 0;
        u.angularPrecision = 2;
    }

    // 18-24: current colours, line weights, linetype scale.
    d.color = GetValue<uint32_t>(s);
    d.fillColor = GetValue<uint32_t>(s);
    d.SetLineWeight(GetValue<int16_t>(s));
    const int32_t defaultWeight = GetValue<uint16_t>(s);
    if (!s.error && defaultWeight <= 32500 && defaultWeight != d.defaultLineWeight) {
        const int32_t old = d.defaultLineWeight;
        d.defaultLineWeight = defaultWeight;
        NotifyDrwProp(&d, VZ_PROP_DRW_LWDEFAULT, old, defaultWeight);
    }
    if (v >= 100) {
        const double scale = StreamReadDouble(s);
        if (!s.error)
            d.SetLwScale(scale);
        const uint8_t display = GetValue<uint8_t>(s);
        if (!s.error && display <= 2 && display != d.lwDisplay) {
            const int32_t old = d.lwDisplay;
            d.lwDisplay = display;
            NotifyDrwProp(&d, VZ_PROP_DRW_LWDISPLAY, old, display);
        }
    } else {
        Skip<int16_t>(s);
        Skip<uint8_t>(s);
    }
    const double ltScale = StreamReadFloat(s);
    if (ltScale >= 0.001 && ltScale <= 1000.0)
        d.ltScale = ltScale;

    // 25-30: barcodes and units.
    if (v >= 100) {
        if (!d.SetBarcodeType(GetValue<uint8_t>(s)))
            d.barcodeType = 0;
    } else {
        d.barcodeType = 0;
    }
    d.solidBarcodes = v >= 132 ? Flag(GetValue<uint8_t>(s)) : 1;
    if (v >= 110)
        Skip<uint8_t>(s);
    const uint8_t drawingUnits = GetValue<uint8_t>(s);
    if (drawingUnits <= 20)
        u.drawingUnits = drawingUnits;
    if (v >= 50) {
        const uint8_t lunits = GetValue<uint8_t>(s);
        if (lunits >= 1 && lunits <= 5)
            u.linearUnits = lunits;
        const uint8_t lprec = GetValue<uint8_t>(s);
        if (lprec <= 8)
            u.linearPrecision = lprec;
    } else {
        u.linearUnits = 2;
        u.linearPrecision = 3;
    }

    // 31-32: the old point display and the old block.
    if (v < 48) {
        const int16_t mode = GetValue<int16_t>(s);
        const float size = StreamReadFloat(s);
        if (!s.error && size != 0.0f) {
            u.pointDisplayMode = mode;
            u.pointDisplaySize = size;
        }
    }
    if (v < 47)
        SkipRecordBytes(s, 230);

    // 33-41.
    u.layoutWindowForAll = v >= 56 ? GetValue<uint8_t>(s) : 0;
    if (v >= 57) {
        const uint8_t justification = GetValue<uint8_t>(s);
        if (justification <= 2)
            u.mlineJustification = justification;
        const double scale = StreamReadFloat(s);
        if (scale > 0.0 && scale < 100000.0)
            u.mlineScale = scale;
    }
    if (v >= 104) {
        const int16_t text = GetValue<int16_t>(s);
        if (text >= 1 && text <= 10)
            u.textCurveResolution = text;
        const int16_t circle = GetValue<int16_t>(s);
        if (circle == 16 || circle == 32 || circle == 64 || circle == 128 || circle == 256 || circle == 512)
            u.circleResolution = circle;
        const int16_t spline = GetValue<int16_t>(s);
        if (spline >= 3 && spline <= 50)
            u.splineResolution = spline;
    }
    if (v >= 116) {
        u.explodeArcs = Flag(GetValue<uint8_t>(s));
        u.explodeBulgePlines = Flag(GetValue<uint8_t>(s));
    }
    if (v >= 120)
        u.explodeSimplePlines = Flag(GetValue<uint8_t>(s));
    if (v >= 121)
        u.explodeTextToSplines = Flag(GetValue<uint8_t>(s));

    // 42: settings of older versions, dropped.
    if (v >= 117 && v <= 156) {
        Skip<uint8_t>(s, 2);
        Skip<int32_t>(s, 2);
        Skip<uint8_t>(s);
        Skip<int32_t>(s, v >= 156 ? 3 : 2);
        Skip<uint8_t>(s, v >= 119 ? 4 : 1);
    }

    // 43-48: grid, first at its defaults; the setters keep their limits.
    VzGridPrm& g = d.grid;
    g.Reset();
    if (v >= 115) {
        g.SetShow(GetValue<uint8_t>(s) != 0);
        g.SetSnap(GetValue<uint8_t>(s) != 0);
        g.SetOriginX(StreamReadDouble(s));
        g.SetOriginY(StreamReadDouble(s));
        g.SetStepX(StreamReadDouble(s));
        g.SetStepY(StreamReadDouble(s));
        g.SetBoldStepX(GetValue<int16_t>(s));
        g.SetBoldStepY(GetValue<int16_t>(s));
        g.SetLineColor(GetValue<uint32_t>(s));
        g.SetBoldColor(GetValue<uint32_t>(s));
        g.SetLineDotted(GetValue<uint8_t>(s) != 0);
        g.SetBoldDotted(GetValue<uint8_t>(s) != 0);
    }

    // 49-57: object snap and polar tracking.
    d.osnap.Reset();
    d.ptrack.Reset();
    if (v >= 137) {
        VzPtrackPrm& p = d.ptrack;
        d.osnap.SetModes(GetValue<int32_t>(s));
        d.osnap.SetOn(GetValue<uint8_t>(s) != 0);
        p.SetOn(GetValue<uint8_t>(s) != 0);
        p.SetIncrement(StreamReadDouble(s));
        p.SetRelative(GetValue<uint8_t>(s) == 0);
        p.SetDistanceOn(GetValue<uint8_t>(s) != 0);
        p.SetDistanceStep(StreamReadDouble(s));
        p.SetExtraOn(GetValue<uint8_t>(s) != 0);
        const uint8_t n = GetValue<uint8_t>(s);
        for (uint8_t i = 0; i < n && !s.error; ++i) {
            const double angle = StreamReadDouble(s);
            if (!s.error)
                p.AddAngle(angle);  // a repeated angle and a 51st are dropped
        }
        p.BuildAngles();
    }

    // 58-60: rectangle snap.
    VzSheetPrm& r = d.rectSnap;
    r.Reset();
    if (v >= 142) {
        r.show = Flag(GetValue<uint8_t>(s));
        r.edgeSnap = Flag(GetValue<uint8_t>(s));
        const double x1 = StreamReadDouble(s);
        const double y1 = StreamReadDouble(s);
        const double x2 = StreamReadDouble(s);
        const double y2 = StreamReadDouble(s);
        r.left = std::min(x1, x2);
        r.right = std::max(x1, x2);
        r.bottom = std::min(y1, y2);
        r.top = std::max(y1, y2);
        r.modelColor = GetValue<uint32_t>(s);
        r.layoutColor = GetValue<uint32_t>(s);
    }

    // 61-63: minimum pixel size and limits.
    d.minPixelSize = 0.0001;
    d.limits.fill(0.0);
    d.limitsOn = 0;
    if (v >= 122) {
        const double pixel = StreamReadDouble(s);
        if (pixel > 1e-10)
            d.minPixelSize = pixel;
        double l[4];
        for (double& value : l)
            value = StreamReadDouble(s);
        const double xmin = std::min(l[0], l[2]);
        const double xmax = std::max(l[0], l[2]);
        const double ymin = std::min(l[1], l[3]);
        const double ymax = std::max(l[1], l[3]);
        const bool finite = std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax);
        if (finite && xmax - xmin > 0.0 && ymax - ymin > 0.0)
            d.limits = {xmin, ymin, xmax, ymax};
        d.limitsOn = Flag(GetValue<uint8_t>(s));
    }

    // 64-70.
    if (v >= 125)
        Skip<uint8_t>(s, 3);
    if (v >= 130)
        Skip<double>(s);
    d.blockRefGrips = v >= 134 ? GetValue<uint8_t>(s) : 0;
    if (v >= 141) {
        Skip<uint8_t>(s);
        Skip<double>(s, 2);
    }
    if (v >= 143)
        Skip<uint8_t>(s);
    d.extentsWithOffLayers = v >= 145 ? Flag(GetValue<uint8_t>(s)) : 1;
    d.fillStylesShown = v >= 160 ? Flag(GetValue<uint8_t>(s)) : 0;
}

// Reads `count` records into a table: each made by `make` (created with its class's defaults and
// appended), then loaded. A record that does not load ends the read.
template <class Make>
bool ReadRecords(VzStream& s, Make make) {
    const int32_t n = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (!CountFits(s, n, kMinRecordBytes))
        return FailRecord(s);
    for (int32_t i = 0; i < n; ++i) {
        VzDbTableRecord* record = make();
        if (!record)
            return FailRecord(s);
        if (!record->Load(s) || s.error)
            return FailRecord(s);
    }
    return true;
}

// The id of a table's current record: the record of that id becomes current when there is one.
bool ReadCurrent(VzStream& s, VzDbSymbolTable& table) {
    uint64_t id = 0;
    if (!ReadObjectId(id, s))
        return false;
    if (id != 0)
        table.SetCurrentById(id);
    return true;
}

// The layer states of versions before 100, dropped.
bool ReadOldLayerStates(VzStream& s) {
    const auto readGroup = [&s]() {
        SkipString(s, kMaxOldStateName);
        const int32_t u = GetValue<int32_t>(s);
        if (u == 3) {
            const int32_t k = GetValue<int32_t>(s);
            if (s.error)
                return false;
            if (k < 0 || k > kMaxOldStateIds || !CountFits(s, k, 4))
                return FailRecord(s);
            for (int32_t i = 0; i < k && !s.error; ++i) {
                uint64_t id = 0;
                ReadObjectId(id, s);
            }
        }
        return !s.error;
    };
    const int32_t n = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (!CountFits(s, n, 4))
        return FailRecord(s);
    if (n <= 1)
        return true;
    if (GetValue<int32_t>(s) == 1 && !readGroup())
        return false;
    for (int32_t i = 1; i < n && !s.error; ++i)
        if (GetValue<int32_t>(s) == 2 && !readGroup())
            return false;
    SkipString(s, kMaxOldStateTail);
    Skip<uint8_t>(s, 2);
    return !s.error;
}

// The table of versions before 41, dropped.
bool ReadOldTable(VzStream& s) {
    const int32_t n = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (!CountFits(s, n, kMinRecordBytes))
        return FailRecord(s);
    for (int32_t i = 0; i < n && !s.error; ++i) {
        uint64_t id = 0;
        ReadObjectId(id, s);
        SkipString(s, VzDbTableRecord::kMaxName);
        SkipString(s, VzDbTableRecord::kMaxDescription);
        const int32_t flags = GetValue<int32_t>(s);
        if (flags & 0x1000) {
            ReadObjectId(id, s);
            Skip<double>(s);
        }
        if (flags & 0x2000) {
            ReadObjectId(id, s);
            Skip<double>(s, 2);
        }
        Skip<int16_t>(s);
        Skip<double>(s);
    }
    uint64_t id = 0;
    ReadObjectId(id, s);
    return !s.error;
}

// The tables, in file order, with the default records of the tables a version lacks.
bool ReadTables(VzDrawing& d, VzStream& s, ReadState& st) {
    const int32_t v = st.v;
    if (!ReadRecords(s, [&d] { return d.Linetypes().NewRecord(); }) || !ReadCurrent(s, d.Linetypes()))
        return false;

    if (!ReadRecords(s, [&d] { return d.Layers().NewRecord(); }) || !ReadCurrent(s, d.Layers()))
        return false;
    // Files before version 106 hold no order values: the layers take 10, 20, 30 ... in file order.
    if (v < 106) {
        int32_t order = 0;
        for (VzDbTableRecord* r = d.Layers().First(); r; r = d.Layers().Next(r))
            r->SetOrder(order += 10);
    }

    if (v < 100 && !ReadOldLayerStates(s))
        return false;
    if (!d.Layers().LoadStates(s))
        return FailRecord(s);

    if (!ReadRecords(s, [&d] { return d.TextStyles().NewRecord(); }) || !ReadCurrent(s, d.TextStyles()))
        return false;
    if (v < 41 && !ReadOldTable(s))
        return false;

    if (v >= 100) {
        if (!ReadRecords(s, [&d] { return d.PointStyles().NewRecord(); }) || !ReadCurrent(s, d.PointStyles()))
            return false;
    } else {
        st.Made(d.PointStyles().AddStandard());
    }

    if (v >= 42) {
        VzDbDimStyleTable& dims = d.DimStyles();
        if (!ReadRecords(s, [&] { return dims.AppendLoaded(new VzDbDimStyle(&d)); }) || !ReadCurrent(s, dims))
            return false;
    } else {
        st.Made(d.DimStyles().AddStandard());
    }

    if (v >= 57) {
        if (!ReadRecords(s, [&d] { return d.MlineStyles().NewRecord(); }) || !ReadCurrent(s, d.MlineStyles()))
            return false;
    } else {
        st.Made(d.MlineStyles().AddStandard());
    }

    VzDbImageTable& images = d.Images();
    if (!ReadRecords(s, [&] { return images.AppendLoaded(new VzDbImage(&d)); }))
        return false;

    VzDbFillingTable& fillings = d.Fillings();
    if (v >= 106 && v != 152) {
        if (!ReadRecords(s, [&] { return fillings.AppendLoaded(new VzDbFilling(&d, 0)); }))
            return false;
        uint64_t id = 0;
        if (!ReadObjectId(id, s))
            return false;
        if (!fillings.SetCurrentById(id) && fillings.First())
            fillings.SetCurrent(fillings.First());
    } else {
        st.Made(fillings.Add(u"N", kVzFillNone));
        st.Made(fillings.Add(u"D", kVzFillDefault));
    }
    return !s.error;
}

// The layouts of versions up to 64, after the block records: the old page records name the blocks that
// are layouts (and the model space); blocks of kind 1 or 2 that no page names are removed.
bool ReadOldLayouts(VzDrawing& d, VzStream& s, int32_t v) {
    VzDbBlockTable& blocks = d.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        if (b->kind == kVzBlockModel || b->kind == kVzBlockLayout)
            b->SetDeleted(true);

    const int32_t n = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (!CountFits(s, n, kMinRecordBytes))
        return FailRecord(s);
    std::vector<std::pair<VzDbBlock*, uint64_t>> pageIds;
    uint32_t pageNumber = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint64_t pageId = 0;
        ReadObjectId(pageId, s);
        SkipString(s, VzDbTableRecord::kMaxName);
        SkipString(s, VzDbTableRecord::kMaxDescription);
        const int32_t flags = GetValue<int32_t>(s);
        if (v >= 45) {
            Skip<int32_t>(s, 5);
            Skip<double>(s, 5);
            if (flags & 0x40000000) {
                const int32_t length = GetValue<int32_t>(s);
                if (s.error)
                    return false;
                if (!CountFits(s, length, 1))
                    return FailRecord(s);
                SkipRecordBytes(s, static_cast<uint64_t>(length));
            }
        }
        uint64_t blockId = 0;
        if (!ReadObjectId(blockId, s))
            return false;
        VzDbBlock* block = blocks.FindBlockById(blockId);
        if (!block)
            return FailRecord(s);
        if (block->kind == kVzBlockDefinition) {
            // A page naming a block definition stands for the model space.
            block = nullptr;
            for (VzDbBlock* b = blocks.FirstBlock(); b && !block; b = blocks.NextBlock(b))
                if (b->kind == kVzBlockModel)
                    block = b;
            if (!block)
                return FailRecord(s);
        }
        block->SetDeleted(false);

        if (v < 54) {
            const uint8_t k = GetValue<uint8_t>(s);
            if (k == 0)
                Skip<double>(s);
            else if (k == 10 || k == 11)
                Skip<double>(s, k == 11 ? 12 : 3);
        }
        double rect[4];
        for (double& value : rect)
            value = StreamReadDouble(s);
        block->viewRect = CGeLine{std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
                                  std::max(rect[1], rect[3])};
        Skip<uint8_t>(s);
        Skip<double>(s, 4);
        if (v < 36) {
            Skip<uint8_t>(s);
            Skip<double>(s, 2);
            Skip<uint8_t>(s);
            Skip<double>(s, 5);
        } else {
            Skip<uint8_t>(s, 2);
            Skip<double>(s, v < 54 ? 9 : 6);
        }
        Skip<uint8_t>(s, 2);
        Skip<int32_t>(s);
        Skip<uint8_t>(s, 4);
        Skip<double>(s);
        Skip<uint8_t>(s);
        const uint8_t m = GetValue<uint8_t>(s);
        Skip<double>(s, m);
        if (s.error)
            return false;
        if (v >= 33 && block->kind == kVzBlockLayout) {
            VzLayoutPage page(true);
            if (!page.Load(s))
                return FailRecord(s);
            if (!block->page)
                block->page = new VzLayoutPage(true);
            block->page->SetName(page.GetName());
            block->page->paper = page.paper;
            block->page->originX = page.originX;
            block->page->originY = page.originY;
            block->page->tabOrder = ++pageNumber;
        }
        pageIds.emplace_back(block, pageId);
    }

    uint64_t activeId = 0;
    if (!ReadObjectId(activeId, s))
        return false;
    for (const auto& [block, id] : pageIds)
        if (id == activeId && (block->kind == kVzBlockModel || block->kind == kVzBlockLayout)) {
            d.activeLayout = block;
            break;
        }

    std::vector<VzDbBlock*> doomed;
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        if (b->IsDeleted() && (b->kind == kVzBlockModel || b->kind == kVzBlockLayout))
            doomed.push_back(b);
    for (VzDbBlock* b : doomed) {
        if (d.activeLayout == b)
            d.activeLayout = nullptr;
        blocks.Remove(b);  // with its entities; the first block and blocks still referred to stay
    }
    return true;
}

// The blocks with their entities and the active layout.
bool ReadBlocks(VzDrawing& d, VzStream& s, int32_t v) {
    GetValue<int32_t>(s);  // live entities in all blocks: a progress range only
    const int32_t count = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (!CountFits(s, count, kMinRecordBytes))
        return FailRecord(s);
    VzDbBlockTable& blocks = d.Blocks();
    for (int32_t i = 0; i < count; ++i) {
        VzDbTableRecord* record = blocks.AppendLoaded(new VzDbBlock(&d, kVzBlockDefinition));
        if (!record || !record->Load(s) || s.error)
            return FailRecord(s);
    }
    // The current block is a block definition chosen after the load, never a block taken in passing.
    blocks.ClearCurrent();

    if (v >= 100) {
        uint64_t id = 0;
        if (!ReadObjectId(id, s))
            return false;
        if (id != 0) {
            float r[4];
            for (float& value : r)
                value = StreamReadFloat(s);
            if (s.error)
                return false;
            VzDbBlock* layout = blocks.FindBlockById(id);
            if (layout && (layout->kind == kVzBlockModel || layout->kind == kVzBlockLayout)) {
                d.activeLayout = layout;
                const CGeLine rect{std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]),
                                   std::max(r[1], r[3])};
                // The block's own record holds the rectangle in full precision; the floats only replace
                // it when they say something else.
                const CGeLine& own = layout->viewRect;
                const bool same = static_cast<float>(own.x1) == static_cast<float>(rect.x1) &&
                                  static_cast<float>(own.y1) == static_cast<float>(rect.y1) &&
                                  static_cast<float>(own.x2) == static_cast<float>(rect.x2) &&
                                  static_cast<float>(own.y2) == static_cast<float>(rect.y2);
                if (!same)
                    layout->viewRect = rect;
            }
        }
    }
    if (v <= kVzDrawingFileLastOld && !ReadOldLayouts(d, s, v))
        return false;
    return !s.error;
}

// The trailer: reserved and old values, and a surface record that is dropped.
bool ReadTrailer(VzStream& s, int32_t v) {
    if (v >= 101)
        Skip<int32_t>(s);
    if (v >= 101 && v < 133) {
        Skip<uint8_t>(s, v >= 103 ? 2 : 1);
        Skip<double>(s, v >= 105 ? 6 : 5);
        const int32_t n = GetValue<int32_t>(s);
        if (s.error)
            return false;
        if (!CountFits(s, n, 4 + 5 * 8))
            return FailRecord(s);
        for (int32_t i = 0; i < n && !s.error; ++i) {
            Skip<int32_t>(s);
            Skip<double>(s, 5);
        }
    }
    if (v < 155) {
        if (v >= 129) {
            Skip<uint8_t>(s);
            const int16_t n = GetValue<int16_t>(s);
            if (s.error)
                return false;
            if (!CountFits(s, n, 8 + 4))
                return FailRecord(s);
            for (int16_t i = 0; i < n && !s.error; ++i) {
                Skip<double>(s);
                Skip<int32_t>(s);
            }
        }
        if (v >= 135) {
            Skip<int16_t>(s);
            Skip<double>(s);
        }
        if (v >= 136) {
            SkipString(s, kMaxOldViewName);
            SkipString(s, kMaxOldViewName);
            const int16_t m = GetValue<int16_t>(s);
            Skip<int16_t>(s, 2);
            if (v >= 147)
                Skip<double>(s);
            if (s.error)
                return false;
            if (!CountFits(s, m, 8 + 2))
                return FailRecord(s);
            const uint64_t itemBytes = 8 + 4 + (v >= 138 ? 1 : 0) + (v >= 140 ? 2 : 0);
            for (int16_t i = 0; i < m && !s.error; ++i) {
                Skip<double>(s);
                const int16_t k = GetValue<int16_t>(s);
                if (s.error)
                    return false;
                if (!CountFits(s, k, itemBytes))
                    return FailRecord(s);
                for (int16_t j = 0; j < k && !s.error; ++j) {
                    Skip<double>(s);
                    Skip<int32_t>(s);
                    if (v >= 138)
                        Skip<uint8_t>(s);
                    if (v >= 140)
                        Skip<uint8_t>(s, 2);
                }
            }
        }
    }
    // A surface record may follow the byte of versions from 155; it is dropped, and being the last thing
    // in the file it is not read at all.
    if (v >= 155)
        Skip<uint8_t>(s);
    return !s.error;
}

}  // namespace

// ---- VzDrawing::Write ------------------------------------------------------------------------------------

bool VzDrawing::Write(VzStream& s, const void* preview, size_t previewSize) const {
    WriteMagic(s);
    if (s.error)
        return false;
    WritePreview(s, preview, previewSize);
    WriteHeader(*this, s);

    if (!WriteTable(s, Linetypes(), true) || !WriteTable(s, Layers(), true) || !Layers().SaveStates(s) ||
        !WriteTable(s, TextStyles(), true) || !WriteTable(s, PointStyles(), true) ||
        !WriteTable(s, DimStyles(), true) || !WriteTable(s, MlineStyles(), true) ||
        !WriteTable(s, Images(), false) || !WriteTable(s, Fillings(), true))
        return false;

    const VzDbBlockTable& blocks = Blocks();
    const uint64_t live = blocks.CountLiveEntities();
    PutValue<int32_t>(s, static_cast<int32_t>(std::min<uint64_t>(live, INT32_MAX)));
    int32_t count = 0;
    for (const VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        if (!b->IsDeleted())
            ++count;
    PutValue<int32_t>(s, count);
    for (const VzDbBlock* b = blocks.FirstBlock(); b && !s.error; b = blocks.NextBlock(b))
        if (!b->IsDeleted() && !b->Save(s))
            return FailRecord(s);

    const VzDbBlock* layout = activeLayout && blocks.IsMember(activeLayout) ? activeLayout : nullptr;
    WriteObjectId(layout ? layout->key : 0, s);
    if (layout) {
        const CGeLine& r = layout->viewRect;
        for (double value : {r.x1, r.y1, r.x2, r.y2})
            PutValue<float>(s, static_cast<float>(value));
    }
    PutValue<int32_t>(s, 0);
    PutValue<uint8_t>(s, 0);
    return !s.error;
}

// ---- VzDrawing::Read -------------------------------------------------------------------------------------

bool VzDrawing::Read(VzStream& s, std::u16string* errorText, bool headerOnly) {
    s.version = 0;
    s.result = 0;
    char magic[8];
    if (!StreamRead(s, magic, sizeof magic))
        return false;
    if (std::memcmp(magic, "VZD", 3) != 0) {
        s.result = kVzReadNotDrawing;
        if (errorText)
            *errorText = EngineLangTable().Lookup(u"FILE_NOT_DRAWING");
        return false;
    }
    int32_t v = 0;
    std::from_chars(magic + 3, magic + 7, v);  // a text that is no number reads as 0
    if (v < kVzDrawingFileOldest || v > kVzDrawingFileVersion) {
        s.result = kVzReadOldVersion;
        if (errorText)
            *errorText = EngineLangTable().Lookup(u"FILE_OLD_VERSION");
        return false;
    }
    if (v > kVzDrawingFileLastOld && v < kVzDrawingFileFirstNew) {
        s.result = kVzReadUnsupported;
        if (errorText)
            *errorText = FormatMessageWithNumber(EngineLangTable().Lookup(u"FILE_UNSUPPORTED_VERSION"), v);
        return false;
    }
    s.version = v;

    // The preview is skipped.
    const int32_t previewLength = GetValue<int32_t>(s);
    if (s.error)
        return false;
    if (previewLength > 0) {
        if (static_cast<uint64_t>(previewLength) > RecordBytesLeft(s))
            return FailRecord(s);
        SkipRecordBytes(s, static_cast<uint64_t>(previewLength));
    }

    if (!ReadHeaderStart(*this, s, v))
        return false;
    if (headerOnly)
        return !s.error;
    ReadHeaderRest(*this, s, v);
    if (s.error)
        return false;

    ReadState state;
    state.v = v;
    if (!ReadTables(*this, s, state) || !ReadBlocks(*this, s, v) || !ReadTrailer(s, v) || s.error)
        return false;

    // Next id: the highest id of the file (no object made above may keep one of them).
    ComputeNextId(0);
    if (highestIdRead > nextId)
        nextId = highestIdRead;
    for (VzDbTableRecord* record : state.made)
        record->SetId(TakeNextId());
    // The links that need the whole drawing (linetype shapes, point styles to their blocks and text
    // styles) are made by PostLoad, which the caller runs next.
    return true;
}
