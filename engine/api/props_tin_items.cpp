// Properties of the items of TIN entities: point types (680..682), points (701..729), triangles
// (731..761) and isolines (781..786, polyline items), for the items the TIN exports have just handed out
// (api_tin.cpp).

#include <algorithm>
#include <string>

#include "api/api_tin_items.h"
#include "database/prop_exchange.h"
#include "foundation/geometry/item_list.h"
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

// The vertex cursor of polyline items, one for the whole engine: the item it is on, its vertex (null past
// the end) and that vertex's index. An item at the same address later (the isolines made again, another
// TIN) is another item: the cursor also keeps the TIN's serial and the change counts of the isoline list
// and of the item's vertices, so that a vertex it holds is only ever one of the item's own.
struct PlineItemCursor {
    const CItemPline* item = nullptr;
    TinItemOrigin origin;
    uint64_t vertexChanges = 0;
    CGeVertex* vertex = nullptr;
    int32_t index = 0;
};
PlineItemCursor g_plineCursor;

bool PlineItemCursorOn(const CItemPline& p, const TinItemOrigin& origin) {
    return g_plineCursor.item == &p && g_plineCursor.origin.tinSerial == origin.tinSerial &&
           g_plineCursor.origin.listChanges == origin.listChanges && g_plineCursor.vertexChanges == p.vertices.ChangeCount();
}

int32_t PolylineGet(CItemPline& p, const TinItemOrigin& origin, int32_t id, VzPropExchange& x) {
    switch (id) {
    case 781: x.doubleValue = p.carriedValue; return 1;
    case 782: x.intValue = static_cast<int32_t>(std::min<uint64_t>(p.Count(), INT32_MAX)); return 1;
    case 783:
        if (!PlineItemCursorOn(p, origin))
            return 0;
        x.intValue = g_plineCursor.index;
        return 1;
    case 784:
    case 785:
        if (!PlineItemCursorOn(p, origin) || !g_plineCursor.vertex)
            return 0;
        x.doubleValue = id == 784 ? g_plineCursor.vertex->x : g_plineCursor.vertex->y;
        return 1;
    case 786: x.SetBool(p.IsClosed()); return 1;
    default: return 0;
    }
}

// Moves the cursor onto the item: 0 to the first vertex, index + 1 to the next one, any other index within
// the item straight to that vertex. The step to the next vertex is taken only from a vertex of this same
// item; coming from another item, the index is reached directly.
int32_t PlineItemMoveCursor(CItemPline& p, const TinItemOrigin& origin, int32_t n) {
    const bool wasOn = PlineItemCursorOn(p, origin);
    g_plineCursor.item = &p;
    g_plineCursor.origin = origin;
    g_plineCursor.vertexChanges = p.vertices.ChangeCount();
    if (!wasOn) {
        g_plineCursor.vertex = nullptr;
        g_plineCursor.index = 0;
    }
    if (n < 0)
        return 0;
    if (n == 0) {
        g_plineCursor.vertex = p.First();
        g_plineCursor.index = 0;
        return 1;
    }
    if (wasOn && n == g_plineCursor.index + 1 && g_plineCursor.vertex) {
        g_plineCursor.vertex = g_plineCursor.vertex->Next();
        g_plineCursor.index = g_plineCursor.vertex ? n : 0;
        return g_plineCursor.vertex ? 1 : 0;
    }
    if (wasOn && n == g_plineCursor.index + 1)
        return 0;  // past the end: walk again from 0
    if (static_cast<uint64_t>(n) < p.Count()) {
        g_plineCursor.vertex = p.VertexAt(static_cast<uint64_t>(n));
        g_plineCursor.index = n;
        return 1;
    }
    g_plineCursor.index = 0;
    return 0;
}

int32_t PolylinePut(CItemPline& p, const TinItemOrigin& origin, int32_t id, int32_t kind,
                    const VzPropExchange& x) {
    if (id != 783 || kind == kVzPropText)
        return 0;
    return PlineItemMoveCursor(p, origin, x.IntOf(kind));
}

}  // namespace

int32_t TinItemPropGet(void* handle, int32_t id) {
    TinItemKind kind{};
    TinItemOrigin origin;
    CQyObject* item = RecentTinItem(handle, kind, &origin);
    if (!item)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    switch (kind) {
    case TinItemKind::PointType: return PtypeGet(*static_cast<CTinPtype*>(item), id, x);
    case TinItemKind::Point: return PointGet(*static_cast<CTinPoint*>(item), id, x);
    case TinItemKind::Triangle: return TriangleGet(*static_cast<CTinTrian*>(item), id, x);
    case TinItemKind::Polyline: return PolylineGet(*static_cast<CItemPline*>(item), origin, id, x);
    }
    return 0;
}

int32_t TinItemPropPut(void* handle, int32_t id, int32_t valueKind) {
    TinItemKind kind{};
    TinItemOrigin origin;
    CQyObject* item = RecentTinItem(handle, kind, &origin);
    if (!item)
        return 0;
    const VzPropExchange& x = EnginePropExchange();
    switch (kind) {
    case TinItemKind::PointType: return PtypePut(*static_cast<CTinPtype*>(item), id, valueKind, x);
    case TinItemKind::Point: return PointPut(*static_cast<CTinPoint*>(item), id, valueKind, x);
    case TinItemKind::Triangle: return TrianglePut(*static_cast<CTinTrian*>(item), id, valueKind, x);
    case TinItemKind::Polyline: return PolylinePut(*static_cast<CItemPline*>(item), origin, id, valueKind, x);
    }
    return 0;
}
