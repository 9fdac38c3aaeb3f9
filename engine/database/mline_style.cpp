/*
 * Keeps multiline styles: up to kMaxLines parallel lines, with an offset, a colour and a counted
 * reference to a linetype for a line. Lines sit in a fixed array of which the first lineCount
 * slots are in use; edits to offsets set a changed mark, and SortLines later orders the lines from
 * the highest offset down, derives the offset range and clears the mark. The property calls work
 * on a current line, which is chosen first by its index. A snapshot can hold the style while it is
 * edited, and Save and Load share one record layout. The table adds, finds, copies and renames
 * styles and passes sorting and snapshots on to them.
 */
#include "database/mline_style.h"

#include <algorithm>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "foundation/object_id.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"

namespace {

constexpr uint32_t kByLayer = 0x80000100u;
// Also the answer for the colour of a line that does not exist, in GetLineColor and in the colour
// property; GetLine gives 0 in that case.
constexpr uint32_t kByBlock = 0x80000000u;

// The flag bit behind each switch property.
uint32_t SwitchBit(int32_t id) {
    // Zero means that the id is no switch; GetProp and PutProp rely on this to fall through to
    // their own cases.
    switch (id) {
    case VZ_PROP_MLSTYLE_JOINTS: return kVzMlineStyleJoints;
    case VZ_PROP_MLSTYLE_STARTLINE: return kVzMlineStyleStartLine;
    case VZ_PROP_MLSTYLE_STARTARC: return kVzMlineStyleStartArc;
    case VZ_PROP_MLSTYLE_ENDLINE: return kVzMlineStyleEndLine;
    case VZ_PROP_MLSTYLE_ENDARC: return kVzMlineStyleEndArc;
    default: return 0;
    }
}

}  // namespace

// The style part kept while the multiline style dialog edits the style. It holds its own references on the
// linetypes of its lines, so that none of them can be freed while the copy may still be put back.
struct VzDbMlineStyle::StylePart {
    uint32_t color = kByLayer;
    std::array<double, 2> values{};
    double minOffset = 0.0;
    double maxOffset = 0.0;
    uint8_t changed = 0;
    int32_t lineCount = 0;
    std::array<Line, kMaxLines> lines{};

    // A Line holds a bare pointer and releases nothing by itself, so the references are given back
    // by hand. Unused slots hold null, so walking the whole array does no harm.
    ~StylePart() {
        for (Line& line : lines)
            AssignRecordRef(line.linetype, static_cast<VzDbLinetype*>(nullptr));
    }
};

// ---- VzDbMlineStyle ----------------------------------------------------------------------------------

VzDbMlineStyle::VzDbMlineStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecMlineStyle) {}

// Both the saved copy and the live lines hold linetype references, and both sets have to be
// released here.
VzDbMlineStyle::~VzDbMlineStyle() {
    saved.reset();
    ClearLines();
}

// Besides comparing the name without regard to case, this marks the style as the default when it
// matches. Another name leaves the mark as it is; it is not cleared here.
bool VzDbMlineStyle::CheckName(std::u16string_view newName) {
    const bool standard = EqualsNoCase(newName, u"Standard");
    if (standard)
        flags |= kVzMlineStyleDefault;
    return standard;
}

VzDbLinetype* VzDbMlineStyle::Continuous() const {
    const VzDrawing* d = GetDrawing();
    return d ? d->Linetypes().FindContinuous() : nullptr;
}

// Null passes as "no linetype given": AddLine then takes "Continuous", while SetLineLinetype
// stores the null. Without a drawing only null passes.
bool VzDbMlineStyle::IsOwnLinetype(const VzDbLinetype* linetype) const {
    if (!linetype)
        return true;
    const VzDrawing* d = GetDrawing();
    return d && d->Linetypes().IsMember(linetype);
}

void VzDbMlineStyle::ClearLines() {
    for (Line& line : lines) {
        // The reference must go before the slot is reset, or the pointer would be lost with its
        // count still held.
        AssignRecordRef(line.linetype, static_cast<VzDbLinetype*>(nullptr));
        line = Line{};
    }
    lineCount = 0;
}

