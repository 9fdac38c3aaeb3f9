#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/geometry/ge_point.h"

class VzStream;

// Special kinds of linetypes (flag bits 0-1).
enum VzLinetypeKind : uint32_t {
    kVzLtOrdinary = 0,
    kVzLtContinuous = 1,
    kVzLtByBlock = 2,
    kVzLtByLayer = 3,
};

// Linetype properties.
enum VzLinetypeProp : int32_t {
    VZ_PROP_LTYPE_DEFTEXT = 4145,
    VZ_PROP_LTYPE_SCALE = 4146,
    VZ_PROP_LTYPE_CONTINUOUS = 4147,
    VZ_PROP_LTYPE_BYLAYER = 4148,
    VZ_PROP_LTYPE_BYBLOCK = 4149,
    VZ_PROP_LTYPE_SPECIAL = 4150,
    VZ_PROP_LTYPE_PATLEN = 4151,
    VZ_PROP_LTYPE_NELEMS = 4153,
    VZ_PROP_LTYPE_IELEM = 4154,
    VZ_PROP_LTYPE_ELEM_LEN = 4155,
    VZ_PROP_LTYPE_ELEM_COMPLEX = 4156,
    VZ_PROP_LTYPE_ELEM_ISTEXT = 4157,
    VZ_PROP_LTYPE_ELEM_TEXT = 4158,
    VZ_PROP_LTYPE_ELEM_STYLE = 4159,
    VZ_PROP_LTYPE_ELEM_STYLE2 = 4160,
    VZ_PROP_LTYPE_ELEM_SCALE = 4161,
    VZ_PROP_LTYPE_ELEM_ROT = 4162,
    VZ_PROP_LTYPE_ELEM_ABSROT = 4163,
    VZ_PROP_LTYPE_ELEM_DX = 4164,
    VZ_PROP_LTYPE_ELEM_DY = 4165,
};

// One element of a dash pattern: a dash (length > 0), gap (< 0) or dot (0), optionally carrying a text or a
// shape drawn along the line (a complex element), with its outline rendered once for the views.
struct VzLtElement {
    static constexpr size_t kMaxText = 15;        // text or shape name
    static constexpr size_t kMaxStyle = 159;      // text style or shape file name
    static constexpr int32_t kMaxContours = 20;
    static constexpr int32_t kMaxPoints = 100;
    // A shape code is kept as the code, 0 and this marker in the text.
    static constexpr char16_t kCodeMarker = 0xFEFE;

    double length = 0.0;
    std::u16string text;   // the text, a shape name, or a shape code (code, 0, marker)
    uint8_t isText = 0;    // 1 text element, 0 shape element
    std::u16string style;  // text style name, or shape file name
    uint64_t styleId = 0;  // id of the text style that serves the element; 0: look it up by name
    double scale = 1.0;
    double rotation = 0.0;    // radians
    uint8_t absRotation = 0;  // 1: the rotation is absolute (A=), 0: relative to the line (R=)
    double dx = 0.0;
    double dy = 0.0;
    // Render result, relative to the element start.
    int32_t contourCount = 0;
    std::array<int32_t, kMaxContours> contourPoints{};
    // 1 for a contour that is a closed outline (its last point joins back to its first), 0 for a stroke.
    std::array<uint8_t, kMaxContours> contourClosed{};
    // The rendered points, at most kMaxPoints; none until rendered (most elements are plain dashes).
    std::vector<CGePoint> points;
    double extent = 0.0;  // largest x of the rendered points

    // Whether the element carries a text or a shape.
    bool IsComplex() const { return !text.empty(); }
    // Whether the shape is given by its code.
    bool HasShapeCode() const { return text.size() == 3 && text[1] == 0 && text[2] == kCodeMarker; }
    // The shape code of a shape given by its code, 0 otherwise.
    uint16_t ShapeCode() const { return HasShapeCode() ? static_cast<uint16_t>(text[0]) : 0; }
    void SetShapeCode(uint16_t code) { text = std::u16string{static_cast<char16_t>(code), u'\0', kCodeMarker}; }
};

// Zeroes an element (scale 1.0).
void InitLinetypeDef(VzLtElement& element);

