#pragma once

// Ordinate dimensions in the drawing of the leader tests, whose current dimension style writes in a test
// font of known metrics: every glyph but the space has ink 0.6 and advance 1 (in heights), so with the
// style's text height 2.5 the text "ab" is 4 wide.

#include <cmath>
#include <ostream>
#include <string>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/annotation/dim_ord.h"
#include "leader_test_support.h"

namespace undo_test {

// Everything of an ordinate dimension that its setters, transforms and grips can change.
struct DimOrdState {
    double dpx, dpy, lex, ley;
    uint32_t dimFlags;
    std::u16string text;
    VzDbDimStyle* style;

    static DimOrdState Of(const VzDbDimOrd& d) {
        return DimOrdState{d.DefPoint().x, d.DefPoint().y, d.LeaderEnd().x, d.LeaderEnd().y,
                           d.dimFlags,     d.TextOverride(), d.DimStyle()};
    }
    bool operator==(const DimOrdState& o) const {
        return dpx == o.dpx && dpy == o.dpy && lex == o.lex && ley == o.ley && dimFlags == o.dimFlags &&
               text == o.text && style == o.style;
    }
};

inline std::ostream& operator<<(std::ostream& os, const DimOrdState& s) {
    return os << "DP (" << s.dpx << ", " << s.dpy << ") LE (" << s.lex << ", " << s.ley << ") flags " << s.dimFlags
              << " text size " << s.text.size();
}

class DimOrdTest : public LeaderTest {
protected:
    // An ordinate dimension of the model space with a text override, updated; the events of making it are
    // forgotten.
    VzDbDimOrd* DimOrd(const CGePoint& dp, const CGePoint& le, bool xDatum, std::u16string_view text = u"ab") {
        VzDbDimOrd* d = model->AddDimOrd(dp, le, xDatum);
        EXPECT_NE(d, nullptr);
        if (!d)
            return nullptr;
        {
            VzQuietSetterScope quiet(model);
            d->SetTextOverride(text);
        }
        d->Update();
        log.events.clear();
        return d;
    }

    // Every point the dimension draws is a number.
    static bool AllFinite(const VzDrawBuffer& b) {
        for (uint64_t i = 0; i < b.pointCount; ++i)
            if (!std::isfinite(b.points[i].x) || !std::isfinite(b.points[i].y))
                return false;
        return true;
    }
};

}  // namespace undo_test
