// The attribute definition command: texts of a block being edited become attribute definitions with the
// text's string as tag and its place and look, one undo step each; refusals (not in a block definition, not
// a text, too long, a tag already there, a cancelled value) leave everything as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/cmd_pick_entity.h"
#include "database/text_style.h"
#include "draw_commands_fixture.h"
#include "entities/text/attdef.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace attdef_command_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kAttdef = 251;

class AttdefCommandTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        bool found = false;
        def_ = drawing_->Blocks().FindOrAdd(u"Porte", &found);
        ASSERT_NE(def_, nullptr);
        ASSERT_NE(def_->AddLine({0, 0}, {190, 90}), nullptr);
        ASSERT_TRUE(view_->OpenBlockEdit(def_));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        style_ = CurrentTextStyle(*def_);
        ASSERT_NE(style_, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        DrawCommandTest::TearDown();
    }

    // A text of the block, laid out and in its extents, so that picks find it.
    VzDbText* AddText(std::u16string_view string, CGePoint at, double height, double rotation = 0.0) {
        VzDbText* t = def_->AddText(string, at, height, rotation);
        EXPECT_NE(t, nullptr);
        if (t) {
            t->Update();
            def_->UpdateExtents(t);
        }
        return t;
    }
    // A point of the view whose pick finds the entity (the glyphs' strokes decide where a text is hit).
    VzDPoint PickPointOn(VzDbEntity* e) {
        const CGeLine box = e->extents;
        for (double y = (box.y1 + box.y2) / 2; y <= box.y2; y += 0.5)
            for (double x = box.x1; x <= box.x2; x += 0.5)
                if (PickEntityAt(*view_, VzDPoint{x, y}) == e)
                    return VzDPoint{x, y};
        ADD_FAILURE() << "no point picks the entity";
        return VzDPoint{-1000, -1000};
    }
    void ClickOn(VzDbEntity* e) {
        const VzDPoint p = PickPointOn(e);
        Click(p.x, p.y);
    }
    std::vector<VzDbAttdef*> Attdefs() const {
        std::vector<VzDbAttdef*> out;
        for (VzDbEntity* e = def_->FirstEntity(); e; e = def_->NextEntity(e))
            if (!e->IsErased() && e->type == kEntTypeAttdef)
                out.push_back(static_cast<VzDbAttdef*>(e));
        return out;
    }
    size_t LiveCount() const { return def_->LiveEntityCount(); }
    // The drawing as the engine saves it (what undo must give back exactly).
    std::vector<uint8_t> Bytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (!bytes.empty())
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        return bytes;
    }
    // The answers of one conversion: the Input box gets `value`, then the box "converted" is answered.
    void AnswerConversion(const char16_t* value, InputBoxSeen* input = nullptr, MessageSeen* done = nullptr) {
        AnswerInputBox(value, input);
        if (value) {
            if (done)
                WatchMessage(*done);
            else
                AnswerMessage(IDOK);
        }
    }

    VzDbBlock* def_ = nullptr;
    VzDbTextStyle* style_ = nullptr;
};

