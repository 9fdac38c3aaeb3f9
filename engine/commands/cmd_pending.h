#pragma once

// A command class that is not built yet: its run ends at once.

#include "commands/cmd_base.h"

class CCmd_Pending : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
};