// An index from 0 to lineCount - 1 names that line. Another index not below kCurrentLineIndex, one
// past the last line included, stands for the current line; lower ones give null.
const VzDbMlineStyle::Line* VzDbMlineStyle::LineAt(int32_t index) const {
    if (index >= 0 && index < lineCount)
        return &lines[static_cast<size_t>(index)];
    // The current index is checked against the count because CopyFrom and RestoreSnapshot can
    // change the number of lines without touching it.
    if (index >= kCurrentLineIndex && currentLine >= 0 && currentLine < lineCount)
        return &lines[static_cast<size_t>(currentLine)];
    return nullptr;
}

VzDbMlineStyle::Line* VzDbMlineStyle::LineAtMutable(int32_t index) { return const_cast<Line*>(LineAt(index)); }

// Both outputs are set even on failure, to 0.0 and 0.
bool VzDbMlineStyle::GetLine(int32_t index, double& offset, uint32_t& lineColor) const {
    const Line* line = LineAt(index);
    offset = line ? line->offset : 0.0;
    lineColor = line ? line->color : 0;
    return line != nullptr;
}

uint32_t VzDbMlineStyle::GetLineColor(int32_t index) const {
    const Line* line = LineAt(index);
    return line ? line->color : kByBlock;
}

VzDbLinetype* VzDbMlineStyle::GetLineLinetype(int32_t index) const {
    const Line* line = LineAt(index);
    return line ? line->linetype : nullptr;
}

bool VzDbMlineStyle::SetLineOffset(int32_t index, double offset) {
    Line* line = LineAtMutable(index);
    if (!line)
        return false;
    // The line stays in its slot, so indexes remain valid during editing; the order and the offset
    // range are brought up to date by the next SortLines.
    line->offset = offset;
    changed = 1;
    return true;
}

bool VzDbMlineStyle::SetLineColor(int32_t index, uint32_t lineColor) {
    Line* line = LineAtMutable(index);
    if (!line)
        return false;
    // The changed mark stays as it is, since order and range depend on offsets alone.
    line->color = lineColor;
    return true;
}

bool VzDbMlineStyle::SetLineLinetype(int32_t index, VzDbLinetype* linetype) {
    Line* line = LineAtMutable(index);
    if (!line || !IsOwnLinetype(linetype))
        return false;
    AssignRecordRef(line->linetype, linetype);
    return true;
}

bool VzDbMlineStyle::AddLine(double offset, uint32_t lineColor, VzDbLinetype* linetype) {
    // The current line goes back to the first one even when the call is then refused.
    currentLine = 0;
    if (lineCount >= kMaxLines || !IsOwnLinetype(linetype))
        return false;
    // The new line goes to the end, whatever its offset; callers run SortLines once they have
    // added their lines.
    Line& line = lines[static_cast<size_t>(lineCount++)];
    line.offset = offset;
    line.color = lineColor;
    AssignRecordRef(line.linetype, linetype ? linetype : Continuous());
    changed = 1;
    return true;
}

// With three or more lines and a valid index, one line is removed. In the other cases an index not
// below kCurrentLineIndex rebuilds the style as two standard lines, so DeleteLine(0) on a two-line
// style resets it.
bool VzDbMlineStyle::DeleteLine(int32_t index) {
    currentLine = 0;
    if (lineCount > 2 && index >= 0 && index < lineCount) {
        // Released before the shift, which overwrites this slot with a plain copy. Deleting index
        // 1 of 4 moves slots 2 and 3 to 1 and 2 and then blanks slot 3.
        AssignRecordRef(lines[static_cast<size_t>(index)].linetype, static_cast<VzDbLinetype*>(nullptr));
        for (int32_t i = index; i + 1 < lineCount; ++i)
            lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i + 1)];
        lines[static_cast<size_t>(lineCount - 1)] = Line{};  // its reference moved down with it
        --lineCount;
        return true;
    }
    if (index < kCurrentLineIndex)
        return false;  // a style keeps at least two lines
    // This also sets lineCount to 0, so the loop below fills slots 0 and 1.
    ClearLines();
    VzDbLinetype* continuous = Continuous();
    for (double offset : {-1.0, 1.0}) {
        Line& line = lines[static_cast<size_t>(lineCount++)];
        line.offset = offset;
        line.color = kByLayer;
        AssignRecordRef(line.linetype, continuous);
    }
    changed = 1;
    // Puts the line at 1.0 first, sets the range to -1.0 and 1.0 and clears the mark set just
    // above.
    SortLines();
    return true;
}

