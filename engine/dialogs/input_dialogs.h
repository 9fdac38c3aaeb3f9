#pragma once

// Small general-purpose boxes through which the engine asks for one text, one value, a longer text, a
// four-way answer or a point.

#include <string>
#include <string_view>

#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDrawing;
struct VzDialogView;

// Template ids.
inline constexpr int kInputDialogId = 0x76d;
inline constexpr int kValueDialogId = 0x7c4;
inline constexpr int kTextEntryDialogId = 0x7a3;
inline constexpr int kQuestionDialogId = 0x780;
inline constexpr int kInputCoordDialogId = 0x76e;

// The Input box: the caller's caption, a prompt and one edit that starts with `text`. `point` is in the
// parent's client coordinates: both coordinates 0 or more put the box's top-left there, both negative centre
// it on the parent, one negative takes the point as screen coordinates. On OK the edit's text, at most
// `size` - 1 characters, replaces `text` and the result is true; Cancel, Escape and the close box leave it.
bool RunInputDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string_view prompt,
                    std::u16string& text, int size);

// Characters the Value box keeps (its buffer holds 256 with the terminator).
inline constexpr int kValueDialogSize = 256;
// The Value box: one edit without buttons, its top-left at the parent's client point. Enter stores the
// edit's text (at most 255 characters) and gives true; Escape and the close box give false and leave it.
bool RunValueDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string& text);

// The multi-line text entry: OK stores the text (at most `size` - 1 characters) and gives true; Cancel and
// the close box leave it. With `enterStartsLine` Enter starts a new line in the edit, else it presses OK.
// The box opens where it was last left while the engine is loaded.
bool RunTextEntryDialog(HWND parent, std::u16string_view caption, std::u16string& text, int size,
                        bool enterStartsLine);

// Answers of the question box.
inline constexpr int kAnswerYes = 902;
inline constexpr int kAnswerYesToAll = 903;
inline constexpr int kAnswerNo = 904;
inline constexpr int kAnswerNoToAll = 905;
inline constexpr int kAnswerClosed = 16;
// The question box, centred on its parent: the button pressed (kAnswerYes ... kAnswerNoToAll; Enter is
// Yes), IDCANCEL (2) for Escape, kAnswerClosed for the close box, -1 when the box cannot open.
int RunQuestionDialog(HWND parent, std::u16string_view caption, std::u16string_view question);

// The coordinate input: `point` is the starting value and, on OK, the result; `base` is the reference of
// the relative systems. Angles are shown and read in the drawing's angle settings (a new drawing's
// without one). The coordinate system chosen stays for the next opening while the engine is loaded. The
// view (may be null) is the parent and gets the focus back afterwards.
bool RunInputCoordDialog(const VzDialogView* view, const VzDrawing* drawing, CGePoint base, CGePoint& point);
