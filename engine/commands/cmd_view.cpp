// The command view: making it with its command list, the list's lookups, and what the commands need of the
// view (readout, popups, message boxes, drawing of entities under construction).

#include "commands/cmd_view.h"

#include "commands/cmd_base.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "foundation/lang_table.h"
#include "foundation/text_case.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/window.h"

VzCmdView* VzCmdView::Create(HWND parent, int32_t styleFlags, int x, int y, int width, int height) {
    auto* view = new VzCmdView();
    if (!view->Open(parent, styleFlags, x, y, width, height)) {
        delete view;
        return nullptr;
    }
    view->BuildCommandList();
    return view;
}

VzCmdView* VzCmdView::Of(VzWindow* view) { return dynamic_cast<VzCmdView*>(view); }

VzCmdView::~VzCmdView() {
    // A running command ends first, while the list and the view it reads are whole.
    CancelCommand(false);
    for (Run& run : runs_)
        run.command = nullptr;
    distance_ = area_ = nullptr;
    // From the tail back to the head.
    while (CQyObject* last = commands_.GetLast())
        commands_.Remove(last);
}

CBaseCmd* VzCmdView::AddCommand(CBaseCmd* command) {
    if (!command)
        return nullptr;
    if (FindCommandById(command->Id)) {
        delete command;
        return nullptr;
    }
    commands_.Append(command);
    return command;
}

CCmd_CMD1* VzCmdView::AddGenericCommand(int32_t id, const char16_t* word, const char16_t* key) {
    if (FindCommandById(id))
        return nullptr;
    auto* command = new CCmd_CMD1(*this, id, word, key);
    commands_.Append(command);
    return command;
}

CBaseCmd* VzCmdView::FindCommandById(int32_t id) const {
    for (CQyObject* node = commands_.GetFirst(); node; node = node->GetNextItem()) {
        auto* command = static_cast<CBaseCmd*>(node);
        if (command->Id == id)
            return command;
    }
    return nullptr;
}

CBaseCmd* VzCmdView::FindCommandByWord(std::u16string_view word) const {
    if (word.empty())
        return nullptr;
    for (CQyObject* node = commands_.GetFirst(); node; node = node->GetNextItem()) {
        auto* command = static_cast<CBaseCmd*>(node);
        if (!command->Word.empty() && EqualsNoCase(command->Word, word))
            return command;
    }
    return nullptr;
}

CBaseCmd* VzCmdView::CurrentCommand() const { return static_cast<CBaseCmd*>(RunningCommand()); }

void VzCmdView::SetCursorText(std::u16string_view text) {
    promptText_.clear();
    if (text.empty())
        return;
    const std::u16string_view shown = EngineLangTable().Lookup(text);
    promptText_.assign(shown.substr(0, kCursorTextChars));
}

void VzCmdView::ResetLastClickPoint() {
    lastClickPoint_ = VzDPoint{-12345.678, -12345.678};
    lastClickPixel_ = VzPixelPoint{-12345678, -12345678};
}

void VzCmdView::DrawTempEntity(VzDC& dc, VzDbEntity& entity) {
    ResetPenCache();
    const uint32_t hidden = entity.flags & kEntHidden;
    entity.flags &= ~kEntHidden;
    const VzPixelRect client = GetClientRect();
    const int saved = dc.SaveDC();
    dc.IntersectDrawingClipRect(client.left, client.top, client.right, client.bottom);
    DrawEntity(dc, entity, false, nullptr);
    dc.RestoreDC(saved);
    entity.flags |= hidden;
    ResetPenCache();
}

void VzCmdView::DrawSelectionPreview(VzDC& dc, const VzPreviewXform& transform) {
    ResetPenCache();
    DrawSelectedEntities(dc, transform);
}

double VzCmdView::PickTolerance() const { return EngineSelSettings().pickBoxSize * UnitsPerPixel(); }

int32_t VzCmdView::TrackCommandPopup(const std::vector<VzMenuItem>& items, bool swallow) {
    if (!window_ || !IsWindow(window_))
        return 0;
    if (swallow)
        SetSwallowClick(true);
    VzPoint at{cursorPixel_.x, cursorPixel_.y};
    ClientToScreen(window_, &at);
    const int chosen = TrackPopupMenu(items, at.x, at.y, window_);
    // An item was chosen: no press dismissed the popup, so the next press of the view is the user's next
    // point, whatever the command makes of the item (a mode already in force, Resume).
    if (chosen != 0)
        SetSwallowClick(false);
    if (IsValid())
        Redraw();
    return chosen;
}

int VzCmdView::MessageOver(std::u16string_view text, std::u16string_view caption, uint32_t type) {
    const HWND owner = window_ && IsWindow(window_) ? window_ : nullptr;
    return VzMessageBox(owner, text, caption, type);
}

void VzCmdView::SetCrossHairFlag(bool on) {
    crossHair_ = on;
    if (IsValid())
        Redraw();
}

void VzCmdView::DrawCommandOverlay(VzDC& dc) {
    if (RunningCommand()) {
        VzWindow::DrawCommandOverlay(dc);
        return;
    }
    // The distance and area marks a run left behind stay on the view while no command runs.
    if (distance_)
        distance_->OnPaint(dc, OverlayColor());
    if (area_)
        area_->OnPaint(dc, OverlayColor());
}