// Offsets 0, 2 and -1.5 become 2, 0 and -1.5, with a maximum of 2 and a minimum of -1.5. The sort
// is stable, so lines with equal offsets keep their order. Linetype pointers move with their lines
// without a change of counts. currentLine is an index and does not follow a line that moves.
int32_t VzDbMlineStyle::SortLines() {
    const auto first = lines.begin();
    std::stable_sort(first, first + lineCount, [](const Line& a, const Line& b) { return a.offset > b.offset; });
    changed = 0;
    if (lineCount > 0) {
        maxOffset = lines[0].offset;
        minOffset = lines[static_cast<size_t>(lineCount - 1)].offset;
    } else {
        minOffset = maxOffset = 0.0;
    }
    return lineCount;
}

void VzDbMlineStyle::CopyFrom(const VzDbMlineStyle& other) {
    // Copying onto itself would lose the lines, because ClearLines runs before they are read.
    if (&other == this)
        return;
    VzDrawing* d = GetDrawing();
    const bool sameDrawing = other.GetDrawing() == d;
    flags = other.flags;
    color = other.color;
    values = other.values;
    ClearLines();
    for (int32_t i = 0; i < kMaxLines; ++i) {
        const Line& from = other.lines[static_cast<size_t>(i)];
        Line& to = lines[static_cast<size_t>(i)];
        to.offset = from.offset;
        to.color = from.color;
        VzDbLinetype* linetype = from.linetype;
        // A line may refer only to linetypes of its own drawing, so one from another drawing is
        // replaced by the one FindOrCopy gives here.
        if (linetype && !sameDrawing)
            linetype = d ? d->Linetypes().FindOrCopy(linetype) : nullptr;
        AssignRecordRef(to.linetype, linetype);
    }
    lineCount = other.lineCount;
    changed = other.changed;
    minOffset = other.minOffset;
    maxOffset = other.maxOffset;
}

// ---- saved copy ----------------------------------------------------------------------------------------

void VzDbMlineStyle::SaveSnapshot(bool on) {
    // An earlier copy is dropped in either case; with `on` false that is the whole effect on the
    // style part.
    saved.reset();
    VzDbTableRecord::SaveSnapshot(on);
    if (!on)
        return;
    saved = std::make_unique<StylePart>();
    saved->color = color;
    saved->values = values;
    saved->minOffset = minOffset;
    saved->maxOffset = maxOffset;
    saved->changed = changed;
    saved->lineCount = lineCount;
    for (size_t i = 0; i < lines.size(); ++i) {
        saved->lines[i].offset = lines[i].offset;
        saved->lines[i].color = lines[i].color;
        // The copy has to take a counted reference of its own, which StylePart's destructor gives
        // back; assigning the whole Line would copy the pointer uncounted.
        AssignRecordRef(saved->lines[i].linetype, lines[i].linetype);
    }
}

void VzDbMlineStyle::RestoreSnapshot() {
    // Without a saved style part nothing happens, and the base class is not asked to restore
    // either.
    if (!saved)
        return;
    VzDbTableRecord::RestoreSnapshot();
    color = saved->color;
    values = saved->values;
    minOffset = saved->minOffset;
    maxOffset = saved->maxOffset;
    changed = saved->changed;
    lineCount = saved->lineCount;
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].offset = saved->lines[i].offset;
        lines[i].color = saved->lines[i].color;
        AssignRecordRef(lines[i].linetype, saved->lines[i].linetype);
    }
    // A copy serves one restore. The live lines have taken their own references by now, so
    // releasing those of the copy leaves the linetypes held.
    saved.reset();
}

// ---- file record -------------------------------------------------------------------------------------

bool VzDbMlineStyle::Save(VzStream& s) const {
    // The order of fields is fixed by Load: common part, colour, two values, line count as one
    // byte, then colour, linetype id and offset of the lines in use.
    if (!SaveCommon(s))
        return false;
    WriteColor(s, color);
    PutValue<double>(s, values[0]);
    PutValue<double>(s, values[1]);
    PutValue<uint8_t>(s, static_cast<uint8_t>(lineCount));
    for (int32_t i = 0; i < lineCount; ++i) {
        const Line& line = lines[static_cast<size_t>(i)];
        WriteColor(s, line.color);
        // Id 0 stands for a line without linetype, and Load turns it back into null.
        WriteObjectId(line.linetype ? line.linetype->key : 0, s);
        PutValue<double>(s, line.offset);
    }
    return !s.error;
}

