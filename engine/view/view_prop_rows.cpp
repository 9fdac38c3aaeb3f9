// The property panel's rows of a view: the drawing, block and view groups, the rows of the selected
// entities, and their values as texts.

#include "view/view_prop_rows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_props.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/line_weight_text.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "database/undo.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "view/view_window.h"

namespace {

// View and block ids of the rows.
enum : int32_t {
    // For key 0, GetText and SetText offer an id to the drawing, block and view handlers in turn,
    // and the first that knows it wins. An id must therefore be unique across the three groups, or
    // the later group's row would be shadowed.
    kIdBlockName = 323,
    kIdViewXMin = 312,
    kIdViewYMin = 313,
    kIdViewXMax = 314,
    kIdViewYMax = 315,
    kIdViewXCen = 316,
    kIdViewYCen = 317,
    kIdViewWidth = 318,
    kIdViewHeight = 319,
    kIdViewPixelSize = 304,
    kIdViewRulers = 320,
    kIdBlockXBase = 4801,
    kIdBlockYBase = 4802,
    kIdBlockEntities = 4821,
    kIdBlockXMin = 4831,
    kIdBlockYMin = 4832,
    kIdBlockXMax = 4833,
    kIdBlockYMax = 4834,
};

// Edits outside these inclusive ranges are dropped without a message and the old value stays.
constexpr double kMaxLtScale = 1000.0, kMinLtScale = 0.001;
constexpr double kMaxDefaultWeightMm = 32.75;
constexpr int32_t kMaxBlockUnits = 20;

// The record table behind a current-record row, 0 for other ids.
int16_t RecordKindOf(int32_t id) {
    // The 0 for other ids doubles as "not a record row" in the callers, which test the result
    // directly in an if.
    switch (id) {
    case VZ_PROP_DRW_LAYER: return kVzRecLayer;
    case VZ_PROP_DRW_LINETYPE: return kVzRecLinetype;
    case VZ_PROP_DRW_TEXTSTYLE: return kVzRecTextStyle;
    case VZ_PROP_DRW_DIMSTYLE: return kVzRecDimStyle;
    case VZ_PROP_DRW_PNTSTYLE: return kVzRecPointStyle;
    case VZ_PROP_DRW_LINFILL: return kVzRecFilling;
    default: return 0;
    }
}

std::u16string Decimal(int64_t v) { return FormatNumber(static_cast<double>(v), 0, false, false); }

// A value with its extent after it: "max  (+size)".
std::u16string WithExtent(const VzDrawing* d, double max, double size) {
    // An edge at 60 whose opposite edge is at 10 shows 60 followed by (+50), each written in the
    // drawing's length format.
    return FormatLengthText(d, max) + u"  (+" + FormatLengthText(d, size) + u")";
}

// The drawing rows after the heading, in order (the fill-style row only while fill styles are shown).
struct DrawingRowSpec {
    int32_t id;
    int32_t editKind;
    const char16_t* key;
};
// The fill-style row has to stay last: DrawingRow hides it by shortening the count by one, so an
// entry added after it would be hidden in its place. A new row also has to be reflected in
// kDrawingRows, which RowCount and Row use to place the groups that follow.
constexpr DrawingRowSpec kDrawingRowTable[] = {
    {VZ_PROP_DRW_FILENAME, VZ_EDIT_VALUE, u"PROP_FILENAME"},
    {VZ_PROP_DRW_COLOR, VZ_EDIT_LIST, u"PROP_COLOR"},
    {VZ_PROP_DRW_FCOLOR, VZ_EDIT_LIST, u"PROP_FCOLOR"},
    {VZ_PROP_DRW_LAYER, VZ_EDIT_LIST, u"PROP_LAYER"},
    {VZ_PROP_DRW_LINETYPE, VZ_EDIT_LIST, u"PROP_LINETYPE"},
    {VZ_PROP_DRW_LTSCALE, VZ_EDIT_VALUE, u"PROP_LTSCALE"},
    {VZ_PROP_DRW_LWIDTH, VZ_EDIT_VALUE, u"PROP_LWIDTH"},
    {VZ_PROP_DRW_LWDISPLAY, VZ_EDIT_LIST, u"PROP_LWDISPLAY"},
    {VZ_PROP_DRW_LWSCALE, VZ_EDIT_VALUE, u"PROP_LWSCALE"},
    {VZ_PROP_DRW_LWDEFAULT, VZ_EDIT_VALUE, u"PROP_LWDEFAULT"},
    {VZ_PROP_DRW_TEXTSTYLE, VZ_EDIT_LIST, u"PROP_TEXTSTYLE"},
    {VZ_PROP_DRW_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE"},
    {VZ_PROP_DRW_PNTSTYLE, VZ_EDIT_LIST, u"PROP_PNTSTYLE"},
    {VZ_PROP_DRW_LINFILL, VZ_EDIT_LIST, u"PROP_LINFILL"},
};

// The heading must be entry 0, because GroupRow turns that index into the group's title. Rows
// marked read-only still have a case in SetViewText that accepts the edit and does nothing.
constexpr VzPropRowSpec kViewRowTable[] = {
    {0, VZ_EDIT_HEADING, u"PROP_VIEW", 0},
    {kIdViewXMin, VZ_EDIT_VALUE, u"PROP_WND_XMIN", VZ_ROW_READONLY},
    {kIdViewYMin, VZ_EDIT_VALUE, u"PROP_WND_YMIN", VZ_ROW_READONLY},
    {kIdViewXMax, VZ_EDIT_VALUE, u"PROP_WND_XMAX", VZ_ROW_READONLY},
    {kIdViewYMax, VZ_EDIT_VALUE, u"PROP_WND_YMAX", VZ_ROW_READONLY},
    {kIdViewXCen, VZ_EDIT_VALUE, u"PROP_XCEN", 0},
    {kIdViewYCen, VZ_EDIT_VALUE, u"PROP_YCEN", 0},
    {kIdViewWidth, VZ_EDIT_VALUE, u"PROP_WIDTH", 0},
    {kIdViewHeight, VZ_EDIT_VALUE, u"PROP_HEIGHT", 0},
    {VzViewPropRows::kIdWindowSize, VZ_EDIT_VALUE, u"PROP_WND_SIZE", VZ_ROW_READONLY},
    {kIdViewPixelSize, VZ_EDIT_VALUE, u"PROP_WND_PIXELSIZE", 0},
    {VzViewPropRows::kIdRedrawTime, VZ_EDIT_VALUE, u"PROP_WND_DTIME", VZ_ROW_READONLY},
    {kIdViewRulers, VZ_EDIT_TOGGLE, u"PROP_WND_RULERS", 0},
};

constexpr VzPropRowSpec kBlockRowTable[] = {
    {0, VZ_EDIT_HEADING, u"PROP_BLOCK", 0},
    {kIdBlockName, VZ_EDIT_VALUE, u"PROP_BLOCK_NAME", 0},
    {kIdBlockXMin, VZ_EDIT_VALUE, u"PROP_XMIN", VZ_ROW_READONLY},
    {kIdBlockYMin, VZ_EDIT_VALUE, u"PROP_YMIN", VZ_ROW_READONLY},
    {kIdBlockXMax, VZ_EDIT_VALUE, u"PROP_XMAX", VZ_ROW_READONLY},
    {kIdBlockYMax, VZ_EDIT_VALUE, u"PROP_YMAX", VZ_ROW_READONLY},
    {kIdBlockXBase, VZ_EDIT_VALUE, u"PROP_XBASE", 0},
    {kIdBlockYBase, VZ_EDIT_VALUE, u"PROP_YBASE", 0},
    {kIdBlockEntities, VZ_EDIT_VALUE, u"PROP_BLOCK_NENTS", VZ_ROW_READONLY},
};

// Row `index` of a group's table (the heading first), marked with the group's number.
bool GroupRow(const VzPropRowSpec* table, int count, int index, int32_t group, VzPropItem& row) {
    // A failed lookup ends here, before the group number is written to the row.
    if (!SetRowFromTable(table, count, index, row))
        return false;
    if (index == 0)
        row.SetGroup(row.caption, group);
    else
        row.group = group;
    return true;
}

}  // namespace

// ---- rows ------------------------------------------------------------------------------------------------------

bool VzViewPropRows::FillStylesShown() const { return drawing_ && drawing_->fillStylesShown; }

// Has to agree with the arithmetic in Row: the extra row counted here is the fill-style row that
// Row adds to the drawing group. Without a block the fixed count is still returned, though Row
// then refuses each index.
int VzViewPropRows::RowCount() const {
    return kDrawingRows + kBlockRows + kViewRows + (block_ && FillStylesShown() ? 1 : 0);
}

// Key 0 addresses the view's own three groups; another key is an entity type, or kAllEntityTypes,
// and its rows come from the first selected entity that matches.
bool VzViewPropRows::Row(int32_t key, int index, VzPropItem& row) const {
    if (!block_ || index < 0)
        return false;
    if (key != 0) {
        const VzDbEntity* entity = FirstSelected(key);
        return entity && entity->GetAnyPropRow(index, row);
    }
    // The later groups shift with this count: the block heading sits at index kDrawingRows while
    // fill styles are hidden and one further while they are shown.
    const int drawingRows = kDrawingRows + (FillStylesShown() ? 1 : 0);
    if (index < drawingRows)
        return DrawingRow(index, row);
    index -= drawingRows;
    if (index < kBlockRows)
        return BlockRow(index, row);
    return ViewRow(index - kBlockRows, row);
}

bool VzViewPropRows::DrawingRow(int index, VzPropItem& row) const {
    if (!drawing_ || !block_ || index < 0)
        return false;
    if (index == 0) {
        SetHeadingRow(row, u"PROP_GENERAL", kGroupDrawing);
        return true;
    }
    // The table has 14 entries and the heading takes index 0. With fill styles hidden the count is
    // 13, so index 14 is refused; with them shown index 14 reads entry 13, the fill-style row.
    const int count = static_cast<int>(std::size(kDrawingRowTable)) - (FillStylesShown() ? 0 : 1);
    if (index > count)
        return false;
    const DrawingRowSpec& spec = kDrawingRowTable[index - 1];
    uint32_t flags = 0;
    // The line weight scale can be edited only in display mode 2; the file name is shown only.
    if (spec.id == VZ_PROP_DRW_FILENAME || (spec.id == VZ_PROP_DRW_LWSCALE && drawing_->lwDisplay != 2))
        flags = VZ_ROW_READONLY;
    SetRow(row, spec.id, spec.editKind, spec.key, flags);
    row.group = kGroupDrawing;
    if (spec.id == VZ_PROP_DRW_COLOR || spec.id == VZ_PROP_DRW_FCOLOR) {
        // The current colour is offered to the drawing's list before the count is read, so that it
        // can appear among the choices. This changes the drawing even though the method is const.
        drawing_->AddListColor(spec.id == VZ_PROP_DRW_COLOR ? drawing_->color : drawing_->fillColor);
        // Choices are indexes into colorChoices, the same numbers DrawingText writes and
        // SetDrawingText reads back. The clamp keeps them inside the array, and the setter applies
        // the same one.
        const int32_t n = std::clamp(drawing_->colorChoiceCount, 0, VzDrawing::kMaxColorChoices);
        for (int32_t i = 0; i < n; ++i)
            row.AddChoice(i);
        row.AddChoice(VZ_CHOICE_SELDCOLOR);
    } else if (spec.id == VZ_PROP_DRW_LWDISPLAY) {
        // The same range of modes, 0 to 2, that SetDrawingText accepts.
        for (int64_t mode = 0; mode <= 2; ++mode)
            row.AddChoice(mode);
    } else if (const int16_t kind = RecordKindOf(spec.id)) {
        AddRecordChoices(row, drawing_, kind, false);
        row.SortChoices(drawing_);
    }
    return true;
}

bool VzViewPropRows::BlockRow(int index, VzPropItem& row) const {
    if (!block_ || !GroupRow(kBlockRowTable, static_cast<int>(std::size(kBlockRowTable)), index, kGroupBlock, row))
        return false;
    // The model space and the layouts show their name as a plain text.
    if (row.id == kIdBlockName && (block_->kind == kVzBlockModel || block_->kind == kVzBlockLayout))
        row.editKind = VZ_EDIT_TEXT;
    return true;
}

bool VzViewPropRows::ViewRow(int index, VzPropItem& row) const {
    return block_ && GroupRow(kViewRowTable, static_cast<int>(std::size(kViewRowTable)), index, kGroupView, row);
}

// ---- texts -----------------------------------------------------------------------------------------------------

bool VzViewPropRows::DrawingText(int32_t id, std::u16string& out) const {
    VzDrawing* d = drawing_;
    if (!d)
        return false;
    // A record row's text is the serial of the current record, not its name, and SetDrawingText
    // finds the record by that number. 0 stands for no table or no current record, and the setter
    // ignores it.
    if (const int16_t kind = RecordKindOf(id)) {
        if (id == VZ_PROP_DRW_LINFILL && !FillStylesShown())
            return false;
        const VzDbSymbolTable* table = d->TableOfKind(kind);
        const VzDbTableRecord* current = table ? table->GetCurrent() : nullptr;
        out = Decimal(current ? static_cast<int64_t>(current->Serial()) : 0);
        return true;
    }
    switch (id) {
    case VZ_PROP_DRW_FILENAME:
        out = GetFileTitle(d->GetFileName(), true);
        return true;
    case VZ_PROP_DRW_COLOR:
    case VZ_PROP_DRW_FCOLOR: {
        int32_t index = -1;
        // On a miss the index is set to -1 again, whatever the search left in it; the setter
        // rejects -1, so writing this text back changes nothing.
        if (!d->FindColorChoice(id == VZ_PROP_DRW_COLOR ? d->color : d->fillColor, &index))
            index = -1;
        out = Decimal(index);
        return true;
    }
    case VZ_PROP_DRW_LTSCALE:
        out = FormatLengthText(d, d->ltScale);
        return true;
    case VZ_PROP_DRW_LWIDTH:
        out = LineWeightText(d, d->lineWeight, d->Layers().CurrentLayer());
        return true;
    case VZ_PROP_DRW_LWDISPLAY:
        out = Decimal(d->lwDisplay);
        return true;
    case VZ_PROP_DRW_LWSCALE:
        out = FormatLengthText(d, d->lwScale);
        return true;
    case VZ_PROP_DRW_LWDEFAULT:
        // Stored in thousandths of a millimetre: 250 is shown as 0.25, and SetDrawingText turns it
        // back into 250.
        out = FormatLengthText(d, d->defaultLineWeight / 1000.0);
        return true;
    default:
        return false;
    }
}

bool VzViewPropRows::BlockText(int32_t id, std::u16string& out) const {
    const VzDrawing* d = drawing_;
    // block_ is used unchecked here, in SetBlockText and in SetEntitiesText; GetText and SetText
    // test it before they call them. The extents are fetched before the id is looked at, so this
    // also runs for the view's ids on their way to ViewText.
    const CGeLine box = block_->GetDisplayExtents();
    switch (id) {
    case kIdBlockName: out = block_->GetName(); return true;
    case kIdBlockXMin: out = FormatLengthText(d, box.x1); return true;
    case kIdBlockYMin: out = FormatLengthText(d, box.y1); return true;
    case kIdBlockXMax: out = WithExtent(d, box.x2, box.x2 - box.x1); return true;
    case kIdBlockYMax: out = WithExtent(d, box.y2, box.y2 - box.y1); return true;
    case kIdBlockXBase: out = FormatLengthText(d, block_->basePoint.x); return true;
    case kIdBlockYBase: out = FormatLengthText(d, block_->basePoint.y); return true;
    case kIdBlockEntities: out = Decimal(static_cast<int64_t>(block_->LiveEntityCount())); return true;
    // The block table above has no row for this id; it is answered for callers that ask by id.
    case kIdBlockUnits: out = Decimal(block_->GetUnits()); return true;
    default: return false;
    }
}

bool VzViewPropRows::ViewText(int32_t id, std::u16string& out) const {
    const VzDrawing* d = drawing_;
    const VzDRect& v = view_.Visible();
    switch (id) {
    case kIdViewXMin: out = FormatLengthText(d, v.x0); return true;
    case kIdViewYMin: out = FormatLengthText(d, v.y0); return true;
    case kIdViewXMax: out = FormatLengthText(d, v.x1); return true;
    case kIdViewYMax: out = FormatLengthText(d, v.y1); return true;
    case kIdViewXCen: out = FormatLengthText(d, (v.x0 + v.x1) * 0.5); return true;
    case kIdViewYCen: out = FormatLengthText(d, (v.y0 + v.y1) * 0.5); return true;
    case kIdViewWidth: out = FormatLengthText(d, v.Width()); return true;
    case kIdViewHeight: out = FormatLengthText(d, v.Height()); return true;
    case kIdWindowSize:
        out = Decimal(view_.state().clientWidth) + u" x " + Decimal(view_.state().clientHeight);
        return true;
    case kIdViewPixelSize: out = FormatNumber(view_.UnitsPerPixel(), 5, false, false); return true;
    case kIdRedrawTime: out = Decimal(view_.Settings().redrawMilliseconds); return true;
    case kIdViewRulers: out = view_.RulersShown() ? u"1" : u"0"; return true;
    default: return false;
    }
}

// The result means different things for the two kinds of key. For key 0, true says the id is
// known, and out is left alone otherwise. For entities, true says their texts differ and out holds
// the marker, while false leaves the common text in out, or an empty one if none was found.
bool VzViewPropRows::GetText(int32_t key, int32_t id, std::u16string& out) const {
    if (!block_)
        return false;
    if (key == 0) {
        // The handlers write to a local text, so out changes only once one of them has accepted
        // the id.
        std::u16string text;
        if (!DrawingText(id, text) && !BlockText(id, text) && !ViewText(id, text))
            return false;
        out = std::move(text);
        return true;
    }
    out.clear();
    bool first = true;
    std::u16string scratch;
    for (const CQyObject* n = block_->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        const VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity;
        if (!e || (key != kAllEntityTypes && e->type != key))
            continue;
        if (first) {
            e->GetPropText(id, out);
            // An empty text doesn't count as the reference, so the next entity supplies it. Texts
            // "", "5", "5" end with "5" and false, whereas "5", "" differ and give the marker,
            // because the reference is already set when the empty text arrives.
            first = out.empty();
            continue;
        }
        scratch.clear();
        e->GetPropText(id, scratch);
        if (scratch != out) {
            out.assign(kVariesMarker);
            return true;
        }
    }
    return false;
}

// ---- edits -----------------------------------------------------------------------------------------------------

bool VzViewPropRows::SetDrawingText(int32_t id, std::u16string_view text) {
    // In the three setters behind SetText, true means the id belongs to the group, not that the
    // value was taken. A rejected value still returns true, since false would pass the id on to
    // the next group and finally report it as unknown.
    if (!drawing_)
        return false;
    VzDrawing& d = *drawing_;
    if (const int16_t kind = RecordKindOf(id)) {
        if (id == VZ_PROP_DRW_LINFILL && !FillStylesShown())
            return false;
        VzDbSymbolTable* table = d.TableOfKind(kind);
        const int64_t serial = TextToInt64(text);
        // The serial is tested for being above 0 before the cast, because a negative number would
        // turn into a huge unsigned one. An unknown serial leaves the current record as it is.
        if (VzDbTableRecord* record = table && serial > 0 ? table->FindBySerial(static_cast<uint64_t>(serial)) : nullptr)
            table->SetCurrent(record);
        return true;
    }
    switch (id) {
    case VZ_PROP_DRW_FILENAME:
        return true;
    case VZ_PROP_DRW_COLOR:
    case VZ_PROP_DRW_FCOLOR: {
        const int64_t index = TextToInt64(text);
        // An index outside the offered colours is ignored and the colour stays.
        if (index >= 0 && index < std::clamp(d.colorChoiceCount, 0, VzDrawing::kMaxColorChoices))
            (id == VZ_PROP_DRW_COLOR ? d.color : d.fillColor) = d.colorChoices[static_cast<size_t>(index)];
        return true;
    }
    case VZ_PROP_DRW_LTSCALE: {
        const double v = TextToDouble(text);
        // Text that reads as a NaN fails both comparisons, so it is dropped like a value out of
        // range.
        if (v >= kMinLtScale && v <= kMaxLtScale)
            d.ltScale = v;
        return true;
    }
    case VZ_PROP_DRW_LWIDTH: {
        int16_t code = 0;
        if (LineWeightFromText(text, code))
            d.SetLineWeight(code);
        return true;
    }
    case VZ_PROP_DRW_LWDISPLAY: {
        const int64_t mode = TextToInt64(text);
        if (mode >= 0 && mode <= 2) {
            // Listeners are told only of a real change, and after the new value is in place.
            if (mode != d.lwDisplay) {
                const int32_t old = d.lwDisplay;
                d.lwDisplay = static_cast<int32_t>(mode);
                NotifyDrwProp(&d, id, old, d.lwDisplay);
            }
            // Done even when the drawing's mode did not change, so a view whose own setting
            // differs is brought into line.
            view_.Settings().SetLineWeightMode(static_cast<int32_t>(mode));
        }
        return true;
    }
    case VZ_PROP_DRW_LWSCALE: {
        const double v = TextToDouble(text);
        d.SetLwScale(v);
        view_.Settings().SetLineWeightScale(v);  // above 0 only
        return true;
    }
    case VZ_PROP_DRW_LWDEFAULT: {
        const double mm = TextToDouble(text);
        if (mm > 0.0 && mm <= kMaxDefaultWeightMm) {
            // Rounds to the nearest thousandth: 0.2504 mm gives 250 and 32.75 mm gives 32750. The
            // result is compared with the stored weight, so retyping the shown value sends no
            // notice.
            const double code = std::floor(mm * 1000.0 + 0.5);
            if (code <= VzDrawing::kMaxLineWeight && code != d.defaultLineWeight) {
                const int32_t old = d.defaultLineWeight;
                d.defaultLineWeight = static_cast<int32_t>(code);
                NotifyDrwProp(&d, id, old, d.defaultLineWeight);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

bool VzViewPropRows::SetBlockText(int32_t id, std::u16string_view text) {
    switch (id) {
    case kIdBlockName:
    case kIdBlockXMin:
    case kIdBlockYMin:
    case kIdBlockXMax:
    case kIdBlockYMax:
    case kIdBlockEntities:
        return true;  // shown only
    case kIdBlockXBase:
        block_->basePoint.x = TextToDouble(text);
        return true;
    case kIdBlockYBase:
        block_->basePoint.y = TextToDouble(text);
        return true;
    case kIdBlockUnits: {
        const int64_t units = TextToInt64(text);
        // Units out of range are swallowed as a known id, and the old units stay.
        if (units < 0 || units > kMaxBlockUnits)
            return true;
        // The model space's units are the drawing's.
        if (block_->kind == kVzBlockModel && drawing_)
            SetDrawingUnits(drawing_->units, static_cast<int32_t>(units));
        else
            block_->SetUnits(static_cast<int32_t>(units));
        return true;
    }
    default:
        return false;
    }
}

bool VzViewPropRows::SetViewText(int32_t id, std::u16string_view text) {
    const VzDRect& v = view_.Visible();
    switch (id) {
    case kIdViewXMin:
    case kIdViewYMin:
    case kIdViewXMax:
    case kIdViewYMax:
    case kIdWindowSize:
    case kIdRedrawTime:
        return true;  // shown only
    case kIdViewXCen:
        // Pan takes a distance, so the typed centre is turned into an offset from the present one.
        // With 0 to 100 visible, typing 80 pans by 30. The offset is worked out before the call,
        // which matters because v refers to the view's own rectangle.
        view_.Pan(TextToDouble(text) - (v.x0 + v.x1) * 0.5, 0.0);
        return true;
    case kIdViewYCen:
        view_.Pan(0.0, TextToDouble(text) - (v.y0 + v.y1) * 0.5);
        return true;
    case kIdViewWidth:
        view_.SetViewWidth(TextToDouble(text));  // above 0 only
        return true;
    case kIdViewHeight:
        view_.SetViewHeight(TextToDouble(text));
        return true;
    case kIdViewPixelSize: {
        const double size = TextToDouble(text);
        // Only finiteness is checked here; zero and negative sizes are passed on to SetPixelSize.
        if (std::isfinite(size))
            view_.SetPixelSize(size);
        return true;
    }
    case kIdViewRulers:
        view_.ShowRulers(TextToInt64(text) != 0);
        return true;
    default:
        return false;
    }
}

namespace {

// The common values whose setters neither announce nor record a change: an edit of one of them is recorded
// here, so that it is undone with the rest of the edit's group.
struct QuietState {
    // Layer and linetype are held as plain pointers without ownership, which is enough because the
    // state lives only for one entity's edit.
    const VzDbLayer* layer;
    const VzDbLinetype* linetype;
    double ltScale;
    int16_t lineWeight;
};

// Has to be called before SetPropText; taken afterwards, the state would equal the new values and
// nothing would be recorded.
QuietState QuietStateOf(const VzDbEntity& e) { return {e.GetLayer(), e.GetLinetype(), e.ltScale, e.lineWeight}; }

void RecordQuietChanges(VzDrawing* d, VzDbEntity& e, const QuietState& before) {
    if (!d || !d->undo.IsCollecting())
        return;
    VzUndoList& undo = d->undo;
    // Undo stores a record's key rather than its address, with 0 for no record.
    const auto key = [](const VzDbTableRecord* r) { return r ? int64_t(r->key) : int64_t(0); };
    if (e.GetLayer() != before.layer)
        undo.AddEntPropInt64(&e, kPropEntLayer, key(before.layer), key(e.GetLayer()));
    if (e.GetLinetype() != before.linetype)
        undo.AddEntPropInt64(&e, kPropEntLinetype, key(before.linetype), key(e.GetLinetype()));
    // Both sides are widened to double from the same stored value, so an untouched scale compares
    // equal and adds no undo entry.
    if (double(e.ltScale) != before.ltScale)
        undo.AddEntPropDouble(&e, kPropEntLtScale, before.ltScale, e.ltScale, 0);
    if (e.lineWeight != before.lineWeight)
        undo.AddEntPropInt(&e, kPropEntLineWeight, before.lineWeight, e.lineWeight);
}

}  // namespace

bool VzViewPropRows::SetEntitiesText(int32_t key, int32_t id, std::u16string_view text) {
    VzDrawing* d = drawing_;
    bool extentsChanged = false;
    for (CQyObject* n = block_->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        VzDbEntity* e = static_cast<VzEntPtr*>(n)->entity;
        if (!e || (key != kAllEntityTypes && e->type != key))
            continue;
        const VzDrawing* owner = e->GetDrawing();
        // Entities of a locked drawing or on a locked layer are passed over while the rest are
        // still edited. An entity without a drawing counts as unlocked here.
        if ((owner && owner->locked) || e->IsLayerLocked())
            continue;
        // A copy, since the edit and Update may change the extents in place; a reference would
        // compare them with themselves and miss each change.
        const CGeLine before = e->extents;
        const QuietState quietBefore = QuietStateOf(*e);
        // An entity that refuses the id or the text gets no undo entry and no update, and the loop
        // goes on with the next.
        if (!e->SetPropText(id, text))
            continue;
        RecordQuietChanges(d, *e, quietBefore);
        e->Update();
        // Brings the view's translucent setting in line with the drawing, whose flag is read after
        // the entity has been updated.
        if (id == kPropEntFillAlpha && d)
            view_.Settings().translucent = d->transparencyPresent != 0;
        const CGeLine& after = e->extents;
        if (after.x1 != before.x1 || after.y1 != before.y1 || after.x2 != before.x2 || after.y2 != before.y2)
            extentsChanged = true;
    }
    // Grips are rebuilt once after the loop, and only if some were shown, because the edit may
    // have moved the geometry they sit on.
    if (block_->selection.GripCount() > 0)
        block_->selection.BuildGrips(false);
    if (extentsChanged) {
        // One pass over the block after the loop serves all edited entities. It has to precede
        // GetDisplayExtents, or the view would be given the old box.
        block_->UpdateExtents(nullptr);
        const CGeLine box = block_->GetDisplayExtents();  // 0..100 for an empty block
        view_.SetExtents(VzDRect{box.x1, box.y1, box.x2, box.y2});
    }
    view_.Redraw();
    return true;
}

bool VzViewPropRows::SetText(int32_t key, int32_t id, std::u16string_view text) {
    if (!block_)
        return false;
    VzUndoList* undo = drawing_ ? &drawing_->undo : nullptr;
    // The group makes one edit of many entities a single undo step. There is no return between
    // BeginGroup and EndGroup, and any added later would leave the group open.
    if (undo)
        undo->BeginGroup();
    bool known = true;
    // The result is not used: for entities known stays true, even when none of them accepted the
    // text.
    if (key != 0)
        SetEntitiesText(key, id, text);
    else
        known = SetDrawingText(id, text) || SetBlockText(id, text) || SetViewText(id, text);
    if (undo)
        undo->EndGroup();
    // SetEntitiesText has already redrawn, so only edits of the view's own groups need it here.
    if (known && key == 0)
        view_.Redraw();
    return known;
}

// Follows the order of the selection list and returns null when nothing matches; Row then reports
// no row. It expects block_ to be set, which Row has checked.
VzDbEntity* VzViewPropRows::FirstSelected(int32_t key) const {
    for (const CQyObject* n = block_->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity;
        if (e && (key == kAllEntityTypes || e->type == key))
            return e;
    }
    return nullptr;
}

// ---- the view's entry points -------------------------------------------------------------------------------

int VzWindow::GetPropertyRowCount() { return VzViewPropRows(*this, drawing_, block_).RowCount(); }

// The helper is built anew for each call from the window's current drawing and block, so it can't
// hold on to a block the window has since left.
bool VzWindow::GetPropertyRow(int32_t key, int index, VzPropItem& row) {
    return VzViewPropRows(*this, drawing_, block_).Row(key, index, row);
}

// For an entity key, false is an ordinary answer with the common text in out; only key 0 uses it
// for an unknown id.
bool VzWindow::GetPropertyText(int32_t key, int32_t id, std::u16string& out) {
    return VzViewPropRows(*this, drawing_, block_).GetText(key, id, out);
}

bool VzWindow::SetPropertyText(int32_t key, int32_t id, std::u16string_view text) {
    return VzViewPropRows(*this, drawing_, block_).SetText(key, id, text);
}
