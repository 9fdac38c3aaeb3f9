/*
 * Builds the French sentence from the running count of shortened texts, without changing it.
 */
#include "dxf_import_report.h"

#include "foundation/object_id.h"

std::u16string DxfImportReport::Text() const {
    if (cutMTexts_ == 0)
        return {};
    std::u16string text = u"Lu en partie : ";
    text += UInt64ToText(cutMTexts_);
    // Zero has already returned, so 1 takes the singular and 2 or more the plural.
    text += cutMTexts_ == 1 ? u" texte multiligne de plus de 7996 caractères (seul son début est gardé)."
                            : u" textes multilignes de plus de 7996 caractères (seul leur début est gardé).";
    return text;
}