bool VzDbMlineStyle::Load(VzStream& s) {
    // Loading replaces the contents, so the old selection, saved copy and lines go before anything
    // is read.
    currentLine = 0;
    saved.reset();
    ClearLines();
    if (!LoadCommon(s))
        return false;
    VzDrawing* d = GetDrawing();
    // Keeps the highest record id met so far in the drawing; a lower key leaves it alone.
    if (d && d->highestIdRead < key)
        d->highestIdRead = key;
    color = ReadColor(s);
    values[0] = StreamReadDouble(s);
    values[1] = StreamReadDouble(s);
    const uint8_t count = GetValue<uint8_t>(s);
    if (s.error)
        return false;
    // The count has to be checked before the loop, which writes into an array of kMaxLines slots.
    if (count > kMaxLines)
        return FailRecord(s);
    for (int32_t i = 0; i < count; ++i) {
        Line& line = lines[static_cast<size_t>(i)];
        line.color = ReadColor(s);
        uint64_t linetypeId = 0;
        ReadObjectId(linetypeId, s);
        line.offset = StreamReadDouble(s);
        if (s.error)
            return false;
        // The linetypes are read before the multiline styles. A line written without linetype reads back
        // without one; an id the drawing does not hold (a damaged or foreign id) takes "Continuous", so that
        // one stray reference does not cost the whole drawing.
        VzDbLinetype* linetype = nullptr;
        if (linetypeId != 0 && d) {
            linetype = static_cast<VzDbLinetype*>(d->Linetypes().FindRecordById(linetypeId));
            if (!linetype)
                linetype = Continuous();
        }
        AssignRecordRef(line.linetype, linetype);
        // Raised line by line, so a read that breaks off leaves only complete lines counted.
        lineCount = i + 1;
    }
    // The offset range is not part of the record; sorting derives it from the lines just read.
    SortLines();
    return !s.error;
}

// ---- properties --------------------------------------------------------------------------------------

bool VzDbMlineStyle::GetProp(int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    if (id < 4100)
        return GetCommonProp(id);
    if (const uint32_t bit = SwitchBit(id)) {
        x.SetBool((flags & bit) != 0);
        return true;
    }
    // Null when the style has no lines; the line properties then give 0.0, a null handle and
    // kByBlock.
    const Line* current = LineAt(kCurrentLineIndex);
    switch (id) {
    case VZ_PROP_MLSTYLE_DEFAULT:
        x.SetBool(IsDefault());
        return true;
    case VZ_PROP_MLSTYLE_NLINES:
        x.intValue = lineCount;
        return true;
    case VZ_PROP_MLSTYLE_ILINE:
        x.intValue = currentLine;
        return true;
    case VZ_PROP_MLSTYLE_OFFSET:
        x.doubleValue = current ? current->offset : 0.0;
        return true;
    case VZ_PROP_MLSTYLE_LTYPE:
        x.handle = current ? current->linetype : nullptr;
        return true;
    case VZ_PROP_MLSTYLE_COLOR: {
        std::u16string text;
        ColorToText(current ? current->color : kByBlock, text);
        x.SetText(text);
        return true;
    }
    default:
        return false;
    }
}

