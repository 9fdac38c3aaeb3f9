// The property side of the placed image: its rows, values through the property exchange and their texts in
// the property window.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/qy_dib.h"
#include "database/value_text.h"
#include "entities/raster/image_ref.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// Typed angles are read from at most this many characters (as the other entities' angle texts).
constexpr size_t kMaxAngleText = 62;
// Decimals of the scale texts.
constexpr int kScaleDecimals = 7;

// Looked up at each call, so the text follows whatever the language table currently holds.
std::u16string Unknown() { return std::u16string(EngineLangTable().Lookup(u"PROP_UNKNOWN")); }

// "r, g, b" with each part a decimal of at most 255; false for anything else.
bool ParseColorParts(std::u16string_view text, int32_t& color) {
    std::string ascii;
    // The number parser below works on plain char, so the text is narrowed first. Refusing
    // everything above 0x7F keeps a wide character from being cut down to a digit or comma it
    // never was.
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    int32_t parts[3] = {0, 0, 0};
    const char* p = ascii.data();
    const char* end = p + ascii.size();
    for (int i = 0; i < 3; ++i) {
        // Commas are skipped only before the second and third parts, so a leading comma fails
        // while blanks alone also separate: "12 34 56" reads like "12, 34, 56".
        while (p < end && (*p == ' ' || *p == '\t' || (i > 0 && *p == ',')))
            ++p;
        int64_t v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        // An empty part, a missing number and one too long for 64 bits all come back as an error
        // code; a minus sign parses and is caught by the range test.
        if (ec != std::errc{} || v < 0 || v > 255)
            return false;
        parts[i] = static_cast<int32_t>(v);
        p = next;
    }
    // Red sits in the lowest byte, the layout ReadPixel also uses: "12, 34, 56" gives 12 + 8704 +
    // 3670016 = 3678732. The caller's colour is written only here, so a refused text leaves it as
    // it was.
    color = parts[0] + 256 * parts[1] + 65536 * parts[2];
    return true;
}

// The reverse of ParseColorParts: 0x0000FF becomes "255, 0, 0". The top byte is ignored, and going
// through an unsigned value keeps the shifts free of the sign.
std::u16string ColorPartsText(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return IntToText(static_cast<int32_t>(c & 0xFF)) + u", " + IntToText(static_cast<int32_t>((c >> 8) & 0xFF)) +
           u", " + IntToText(static_cast<int32_t>((c >> 16) & 0xFF));
}

// An integer text held within the 32-bit range.
int32_t IntText(std::u16string_view text) {
    // Clamping before the cast keeps a large entry from wrapping: "3000000000" becomes 2147483647,
    // not a negative number, and it is then up to the setter to take or refuse it.
    return static_cast<int32_t>(std::clamp<int64_t>(TextToInt64(text), INT32_MIN, INT32_MAX));
}

void ToggleRow(VzPropItem& row, int32_t id, std::u16string_view key) {
    SetRow(row, id, VZ_EDIT_TOGGLE, key);
    SetYesNoChoices(row);
}

}  // namespace

