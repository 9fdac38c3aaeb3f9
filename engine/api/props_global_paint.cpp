// The paint settings among the global properties (131..133, 141..150, 161..169). Each id reads and writes
// the register of its own kind; a write outside the accepted range returns 0 and keeps the value.

#include <cmath>
#include <numbers>

#include "api/global_props.h"
#include "api/vizenta_ids.h"
#include "database/prop_exchange.h"
#include "service/paint_settings.h"

namespace {

using namespace vzapi;

// How a double setting accepts a value. Non-finite values are refused by every rule: a NaN or infinite
// height or angle would reach the text and barcode geometry.
enum class Accept { AboveZero, NotNegative, Closed, Open, Angle };

// Tells which member of VzPaintSettings an id maps to and how a write to it is checked. At most
// one of the three member pointers is set, and that one also decides which exchange register
// carries the value. With all three null the id is no paint setting.
struct PaintField {
    bool VzPaintSettings::*flag = nullptr;
    int32_t VzPaintSettings::*number = nullptr;
    double VzPaintSettings::*real = nullptr;
    Accept accept = Accept::Closed;
    double low = 0.0;
    double high = 0.0;
    // Blocks writes alone; PaintSettingGet does not look at it.
    bool readOnly = false;
};

PaintField Flag(bool VzPaintSettings::*f) { return {f}; }
PaintField Int(int32_t VzPaintSettings::*f, int32_t low, int32_t high) {
    // The bounds are held as doubles so that one struct serves integers and reals. A double
    // represents every int32_t exactly, so the comparison in PaintSettingPut loses nothing.
    return {nullptr, f, nullptr, Accept::Closed, static_cast<double>(low), static_cast<double>(high)};
}
PaintField Real(double VzPaintSettings::*f, Accept accept, double low = 0.0, double high = 0.0) {
    return {nullptr, nullptr, f, accept, low, high};
}

// Slant limit: 70 degrees either way, the limit itself excluded.
constexpr double kMaxOblique = 1.221731;

// The single mapping behind the id test, the read and the write, so a new setting needs just one
// case here. An id without a case yields an empty descriptor, which Known rejects.
PaintField PaintFieldOf(int32_t id) {
    using S = VzPaintSettings;
    switch (id) {
    case VZ_PROP_G_PTBUF_ADDED: {
        // The 0..0 range is not consulted, because PaintSettingPut turns a read-only id away
        // before it looks at the bounds.
        PaintField f = Int(&S::pointsAdded, 0, 0);
        f.readOnly = true;
        return f;
    }
    case VZ_PROP_G_PTBUF_AUTOCLEAR: return Flag(&S::pointBufferAutoClear);
    case VZ_PROP_G_MPGON_AUTOCLEAR: return Flag(&S::multiPolygonAutoClear);
    case VZ_PROP_G_PTEXT_ALIGN: return Int(&S::textAlign, 0, 12);
    case VZ_PROP_G_PTEXT_HEIGHT: return Real(&S::textHeight, Accept::AboveZero);
    case VZ_PROP_G_PTEXT_WSCALE: return Real(&S::textWidthScale, Accept::Closed, 0.1, 10.0);
    case VZ_PROP_G_PTEXT_SPACING: return Real(&S::textSpacing, Accept::Closed, 0.0, 3.0);
    case VZ_PROP_G_PTEXT_ANGLE: return Real(&S::textAngle, Accept::Angle);
    case VZ_PROP_G_PTEXT_OBLIQUE: return Real(&S::textOblique, Accept::Open, -kMaxOblique, kMaxOblique);
    case VZ_PROP_G_PTEXT_UPSIDEDOWN: return Flag(&S::textUpsideDown);
    case VZ_PROP_G_PTEXT_BACKWARD: return Flag(&S::textBackward);
    case VZ_PROP_G_PTEXT_FILLED: return Flag(&S::textFilled);
    case VZ_PROP_G_PTEXT_FILLBORDER: return Flag(&S::textFillBorder);
    case VZ_PROP_G_PBARC_CENTER: return Flag(&S::barcodeCenter);
    case VZ_PROP_G_PBARC_ANGLE: return Real(&S::barcodeAngle, Accept::Angle);
    case VZ_PROP_G_PBARC_TEXTZONE: return Real(&S::barcodeTextZone, Accept::Closed, 0.0, 0.5);
    case VZ_PROP_G_PBARC_QZONE: return Real(&S::barcodeQuietZone, Accept::NotNegative);
    case VZ_PROP_G_PBARC_OPTION: return Flag(&S::barcodeOption);
    case VZ_PROP_G_PBARC_ECLEVEL: return Int(&S::barcodeEcLevel, 0, 3);
    case VZ_PROP_G_PBARC_INVERT: return Flag(&S::barcodeInvert);
    case VZ_PROP_G_PBARC_WIDERATIO: return Real(&S::barcodeWideRatio, Accept::Closed, 2.0, 3.0);
    case VZ_PROP_G_PBARC_OFFSET: return Real(&S::barcodeOffset, Accept::NotNegative);
    default: return {};
    }
}

bool Known(const PaintField& f) { return f.flag || f.number || f.real; }

// The value to store, or false when the rule refuses it.
bool Accepted(const PaintField& f, double& value) {
    // This has to come before the angle rule, since fmod of an infinity gives NaN and the
    // comparisons after it would let that through.
    if (!std::isfinite(value))
        return false;
    switch (f.accept) {
    case Accept::AboveZero: return value > 0.0;
    case Accept::NotNegative: return value >= 0.0;
    case Accept::Closed: return value >= f.low && value <= f.high;
    case Accept::Open: return value > f.low && value < f.high;
    case Accept::Angle: {
        constexpr double kTurn = 2.0 * std::numbers::pi;
        // Brings the angle into the range from 0 up to, but not including, a whole turn. fmod
        // keeps the sign of its first argument: -pi/2 stays negative and becomes 3*pi/2 by the
        // added turn, while 5*pi/2 becomes pi/2 at once.
        value = std::fmod(value, kTurn);
        if (value < 0.0)
            value += kTurn;
        if (value >= kTurn)  // a tiny negative remainder rounds up to a whole turn
            value = 0.0;
        return true;
    }
    }
    return false;
}

}  // namespace