bool VzDbMlineStyle::PutProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    if (id == VZ_PROP_TREC_NAME) {
        VzDrawing* d = GetDrawing();
        return d && d->MlineStyles().Rename(this, x.text);
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    if (const uint32_t bit = SwitchBit(id)) {
        // A switch can be set with a boolean or with an integer, where a value other than 0 means
        // on.
        const bool on = kind == kVzPropBool ? x.boolValue : x.intValue != 0;
        flags = on ? (flags | bit) : (flags & ~bit);
        return true;
    }
    switch (id) {
    case VZ_PROP_MLSTYLE_ILINE:
        // With two lines, 0 and 1 are accepted; 2 is refused and also moves the selection back to
        // the first line.
        if (x.intValue >= 0 && x.intValue < lineCount) {
            currentLine = x.intValue;
            return true;
        }
        currentLine = 0;
        return false;
    case VZ_PROP_MLSTYLE_OFFSET:
        // No sorting follows, so the selection stays on the same line while its offset is edited.
        return SetLineOffset(kCurrentLineIndex, x.doubleValue);
    case VZ_PROP_MLSTYLE_LTYPE: {
        // Only a linetype of this drawing.
        auto* record = static_cast<VzDbTableRecord*>(x.handle);
        const VzDrawing* d = GetDrawing();
        // Membership is tested on the plain table record, before the cast to a linetype. A null
        // handle is refused, so a linetype cannot be removed from a line this way.
        if (kind != kVzPropHandle || !record || !d || !d->Linetypes().IsMember(record))
            return false;
        return SetLineLinetype(kCurrentLineIndex, static_cast<VzDbLinetype*>(record));
    }
    case VZ_PROP_MLSTYLE_COLOR: {
        if (!LineAt(kCurrentLineIndex))
            return false;
        uint32_t value = 0;
        ColorFromTextOrDefault(value, x.text, true);
        return SetLineColor(kCurrentLineIndex, value);
    }
    default:
        return false;  // the default mark, the line count and unknown ids
    }
}

// ---- VzDbMlineStyleTable -----------------------------------------------------------------------------

VzDbMlineStyleTable::VzDbMlineStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecMlineStyle, drawing) {}

// A new style starts with two lines, at 1.0 and -1.0 after sorting; the null linetypes make
// AddLine take "Continuous".
VzDbMlineStyle* VzDbMlineStyleTable::Add(std::u16string_view name) {
    const std::u16string styleName = NameForNewRecord(name, u"Style", 1, 99);
    if (styleName.empty())
        return nullptr;
    auto* style = static_cast<VzDbMlineStyle*>(AppendNew(new VzDbMlineStyle(GetDrawing())));
    if (!style)
        return nullptr;
    style->AddLine(-1.0, kByLayer, nullptr);
    style->AddLine(1.0, kByLayer, nullptr);
    style->currentLine = 0;
    style->SortLines();
    style->SetName(styleName);
    return style;
}

// The record comes without lines or a name of its own, unlike one from Add; Load fills in its
// lines.
VzDbMlineStyle* VzDbMlineStyleTable::NewRecord() {
    return static_cast<VzDbMlineStyle*>(AppendLoaded(new VzDbMlineStyle(GetDrawing())));
}

VzDbMlineStyle* VzDbMlineStyleTable::FindOrCopy(const VzDbMlineStyle* other) {
    if (!other)
        return nullptr;
    // A style of the same name wins as it stands; its lines are not compared with those of the
    // other one.
    if (VzDbMlineStyle* existing = FindStyle(other->GetName()))
        return existing;
    VzDbMlineStyle* style = Add(other->GetName());
    // Replaces the two lines that Add supplied.
    if (style)
        style->CopyFrom(*other);
    return style;
}

VzDbMlineStyle* VzDbMlineStyleTable::FindStandard() const {
    // The search goes by the default mark that CheckName sets, not by the name.
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (r->flags & kVzMlineStyleDefault)
            return static_cast<VzDbMlineStyle*>(r);
    return nullptr;
}

bool VzDbMlineStyleTable::Rename(VzDbMlineStyle* style, std::u16string_view name) {
    // The default style keeps its name, and styles of other tables are refused.
    if (!IsMember(style) || style->IsDefault())
        return false;
    return RenameRecord(style, name);
}

void VzDbMlineStyleTable::SortAllLines() {
    for (VzDbMlineStyle* s = FirstStyle(); s; s = NextStyle(s))
        s->SortLines();
}

void VzDbMlineStyleTable::SaveState(bool keep) {
    // With `keep` false this discards the copies instead of taking new ones.
    for (VzDbMlineStyle* s = FirstStyle(); s; s = NextStyle(s))
        s->SaveSnapshot(keep);
}

void VzDbMlineStyleTable::RestoreState() {
    // A style added after SaveState has no copy and is left as it is.
    for (VzDbMlineStyle* s = FirstStyle(); s; s = NextStyle(s))
        if (s->HasStyleSnapshot())
            s->RestoreSnapshot();
}
