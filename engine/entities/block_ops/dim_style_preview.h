#pragma once

// The sample drawing of the dimension style dialog: its preview block shows the style being edited on a
// little drawing of plain geometry (in the sample colour) with dimensions, ordinate dimensions or a leader
// that all use that style. The dialog rebuilds it when it opens and whenever a setting or the chosen
// sample changes.

#include <array>
#include <cstdint>
#include <string_view>

class VzDbBlock;
class VzDbDimStyle;

// The samples, in the order of the dialog's preview list.
enum VzDimPreviewKind : int32_t {
    kVzDimPreviewMix = 0,
    kVzDimPreviewLinear = 1,
    kVzDimPreviewAngular = 2,
    kVzDimPreviewRadius = 3,
    kVzDimPreviewOrdinate = 4,
    kVzDimPreviewLeader = 5,
};
inline constexpr int32_t kVzDimPreviewKindCount = 6;

// The preview list's entries by sample kind, shown as they stand (they are not language keys).
inline constexpr std::array<std::u16string_view, kVzDimPreviewKindCount> kVzDimPreviewListTexts = {
    u"Preview: Mix",     u"Preview: Linear",  u"Preview: Angular",
    u"Preview: Radius",  u"Preview: Ordinate", u"Preview: Leader",
};

// The colour of the sample's plain geometry (red 204, green 153, blue 0).
inline constexpr uint32_t kVzDimPreviewColor = 0x99CC;

// Empties the block (selection marks, selection and grips, every entity, extents) and fills it with the
// sample of `kind` drawn with `style`; a kind outside 1..5 builds the mix. The block is brought up to date
// at the end so that the preview view can draw it. False, with the block left as it was, for a null block
// or a style that is not a dimension style of the block's drawing.
bool BuildStylePreview(VzDbBlock* block, VzDbDimStyle* style, int32_t kind);

// The samples one by one, added to what the block holds. The mix, linear, angular and radius samples are
// scaled by the style's text height times its overall scale over 2.5 (their sizes as written hold for the
// default height 2.5 at scale 1); the ordinate and leader samples keep fixed coordinates. Each refuses
// (false, nothing added) what BuildStylePreview refuses.
bool BuildPreviewMix(VzDbBlock* block, VzDbDimStyle* style);
bool BuildPreviewLinear(VzDbBlock* block, VzDbDimStyle* style);
bool BuildPreviewAngular(VzDbBlock* block, VzDbDimStyle* style);
bool BuildPreviewRadius(VzDbBlock* block, VzDbDimStyle* style);
bool BuildPreviewOrdinate(VzDbBlock* block, VzDbDimStyle* style);
bool BuildPreviewLeader(VzDbBlock* block, VzDbDimStyle* style);
