#pragma once

// "Delete" of the clip-rectangle edit mode (32204): the selected entities of model space erased together
// after the question "CLRECT_ASKDEL", as one undo step.

class VzCmdView;

// Nothing (false) unless the view is in its clip-rectangle edit mode with a selection. Asks; on Yes erases
// the selection (entities on locked layers stay), ends the running command, clears the selection, leaves
// print preview and clears the cursor text. True when the user said Yes.
bool DeleteSelectedClipRects(VzCmdView& window);
