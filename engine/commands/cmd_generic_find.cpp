// Finding entities of the drawing shown: one entity by its object id, or the references of a block.

#include <algorithm>
#include <string>
#include <vector>

#include "commands/cmd_draw_common.h"
#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "platform/menu.h"
#include "platform/win_defs.h"

namespace {

// The ids start at 1, and any other answer of the popup falls to the default branch of
// RunFindCommand, which finds nothing.
enum FindItem : int32_t { kFindById = 1, kFindBlockRefs = 2 };
// The Input boxes keep this many characters.
constexpr int kFindTextSize = 16;
// Where the Input box opens: right of and below the cursor.
constexpr int32_t kBoxOffset = 8;

// Erased entities still turn up in the walk over a block, so a first entity that is not null does
// not prove there is anything to find. The walk stops at the first live one.
bool HasLiveEntity(const VzDbBlock& block) {
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased())
            return true;
    return false;
}

// The Input box near the cursor; false when cancelled.
bool AskText(VzCmdView& window, const char16_t* captionKey, const char16_t* promptKey, std::u16string& text) {
    const VzPixelPoint at = window.CursorPixel();
    VzWindow::InUse hold(&window);
    // The corner is clamped to 0 on each axis: a cursor at x = -20 would give -12 and opens the
    // box at 0, while x = 100 gives 108.
    const bool confirmed = RunInputDialog(window.Window(), VzPoint{std::max(0, at.x + kBoxOffset), std::max(0, at.y + kBoxOffset)},
                                          EngineLangTable().Lookup(captionKey), EngineLangTable().Lookup(promptKey),
                                          text, kFindTextSize);
    if (window.IsValid())
        window.RestoreFocus();
    // A confirmed text counts as cancelled when the view went away while the box was open, so the
    // callers' && stops before the find touches the view.
    return confirmed && window.IsValid();
}

void NotFound(VzCmdView& window) { GenericMessage(window, u"Not Found", MB_OK | MB_ICONERROR); }

}  // namespace

// Works from both ends inwards, then reads digits. " +42 " gives 42, while "+ 42", "-1" and "4 2"
// fail at the first character that is not a digit. `id` is written only on success, so a caller's
// value survives a failure.
bool ParseObjectIdText(std::u16string_view text, uint64_t& id) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;
    if (i < n && text[i] == u'+')
        ++i;
    // Empty text, blanks alone and a lone '+' all end here; without this test they would pass as
    // id 0.
    if (i == n)
        return false;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        const uint64_t digit = uint64_t(c - u'0');
        // Tested before the multiplication, since an unsigned overflow would wrap unnoticed into
        // another id. With value 1844674407370955161 the digit 5 still fits and gives the 64-bit
        // maximum; for the digit 6 the limit drops to 1844674407370955160 and the text is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    id = value;
    return true;
}

bool FindEntityByIdText(VzCmdView& window, std::u16string_view text) {
    VzDbBlock* shown = window.DisplayedBlock();
    VzDrawing* drawing = shown ? shown->GetDrawing() : nullptr;
    uint64_t id = 0;
    VzDbEntity* found = nullptr;
    VzDbBlock* owner = nullptr;
    if (drawing && ParseObjectIdText(text, id)) {
        VzDbBlockTable& blocks = drawing->Blocks();
        // The displayed block first: an id found there needs no change of block.
        if ((found = shown->FindEntityById(id)) != nullptr)
            owner = shown;
        // The step to the next block runs before `found` is tested again, so `b` has already moved
        // past the hit when the loop ends; `owner` is what remembers the block.
        for (VzDbBlock* b = blocks.FirstBlock(); b && !found; b = blocks.NextBlock(b))
            if ((found = b->FindEntityById(id)) != nullptr)
                owner = b;
    }
    if (!found) {
        NotFound(window);
        return false;
    }
    // Checked before the change of block, so the view stays where it is when the id belongs to an
    // erased entity.
    if (found->IsErased()) {
        GenericMessage(window, u"Entity is deleted", MB_OK | MB_ICONERROR);
        return false;
    }
    // Success of SetBlock is not enough on its own: the displayed block is compared too, because
    // the zoom below works on what the view shows.
    if (owner != shown && (!window.SetBlock(owner, true) || window.DisplayedBlock() != owner)) {
        NotFound(window);
        return false;
    }
    owner->Unselect();
    owner->SelectEntity(found, true);
    window.ZoomSelection();
    window.Redraw();
    return true;
}

// The name is looked up among all blocks of the drawing, but only the entities directly in the
// displayed block are walked. A reference nested inside another block is therefore neither
// selected nor counted.
bool FindBlockRefsByName(VzCmdView& window, std::u16string_view name) {
    VzDbBlock* shown = window.DisplayedBlock();
    VzDrawing* drawing = shown ? shown->GetDrawing() : nullptr;
    VzDbBlock* target = drawing && !name.empty() ? drawing->Blocks().FindBlock(name) : nullptr;
    int32_t count = 0;
    if (target) {
        for (VzDbEntity* e = shown->FirstEntity(); e; e = shown->NextEntity(e)) {
            if (e->type != kEntTypeBlockRef || e->IsErased() || e->ReferencedBlock() != target)
                continue;
            shown->SelectEntity(e, true);
            ++count;
        }
    }
    // No drawing, an empty or unknown name, and a known block without a live reference here all
    // share this answer.
    if (count == 0) {
        NotFound(window);
        return false;
    }
    window.ZoomSelection();
    window.Redraw();
    GenericMessage(window, FormatLangText(u"%s entities have been found", {IntToText(count)}),
                   MB_OK | MB_ICONINFORMATION);
    return true;
}

bool RunFindCommand(VzCmdView& window) {
    VzDbBlock* shown = window.DisplayedBlock();
    if (!shown || !HasLiveEntity(*shown)) {
        GenericMessage(window, EngineLangTable().Lookup(u"DG_QS_NOENTS"), MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::vector<VzMenuItem> items = {DrawMenuItem(kFindById, u"FIND_BY_ID"),
                                           DrawMenuItem(kFindBlockRefs, u"FIND_BLOCKREFS")};
    const int32_t chosen = window.TrackCommandPopup(items, true);
    // The view can be closed while the popup is open, so nothing of it is used before this test.
    if (!window.IsValid())
        return false;
    std::u16string text;
    switch (chosen) {
    case kFindById:
        return AskText(window, u"FIND_BY_ID", u"PROMPT_ID", text) && FindEntityByIdText(window, text);
    case kFindBlockRefs:
        return AskText(window, u"FIND_BLOCKREFS", u"FIND_BLOCK_NAME", text) && FindBlockRefsByName(window, text);
    default:
        return false;
    }
}
