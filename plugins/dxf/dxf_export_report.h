#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What an export could not put into the file, by kind, and the French text that tells the host: a
// release 10 file has no record for some of what a drawing holds, and a drawing must never lose a part of
// itself without its user being told. Only the user's part counts: the elements the host protects from
// erasing are its own.

enum class DxfLeftOut : size_t {
    ConstructionLine,     // an unbounded line: the file's lines all end
    Image,                // a picture placed in the drawing
    AttributeDefinition,  // a block's attribute definition
    AttributeValue,       // a value a block reference carries for one of its block's attributes
    Fill,                 // the fill of a wide polyline, written by its outline and widths
    ManyPiecesFill,       // a fill of more SOLID pieces than the file is given for its outline, written by that outline
    ThinFill,             // a fill (or a part of it) thinner than the file's decimals, written in part or by its outline
    RoundedFill,          // a fill its points, rounded where they nearly meet, left no piece of, written by its outline
    UnknownPattern,       // a pattern hatch without lines (a pattern name the engine does not know)
    Undrawn,              // an entity of another kind that gives exporters no geometry
    Count,
};

class DxfExportReport {
public:
    void Add(DxfLeftOut what) { ++counts_[static_cast<size_t>(what)]; }
    uint64_t Count(DxfLeftOut what) const { return counts_[static_cast<size_t>(what)]; }
    bool Empty() const;
    // "Non écrit dans le fichier DXF : 2 images, 1 ligne de construction." Empty when nothing was left out.
    std::u16string Text() const;

    // A layout (a sheet of the paper space) holding `entities` of the user's: the file holds the model space
    // alone. Told after the counted kinds, the first few by name.
    void AddLayout(std::u16string_view name, uint64_t entities);
    // A text longer than the file's texts hold: its start is written.
    void AddCutText() { ++cutTexts_; }

    // What the file keeps only in part, told after the counts above.
    // A polyline whose vertices lie at heights of their own, which the file holds flat (its widths, arcs or
    // fitted curve need a 2D polyline).
    void AddFlatPolyline() { ++flatPolylines_; }
    // A line type whose shapes or texts the file cannot hold: its dashes alone are written.
    void AddLinetypeWithoutShapes(std::u16string_view name);

private:
    bool OthersEmpty() const {
        return flatPolylines_ == 0 && linetypesWithoutShapes_.empty() && layouts_.empty() && cutTexts_ == 0;
    }
    void AppendLayouts(std::u16string& text) const;
    void AppendKeptInPart(std::u16string& text) const;

    std::array<uint64_t, static_cast<size_t>(DxfLeftOut::Count)> counts_{};
    uint64_t flatPolylines_ = 0;
    std::vector<std::u16string> linetypesWithoutShapes_;
    std::vector<std::u16string> layouts_;
    uint64_t layoutEntities_ = 0;
    uint64_t cutTexts_ = 0;
};
