// The command classes not built yet: each is in the list with its id, word and name, and a run ends at
// once. A class's own file replaces its maker here.

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_pending.h"
#include "commands/cmd_view.h"

bool CCmd_Pending::Start(int32_t /*param*/) { return false; }

// clang-format off
// clang-format on