// Rows are found by position, and from 5 on the position means something else in each mode: 5 to 9
// for an unscaled placement, 5 to 19 for a scaled one. Row 8 is the unscaled scale in one and a
// heading in the other, so keep hold of the property id, not the index, when the mode may change.
// An index outside the mode's range gives false.
bool VzDbImageRef::GetPropRow(int index, VzPropItem& row) const {
    switch (index) {
    case 0: SetHeadingRow(row, u"PROP_IMAGE"); return true;
    case 1: SetRow(row, VZ_PROP_IMGREF_NAME, VZ_EDIT_VALUE, u"PROP_IMAGE_NAME", VZ_ROW_READONLY); return true;
    case 2: SetRow(row, VZ_PROP_IMGREF_PATH, VZ_EDIT_VALUE, u"PROP_IMAGE_PATH", VZ_ROW_READONLY); return true;
    case 3: SetRow(row, VZ_PROP_IMGREF_SIZEROW, VZ_EDIT_VALUE, u"PROP_IMAGE_SIZE", VZ_ROW_READONLY); return true;
    case 4: ToggleRow(row, VZ_PROP_IMGREF_BORDER, u"PROP_IMAGE_BORDER"); return true;
    default: break;
    }
    if (unscaled_) {
        switch (index) {
        case 5: SetHeadingRow(row, u"PROP_GEOM"); return true;
        case 6: SetRow(row, VZ_PROP_IMGREF_XCEN, VZ_EDIT_VALUE, u"PROP_XCEN"); return true;
        case 7: SetRow(row, VZ_PROP_IMGREF_YCEN, VZ_EDIT_VALUE, u"PROP_YCEN"); return true;
        case 8: SetRow(row, VZ_PROP_IMGREF_UNSSCALE, VZ_EDIT_VALUE, u"PROP_IMAGE_UNSSCALE"); return true;
        case 9:
            SetRow(row, VZ_PROP_IMGREF_UNSALIGN, VZ_EDIT_LIST, u"PROP_IMAGE_UNSALIGN");
            // The codes are those GetUnscaledRect switches on; 0 leaves the point at the middle of
            // the picture.
            for (int code = 0; code <= 4; ++code)
                row.AddChoice(code);
            return true;
        default: return false;
        }
    }
    switch (index) {
    case 5:
        SetRow(row, VZ_PROP_IMGREF_TRANSP, VZ_EDIT_LIST, u"PROP_IMAGE_TRANSP");
        for (int mode = 0; mode <= 2; ++mode)
            row.AddChoice(mode);
        return true;
    case 6:
        // The colour can be edited only in transparency mode 1 and the alpha only in mode 2. The
        // rows stay in place read-only in the other modes, so later indexes do not shift.
        SetRow(row, VZ_PROP_IMGREF_TRCOLOR, VZ_EDIT_VALUE, u"PROP_IMAGE_TRCOLOR", transparent_ == 1 ? 0u : uint32_t{VZ_ROW_READONLY});
        return true;
    case 7:
        SetRow(row, VZ_PROP_IMGREF_TRALPHA, VZ_EDIT_VALUE, u"PROP_IMAGE_TRALPHA", transparent_ == 2 ? 0u : uint32_t{VZ_ROW_READONLY});
        return true;
    case 8: SetHeadingRow(row, u"PROP_GEOM"); return true;
    case 9: SetRow(row, VZ_PROP_IMGREF_XCEN, VZ_EDIT_VALUE, u"PROP_XCEN"); return true;
    case 10: SetRow(row, VZ_PROP_IMGREF_YCEN, VZ_EDIT_VALUE, u"PROP_YCEN"); return true;
    case 11: SetRow(row, VZ_PROP_IMGREF_WIDTH, VZ_EDIT_VALUE, u"PROP_WIDTH"); return true;
    case 12: SetRow(row, VZ_PROP_IMGREF_HEIGHT, VZ_EDIT_VALUE, u"PROP_HEIGHT"); return true;
    case 13: ToggleRow(row, VZ_PROP_IMGREF_SQPIX, u"PROP_IMAGE_SQPIX"); return true;
    case 14:
        // With square pixels one scale serves both directions: the X row takes the common label
        // and the Y row below turns read-only.
        SetRow(row, VZ_PROP_IMGREF_SCALEX, VZ_EDIT_VALUE, squarePixels_ ? u"PROP_IMAGE_SCALE" : u"PROP_IMAGE_SCALEX");
        return true;
    case 15:
        SetRow(row, VZ_PROP_IMGREF_SCALEY, VZ_EDIT_VALUE, u"PROP_IMAGE_SCALEY", squarePixels_ ? uint32_t{VZ_ROW_READONLY} : 0u);
        return true;
    case 16: SetRow(row, VZ_PROP_IMGREF_ANGLE, VZ_EDIT_VALUE, u"PROP_ROTATION"); return true;
    case 17: ToggleRow(row, VZ_PROP_IMGREF_GREY, u"PROP_IMAGE_GREY"); return true;
    case 18: ToggleRow(row, VZ_PROP_IMGREF_FLIPHOR, u"PROP_IMAGE_FLIPHOR"); return true;
    case 19: ToggleRow(row, VZ_PROP_IMGREF_FLIPVER, u"PROP_IMAGE_FLIPVER"); return true;
    default: return false;
    }
}

