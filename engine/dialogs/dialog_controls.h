#pragma once

// Small steps on a dialog's controls that most procedures take: switching controls on and off, check boxes,
// and numbers and texts written into or read from fields (numbers without the C library's locale).

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/win_defs.h"

struct VzDrawItem;

// The style of a one-line edit field in a dialog template.
inline constexpr uint32_t kEditFieldStyle = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// Enables or disables a control.
void EnableDialogItem(HWND dialog, int id, bool on);
// The same for each of the controls.
void EnableDialogItems(HWND dialog, std::initializer_list<int> ids, bool on);
// Paints a control again (without erasing it first), e.g. a preview whose content changed.
void RedrawDialogItem(HWND dialog, int id);
// Whether a check box is checked.
bool DialogItemChecked(HWND dialog, int id);
// Sets a check box.
void CheckDialogItem(HWND dialog, int id, bool on);

// An owner-drawn list line's background, and the colours its text is drawn with: the highlight's when the
// line is selected, the window's otherwise.
void PaintListLineBackground(const VzDrawItem& item);

// Fills a drop-down list with the texts of language keys and selects line `selected` (none when -1).
void FillKeyedList(HWND dialog, int listId, const char16_t* const* keys, int count, int selected);

// A field's first `maxCount` - 1 characters (a caller's buffer of `maxCount` characters with its terminator).
std::u16string DialogFieldText(HWND dialog, int id, int maxCount);
// The whole number at the start of a field's first `maxCount` - 1 characters, after blanks and an optional
// sign; 0 when it does not begin with one. Numbers beyond the range of int are held at its ends.
int ReadWholeNumberField(HWND dialog, int id, int maxCount);
// A number written with at most `decimals` decimals, trailing zeros removed.
void WriteDecimalField(HWND dialog, int id, double value, int decimals);
// A number written with exactly `decimals` decimals.
void WriteFixedField(HWND dialog, int id, double value, int decimals);
