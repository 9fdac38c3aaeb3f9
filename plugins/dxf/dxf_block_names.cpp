/*
 * Recognises block names that start with '*' and turns them into plain release 10 names.
 */
#include "dxf_block_names.h"

bool IsAnonymousBlockName(const std::string& name) { return !name.empty() && name[0] == '*'; }

std::string DrawableBlockName(const std::string& anonymous) {
    const size_t first = anonymous.find_first_not_of('*');
    // Stars are dropped before the cut, so they don't use up its length: "**u3.a" ends as "U3_A".
    std::string name = first == std::string::npos ? std::string() : anonymous.substr(first, kDxfR10NameLength);
    for (char& c : name) {
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!letter && !digit && c != '$' && c != '-' && c != '_')
            c = '_';
    }
    return name.empty() ? std::string("BLOCK") : name;
}
