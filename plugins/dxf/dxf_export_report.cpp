#include "dxf_export_report.h"

#include "foundation/object_id.h"

namespace {

struct KindName {
    const char16_t* one;
    const char16_t* many;
};

// In the order of DxfLeftOut.
constexpr KindName kNames[] = {
    {u"ligne de construction", u"lignes de construction"},
    {u"image", u"images"},
    {u"définition d'attribut", u"définitions d'attributs"},
    {u"valeur d'attribut", u"valeurs d'attributs"},
    {u"remplissage (seul son contour est écrit)", u"remplissages (seuls leurs contours sont écrits)"},
    {u"remplissage d'un contour qui se recoupe trop (seul son contour est écrit)",
     u"remplissages de contours qui se recoupent trop (seuls leurs contours sont écrits)"},
    {u"hachure de motif inconnu (sans aucun trait)", u"hachures de motifs inconnus (sans aucun trait)"},
    {u"entité d'un autre type", u"entités d'autres types"},
};
static_assert(std::size(kNames) == static_cast<size_t>(DxfLeftOut::Count));

}  // namespace

bool DxfExportReport::Empty() const {
    for (uint64_t n : counts_)
        if (n != 0)
            return false;
    return true;
}

std::u16string DxfExportReport::Text() const {
    std::u16string text;
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] == 0)
            continue;
        text += text.empty() ? u"Non écrit dans le fichier DXF : " : u", ";
        text += UInt64ToText(counts_[i]);
        text += u' ';
        text += counts_[i] == 1 ? kNames[i].one : kNames[i].many;
    }
    if (!text.empty())
        text += u'.';
    return text;
}
