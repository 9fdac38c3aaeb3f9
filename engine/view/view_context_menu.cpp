// The context menu of a right press: which items it offers for what lies under the cursor, the targets
// the chosen item will act on, and the popup itself.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/block_ops/entity_queries.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/vertex.h"
#include "entities/raster/image_ref.h"
#include "foundation/lang_table.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// The item ids the menus offer (command ids run by command execution; 32101.. are the view's own).
enum : int32_t {
    kIdZoomExtents = 33, kIdZoomPage = 34, kIdZoomPrevious = 35, kIdZoomLimits = 36, kIdZoomWindow = 51,
    kIdVpModel = 56, kIdVpActivate = 57, kIdVpDeactivate = 58, kIdEditModeOn = 59, kIdEditModeOff = 60,
    // kIdMagZoom4 is the first of six ids in a row: AddMagnifierItems adds the level, 0 to 5, to
    // it. So 74 to 79 are taken, and a new item must not use 75 to 79.
    kIdMagOff = 72, kIdMagParams = 73, kIdMagZoom4 = 74,
    kIdGrid = 101, kIdOsnap = 102, kIdPolarTracking = 103,
    kIdClipRects = 250, kIdCbCopy = 402, kIdCbPaste = 403, kIdCopy = 410, kIdErase = 411, kIdMove = 412,
    kIdRotate = 413, kIdScale = 414, kIdMirror = 415, kIdExplode = 416, kIdSplit = 417, kIdJoin = 418,
    kIdAlign = 431, kIdCloseBlock = 439, kIdBlockBase = 440, kIdOffset = 443, kIdImageRes = 451,
    kIdImagePos = 452, kIdVpLayers = 501, kIdCreateBlock = 508, kIdCreateShape = 239, kIdUnselectAll = 1003,
    kIdClipDelete = 32204, kIdClipCbCopy = 32205, kIdClipBitmap = 32206, kIdClipBitmaps = 32207,
};


// The text is looked up from its language key here, so callers pass keys and not texts. A caller
// that wants a greyed item has to pass `checked` as well, since it comes first.
void Add(std::vector<VzMenuItem>& menu, int32_t id, std::u16string_view key, bool checked = false,
         bool greyed = false) {
    VzMenuItem item;
    item.id = id;
    item.text = EngineText(key);
    item.checked = checked;
    item.disabled = greyed;
    menu.push_back(std::move(item));
}

void Separator(std::vector<VzMenuItem>& menu) {
    VzMenuItem item;
    item.separator = true;
    menu.push_back(std::move(item));
}

// A candidate point hit by the cursor point: strictly inside the square of half side tol, or on it too.
bool HitStrict(const CGePoint& c, const VzDPoint& p, double tol) {
    // With the cursor at x = 100 and tol = 5, a candidate at 95 or 105 misses and one at 95.1
    // hits. A tolerance of 0 hits nothing, not even a candidate exactly at the cursor.
    return p.x - tol < c.x && c.x < p.x + tol && p.y - tol < c.y && c.y < p.y + tol;
}
// The first vertex of a list (from `v` on) strictly within the tolerance of the point, or null.
template <class Vertex>
Vertex* VertexAt(Vertex* v, const VzDPoint& point, double tol) {
    // The first match in list order wins, not the nearest one, so where vertices crowd within the
    // tolerance the earlier vertex is taken. An empty list gives null.
    while (v && !HitStrict(v->Point(), point, tol))
        v = v->Next();
    return v;
}
// The edges count here, so a candidate exactly tol away still hits. The line and arc menus use
// this test, the vertex menus the strict one.
bool HitInclusive(const CGePoint& c, const VzDPoint& p, double tol) {
    return p.x - tol <= c.x && c.x <= p.x + tol && p.y - tol <= c.y && c.y <= p.y + tol;
}

// Whether the block is a layout whose paper is a fixed size (the custom paper is a plain square).
bool LayoutHasPaperPage(const VzDbBlock& block) {
    // The page is tested before its paper is read, so a layout without a page simply has no paper
    // page and gets no page zoom.
    return block.kind == kVzBlockLayout && block.page && block.page->paper.unlimited == 0;
}

}  // namespace

