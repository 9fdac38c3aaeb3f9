/*
 * Routes a property read or write to the handler of one object family, chosen by the id range and,
 * where families share a range, by the kind of the handle. Values are not passed as arguments: a
 * put finds them in the shared exchange registers, and a get leaves its result there for the
 * caller. Null handles are dealt with before the ranges are tested. The ranges do not overlap, so
 * the answer of the matching branch is final, and an id that matches none gives 0.
 */
#include "api/prop_dispatch.h"

#include "api/api_cmd_window.h"
#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/api_tin_items.h"
#include "api/prop_families.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/table_record.h"
#include "entities/linear/attrib_record.h"
#include "entities/linear/road_alignment.h"
#include "entities/linear/vertex.h"
#include "view/view_window.h"

namespace {

// Both ends belong to the range.
bool InRange(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

// A live road-plan vertex (tag 1411), or null.
VzRPlanRec* AsRoadPlanVertex(void* handle) {
    return static_cast<VzRPlanRec*>(AsTaggedObject(handle, VzLiveKind::Vertex, VzRPlanRec::kTag));
}

// A live block-reference attribute (tag 4112), or null.
VzAttrib* AsAttrib(void* handle) { return IsAttribObject(handle) ? static_cast<VzAttrib*>(handle) : nullptr; }

}  // namespace

void ClearPropValues() {
    VzPropExchange& x = EnginePropExchange();
    x.boolValue = false;
    x.intValue = 0;
    x.int64Value = 0;
    x.handle = nullptr;
    x.doubleValue = 0.0;
    x.text.clear();
}

// Families that are not part of the engine yet answer 0 at their place in the order below; each joins at
// its marked line when its objects exist.
int32_t PropPutDispatch(void* handle, int32_t id, int32_t kind) {
    // Tested ahead of the ranges, so with a null handle even an id such as 5001 goes to the
    // engine-wide settings and not to an entity.
    if (!handle)
        return GlobalPropPut(id, kind) ? 1 : 0;

    if (InRange(id, 3001, 3299)) {
        VzDrawing* drawing = AsDrawing(handle);
        return drawing && DrawingPropPut(*drawing, id, kind) ? 1 : 0;
    }
    if (InRange(id, 4000, 4999)) {
        // Paint images have no writable properties.
        VzDbTableRecord* record = AsTableRecord(handle);
        return record && RecordPropPut(*record, id, kind) ? 1 : 0;
    }
    if (InRange(id, 5001, 9999)) {
        // Entities and attributes share this id range, so the handle decides. Once it is
        // recognised as an entity, a refusal by the entity is final and the attribute path is not
        // tried.
        if (VzDbEntity* entity = AsEntity(handle))
            return EntityPropPut(*entity, id, kind) ? 1 : 0;
        // Block-reference attributes (tag 4112): only 5505 replaces the attribute's value.
        VzAttrib* attrib = AsAttrib(handle);
        return attrib && attrib->PutProp(id) ? 1 : 0;
    }
    if (InRange(id, 10001, 10040)) {
        VzVertex* vertex = AsVertex(handle);
        return vertex && vertex->PutProp(id, kind) ? 1 : 0;
    }
    if (InRange(id, 10041, 10070))
        return 0;  // road-plan vertices are read-only
    if (InRange(id, 12001, 12999)) {
        VzEventRecord* record = AsEventRecord(handle);
        return record && EventPropPut(*record, id) ? 1 : 0;
    }
    if (InRange(id, 301, 499)) {
        VzWindow* view = VzWindow::FromHandle(handle);
        if (!view)
            return 0;
        VzWindow::InUse inUse(view);  // a write may tell the host, which may delete the view
        return WindowPropPut(*view, id, kind) ? 1 : 0;
    }
    // The handle is passed on unresolved here and in several branches below; recognising it is
    // left to the family's handler.
    if (InRange(id, 2001, 2050))
        return CommandPropPut(handle, id);
    if (InRange(id, 680, 800))
        return TinItemPropPut(handle, id, kind);
    if (InRange(id, 1881, 1890))
        return 0;  // grid objects are read-only
    if (InRange(id, 501, 519))
        return StatusBarPropPut(handle, id, kind);
    // The cursor is engine-wide, so the handle is not passed on. It still has to be non-null,
    // because a null one has already gone to the engine-wide settings. A successful put also moves
    // the cursor, so the order of the calls decides the layout.
    if (InRange(id, 10901, 10910))
        return XDataCursorPropPut(id, kind);
    // The command window (11001) and the property window (11002, 11003).
    if (id == 11001)
        return CmdWindowPropPut(handle, id);
    if (id == 11002 || id == 11003)
        return PropWindowPropPut(handle, id, kind);
    // Font ids 601 to 629 and multi-polygon ids 631 to 649 have a branch only in the get
    // dispatcher, so a put to them ends here with 0.
    return 0;
}

int32_t PropGetDispatch(void* handle, int32_t id, int32_t kind) {
    VzPropExchange& x = EnginePropExchange();
    if (!handle) {
        // What vzGetDrwXData left for the host, read before anything is cleared.
        if ((id == 24 || id == 3003) && kind == kVzPropText)
            return 1;
        // The kind has to match as well: 3251 asked for as another kind falls through to the
        // clearing and the engine-wide handler.
        if (id == 3251 && kind == kVzPropInt) {
            x.intValue = ApiFrameState().xdataCacheSize;
            return 1;
        }
        if (id == 3252 && kind == kVzPropHandle) {
            VzApiFrameState& frame = ApiFrameState();
            // The size decides, not the container, so a host sees a null handle whenever the
            // reported size is 0.
            x.handle = frame.xdataCacheSize > 0 ? frame.xdataCache.data() : nullptr;
            return 1;
        }
    }

    // Must stay below the block above, whose text answer is itself one of these registers and
    // would be wiped. It must also precede the handlers, so that a refused integer read, for
    // example, does not leave the previous request's number behind.
    ClearPropValues();

    if (!handle)
        return GlobalPropGet(id, kind) ? 1 : 0;

    if (InRange(id, 3001, 3299)) {
        VzDrawing* drawing = AsDrawing(handle);
        return drawing && DrawingPropGet(*drawing, id) ? 1 : 0;
    }
    if (InRange(id, 4000, 4999)) {
        if (VzDbTableRecord* record = AsTableRecord(handle))
            return RecordPropGet(*record, id) ? 1 : 0;
        // Paint images share the range with table records, so a handle that is no record gets its
        // second chance here.
        return PaintImagePropGet(handle, id);
    }
    if (InRange(id, 5001, 9999)) {
        if (VzDbEntity* entity = AsEntity(handle))
            return EntityPropGet(*entity, id) ? 1 : 0;
        const VzAttrib* attrib = AsAttrib(handle);
        return attrib && attrib->GetProp(id) ? 1 : 0;
    }
    if (InRange(id, 10001, 10040)) {
        const VzVertex* vertex = AsVertex(handle);
        return vertex && vertex->GetProp(id) ? 1 : 0;
    }
    if (InRange(id, 10041, 10070)) {
        // Ids 10041..10060; the vertex's handler refuses the rest of the range.
        const VzRPlanRec* vertex = AsRoadPlanVertex(handle);
        return vertex && InRange(id, 10041, 10060) && vertex->GetProp(id) ? 1 : 0;
    }
    if (InRange(id, 12001, 12999)) {
        VzEventRecord* record = AsEventRecord(handle);
        return record && EventPropGet(*record, id) ? 1 : 0;
    }
    if (InRange(id, 301, 499)) {
        VzWindow* view = VzWindow::FromHandle(handle);
        if (!view)
            return 0;
        // Keeps the view marked as in use until the handler has returned, as the put dispatcher
        // does.
        VzWindow::InUse inUse(view);
        return WindowPropGet(*view, id, kind) ? 1 : 0;
    }
    if (InRange(id, 601, 629))
        return FontPropGet(handle, id);
    if (InRange(id, 631, 649))
        return MpgonPropGet(handle, id);
    if (InRange(id, 2001, 2050))
        return CommandPropGet(handle, id);
    if (InRange(id, 680, 800))
        return TinItemPropGet(handle, id);
    if (InRange(id, 1881, 1890))
        return GridObjectPropGet(handle, id);
    if (InRange(id, 501, 519))
        return StatusBarPropGet(handle, id);
    // Reading consumes: a successful integer read moves the cursor on by 4 bytes, so repeating the
    // same request returns the next value, not the same one.
    if (InRange(id, 10901, 10910))
        return XDataCursorPropGet(id, kind);
    if (id == 11001)
        return CmdWindowPropGet(handle, id);
    if (id == 11002 || id == 11003)
        return PropWindowPropGet(handle, id);
    return 0;
}
