#include "dialogs/cmd_window.h"

#include <algorithm>

#include "dialogs/dialog_text.h"
#include "foundation/utf_convert.h"
#include "dialogs/popup_window.h"
#include "platform/window.h"

namespace {

constexpr char16_t kFrameClass[] = u"WClassCmdFrame";
constexpr char16_t kLineClass[] = u"WClassCmdLine";
// Lines the history is scrolled by to show its end.
constexpr int kScrollToEnd = 32000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

bool EnsureClasses() {
    if (!EnsurePopupClass(kFrameClass, &VzCmdWnd::FrameProc))
        return false;
    if (IsWindowClassRegistered(kLineClass))
        return true;
    VzWindowClass line;
    line.name = kLineClass;
    line.proc = &VzCmdWnd::LineProc;
    line.style = CS_DBLCLKS;
    line.cursor = IDC_ARROW;
    line.background = VZ_NO_BACKGROUND;  // the line paints every pixel itself
    return RegisterWindowClass(line);
}

}  // namespace

VzCmdWnd::VzCmdWnd() : live_(this, VzLiveKind::Other), font_(DefaultGuiFont()) {}

VzCmdWnd::~VzCmdWnd() { tag = 0; }

VzCmdWnd* VzCmdWnd::Create(int x, int y, int width, int height, HWND parent) {
    if (!EnsureClasses())
        return nullptr;
    auto* cmd = new VzCmdWnd();
    // The frame links itself to the object at WM_CREATE, before its first size message.
    HWND frame = CreateVzWindow(kFrameClass, u"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, 0, cmd);
    if (!frame) {
        // Nothing would ever free an object without a frame: none is handed out.
        delete cmd;
        return nullptr;
    }
    // The prompt line is one text line high with a little room.
    if (VzDC* dc = GetDC(frame)) {
        const VzFontSpec old = dc->SelectFont(cmd->font_);
        cmd->lineHeight_ = dc->GetTextMetrics().height + 3;
        dc->SelectFont(old);
        ReleaseDC(frame, dc);
    }
    if (cmd->lineHeight_ <= 3)
        cmd->lineHeight_ = 16;
    cmd->history_ = CreateVzWindow(u"EDIT", u"",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                       ES_WANTRETURN | ES_READONLY,
                                   0, 0, 10, 10, frame, 0, nullptr);
    if (cmd->history_)
        SendMessage(cmd->history_, WM_SETFONT, 0, reinterpret_cast<intptr_t>(&cmd->font_));
    cmd->promptLine_ = CreateVzWindow(kLineClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, 0, nullptr);
    if (cmd->promptLine_)
        SetWindowUserData(cmd->promptLine_, cmd);
    VzRect client;
    if (GetClientRect(frame, &client))
        cmd->Layout(client.Width(), client.Height());
    return cmd;
}

VzCmdWnd* VzCmdWnd::FromHandle(const void* handle) {
    // Other kinds of objects share the registry kind; the tag tells a command window from them.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other) || !IsTagged(handle))
        return nullptr;
    return static_cast<VzCmdWnd*>(const_cast<void*>(handle));
}

bool VzCmdWnd::IsTagged(const void* object) { return object && *static_cast<const uint32_t*>(object) == kTag; }

void VzCmdWnd::SetPrompt(const char16_t* text) {
    prompt_.clear();
    typed_.clear();
    if (text)
        prompt_.assign(CutText(text, kMaxTextChars));
    else
        prompt_.assign(CutText(DialogText(u"COMMAND"), kMaxTextChars));
    Invalidate();
}

void VzCmdWnd::SetTypedText(std::u16string_view text) {
    typed_.assign(CutText(text, kMaxTextChars));
    Invalidate();
}

void VzCmdWnd::SetHistory(std::u16string_view text) {
    if (!history_)
        return;
    const std::u16string terminated(text);
    SendMessage(history_, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(terminated.c_str()));
    SendMessage(history_, EM_LINESCROLL, 0, kScrollToEnd);
}

std::u16string VzCmdWnd::PromptLineText() const { return prompt_ + u" " + typed_; }

std::u16string VzCmdWnd::ComposeLine() const { return std::u16string(CutText(PromptLineText(), kMaxLineChars)); }

void VzCmdWnd::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (!frame_)
        return;
    ShowWindow(frame_, visible ? SW_SHOW : SW_HIDE);
    // Texts that came while hidden were not painted: shown again, the window paints what it holds now.
    if (visible)
        Invalidate();
}

void VzCmdWnd::Move(int x, int y, int width, int height) {
    if (!visible_ || !frame_)
        return;
    MoveWindow(frame_, x, y, width, height, false);
    Invalidate();
}

void VzCmdWnd::Invalidate() {
    if (!visible_ || !frame_)
        return;
    InvalidateRect(frame_, nullptr, true);
    // Each window shows its own back buffer: the prompt line is asked to repaint as well.
    if (promptLine_)
        InvalidateRect(promptLine_, nullptr, false);
}

void VzCmdWnd::Layout(int width, int height) {
    if (width <= 0 || height <= 0 || !frame_)
        return;
    width_ = width;
    // A frame lower than one prompt line shows the prompt line alone.
    const int historyHeight = std::max(height - lineHeight_, 0);
    if (history_)
        MoveWindow(history_, 0, 0, width, historyHeight, true);
    if (promptLine_)
        MoveWindow(promptLine_, 0, height - lineHeight_, width, lineHeight_, true);
}

void VzCmdWnd::PaintPromptLine(VzDC& dc) {
    const VzFontSpec old = dc.SelectFont(font_);
    dc.FillSolidRect(VzRect{0, 0, width_, lineHeight_}, kWhite);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    VzRect text{1, 0, width_, lineHeight_};
    dc.DrawText(PromptLineText(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectFont(old);
}

intptr_t VzCmdWnd::FrameProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const VzCreateStruct*>(lParam);
        if (auto* cmd = static_cast<VzCmdWnd*>(create ? create->createParams : nullptr)) {
            cmd->frame_ = window;
            SetWindowUserData(window, cmd);
        }
        return 0;
    }
    auto* cmd = static_cast<VzCmdWnd*>(GetWindowUserData(window));
    if (!cmd || cmd->frame_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        cmd->Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        if (cmd->promptLine_)
            InvalidateRect(cmd->promptLine_, nullptr, false);
        if (cmd->history_)
            UpdateWindow(cmd->history_);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        // The object goes with its frame. Its children are destroyed next and must find no object.
        SetWindowUserData(window, nullptr);
        if (cmd->promptLine_ && IsWindow(cmd->promptLine_))
            SetWindowUserData(cmd->promptLine_, nullptr);
        delete cmd;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

intptr_t VzCmdWnd::LineProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* cmd = static_cast<VzCmdWnd*>(GetWindowUserData(window));
    if (message != WM_PAINT || !cmd || cmd->promptLine_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    VzRect invalid;
    if (VzDC* dc = BeginPaint(window, &invalid)) {
        cmd->PaintPromptLine(*dc);
        EndPaint(window);
    }
    return 0;
}