// The answer goes into the shared exchange object, and only the field matching the property's type
// is written. Read that field at once, before another property call overwrites it, and only after
// true.
bool VzDbImageRef::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_IMGREF_NAME:
        x.handle = image_;
        x.SetText(image_ ? image_->GetName() : std::u16string());
        return true;
    case VZ_PROP_IMGREF_XCEN: x.doubleValue = geom_.cx; return true;
    case VZ_PROP_IMGREF_YCEN: x.doubleValue = geom_.cy; return true;
    case VZ_PROP_IMGREF_WIDTH: x.doubleValue = geom_.width; return true;
    case VZ_PROP_IMGREF_HEIGHT: x.doubleValue = geom_.height; return true;
    case VZ_PROP_IMGREF_WPIX: x.intValue = PixelColumns(); return true;
    case VZ_PROP_IMGREF_HPIX: x.intValue = PixelRows(); return true;
    case VZ_PROP_IMGREF_SCALE:
    case VZ_PROP_IMGREF_SCALEX: x.doubleValue = ScaleX(); return true;
    case VZ_PROP_IMGREF_SCALEY: x.doubleValue = ScaleY(); return true;
    case VZ_PROP_IMGREF_SQPIX: x.SetBool(squarePixels_ != 0); return true;
    case VZ_PROP_IMGREF_ANGLE: x.doubleValue = geom_.angle; return true;
    case VZ_PROP_IMGREF_BORDER: x.SetBool(border_ != 0); return true;
    case VZ_PROP_IMGREF_TRANSP: x.intValue = transparent_; return true;
    case VZ_PROP_IMGREF_TRCOLOR: x.intValue = transparentColor_; return true;
    case VZ_PROP_IMGREF_TRALPHA: x.intValue = alpha_; return true;
    case VZ_PROP_IMGREF_GREY: x.SetBool(grey_ != 0); return true;
    case VZ_PROP_IMGREF_FLIPHOR: x.SetBool(flipHorizontal_ != 0); return true;
    case VZ_PROP_IMGREF_FLIPVER: x.SetBool(geom_.flipVertical != 0); return true;
    // These give the result of the last QueryPixel and read no pixel themselves; a failed query
    // leaves zeros here.
    case VZ_PROP_IMGREF_PIXX: x.doubleValue = lastPixelX_; return true;
    case VZ_PROP_IMGREF_PIXY: x.doubleValue = lastPixelY_; return true;
    // Grey and colour results are stored apart, and the current mode picks between them. Set
    // VZ_PROP_IMGREF_PIXGREY before QueryPixel: switching it afterwards shows what the last query
    // in the other mode left.
    case VZ_PROP_IMGREF_PIXVAL: x.intValue = greyQuery_ ? lastPixelGrey_ : lastPixelColor_; return true;
    case VZ_PROP_IMGREF_PIXGREY: x.SetBool(greyQuery_ != 0); return true;
    case VZ_PROP_IMGREF_UNSCALED: x.SetBool(unscaled_ != 0); return true;
    case VZ_PROP_IMGREF_UNSSCALE: x.doubleValue = unscaledScale_; return true;
    case VZ_PROP_IMGREF_UNSALIGN: x.intValue = unscaledAlign_; return true;
    default: return false;
    }
}