VzWindow::MenuVertexTargets& VzWindow::MenuVertices() {
    // One static set serves all the windows, unlike menuTargets_, which each window has for
    // itself. A menu built in another view overwrites the vertex kept here.
    static MenuVertexTargets targets;
    return targets;
}

void VzWindow::ClearMenuTargets() {
    menuTargets_.entity = {};
    menuTargets_.grip = 0;
    menuTargets_.polyline = {};
    menuTargets_.rplan = {};
    menuTargets_.viewport = {};
}

double VzWindow::MenuPickTolerance() const {
    // The pick box size is in pixels and counts from the centre to the side. Multiplied by the
    // units per pixel it becomes a drawing distance, so the hit area keeps its size on screen at
    // any zoom: 5 pixels at 0.2 units each give 1.0 unit.
    return double(EngineSelSettings().pickBoxSize) * UnitsPerPixel();
}

// The result tells AddGeneralItems whether a separator must follow the recent commands. With 0 and
// nothing added, the general menu starts directly with the zoom items.
int32_t VzWindow::AddRecentCommandItems(std::vector<VzMenuItem>&) { return 0; }

// The tests run in order of precedence and the first case that fits ends the build: no live block,
// magnifier, clip rectangles, selection, a block open for editing, then viewports. Moving a test
// changes which menu wins where two cases hold at once. The two unnamed flags have no influence on
// the result.
bool VzWindow::BuildContextMenu(std::vector<VzMenuItem>& menu, const VzDPoint& point, bool, bool) {
    VzDbBlock* block = LiveBlock();
    if (!block) {
        AddGeneralItems(menu, false);
        return true;
    }
    // The magnifier is tested in pixels, so the drawing point is converted back first.
    const VzPixelPoint pixel = DrawingToPixel(point.x, point.y);
    if (CursorInMagnifier(pixel.x, pixel.y)) {
        AddMagnifierItems(menu);
        return true;
    }
    if (clipRectMode_) {
        AddClipRectItems(menu);
        return true;
    }
    if (block->selection.Count() != 0) {
        // Only a lone selected entity can get a menu of its own type. With several selected, e
        // stays null and the common selection items are used.
        VzDbEntity* e = block->selection.Count() == 1 ? block->GetSelEntity(true) : nullptr;
        // The handlers for lines, arcs and vertices return false before they add anything when the
        // cursor is on none of their points. The menu is then still empty and AddSelectionItems
        // can fill it. A new handler has to keep to this, or its items would be mixed with the
        // common ones.
        bool done = false;
        if (e) {
            switch (e->type) {
            case kEntTypeLine: done = AddLineItems(menu, *e, point); break;
            case kEntTypePolyline: done = AddPlineVertexItems(menu, *e, point); break;
            case kEntTypeArc: done = AddArcItems(menu, *e, point); break;
            case kEntTypeMline: done = AddMlineVertexItems(menu, *e, point); break;
            case kEntTypeRPlan: done = AddRPlanVertexItems(menu, *e, point); break;
            case kEntTypeTin: done = AddTinItems(menu); break;
            case kEntTypeImageRef:
                // The image items do not set `done`, so they stand on top and the common selection
                // items follow below their separator.
                if (static_cast<VzDbImageRef*>(e)->OutlineHit(CGePoint{point.x, point.y})) {
                    Add(menu, kIdImageRes, u"LMI_IMGRES");
                    Add(menu, kIdImagePos, u"LMI_IMGPOS");
                    Separator(menu);
                }
                break;
            default: break;
            }
        }
        if (!done)
            AddSelectionItems(menu);
        return true;
    }
    if (block->kind != kVzBlockModel && block->kind != kVzBlockLayout) {
        // Closing a shape and closing a block share one command id, and only the text differs. The
        // base point is offered for a block alone.
        if (block->GetEditShape()) {
            Add(menu, kIdCloseBlock, u"LMI_CLOSESHAPE");
        } else {
            Add(menu, kIdCloseBlock, u"LMI_CLOSEBLOCK");
            Add(menu, kIdBlockBase, u"LMI_BLOCKBASE");
        }
        Separator(menu);
        AddGeneralItems(menu, false);
        return true;
    }
    const CGePoint p{point.x, point.y};
    if (block->kind == kVzBlockLayout) {
        // The viewport itself is handed on, so that AddViewportItems can keep it as the target and
        // ask whether it is active.
        VzDbViewport* v = block->FindViewportAt(p);
        if (v) {
            AddViewportItems(menu, v);
            return true;
        }
        AddGeneralItems(menu, LayoutHasPaperPage(*block));
        return true;
    }
    // In the model the null argument tells AddViewportItems that there is no layout viewport to
    // act on. The count comes first, so the search is skipped when no viewport is active.
    if (block->ActiveViewports().Count() != 0 && FindActiveViewportAt(block, p, 0.0)) {
        AddViewportItems(menu, nullptr);
        return true;
    }
    AddGeneralItems(menu, false);
    return true;
}

