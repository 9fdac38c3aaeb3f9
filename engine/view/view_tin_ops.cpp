// The view's operations on the current TIN of its block: zoom, properties, point types, deleting triangles,
// points and the boundary, duplicate points, the automatic boundary, the triangulation, contours and colour
// fill with their progress displays, and the generic TIN commands and context-menu items that run them.

#include <chrono>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events_view.h"
#include "database/tin_fill_raster.h"
#include "database/undo_step.h"
#include "entities/tin/tin_entity.h"
#include "foundation/number_text.h"
#include "platform/message_box.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_tin_text.h"
#include "view/view_tin_ui.h"
#include "view/view_tin_undo.h"
#include "view/view_window.h"

namespace {

constexpr uint64_t kTinProgressEveryMs = 250;
constexpr int kTinProgressWidth = 300;
constexpr int kTinInputChars = 10;

uint64_t TinSteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The triangulation reports the points inserted so far (of `total`); each insertion into the working
// triangulation adds two triangles, which the window shows as the triangles so far.
int TinTriangulateProgressOf(uint64_t done, uint64_t, void* user) {
    return static_cast<VzWindow*>(user)->TinTriangulateProgress(done, 2 * done);
}

int TinBoundaryProgressOf(int code, uint64_t count, void* user) {
    return code == 1 ? static_cast<VzWindow*>(user)->TinBoundaryProgress(count) : 1;
}

void TinIsolineProgressOf(double level, uint64_t lines, CQyTIN*, void* user) {
    static_cast<VzWindow*>(user)->TinIsolineProgress(level, lines);
}

void TinDupProgressOf(uint64_t code, uint64_t value, void* user) {
    static_cast<VzWindow*>(user)->TinDupProgress(code, value);
}

// The colour fill's raster reports its tiles (100: count, 101: one more; 200/201 the reduced levels) into
// the progress box.
void TinFillProgressOf(int code, int64_t value, intptr_t user, intptr_t) {
    auto* ui = reinterpret_cast<VzTinUi*>(user);
    if (code == 100 || code == 200)
        ui->SetProgressBoxRange(1, value > 1 ? value : 1);
    else if (code == 101 || code == 201)
        ui->StepProgressBox();
}

}  // namespace

VzWindow::TinOpState& VzWindow::TinOps() {
    static TinOpState state;
    return state;
}

VzTinUi* VzWindow::TinUi() { return nullptr; }

static uint64_t TinNowMs() { return VzWindow::TinOps().clock ? VzWindow::TinOps().clock() : TinSteadyMs(); }

VzDbTIN* VzWindow::CurrentTin() const {
    VzDbEntity* e = block_ ? block_->currentTin : nullptr;
    return e && e->type == kEntTypeTin ? static_cast<VzDbTIN*>(e) : nullptr;
}

bool VzWindow::SetCurrentTin(VzDbEntity* entity, bool select) {
    VzDbBlock* block = LiveBlock();
    if (!block || !entity || entity->type != kEntTypeTin || !block->SetCurrentTIN(entity, select))
        return false;
    Redraw();
    return true;
}

namespace {

void TinMarkChanged(VzDrawing* drawing) {
    if (drawing)
        drawing->changed = 1;
}

// The current TIN when it has what the operation needs (`ready`); otherwise null, after the error message
// "TIN_NOTSEL" without a TIN or `lacking` with one (no message when `say` is false).
VzDbTIN* ReadyCurrentTin(VzWindow& view, bool (*ready)(const VzDbTIN&), const char16_t* lacking, bool say = true) {
    VzDbTIN* tin = view.CurrentTin();
    if (tin && ready(*tin))
        return tin;
    if (say)
        view.ShowMessage(TinLangText(tin ? lacking : u"TIN_NOTSEL"), MB_OK | MB_ICONERROR);
    return nullptr;
}

bool TinOpsHasPoints(const VzDbTIN& tin) { return !tin.points.IsEmpty(); }
bool TinOpsHasTriangles(const VzDbTIN& tin) { return !tin.triangles.IsEmpty(); }

// The current TIN for an operation on its triangles: one without triangles is refused (said so only with
// `withDialog`), and with `withDialog` the operation's dialog must be confirmed. Otherwise null, with the
// focus given back to the view.
VzDbTIN* TinForTriangleOperation(VzWindow& view, bool withDialog, bool (VzWindow::*dialog)(CQyTIN&)) {
    VzDbTIN* tin = ReadyCurrentTin(view, &TinOpsHasTriangles, u"TIN_NOTRI", withDialog);
    if (tin && (!withDialog || (view.*dialog)(*tin)))
        return tin;
    view.RestoreFocus();
    return nullptr;
}

}  // namespace

