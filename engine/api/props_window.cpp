// The view windows' properties (ids 301..499): the view's geometry and state, its display switches and
// colours, the drawing aids it works on, values shared by every view, the distance and area overlay and the
// values kept for the host. Each id reads and writes the register of its own kind unless it names several;
// a write outside the accepted range, a write of a read-only id and any id not listed here return 0 and
// change nothing. A write that changes what the view shows redraws it (invalidates; painting waits for the
// next paint message).

#include <cmath>
#include <cstdint>

#include "api/api_entity_state.h"
#include "api/prop_dispatch.h"
#include "api/vizenta_ids.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "commands/cmd_xline.h"
#include "database/drawing_aids.h"
#include "database/prop_exchange.h"
#include "database/selection_settings.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

using namespace vzapi;

// A field that is only stored and read back: a switch, a colour or an integer without a range, or a value
// shared by every view. Writes redraw the view when `redraw` is set.
struct PlainField {
    // In each row one of flag and color is set and the other is null. Readers and writers test
    // flag first and use color otherwise, so a row with neither would dereference a null member
    // pointer.
    int32_t id;
    bool VzViewSettings::*flag;
    COLORREF VzViewSettings::*color;
    bool redraw;
};

// One row serves both the read and the write of its id. The table is searched before the switches
// of PutSpecial and WindowPropGet, so a case added there for an id listed here would not be
// reached. An id that needs a range check or a further effect belongs in those switches instead.
constexpr PlainField kPlainFields[] = {
    {VZ_PROP_WND_CURCOLOR, nullptr, &VzViewSettings::cursorColor, true},
    {VZ_PROP_WND_FGCOLOR, nullptr, &VzViewSettings::foregroundColor, true},
    {VZ_PROP_WND_PROMPTBG, nullptr, &VzViewSettings::promptFill, true},
    {VZ_PROP_WND_PROMPTBORDER, nullptr, &VzViewSettings::promptBorder, true},
    {VZ_PROP_WND_PROMPTTEXT, nullptr, &VzViewSettings::promptText, true},
    {VZ_PROP_WND_COORDS, &VzViewSettings::coordinates, nullptr, true},
    {VZ_PROP_WND_TRANSLUCENT, &VzViewSettings::translucent, nullptr, true},
    {VZ_PROP_WND_EDITBANNER, &VzViewSettings::editBanner, nullptr, true},
    {VZ_PROP_WND_BASEPOINT, &VzViewSettings::basePointMarker, nullptr, true},
    {VZ_PROP_WND_PAPER, &VzViewSettings::paper, nullptr, true},
    {VZ_PROP_WND_CMDONCE, &VzViewSettings::singleObject, nullptr, false},
    {VZ_PROP_WND_SNAPMENU, &VzViewSettings::snapMenu, nullptr, false},
    {VZ_PROP_WND_KEYMOVE, &VzViewSettings::keyMove, nullptr, false},
    {VZ_PROP_WND_MEASTEXTCOLOR, nullptr, &VzViewSettings::measureTextColor, false},
    {VZ_PROP_WND_MEASLINECOLOR, nullptr, &VzViewSettings::measureLineColor, false},
    {VZ_PROP_WND_MEASFLAG, &VzViewSettings::measureFlag, nullptr, false},
};

