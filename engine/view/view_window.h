#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/layout_page.h"
#include "database/selection.h"
#include "foundation/geometry/ge_point.h"
#include "database/events_view.h"
#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "view/coord_space.h"
#include "view/layout_tabs.h"
#include "view/line_pattern.h"
#include "view/view_paint_objects.h"
#include "view/view_settings.h"

class CQyBri;
class CQyFont;
class CQyDib;
class VzGridObject;
class CGePolyline;
class CGeVertex;
class PolygonList;
struct CGeArc;
struct CGeCircle;
struct VzGridPrm;
struct VzOsnapPrm;
struct VzPtrackPrm;
struct VzSheetPrm;
class VzDbBlock;
class VzDbLinetype;
class VzDbShape;
class VzDbEntity;
struct TransformLink;
struct VzBufferPaintStyle;
struct VzPictureLook;
struct VzVpLayer;
class VzDbXline;
class VzDbText;
class VzDbTextWin;
class VzDbMText;
class VzDbEcw;
class VzDbViewport;
class CQyTIN;
class VzDbTIN;
class VzTinUi;
class CTinPoint;
class VzDrawBuffer;
class VzDrawing;
struct VzPropItem;
class VzVertex;
class VzRPlanRec;
class VzNavigator;

// A transform the selection preview applies: 1 move by (dx, dy), 2 rotate about the base point by the
// angle, 3 scale about the base point by the factor, 4 mirror about the line through the base point and
// the second point; any other kind transforms nothing.
struct VzPreviewXform {
    int32_t kind = 0;
    double dx = 0.0, dy = 0.0;
    double baseX = 0.0, baseY = 0.0;
    double secondX = 0.0, secondY = 0.0;
    double angle = 0.0;
    double factor = 1.0;
};

// A command running in a view, as the view sees it (the command layer's commands derive from it): the view
// ends it when it must stop, with `cancel` set when it is cancelled rather than finished.
class VzViewCommand {
public:
    virtual ~VzViewCommand() = default;
    virtual void EndRun(bool cancel) = 0;
    // Text typed into the view, handed on by Space or Enter (`enter`); true when the command took it.
    virtual bool TakeTypedText(std::u16string_view /*text*/, bool /*enter*/) { return false; }
    // Enter or Space pressed where no typed text is taken (the view has no command window shown): ends
    // what the command is building when that can end so (a polyline of two vertices or more); true when
    // it did.
    virtual bool TakeEndKey() { return false; }
    // The command's rubber band at the cursor, drawn on every mouse move into the overlay (a fresh copy of
    // the last frame, so nothing needs erasing); the device context's pen and brush are in `color`.
    virtual void DrawCursor(VzDC& /*dc*/, const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                            bool /*ctrl*/, COLORREF /*color*/) {}
    // Whether object snap works for the command's points (the default); a command that places its points
    // freely answers false.
    virtual bool ObjectSnapOn() const { return true; }
    // The command's identifier in the command list (0: none).
    virtual int32_t CommandId() const { return 0; }
    // The command's lasting marks, drawn after every render of the view into its back buffer in `color`.
    virtual void DrawOverlay(VzDC& /*dc*/, COLORREF /*color*/) {}

