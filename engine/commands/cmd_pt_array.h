#pragma once

// "Points array...": a points array read from a text file chosen in an open-file dialog, added to the
// displayed block as one undo step (or, given an existing points array, that one read again from another
// file), the view zoomed to its points. False when nothing was inserted: no displayed block, the dialog
// cancelled, or a file that gives no point (said in a message box; no entity is left behind).

#include <string>

class VzCmdView;
class VzDbPtArray;

bool RunPointsArrayInsertion(VzCmdView& window, VzDbPtArray* existing);

// The folder the points-array dialog opens in, kept for the process (filled from the engine's last-used
// folder while empty), with its reset for tests.
struct VzPointsInsertState {
    std::u16string folder;
    void Reset() { folder.clear(); }
};
VzPointsInsertState& PointsInsertState();
