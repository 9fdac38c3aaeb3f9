// The dimension base: the style reference with its setters, the style's part of the file record, and the
// extents and hit test built from what the entity draws.
#include "entities/annotation/dim.h"

#include "database/value_text.h"
#include "entities/annotation/dim_text.h"

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/record_io.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/vz_stream.h"

namespace {

// The leader's own id of the style property.
constexpr int32_t kLeaderDimStyleProp = 6202;

}  // namespace

// No style is held yet: dimStyle_ stays null until one of the store or set methods, or
// LoadDimHead, assigns it.
VzDbDim::VzDbDim(VzDbBlock* ownerBlock, int16_t type) : VzDbEntity(ownerBlock, 0, type) { SetDimOwnFlag(); }

// Assigning null gives back the counted reference; without it the style would go on counting this
// entity as a user.
VzDbDim::~VzDbDim() { AssignRecordRef(dimStyle_, static_cast<VzDbDimStyle*>(nullptr)); }

int32_t VzDbDim::DimStylePropId() const { return type == kEntTypeLeader ? kLeaderDimStyleProp : VZ_PROP_DIM_DIMSTYLE; }

void VzDbDim::StoreDimStyle(VzDbDimStyle* style) {
    const VzDrawing* drawing = GetDrawing();
    // Null passes this test and clears the reference. A style of another drawing, or any style
    // while the entity has no drawing, leaves the present one in place.
    if (style && (!drawing || !drawing->DimStyles().IsMember(style)))
        return;
    AssignRecordRef(dimStyle_, style);
}

void VzDbDim::StoreCurrentDimStyle() {
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    VzDbDimStyleTable& styles = drawing->DimStyles();
    auto* style = static_cast<VzDbDimStyle*>(styles.GetCurrent());
    // If the table has no first style either, null is stored and the entity ends up without a
    // style.
    StoreDimStyle(style ? style : static_cast<VzDbDimStyle*>(styles.First()));
}

bool VzDbDim::SetDimStyle(VzDbDimStyle* style) {
    const VzDrawing* drawing = GetDrawing();
    if (!style || style == dimStyle_ || !drawing || !drawing->DimStyles().IsMember(style))
        return false;
    // The old id is read before the reference moves on, since afterwards dimStyle_ points to the
    // new style. 0 stands for no style.
    const int64_t oldId = dimStyle_ ? static_cast<int64_t>(dimStyle_->key) : 0;
    AssignRecordRef(dimStyle_, style);
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int64(DimStylePropId(), oldId, static_cast<int64_t>(style->key)));
    return true;
}

bool VzDbDim::SetDimStyleBySerial(uint64_t serial) {
    VzDrawing* drawing = GetDrawing();
    auto* style = drawing ? static_cast<VzDbDimStyle*>(drawing->DimStyles().FindBySerial(serial)) : nullptr;
    if (!style)
        return false;
    // The answer is dropped on purpose of the contract: true means that the serial was found, even
    // when that style is already in use and nothing changes.
    SetDimStyle(style);
    return true;
}

bool VzDbDim::SetDimStyleByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbDimStyle* style = drawing ? drawing->DimStyles().FindStyle(name) : nullptr;
    if (!style)
        return false;
    // As with the serial, naming the present style gives true without a change.
    SetDimStyle(style);
    return true;
}

void VzDbDim::CountOwnRecordUses() const {
    if (dimStyle_)
        ++dimStyle_->useCount;
}

// ---- measured text and override ----

void VzDbDim::StoreTextOverride(std::u16string_view text) {
    // The marks are converted before the text is cut, so the limit counts what is stored: "%%c"
    // takes up one character, not three.
    textOverride_ = ReplaceDiameterMarks(text);
    CutDimText(textOverride_, kMaxDimOverrideLength);
}

bool VzDbDim::SetTextOverride(std::u16string_view text) {
    std::u16string old = std::move(textOverride_);
    StoreTextOverride(text);
    // The entity is marked even when the text turns out equal. The comparison has to wait for the
    // stored form, since "%%c5" typed over an override that already holds the diameter sign and 5
    // is no change.
    MarkChanged();
    if (old == textOverride_)
        return false;
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Text(VZ_PROP_DIM_TEXT, old, textOverride_));
    return true;
}

