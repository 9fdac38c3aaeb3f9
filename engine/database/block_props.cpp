// The block's properties (ids 4801-4857) through the engine's property exchange.

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/prop_exchange.h"
#include "foundation/object_id.h"

namespace {

// The length test settles short texts first: "*" against "*D" is false without comparing any
// characters.
bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

// The value of a double-valued put: a double, or an integer.
bool PutDouble(int32_t kind, double& out) {
    // The value waits in the shared exchange and the kind tells which field holds it. For any
    // other kind `out` keeps its old content, so callers must test the result before storing.
    const VzPropExchange& x = EnginePropExchange();
    if (kind == kVzPropDouble) {
        out = x.doubleValue;
        return true;
    }
    if (kind == kVzPropInt) {
        out = x.intValue;
        return true;
    }
    return false;
}

// Accepts a bool or an integer, where any nonzero integer, -1 included, counts as true. Other
// kinds return false and leave `out` alone.
bool PutBool(int32_t kind, bool& out) {
    const VzPropExchange& x = EnginePropExchange();
    if (kind == kVzPropBool) {
        out = x.boolValue;
        return true;
    }
    if (kind == kVzPropInt) {
        out = x.intValue != 0;
        return true;
    }
    return false;
}

}  // namespace

// Reads the page without a null test, so it may be called only once the page is known to exist;
// GetProp checks that first. The answer is left in the shared exchange, not returned.
bool VzDbBlock::GetPageProp(int32_t id) const {
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case 4852:
        x.doubleValue = page->originX;
        return true;
    case 4853:
        x.doubleValue = page->originY;
        return true;
    case 4854:
        x.intValue = page->paper.id;
        return true;
    case 4855:
        x.intValue = page->paper.landscape;
        x.boolValue = page->paper.landscape != 0;
        return true;
    case 4856:
    case 4857: {
        // The sheet as it lies: the long side across a landscape sheet.
        const VzPaperSize& p = page->paper;
        // With sides 297 and 210, a landscape sheet gives 297 for 4856 and 210 for 4857; otherwise
        // the two swap.
        const double across = p.IsLandscape() ? p.longSide : p.shortSide;
        const double up = p.IsLandscape() ? p.shortSide : p.longSide;
        x.doubleValue = id == 4856 ? across : up;
        return true;
    }
    default:
        return false;
    }
}

// Puts the value into the shared exchange and returns whether the id was answered. Which field
// holds it depends on the id, and the next property read may overwrite it, so the caller must take
// it at once.
bool VzDbBlock::GetProp(int32_t id) {
    if (id < 4100)
        return GetCommonProp(id);
    VzPropExchange& x = EnginePropExchange();
    // Fills the integer field too, so a caller may read a flag either way. Returning true lets
    // each case end in one statement.
    const auto setBool = [&x](bool v) {
        x.boolValue = v;
        x.intValue = v ? 1 : 0;
        return true;
    };
    const auto setDouble = [&x](double v) {
        x.doubleValue = v;
        return true;
    };
    const std::u16string& name = GetName();
    switch (id) {
    case 4801:
        return setDouble(basePoint.x);
    case 4802:
        return setDouble(basePoint.y);
    case 4803:
        return setBool((flags & kVzBlockPlainFlag) != 0);
    case 4804:
        x.intValue = GetUnits();
        return true;
    case 4810:
        return setDouble(GetUnitsFactor());
    case 4811:
        return setBool(kind == kVzBlockModel);
    case 4812:
        return setBool(kind == kVzBlockLayout);
    case 4813:
        return setBool(kind == kVzBlockModel || kind == kVzBlockLayout);
    case 4814:
        return setBool(kind == kVzBlockDefinition);
    case 4815:
        // Without a page the name is empty text and the read still succeeds; 4817 likewise gives
        // 0.
        x.SetText(page ? page->GetName() : std::u16string());
        return true;
    case 4816:
        x.SetText(FormatHandleHex(viewId));
        return true;
    case 4817:
        x.intValue = page ? static_cast<int32_t>(page->tabOrder) : 0;
        return true;
    case 4818:
        // These three tests overlap: a block named "*D3" answers true for both 4818 and 4819, and
        // false for 4820.
        return setBool(StartsWith(name, u"*"));
    case 4819:
        return setBool(StartsWith(name, u"*D"));
    case 4820:
        return setBool(StartsWith(name, u"*H"));
    case 4821:
        x.intValue = static_cast<int32_t>(LiveEntityCount());
        return true;
    case 4822:
        x.intValue = static_cast<int32_t>(selection.Count());
        return true;
    case 4827:
        return setBool((flags & kVzBlockHasAttdefs) != 0);
    case 4828:
        x.handle = currentTin;
        return true;
    case 4831:
        return setDouble(extents.x1);
    case 4832:
        return setDouble(extents.y1);
    case 4833:
        return setDouble(extents.x2);
    case 4834:
        return setDouble(extents.y2);
    case 4835:
        return setDouble((extents.x1 + extents.x2) / 2.0);
    case 4836:
        return setDouble((extents.y1 + extents.y2) / 2.0);
    case 4837:
        return setDouble(extents.x2 - extents.x1);
    case 4838:
        return setDouble(extents.y2 - extents.y1);
    case 4839:
        return setDouble(viewRect.x1);
    // Centre and size are worked out from the extents on each read: x from 10 to 30 gives centre
    // 20 and width 20.
    case 4840:
        return setDouble(viewRect.y1);
    case 4841:
        return setDouble(viewRect.x2);
    case 4842:
        return setDouble(viewRect.y2);
    case 4851:
        // Unlike 4815 and 4817, this id fails outright when there is no layout page.
        if (kind != kVzBlockLayout || !page)
            return false;
        return setBool(page->unit == 1);
    case 4852:
    case 4853:
    case 4854:
    case 4855:
    case 4856:
    case 4857:
        // The order matters: the page test must pass before GetPageProp dereferences it.
        return kind == kVzBlockLayout && page && GetPageProp(id);
    default:
        // The selection's extents (4843-4848) come with the selection operations.
        return false;
    }
}

