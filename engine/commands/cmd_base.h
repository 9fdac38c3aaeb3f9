#pragma once

// The command object: every interactive operation of a view (drawing, editing, measuring, dialogs, toggles)
// is an object of a class derived from CBaseCmd, kept in its view's command list (cmd_view.h) and run by id
// or by its typed word. A command object lives as long as its view and is reused for every run.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/live_registry.h"
#include "foundation/qy_object.h"
#include "view/view_window.h"

class VzCmdView;
class VzDbEntity;
class VzDbBlock;
class VzDrawing;

// The family tag of command objects: the exports recognise a command handle by it.
inline constexpr uint16_t kQyTagCommand = 0xC7B3;

class CBaseCmd : public CQyObject, public VzViewCommand {
public:
    // `word` and `key` are copied; null gives an empty text.
    CBaseCmd(VzCmdView& window, int32_t id, const char16_t* word, const char16_t* key);
    ~CBaseCmd() override = default;

    // ---- the command's operations, called by the view and the execution only ----
    // Starts a run with the parameter given to the execution (a mode from a menu or the host; 0 when
    // none). True: the command runs in its nested loop until it sets Finished; false: it is already over.
    virtual bool Start(int32_t param) = 0;
    // Called once when a run ends: after the loop, or while Cancelled is set when it is cancelled
    // (CancelByUser tells Esc from an interruption by another command or the view).
    virtual void Finish() {}
    // Text submitted on the command line or in the "Value" box while the command runs.
    virtual void OnText(std::u16string_view /*text*/) {}
    // The cursor moved: the rubber band and the readout into a fresh copy of the rendered view, whose pen and
    // brush are solid in `color` (the view's overlay colour) with a transparent background.
    virtual void OnMouseMove(VzDC& /*dc*/, const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                             bool /*ctrl*/, COLORREF /*color*/) {}
    // The view rendered its back buffer: the command's lasting marks in `color`.
    virtual void OnPaint(VzDC& /*dc*/, COLORREF /*color*/) {}
    // OnLButtonDown, OnLButtonUp, OnRButtonDown, OnRButtonUp and AdjustPoint are those of VzViewCommand.

    // ---- shared operations ----
    // Ends the run: sets Finished (the nested loop ends) and clears the view's swallow-click flag.
    void Done();
    // Cancels the run: Finish with Cancelled set and CancelByUser as given.
    void Cancel(bool byUser);
    // When the drawing's current layer is off, asks whether to go on ("CMD_ACTLAYEROFF"); false for No.
    bool CheckActiveLayer();
    // A typed point: as a click at its pixel (OnLButtonDown without Shift and Ctrl).
    void ClickAt(const VzDPoint& point);
    // Draws an entity under construction (its temporary flag off for the time) clipped to the view.
    void DrawTempEntity(VzDC& dc, VzDbEntity& entity);
    // Draws the selected entities moved by a transform (the preview of move, copy, rotate, scale, mirror).
    void DrawSelectionTransformed(VzDC& dc, const VzPreviewXform& transform);
    // The prompt of the step: the language text of `key` (a format for `argument` when given).
    void SetPromptText(const char16_t* key, const char16_t* argument = nullptr);
    // A message box over the view: the language text of `textKey`, the command's name as caption; the
    // pressed button. The view is redrawn and gets the focus back.
    int Message(const char16_t* textKey, uint32_t type);
    // The view's cross-hair off and back to the state saved by the first HideCursor.
    void HideCursor();
    void ShowCursor();
    // The view's reference point (origin of "@" input and of bare distances); the old one becomes the
    // previous reference point. SetRefPoint(nullptr) clears both.
    void SetRefPoint(const VzDPoint* point);
    bool GetRefPoint(VzDPoint& out) const;
    // Forgets the view's last click point, so that the next click is taken wherever it is.
    void ResetLastPoint();
    // The language text of Key.
    std::u16string KeyText() const;
    // The readout beside the cursor (a language key or a text), cut to 255 characters.
    void SetCursorText(std::u16string_view text);

    // ---- the entity under construction ----
    // Takes an entity just made in the displayed block (AddEntity or a typed creator, which announce
    // nothing) as the temporary entity: it carries the temporary flag (0x80) until committed, and is under
    // construction meanwhile (no save or copy of the drawing takes it).
    VzDbEntity* BeginTempEntity(VzDbEntity* entity);
    // Commits the entity: temporary flag off, extents recomputed and added to the block's, the addition
    // announced (host event and one undo step), the view redrawn and brought up to date. `entity` is null
    // afterwards. False for null.
    bool CommitTempEntity(VzDbEntity*& entity);
    // Removes an entity never committed (the block's last entity; its id is given back). `entity` is null
    // afterwards.
    void DropTempEntity(VzDbEntity*& entity);

    // Whether `entity` is a live entity listed in the displayed block (false for one freed meanwhile, by the
    // host or with its drawing: its memory is never read then).
    bool EntityInBlock(const VzDbEntity* entity) const;
    // `entity` while it is a live entity of the displayed block; otherwise it is forgotten (set to null),
    // so that an entity deleted behind the command's back is never followed.
    template <class T>
    T* Held(T*& entity) const {
        if (entity && !EntityInBlock(entity))
            entity = nullptr;
        return entity;
    }

    // The drawing and the displayed block of the view (null when it shows none).
    VzDrawing* Drawing() const;
    VzDbBlock* Block() const;
    VzCmdView& View() const { return *Window; }
    // Whether the command may enter the recent list.
    bool RecentCandidate() const { return !Key.empty() && Recent && !SkipRecent; }

    // ---- VzViewCommand: how the view reaches the operations above ----
    void EndRun(bool cancel) final;
    bool TakeTypedText(std::u16string_view text, bool enter) override;
    void DrawCursor(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                    COLORREF color) final;
    void DrawOverlay(VzDC& dc, COLORREF color) final { OnPaint(dc, color); }
    bool ObjectSnapOn() const final { return ObjectSnap; }
    int32_t CommandId() const final { return Id; }

    int32_t Id;
    std::u16string Word;  // empty when the command has none
    std::u16string Key;   // message key; empty when none
    VzCmdView* Window;
    bool SavedCursor = false;
    bool CursorHidden = false;
    int32_t Step = 0;
    bool SkipRecent = false;
    bool Recent = true;
    bool ObjectSnap = true;
    bool Cancelled = false;
    bool CancelByUser = false;
    bool Finished = false;
    bool Result = false;

    // ---- handles given to the host ----
    // A command is a live object for its whole life, so that a handle the host kept after the view (and
    // with it the command) was destroyed is refused. FromHandle: the live command behind a handle, or null.
    static CBaseCmd* FromHandle(const void* handle);

private:
    VzLiveMark live_{this, VzLiveKind::Command};
};

// The id-only command: every command without a class of its own. Its Start runs the generic command switch
// and returns false, so it never enters the nested loop.
class CCmd_CMD1 : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
};
