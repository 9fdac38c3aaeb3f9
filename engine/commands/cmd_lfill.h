#pragma once

class VzCmdView;

// LFILL (515): the fill style chosen in the "Fill Style" dialog goes to every selected closed entity whose
// style differs, as one undo step, and the selection is cleared. Without a selection nothing happens.
void RunLinearFillCommand(VzCmdView& window);
