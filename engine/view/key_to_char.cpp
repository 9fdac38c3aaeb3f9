/*
 * Maps a virtual key code to a character in three tries, the first match winning: the letter
 * range, the keypad digit range, then a linear search of a fixed table. It reads neither key state
 * nor keyboard layout from the system, so the caller passes Shift and Caps Lock in.
 */
#include "view/key_to_char.h"

#include "platform/win_defs.h"

namespace {

struct KeyChars {
    int vk;
    char16_t plain;
    char16_t shifted;
};

// Every printable key but the letters, with its plain and shifted character.
constexpr KeyChars kKeyChars[] = {
    {'0', u'0', u')'}, {'1', u'1', u'!'}, {'2', u'2', u'@'}, {'3', u'3', u'#'}, {'4', u'4', u'$'},
    {'5', u'5', u'%'}, {'6', u'6', u'^'}, {'7', u'7', u'&'}, {'8', u'8', u'*'}, {'9', u'9', u'('},
    {VK_OEM_1, u';', u':'}, {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'}, {VK_OEM_4, u'[', u'{'}, {VK_OEM_5, u'\\', u'|'}, {VK_OEM_6, u']', u'}'},
    {VK_OEM_7, u'\'', u'"'},
    {VK_RETURN, u'\r', u'\r'}, {VK_SPACE, u' ', u' '},
    {VK_DECIMAL, u'.', u'.'}, {VK_DIVIDE, u'/', u'/'}, {VK_MULTIPLY, u'*', u'*'},
    {VK_SUBTRACT, u'-', u'-'}, {VK_ADD, u'+', u'+'},
};

}  // namespace

char16_t KeyToChar(uintptr_t virtualKey, bool shift, bool capsLock) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        const auto upper = static_cast<char16_t>(virtualKey);
        // Shift and Caps Lock cancel out: 'A' with both on or both off gives 'a', with just one of
        // them 'A'.
        return shift != capsLock ? upper : static_cast<char16_t>(upper - u'A' + u'a');
    }
    if (virtualKey >= uintptr_t(VK_NUMPAD0) && virtualKey <= uintptr_t(VK_NUMPAD0) + 9)
        return static_cast<char16_t>(u'0' + (virtualKey - VK_NUMPAD0));
    // Caps Lock plays no part in this search: '1' stays '1' with it on, and Shift alone makes it
    // '!'.
    for (const KeyChars& k : kKeyChars) {
        if (uintptr_t(k.vk) == virtualKey)
            return shift ? k.shifted : k.plain;
    }
    return 0;
}
