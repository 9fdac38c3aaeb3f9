// Stand-ins for the two-dimensional encoders until they are built: every text is refused.
#include "foundation/barcode/barcode_matrix.h"

bool EncodeQrMatrix(std::u16string_view, int64_t, int64_t, bool, VzBarcodeMatrix& out) {
    out.errorCode = 2;
    return false;
}

bool EncodeDataMatrix(std::u16string_view, bool, bool, VzBarcodeMatrix& out) {
    out.errorCode = 2;
    return false;
}