// The kind says which exchange field the caller filled, and the value is read through it before
// the setter applies its own rules.
bool VzDbImageRef::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // The record may come as a handle or as a name; with another kind, or a record this drawing
    // does not hold, the result is false and the current image stays.
    case VZ_PROP_IMGREF_NAME: {
        VzDrawing* d = GetDrawing();
        if (!d)
            return false;
        VzDbImage* record = nullptr;
        if (kind == kVzPropHandle) {
            auto* candidate = static_cast<VzDbImage*>(x.handle);
            // Compared by address: a stale or foreign pointer is refused without being read.
            record = d->Images().IsMember(candidate) ? candidate : nullptr;
        } else if (kind == kVzPropText) {
            record = d->Images().FindImage(x.text);
        }
        return record && SetImage(record);
    }
    case VZ_PROP_IMGREF_XCEN: SetCenterX(x.NumberOf(kind)); return true;
    case VZ_PROP_IMGREF_YCEN: SetCenterY(x.NumberOf(kind)); return true;
    case VZ_PROP_IMGREF_WIDTH: return SetWidth(x.NumberOf(kind));
    case VZ_PROP_IMGREF_HEIGHT: return SetHeight(x.NumberOf(kind));
    case VZ_PROP_IMGREF_SCALE: return SetScale(x.NumberOf(kind));
    case VZ_PROP_IMGREF_SCALEX: return SetScaleX(x.NumberOf(kind));
    case VZ_PROP_IMGREF_SCALEY: return SetScaleY(x.NumberOf(kind));
    case VZ_PROP_IMGREF_SQPIX: return SetSquarePixels(x.FlagOf(kind));
    case VZ_PROP_IMGREF_ANGLE: SetAngle(x.NumberOf(kind)); return true;
    case VZ_PROP_IMGREF_BORDER: return SetBorder(x.FlagOf(kind));
    case VZ_PROP_IMGREF_TRANSP: return SetTransparent(x.IntOf(kind));
    case VZ_PROP_IMGREF_TRCOLOR: return SetTransparentColor(x.IntOf(kind));
    case VZ_PROP_IMGREF_TRALPHA: return SetAlpha(x.IntOf(kind));
    case VZ_PROP_IMGREF_GREY: return SetGrey(x.FlagOf(kind));
    case VZ_PROP_IMGREF_FLIPHOR: return SetFlipHorizontal(x.FlagOf(kind));
    case VZ_PROP_IMGREF_FLIPVER: return SetFlipVertical(x.FlagOf(kind));
    // Stored directly as 0 or 1 without a setter: it changes only how QueryPixel answers, not how
    // the placement looks.
    case VZ_PROP_IMGREF_PIXGREY: greyQuery_ = x.FlagOf(kind) ? 1 : 0; return true;
    case VZ_PROP_IMGREF_UNSCALED: return SetUnscaled(x.FlagOf(kind));
    case VZ_PROP_IMGREF_UNSSCALE: return SetUnscaledScale(x.NumberOf(kind));
    case VZ_PROP_IMGREF_UNSALIGN: return SetUnscaledAlign(x.IntOf(kind));
    default: return false;  // pixel sizes and the last pixel are read only
    }
}

// Builds the texts for the rows of GetPropRow. Switches come out as "1" or "0" and the list rows
// as their bare code, forms that SetPropText reads back.
bool VzDbImageRef::GetPropText(int32_t id, std::u16string& out) const {
    // Answered ahead of the split at 5100, so the base class never sees this id.
    if (id == VZ_PROP_IMGREF_SIZEROW) {
        const CQyDib* p = DrawPicture();
        if (!p && placeId_ == 0) {
            out = Unknown();
            return true;
        }
        // A placeholder reports depth 0, for example "640 x 480 x 0", where a placed 24-bit
        // picture of that size gives "640 x 480 x 24".
        const int32_t bits = placeId_ != 0 || !p ? 0 : static_cast<int32_t>(p->BitCount());
        out = IntToText(PixelColumns()) + u" x " + IntToText(PixelRows()) + u" x " + IntToText(bits);
        return true;
    }
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* d = GetDrawing();
    switch (id) {
    case VZ_PROP_IMGREF_NAME: out = image_ ? image_->GetName() : u"None"; return true;
    case VZ_PROP_IMGREF_PATH: out = image_ ? image_->GetFileName() : u"-"; return true;
    case VZ_PROP_IMGREF_XCEN: out = FormatLengthText(d, geom_.cx); return true;
    case VZ_PROP_IMGREF_YCEN: out = FormatLengthText(d, geom_.cy); return true;
    case VZ_PROP_IMGREF_WIDTH:
    case VZ_PROP_IMGREF_HEIGHT: {
        double v = id == VZ_PROP_IMGREF_WIDTH ? geom_.width : geom_.height;
        if (unscaled_) {
            // The size it shows in the current view.
            const CQyDib* p = DrawPicture();
            const double pixels = !p ? 0.0 : id == VZ_PROP_IMGREF_WIDTH ? p->Width() : static_cast<double>(p->Rows());
            // Matches the full size of GetUnscaledRect when there is a picture: 200 pixels at
            // scale 1.5 and 0.1 units per pixel show as 30. The text goes out of date with the
            // next zoom. Without a picture it is zero, although the rectangle still has its small
            // default size.
            v = pixels * unscaledScale_ * ImageRefState().unitsPerPixel;
        }
        out = FormatLengthText(d, v);
        return true;
    }
    case VZ_PROP_IMGREF_SCALEX:
    case VZ_PROP_IMGREF_SCALEY:
        // The picture test comes before the unscaled one, so a placement with nothing to show
        // reads as unknown in both modes. SetPropText likewise refuses a scale while there is no
        // picture.
        if (!DrawPicture())
            out = Unknown();
        else if (unscaled_)
            out = u"0.0";
        else
            out = FormatDecimal(id == VZ_PROP_IMGREF_SCALEX ? ScaleX() : ScaleY(), kScaleDecimals, false);
        return true;
    case VZ_PROP_IMGREF_SQPIX: out = squarePixels_ ? u"1" : u"0"; return true;
    case VZ_PROP_IMGREF_BORDER: out = border_ ? u"1" : u"0"; return true;
    case VZ_PROP_IMGREF_GREY: out = grey_ ? u"1" : u"0"; return true;
    case VZ_PROP_IMGREF_FLIPHOR: out = flipHorizontal_ ? u"1" : u"0"; return true;
    case VZ_PROP_IMGREF_FLIPVER: out = geom_.flipVertical ? u"1" : u"0"; return true;
    case VZ_PROP_IMGREF_ANGLE: out = FormatAngleText(d, geom_.angle); return true;
    case VZ_PROP_IMGREF_TRANSP: out = IntToText(transparent_); return true;
    case VZ_PROP_IMGREF_TRCOLOR: out = ColorPartsText(transparentColor_); return true;
    case VZ_PROP_IMGREF_TRALPHA: out = IntToText(alpha_); return true;
    case VZ_PROP_IMGREF_UNSALIGN: out = IntToText(unscaledAlign_); return true;
    case VZ_PROP_IMGREF_UNSSCALE: out = FormatDecimal(unscaledScale_, kScaleDecimals, false); return true;
    default: return false;
    }
}

