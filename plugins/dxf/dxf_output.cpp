/*
 * Turns groups into lines of text in a buffer: the code line first, then the value, and only then
 * a check whether to flush, so a flush made by that check falls between whole groups.
 */
#include "dxf_output.h"

#include <charconv>

#include "dxf_text.h"
#include "foundation/safe_file.h"

namespace {

// The buffer goes to the file once it holds this much.
constexpr size_t kFlushSize = 1 << 20;

}  // namespace

void DxfOutput::Code(int code) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, code);
    const size_t n = static_cast<size_t>(result.ptr - digits);
    // Code 0 becomes "  0" and 62 becomes " 62"; 1040 is already wider and gets no blanks.
    if (n < 3)
        buffer_.append(3 - n, ' ');
    buffer_.append(digits, n);
    EndLine();
}

void DxfOutput::Text(int code, std::string_view value) {
    Code(code);
    buffer_ += value;
    EndLine();
    MaybeFlush();
}

void DxfOutput::Int(int code, int64_t value) {
    Code(code);
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, static_cast<size_t>(result.ptr - digits));
    EndLine();
    MaybeFlush();
}

void DxfOutput::Real(int code, double value) {
    Code(code);
    AppendDxfReal(buffer_, value, precision_);
    EndLine();
    MaybeFlush();
}

void DxfOutput::MaybeFlush() {
    if (file_ && buffer_.size() >= kFlushSize)
        Flush();
}

bool DxfOutput::Flush() {
    if (file_ && !buffer_.empty()) {
        if (!file_->Write(buffer_))
            failed_ = true;
        // The buffer is emptied after a failed write too, so it cannot grow without end; failed_
        // keeps the failure for later calls.
        buffer_.clear();
    }
    return !failed_;
}
