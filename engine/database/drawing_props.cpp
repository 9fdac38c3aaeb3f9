// Drawing properties, ids 3001..3289: identity and file, flags, the units and display record, view
// colours, the current colours and records of new entities, blocks, line weights, explode options, curve
// resolutions, view limits, extra data and the host's user values.

#include <array>
#include <cstring>
#include <string>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/drawing_props.h"
#include "database/entity.h"
#include "database/mline_style.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "database/units_record.h"
#include "database/view_limits.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Keeps the three colour bytes and drops the top one, so 0x12345678 becomes 0x345678.
constexpr uint32_t kRgbMask = 0xFFFFFFu;
// White, the answer of PlainRgbRead for colours that have no RGB value of their own.
constexpr uint32_t kDefaultForeground = 0xFFFFFFu;

// "r, g, b" of an RGB value 0x00BBGGRR.
std::u16string RgbText(uint32_t color) {
    // Red sits in the lowest byte, so 0x00FF8040 gives "64, 128, 255".
    std::u16string text = IntToText(static_cast<int32_t>(color & 0xFF));
    text += u", ";
    text += IntToText(static_cast<int32_t>((color >> 8) & 0xFF));
    text += u", ";
    text += IntToText(static_cast<int32_t>((color >> 16) & 0xFF));
    return text;
}

// The view colours 3051..3057 in the units record.
uint32_t* ViewColor(VzUnitsRecord& u, int32_t id) {
    // The result points into the record itself, so GetProp reads and PutProp writes through one
    // mapping. Null tells PutProp that the id is no view colour and that the next group is to be
    // tried.
    switch (id) {
    case 3051:
        return &u.modelBackColor;
    case 3052:
        return &u.paperBackColor;
    case 3053:
        return &u.modelForeColor;
    case 3054:
        return &u.paperForeColor;
    case 3055:
        return &u.modelCursorColor;
    case 3056:
        return &u.paperCursorColor;
    case 3057:
        return &u.paperSheetColor;
    default:
        return nullptr;
    }
}

// Gives the byte behind an explode id for reading and writing alike. Null means the id belongs to
// another group, and both callers use that as their test.
uint8_t* ExplodeOption(VzUnitsRecord& u, int32_t id) {
    switch (id) {
    case 3131:
        return &u.explodeArcs;
    case 3132:
        return &u.explodeBulgePlines;
    case 3133:
        return &u.explodeSimplePlines;
    case 3134:
        return &u.explodeTextToSplines;
    default:
        return nullptr;
    }
}

// The record kind behind the current-record ids, 0 for other ids.
int16_t CurrentRecordKind(int32_t id) {
    // The callers use the result as a condition, so this works only while none of the kinds listed
    // here has the value 0.
    switch (id) {
    case VZ_PROP_DRW_LAYER:
        return kVzRecLayer;
    case VZ_PROP_DRW_LINETYPE:
        return kVzRecLinetype;
    case VZ_PROP_DRW_TEXTSTYLE:
        return kVzRecTextStyle;
    case VZ_PROP_DRW_DIMSTYLE:
        return kVzRecDimStyle;
    case VZ_PROP_DRW_PNTSTYLE:
        return kVzRecPointStyle;
    case VZ_PROP_DRW_MLINESTYLE:
        return kVzRecMlineStyle;
    case VZ_PROP_DRW_LINFILL:
        return kVzRecFilling;
    default:
        return 0;
    }
}

// Fills the handle and the name together, so the host may read either. Without a current record
// the handle is null and the text empty, which also wipes what an earlier call left in them.
void PutCurrentRecordOf(VzPropExchange& x, const VzDbTableRecord* record) {
    x.handle = const_cast<VzDbTableRecord*>(record);
    x.SetText(record ? record->GetName() : std::u16string());
}

// The first record of the table whose flags satisfy the test.
template <class Test>
VzDbTableRecord* FirstRecordWhere(const VzDbSymbolTable& table, Test test) {
    // Table order decides when several records match.
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r))
        if (test(*r))
            return r;
    // The callers put this null into the handle register and still report success, so a host has
    // to test the handle.
    return nullptr;
}

}  // namespace

