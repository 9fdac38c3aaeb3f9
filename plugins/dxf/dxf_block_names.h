#pragma once

#include <cstddef>
#include <string>

// Names of blocks in the file the writer makes.

// Longest name a release 10 file gives a block: 31 characters of A-Z, 0-9, '$', '-' and '_'.
inline constexpr size_t kDxfR10NameLength = 31;

// Whether a block of that name is anonymous in the file ('*' first): readers draw such a block only for
// the entity it belongs to (a dimension, a hatch), never through an INSERT.
bool IsAnonymousBlockName(const std::string& name);

// The name an anonymous block read from another file ("*D12", "*U3") takes so that an INSERT of it is drawn:
// without its '*', of the characters a release 10 name may hold (others become '_'), at most 31 long; "BLOCK"
// when nothing is left. The caller makes it unique among the file's other block names.
std::string DrawableBlockName(const std::string& anonymous);
