/*
 * Turns an engine image record into a directly addressable pixel layout, giving an empty one when
 * a check fails.
 */
#include "rectify/image_pixels.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

PixelBuffer BufferOf(HANDLE record) {
    PixelBuffer b;
    if (record == nullptr)
        return b;
    b.width = vzPropGetInt(record, vzapi::VZ_PROP_IMAGE_WPIX);
    b.height = vzPropGetInt(record, vzapi::VZ_PROP_IMAGE_HPIX);
    b.bitCount = vzPropGetInt(record, vzapi::VZ_PROP_IMAGE_BITSPERPIXEL);
    if (b.width <= 0 || b.height <= 0 || b.bitCount <= 0)
        return {};
    b.stride = RowStride(b.width, b.bitCount);
    // The engine gives the buffer's byte count as a 32-bit value: read it unsigned.
    const auto size = static_cast<uint32_t>(vzPropGetInt(record, vzapi::VZ_PROP_IMAGE_SIZE));
    // At 5 pixels of 24 bits the stride is 16, so 3 rows need 48 bytes; a smaller count is
    // refused.
    if (b.stride * b.height > int64_t{size})
        return {};
    b.bits = static_cast<uint8_t*>(vzPropGetHandle(record, vzapi::VZ_PROP_IMAGE_BITS));
    if (b.bits == nullptr)
        return {};
    // The palette is not checked, so callers must test it for null even at these depths.
    if (b.bitCount <= 8)
        b.palette = static_cast<const uint8_t*>(vzPropGetHandle(record, vzapi::VZ_PROP_IMAGE_PALETTE));
    return b;
}
