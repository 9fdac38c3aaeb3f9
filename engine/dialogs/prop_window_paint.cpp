// The property window's painting: row geometry, the strip with the tool buttons, the rows (headings with
// their collapse glyph, name cells, value cells by editor kind), the texts of list values and the colour
// swatches. Everything is drawn into a memory bitmap and copied to the window in one step.

#include <algorithm>
#include <initializer_list>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "database/selection_settings.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "dialogs/prop_window.h"
#include "foundation/lang_table.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Returns a string of its own rather than the looked-up text itself, so callers can cut it with
// substr or return it freely.
std::u16string PaintLang(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

bool IdIn(int32_t id, std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The name of the record with the run-time serial v in the table of `kind`.
std::u16string RecordName(const VzDrawing* drawing, int16_t kind, int64_t v, bool display) {
    const VzDbSymbolTable* table = drawing ? drawing->TableOfKind(kind) : nullptr;
    // The v > 0 test comes before the cast because a negative v would turn into a huge unsigned
    // serial. With no drawing, no table or no such record the result is an empty text, which
    // callers may replace (the dimension style rows show NONE).
    const VzDbTableRecord* r = table && v > 0 ? table->FindBySerial(uint64_t(v)) : nullptr;
    if (!r)
        return {};
    return display ? r->GetDisplayName() : r->GetName();
}

// An enumeration value by a key table; nothing outside it.
std::u16string EnumText(std::initializer_list<std::pair<int64_t, std::u16string_view>> keys, int64_t v) {
    // Pairs are searched rather than indexed because the values may have gaps (a polyline row
    // knows 0, 5, 6, 7, 99, 101 and 102). The text is cut to 30 UTF-16 units.
    for (const auto& k : keys)
        if (k.first == v)
            return PaintLang(k.second).substr(0, 30);
    return {};
}

std::u16string PaintNumberText(int64_t v) {
    std::u16string s;
    const bool negative = v < 0;
    // The sign is removed in unsigned arithmetic, since negating the smallest int64_t as a signed
    // number would overflow. For -12, 0 - uint64_t(-12) gives 12, and the minus sign is put in
    // front at the end.
    uint64_t u = negative ? 0 - uint64_t(v) : uint64_t(v);
    // Digits come out lowest first, so each is inserted at the front. The test sits at the end of
    // the loop so that 0 still yields one digit.
    do {
        s.insert(s.begin(), char16_t(u'0' + u % 10));
        u /= 10;
    } while (u);
    return negative ? u"-" + s : s;
}

constexpr uint8_t kCollapseGlyph[9] = {0x18, 0x3C, 0x66, 0xC3, 0x81, 0x18, 0x3C, 0x66, 0xC3};

// Draws only the set bits, pixel by pixel, so the band already painted underneath shows through
// the rest. `reversed` reads the table from the last row to the first, which mirrors the glyph top
// to bottom, so one table serves both open and collapsed headings.
void DrawGlyph(VzDC& dc, int x, int y, bool reversed, COLORREF color) {
    for (int r = 0; r < 9; ++r) {
        const uint8_t bits = kCollapseGlyph[reversed ? 8 - r : r];
        // The highest bit is the leftmost pixel: c = 0 tests 0x80 and c = 7 tests 0x01.
        for (int c = 0; c < 8; ++c)
            if (bits & (0x80 >> c))
                dc.SetPixel(x + c, y + r, color);
    }
}

// The drop-down arrow: a small downward triangle, 10 x 10 with its point in the middle.
void DrawArrow(VzDC& dc, int x, int y) {
    // Row r loses one pixel at both ends, so the rows are 7, 5, 3 and 1 pixels wide. The triangle
    // covers columns x + 1 to x + 7 and rows y + 3 to y + 6.
    for (int r = 0; r < 4; ++r)
        for (int c = r; c < 7 - r; ++c)
            dc.SetPixel(x + 1 + c, y + 3 + r, RGB(0, 0, 0));
}

// The tool button pictures, 16 x 16, drawn with lines: a figure 1 or a plus, a window with a pointer, a
// funnel.
void DrawButtonPicture(VzDC& dc, int which, bool add, int x, int y) {
    VzSavedPenBrush keep(dc);
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
    if (which == 0) {
        if (add) {
            // Two bars, each 2 by 10 pixels or the reverse, cross at (x + 8, y + 8), the middle of
            // the 16 x 16 picture.
            dc.FillSolidRect(VzRect{x + 7, y + 3, x + 9, y + 13}, RGB(0, 0, 0));
            dc.FillSolidRect(VzRect{x + 3, y + 7, x + 13, y + 9}, RGB(0, 0, 0));
        } else {
            dc.FillSolidRect(VzRect{x + 8, y + 3, x + 10, y + 13}, RGB(0, 0, 0));
            dc.MoveTo(x + 8, y + 3);
            dc.LineTo(x + 5, y + 6);
            dc.FillSolidRect(VzRect{x + 6, y + 12, x + 12, y + 13}, RGB(0, 0, 0));
        }
    } else if (which == 1) {
        // The null brush leaves the inside of the dotted frame unfilled, so the button's
        // background stays visible. The pointer is drawn afterwards because its white fill has to
        // cover the corner of the frame it overlaps.
        dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
        dc.SelectPen(VzPen{PS_DOT, 1, RGB(0, 0, 128)});
        dc.Rectangle(x + 1, y + 1, x + 12, y + 10);
        dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
        const VzPoint arrow[] = {{x + 8, y + 6}, {x + 8, y + 15}, {x + 10, y + 13}, {x + 12, y + 15}, {x + 13, y + 14},
                                 {x + 11, y + 12}, {x + 14, y + 12}};
        dc.SelectBrush(VzBrush{BS_SOLID, 0, RGB(255, 255, 255)});
        dc.Polygon(arrow, 7);
    } else {
        const VzPoint funnel[] = {{x + 1, y + 2}, {x + 14, y + 2}, {x + 9, y + 8}, {x + 9, y + 14}, {x + 6, y + 12},
                                  {x + 6, y + 8}};
        dc.SelectBrush(VzBrush{BS_SOLID, 0, RGB(0, 128, 192)});
        dc.Polygon(funnel, 6);
    }
}

}  // namespace

int PropTextHeight() {
    // Text metrics need a device context with the font selected; a 1 x 1 bitmap provides one, so
    // the height can be measured before any window exists.
    VzBitmap probe(1, 1);
    VzDC dc(probe);
    dc.SelectFont(DefaultGuiFont());
    return dc.GetTextMetrics().height;
}

void DrawColorSwatch(VzDC& dc, const VzRect& rect, COLORREF rgb) {
    VzSavedPenBrush keep(dc);
    // The cell height sets the size of the swatch: the box spans h - 3 in both directions and the
    // text starts at h + 5. In a cell 16 high, the box runs from 2 to 15 and the text begins at
    // 21. Font and text colour are not set here, so the caller must have selected them.
    const int h = rect.bottom - rect.top;
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
    dc.SelectBrush(VzBrush{BS_SOLID, 0, rgb & 0xFFFFFF});
    dc.Rectangle(rect.left + 2, rect.top + 2, rect.left + h - 1, rect.bottom - 1);
    std::u16string text = RgbColorText(rgb);
    dc.TextOut(rect.left + h + 5, rect.top + 1, text);
}

std::u16string RgbColorText(COLORREF rgb) {
    auto num = [](int v) {
        std::u16string s;
        do {
            s.insert(s.begin(), char16_t(u'0' + v % 10));
            v /= 10;
        } while (v);
        return s;
    };
    // Red is the lowest byte of a COLORREF and blue the third, so 0x00FF8000 gives "0, 128, 255".
    // The top byte is ignored.
    return num(int(rgb & 0xFF)) + u", " + num(int((rgb >> 8) & 0xFF)) + u", " + num(int((rgb >> 16) & 0xFF));
}

// ---- geometry -----------------------------------------------------------------------------------------

void VzPropWnd::Layout() {
    // The rows draw their text 2 pixels below the row's top, so the 4 extra pixels leave 2 above
    // and 2 below it.
    rowHeight_ = PropTextHeight() + 4;
    int total = 0;
    bool collapsed = false;
    // Tops are measured from the start of the content, without the scroll offset. PaintRows walks
    // the rows by the same rules, so a change of heights or gaps must be made in both. With
    // 17-pixel rows, a heading, two rows and a second heading get the tops 0, 17, 34 and 59; with
    // the first group collapsed they get 0, 17, 17 and 25.
    for (size_t i = 0; i < rows_.size(); ++i) {
        VzPropRow& row = rows_[i];
        row.top = total;
        if (row.id == 0) {
            // The flag found at a heading holds for the rows after it until the next heading. The
            // group is used as an index, so it must lie between 0 and kGroupFlags - 1.
            collapsed = collapsed_[size_t(row.group)] != 0;
            total += rowHeight_;
            continue;
        }
        if (!collapsed)
            total += rowHeight_;
        // The gap before the next heading is added even when the group is collapsed. A heading
        // directly followed by another heading gets none, because the branch above has already
        // moved on.
        if (i + 1 < rows_.size() && rows_[i + 1].id == 0)
            total += 8;
    }
    totalHeight_ = total;
    // The grid's bar stays in place; the rows take the grid's client width beside it.
    VzRect client;
    if (grid_ && GetClientRect(grid_, &client))
        gridWidth_ = client.Width();
    else
        gridWidth_ = std::max(width_ - kScrollWidth - 5, 1);
    // When the content fits, the offset goes back to 0; otherwise rows scrolled out earlier would
    // stay above the top edge with no way to reach them.
    scrollShown_ = totalHeight_ > gridHeight_;
    if (!scrollShown_)
        scroll_ = 0;
    UpdateScrollBar();
}

void VzPropWnd::UpdateScrollBar() {
    if (!grid_)
        return;
    VzScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.min = 1;
    // At least 1, so that the range does not end before its minimum when there are no rows. The
    // page is likewise held at 0 or more, because a negative height would become a huge unsigned
    // number.
    info.max = std::max(totalHeight_, 1);
    info.page = unsigned(std::max(gridHeight_, 0));
    info.pos = scrollShown_ ? scroll_ : totalHeight_ / 2;
    SetScrollInfo(grid_, SB_VERT, info, true);
}

// ---- painting -----------------------------------------------------------------------------------------

void VzPropWnd::Paint(HWND window) {
    // Serves both windows: the grid gets the rows, the outer window the button strip. Without a
    // drawing only the background is painted, and valueX_ keeps its last value.
    VzRect invalid;
    VzDC* target = BeginPaint(window, &invalid);
    if (!target)
        return;
    VzRect client;
    GetClientRect(window, &client);
    // An empty client area still gets a 1 x 1 bitmap, so there is always something to draw into
    // and copy.
    VzBitmap memory(std::max(client.Width(), 1), std::max(client.Height(), 1));
    {
        // The inner block ends this context before the bitmap is used as the source of the copy.
        VzDC dc(memory);
        dc.FillSolidRect(client, kWindowBack);
        if (window == grid_) {
            // The painting decides where the value column begins and hands its left edge back, so
            // valueX_ matches what was last drawn.
            if (ViewDrawing())
                valueX_ = PaintRows(dc);
        } else if (ViewDrawing()) {
            DrawButtons(dc);
        }
    }
    target->BitBlt(0, 0, memory.Width(), memory.Height(), memory, 0, 0, SRCCOPY);
    EndPaint(window);
}

void VzPropWnd::DrawButtons(VzDC& dc) {
    VzSavedPenBrush keep(dc);
    const int s = buttonSize_;
    for (int b = 0; b < 3; ++b) {
        const int x = buttonsLeft_ + b * (s + 4);
        const int y = 5;
        const bool down = pressed_[size_t(b)];
        // Swapping the light and dark edges makes a pressed button look sunken; the picture also
        // moves one pixel right and down.
        const COLORREF light = down ? RGB(0, 0, 0) : RGB(255, 255, 255);
        const COLORREF dark = down ? RGB(255, 255, 255) : RGB(128, 128, 128);
        dc.SelectPen(VzPen{PS_SOLID, 1, light});
        // One continuous line runs up the left side, along the top, down the right side and back
        // along the bottom. The pen changes halfway and the second part continues from the current
        // position, so the order of these calls matters.
        dc.MoveTo(x, y + s + 1);
        dc.LineTo(x, y);
        dc.LineTo(x + s + 1, y);
        dc.SelectPen(VzPen{PS_SOLID, 1, dark});
        dc.LineTo(x + s + 1, y + s + 1);
        dc.LineTo(x, y + s + 1);
        const int p = down ? 1 : 0;
        // Centres the 16-pixel picture in the frame of s + 2 pixels, but never closer than 1 pixel
        // to the edge. A size of 20 gives 3; the initial size of 10 would give -2 and is raised to
        // 1.
        const int inset = std::max((s + 2 - 16) / 2, 1);
        DrawButtonPicture(dc, b, EngineSelSettings().pickAdd, x + inset + p, y + inset + p);
    }
}

int VzPropWnd::PaintRows(VzDC& dc) {
    VzSavedPenBrush keep(dc);
    const int W = gridWidth_;
    // The split column, rounded down: a width of 180 with a ratio of 0.5 puts it at 90. Names are
    // drawn left of it and values right of it.
    const int S = int(W * ratio_);
    const int h = rowHeight_;
    dc.SetBkMode(TRANSPARENT);
    VzFontSpec headingFont = DefaultGuiFont();
    headingFont.weight = FW_BOLD;
    // Starting above the top edge by the scroll offset shifts all rows at once. Rows outside the
    // window are not skipped; their drawing simply falls outside the bitmap.
    int y = -scroll_;
    bool collapsed = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const VzPropRow& row = rows_[i];
        const bool nextIsHeading = i + 1 < rows_.size() && rows_[i + 1].id == 0;
        if (row.id == 0) {
            collapsed = collapsed_[size_t(row.group)] != 0;
            const VzPoint band[] = {{0, y + 4}, {4, y}, {W - 5, y}, {W - 1, y + 4}, {W - 1, y + h}, {0, y + h}};
            dc.SelectPen(VzPen{PS_SOLID, 1, kHeading});
            dc.SelectBrush(VzBrush{BS_SOLID, 0, kHeading});
            dc.Polygon(band, 6);
            DrawGlyph(dc, W - 16, y + (h - 9) / 2, collapsed, kHeadingText);
            dc.SelectFont(headingFont);
            dc.SetTextColor(kHeadingText);
            // IntersectClipRect can only narrow the current clip, so it is cleared first. The
            // caption then ends at W - 20 and cannot run under the glyph at W - 16.
            dc.SelectClipRect(nullptr);
            dc.IntersectClipRect(0, y, W - 20, y + h);
            dc.TextOut(9, y + 2, row.caption);
            dc.SelectClipRect(nullptr);
            y += h;
            continue;
        }
        // Must advance y just as Layout does for a collapsed row: no height, only the gap before a
        // following heading. Otherwise the drawn rows and their stored tops would drift apart.
        if (collapsed) {
            if (nextIsHeading)
                y += 8;
            continue;
        }
        const bool current = int(i) == current_;
        dc.SelectPen(VzPen{PS_SOLID, 1, current ? kCurrent : kRowFrame});
        // Other rows draw no top line, as the bottom line of the row above serves for it. The
        // current row draws its own over that line, so its frame has one colour all round.
        if (current) {
            dc.MoveTo(0, y);
            dc.LineTo(W, y);
        }
        dc.MoveTo(0, y + 1);
        dc.LineTo(0, y + h);
        dc.LineTo(W - 1, y + h);
        dc.LineTo(W - 1, y);
        dc.MoveTo(S, y + 1);
        dc.LineTo(S, y + h);
        dc.FillSolidRect(VzRect{1, y + 1, S, y + h}, current ? kCurrent : kNameBack);
        dc.SelectFont(DefaultGuiFont());
        dc.SetTextColor(current ? kHeadingText : kText);
        dc.IntersectClipRect(1, y + 1, S - 4, y + h);
        dc.TextOut(2, y + 2, row.caption);
        dc.SelectClipRect(nullptr);
        const VzRect cell{S + 1, y + 1, W - 1, y + h};
        dc.FillSolidRect(cell, row.readOnly ? kReadOnlyBack : kValueBack);
        dc.SetTextColor(kText);
        dc.IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
        // The order of these tests matters: a blank value wins over a varying one, and both win
        // over the kind. A varying row shows its text whatever its kind, so intValue is not used
        // for a label, list entry or swatch.
        if (row.blankValue) {
            dc.TextOut(S + 2, y + 2, u" ");
        } else if (row.varies) {
            dc.TextOut(S + 2, y + 2, row.value);
        } else {
            switch (row.kind) {
            case VZ_EDIT_VALUE:
            case VZ_EDIT_TEXT: dc.TextOut(S + 2, y + 2, row.value); break;
            case VZ_EDIT_HATCH: dc.TextOut(S + 2, y + 2, row.value.empty() ? u"SOLID" : row.value); break;
            case VZ_EDIT_CONFIRM:
            case VZ_EDIT_TOGGLE:
                // The value indexes the three labels, so anything outside 0 to 2 leaves the cell
                // empty.
                if (row.intValue >= 0 && row.intValue <= 2)
                    dc.TextOut(S + 2, y + 2, row.labels[size_t(row.intValue)]);
                break;
            case VZ_EDIT_LIST: DrawValue(row, row.intValue, dc, cell, false, false); break;
            case VZ_EDIT_RGB: DrawColorSwatch(dc, cell, COLORREF(row.intValue)); break;
            case 10: dc.TextOut(S + 2, y + 2, PaintLang(u"PROP_CLICK_HERE")); break;
            default: break;
            }
        }
        dc.SelectClipRect(nullptr);
        y += h;
        if (nextIsHeading)
            y += 8;
    }
    return S + 1;
}

