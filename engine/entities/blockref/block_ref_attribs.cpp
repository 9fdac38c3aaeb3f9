// The block reference's attribute list: the rebuild from the block's attribute definitions, look-ups and
// additions.
#include "entities/blockref/block_ref.h"

#include "database/block.h"
#include "entities/text/attdef.h"
#include "foundation/text_case.h"

// Keeps a reference's own attribute values in step with the attribute definitions of its block.
// The rebuild ties each attribute to a live definition by tag, and the look-ups, layout and box
// queries then work through that tie. Definitions belong to the block, so one is lent an attribute
// only while it is laid out and is detached afterwards. The list can also be copied from another
// reference or carried as one text.
bool VzDbBlockRef::HasAttribs() const { return block_ && (block_->flags & kVzBlockHasAttdefs); }

// Mark and sweep: ties are cleared, live definitions claim attributes by tag, and whatever stays
// untied is deleted. With no block bound nothing is claimed, so the list ends up empty.
void VzDbBlockRef::UpdateAttribs(bool clear) {
    if (clear)
        attribs_.Clear();
    else
        for (VzAttrib* a = FirstAttrib(); a; a = NextAttrib(a))
            a->definition = VzAttdefTie();
    if (block_) {
        for (VzDbEntity* e = block_->FirstEntity(); e; e = block_->NextEntity(e)) {
            if (e->type != kEntTypeAttdef || e->IsErased())
                continue;
            auto* def = static_cast<VzDbAttdef*>(e);
            // Definitions sharing a tag find the same attribute, so the last one in block order
            // keeps the tie.
            VzAttrib* a = FindAttrib(def->Tag());
            if (!a)
                a = static_cast<VzAttrib*>(attribs_.Append(new VzAttrib(def->Tag(), def->Value())));
            a->definition = VzAttdefTie(def, static_cast<const VzDbEntity*>(def));
            // The match ignores case, so the attribute takes over the definition's spelling.
            a->SetTag(def->Tag());
        }
    }
    for (CQyObject* item = attribs_.GetFirst(); item;) {
        // Fetched first, because the item may be deleted below.
        CQyObject* next = item->GetNextItem();
        if (!static_cast<VzAttrib*>(item)->definition.Get())
            attribs_.Delete(item);
        item = next;
    }
}

VzAttrib* VzDbBlockRef::FindAttrib(std::u16string_view tag) const {
    for (VzAttrib* a = FirstAttrib(); a; a = NextAttrib(a))
        if (EqualsNoCase(a->tag, tag))
            return a;
    return nullptr;
}

bool VzDbBlockRef::GetAttribValue(std::u16string_view tag, std::u16string& value) const {
    const VzAttrib* a = FindAttrib(tag);
    if (!a)
        return false;
    value = a->value;
    return true;
}

VzAttrib* VzDbBlockRef::FirstAttrib() const { return static_cast<VzAttrib*>(attribs_.GetFirst()); }

VzAttrib* VzDbBlockRef::NextAttrib(const VzAttrib* attrib) const {
    return attrib ? static_cast<VzAttrib*>(attrib->GetNextItem()) : nullptr;
}

VzAttrib* VzDbBlockRef::AddAttrib(std::u16string_view tag, std::u16string_view value) {
    return static_cast<VzAttrib*>(attribs_.Append(new VzAttrib(tag, value)));
}

VzAttrib* VzDbBlockRef::AppendAttribCopy(const VzAttrib& other) {
    VzAttrib* a = AddAttrib(other.tag, other.value);
    a->definition = other.definition;
    return a;
}

// The other must be a different reference, since this list is emptied before the other's is read.
void VzDbBlockRef::CopyAttribsFrom(const VzDbBlockRef& other) {
    attribs_.Clear();
    for (const VzAttrib* a = other.FirstAttrib(); a; a = other.NextAttrib(a))
        AppendAttribCopy(*a);
}

VzAttrib* VzDbBlockRef::AttribAt(size_t index) const {
    VzAttrib* a = FirstAttrib();
    for (; a && index > 0; --index)
        a = NextAttrib(a);
    return a;
}

VzAttrib* VzDbBlockRef::ShownAttribFor(const VzDbAttdef& def) const {
    VzAttrib* a = FindAttrib(def.Tag());
    // Visibility is read from the tied definition, which need not be the one passed in when tags
    // repeat.
    const VzAttdefLink* bound = a ? a->definition.Get() : nullptr;
    if (!bound || (bound->AttdefFlags() & VzDbAttdef::kAttInvisible))
        return nullptr;
    return a;
}

bool VzDbBlockRef::LayOutAttrib(VzDbAttdef& def, VzAttrib& attrib) {
    def.AttachAttribute(&attrib, this);
    if (def.AttachedAttribute() != &attrib)
        return false;
    def.Update();  // writes the attribute's layout and box, leaves the definition's own
    return true;
}

bool VzDbBlockRef::AttribBoxOf(VzDbAttdef& def, CGeLine& box) {
    VzAttrib* a = ShownAttribFor(def);
    const bool laidOut = a && LayOutAttrib(def, *a);
    // Detached on every path, even when the layout was refused.
    def.AttachAttribute(nullptr, nullptr);
    if (!laidOut)
        return false;
    box = a->box;
    return true;
}

std::u16string VzDbBlockRef::AttribValuesText() const {
    std::u16string text;
    for (const VzAttrib* a = FirstAttrib(); a; a = NextAttrib(a)) {
        text += a->tag;
        text += u'\0';
        text += a->value;
        text += u'\0';
    }
    return text;
}

bool VzDbBlockRef::PutAttribValuesText(std::u16string_view text) {
    while (!text.empty()) {
        const size_t tagEnd = text.find(u'\0');
        const size_t valueEnd = tagEnd == std::u16string_view::npos ? tagEnd : text.find(u'\0', tagEnd + 1);
        if (valueEnd == std::u16string_view::npos)
            return false;
        // For tag NO and value 7 the separators are at 2 and 4, so the value is one character from
        // 3 and the next pair starts at 5. Unknown tags are skipped.
        if (VzAttrib* a = FindAttrib(text.substr(0, tagEnd)))
            a->SetValue(text.substr(tagEnd + 1, valueEnd - tagEnd - 1));
        text.remove_prefix(valueEnd + 1);
    }
    MarkChanged();
    return true;
}
