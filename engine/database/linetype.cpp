/*
 * Keeps linetypes as patterns of signed element lengths and carries them between memory, the
 * drawing file and other drawings. A name decides the special kind, which is held in the record's
 * flag bits and steers display, renaming and lookup. Save and Load walk the same field order, and
 * the total lengths are derived again rather than stored. Outline points are derived data too:
 * copying a pattern drops them and the table renders again, at once or after loading. The element
 * picked for the property rows sits in one engine-wide state that all linetypes share.
 */
#include "database/linetype.h"

#include <cmath>

#include "database/drawing.h"
#include "database/record_io.h"
#include "foundation/lang_table.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"

namespace {

LinetypeState g_linetypeState;

// Element kinds of the file record.
constexpr uint8_t kElemPlain = 0;
constexpr uint8_t kElemShape = 1;
constexpr uint8_t kElemText = 2;
// Shares a byte with the kind: 0x81 is a shape and 0x82 a text, each with absolute rotation.
constexpr uint8_t kElemAbsRotation = 0x80;

}  // namespace

LinetypeState& EngineLinetypeState() { return g_linetypeState; }

void InitLinetypeDef(VzLtElement& element) { element = VzLtElement{}; }

// ---- VzDbLinetype ------------------------------------------------------------------------------------

VzDbLinetype::VzDbLinetype(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecLinetype) {}

bool VzDbLinetype::CheckName(std::u16string_view newName) {
    uint32_t kind = kVzLtOrdinary;
    if (EqualsNoCase(newName, u"Continuous"))
        kind = kVzLtContinuous;
    else if (EqualsNoCase(newName, u"ByBlock"))
        kind = kVzLtByBlock;
    else if (EqualsNoCase(newName, u"ByLayer"))
        kind = kVzLtByLayer;
    // The old kind bits go before the new ones are set, because the kinds are numbers and not
    // separate flags: Continuous (1) merged with ByBlock (2) would read as ByLayer (3). An
    // ordinary name leaves the bits alone.
    if (kind != kVzLtOrdinary)
        flags = (flags & ~kVzRecFlagLinetypeKind) | kind;
    return true;
}

std::u16string VzDbLinetype::GetDisplayName() const {
    // The choice rests on the flag bits and not on the stored name, so a linetype named
    // "CONTINUOUS" shows the language text as well.
    switch (SpecialKind()) {
    case kVzLtContinuous:
        return std::u16string(EngineLangTable().Lookup(u"PROP_CONTINUOUS"));
    case kVzLtByLayer:
        return std::u16string(EngineLangTable().Lookup(u"PROP_BYLAYER"));
    case kVzLtByBlock:
        return std::u16string(EngineLangTable().Lookup(u"PROP_BYBLOCK"));
    default:
        return GetName();
    }
}

void VzDbLinetype::SetDefinitionText(std::u16string_view text) {
    // The cut at the first zero character comes before the length test, so a text with two
    // characters ahead of the zero counts as two and is dropped.
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    if (text.size() >= kMinDefinitionText)
        definition.assign(text);
    else
        definition.clear();
}

bool VzDbLinetype::SetScale(double value) {
    if (value == 0.0) {
        scale = 1.0;
        return true;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // negative values. A refused value leaves the present scale in place.
    if (!(value > 0.0 && value <= kMaxScale))
        return false;
    scale = value;
    return true;
}

// Gaps count by their absolute length and dots add nothing. Lengths 0.5, -0.25, 0, -0.25 give a
// pattern length of 1.0 and a dash total of 0.5. Must run after the elements or the count change.
void VzDbLinetype::RecomputeLengths() {
    patternLength = 0.0;
    dashTotal = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        const double length = elements[i].length;
        patternLength += std::fabs(length);
        if (length > 0.0)
            dashTotal += length;
    }
}

void VzDbLinetype::ClearElement(int32_t index) {
    if (index >= 0 && index < kMaxElements)
        InitLinetypeDef(elements[static_cast<size_t>(index)]);
}

// Drops only the rendered outline; the text, style and placement stay, so the element can be
// rendered again. The points are shrunk as well as cleared, since clearing alone keeps their
// memory.
void VzDbLinetype::ClearRender(int32_t index) {
    if (index < 0 || index >= kMaxElements)
        return;
    VzLtElement& e = elements[static_cast<size_t>(index)];
    e.contourCount = 0;
    e.contourPoints.fill(0);
    e.contourClosed.fill(0);
    e.points.clear();
    e.points.shrink_to_fit();
    e.extent = 0.0;
}