void VzWindow::AddGeneralItems(std::vector<VzMenuItem>& menu, bool withZoomPage) {
    if (AddRecentCommandItems(menu) != 0)
        Separator(menu);
    Add(menu, kIdZoomExtents, u"LMI_ZOOMEXT");
    if (withZoomPage)
        Add(menu, kIdZoomPage, u"LMI_ZOOMPAGE");
    Add(menu, kIdZoomWindow, u"LMI_ZOOMWIN");
    // The item stays in its place but is greyed while the zoom stack is empty. The `false` before
    // it is the check mark.
    Add(menu, kIdZoomPrevious, u"LMI_ZOOMPREV", false, s_.zoomStackCount == 0);
    if (s_.limitsScale > 0)
        Add(menu, kIdZoomLimits, u"LMI_ZOOMLIM");
    Separator(menu);
    Add(menu, kIdOsnap, u"LMI_OSNAP");
    Add(menu, kIdPolarTracking, u"LMI_PTRACK");
    Add(menu, kIdGrid, u"LMI_GRID");
    Separator(menu);
    if (editMode_)
        Add(menu, kIdEditModeOff, u"LMI_EDITMODE_OFF");
    else
        Add(menu, kIdEditModeOn, u"LMI_EDITMODE_ON");
}

void VzWindow::AddMagnifierItems(std::vector<VzMenuItem>& menu) {
    // The position in this table is the level: it is compared with magnifier_.level and added to
    // the first id. Names, ids and levels therefore have to stay in the same order.
    static constexpr std::u16string_view kLevels[] = {u"LMI_MAG_ZOOM4", u"LMI_MAG_ZOOM6", u"LMI_MAG_ZOOM8",
                                                      u"LMI_MAG_ZOOM10", u"LMI_MAG_ZOOM12", u"LMI_MAG_ZOOM14"};
    Add(menu, kIdMagParams, u"LMI_MAG_PRM");
    Separator(menu);
    for (int32_t level = 0; level < 6; ++level)
        Add(menu, kIdMagZoom4 + level, kLevels[level], magnifier_.level == level);
    Separator(menu);
    Add(menu, kIdMagOff, u"LMI_MAG_OFF");
}

