/*
 * Implements the table records and header of a DXF import: setters that store parsed values within
 * their limits, the pattern text of a linetype, and the release of texts. The table readers fill a
 * working record through the setters, and LinkRecords then connects layers to linetypes and
 * linetype elements to styles by pointer. PatternText reads through those style pointers, so it
 * needs the links made and the texts not yet released.
 */
#include "dxf_records.h"

#include <algorithm>

#include "dxf_decode.h"
#include "dxf_entities.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"

namespace dxf_records {

std::u16string_view Cut(std::u16string_view name) { return name.substr(0, std::min(name.size(), kDxfMaxName)); }

}  // namespace dxf_records

bool DxfSameName(std::u16string_view a, std::u16string_view b) { return EqualsNoCase(a, b); }

std::u16string DxfFoldedName(std::u16string_view name) { return ToLowerText(name); }

// Each text is swapped with an empty one, which gives its memory back (clear() would keep it).
void CDxfTableRecord::ReleaseTexts() { std::u16string().swap(m_name); }

void CDxfLayer::ReleaseTexts() {
    CDxfTableRecord::ReleaseTexts();
    std::u16string().swap(m_ltypeName);
}

// With the elements gone, PatternText returns false, so the pattern has to be taken before this
// call.
void CDxfLtype::ReleaseTexts() {
    CDxfTableRecord::ReleaseTexts();
    std::u16string().swap(m_description);
    std::vector<CDxfLtypeElement>().swap(m_elements);
}

// A linetype's PatternText reads the font and name of the styles its elements point to, so these
// must outlive the building of linetype patterns.
void CDxfStyle::ReleaseTexts() {
    CDxfTableRecord::ReleaseTexts();
    std::u16string().swap(m_font);
    std::u16string().swap(m_bigFont);
}

void CDxfBlock::ReleaseTexts() {
    CDxfTableRecord::ReleaseTexts();
    std::u16string().swap(m_description);
    std::u16string().swap(m_xrefPath);
}

int CDxfHeader::SetCodePage(std::u16string_view name) {
    m_codePage = DxfCodePageNumber(name);
    return m_codePage;
}

void CDxfLayer::SetName(std::u16string_view name) {
    m_name = dxf_records::Cut(name);
    m_isLayer0 = m_name == u"0";
}

void CDxfLayer::SetColor(int color) {
    if (color >= 1 && color <= 255)
        m_color = color;
}

void CDxfLayer::SetTrueColor(int color) { m_trueColor = color < 0 ? -1 : (color & 0xFFFFFF); }

void CDxfLayer::SetLineWeight(int weight) {
    if (weight == -3 || (weight >= 0 && weight <= 1000))
        m_lineWeight = weight;
}

// The old link belonged to the previous name; LinkRecords looks the new one up after the parse.
void CDxfLayer::SetLtypeName(std::u16string_view name) {
    m_ltypeName = dxf_records::Cut(name);
    m_ltype = nullptr;
}

void CDxfLtype::SetName(std::u16string_view name) {
    m_name = dxf_records::Cut(name);
    if (DxfSameName(m_name, u"Continuous"))
        m_kind = 1;
    else if (DxfSameName(m_name, u"ByLayer"))
        m_kind = 2;
    else if (DxfSameName(m_name, u"ByBlock"))
        m_kind = 3;
    else
        m_kind = 0;
}

// Clearing first matters: resize alone would keep the values of earlier elements. The count has no
// upper limit here; ReadLtypeTable caps it at the number of groups left.
void CDxfLtype::SetElementCount(int count) {
    m_elements.clear();
    if (count > 0)
        m_elements.resize(static_cast<size_t>(count));
}

bool CDxfLtype::PatternText(std::u16string& out) const {
    out.clear();
    if (m_elements.empty())
        return false;
    auto number = [&out](double value) { out += FormatDecimal(value, 5, true); };
    for (const CDxfLtypeElement& e : m_elements) {
        number(e.m_length);
        out += u',';
        // An element whose style was not linked contributes its length alone. When both shape and
        // text are set, the shape wins. For example, length -5.08, shape 132, font "a.shx" and
        // scale 2.54 give "-5.08,[132,a.shx,S=2.54],".
        if ((e.m_shape != 0 || !e.m_text.empty()) && e.m_style) {
            out += u'[';
            if (e.m_shape != 0) {
                out += IntToText(e.m_shape);
                out += u',';
                out += e.m_style->m_font;
            } else {
                out += u'"';
                out += e.m_text;
                out += u"\",";
                out += e.m_style->Name();
            }
            if (e.m_scale > 0.0) {
                out += u",S=";
                number(e.m_scale);
            }
            if (e.m_rotation != 0.0) {
                out += e.m_absRotation ? u",A=" : u",R=";
                number(e.m_rotation);
            }
            if (e.m_offsetX != 0.0) {
                out += u",X=";
                number(e.m_offsetX);
            }
            if (e.m_offsetY != 0.0) {
                out += u",Y=";
                number(e.m_offsetY);
            }
            out += u"],";
        }
    }
    // Each element ends with a comma, so the last one is surplus.
    if (!out.empty() && out.back() == u',')
        out.pop_back();
    if (out.size() > kMaxPatternText)
        out.resize(kMaxPatternText);
    if (out.size() < 2) {
        out.clear();
        return false;
    }
    return true;
}

void CDxfStyle::SetName(std::u16string_view name) {
    m_name = dxf_records::Cut(name);
    if (DxfSameName(m_name, u"Standard"))
        m_isStandard = true;
}

// Defined here, where dxf_entities.h completes CDxfEntity: destroying the owned entity records
// needs the full type.
CDxfBlock::CDxfBlock() = default;
CDxfBlock::~CDxfBlock() = default;

// The kind is worked out anew on every call, so ReadBlockRecordTable can reset its reused record
// with an empty name. "*Paper_Space0" gives 2, while "*Model_Space0" gives 0 because that name
// must match whole.
void CDxfBlock::SetName(std::u16string_view name) {
    m_name = dxf_records::Cut(name);
    if (DxfSameName(m_name, u"*Model_Space"))
        m_space = 1;
    else if (m_name.size() >= 12 && DxfSameName(std::u16string_view(m_name).substr(0, 12), u"*Paper_Space"))
        m_space = 2;
    else
        m_space = 0;
}
