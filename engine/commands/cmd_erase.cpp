// ERASE: erases the selection in one undo step; it is over inside Start.

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_sel_edit.h"

namespace erase_cmd {

class CCmd_ERASE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (SelEditHasSelection(*this))
            EraseSelection(*this);
        return false;
    }
};

}  // namespace erase_cmd

CBaseCmd* NewCCmd_ERASE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new erase_cmd::CCmd_ERASE(v, id, w, k);
}