void VzWindow::AddClipRectItems(std::vector<VzMenuItem>& menu) {
    size_t selected = 0;
    if (VzDbBlock* block = LiveBlock()) {
        // GetSelEntity(true) starts the walk over the selection and GetSelEntity(false) continues
        // it. Other entity types may be selected too, so only clip rectangles are counted. Without
        // a live block the count stays 0.
        for (VzDbEntity* e = block->GetSelEntity(true); e; e = block->GetSelEntity(false))
            selected += e->type == kEntTypeClipRect ? 1 : 0;
    }
    if (selected == 0) {
        Add(menu, kIdClipRects, u"LMI_CLRECTS");
        Separator(menu);
        Add(menu, kIdClipBitmaps, u"LMI_CLRECT_BITMAPS");
    } else {
        // Copying and making a single bitmap need exactly one rectangle. Deleting, moving and
        // rotating are offered for one or more.
        if (selected == 1) {
            Add(menu, kIdClipCbCopy, u"LMI_CLRECT_CBCOPY");
            Add(menu, kIdClipBitmap, u"LMI_CLRECT_BITMAP");
            Separator(menu);
        }
        Add(menu, kIdClipDelete, u"LMI_CLRECT_DEL");
        // Move and rotate use the ids of the ordinary commands with texts of their own, whereas
        // deleting has a separate id and not kIdErase.
        Add(menu, kIdMove, u"LMI_CLRECT_MOVE");
        Add(menu, kIdRotate, u"LMI_CLRECT_ROTATE");
    }
    Separator(menu);
    Add(menu, kIdZoomExtents, u"LMI_ZOOMEXT");
    Add(menu, kIdZoomWindow, u"LMI_ZOOMWIN");
    Add(menu, kIdZoomPrevious, u"LMI_ZOOMPREV", false, s_.zoomStackCount == 0);
}

void VzWindow::AddSelectionItems(std::vector<VzMenuItem>& menu) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    const size_t count = block->selection.Count();
    // Null here means "not exactly one", and the tests for an entity's type further down rely on
    // it.
    VzDbEntity* single = count == 1 ? block->GetSelEntity(true) : nullptr;
    Add(menu, kIdUnselectAll, u"LMI_UNSELALL");
    Separator(menu);
    Add(menu, kIdCopy, u"LMI_COPY");
    Add(menu, kIdCbCopy, u"LMI_CBCOPY");
    Add(menu, kIdMove, u"LMI_MOVE");
    Add(menu, kIdRotate, u"LMI_ROTATE");
    Add(menu, kIdScale, u"LMI_SCALE");
    Add(menu, kIdMirror, u"LMI_MIRROR");
    Add(menu, kIdExplode, u"LMI_EXPLODE");
    Add(menu, kIdSplit, u"LMI_SPLIT");
    Add(menu, kIdJoin, u"LMI_JOIN");
    if (single && IsEditCurveType(single->type))
        Add(menu, kIdOffset, u"LMI_OFFSET");
    Add(menu, kIdAlign, u"LMI_ALIGN");
    Separator(menu);
    Add(menu, kIdErase, u"LMI_ERASE");
    // The key name is appended to the item added last, so this line has to follow its Add
    // directly. In Windows menus the tab moves the text after it into the shortcut column.
    menu.back().text += u"\tDel";
    if (single && single->type == kEntTypeBlockRef) {
        VzDbBlockTable& table = drawing_->Blocks();
        // Merely building the menu changes the block table. A referenced block outside the table
        // clears the current block, and a live definition becomes current. When there is no
        // referenced block, or it is deleted or of another kind, the current block stays as it
        // was.
        if (VzDbBlock* referenced = single->ReferencedBlock()) {
            if (!table.IsMember(referenced))
                table.ClearCurrent();
            else if (referenced->kind == kVzBlockDefinition && !referenced->IsDeleted())
                table.SetCurrent(referenced);
        }
        Add(menu, kMenuEditBlock, u"LMI_EDITBLOCK");
    } else if (block->kind != kVzBlockModel && block->kind != kVzBlockLayout) {
        // This branch comes after the block reference test, so a reference selected inside an open
        // block gets the edit item and not the base point.
        Add(menu, kIdBlockBase, u"LMI_BLOCKBASE");
    } else if (single && single->type == kEntTypeShape) {
        // The chosen item runs from a posted message after the menu has closed, so the target is
        // kept as a live watch and not as a bare pointer. The grip is reset because lines and arcs
        // store theirs in the same field.
        menuTargets_.entity = VzLiveWatch<VzDbEntity>(single, VzLiveKind::Entity);
        menuTargets_.grip = 0;
        Add(menu, kMenuEditShape, u"LMI_EDITSHAPE");
    } else {
        Add(menu, kIdCreateBlock, u"LMI_CREBLOCK");
        // A shape can be made only from curves, so one selected entity of another type hides the
        // item.
        if (block->SelAllCurves())
            Add(menu, kIdCreateShape, u"LMI_CRESHAPE");
    }
}

