#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

class VzStream;
struct VzGrip;

// What an attribute asks of the attribute definition it belongs to: where the definition stands and its
// flags word. The attribute-definition entity provides it; the attribute only reads it.
class VzAttdefLink {
public:
    // Flag of the definition's flags word: the attribute keeps its place (it has no grip to move it).
    static constexpr uint16_t kPositionLocked = 0x10;

    virtual CGePoint AttdefPosition() const = 0;
    virtual uint16_t AttdefFlags() const = 0;

protected:
    ~VzAttdefLink() = default;
};

// An attribute's tie to its definition. A definition deleted outright stays named by its attributes until
// the next rebuild of their reference unbinds them, so the tie is followed only while the definition entity
// still has the registration it had when the tie was made: nothing of a freed definition is read.
class VzAttdefTie {
public:
    VzAttdefTie() = default;
    // `link` is the definition; `entity` the address it is registered under as a live entity.
    VzAttdefTie(const VzAttdefLink* link, const void* entity) : link_(link), entity_(entity, VzLiveKind::Entity) {}

    // The definition while it lives, else null.
    const VzAttdefLink* Get() const { return entity_.Get() ? link_ : nullptr; }
    // The definition's entity address while it lives, else null.
    const void* Entity() const { return entity_.Get(); }

private:
    const VzAttdefLink* link_ = nullptr;
    VzLiveWatch<const void> entity_;
};

// Tags are kept in upper case with every blank replaced by an underscore.
std::u16string NormalizeAttribTag(std::u16string_view text);

// One attribute of a block reference: its tag, its value text, the definition of the referenced block that
// it belongs to and its displacement from that definition's position. Block references keep them in a list
// in the order of their file record.
class VzAttrib : public CQyObject {
public:
    // File version from which an attribute has its own record; older files hold a whole attribute
    // definition record per attribute.
    static constexpr int32_t kOwnRecordVersion = 154;
    // Longest tag, value or prompt text the reader accepts.
    static constexpr size_t kMaxText = 2046;
    // Longest value an attribute takes (the property text's length) and the reader accepts, so that every
    // value put reopens.
    static constexpr size_t kMaxValue = 7999;
    // Family tag of attribute handles (CQyObject::tag; the member `tag` below is the attribute's text tag).
    static constexpr uint16_t kHandleTag = 4112;
    // Alignments whose records carry an alignment point.
    static constexpr uint8_t kAlignFit = 11;
    static constexpr uint8_t kAlignAligned = 12;

    // The tag (normalised) and the value as given, no definition, displacement (0, 0).
    VzAttrib(std::u16string_view tag, std::u16string_view value);
    ~VzAttrib() override;

    // Tag, value, displacement x and y, and a reserved double written as 0. False when the stream failed.
    bool Save(VzStream& s) const;
    // Reads one record by the stream's file version into this attribute. False when the stream failed or,
    // for old files, when the embedded entity part could not be read.
    bool Load(VzStream& s);

    // With a definition: one grip of kind 0 at the definition's position plus the displacement (given as
    // position and reference). False without a definition.
    bool GetGrip(VzGrip& out) const;
    // Whether the definition's position-locked flag (0x10) is set; false without a definition.
    bool IsPositionLocked() const;

    void SetTag(std::u16string_view text) { tag = NormalizeAttribTag(text); }
    void SetValue(std::u16string_view text) { value.assign(text); }

    // Properties for attribute handles (attrib_props.cpp), through the engine's property exchange: 5503 the
    // tag and 5505 the value; the other attribute-definition ids read the definition (false without one).
    bool GetProp(int32_t id) const;
    // Only 5505: the value becomes the exchange's text (at most kMaxValue characters). Other ids: false.
    bool PutProp(int32_t id);


    std::u16string tag;
    std::u16string value;
    VzAttdefTie definition;  // not owned
    CGePoint displacement;
    // Written by the attribute definition while it lays out this attribute's value: the start and end of
    // the baseline, the text width and the box of the drawn text.
    CGePoint origin;
    CGePoint alignPoint;
    double width = 0.0;
    CGeLine box{0.0, 0.0, 0.0, 0.0};

private:
    // Hosts hold attributes by handle: an attribute freed with its reference is known as gone.
    VzLiveMark liveMark_{this, VzLiveKind::Other};
};

// Whether the handle is a live attribute (tag 4112); nothing of an object the registry does not know is read.
bool IsAttribObject(const void* object);
