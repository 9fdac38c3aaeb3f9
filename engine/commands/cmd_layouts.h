#pragma once

// The Layouts manager run from a view (command LAYOUT, and the right-click on the layout tabs).

class VzCmdView;

// True when the manager ended with OK; false at once without a displayed block.
bool RunLayoutsForView(VzCmdView& window);