bool VzWindow::AddTinItems(std::vector<VzMenuItem>& menu) {
    struct Item {
        int32_t id;
        std::u16string_view key;
    };
    // An id of 0 in this table marks a separator, so no real item may have it. ShowContextMenu
    // likewise reads 0 as "nothing chosen".
    static constexpr Item kItems[] = {
        {kMenuTinProps, u"LMI_TIN_PROP"}, {kMenuTinPointTypes, u"LMI_TIN_PTYPES"}, {0, {}},
        {kMenuTinEditPoints, u"LMI_TIN_EDITPT"}, {kMenuTinAddPoints, u"LMI_TIN_ADDPT2"},
        {kMenuTinDeletePoints, u"LMI_TIN_DELPT"}, {kMenuTinDeleteBoundedPoints, u"LMI_TIN_BNDDELPT"},
        {kMenuTinDeleteDuplicates, u"LMI_TIN_DELPTDUP"}, {0, {}},
        {kMenuTinDeleteAllTriangles, u"LMI_TIN_DELTRALL"}, {kMenuTinDeleteTriangles, u"LMI_TIN_DELTR"},
        {kMenuTinDeleteBoundedTriangles, u"LMI_TIN_BNDDELTR"}, {kMenuTinSwapTriangles, u"LMI_TIN_SWAPTR"},
        {0, {}},
        {kMenuTinBoundaryAuto, u"LMI_TIN_BNDAUTO"}, {kMenuTinBoundaryDefine, u"LMI_TIN_BNDDEF"},
        {kMenuTinBoundaryEdit, u"LMI_TIN_BNDEDIT"}, {kMenuTinBoundaryRemove, u"LMI_TIN_BNDCLEAR"}, {0, {}},
        {kMenuTinTriangulate, u"LMI_TIN_TRANG"}, {kMenuTinContours, u"LMI_TIN_GENISO"},
        {kMenuTinColorFill, u"LMI_TIN_GENFILL"}, {0, {}},
        {kMenuTinSave, u"LMI_TIN_SAVE"}, {kMenuTinSaveBoundary, u"LMI_TIN_BNDSAVE"}, {0, {}},
        {kMenuTinZoom, u"LMI_TIN_ZOOM"}, {kIdUnselectAll, u"LMI_TIN_UNSEL"},
    };
    for (const Item& item : kItems) {
        if (item.id == 0)
            Separator(menu);
        else
            Add(menu, item.id, item.key);
    }
    // The cursor position plays no part for a TIN, so its menu always replaces the common
    // selection items. That is why the table ends with an unselect item of its own.
    return true;
}

bool VzWindow::AddLineItems(std::vector<VzMenuItem>& menu, VzDbEntity& e, const VzDPoint& point) {
    auto& line = static_cast<VzDbLine&>(e);
    const double tol = MenuPickTolerance();
    const CGePoint a = line.seg.Start(), b = line.seg.End();
    // The index in this array becomes the grip: 0 is the start, 1 the middle and 2 the end. For a
    // line from (0,0) to (10,0) with tol 1, a press at (5.5,0.4) misses the start and hits the
    // middle at (5,0), giving grip 1.
    const CGePoint candidates[3] = {a, CGePoint{(a.x + b.x) / 2, (a.y + b.y) / 2}, b};
    int32_t hit = -1;
    // The loop stops at the first hit. On a line so short that all three points lie within the
    // tolerance, the start wins.
    for (int32_t i = 0; i < 3 && hit < 0; ++i)
        hit = HitInclusive(candidates[i], point, tol) ? i : -1;
    if (hit < 0)
        return false;
    menuTargets_.entity = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
    menuTargets_.grip = hit;
    Add(menu, kMenuLineRotate, u"LMI_ROTATE");
    // Extending and continuing need an end to work from, so the middle grip offers only the
    // rotations.
    if (hit != 1)
        Add(menu, kMenuLineExtend, u"LMI_EXTEND");
    Separator(menu);
    Add(menu, kMenuLineRotate180, u"LMI_ROT180");
    Add(menu, kMenuLineRotate90, u"LMI_ROT90");
    Add(menu, kMenuLineRotate45, u"LMI_ROT45");
    if (hit != 1) {
        Separator(menu);
        Add(menu, kMenuLineContinueArc, u"LMI_CONTARC");
        Add(menu, kMenuLineContinueArc90, u"LMI_CONTARC90");
    }
    return true;
}

