#pragma once

#include <cstdint>

class VzDbBlock;
class VzDbEntity;
class VzUndoList;

// Entity creation shared by the typed creators (the VzDbBlock::New... and VzDbBlock::Add... members) and the
// drawing reader.
//
// A creator constructs the entity, adds it (VzDbBlock::AddEntity), applies its values in one of two modes
// and, when it is an announced creator, ends with VzDbBlock::AnnounceEntity:
// - quiet: events and undo recording are both off while the values are applied (VzQuietSetterScope);
// - plain: the setters run with the switches as the caller left them.
// Creating and announcing are separate steps, so a command can set the block's EditMark flag and announce
// and record the entity itself.

// The quiet setter mode: switches the engine's events and the undo list's recording off for its lifetime
// and puts both back as it found them.
class VzQuietSetterScope {
public:
    explicit VzQuietSetterScope(VzDbBlock* block);
    ~VzQuietSetterScope();
    VzQuietSetterScope(const VzQuietSetterScope&) = delete;
    VzQuietSetterScope& operator=(const VzQuietSetterScope&) = delete;

private:
    VzUndoList* undo_;
    bool savedEvents_;
    bool savedRecording_;
};

// A new, empty entity of the type owned by `block`, not yet added to it; null for a type whose class the
// engine does not build (yet). The drawing reader and the empty-entity creators construct through it.
// The classes live in the library above the database: they are built through the constructor that
// library registers (RegisterEntityKinds); before that every type gives null.
VzDbEntity* ConstructEntity(VzDbBlock* block, int16_t type);

// The entity classes' constructor by type: a new, empty entity owned by `block`, or null for a type it
// does not build. Set once by the entity library's RegisterEntityKinds; null takes it back.
using VzEntityKindConstructor = VzDbEntity* (*)(VzDbBlock* block, int16_t type);
void SetEntityKindConstructor(VzEntityKindConstructor construct);
// The drawing reader's constructor for a record of a kind no class builds: an entity that keeps the
// record's bytes. Null until the entity classes hand it over (the record then cannot be read).
void SetUnknownKindConstructor(VzEntityKindConstructor construct);
// ConstructEntity, or the unknown-kind constructor when no class builds `type`; null while no kind
// constructor is registered.
VzDbEntity* ConstructEntityForRecord(VzDbBlock* block, int16_t type);

// The empty-entity creator: ConstructEntity, then VzDbBlock::AddEntity; silent. Null for an unknown type.
VzDbEntity* NewEntityOfType(VzDbBlock* block, int16_t type);

// Where a copy made by VzDbEntity::CopyToBlock goes: appended to EntityState().CopyTargetList while one is
// set, else added to the block. Returns the copy; null (the copy deleted) when the block refuses it.
VzDbEntity* PlaceEntityCopy(VzDbBlock* block, VzDbEntity* copy);

// Removing a failed creation: deletes the entity a creator added (it must be the block's tail) and gives
// its id back. False when the entity is not the tail of the block.
bool RemoveFailedCreation(VzDbBlock* block, VzDbEntity* entity);
