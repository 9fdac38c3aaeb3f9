#pragma once

// The clean-up operations of a view, run at once on its displayed block, each reporting in a box: joining
// every chain of touching pieces into polylines (465), deleting coincident polyline vertices (119), deleting
// the superfluous vertices of one straight polyline (120) and deleting short and overlapping lines (475).
// Each is one undo step.

#include <cstdint>
#include <string>

#include "database/join_progress.h"
#include "dialogs/progress_wnd.h"

class VzCmdView;

// The values the boxes keep while the engine is loaded: the deviation of the vertex reduction and the
// bulge of the bulge box.
struct VzCleanupValues {
    double deviation = 0.01;
    double bulge = 0.0;
    void Reset() { *this = VzCleanupValues{}; }
};
VzCleanupValues& CleanupValues();

// The clock of the join's progress display, in milliseconds (a steady clock; tests put their own).
struct VzJoinClock {
    using Now = uint64_t (*)();
    Now now = nullptr;  // null: the steady clock
    void Reset() { now = nullptr; }
};
VzJoinClock& JoinClock();
uint64_t JoinClockNow();

// The join's progress window over a view: three lines (entities, removed and added, elapsed time) and a
// Cancel button. Updates closer than 200 ms to the last are skipped, except for the phases that start a
// stage; each update lets the user's clicks reach the window and stops the join once Cancel was pressed.
class VzViewJoinProgress final : public VzJoinProgress {
public:
    static constexpr uint64_t kUpdateEveryMs = 200;
    static constexpr int kWidth = 350;

    explicit VzViewJoinProgress(VzCmdView& view);
    ~VzViewJoinProgress();
    // Opens the window centred on the view with the first lines (0 entities, 0 removed and added, no time).
    bool Open();
    void Close();
    bool Report(int32_t phase, int64_t a, int64_t b) override;

    const VzProgressWnd& Window() const { return window_; }
    VzProgressWnd& Window() { return window_; }
    uint64_t LastUpdate() const { return lastTick_; }

private:
    void SetLines(std::u16string line1, std::u16string line2);

    VzCmdView& view_;
    VzProgressWnd window_;
    uint64_t startTick_ = 0;
    uint64_t lastTick_ = 0;
    int64_t total_ = 0;
};

// The join's progress display while one is open (a join runs on the GUI thread, one at a time), else null.
VzViewJoinProgress* RunningJoinProgress();

// "Elapsed time: %d min  %02.2f sec" of the language with the whole minutes and the seconds left of a
// duration in milliseconds.
std::u16string JoinElapsedText(uint64_t milliseconds);

// 465: joins every chain of the displayed block, with the tolerance of 1/200000 of its extents' diagonal,
// under the progress window; "JOINALL_RESULT" or "JOINALL_NONE". The polylines made.
size_t JoinAll(VzCmdView& view);
// 119: coincident vertices out of every selected polyline (within 1/1000000 of its extents' diagonal);
// "PROP_NOSEL" without a selection, else "DELVERS_MSG". The vertices removed.
int64_t DeleteDuplicateVertices(VzCmdView& view);
// 120: asks for the deviation and reduces the first selected straight polyline; "PROP_NOSEL",
// "DELVERS_SIMPLE" when none qualifies, else "DELVERS_MSG". The vertices removed (-1: nothing done).
int64_t DeleteExtraVertices(VzCmdView& view);
// 475: erases the tiny curves, then the lines lying on others, extending lines that overlap in part;
// "DELOVER_FOUND" or "DELOVER_NOTFOUND". The lines erased and extended.
size_t DeleteOverlaps(VzCmdView& view);
