#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

// The command window a host places under a view: a multi-line history of what was typed and answered, and
// one prompt line with the current prompt followed by the characters typed so far. It only shows: keys go
// to the view, which pushes the texts in.
//
// Lifetime: the object belongs to its frame window. It is made with the frame and freed when the frame is
// destroyed (with its parent, or by the host), so no window outlives the object and no message reaches
// freed memory. The object is a live object of the kind Other while it exists; a handle of one that is
// gone is refused like any stale handle, and a view holding it sees none any more.
class VzCmdWnd {
public:
    static constexpr uint32_t kTag = 0x1EE8D23u;
    // The texts hold at most this many characters; longer ones are cut.
    static constexpr size_t kMaxTextChars = 250;
    // A composed history line holds at most this many characters.
    static constexpr size_t kMaxLineChars = 255;

    // The first field, so that a handle can be recognised by it.
    uint32_t tag = kTag;

    // Creates the frame at (x, y, width, height) in `parent` (an engine window or a host widget) with the
    // history and the prompt line in it, visible, with empty texts. Null when the frame cannot be made.
    static VzCmdWnd* Create(int x, int y, int width, int height, HWND parent);
    // The command window behind a handle: null for null, freed or foreign handles.
    static VzCmdWnd* FromHandle(const void* handle);
    // True when the pointer carries the command window's tag (read only after the registry said it is live).
    static bool IsTagged(const void* object);

    // Clears both texts; with a text its first 250 characters become the prompt, without one the
    // "COMMAND" text. Repaints when shown.
    void SetPrompt(const char16_t* text);
    // Replaces the typed text by its first 250 characters. Repaints when shown.
    void SetTypedText(std::u16string_view text);
    // Replaces the history shown and scrolls it to its end.
    void SetHistory(std::u16string_view text);
    // The prompt, one blank and the typed text, cut to 255 characters.
    std::u16string ComposeLine() const;
    // Shows or hides the frame when `visible` differs from the flag; shown again, it repaints.
    void SetVisible(bool visible);
    // While shown: moves the frame without repainting, then repaints it whole. Hidden: nothing moves.
    void Move(int x, int y, int width, int height);
    // Repaints the frame while shown.
    void Invalidate();

    bool Visible() const { return visible_; }
    HWND Frame() const { return frame_; }
    HWND PromptLine() const { return promptLine_; }
    HWND History() const { return history_; }
    int32_t LineHeight() const { return lineHeight_; }
    int32_t Width() const { return width_; }
    const std::u16string& Prompt() const { return prompt_; }
    const std::u16string& TypedText() const { return typed_; }
    // The prompt line as the window shows it: the prompt, one blank and the typed text.
    std::u16string PromptLineText() const;

    // The procedures of the frame class and of the prompt line class.
    static intptr_t FrameProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t LineProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    VzCmdWnd(const VzCmdWnd&) = delete;
    VzCmdWnd& operator=(const VzCmdWnd&) = delete;

private:
    VzCmdWnd();
    ~VzCmdWnd();
    // The frame's size message: history above, prompt line below; nothing for an empty client area.
    void Layout(int width, int height);
    void PaintPromptLine(VzDC& dc);

    VzLiveMark live_;
    bool visible_ = true;
    HWND frame_ = nullptr;
    HWND promptLine_ = nullptr;
    HWND history_ = nullptr;
    int32_t lineHeight_ = 0;
    int32_t width_ = 0;
    std::u16string prompt_;
    std::u16string typed_;
    VzFontSpec font_;
};
