// Dimensions and their styles. A DIMENSION whose block is in the file is a reference to that block, which
// draws it as the program that wrote the file drew it. One without its block (some programs write none and
// leave the drawing to the reader) becomes the engine's own dimension of its kind, made from its definition
// points as the writer writes them, so that it is drawn and measures as it did.

#include <cmath>

#include "dxf_import_convert.h"
#include "foundation/object_id.h"

namespace dxf_import_dimensions {

using namespace vzapi;

struct Pt {
    double x = 0.0, y = 0.0;
};

Pt Flat(const DxfPoint& p) { return {p[0], p[1]}; }

// `p` moved onto the line through `on` in the direction `angle`.
Pt OntoLine(const Pt& p, const Pt& on, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double t = (p.x - on.x) * ux + (p.y - on.y) * uy;
    return {on.x + t * ux, on.y + t * uy};
}

// The text's place for a radial dimension: the engine puts the point on the curve in the text's direction
// from the centre, so the text goes onto the line from the centre through the file's point on the curve, as
// far from the centre as the file's text (on the point's side for a radius; a diameter's text may stand on
// either side). A text at the centre stands at the curve.
Pt AlongRadius(const Pt& centre, const Pt& onCurve, const Pt& text, bool eitherSide) {
    const double dx = onCurve.x - centre.x, dy = onCurve.y - centre.y;
    const double radius = std::hypot(dx, dy);
    if (radius == 0.0)
        return text;
    double t = ((text.x - centre.x) * dx + (text.y - centre.y) * dy) / radius;
    if (!eitherSide || t == 0.0)
        t = t == 0.0 ? radius : std::fabs(t);
    return {centre.x + t * dx / radius, centre.y + t * dy / radius};
}

// The kinds of group 70 (its low four bits).
enum DimKind { kRotated = 0, kAligned = 1, kAngular = 2, kDiameter = 3, kRadius = 4, kAngular3Point = 5, kOrdinate = 6 };
constexpr int kOrdinateXAxis = 64;

// Where an angle's text stands along its arc: the middle.
constexpr double kArcMiddle = 0.5;

}  // namespace dxf_import_dimensions

using namespace vzapi;
using namespace dxf_import_dimensions;

void DxfImporter::ConvertDimStyles() {
    Handle standard = vz_.propGetHandle(drawing_, VZ_PROP_DRW_DIMSTYLE_STANDARD);
    for (CDxfDimStyle& s : reader_.m_dimStyles) {
        if (s.m_name.empty())
            continue;
        Handle record = DxfSameName(s.m_name, u"Standard") ? standard : vz_.drwAddDimStyle(drawing_, s.m_name.c_str());
        // A name the engine already holds (its own styles) is that style.
        if (!record)
            record = vz_.drwGetObjectByName(drawing_, VZ_TABLE_DIMSTYLE, s.m_name.c_str());
        s.m_converted = record;
        if (!record)
            continue;
        if (s.m_handle)
            vz_.propPutStr(record, VZ_PROP_TREC_ID, FormatHandleHex(s.m_handle).c_str());
        auto put = [&](int prop, const std::optional<double>& value) {
            if (value)
                vz_.propPutFloat(record, prop, *value);
        };
        put(VZ_PROP_DIMSTYLE_SCALE, s.m_scale);
        put(VZ_PROP_DIMSTYLE_ARRSIZE, s.m_arrowSize);
        put(VZ_PROP_DIMSTYLE_EXTOFF, s.m_extOffset);
        put(VZ_PROP_DIMSTYLE_EXTEXT, s.m_extBeyond);
        put(VZ_PROP_DIMSTYLE_TH, s.m_textHeight);
        put(VZ_PROP_DIMSTYLE_MSCALE, s.m_measureScale);
        put(VZ_PROP_DIMSTYLE_TOFF, s.m_textGap);
        if (s.m_decimals)
            vz_.propPutInt(record, VZ_PROP_DIMSTYLE_LUPREC, *s.m_decimals);
        if (s.m_textAbove)
            vz_.propPutInt(record, VZ_PROP_DIMSTYLE_TVERT, *s.m_textAbove);
        if (s.m_textStyle)
            for (const auto& style : reader_.m_styles)
                if (style->m_handle == s.m_textStyle) {
                    if (Handle textStyle = EngineRecord(style.get()))
                        vz_.propPutHandle(record, VZ_PROP_DIMSTYLE_TSTYLE, textStyle);
                    break;
                }
    }
}