void VzDbLinetype::CopyFromOther(const VzDbLinetype& other) {
    if (&other == this)
        return;
    elements = other.elements;
    count = other.count;
    patternLength = other.patternLength;
    dashTotal = other.dashTotal;
    scale = other.scale;
    definition = other.definition;
    // Style ids name records of the other drawing; the names find this drawing's styles when rendering.
    for (int32_t i = 0; i < kMaxElements; ++i) {
        // Runs for every slot, also within one drawing, so the copy has no outlines until it is
        // rendered.
        ClearRender(i);
        if (other.GetDrawing() != GetDrawing())
            elements[static_cast<size_t>(i)].styleId = 0;
    }
}

void VzDbLinetype::CopyRenderedFrom(const VzDbLinetype& other) {
    if (&other == this)
        return;
    CopyFromOther(other);
    // Puts back the outlines that CopyFromOther has just cleared, so the order of the two steps
    // matters.
    for (size_t i = 0; i < elements.size(); ++i) {
        VzLtElement& e = elements[i];
        const VzLtElement& from = other.elements[i];
        e.text = from.text;  // a shape given by name holds its code once rendered
        e.contourCount = from.contourCount;
        e.contourPoints = from.contourPoints;
        e.contourClosed = from.contourClosed;
        e.points = from.points;
        e.extent = from.extent;
    }
}

bool VzDbLinetype::SelectElement(int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= count)
        return false;
    // A copy, so later changes to this linetype do not reach the selection. A refused index leaves
    // the earlier selection standing.
    g_linetypeState.selected = elements[static_cast<size_t>(index)];
    return true;
}

bool VzDbLinetype::MakeCurrent() {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->Linetypes().SetCurrent(this);
}

bool VzDbLinetype::IsCurrent() const {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->Linetypes().GetCurrent() == this;
}

// ---- file record --------------------------------------------------------------------------------------

void VzDbLinetype::WriteElement(VzStream& s, const VzLtElement& e) {
    PutValue<double>(s, e.length);
    uint8_t kind = kElemPlain;
    if (e.IsComplex())
        kind = e.isText ? kElemText : kElemShape;
    PutValue<uint8_t>(s, static_cast<uint8_t>(kind | (kind != kElemPlain && e.absRotation ? kElemAbsRotation : 0)));
    if (kind == kElemPlain)
        return;
    if (kind == kElemShape)
        PutValue<uint16_t>(s, static_cast<uint16_t>(e.text[0]));  // shapes given by name hold their code once rendered
    else
        StreamWriteString(s, std::u16string_view(e.text).substr(0, VzLtElement::kMaxText));
    // Cut to the same limit that ReadElement passes when it reads the style back.
    StreamWriteString(s, std::u16string_view(e.style).substr(0, VzLtElement::kMaxStyle));
    PutValue<double>(s, e.dx);
    PutValue<double>(s, e.dy);
    PutValue<double>(s, e.scale);
    PutValue<double>(s, e.rotation);
}

bool VzDbLinetype::ReadElement(VzStream& s, VzLtElement& e) {
    // Resetting first means a plain element, which ends after its kind byte, keeps no text, style
    // or outline from earlier use.
    InitLinetypeDef(e);
    e.length = StreamReadDouble(s);
    if (!std::isfinite(e.length))
        e.length = 0.0;  // an endless dash would never let a line be drawn
    const uint8_t stored = GetValue<uint8_t>(s);
    const uint8_t kind = stored & static_cast<uint8_t>(~kElemAbsRotation);
    if (s.error || kind == kElemPlain)
        return !s.error;
    e.absRotation = (stored & kElemAbsRotation) ? 1 : 0;
    if (kind == kElemShape) {
        e.SetShapeCode(GetValue<uint16_t>(s));
        e.isText = 0;
    } else {
        // Every other kind is read as a text.
        StreamReadString(s, e.text, VzLtElement::kMaxText);
        e.isText = 1;
    }
    StreamReadString(s, e.style, VzLtElement::kMaxStyle);
    e.styleId = 0;
    e.dx = StreamReadDouble(s);
    e.dy = StreamReadDouble(s);
    e.scale = StreamReadDouble(s);
    e.rotation = StreamReadDouble(s);
    return !s.error;
}

bool VzDbLinetype::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    StreamWriteString(s, std::u16string_view(definition));
    PutValue<double>(s, scale);
    // One byte is enough, as the pattern array has 15 slots.
    PutValue<uint8_t>(s, static_cast<uint8_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        WriteElement(s, elements[i]);
    return !s.error;
}

