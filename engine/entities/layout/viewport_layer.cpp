// The layer overrides of a viewport: the entry's setters and properties, removing an entry, and the list's
// text form through which its changes are reported and undone.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/layer_color_form.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "entities/layout/viewport.h"

// ---- the entry's setters ----

bool VzVpLayer::SetColorIndex(int32_t index) { return IndexToColor(color, index); }

bool VzVpLayer::SetFillColorIndex(int32_t index) { return IndexToColor(fillColor, index); }

bool VzVpLayer::SetColorText(std::u16string_view text) { return ColorFromText(color, text, false); }

bool VzVpLayer::SetFillColorText(std::u16string_view text) { return ColorFromText(fillColor, text, false); }

void VzVpLayer::SetLinetype(const VzDbLinetype* linetype) { linetypeId = linetype ? linetype->GetId() : 0; }

bool VzVpLayer::SetLinetypeByName(const VzDrawing& drawing, std::u16string_view name) {
    const VzDbLinetype* lt = drawing.Linetypes().FindLinetype(name);
    if (!lt)
        return false;
    SetLinetype(lt);
    return true;
}

// ---- the entry's properties ----

bool VzVpLayer::GetProp(int32_t id, const VzDrawing* drawing) const {
    // The colour ids are answered by the helper shared with the layer; only the remaining ids
    // reach the switch.
    if (GetLayerColorProp(id, color, fillColor))
        return true;
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LAYER_LINETYPE: {
        // An entry without a linetype, or whose linetype has left the drawing, still answers true,
        // with a null handle and an empty text.
        VzDbTableRecord* lt = drawing && linetypeId ? drawing->Linetypes().FindRecordById(linetypeId) : nullptr;
        x.handle = lt;
        x.SetText(lt ? lt->GetName() : std::u16string());
        return true;
    }
    case VZ_PROP_LAYER_LWIDTH: x.intValue = lineWeight; return true;
    case VZ_PROP_LAYER_VISIBLE: x.SetBool(on); return true;
    default: return false;
    }
}

bool VzVpLayer::PutProp(int32_t id, int32_t kind, const VzDrawing* drawing) {
    // Two results: the return value tells whether the id was a colour one, `answer` whether the
    // value was taken. A refused colour therefore ends here and does not fall through to the
    // switch.
    if (bool answer = false; PutLayerColorProp(id, color, fillColor, answer))
        return answer;
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LAYER_LINETYPE: {
        if (!drawing)
            return false;
        if (kind == kVzPropHandle) {
            // Only a linetype of the viewport's drawing: the handle is compared with the table's members.
            const VzDbLinetypeTable& table = drawing->Linetypes();
            // The handle comes untyped from the exchange. It is used as a plain record for the
            // membership test, and cast to a linetype only once the table has confirmed it.
            const auto* record = static_cast<const VzDbTableRecord*>(x.handle);
            if (!table.IsMember(record))
                return false;
            SetLinetype(static_cast<const VzDbLinetype*>(record));
            return true;
        }
        // Any kind other than handle or text is refused.
        return kind == kVzPropText && SetLinetypeByName(*drawing, x.text);
    }
    case VZ_PROP_LAYER_LWIDTH: {
        // The entry keeps 16 bits (so does the file): a wider value would come back as another one.
        const int32_t w = x.IntOf(kind);
        // For example 40000 would be stored as -25536.
        if (w < std::numeric_limits<int16_t>::min() || w > std::numeric_limits<int16_t>::max())
            return false;
        SetLineWeight(static_cast<int16_t>(w));
        return true;
    }
    case VZ_PROP_LAYER_VISIBLE: SetOn(x.FlagOf(kind)); return true;
    default: return false;
    }
}

// ---- the list ----

bool VzDbViewport::RemoveLayerEntry(const VzVpLayer* entry) {
    // The entry must point into the list's present storage; a pointer kept from before the list
    // grew or was replaced does not qualify.
    if (!entry || layers_.empty() || entry < layers_.data() || entry >= layers_.data() + layers_.size())
        return false;
    // The distance from the first element is the index. Later entries move down one place, so
    // pointers to this entry or those after it must not be used any more.
    layers_.erase(layers_.begin() + (entry - layers_.data()));
    return true;
}

void VzDbViewport::ReportLayers(const std::vector<VzVpLayer>& before) {
    // The overrides do not shape the rectangle: the extents stay, as with the view.
    if (before == layers_ || NotificationsSuppressed())
        return;
    std::u16string oldText, newText;
    LayersChangeTexts(before, layers_, oldText, newText);
    // The report comes last and no member is touched after it, since hearing it may free this
    // viewport.
    ReportChanges(VzPropChanges().Text(VZ_PROP_VPORT_LAYERS, oldText, newText));
}

// ---- text form ----

namespace {

// 32 characters hold any 64-bit number in the bases used here (at most 20 characters in base 10).
// to_chars writes no terminator, so the end comes from `r.ptr`.
template <class T>
void AppendLayerNumber(std::u16string& out, T value, int base) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    out.append(buffer, r.ptr);
}