std::u16string VzPropWnd::ListValueText(const VzPropRow& row, int64_t v) const {
    // The row's id decides what v means: an index into the drawing's colour choices, the serial of
    // a table record, a plain number or an enumeration value. A new list property whose v is not a
    // plain number needs a branch here, or it falls through to the number at the end.
    const VzDrawing* drawing = ViewDrawing();
    const int32_t id = row.id;
    if (IdIn(id, {3061, 3066, 5003, 5012})) {
        // The entries that open the colour dialog are recognised before v is tried as an index, so
        // they have a text even without a drawing.
        if (v == VZ_CHOICE_SELCOLOR || v == VZ_CHOICE_SELDCOLOR || v == VZ_CHOICE_SELFCOLOR)
            return PaintLang(u"PROP_ENT_SELCOLOR");
        if (drawing && v >= 0 && v < std::min(drawing->colorChoiceCount, VzDrawing::kMaxColorChoices))
            return ColorDisplayText(drawing->colorChoices[size_t(v)]);
        return {};
    }
    if (IdIn(id, {3081, 5020}))
        return RecordName(drawing, kVzRecLayer, v, true);
    if (IdIn(id, {3082, 5021}))
        return RecordName(drawing, kVzRecLinetype, v, true);
    if (IdIn(id, {3084, 5401, 5431, 5451, 5481, 5502, 5767}))
        return RecordName(drawing, kVzRecTextStyle, v, true);
    if (IdIn(id, {3085, 5142, 5143, 6001, 6202})) {
        std::u16string name = RecordName(drawing, kVzRecDimStyle, v, true);
        // A missing style shows this fixed word, which does not go through the language table.
        return name.empty() ? u"NONE" : name;
    }
    if (IdIn(id, {3086, 5101}))
        return RecordName(drawing, kVzRecPointStyle, v, true);
    if (IdIn(id, {3097, 5018}))
        return RecordName(drawing, kVzRecFilling, v, true);
    if (id == 5351)
        return RecordName(drawing, kVzRecMlineStyle, v, true);
    // Blocks are shown by their plain name; the other tables here use the display name.
    if (id == 5531)
        return RecordName(drawing, kVzRecBlock, v, false);
    if (IdIn(id, {3171, 3173, 5210, 5251, 5283, 5312, 5383, 5423, 5468, 5496, 5772, 5832})) {
        if (v == -1)
            return PaintLang(u"PROP_ADAPTIVE");
        if (v == 0)
            return PaintLang(u"PROP_DEFAULT");
        return PaintNumberText(v);
    }
    if (id == 4804) {
        static constexpr std::u16string_view kUnits[] = {
            u"IU_UNDEF", u"IU_INCH",   u"IU_FEET",  u"IU_MILE",   u"IU_MILLI",  u"IU_CENTI",  u"IU_METER",
            u"IU_KILOM", u"IU_MICROINCH", u"IU_MILS", u"IU_YARDS", u"IU_ANGST", u"IU_NANOM",  u"IU_MICRON",
            u"IU_DECIM", u"IU_DEKAM",  u"IU_HECTOM", u"IU_GIGAM", u"IU_ASTRO",  u"IU_LIGHT",  u"IU_PARS"};
        // The value is the position in kUnits, so the order of the 21 entries must not change and
        // the bound of 20 must follow the table's length. For example, 6 gives the text of
        // IU_METER.
        return v >= 0 && v <= 20 ? PaintLang(kUnits[size_t(v)]).substr(0, 30) : std::u16string();
    }
    if (id == 5105)
        return EnumText({{0, u"DG_SPT_PIXEL"}, {1, u"DG_SPT_NONE"}, {2, u"DG_SPT_PLUS"}, {3, u"DG_SPT_X"},
                         {4, u"DG_SPT_TICK"}},
                        v);
    if (id == 5301 || id == 5356)
        return EnumText({{0, u"PROP_PLINE_F_BULGE"}, {5, u"PROP_PLINE_F_QUAD"}, {6, u"PROP_PLINE_F_CUBIC"},
                         {7, u"PROP_PLINE_F_BEZIER"}, {99, u"PROP_PLINE_F_SPLINE"}, {101, u"PROP_PLINE_F_ROUND"},
                         {102, u"PROP_PLINE_F_LINQUAD"}},
                        v);
    if (id == 5380)
        return EnumText({{0, u"PROP_RECT_S_LB"}, {1, u"PROP_RECT_S_LT"}, {2, u"PROP_RECT_S_RT"}, {3, u"PROP_RECT_S_RB"}},
                        v);
    if (IdIn(id, {5405, 5435, 5454, 5506}))
        return EnumText({{0, u"PROP_TEXT_LEFBOT"}, {1, u"PROP_TEXT_CENBOT"}, {2, u"PROP_TEXT_RIGBOT"},
                         {3, u"PROP_TEXT_LEFCEN"}, {4, u"PROP_TEXT_CENTER"}, {5, u"PROP_TEXT_RIGCEN"},
                         {6, u"PROP_TEXT_LEFTOP"}, {7, u"PROP_TEXT_CENTOP"}, {8, u"PROP_TEXT_RIGTOP"},
                         {11, u"PROP_TEXT_ALIGNED"}, {12, u"PROP_TEXT_FIT"}},
                        v);
    if (id == 5580)
        return EnumText({{0, u"PROP_IMGA_CENTER"}, {1, u"PROP_IMGA_LEFBOT"}, {2, u"PROP_IMGA_RIGBOT"},
                         {3, u"PROP_IMGA_LEFTOP"}, {4, u"PROP_IMGA_RIGTOP"}},
                        v);
    if (id == 5773)
        return EnumText({{0, u"PROP_QR_LOW"}, {1, u"PROP_QR_MEDIUM"}, {2, u"PROP_QR_QUARTILE"}, {3, u"PROP_QR_HIGH"}},
                        v);
    // A list without names of its own (the line weight display mode) shows its value rather than an
    // empty cell.
    return PaintNumberText(v);
}

