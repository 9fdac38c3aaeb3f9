#pragma once

// "Change Resolution...": the one selected placed image resampled through the "Image Resolution" dialog,
// as one undo step; the view is brought up to date afterwards. False when nothing was resampled (no single
// placed image selected, the dialog cancelled).

class VzCmdView;

bool RunImageResolutionCommand(VzCmdView& window);
