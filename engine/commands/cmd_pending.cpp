// The command classes not built yet: each is in the list with its id, word and name, and a run ends at
// once. A class's own file replaces its maker here.

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_pending.h"
#include "commands/cmd_view.h"

bool CCmd_Pending::Start(int32_t /*param*/) { return false; }

// clang-format off
CBaseCmd* NewCCmd_TIN_ADDPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_BND(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_BNDEDIT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_DELPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_DELTR(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_SWAPTR(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_EDITPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_Pending(v, id, w, k); }
// clang-format on