    // ---- mouse: what the view hands the command (view_select.cpp routes them) ----
    // The cursor point and pixel of a button; `shift` and `ctrl` held.
    virtual void OnLButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnLButtonUp(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnRButtonUp(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    // Where the cursor point lands for the command (a move, or a press with `click`); true when `out` was
    // set, false to let object snap decide.
    virtual bool AdjustPoint(const VzDPoint& /*point*/, VzDPoint& /*out*/, bool /*click*/) { return false; }
    // ---- end mouse ----
};

// One view of a drawing: a child window of the host's window showing one block of one drawing, with its
// pixel <-> drawing mapping (CCoordSpace). This header holds the view's zoom, pan and scroll operations;
// each refuses silently (no change) while the view is locked unless said otherwise.
class VzWindow : public CCoordSpace, public VzLayoutTabsOwner {
    // The command layer's view extends this one: it runs commands over the view's own state.
    friend class VzCmdView;

public:
    static constexpr uint32_t kTag = 0x023B7319u;
    // Why the view was pushed onto the zoom-previous stack. A run of pushes with the same non-zero reason
    // (wheel steps, scroll moves, pan drags) keeps only the view before the run.
    enum PushReason : int32_t { kPushCommand = 0, kPushWheel = 1, kPushHScroll = 2, kPushVScroll = 3, kPushPanDrag = 5 };
    // Scroll-bar requests of ScrollByRequest.
    enum ScrollRequest : int32_t { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };
    static constexpr int32_t kScrollLinePixels = 16;
    static constexpr int32_t kScrollPagePixels = 64;
    static constexpr double kPanThird = 0.333;
    static constexpr double kZoomStep = 1.3;

    // One scroll bar's stored range (1..range), page and position.
    struct ScrollInfo {
        int32_t range = 0, page = 0, pos = 0;
        int32_t pixelsPerPos = 1;  // above 1 when a long range was halved to fit the bar
    };

    // Style flags of Create.
    enum StyleFlag : int32_t {
        kStyleHScroll = 1 << 0,
        kStyleVScroll = 1 << 1,
        kStyleBorder = 1 << 2,
        kStyleSunkenEdge = 1 << 3,
        kStyleStaticEdge = 1 << 4,
        kStyleLayoutTabs = 1 << 8,
        kStyleRulers = 1 << 9,
    };
    static constexpr int32_t kDefaultX = 5, kDefaultY = 5, kDefaultWidth = 320, kDefaultHeight = 240;
    static constexpr COLORREF kDefaultBackground = 0x646464;
    // The window class of the view's client window.
    static constexpr char16_t kClassName[] = u"ClassBaseWnd";

    // A view without a system window: the coordinate state and its operations only (off-screen use,
    // tests). Create makes a real one.
    VzWindow();
    ~VzWindow() override;

    // Creates a view as a visible child of `parent` (an engine window or a host widget). Null when the
    // parent is not a live window or the window cannot be made; nothing is kept then.
    static VzWindow* Create(HWND parent, int32_t styleFlags, int x = kDefaultX, int y = kDefaultY,
                            int width = kDefaultWidth, int height = kDefaultHeight);
    // Makes the system window of a view constructed without one (Create does this for a plain view; a view
    // of a derived class is constructed first). False, with nothing made that the destructor does not
    // free, when the parent is not a live window or the window cannot be made.
    bool Open(HWND parent, int32_t styleFlags, int x = kDefaultX, int y = kDefaultY, int width = kDefaultWidth,
              int height = kDefaultHeight);
    // The view behind a host's handle: null for null, freed or foreign handles and for a view whose
    // system window is gone.
    static VzWindow* FromHandle(const void* handle);
    // The view whose tag is intact, whether or not its system window still exists (deletion only needs that).
    static VzWindow* FromHandleForDelete(const void* handle);

    // The tag marks a live view; the destructor clears it.
    bool IsValid() const { return tag_ == kTag; }
    HWND Window() const { return window_; }
    int32_t StyleFlags() const { return styleFlags_; }

    // Moves and sizes the view inside its parent; the client size follows with a refit. 0 when the
    // system window is gone or the size is refused.
    int Resize(int x, int y, int width, int height);
    // Asks for a full repaint of the view and its frame windows.
    void Redraw();

    // The frame around the view: rulers (19 pixels along the left and top), the layout tab strip along
    // the bottom (28 pixels high, with 5-pixel borders left, top and right).
    static constexpr int kRulerSize = 19;
    static constexpr int kTabFrameSize = 5;
    static constexpr int kTabStripHeight = 28;
    static constexpr COLORREF kFrameFill = 0xF0F0F0;
    static constexpr COLORREF kFrameLine = 0x000000;
    enum Frame : int { kFrameLeft = 0, kFrameTop = 1, kFrameRight = 2, kFrameCount = 3 };
    HWND FrameWindow(Frame frame) const { return frames_[frame]; }
    bool RulersShown() const { return rulers_; }
    bool HasTabStrip() const { return (styleFlags_ & kStyleLayoutTabs) != 0; }
    // Where the layout tab strip goes (parent coordinates); empty without a strip.
    const VzRect& TabStripRect() const { return tabStripRect_; }
    // Switches the rulers, lays the view out again and tells the host (VZ_EVENT_RULERS); false when
    // nothing changed.
    bool ShowRulers(bool on);
    // Invalidates the frame windows and the tab strip without erasing (after each paint of the view).
    void InvalidateFrames();

    // ---- Rulers and the about box ----
    // Lays the view and its frames out again at the current placement and repaints them.
    void Relayout();
    // The engine's about box (name, version, build date and time, the engine's file) over the view; then
    // the view is repainted and takes the focus.
    void ShowAboutBox();
    // Paints the view into `dc` (the window's back buffer during WM_PAINT): the background, then the
    // render hook. Rendering of the displayed block slots in through OnRender.
    void Paint(VzDC& dc);
    COLORREF BackgroundColor() const { return background_; }
    void SetBackgroundColor(COLORREF color) { background_ = color; }
    // How many times the view was painted.
    uint64_t PaintCount() const { return paints_; }

    // Deletes a view. While the view is in use further up the stack (a message it is handling, a host
    // event it fired), it is only marked: its tag is cleared so every export refuses it, its window is
    // hidden, and the last user frees it.
    static void Delete(VzWindow* view);
    // Marks the view in use for its lifetime; see Delete.
    class InUse {
    public:
        explicit InUse(VzWindow* view) : view_(view) { ++view_->useDepth_; }
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        VzWindow* view_;
    };

    // Input mode 2: paint only, every other message refused.
    static constexpr int32_t kInputPaintOnly = 2;
    void SetInputMode(int32_t mode) { inputMode_ = mode == kInputPaintOnly ? kInputPaintOnly : 0; }
    int32_t InputMode() const { return inputMode_; }
    bool HasFocus() const { return hasFocus_; }
    bool IsPanning() const { return panning_; }
    // The view that has the keyboard focus, or null.
    static VzWindow* FocusedView();
    // While suspended, view changes neither repaint nor notify the host.
    void SuspendViewNotifications(bool suspend) { notificationsSuspended_ = suspend; }

    // Timers of a view.
    static constexpr uintptr_t kTimerPreviewBlink = 349;
    static constexpr uintptr_t kTimerHover = 350;
    static constexpr uintptr_t kTimerCamera = 18223;
    static constexpr uintptr_t kTimerXrefCheck = 18224;

    // Runs a view command by id (31..40: zoom in and out, extents, page, previous, limits, pan left,
    // right, up, down); false for other ids. The view is pushed first (except for zoom previous), the
    // scroll bars and the picture follow afterwards.
    bool RunViewCommand(int32_t id);

    // Shows `rect` (or the extents box for an all-zero rect); with `refit` it is fitted at once. False when
    // locked or nothing to show.
    bool ZoomWindow(const VzDRect& rect, bool refit);
    void ZoomRect(double x0, double y0, double x1, double y1);
    void Pan(double dx, double dy);
    void PanThird(int32_t direction);  // 0 left, 1 up, 2 right, 3 down
    void CenterAt(VzDPoint p);
    // Zooms in by `k` (> 1) or out (< 1) keeping the drawing point (x, y) (or the target's centre) under
    // the same pixel, within the minimum scale and the zoom-out limit or limits scale.
    void ZoomByFactor(double k, bool usePoint, double x, double y);
    bool SetPixelSize(double unitsPerPixel);
    bool SetViewWidth(double width);
    bool SetViewHeight(double height);
    void ZoomCenterScale(double x, double y, double unitsPerPixel);
    void ZoomExtents();
    void ZoomPage();
    void ZoomLimits();

    void PushView(int32_t reason);
    void ZoomPrevious();

    bool BeginTempZoom(double k, const VzDPoint* p);
    bool EndTempZoom();
    void DropTempZoom();

    // Pans for a scroll-bar request; `delta` is the thumb position minus the stored position for the
    // thumb requests and 0 otherwise.
    void ScrollByRequest(bool vertical, int32_t request, int32_t delta);
    // Computes the scroll bars' ranges, pages and positions from the visible rectangle and the extents
    // and stores them (the window shows them when it has the bars).
    void UpdateScrollBars();
    const ScrollInfo& HScroll() const { return hscroll_; }
    const ScrollInfo& VScroll() const { return vscroll_; }

    // The last push reason, shared by all views.
    static int32_t LastPushReason();
    static void ResetLastPushReason();

    // The drawing and block the view shows; both null for a view that shows nothing (a host-managed view).
    VzDrawing* Drawing() const { return drawing_; }
    VzDbBlock* DisplayedBlock() const { return block_; }

    // How many times the view changed (OnViewChanged ran); for callers that wait for a change.
    uint64_t ViewChangeCount() const { return viewChanges_; }

    // ---- window API: hover text, waiting for a point, base point, cursor, paper, magnifier, commands ----
    // (view_hover.cpp, view_wait.cpp, view_paper.cpp, view_command.cpp)
    // The hover text: at most kHoverTextMax characters drawn at a client pixel over every paint, in the
    // default GUI font on an opaque background. Kinds of alignment: 1 bottom centre, 2 bottom right,
    // 3 baseline left, 4 baseline centre, 5 baseline right, 6 top left, 7 top centre, 8 top right, any
    // other bottom left. An empty text hides it; the view repaints when what shows changes.
    static constexpr size_t kHoverTextMax = 63;
    static constexpr COLORREF kHoverTextColor = 0x000000;
    static constexpr COLORREF kHoverFillColor = 0xC8FFFF;
    void SetHoverText(std::u16string_view text, int32_t x, int32_t y, int32_t kind);
    const std::u16string& HoverText() const { return hoverText_; }
    VzPixelPoint HoverPosition() const { return hoverAt_; }
    uint32_t HoverAlign() const { return hoverAlign_; }
    static uint32_t HoverAlignOfKind(int32_t kind);

    // Waits for the user to pick a point (a nested loop): true with the point of a left press in the view
    // (a press elsewhere also ends the wait; the point then stays (0, 0)), false for a right press, Esc or
    // the application quitting. The prompt key's language text shows as the view's prompt meanwhile.
    bool WaitPoint(std::u16string_view promptKey, VzDPoint* point);
    bool IsWaitingForPoint() const { return waitingForPoint_; }

    // The base point of rubber bands and object snap: setting it keeps the one set before as the previous
    // base point; clearing drops both.
    void SetBasePoint(bool on, double x, double y);
    bool BaseValid() const { return baseValid_; }
    VzDPoint BasePoint() const { return base_; }
    bool PreviousBaseValid() const { return previousBaseValid_; }
    VzDPoint PreviousBasePoint() const { return previousBase_; }

    // The view's own page record (its paper, the paper's lower-left corner in drawing units, the length
    // unit) and whether the paper outline is shown.
    const VzLayoutPage& Page() const { return page_; }
    // False (nothing changed) for a position that is not finite.
    bool SetPaperPosition(double x, double y);
    bool SetPaperSizeById(int32_t id, bool landscape);
    bool SetPaperSize(double width, double height);
    // Showing the paper also makes the page's unit millimetres.
    void ShowPaper(bool on);
    bool PaperShown() const { return paperShown_; }

    // The magnifier's settings: size 50..500 pixels each way (a size outside keeps the old one), level
    // 0..5, flags (bit 0: a cross at the centre; negative keeps the old flags). No repaint.
    struct MagnifierSettings {
        bool shown = false;
        int32_t width = 200, height = 200, level = 2, flags = 1;
    };
    void SetMagnifier(bool shown, int32_t width, int32_t height, int32_t level, int32_t flags);
    const MagnifierSettings& Magnifier() const { return magnifier_; }
    // ---- magnifier and navigator (view_magnifier.cpp, view_navigator.cpp) ----
    // Enlargements of the levels (the inset's units per pixel are the view's divided by them); levels
    // 0..5 can be set.
    static constexpr int32_t kMagnifierFactors[9] = {4, 6, 8, 10, 12, 14, 16, 18, 20};
    // Draws the inset into the lower-right corner of `dc` (the cursor overlay's frame): the drawing
    // around the cursor point enlarged (the view's target area while the view is locked), its left and
    // top edges in the foreground colour and, with flag bit 0, a cross at its centre. The view's mapping
    // is the same afterwards and nothing hears of the inset's own zoom.
    void DrawMagnifier(VzDC& dc);
    // True while the inset is being drawn: the view-changed step does nothing meanwhile.
    bool MagnifierDrawing() const { return magnifierDrawing_; }
    // The inset's picture (width x height of the settings once it was drawn or resized).
    const VzBitmap& MagnifierBitmap() const { return magnifierBitmap_; }
    // Whether the client pixel lies strictly inside the shown inset.
    bool CursorInMagnifier(int32_t x, int32_t y) const;
    // Event 115 with the settings (only with a host procedure registered and events on).
    void FireMagnifierEvent();
    // The navigator of the view (null: none open). The navigator enters and clears itself.
    VzNavigator* Navigator() const { return navigator_; }
    void SetNavigator(VzNavigator* navigator) { navigator_ = navigator; }
    // Event 116: open, and the navigator window's left, top, width and height.
    void FireNavigatorEvent();
    // ---- end magnifier and navigator ----
    // ---- window file commands ----
    // Asks whether the drawing's changes are saved first (yes, no, cancel) when it is modified; false when
    // the command must stop (cancelled, or the save answered with yes failed). Defined with the window file
    // commands, which own the drawing's save path.
    bool AskSaveChanges(VzDrawing* drawing);
    // Stores a 246 x 190 picture of the view and its visible rectangle in the recent-files entry of the
    // drawing's file; unless forced, not when the entry has a picture already and the drawing keeps its
    // recent-files entry. 1 when stored; 0 without a block, a drawing or its file name.
    int32_t SaveRecentPreview(bool force);
    static constexpr int32_t kRecentPreviewWidth = 246;
    static constexpr int32_t kRecentPreviewHeight = 190;
    // ---- end window file commands ----

    // ---- host grips (render_grips.cpp) ----
    // The grips the host manages: the first with that owner and key, a copy appended (not hot), all
    // deleted. The view owns the records.
    VzGrip* FindHostGrip(const void* owner, int32_t key);
    bool AddHostGripCopy(const VzGrip& grip);
    void ClearHostGrips();
    size_t HostGripCount() const { return hostGrips_.size(); }
    VzGrip* HostGrip(size_t i) const { return i < hostGrips_.size() ? hostGrips_[i].get() : nullptr; }
    int32_t HostHotCount() const { return hostHotCount_; }
    VzDPoint HostDragStart() const { return hostDragStart_; }
    // The drawing objects of grip markers (render_grips.cpp).
    struct GripPens;
    // ---- end host grips ----

    // The command running in the view, or null. The command layer sets it while its command runs.
    VzViewCommand* RunningCommand() const { return command_; }
    void SetRunningCommand(VzViewCommand* command) { command_ = command; }
    // Ends the running command as cancelled (its EndRun runs with `cancel` set; `byUser` for Esc) and clears
    // the prompts and the base points; nothing without one.
    void CancelCommand(bool byUser = false);
    // Whether the command being cancelled now was cancelled by the user (Esc).
    bool CancelIsByUser() const { return cancelByUser_; }
    // Runs a command by id with its parameter: view commands 31..40, magnifier commands 71 (on), 72 (off) and
    // 74..79 (level 0..5), 1003 (cancel the running command); every other id goes to the command layer
    // (RunCommand). True when the command ran.
    virtual bool ExecuteCommand(int32_t id, int32_t param);
    // Opens the typed-input box of the view; false when it could not be opened.
    virtual bool InputCommandText();
    // Reads a points array again from a file the user chooses (the property window's file rows); a view
    // without commands does nothing. True when the array was read.
    virtual bool InsertPointsArray(VzDbEntity* existing) {
        (void)existing;
        return false;
    }

    // ---- command window (view_cmd_line.cpp) ----
    // What the view needs of a command window: the layer that builds command windows registers these
    // functions once, before it hands out its first window, so that the view never includes that layer.
    // Each function is given the window the view holds and ignores one that is no longer live.
    struct CmdWindowHooks {
        bool (*isShown)(void* window) = nullptr;
        // Clears the prompt and the typed text and shows `text` as the prompt (null: the "COMMAND" text).
        void (*setPrompt)(void* window, const char16_t* text) = nullptr;
        void (*setTypedText)(void* window, std::u16string_view text) = nullptr;
        // Replaces the history shown and scrolls to its end.
        void (*setHistory)(void* window, std::u16string_view text) = nullptr;
        // The prompt, one blank and the typed text, as one history line.
        std::u16string (*composeLine)(void* window) = nullptr;
    };
    static void SetCmdWindowHooks(const CmdWindowHooks* hooks);

    // ---- table dialogs (view_table_dialogs.cpp) ----
    // The layer that builds the table dialogs registers their runners once, so that the view never includes
    // that layer. Each runner is given the view and answers whether its dialog was confirmed.
    struct TableDialogHooks {
        bool (*runLayers)(VzWindow& view, VzDbViewport* viewport) = nullptr;
        bool (*runLinetypes)(VzWindow& view) = nullptr;
        bool (*runTextStyles)(VzWindow& view) = nullptr;
        bool (*runPointStyles)(VzWindow& view) = nullptr;
    };
    static void SetTableDialogHooks(const TableDialogHooks* hooks);
    // The Layers dialog over the view for the drawing of the displayed block (for the viewport's own layer
    // settings when one is given). False without a displayed block or a registered runner, and when the
    // dialog was not confirmed with OK.
    bool RunLayersDialog(VzDbViewport* viewport);
    // The Linetypes manager over the view for the drawing of the displayed block; true when closed with OK.
    bool RunLinetypesDialog();
    // The text styles and point styles managers over the view for the drawing of the displayed block; true
    // when closed with OK.
    bool RunTextStylesDialog();
    bool RunPointStylesDialog();
    // ---- TIN dialogs (view_tin_dialogs.cpp) ----
    // The layer that builds the TIN dialogs registers their runners once, as for the table dialogs. Each
    // runner answers whether its dialog was confirmed (and, for the contours and filling dialogs, its values
    // were valid and stored in the surface).
    struct TinDialogHooks {
        bool (*runProps)(VzWindow& view, CQyTIN& tin) = nullptr;
        bool (*runIsolines)(VzWindow& view, CQyTIN& tin) = nullptr;
        bool (*runFill)(VzWindow& view, CQyTIN& tin) = nullptr;
        bool (*runPointTypes)(VzWindow& view, CQyTIN& tin) = nullptr;
        // One point's dialog, placed at `screenX`, `screenY` (the click, in screen pixels).
        bool (*runPoint)(VzWindow& view, int screenX, int screenY, CTinPoint& point, CQyTIN& tin) = nullptr;
    };
    static void SetTinDialogHooks(const TinDialogHooks* hooks);
    // The TIN dialogs over the view; false when no runner is registered or the dialog was not confirmed.
    bool RunTinPropsDialog(CQyTIN& tin);
    bool RunTinIsolinesDialog(CQyTIN& tin);
    bool RunTinFillDialog(CQyTIN& tin);
    bool RunTinPointTypesDialog(CQyTIN& tin);
    bool RunTinPointDialog(int screenX, int screenY, CTinPoint& point, CQyTIN& tin);
    // ---- the current TIN in the view (view_tin_overlay.cpp) ----
    // Whether a command that edits the displayed block's current TIN runs: the view then draws the TIN
    // banner and leaves the pick box, the selection rectangle and the command cursor to the command.
    bool TinBeingEdited();
    // The yellow frame and the centred title over a view whose TIN is being edited.
    void DrawTinEditBanner(VzDC& dc);
    // With the current TIN's elevation readout on, the prompt text becomes "Z=" and the height of the
    // triangle under the cursor (empty beside the triangles); once per cursor pixel.
    void UpdateTinElevationReadout();
    // Node snap onto the current TIN: the first of its points strictly inside the box of half side
    // `aperture` round `point`.
    bool SnapToTinNode(VzDPoint& point, double aperture, int32_t& kind, bool& within);
    // ---- TIN operations (view_tin_ops.cpp, view_tin_step.cpp, view_tin_files.cpp) ----
    // Each works on the current TIN of the displayed block, reports its errors and results in message boxes,
    // marks the drawing changed when it changed the surface, redraws and gives the focus back to the view.
    // The boxes and progress windows come from the layer with the dialogs (TinUi); without it an input box
    // counts as cancelled and no progress is shown.
    virtual VzTinUi* TinUi();
    // The boxes the operations use: TinOps().ui when set, else TinUi().
    VzTinUi* ActiveTinUi() { return TinOps().ui ? TinOps().ui : TinUi(); }
    // The displayed block's current TIN (null when there is none or it is not a TIN).
    VzDbTIN* CurrentTin() const;
    // Makes the entity the block's current TIN (selected alone with `select`); false without a block or
    // for anything but a TIN.
    bool SetCurrentTin(VzDbEntity* entity, bool select);
    void TinZoom();
    bool TinLoadFile();
    bool TinLoadPoints();
    void TinSaveFile(bool insideBoundary);
    void TinProps();
    void TinPointTypes();
    void TinDeleteTriangles(bool silent);
    void TinDeleteTrianglesInBoundary();
    void TinDeletePointsInBoundary();
    void TinDeleteBoundary();
    void TinDeleteDupPoints();
    // The duplicate points of the TIN removed under the progress box; how many.
    size_t TinRemoveDupPoints(VzDbTIN& tin, double tolerance);
    // With the input box the search distance is asked first; false when no boundary was built.
    bool TinBoundaryAuto(bool withInputBox);
    // Mode 1 starts the step-by-step triangulation; any other mode triangulates at once. `report` shows
    // the result box.
    bool TinTriangulate(int mode, bool report);
    // The keys of a running step-by-step triangulation; true when the key was taken.
    bool TinStepKey(uintptr_t key, bool shift, bool ctrl);
    void TinMakeTiles();
    // The contours and the colour fill, with or without their dialogs: the contour count / the fill result.
    size_t TinIsolines(bool withDialog);
    bool TinColorFill(bool withDialog);
    // The generic TIN commands 301..327 and the TIN context-menu items 32170..32190.
    void RunTinCommand(int32_t id, int32_t param);
    void RunTinMenuItem(int32_t id);
    // Progress of the long operations into the progress window: 1 to go on, 0 when Cancel was pressed.
    int TinTriangulateProgress(uint64_t points, uint64_t faces);
    int TinIsolineProgress(double level, uint64_t lines);
    int TinBoundaryProgress(uint64_t count);
    void TinDupProgress(uint64_t code, uint64_t value);
    // The folder of the last TIN file dialog and the last duplicate-point tolerance, shared by every view.
    struct TinOpState {
        std::u16string folder;
        double dupTolerance = 0.1;
        uint64_t (*clock)() = nullptr;  // milliseconds; null: the steady clock (tests put their own)
        VzTinUi* ui = nullptr;           // when set, the boxes of every view (tests put their own)
        void Reset() { *this = TinOpState{}; }
    };
    static TinOpState& TinOps();
    // The command window attached to the view: null when none is, or when the attached one is gone (its
    // registration as a live object ended). Attaching pushes the history and the current prompt into it.
    void* CommandWindow() const { return commandWindow_.Get(); }
    void SetCommandWindow(void* window);
    // Shows a prompt (a language key; null returns to the "COMMAND" text). With a command window the line
    // it showed so far (prompt and typed text) goes into the history first; without one a new prompt itself
    // goes into the history.
    void ShowCommandPrompt(const char16_t* key);
    // Appends a line to the history (CR LF between lines); the oldest lines go when it would grow beyond
    // kHistoryUnits. An attached command window shows the whole history, scrolled to its end.
    void AddHistoryLine(std::u16string_view line);
    const std::u16string& CommandHistory() const { return history_; }
    // The last prompt given to ShowCommandPrompt (empty: none, or back to "COMMAND" since).
    const std::u16string& CurrentPrompt() const { return currentPrompt_; }
    // A command starts: no prompt of what ran or was answered before stays its prompt.
    void ForgetCurrentPrompt() { currentPrompt_.clear(); }
    static constexpr size_t kHistoryUnits = 4096;
    static constexpr size_t kCurrentPromptChars = 255;
    // ---- end command window ----
    // The property window attached to the view (null: none).
    void* PropertyWindow() const { return propertyWindow_; }
    void SetPropertyWindow(void* window) { propertyWindow_ = window; }
    // ---- property window refresh ----
    // The layer that makes property windows registers how one is refreshed: `rebuild` after the selection,
    // the displayed block or the drawing changed, otherwise the window decides itself (values only unless
    // its rows no longer fit the selection). The view calls it after every paint.
    using PropertyWindowRefresh = void (*)(VzWindow& view, void* propertyWindow, bool rebuild);
    static void SetPropertyWindowRefresh(PropertyWindowRefresh refresh);
    void RefreshPropertyWindow(bool rebuild);
    // ---- end property window refresh ----
    // ---- displayed block and block editing (view_block.cpp) ----
    // Shows `block` (model space, a layout or a block definition) or nothing (null): the view takes the
    // block's extents, colours and settings, shows the view it last had and tells the host (events 112 and
    // 303; 103 for null); with `notify` the layout tabs are rebuilt. Showing the block already shown only
    // refreshes it. False (nothing changed) for a block while the clip-rectangle mode is on.
    bool SetBlock(VzDbBlock* block, bool notify);
    // Brings the displayed block up to date and takes from it and its drawing everything the view derives:
    // extents (event 113), page box, line weights, minimum scale, limits box.
    void UpdateFromBlock();
    // Stores the extents box (and the zoom-out limit); with `notify` the host hears of it (event 113).
    void SetViewExtents(const VzDRect& rect, bool notify);
    // SetViewExtents from the displayed block when it holds an entity.
    void RefreshViewExtents();
    // Model space, the next or the previous layout of the drawing (model space counts as one); false when
    // there is none to go to or a block definition is edited.
    bool ShowModelSpace();
    bool ShowNextLayout();
    bool ShowPrevLayout();
    // Opens a block definition for editing in the view; nested opens return to the block shown before the
    // first one. False for null.
    bool OpenBlockEdit(VzDbBlock* block);
    // Opens the members of a shape of the drawing shown for editing, in a block of their own that closing
    // stores back into the shape (curves only) and removes. False while another shape is edited and for
    // an empty shape.
    bool OpenShapeEdit(VzDbShape* shape);
    // Ends editing: shows the block shown before, moving the references of the edited block when its base
    // point moved and the user wants them to stay where they are on the sheet. False when no block
    // definition is shown.
    bool CloseBlockEdit();
    bool IsEditingBlock() const;
    // The block shown when editing began (null when not editing).
    VzDbBlock* BlockBeforeEdit() const { return editReturn_; }
    // Shows the selected entities with room around them; false without a selection or a block.
    bool ZoomSelection();
    // Runs a command of the displayed block by id: 52 zoom to the selection, 53 next layout, 54 previous
    // layout, 55 model space, 439 close the block editor; false for other ids.
    bool RunBlockCommand(int32_t id);
    // While on, the clip-rectangle commands edit model space's clip rectangles and no other block is shown.
    bool ClipRectMode() const { return clipRectMode_; }
    void SetClipRectMode(bool on);
    // Outside that mode model space's clip rectangles are drawn only while the view's display flag is on:
    // a copy of the clip-rectangle manager's "Always visible" setting (RenderOptions::showClipRects), taken
    // when the view is made and by UpdateClipRectDisplay, which returns it.
    bool GetClipRectDisplay() const { return clipRectDisplay_; }
    bool UpdateClipRectDisplay();

    // ---- layout tabs (view_tabs.cpp) ----
    // The strip's questions: show the tab's block (or, in a view without a block, ask the host); a right
    // click runs the layouts manager. Both tell the strip whether the tab may become current.
    bool OnTabSelecting(CQyBaseTab* tab) override;
    bool OnTabRightClick() override;
    // One tab for model space and each layout not marked deleted, the displayed block's current; no tabs
    // while a block definition is edited. False without a strip or a displayed block.
    bool RebuildTabs();
    // False without a strip or when no tab has the id.
    bool SelectTab(uint64_t id);
    // False without a strip or when a tab has the id already.
    bool AddTab(uint64_t id, std::u16string_view text, std::u16string_view tooltip, VzDbBlock* block);
    void ClearTabs();
    // The layout tab strip, or null for a view without one.
    CWndTabs* Tabs() const { return tabs_.get(); }
    // ---- properties: host values, display switches and colours, the drawing aids in force ----
    VzViewSettings& Settings() { return settings_; }
    const VzViewSettings& Settings() const { return settings_; }
    // The window properties of the grid, object snap, polar tracking and limits (360..391) on the records
    // of the displayed drawing, or on the view's own while it shows none (see GetDrawingAidProp). A put
    // that takes the value redraws the view.
    bool GetAidProp(int32_t id) const;
    bool PutAidProp(int32_t id, int32_t kind);
    // The pick box around the last cursor point in drawing units (the selection settings' size in pixels).
    VzDRect PickBoxRect() const;
    // The view's own cursor and the cross-hair: neither can go while the other is off (false, no change).
    bool SetCrossSize(int32_t size);
    // The magnifier shown or hidden, then event 115 and a repaint; the navigator opened (when the view has
    // none) or asked to close, then event 116.
    void ShowMagnifier(bool on);
    void OpenNavigator(bool open);
    // The placement rectangle last given to Create or Resize.
    VzRect Placement() const { return VzRect{placeX_, placeY_, placeX_ + placeWidth_, placeY_ + placeHeight_}; }
    // The property panel's rows of the view and their values as texts (see VzViewPropRows): selection key 0
    // for the drawing, block and view groups, an entity type for the selected entities of that type.
    int GetPropertyRowCount();
    bool GetPropertyRow(int32_t key, int index, VzPropItem& row);
    bool GetPropertyText(int32_t key, int32_t id, std::u16string& out);
    bool SetPropertyText(int32_t key, int32_t id, std::u16string_view text);
    // ---- end properties ----
    // ---- Input: cursor, prompts, host values, message boxes, edit mode, input events ----------------------
    // Cursor shapes of SetCursorShape: 0 none .. 8 the engine's pick cursor; 9..19 are refused; any other
    // value is a cursor handle the platform made (LoadCursor), and anything else is refused.
    enum CursorShape : int32_t {
        kCursorNone = 0, kCursorArrow = 1, kCursorCross = 2, kCursorHand = 3, kCursorHelp = 4,
        kCursorForbidden = 5, kCursorWait = 6, kCursorPan = 7, kCursorPick = 8,
    };
    bool SetCursorShape(intptr_t shapeOrHandle);
    // Shows the view's cursor: the pan cursor while panning, else the chosen cursor while the cursor is
    // shown, else none (the view draws its own cross-hair then).
    void ApplyCursor();
    HCURSOR ChosenCursor() const { return cursor_; }
    HCURSOR AppliedCursor() const { return appliedCursor_; }
    // One of the cursor and the cross-hair stays visible: hiding the one while the other is hidden is
    // refused (false).
    bool SetCursorShown(bool shown);
    bool SetCrossHairShown(bool shown);
    bool CursorShown() const { return cursorShown_; }
    bool CrossHairShown() const { return crossHair_; }

    // The command prompt (" text ", drawn in a box next to the cursor) and the prompt text (lines drawn
    // next to the cursor), both from language keys; null clears.
    void SetPrompt(const char16_t* key);
    void SetPromptText(const char16_t* key);
    const std::u16string& CommandPrompt() const { return commandPrompt_; }
    const std::u16string& PromptText() const { return promptText_; }
    static constexpr size_t kCommandPromptChars = 254;
    static constexpr size_t kPromptTextChars = 255;

    // Values kept for the host: one integer, ten integers, ten doubles and ten texts. False for an index
    // outside 0..9.
    static constexpr int kHostSlots = 10;
    int64_t HostInteger() const { return hostInteger_; }
    void SetHostInteger(int64_t value) { hostInteger_ = value; }
    bool SetHostInt(int index, int64_t value);
    int64_t HostInt(int index) const;
    bool SetHostDouble(int index, double value);
    double HostDouble(int index) const;
    bool SetStringSlot(int index, std::u16string_view text);
    std::u16string_view GetStringSlot(int index) const;

    // A message box over the view with the engine's caption; the keyboard focus goes back where it was.
    int ShowMessage(std::u16string_view text, uint32_t type);
    // The text of the about box (ShowAboutBox).
    std::u16string AboutText() const;

    // Edit mode (selection by clicks) or pan mode (the left button pans); ends a running command and the
    // selection, leaves print preview, clears the prompt text and takes the focus.
    void SetEditMode(bool on);
    bool EditMode() const { return editMode_; }
    // Pick state: 0 idle, 1 picking, 2 a selection rectangle started.
    int32_t PickState() const { return pickState_; }
    // Esc: drops a grip drag, the rectangle, the selection (asking to leave block editing when `ask`) and,
    // with `cancelCommand`, the running command.
    void CancelAll(bool ask, bool cancelCommand, bool byUser = false);
    // Takes the keyboard focus when the view does not have it, applies the cursor and, without a running
    // command, arms picking by the edit mode.
    void RestoreFocus();

    // The cursor after the last mouse message: its pixel and drawing point (after adjustment).
    VzPixelPoint CursorPixel() const { return cursorPixel_; }
    VzDPoint CursorPoint() const { return cursorPoint_; }
    // The centre of the displayed block's selection box, taken again after every change of the selection
    // and moved along with keyboard moves: the pivot of keyboard turns and scaling ((0, 0) without one).
    VzDPoint SelectionCentre();
    // Drag distance in pixels before a pan drag moves the view (engine-wide, 0..20).
    static bool SetPanThreshold(int32_t pixels);
    static int32_t PanThreshold();
    // Starts watching for the cursor to rest in the view (timer 350, hover event); the command layer calls
    // it when a command starts.
    void StartHoverWatch();
    // Camera pictures are refreshed at most this often (engine-wide; 1..39 ms refused).
    static bool SetCameraPeriod(int32_t milliseconds);
    static int32_t CameraPeriod();
    // Print preview: timer 349 makes its overlay blink.
    bool InPrintPreview() const { return printPreview_; }
    void EnterPrintPreview();
    void LeavePrintPreview();
    static constexpr unsigned kPreviewBlinkMs = 500;
    // ---- printing (view_print.cpp, view_print_preview.cpp) ----
    // Prints the print area of `params` on the current printer at its scale (millimetres of paper per
    // drawing unit) and offsets (millimetres from the sheet's left and top edges, never inside the
    // unprintable margin), each copy (1..100, else one) a document of one page. With the raster option
    // the area is printed as one picture at the printer's resolution (saved to the raster file first when
    // that option is on), else rendered straight at the printer's resolution. The view's mapping and render
    // switches are put back; a preview is left. False when a document or page cannot be started, for a
    // scale that is not a positive number or a printer of no size.
    bool Print(const VzPagePrintSettings& params);
    // The picture of `rect` as it prints at `scale` on a device of dpiX x dpiY pixels per inch: one pixel
    // of margin on every side, white paper, print rules, 24 bits. False (picture empty) for bad arguments
    // or a picture above the off-screen memory limit.
    bool RenderPrintRaster(const VzDRect& rect, double scale, int32_t dpiX, int32_t dpiY, CQyDib& picture);
    // On: the preview of the view's print parameters: the view shows the sheet (`pageRect`, or the page
    // rectangle of the view's page record when null) with room around it, and its frames blink. Off:
    // leaves the preview.
    void SetPrintPreview(bool on, const VzDRect* pageRect);
    // The preview frames of the view's print parameters: the sheet (red, 3 pixels), the printable area
    // (dotted green), the print area (blue, 2 pixels); with text the caption above the sheet, without it the
    // frames drawn inverted (the blinking).
    void DrawPrintPreview(VzDC& dc, bool withText);
    // The print parameters of the view's page record (the print dialog edits them).
    VzPagePrintSettings& PrintParams() { return page_.print; }
    // The language key of the line of help above the sheet.
    static constexpr const char16_t* kPreviewTextKey = u"PRINT_PREVIEW_HELP";
    // Off-screen strips are filled with white paper instead of the background (printing).
    bool stripOnPaper_ = false;
    // While printing with line weights in millimetres of paper (the print parameters' line-weight flag
    // off): the print scale, by which the pens turn weights into device pixels; 0 otherwise (weights in
    // drawing units).
    double printWeightScale_ = 0;
    // ---- end printing ----
    static constexpr unsigned kHoverMs = 50;
    // ---- context menus (view_context_menu.cpp, view_context_commands.cpp) ----
    // What the last context menu was built for; the item chosen from it acts on exactly these. Each target
    // is watched, so one freed in the meantime reads as empty.
    struct MenuTargets {
        VzLiveWatch<VzDbEntity> entity;  // a line, an arc or a shape
        int32_t grip = 0;                // 0 start, 1 middle, 2 end
        VzLiveWatch<VzDbEntity> polyline, rplan, mline, viewport;
    };
    // The view's own items of the context menus (OnContextMenuCommand runs them).
    enum MenuItemId : int32_t {
        kMenuPlineCurrent = 32121, kMenuPlineInsertBefore = 32122, kMenuPlineInsertAfter = 32123,
        kMenuPlineContinue = 32124, kMenuPlineFirst = 32125, kMenuPlineDelete = 32126, kMenuPlineFillet = 32127,
        kMenuPlineBulge = 32128, kMenuPlineReverse = 32129, kMenuPlineFix = 32131, kMenuPlineUnfix = 32132,
        kMenuPlineRadius = 32133, kMenuPlineRadiusAll = 32134, kMenuPlineUnclose = 32135, kMenuPlineClose = 32136,
        kMenuPlineFromFile = 32137,
        kMenuRPlanCurrent = 32141, kMenuRPlanContinue = 32142, kMenuRPlanInsert = 32143, kMenuRPlanDelete = 32144,
        kMenuRPlanParams = 32146,
        kMenuMlineCurrent = 32147, kMenuMlineDelete = 32148, kMenuMlineInsertBefore = 32149,
        kMenuMlineInsertAfter = 32150,
        kMenuLineExtend = 32151, kMenuLineRotate = 32152, kMenuLineRotate180 = 32153, kMenuLineRotate90 = 32154,
        kMenuLineRotate45 = 32155, kMenuLineContinueArc = 32156, kMenuLineContinueArc90 = 32157,
        kMenuArcReverse = 32160, kMenuArcInverse = 32161, kMenuArcContinueArc = 32162,
        kMenuArcContinueLine = 32163, kMenuArcRadius = 32164,
        kMenuTinProps = 32170, kMenuTinPointTypes = 32171, kMenuTinEditPoints = 32172, kMenuTinAddPoints = 32173,
        kMenuTinDeletePoints = 32174, kMenuTinDeleteBoundedPoints = 32175, kMenuTinDeleteDuplicates = 32176,
        kMenuTinDeleteAllTriangles = 32177, kMenuTinDeleteTriangles = 32178,
        kMenuTinDeleteBoundedTriangles = 32179, kMenuTinSwapTriangles = 32180, kMenuTinBoundaryAuto = 32181,
        kMenuTinBoundaryDefine = 32182, kMenuTinBoundaryEdit = 32183, kMenuTinBoundaryRemove = 32184,
        kMenuTinTriangulate = 32185, kMenuTinContours = 32186, kMenuTinColorFill = 32187, kMenuTinSave = 32188,
        kMenuTinSaveBoundary = 32189, kMenuTinZoom = 32190,
        kMenuEditBlock = 32191, kMenuEditShape = 32193,
    };
    // The commands the items start (command layer ids) and their parameters.
    enum MenuCommandId : int32_t {
        kCmdLine = 202, kCmdPline = 205, kCmdSpline = 206, kCmdArc = 210, kCmdTinEditPoints = 307,
        kCmdTinPoints = 303, kCmdTinDeletePoints = 308, kCmdTinDeleteTriangles = 312, kCmdTinSwap = 314,
        kCmdTinBoundary = 316, kCmdTinBoundaryEdit = 317, kCmdGripEdit = 29999,
    };
    const MenuTargets& ContextMenuTargets() const { return menuTargets_; }
    // Empties the entity, grip, polyline, road-plan and viewport targets (the selection was cleared).
    void ClearMenuTargets();
    // The vertex targets, one set for all views.
    struct MenuVertexTargets {
        VzLiveWatch<VzVertex> plineVertex, mlineVertex;
        VzLiveWatch<VzRPlanRec> rplanVertex;
        VzDPoint insertPoint{};
    };
    static MenuVertexTargets& MenuVertices();
    // Fills the context menu for a right press at the drawing point (shift and ctrl are not used) and
    // records its targets. Always true: the caller shows the menu.
    bool BuildContextMenu(std::vector<VzMenuItem>& menu, const VzDPoint& point, bool shift, bool ctrl);
    // Where the ARC and LINE commands continue from after a Continue item, and in which direction.
    VzDPoint ContinuePoint() const { return continuePoint_; }
    double ContinueAngle() const { return continueAngle_; }
    // The radius the Fillet item proposes and the one Radius Total gives every corner (engine-wide, each
    // keeping the last value entered).
    static double& FilletRadius();
    static double& RoundRadiusAll();
    // Input boxes the command layer provides; the base view has none (false: cancelled). Radius kinds:
    // kRadiusFillet asks for a fillet radius (below `maximum` when it is above 0), kRadiusRound for a
    // round corner radius.
    enum RadiusKind : int32_t { kRadiusFillet = 0, kRadiusRound = 1 };
    virtual bool InputRadiusValue(double& value, int32_t kind, double maximum);
    // The bulge input box with the proposed text; false when cancelled.
    virtual bool InputBulgeText(std::u16string& text);
    // The arc radius box: asks for a radius and replaces the arc through the same end points.
    virtual bool InputArcRadius(VzDbEntity& arc);
    // The recent commands of the command layer as items; how many were added (the base view has none).
    virtual int32_t AddRecentCommandItems(std::vector<VzMenuItem>& menu);
    // ---- the drawing clipboard (view_clipboard.cpp) ----
    // Whether the clipboard holds drawing data ("CF_VIZENTA3") or polylines ("CF_VZPLINES").
    virtual bool ClipboardHasData();
    // Copy (401 with `cut`, 402 without) of the displayed block's selection as drawing data: after a copy
    // nothing is selected, after a cut the selection is erased (one undo step). False, nothing done, without
    // a selection or a clipboard; a failed write shows "CB_ERRWRITE" and keeps the selection.
    bool CopySelectionToClipboard(bool cut);
    // Pastes the clipboard's drawing data (or else its polylines) into the displayed block as one undo step;
    // exactly the pasted entities are selected afterwards. With a point, the lower-left corner of their
    // common box lands on it. Data that cannot be read shows "CB_ERRREAD" and adds nothing.
    bool PasteFromClipboard(const VzDPoint* point);
    // The polylines of the displayed block's geometry inside the first selected clip rectangle that cuts
    // any (32205) onto the clipboard; then the running command, the selection and print preview end.
    bool CopyPolylinesToClipboard();
    // ---- end context menus ----
    // Menu command ids: context-menu items, the colour item and the commands they lead to.
    static constexpr int32_t kContextMenuFirst = 32101, kContextMenuLast = 32199;
    static constexpr int32_t kColorMenuItem = 32201;
    static constexpr int32_t kCommandColor = 503;
    static constexpr int32_t kCommandPrint = 3;

    // Where the cursor was last: its pixel and drawing point; either output may be null.
    void GetCursorPoint(VzPixelPoint* pixel, VzDPoint* point) const;
    // Ortho mode; false when it was already so. A change tells the host.
    bool SetOrtho(bool on);
    bool Ortho() const { return ortho_; }

    // ---- keyboard: typed text, hot keys and keyboard move (view_keys.cpp, view_keyboard_move.cpp) ----
    // Keyboard move of the selection (window properties 417..420): the value setters refuse a step not
    // above 0, an angle outside (0, pi/4] and a factor outside (1, 2] (false) and keep the old value.
    void SetKeyMoveMode(bool on);
    bool SetKeyMoveStep(double step);
    bool SetKeyMoveAngle(double angle);
    bool SetKeyMoveScale(double factor);
    // Moves (arrows), rotates (Page Up/Down) or scales (Home/End) the displayed block's selection by one
    // step about the selection centre, no copies; Shift takes ten steps, Ctrl a tenth. Each key is one
    // undo step. False for any other key or without a block.
    bool KeyboardMove(uintptr_t key, bool shift, bool ctrl);
    // Characters typed straight into the view, upper case; at most kMaxTypedChars are held.
    const std::u16string& TypedText() const { return typedText_; }
    static constexpr size_t kMaxTypedChars = 63;
    // The command ids a hot key runs without the command layer: grid display, grid snap, object snap,
    // polar tracking, ortho.
    static constexpr int32_t kHotGrid = 1011, kHotGridSnap = 1012, kHotOsnap = 1014, kHotPolar = 1015,
                             kHotOrtho = 1016;
    // Runs a hot key's command with its parameter.
    void RunHotKey(int32_t commandId, int32_t param);
    // Whether the key is one of the view's fixed keys that would also type a character (Ctrl+A,
    // Ctrl+Shift+V): those act while the view has the focus and type nothing then. The keypad's plus and
    // minus type their sign before they zoom.
    bool IsFixedKey(uintptr_t key, bool shift, bool ctrl) const;
    // ---- end keyboard ----

    // The pixel lengths between which linetypes are drawn with their patterns: the lower bound above 0 and
    // below half the upper one. A change also becomes the default of views made afterwards.
    int32_t LinetypeRangeMin() const { return linetypeMin_; }
    int32_t LinetypeRangeMax() const { return linetypeMax_; }
    // "lower - upper".
    std::u16string GetLinetypeRangeText() const;
    // The first two runs of digits of the text are the bounds; false (nothing changes) when they are
    // missing, longer than 30 digits, too large or break the rule.
    bool SetLinetypeRangeText(std::u16string_view text);
    bool SetLinetypeRangeMin(int32_t pixels);
    bool SetLinetypeRangeMax(int32_t pixels);
    // The defaults of new views (10 and 3000 until a view changes them).
    static void ResetLinetypeRangeDefaults();

    // Linetype patterns (view_line_patterns.cpp): with `build`, one pattern per linetype record of the
    // drawing, in table order, replacing any held; without it (or without a drawing), every pattern is
    // released. Paint builds them around the rendering.
    void PrepareLinetypePatterns(const VzDrawing* drawing, bool build);
    // The pattern of a linetype while the patterns are built; null otherwise and for a linetype the view
    // has no pattern of. The walk state lives in the pattern, so a caller walks one polyline at a time.
    VzLinePattern* LinetypePattern(const VzDbLinetype* linetype);

    // The background picture (view_background.cpp): a picture file shown stretched over the client area
    // instead of the background colour. A failed load clears the name and hides the picture.
    bool SetBackgroundImage(std::u16string_view fileName);
    const std::u16string& BackgroundFile() const { return backgroundFile_; }
    // Shown only when asked and a picture with pixels is loaded.
    void ShowBackground(bool on);
    bool BackgroundShown() const { return backgroundShown_; }

    // ---- Drawing primitives (view_primitives.cpp) ----
    // Geometry in drawing units put onto a surface of this view through its mapping (DrawingToPixel), with
    // the pen and brush the caller selected unless said otherwise. Pixel lists are built in one shared
    // buffer of kPrimitivePoints points (one more for a closing point), never allocated per call.
    static constexpr int kPrimitivePoints = 64000;
    static constexpr int kMaxCirclePoints = 512;
    void DrawLine(VzDC& dc, const VzDPoint& a, const VzDPoint& b) const;
    void DrawLineXY(VzDC& dc, double x1, double y1, double x2, double y2) const;
    // The outline (x1,y1)-(x2,y1)-(x2,y2)-(x1,y2)-(x1,y1), not filled.
    void DrawRect(VzDC& dc, double x1, double y1, double x2, double y2) const;
    // A plus sign of half-size `half` pixels at the point's pixel.
    void DrawCross(VzDC& dc, const VzDPoint& p, int half) const;
    // The picked-point marker of the commands, sized by the pick box: mode 1 a diamond, any other a square
    // (a one-pixel dot for pick box 0).
    void DrawMarker(VzDC& dc, const VzDPoint& p, int32_t mode) const;
    // The pick box square around the cursor pixel.
    void DrawPickBox(VzDC& dc) const;
    // One pixel in `color` every 7 pixels from a to b and b itself, inside the client area only; no pen.
    void DrawDottedPixels(VzDC& dc, VzDPoint a, VzDPoint b, COLORREF color) const;
    void DrawDottedLine(VzDC& dc, double x1, double y1, double x2, double y2, COLORREF color) const;
    void DrawDottedRect(VzDC& dc, double x1, double y1, double x2, double y2, COLORREF color) const;
    // One polyline of the points' pixels, repeats of the previous pixel dropped; closed back to the first
    // pixel when asked. One point: a one-pixel dot; points all on one pixel: nothing.
    void DrawPointArray(VzDC& dc, const VzDPoint* points, int count, bool closed) const;
    // Closed outline of `count` points of the circle (at most kMaxCirclePoints, at least 8).
    void DrawCircle(VzDC& dc, const CGeCircle& circle, int count) const;
    void DrawCircleAt(VzDC& dc, const VzDPoint& center, double radius) const;
    // The arc at 64 segments per full circle (a sector closed through its centre).
    void DrawArc(VzDC& dc, const CGeArc& arc) const;
    // Open arrowhead at the tip: wings 20 pixels back along the angle and 7 pixels to either side.
    void DrawArrowV(VzDC& dc, const VzDPoint& tip, double angle) const;
    // Closed triangle from a quarter length right of the angle, to the full length along it, to a quarter
    // length left of it.
    void DrawArrowTriangle(VzDC& dc, const VzDPoint& base, double angle, double length) const;
    // Point markers in the point-display styles (mode flags 0x40 square, 0x20 circle, 0x80 diamond, 0x100
    // filled; low five bits 0 dot, 2 plus, 3 cross, 4 tick; 10000 and 10001 the coloured pixel patterns).
    // `size`: above 0 drawing units, below 0 pixels or a percentage of the view height (PointSizeInPixels).
    void DrawPoint(VzDC& dc, const VzDPoint& p, int32_t mode, double size) const;
    // Half-size in pixels of a point marker of that size.
    int PointHalfSize(double size) const;
    // Point-display settings shared by every view (global properties 29 and 191..196 set them).
    struct PointDisplay {
        bool negativeInPixels = false;  // a negative size counts in pixels, else in percent of the height
        int32_t referenceHeight = 0;    // pixels that percentages refer to; 0: the view's client height
        int32_t pattern10001[3] = {0xFFD2D2, 0xFFD2D2, 0x0000FF};  // centre, inner, ring (0x00BBGGRR)
        int32_t pattern10000[3] = {0x0000FF, 0x00FF00, 0x00FF00};
    };
    static PointDisplay& PointDisplaySettings();
    // Point sets (view_point_sets.cpp). A vertex list walked from its first vertex, and a point buffer (a
    // polyline closed by the call's flag or its own): one polyline, repeats of the previous pixel dropped,
    // nothing unless two different pixels remain.
    void DrawPointList(VzDC& dc, const CGeVertex* first) const;
    void PaintPointBuffer(VzDC& dc, const CGePolyline& buffer, bool closed) const;
    // A multi-polygon: each polygon one polyline (closed by its own flag; a lone point a one-pixel dash).
    void PaintMpgonOutline(VzDC& dc, const PolygonList& polygons) const;
    // All polygons as one filled path (outlined too with `outline`) in the current paint fill; a solid
    // fill below full alpha goes through FillPathTranslucent. Without `fill`, or while the view is
    // drag-panned with fills skipped then, the polygons stand as outlines (closed when fill or outline
    // was asked for).
    void PaintMpgonFilled(VzDC& dc, const PolygonList& polygons, bool fill, bool outline);
    // The current paint fill of the host's paint calls: the style (0 solid, 1..6 hatches), colour and alpha
    // (255 opaque) of the brush last selected; style -1 and kNoPaintBrushColor before any was.
    int32_t paintFillStyle_ = -1;
    COLORREF paintFillColor_ = kNoPaintBrushColor;
    int32_t paintFillAlpha_ = 255;
    // The visible part of the line (or, with `ray`, the half-line) through p at `angle`; false when it
    // misses the visible rectangle (view_xline.cpp).
    bool DrawXline(VzDC& dc, const VzDPoint& p, double angle, bool ray) const;
    // Pictures (view_picture_place.cpp). A picture (or none) in the rectangle from the lower-left corner,
    // w x h drawing units (one of them 0 or less: from the picture's proportions), clipped to the polygon
    // of `clip` when given; the outline shows for a missing picture, with the picture's outline flag and
    // while the view is drag-panned with pictures as frames (then the picture's pixels are left out).
    void PaintImage(VzDC& dc, const CQyDib* picture, const VzDPoint& corner, double w, double h,
                    const CGePolyline* clip);
    // The same with the look given for this drawing instead of the picture's own attributes. A clip
    // polygon of four points is the picture's own outline (lower left, upper left, upper right, lower
    // right): the pixels are laid onto it, turned, mirrored or sheared as it is.
    void PaintPicture(VzDC& dc, const CQyDib* picture, const VzPictureLook& look, const VzDPoint& corner,
                      double w, double h, const CGePolyline* clip);
    void PaintImageBox(VzDC& dc, const CQyDib& picture, double x1, double y1, double x2, double y2);
    // A picture at its own size times `scale` from the lower-left corner; a square point marker for a
    // picture without pixels.
    void DrawImageAtPoint(VzDC& dc, const CQyDib& picture, const VzDPoint& corner, double scale);
    void DrawPictureAtPoint(VzDC& dc, const CQyDib& picture, const VzPictureLook& look, const VzDPoint& corner,
                            double scale);
    // Lines every 20 pixels across the rectangle of size w x h centred at c turned by `angle`; its own
    // edges are not drawn.
    void DrawRectGrid(VzDC& dc, const VzDPoint& c, double w, double h, double angle) const;

    // The scratch picture of translucent fills: made at the client size before a pass that fills
    // translucently, freed after it. Without it, translucent fills draw nothing.
    bool CreateAlphaBuffer(const VzDC& reference);
    void FreeAlphaBuffer();
    bool HasAlphaBuffer() const { return alphaBuffer_ != nullptr; }
    // Fills the surface's current path in `color` at constant `alpha` (1..254) through the scratch picture
    // and consumes the path; the clip region is as before afterwards. False (the path stays) without the
    // scratch picture or for an alpha outside 1..254.
    bool FillPathTranslucent(VzDC& dc, COLORREF color, int alpha);

    // ---- Paper sheet, drawing grid, limits and grid objects (view_paper_sheet.cpp, view_grid.cpp) ----
    // Whether the view has a paper sheet: shown through the window API, or the page of a displayed layout.
    bool PaperEnabled() const;
    // The sheet in drawing units (xmin, ymin, xmax, ymax); the visible rectangle for an unlimited sheet.
    VzDRect PageRect() const;
    // The sheet filled in the paper colour with its outline in the paper outline colour; false (nothing
    // drawn) while the view has no sheet or the paper display switch is off.
    bool DrawPaper(VzDC& dc);
    // The grid settings in force: the displayed drawing's, or the view's own while it shows none.
    const VzGridPrm& GridSettings() const;
    // The drawing grid as lines (ordinary, then bold) and as dots (single pixels, then small crosses at
    // the bold positions). A grid closer than 20 pixels shows only its bold positions, or nothing when
    // those are closer too.
    void DrawGridLines(VzDC& dc);
    void DrawGridDots(VzDC& dc);
    // Fills the drawing limits in the limits colour (layouts: the layout colour) when they are shown and a
    // block is displayed; false when nothing was drawn.
    bool FillLimitsRect(VzDC& dc);
    // A rubber-sheet grid: its mesh at the destination (or source) nodes in `lineColor`; when its cells are
    // wider than 30 pixels also 3 x 3 node dots in `nodeColor`, above 90 pixels each node's "column, row".
    void DrawGrid(VzDC& dc, const VzGridObject* grid, bool destinations, COLORREF lineColor, COLORREF nodeColor);
    // The view's attached grid object (not owned: the host detaches it before deleting it) drawn with the
    // display value (2: destinations, else sources) and colours.
    struct GridObjectDisplay {
        const VzGridObject* grid = nullptr;
        int32_t display = 2;
        COLORREF lineColor = 0x000000;
        COLORREF nodeColor = 0xFFFFFF;
    };
    void SetGridObjectDisplay(const GridObjectDisplay& display) { gridObject_ = display; }
    const GridObjectDisplay& GridObject() const { return gridObject_; }
    // DrawGrid of the attached grid object, if any.
    void DrawGrid(VzDC& dc);
    // ---- off-screen rendering (offscreen_render.cpp) ----
    // What rasterMode_ says to the renderer: drawing on screen, into an off-screen colour picture, or into
    // an off-screen mask (black background, everything drawn white).
    enum RasterMode : int32_t { kRasterScreen = 0, kRasterColor = 1, kRasterMask = 2 };
    // Memory an off-screen render may take: the 24-bit picture it fills, and the 32-bit strip the view
    // renders into at a time (a taller picture is rendered strip by strip). Defaults 1 GiB and 64 MiB.
    struct OffscreenLimits {
        uint64_t pictureBytes = uint64_t{1} << 30;
        uint64_t stripBytes = uint64_t{64} << 20;
    };
    static OffscreenLimits GetOffscreenLimits();
    // 0 puts a default back; a strip holds at least one row whatever its budget.
    static void SetOffscreenLimits(const OffscreenLimits& limits);
    // The picture size of a rectangle at `unitsPerPixel`: each side trunc(length / s + 0.5). False for a
    // rectangle or size that is not finite and positive, or a side outside 2..INT32_MAX pixels.
    static bool OffscreenPictureSize(const VzDRect& rect, double unitsPerPixel, uint32_t& width, uint32_t& height);
    // Renders the drawing rectangle `rect` at `unitsPerPixel` drawing units a pixel into a 24-bit picture,
    // bottom row first, its resolution trunc(1000 / s + 0.5) pixels per metre (a drawing unit taken as a
    // millimetre); in mask mode on black with everything white, with `printStyle` as printed. Selection
    // marks are left out. The view is left exactly as it was. False, with the picture empty, for a bad
    // rectangle or size, a picture above the memory limit, or no memory.
    bool RenderRectToDib(const VzDRect& rect, double unitsPerPixel, CQyDib& picture, bool mask, bool printStyle);
    // The same written to a picture file (by its extension; a mask as a 1-bit picture: 0 where the render
    // is black, 1 elsewhere). A BMP file too large to hold in memory is rendered and written strip by strip;
    // the file is replaced whole or not at all. False when nothing was written.
    bool SaveRectBitmap(const VzDRect& rect, double unitsPerPixel, std::u16string_view fileName, bool mask,
                        bool printStyle);
    // A BMP file image (file header, info header, 24-bit rows) of width x height pixels showing at least the
    // view's visible rectangle, widened to the picture's proportions, rendered at the view's own scale and
    // resampled. Empty when nothing was made.
    std::vector<uint8_t> RenderSnapshotBmp(int32_t width, int32_t height);
    // RenderSnapshotBmp with the displayed block's saved view rectangle kept: whatever the render does to
    // the view, the block reopens with the view it had. The drawing saver's 300 x 225 preview.
    std::vector<uint8_t> RenderSnapshotBmpKeepView(int32_t width, int32_t height);
    static constexpr int32_t kFilePreviewWidth = 300;
    static constexpr int32_t kFilePreviewHeight = 225;
    // The drawing comparison's two passes over a tile raster (offscreen_compare.cpp). The first sets the
    // raster up over `rect` at `unitsPerPixel` and fills each tile with the view's mask render (print
    // style) of the tile grown by the comparison margin on every side, the margin's pixels left out. The
    // second renders the other drawing's view the same way over the raster's tiles, recolours each tile as
    // the difference map (CQyDib::MarkDifferences) and builds the raster's reduced levels. The raster's
    // build callback hears code 300 with the tile count first, 301 with the count after each tile and 302
    // at the end; its second user value is the pass number. False when the raster cannot be set up or a
    // tile's render fails; tiles done so far keep their pixels.
    bool RenderCompareBitmap(const VzDRect& rect, double unitsPerPixel, CQyBri& raster);
    bool RenderCompareDifferences(CQyBri& raster);
    // The second pass with `other` (another drawing's model space) shown by the view for the time of the
    // pass only: the view's own block, zoom and tabs stay, and no block-change event is sent (the renders'
    // paint events name the other drawing).
    bool RenderCompareDifferencesOf(VzDbBlock* other, CQyBri& raster);
    // ---- the comparison result on screen (compare_display.cpp) ----
    // Whether this view shows the engine's comparison raster now: a model space on screen, a raster with
    // pixels and no comparison being computed.
    bool CompareRasterShown();
    // Space switches the entities over the raster on and off, Shift+Space or Ctrl+Space drop the raster;
    // true when the key was taken (only while the raster is shown and no command runs).
    bool HandleCompareKey(uintptr_t key, bool shift, bool ctrl);

    // Fields that later work reads and writes, with their defaults (the display values the properties set
    // are in Settings()).
    bool showSelection_ = true;
    int32_t rasterMode_ = 0;
    bool printMode_ = false;
    double compareMargin_ = 0.0;
    COLORREF paperColor_ = 0xFFFFFF, paperOutlineColor_ = 0xFFFFFF;
    bool showHidden_ = false, showDrawOrder_ = false;
    bool ignoreNextLeftPress_ = false;
    bool gripDrag_ = false;
    VzDPoint rectCorner_{};
    VzDPoint lastClickPoint_{-12345.678, -12345.678};
    // ---- mouse and selection (view_input.cpp, view_select.cpp) ----
    // A handle of an active viewport was taken and the next press drops it (the entry is the one whose
    // handle is selected, looked up on each use so that a freed entry is never reached).
    bool viewportDrag_ = false;
    // The press of a model space with active viewports: drops a handle being dragged, or takes the one
    // object snap made hot. False when the block has no active viewports (the press goes on).
    bool ActiveViewportPress();
    // A double click on a layout viewport (de)activates it; on an active viewport in model space it shows
    // the layout. False when no viewport takes the double click.
    bool DoubleClickViewport();
    // ---- end mouse and selection ----
    VzPixelPoint lastClickPixel_{-12345678, -12345678};
    uint64_t lastRenderEnd_ = 0;  // steady-clock milliseconds at the end of the last paint

    // ---- render pipeline (render_view.cpp, render_entities.cpp, entity_pens.cpp) ----
    // Render modes: the screen, printing and bitmaps; a secondary view (magnifier, navigator), which leaves
    // out the grid lines, the limits, the watermark, the base-point marker and the edit banners.
    enum RenderMode : int32_t { kRenderMain = 0, kRenderSecondary = 1 };
    // Draws what the view shows of its block into `dc`, which the caller has filled with the background:
    // underlays, the host's paint event under the block, the block, the event over it, overlays.
    void RenderView(VzDC& dc, int32_t mode);
    // The device context of the pass running, or null: while it is set the view counts as painting.
    VzDC* PaintDC() const { return paintDC_; }

    // ---- the host's paint objects and paint texts (view_paint_objects.cpp, view_paint_text.cpp) ----
    // Hands `dc` to the host's paint calls: it becomes the paint device context and, until EndPaintDC, a
    // live device-context handle that the host may use in the event it gets it from.
    struct PaintDCState {
        VzDC* previous = nullptr;
        bool registered = false;
    };
    PaintDCState BeginPaintDC(VzDC& dc);
    void EndPaintDC(VzDC& dc, const PaintDCState& state);
    // A pen (width in drawing units, or -1..-10 pixels; styles 1..4 dashed kinds with width 0) appended to
    // the view's paint pens, not selected; null while the view is not painting.
    CPaintPen* CreatePaintPen(int32_t id, COLORREF color, double width, int32_t style);
    CPaintBrush* CreatePaintBrush(int32_t id, COLORREF color, int32_t style, int32_t alpha);
    // Select a pen or brush of this view's lists into the paint device context (a brush also becomes the
    // paint fill); false for objects of other views, of earlier paints, and while not painting.
    bool SelectPaintPen(const void* pen);
    bool SelectPaintPenById(int32_t id);
    bool SelectPaintBrush(const void* brush);
    bool SelectPaintBrushById(int32_t id);
    // Deletes every paint pen and brush (the end of a paint and the destructor).
    void ClearPaintObjects();
    size_t PaintPenCount() const { return paintPens_.size(); }
    size_t PaintBrushCount() const { return paintBrushes_.size(); }
    // The font of the paint texts; it stays across paints. A font closed meanwhile counts as none.
    void SetPaintFont(CQyFont* font);
    CQyFont* PaintFont() const { return paintFont_.Get(); }
    // Paint texts: the selected paint font, else the first built-in font (null when the engine has none).
    CQyFont* PaintTextFont() const;
    // The curve level of a text of that height now (0 draws the cells of the characters).
    int PaintTextLevel(double height) const;
    // The extent of the text's character cells (blanks left out) laid out from the origin with the paint
    // text settings at angle 0: the largest x and y. False when nothing but blanks was measured.
    bool MeasurePaintText(CQyFont& font, std::u16string_view text, double& width, double& height) const;
    // A text line with the paint text settings at (x, y), aligned by setting 141.
    void DrawPaintText(VzDC& dc, double x, double y, std::u16string_view text);
    // A text fitted from (x1, y1) to (x2, y2) by its height (alignment 11) or its width (12).
    void DrawPaintText2(VzDC& dc, double x1, double y1, double x2, double y2, int32_t align,
                        std::u16string_view text);
    // A text along the circle about (cx, cy) of that radius, from the angle on.
    void DrawPaintArcText(VzDC& dc, std::u16string_view text, double cx, double cy, double radius, double angle,
                          bool clockwise, double height, double widthFactor, int32_t align);
    // Polygons drawn as a paint text character: filled or as outlines; nothing when their box is not
    // visible and `testVisible` is set.
    void DrawPaintPolygons(VzDC& dc, const PolygonList& polygons, bool fill, bool testVisible);
    // The cursor prompt box for the host's paint call.
    void PaintCursorPrompt(VzDC& dc, int32_t x, int32_t y, bool topAnchored, std::u16string_view text) {
        DrawCursorPrompt(dc, x, y, topAnchored, text);
    }
    std::vector<std::unique_ptr<CPaintPen>> paintPens_;
    std::vector<std::unique_ptr<CPaintBrush>> paintBrushes_;
    VzLiveWatch<CQyFont> paintFont_;
    // ---- end paint objects ----
    // The raster options of an off-screen pass (the engine-wide raster settings): entity colours and
    // fills kept in a colour bitmap, and no-print layers left out of it.
    bool rasterColors_ = true, rasterFills_ = true, rasterSkipNoPrint_ = false;
    // A print in black only.
    bool printMonochrome_ = false;
    // The colour an entity's lines take in this view now (layer, ByBlock, palette, print and raster rules).
    COLORREF EntityPenColor(const VzDbEntity& e) const;
    // The colour every entity takes alike in a mask picture, a raster picture without colours and a
    // monochrome print; false when entities keep their own colours.
    bool UniformLookColor(COLORREF& color) const;
    // The width in pixels of an entity's lines now (line-weight mode, scale, printing, panning).
    int32_t EntityPenWidth(const VzDbEntity& e) const;
    // The colour an entity's fill takes now.
    COLORREF EntityFillColor(const VzDbEntity& e) const;
    // Entities (and cells of an array) at most this many pixels across are drawn as one pixel.
    static constexpr double kTinyEntityPixels = 3.0;
    // That pixel at the drawing point, in the colour (the selection pass: in its current pen); nothing
    // when it falls outside the client area.
    void DrawTinyEntityPixel(VzDC& dc, double x, double y, COLORREF color, bool selected);
    // Entities the last pass drew through their draw operation and as single pixels (tests, benchmarks).
    struct RenderCounts {
        uint64_t drawn = 0, pixels = 0;
    };
    const RenderCounts& LastRenderCounts() const { return renderCounts_; }

protected:
    void OnViewChanged() override;
    // Draws the displayed block over the background (RenderView).
    virtual void OnRender(VzDC& dc);

    // Mouse and key input (view_input.cpp): the base view keeps the cursor, pans, picks in edit mode and
    // tells the host; the command, selection and snap layers come in through the hooks below. Shift and
    // Ctrl of mouse input come from the message's key flags (MK_SHIFT, MK_CONTROL): the state when the
    // button moved, not when the message is handled.
    virtual bool OnKeyDown(uintptr_t key, intptr_t flags);
    // The key handler with the state of Shift and Ctrl given (OnKeyDown reads them from the keyboard).
    void HandleKey(uintptr_t key, intptr_t flags, bool shift, bool ctrl);
    virtual void OnMouseMove(uintptr_t buttons, int32_t x, int32_t y, bool fromPaint);
    virtual void OnLButtonDown(uintptr_t buttons, int32_t x, int32_t y);
    virtual void OnLButtonUp(uintptr_t keys, int32_t x, int32_t y);
    virtual void OnLButtonDblClk(uintptr_t keys, int32_t x, int32_t y);
    virtual void OnRButtonDown(uintptr_t keys, int32_t x, int32_t y);
    virtual void OnRButtonUp(uintptr_t keys);
    // A menu or accelerator command; the base view runs its own view commands.
    virtual bool OnCommand(int32_t id);
    // A timer of the view went off; true when it was one the view handles.
    virtual bool OnTimer(uintptr_t id);
    // A command of the command layer by id; the base view has none (false).
    virtual bool RunCommand(int32_t id, int32_t param);
    // The command layer's marks over a fresh render: the running command's lasting marks (the base view), or
    // what the command layer shows while no command runs.
    virtual void DrawCommandOverlay(VzDC& dc);
    // The view was deleted while in use (Delete deferred the deletion): the command layer ends its loops.
    virtual void OnDeletePending() {}

    // Hooks of the command, selection, snap, overlay and print layers; the base view has none of them.
    // A running command (Part of the command layer) and its end (cancelled or finished).
    virtual bool CommandRunning() const { return command_ != nullptr; }
    virtual void EndCommand(bool cancel);
    // A mouse button message for the running command, with the cursor point and pixel.
    virtual void CommandButton(uint32_t message, bool shift, bool ctrl);
    // Adjusts a cursor point (the command's adjustment, object snap); true when it moved it.
    virtual bool AdjustPoint(VzDPoint& point, bool click);
    // Draws the cursor overlay after a mouse move: the kept frame is put back on the window's back buffer,
    // the overlay drawn over it and the result shown (view_cursor_overlay.cpp).
    virtual void DrawCursorOverlay(uintptr_t keys);
    // Takes the overlay off the screen again: the mouse left the view (the kept frame is put back).
    void EraseCursorOverlay();
    // Selection of the displayed block by a pick box (0 nothing picked, 1 handled, 2 a hit that selects
    // nothing) and by a rectangle; without a block the host is asked (selection events).
    virtual int32_t SelectByPick(const VzDRect& box, bool shift, bool ctrl);
    virtual void SelectByRect(const VzDRect& rect, bool crossing, bool shift, bool ctrl);
    // Clears the selection (asking first to leave block editing when `ask`).
    virtual void UnselectAll(bool ask);
    // Grips hit by a pick box (starts a grip drag) and the drop of dragged grips.
    // (view_grip_drag.cpp) `ctrl`: take one host grip only. The drop applies the drag at the cursor point.
    virtual bool HitGrips(const VzDRect& box, bool ctrl);
    virtual void MoveGrips(bool shift, bool ctrl);
    // The context menu at a pixel; true when one was shown and dismissed without a choice (the press that
    // dismissed it is then no pick).
    virtual bool ShowContextMenu(int32_t x, int32_t y, bool shift);
    // Context-menu items 32101..32199; true when handled.
    virtual bool OnContextMenuCommand(int32_t id);
    // ---- keys (view_keys.cpp) ----
    // Typed text handed on by Space or Enter (`key`): to the running command's text input; the command
    // layer adds command words and the repeat of the last command.
    virtual void SubmitCommandText(std::u16string_view text, uintptr_t key);
    // Asks for a typed value of the grip being dragged (the "Value" box near the cursor pixel, with the
    // title's language key and the current value); true with the point to move the grips to. The base
    // view has no box: false.
    virtual bool AskGripValue(std::u16string_view /*titleKey*/, std::u16string_view /*value*/, VzPixelPoint /*at*/,
                              VzDPoint& /*point*/) {
        return false;
    }
    // ---- end keys ----
    // The print preview overlay: phase 1 the frames and the caption after every paint, phase 0 the frames
    // inverted every other tick of the blink timer.
    virtual void DrawPreviewOverlay(VzDC& dc, int32_t phase) { DrawPrintPreview(dc, phase == 1); }
    // A new camera picture for the camera entities shown (timer 18223).
    virtual void TakeCameraPicture() {}
    // Reloads the external drawings whose files changed; how many were reloaded (timer 18224).
    virtual int32_t ReloadChangedXrefs() { return 0; }

    // Ruler painters of the top and left frames while the rulers are shown; the base view paints them
    // as plain frames.
    virtual void PaintHorzRuler(VzDC& dc, const VzRect& area);
    virtual void PaintVertRuler(VzDC& dc, const VzRect& area);
    // The layout tab strip's place changed (parent coordinates); the strip moves there.
    virtual void OnTabStripPlaced(const VzRect& rect);

    // ---- render pipeline: the block and its entities ----
    // Draws the displayed block: the entity pass, the selection pass and the block's overlays.
    void DrawBlock(VzDC& dc);
    // One pass over the block's entities: the selected ones only in the selection pass; in the other pass
    // they are skipped and counted (while the selection shows). False when the pass gave way to waiting
    // input.
    bool DrawBlockEntities(VzDC& dc, bool selectedPass, size_t* selectedCount);
    // Draws one entity through its draw operation and the buffer painters; `chain` maps a nested entity. An
    // attribute definition inside a reference is drawn with that reference's value (`attribOwner`).
    void DrawEntity(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain,
                    VzDbEntity* attribOwner = nullptr);
    // A block reference: each entity of its block (each cell of its array at the top level, the first cell
    // when nested) with its own pen; ByBlock entities take the reference's colours.
    void DrawBlockRef(VzDC& dc, VzDbEntity& reference, bool preview, const TransformLink* chain);
    // The model space seen through a layout viewport (no preview): clipped to its frame, with its layer
    // switches; nothing for a viewport inside another's picture.
    void DrawViewportModel(VzDC& dc, VzDbEntity& viewport);
    // ---- texts the view writes itself (render_text.cpp) ----
    // The texts drawn here rather than through their outlines: a single-line text of negative height (a
    // screen label), every system-font text, every multi-line text. True when `e` was drawn here.
    bool DrawTextEntity(VzDC& dc, VzDbEntity& e, bool preview, bool fast, const TransformLink* chain);
    // A screen label in the default or a plain system font of its pixel height, at its insertion point (the
    // only point mapped through the chain) moved by its pixel offsets.
    void DrawScreenText(VzDC& dc, const VzDbText& text, const TransformLink* chain);
    // A system-font text: at a pixel size, or scaled to the drawing (its box only while panning and in
    // previews; its box with the text when it looks selected).
    void DrawTextWin(VzDC& dc, const VzDbTextWin& text, bool preview, bool selectedLook, const TransformLink* chain);
    // A multi-line text item by item, each item in the pen of its own colour.
    void DrawMText(VzDC& dc, const VzDbMText& text, bool fast, const TransformLink* chain);
    // The colour of a multi-line text's item by its colour index.
    COLORREF MTextItemColor(const VzDbMText& text, int32_t colorIndex) const;
    // ---- end texts ----
    // A long entity pass asks this now and then whether input waits that a new pass will serve better
    // (wheel turns, arrow and zoom keys posted to the view's window and not yet handled).
    virtual bool RenderInputWaiting();
    // It asks after more than this many drawn entities, once this many milliseconds passed since it last
    // asked (or since the pass began).
    uint32_t yieldCheckEntities_ = 50000;
    int64_t yieldCheckMilliseconds_ = 100;
    // ---- raster and camera entities (render_raster.cpp) ----
    // An image reference: its picture in its outline (turned and mapped through `chain`), at a fixed
    // screen size for an unscaled placement, or the host's drawing (event 141) for a placeholder; then its
    // frame when shown or in a preview.
    void DrawImageRef(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain);
    // A big raster image: the tiles of its pyramid in view, or its frame and placeholder lines while the
    // view pans with pictures as frames; frame and diagonals while its file is not loaded.
    void DrawBri(VzDC& dc, VzDbEntity& e);
    // One tile of a big raster over its rectangle in the raster's look; with `marks` the rectangle widened
    // by `halfPixel` on every side (and its diagonals for a tile without pixels).
    void DrawBriTile(VzDC& dc, const CQyDib* tile, const VzPictureLook& look, const CGeLine& rect, bool marks,
                     double halfPixel);
    // The tiles of a raster that meet the visible rectangle in the raster's look, cut at its frame (the
    // last tiles of a row or column reach past it); with `outlines` each tile's outline in red.
    void DrawRasterTilesInView(VzDC& dc, CQyBri& raster, bool outlines);
    // An ECW image: the part in view read through its open view (never turned), else frame and diagonals.
    void DrawEcw(VzDC& dc, VzDbEntity& e, const TransformLink* chain);
    // The part of an open ECW image in view, read at the screen's resolution and laid onto the pixel
    // rectangle of (x0, y0, w, h); false when no pixels were drawn (a pixel wide or high, a failed read).
    bool DrawEcwPixels(VzDC& dc, VzDbEcw& ecw, double x0, double y0, double w, double h);
    // A camera view: the camera's picture (the placeholder while no camera is connected) and its outline;
    // nothing without the camera binding.
    void DrawCamera(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain);
    // The entity's own outline (its draw operation through `chain`) in the entity's pen, lines only.
    void DrawPlainOutline(VzDC& dc, VzDbEntity& e, const TransformLink* chain);
    // ---- overlays and passes of the render (render_overlays.cpp, render_clip_rects.cpp,
    // render_vertex_numbers.cpp) ----
    void DrawWatermark(VzDC& dc);
    size_t DrawClipRects(VzDC& dc);
    void DrawVertexNumbers(VzDC& dc);
    void DrawEditBanners(VzDC& dc);
    void DrawOrderOverlay(VzDC& dc);
    // ---- overlays (render_overlays.cpp) ----
public:
    // The watermark every main view draws over its drawing (engine-wide global properties 36..38): a text
    // of at most 31 characters (empty: none), its height in pixels (10..100) and its colour.
    struct Watermark {
        static constexpr size_t kMaxChars = 31;
        std::u16string text;
        int32_t height = 50;
        int32_t color = 0xff;
    };
    static Watermark& WatermarkSettings();

protected:
    // The red frame and the centred title of a block definition (or shape) being edited.
    void DrawBlockEditBanner(VzDC& dc);
    // A red plus with a small square in the foreground colour at the displayed block's base point.
    void DrawBasePointMarker(VzDC& dc);
    // The hint of the drawing-comparison mode at the top of the view.
    void DrawCompareHint(VzDC& dc);
    // The comparison raster's tiles that meet the visible rectangle (compare_display.cpp).
    void DrawCompareRaster(VzDC& dc);
    // ---- end overlays ----
    // The host's grips (render step after the paint event over the block).
    void DrawHostGrips(VzDC& dc);
    // ---- vertex numbers of the one selected entity (render_vertex_numbers.cpp) ----
    void DrawLineGripNumbers(VzDC& dc, const VzDbEntity& line);
    // Labels 0 to 2 (or 3) at the corners of a 3D face.
    void DrawFaceGripNumbers(VzDC& dc, const VzDbEntity& face);
    void DrawPlineVertexNumbers(VzDC& dc, const VzDbEntity& polyline);
    void DrawMlineVertexNumbers(VzDC& dc, const VzDbEntity& multiline);
    void DrawBezierVertexNumbers(VzDC& dc, const VzDbEntity& curve);
    void DrawRPlanVertexNumbers(VzDC& dc, const VzDbEntity& plan);
    // The index label of a vertex at (s + 4, -(s + 4)) pixels from its pixel, and the mark of the current
    // vertex; both only for a point strictly inside the visible rectangle.
    void DrawVertexLabel(VzDC& dc, const CGePoint& p, size_t index);
    void DrawCurrentVertexMark(VzDC& dc, const CGePoint& p);
    // Labels of a vertex list, leaving out vertices within 11 pixels of the last one labelled (`spaced`).
    void DrawVertexLabels(VzDC& dc, const std::vector<CGePoint>& points, bool spaced);
    // ---- end vertex numbers ----

    // ---- grips and the cursor overlay (render_grips.cpp, view_grip_drag.cpp, view_cursor_overlay.cpp) ----
    // The selection's grips of the displayed block; false (nothing drawn) when it has none.
    bool DrawGrips(VzDC& dc);
    // Takes the selection grips whose marker lies strictly inside the box (at most one per entity, at most
    // kGripHitEntityLimit entities); false when none was taken.
    bool HitSelGrips(const VzDRect& box);
    static constexpr int kGripHitEntityLimit = 100;
    // The live preview of a grip drag with the cursor at `c`: the hot selection grips (the dragged entities
    // changed in place, drawn and put back; the frame grips' move, turn or scale of the selection) and the
    // host's hot grips (event 164).
    void DrawGripDrag(VzDC& dc, COLORREF color, const VzDPoint& c, bool shift, bool ctrl);
    void DrawSelGripDrag(VzDC& dc, const VzDPoint& c, COLORREF color, bool shift, bool ctrl);
    // Applies the drag at `p` (one undo step for the block's grips; the host's first hot grip otherwise).
    void MoveGripsTo(const VzDPoint& p, bool shift, bool ctrl);
    // Ends a grip drag: picking again, no prompt, a repaint.
    void EndGripDrag();
    // Grip markers in the grip colours: the shape of the grip's kind at its marker point.
    void DrawGripShape(VzDC& dc, const VzGrip& grip, const VzDPoint& marker, const GripPens& pens, bool passive);
    // The selection grip the last hit test took first (compared only) and its marker point.
    const VzGrip* HitGrip() const { return hitGrip_; }
    VzDPoint HitGripMarker() const { return hitGripMarker_; }

    // The cursor overlay drawn into `dc` with the cursor at pixel (x, y); `keys` the mouse flags.
    void DrawCursorOverlayOn(VzDC& dc, int32_t x, int32_t y, uintptr_t keys, COLORREF color);
    void DrawCrosshair(VzDC& dc);
    void DrawCommandCursor(VzDC& dc, COLORREF color, const VzDPoint& p, VzPixelPoint pixel, VzViewCommand* command);
    void DrawSelectRect(VzDC& dc, const VzDRect& r, bool crossing, COLORREF color);
    void DrawPromptLines(VzDC& dc, int32_t x, int32_t y);
    void DrawCoordReadout(VzDC& dc);
    // A boxed text whose box hangs below (top anchored) or stands on the pixel row y, from column x.
    void DrawCursorPrompt(VzDC& dc, int32_t x, int32_t y, bool topAnchored, std::u16string_view text);
    // The frame the overlay starts from: the back buffer as the last paint left it.
    const VzBitmap* KeptFrame() const { return keptFrame_.get(); }
    // How many overlays were drawn (tests, benchmarks).
    uint64_t OverlayCount() const { return overlays_; }
    // ---- end grips and the cursor overlay ----

    // ---- interaction: object snap (view_osnap.cpp) and the selection preview (render_drag_preview.cpp) ----
    // Where a cursor point lands when no running command adjusts it (object snap, ortho, limits, snap
    // grid); true when `out` differs from the cursor's own point.
    bool ObjectSnap(const VzDPoint& in, VzDPoint& out, bool click);
    // The object-snap menu of Shift with the right button at a client pixel; true when the press is done.
    bool ShowSnapMenu(int32_t x, int32_t y);
    // The object-snap aperture and the marker of the snap point found last, for the cursor overlay.
    void DrawSnapOverlay(VzDC& dc);
    // ---- object snap (view_osnap.cpp, view_osnap_menu.cpp, view_osnap_marker.cpp) ----
    // DrawSnapOverlay with the aperture around the given pixel (the mouse's own, before any snap).
    void DrawSnapOverlay(VzDC& dc, VzPixelPoint cursor);
    // The entity snap around `point` with the aperture in drawing units: the intersection of two entities
    // the box hits, else the nearest answer of their snap slots. `kind` gets the kind found (0 for none),
    // `within` whether the point lies within the aperture.
    bool SnapToEntities(VzDPoint& point, double aperture, int32_t& kind, bool& within);
    // The point onto the first polar-tracking ray it lies near (within `tolerance` across); with `crossing`
    // asked for, onto an entity crossing the ray there (then `crossing` stays set). False when no ray fits.
    bool PolarTrack(VzDPoint& point, double tolerance, bool& crossing);
    // The current tracking segment, when one is recorded, becomes the previous one and is cleared. An
    // inactive segment moves nothing, so the previous segment is never overwritten by an empty one.
    void EndTrackingSegment();
    // The tracking segment the cross-hair and the dotted tracking line follow: true, with its ends, while
    // polar tracking is on and a segment is recorded.
    bool ActiveTrackingSegment(CGePoint& from, CGePoint& to);
    // The dotted tracking line from the segment's base through its point to beyond the view; the segment
    // is used up (the next move's tracking records it again while it still applies).
    void DrawTrackingLine(VzDC& dc, COLORREF color);
    // A command that snaps, a grip or viewport handle dragged, or a point awaited: entity snap, tracking
    // and ortho apply.
    bool SnapPointsWanted();
    // A command runs, a grip is under edit or a viewport handle is dragged: the snap menu sets the one-shot
    // override rather than the settings.
    bool SnapMenuInteractive();
    // The snap records in force: the displayed drawing's, or the view's own.
    VzOsnapPrm& OsnapSettings();
    VzPtrackPrm& PtrackSettings();
    VzSheetPrm& LimitsSettings();
    VzDPoint lastSnapPoint_{};
    int32_t lastSnapKind_ = 0;
    VzPixelPoint tinReadoutPixel_{-1, -1};  // the cursor pixel of the last TIN elevation readout

public:
    // The point and kind of the last entity snap (or tracking crossing); the cursor overlay marks it.
    VzDPoint LastSnapPoint() const { return lastSnapPoint_; }
    int32_t LastSnapKind() const { return lastSnapKind_; }

protected:
    // ---- end object snap ----
    // The selected entities drawn as they would be after the transform, with the caller's pen.
    void DrawSelectedEntities(VzDC& dc, const VzPreviewXform& t);

    // ---- the dispatcher's routines: the outline path (render_entities.cpp), entity kinds the view draws
    // itself (render_points.cpp, render_viewport.cpp) and the filling lines (render_filling.cpp) ----
    // Everything else: the entity writes its outline into the shared draw buffer, which the painters paint
    // (with the fill style's lines over closed outlines). `fast`: while panning, without fills.
    void DrawEntityOutline(VzDC& dc, VzDbEntity& e, bool preview, bool fast, const TransformLink* chain,
                           VzDbEntity* attribOwner);
    // A point: its style's block placed at the point, the style's label, then the marker (the style's
    // display mode and size, or the point's own without a style). `fast`: curves for a coarser scale.
    void DrawPointEntity(VzDC& dc, VzDbEntity& point, bool preview, bool fast, const TransformLink* chain);
    // The grid nodes of a rectangle with its grid shown, strictly inside the visible rectangle: circles of
    // three pixels.
    void DrawRectGridNodes(VzDC& dc, const VzDbEntity& rect, bool preview, const TransformLink* chain);
    // An external reference: the loaded drawing's model space placed by the reference, or a plus marker
    // and "XREF" at the insertion point while nothing is loaded.
    void DrawXref(VzDC& dc, VzDbEntity& xref, bool preview, const TransformLink* chain);
    // A points array: its points inside the visible rectangle as markers, thinned and labelled by its view
    // limits (render_pt_array.cpp).
    void DrawPtArrayEntity(VzDC& dc, VzDbEntity& array, bool preview, const TransformLink* chain);
    // A triangulated surface: triangles, isolines, points and boundary (or the running step-by-step
    // triangulation) as its display switches choose (render_tin.cpp).
    void DrawTinEntity(VzDC& dc, VzDbEntity& tin, bool preview);
    // The colour-fill raster of the TIN under its other layers (view_tin_fill_draw.cpp), with the tile
    // outlines when the grid cells are shown.
    void DrawTinFillRaster(VzDC& dc, VzDbTIN& tin);
    // A layout viewport: its model space (no preview), then its frame: dotted three pixels wide while it is
    // active, its border when shown, the selection grid over it when selected.
    void DrawViewport(VzDC& dc, VzDbEntity& viewport, bool preview, const TransformLink* chain);
    // The line families of the entity's fill style over the closed runs the entity just drew.
    // `rotation`: what the entity published while it drew (fill lines that turn with it add it).
    void DrawFillingLines(VzDC& dc, const VzDbEntity& e, const VzDrawBuffer& buffer,
                          const VzBufferPaintStyle& style, double rotation);
    // The draw buffer the render passes of every view share (GUI thread only).
    static VzDrawBuffer& RenderDrawBuffer();

public:
    // ---- active viewports shown in model space (render_active_viewports.cpp) ----
    // Whether a block is displayed and has active viewports.
    bool HasActiveViewports();
    // The frames and handles of the active viewports that meet the visible rectangle (model space only).
    void DrawActiveViewports(VzDC& dc);
    // The frame the dragged handle would give with the cursor at the pixel, and the line from the cursor to
    // the handle's place, with the device context's pen; the entry is not changed.
    void DrawActiveViewportDrag(VzDC& dc, VzPixelPoint cursor);
    // In a layout: the first viewport whose frame holds the last cursor point strictly is activated (shown
    // from model space, zoomed to) or deactivated; nothing when it is in that state already.
    void ToggleViewportAtCursor(bool activate);
    // In a layout: model space zoomed to the viewport under the cursor (activated); in model space: the
    // layout of the active viewport under the cursor, zoomed to its frame.
    void ZoomToViewportAtCursor();
    // Model space shown with its selection cleared, the viewport activated, and (unless the view is
    // locked) its model-space frame shown with a margin.
    void ShowViewportInModel(VzDbBlock* model, VzDbViewport* v);
    // Engine-wide switches of the render pass (global properties): curves three times coarser while a
    // view pans, and the stored extents of every entity outlined.
    struct RenderOptions {
        bool panCoarse = false;
        bool showExtents = false;
        // The clip-rectangle manager's "Always visible" setting, which the views copy.
        bool showClipRects = true;
    };
    static RenderOptions& RenderOptionSettings();

protected:
    friend bool ViewMessageHandler(VzWindow* view, HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    // The common last step of every zoom: the candidate (or the extents box for an all-zero one) becomes
    // the target and is fitted (unless `refit` is false). False when locked or nothing to show.
    bool ShowRect(const VzDRect& candidate, bool refit = true);

    static intptr_t WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t FrameProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Registers the frame classes and makes the frame windows the style asks for.
    bool CreateFrames(HWND parent);
    void DestroyFrames();
    // Moves the view and its frames into the placement rectangle.
    void LayOut();
    void PaintFrame(HWND frame, VzDC& dc, const VzRect& area);
    // Which of the view's frames the window is; kFrameCount for none.
    Frame FrameOf(HWND frame) const;
    // Rulers: one ruler into `area` of the frame, the corner picture, where the client area's origin lies
    // inside a frame of that length, and the hand cursor and about gesture of the corner (true: taken).
    void PaintRuler(VzDC& dc, const VzRect& area, bool vertical);
    void PaintRulerCorner(VzDC& dc, bool border);
    VzPoint ClientOriginInFrame(Frame frame, int frameLength) const;
    static bool InRulerCorner(int x, int y);
    bool OnRulerFrameMouse(Frame frame, uint32_t message, int x, int y);
    // Stores the system window's client size (with a refit) after a move or size.
    void TakeClientSize();
    // Draws the hover text over a paint.
    void DrawHoverText(VzDC& dc) const;
    static VzLayoutPage InitialPage();

    static VzWindow* focusedView_;

    uint32_t tag_ = kTag;
    VzLiveMark live_{this, VzLiveKind::View};
    HWND window_ = nullptr;
    int32_t styleFlags_ = 0;
    int32_t placeX_ = 0, placeY_ = 0, placeWidth_ = 0, placeHeight_ = 0;
    COLORREF background_ = kDefaultBackground;
    HWND frames_[kFrameCount] = {};
    bool rulers_ = false;
    VzRect tabStripRect_{};
    // ---- keyboard state ----
    std::u16string typedText_;
    // The selection centre (SelectionCentre): taken from the selection's extents whenever the selection
    // changed (stamp or block), moved along with the selection by keyboard moves.
    VzDPoint selectionCentre_{};
    uint64_t selectionCentreStamp_ = 0;
    const VzDbBlock* selectionCentreBlock_ = nullptr;
    // The typed value of a dragged grip; the key opened the typed-input box.
    void TypeGripValue();
    // ---- end keyboard state ----
    VzDrawing* drawing_ = nullptr;
    VzDbBlock* block_ = nullptr;
    ScrollInfo hscroll_, vscroll_;
    uint64_t viewChanges_ = 0;
    uint64_t paints_ = 0;
    int32_t useDepth_ = 0;
    bool deletePending_ = false;
    bool cancelByUser_ = false;
    int32_t inputMode_ = 0;
    bool hasFocus_ = false;
    bool mouseOutside_ = true;
    bool panning_ = false;
    bool notificationsSuspended_ = false;
    VzPixelPoint previousPixel_{};

    // ---- window API state ----
    std::u16string hoverText_;
    VzPixelPoint hoverAt_{};
    uint32_t hoverAlign_ = ::TA_BOTTOM;
    bool waitingForPoint_ = false;
    VzDPoint pickedPoint_{};
    VzPixelPoint waitPixel_{};  // the cursor pixel when the wait began; the cursor overlay reports moves off it
    bool baseValid_ = false, previousBaseValid_ = false;
    VzDPoint base_{}, previousBase_{};
    VzLayoutPage page_ = InitialPage();
    bool paperShown_ = false;
    MagnifierSettings magnifier_;
    // ---- magnifier and navigator state ----
    VzBitmap magnifierBitmap_{200, 200, 0u};
    bool magnifierDrawing_ = false;
    VzNavigator* navigator_ = nullptr;
    // ---- end magnifier and navigator state ----
    VzViewCommand* command_ = nullptr;
    // ---- command window state (view_cmd_line.cpp) ----
    VzLiveWatch<void> commandWindow_;
    std::u16string history_;
    std::u16string currentPrompt_;
    // Counts the prompts shown, so that a submitted line a command answered without a prompt of its own
    // still reaches the history.
    uint64_t promptCount_ = 0;
    bool CmdWindowShown() const;
    void PushTypedText();
    void ShowPromptLine(const std::u16string* text);
    // The "UNKNOWN_COMMAND" line for a word no command answers, then the "COMMAND" prompt again.
    void ShowUnknownCommand(std::u16string_view word);
    // ---- end command window state ----
    void* propertyWindow_ = nullptr;
    // ---- off-screen rendering ----
    // Renders `rows` rows of a picture `width` pixels wide whose top-left pixel corner lies at (originX,
    // originY), from row `firstRow` on, into `strip` (sized to width x rows): the background (black in
    // mask mode) and the render.
    void RenderStrip(VzBitmap& strip, double originX, double originY, double unitsPerPixel, uint32_t width,
                     uint32_t firstRow, uint32_t rows);
    // Renders the picture of `rect` at width x height strip by strip (top strip first, or bottom first),
    // handing each strip and its first row to `take` until it answers false. The view's mapping and render
    // switches are set for the render and put back afterwards.
    void RenderStrips(const VzDRect& rect, uint32_t width, uint32_t height, bool mask, bool printStyle,
                      bool bottomFirst, const std::function<bool(const VzBitmap&, uint32_t)>& take);
    // Renders every tile of the raster for the comparison: copied in (first pass) or marked (second).
    bool RenderCompareTiles(CQyBri& raster, bool markDifferences);
    // ---- displayed block and block editing ----
    // The displayed block, or null once it (or its drawing) was freed behind the view's back.
    VzDbBlock* LiveBlock();
    // The visible rectangle becomes the displayed block's saved view (shown again with the block).
    void RememberViewInBlock();
    // Moves the references of the edited block by its base point's move (the user kept them in place).
    void KeepReferencesInPlace(VzDbBlock* edited, const CGePoint& move);
    // Starts or stops the external-drawings check timer for the displayed block.
    void UpdateXrefTimer();
    VzDbBlock* editReturn_ = nullptr;  // shown before editing began
    CGePoint editBasePoint_{};         // the edited block's base point when editing began
    bool clipRectMode_ = false;
    bool clipRectDisplay_ = RenderOptionSettings().showClipRects;

    // ---- layout tabs ----
    // Makes the strip when the style asks for one (Create).
    bool CreateTabs(HWND parent);
    // Frees the strip; while one of its own notifications runs it is parked until that returns.
    void DestroyTabs();
    // Around each notification of the strip to the view.
    void BeginTabNotification();
    void EndTabNotification();
    std::unique_ptr<CWndTabs> tabs_;
    int32_t tabCallbacks_ = 0;  // strip notifications running
    // properties
    VzViewSettings settings_;
    // ---- Input state (view_cursor.cpp, view_prompt.cpp, view_host_values.cpp, view_input.cpp) ----
    // The view pointer of an event at the cursor.
    VzViewPointer Pointer(bool shift, bool ctrl, bool withScale) const;
    void TakeCursor(int32_t x, int32_t y, bool click);
    bool PanDragTo(int32_t x, int32_t y);
    void EndPan();
    void StartPan(int32_t x, int32_t y);
    // Left presses in edit mode by pick state; the end of a selection rectangle.
    void PickPress(bool shift, bool ctrl);
    void FinishPickRect(bool shift, bool ctrl, bool dragged);
    // In print preview a double click, a right press or Enter prints; false outside the preview.
    bool PrintFromPreview();
    // Shows the stored scroll-bar values on the window's bars.
    void ShowScrollBars();
    void NoteRenderEnd();
    // The background colour, or the background picture when it is shown.
    void PaintBackground(VzDC& dc);

    HCURSOR cursor_ = nullptr;         // the chosen cursor (null: none)
    HCURSOR appliedCursor_ = nullptr;  // what ApplyCursor showed last
    bool cursorShown_ = true;
    bool crossHair_ = true;
    std::u16string commandPrompt_;
    std::u16string promptText_;
    int64_t hostInteger_ = 0;
    std::array<int64_t, kHostSlots> hostInts_{};
    std::array<double, kHostSlots> hostDoubles_{};
    std::array<std::u16string, kHostSlots> stringSlots_{};
    bool editMode_ = true;
    int32_t pickState_ = 1;
    bool ortho_ = false;
    // The defaults of new views, which the last change of any view's range sets.
    static int32_t DefaultLinetypeMin();
    static int32_t DefaultLinetypeMax();
    int32_t linetypeMin_ = DefaultLinetypeMin();
    int32_t linetypeMax_ = DefaultLinetypeMax();
    bool printPreview_ = false;
    bool previewBlinkOn_ = false;
    VzPixelPoint cursorPixel_{};
    VzDPoint cursorPoint_{};
    std::unique_ptr<CQyDib> backgroundPicture_;
    // ---- Drawing primitives, grid objects ----
    std::unique_ptr<VzBitmap> alphaBuffer_;
    GridObjectDisplay gridObject_;
    std::u16string backgroundFile_;
    bool backgroundShown_ = false;
    // Linetype patterns while a rendering runs.
    std::vector<VzLinePattern> linePatterns_;
    std::unordered_map<const VzDbLinetype*, size_t> linePatternOf_;
    // ---- render pipeline state (one pass) ----
    // The pen and fill of the last entity drawn, and what ByBlock resolves to.
    struct RenderPens {
        static constexpr COLORREF kNoColor = 0xaabbccdd;
        COLORREF penColor = kNoColor;
        int32_t penWidth = 1000000;
        int32_t penStyle = 11;
        COLORREF byBlockColor = 0;
        COLORREF lastEntityColor = 0;
        COLORREF fillColor = kNoColor;
        uint8_t fillAlpha = 255;
        COLORREF byBlockFillColor = 0;
        bool selectedLook = false;
    };
    void ResetPenCache();
    void ResetFillCache();
    // Makes the entity's pen (and fill) current unless it equals the last one.
    void SetEntityPen(const VzDbEntity& e);
    void SetEntityFill(const VzDbEntity& e);
    // The colour rules shared by pens and fills: a resolved colour value (layer colour looked up) to RGB.
    COLORREF ResolveColor(uint32_t color, COLORREF byBlock) const;
    // The hatch's own segment list, when its draw marked the buffer for it.
    void DrawHatchSegments(VzDC& dc, const VzDbEntity& e, const TransformLink* chain);
    // A construction line (or ray) as one segment reaching beyond the visible rectangle.
    void AddXlineSegment(VzDrawBuffer& buffer, const VzDbXline& xline, const TransformLink* chain) const;
    // Not erased, and neither hidden nor on a layer that is off (viewports excepted) unless the view shows
    // hidden entities.
    bool EntityShown(const VzDbEntity& e) const;
    // The paint style of the entity being drawn (pen, fill, mapping) for the buffer painters.
    VzBufferPaintStyle EntityPaintStyle() const;
    // The linetype pattern the entity is drawn with, or null for a continuous line (always-continuous
    // entities, continuous and by-block linetypes, a by-layer linetype whose layer has none, a pattern whose
    // length falls outside the view's linetype pixel range). `length` gets the pattern's length in drawing
    // units (0 without a pattern) and `scale` the walk's drawing units per linetype unit.
    VzLinePattern* EntityLinePattern(const VzDbEntity& e, double& length, double& scale);
    // Whether the grid of the drawing (or the view's own) is shown.
    bool GridShown() const;
    // The layer override of the viewport being drawn for the entity's layer, or null.
    const VzVpLayer* ViewportLayerEntry(const VzDbEntity& e) const;
    VzDbEntity* viewportDrawn_ = nullptr;  // the layout viewport whose model space is being drawn
    VzDC* paintDC_ = nullptr;
    RenderPens pens_;
    RenderCounts renderCounts_;
    bool renderPaperShown_ = false;
    bool selectionPass_ = false;
    bool showBasePointNow_ = true, showEditBannerNow_ = true;
    // ---- grips and the cursor overlay ----
    std::vector<std::unique_ptr<VzGrip>> hostGrips_;
    int32_t hostHotCount_ = 0;
    VzDPoint hostDragStart_{};
    const VzGrip* hitGrip_ = nullptr;
    VzDPoint hitGripMarker_{};
    std::unique_ptr<VzBitmap> keptFrame_;
    uint64_t keptFramePaint_ = ~uint64_t{0};
    uint64_t overlays_ = 0;
    VzPixelPoint lastWaitReport_{-1000000, -1000000};
    // ---- end grips and the cursor overlay ----
    // ---- context menus ----
    void AddGeneralItems(std::vector<VzMenuItem>& menu, bool withZoomPage);
    void AddMagnifierItems(std::vector<VzMenuItem>& menu);
    void AddClipRectItems(std::vector<VzMenuItem>& menu);
    void AddSelectionItems(std::vector<VzMenuItem>& menu);
    bool AddTinItems(std::vector<VzMenuItem>& menu);
    bool AddLineItems(std::vector<VzMenuItem>& menu, VzDbEntity& line, const VzDPoint& point);
    bool AddArcItems(std::vector<VzMenuItem>& menu, VzDbEntity& arc, const VzDPoint& point);
    bool AddPlineVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& polyline, const VzDPoint& point);
    bool AddMlineVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& mline, const VzDPoint& point);
    bool AddRPlanVertexItems(std::vector<VzMenuItem>& menu, VzDbEntity& rplan, const VzDPoint& point);
    void AddViewportItems(std::vector<VzMenuItem>& menu, VzDbEntity* layoutViewport);
    // The menu's pick tolerance in drawing units.
    double MenuPickTolerance() const;
    // The items of one kind of target.
    void RunPlineItem(int32_t id);
    void RunMlineItem(int32_t id);
    void RunRPlanItem(int32_t id);
    void RunLineItem(int32_t id);
    void RunArcItem(int32_t id);
    // Finishing steps of the items: the property window brought up to date, grips rebuilt, focus back.
    void MenuEditDone();
    void MenuValueSet();
    MenuTargets menuTargets_;
    VzDPoint continuePoint_{};
    double continueAngle_ = 0.0;
    // The TIN operations: start and last progress update (milliseconds), and the edit mode and cross hair
    // a step-by-step triangulation switched off, given back at its end.
    uint64_t tinStartTick_ = 0;
    uint64_t tinLastTick_ = 0;
    bool tinStepEditMode_ = false;
    bool tinStepCrossHair_ = false;
    std::vector<uint8_t> tinStepBefore_;  // the TIN's state when the step-by-step triangulation began
};

// Every message of a view's client window goes through here; true when it was handled (else the default
// window procedure takes it). A message for another window than the view's own is refused.
bool ViewMessageHandler(VzWindow* view, HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Registers a window class of the view (arrow cursor, no background: the view paints every pixel) unless
// it is registered already.
bool EnsureViewClass(const char16_t* name, VzWndProc proc, uint32_t classStyle);
