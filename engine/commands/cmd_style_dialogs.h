#pragma once

// The style dialogs run from a view: DSTYLE (dimension styles) and LFILL without a selection (fill styles).

class VzCmdView;

// Each runs its dialog for the drawing of the displayed block, then redraws the view (dimensions and fills
// take the new style values). True when the dialog ended with OK; false at once without a displayed block.
bool RunDimStylesForView(VzCmdView& window);
bool RunFillingStylesForView(VzCmdView& window);
// LFILL: the fill style picker for the selected closed entities, the fill styles dialog without a selection.
bool RunFillingCommand(VzCmdView& window);