bool VzWindow::AddArcItems(std::vector<VzMenuItem>& menu, VzDbEntity& e, const VzDPoint& point) {
    auto& arc = static_cast<VzDbArc&>(e);
    const double tol = MenuPickTolerance();
    // The order matches that of the line grips, so 1 again means the middle and menuTargets_.grip
    // reads the same way for both types.
    const CGePoint candidates[3] = {arc.StartPoint(), arc.MidPoint(), arc.EndPoint()};
    int32_t hit = -1;
    for (int32_t i = 0; i < 3 && hit < 0; ++i)
        hit = HitInclusive(candidates[i], point, tol) ? i : -1;
    if (hit < 0)
        return false;
    menuTargets_.entity = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
    menuTargets_.grip = hit;
    Add(menu, kMenuArcReverse, u"LMI_REVERSE");
    Add(menu, kMenuArcInverse, u"LMI_INVERSE");
    Separator(menu);
    // The middle point offers the radius, and the two ends offer to continue with an arc or a
    // line.
    if (hit == 1) {
        Add(menu, kMenuArcRadius, u"LMI_ARCRAD");
    } else {
        Add(menu, kMenuArcContinueArc, u"LMI_CONTARC");
        Add(menu, kMenuArcContinueLine, u"LMI_CONTLINE");
    }
    return true;
}

bool VzWindow::AddPlineVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& e, const VzDPoint& point) {
    auto& pline = static_cast<VzDbPolyline&>(e);
    VzVertex* v = VertexAt(pline.FirstVertex(), point, MenuPickTolerance());
    if (!v)
        return false;
    menuTargets_.polyline = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
    // The polyline is kept in the window's own targets but the vertex in the shared set, so the
    // two are valid only as a pair written by the same menu.
    MenuVertices().plineVertex = VzLiveWatch<VzVertex>(v, VzLiveKind::Vertex);
    const bool closed = pline.IsClosed();
    const int32_t fit = pline.fit;
    if (propertyWindow_) {
        Add(menu, kMenuPlineCurrent, u"LMI_CURVER");
        Separator(menu);
    }
    if (fit == kFitBulge) {
        Add(menu, kMenuPlineBulge, u"LMI_BULGE");
        // In a closed polyline the neighbours wrap around: the vertex before the first is the
        // last, and the vertex after the last is the first. In an open one an end vertex has a
        // null neighbour and so no fillet.
        VzVertex* prev = v->Prev() ? v->Prev() : (closed ? pline.LastVertex() : nullptr);
        VzVertex* next = v->Next() ? v->Next() : (closed ? pline.FirstVertex() : nullptr);
        // A fillet needs three different vertices and two straight segments, the one leaving
        // `prev` and the one leaving `v`, hence both bulges must be 0. In a closed polyline of two
        // vertices, prev and next are the same vertex, so the item is left out.
        if (prev && next && prev != next && prev != v && next != v && prev->bulge == 0.0 && v->bulge == 0.0)
            Add(menu, kMenuPlineFillet, u"LMI_FILLET");
    } else if (fit == kFitRound) {
        Add(menu, kMenuPlineRadius, u"LMI_RADIUS");
        Add(menu, kMenuPlineRadiusAll, u"LMI_RADIUSALL");
    } else if (fit == kFitLinQuad) {
        // For this fit the bulge is tested only as a flag: nonzero offers one item and zero the
        // opposite one.
        if (v->bulge != 0.0)
            Add(menu, kMenuPlineFix, u"LMI_FIXVER");
        else
            Add(menu, kMenuPlineUnfix, u"LMI_UNFIXVER");
    }
    // Each of these three fits has added at least one item by now. For any other fit a separator
    // here would stand first in the menu or directly after another one.
    if (fit == kFitBulge || fit == kFitRound || fit == kFitLinQuad)
        Separator(menu);
    // Deleting from three vertices leaves two, the fewest this menu lets a polyline shrink to.
    if (pline.VertexCount() > 2)
        Add(menu, kMenuPlineDelete, u"LMI_DELVER");
    Add(menu, kMenuPlineInsertBefore, u"LMI_INSVER1");
    Add(menu, kMenuPlineInsertAfter, u"LMI_INSVER2");
    Separator(menu);
    Add(menu, kMenuPlineFromFile, u"LMI_FROMFILE");
    // A closed polyline can be opened, or started at another vertex unless this one is already
    // first. An open one offers continuing and closing only at its two ends, and an inner vertex
    // gets neither.
    if (closed) {
        Separator(menu);
        Add(menu, kMenuPlineUnclose, u"LMI_UNCLOSE");
        if (v != pline.FirstVertex())
            Add(menu, kMenuPlineFirst, u"LMI_FIRSTVER");
    } else if (v == pline.FirstVertex() || v == pline.LastVertex()) {
        Add(menu, kMenuPlineContinue, u"LMI_CONTINUE");
        Separator(menu);
        Add(menu, kMenuPlineClose, u"LMI_CLOSE");
    }
    Separator(menu);
    Add(menu, kMenuPlineReverse, u"LMI_REVERS");
    return true;
}

