#pragma once

// A drawing whose current dimension style writes in a test font of known metrics, for the leader tests:
// every glyph but the space has ink 0.6 and advance 1 (in heights), so a text's block is known exactly.
// With the style's text height 2.5, "ab" lays out as a block 4 wide and 2.5 high.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../../fonts/font_test_support.h"
#include "database/dim_style.h"
#include "database/prop_exchange.h"
#include "database/text_style.h"
#include "entities/annotation/leader.h"
#include "fonts/font_registry.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {

// Everything of a leader that its setters, transforms and grips can change.
struct LeaderState {
    double ax, ay, tx, ty, landing;
    int32_t align;
    uint32_t dimFlags;
    std::u16string text;
    VzDbDimStyle* style;

    static LeaderState Of(const VzDbLeader& l) {
        return LeaderState{l.ArrowPoint().x, l.ArrowPoint().y, l.TextPoint().x, l.TextPoint().y, l.LandingDistance(),
                           l.Align(),        l.dimFlags,       l.Text(),        l.DimStyle()};
    }
    bool operator==(const LeaderState& o) const {
        return ax == o.ax && ay == o.ay && tx == o.tx && ty == o.ty && landing == o.landing && align == o.align &&
               dimFlags == o.dimFlags && text == o.text && style == o.style;
    }
};

inline std::ostream& operator<<(std::ostream& os, const LeaderState& s) {
    return os << "arrow (" << s.ax << ", " << s.ay << ") text (" << s.tx << ", " << s.ty << ") landing " << s.landing
              << " align " << s.align << " flags " << s.dimFlags << " text size " << s.text.size();
}

class LeaderTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    LeaderTest() {
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        EngineFonts().Reset();
        std::vector<fonttest::TestGlyph> glyphs;
        for (uint16_t c = 32; c < 127; ++c) {
            fonttest::TestGlyph g{c, 60, 100, "", {{{0, 0}, {60, 100}}}};
            if (c == u' ')
                g.right = 0, g.contours.clear();
            glyphs.push_back(g);
        }
        const std::string font = fonttest::BuildVectorFont("02", "ldrgrid", 100, 0, false, glyphs);
        EXPECT_NE(AddFontFromMemory(EngineFonts(), u"ldrgrid", font.data(), font.size()), nullptr);
        textStyle = drawing.TextStyles().Add(u"Grid", u"ldrgrid", false);
        EXPECT_NE(textStyle, nullptr);
        textStyle->LoadFont();
        dimStyle = static_cast<VzDbDimStyle*>(drawing.DimStyles().GetCurrent());
        EXPECT_NE(dimStyle, nullptr);
        dimStyle->SetTextStyle(textStyle);
        dimStyle->settings.textGap = 0.5;
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~LeaderTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
        EngineFonts().Reset();
    }

    // A leader of the model space, updated; the events of making it are forgotten.
    VzDbLeader* Leader(std::u16string_view text, const CGePoint& textPoint, double landing, const CGePoint& arrow) {
        VzDbLeader* l = model->AddLeader(text, textPoint, landing, arrow);
        EXPECT_NE(l, nullptr);
        if (l)
            l->Update();
        log.events.clear();
        return l;
    }

    static VzDrawBuffer Buffer(uint64_t points = 20000, uint64_t runs = 1000) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }

    VzDbTextStyle* textStyle = nullptr;
    VzDbDimStyle* dimStyle = nullptr;
    EventLog log;
};

}  // namespace undo_test