// The two flags are compared as a pair: an entity that is filled but not closed does not count,
// nor does one with a fill alpha of 255. The walk ends at the first hit, but a drawing without one
// costs a pass over every block and entity. Nothing is cached, so each read of
// VZ_PROP_DRW_HASALPHA pays for it again.
bool HasTranslucentFill(const VzDrawing& d) {
    const VzDbBlockTable& blocks = d.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if ((e->flags & (kEntClosed | kEntFilled)) == (kEntClosed | kEntFilled) && e->fillAlpha < 255)
                return true;
    return false;
}

namespace {

// The colour a palette-index put stands for: 0 ByBlock, 1..255 palette, 256 ByLayer, 259 background.
// Other numbers are no palette index and are refused.
bool ColorFromIndex(int32_t index, uint32_t& out) {
    // 259 is answered here, before IndexToColor is asked; for other numbers the result of that
    // function decides. PutCurrentColor stores nothing when this returns false.
    if (index == 259) {
        out = kColorBackground;
        return true;
    }
    return IndexToColor(out, index);
}

// The RGB read of 3065/3070: the RGB value itself; a palette colour its palette entry; ByLayer, ByBlock,
// the foreground colour 7 and the other special values the engine's default foreground.
uint32_t PlainRgbRead(uint32_t color) {
    // RGB values leave first, so that what follows deals only with palette and special values.
    if (ColorIsRgb(color))
        return color & kRgbMask;
    // The foreground colour has an index within 1..255 and must be excluded by value, or it would
    // read as its palette entry. Index 1 gives palette entry 1, while ByLayer with 256 fails the
    // range test and reads as 0xFFFFFF.
    const int32_t index = ColorGetIndex(color);
    if (index >= 1 && index <= 255 && color != kColorForeground)
        return GetPaletteEntry(index) & kRgbMask;
    return kDefaultForeground;
}

// The five views of a current colour (3061..3065 for the colour, 3066..3070 for the fill colour); `view` is
// 0..4.
bool GetCurrentColor(const VzDrawing& d, uint32_t color, int view) {
    // View 0 fills the text register, views 1 to 4 the bool and the integer. The bool tells
    // whether the colour is of the sort the view asks about; the integer is filled either way, so
    // a host tests the bool before it relies on the integer.
    VzPropExchange& x = EnginePropExchange();
    switch (view) {
    case 0: {  // the colour text; values without a text (the background, ByColor) read as the empty text
        std::u16string text;
        ColorToText(color, text);
        x.SetText(text);
        return true;
    }
    // Both views share this code: the integer is the same for each, worked out by ColorToRgb with
    // the drawing at hand, and only the value compared for the bool differs.
    case 1:  // ByLayer, and the colour as the views show it
    case 2:  // ByBlock
        x.boolValue = color == (view == 1 ? kColorByLayer : kColorByBlock);
        x.intValue = static_cast<int32_t>(ColorToRgb(color, &d));
        return true;
    case 3:  // palette index
        x.boolValue = !ColorIsRgb(color);
        x.intValue = ColorGetIndex(color);
        return true;
    // The integer is a plain RGB value for a palette or special colour too, but the bool is then
    // false.
    case 4:  // RGB
        x.boolValue = ColorIsRgb(color);
        x.intValue = static_cast<int32_t>(PlainRgbRead(color));
        return true;
    default:
        return false;
    }
}

// The colour is written only once the input has been accepted, so a refused put leaves the current
// colour as it was. `view` counts as in GetCurrentColor. `kind` matters to view 0 alone, and
// `textAlways` makes that view parse the text whatever the kind says.
bool PutCurrentColor(uint32_t& color, int view, int32_t kind, bool textAlways) {
    const VzPropExchange& x = EnginePropExchange();
    switch (view) {
    case 0:
        if (kind == kVzPropText || textAlways) {
            // The parse goes into a local, so a text that ColorFromText refuses cannot disturb the
            // colour in use.
            uint32_t parsed = kColorByBlock;
            if (!ColorFromText(parsed, x.text, true))
                return false;
            color = parsed;
            return true;
        }
        // An integer put to view 0 is an RGB value and no palette index: 7 is stored as 0x000007,
        // whereas view 3 looks 7 up as an index.
        if (kind == kVzPropInt) {
            color = static_cast<uint32_t>(x.intValue) & kRgbMask;
            return true;
        }
        return false;
    // Views 1 and 2 read no register: the put itself selects ByLayer or ByBlock, even if the bool
    // register holds false.
    case 1:
        color = kColorByLayer;
        return true;
    case 2:
        color = kColorByBlock;
        return true;
    case 3: {
        uint32_t value = 0;
        if (!ColorFromIndex(x.intValue, value))
            return false;
        color = value;
        return true;
    }
    // The mask drops the top byte: 0xFF0000FF is stored as 0x0000FF, pure red.
    case 4:
        color = static_cast<uint32_t>(x.intValue) & kRgbMask;
        return true;
    default:
        return false;
    }
}

// A change of a 32-bit drawing setting that the host hears of (event 134) and undo records.
void StoreNotified(VzDrawing& d, int32_t id, int32_t& field, int32_t value) {
    // Storing the value already held ends here, so neither the host nor undo hears of a change
    // that is none.
    if (field == value)
        return;
    // The old value has to be saved before the field is overwritten, because the notification
    // carries both. It goes out when the drawing already holds the new value.
    const int32_t old = field;
    field = value;
    NotifyDrwProp(&d, id, old, value);
}

}  // namespace

