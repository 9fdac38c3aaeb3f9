#include "service/hot_keys.h"

namespace {

VzHotKeyTable g_hotKeys;

struct DefaultHotKey {
    int32_t keyCode;
    uint8_t isChar;
    int32_t modifiers;
    int32_t commandId;
};

// The default set, in the order it is installed (which fixes the records' positions).
constexpr DefaultHotKey kDefaultHotKeys[] = {
    {'E', 1, kHotKeyCtrl, 33},
    {'W', 1, kHotKeyCtrl, 51},   // ZOOM
    {112, 0, 0, 1001},           // F1
    {113, 0, 0, 1016},           // F2
    {114, 0, 0, 1014},           // F3
    {118, 0, 0, 1011},           // F7
    {119, 0, 0, 1015},           // F8
    {120, 0, 0, 1012},           // F9
    {36, 0, 0, 55},              // Home: PGMODEL
    {34, 0, 0, 53},              // Page Down: PGNEXT
    {33, 0, 0, 54},              // Page Up: PGPREV
    {46, 0, 0, 411},             // Delete: ERASE
    {'Z', 1, kHotKeyCtrl, 404},
    {'Y', 1, kHotKeyCtrl, 405},
    {'X', 1, kHotKeyCtrl, 401},
    {'C', 1, kHotKeyCtrl, 402},
    {'V', 1, kHotKeyCtrl, 403},  // CBPASTE
    {45, 0, kHotKeyShift, 403},  // Insert: CBPASTE
};

}  // namespace

bool VzHotKeyTable::SetKey(int32_t modifiers, int32_t keyCode, uint8_t isChar, int32_t commandId) {
    for (size_t i = 0; i < count; ++i) {
        VzHotKey& r = records[i];
        if (r.keyCode == keyCode && r.isChar == isChar && r.modifiers == modifiers) {
            r.commandId = commandId;
            r.commandParam = 0;
            return true;
        }
    }
    if (count >= kCapacity)
        return false;
    records[count++] = VzHotKey{commandId, 0, keyCode, isChar, modifiers};
    return true;
}

const VzHotKey* VzHotKeyTable::Find(int32_t modifiers, int32_t keyCode, uint8_t isChar) const {
    for (size_t i = 0; i < count; ++i) {
        const VzHotKey& r = records[i];
        if (r.keyCode == keyCode && r.isChar == isChar && r.modifiers == modifiers)
            return &r;
    }
    return nullptr;
}

VzHotKeyTable& EngineHotKeys() { return g_hotKeys; }

void SetDefaultHotKeys(VzHotKeyTable& table) {
    for (const DefaultHotKey& k : kDefaultHotKeys)
        table.SetKey(k.modifiers, k.keyCode, k.isChar, k.commandId);
}