// The engine-wide state of the linetypes: the element selected through property 4154, read by properties
// 4155-4165 of any linetype. Tests call Reset().
struct LinetypeState {
    VzLtElement selected;
    void Reset() { selected = VzLtElement{}; }
};
LinetypeState& EngineLinetypeState();

// A linetype (record kind 2): a dash pattern of up to 15 elements given by a definition text in the
// comma-separated syntax of .lin files, a scale, and its special kind ("Continuous", "ByBlock", "ByLayer").
class VzDbLinetype : public VzDbTableRecord {
public:
    static constexpr int32_t kMaxElements = 15;
    static constexpr double kMaxScale = 1000000.0;
    // Definition texts of 3 characters or fewer are not kept.
    static constexpr size_t kMinDefinitionText = 4;
    // Longest definition text the drawing reader accepts (what the writer can write).
    static constexpr size_t kMaxDefinitionRead = 65535;

    explicit VzDbLinetype(VzDrawing* drawing);

    // --- table-record slots ---
    // "Continuous", "ByBlock" and "ByLayer" (without regard to case) set the special kind; it is never
    // cleared. Any name is accepted.
    bool CheckName(std::u16string_view name) override;
    // The common part, the definition text, scale, element count and elements.
    bool Save(VzStream& s) const override;
    // Reads what Save writes; false on a stream error or more than 15 elements. Rendered data is not
    // stored: the drawing renders every linetype after loading.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return SpecialKind() != kVzLtOrdinary; }
    // Linetype properties 4145-4165 and the common ones.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Continuous, ByLayer and ByBlock show their language texts.
    std::u16string GetDisplayName() const override;

    uint32_t SpecialKind() const { return flags & kVzRecFlagLinetypeKind; }
    bool IsSpecial() const { return SpecialKind() != kVzLtOrdinary; }
    bool IsContinuous() const { return SpecialKind() == kVzLtContinuous; }
    bool IsByBlock() const { return SpecialKind() == kVzLtByBlock; }
    bool IsByLayer() const { return SpecialKind() == kVzLtByLayer; }

    // --- the pattern ---
    // Stores the text, then parses it; true when at least one element was read (then the elements become
    // the pattern and are rendered unless the drawing defers rendering). On false the pattern stays.
    bool ParseDefinition(std::u16string_view text);
    // Keeps a copy of a text longer than 3 characters, else the empty text.
    void SetDefinitionText(std::u16string_view text);
    const std::u16string& GetDefinitionText() const { return definition; }
    // 0 stores 1.0; (0, 1000000] is stored; anything else (negative, NaN, above) is refused.
    bool SetScale(double value);
    // Renders the text and shape of every complex element into outline points.
    void RenderElements();
    // The pattern of another linetype: elements (without render data), count, lengths, scale, definition.
    void CopyFromOther(const VzDbLinetype& other);
    // The same with the texts and shapes as the other linetype has them rendered, so that the copy draws
    // exactly as the other does whatever styles and fonts its own drawing holds (previews of a linetype of
    // another drawing).
    void CopyRenderedFrom(const VzDbLinetype& other);
    // Copies element n into the engine's selected element; false when n is not below the count.
    bool SelectElement(int32_t index);
    void ClearElement(int32_t index);
    void ClearRender(int32_t index);
    // One element entry of the file record.
    static void WriteElement(VzStream& s, const VzLtElement& element);
    static bool ReadElement(VzStream& s, VzLtElement& element);

    int32_t ElementCount() const { return static_cast<int32_t>(count); }
    const VzLtElement& Element(int32_t index) const { return elements[static_cast<size_t>(index)]; }
    double PatternLength() const { return patternLength; }
    double DashTotal() const { return dashTotal; }

    bool MakeCurrent();
    bool IsCurrent() const;

    double scale = 1.0;
    // Written by the view's line drawing.
    int32_t drawState = 0;
    double entityLtScale = 1.0;

private:
    // Pattern length and dash total from the element lengths.
    void RecomputeLengths();

    std::array<VzLtElement, kMaxElements> elements{};
    uint32_t count = 0;
    double patternLength = 0.0;
    double dashTotal = 0.0;
    std::u16string definition;
};