void VzWindow::TinZoom() {
    VzDbTIN* tin = CurrentTin();
    if (tin) {
        if (tin->points.IsEmpty()) {
            ShowMessage(TinLangText(u"TIN_NOPOINTS"), MB_OK | MB_ICONERROR);
        } else if (!IsLocked()) {
            tin->UpdateExtents();
            const double cx = (tin->xmin + tin->xmax) / 2.0, cy = (tin->ymin + tin->ymax) / 2.0;
            const double hx = (tin->xmax - tin->xmin) / 2.0 * 1.02, hy = (tin->ymax - tin->ymin) / 2.0 * 1.02;
            // An all-zero box falls back to the view's extents box inside ZoomWindow.
            const bool zero = tin->xmin == 0 && tin->ymin == 0 && tin->xmax == 0 && tin->ymax == 0;
            ZoomWindow(zero ? VzDRect{} : VzDRect{cx - hx, cy - hy, cx + hx, cy + hy}, true);
        }
    }
    RestoreFocus();
}

void VzWindow::TinProps() {
    if (VzDbTIN* tin = ReadyCurrentTin(*this, &TinOpsHasPoints, u"TIN_NOPOINTS")) {
        VzTinUndo undo(drawing_, *tin);
        if (RunTinPropsDialog(*tin))
            TinMarkChanged(drawing_);
        tin->Update();
        if (VzDbBlock* block = LiveBlock())
            block->UpdateExtents(nullptr);
        Redraw();
    }
    RestoreFocus();
}

void VzWindow::TinPointTypes() {
    if (VzDbTIN* tin = CurrentTin()) {
        if (tin->points.IsEmpty())
            ShowMessage(TinLangText(u"TIN_NOPOINTS"), MB_OK | MB_ICONERROR);
        else if (VzTinUndo undo(drawing_, *tin); RunTinPointTypesDialog(*tin)) {
            TinMarkChanged(drawing_);
            Redraw();
        }
    }
    RestoreFocus();
}

void VzWindow::TinDeleteTriangles(bool silent) {
    VzDbTIN* tin = ReadyCurrentTin(*this, &TinOpsHasTriangles, u"TIN_NOTRI", !silent);
    if (tin && (silent || ShowMessage(TinLangText(u"TIN_ASKDELTR"), MB_YESNO | MB_ICONQUESTION) == IDYES)) {
        VzTinUndo undo(drawing_, *tin);
        tin->DeleteAllTriangles();
        tin->Update();
        UpdateFromBlock();
        TinMarkChanged(drawing_);
        Redraw();
    }
    RestoreFocus();
}

