// The clean-up operations of the view: the block-wide join with its progress window, and the deletion of
// coincident vertices, of superfluous vertices and of overlapping lines. Each runs at once on the displayed
// block as one undo step and tells its result in a box over the view.

#include "commands/cmd_view_cleanup.h"

#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo.h"
#include "dialogs/dialog_text.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "foundation/qy_list.h"
#include "platform/input_pump.h"
#include "platform/win_defs.h"
#include "platform/window.h"

namespace {

// Entities whose extents diagonal is below this are erased by the overlap clean-up first.
constexpr double kCleanupTinyCurveLength = 5e-5;
// Lines nearer than this to another's line count as lying on it.
constexpr double kCleanupOverlapTolerance = 1e-4;
// The join's tolerance is this fraction of the extents' diagonal, the coincident vertices' that fraction
// of each polyline's.
constexpr double kCleanupJoinDivisor = 200000.0;
constexpr double kCleanupCoincidentDivisor = 1000000.0;

uint64_t CleanupSteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The undo list of the view's drawing, or null.
VzUndoList* CleanupUndoOfView(VzCmdView& view) {
    VzDrawing* drawing = view.Drawing();
    return drawing ? &drawing->undo : nullptr;
}

// One undo step round an edit: a group that collected nothing is dropped, so that a clean-up that found
// nothing leaves no empty step behind.
class CleanupUndoStep {
public:
    explicit CleanupUndoStep(VzCmdView& view) : undo_(CleanupUndoOfView(view)) {
        if (undo_ && !undo_->IsGroupOpen()) {
            undo_->BeginGroup();
            opened_ = undo_->IsGroupOpen();
        }
    }
    ~CleanupUndoStep() {
        if (opened_)
            undo_->EndGroupOrDrop();
    }
    CleanupUndoStep(const CleanupUndoStep&) = delete;
    CleanupUndoStep& operator=(const CleanupUndoStep&) = delete;

private:
    VzUndoList* undo_;
    bool opened_ = false;
};

void CleanupInform(VzCmdView& view, const std::u16string& text) {
    GenericMessage(view, text, MB_OK | MB_ICONINFORMATION);
}
void CleanupRefuse(VzCmdView& view, std::u16string_view key) {
    GenericMessage(view, DialogText(key), MB_OK | MB_ICONERROR);
}

// A selected polyline the vertex reduction can treat: no fitted curve, no arc segment.
bool IsCleanupSimplePolyline(const VzDbEntity* e) {
    if (e->type != kEntTypePolyline || e->IsErased())
        return false;
    return static_cast<const VzDbPolyline*>(e)->IsStraightOnly();
}

}  // namespace

namespace {
VzCleanupValues cleanupValues;
VzJoinClock joinClock;
VzViewJoinProgress* runningJoin = nullptr;
}  // namespace

VzViewJoinProgress* RunningJoinProgress() { return runningJoin; }

VzCleanupValues& CleanupValues() { return cleanupValues; }

VzJoinClock& JoinClock() { return joinClock; }

uint64_t JoinClockNow() { return JoinClock().now ? JoinClock().now() : CleanupSteadyMilliseconds(); }

std::u16string JoinElapsedText(uint64_t milliseconds) {
    const uint64_t minutes = milliseconds / 60000;
    const double seconds = static_cast<double>(milliseconds % 60000) / 1000.0;
    // The seconds' conversion is the one with two decimals; it is filled first, the minutes then.
    std::u16string format = DialogText(u"TIN_ELAPSEDTIME");
    constexpr std::u16string_view kSeconds = u"%02.2f";
    if (const size_t at = format.find(kSeconds); at != std::u16string::npos) {
        std::u16string shown = FormatNumber(seconds, 2, false, false);
        if (shown.size() < 2)
            shown.insert(0, 2 - shown.size(), u'0');
        format.replace(at, kSeconds.size(), shown);
    }
    return FormatDialogText(format, {static_cast<int64_t>(minutes)});
}

// ---- the join's progress window ----

VzViewJoinProgress::VzViewJoinProgress(VzCmdView& view) : view_(view) {}

VzViewJoinProgress::~VzViewJoinProgress() { Close(); }

bool VzViewJoinProgress::Open() {
    startTick_ = lastTick_ = JoinClockNow();
    total_ = 0;
    if (!window_.Open(view_.Window(), kWidth, DialogText(u"JOIN_TITLE")))
        return false;
    runningJoin = this;
    SetLines(FormatDialogText(DialogText(u"JOIN_NENTS"), {0}), FormatDialogText(DialogText(u"JOIN_NEW"), {0, 0}));
    return true;
}

void VzViewJoinProgress::Close() {
    window_.Close();
    if (runningJoin == this)
        runningJoin = nullptr;
}

void VzViewJoinProgress::SetLines(std::u16string line1, std::u16string line2) {
    window_.SetLines(line1, line2, JoinElapsedText(lastTick_ - startTick_));
    if (window_.IsOpen())
        PumpWindowMessages(window_.Window());
}

