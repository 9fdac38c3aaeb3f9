#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbLinetype;

// Multiline style flags. The default mark of multiline styles is 0x1000 ("Standard"); the other kinds use
// 0x80.
inline constexpr uint32_t kVzMlineStyleJoints = 0x2;
inline constexpr uint32_t kVzMlineStyleStartLine = 0x10;
inline constexpr uint32_t kVzMlineStyleStartArc = 0x40;
inline constexpr uint32_t kVzMlineStyleEndLine = 0x100;
inline constexpr uint32_t kVzMlineStyleEndArc = 0x400;
inline constexpr uint32_t kVzMlineStyleDefault = 0x1000;

// Multiline style properties.
enum VzMlineStyleProp : int32_t {
    VZ_PROP_MLSTYLE_DEFAULT = 4281,
    VZ_PROP_MLSTYLE_JOINTS = 4282,
    VZ_PROP_MLSTYLE_STARTLINE = 4283,
    VZ_PROP_MLSTYLE_STARTARC = 4284,
    VZ_PROP_MLSTYLE_ENDLINE = 4285,
    VZ_PROP_MLSTYLE_ENDARC = 4286,
    VZ_PROP_MLSTYLE_NLINES = 4287,
    VZ_PROP_MLSTYLE_ILINE = 4288,
    VZ_PROP_MLSTYLE_OFFSET = 4289,
    VZ_PROP_MLSTYLE_LTYPE = 4290,
    VZ_PROP_MLSTYLE_COLOR = 4291,
};

// A multiline style (record kind 8): up to 16 parallel lines, each an offset from the path, a colour and a
// linetype of the same drawing (on which the style holds a reference), and the joint and cap switches.
//
// Line indexes of the accessors: an index below the line count addresses that line; an index from the
// count up to 99 (and a negative one) addresses none; 100 or more addresses the current line when it is
// below the count.
class VzDbMlineStyle : public VzDbTableRecord {
public:
    static constexpr int32_t kMaxLines = 16;
    static constexpr int32_t kCurrentLineIndex = 100;

    struct Line {
        double offset = 0.0;
        uint32_t color = 0x80000100;
        VzDbLinetype* linetype = nullptr;
    };

    // No lines, colour ByLayer, the two values 0, no saved copy.
    explicit VzDbMlineStyle(VzDrawing* drawing);
    ~VzDbMlineStyle() override;  // releases the linetypes of the lines (and of a saved copy)

    // --- table-record slots ---
    // "Standard" (without regard to case) sets 0x1000 (never cleared); returns whether the name is
    // "Standard".
    bool CheckName(std::u16string_view name) override;
    // The common record, the colour, the two values, the line count (a byte) and the lines.
    bool Save(VzStream& s) const override;
    // Reads what Save writes, binds the lines' linetypes by id and sorts the lines.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return (flags & kVzMlineStyleDefault) != 0; }
    // 4281-4291; the common record ids as every record kind answers them.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // --- lines ---
    int32_t LineCount() const { return lineCount; }
    // The line an index addresses, or null.
    const Line* LineAt(int32_t index) const;
    // Slot `index` (0..15) of the line array, in use or not.
    const Line& GetLineAt(int32_t index) const { return lines[static_cast<size_t>(index & (kMaxLines - 1))]; }
    // Offset and colour of the line; zero values (and false) when no line is addressed.
    bool GetLine(int32_t index, double& offset, uint32_t& color) const;
    // ByBlock when no line is addressed.
    uint32_t GetLineColor(int32_t index) const;
    VzDbLinetype* GetLineLinetype(int32_t index) const;
    // Each false when no line is addressed. The offset sets the sort mark; the linetype must be a
    // linetype of this drawing.
    bool SetLineOffset(int32_t index, double offset);
    bool SetLineColor(int32_t index, uint32_t color);
    bool SetLineLinetype(int32_t index, VzDbLinetype* linetype);
    // The current line becomes 0. With 16 lines, or a linetype of another drawing, false. Otherwise a line
    // with the offset, the colour and the linetype ("Continuous" when null); sets the sort mark.
    bool AddLine(double offset, uint32_t color = 0x80000100, VzDbLinetype* linetype = nullptr);
    // The current line becomes 0. Removes line `index` while more than 2 lines remain; an index of 100 or
    // more resets the style to the two lines +1 and -1 (ByLayer, "Continuous"). False otherwise.
    bool DeleteLine(int32_t index);
    // Sorts the lines by offset, largest first, clears the sort mark and sets the smallest and largest
    // offset (both 0 without lines). Returns the line count.
    int32_t SortLines();
    // Copies flags, colour, the two values, all lines, the line count and the sort mark. Linetypes of
    // another drawing are found by name in this one or copied into it.
    void CopyFrom(const VzDbMlineStyle& other);