// Reads one property into the shared exchange registers and returns false for an id it does not
// know. Ids that form runs or share a helper are tried first, the single ones go through the
// switch. Registers that a property does not use keep what an earlier call left in them, so a host
// may read only those its id fills.
bool VzDrawing::GetProp(int32_t id) {
    VzDrawing& d = *this;
    VzPropExchange& x = EnginePropExchange();
    VzUnitsRecord& u = d.units;

    if (id >= VZ_PROP_DRW_COLORBACKM && id <= VZ_PROP_DRW_COLORPAPER) {
        // The pointer is used without a null test, which holds only while ViewColor lists every id
        // of this range. Widening the range means adding a case there.
        const uint32_t color = *ViewColor(u, id);
        x.SetText(RgbText(color));
        x.intValue = static_cast<int32_t>(color);
        return true;
    }
    // Two runs of five ids; the id less the start of its run is the view. For example 3068 lies in
    // the fill run that starts at 3066, so it asks for view 2, ByBlock, of fillColor.
    if (id >= VZ_PROP_DRW_COLOR && id <= VZ_PROP_DRW_FCOLORT) {
        const bool fill = id >= VZ_PROP_DRW_FCOLOR;
        return GetCurrentColor(d, fill ? d.fillColor : d.color, id - (fill ? VZ_PROP_DRW_FCOLOR : VZ_PROP_DRW_COLOR));
    }
    // The table is used without a null test, so each kind that CurrentRecordKind returns needs a
    // table in the drawing.
    if (const int16_t kind = CurrentRecordKind(id)) {
        PutCurrentRecordOf(x, d.TableOfKind(kind)->GetCurrent());
        return true;
    }
    if (uint8_t* option = ExplodeOption(u, id)) {
        x.boolValue = *option != 0;
        return true;
    }
    // The array holds the limits in the order of their ids, so the distance from the first id is
    // the index.
    if (id >= VZ_PROP_DRW_LIMXMIN && id <= VZ_PROP_DRW_LIMYMAX) {
        x.doubleValue = d.limits[static_cast<size_t>(id - VZ_PROP_DRW_LIMXMIN)];
        return true;
    }
    // The count is an exclusive bound, hence < here where the ranges above end with <= at a named
    // last id. This keeps the index below kUserValueCount.
    if (id >= VZ_PROP_DRW_USERINT0 && id < VZ_PROP_DRW_USERINT0 + VzDrawing::kUserValueCount) {
        x.intValue = d.userInts[static_cast<size_t>(id - VZ_PROP_DRW_USERINT0)];
        return true;
    }
    if (id >= VZ_PROP_DRW_USERREAL0 && id < VZ_PROP_DRW_USERREAL0 + VzDrawing::kUserValueCount) {
        x.doubleValue = d.userDoubles[static_cast<size_t>(id - VZ_PROP_DRW_USERREAL0)];
        return true;
    }
    if (id >= VZ_PROP_DRW_USERSTR0 && id < VZ_PROP_DRW_USERSTR0 + VzDrawing::kUserValueCount) {
        x.SetText(d.GetUserText(id - VZ_PROP_DRW_USERSTR0));
        return true;
    }

    switch (id) {
    case VZ_PROP_DRW_UID:
        x.SetText(FormatHandleHex(d.identifier));
        return true;
    case VZ_PROP_DRW_FILENAME:
        x.SetText(d.GetFileName());
        return true;
    case VZ_PROP_DRW_DESCR:
        x.SetText(d.GetDescription());
        return true;
    case VZ_PROP_DRW_LOCKED:
        x.boolValue = d.locked != 0;
        return true;
    case VZ_PROP_DRW_CHANGED:
        x.boolValue = d.changed != 0;
        return true;
    // Only the text can carry an id beyond 32 bits. The integer keeps the low 32, so 0x100000005
    // would read there as 5.
    case VZ_PROP_DRW_HANDSEED:
        x.SetText(FormatHandleHex(d.nextId));
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(d.nextId));
        return true;
    case VZ_PROP_DRW_LAYOUTWINALL:
        x.boolValue = u.layoutWindowForAll != 0;
        return true;
    case VZ_PROP_DRW_HASALPHA:
        x.boolValue = HasTranslucentFill(d);
        return true;
    case VZ_PROP_DRW_BRGRIPS:
        x.intValue = d.blockRefGrips;
        return true;
    case VZ_PROP_DRW_EXTOFFLAY:
        x.boolValue = d.extentsWithOffLayers != 0;
        return true;
    case VZ_PROP_DRW_UNDO:
        x.boolValue = d.undo.IsRecording();
        return true;
    case VZ_PROP_DRW_PICKLOCKED:
        x.boolValue = d.pickOnLocked != 0;
        return true;
    case VZ_PROP_DRW_SOLIDBC:
        x.boolValue = d.solidBarcodes != 0;
        return true;
    case VZ_PROP_DRW_LUNITS:
        x.intValue = u.linearUnits;
        return true;
    case VZ_PROP_DRW_LUPREC:
        x.intValue = u.linearPrecision;
        return true;
    case VZ_PROP_DRW_AUNITS:
        x.intValue = u.angularUnits;
        return true;
    case VZ_PROP_DRW_AUPREC:
        x.intValue = u.angularPrecision;
        return true;
    case VZ_PROP_DRW_ANGBASE:
        x.doubleValue = u.angleBase;
        return true;
    // Both registers are filled, matching PutProp, which takes the direction as an integer or as a
    // bool.
    case VZ_PROP_DRW_ANGDIR:
        x.intValue = u.anglesClockwise != 0 ? 1 : 0;
        x.boolValue = u.anglesClockwise != 0;
        return true;
    case VZ_PROP_DRW_UNITS:
        x.intValue = u.drawingUnits;
        return true;
    case VZ_PROP_DRW_PDMODE:
        x.intValue = u.pointDisplayMode;
        return true;
    case VZ_PROP_DRW_PDSIZE:
        x.doubleValue = u.pointDisplaySize;
        return true;
    // This id and the next reach mlineJustification and mlineScale, whatever their names suggest.
    case VZ_PROP_DRW_UNITSINT:
        x.intValue = u.mlineJustification;
        return true;
    case VZ_PROP_DRW_UNITSREAL:
        x.doubleValue = u.mlineScale;
        return true;
    case VZ_PROP_DRW_LTSCALE:
        x.doubleValue = d.ltScale;
        return true;
    // Without a current block only the handle is set, to null, and the text register stays as it
    // was. Test the handle before reading the name.
    case VZ_PROP_DRW_BLOCK: {
        VzDbTableRecord* block = d.Blocks().GetCurrent();
        x.handle = block;
        if (block)
            x.SetText(block->GetName());
        return true;
    }
    case VZ_PROP_DRW_LAYOUT:
        x.handle = d.activeLayout;
        return true;
    case VZ_PROP_DRW_BARCODE:
        x.intValue = d.barcodeType;
        return true;
    case VZ_PROP_DRW_LWDISPLAY:
        x.intValue = d.lwDisplay;
        return true;
    case VZ_PROP_DRW_LWSCALE:
        x.doubleValue = d.lwScale;
        return true;
    case VZ_PROP_DRW_LWIDTH:
        x.intValue = d.lineWeight;
        return true;
    case VZ_PROP_DRW_LWDEFAULT:
        x.intValue = d.defaultLineWeight;
        return true;
    case VZ_PROP_DRW_BLOCK_MODEL:
        x.handle = d.Blocks().GetModelSpace();
        return true;
    case VZ_PROP_DRW_LAYER0:
        x.handle = d.Layers().FindDefault();
        return true;
    // These linetypes are found by the kind bits of their flags and not by name: 1 for continuous,
    // 2 for ByBlock, 3 for ByLayer. Note that the numbers do not follow the order of the ids.
    case VZ_PROP_DRW_LTYPE_CONTINUOUS:
    case VZ_PROP_DRW_LTYPE_BYLAYER:
    case VZ_PROP_DRW_LTYPE_BYBLOCK: {
        const uint32_t wanted = id == VZ_PROP_DRW_LTYPE_CONTINUOUS ? 1u : id == VZ_PROP_DRW_LTYPE_BYLAYER ? 3u : 2u;
        x.handle = FirstRecordWhere(d.Linetypes(), [wanted](const VzDbTableRecord& r) {
            return (r.flags & kVzRecFlagLinetypeKind) == wanted;
        });
        return true;
    }
    case VZ_PROP_DRW_TSTYLE_STANDARD:
        x.handle = d.TextStyles().FindDefault();
        return true;
    case VZ_PROP_DRW_PSTYLE_FIRST:
        x.handle = d.PointStyles().First();
        return true;
    case VZ_PROP_DRW_DIMSTYLE_STANDARD:
        x.handle = d.DimStyles().FindDefault();
        return true;
    // The default flag identifies the style, so its name plays no part.
    case VZ_PROP_DRW_MLSTYLE_STANDARD:
        x.handle = FirstRecordWhere(d.MlineStyles(), [](const VzDbTableRecord& r) {
            return (r.flags & kVzMlineStyleDefault) != 0;
        });
        return true;
    case VZ_PROP_DRW_RESCIRC:
        x.intValue = u.circleResolution;
        return true;
    case VZ_PROP_DRW_RESSPLINE:
        x.intValue = u.splineResolution;
        return true;
    case VZ_PROP_DRW_RESTEXT:
        x.intValue = u.textCurveResolution;
        return true;
    case VZ_PROP_DRW_LIMPIX:
        x.doubleValue = d.minPixelSize;
        return true;
    case VZ_PROP_DRW_LIMON:
        x.boolValue = d.limitsOn != 0;
        return true;
    case VZ_PROP_DRW_XDATASIZE:
        x.intValue = d.XDataSize();
        return true;
    // Hands out the pointer that XData() gives, with no copy made here; its length in bytes is
    // what VZ_PROP_DRW_XDATASIZE reads.
    case VZ_PROP_DRW_XDATA:
        x.handle = d.XData();
        return true;
    default:
        return false;
    }
}