bool VzWindow::AddMlineVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& e, const VzDPoint& point) {
    auto& mline = static_cast<VzDbMline&>(e);
    VzVertex* v = VertexAt(mline.FirstVertex(), point, MenuPickTolerance());
    if (!v)
        return false;
    menuTargets_.mline = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
    MenuVertices().mlineVertex = VzLiveWatch<VzVertex>(v, VzLiveKind::Vertex);
    if (propertyWindow_) {
        Add(menu, kMenuMlineCurrent, u"LMI_CURVER");
        Separator(menu);
    }
    // The limit is the same as for polylines: with two vertices left, deleting is no longer
    // offered.
    if (mline.VertexCount() > 2)
        Add(menu, kMenuMlineDelete, u"LMI_DELVER");
    Add(menu, kMenuMlineInsertBefore, u"LMI_INSVER1");
    Add(menu, kMenuMlineInsertAfter, u"LMI_INSVER2");
    return true;
}

bool VzWindow::AddRPlanVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& e, const VzDPoint& point) {
    auto& rplan = static_cast<VzDbRPlan&>(e);
    const double tol = MenuPickTolerance();
    VzRPlanRec* v = rplan.FirstVertex();
    // The walk is written out because these records advance with GetNextItem and a cast, while
    // VertexAt calls Next. The hit test is the same strict one.
    while (v && !HitStrict(v->Point(), point, tol))
        v = static_cast<VzRPlanRec*>(v->GetNextItem());
    if (v) {
        menuTargets_.rplan = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
        MenuVertices().rplanVertex = VzLiveWatch<VzRPlanRec>(v, VzLiveKind::Vertex);
        Add(menu, kMenuRPlanParams, u"LMI_RPVERPRM");
        if (propertyWindow_)
            Add(menu, kMenuRPlanCurrent, u"LMI_CURVER");
        Separator(menu);
        // The plan can be continued only from its last vertex, not from its first.
        if (v == rplan.LastVertex())
            Add(menu, kMenuRPlanContinue, u"LMI_CONTINUE");
        Add(menu, kMenuRPlanDelete, u"LMI_DELVER");
        return true;
    }
    VzRPlanRec* before = nullptr;
    CGePoint foot{};
    // This second try runs only when no vertex was hit, so a vertex takes precedence over the
    // straight beside it. `before` is checked as well because it becomes the kept vertex.
    if (!rplan.FindStraightAt(CGePoint{point.x, point.y}, tol, before, foot) || !before)
        return false;
    menuTargets_.rplan = VzLiveWatch<VzDbEntity>(&e, VzLiveKind::Entity);
    // In this branch rplanVertex is the vertex before the insertion and not one under the cursor.
    // The insert item also needs insertPoint, which is set nowhere else in these menus and holds
    // the point found by FindStraightAt instead of the cursor point.
    MenuVertices().rplanVertex = VzLiveWatch<VzRPlanRec>(before, VzLiveKind::Vertex);
    MenuVertices().insertPoint = VzDPoint{foot.x, foot.y};
    Add(menu, kMenuRPlanInsert, u"LMI_INSVER");
    return true;
}