namespace {

// Deletes the points or the triangles inside the boundary after asking; the count in a box captioned with
// the operation's name.
void TinDeleteBounded(VzWindow& view, VzDbTIN* tin, VzDrawing* drawing, bool points) {
    if (!tin) {
        view.ShowMessage(TinLangText(u"TIN_NOTSEL"), MB_OK | MB_ICONERROR);
        return;
    }
    if (!tin->HasBoundary()) {
        view.ShowMessage(TinLangText(u"TIN_NOBNDR"), MB_OK | MB_ICONERROR);
        view.Redraw();
        return;
    }
    if (view.ShowMessage(TinLangText(points ? u"TIN_PNTDELB" : u"TIN_TRIDELB"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        view.Redraw();
        return;
    }
    VzTinUndo undo(drawing, *tin);
    const size_t n = points ? tin->DeletePointsInsideBoundary() : tin->DeleteTrianglesInsideBoundary();
    undo.Commit();
    if (n > 0) {
        tin->Update();
        TinMarkChanged(drawing);
    }
    const std::u16string text =
        FillTinConversions(TinLangText(points ? u"TIN_NDELPTS" : u"TIN_NDELTRS"), {TinCountText(n)});
    const HWND focus = GetFocus();
    VzMessageBox(view.Window(), text, TinLangText(points ? u"TIN_CMD_PNTDELB" : u"TIN_CMD_TRIDELB"),
                 MB_OK | MB_ICONINFORMATION);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    view.Redraw();
}

}  // namespace

void VzWindow::TinDeleteTrianglesInBoundary() {
    TinDeleteBounded(*this, CurrentTin(), drawing_, false);
    RestoreFocus();
}

void VzWindow::TinDeletePointsInBoundary() {
    TinDeleteBounded(*this, CurrentTin(), drawing_, true);
    RestoreFocus();
}

void VzWindow::TinDeleteBoundary() {
    if (VzDbTIN* tin = ReadyCurrentTin(*this, [](const VzDbTIN& t) { return t.boundaryCount != 0; }, u"TIN_NOBNDR")) {
        VzTinUndo undo(drawing_, *tin);
        tin->DropBoundary();
        undo.Commit();
        TinMarkChanged(drawing_);
        Redraw();
        FireTinChanged(this, drawing_, block_);
    }
    RestoreFocus();
}

void VzWindow::TinDeleteDupPoints() {
    VzDbTIN* tin = ReadyCurrentTin(*this, &TinOpsHasPoints, u"TIN_NOPOINTS");
    if (!tin) {
        RestoreFocus();
        return;
    }
    VzTinUi* ui = ActiveTinUi();
    double& tolerance = TinOps().dupTolerance;
    std::u16string text = FormatDecimal(tolerance, 5, false);
    if (!ui || !ui->InputText(*this, TinLangText(u"TIN_DELDUPPT"), TinLangText(u"TIN_ENTERDELTA"), text,
                              kTinInputChars + 1)) {
        RestoreFocus();
        return;
    }
    // A negative (or unreadable) value runs with the tolerance kept from before.
    double typed = 0;
    if (ParseDecimalText(text, typed) && typed >= 0)
        tolerance = typed;
    VzTinUndo undo(drawing_, *tin);
    const size_t removed = TinRemoveDupPoints(*tin, tolerance);
    undo.Commit();
    if (removed > 0) {
        TinMarkChanged(drawing_);
        Redraw();
        ShowMessage(FillTinConversions(TinLangText(u"TIN_DUPPTDELETED"), {TinCountText(removed)}),
                    MB_OK | MB_ICONINFORMATION);
    } else {
        ShowMessage(TinLangText(u"TIN_NODUPPT"), MB_OK | MB_ICONINFORMATION);
    }
    RestoreFocus();
}

size_t VzWindow::TinRemoveDupPoints(VzDbTIN& tin, double tolerance) {
    VzTinUi* ui = ActiveTinUi();
    const bool box = ui && ui->OpenProgressBox(*this, 370, 110, u"TIN", TinLangText(u"TIN_DELDUPRUN"));
    const size_t removed = tin.DeleteDupPoints(tolerance, box ? TinDupProgressOf : nullptr, this);
    if (box)
        ui->CloseProgressBox();
    if (removed > 0)
        tin.Update();
    RestoreFocus();
    return removed;
}

bool VzWindow::TinBoundaryAuto(bool withInputBox) {
    VzDbTIN* tin = ReadyCurrentTin(*this, [](const VzDbTIN& t) { return t.points.Count() >= 3; }, u"TIN_NOPOINTS");
    if (!tin) {
        RestoreFocus();
        return false;
    }
    VzTinUndo undo(drawing_, *tin);
    VzTinUi* ui = ActiveTinUi();
    bool build = true;
    if (withInputBox) {
        std::u16string text = FormatDecimal(tin->boundarySearchDistance, 5, false);
        double typed = 0;
        build = ui &&
                ui->InputText(*this, TinLangText(u"TIN_BNDAUTO"), TinLangText(u"TIN_BNDDIST"), text,
                              kTinInputChars + 1) &&
                ParseDecimalText(text, typed) && typed >= 0 && tin->SetBoundarySearchDistance(typed);
    }
    bool made = false;
    if (build) {
        tinStartTick_ = tinLastTick_ = TinNowMs();
        const bool window = ui && ui->OpenProgressWindow(*this, kTinProgressWidth, TinLangText(u"TIN_BNDPROC"));
        made = tin->MakeBoundary(window ? TinBoundaryProgressOf : nullptr, this);
        if (window)
            ui->CloseProgressWindow();
        if (made)
            TinMarkChanged(drawing_);
        undo.Commit();
        if (!made)
            ShowMessage(TinLangText(u"TIN_BNDFAIL"), MB_OK | MB_ICONERROR);
    }
    undo.Commit();
    Redraw();
    FireTinChanged(this, drawing_, block_);
    RestoreFocus();
    return made;
}

void VzWindow::TinMakeTiles() {
    if (VzDbTIN* tin = CurrentTin())
        tin->BuildTriangleGrid(nullptr, nullptr);
}

bool VzWindow::TinTriangulate(int mode, bool report) {
    VzDbTIN* tin = CurrentTin();
    if (!tin)
        return false;
    if (!tin->HasBoundary()) {
        if (report) {
            const HWND focus = GetFocus();
            VzMessageBox(Window(), TinLangText(u"TIN_NOBNDR"), TinLangText(u"TIN_TRIANG"), MB_OK | MB_ICONERROR);
            if (focus && IsWindow(focus))
                SetFocus(focus);
        }
        RestoreFocus();
        return false;
    }
    // A step-by-step construction runs until its keys end it (the menu can still be reached with the mouse).
    if (tin->InStepMode()) {
        RestoreFocus();
        return false;
    }
    if (mode == 1) {
        // The state before the construction: its end makes one undo step of the whole of it.
        tinStepBefore_ = VzTinUndo::StateOf(drawing_, *tin);
        const bool started = tin->TriangulateStepStart();
        if (!started)
            tinStepBefore_.clear();
        if (started) {
            // The keys go to the steps meanwhile: no picking, no cross hair.
            tinStepEditMode_ = EditMode();
            tinStepCrossHair_ = CrossHairShown();
            // Leaving the edit mode drops the selection and with it the current TIN, which the step keys
            // need: the TIN stays current (unselected).
            if (tinStepEditMode_)
                SetEditMode(false);
            SetCrossHairShown(false);
            if (VzDbBlock* block = LiveBlock())
                block->SetCurrentTIN(tin, false);
        }
        Redraw();
        ShowMessage(TinLangText(started ? u"TIN_TRISTEPINFO" : u"TIN_TRICANTSTART"), MB_OK | MB_ICONINFORMATION);
        RestoreFocus();
        return started;
    }
    VzTinUi* ui = ActiveTinUi();
    tinStartTick_ = tinLastTick_ = TinNowMs();
    const bool window = ui && ui->OpenProgressWindow(*this, kTinProgressWidth, TinLangText(u"TIN_TRIANG"));
    if (window)
        ui->SetProgressLines(FillTinConversions(TinLangText(u"TIN_POINTS"), {u"0"}),
                             FillTinConversions(TinLangText(u"TIN_TRIANGLES"), {u"0"}), TinElapsedText(0, false));
    uint32_t points = 0, faces = 0;
    VzTinUndo undo(drawing_, *tin);
    const bool made = tin->Triangulate(&points, &faces, window ? TinTriangulateProgressOf : nullptr, this);
    if (window)
        ui->CloseProgressWindow();
    if (made) {
        TinMarkChanged(drawing_);
        tin->RenumberPoints();
        tin->RenumberTriangles();
        TinMakeTiles();
    }
    tin->Update();
    undo.Commit();
    Redraw();
    if (report) {
        const std::u16string text = TinLangText(u"TIN_TRIANG_OK") + u"\n" +
                                    FillTinConversions(TinLangText(u"TIN_POINTS"), {TinCountText(points)}) + u"\n" +
                                    FillTinConversions(TinLangText(u"TIN_TRIANGLES"), {TinCountText(faces)}) +
                                    u"\n" + TinElapsedText(TinNowMs() - tinStartTick_, true);
        ShowMessage(text, MB_OK | MB_ICONINFORMATION);
    }
    RestoreFocus();
    return made;
}

size_t VzWindow::TinIsolines(bool withDialog) {
    VzDbTIN* tin = TinForTriangleOperation(*this, withDialog, &VzWindow::RunTinIsolinesDialog);
    if (!tin)
        return 0;
    VzTinUi* ui = ActiveTinUi();
    tinStartTick_ = tinLastTick_ = TinNowMs();
    const bool window = ui && ui->OpenProgressWindow(*this, kTinProgressWidth, TinLangText(u"TIN_ISOGEN"));
    if (window)
        ui->SetProgressLines(FillTinConversions(TinLangText(u"TIN_ISOGEN_Z"), {u"0.000"}),
                             FillTinConversions(TinLangText(u"TIN_ISOGEN_NUM"), {u"0"}), TinElapsedText(0, false));
    VzTinUndo undo(drawing_, *tin);
    const size_t made = tin->MakeIsolines(window ? TinIsolineProgressOf : nullptr, this);
    undo.Commit();
    if (made > 0)
        TinMarkChanged(drawing_);
    if (window)
        ui->CloseProgressWindow();
    Redraw();
    RestoreFocus();
    return made;
}

bool VzWindow::TinColorFill(bool withDialog) {
    VzDbTIN* tin = TinForTriangleOperation(*this, withDialog, &VzWindow::RunTinFillDialog);
    if (!tin)
        return false;
    VzTinUi* ui = ActiveTinUi();
    const bool box = ui && ui->OpenProgressBox(*this, 300, 100, TinLangText(u"TIN_FILLING"), {});
    if (box)
        tin->fillRaster.SetBuildCallback(TinFillProgressOf, reinterpret_cast<intptr_t>(ui));
    const bool made = RenderTinColourFill(*tin, tin->fillRaster);
    tin->fillRaster.SetBuildCallback(nullptr, 0);
    if (box)
        ui->CloseProgressBox();
    if (made) {
        // The fill's height step goes with the raster into its file; the next save writes that file.
        tin->fillRaster.ownerValue = tin->fillZStep;
        tin->fillRasterChanged = true;
    }
    TinMarkChanged(drawing_);
    Redraw();
    RestoreFocus();
    return made;
}

// ---- progress ----

namespace {

// The progress window's lines as `show(ui, elapsed)` sets them, at most every kTinProgressEveryMs
// (`lastTick`: when they were last shown; `startTick`: the start of the operation). 0 when Cancel was
// pressed, else 1 (also without boxes to show them in).
template <class Show>
int ShowTinProgress(VzWindow& view, uint64_t& lastTick, uint64_t startTick, Show show) {
    const uint64_t now = TinNowMs();
    if (now - lastTick < kTinProgressEveryMs)
        return 1;
    lastTick = now;
    VzTinUi* ui = view.ActiveTinUi();
    if (!ui || ui->PollProgressCancel())
        return ui ? 0 : 1;
    show(*ui, TinElapsedText(now - startTick, false));
    return 1;
}

}  // namespace

int VzWindow::TinTriangulateProgress(uint64_t points, uint64_t faces) {
    return ShowTinProgress(*this, tinLastTick_, tinStartTick_, [&](VzTinUi& ui, const std::u16string& elapsed) {
        ui.SetProgressLines(FillTinConversions(TinLangText(u"TIN_POINTS"), {TinCountText(points)}),
                            FillTinConversions(TinLangText(u"TIN_TRIANGLES"), {TinCountText(faces)}), elapsed);
    });
}

int VzWindow::TinIsolineProgress(double level, uint64_t lines) {
    return ShowTinProgress(*this, tinLastTick_, tinStartTick_, [&](VzTinUi& ui, const std::u16string& elapsed) {
        ui.SetProgressLines(FillTinConversions(TinLangText(u"TIN_ISOGEN_Z"), {FormatNumber(level, 3, false, false)}),
                            FillTinConversions(TinLangText(u"TIN_ISOGEN_NUM"), {TinCountText(lines)}), elapsed);
    });
}

int VzWindow::TinBoundaryProgress(uint64_t count) {
    return ShowTinProgress(*this, tinLastTick_, tinStartTick_, [&](VzTinUi& ui, const std::u16string& elapsed) {
        ui.SetProgressLines({}, FillTinConversions(TinLangText(u"TIN_POINTS"), {TinCountText(count)}), elapsed);
    });
}

void VzWindow::TinDupProgress(uint64_t code, uint64_t value) {
    VzTinUi* ui = ActiveTinUi();
    if (!ui)
        return;
    if (code == 0) {
        // A count of at least 2: percentage over 1 .. count; 1: the box without percentage; 0: 0 .. 1.
        if (value >= 2)
            ui->SetProgressBoxRange(1, static_cast<int64_t>(value));
        else
            ui->SetProgressBoxRange(value == 1 ? 1 : 0, 1);
    } else if (code == 1) {
        ui->StepProgressBox();
    }
}

// ---- the commands and menu items ----

void VzWindow::RunTinCommand(int32_t id, int32_t param) {
    switch (id) {
    case 301: TinLoadFile(); break;
    case 302: TinLoadPoints(); break;
    case 304:
        // The current TIN leaves the block without a question, as one undo step (it is erased, as the
        // erase command does).
        if (VzDbTIN* tin = CurrentTin(); tin && LiveBlock()) {
            VzDbBlock* block = LiveBlock();
            block->Unselect();
            block->SelectEntity(tin, true);
            {
                VzUndoStep step(drawing_, block);
                block->SelErase();
            }
            block->SetCurrentTIN(nullptr, false);
            TinMarkChanged(drawing_);
            UpdateFromBlock();
            Redraw();
        }
        break;
    case 305: TinProps(); break;
    case 306: TinPointTypes(); break;
    case 310: TinDeleteDupPoints(); break;
    case 311: TinDeleteTriangles(param != 0); break;
    case 313: TinDeleteTrianglesInBoundary(); break;
    case 315: TinBoundaryAuto(true); break;
    case 318: TinDeleteBoundary(); break;
    case 319: TinTriangulate(param, true); break;
    case 320: TinIsolines(true); break;
    case 321: TinColorFill(true); break;
    case 322: TinSaveFile(false); break;
    case 323: TinSaveFile(true); break;
    case 325: TinZoom(); break;
    // 309, 324, 326 and 327 are the host's (it hears of them after every generic command).
    default: return;
    }
    RestoreFocus();
}

void VzWindow::RunTinMenuItem(int32_t id) {
    switch (id) {
    case kMenuTinProps: TinProps(); break;
    case kMenuTinPointTypes: TinPointTypes(); break;
    case kMenuTinDeleteBoundedPoints: TinDeletePointsInBoundary(); break;
    case kMenuTinDeleteDuplicates: TinDeleteDupPoints(); break;
    case kMenuTinDeleteAllTriangles: TinDeleteTriangles(false); break;
    case kMenuTinDeleteBoundedTriangles: TinDeleteTrianglesInBoundary(); break;
    case kMenuTinBoundaryAuto: TinBoundaryAuto(true); break;
    case kMenuTinBoundaryRemove: TinDeleteBoundary(); break;
    case kMenuTinTriangulate: TinTriangulate(0, true); break;
    case kMenuTinContours: TinIsolines(true); break;
    case kMenuTinColorFill: TinColorFill(true); break;
    case kMenuTinSave: TinSaveFile(false); break;
    case kMenuTinSaveBoundary: TinSaveFile(true); break;
    case kMenuTinZoom: TinZoom(); break;
    default: return;  // the items that start a command
    }
    RestoreFocus();
}