// The drawing's linetype table (kind 2).
class VzDbLinetypeTable : public VzDbSymbolTable {
public:
    explicit VzDbLinetypeTable(VzDrawing* drawing);

    // Adds "Continuous" ("Continuous solid line"), "ByBlock" and "ByLayer" where no record of that name
    // exists; a newly made "ByLayer" becomes current and is returned (else null).
    VzDbLinetype* AddDefaults();
    // A new linetype of that name (null when taken or empty): appended, current when none, next id, named
    // (name check), its definition parsed (a failed parse leaves it without pattern) and its description set.
    VzDbLinetype* Add(std::u16string_view name, std::u16string_view definition = {},
                      std::u16string_view description = {});
    // Reads the linetype `lookFor` from a linetype file (found along the search path) and adds it under
    // `newName`. Null when the new name is taken, the file is missing or unreadable, the name is not in
    // it, or its definition line holds 2 characters or fewer.
    VzDbLinetype* AddFromFile(std::u16string_view newName, std::u16string_view fileName, std::u16string_view lookFor);
    // Appends a blank record for the drawing reader.
    VzDbLinetype* NewRecord();
    // The linetype of the same name as one of another drawing (without regard to case), or a new one that
    // takes its common part and pattern. Null when the linetype cannot be added.
    VzDbLinetype* FindOrCopy(const VzDbLinetype* other);
    // False for a special linetype or a name in use (the linetype itself counts); an empty name answers
    // true without change; otherwise sets the name. No event.
    bool Rename(VzDbLinetype* linetype, std::u16string_view name);
    // Deletes a linetype nothing refers to (the first becomes current when it was current); false when it
    // is not a member or still used.
    bool Delete(VzDbLinetype* linetype) { return Remove(linetype); }

    // First record of special kind 1 / 2 / 3, or null.
    VzDbLinetype* FindContinuous() const { return FindSpecial(kVzLtContinuous); }
    VzDbLinetype* FindByBlock() const { return FindSpecial(kVzLtByBlock); }
    VzDbLinetype* FindByLayer() const { return FindSpecial(kVzLtByLayer); }
    VzDbLinetype* FindSpecial(uint32_t kind) const;
    VzDbLinetype* FindLinetype(std::u16string_view name) const {
        return static_cast<VzDbLinetype*>(FindByName(name));
    }
    bool SetCurrentBySerial(uint64_t serial) { return SetCurrent(FindBySerial(serial)); }
    // Renders every linetype (after a drawing was read).
    void RenderAll();
};

// One linetype of a linetype file: the header's description and the definition line.
struct VzLinFileEntry {
    std::u16string description;
    std::u16string definition;
};

// Finds the linetype `name` (without regard to case) in the text of a linetype file: a header line
// "*NAME,description" and, as definition, the next line that does not begin with '*'. False when the
// name is not there, the file ends first or the definition holds 2 characters or fewer.
bool FindLinFileEntry(std::u16string_view fileText, std::u16string_view name, VzLinFileEntry& entry);

// One definition of a linetype file as the Load Linetypes list shows it.
struct VzLinFileDefinition {
    std::u16string name;         // at most kMaxLinNameChars
    std::u16string description;  // at most kMaxLinDescriptionChars
    std::u16string definition;   // the pattern line as written
};
inline constexpr size_t kMaxLinNameChars = 63;
inline constexpr size_t kMaxLinDescriptionChars = 255;

// Every definition of a linetype file's text, in file order. A definition is a header line "*NAME,
// description" followed at once by its pattern line of more than 2 characters; both must end with a line
// feed (a last line without one is not taken). A header without a comma or without a line feed is passed
// over and leaves an earlier header waiting; any other line after a header drops it. Lines are looked at up
// to their first 499 characters and up to a zero character; a line longer than 508 characters counts as
// one without a line feed.
std::vector<VzLinFileDefinition> ReadLinFileDefinitions(std::u16string_view fileText);
// The definitions of the linetype file at `path`; false (and `out` untouched) when it cannot be read.
bool LoadLinFileDefinitions(std::u16string_view path, std::vector<VzLinFileDefinition>& out);