void VzWindow::AddViewportItems(std::vector<VzMenuItem>& menu, VzDbEntity* layoutViewport) {
    VzDbBlock* block = LiveBlock();
    // A viewport means the menu was opened in a layout, and null means an active viewport of the
    // model. The id kIdVpModel appears in both cases with different texts.
    if (layoutViewport) {
        menuTargets_.viewport = VzLiveWatch<VzDbEntity>(layoutViewport, VzLiveKind::Entity);
        if (static_cast<VzDbViewport*>(layoutViewport)->IsActive()) {
            Add(menu, kIdVpModel, u"LMI_VP_MODEL");
            Add(menu, kIdVpDeactivate, u"LMI_VP_DEACT");
        } else {
            Add(menu, kIdVpActivate, u"LMI_VP_ACT");
        }
        Add(menu, kIdVpLayers, u"LMI_VP_LAYERS");
    } else {
        Add(menu, kIdVpModel, u"LMI_VP_LAYOUT");
    }
    Separator(menu);
    Add(menu, kIdZoomExtents, u"LMI_ZOOMEXT");
    if (layoutViewport && block && LayoutHasPaperPage(*block))
        Add(menu, kIdZoomPage, u"LMI_ZOOMPAGE");
    Add(menu, kIdZoomWindow, u"LMI_ZOOMWIN");
    Add(menu, kIdZoomPrevious, u"LMI_ZOOMPREV");
    // Pasting is offered only while the clipboard has data, and its separator is added with it so
    // that the menu never ends in one.
    if (ClipboardHasData()) {
        Separator(menu);
        Add(menu, kIdCbPaste, u"LMI_CBPASTE");
    }
}

bool VzWindow::ShowContextMenu(int32_t x, int32_t y, bool shift) {
    // A right press that cancels a wait for a point is not a request for a menu.
    if (waitingForPoint_)
        return false;
    std::vector<VzMenuItem> menu;
    // The press that dismisses the menu is not a pick.
    ignoreNextLeftPress_ = true;
    BuildContextMenu(menu, PixelToDrawing(x, y), shift, false);
    // The press comes in client pixels, but the popup is placed in screen coordinates, so the
    // point is converted first.
    VzPoint screen{x, y};
    ClientToScreen(window_, &screen);
    // The call returns the id of the chosen item, or 0 when the menu was dismissed. The result of
    // ShowContextMenu is true only in the dismissed case, and choosing an item gives false.
    const int chosen = TrackPopupMenu(menu, screen.x, screen.y, window_);
    if (chosen == 0)
        return true;
    // An item was chosen: no press dismissed the menu, so none is to be swallowed (the first click of a
    // command the item starts must count). The item runs once the right press is done, as a menu command
    // of the view.
    ignoreNextLeftPress_ = false;
    // PostMessage only queues the command and returns, so this method has ended before the item
    // runs. The targets stored while building the menu have to last until then.
    if (window_)
        PostMessage(window_, WM_COMMAND, uintptr_t(chosen), 0);
    return false;
}
