// The pattern of an imported hatch that the file does not mark solid: the pattern lines the record carries, at
// the hatch's angle and scale, which draw what the file's author saw; a record without lines takes the engine's
// own pattern of its name when the engine's pattern file has one (a pattern of the same name there may be
// drawn in other units: at the record's scale it could miss the hatch altogether). A hatch that gets
// neither keeps its pattern name without lines and covers nothing, as other readers draw it: only the
// file's mark makes a hatch solid.

#include "dxf_hatch_pattern.h"
#include "dxf_import_convert.h"
#include "foundation/text_case.h"

namespace dxf_import_hatch_pattern {

// The engine's pattern file, taken from the engine's folder.
constexpr const char16_t* kEnginePatternFile = u"hatches.pat";

}  // namespace dxf_import_hatch_pattern

using namespace vzapi;

void DxfImporter::GiveHatchPattern(Handle hatch, const CDxfEntHatch& r) {
    using namespace dxf_import_hatch_pattern;
    // The values the hatch took: a scale the engine refused is the engine's own.
    const double scale = vz_.propGetFloat(hatch, VZ_PROP_HATCH_SCALE);
    const double angle = vz_.propGetFloat(hatch, VZ_PROP_HATCH_ANGLE);
    const std::u16string text = DxfHatchPatternText(r.m_patternDefs, scale, angle);
    if (!text.empty()) {
        vz_.hatchSetPattern(hatch, u"", text.c_str(), scale, angle);
        return;
    }
    // "SOLID" from the pattern file would make the hatch solid, which only the file's mark does.
    const bool known = !r.m_pattern.empty() && !EqualsNoCase(r.m_pattern, u"SOLID") &&
                       !patternsNotInFile_.count(r.m_pattern);
    if (known && vz_.hatchSetPattern(hatch, kEnginePatternFile, r.m_pattern.c_str(), scale, angle))
        return;
    if (known)
        patternsNotInFile_.insert(r.m_pattern);
    // The hatch was made solid, and a pattern the engine could not read may have taken its name; one
    // without a name stays solid.
    vz_.propPutStr(hatch, VZ_PROP_HATCH_NAME, r.m_pattern.c_str());
    vz_.propPutBool(hatch, VZ_PROP_HATCH_SOLID, 0);
}
