// The hatch's pattern operations: patterns by name from a pattern file, from pattern text and staged line by
// line, and the pattern applied together with its scale and angle.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "database/block.h"
#include "database/entity_edit.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "entities/hatch/hatch_pattern_places.h"

namespace {

// The line families of pattern text; false (lines empty) when the text holds none, so that a caller can
// refuse it without having changed anything.
bool ParsePatternLines(std::u16string_view text, std::vector<VzHatchPatternLine>& lines) {
    return ParseHatchPatternText(text, lines) && !lines.empty();
}

// The line families of the named pattern of a pattern file; false when it cannot be read or holds none.
bool ReadPatternLines(std::u16string_view fileName, std::u16string_view name,
                      std::vector<VzHatchPatternLine>& lines) {
    std::u16string text;
    return ReadHatchPatternFile(fileName, HatchPatternPlaces().supportFolder, name, text) &&
           ParsePatternLines(text, lines);
}

bool StagedValuesFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

bool VzDbHatch::SetPatternLines(std::u16string_view text) {
    std::vector<VzHatchPatternLine> lines;
    if (!ParsePatternLines(text, lines)) {
        ResetPattern();
        return false;
    }
    SetPatternLines(std::move(lines));
    return true;
}

bool VzDbHatch::SetPattern(std::u16string_view fileName, std::u16string_view name, bool resetIfMissing) {
    if (IsSolidPatternName(name)) {
        ResetPattern();
        return true;
    }
    std::vector<VzHatchPatternLine> lines;
    if (!ReadPatternLines(fileName, name, lines)) {
        if (resetIfMissing)
            ResetPattern();
        return false;
    }
    SetPatternLines(std::move(lines));
    SetPatternName(name);
    return true;
}

bool VzDbHatch::ApplyPattern(std::u16string_view fileName, std::u16string_view nameOrText, double scale,
                             double angle) {
    if (!fileName.empty()) {
        if (!SetPattern(fileName, nameOrText, false))
            return false;
    } else if (!nameOrText.empty()) {
        // "SOLID" alone: the scale and the angle, which only a pattern uses, stay as they are.
        if (IsSolidPatternName(nameOrText)) {
            ResetPattern();
            return true;
        }
        std::vector<VzHatchPatternLine> lines;
        if (!ParsePatternLines(nameOrText, lines))
            return false;
        SetPatternLines(std::move(lines));
    }
    // The setters are heard by the host, which may free the hatch meanwhile.
    const VzEntityWatch watch(this);
    if (scale > 0.0)
        SetScale(scale);
    if (watch.Entity())
        SetAngle(angle);
    if (watch.Entity())
        Update();
    return true;
}

void VzDbHatch::StartPatternLines() {
    stagedLines_.clear();
    stagedLines_.reserve(kHatchMaxStagedLines);
}

bool VzDbHatch::AddPatternLine(double angle, double x0, double y0, double dx, double dy, const double* dashes,
                               size_t dashCount) {
    if (stagedLines_.size() >= kHatchMaxStagedLines || !StagedValuesFinite({angle, x0, y0, dx, dy}))
        return false;
    for (size_t d = 0; dashes && d < dashCount && d < kHatchMaxDashes; ++d)
        if (!std::isfinite(dashes[d]))
            return false;
    VzHatchPatternLine line;
    if (!MakeHatchPatternLine(angle, x0, y0, dx, dy, dashes, dashCount, line))
        return false;
    stagedLines_.push_back(line);
    return true;
}

bool VzDbHatch::EndPatternLines() {
    if (stagedLines_.empty())
        return true;
    SetPatternLines(std::move(stagedLines_));
    stagedLines_ = {};
    return true;
}

std::u16string VzDbHatch::GetPatternName() const { return IsCustomPattern() ? u"CUSTOM" : name_; }

VzDbEntity* VzDbHatch::AssociatedEntity(size_t index) const {
    if (index >= associated_.size() || !owner)
        return nullptr;
    return owner->FindEntityById(associated_[index]);
}