void VzDbDim::FormatDimValue(std::u16string_view defaultPrefix) {
    if (!dimStyle_) {
        // Without a style there is no prefix or suffix to apply, hence the two empty arguments;
        // the override and the default prefix still count.
        measuredText_ = ComposeDimText(textOverride_, FormatLengthText(GetDrawing(), measuredValue_), {}, {},
                                       defaultPrefix);
        return;
    }
    measuredText_ = ComposeDimText(*dimStyle_, textOverride_, FormatDimLength(dimStyle_->settings, measuredValue_),
                                   defaultPrefix);
}

void VzDbDim::ComposeMeasuredText(std::u16string_view valueText) {
    // No default prefix is passed on here, so the caller's value text must already carry any sign
    // of its own.
    measuredText_ = dimStyle_ ? ComposeDimText(*dimStyle_, textOverride_, valueText)
                              : ComposeDimText(textOverride_, valueText, {}, {});
}

// ---- file record ----

bool VzDbDim::SaveDimHead(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    // The id and then the flags, in the order LoadDimHead reads them; a class's own data follows
    // this head.
    WriteObjectId(dimStyle_ ? dimStyle_->key : 0, s);
    PutValue<uint32_t>(s, dimFlags);
    return !s.error;
}

bool VzDbDim::LoadDimHead(VzStream& s) {
    if (!LoadBase(s))
        return false;
    uint64_t id = 0;
    if (!ReadObjectId(id, s))
        return false;
    VzDrawing* drawing = GetDrawing();
    // Id 0 is not looked up and fails like an unknown id. The error flag is set as well, so later
    // checks of the stream see the failure too.
    auto* style = drawing && id != 0 ? static_cast<VzDbDimStyle*>(drawing->DimStyles().FindRecordById(id)) : nullptr;
    if (!style) {
        s.error = true;
        return false;
    }
    AssignRecordRef(dimStyle_, style);
    dimFlags = GetValue<uint32_t>(s);
    return !s.error;
}

void VzDbDim::ResolveDimStyle(const VzDbDim& source, VzDrawing* target) {
    // Only a copy that already lies in the target drawing and came from another one needs a new
    // style; within one drawing the reference is right as it stands.
    if (!target || target != GetDrawing() || !source.dimStyle_ || source.GetDrawing() == target)
        return;
    // When the import gives nothing, the present reference is kept.
    if (VzDbDimStyle* style = target->DimStyles().ImportFrom(source.dimStyle_))
        AssignRecordRef(dimStyle_, style);
}

// ---- extents and hit test ----

VzDrawBuffer& VzDbDim::WorkBuffer() { return CurveState().WorkBuffer(); }

void VzDbDim::UpdateDrawnExtents() {
    flags &= ~kEntChanged;
    VzDrawBuffer& buffer = WorkBuffer();
    // The extents come from the drawn geometry itself, so they follow whatever the class's Draw
    // puts out. They must be read before the reset, which empties the buffer for its next user.
    Draw(buffer);
    CGeLine box;
    buffer.GetExtents(box);
    SetExtents(box);
    buffer.Reset();
}

bool VzDbDim::DimHitTest(const CGeLine& pick, int crossing) {
    // The stored extents are used as they are, without a look at the changed flag, so an update
    // has to come before the test. Extents from (2, 2) to (4, 4) lie wholly inside a pick from (0,
    // 0) to (5, 5) and hit without any drawing.
    const CGeLine& box = extents;
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick))
        return false;
    VzDrawBuffer& buffer = WorkBuffer();
    // Texts are picked by their outlines at the coarsest curve detail.
    buffer.segmentCount = 1;
    Draw(buffer);
    // Overlapping extents alone are not enough: the box may lie in an empty corner between the
    // lines. The answer is kept before the reset clears the runs it was read from.
    const bool hit = buffer.runCount > 0 && buffer.CrossesBox(pick);
    buffer.Reset();
    return hit;
}