bool VzViewJoinProgress::Report(int32_t phase, int64_t a, int64_t b) {
    const uint64_t now = JoinClockNow();
    if (phase != kStart && phase != kCellsStart && now - lastTick_ < kUpdateEveryMs)
        return true;
    lastTick_ = now;
    // The user's click on Cancel comes in here; the rest of the program stays still.
    if (window_.IsOpen())
        PumpWindowInput(window_.Window());
    if (window_.Cancelled())
        return false;
    std::u16string line1, line2;
    if (phase < kCellsStart) {
        if (phase == kStart) {
            total_ = a;
            a = b = 0;
        }
        line1 = FormatDialogText(DialogText(u"JOIN_NENTS"), {total_});
        line2 = FormatDialogText(DialogText(u"JOIN_NEW"), {a, b});
    } else {
        if (phase == kCellsStart) {
            total_ = a;
            a = 0;
        }
        line1 = DialogText(u"JOIN_GENTILES1");
        line2 = FormatDialogText(DialogText(u"JOIN_GENTILES2"), {a, total_});
    }
    SetLines(std::move(line1), std::move(line2));
    return true;
}

// ---- the operations ----

size_t JoinAll(VzCmdView& view) {
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.ShownBlock();
    if (!block)
        return 0;
    block->Unselect();
    const CGeLine box = block->GetDisplayExtents();
    const double tolerance = std::hypot(box.x2 - box.x1, box.y2 - box.y1) / kCleanupJoinDivisor;
    size_t removed = 0, made = 0;
    {
        VzViewJoinProgress progress(view);
        progress.Open();
        CleanupUndoStep step(view);
        block->JoinAllProgress(tolerance, removed, made, &progress);
    }
    if (!view.IsValid())
        return made;
    view.Redraw();
    if (made > 0)
        CleanupInform(view, FormatDialogText(DialogText(u"JOINALL_RESULT"),
                                      {static_cast<int64_t>(made), static_cast<int64_t>(removed)}));
    else
        CleanupInform(view, DialogText(u"JOINALL_NONE"));
    return made;
}

int64_t DeleteDuplicateVertices(VzCmdView& view) {
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.ShownBlock();
    if (!block)
        return 0;
    if (block->selection.Count() == 0) {
        CleanupRefuse(view, u"PROP_NOSEL");
        return 0;
    }
    int64_t removed = 0;
    int64_t polylines = 0;
    {
        CleanupUndoStep step(view);
        for (CQyObject* node = block->selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
            VzDbEntity* e = static_cast<VzEntPtr*>(node)->entity;
            if (!e || e->type != kEntTypePolyline)
                continue;
            auto* pl = static_cast<VzDbPolyline*>(e);
            if (pl->IsChanged())
                pl->Update();
            removed += pl->DeleteCoincidentVertices(pl->extentsSize / kCleanupCoincidentDivisor);
            pl->Update();
            ++polylines;
        }
    }
    block->UpdateExtents(nullptr);
    block->selection.BuildGrips(false);
    view.Redraw();
    CleanupInform(view, FormatDialogText(DialogText(u"DELVERS_MSG"), {removed, polylines}));
    return removed;
}

int64_t DeleteExtraVertices(VzCmdView& view) {
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.ShownBlock();
    if (!block)
        return -1;
    if (block->selection.Count() == 0) {
        CleanupRefuse(view, u"PROP_NOSEL");
        return -1;
    }
    VzDbPolyline* target = nullptr;
    for (CQyObject* node = block->selection.Entities().GetFirst(); node && !target; node = node->GetNextItem()) {
        VzDbEntity* e = static_cast<VzEntPtr*>(node)->entity;
        if (e && IsCleanupSimplePolyline(e))
            target = static_cast<VzDbPolyline*>(e);
    }
    if (!target) {
        CleanupRefuse(view, u"DELVERS_SIMPLE");
        return -1;
    }
    // The box runs a message loop: the polyline must still be there afterwards.
    const VzLiveWatch<VzDbEntity> watch(target, VzLiveKind::Entity);
    if (!view.InputCoarseValue() || !view.IsValid())
        return -1;
    block = view.ShownBlock();
    if (!block || watch.Get() != target || !block->IsMember(target) || !IsCleanupSimplePolyline(target))
        return -1;
    int64_t removed = 0;
    {
        CleanupUndoStep step(view);
        removed = target->DeleteExtraVertices(CleanupValues().deviation);
        target->Update();
    }
    block->UpdateExtents(nullptr);
    view.RefreshPropertyWindow(false);
    block->selection.BuildGrips(false);
    view.Redraw();
    CleanupInform(view, FormatDialogText(DialogText(u"DELVERS_MSG"), {removed, 1}));
    return removed;
}

size_t DeleteOverlaps(VzCmdView& view) {
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.ShownBlock();
    if (!block)
        return 0;
    block->Unselect();
    size_t erased = 0, extended = 0;
    {
        CleanupUndoStep step(view);
        block->EraseShortCurves(kCleanupTinyCurveLength, false);
        block->DeleteOverlappingLines(kCleanupOverlapTolerance, erased, extended);
    }
    if (!view.IsValid())
        return erased + extended;
    block = view.ShownBlock();
    if (block)
        block->UpdateExtents(nullptr);
    view.Redraw();
    if (erased == 0 && extended == 0)
        CleanupInform(view, DialogText(u"DELOVER_NOTFOUND"));
    else
        CleanupInform(view, FormatDialogText(DialogText(u"DELOVER_FOUND"),
                                      {static_cast<int64_t>(erased), static_cast<int64_t>(extended)}));
    return erased + extended;
}