// Reads one field up to the separator (or the end) as a number in the base; the whole field must be one.
template <class T>
bool ReadLayerField(std::u16string_view& text, char16_t separator, int base, T& value) {
    // Without a separator find gives npos, which min turns into the end of the text: the last
    // field needs none.
    const size_t end = std::min(text.find(separator), text.size());
    if (end == 0 || end > 31)
        return false;
    char buffer[32];
    for (size_t i = 0; i < end; ++i) {
        if (text[i] > 0x7F)
            return false;
        buffer[i] = static_cast<char>(text[i]);
    }
    // from_chars also refuses what does not fit T, so a line weight of 40000 or a negative id
    // makes the text damaged instead of wrapping.
    const auto r = std::from_chars(buffer, buffer + end, value, base);
    if (r.ec != std::errc() || r.ptr != buffer + end)
        return false;
    // The separator goes with its field, so the next call starts at the next field; after the last
    // one the view is empty.
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return true;
}

// Layer 0x2a, on, both colours ByBlock, no linetype, weight 25 gives
// "2a;1;80000000;80000000;0;25". ParseLayersText reads the fields in this same order, so the two
// must change together.
void AppendEntryText(std::u16string& out, const VzVpLayer& e) {
    AppendLayerNumber(out, e.layerId, 16);
    out += u';';
    out += e.on ? u'1' : u'0';
    out += u';';
    AppendLayerNumber(out, e.color, 16);
    out += u';';
    AppendLayerNumber(out, e.fillColor, 16);
    out += u';';
    AppendLayerNumber(out, e.linetypeId, 16);
    out += u';';
    AppendLayerNumber(out, static_cast<int32_t>(e.lineWeight), 10);
}

}  // namespace

std::u16string VzDbViewport::LayersText(const std::vector<VzVpLayer>& layers) {
    std::u16string out;
    for (const VzVpLayer& e : layers) {
        // An entry's text is never empty, so `out` is empty only before the first one. An empty
        // list gives an empty text, which parses back to an empty list.
        if (!out.empty())
            out += u'|';
        AppendEntryText(out, e);
    }
    return out;
}

void VzDbViewport::LayersChangeTexts(const std::vector<VzVpLayer>& before, const std::vector<VzVpLayer>& after,
                                     std::u16string& oldText, std::u16string& newText) {
    // One entry changed in place (the common case: a property put) names only that entry, so that a change
    // costs the same however many overrides the viewport holds.
    size_t changed = before.size(), count = 0;
    // Entries are compared place by place and the scan stops at the second difference. Swapping
    // two different entries thus counts as two changes and reports the whole lists, as an added or
    // removed entry does.
    if (before.size() == after.size())
        for (size_t i = 0; i < before.size() && count < 2; ++i)
            if (!(before[i] == after[i])) {
                changed = i;
                ++count;
            }
    if (count != 1) {
        oldText = LayersText(before);
        newText = LayersText(after);
        return;
    }
    // Both texts carry the same index, so either can be applied to the list: a change of the third
    // entry starts with "#2:" before and after.
    std::u16string prefix(1, u'#');
    AppendLayerNumber(prefix, changed, 10);
    prefix += u':';
    oldText = prefix;
    AppendEntryText(oldText, before[changed]);
    newText = prefix;
    AppendEntryText(newText, after[changed]);
}

bool VzDbViewport::ApplyLayersText(std::u16string_view text) {
    std::vector<VzVpLayer> parsed;
    // A whole list starts with a hexadecimal digit or is empty, so a leading '#' can only mean a
    // single entry.
    if (text.empty() || text[0] != u'#') {
        if (!ParseLayersText(text, parsed))
            return false;
        layers_ = std::move(parsed);
        return true;
    }
    text.remove_prefix(1);
    size_t index = 0;
    // Reading the index also takes the colon, leaving one entry's text for the parser. The layer
    // id must match the entry in that place, so that a list since reordered is not overwritten at
    // the wrong layer.
    if (!ReadLayerField(text, u':', 10, index) || index >= layers_.size() || !ParseLayersText(text, parsed) ||
        parsed.size() != 1 || parsed[0].layerId != layers_[index].layerId)
        return false;
    layers_[index] = parsed[0];
    return true;
}

bool VzDbViewport::ParseLayersText(std::u16string_view text, std::vector<VzVpLayer>& out) {
    std::vector<VzVpLayer> layers;
    while (!text.empty()) {
        const size_t end = std::min(text.find(u'|'), text.size());
        std::u16string_view entry = text.substr(0, end);
        text.remove_prefix(end < text.size() ? end + 1 : end);
        VzVpLayer e;
        int on = 0;
        // The fields are read left to right, each call shortening `entry`; anything left after the
        // sixth makes the text damaged.
        if (!ReadLayerField(entry, u';', 16, e.layerId) || !ReadLayerField(entry, u';', 10, on) || on < 0 || on > 1 ||
            !ReadLayerField(entry, u';', 16, e.color) || !ReadLayerField(entry, u';', 16, e.fillColor) ||
            !ReadLayerField(entry, u';', 16, e.linetypeId) || !ReadLayerField(entry, u';', 10, e.lineWeight) ||
            !entry.empty())
            return false;
        e.on = on != 0;
        layers.push_back(e);
    }
    // Entries gather in a local list and reach `out` only here, once the whole text has parsed.
    out = std::move(layers);
    return true;
}
