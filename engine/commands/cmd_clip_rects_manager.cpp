// The registration of the clip-rectangle manager's runner.

#include "commands/cmd_clip_rects_manager.h"

namespace {

VzClipRectsManagerRunner gClipRectsManagerRunner = nullptr;

}  // namespace

void SetClipRectsManagerRunner(VzClipRectsManagerRunner runner) { gClipRectsManagerRunner = runner; }

VzClipRectsManagerRunner ClipRectsManagerRunner() { return gClipRectsManagerRunner; }
