#pragma once

// The host's paint images: pictures kept in one engine-wide list, in order of addition, that the paint
// calls draw into a view. The list owns them; they belong to no view or drawing.

#include <cstdint>
#include <string>

#include "database/qy_dib.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

inline constexpr uint16_t kQyTagPaintImage = 8735;

class CPaintImage : public CQyObject {
public:
    static constexpr size_t kMaxFileName = 255;
    // An image with the host's id and an empty picture.
    explicit CPaintImage(uint64_t id) : CQyObject(id, 0, kQyTagPaintImage) {}

    // A live object with the paint image tag (whether or not it is still in the list).
    static CPaintImage* FromHandle(const void* handle);

    CQyDib picture;
    std::u16string fileName;

private:
    VzLiveMark live_{this, VzLiveKind::Other};
};

// The image when it is a member of the paint image list; null otherwise.
CPaintImage* FindPaintImage(const void* handle);
