#include "dxf_export_report.h"

#include <algorithm>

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
    {u"remplissage trop morcelé pour le fichier (seul son contour est écrit)",
     u"remplissages trop morcelés pour le fichier (seuls leurs contours sont écrits)"},
    {u"remplissage plus mince que les décimales du fichier (écrit en partie ou par son contour)",
     u"remplissages plus minces que les décimales du fichier (écrits en partie ou par leurs contours)"},
    {u"remplissage effacé par l'arrondi de ses points (seul son contour est écrit)",
     u"remplissages effacés par l'arrondi de leurs points (seuls leurs contours sont écrits)"},
    {u"hachure de motif inconnu (sans aucun trait)", u"hachures de motifs inconnus (sans aucun trait)"},
    {u"entité d'un autre type", u"entités d'autres types"},
};
static_assert(std::size(kNames) == static_cast<size_t>(DxfLeftOut::Count));

// The line types or layouts a report names at most, and the length a name is cut to there: the host reads a
// short text.
constexpr size_t kNamedItems = 3;
constexpr size_t kNameUnits = 24;

void AppendItem(std::u16string& text, std::u16string_view item) {
    text += text.empty() ? u"Non écrit dans le fichier DXF : " : u", ";
    text += item;
}

std::u16string CountOf(uint64_t n, std::u16string_view one, std::u16string_view many) {
    std::u16string item = UInt64ToText(n);
    item += u' ';
    item += n == 1 ? one : many;
    return item;
}

// The name whole, or its first units and an ellipsis, never cut between the two halves of a character.
std::u16string CutName(const std::u16string& name) {
    if (name.size() <= kNameUnits)
        return name;
    size_t keep = kNameUnits - 1;
    if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF)
        --keep;
    return name.substr(0, keep) + u"…";
}

// "A, B et C", "A, B, C et 2 autres": the first few names, each cut, so that the report stays short enough
// for the host to read it whole.
void AppendNames(std::u16string& item, const std::vector<std::u16string>& names) {
    const size_t n = names.size();
    const size_t named = std::min(n, kNamedItems);
    for (size_t i = 0; i < named; ++i) {
        if (i != 0)
            item += i + 1 == n ? u" et " : u", ";
        item += CutName(names[i]);
    }
    if (n > named) {
        item += u" et ";
        item += CountOf(n - named, u"autre", u"autres");
    }
}

}  // namespace

void DxfExportReport::AddLayout(std::u16string_view name, uint64_t entities) {
    layouts_.emplace_back(name);
    layoutEntities_ += entities;
}

// "2 présentations de l'espace papier (2112 entités : PLAN et COUPE)".
void DxfExportReport::AppendLayouts(std::u16string& text) const {
    if (layouts_.empty())
        return;
    std::u16string item = CountOf(layouts_.size(), u"présentation de l'espace papier (",
                                  u"présentations de l'espace papier (");
    item += CountOf(layoutEntities_, u"entité : ", u"entités : ");
    AppendNames(item, layouts_);
    item += u')';
    AppendItem(text, item);
}

void DxfExportReport::AddLinetypeWithoutShapes(std::u16string_view name) {
    linetypesWithoutShapes_.emplace_back(name);
}

// "1 polyligne 3D (écrite à plat)", "1 texte de plus de 499 caractères (seul son début est écrit)", "2 types
// de ligne complexes (seuls leurs tirets sont écrits : ZIGZAG et TRACKS)": a line type's shapes and texts are
// lost, but its dashes are kept; the first few are named.
void DxfExportReport::AppendKeptInPart(std::u16string& text) const {
    if (flatPolylines_ != 0)
        AppendItem(text,
                   CountOf(flatPolylines_, u"polyligne 3D (écrite à plat)", u"polylignes 3D (écrites à plat)"));
    if (cutTexts_ != 0)
        AppendItem(text, CountOf(cutTexts_, u"texte de plus de 499 caractères (seul son début est écrit)",
                                 u"textes de plus de 499 caractères (seul leur début est écrit)"));
    const size_t n = linetypesWithoutShapes_.size();
    if (n == 0)
        return;
    std::u16string item = CountOf(n, u"type de ligne complexe (seuls ses tirets sont écrits : ",
                                  u"types de ligne complexes (seuls leurs tirets sont écrits : ");
    AppendNames(item, linetypesWithoutShapes_);
    item += u')';
    AppendItem(text, item);
}

bool DxfExportReport::Empty() const {
    for (uint64_t n : counts_)
        if (n != 0)
            return false;
    return OthersEmpty();
}

std::u16string DxfExportReport::Text() const {
    std::u16string text;
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] == 0)
            continue;
        AppendItem(text, CountOf(counts_[i], kNames[i].one, kNames[i].many));
    }
    AppendLayouts(text);
    AppendKeptInPart(text);
    if (!text.empty())
        text += u'.';
    return text;
}