// Takes the new value from the exchange registers, which the caller must fill beforehand. `kind`
// names the register used, but only ids that accept more than one form look at it; the others read
// their own register regardless. False means an unknown id or a refused value. True does not prove
// a change, since some cases skip a value out of range and still succeed. Ids that only GetProp
// handles, such as VZ_PROP_DRW_HASALPHA or VZ_PROP_DRW_HANDSEED, end in the default case.
bool VzDrawing::PutProp(int32_t id, int32_t kind) {
    VzDrawing& d = *this;
    const VzPropExchange& x = EnginePropExchange();
    VzUnitsRecord& u = d.units;

    if (uint32_t* color = ViewColor(u, id)) {
        if (kind == kVzPropInt) {
            *color = static_cast<uint32_t>(x.intValue);
            return true;
        }
        if (kind != kVzPropText)
            return false;
        // Only a plain RGB text: the view colours have no palette or context values.
        uint32_t parsed = 0;
        // A successful parse is not enough: masking a palette or special value would turn it into
        // an unrelated colour, so anything but RGB is refused.
        if (!ColorFromText(parsed, x.text, false) || !ColorIsRgb(parsed))
            return false;
        *color = parsed & kRgbMask;
        return true;
    }
    // The same split into run and view as in GetProp. The chosen colour is passed by reference, so
    // PutCurrentColor writes straight into the drawing.
    if (id >= VZ_PROP_DRW_COLOR && id <= VZ_PROP_DRW_FCOLORT) {
        const bool fill = id >= VZ_PROP_DRW_FCOLOR;
        const int view = id - (fill ? VZ_PROP_DRW_FCOLOR : VZ_PROP_DRW_COLOR);
        // A put of the fill colour's text reads the text register whatever the kind.
        return PutCurrentColor(fill ? d.fillColor : d.color, view, kind, fill && view == 0);
    }
    if (const int16_t recordKind = CurrentRecordKind(id)) {
        VzDbSymbolTable* table = d.TableOfKind(recordKind);
        if (kind == kVzPropHandle) {
            // Only a record of this drawing's table: the address is compared, nothing of it is read first.
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            return table->IsMember(record) && table->SetCurrent(record);
        }
        if (kind == kVzPropText) {
            // An unknown name is refused and the current record stays, unlike VZ_PROP_DRW_BLOCK
            // below, where it clears the current block.
            VzDbTableRecord* record = table->FindByName(x.text);
            return record && table->SetCurrent(record);
        }
        return false;
    }
    if (uint8_t* option = ExplodeOption(u, id)) {
        *option = x.boolValue ? 1 : 0;
        return true;
    }
    if (id >= VZ_PROP_DRW_LIMXMIN && id <= VZ_PROP_DRW_LIMYMAX)
        return SetViewLimitsCoord(d, id - VZ_PROP_DRW_LIMXMIN, x.doubleValue);
    if (id >= VZ_PROP_DRW_USERINT0 && id < VZ_PROP_DRW_USERINT0 + VzDrawing::kUserValueCount) {
        d.userInts[static_cast<size_t>(id - VZ_PROP_DRW_USERINT0)] = x.intValue;
        return true;
    }
    if (id >= VZ_PROP_DRW_USERREAL0 && id < VZ_PROP_DRW_USERREAL0 + VzDrawing::kUserValueCount) {
        d.userDoubles[static_cast<size_t>(id - VZ_PROP_DRW_USERREAL0)] = x.doubleValue;
        return true;
    }
    if (id >= VZ_PROP_DRW_USERSTR0 && id < VZ_PROP_DRW_USERSTR0 + VzDrawing::kUserValueCount) {
        d.SetUserText(id - VZ_PROP_DRW_USERSTR0, x.text);
        return true;
    }

    switch (id) {
    case VZ_PROP_DRW_UID:
        // An empty text asks for a new identifier; any other is parsed as hexadecimal, the form in
        // which GetProp gives it out.
        if (x.text.empty())
            d.NewGuid();
        else
            d.identifier = ParseHexHandle(std::u16string_view(x.text));
        return true;
    case VZ_PROP_DRW_FILENAME:
        d.SetFileName(std::u16string_view(x.text));
        return true;
    case VZ_PROP_DRW_DESCR:
        d.SetDescription(std::u16string_view(x.text));
        return true;
    case VZ_PROP_DRW_LOCKED:
        d.locked = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_CHANGED:
        d.changed = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_LAYOUTWINALL:
        u.layoutWindowForAll = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_BRGRIPS:
        // A value outside 0..2 is reported as a failure here, whereas VZ_PROP_DRW_LWDISPLAY skips
        // it and returns true.
        if (x.intValue < 0 || x.intValue > 2)
            return false;
        d.blockRefGrips = x.intValue;
        return true;
    case VZ_PROP_DRW_EXTOFFLAY:
        d.extentsWithOffLayers = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_UNDO:
        return d.undo.SetRecording(x.boolValue);
    case VZ_PROP_DRW_PICKLOCKED:
        d.pickOnLocked = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_SOLIDBC:
        d.SetSolidBarcodes(x.boolValue);
        return true;
    case VZ_PROP_DRW_LUNITS:
        // Where a setter's result is returned, as here, the setter decides whether the put
        // succeeds, and its refusal reaches the host.
        return SetLinearUnits(u, x.intValue);
    case VZ_PROP_DRW_LUPREC:
        return SetLinearPrecision(u, x.intValue);
    case VZ_PROP_DRW_AUNITS:
        return SetAngularUnits(u, x.intValue);
    case VZ_PROP_DRW_AUPREC:
        return SetAngularPrecision(u, x.intValue);
    case VZ_PROP_DRW_ANGBASE:
        SetAngleBase(u, x.doubleValue);
        return true;
    case VZ_PROP_DRW_ANGDIR:
        // Either register can carry the direction, so the kind has to choose. Any nonzero integer,
        // or true, means clockwise and is stored as 1; other kinds are refused.
        if (kind == kVzPropInt) {
            u.anglesClockwise = x.intValue != 0 ? 1 : 0;
            return true;
        }
        if (kind == kVzPropBool) {
            u.anglesClockwise = x.boolValue ? 1 : 0;
            return true;
        }
        return false;
    case VZ_PROP_DRW_UNITS:
        return SetDrawingUnits(u, x.intValue);
    case VZ_PROP_DRW_PDMODE:
        u.pointDisplayMode = x.intValue;
        return true;
    case VZ_PROP_DRW_PDSIZE:
        u.pointDisplaySize = x.doubleValue;
        return true;
    case VZ_PROP_DRW_UNITSINT:
        return SetMlineJustification(u, x.intValue);
    case VZ_PROP_DRW_UNITSREAL:
        return SetMlineScale(u, x.doubleValue);
    case VZ_PROP_DRW_LTSCALE:
        // Values outside 0.001..1000 are ignored.
        if (x.doubleValue >= 0.001 && x.doubleValue <= 1000.0)
            d.ltScale = x.doubleValue;
        // True for an ignored value as well: after a put of 5000 the scale is unchanged, and only
        // reading it back shows that. A NaN fails both comparisons and is ignored too.
        return true;
    case VZ_PROP_DRW_BLOCK:
        if (kind == kVzPropHandle) {
            // A live block of any drawing: one of another drawing clears the current block.
            if (!LiveObjects().IsLive(x.handle, VzLiveKind::Block))
                return false;
            return d.Blocks().SetCurrentBlock(static_cast<VzDbBlock*>(x.handle));
        }
        if (kind == kVzPropText) {
            VzDbBlock* block = d.Blocks().FindBlock(x.text);
            // False does not mean that nothing happened here: an unknown name leaves the drawing
            // without a current block.
            if (!block) {
                d.Blocks().ClearCurrent();
                return false;
            }
            return d.Blocks().SetCurrentBlock(block);
        }
        return false;
    case VZ_PROP_DRW_LAYOUT: {
        // A null handle is a valid request and means that no layout is active.
        if (!x.handle) {
            d.activeLayout = nullptr;
            return true;
        }
        auto* block = static_cast<VzDbBlock*>(x.handle);
        // Membership is tested first, so the kind is read only from a block of this drawing. A
        // block definition is refused even when it is a member, as only the model space or a
        // layout can be active.
        if (!d.Blocks().IsMember(block) || (block->kind != kVzBlockModel && block->kind != kVzBlockLayout))
            return false;
        d.activeLayout = block;
        return true;
    }
    case VZ_PROP_DRW_BARCODE:
        return d.SetBarcodeType(x.intValue);
    case VZ_PROP_DRW_LWDISPLAY:
        // Values outside 0..2 are ignored.
        if (x.intValue >= 0 && x.intValue <= 2)
            StoreNotified(d, id, d.lwDisplay, x.intValue);
        // True for an ignored value too, such as 3. An accepted value equal to the present one
        // sends no event, as StoreNotified returns early.
        return true;
    case VZ_PROP_DRW_LWSCALE:
        d.SetLwScale(x.doubleValue);
        return true;
    case VZ_PROP_DRW_LWIDTH:
        d.SetLineWeight(x.intValue);
        return true;
    case VZ_PROP_DRW_LWDEFAULT:
        // Values outside 0..32500 are ignored.
        if (x.intValue >= 0 && x.intValue <= 32500)
            StoreNotified(d, id, d.defaultLineWeight, x.intValue);
        // Both ends are allowed: 32500 is stored, while 32501 is skipped and still returns true.
        return true;
    case VZ_PROP_DRW_RESCIRC:
        return SetCircleResolution(u, x.intValue);
    case VZ_PROP_DRW_RESSPLINE:
        return SetSplineResolution(u, x.intValue);
    case VZ_PROP_DRW_RESTEXT:
        return SetTextCurveResolution(u, x.intValue);
    // The pixel size belongs to the drawing and not to the units record, so this setter gets `d`
    // where the resolutions above pass `u`.
    case VZ_PROP_DRW_LIMPIX:
        return SetMinPixelSize(d, x.doubleValue);
    case VZ_PROP_DRW_LIMON:
        d.limitsOn = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_DRW_XDATASIZE:
        // The size set here is the number of bytes the next case copies, so a host puts the size
        // first and the data after it.
        return d.SetXDataSize(x.intValue);
    // The host's memory must hold at least XDataSize() bytes, as its real length cannot be checked
    // here. The put returns true even when nothing was copied.
    case VZ_PROP_DRW_XDATA:
        // Copies the block's size in bytes from the host's address; nothing without a block or an address.
        if (d.XDataSize() > 0 && d.XData() && x.handle)
            std::memcpy(d.XData(), x.handle, static_cast<size_t>(d.XDataSize()));
        return true;
    default:
        return false;
    }
}