// Each text gives a definition with its string as tag (upper case, blanks as underscores), an empty prompt,
// the typed value, and its insertion point, alignment, rotation, height, width factor and oblique, the
// style's values standing in for the text's zeros.
TEST_F(AttdefCommandTest, TextsBecomeDefinitionsWithTheirPlaceAndLook) {
    style_->height = 3.5;
    style_->widthFactor = 0.8;
    style_->oblique = 0.2;
    struct Case {
        const char* name;
        std::u16string string;
        CGePoint at;
        double height, rotation, widthFactor, oblique;
        int32_t align;
        const char16_t* value;
        // Expected.
        std::u16string tag;
        double effHeight, effWidth, effOblique;
    };
    const Case cases[] = {
        {"two lower-case words", u"porte entree", {20, 20}, 8, 0, 1, 0.1, 0, u"P1", u"PORTE_ENTREE", 8, 1, 0.1},
        {"turned and narrow", u"Largeur", {120, 30}, 6, kPi / 6, 0.5, -0.3, 0, u"90 cm", u"LARGEUR", 6, 0.5, -0.3},
        {"centred", u"Sens", {60, 60}, 7, 0, 1.5, 0, 1, u"", u"SENS", 7, 1.5, 0.2},
        {"height, width and oblique of the style", u"h", {150, 70}, 0, 0, 0, 0, 0, u"x", u"H", 3.5, 0.8, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbText* t = AddText(c.string, c.at, c.height, c.rotation);
        ASSERT_NE(t, nullptr);
        t->SetWidthFactor(c.widthFactor);
        t->SetOblique(c.oblique);
        t->SetAlign(c.align);
        t->Update();
        def_->UpdateExtents(t);
        const CGePoint position = t->position;
        const size_t live = LiveCount();
        InputBoxSeen input;
        MessageSeen done;
        EXPECT_TRUE(RunCommand(kAttdef, [&] {
            AnswerConversion(c.value, &input, &done);
            ClickOn(t);
            RightClick(100, 95);
        }));
        EXPECT_EQ(input.opened, 1);
        EXPECT_EQ(input.caption, u"Attribute Definition");
        EXPECT_EQ(input.prompt, u"Enter default value");
        EXPECT_EQ(input.proposed, u"");
        EXPECT_EQ(done.text, u"The text has been converted into attribute definition");
        EXPECT_EQ(done.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONINFORMATION));
        EXPECT_EQ(LiveCount(), live) << "one definition in place of the text";
        EXPECT_TRUE(t->IsErased());
        const std::vector<VzDbAttdef*> defs = Attdefs();
        ASSERT_FALSE(defs.empty());
        const VzDbAttdef* a = defs.back();
        EXPECT_EQ(a->Tag(), c.tag);
        EXPECT_EQ(a->Prompt(), u"");
        EXPECT_EQ(a->Value(), std::u16string(c.value));
        EXPECT_NEAR(a->position.x, position.x, 1e-12);
        EXPECT_NEAR(a->position.y, position.y, 1e-12);
        EXPECT_EQ(a->align, c.align);
        EXPECT_NEAR(a->rotation, c.rotation, 1e-12);
        EXPECT_NEAR(a->GetEffHeight(), c.effHeight, 1e-12);
        EXPECT_NEAR(a->GetEffWidthFactor(), c.effWidth, 1e-12);
        EXPECT_NEAR(a->GetEffOblique(), c.effOblique, 1e-12);
        EXPECT_EQ(a->Style(), style_);
        EXPECT_NE(def_->flags & kVzBlockHasAttdefs, 0u);
    }
    EXPECT_EQ(Attdefs().size(), std::size(cases));
}

// An aligned text runs from its insertion point to its alignment point; the definition keeps both, so that
// it stands where the text stood.
TEST_F(AttdefCommandTest, AnAlignedTextKeepsItsBaseline) {
    VzDbText* t = AddText(u"Cote", {30, 40}, 6);
    ASSERT_NE(t, nullptr);
    t->SetAlign(VzDbText::kAlignAligned);
    t->SetAlignPoint(CGePoint{110, 60});
    t->Update();
    def_->UpdateExtents(t);
    EXPECT_TRUE(RunCommand(kAttdef, [&] {
        AnswerConversion(u"1");
        ClickOn(t);
        RightClick(100, 95);
    }));
    const std::vector<VzDbAttdef*> defs = Attdefs();
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0]->align, VzDbAttdef::kAlignAligned);
    EXPECT_NEAR(defs[0]->position.x, 30, 1e-12);
    EXPECT_NEAR(defs[0]->position.y, 40, 1e-12);
    EXPECT_NEAR(defs[0]->alignPoint.x, 110, 1e-12);
    EXPECT_NEAR(defs[0]->alignPoint.y, 60, 1e-12);
    EXPECT_NEAR(defs[0]->rotation, std::atan2(20.0, 80.0), 1e-9);
}

