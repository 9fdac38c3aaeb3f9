// ATTDEF: while a block definition is edited, each single-line text clicked becomes an attribute definition
// of the block: the text's string is its tag, the user types its default value, and it takes the text's
// place and look. One conversion is one undo step.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_pick_entity.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/undo_step.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/attrib_record.h"
#include "entities/text/attdef.h"
#include "entities/text/text.h"
#include "entities/text/text_chars.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "platform/win_defs.h"

namespace attdef_cmd {

// The longest text string taken as a tag, in characters.
constexpr size_t kMaxTagChars = 60;
// The default value box keeps this many characters with the terminator.
constexpr int kDefaultValueBoxSize = 251;

// Characters of a text (a surrogate pair counts once).
size_t CharCount(std::u16string_view text) {
    size_t n = 0;
    for (char16_t c : text)
        n += (c >= 0xDC00 && c <= 0xDFFF) ? 0 : 1;
    return n;
}

class CCmd_ATTDEF : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        VzDbBlock* block = Block();
        // Attribute definitions belong to block definitions: never to the model space or a layout.
        if (!block || block->kind != kVzBlockDefinition) {
            // The box gives the focus back to the window that had it.
            View().ShowMessage(EngineLangTable().Lookup(u"ATT_LAYOUT"), MB_OK | MB_ICONERROR);
            return false;
        }
        Step = 1;
        HideCursor();
        SetPromptText(Key.c_str());
        SilentBlock = block;
        SetBlockSilent(block, true);
        return true;
    }

    void Finish() override {
        ShowCursor();
        if (SilentBlock && LiveObjects().IsLive(SilentBlock, VzLiveKind::Block))
            SetBlockSilent(SilentBlock, false);
        SilentBlock = nullptr;
        if (View().IsValid()) {
            View().Redraw();
            View().RestoreFocus();
        }
    }

    void OnText(std::u16string_view text) override { ClickTypedPoint(*this, text, true); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        View().DrawMarker(dc, point, 0);
        SetCursorText(u"ATT_SELTEXT");
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool, bool) override {
        VzDbEntity* hit = PickEntityAt(View(), point);
        if (!hit)
            return;
        if (hit->type == kEntTypeText)
            Convert(static_cast<VzDbText*>(hit), pixel);
        else if (hit->type != kEntTypeMText)
            View().ShowMessage(EngineLangTable().Lookup(u"ATT_NOTTEXT"), MB_OK | MB_ICONERROR);
        if (View().IsValid())
            View().RestoreFocus();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

private:
    // The text becomes a definition of the block shown, in one undo step: the definition is added, the
    // text erased. Refused (the text unchanged) for too long a string, a tag the block holds already, or a
    // cancelled default value.
    void Convert(VzDbText* text, VzPixelPoint pixel) {
        VzDbBlock* block = Block();
        if (!block)
            return;
        const std::u16string string = text->Text();
        // The tag as the definition keeps it: what another definition of the block must not carry already.
        const std::u16string tag = NormalizeAttribTag(PrintableText(string, VzDbAttdef::kMaxChars));
        if (tag.empty())
            return;
        if (CharCount(string) > kMaxTagChars) {
            View().ShowMessage(EngineLangTable().Lookup(u"ATT_LONG"), MB_OK | MB_ICONERROR);
            return;
        }
        if (block->FindAttdefByTag(tag)) {
            const std::u16string message =
                FormatLangText(EngineLangTable().Lookup(u"ATT_EXIST"), {std::u16string_view(string)});
            View().ShowMessage(message, MB_OK | MB_ICONERROR);
            return;
        }
        std::u16string value;
        const std::u16string caption(EngineLangTable().Lookup(Key));
        const std::u16string prompt(EngineLangTable().Lookup(u"ATT_DEFVALUE"));
        if (!RunInputDialog(View().Window(), VzPoint{pixel.x, pixel.y}, caption, prompt, value,
                            kDefaultValueBoxSize))
            return;
        // The box runs a loop of its own: the text, its block or the view may have gone meanwhile.
        if (!View().IsValid() || Block() != block || !EntityInBlock(text))
            return;
        VzDrawing* drawing = Drawing();
        {
            VzUndoStep step(drawing, block);
            VzDbAttdef* attdef = MakeDefinition(*block, *text, value);
            if (!attdef)
                return;
            block->SelectEntity(text, false);
            const VzLiveWatch<VzDbEntity> watch(text, VzLiveKind::Entity);
            // Announced and recorded as every addition and erasure is, though the block is silent while
            // the command runs.
            SetBlockSilent(block, false);
            NotifyEntityAdded(drawing, attdef, false);
            if (VzDbEntity* t = watch.Get(); t && EntityInBlock(t))
                t->SetErased(true);
            if (View().IsValid() && Block() == block) {
                SetBlockSilent(block, true);
                block->UpdateExtents(nullptr);
            }
        }
        if (!View().IsValid())
            return;
        View().Redraw();
        View().ShowMessage(EngineLangTable().Lookup(u"ATT_ADDED"), MB_OK | MB_ICONINFORMATION);
    }

    // A new definition of the block in the drawing's current style with the text's string as its tag, an
    // empty prompt, the value as its default value and the text's placement and look (its effective
    // height, width factor and oblique where the text takes its style's); laid out, not announced.
    static VzDbAttdef* MakeDefinition(VzDbBlock& block, const VzDbText& text, std::u16string_view value) {
        VzQuietSetterScope quiet(&block);
        VzDbAttdef* a = block.NewAttdef(true);
        if (!a)
            return nullptr;
        a->SetTag(text.Text());
        a->SetPrompt(u"");
        a->SetValue(value);
        a->SetPosition(text.position);
        a->SetAlign(text.align);
        // Aligned and fitted texts run from the insertion point to their alignment point.
        if (text.HasAlignPoint())
            a->SetAlignPoint(text.alignPoint);
        a->SetRotation(text.rotation);
        a->SetHeight(text.EffHeight());
        a->SetWidthFactor(text.EffWidthFactor());
        a->SetOblique(text.EffOblique());
        block.flags |= kVzBlockHasAttdefs;
        a->Update();
        return a;
    }

    VzDbBlock* SilentBlock = nullptr;  // the block made silent at the start
};

}  // namespace attdef_cmd

CBaseCmd* NewCCmd_ATTDEF(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new attdef_cmd::CCmd_ATTDEF(v, id, w, k);
}