void VzPropWnd::DrawValue(const VzPropRow& row, int64_t value, VzDC& dc, VzRect rect, bool selected, bool inList) {
    const bool arrow = !selected && !inList;
    const COLORREF back = selected ? kCurrent : (row.readOnly ? kReadOnlyBack : kValueBack);
    // Narrowing happens before the fill, so the 11 pixels kept for the arrow retain the background
    // the caller has painted. Selected and in-list entries have no arrow and use the full width.
    if (arrow)
        rect.right -= 11;
    dc.FillSolidRect(rect, back);
    dc.SelectFont(DefaultGuiFont());
    dc.SetTextColor(selected ? RGB(255, 255, 255) : kText);
    if (IdIn(row.id, {3061, 3066, 5003, 5012})) {
        // The colour to show for "by layer" starts as white, in case there is no drawing or layer
        // to take it from.
        COLORREF byLayer = RGB(255, 255, 255);
        if (const VzDrawing* drawing = ViewDrawing()) {
            const VzDbLayer* layer = drawing->Layers().CurrentLayer();
            if (row.id == 5003 || row.id == 5012) {
                const int32_t type = shownType_;
                // For entity rows the layer comes from the first entity of the first group that
                // fits the shown type, and kAllTypes accepts any group. If the selection spans
                // several layers, that one entity decides; if no group fits, the current layer
                // stays in use.
                for (const VzPropGroup& g : groups_)
                    if ((type == kAllTypes || g.type == type) && g.first) {
                        layer = g.first->GetLayer();
                        break;
                    }
            }
            if (layer) {
                // Ids 3066 and 5012 take the layer's fill colour, the other two its line colour.
                const uint32_t c = (row.id == 3066 || row.id == 5012) ? layer->fillColor : layer->color;
                byLayer = ColorToRgb(c, drawing);
            }
        }
        DrawColorEntry(dc, rect, value, byLayer);
    } else {
        dc.TextOut(rect.left + 2, rect.top + 2, ListValueText(row, value));
    }
    if (arrow)
        DrawArrow(dc, rect.right, rect.top + (rect.Height() - 9) / 2);
}

