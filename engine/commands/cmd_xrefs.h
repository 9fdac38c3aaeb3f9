#pragma once

class VzCmdView;

// The external references manager over the view, for the view's drawing (517); the view is drawn again
// afterwards, since reloading and deleting change what its external references show. Always false: the
// manager has no OK.
bool RunXrefsForView(VzCmdView& window);
