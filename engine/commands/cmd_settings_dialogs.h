#pragma once

// The settings dialogs of a view: Options (with settings profiles), drawing information, multiline styles.

class VzCmdView;

bool RunOptionsForView(VzCmdView& window);
bool RunDrawingInfoForView(VzCmdView& window);
bool RunMlineStylesForView(VzCmdView& window);