void VzPropWnd::DrawColorEntry(VzDC& dc, VzRect rect, int64_t index, COLORREF byLayer) const {
    VzSavedPenBrush keep(dc);
    const int y0 = rect.top + (rect.Height() - 9) / 2;
    const VzDrawing* drawing = ViewDrawing();
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
    std::u16string text;
    if (index == VZ_CHOICE_SELCOLOR || index == VZ_CHOICE_SELDCOLOR || index == VZ_CHOICE_SELFCOLOR) {
        // Four coloured squares mark the entry that opens the colour dialog.
        const COLORREF quarters[4] = {RGB(255, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
        // q % 2 picks the column and q / 2 the row, giving a 2 x 2 block of 5-pixel squares. It
        // fills the same 10 x 10 area as an ordinary swatch.
        for (int q = 0; q < 4; ++q)
            dc.FillSolidRect(VzRect{rect.left + 2 + (q % 2) * 5, y0 + (q / 2) * 5, rect.left + 7 + (q % 2) * 5,
                                    y0 + 5 + (q / 2) * 5},
                             quarters[q]);
        text = PaintLang(u"PROP_ENT_SELCOLOR");
    } else {
        // An index outside the colour choices keeps this black swatch and an empty text.
        COLORREF swatch = RGB(0, 0, 0);
        if (drawing && index >= 0 && index < std::min(drawing->colorChoiceCount, VzDrawing::kMaxColorChoices)) {
            const uint32_t c = drawing->colorChoices[size_t(index)];
            text = ColorDisplayText(c);
            // "By layer" has no colour of its own, so the one worked out by the caller is used.
            // The background colour is shown as black, and other values are converted through the
            // drawing.
            swatch = c == kVzColorByLayerValue ? byLayer : (c == kVzColorBackgroundValue ? RGB(0, 0, 0) : ColorToRgb(c, drawing));
        }
        dc.SelectBrush(VzBrush{BS_SOLID, 0, swatch & 0xFFFFFF});
        dc.Rectangle(rect.left + 2, y0, rect.left + 12, y0 + 10);
    }
    // Both kinds of entry start their text at the same column, 6 pixels after the 10-pixel swatch,
    // so the names line up in a list.
    dc.TextOut(rect.left + 18, rect.top + 1, text);
}
