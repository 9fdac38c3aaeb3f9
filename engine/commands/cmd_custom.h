#pragma once

// A command defined by the host program. Every operation the framework calls is handed to the host as
// the event VZ_EVENT_CCMD with a mode telling which operation it is and the operation's arguments in the
// event's fields; the host's procedure does the work (drawing with the paint calls, adding entities
// through the exports) and answers through the event's return code and the command's own values.

#include <array>
#include <cstdint>
#include <string>

#include "commands/cmd_base.h"

class CCmd_CUSTOM : public CBaseCmd {
public:
    // The modes of VZ_EVENT_CCMD, one per operation.
    enum Mode : int32_t {
        kCreate = 1,
        kDestroy = 2,
        kStart = 3,
        kFinish = 4,
        kLButtonDown = 5,
        kLButtonUp = 6,
        kRButtonDown = 7,
        kRButtonUp = 8,
        kMouseMove = 9,
        kPaint = 10,
        kAdjustPoint = 11,
    };
    static constexpr size_t kTextChars = 1023;
    // Host command ids lie above this one.
    static constexpr int32_t kLastReservedId = 30000;

    // Makes the command (word "CUSTOM", `name` as its key) and tells the host (mode 1); then adds it to the
    // view's list. Null for an id of 30000 or less, and for an id the view already holds (the new command
    // is destroyed then, which tells the host with mode 2).
    static CCmd_CUSTOM* Create(VzCmdView& view, int32_t id, const char16_t* name);
    // The host command behind a handle, or null (a freed object, another kind of command).
    static CCmd_CUSTOM* FromHandle(const void* handle);
    ~CCmd_CUSTOM() override;

    bool Start(int32_t param) override;
    void Finish() override;
    // Text typed while a host command runs is ignored.
    void OnText(std::u16string_view /*text*/) override {}
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnPaint(VzDC& dc, COLORREF color) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnLButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    bool AdjustPoint(const VzDPoint& point, VzDPoint& out, bool click) override;

    // The host's text: at most kTextChars characters are kept.
    void SetText(std::u16string_view text) { text_.assign(text.substr(0, kTextChars)); }
    const std::u16string& Text() const { return text_; }

    int32_t StartParam = 0;
    std::array<int32_t, 10> Ints{};
    std::array<double, 10> Reals{};
    std::array<void*, 10> Handles{};

private:
    CCmd_CUSTOM(VzCmdView& view, int32_t id, const char16_t* name);
    // A button of modes 5 to 8.
    void FireButton(int32_t mode, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl);

    std::u16string text_;
};