// Takes the new value from the shared exchange, where the caller must have placed it in the field
// matching `valueKind`. A kind that the id does not accept returns false before anything is
// stored.
bool VzDbBlock::PutProp(int32_t id, int32_t valueKind) {
    const VzPropExchange& x = EnginePropExchange();
    VzDrawing* drawing = GetDrawing();
    // Tested ahead of the range split below, so a rename never reaches SetCommonProp. It goes
    // through the block table, which must already hold this block.
    if (id == VZ_PROP_TREC_NAME) {
        if (valueKind != kVzPropText || !drawing || !drawing->Blocks().IsMember(this))
            return false;
        return drawing->Blocks().SetBlockName(this, x.text);
    }
    if (id < 4100)
        return SetCommonProp(id, valueKind);
    double d = 0.0;
    bool b = false;
    switch (id) {
    case 4801:
        if (!PutDouble(valueKind, d))
            return false;
        // Stored directly, with no undo entry; SetBasePointRecorded is the route that records the
        // change.
        basePoint.x = d;
        return true;
    case 4802:
        if (!PutDouble(valueKind, d))
            return false;
        basePoint.y = d;
        return true;
    case 4803:
        if (!PutBool(valueKind, b))
            return false;
        flags = b ? (flags | kVzBlockPlainFlag) : (flags & ~kVzBlockPlainFlag);
        return true;
    case 4804:
        if (valueKind != kVzPropInt)
            return false;
        SetUnits(x.intValue);
        return true;  // success even when the value is ignored
    case 4815:
        if (valueKind != kVzPropText || !drawing)
            return false;
        return drawing->Blocks().SetLayoutName(this, x.text);
    case 4816:
        if (valueKind != kVzPropText)
            return false;
        // Parsed from hexadecimal text, the same form in which GetProp hands the id out.
        viewId = ParseHexHandle(std::u16string_view(x.text));
        return true;
    case 4817:
        if (valueKind != kVzPropInt)
            return false;
        // Blocks without a layout page ignore the number but still report success, so true does
        // not prove that it was stored.
        if (kind == kVzBlockLayout && page)
            page->tabOrder = static_cast<uint32_t>(x.intValue);
        return true;
    case 4851:
        if (kind != kVzBlockLayout || !page || !PutBool(valueKind, b))
            return false;
        // Only 1 reads back as true. A page whose unit is neither 1 nor 4 reads as false, and
        // writing that false back changes its unit to 4.
        page->unit = b ? 1 : 4;
        return true;
    case 4852:
    case 4853:
        if (kind != kVzBlockLayout || !page || !PutDouble(valueKind, d))
            return false;
        (id == 4852 ? page->originX : page->originY) = d;
        return true;
    default:
        return false;
    }
}

void VzDbBlock::SetBasePointRecorded(const CGePoint& p) {
    // Copied before the assignment, because the undo entry needs both the old and the new point.
    // The base point moves even when there is no drawing or no undo group is collecting; then
    // nothing is recorded.
    const CGePoint old = basePoint;
    basePoint = p;
    VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->undo.IsCollecting())
        drawing->undo.AddBlockBase(old.x, old.y, p.x, p.y);
}