DxfImporter::Handle DxfImporter::DimStyleOf(const CDxfEntDim& r) const {
    if (r.m_styleName.empty())
        return nullptr;
    const size_t known = reader_.m_lookup.dimStyles.Find(reader_.m_dimStyles, r.m_styleName);
    return known == SIZE_MAX ? nullptr : static_cast<Handle>(reader_.m_dimStyles[known].m_converted);
}

void DxfImporter::ConvertDimension(const CDxfEntDim& r, Handle block) {
    if (Handle picture = EngineRecord(r.m_block)) {
        if (Handle e = vz_.blockAddBlockRef(block, picture, 0.0, 0.0, 1.0, 0.0))
            ApplyEntityProperties(e, r);
        return;
    }
    Handle e = NewDimension(r, block);
    if (!e)
        return;
    SetZ(e, r.m_defPoint[2]);
    ApplyEntityProperties(e, r);
    if (Handle style = DimStyleOf(r))
        vz_.propPutHandle(e, VZ_PROP_DIM_DIMSTYLE, style);
}

DxfImporter::Handle DxfImporter::NewDimension(const CDxfEntDim& r, Handle block) {
    const char16_t* text = r.m_text.c_str();
    const Pt def = Flat(r.m_defPoint), p13 = Flat(r.m_point13), p14 = Flat(r.m_point14), p15 = Flat(r.m_point15);
    const Pt textAt = Flat(ObjectToDrawing(r.m_extrusion, r.m_textPoint));
    switch (r.m_dimType & 0x0F) {
    case kRotated: {
        // The dimension line runs through the definition point at the measuring angle; the text stands on it
        // where the file places the text's middle.
        const Pt line = OntoLine(textAt, def, r.m_angle);
        return vz_.blockAddDimLin(block, p13.x, p13.y, p14.x, p14.y, line.x, line.y, r.m_angle, text);
    }
    case kAligned: {
        const Pt line = OntoLine(textAt, def, std::atan2(p14.y - p13.y, p14.x - p13.x));
        return vz_.blockAddDimAli(block, p13.x, p13.y, p14.x, p14.y, line.x, line.y, text);
    }
    case kAngular: {
        // The angle between the line from 13 to 14 and the one from 15 to 10, on the side of the arc point.
        const Pt arc = Flat(ObjectToDrawing(r.m_extrusion, r.m_arcPoint));
        return vz_.blockAddDimAng2(block, p13.x, p13.y, p14.x, p14.y, p15.x, p15.y, def.x, def.y, arc.x, arc.y,
                                   kArcMiddle, text);
    }
    case kAngular3Point:
        // The vertex is 15, the legs run to 13 and 14, the arc passes through 10.
        return vz_.blockAddDimAng(block, p15.x, p15.y, p13.x, p13.y, p14.x, p14.y, def.x, def.y, kArcMiddle, text);
    case kDiameter: {
        // The diameter runs from 10 to the point on the curve (15): its middle is the centre.
        const Pt centre{(def.x + p15.x) / 2.0, (def.y + p15.y) / 2.0};
        const Pt at = AlongRadius(centre, p15, textAt, true);
        return vz_.blockAddDimDia(block, centre.x, centre.y, p15.x, p15.y, at.x, at.y, text);
    }
    case kRadius: {
        const Pt at = AlongRadius(def, p15, textAt, false);
        return vz_.blockAddDimRad(block, def.x, def.y, p15.x, p15.y, at.x, at.y, text);
    }
    case kOrdinate:
        return vz_.blockAddDimOrd(block, p13.x, p13.y, p14.x, p14.y, (r.m_dimType & kOrdinateXAxis) != 0, text);
    default:
        return nullptr;
    }
}
