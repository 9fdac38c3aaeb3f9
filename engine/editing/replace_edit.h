#pragma once

// An edit that replaces one entity of a block by new pieces (trim, extend): the pieces are built quietly,
// then either all of them are committed together with the erasure of the source and one explode undo
// record, or none of them is left behind.

#include <cstdint>
#include <optional>
#include <vector>

#include "database/entity_create.h"

class VzDbBlock;
class VzDbEntity;
class VzDrawing;
class VzUndoList;

class VzReplaceEdit {
public:
    // Whether the source may be replaced at all: a member of the block that is not erased and not marked
    // as not erasable (a replacement that could not erase it would leave the old entity and its pieces).
    static bool CanReplace(const VzDbBlock& block, const VzDbEntity& source);

    // Starts the quiet building phase: no event fires and nothing is recorded until Commit.
    VzReplaceEdit(VzDbBlock& block, VzDbEntity& source);
    // Pieces of an edit that was not committed are removed again, their ids given back.
    ~VzReplaceEdit();
    VzReplaceEdit(const VzReplaceEdit&) = delete;
    VzReplaceEdit& operator=(const VzReplaceEdit&) = delete;

    // A new entity of the type in the block with the source's common properties; null when refused.
    VzDbEntity* NewPiece(int16_t type);
    template <class T>
    T* NewPieceAs(int16_t type) {
        return dynamic_cast<T*>(NewPiece(type));
    }
    // A copy of the source (its own settings included) as a new piece, to be reshaped; null when refused.
    VzDbEntity* NewPieceCopy();
    template <class T>
    T* NewPieceCopyAs() {
        return dynamic_cast<T*>(NewPieceCopy());
    }

    // In one undo group: recomputes and announces every piece (one added event and undo record each),
    // erases the source and records the replacement as one explode record (source id, number of pieces,
    // piece ids). False, and everything removed again, when there is no piece or the
    // source refuses to be erased.
    bool Commit();

private:
    // A new entity of the block joins the edit with the source's common properties.
    VzDbEntity* Adopt(VzDbEntity* piece);
    void Abandon();

    VzDbBlock& block_;
    VzDbEntity& source_;
    std::optional<VzQuietSetterScope> quiet_;
    std::vector<VzDbEntity*> pieces_;
    bool committed_ = false;
};

// One undo group around the committing of an edit: opened on construction unless the caller already holds
// one open, closed on destruction unless the drawing went away meanwhile (a host may free it from an event
// procedure).
class VzEditGroupScope {
public:
    explicit VzEditGroupScope(VzDbBlock& block);
    ~VzEditGroupScope();
    VzEditGroupScope(const VzEditGroupScope&) = delete;
    VzEditGroupScope& operator=(const VzEditGroupScope&) = delete;

private:
    VzDrawing* drawing_ = nullptr;
    uint64_t serial_ = 0;
};
