// Properties of the items of TIN entities: point types (680..682), points (701..729) and triangles
// (731..761), for the items the TIN exports have just handed out (api_tin.cpp).

#include <algorithm>
#include <string>

#include "api/api_tin_items.h"
#include "database/prop_exchange.h"
#include "tin/tin_items.h"

namespace {

int32_t PtypeGet(CTinPtype& t, int32_t id, VzPropExchange& x) {
    switch (id) {
    case 680: x.SetText(t.name); return 1;
    case 681: x.SetText(t.drawText); return 1;
    case 682: x.intValue = static_cast<int32_t>(t.colour); return 1;
    default: return 0;
    }
}

int32_t PtypePut(CTinPtype& t, int32_t id, int32_t kind, const VzPropExchange& x) {
    switch (id) {
    case 680: return kind == kVzPropText && t.SetName(x.text) ? 1 : 0;
    case 681:
        if (kind != kVzPropText)
            return 0;
        t.SetDrawText(x.text);
        return 1;
    case 682: t.colour = static_cast<uint32_t>(x.IntOf(kind)); return 1;
    default: return 0;
    }
}

const std::u16string& TextOrEmpty(const TinText& text) {
    static const std::u16string empty;
    return text ? *text : empty;
}

int32_t PointGet(CTinPoint& p, int32_t id, VzPropExchange& x) {
    if (id >= 720 && id <= 729) {
        char16_t line[CTinPoint::kNoteLineSize + 1] = {};
        x.SetText(p.GetNoteLine(id - 720, line, std::size(line)) ? std::u16string_view(line) : std::u16string_view());
        return 1;
    }
    switch (id) {
    case 701:
        x.handle = p.ptype;
        x.SetText(p.ptype ? p.ptype->name : std::u16string());
        return 1;
    case 702: x.intValue = static_cast<int32_t>(p.number & 0xFFFFFFFFu); return 1;
    case 703: x.doubleValue = p.x; return 1;
    case 704: x.doubleValue = p.y; return 1;
    case 705: x.doubleValue = p.z; return 1;
    case 706: x.intValue = p.ptype ? static_cast<int32_t>(p.ptype->colour) : 0; return 1;
    case 707: x.SetText(p.ptype ? p.ptype->name : std::u16string()); return 1;
    case 708: x.SetText(TextOrEmpty(p.name)); return 1;
    case 709: x.SetText(TextOrEmpty(p.extraText)); return 1;
    case 715: x.SetText(TextOrEmpty(p.imageFile)); return 1;
    default: return 0;
    }
}

int32_t PointPut(CTinPoint& p, int32_t id, int32_t kind, const VzPropExchange& x) {
    if (id >= 720 && id <= 729)
        return kind == kVzPropText && p.SetNoteLine(id - 720, x.text) ? 1 : 0;
    const bool text = kind == kVzPropText;
    switch (id) {
    // The point's type is not changed through its property.
    case 701: return text ? 0 : 1;
    // Coordinates are stored alone: the triangles follow through vzTIN_TriUpdate.
    case 703: p.x = x.NumberOf(kind); return 1;
    case 704: p.y = x.NumberOf(kind); return 1;
    case 705: p.z = x.NumberOf(kind); return 1;
    case 708:
        if (!text)
            return 0;
        p.SetName(x.text);
        return 1;
    case 709:
        if (!text)
            return 0;
        p.SetExtraText(x.text);
        return 1;
    case 715:
        if (!text)
            return 0;
        p.SetImageFile(x.text);
        return 1;
    default: return 0;
    }
}

int32_t TriangleGet(CTinTrian& t, int32_t id, VzPropExchange& x) {
    const CTinPoint* v[3] = {t.p1, t.p2, t.p3};
    if (id >= 732 && id <= 734) {
        x.handle = const_cast<CTinPoint*>(v[id - 732]);
        return 1;
    }
    if (id >= 735 && id <= 743) {
        const CTinPoint* p = v[(id - 735) / 3];
        const int axis = (id - 735) % 3;
        x.doubleValue = axis == 0 ? p->x : axis == 1 ? p->y : p->z;
        return 1;
    }
    double value = 0;
    switch (id) {
    case 731: x.intValue = t.number; return 1;
    case 744: value = t.cx; break;
    case 745: value = t.cy; break;
    case 746: value = t.cz; break;
    case 747: value = t.nx; break;
    case 748: value = t.ny; break;
    case 749: value = t.nz; break;
    case 750: value = t.FlowDirection(); break;
    case 751: value = t.xmin; break;
    case 752: value = t.ymin; break;
    case 753: value = t.zmin; break;
    case 754: value = t.xmax; break;
    case 755: value = t.ymax; break;
    case 756: value = t.zmax; break;
    case 757: value = t.xmax - t.xmin; break;
    case 758: value = t.ymax - t.ymin; break;
    case 759: value = t.zmax - t.zmin; break;
    case 760: x.intValue = t.flags; return 1;
    case 761: x.SetBool(t.IsSelected()); return 1;
    default: return 0;
    }
    x.doubleValue = value;
    return 1;
}

int32_t TrianglePut(CTinTrian& t, int32_t id, int32_t kind, const VzPropExchange& x) {
    switch (id) {
    case 760: t.flags = static_cast<uint8_t>(x.IntOf(kind) & 0xFF); return 1;
    case 761: t.SetSelected(x.FlagOf(kind)); return 1;
    default: return 0;
    }
}

}  // namespace

int32_t TinItemPropGet(void* handle, int32_t id) {
    TinItemKind kind{};
    CQyObject* item = RecentTinItem(handle, kind);
    if (!item)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    switch (kind) {
    case TinItemKind::PointType: return PtypeGet(*static_cast<CTinPtype*>(item), id, x);
    case TinItemKind::Point: return PointGet(*static_cast<CTinPoint*>(item), id, x);
    case TinItemKind::Triangle: return TriangleGet(*static_cast<CTinTrian*>(item), id, x);
    }
    return 0;
}

int32_t TinItemPropPut(void* handle, int32_t id, int32_t valueKind) {
    TinItemKind kind{};
    CQyObject* item = RecentTinItem(handle, kind);
    if (!item)
        return 0;
    const VzPropExchange& x = EnginePropExchange();
    switch (kind) {
    case TinItemKind::PointType: return PtypePut(*static_cast<CTinPtype*>(item), id, valueKind, x);
    case TinItemKind::Point: return PointPut(*static_cast<CTinPoint*>(item), id, valueKind, x);
    case TinItemKind::Triangle: return TrianglePut(*static_cast<CTinTrian*>(item), id, valueKind, x);
    }
    return 0;
}
