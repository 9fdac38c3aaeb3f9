// The attributes of block references as the host sees them: vzBlkRefAddAtt, vzBlkRefGetFirstAtt,
// vzBlkRefGetNextAtt, vzBlkRefGetAtt, vzBlkRefGetAttVal, vzBlkRefPutAttVal; and vzDrwUpdateBlkRefs, which
// brings the references of a changed block definition and their attributes up to date.
//
// None of them sets the error code. Attribute handles are checked against the registry of live objects: an
// attribute deleted with its reference (or dropped by a rebuild) is refused, never followed.

#include <string_view>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "entities/blockref/block_ref.h"

namespace {

constexpr std::u16string_view kNoValue = u"###";

VzDbBlockRef* AsBlockRef(const void* handle) {
    return static_cast<VzDbBlockRef*>(AsEntityOfType(handle, kEntTypeBlockRef));
}

// A live attribute handle of this reference's list, or null.
VzAttrib* AttribOf(const VzDbBlockRef& ref, const void* handle) {
    if (!IsAttribObject(handle))
        return nullptr;
    for (VzAttrib* a = ref.FirstAttrib(); a; a = ref.NextAttrib(a))
        if (a == handle)
            return a;
    return nullptr;
}

// The attribute of the tag (compared without regard to case) of a block reference handle, or null.
VzAttrib* FindAttribOf(const void* hBlkRef, const char16_t* szTag) {
    const VzDbBlockRef* ref = AsBlockRef(hBlkRef);
    return ref ? ref->FindAttrib(HostText(szTag)) : nullptr;
}

}  // namespace

VZ_API HANDLE vzBlkRefAddAtt(HANDLE hBlkRef, const char16_t* szTag, const char16_t* szValue) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlockRef* ref = AsBlockRef(hBlkRef);
        if (!ref)
            return nullptr;
        // Texts the drawing file could not give back are refused rather than cut.
        const std::u16string_view tag = HostText(szTag, VzAttrib::kMaxText + 1);
        const std::u16string_view value = HostText(szValue, VzAttrib::kMaxValue + 1);
        if (tag.size() > VzAttrib::kMaxText || value.size() > VzAttrib::kMaxValue)
            return nullptr;
        return ref->AddAttrib(tag, value);
    });
}

VZ_API HANDLE vzBlkRefGetFirstAtt(HANDLE hBlkRef) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbBlockRef* ref = AsBlockRef(hBlkRef);
        return ref ? ref->FirstAttrib() : nullptr;
    });
}

VZ_API HANDLE vzBlkRefGetNextAtt(HANDLE hBlkRef, HANDLE hAtt) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbBlockRef* ref = AsBlockRef(hBlkRef);
        const VzAttrib* a = ref ? AttribOf(*ref, hAtt) : nullptr;
        return a ? ref->NextAttrib(a) : nullptr;
    });
}

VZ_API HANDLE vzBlkRefGetAtt(HANDLE hBlkRef, const char16_t* szTag) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE { return FindAttribOf(hBlkRef, szTag); });
}

VZ_API const char16_t* vzBlkRefGetAttVal(HANDLE hBlkRef, const char16_t* szTag) {
    return ApiGuard(static_cast<const char16_t*>(u"###"), [&]() -> const char16_t* {
        const VzAttrib* a = FindAttribOf(hBlkRef, szTag);
        return ReturnSharedText(a ? std::u16string_view(a->value) : kNoValue);
    });
}

VZ_API BOOL vzBlkRefPutAttVal(HANDLE hBlkRef, const char16_t* szTag, const char16_t* szValue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlockRef* ref = AsBlockRef(hBlkRef);
        VzAttrib* a = ref && szValue ? ref->FindAttrib(HostText(szTag)) : nullptr;
        if (!a)
            return 0;
        const std::u16string_view value = HostText(szValue, VzAttrib::kMaxValue + 1);
        if (value.size() > VzAttrib::kMaxValue)
            return 0;
        a->SetValue(value);
        // The shown text changed: the reference is recomputed before it is next drawn or measured.
        ref->MarkChanged();
        return 1;
    });
}

VZ_API BOOL vzDrwUpdateBlkRefs(HANDLE hDrw, HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return 0;
        VzDbBlock* changed = AsBlock(hBlock);
        if (!changed || changed->kind != kVzBlockDefinition || changed->GetDrawing() != d)
            return 0;
        // The block's own entities first: its references take their boxes from them.
        changed->Update();
        const bool rebuildAttribs = (changed->flags & kVzBlockHasAttdefs) != 0;
        VzDbBlockTable& blocks = d->Blocks();
        for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
            for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
                if (e->type != kEntTypeBlockRef || e->IsErased())
                    continue;
                auto* ref = static_cast<VzDbBlockRef*>(e);
                if (!ref->Block())
                    continue;
                if (rebuildAttribs)
                    ref->UpdateAttribs(false);
                if (ref->Block() == changed) {
                    ref->MarkChanged();
                    ref->Update();
                }
            }
        }
        return 1;
    });
}