    // --- the dialog's cancel ---
    // Drops an earlier saved copy; with `on` saves the common part (name, description, flags, order) and the
    // style part (colour, values, offsets, sort mark, lines).
    void SaveSnapshot(bool on);
    // Puts a saved copy back (the common part when one was saved) and drops the style copy.
    void RestoreSnapshot();
    bool HasStyleSnapshot() const { return saved != nullptr; }

    uint32_t color = 0x80000100;
    std::array<double, 2> values{};
    int32_t currentLine = 0;
    uint8_t changed = 0;  // lines need sorting
    double minOffset = 0.0;
    double maxOffset = 0.0;

private:
    struct StylePart;

    // The line an index addresses, or null.
    Line* LineAtMutable(int32_t index);
    // The drawing's "Continuous" linetype, or null.
    VzDbLinetype* Continuous() const;
    // Whether the linetype may be used by this style (null, or a member of the drawing's linetype table).
    bool IsOwnLinetype(const VzDbLinetype* linetype) const;
    // Clears all 16 lines (offset 0, ByLayer, no linetype) and the count.
    void ClearLines();

    std::array<Line, kMaxLines> lines{};
    int32_t lineCount = 0;
    std::unique_ptr<StylePart> saved;
};

// The drawing's multiline style table (kind 8). None of its operations fires events or records undo.
class VzDbMlineStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbMlineStyleTable(VzDrawing* drawing);

    // An empty name takes the first free "Style%d" (1..99); a given name is cut to 255 characters and
    // refused when in use. Appended, current when none, next id; the lines +1 and -1 (ByLayer,
    // "Continuous"), sorted; current line 0; named.
    VzDbMlineStyle* Add(std::u16string_view name);
    VzDbMlineStyle* AddStandard() { return Add(u"Standard"); }
    // Appends a blank style (no name, no lines, no id) for the drawing reader.
    VzDbMlineStyle* NewRecord();
    // The style of the same name, or a new one with the other style's flags, colour, values and lines (their
    // linetypes found or copied into this drawing). Null for null or when it cannot be added.
    VzDbMlineStyle* FindOrCopy(const VzDbMlineStyle* other);
    // First style carrying 0x1000.
    VzDbMlineStyle* FindStandard() const;
    // False for a style not in the table, the "Standard" style or a name in use (the style's own name
    // included); an empty name changes nothing and answers true.
    bool Rename(VzDbMlineStyle* style, std::u16string_view name);
    // SortLines of every style.
    void SortAllLines();
    // SaveSnapshot(keep) of every style.
    void SaveState(bool keep);
    // RestoreSnapshot of every style that has a saved copy.
    void RestoreState();

    VzDbMlineStyle* FirstStyle() const { return static_cast<VzDbMlineStyle*>(First()); }
    VzDbMlineStyle* NextStyle(const VzDbMlineStyle* s) const { return static_cast<VzDbMlineStyle*>(Next(s)); }
    VzDbMlineStyle* FindStyle(std::u16string_view name) const {
        return static_cast<VzDbMlineStyle*>(FindByName(name));
    }
};