// The typed side of GetPropText. Name and path have no case here, so text for them is refused; the
// name can still be changed through PutProp.
bool VzDbImageRef::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    // Any number other than zero switches an option on, so "1" and "-2" act alike.
    const auto flag = [&] { return TextToDouble(text) != 0.0; };
    switch (id) {
    case VZ_PROP_IMGREF_XCEN: return SetCenterX(TextToDouble(text));
    case VZ_PROP_IMGREF_YCEN: return SetCenterY(TextToDouble(text));
    case VZ_PROP_IMGREF_WIDTH: return SetWidth(TextToDouble(text));
    case VZ_PROP_IMGREF_HEIGHT: return SetHeight(TextToDouble(text));
    case VZ_PROP_IMGREF_SCALEX: return DrawPicture() && SetScaleX(TextToDouble(text));
    case VZ_PROP_IMGREF_SCALEY: return DrawPicture() && SetScaleY(TextToDouble(text));
    case VZ_PROP_IMGREF_SQPIX: return SetSquarePixels(flag());
    case VZ_PROP_IMGREF_BORDER: return SetBorder(flag());
    case VZ_PROP_IMGREF_GREY: return SetGrey(flag());
    case VZ_PROP_IMGREF_FLIPHOR: return SetFlipHorizontal(flag());
    case VZ_PROP_IMGREF_FLIPVER: return SetFlipVertical(flag());
    // The view is cut, not the caller's text; starting at 0 keeps substr from throwing, even on an
    // empty text.
    case VZ_PROP_IMGREF_ANGLE: return SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText)));
    case VZ_PROP_IMGREF_TRANSP: return SetTransparent(IntText(text));
    case VZ_PROP_IMGREF_TRCOLOR: {
        int32_t color = 0;
        // A text that does not parse stops before the setter, so the zero above is never stored as
        // black.
        return ParseColorParts(text, color) && SetTransparentColor(color);
    }
    case VZ_PROP_IMGREF_TRALPHA: return SetAlpha(IntText(text));
    case VZ_PROP_IMGREF_UNSALIGN: return SetUnscaledAlign(IntText(text));
    case VZ_PROP_IMGREF_UNSSCALE: return SetUnscaledScale(TextToDouble(text));
    default: return false;
    }
}
