#pragma once

// SPLIT, JOIN and EXPLODE: edits of the current selection of the view's block that act at once, each as
// one undo step, and never enter the command loop.

#include <cstdint>
#include <string_view>

#include "commands/cmd_base.h"

// Divides each selected line, polyline, circle and arc into a number of equal parts asked for in a box.
class CCmd_SPLIT : public CBaseCmd {
public:
    static constexpr int32_t kMinParts = 2;
    static constexpr int32_t kMaxParts = 1000;
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
    // The number of parts proposed next; the last one accepted.
    int32_t Parts = 3;
};

// Joins the touching selected pieces into a polyline, within a thousandth of the selection's extents.
class CCmd_JOIN : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
};

// Explodes the selected entities into their pieces.
class CCmd_EXPLODE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
};

// A count typed in a box: blanks around digits, with an optional plus sign, and nothing else; false for
// anything else or a value beyond 32 bits.
bool ParsePartCount(std::u16string_view text, int32_t& value);