bool IsPaintSettingId(int32_t id) { return Known(PaintFieldOf(id)); }

// Takes the value from the register that matches the member's type; the caller must have filled
// that one beforehand.
bool PaintSettingPut(int32_t id) {
    const PaintField f = PaintFieldOf(id);
    if (!Known(f) || f.readOnly)
        return false;
    const VzPropExchange& x = EnginePropExchange();
    VzPaintSettings& s = EnginePaintSettings();
    if (f.flag) {
        s.*f.flag = x.boolValue;
        return true;
    }
    if (f.number) {
        // Both ends are allowed: the text alignment takes 0 and 12, while 13 returns false and
        // leaves the old alignment in place.
        if (x.intValue < f.low || x.intValue > f.high)
            return false;
        s.*f.number = x.intValue;
        return true;
    }
    // Accepted may rewrite the value, so it works on a copy: the setting receives the normalised
    // angle and the exchange register keeps what the caller put there.
    double value = x.doubleValue;
    if (!Accepted(f, value))
        return false;
    s.*f.real = value;
    return true;
}

// Fills the one register of the setting's type and leaves the others as they were.
bool PaintSettingGet(int32_t id) {
    const PaintField f = PaintFieldOf(id);
    if (!Known(f))
        return false;
    VzPropExchange& x = EnginePropExchange();
    const VzPaintSettings& s = EnginePaintSettings();
    if (f.flag)
        x.boolValue = s.*f.flag;
    else if (f.number)
        x.intValue = s.*f.number;
    else
        x.doubleValue = s.*f.real;
    return true;
}