// One conversion is one undo step: undo gives back the drawing exactly (the text, no definition, the block
// without its attribute-definition mark); redo the conversion again.
TEST_F(AttdefCommandTest, EachConversionIsOneUndoStep) {
    VzDbText* first = AddText(u"numero", {20, 20}, 8);
    VzDbText* second = AddText(u"etage", {120, 60}, 8);
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    std::vector<uint8_t> afterFirst;
    EXPECT_TRUE(RunCommand(kAttdef, [&] {
        AnswerConversion(u"12");
        ClickOn(first);
        afterFirst = Bytes();
        AnswerConversion(u"3");
        ClickOn(second);
        RightClick(100, 95);
    }));
    const std::vector<uint8_t> after = Bytes();
    EXPECT_EQ(Attdefs().size(), 2u);
    EXPECT_EQ(UndoSteps(), 2u);
    ASSERT_TRUE(drawing_->undo.Undo(def_));
    EXPECT_TRUE(Bytes() == afterFirst);
    ASSERT_TRUE(drawing_->undo.Undo(def_));
    EXPECT_TRUE(Bytes() == before) << "undo gives back the drawing as it was";
    EXPECT_FALSE(first->IsErased());
    EXPECT_TRUE(Attdefs().empty());
    EXPECT_EQ(def_->flags & kVzBlockHasAttdefs, 0u);
    EXPECT_FALSE(drawing_->undo.Undo(def_));
    ASSERT_TRUE(drawing_->undo.Redo(def_));
    ASSERT_TRUE(drawing_->undo.Redo(def_));
    EXPECT_TRUE(Bytes() == after) << "redo gives the conversions again";
    EXPECT_EQ(Attdefs().size(), 2u);
}

// A string of 60 characters is taken; one of 61 is refused with an error box and the text stays.
TEST_F(AttdefCommandTest, SixtyCharactersAtMost) {
    const std::u16string sixty(60, u'a');
    VzDbText* ok = AddText(sixty, {5, 20}, 2);
    VzDbText* tooLong = AddText(sixty + u"b", {5, 60}, 2);
    MessageSeen refused;
    EXPECT_TRUE(RunCommand(kAttdef, [&] {
        AnswerConversion(u"v");
        ClickOn(ok);
        WatchMessage(refused);
        ClickOn(tooLong);
        RightClick(100, 95);
    }));
    const std::vector<VzDbAttdef*> defs = Attdefs();
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0]->Tag(), std::u16string(60, u'A'));
    EXPECT_EQ(refused.count, 1);
    EXPECT_EQ(refused.text, u"Too long string (max 60 symbols)");
    EXPECT_EQ(refused.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_FALSE(tooLong->IsErased());
}