bool VzDbLinetype::Load(VzStream& s) {
    if (!LoadCommon(s))
        return false;
    VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->highestIdRead < key)
        drawing->highestIdRead = key;
    // The writer writes any definition text it holds; the reader takes all of it.
    std::u16string text;
    StreamReadString(s, text, kMaxDefinitionRead);
    // Assigned directly and not through SetDefinitionText, so a stored text of three characters or
    // fewer survives loading.
    definition = text;
    const double readScale = StreamReadDouble(s);
    if (!SetScale(readScale))
        scale = 1.0;  // a damaged scale: the default rather than a pattern that cannot be drawn
    const uint8_t n = GetValue<uint8_t>(s);
    if (s.error)
        return false;
    // Checked before any element is read, since a larger count would index past the array.
    if (n > kMaxElements)
        return FailRecord(s);
    for (auto& e : elements)
        InitLinetypeDef(e);
    // The count grows only after an element has been read whole. If the third of five fails, it
    // stays at 2 and covers just the complete ones.
    count = 0;
    for (uint8_t i = 0; i < n; ++i) {
        if (!ReadElement(s, elements[i]))
            return false;
        count = i + 1u;
    }
    RecomputeLengths();
    return !s.error;
}

// ---- VzDbLinetypeTable -----------------------------------------------------------------------------------

VzDbLinetypeTable::VzDbLinetypeTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecLinetype, drawing) {}

VzDbLinetype* VzDbLinetypeTable::Add(std::u16string_view name, std::u16string_view definitionText,
                                     std::u16string_view description) {
    // The name is brought to its stored form before the test, so emptiness and duplicates are
    // judged on what SetName receives.
    const std::u16string ltName = VzDbTableRecord::NameForm(name);
    if (ltName.empty() || IsNameTaken(ltName))
        return nullptr;
    auto* lt = static_cast<VzDbLinetype*>(AppendNew(new VzDbLinetype(GetDrawing())));
    if (!lt)
        return nullptr;
    lt->SetName(ltName);
    if (!definitionText.empty())
        lt->ParseDefinition(definitionText);
    lt->SetDescription(description);
    return lt;
}

VzDbLinetype* VzDbLinetypeTable::AddDefaults() {
    // Order matters in an empty table: Continuous is appended first and becomes current for want
    // of another, then a newly made ByLayer takes over below.
    if (!FindByName(u"Continuous"))
        Add(u"Continuous", {}, u"Continuous solid line");
    if (!FindByName(u"ByBlock"))
        Add(u"ByBlock");
    if (FindByName(u"ByLayer"))
        return nullptr;
    VzDbLinetype* byLayer = Add(u"ByLayer");
    if (byLayer)
        SetCurrent(byLayer);
    return byLayer;
}

VzDbLinetype* VzDbLinetypeTable::NewRecord() {
    return static_cast<VzDbLinetype*>(AppendLoaded(new VzDbLinetype(GetDrawing())));
}

VzDbLinetype* VzDbLinetypeTable::FindOrCopy(const VzDbLinetype* other) {
    if (!other)
        return nullptr;
    // A linetype of the same name wins even when its pattern differs; nothing is copied then.
    if (VzDbLinetype* same = FindLinetype(other->GetName()))
        return same;
    VzDbLinetype* lt = Add(other->GetName());
    if (!lt)
        return nullptr;
    lt->CopyCommon(*other);
    lt->CopyFromOther(*other);
    // While the drawing is loading, rendering is left to the pass over the whole table afterwards.
    // Without a drawing the copy is rendered at once.
    if (!GetDrawing() || !GetDrawing()->loading)
        lt->RenderElements();
    return lt;
}

bool VzDbLinetypeTable::Rename(VzDbLinetype* linetype, std::u16string_view name) {
    // Membership is tested first, so the linetype is looked into only once the table knows it.
    // Special ones are refused because CheckName never clears the kind: a renamed ByLayer would
    // still act as ByLayer.
    if (!IsMember(linetype) || linetype->IsSpecial())
        return false;
    return RenameRecord(linetype, name);
}

VzDbLinetype* VzDbLinetypeTable::FindSpecial(uint32_t kind) const {
    // Compares the whole kind field; testing single bits would take ByLayer (3) for Continuous
    // (1).
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if ((r->flags & kVzRecFlagLinetypeKind) == kind)
            return static_cast<VzDbLinetype*>(r);
    return nullptr;
}

void VzDbLinetypeTable::RenderAll() {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        static_cast<VzDbLinetype*>(r)->RenderElements();
}
