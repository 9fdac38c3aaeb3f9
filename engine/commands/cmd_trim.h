#pragma once

// TRIM and EXTEND: the edges are picked one by one (the right button or Enter goes on), then every object
// picked is trimmed at the edges or extended up to them (the right button or Enter ends). The twins differ
// in their texts and in which edit a click makes: Shift held makes the other one.

#include <cstdint>
#include <string_view>

#include "commands/cmd_edit_pick.h"

class CCmd_TRIM : public CEditPickCmd {
public:
    CCmd_TRIM(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    // Enter (or Space) on an empty line ends the step as the right button does.
    bool TakeTypedText(std::u16string_view text, bool enter) override;
    bool TakeEndKey() override;

    // Whether an entity of this type may be an edge: line, polyline, circle, arc, construction line,
    // ellipse or rectangle.
    static bool IsEdgeType(int16_t type);

protected:
    // EXTEND: extending is the default edit, trimming the Shift one.
    bool ExtendByDefault = false;

private:
    // The end of a step: with edges chosen the objects are picked next; otherwise the command ends.
    void EndStep();
    // The edit of one click on an object: trim or extend as chosen; true when the drawing changed.
    bool EditObject(VzDbEntity* entity, const VzDPoint& point, bool shift);
};

class CCmd_EXTEND : public CCmd_TRIM {
public:
    CCmd_EXTEND(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
};