// A tag the block holds already is refused, whatever the case and blanks of the text that would give it: the
// block never gets two definitions of one tag.
TEST_F(AttdefCommandTest, ATagTheBlockHoldsIsRefused) {
    ASSERT_NE(def_->AddAttdef(0, u"PORTE_A", u"", u"", CGePoint{0, 0}, 0, 2, 1, 0, 0), nullptr);
    const char16_t* strings[] = {u"PORTE_A", u"porte a", u"Porte_a"};
    for (const char16_t* s : strings) {
        SCOPED_TRACE(draw_commands_fixture::Narrow(s));
        VzDbText* t = AddText(s, {60, 40}, 8);
        drawing_->undo.Clear();
        MessageSeen refused;
        EXPECT_TRUE(RunCommand(kAttdef, [&] {
            WatchMessage(refused);
            ClickOn(t);
            RightClick(100, 95);
        }));
        EXPECT_EQ(refused.count, 1);
        EXPECT_EQ(refused.text, u"Attribute definition with the tag\n" + std::u16string(s) + u"\nalready exist");
        EXPECT_EQ(refused.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
        EXPECT_FALSE(t->IsErased());
        EXPECT_EQ(Attdefs().size(), 1u);
        EXPECT_EQ(UndoSteps(), 0u);
        t->SetErased(true);
    }
}

// Nothing happens on a cancelled value, a multi-line text or an empty spot; any other entity gets the error
// box "not a text". No undo step is left.
TEST_F(AttdefCommandTest, RefusalsLeaveTheBlockAsItWas) {
    VzDbText* t = AddText(u"Garde", {20, 20}, 8);
    VzDbMText* m = def_->AddMText(u"Deux lignes", CGePoint{120, 70}, 60, 0, 0, 8, 1);
    ASSERT_NE(m, nullptr);
    m->Update();
    def_->UpdateExtents(m);
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    MessageSeen notText;
    EXPECT_TRUE(RunCommand(kAttdef, [&] {
        AnswerInputBox(nullptr);
        ClickOn(t);
        ClickOn(m);
        Click(100, 10);  // nothing there
        WatchMessage(notText);
        Click(95, 45);  // on the block's line
        RightClick(100, 95);
    }));
    EXPECT_EQ(notText.count, 1);
    EXPECT_EQ(notText.text, u"This is not text entity");
    EXPECT_EQ(notText.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(UndoSteps(), 0u);
}

// The model space and a layout get the error box and the command does not start; the block's silent flag
// is left as it was found.
TEST_F(AttdefCommandTest, OnlyInsideABlockDefinition) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Feuille");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(view_->CloseBlockEdit());
    for (VzDbBlock* shown : {ms_, layout}) {
        ASSERT_TRUE(view_->SetBlock(shown, true));
        MessageSeen refused;
        WatchMessage(refused);
        vzWndExeCommand(h_, kAttdef, 0);
        EXPECT_EQ(refused.count, 1);
        EXPECT_EQ(refused.text, u"Can not add attribute definition on Model or Paper space");
        EXPECT_EQ(refused.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
        EXPECT_EQ(view_->RunningCommand(), nullptr);
        EXPECT_FALSE(shown->NoNotify);
    }
}

// While it runs the block is silent and the cross-hair hidden; both come back at the end. The readout asks
// for a text.
TEST_F(AttdefCommandTest, SilentWhileRunningAndTheCursorBackAfter) {
    const bool crossHair = view_->CrossHairShown();
    bool silent = false, hidden = false;
    std::u16string readout, prompt;
    EXPECT_FALSE(RunCommand(kAttdef, [&] {
        MoveTo(50, 50);
        silent = def_->NoNotify;
        hidden = !view_->CrossHairShown();
        readout = view_->CursorText();
        prompt = view_->CommandPrompt();
        AnswerMessage(IDNO);  // Esc also asks whether to leave the block editor: no
        Escape();
    }));
    EXPECT_TRUE(silent);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(readout, u"Select text entity");
    EXPECT_EQ(prompt, u" Attribute Definition ");
    EXPECT_FALSE(def_->NoNotify);
    EXPECT_EQ(view_->CrossHairShown(), crossHair);
    EXPECT_EQ(view_->DisplayedBlock(), def_);
}

// What a French user sees: the pick readout and prompt, the Input box and the box after the conversion
// (saved when VZ_SCREENSHOT_DIR is set).
TEST_F(AttdefCommandTest, InFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    // A larger view, at half a unit per pixel, so that the readout shows whole.
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 125));
    ProcessPendingEvents();
    VzDbText* t = AddText(u"numero", {20, 40}, 8);
    std::u16string readout, caption, prompt, done;
    EXPECT_TRUE(RunCommand(kAttdef, [&] {
        MoveTo(45, 70);
        readout = view_->CursorText();
        SaveScreenshot(Wnd(), "attdef_pick_fr");
        VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
            caption = GetWindowText(m.window);
            prompt = GetDlgItemText(m.window, 101);
            TestType(m.window, 102, u"12 bis");
            SaveScreenshot(m.window, "attdef_value_box_fr");
            TestClick(m.window, IDOK);
            return 0;
        });
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            done = m.text;
            SaveScreenshot(m.window, "attdef_converted_box_fr");
            return IDOK;
        });
        ClickOn(t);
        RightClick(100, 95);
    }));
    EXPECT_EQ(readout, u"Sélectionnez une entité texte");
    EXPECT_EQ(caption, u"Définition d'attribut");
    EXPECT_EQ(prompt, u"Entrez la valeur par défaut");
    EXPECT_EQ(done, u"Le texte a été converti en définition d'attribut");
    ASSERT_EQ(Attdefs().size(), 1u);
    EXPECT_EQ(Attdefs()[0]->Value(), u"12 bis");
}

}  // namespace attdef_command_test
