// The array dialogs until they are built: both answer Cancel.

#include "dialogs/array_dialogs.h"

int RunArrayCopyDialog(const VzDialogView*, VzArrayPrm&) { return 2; }
int RunCircArrayDialog(const VzDialogView*, VzArrayPrm&) { return 2; }