// The result points into the constant table and stays valid; null tells the caller to try the next
// group of ids.
const PlainField* FindPlainField(int32_t id) {
    for (const PlainField& f : kPlainFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The switches every view shares.
bool* SharedFlag(int32_t id) {
    // These live in the engine-wide globals, not in the view's settings, so a write through one
    // window is read back through every other. The caller gets the address of the switch, which
    // lets the same lookup serve reads and writes.
    VzViewGlobals& g = EngineViewGlobals();
    switch (id) {
    case VZ_PROP_WND_PANLWEIGHT: return &g.panLineWeights;
    case VZ_PROP_WND_PANIMGFRAME: return &g.panImageFrames;
    case VZ_PROP_WND_PANNOFILL: return &g.panSkipFills;
    case VZ_PROP_WND_PANCOARSETEXT: return &g.panCoarseText;
    default: return nullptr;
    }
}

// Both ends belong to the range. The callers name just the first and last id, so an id given a
// number between them falls into the group as well.
bool IdInRange(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

// Ids of the drawing aids are handed whole to the view's GetAidProp and PutAidProp, whose result
// becomes the result of the property call. Both directions test this before the other tables.
bool IsAidId(int32_t id) {
    return id == VZ_PROP_WND_OSNAP || IdInRange(id, VZ_PROP_WND_PTRACK, VZ_PROP_WND_PTRACKDIST) ||
           IdInRange(id, VZ_PROP_WND_GRIDSNAP, VZ_PROP_WND_LIMCOLORLAYOUT);
}

// The ids a write refuses because they only report.
bool IsReadOnly(int32_t id) {
    // Tested before anything else in a write, so a listed id is refused even if another table
    // knows it. Reads do not consult it. An id that becomes writable has to leave this list as
    // well as gain a case in PutSpecial.
    return id == VZ_PROP_WND_WIDTH || id == VZ_PROP_WND_HEIGHT || IdInRange(id, VZ_PROP_WND_PICKBOX, VZ_PROP_WND_VIEWH) ||
           IdInRange(id, VZ_PROP_WND_BLOCK, VZ_PROP_WND_FOCUS) ||
           id == VZ_PROP_WND_COMMAND || IdInRange(id, VZ_PROP_WND_BASEVALID, VZ_PROP_WND_BASEY) ||
           IdInRange(id, VZ_PROP_WND_POSX, VZ_PROP_WND_POSH);
}

// Used for the pixel size, where a NaN or an infinity is refused before it can reach the view's
// scale.
bool Finite(double v) { return std::isfinite(v); }

// Writes of the ids with a range, an effect or several kinds; false also for ids of none of the tables.
bool PutSpecial(VzWindow& view, int32_t id, int32_t kind) {
    // Last stage of a write. Where a setter returns a result, that result is passed on, so the
    // setter decides about the range; setters without one count as accepted.
    VzPropExchange& x = EnginePropExchange();
    VzViewSettings& s = view.Settings();
    // Copies: an event fired below lets the host use the registers again.
    const bool b = x.boolValue;
    // Taken before the first setter runs. Code that needs a boolean, integer or double after a
    // setter must use these copies, as the registers may by then hold something else.
    const int32_t i = x.intValue;
    const double d = x.doubleValue;
    switch (id) {
    case VZ_PROP_WND_USERDATA:
        view.SetHostInteger(i);  // sign-extended
        return true;
    case VZ_PROP_WND_PIXELSIZE:
        // The finite test comes first, and && keeps SetPixelSize from being called when it fails.
        return Finite(d) && view.SetPixelSize(d);
    case VZ_PROP_WND_RULERS:
        view.ShowRulers(b);
        return true;
    case VZ_PROP_WND_EDITMODE:
        view.SetEditMode(b);
        // The redraw follows the change of mode, so that the next paint already sees the new one.
        view.Redraw();
        return true;
    case VZ_PROP_WND_MAGNIFIER:
        view.ShowMagnifier(b);
        return true;
    case VZ_PROP_WND_NAVIGATOR:
        view.OpenNavigator(b);
        return true;
    case VZ_PROP_WND_BGCOLOR:
        view.SetBackgroundColor(static_cast<COLORREF>(i));
        view.Redraw();
        return true;
    case VZ_PROP_WND_CURSOR:
        // The kind of the write selects the meaning: a boolean shows or hides the cursor, while a
        // handle or either integer kind chooses its shape. Text and double writes are refused.
        switch (kind) {
        case kVzPropBool: return view.SetCursorShown(b);
        case kVzPropHandle: return view.SetCursorShape(reinterpret_cast<intptr_t>(x.handle));
        case kVzPropInt: return view.SetCursorShape(i);
        case kVzPropInt64: return view.SetCursorShape(static_cast<intptr_t>(x.int64Value));
        default: return false;
        }
    case VZ_PROP_WND_CROSSHAIR:
        return view.SetCrossHairShown(b);
    case VZ_PROP_WND_CROSSSIZE:
        return view.SetCrossSize(i);
    case VZ_PROP_WND_LWMODE:
    case VZ_PROP_WND_LWSCALE:
        // The two ids differ just in the setter and the register used. A refused value returns
        // before the redraw, so the view is not invalidated for nothing.
        if (!(id == VZ_PROP_WND_LWMODE ? s.SetLineWeightMode(i) : s.SetLineWeightScale(d)))
            return false;
        view.Redraw();
        return true;
    case VZ_PROP_WND_PAINTONLY:
        // This replaces the whole input mode: false sets it to 0, whatever it was. The read
        // reports true when the mode equals kInputPaintOnly.
        view.SetInputMode(b ? VzWindow::kInputPaintOnly : 0);
        return true;
    case VZ_PROP_WND_LOCKED:
        view.SetLocked(b);
        return true;
    case VZ_PROP_WND_ORTHO:
        view.SetOrtho(b);
        return true;
    case VZ_PROP_WND_PANTHRESHOLD:
        // Called on the class, not on this view: the threshold is one value for all windows, and
        // the view passed in plays no part.
        return VzWindow::SetPanThreshold(i);
    case VZ_PROP_WND_MEASLINEW:
        return s.SetMeasureLineWidth(i);
    case VZ_PROP_WND_MEASFONTH:
        return s.SetMeasureFontHeight(i);
    case VZ_PROP_WND_KEYSTEP:
        return s.SetKeyStep(d);
    case VZ_PROP_WND_KEYANGLE:
        return s.SetKeyAngle(d);
    case VZ_PROP_WND_KEYSCALE:
        return s.SetKeyScale(d);
    case VZ_PROP_WND_XLINEANGLE: {
        // A view without a command list refuses the write; otherwise SetXlineCommandAngle decides.
        // The read differs: it succeeds with 0 when there is no angle to report.
        VzCmdView* commands = VzCmdView::Of(&view);
        return commands && SetXlineCommandAngle(*commands, d);
    }
    case VZ_PROP_WND_BKIMAGE:
        // Text names the image file and a boolean switches the background on or off. A read
        // delivers both at once, the switch in the boolean register and the file name in the text
        // register.
        if (kind == kVzPropText)
            return view.SetBackgroundImage(x.text);
        if (kind != kVzPropBool)
            return false;
        view.ShowBackground(b);
        return true;
    case VZ_PROP_WND_LTMIN:
    case VZ_PROP_WND_LTMAX:
        // Each end of the range has its own setter, and a refusal by either leaves without a
        // redraw.
        if (!(id == VZ_PROP_WND_LTMIN ? view.SetLinetypeRangeMin(i) : view.SetLinetypeRangeMax(i)))
            return false;
        view.Redraw();
        return true;
    case VZ_PROP_WND_TIN:
        return false;  // triangulated surfaces have no view operations yet
    default:
        break;
    }
    // The ten host values are addressed by their distance from the first id, so VZ_PROP_WND_INT0 +
    // 3 is slot 3. The doubles and strings below work the same way, which requires each group to
    // keep consecutive numbers.
    if (IdInRange(id, VZ_PROP_WND_INT0, VZ_PROP_WND_INT9)) {
        return view.SetHostInt(id - VZ_PROP_WND_INT0, i);
    }
    if (IdInRange(id, VZ_PROP_WND_DBL0, VZ_PROP_WND_DBL9)) {
        return view.SetHostDouble(id - VZ_PROP_WND_DBL0, d);
    }
    // The text register is used whatever the kind of the write.
    if (IdInRange(id, VZ_PROP_WND_STR0, VZ_PROP_WND_STR9))
        return view.SetStringSlot(id - VZ_PROP_WND_STR0, x.text);
    return false;
}

}  // namespace

// Tries the groups from the narrowest rule to the widest: read-only ids, drawing aids, plain
// fields, shared switches, then the ids with their own handling. The first group that knows the id
// settles the result, and an id unknown to all of them returns false.
bool WindowPropPut(VzWindow& view, int32_t id, int32_t kind) {
    if (IsReadOnly(id))
        return false;
    if (IsAidId(id))
        return view.PutAidProp(id, kind);
    VzPropExchange& x = EnginePropExchange();
    if (const PlainField* f = FindPlainField(id)) {
        VzViewSettings& s = view.Settings();
        if (f->flag)
            s.*(f->flag) = x.boolValue;
        else
            s.*(f->color) = static_cast<COLORREF>(x.intValue);
        // Comes after the store, so the repaint it requests uses the new value.
        if (f->redraw)
            view.Redraw();
        return true;
    }
    // Only the stored switch changes here; no view is redrawn.
    if (bool* flag = SharedFlag(id)) {
        *flag = x.boolValue;
        return true;
    }
    return PutSpecial(view, id, kind);
}

// Returns true when the id is known, which does not mean that a register was written: see the
// running command below. The kind matters for that id alone; elsewhere the id decides which
// registers are filled.
bool WindowPropGet(VzWindow& view, int32_t id, int32_t kind) {
    VzPropExchange& x = EnginePropExchange();
    const VzViewSettings& s = view.Settings();
    if (IsAidId(id))
        return view.GetAidProp(id);
    if (const PlainField* f = FindPlainField(id)) {
        if (f->flag)
            x.SetBool(s.*(f->flag));
        else
            x.intValue = static_cast<int32_t>(s.*(f->color));
        return true;
    }
    if (const bool* flag = SharedFlag(id)) {
        x.SetBool(*flag);
        return true;
    }
    const VzDRect& visible = view.Visible();
    switch (id) {
    // The cast keeps the low 32 bits, so a value that PutSpecial widened comes back unchanged: -1
    // is read as -1.
    case VZ_PROP_WND_USERDATA: x.intValue = static_cast<int32_t>(view.HostInteger()); return true;
    case VZ_PROP_WND_WIDTH: x.intValue = static_cast<int32_t>(view.state().clientWidth); return true;
    case VZ_PROP_WND_HEIGHT: x.intValue = static_cast<int32_t>(view.state().clientHeight); return true;
    case VZ_PROP_WND_PIXELSIZE:
        x.doubleValue = view.UnitsPerPixel();
        // Reading the pixel size has a side effect: the grip code works with the scale remembered
        // here, so without this line it would keep an older one after a zoom.
        ApiEntityState().gripPixelSize = x.doubleValue;  // where vzEntGetGrip places its markers
        return true;
    // Converts a size in pixels to drawing units: a box of 10 pixels at 0.5 units per pixel reads
    // as 5.0.
    case VZ_PROP_WND_PICKBOX: x.doubleValue = EngineSelSettings().pickBoxSize * view.UnitsPerPixel(); return true;
    case VZ_PROP_WND_CURSORX:
        // Fills two registers: the integer one with the pixel position and the double one with the
        // same cursor's point. The caller picks the one it wants.
        x.intValue = view.CursorPixel().x;
        x.doubleValue = view.CursorPoint().x;
        return true;
    case VZ_PROP_WND_CURSORY:
        x.intValue = view.CursorPixel().y;
        x.doubleValue = view.CursorPoint().y;
        return true;
    case VZ_PROP_WND_PICKXMIN: x.doubleValue = view.PickBoxRect().x0; return true;
    case VZ_PROP_WND_PICKYMIN: x.doubleValue = view.PickBoxRect().y0; return true;
    case VZ_PROP_WND_PICKXMAX: x.doubleValue = view.PickBoxRect().x1; return true;
    case VZ_PROP_WND_PICKYMAX: x.doubleValue = view.PickBoxRect().y1; return true;
    case VZ_PROP_WND_XMIN: x.doubleValue = visible.x0; return true;
    case VZ_PROP_WND_YMIN: x.doubleValue = visible.y0; return true;
    case VZ_PROP_WND_XMAX: x.doubleValue = visible.x1; return true;
    case VZ_PROP_WND_YMAX: x.doubleValue = visible.y1; return true;
    // The midpoint of the visible edges: 10 and 30 give 20.
    case VZ_PROP_WND_XCEN: x.doubleValue = (visible.x0 + visible.x1) * 0.5; return true;
    case VZ_PROP_WND_YCEN: x.doubleValue = (visible.y0 + visible.y1) * 0.5; return true;
    case VZ_PROP_WND_VIEWW: x.doubleValue = visible.Width(); return true;
    case VZ_PROP_WND_VIEWH: x.doubleValue = visible.Height(); return true;
    case VZ_PROP_WND_RULERS: x.SetBool(view.RulersShown()); return true;
    case VZ_PROP_WND_EDITMODE: x.SetBool(view.EditMode()); return true;
    case VZ_PROP_WND_BLOCK: x.handle = view.DisplayedBlock(); return true;
    // Null while no block is displayed, even if the view has a drawing.
    case VZ_PROP_WND_DRAWING: x.handle = view.DisplayedBlock() ? view.Drawing() : nullptr; return true;
    case VZ_PROP_WND_HWND: x.handle = view.Window(); return true;
    case VZ_PROP_WND_FOCUS: x.SetBool(view.HasFocus()); return true;
    case VZ_PROP_WND_MAGNIFIER: x.SetBool(view.Magnifier().shown); return true;
    case VZ_PROP_WND_NAVIGATOR: x.SetBool(view.Navigator() != nullptr); return true;
    case VZ_PROP_WND_BGCOLOR: x.intValue = static_cast<int32_t>(view.BackgroundColor()); return true;
    case VZ_PROP_WND_CURSOR:
        // Both registers are filled because the write accepts both meanings: whether the cursor is
        // shown, and which shape was chosen.
        x.SetBool(view.CursorShown());
        x.handle = const_cast<void*>(static_cast<const void*>(view.ChosenCursor()));
        return true;
    case VZ_PROP_WND_CROSSHAIR: x.SetBool(view.CrossHairShown()); return true;
    case VZ_PROP_WND_CROSSSIZE: x.intValue = s.crossSize; return true;
    case VZ_PROP_WND_LWMODE: x.intValue = s.lineWeightMode; return true;
    case VZ_PROP_WND_LWSCALE: x.doubleValue = s.lineWeightScale; return true;
    case VZ_PROP_WND_PAINTONLY: x.SetBool(view.InputMode() == VzWindow::kInputPaintOnly); return true;
    case VZ_PROP_WND_LOCKED: x.SetBool(view.IsLocked()); return true;
    case VZ_PROP_WND_COMMAND: {
        // The running command as its id, its object or whether one runs; other kinds get nothing.
        const VzCmdView* commands = VzCmdView::Of(&view);
        CBaseCmd* running = commands ? commands->CurrentCommand() : nullptr;
        // With no command running, or no command list, the read succeeds and leaves the registers
        // as they were. A caller therefore has to clear the register it will look at beforehand.
        if (!running)
            return true;
        if (kind == kVzPropInt)
            x.intValue = running->Id;
        else if (kind == kVzPropHandle)
            x.handle = running;
        else if (kind == kVzPropBool)
            x.SetBool(true);
        return true;
    }
    case VZ_PROP_WND_ORTHO: x.SetBool(view.Ortho()); return true;
    case VZ_PROP_WND_BASEVALID: x.SetBool(view.BaseValid()); return true;
    // The base point is read only while it is valid. A 0.0 is ambiguous by itself, so a caller
    // asks VZ_PROP_WND_BASEVALID to tell a missing point from one at the origin.
    case VZ_PROP_WND_BASEX: x.doubleValue = view.BaseValid() ? view.BasePoint().x : 0.0; return true;
    case VZ_PROP_WND_BASEY: x.doubleValue = view.BaseValid() ? view.BasePoint().y : 0.0; return true;
    case VZ_PROP_WND_PANTHRESHOLD: x.intValue = VzWindow::PanThreshold(); return true;
    case VZ_PROP_WND_MEASLINEW: x.intValue = s.measureLineWidth; return true;
    case VZ_PROP_WND_MEASFONTH: x.intValue = s.measureFontHeight; return true;
    case VZ_PROP_WND_KEYSTEP: x.doubleValue = s.keyStep; return true;
    case VZ_PROP_WND_KEYANGLE: x.doubleValue = s.keyAngle; return true;
    case VZ_PROP_WND_KEYSCALE: x.doubleValue = s.keyScale; return true;
    case VZ_PROP_WND_XLINEANGLE: {
        // 0 when the view's command list holds no construction line command.
        const VzCmdView* commands = VzCmdView::Of(&view);
        // On success XlineCommandAngle writes straight into the register; on failure the register
        // is set here, so no older value is left in it.
        if (!commands || !XlineCommandAngle(*commands, x.doubleValue))
            x.doubleValue = 0.0;
        return true;
    }
    case VZ_PROP_WND_BKIMAGE:
        x.SetBool(view.BackgroundShown());
        x.SetText(view.BackgroundFile());
        return true;
    case VZ_PROP_WND_LTMIN: x.intValue = view.LinetypeRangeMin(); return true;
    case VZ_PROP_WND_LTMAX: x.intValue = view.LinetypeRangeMax(); return true;
    case VZ_PROP_WND_TIN: return true;  // null: no current triangulated surface yet
    // The four placement ids report left, top, width and height, not the right and bottom edges.
    case VZ_PROP_WND_POSX: x.intValue = view.Placement().left; return true;
    case VZ_PROP_WND_POSY: x.intValue = view.Placement().top; return true;
    case VZ_PROP_WND_POSW: x.intValue = view.Placement().Width(); return true;
    case VZ_PROP_WND_POSH: x.intValue = view.Placement().Height(); return true;
    default: break;
    }
    if (IdInRange(id, VZ_PROP_WND_INT0, VZ_PROP_WND_INT9)) {
        // Narrowed to the 32-bit register, just as the host integer above.
        x.intValue = static_cast<int32_t>(view.HostInt(id - VZ_PROP_WND_INT0));
        return true;
    }
    if (IdInRange(id, VZ_PROP_WND_DBL0, VZ_PROP_WND_DBL9)) {
        x.doubleValue = view.HostDouble(id - VZ_PROP_WND_DBL0);
        return true;
    }
    if (IdInRange(id, VZ_PROP_WND_STR0, VZ_PROP_WND_STR9)) {
        x.SetText(view.GetStringSlot(id - VZ_PROP_WND_STR0));
        return true;
    }
    return false;
}
